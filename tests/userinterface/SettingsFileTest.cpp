// Settings files against the simulated dongle and chip: the file a fresh program saves, a round trip through
// every section, the loading edge cases and mends, the control bytes of a load's new ATI, the stored
// compensation grid of a load, a refusal at every chip command of a load, the file choice and the default
// set-up.
#include "MainSettingsFile.h"
#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "devicelink/HIDToolsErrorCodes.h"
#include "platform/IniFile.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "windows/ChannelSetupUnit.h"
#include "windows/ProxHWUnit.h"
#include "windows/XYDrawUnit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

using Bytes = std::vector<std::uint8_t>;

const QString kLoaded = QStringLiteral("Settings loaded successfully");
const QString kLoadError = QStringLiteral("Error loading settings!");
const QString kApplyError = QStringLiteral("Error while loading settings!");
constexpr std::uint16_t kFault = 0x000C;

QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The chip streaming after a start (with the default set-up), the pauses of a load recorded, not waited.
struct Settings : ChipRig {
    explicit Settings(bool streaming = true, std::optional<std::uint16_t> productId = std::nullopt)
        : ChipRig(productId)
    {
        SetSettingsLoadPause([this](int ms) { pauses.push_back(ms); });
        powerUp(streaming);
    }
    ~Settings() { SetSettingsLoadPause(nullptr); }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString save(const QString& name)
    {
        rig.dialogs.fileAnswers << path(name);
        main.SaveSettingsButtonClick(main.SaveSettingsButton);
        return path(name);
    }
    void load(const QString& file)
    {
        main.FSettingsFile = file;
        main.LoadSettingsButtonClick(main.LoadSettingsButton);
    }
    // A copy of file with values changed: a null value removes the key, key "*" the section.
    QString edited(const QString& file, const QString& name,
                   std::initializer_list<std::tuple<const char*, const char*, const char*>> changes)
    {
        const QString out = path(name);
        QFile::remove(out);
        EXPECT_TRUE(QFile::copy(file, out));
        IniFile ini(out);
        for (const auto& [section, key, value] : changes) {
            const QString sec = QString::fromLatin1(section);
            if (QByteArray(key) == "*")
                ini.eraseSection(sec);
            else if (value == nullptr)
                ini.deleteKey(sec, QString::fromLatin1(key));
            else
                ini.writeString(sec, QString::fromLatin1(key), QString::fromUtf8(value));
        }
        EXPECT_TRUE(ini.save());
        return out;
    }

    TZRC774MainForm& main = *ZRC774MainForm;
    TChannelSetupForm& ch = *ChannelSetupForm;
    QTemporaryDir dir;
    std::vector<int> pauses;
};

// The register blocks and compensation values the chip holds that a load writes.
std::map<int, Bytes> ChipState(const sim::SimulatedChip& Chip)
{
    std::map<int, Bytes> state;
    for (const MirroredBlockLayout& layout : MirroredBlockLayouts())
        state[layout.Address] = Chip.registerBlock(layout.Address);
    for (int address : {0x07, 0x12, 0x15, 0x17, 0x19, 0x1A, 0x1B, 0x23, 0x24, 0x50})
        state[address] = Chip.registerBlock(address);
    state[-1] = Chip.compensation();
    return state;
}

} // namespace

// The file a freshly started program saves with the simulated chip identified, byte for byte.
TEST(SettingsFile, FreshProgramSavesTheGoldenFile)
{
    Settings s;
    const QString saved = s.save(QStringLiteral("fresh"));
    EXPECT_EQ(s.takeLines(), QStringList{QStringLiteral("Settings saved successfully")});
    ASSERT_TRUE(saved.endsWith(QStringLiteral(".ini")) || QFile::exists(saved + QStringLiteral(".ini")));
    const QByteArray bytes = ReadAll(s.path(QStringLiteral("fresh.ini")));
    const QByteArray golden = ReadAll(QStringLiteral(KELVRA_TEST_DATA "/settings-fresh.ini"));
    if (golden.isEmpty() && qEnvironmentVariableIsSet("KELVRA_WRITE_GOLDEN")) {
        QFile out(QStringLiteral(KELVRA_TEST_DATA "/settings-fresh.ini"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    EXPECT_EQ(bytes, golden);
    const auto& dialog = s.rig.dialogs.of(RecordingDialogService::Call::SaveFile);
    ASSERT_EQ(dialog.size(), 1u);
    EXPECT_EQ(dialog[0].text, QStringLiteral("Ini Files (*.ini)"));
}

// A change in every section, saved; the defaults loaded over it; the file loaded again: every control, table
// and chip block is back.
TEST(SettingsFile, RoundTripThroughEverySection)
{
    Settings s;
    TZRC774MainForm& m = s.main;
    TProxHWDialog& hw = *ProxHWDialog;
    m.SettingsATICheck->setChecked(false); // the stored compensation values go to the chip, no new ATI
    const QString defaults = s.save(QStringLiteral("defaults.ini"));

    m.CSSizeEdit->setText(QStringLiteral("5"));
    m.TargetPMEdit->setText(QStringLiteral("450"));
    s.ch.PMATIValueEdit->setText(QStringLiteral("33"));
    hw.IncPhaseCheckBox->setChecked(true);
    choose(hw.VTripComboBox, 9);
    hw.SyncEdgeRadioGroup->setItemIndex(1);
    m.DynamicFilterRadioGroup->setItemIndex(1);
    m.XYBetaEdit->setText(QStringLiteral("100"));
    m.SingleXYCheck->setChecked(true);
    m.ChargingModeRadioGroup->setItemIndex(1);
    s.ch.PMRxSelectComboBox->setCurrentIndex(3);
    s.ch.PMTxEnableEdit->setText(QStringLiteral("1F"));
    s.ch.SwopTxCheck->setChecked(true);
    m.PortBLabeledEdit->setText(QStringLiteral("0F"));
    m.ProxThresholdLabeledEdit->setText(QStringLiteral("20"));
    choose(m.TouchSetDbComboBox, 2);
    XYDrawForm->PreSnapSpin->setText(QStringLiteral("20"));
    m.TouchEventCheckBox->setChecked(false);
    m.ModeTimeLabeledEdit->setText(QStringLiteral("10"));
    m.SleepTimeCombo->setCurrentIndex(4);
    XYDrawForm->FlipXCheckBox->setChecked(true);
    ASSERT_TRUE(m.SetTotalTxRx(9, 14));
    ASSERT_TRUE(m.SetTrackpadTxRx(8, 12));
    s.ch.GridDisabled[2][3] = true;
    ASSERT_TRUE(m.DisableEnableChannels());
    for (std::size_t t = 0; t < 15; ++t)
        for (std::size_t r = 0; r < 10; ++r)
            s.ch.GridText[t][r] = QString::number((t * 10 + r) % 200);
    s.ch.Selection2D[1][1] = s.ch.SelectionButtons[13][8] = s.ch.TempSelectionButtons[12][0] = true;
    s.ch.ScopeBarSelection[5][5] = true;
    StreamSetupForm->CSCheck->setChecked(true);
    m.SlowMedProcClick(m.SlowMedProc);
    // The blocks the loader sends, sent by their own buttons.
    m.HWConfigButtonClick(nullptr);
    m.UpdateFilterSettingsButtonClick(nullptr);
    m.ProxSetDbComboBoxChange(nullptr);
    ASSERT_TRUE(m.SetPMSettings());
    m.GPIOWriteButtonClick(nullptr);
    m.ThresholdsButtonClick(nullptr);
    m.TimingSettingsButtonClick(nullptr);
    m.ATITPButtonClick(nullptr);
    m.PMATIButtonClick(nullptr);
    s.ch.WritePMCompButtonClick(nullptr);
    ASSERT_TRUE(m.WritePCC());
    m.ReseedButtonClick(nullptr);
    m.PMReseedButtonClick(nullptr);
    ASSERT_FALSE(m.FSettingsError) << s.takeLines().join('\n').toStdString();
    const auto chipChanged = ChipState(*s.chip);
    const QString changed = s.save(QStringLiteral("changed.ini"));
    s.takeLines();

    s.load(defaults);
    EXPECT_EQ(s.takeLines().back(), kLoaded);
    EXPECT_EQ(ReadAll(s.save(QStringLiteral("after-defaults.ini"))), ReadAll(defaults));
    // Every block the changes reached holds the defaults again (this dongle writes no compensation grid).
    const auto chipDefaults = ChipState(*s.chip);
    for (const auto& [address, bytes] : chipChanged) {
        if (address != -1 && !bytes.empty()) {
            EXPECT_NE(chipDefaults.at(address), bytes) << "block " << address;
        }
    }

    s.load(changed);
    const QStringList lines = s.takeLines();
    EXPECT_EQ(lines.back(), kLoaded) << lines.join('\n').toStdString();
    EXPECT_FALSE(m.FSettingsError);
    EXPECT_EQ(ReadAll(s.save(QStringLiteral("after-changed.ini"))), ReadAll(changed));
    const auto chipLoaded = ChipState(*s.chip);
    // The chip keeps the bytes of a longer earlier write past the end of a shorter one.
    for (const auto& [address, bytes] : chipChanged) {
        const Bytes& loaded = chipLoaded.at(address);
        EXPECT_EQ(Bytes(loaded.begin(), loaded.begin() + static_cast<std::ptrdiff_t>(std::min(loaded.size(), bytes.size()))), bytes)
            << "block " << address;
    }
    EXPECT_TRUE(m.IsStreaming());
    EXPECT_EQ(s.pauses, (std::vector<int>{100, 200, 100, 200}));
    EXPECT_TRUE(m.SlowMedProc->isChecked());
    EXPECT_TRUE(s.chip->streaming());
}

// Saving over a file keeps its own sections, keys, comments and line ends.
TEST(SettingsFile, SavingOverAFileKeepsItsOwnLines)
{
    Settings s(false);
    const QString file = s.path(QStringLiteral("bench.ini"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF; tuned for board 7\r\n[Thrs]\r\nProx=99\r\nNote=caf\xE9\r\n[Bench]\r\nOperator=J\r\n");
    }
    s.save(QStringLiteral("bench.ini"));
    const QByteArray bytes = ReadAll(file);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF; tuned for board 7\r\n[Thrs]\r\nProx=10\r\nNote=caf\xE9\r\n"));
    EXPECT_TRUE(bytes.contains("[Bench]\r\nOperator=J\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
}

// A missing file, a Device value that differs only in letter case or none at all: refused, nothing changes.
TEST(SettingsFile, RefusedFilesChangeNothing)
{
    Settings s;
    const QString fresh = s.save(QStringLiteral("fresh.ini"));
    const QString files[] = {s.path(QStringLiteral("missing.ini")),
                             s.edited(fresh, QStringLiteral("case.ini"), {{"IC", "Device", "zrc7xx"}, {"Thrs", "Prox", "99"}}),
                             s.edited(fresh, QStringLiteral("none.ini"), {{"IC", "*", nullptr}, {"Thrs", "Prox", "99"}})};
    for (const QString& file : files) {
        s.takeLines();
        s.takeCommands();
        s.rig.dialogs.records.clear();
        s.main.FSettingsError = false;
        s.load(file);
        EXPECT_EQ(s.takeLines(), QStringList{QStringLiteral("Invalid settings file selected!")});
        const auto boxes = s.rig.dialogs.of(RecordingDialogService::Call::MessageBox);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("The selected settings file is invalid or ment for a different device."));
        EXPECT_EQ(boxes[0].kind, DialogService::Kind::Error);
        EXPECT_TRUE(s.takeCommands().empty());
        EXPECT_TRUE(s.main.FSettingsError) << "a launcher must not open its windows";
        EXPECT_EQ(s.main.ProxThresholdLabeledEdit->text(), QStringLiteral("10"));
        EXPECT_TRUE(s.main.IsStreaming());
    }
}

// Files that end the load with "Error loading settings!" before the chip is touched: streaming goes on,
// FSettingsError is set and the panels send again afterwards.
TEST(SettingsFile, BadValuesEndTheLoadBeforeAnyChipWrite)
{
    Settings s;
    const QString fresh = s.save(QStringLiteral("fresh.ini"));
    const QString tooMany = TotalsError(10, 16, LimitsOfModel(s.main.MaxTxs(), s.main.MaxRxs())).value_or(QString());
    const QString trackOut = TrackpadError(10, 15, 9, 14).value_or(QString());
    ASSERT_FALSE(tooMany.isEmpty() || trackOut.isEmpty());
    const struct {
        const char* name;
        std::initializer_list<std::tuple<const char*, const char*, const char*>> changes;
        QString countLine;
    } cases[] = {
        {"boolean", {{"PHS", "Inc_Phase", "maybe"}}, {}},
        {"index", {{"DB", "ProxSet", "4x"}}, {}},
        {"comp list short", {{"Channels", "Comp", "1,2,3"}}, {}},
        {"boolean in a list", {{"Channels", "ScopeBar", "0,yes"}}, {}},
        {"total txs above the model", {{"Channels", "TotalTxs", "16"}}, tooMany},
        {"total txs not a number", {{"Channels", "TotalTxs", "15.0"}}, {}},
        {"trackpad beyond the totals", {{"Channels", "TotalTxs", "14"}, {"Channels", "TotalRxs", "9"}}, trackOut},
        {"empty threshold", {{"Thrs", "Prox", ""}}, {}},
        {"empty ATI target", {{"ATI", "ATI_Target", ""}}, {}},
        {"streaming choice", {{"Streaming", "CS", "on"}}, {}},
        {"event mode", {{"Other", "EventMode", "x"}}, {}},
        {"two trackpads", {{"PM", "TwoTrack", "2x"}}, {}},
        {"charge mode", {{"Other", "ChargeMode", ""}}, {}},
        // Values a register writer converts, refused by its own rule before the stream is stopped.
        {"threshold not a number", {{"Thrs", "Prox", "abc"}}, QStringLiteral("[Thrs] Prox: \"abc\" is not a number")},
        {"threshold above a byte", {{"Thrs", "Prox", "300"}},
         QStringLiteral("[Thrs] Prox: \"300\" is out of range (0 to 255)")},
        {"port not hexadecimal", {{"IO", "PortB", "ZZ"}},
         QStringLiteral("[IO] PortB: \"ZZ\" is not a hexadecimal number")},
        {"Tx enable not hexadecimal", {{"PM", "PM_TX", "XYZ"}},
         QStringLiteral("[PM] PM_TX: \"XYZ\" is not a hexadecimal number")},
        {"Tx enable above $7FFF", {{"PM", "PM_TX", "FFFF"}},
         QStringLiteral("[PM] PM_TX: \"FFFF\" is out of range ($0 to $7FFF)")},
        {"I2C timeout below 0", {{"Timing", "I2C", "-5"}},
         QStringLiteral("[Timing] I2C: \"-5\" is out of range (0 to 255)")},
        {"ATI target not a number", {{"ATI", "ATI_Target", "6x"}},
         QStringLiteral("[ATI] ATI_Target: \"6x\" is not a number")},
        {"damping not a number", {{"PTF", "Hover_Beta", "x"}}, QStringLiteral("[PTF] Hover_Beta: \"x\" is not a number")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = s.edited(fresh, QStringLiteral("bad.ini"), c.changes);
        s.takeLines();
        s.takeCommands();
        s.load(file);
        QStringList expected;
        if (!c.countLine.isEmpty())
            expected << c.countLine;
        expected << kLoadError;
        EXPECT_EQ(s.takeLines(), expected);
        EXPECT_TRUE(s.takeCommands().empty());
        EXPECT_TRUE(s.main.FSettingsError);
        EXPECT_FALSE(s.main.FLoadingSettings);
        EXPECT_TRUE(s.main.IsStreaming());
        EXPECT_TRUE(s.chip->streaming());
        EXPECT_EQ(s.main.FTotalTxs, 15);
    }
    s.main.ProxThresholdLabeledEdit->setText(QStringLiteral("10"));
    s.main.ThresholdsButtonClick(nullptr);
    EXPECT_EQ(s.takeLines(), QStringList{QStringLiteral("Command sent successfully")});
}

// A load that ends before its first chip write leaves nothing for a later frame to send, though filling the
// controls unticked "Sleep Enable" and ticked "Snap / Click Enable": a file with a refused value, and a stop the
// dongle refuses. The window keeps the file's values; the chip keeps its blocks and its stream.
TEST(SettingsFile, ALoadEndedBeforeItsWritesSendsNothingLater)
{
    const struct {
        const char* name;
        const char* prox;
        bool refuseStop;
        QStringList lines;
    } cases[] = {
        {"refused value", "abc", false, {QStringLiteral("[Thrs] Prox: \"abc\" is not a number"), kLoadError}},
        {"refused stop", "10", true, {QString::fromStdString(GetErrorText(kFault))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.main.SleepEnCheck->setChecked(true);
        const QString file = s.edited(s.save(QStringLiteral("fresh.ini")), QStringLiteral("sleepless.ini"),
                                      {{"Other", "SleepEn", "0"}, {"Other", "ClickEn", "-1"}, {"Thrs", "Prox", c.prox}});
        ASSERT_TRUE(s.streamFrames(1));
        s.takeLines();
        s.takeCommands();
        const std::map<int, Bytes> before = ChipState(*s.chip);
        if (c.refuseStop)
            s.failCommand(0, kFault);
        s.load(file);
        EXPECT_EQ(s.takeLines(), c.lines);
        EXPECT_EQ(s.takeCommands(), c.refuseStop ? Bytes{0x0D} : Bytes{});
        EXPECT_FALSE(s.main.SleepEnCheck->isChecked());
        EXPECT_TRUE(s.main.ClickENCheckBox->isChecked());

        for (int frame = 0; frame < 3; ++frame)
            ASSERT_TRUE(s.streamFrames(1));
        EXPECT_TRUE(s.takeCommands().empty());
        // The refused stop's error reply may come back on the stream's path as well; nothing else is said.
        const QStringList later = s.takeLines();
        EXPECT_FALSE(later.contains(QStringLiteral("Command sent successfully")));
        if (!c.refuseStop) {
            EXPECT_TRUE(later.isEmpty()) << later.join('\n').toStdString();
        }
        EXPECT_EQ(ChipState(*s.chip), before);
        EXPECT_FALSE(StreamSetupForm->DoClick) << "the stream keeps its layout";
        EXPECT_TRUE(s.main.IsStreaming());
    }
}

// A file with only its IC section fills every control with its load default, then ends at the channel lists.
TEST(SettingsFile, OnlyTheICSectionFillsLoadDefaults)
{
    Settings s;
    const QString file = s.path(QStringLiteral("ic.ini"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[IC]\nDevice=ZRC7XX\n");
    }
    s.main.TargetPMEdit->setText(QStringLiteral("1"));
    s.main.TimeoutLengthLabeledEdit->setText(QStringLiteral("100"));
    s.load(file);
    EXPECT_EQ(s.takeLines(), QStringList{kLoadError});
    EXPECT_TRUE(s.takeCommands().empty());
    EXPECT_EQ(s.main.TargetPMEdit->text(), QStringLiteral("500"));
    EXPECT_EQ(s.main.TimeoutLengthLabeledEdit->text(), QStringLiteral("10"));
    EXPECT_EQ(s.ch.PMTxEnableEdit->text(), QStringLiteral("128"));
    EXPECT_EQ(s.main.LPSleepTimeComboBox->currentIndex(), 0);
    EXPECT_EQ(ProxHWDialog->ProxClockComboBox->currentIndex(), 7);
    EXPECT_EQ(s.ch.PMChargingTypeRadioGroup->itemIndex(), 1);
    // One piece of each list: cell 0 of the texts is filled, then the load ends.
    EXPECT_EQ(s.ch.GridText[0][0], QStringLiteral("0"));
    s.main.ThresholdsButtonClick(nullptr);
    EXPECT_EQ(s.takeLines(), QStringList{QStringLiteral("Command sent successfully")});
}

// A Dis list of 149 values: cells 0 .. 148 of every table and cell 149 of the texts and totals are filled.
TEST(SettingsFile, ShortListEndsAtTheFirstMissingCell)
{
    Settings s;
    const QString fresh = s.save(QStringLiteral("fresh.ini"));
    QStringList comp, dis;
    for (int i = 0; i < 150; ++i)
        comp << QStringLiteral("5");
    for (int i = 0; i < 149; ++i)
        dis << QStringLiteral("-1");
    const QString all0 = QStringList(QList<QString>(150, QStringLiteral("0"))).join(',');
    const QString file = s.edited(fresh, QStringLiteral("short.ini"),
                                  {{"Channels", "Comp", comp.join(',').toLatin1().constData()},
                                   {"Channels", "Dis", dis.join(',').toLatin1().constData()},
                                   {"Channels", "Total", all0.toLatin1().constData()}});
    ASSERT_TRUE(s.ch.GridTotal[14][9]);
    s.takeLines();
    s.load(file);
    EXPECT_EQ(s.takeLines(), QStringList{kLoadError});
    EXPECT_TRUE(s.ch.GridDisabled[14][8]);
    EXPECT_FALSE(s.ch.GridDisabled[14][9]);
    EXPECT_EQ(s.ch.GridText[14][9], QStringLiteral("5"));
    EXPECT_FALSE(s.ch.GridTotal[14][9]);
    EXPECT_TRUE(s.main.FSettingsError);
}

// Values the load takes as the controls do: clamped charge modes, unknown speeds, an empty streaming choice,
// the snap filter box while snaps are off, the sync edge.
TEST(SettingsFile, ValuesTakenAsTheControlsTakeThem)
{
    Settings s;
    s.main.SlowMedProcClick(s.main.SlowMedProc);
    const QString fresh = s.save(QStringLiteral("fresh.ini"));
    const struct {
        const char* name;
        std::initializer_list<std::tuple<const char*, const char*, const char*>> changes;
        std::function<void()> check;
    } cases[] = {
        {"charge mode 5 is Auto", {{"Other", "ChargeMode", "5"}},
         [&] { EXPECT_EQ(s.main.ChargingModeRadioGroup->itemIndex(), 2); }},
        {"charge mode -3 is none", {{"Other", "ChargeMode", "-3"}},
         [&] { EXPECT_EQ(s.main.ChargingModeRadioGroup->itemIndex(), -1); }},
        {"unknown speed", {{"Proc", "Proc", "X"}}, [&] { EXPECT_TRUE(s.main.SlowMedProc->isChecked()); }},
        {"speed in other case", {{"Proc", "Proc", "f"}, {"Thrs", "Prox", "12"}},
         [&] { EXPECT_TRUE(s.main.SlowMedProc->isChecked()); }},
        {"speed", {{"Proc", "Proc", "MF"}}, [&] { EXPECT_TRUE(s.main.MedFastProc->isChecked()); }},
        {"sync edge", {{"PHS", "Sync_Edge", "1"}}, [&] { EXPECT_EQ(ProxHWDialog->SyncEdgeRadioGroup->itemIndex(), 1); }},
        // Only 0 or 1 moves the sync edge; anything else, or no key, leaves the choice above.
        {"no sync edge", {{"PHS", "Sync_Edge", nullptr}},
         [&] { EXPECT_EQ(ProxHWDialog->SyncEdgeRadioGroup->itemIndex(), 1); }},
        {"sync edge not a number", {{"PHS", "Sync_Edge", "x"}},
         [&] { EXPECT_EQ(ProxHWDialog->SyncEdgeRadioGroup->itemIndex(), 1); }},
        {"sync edge -1", {{"PHS", "Sync_Edge", "-1"}}, [&] { EXPECT_EQ(ProxHWDialog->SyncEdgeRadioGroup->itemIndex(), 1); }},
        {"sync edge 2", {{"PHS", "Sync_Edge", "2"}}, [&] { EXPECT_EQ(ProxHWDialog->SyncEdgeRadioGroup->itemIndex(), 1); }},
        {"sync edge 0", {{"PHS", "Sync_Edge", "0"}}, [&] { EXPECT_EQ(ProxHWDialog->SyncEdgeRadioGroup->itemIndex(), 0); }},
        {"list index outside its items", {{"DB", "TouchSet", "9"}},
         [&] { EXPECT_EQ(s.main.TouchSetDbComboBox->currentIndex(), -1); }},
        // The box follows the click option at every control-bytes write of the load.
        {"snap filter while snaps are off", {{"Other", "ClickEn", "0"}, {"Snap", "En", "-1"}},
         [&] {
             EXPECT_FALSE(XYDrawForm->SnapSupEnCheck->isChecked());
             EXPECT_FALSE(XYDrawForm->SnapSupEnCheck->isEnabled());
             EXPECT_FALSE(s.main.SupActive());
         }},
        {"snap filter with snaps", {{"Other", "ClickEn", "-1"}, {"Snap", "En", "-1"}, {"Snap", "Pre", "7"}},
         [&] {
             EXPECT_TRUE(XYDrawForm->SnapSupEnCheck->isChecked());
             EXPECT_TRUE(XYDrawForm->SnapSupEnCheck->isEnabled());
             EXPECT_TRUE(s.main.SupActive());
             EXPECT_EQ(s.main.SnapFilter.PRE_SNAP_SUP, 7);
         }},
        {"no streamed data", {{"Streaming", "XY", "0"}, {"Streaming", "Prox", "0"}, {"Streaming", "Touch", "0"},
                              {"Streaming", "CS", "0"}, {"Streaming", "LT", "0"}},
         [&] {
             const auto boxes = s.rig.dialogs.of(RecordingDialogService::Call::MessageBox);
             ASSERT_EQ(boxes.size(), 1u);
             EXPECT_EQ(boxes[0].text, QStringLiteral("At least 1 selection must be active!"));
             EXPECT_TRUE(StreamSetupForm->XYCheck->isChecked());
             EXPECT_EQ(StreamSetupForm->StreamingSetup(), 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.rig.dialogs.records.clear();
        s.load(s.edited(fresh, QStringLiteral("values.ini"), c.changes));
        EXPECT_EQ(s.takeLines().back(), kLoaded);
        EXPECT_TRUE(s.main.IsStreaming());
        EXPECT_TRUE(s.chip->streaming());
        c.check();
    }
}

// Event mode is the last chip action, and only when the file's value differs from the box.
TEST(SettingsFile, EventModeSwitchesLastAndOnlyOnAChange)
{
    Settings s;
    const QString fresh = s.save(QStringLiteral("fresh.ini"));
    const auto eventCommands = [](const std::vector<std::uint8_t>& commands) {
        return std::count(commands.begin(), commands.end(), std::uint8_t{0x1A});
    };
    s.takeCommands();
    s.load(fresh);
    EXPECT_EQ(eventCommands(s.takeCommands()), 0);

    s.load(s.edited(fresh, QStringLiteral("event.ini"), {{"Other", "EventMode", "-1"}}));
    EXPECT_EQ(s.takeLines().back(), kLoaded);
    EXPECT_TRUE(s.main.EventModeCheckBox->isChecked());
    EXPECT_TRUE(s.main.FEventMode);
    EXPECT_TRUE(s.rig.dongle->eventMode());
    const std::vector<std::uint8_t> commands = s.takeCommands();
    // The dongle's event-mode command, then the control bytes with the event bit, written as every write in
    // event mode is: the stream stopped, the chip woken, the stream restarted.
    const Bytes tail = cat({{0x1A, 0x0D, 0x0F, 0x0A, 0x0F, 0x0B}, kDefaultStreamStart});
    ASSERT_GE(commands.size(), tail.size());
    EXPECT_EQ(Bytes(commands.end() - static_cast<std::ptrdiff_t>(tail.size()), commands.end()), tail);
    EXPECT_EQ(eventCommands(commands), 1);
    EXPECT_EQ(s.chip->registerBlock(0x10).at(0) & kCS0EventMode, kCS0EventMode);
}

// "Run Auto ATI after loading settings": the control bytes the chip gets, in order. With "Prox Mode" already
// chosen, choosing it again writes nothing, and the redo-ATI bit goes out with the proximity-mode reseed.
TEST(SettingsFile, AutoATIControlWrites)
{
    const struct {
        const char* name;
        int chargeMode; // shown before the load and kept in the file
        std::vector<Bytes> writes;
    } cases[] = {
        {"normal mode", 0,
         {{0x10, 0x04, 0}, {0x10, 0x02, 0}, {0x10, 0x0C, 0}, {0x10, 0x18, 0}, {0x10, 0x00, 0}, {0x10, 0x02, 0},
          {0x10, 0x10, 0}}},
        {"prox mode already chosen", 1,
         {{0x10, 0x0C, 0}, {0x10, 0x0A, 0}, {0x10, 0x1C, 0}, {0x10, 0x0A, 0}, {0x10, 0x18, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        ASSERT_TRUE(s.main.SettingsATICheck->isChecked());
        s.main.ChargingModeRadioGroup->setItemIndex(c.chargeMode);
        const QString file = s.save(QStringLiteral("ati.ini"));
        s.takeWrites();
        s.takeLines();
        s.load(file);
        EXPECT_EQ(s.takeLines().back(), kLoaded);
        std::vector<Bytes> control;
        for (const Bytes& write : s.takeWrites())
            if (write.at(0) == 0x10)
                control.push_back(write);
        EXPECT_EQ(control, c.writes);
        EXPECT_EQ(s.main.Registers.ControlSettings0 & kCS0OneShotBits, 0);
        EXPECT_EQ(s.main.ChargingModeRadioGroup->itemIndex(), c.chargeMode);
    }
}

// A dongle that offers the compensation write: a load without a new ATI writes the stored values of the
// file's totals; a value above a byte refuses the load before anything is sent; a refused write ends it.
TEST(SettingsFile, LoadWritesTheStoredCompensationGrid)
{
    Settings s(true, 0x0105);
    TZRC774MainForm& m = s.main;
    ASSERT_TRUE(s.ch.WriteCompButton->isEnabled());
    m.SettingsATICheck->setChecked(false);
    ASSERT_TRUE(m.SetTotalTxRx(4, 3));
    for (std::size_t t = 0; t < 15; ++t)
        for (std::size_t r = 0; r < 10; ++r)
            s.ch.GridText[t][r] = QString::number(t * 10 + r);
    s.ch.GridText[1][2] = QString(); // written as 0
    const QString file = s.save(QStringLiteral("comp.ini"));
    for (auto& row : s.ch.GridText)
        row.fill(QStringLiteral("9"));
    s.takeLines();
    s.load(file);
    EXPECT_EQ(s.takeLines().back(), kLoaded);
    EXPECT_EQ(s.chip->compensation(), (Bytes{0, 1, 2, 3, 10, 11, 0, 13, 20, 21, 22, 23}));
    EXPECT_EQ(s.ch.GridText[1][2], QStringLiteral("0"));

    // A value above a byte, in the grid or the proximity-mode value: nothing sent, the stream runs on. With a
    // new ATI neither is written, and the files load.
    s.ch.GridText[0][2] = QStringLiteral("300");
    const std::pair<QString, QString> refused[] = {
        {s.save(QStringLiteral("big.ini")), QStringLiteral("[Channels] Comp Tx0 Rx2: \"300\" is out of range (0 to 255)")},
        {s.edited(file, QStringLiteral("pm.ini"), {{"ATI", "PM_ATI_Comp", "300"}}),
         QStringLiteral("[ATI] PM_ATI_Comp: \"300\" is out of range (0 to 255)")},
    };
    for (const auto& [path, line] : refused) {
        s.takeLines();
        s.takeCommands();
        s.load(path);
        EXPECT_EQ(s.takeLines(), (QStringList{line, kLoadError}));
        EXPECT_TRUE(s.takeCommands().empty());
        EXPECT_TRUE(m.IsStreaming());
        EXPECT_TRUE(s.chip->streaming());
    }
    m.SettingsATICheck->setChecked(true);
    for (const auto& [path, line] : refused) {
        s.load(path);
        EXPECT_EQ(s.takeLines().back(), kLoaded);
    }
    EXPECT_EQ(s.chip->compensation().at(2), 2);

    // The dongle refuses the compensation write: the load ends there and the chip is powered off.
    m.SettingsATICheck->setChecked(false);
    s.takeCommands();
    s.load(file);
    const std::vector<std::uint8_t> commands = s.takeCommands();
    const auto longWrite = std::find(commands.begin(), commands.end(), std::uint8_t{0x1C});
    ASSERT_NE(longWrite, commands.end());
    s.takeLines();
    s.failCommand(static_cast<int>(longWrite - commands.begin()), kFault);
    s.load(file);
    const QStringList lines = s.takeLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{QString::fromStdString(GetErrorText(kFault)), kApplyError}));
    EXPECT_TRUE(m.FSettingsError);
    EXPECT_FALSE(m.FPowerOn);
    EXPECT_FALSE(s.chip->streaming());
}

// A load while paused ends streaming, shown as streaming; a stop the dongle refuses ends the load with the
// stream running.
TEST(SettingsFile, PausedLoadAndRefusedStop)
{
    Settings s;
    const QString fresh = s.save(QStringLiteral("fresh.ini"));
    s.main.PauseButtonClick(s.main.PauseButton);
    ASSERT_EQ(s.main.PauseButton->text(), QStringLiteral("Resume"));
    s.load(fresh);
    EXPECT_EQ(s.takeLines().back(), kLoaded);
    EXPECT_TRUE(s.main.IsStreaming());
    EXPECT_TRUE(s.chip->streaming());
    EXPECT_FALSE(s.main.FIsPaused);
    EXPECT_EQ(s.main.PauseButton->text(), QStringLiteral("Pause"));
    EXPECT_TRUE(s.main.PauseButton->isEnabled());
    EXPECT_TRUE(s.main.ProcessTimer->isActive());

    s.takeCommands();
    s.failCommand(0, kFault);
    s.load(fresh);
    EXPECT_EQ(s.takeLines(), QStringList{QString::fromStdString(GetErrorText(kFault))});
    EXPECT_TRUE(s.main.FSettingsError);
    EXPECT_TRUE(s.main.IsStreaming());
    EXPECT_TRUE(s.main.FPowerOn);
    EXPECT_TRUE(s.chip->streaming());
}

// Each chip command of a complete load refused in turn, with and without a new ATI: the load ends there, with
// FSettingsError set, the chip powered off and no success line.
class SettingsRefusal : public testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(SettingsFile, SettingsRefusal, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "AutoATI" : "StoredCompensation"; });

TEST_P(SettingsRefusal, ARefusalAtEveryCommandEndsTheLoad)
{
    const bool ati = GetParam();
    {
        Settings s(false);
        TZRC774MainForm& m = s.main;
        m.SettingsATICheck->setChecked(ati);
        const QString file = s.edited(s.save(QStringLiteral("fresh.ini")), QStringLiteral("all.ini"),
                                      {{"Other", "EventMode", "-1"}, {"Other", "ChargeMode", "2"},
                                       {"PM", "TwoTrack", "-1"}});
        s.takeLines();
        s.takeCommands();
        s.load(file);
        ASSERT_EQ(s.takeLines().back(), kLoaded);
        const std::size_t count = s.takeCommands().size();
        ASSERT_GT(count, 20u);
        for (std::size_t k = 0; k < count; ++k) {
            SCOPED_TRACE(k);
            m.StopAndPowerOff();
            m.EventModeCheckBox->setChecked(false);
            m.PowerButtonClick(m.PowerButton);
            ASSERT_TRUE(m.FPowerOn);
            s.rig.dongle->setFaults({});
            s.takeCommands();
            s.takeLines();
            m.FSettingsError = false;
            s.failCommand(static_cast<int>(k), kFault);
            s.load(file);
            const QStringList lines = s.takeLines();
            EXPECT_FALSE(lines.contains(kLoaded)) << lines.join('\n').toStdString();
            EXPECT_TRUE(m.FSettingsError);
            EXPECT_FALSE(m.FPowerOn);
            EXPECT_FALSE(m.IsStreaming());
            EXPECT_TRUE(lines.back() == kApplyError || lines.back() == QString::fromStdString(GetErrorText(kFault)))
                << lines.join('\n').toStdString();
        }
        s.rig.dongle->setFaults({});
    }
}

// The default set-up puts the chip's defaults into the controls without a write; the next sends carry them.
TEST(SettingsFile, DefaultSetupFillsTheControls)
{
    Settings s;
    TZRC774MainForm& m = s.main;
    m.ProxThresholdLabeledEdit->setText(QStringLiteral("77"));
    m.TouchThresholdShifterEdit->setText(QStringLiteral("3"));
    m.TimeoutLengthLabeledEdit->setText(QStringLiteral("5"));
    choose(m.TouchSetDbComboBox, 3);
    m.SleepEnCheck->setChecked(true);
    s.ch.PMTxEnableEdit->setText(QStringLiteral("12"));
    ProxHWDialog->NDCheckBox->setChecked(false);
    m.ClickENCheckBox->setChecked(true);
    s.takeCommands();
    s.takeLines();

    m.LoadDefaultSetup();
    EXPECT_TRUE(s.takeWrites().empty()) << "nothing is written";
    EXPECT_FALSE(m.FLoadingSettings);
    EXPECT_EQ(m.TouchSetDbComboBox->currentIndex(), 0);
    EXPECT_EQ(s.ch.PMTxEnableEdit->text(), QStringLiteral("7FFF"));
    EXPECT_TRUE(ProxHWDialog->NDCheckBox->isChecked());
    EXPECT_FALSE(XYDrawForm->SnapSupEnCheck->isEnabled());
    EXPECT_EQ(m.TPPerLabel->text(), m.NTPPerLabel->text());
    EXPECT_TRUE(m.TPPerLabel->text().contains(QStringLiteral("3.91%")));
    EXPECT_EQ(m.Registers.ProxSettings0, 0x24);
    EXPECT_TRUE(m.FDisSleep) << "the control bytes go out with the next frame";

    m.ThresholdsButtonClick(nullptr);
    m.TimingSettingsButtonClick(nullptr);
    m.ProxSetDbComboBoxChange(nullptr);
    EXPECT_EQ(s.takeWrites(), (std::vector<Bytes>{{0x11, 10, 5, 7, 10, 0, 100, 10, 5, 7},
                                                  {0x14, 80, 100, 8, 8, 3},
                                                  {0x18, 0x44, 0x44}}));
}

// On a ZRC728 the proximity-mode Tx enable text keeps what the identification gave it.
TEST(SettingsFile, DefaultSetupKeepsTheZRC728TxEnableText)
{
    Settings s;
    s.main.FIC728 = true;
    s.ch.PMTxEnableEdit->setText(QStringLiteral("3FF"));
    s.main.LoadDefaultSetup();
    EXPECT_EQ(s.ch.PMTxEnableEdit->text(), QStringLiteral("3FF"));
}

// The file choice: ticking the option without a file asks for one; cancelling unticks it; a chosen file
// enables the button while streaming and ticks the option in bold.
TEST(SettingsFile, ChoosingTheFile)
{
    Settings s;
    TZRC774MainForm& m = s.main;
    EXPECT_EQ(m.SettingsFileEdit->text(), QStringLiteral("Settings file..."));
    m.LoadSettingsCheck->setChecked(true);
    EXPECT_FALSE(m.LoadSettingsCheck->isChecked());
    EXPECT_FALSE(m.LoadSettingsCheck->font().bold());
    ASSERT_EQ(s.rig.dialogs.of(RecordingDialogService::Call::OpenFile).size(), 1u);
    EXPECT_EQ(s.rig.dialogs.of(RecordingDialogService::Call::OpenFile)[0].text, QStringLiteral("IniFiles (*.ini)"));

    const QString file = s.save(QStringLiteral("chosen.ini"));
    s.rig.dialogs.fileAnswers << file;
    m.SettingsFileButton->click();
    EXPECT_EQ(m.FSettingsFile, file);
    EXPECT_EQ(m.SettingsFileEdit->text(), QStringLiteral("chosen.ini"));
    EXPECT_TRUE(m.LoadSettingsButton->isEnabled());
    EXPECT_TRUE(m.LoadSettingsCheck->isChecked());
    EXPECT_TRUE(m.LoadSettingsCheck->font().bold());

    // Cancelled with a file chosen: nothing changes.
    m.SettingsFileButton->click();
    EXPECT_EQ(m.FSettingsFile, file);
    EXPECT_TRUE(m.LoadSettingsCheck->isChecked());
    m.LoadSettingsCheck->setChecked(false);
    EXPECT_FALSE(m.LoadSettingsCheck->font().bold());
    EXPECT_EQ(m.FSettingsFile, file);

    m.LoadSettingsButton->click();
    EXPECT_EQ(s.takeLines().back(), kLoaded);
}

// A file that cannot be written: the error line, and the file there before stays as it was.
TEST(SettingsFile, FailedSaveSaysSo)
{
    Settings s(false);
    s.save(QStringLiteral("no-such-folder/x.ini"));
    EXPECT_EQ(s.takeLines(), QStringList{QStringLiteral("Error saving settings!")});
    s.rig.dialogs.fileAnswers << QString(); // cancelled
    s.main.SaveSettingsButtonClick(nullptr);
    EXPECT_TRUE(s.takeLines().isEmpty());
}

// Leaving two-trackpad mode through a load gives back the file's trackpad size, not one kept from before.
TEST(SettingsFile, TwoTrackpadModeKeepsTheFilesTrackpadSize)
{
    Settings s;
    const QString fresh = s.save(QStringLiteral("fresh.ini"));
    s.load(s.edited(fresh, QStringLiteral("two.ini"),
                    {{"PM", "TwoTrack", "-1"}, {"Channels", "TrackTxs", "12"}, {"Channels", "TrackRxs", "8"}}));
    EXPECT_EQ(s.takeLines().back(), kLoaded);
    EXPECT_EQ(std::pair(s.main.FTrackTxs, s.main.FTrackRxs), std::pair(15, 10));
    EXPECT_EQ(std::pair(s.ch.RemTx, s.ch.RemRx), std::pair(12, 8));

    s.load(s.edited(fresh, QStringLiteral("small.ini"),
                    {{"Channels", "TotalTxs", "5"}, {"Channels", "TotalRxs", "5"}, {"Channels", "TrackTxs", "4"},
                     {"Channels", "TrackRxs", "3"}}));
    EXPECT_EQ(s.takeLines().back(), kLoaded);
    EXPECT_FALSE(s.ch.TwoTrackpadCheck->isChecked());
    EXPECT_EQ(std::vector<int>({s.main.FTotalTxs, s.main.FTotalRxs, s.main.FTrackTxs, s.main.FTrackRxs}),
              std::vector<int>({5, 5, 4, 3}));
    // Saved again, the file keeps that size.
    const QString again = s.save(QStringLiteral("again.ini"));
    EXPECT_EQ(IniFile(again).readString("Channels", "TrackTxs", {}), QStringLiteral("4"));
}

// "Load settings on start up": the file (LF line ends, a byte order mark) is applied at the first frame after
// Start, once.
TEST(SettingsFile, LoadOnStartAppliesAtTheFirstFrame)
{
    Settings s(false);
    TZRC774MainForm& m = s.main;
    const QString file = s.edited(s.save(QStringLiteral("start.ini")), QStringLiteral("start2.ini"), {{"Thrs", "Prox", "33"}});
    {
        // As a text editor may leave it: LF line ends and a byte order mark.
        const QByteArray bytes = "\xEF\xBB\xBF" + ReadAll(file).replace("\r\n", "\n");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    s.rig.dialogs.fileAnswers << file;
    m.SettingsFileButtonClick(m.SettingsFileButton);
    ASSERT_TRUE(m.LoadSettingsCheck->isChecked());
    m.StartButtonClick(m.StartButton);
    s.takeLines();
    ASSERT_TRUE(s.streamFrames(1));
    EXPECT_EQ(s.takeLines().count(kLoaded), 1);
    EXPECT_EQ(m.ProxThresholdLabeledEdit->text(), QStringLiteral("33"));
    EXPECT_EQ(s.chip->registerBlock(0x11).at(0), 33);
    ASSERT_TRUE(s.streamFrames(3));
    EXPECT_EQ(s.takeLines().count(kLoaded), 0);
    EXPECT_TRUE(m.IsStreaming());
    EXPECT_TRUE(m.LoadSettingsButton->isEnabled());
}
