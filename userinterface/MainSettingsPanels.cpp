// The main window's settings panels: their controls' wiring, the block writers of thresholds, ATI, filters,
// timing, proximity hardware, debounce and I/O ports, and the labels that follow the edits.
#include "MainUnit.h"

#include "FlagGuard.h"
#include "PanelFields.h"
#include "windows/ProxHWUnit.h"

#include <QRegularExpressionValidator>

#include <algorithm>
#include <array>

namespace {

// Skips setText when the label already shows the text, so an edit that leaves a label's value
// unchanged does not reset it.
void SetTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

// True when at least one text is empty, and false for an empty list. The panel writers use it to
// drop a send silently, with no error logged, while a required edit is still blank.
bool AnyEmpty(std::initializer_list<QString> texts)
{
    return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.isEmpty(); });
}

} // namespace

void TZRC774MainForm::ConnectSettingsPanels()
{
    // Each helper connects a control's signal to a member handler and passes the control itself as
    // Sender. The signal's own arguments, such as the checked state or the new index, are dropped,
    // so handlers read the controls again.
    const auto clicked = [this](QPushButton* button, void (TZRC774MainForm::*handler)(QObject*)) {
        connect(button, &QPushButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
    };
    const auto toggled = [this](QCheckBox* box, void (TZRC774MainForm::*handler)(QObject*)) {
        connect(box, &QCheckBox::toggled, this, [this, box, handler] { (this->*handler)(box); });
    };
    const auto indexChanged = [this](RadioGroup* group, void (TZRC774MainForm::*handler)(QObject*)) {
        connect(group, &RadioGroup::itemIndexChanged, this, [this, group, handler] { (this->*handler)(group); });
    };

    clicked(ThresholdsButton, &TZRC774MainForm::ThresholdsButtonClick);
    clicked(ATITPButton, &TZRC774MainForm::ATITPButtonClick);
    // The non-trackpad ATI button shares the trackpad handler, so either button sends the whole
    // ATI block with all four values.
    clicked(ATINTPButton, &TZRC774MainForm::ATITPButtonClick);
    clicked(PMATIButton, &TZRC774MainForm::PMATIButtonClick);
    clicked(UpdateFilterSettingsButton, &TZRC774MainForm::UpdateFilterSettingsButtonClick);
    clicked(TimingSettingsButton, &TZRC774MainForm::TimingSettingsButtonClick);
    clicked(GPIOWriteButton, &TZRC774MainForm::GPIOWriteButtonClick);
    clicked(ControlBitsButton, &TZRC774MainForm::ControlBitsButtonClick);
    clicked(ReseedButton, &TZRC774MainForm::ReseedButtonClick);
    clicked(PMReseedButton, &TZRC774MainForm::PMReseedButtonClick);
    clicked(AckResetButton, &TZRC774MainForm::AckResetButtonClick);
    clicked(RedoATIBtn, &TZRC774MainForm::RedoATIBtnClick);

    indexChanged(DynamicFilterRadioGroup, &TZRC774MainForm::DynamicFilterRadioGroupClick);
    // The four filter check boxes go through the radio group's handler. Toggling any of them also
    // re-enables or disables the XY damping controls and resends the filter block.
    for (QCheckBox* box : {FilterTouchCheckBox, FilterHoverCheckBox, PMCSFilterCheckBox, NMCSFilterCheckBox})
        toggled(box, &TZRC774MainForm::DynamicFilterRadioGroupClick);
    // Every change of a damping or shift spin resends the whole filter block. Text corrections
    // made inside the filter writer are kept from re-entering by FInFilterWrite.
    for (TextSpinEdit* spin : {XYBetaEdit, HoverBetaEdit, PMCSBetaEdit, PMLPCSBetaEdit, BetashifterEdit})
        connect(spin, &TextSpinEdit::valueTextChanged, this, [this, spin] { XYBetaEditChange(spin); });

    // Each of these boxes, and the charging mode group below, sends the control bits block as soon
    // as it changes, the same as pressing ControlBitsButton.
    for (QCheckBox* box : {ClickENCheckBox, SingleXYCheck, LPChargingCheckBox, ReverseENCheckBox, ProxEventCheckBox,
                           ClickEventCheckBox, TouchEventCheckBox, PMProxEventCheckBox})
        toggled(box, &TZRC774MainForm::ControlBitsButtonClick);
    indexChanged(ChargingModeRadioGroup, &TZRC774MainForm::ControlBitsButtonClick);
    toggled(EventModeCheckBox, &TZRC774MainForm::EventModeCheckBoxClick);
    toggled(SleepEnCheck, &TZRC774MainForm::SleepEnCheckClick);

    // Lists changed by code send nothing.
    for (QComboBox* list : {ProxSetDbComboBox, ProxClearDbComboBox, TouchSetDbComboBox, TouchClearDbComboBox,
                            ClickSetDbComboBox, ClickClearDbComboBox})
        connect(list, &QComboBox::activated, this, [this, list] { ProxSetDbComboBoxChange(list); });

    // The multiplier and shifter edits, trackpad and non-trackpad, share one handler. It clamps
    // the edited text and refreshes both percentage labels.
    for (QLineEdit* edit : {TouchThresholdMultEdit, TouchThresholdShifterEdit, NTPTouchThresholdMultEdit,
                            NTPTouchThresholdShifterEdit})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { TouchThresholdShifterEditChange(edit); });
    connect(ModeTimeLabeledEdit, &QLineEdit::textChanged, this, [this] { ModeTimeLabeledEditChange(ModeTimeLabeledEdit); });
    connect(FilterHaltValueLabeledEdit, &QLineEdit::textChanged, this,
            [this] { FilterHaltValueLabeledEditChange(FilterHaltValueLabeledEdit); });

    // Only decimal digits can be typed, so no minus sign reaches these fields. The pattern also
    // accepts empty text, which the writers treat as not ready to send.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    for (QLineEdit* edit : {ProxThresholdLabeledEdit, PMProxThresholdLabeledEdit, NTPProxThresholdLabeledEdit,
                            ClickThresholdEdit, TouchThresholdMultEdit, TouchThresholdShifterEdit,
                            NTPTouchThresholdMultEdit, NTPTouchThresholdShifterEdit})
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
    // The two port edits accept hexadecimal digits in either case.
    const QRegularExpression hex(QStringLiteral("[0-9A-Fa-f]*"));
    for (QLineEdit* edit : {PortBLabeledEdit, PortDLabeledEdit})
        edit->setValidator(new QRegularExpressionValidator(hex, edit));
}

// Returns the read value, or logs the read's error and sets FSettingsError, the flag a settings
// load checks like a failed write. Every caller stops at the first nullopt, so nothing is sent
// after an invalid field.
std::optional<long long> TZRC774MainForm::TakeField(const FieldRead& Read)
{
    if (Read.Value)
        return Read.Value;
    MessageBox->KvrAddItem(Read.Error, TKvrItemType::aError);
    FSettingsError = true;
    return std::nullopt;
}

void TZRC774MainForm::ThresholdsButtonClick(QObject*)
{
    // Every block writer returns early while a settings load is under way or no command can be
    // sent. Loaded values therefore fill the panels without a write for each control.
    if (FLoadingSettings || !CanSendCommand())
        return;
    const std::vector<PanelField> fields = ThresholdFields(*this);
    // A blank threshold field aborts without any message. Every field is cast to QLineEdit, so
    // ThresholdFields must return line edits, at least eight of them in this order.
    if (std::any_of(fields.begin(), fields.end(),
                    [](const PanelField& f) { return static_cast<QLineEdit*>(f.Control)->text().isEmpty(); }))
        return;
    // The values are read into a buffer first, so the register mirrors change only after all eight
    // fields read correctly.
    std::array<long long, 8> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::optional<long long> value = TakeField(fields[i].read());
        if (!value)
            return;
        v[i] = *value;
    }
    RegisterMirrors& r = Registers;
    r.ProxThresholds = static_cast<std::uint8_t>(v[0]);
    r.TouchThresholdMult = static_cast<std::uint8_t>(v[1]);
    r.TouchThresholdShifter = static_cast<std::uint8_t>(v[2]);
    r.PMProxThresholds = static_cast<std::uint8_t>(v[3]);
    // The click threshold is the only one stored in sixteen bits; the others keep only their low
    // eight bits.
    r.ClickThreshold = static_cast<std::uint16_t>(v[4]);
    r.NTProxThresholds = static_cast<std::uint8_t>(v[5]);
    r.NTTouchThMultiplier = static_cast<std::uint8_t>(v[6]);
    r.NTTouchThresholdShifter = static_cast<std::uint8_t>(v[7]);
    ReportWriteResult(WriteDeviceData(BuildBlock(r, MirroredBlock::Thresholds)));
}

void TZRC774MainForm::ATITPButtonClick(QObject*)
{
    if (FLoadingSettings || !CanSendCommand())
        return;
    // The non-trackpad fields are not required: empty, they send their lowest value.
    if (AnyEmpty({TargetTrackPadEdit->text(), CSSizeEdit->text()}))
        return;
    std::array<long long, 4> v{}; // target, C, non-trackpad target, non-trackpad C
    const std::vector<PanelField> fields = ATIFields(*this);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::optional<long long> value = TakeField(fields[i].read());
        if (!value)
            return;
        v[i] = *value;
    }
    ReportWriteResult(WriteDeviceData(BuildATIBlock(static_cast<std::uint16_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                                                    static_cast<std::uint16_t>(v[2]), static_cast<std::uint8_t>(v[3]))));
}

void TZRC774MainForm::PMATIButtonClick(QObject*)
{
    if (FLoadingSettings || !CanSendCommand())
        return;
    // Only the two power-mode edits are required; if either is blank, the click is dropped
    // silently.
    if (AnyEmpty({TargetPMEdit->text(), PMCsSizeEdit->text()}))
        return;
    const std::vector<PanelField> fields = PMATIFields(*this);
    // The target is read and checked before the C value, so when both are invalid only the
    // target's error is logged.
    const auto target = TakeField(fields[0].read());
    if (!target)
        return;
    const auto c = TakeField(fields[1].read());
    if (!c)
        return;
    ReportWriteResult(WriteDeviceData(BuildPMATIBlock(static_cast<std::uint16_t>(*target), static_cast<std::uint8_t>(*c))));
}

void TZRC774MainForm::UpdateFilterSettingsButtonClick(QObject*)
{
    // A damping edit corrected below changes its text: that change must not send the block a second time.
    if (FInFilterWrite || FLoadingSettings || !CanSendCommand())
        return;
    if (AnyEmpty({XYBetaEdit->text(), HoverBetaEdit->text(), PMCSBetaEdit->text(), PMLPCSBetaEdit->text()}))
        return;
    FilterChoice choice;
    // Index 1 of the group is the static filter; any other index, including -1 when nothing is
    // chosen, counts as dynamic.
    choice.StaticFilter = DynamicFilterRadioGroup->itemIndex() == 1;
    choice.TouchFilter = FilterTouchCheckBox->isChecked();
    choice.HoverFilter = FilterHoverCheckBox->isChecked();
    choice.PMCountFilter = PMCSFilterCheckBox->isChecked();
    choice.NMCountFilter = NMCSFilterCheckBox->isChecked();
    // The filter choice reaches the mirrors before the dampings are read. A damping that then
    // fails to read leaves the new choice in the mirrors, though no block is sent.
    ApplyFilterChoice(Registers, choice);

    // FInFilterWrite stays set until this function returns, by any path. The setText corrections
    // below re-enter through XYBetaEditChange and stop at the first check.
    const FlagGuard correcting(FInFilterWrite);
    // The dampings in DampingFields' order; the count shift is its last field.
    const std::array<std::int32_t RegisterMirrors::*, 4> mirrors = {&RegisterMirrors::XYBeta, &RegisterMirrors::HoverBeta,
                                                                    &RegisterMirrors::PM_CS_Beta,
                                                                    &RegisterMirrors::PM_LP_CS_Beta};
    const std::vector<PanelField> fields = DampingFields(*this);
    std::array<long long, 4> values{};
    for (std::size_t i = 0; i < mirrors.size(); ++i) {
        const auto value = TakeField(fields[i].read());
        if (!value)
            return;
        // Out-of-range dampings are clamped, and the edit is rewritten to show what is sent. For
        // example, 300 is sent as 255 and shown as "255", and -4 is sent as 0 and shown as "00".
        values[i] = std::clamp<long long>(*value, 0, 255);
        auto* edit = static_cast<TextSpinEdit*>(fields[i].Control);
        if (*value < 0)
            edit->setText(QStringLiteral("00"));
        else if (*value > 255)
            edit->setText(QStringLiteral("255"));
    }
    // The count shift, the fifth field, is sent as read, without clamping.
    const auto shift = TakeField(fields[4].read());
    if (!shift)
        return;
    // The mirrors take the dampings only after the shift has read correctly, so a failed shift
    // read leaves all four unchanged.
    for (std::size_t i = 0; i < mirrors.size(); ++i)
        Registers.*(mirrors[i]) = static_cast<std::int32_t>(values[i]);
    Registers.CSBETA = static_cast<std::int32_t>(*shift);
    ReportWriteResult(WriteDeviceData(BuildBlock(Registers, MirroredBlock::Filters)));
}

void TZRC774MainForm::DynamicFilterRadioGroupClick(QObject*)
{
    // The XY damping edit and its labels are enabled only for the static filter, and setEnabled is
    // called only when the state differs.
    const bool isStatic = DynamicFilterRadioGroup->itemIndex() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{XYBetaEdit, XYBetaLabel, XYBetaDivLabel})
        if (w->isEnabled() != isStatic)
            w->setEnabled(isStatic);
    // After the enable state is set, the filter block is sent; the filter writer ignores its
    // Sender.
    UpdateFilterSettingsButtonClick(DynamicFilterRadioGroup);
}

void TZRC774MainForm::XYBetaEditChange(QObject*)
{
    // The spin that changed is not passed on, because the filter writer reads every damping edit
    // itself.
    UpdateFilterSettingsButtonClick(UpdateFilterSettingsButton);
}

void TZRC774MainForm::TimingSettingsButtonClick(QObject*)
{
    if (FLoadingSettings || !CanSendCommand())
        return;
    // An empty edit is sent as its default and a number cut to 255 as 255: the edit then shows what is sent.
    const auto take = [this](const PanelField& field) -> std::optional<long long> {
        const auto value = TakeField(field.read());
        auto* edit = static_cast<QLineEdit*>(field.Control);
        // Text that DecimalNumber cannot parse counts as 0 here, so only a parsable number above
        // 255 forces the rewrite. The rewrite raises the edit's textChanged, which refreshes its
        // time label.
        if (value && (edit->text().isEmpty() || DecimalNumber(edit->text()).value_or(0) > 255))
            edit->setText(QString::number(*value));
        return value;
    };
    const std::vector<PanelField> fields = TimingFields(*this); // reseed time, I2C timeout, mode timer
    const auto halt = take(fields[0]);
    if (!halt)
        return;
    // The reseed time reaches the mirrors before the other two fields are read. A failed timeout
    // or mode read therefore leaves it changed without a send, while those two are stored only
    // after both read.
    Registers.FilterHaltValue = static_cast<std::uint8_t>(*halt);
    const auto timeout = take(fields[1]);
    if (!timeout)
        return;
    const auto mode = take(fields[2]);
    if (!mode)
        return;
    Registers.TimeoutLength = static_cast<std::uint8_t>(*timeout);
    Registers.ModeTime = static_cast<std::uint8_t>(*mode);
    // The combo index is offset by one: index 0 is stored as 1, index 4 as 5, and no selection
    // (-1) as 0.
    Registers.LPSleepValue = static_cast<std::uint8_t>(std::max(0, LPSleepTimeComboBox->currentIndex() + 1));
    Registers.SleepValue = static_cast<std::uint8_t>(std::max(0, SleepTimeCombo->currentIndex() + 1));
    ReportWriteResult(WriteDeviceData(BuildBlock(Registers, MirroredBlock::Timing)));
}

void TZRC774MainForm::HWConfigButtonClick(QObject*)
{
    if (FLoadingSettings || !CanSendCommand())
        return;
    // Without a proximity hardware dialog, the block is sent from the mirrors as they already are.
    if (ProxHWDialog != nullptr)
        ApplyProxHardwareChoice(Registers, ProxHWDialog->Choice());
    ReportWriteResult(WriteDeviceData(BuildBlock(Registers, MirroredBlock::ProxHardware)));
}

void TZRC774MainForm::ProxSetDbComboBoxChange(QObject*)
{
    if (FLoadingSettings || !CanSendCommand())
        return;
    // Every activation reads all six lists, so the block always carries the full debounce set. A
    // list with no selection passes -1 as it is.
    DebounceChoice choice;
    choice.ProxSet = ProxSetDbComboBox->currentIndex();
    choice.ProxClear = ProxClearDbComboBox->currentIndex();
    choice.TouchSet = TouchSetDbComboBox->currentIndex();
    choice.TouchClear = TouchClearDbComboBox->currentIndex();
    choice.ClickSet = ClickSetDbComboBox->currentIndex();
    choice.ClickClear = ClickClearDbComboBox->currentIndex();
    ApplyDebounceChoice(Registers, choice);
    ReportWriteResult(WriteDeviceData(BuildBlock(Registers, MirroredBlock::Debounce)));
}

void TZRC774MainForm::GPIOWriteButtonClick(QObject*)
{
    if (FLoadingSettings || !CanSendCommand())
        return;
    const std::vector<PanelField> fields = PortFields(*this);
    // Port B is read first, so an invalid port B stops the write before port D is read.
    const auto portB = TakeField(fields[0].read());
    if (!portB)
        return;
    const auto portD = TakeField(fields[1].read());
    if (!portD)
        return;
    ReportWriteResult(WriteDeviceData(BuildIOBlock(static_cast<std::uint8_t>(*portB), static_cast<std::uint8_t>(*portD))));
}

void TZRC774MainForm::TouchThresholdShifterEditChange(QObject* Sender)
{
    // A Sender that is not a line edit skips the clamping and only refreshes the labels.
    if (auto* edit = qobject_cast<QLineEdit*>(Sender)) {
        // A blank edit leaves both labels as they were until a number is typed.
        if (edit->text().isEmpty())
            return;
        // The corrected text comes back through here and shows the labels.
        const std::optional<long long> value = DecimalNumber(edit->text());
        // For example, typing 400 sets "255" and returns. The nested call with 255 passes both
        // checks and refreshes both labels.
        if (value && *value > 255) {
            edit->setText(QStringLiteral("255"));
            return;
        }
        if (value && *value < 0) {
            edit->setText(QStringLiteral("0"));
            return;
        }
    }
    // A label is updated only when both its multiplier and its shifter parse; otherwise it keeps
    // its old text.
    const auto show = [](QLabel* label, const QLineEdit* mult, const QLineEdit* shift) {
        const std::optional<long long> m = DecimalNumber(mult->text());
        const std::optional<long long> s = DecimalNumber(shift->text());
        if (m && s)
            SetTextIfChanged(label, TouchPercentText(*m, *s));
    };
    show(TPPerLabel, TouchThresholdMultEdit, TouchThresholdShifterEdit);
    show(NTPPerLabel, NTPTouchThresholdMultEdit, NTPTouchThresholdShifterEdit);
}

void TZRC774MainForm::ModeTimeLabeledEditChange(QObject*)
{
    // An emptied edit is refilled with the default 8. That setText re-enters this handler, which
    // then fills the label, so the edit never stays blank.
    if (ModeTimeLabeledEdit->text().isEmpty()) {
        ModeTimeLabeledEdit->setText(QStringLiteral("8"));
        return;
    }
    const std::optional<long long> value = DecimalNumber(ModeTimeLabeledEdit->text());
    // Text that does not parse clears the label.
    SetTextIfChanged(ModeTimeLabel, value ? HalfSecondsText(*value) : QString());
}

void TZRC774MainForm::FilterHaltValueLabeledEditChange(QObject*)
{
    // The reseed time edit is handled the same way, with the default 80.
    if (FilterHaltValueLabeledEdit->text().isEmpty()) {
        FilterHaltValueLabeledEdit->setText(QStringLiteral("80"));
        return;
    }
    const std::optional<long long> value = DecimalNumber(FilterHaltValueLabeledEdit->text());
    SetTextIfChanged(FilterHaltTimeLabel, value ? ReseedTimeText(*value) : QString());
}
