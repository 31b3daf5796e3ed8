// The engineering commands against the simulated dongle and chip: the dongle commands each sends, the lines it
// shows, one refusal injected per command, the hexadecimal fields and their key filter, and the option boxes.
#include "MainUnit.h"
#include "devicelink/HIDToolsErrorCodes.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The one error code every injected refusal uses; fault() looks up its text through GetErrorText,
// so no expected line spells the message out.
constexpr std::uint16_t kFault = 0x000C; // "USB hardware not responding"

// A message line and whether it is an error line.
struct Line {
    QString text;
    bool error = false;
    // The defaulted equality compares both the text and the error flag, so a vector of lines
    // compares whole in EXPECT_EQ and a right text on the wrong kind of line still fails.
    bool operator==(const Line&) const = default;
};

// Found by argument-dependent lookup in this namespace, so googletest prints a Line as its kind
// and quoted text in failure messages.
void PrintTo(const Line& l, std::ostream* os)
{
    *os << (l.error ? "error " : "info ") << '"' << l.text.toStdString() << '"';
}

Line infoLine(const char* text)
{
    return {QString::fromUtf8(text), false};
}

Line errorLine(const char* text)
{
    return {QString::fromUtf8(text), true};
}

// The expected error line for a refused command.
Line fault()
{
    return {QString::fromStdString(GetErrorText(kFault)), true};
}

// The rig with the chip powered, streaming when asked, and what that took already taken.
struct Bench : ChipRig {
    // The constructor powers the chip up, streaming or not, so every case starts from a powered
    // rig with the power-up's own traffic out of the way.
    explicit Bench(bool streaming) { powerUp(streaming); }

    // Pairs each newly taken line with the type of its message box item.
    std::vector<Line> takeTypedLines()
    {
        const QStringList lines = takeLines();
        std::vector<Line> out;
        // The taken lines are the last ones in the message box, so their items start at Count
        // minus their number; for example, with five items and two lines taken, items 3 and 4 are
        // checked.
        const int first = main.MessageBox->Count() - static_cast<int>(lines.size());
        for (int i = 0; i < lines.size(); ++i)
            out.push_back({lines[i], main.MessageBox->ItemType(first + i) == TKvrItemType::aError});
        return out;
    }

    // The parameters of the first received command of that kind: as many as its length byte says, and extra.
    Bytes paramsOf(std::uint8_t command, int extra = 0) const
    {
        // Commands are searched in the order received, and the first match wins; a command never
        // received gives an empty vector. The length byte plus extra must stay within the stored
        // params.
        for (const auto& c : rig.dongle->commands())
            if (c.command == command)
                return Bytes(c.params.begin(), c.params.begin() + c.length + extra);
        return {};
    }

    // Refers to the global form, so every Bench and the tests without one drive the same window.
    TZRC774MainForm& main = *ZRC774MainForm;
};

} // namespace

// One row of the command table. The test powers up, runs setUp, injects the refusal, runs the
// action, then compares the commands sent, the lines shown and the streaming state.
struct CommandCase {
    const char* name;
    bool streaming = false;
    std::function<void(Bench&)> setUp; // before the commands are counted; may be empty
    int failAt = -1;                    // the command refused, counted from 0 from the action on
    // The user's step on the form: a click or a combo choice.
    std::function<void(TZRC774MainForm&)> action;
    // Every command byte the dongle receives from the action on, in order.
    Bytes commands;
    // The expected message lines, each with its kind, in the order they are shown.
    std::vector<Line> lines;
    // The expected FIsStreaming after the action. When true, the test also requires frames to keep
    // arriving.
    bool streamingAfter = false;
    std::function<void(Bench&)> check; // may be empty
};

// Prints only the name, so googletest's parameter output names the case rather than dumping its
// functions.
void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture holds nothing: each case builds its own Bench from its parameters.
class EngineeringCommand : public testing::TestWithParam<CommandCase> {};

namespace {

void clickBootloader(TZRC774MainForm& m)
{
    m.CheckBootloaderButton->click();
}

// The address field is read as hexadecimal: the memory-read case expects the address bytes 0x00
// 0x15 for the text "15".
void readAt15(TZRC774MainForm& m)
{
    m.MMAddressEdit->setText(QStringLiteral("15"));
    m.ReadMMButton->click();
}

// Both fields are hexadecimal, so "42" and "5a" reach the register write as 0x42 and 0x5A.
void write5AAt42(TZRC774MainForm& m)
{
    m.MMAddressEdit->setText(QStringLiteral("42"));
    m.MMDataEdit->setText(QStringLiteral("5a"));
    m.WriteMMButton->click();
}

// setUp steps. withBootloader makes the simulated chip answer that a bootloader is there.
// inEventMode sets the form's event-mode flag directly, which makes a bootloader check wake the
// chip first when it is not streaming.
const auto withBootloader = [](Bench& b) { b.chip->setBootloader(true); };
const auto inEventMode = [](Bench& b) { b.main.FEventMode = true; };

} // namespace

// In the streaming rows the command is preceded by 0x0D, and kDefaultStreamStart follows whenever
// the stream resumes. failAt counts from the action's first command: in "bootloader read refused
// while streaming", index 0 is 0x0D and index 1, the refused one, is 0x12. In "restart refused",
// index 2 is the 0x14 that follows the check, so 0x0D and 0x03 come after it.
INSTANTIATE_TEST_SUITE_P(Engineering, EngineeringCommand, testing::ValuesIn(std::vector<CommandCase>{
        {"bootloader present", false, withBootloader, -1, clickBootloader, {0x12}, {infoLine("Bootloader present")}, false,
         [](Bench& b) { EXPECT_EQ(b.paramsOf(0x12, 1), (Bytes{0xFF, 1})) << "one byte at the 8-bit address $FF"; }},
        {"no bootloader while streaming", true, {}, -1, clickBootloader, cat({{0x0D, 0x12}, kDefaultStreamStart}),
         {errorLine("No Bootloader")}, true, {}},
        {"bootloader in event mode: the chip is woken first", false, inEventMode, -1, clickBootloader,
         {0x0F, 0x0A, 0x0F, 0x12}, {errorLine("No Bootloader")}, false, {}},
        {"bootloader read refused while streaming: the stream goes on", true, withBootloader, 1, clickBootloader,
         cat({{0x0D, 0x12}, kDefaultStreamStart}), {fault()}, true, {}},
        {"restart refused after the bootloader check: stopped and powered off", true, withBootloader, 2,
         clickBootloader, {0x0D, 0x12, 0x14, 0x0D, 0x03}, {infoLine("Bootloader present"), fault()}, false,
         [](Bench& b) {
             // Once the restart after the check is refused, the form ends up powered off, and the
             // start button offers to start again.
             EXPECT_FALSE(b.main.FPowerOn);
             EXPECT_EQ(b.main.StartButton->text(), QStringLiteral("Start"));
         }},
        {"version while streaming", true, {}, -1, [](TZRC774MainForm& m) { m.GetVersionButton->click(); },
         cat({{0x0D, 0x12}, kDefaultStreamStart}), {infoLine("Version: 40  0  56  0  0  0"), infoLine("ZRC774")}, true, {}},
        {"version read refused while streaming: the chip is powered off, not restarted", true, {}, 1,
         [](TZRC774MainForm& m) { m.GetVersionButton->click(); }, {0x0D, 0x12, 0x0D, 0x03}, {fault()}, false,
         [](Bench& b) {
             // A refused version read while streaming powers the chip off instead of restarting
             // it, leaving the dongle idle. Exactly one dialog reports it; the records were
             // cleared just before the action, so earlier dialogs do not count.
             EXPECT_FALSE(b.main.FPowerOn);
             EXPECT_FALSE(b.rig.dongle->stream().streaming);
             ASSERT_EQ(b.rig.dialogs.records.size(), 1u);
             EXPECT_EQ(b.rig.dialogs.records[0].text, QStringLiteral("Unable to start device streaming!"));
         }},
        {"memory read", false, {}, -1, readAt15, {0x12}, {}, false,
         [](Bench& b) {
             // The memory read sends a two-byte address, high byte first, and a count of one; the
             // byte the chip returns is shown in the data field in upper case.
             EXPECT_EQ(b.paramsOf(0x12, 1), (Bytes{0x00, 0x15, 1})) << "one byte at the 16-bit address $0015";
             EXPECT_EQ(b.main.MMDataEdit->text(), QStringLiteral("0A")) << "the chip's total Rxs";
         }},
        {"memory read in event mode while streaming: no wake-up", true, inEventMode, -1, readAt15,
         cat({{0x0D, 0x12}, kDefaultStreamStart}), {}, true,
         [](Bench& b) { EXPECT_EQ(b.main.MMDataEdit->text(), QStringLiteral("0A")); }},
        {"memory read refused while streaming: the stream goes on", true, {}, 1, readAt15,
         cat({{0x0D, 0x12}, kDefaultStreamStart}), {fault()}, true,
         [](Bench& b) { EXPECT_EQ(b.main.MMDataEdit->text(), QString()); }},
        {"register write while streaming: nothing stopped", true, {}, -1, write5AAt42, {0x0B}, {}, true,
         [](Bench& b) {
             // The register write sends three parameter bytes. Although the case is streaming,
             // only 0x0B is sent, and the chip's register block at 0x42 then holds the written
             // byte.
             EXPECT_EQ(b.paramsOf(0x0B), (Bytes{0x40, 0x42, 0x5A}));
             EXPECT_EQ(b.chip->registerBlock(0x42), Bytes{0x5A});
         }},
        {"register write refused", false, {}, 0, write5AAt42, {0x0B}, {fault()}, false,
         [](Bench& b) { EXPECT_TRUE(b.chip->registerBlock(0x42).empty()); }},
        {"1.8 V", false, {}, -1, [](TZRC774MainForm& m) { choose(m.VoltageCombo, 1); }, {0x07},
         {infoLine("Voltage changed successfully")}, false,
         [](Bench& b) {
             // The parameter bytes the supply choice sends at index 1; the dongle's supply must
             // then be within 2 mV of 1.8 V, and the device object must report its adjustable
             // setting.
             EXPECT_EQ(b.paramsOf(0x07), (Bytes{0x45, 0xD0}));
             EXPECT_NEAR(b.rig.dongle->dutVolts(), 1.8, 0.002);
             EXPECT_EQ(b.main.ZRC664Device1->DUTVoltage(), TZRCDUTVoltage::vAdjustable);
             EXPECT_DOUBLE_EQ(b.main.ZRC664Device1->AdjustableDUTVoltage(), 1.8);
         }},
        {"1.8 V refused: the supply in force stays chosen", false, {}, 0,
         [](TZRC774MainForm& m) { choose(m.VoltageCombo, 1); }, {0x07}, {fault()}, false,
         [](Bench& b) {
             // After a refusal, the device still reports its power-on supply, and the combo goes
             // back to index 0.
             EXPECT_EQ(b.main.ZRC664Device1->DUTVoltage(), TZRCDUTVoltage::v3_3V);
             EXPECT_EQ(b.main.VoltageCombo->currentIndex(), 0);
             EXPECT_NEAR(b.rig.dongle->dutVolts(), 3.3, 0.001) << "set up at power-on";
         }},
        {"back to 3.3 V", false, {}, -1,
         [](TZRC774MainForm& m) {
             // Two choices in a row send one 0x07 each, and each shows its own success line.
             choose(m.VoltageCombo, 1);
             choose(m.VoltageCombo, 0);
         },
         {0x07, 0x07}, {infoLine("Voltage changed successfully"), infoLine("Voltage changed successfully")}, false,
         [](Bench& b) {
             EXPECT_NEAR(b.rig.dongle->dutVolts(), 3.3, 0.001);
             EXPECT_EQ(b.main.ZRC664Device1->DUTVoltage(), TZRCDUTVoltage::v3_3V);
         }},
        {"I2C sub-address 11 - 3", false, {}, -1, [](TZRC774MainForm& m) { choose(m.I2CAddressCombo, 3); }, {0x0F},
         {}, false,
         [](Bench& b) {
             // Combo index 3 sends these six parameter bytes and sets the device's address text to
             // "47"; a refused choice keeps "44".
             EXPECT_EQ(b.paramsOf(0x0F), (Bytes{2, 2, 0x47, 3, 2, 1}));
             EXPECT_EQ(b.main.ZRC664Device1->I2CAddress(), "47");
         }},
        {"I2C sub-address refused", false, {}, 0, [](TZRC774MainForm& m) { choose(m.I2CAddressCombo, 0); }, {0x0F},
         {fault()}, false, [](Bench& b) { EXPECT_EQ(b.main.ZRC664Device1->I2CAddress(), "44"); }},
    }));

// The check runs before the commands are taken, and the dialog records are cleared only after
// setUp and the refusal are in place.
TEST_P(EngineeringCommand, SendsAndShows)
{
    const CommandCase& c = GetParam();
    Bench b(c.streaming);
    // setUp may be empty; the table leaves it so for rows needing no extra state.
    if (c.setUp)
        c.setUp(b);
    // A negative failAt means no command is refused.
    if (c.failAt >= 0)
        b.failCommand(c.failAt, kFault);
    b.rig.dialogs.records.clear();
    c.action(b.main);
    if (c.check)
        c.check(b);
    EXPECT_EQ(b.takeCommands(), c.commands);
    EXPECT_EQ(b.takeTypedLines(), c.lines);
    EXPECT_EQ(b.main.FIsStreaming, c.streamingAfter);
    // A stream that is flagged as on must also deliver frames: two must arrive after the command.
    if (c.streamingAfter) {
        EXPECT_TRUE(b.streamFrames(2)) << "frames flow after the command";
    }
}

// A bare ChipRig never powers the chip up, so the power guard is what the buttons meet.
TEST(Engineering, WithThePowerOffOnlyTheSupplyChoiceIsSent)
{
    ChipRig rig;
    TZRC774MainForm& main = *ZRC774MainForm;
    // Both fields hold valid hexadecimal, so the refusal can only come from the power guard and
    // not from the field checks.
    main.MMAddressEdit->setText(QStringLiteral("10"));
    main.MMDataEdit->setText(QStringLiteral("01"));
    // Each button is checked on its own: nothing is sent, and exactly one "Device power is off!"
    // line is shown.
    for (QPushButton* button : {main.CheckBootloaderButton, main.GetVersionButton, main.ReadMMButton, main.WriteMMButton}) {
        SCOPED_TRACE(button->objectName().toStdString());
        button->click();
        EXPECT_TRUE(rig.takeCommands().empty());
        EXPECT_EQ(rig.takeLines(), QStringList{QStringLiteral("Device power is off!")});
    }
    // The supply combo has no power guard, so choosing 1.8 V still sends its command with the
    // power off.
    choose(main.VoltageCombo, 1);
    EXPECT_EQ(rig.takeCommands(), Bytes{0x07}) << "the supply is chosen without the guard";
}

TEST(Engineering, HexFieldsAreCheckedAsAWholeAndNothingIsSent)
{
    Bench b(false);
    struct FieldCase {
        const char* address;
        const char* data;
        QPushButton* button;
        Line line;
    };
    // A read needs only the address, while a write needs both fields. A blank address counts as
    // empty. The message quotes the text in upper case, so "0x" is reported as "0X".
    const std::vector<FieldCase> cases = {
        {"", "01", b.main.ReadMMButton, errorLine("No address specified!")},
        {" ", "01", b.main.ReadMMButton, errorLine("No address specified!")},
        {"", "01", b.main.WriteMMButton, errorLine("No address or data specified!")},
        {"10", "", b.main.WriteMMButton, errorLine("No address or data specified!")},
        {"G1", "01", b.main.ReadMMButton, errorLine("Address: \"G1\" is not a hexadecimal number")},
        {"10", "-1", b.main.WriteMMButton, errorLine("Data: \"-1\" is not a hexadecimal number")},
        {"0x", "01", b.main.WriteMMButton, errorLine("Address: \"0X\" is not a hexadecimal number")},
    };
    // Each field case must send nothing and show exactly its one error line.
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " / " + c.data);
        b.main.MMAddressEdit->setText(QString::fromUtf8(c.address));
        b.main.MMDataEdit->setText(QString::fromUtf8(c.data));
        c.button->click();
        EXPECT_TRUE(b.takeCommands().empty());
        EXPECT_EQ(b.takeTypedLines(), std::vector<Line>{c.line});
    }
    // The address edit takes two characters at most, which caps addresses at FF.
    EXPECT_EQ(b.main.MMAddressEdit->maxLength(), 2) << "no address above FF can be entered";
}

TEST(Engineering, HexKeyFilter)
{
    // Hexadecimal digits in either case and backspace pass; anything else, including 'x', space
    // and return, is rejected.
    const std::vector<std::pair<char16_t, bool>> keys = {
        {u'0', true}, {u'9', true}, {u'a', true}, {u'f', true}, {u'A', true}, {u'F', true}, {u'\b', true},
        {u'g', false}, {u'G', false}, {u'-', false}, {u' ', false}, {u'x', false}, {u'\r', false}};
    // HexKeyPress edits its argument in place: a passing key comes back unchanged, lowercase
    // included, and a rejected one comes back as a null QChar. Upper-casing happens in the edits,
    // not here.
    for (const auto& [key, passes] : keys) {
        QChar k(key);
        HexKeyPress(k);
        EXPECT_EQ(k, passes ? QChar(key) : QChar()) << static_cast<int>(key);
    }

    // Typed into the edits: dropped characters never reach them, letters show in upper case, and editing keys
    // still edit.
    ChipRig rig;
    // The clicks "g-7 f" leave "7F": 'g', '-' and space are dropped, and 'f' shows as 'F'.
    // Backspace then removes the F, and Home followed by Delete removes the 7, so navigation and
    // deletion keys get past the filter.
    for (QLineEdit* edit : {ZRC774MainForm->MMAddressEdit, ZRC774MainForm->MMDataEdit}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("g-7 f"));
        EXPECT_EQ(edit->text(), QStringLiteral("7F"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), QStringLiteral("7"));
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
        EXPECT_EQ(edit->text(), QString());
    }
}

// All three boxes start ticked and bold, and the font follows each tick and untick.
TEST(Engineering, OptionBoxesAreBoldWhileTickedAndTheMissedDataLabelHidesOnAClick)
{
    ChipRig rig;
    TZRC774MainForm& main = *ZRC774MainForm;
    for (QCheckBox* box : {main.SettingsATICheck, main.ReadOnStartCheck, main.DemoSettingsCheck}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(box->font().bold());
        box->setChecked(false);
        EXPECT_FALSE(box->font().bold());
        box->setChecked(true);
        EXPECT_TRUE(box->font().bold());
    }
    // Toggling the option boxes neither sends a command nor shows a line.
    EXPECT_TRUE(rig.takeCommands().empty());
    EXPECT_TRUE(rig.takeLines().empty());

    // The engineering category is toggled before the label is shown, and a left click on the label
    // must then hide it.
    main.ToggleEngineeringCategory();
    main.DataMissLabel->show();
    QTest::mouseClick(main.DataMissLabel, Qt::LeftButton);
    EXPECT_TRUE(main.DataMissLabel->isHidden());
}

TEST(Engineering, TheCategoryShowsTheMemoryMapWithinItsBounds)
{
    ChipRig rig;
    TZRC774MainForm& main = *ZRC774MainForm;
    // The window is sized and shown, and events are processed, so the layout has run before any
    // geometry is read.
    main.resize(1600, 1000);
    main.show();
    main.ToggleEngineeringCategory();
    QApplication::processEvents();
    QWidget* panel = main.EngineeringCategoryPanel;
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(main.MemoryMapGroup->isVisible());
    EXPECT_FALSE(main.I2CAddressCombo->isVisible()) << "the sub-address list stays hidden";
    for (QWidget* w : {static_cast<QWidget*>(main.Label61), static_cast<QWidget*>(main.ShowSendCommandsButton),
                       static_cast<QWidget*>(main.MMAddressEdit), static_cast<QWidget*>(main.MMDataEdit),
                       static_cast<QWidget*>(main.ReadMMButton), static_cast<QWidget*>(main.WriteMMButton)}) {
        // The widget's top-left is mapped into the panel's coordinates; its whole rectangle must
        // lie inside the panel, and its width must be at least its minimum size hint.
        const QRect at(w->mapTo(panel, QPoint(0, 0)), w->size());
        EXPECT_TRUE(panel->rect().contains(at)) << w->objectName().toStdString();
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
    }
}
