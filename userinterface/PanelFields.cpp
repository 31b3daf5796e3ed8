// The register writers' text fields and their rules.
#include "PanelFields.h"

#include "ChannelArea.h"
#include "MainUnit.h"
#include "widgets/TextSpinEdit.h"
#include "windows/ChannelSetupUnit.h"

#include <algorithm>
#include <limits>

namespace {

// With the full long long range as bounds, the range check in ReadDecimalField can never fail for
// a parsed value, so a field read with them errs only on text that is not a number or has more
// digits than any long long holds.
constexpr long long kAnyMin = std::numeric_limits<long long>::min();
constexpr long long kAnyMax = std::numeric_limits<long long>::max();

// Edit: a line edit or a spin edit.
template <typename Control> PanelField Decimal(Control* Edit, const char* Name, long long Min, long long Max)
{
    // The rule reads Edit->text() each time it is called, not when the field is built, so one
    // PanelField always judges the control's current text; the FieldRead holds either a value
    // within Min..Max or the error line naming Field.
    return {Edit, QString::fromUtf8(Name),
            [Edit, Min, Max](const QString& Field) { return ReadDecimalField(Field, Edit->text(), Min, Max); }};
}

// A spin edit's value: empty is its lowest value and a value outside its range is held to it, as the spin
// edit itself does; text that is not a number is the field's error.
PanelField Spin(TextSpinEdit* Edit, const char* Name)
{
    // Blank text (after trimming) gives the spin edit's minimum with no error; with a range of
    // 0..100, "250" parses as 250 and is clamped to 100, while "abc" gives the "is not a number"
    // error.
    return {Edit, QString::fromUtf8(Name), [Edit](const QString& Field) -> FieldRead {
                if (Edit->text().trimmed().isEmpty())
                    return {Edit->minValue(), {}};
                // Parsed first with unbounded limits so any number passes, then clamped instead of
                // being reported out of range.
                FieldRead read = ReadDecimalField(Field, Edit->text(), kAnyMin, kAnyMax);
                if (read.Value)
                    read.Value = std::clamp<long long>(*read.Value, Edit->minValue(), Edit->maxValue());
                return read;
            }};
}

// A timing byte: empty is Default; with Cut a number above 255 is 255, otherwise it is out of range.
PanelField TimingByte(QLineEdit* Edit, const char* Name, long long Default, bool Cut)
{
    // Only text that is exactly empty takes Default; text of blanks goes on to ReadDecimalField,
    // which trims it to nothing and reports it as not a number.
    return {Edit, QString::fromUtf8(Name), [Edit, Default, Cut](const QString& Field) -> FieldRead {
                if (Edit->text().isEmpty())
                    return {Default, {}};
                // A non-number becomes 0 through value_or and so falls through to ReadDecimalField
                // for its error; with Cut, "300" reads 255 with no error, while a negative number
                // still reports out of range.
                if (Cut && DecimalNumber(Edit->text()).value_or(0) > 255)
                    return {255, {}};
                return ReadDecimalField(Field, Edit->text(), 0, 255);
            }};
}

PanelField Hex(QLineEdit* Edit, const char* Name)
{
    // Limited to 0xFF: "1A" reads 26, while "100" reads 256 and gives an error with the bounds
    // shown as $0 and $FF.
    return {Edit, QString::fromUtf8(Name), [Edit](const QString& Field) { return ReadHexField(Field, Edit->text(), 0xFF); }};
}

} // namespace

std::vector<PanelField> ThresholdFields(TZRC774MainForm& M)
{
    // Each threshold is a byte from 0 to 255 except the snap/click threshold, which takes 0 to
    // 65535.
    return {Decimal(M.ProxThresholdLabeledEdit, "Trackpad Prox Threshold", 0, 255),
            Decimal(M.TouchThresholdMultEdit, "Trackpad Touch Multiplier", 0, 255),
            Decimal(M.TouchThresholdShifterEdit, "Trackpad Touch Shifter", 0, 255),
            Decimal(M.PMProxThresholdLabeledEdit, "ProxMode Prox Threshold", 0, 255),
            Decimal(M.ClickThresholdEdit, "Snap/Click Threshold", 0, 65535),
            Decimal(M.NTPProxThresholdLabeledEdit, "Non-Trackpad Prox Threshold", 0, 255),
            Decimal(M.NTPTouchThresholdMultEdit, "Non-Trackpad Touch Multiplier", 0, 255),
            Decimal(M.NTPTouchThresholdShifterEdit, "Non-Trackpad Touch Shifter", 0, 255)};
}

std::vector<PanelField> ATIFields(TZRC774MainForm& M)
{
    // All four are spin edits, so each range comes from its control and an out-of-range number is
    // clamped, not reported.
    return {Spin(M.TargetTrackPadEdit, "Trackpad ATI Target"), Spin(M.CSSizeEdit, "Trackpad ATI C Value"),
            Spin(M.TargetNTPEdit, "Non-Trackpad ATI Target"), Spin(M.NTPCSSizeEdit, "Non-Trackpad ATI C Value")};
}

std::vector<PanelField> PMATIFields(TZRC774MainForm& M)
{
    return {Spin(M.TargetPMEdit, "ProxMode ATI Target"), Spin(M.PMCsSizeEdit, "ProxMode ATI C Value")};
}

// The four dampings accept any integer, and the last entry is a spin edit clamped to its own
// range.
std::vector<PanelField> DampingFields(TZRC774MainForm& M)
{
    // The writer holds a damping to 0 .. 255 itself; any number reads.
    return {Decimal(M.XYBetaEdit, "Touch XY Damping", kAnyMin, kAnyMax),
            Decimal(M.HoverBetaEdit, "Hover XY Damping", kAnyMin, kAnyMax),
            Decimal(M.PMCSBetaEdit, "PM Count Damping", kAnyMin, kAnyMax),
            Decimal(M.PMLPCSBetaEdit, "PM LP Count Damping", kAnyMin, kAnyMax), Spin(M.BetashifterEdit, "NM Count Damping")};
}

std::vector<PanelField> TimingFields(TZRC774MainForm& M)
{
    // The reseed time falls back to 80 when empty and rejects numbers above 255, while the I²C
    // timeout and mode timer fall back to 10 and cut anything above 255 to 255.
    return {TimingByte(M.FilterHaltValueLabeledEdit, "Reseed Time", 80, false),
            TimingByte(M.TimeoutLengthLabeledEdit, "I²C Timeout", 10, true),
            TimingByte(M.ModeTimeLabeledEdit, "Mode Timer", 10, true)};
}

std::vector<PanelField> PortFields(TZRC774MainForm& M)
{
    return {Hex(M.PortBLabeledEdit, "PortB"), Hex(M.PortDLabeledEdit, "PortD")};
}

PanelField PMTxMaskField(TChannelSetupForm& Channels)
{
    QLineEdit* edit = Channels.PMTxEnableEdit;
    // The lambda captures the edit pointer and hands its live text to ReadPMTxMask, so the mask
    // rule is applied at read time.
    return {edit, QStringLiteral("PM Tx Enable"), [edit](const QString& Field) { return ReadPMTxMask(Field, edit->text()); }};
}

PanelField PMCompensationField(TChannelSetupForm& Channels)
{
    TextSpinEdit* edit = Channels.PMATIValueEdit;
    // Like the other fields, this reads the edit's text when called and passes it to
    // ReadPMCompensation.
    return {edit, QStringLiteral("Prox Mode ATI Compensation"),
            [edit](const QString& Field) { return ReadPMCompensation(Field, edit->text()); }};
}
