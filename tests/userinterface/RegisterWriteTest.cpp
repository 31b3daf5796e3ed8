// The settings panels and the register write path against the simulated dongle and chip: the blocks each
// panel writes, the command sequences in and out of event mode, each injected failure, the guard, the field
// checks and the labels.
#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "devicelink/HIDToolsErrorCodes.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "windows/ProxHWUnit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The line each successful write shows, once for every block written.
const QString kSent = QStringLiteral("Command sent successfully");
// The line every refused write shows while the chip is unpowered; nothing is sent to the dongle
// then.
const QString kPowerOff = QStringLiteral("Device power is off!");
constexpr std::uint16_t kFault = 0x000C; // "USB hardware not responding"

// The line expected from a failing command, in the words GetErrorText gives for its code.
QString text(std::uint16_t code)
{
    return QString::fromStdString(GetErrorText(code));
}

// The rig with the chip powered (streaming when asked), the lines and commands of that taken.
struct Panels : ChipRig {
    // The ChipRig base is built first, then main is bound to the form, and only then does this
    // body power up. So main is usable both while powering up and afterwards.
    explicit Panels(bool streaming) { powerUp(streaming); }

    TZRC774MainForm& main = *ZRC774MainForm;
};

} // namespace

// One row of the write-sequence table: the stream, event-mode and update-handler state set before
// the reseed press, and the command bytes the dongle must see, in order.
struct SequenceCase {
    bool streaming, eventMode, guiUpdate;
    Bytes commands;
};

// Runs CommandsOfOneBlockWrite once for each of the eight combinations of the three flags.
class WriteSequence : public testing::TestWithParam<SequenceCase> {};

// The three commands of the event-mode wake-up: the no-ready configure, the one-byte wake-up read
// and the ready configure, as the step list of the failure table names them.
const Bytes kWake = {0x0F, 0x0A, 0x0F};

// The wake-up goes out only in event mode. With streaming on and the update handler idle, the
// stream is also stopped first and restarted after the write with kDefaultStreamStart. With the
// handler running there is neither stop nor restart, the same as without a stream.
INSTANTIATE_TEST_SUITE_P(RegisterWrite, WriteSequence, testing::Values(
    SequenceCase{false, false, false, {0x0B}},
    SequenceCase{false, false, true, {0x0B}},
    SequenceCase{true, false, false, {0x0B}},
    SequenceCase{true, false, true, {0x0B}},
    SequenceCase{false, true, false, cat({kWake, {0x0B}})},
    SequenceCase{false, true, true, cat({kWake, {0x0B}})},
    SequenceCase{true, true, false, cat({{0x0D}, kWake, {0x0B}, kDefaultStreamStart})},
    SequenceCase{true, true, true, cat({kWake, {0x0B}})}));

// Streaming or not, in event mode or not, with the update timer's handler running or not.
TEST_P(WriteSequence, CommandsOfOneBlockWrite)
{
    const SequenceCase& c = GetParam();
    Panels p(c.streaming);
    p.main.FEventMode = c.eventMode;
    p.main.FGuiUpdate = c.guiUpdate;
    // The reseed press is the smallest block write: one control write of register 0x10 that
    // carries only the reseed bit, {0x02, 0x00}.
    p.main.ReseedButtonClick(p.main.ReseedButton);
    // Reads the dongle's own command log rather than takeCommands, because the event-mode checks
    // below need each command's parameters and not just its byte.
    const auto commands = p.rig.dongle->commands();
    Bytes sent;
    for (const auto& cmd : commands)
        sent.push_back(cmd.command);
    EXPECT_EQ(sent, c.commands);
    EXPECT_EQ(p.takeLines(), QStringList{kSent});
    EXPECT_EQ(p.chip->registerBlock(0x10), (Bytes{0x02, 0x00}));
    EXPECT_EQ(p.main.FIsStreaming, c.streaming);
    if (c.eventMode) {
        // The wake-up: no ready line, polling by address; then ready line active high without polling.
        const std::size_t first = c.streaming && !c.guiUpdate ? 1 : 0;
        const Bytes noReady = {1, 2, 0x74, 3, 2, 2};
        const Bytes ready = {2, 2, 0x74, 3, 2, 1};
        EXPECT_EQ(Bytes(commands[first].params.begin(), commands[first].params.begin() + 6), noReady);
        EXPECT_EQ(commands[first + 1].params[0], 1) << "a one-byte read";
        EXPECT_EQ(Bytes(commands[first + 2].params.begin(), commands[first + 2].params.begin() + 6), ready);
    }
    // Cleared before frames are streamed, so that the value set for the row does not carry over
    // into the frame handling checked next.
    p.main.FGuiUpdate = false;
    if (c.streaming) {
        EXPECT_TRUE(p.streamFrames(2)) << "frames flow after the write";
    }
}

struct FailureCase {
    int failAt; // command number from the write, counted from 0
    Bytes commands;
    bool streaming; // still streaming, frames flowing; otherwise stopped and powered off
};

// Each row fails one command of the event-mode reseed while streaming. A failed stop ends at once,
// and the stream was never stopped. A failed configure or write breaks off and restarts the stream
// with kDefaultStreamStart; a failed wake-up read still sends the ready configure first. A failed
// frame length or set-up packet belongs to the restart itself: a stop and one more command follow,
// and the chip ends up powered off.
class EventModeWriteFailure : public testing::TestWithParam<FailureCase> {};

// Steps: stop, no-ready configure, wake-up read, ready configure, write, frame length, set-up packet.
INSTANTIATE_TEST_SUITE_P(RegisterWrite, EventModeWriteFailure, testing::Values(
    FailureCase{0, {0x0D}, true},
    FailureCase{1, cat({{0x0D, 0x0F}, kDefaultStreamStart}), true},
    FailureCase{2, cat({{0x0D, 0x0F, 0x0A, 0x0F}, kDefaultStreamStart}), true},
    FailureCase{3, cat({{0x0D, 0x0F, 0x0A, 0x0F}, kDefaultStreamStart}), true},
    FailureCase{4, cat({{0x0D, 0x0F, 0x0A, 0x0F, 0x0B}, kDefaultStreamStart}), true},
    FailureCase{5, {0x0D, 0x0F, 0x0A, 0x0F, 0x0B, 0x14, 0x0D, 0x03}, false},
    FailureCase{6, {0x0D, 0x0F, 0x0A, 0x0F, 0x0B, 0x14, 0x15, 0x0D, 0x03}, false}));

TEST_P(EventModeWriteFailure, WhileStreaming)
{
    const FailureCase& c = GetParam();
    Panels p(true);
    p.main.FEventMode = true;
    // Armed just before the press, so the count of failAt runs over this press's commands alone.
    p.failCommand(c.failAt, kFault);
    p.main.ReseedButtonClick(p.main.ReseedButton);

    EXPECT_EQ(p.takeCommands(), c.commands);
    EXPECT_EQ(p.takeLines(), QStringList{text(kFault)});
    // Whichever step failed, the single line shown is the fault's text, never the success line,
    // and FSettingsError is set.
    EXPECT_TRUE(p.main.FSettingsError);
    EXPECT_FALSE(p.main.Registers.ControlSettings0 & kCS0Reseed) << "the error line asks for a new press";
    EXPECT_EQ(p.main.FIsStreaming, c.streaming);
    EXPECT_EQ(p.main.FPowerOn, c.streaming);
    if (c.streaming) {
        EXPECT_TRUE(p.streamFrames(2));
    } else {
        // Once powered off, the start button offers Start again and the dongle's stream is
        // stopped, so the window and the dongle agree.
        EXPECT_EQ(p.main.StartButton->text(), QStringLiteral("Start"));
        EXPECT_FALSE(p.rig.dongle->stream().streaming);
    }
}

TEST(RegisterWrite, WithThePowerOffNothingIsSent)
{
    // Built without powerUp, so the chip stays off. Every action below is refused with the
    // power-off line and sends nothing, yet the widgets keep what was set.
    ChipRig rig;
    TZRC774MainForm& main = *ZRC774MainForm;
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"thresholds", [&] { main.ThresholdsButton->click(); }},
        {"ATI", [&] { main.ATINTPButton->click(); }},
        {"PM ATI", [&] { main.PMATIButton->click(); }},
        {"filter box", [&] { main.FilterHoverCheckBox->setChecked(false); }},
        {"damping", [&] { main.HoverBetaEdit->setText(QStringLiteral("40")); }},
        {"timing", [&] { main.TimingSettingsButton->click(); }},
        {"debounce", [&] { choose(main.TouchSetDbComboBox, 2); }},
        {"I/O's", [&] { main.GPIOWriteButton->click(); }},
        {"control box", [&] { main.LPChargingCheckBox->setChecked(true); }},
        {"charging mode", [&] { main.ChargingModeRadioGroup->setItemIndex(2); }},
        {"sleep", [&] { main.SleepEnCheck->setChecked(true); }},
        {"auto ATI", [&] { main.RedoATIBtn->click(); }},
        {"proximity hardware", [&] { ProxHWDialog->SyncCheckBox->setChecked(true); }},
        {"event mode", [&] { main.EventModeCheckBox->setChecked(true); }},
        {"reseed", [&] { main.ReseedButton->click(); }},
    };
    // All actions run in turn on the same form, so each refused setting is still in its widget
    // while the later ones are tried.
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        action();
        EXPECT_TRUE(rig.takeCommands().empty());
        EXPECT_EQ(rig.takeLines(), QStringList{kPowerOff});
    }
    EXPECT_FALSE(main.EventModeCheckBox->isChecked()) << "the refused switch is taken back";
    EXPECT_FALSE(main.FEventMode);
    EXPECT_FALSE(main.FSettingsError);

    // The refused reseed and auto ATI go out with the next control send.
    main.PowerButtonClick(main.PowerButton);
    // Powering up sends commands and lines of its own. They are taken here so that the next checks
    // see only the control writes.
    rig.takeCommands();
    rig.takeLines();
    // Any control-box change sends the whole control block, so ticking reverse carries the reseed
    // and auto-ATI bits left over from the refused presses.
    main.ReverseENCheckBox->setChecked(true);
    EXPECT_EQ(rig.chip->registerBlock(0x10), (Bytes{0x42 | kCS0Reseed, 0x0E}));
    main.ReverseENCheckBox->setChecked(false);
    // The next control write no longer has the one-shot bits, while the settings changed while
    // refused stay in the block.
    EXPECT_EQ(rig.chip->registerBlock(0x10), (Bytes{0x40, 0x06}));
}

// A one-shot press whose write fails shows the error; the next control write carries only what changed.
TEST(RegisterWrite, OneShotBitsAreClearedAfterAFailedSend)
{
    // Each row is a one-shot press and the bit it sets in the first byte of register 0x10.
    const std::vector<std::tuple<const char*, std::function<void(TZRC774MainForm&)>, std::uint8_t>> cases = {
        {"reseed", [](TZRC774MainForm& m) { m.ReseedButton->click(); }, kCS0Reseed},
        {"PM reseed", [](TZRC774MainForm& m) { m.PMReseedButton->click(); }, kCS0PMReseed},
        {"ack reset", [](TZRC774MainForm& m) { m.AckResetButton->click(); }, kCS0AckReset},
        {"auto ATI", [](TZRC774MainForm& m) { m.RedoATIBtn->click(); }, kCS0RedoATI},
    };
    for (const auto& [name, press, bit] : cases) {
        SCOPED_TRACE(name);
        Panels p(false);
        // The press's own write is the first command and fails. It still reaches the dongle with
        // the bit, which is what takeWrites shows.
        p.failCommand(0, kFault);
        press(p.main);
        EXPECT_EQ(p.takeWrites(), (std::vector<Bytes>{{0x10, bit, 0x00}}));
        EXPECT_EQ(p.takeLines(), QStringList{text(kFault)});

        // Unticking prox event writes the control block again. {0x00, 0x80} is the same as the
        // plain prox-event-off row, so the one-shot bit has gone even though its write failed.
        p.main.ProxEventCheckBox->setChecked(false);
        EXPECT_EQ(p.takeWrites(), (std::vector<Bytes>{{0x10, 0x00, 0x80}}));
        EXPECT_EQ(p.takeLines(), QStringList{kSent});
    }
}

// A panel action and the blocks it writes, in order. The first byte of each block is the register
// address, and the rest is what the chip must then hold there.
struct PanelCase {
    const char* name;
    std::function<void(TZRC774MainForm&)> action;
    std::vector<Bytes> writes;
};

// Lets gtest name each instantiated case by its name in its output, instead of by its bytes.
void PrintTo(const PanelCase& c, std::ostream* os)
{
    *os << c.name;
}

class PanelWrite : public testing::TestWithParam<PanelCase> {};

INSTANTIATE_TEST_SUITE_P(RegisterWrite, PanelWrite, testing::ValuesIn(std::vector<PanelCase>{
        {"thresholds", [](TZRC774MainForm& m) { m.ThresholdsButton->click(); }, {{0x11, 10, 5, 7, 10, 0, 100, 10, 5, 7}}},
        {"thresholds, other values",
         [](TZRC774MainForm& m) {
             // 255 and 65535 are the highest each field takes. The snap/click threshold goes out
             // as two bytes, high byte first: the default 100 is 0, 100 and 65535 is 0xFF, 0xFF.
             // Shifter 0 fills the last byte, where the default had 7.
             m.ProxThresholdLabeledEdit->setText(QStringLiteral("255"));
             m.ClickThresholdEdit->setText(QStringLiteral("65535"));
             m.NTPTouchThresholdShifterEdit->setText(QStringLiteral("0"));
             m.ThresholdsButton->click();
         },
         {{0x11, 255, 5, 7, 10, 0xFF, 0xFF, 10, 5, 0}}},
        {"ATI trackpad", [](TZRC774MainForm& m) { m.ATITPButton->click(); }, {{0x12, 0x02, 0x58, 0, 0x02, 0x58, 0}}},
        {"ATI non-trackpad, empty and out-of-range spins",
         [](TZRC774MainForm& m) {
             // Neither field is refused. The empty target goes out as 0, 0, and the out-of-range
             // 40 goes out as 31, while the first two-byte value 0x0258, which is 600, stays as it
             // was.
             m.TargetNTPEdit->setText(QString());
             m.CSSizeEdit->setText(QStringLiteral("40"));
             m.ATINTPButton->click();
         },
         {{0x12, 0x02, 0x58, 31, 0, 0, 0}}},
        {"PM ATI", [](TZRC774MainForm& m) { m.PMATIButton->click(); }, {{0x24, 0x01, 0xF4, 0}}},
        {"static filter",
         [](TZRC774MainForm& m) {
             // Choosing the static filter enables the beta edit and its label, and writes the
             // filter block at once, with no button press.
             m.DynamicFilterRadioGroup->setItemIndex(1);
             EXPECT_TRUE(m.XYBetaEdit->isEnabled());
             EXPECT_TRUE(m.XYBetaDivLabel->isEnabled());
         },
         {{0x13, 0x04, 128, 38, 16, 128, 3}}},
        {"touch point filter off", [](TZRC774MainForm& m) { m.FilterTouchCheckBox->setChecked(false); },
         {{0x13, 0x01, 128, 38, 16, 128, 3}}},
        {"damping above 255 is sent once as 255",
         [](TZRC774MainForm& m) {
             // The edit cuts 300 to 255 as the text is set, so one write carries 255 instead of a
             // refusal.
             m.HoverBetaEdit->setText(QStringLiteral("300"));
             EXPECT_EQ(m.HoverBetaEdit->text(), QStringLiteral("255"));
         },
         {{0x13, 0x00, 128, 255, 16, 128, 3}}},
        {"damping below 0 is sent once as 0",
         [](TZRC774MainForm& m) {
             // -4 is raised to 0, which the edit shows as 00. The single write carries 0 in that
             // damping's byte.
             m.PMCSBetaEdit->setText(QStringLiteral("-4"));
             EXPECT_EQ(m.PMCSBetaEdit->text(), QStringLiteral("00"));
         },
         {{0x13, 0x00, 128, 38, 0, 128, 3}}},
        {"timing refills and cuts",
         [](TZRC774MainForm& m) {
             // The emptied timeout is refilled with 10 and the mode timer is cut to 255 before the
             // block goes out. The label shows 255 as 127.5s, that is half a second per unit.
             m.TimeoutLengthLabeledEdit->setText(QString());
             m.ModeTimeLabeledEdit->setText(QStringLiteral("300"));
             m.TimingSettingsButton->click();
             EXPECT_EQ(m.FilterHaltValueLabeledEdit->text(), QStringLiteral("80"));
             EXPECT_EQ(m.TimeoutLengthLabeledEdit->text(), QStringLiteral("10"));
             EXPECT_EQ(m.ModeTimeLabeledEdit->text(), QStringLiteral("255"));
             EXPECT_EQ(m.ModeTimeLabel->text(), QStringLiteral("= 127.5s"));
         },
         {{0x14, 80, 10, 255, 8, 3}}},
        {"debounce", [](TZRC774MainForm& m) { choose(m.ProxSetDbComboBox, 15); choose(m.ProxClearDbComboBox, 0); },
         {{0x18, 0xF4, 0x44}, {0x18, 0xF0, 0x44}}},
        {"I/O ports", [](TZRC774MainForm& m) {
             // The port fields are read as hexadecimal, upper or lower case: 1F and a0 are written
             // as 0x1F and 0xA0.
             m.PortBLabeledEdit->setText(QStringLiteral("1F"));
             m.PortDLabeledEdit->setText(QStringLiteral("a0"));
             m.GPIOWriteButton->click();
         },
         {{0x07, 0x1F, 0xA0}}},
        {"prox event off", [](TZRC774MainForm& m) { m.ProxEventCheckBox->setChecked(false); }, {{0x10, 0x00, 0x80}}},
        {"prox mode, then auto", [](TZRC774MainForm& m) {
             // Each radio change writes at once. Mode 1 gives 0x08 in the first control byte, and
             // mode 2 gives 0x48, which is 0x08 with 0x40 added.
             m.ChargingModeRadioGroup->setItemIndex(1);
             m.ChargingModeRadioGroup->setItemIndex(2);
         },
         {{0x10, 0x08, 0x00}, {0x10, 0x48, 0x00}}},
        {"reseed is sent once", [](TZRC774MainForm& m) {
             // Each one-shot press writes its own bit alone, and no bit is repeated in the next
             // press's write: 0x02, then 0x10, then 0x80.
             m.ReseedButton->click();
             m.PMReseedButton->click();
             m.AckResetButton->click();
         },
         {{0x10, 0x02, 0x00}, {0x10, 0x10, 0x00}, {0x10, 0x80, 0x00}}},
        {"auto ATI", [](TZRC774MainForm& m) {
             // After the first auto-ATI press MaxStrength reads 300, although 900 was set. A
             // second press writes the same bit again.
             m.XYDraw.FMaxStrength = 900;
             m.RedoATIBtn->click();
             EXPECT_EQ(m.MaxStrength(), 300);
             m.RedoATIBtn->click();
         },
         {{0x10, 0x04, 0x00}, {0x10, 0x04, 0x00}}},
        {"sleep enable", [](TZRC774MainForm& m) { m.SleepEnCheck->setChecked(true); }, {{0x10, 0x00, 0x04}}},
        {"sleep disable writes at once with no stream", [](TZRC774MainForm& m) {
             // With no stream the disable is written at once and FDisSleep stays clear. The
             // streaming test further down covers the deferred case.
             m.SleepEnCheck->setChecked(true);
             m.SleepEnCheck->setChecked(false);
             EXPECT_FALSE(m.FDisSleep);
         },
         {{0x10, 0x00, 0x04}, {0x10, 0x00, 0x00}}},
        {"proximity hardware", [](TZRC774MainForm&) { ProxHWDialog->SyncCheckBox->setChecked(true); },
         {{0x16, 0x26, 0x72, 0x15, 0x43}}},
        {"proximity clock list", [](TZRC774MainForm&) { choose(ProxHWDialog->ProxClockComboBox, 0); },
         {{0x16, 0x24, 0x02, 0x15, 0x43}}},
    }));

TEST_P(PanelWrite, SendsItsBlock)
{
    const PanelCase& c = GetParam();
    // Each case starts with a powered chip that is not streaming.
    Panels p(false);
    c.action(p.main);
    const std::vector<Bytes> writes = p.takeWrites();
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(p.takeLines(), QStringList(static_cast<qsizetype>(c.writes.size()), kSent));
    ASSERT_FALSE(c.writes.empty());
    // Only the last block is compared with the chip. For debounce, the second write to register
    // 0x18 replaces the first.
    EXPECT_EQ(p.chip->registerBlock(c.writes.back()[0]), Bytes(c.writes.back().begin() + 1, c.writes.back().end()));
    EXPECT_FALSE(p.main.FSettingsError);
}

TEST(RegisterWrite, SnapClickEnableAddsTheClickStream)
{
    Panels p(true);
    p.main.ClickENCheckBox->setChecked(true);
    const int length = p.main.FStreamSnapshot.Layout.StreamLength;
    // After the control write, the stream is stopped and the frame length sent, followed by one
    // 0x15 for each started 32 of the new StreamLength. A length of 100, for example, gives (100 +
    // 31) / 32 = 4 of them.
    EXPECT_EQ(p.takeCommands(), cat({{0x0B, 0x0D, 0x14}, Bytes(static_cast<std::size_t>((length + 31) / 32), 0x15)}));
    EXPECT_TRUE(StreamSetupForm->DoClick);
    EXPECT_TRUE(p.main.Registers.FClickPress);
    EXPECT_EQ(p.chip->registerBlock(0x10), (Bytes{0x00, 0x01}));
    EXPECT_TRUE(p.main.FStreamSnapshot.Layout.ClickActive);
    EXPECT_TRUE(p.streamFrames(2));
    // Unticking takes the click stream out of the layout and clears DoClick again.
    p.main.ClickENCheckBox->setChecked(false);
    EXPECT_FALSE(StreamSetupForm->DoClick);
    EXPECT_FALSE(p.main.FStreamSnapshot.Layout.ClickActive);
}

TEST(RegisterWrite, FieldsThatDoNotFitAreRefusedByName)
{
    const struct {
        const char* name;
        std::function<void(TZRC774MainForm&)> action;
        const char* line;
    } cases[] = {
        {"threshold above 255", [](TZRC774MainForm& m) {
             m.PMProxThresholdLabeledEdit->setText(QStringLiteral("256"));
             m.ThresholdsButton->click();
         },
         "ProxMode Prox Threshold: \"256\" is out of range (0 to 255)"},
        {"snap/click threshold above 65535", [](TZRC774MainForm& m) {
             m.ClickThresholdEdit->setText(QStringLiteral("65536"));
             m.ThresholdsButton->click();
         },
         "Snap/Click Threshold: \"65536\" is out of range (0 to 65535)"},
        {"threshold not a number", [](TZRC774MainForm& m) {
             m.NTPProxThresholdLabeledEdit->setText(QStringLiteral("1O"));
             m.ThresholdsButton->click();
         },
         "Non-Trackpad Prox Threshold: \"1O\" is not a number"},
        {"reseed time above 255", [](TZRC774MainForm& m) {
             m.FilterHaltValueLabeledEdit->setText(QStringLiteral("256"));
             m.TimingSettingsButton->click();
         },
         "Reseed Time: \"256\" is out of range (0 to 255)"},
        {"mode timer below 0", [](TZRC774MainForm& m) {
             m.ModeTimeLabeledEdit->setText(QStringLiteral("-1"));
             m.TimingSettingsButton->click();
         },
         "Mode Timer: \"-1\" is out of range (0 to 255)"},
        {"port above $FF", [](TZRC774MainForm& m) {
             m.PortDLabeledEdit->setText(QStringLiteral("100"));
             m.GPIOWriteButton->click();
         },
         "PortD: \"100\" is out of range ($0 to $FF)"},
        {"empty port", [](TZRC774MainForm& m) {
             m.PortBLabeledEdit->setText(QString());
             m.GPIOWriteButton->click();
         },
         "PortB: \"\" is not a hexadecimal number"},
        {"damping not a number", [](TZRC774MainForm& m) { m.PMLPCSBetaEdit->setText(QStringLiteral("x")); },
         "PM LP Count Damping: \"x\" is not a number"},
        {"ATI target not a number", [](TZRC774MainForm& m) {
             m.TargetPMEdit->setText(QStringLiteral("5k"));
             m.PMATIButton->click();
         },
         "ProxMode ATI Target: \"5k\" is not a number"},
    };
    // Each case starts from a freshly powered form. Nothing reaches the chip, the single line
    // names the field and its text, and FSettingsError is set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Panels p(false);
        c.action(p.main);
        EXPECT_TRUE(p.takeCommands().empty());
        EXPECT_EQ(p.takeLines(), QStringList{QString::fromUtf8(c.line)});
        EXPECT_TRUE(p.main.FSettingsError);
    }

    // Required fields left empty end the writer without a word.
    Panels p(false);
    // An empty required field stops the writer silently. Emptying the beta edit writes nothing
    // either, although a damping change otherwise writes on its own.
    p.main.TouchThresholdShifterEdit->setText(QString());
    p.main.ThresholdsButton->click();
    p.main.TargetTrackPadEdit->setText(QString());
    p.main.ATITPButton->click();
    p.main.XYBetaEdit->setText(QString());
    EXPECT_TRUE(p.takeCommands().empty());
    EXPECT_TRUE(p.takeLines().isEmpty());
}

TEST(RegisterWrite, LabelsFollowTheirEdits)
{
    ChipRig rig;
    TZRC774MainForm& m = *ZRC774MainForm;
    // Mult 255 with shifter 8 later shows 99.61%, the same as 255/256. Shifter 64 gives N/A, and
    // mult 0 gives 0.00%.
    EXPECT_EQ(m.TPPerLabel->text(), QStringLiteral("= 3.91%"));
    m.TouchThresholdShifterEdit->setText(QStringLiteral("64"));
    EXPECT_EQ(m.TPPerLabel->text(), QStringLiteral("= N/A"));
    m.NTPTouchThresholdMultEdit->setText(QStringLiteral("0"));
    EXPECT_EQ(m.NTPPerLabel->text(), QStringLiteral("= 0.00%"));
    m.TouchThresholdMultEdit->setText(QStringLiteral("300"));
    EXPECT_EQ(m.TouchThresholdMultEdit->text(), QStringLiteral("255"));
    m.TouchThresholdShifterEdit->setText(QStringLiteral("8"));
    EXPECT_EQ(m.TPPerLabel->text(), QStringLiteral("= 99.61%"));

    // The mode timer label counts half seconds: 3 shows 1.5s, and the emptied edit is refilled
    // with 8, which shows 4s.
    m.ModeTimeLabeledEdit->setText(QStringLiteral("3"));
    EXPECT_EQ(m.ModeTimeLabel->text(), QStringLiteral("= 1.5s"));
    m.ModeTimeLabeledEdit->setText(QString());
    EXPECT_EQ(m.ModeTimeLabeledEdit->text(), QStringLiteral("8"));
    EXPECT_EQ(m.ModeTimeLabel->text(), QStringLiteral("= 4s"));
    // 255 shows as Never. Emptied, the reseed time is refilled with 80, which shows as 40s.
    m.FilterHaltValueLabeledEdit->setText(QStringLiteral("255"));
    EXPECT_EQ(m.FilterHaltTimeLabel->text(), QStringLiteral("= Never"));
    m.FilterHaltValueLabeledEdit->setText(QString());
    EXPECT_EQ(m.FilterHaltValueLabeledEdit->text(), QStringLiteral("80"));
    EXPECT_EQ(m.FilterHaltTimeLabel->text(), QStringLiteral("= 40s"));
    // Label updates and refills send nothing to the chip.
    EXPECT_TRUE(rig.takeCommands().empty());
    EXPECT_TRUE(rig.takeLines().isEmpty());
}

TEST(RegisterWrite, SleepDisableWaitsForTheNextFrameAndTriesElevenTimes)
{
    Panels p(true);
    p.main.SleepEnCheck->setChecked(true);
    p.takeCommands();
    p.takeLines();
    // While streaming, unticking sleep only sets FDisSleep. The write is left for the next frame.
    p.main.SleepEnCheck->setChecked(false);
    EXPECT_TRUE(p.main.FDisSleep);
    EXPECT_TRUE(p.takeCommands().empty());

    // The chip sleeps in event mode without the window knowing: every attempt is refused.
    p.chip->busWrite({0x10, 0x01, 0x04});
    ASSERT_TRUE(p.streamFrames(1));
    EXPECT_EQ(p.takeCommands(), Bytes(11, 0x0B));
    EXPECT_EQ(p.takeLines(), QStringList{text(0x0B03)});
    EXPECT_FALSE(p.main.FDisSleep);
    EXPECT_TRUE(p.main.FSettingsError);
}

// In event mode each attempt of the sleep disable stops the stream, wakes the chip, writes and restarts: a
// sleeping chip may miss the wake-up, so a failed stop, wake-up or write is tried again. Only a chip that is
// off (a failed restart powers it off) ends the tries, with that step's line. Without a stream the attempts
// go out at the unticking, with nothing to stop or restart.
TEST(RegisterWrite, SleepDisableInEventModeTriesAgainUntilTheChipIsOff)
{
    // The wake-up's three commands plus the control write. An attempt while streaming wraps them
    // in a stop and kDefaultStreamStart.
    const Bytes wakeAndWrite = {0x0F, 0x0A, 0x0F, 0x0B};
    const Bytes attempt = cat({{0x0D}, wakeAndWrite, kDefaultStreamStart});
    struct Case {
        const char* step;
        bool streaming;
        int failAt; // command number from the frame (or the unticking), counted from 0
        Bytes commands;
        QStringList lines;
        bool on; // still powered, streaming when it was; otherwise powered off
    };
    // A failed stop is retried at once, with no restart. A failed wake-up command, wake-up read or
    // write restarts the stream before the next full attempt. A failed restart ends with the chip
    // off and the fault's line. Without a stream a retry is just the wake-up and write again.
    const Case cases[] = {
        {"stop", true, 0, cat({{0x0D}, attempt}), {kSent}, true},
        {"first wake-up command", true, 1, cat({{0x0D, 0x0F}, kDefaultStreamStart, attempt}), {kSent}, true},
        {"wake-up read", true, 2, cat({{0x0D, 0x0F, 0x0A, 0x0F}, kDefaultStreamStart, attempt}), {kSent}, true},
        {"write", true, 4, cat({attempt, attempt}), {kSent}, true},
        {"restart", true, 5, {0x0D, 0x0F, 0x0A, 0x0F, 0x0B, 0x14, 0x0D, 0x03}, {text(kFault)}, false},
        {"first wake-up command, no stream", false, 0, cat({{0x0F}, wakeAndWrite}), {kSent}, true},
        {"write, no stream", false, 3, cat({wakeAndWrite, wakeAndWrite}), {kSent}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Panels p(c.streaming);
        // Event mode and sleep enable are set first and their traffic is taken, so the counted
        // commands begin with the disable.
        p.main.EventModeCheckBox->setChecked(true);
        p.main.SleepEnCheck->setChecked(true);
        p.takeCommands();
        p.takeLines();
        if (c.streaming) {
            p.main.SleepEnCheck->setChecked(false);
            ASSERT_TRUE(p.main.FDisSleep);
            EXPECT_TRUE(p.takeCommands().empty());
            // Armed after the deferred disable, so failAt counts from the frame's first command.
            p.failCommand(c.failAt, kFault);
            ASSERT_TRUE(p.streamFrames(1));
        } else {
            // Without a stream the unticking writes at once, so the failure must be armed before
            // it.
            p.failCommand(c.failAt, kFault);
            p.main.SleepEnCheck->setChecked(false);
        }
        EXPECT_EQ(p.takeCommands(), c.commands);
        EXPECT_EQ(p.takeLines(), c.lines);
        EXPECT_FALSE(p.main.FDisSleep);
        EXPECT_EQ(p.main.FPowerOn, c.on);
        EXPECT_EQ(p.main.FIsStreaming, c.streaming && c.on);
        if (!c.on)
            continue;
        EXPECT_EQ(p.chip->registerBlock(0x10), (Bytes{0x01, 0x00})) << "event mode on, sleep off";
        EXPECT_FALSE(p.main.FSettingsError);
        if (c.streaming) {
            EXPECT_TRUE(p.streamFrames(2)) << "frames flow after the write";
            EXPECT_TRUE(p.takeCommands().empty());
        }
    }
}

TEST(RegisterWrite, EventModeOnAndOffWhileStreaming)
{
    Panels p(true);
    ASSERT_TRUE(p.streamFrames(5));
    p.main.EventModeCheckBox->setChecked(true);
    // Entering event mode while streaming sends 0x1A first, then the stop, wake-up, control write
    // and stream start. The dongle reports event mode afterwards.
    EXPECT_EQ(p.takeCommands(), cat({{0x1A, 0x0D, 0x0F, 0x0A, 0x0F, 0x0B}, kDefaultStreamStart}));
    EXPECT_EQ(p.takeLines(), QStringList{kSent});
    EXPECT_TRUE(p.main.FEventMode);
    EXPECT_TRUE(p.rig.dongle->eventMode());
    EXPECT_EQ(p.chip->registerBlock(0x10), (Bytes{0x01, 0x00}));
    EXPECT_TRUE(p.streamFrames(5));

    // A write in event mode while frames flow.
    p.main.TouchEventCheckBox->setChecked(false);
    EXPECT_EQ(p.takeCommands(), cat({{0x0D, 0x0F, 0x0A, 0x0F, 0x0B}, kDefaultStreamStart}));
    EXPECT_EQ(p.chip->registerBlock(0x10), (Bytes{0x01, 0x40}));
    EXPECT_EQ(p.takeLines(), QStringList{kSent});

    p.main.EventModeCheckBox->setChecked(false);
    // Leaving event mode sends the wake-up and write first and 0x1A after them, the reverse of the
    // order on the way in.
    EXPECT_EQ(p.takeCommands(), cat({{0x0D, 0x0F, 0x0A, 0x0F, 0x0B, 0x1A}, kDefaultStreamStart}));
    EXPECT_EQ(p.takeLines(), QStringList{kSent});
    EXPECT_FALSE(p.main.FEventMode);
    EXPECT_FALSE(p.rig.dongle->eventMode());
    EXPECT_EQ(p.chip->registerBlock(0x10), (Bytes{0x00, 0x40}));
    EXPECT_TRUE(p.streamFrames(5));

    // Switching back and forth loses no frames: no missed events are counted, and the miss label
    // stays hidden.
    EXPECT_EQ(p.main.FDataMissedEvents, 0);
    EXPECT_TRUE(p.main.DataMissLabel->isHidden());
    EXPECT_TRUE(p.main.FIsStreaming);
}

TEST(RegisterWrite, LeavingEventModeWithAFailingStepKeepsBoxWindowAndDongleAgreed)
{
    struct Case {
        const char* step;
        int failAt;     // command number from the unticking, counted from 0
        Bytes commands;
        QStringList lines;
        bool left;      // the chip and the dongle left event mode; otherwise both stay in it
    };
    const Case cases[] = {
        {"stop", 0, {0x0D}, {text(kFault)}, false},
        {"wake-up", 1, cat({{0x0D, 0x0F}, kDefaultStreamStart}), {text(kFault)}, false},
        {"control write", 4, cat({{0x0D, 0x0F, 0x0A, 0x0F, 0x0B}, kDefaultStreamStart}), {text(kFault)}, false},
        // Only the restart failed: event mode is left all the same, and the chip is powered off.
        {"restart", 6, {0x0D, 0x0F, 0x0A, 0x0F, 0x0B, 0x1A, 0x14, 0x0D, 0x03}, {kSent, text(kFault)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Panels p(true);
        p.main.EventModeCheckBox->setChecked(true);
        p.takeCommands();
        p.takeLines();
        p.failCommand(c.failAt, kFault);
        p.main.EventModeCheckBox->setChecked(false);
        EXPECT_EQ(p.takeCommands(), c.commands);
        EXPECT_EQ(p.takeLines(), c.lines);
        // The box, FEventMode and the dongle always agree with each other. Only when the restart
        // alone fails has event mode been left, with a success line for the write before the fault
        // line.
        EXPECT_EQ(p.main.EventModeCheckBox->isChecked(), !c.left);
        EXPECT_EQ(p.main.FEventMode, !c.left);
        EXPECT_EQ(p.rig.dongle->eventMode(), !c.left);
        EXPECT_EQ(p.main.FIsStreaming, !c.left);
        EXPECT_EQ(p.main.FPowerOn, !c.left);
        if (!c.left) {
            EXPECT_TRUE(p.streamFrames(2));
            continue;
        }
        // Powered on again, the next control write goes out plainly, without the event-mode bit.
        p.main.PowerButtonClick(p.main.PowerButton);
        p.takeCommands();
        p.takeLines();
        p.main.TouchEventCheckBox->setChecked(false);
        // With event mode off, the write after powering on is the single 0x0B, with no stop or
        // wake-up around it.
        EXPECT_EQ(p.takeCommands(), Bytes{0x0B});
        EXPECT_EQ(p.chip->registerBlock(0x10), (Bytes{0x00, 0x40}));
        EXPECT_EQ(p.takeLines(), QStringList{kSent});
    }

    // Entering event mode whose control write fails: the box goes back, the dongle leaves event mode.
    Panels p(false);
    // Command 4 is the control write, after 0x1A and the wake-up. When it fails, a second 0x1A
    // takes the dongle back out of event mode.
    p.failCommand(4, kFault);
    p.main.EventModeCheckBox->setChecked(true);
    EXPECT_EQ(p.takeCommands(), (Bytes{0x1A, 0x0F, 0x0A, 0x0F, 0x0B, 0x1A}));
    EXPECT_EQ(p.takeLines(), QStringList{text(kFault)});
    EXPECT_FALSE(p.main.EventModeCheckBox->isChecked());
    EXPECT_FALSE(p.main.FEventMode);
    EXPECT_FALSE(p.rig.dongle->eventMode());
}

TEST(RegisterWrite, BlockWriterAndRegisterWriter)
{
    Panels p(false);
    auto block = std::make_unique<TKvrByteArray>();
    (*block)[0] = 0x23;
    (*block)[1] = 0x7B;
    (*block)[2] = 0x99;
    const TKvrByteArray before = *block;
    // With a count of 2, address 0x23 and value 0x7B are written, and the trailing 0x99 does not
    // reach register 0x23. The caller's array comes back unchanged.
    EXPECT_EQ(p.main.WriteDeviceData(2, *block), 0);
    EXPECT_EQ(*block, before);
    EXPECT_EQ(p.chip->registerBlock(0x23), (Bytes{0x7B}));
    // A register-read transfer, whose reply carries the register's value where 0x99 was written: the
    // dongle's write puts that reply into the buffer it is given, never into the caller's.
    auto readBack = std::make_unique<TKvrByteArray>();
    (*readBack)[0] = 0x30;
    (*readBack)[1] = 0x23;
    (*readBack)[2] = 0x99;
    const TKvrByteArray sent = *readBack;
    auto reply = std::make_unique<TKvrByteArray>(sent);
    // CommsWrite is called directly on a copy to learn the reply the chip gives. The assertion
    // makes sure the reply differs, so that the next check can tell whether it ended up in the
    // caller's buffer.
    ASSERT_EQ(p.main.KelvraHidTool1->CommsWrite(3, *reply), 0);
    ASSERT_EQ((*reply)[2], 0x7B) << "the reply differs from what was written";
    EXPECT_EQ(p.main.WriteDeviceData(3, *readBack), 0);
    EXPECT_EQ(*readBack, sent);

    // WriteRegisterChecked returns true and stores the value when the write goes through, and
    // returns false with the fault's line when its command fails.
    EXPECT_TRUE(p.main.WriteRegisterChecked(0xEC, 0x05));
    EXPECT_EQ(p.chip->registerBlock(0xEC), (Bytes{0x05}));
    p.failCommand(0, kFault);
    EXPECT_FALSE(p.main.WriteRegisterChecked(0xEC, 0x06));
    EXPECT_EQ(p.takeLines(), QStringList{text(kFault)});

    // The power button turns the powered chip off here. Its own commands and lines are taken.
    p.main.PowerButtonClick(p.main.PowerButton);
    p.takeCommands();
    p.takeLines();
    EXPECT_FALSE(p.main.WriteRegisterChecked(0xEC, 0x07)) << "a refusal is no success";
    p.main.FEventMode = true;
    // In event mode with the power off, WriteDeviceData returns kCommandRefused instead of 0. This
    // refusal and the one from WriteRegisterChecked each show the power-off line, hence two lines.
    EXPECT_EQ(p.main.WriteDeviceData(2, *block), TZRC774MainForm::kCommandRefused);
    EXPECT_TRUE(p.takeCommands().empty());
    EXPECT_EQ(p.takeLines(), (QStringList{kPowerOff, kPowerOff}));
}
