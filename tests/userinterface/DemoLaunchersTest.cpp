// The demo buttons: the demo settings file beside the program loaded first, the windows each demo opens and
// closes, the flags, and what a missing file, a failed load or the demo settings box switched off do.
#include "ChipRegisters.h"
#include "MainSettingsFile.h"
#include "MainUnit.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "windows/Demo12KeyUnit.h"
#include "windows/MouseUnit.h"
#include "windows/RGBUnit.h"
#include "windows/XYDrawUnit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

const QString kMissing = QStringLiteral("Unable to locate the settings file!\n\nPlease try reinstalling this application.");

// The chip streaming, the launchers' and the load's waits recorded, not waited.
struct Demos : ChipRig {
    Demos()
    {
        SetSettingsLoadPause([](int) {});
        main.Demos.Pause = [this](int ms) { pauses.push_back(ms); };
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        powerUp(true);
        main.FSettingsFile = QStringLiteral("/home/bench/my.ini");
    }
    ~Demos() { SetSettingsLoadPause(nullptr); }

    std::vector<RecordingDialogService::Record> boxes() const
    {
        return rig.dialogs.of(RecordingDialogService::Call::MessageBox);
    }
    bool shown(QWidget* w) const { return w->isVisible(); }

    TZRC774MainForm& main = *ZRC774MainForm;
    std::vector<int> pauses;
};

} // namespace

struct LaunchCase {
    const char* name;
    void (TZRC774MainForm::*launch)(QObject*);
    int totalTxs, totalRxs;
    bool xy, wheel, keys, mouse; // windows showing afterwards
    bool doXY, doRGB, do12Key;
    bool ati; // the load runs a new ATI, though "Run Auto ATI after loading settings" is unticked
};

const LaunchCase kLaunchCases[] = {
    {"Trackpad", &TZRC774MainForm::TrackpadButtonClick, 15, 10, true, false, false, false, true, false, false, false},
    {"Wheel", &TZRC774MainForm::WheelButtonClick, 12, 5, false, true, false, false, false, true, false, false},
    {"Key12", &TZRC774MainForm::Demo12KeyButtonClick, 8, 6, true, false, true, false, true, false, true, true},
    {"PD69", &TZRC774MainForm::PD69DemoButtonClick, 10, 7, true, false, false, true, true, false, false, true},
    {"SD69", &TZRC774MainForm::SD69DemoButtonClick, 7, 10, true, false, false, false, true, false, false, true},
};

// A control block written with the redo-ATI bit.
bool redoesATI(const std::vector<std::vector<std::uint8_t>>& writes)
{
    return std::any_of(writes.begin(), writes.end(), [](const std::vector<std::uint8_t>& w) {
        return w.size() >= 2 && w[0] == 0x10 && (w[1] & kCS0RedoATI) != 0;
    });
}

class DemoLaunch : public testing::TestWithParam<LaunchCase> {};

INSTANTIATE_TEST_SUITE_P(Demos, DemoLaunch, testing::ValuesIn(kLaunchCases),
                         [](const testing::TestParamInfo<LaunchCase>& i) { return std::string(i.param.name); });

TEST_P(DemoLaunch, LoadsItsFileAndOpensItsWindows)
{
    const LaunchCase& c = GetParam();
    Demos d;
    TZRC774MainForm& m = d.main;
    // The other demos' windows are open, so that the ones this demo closes can be seen closing.
    if (!c.wheel) {
        RGBForm->show();
        m.FDoRGB = true;
    }
    if (!c.keys && !c.mouse) {
        Demo12KeyForm->show();
        m.FDo12Key = true;
    }
    m.SettingsATICheck->setChecked(false);
    d.takeWrites();
    (m.*c.launch)(nullptr);
    EXPECT_EQ(redoesATI(d.takeWrites()), c.ati);
    EXPECT_TRUE(d.boxes().empty()) << (d.boxes().empty() ? std::string() : d.boxes().front().text.toStdString());
    EXPECT_FALSE(m.FSettingsError);
    EXPECT_EQ(m.FTotalTxs, c.totalTxs);
    EXPECT_EQ(m.FTotalRxs, c.totalRxs);
    EXPECT_TRUE(m.FIsStreaming);
    EXPECT_EQ(m.FSettingsFile, QStringLiteral("/home/bench/my.ini"));
    EXPECT_FALSE(m.SettingsATICheck->isChecked()); // a forcing demo puts it back
    EXPECT_EQ(d.shown(XYDrawForm), c.xy);
    EXPECT_EQ(d.shown(RGBForm), c.wheel);
    EXPECT_EQ(d.shown(Demo12KeyForm), c.keys);
    EXPECT_EQ(d.shown(MouseForm), c.mouse);
    EXPECT_EQ(m.DoXYDraw(), c.doXY);
    EXPECT_EQ(m.DoRGB(), c.doRGB);
    EXPECT_EQ(m.Do12Key(), c.do12Key);
    EXPECT_EQ(d.pauses, std::vector<int>{200});
    if (c.launch == &TZRC774MainForm::SD69DemoButtonClick) {
        EXPECT_EQ(XYDrawForm->frameGeometry().size(), QSize(870, 575));
    }
    EXPECT_TRUE(d.takeLines().contains(QStringLiteral("Settings loaded successfully")));
}

TEST(DemoLaunchers, MissingFileFailedLoadAndNoDemoSettings)
{
    Demos d;
    TZRC774MainForm& m = d.main;
    QTemporaryDir dir;
    m.Demos.Folder = dir.path();
    m.SettingsATICheck->setChecked(false);

    // No file: the message, nothing else.
    m.SD69DemoButtonClick(nullptr);
    ASSERT_EQ(d.boxes().size(), 1u);
    EXPECT_EQ(d.boxes()[0].text, kMissing);
    EXPECT_EQ(d.boxes()[0].kind, DialogService::Kind::Error);
    EXPECT_FALSE(XYDrawForm->isVisible());
    EXPECT_FALSE(m.DoXYDraw());
    EXPECT_TRUE(d.pauses.empty());

    // A file the load refuses: the user's choice and the ATI box back, no window, no flag.
    QFile bad(dir.filePath(QStringLiteral("ZRC7XX 12 Key Demo.ini")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("[IC]\r\nDevice=ZRC123\r\n");
    bad.close();
    d.rig.dialogs.records.clear();
    m.Demo12KeyButtonClick(nullptr);
    EXPECT_TRUE(m.FSettingsError);
    EXPECT_EQ(m.FSettingsFile, QStringLiteral("/home/bench/my.ini"));
    EXPECT_FALSE(m.SettingsATICheck->isChecked());
    EXPECT_FALSE(Demo12KeyForm->isVisible());
    EXPECT_FALSE(XYDrawForm->isVisible());
    EXPECT_FALSE(m.Do12Key());
    EXPECT_FALSE(m.DoXYDraw());

    // Demo settings off: no file is looked for, the windows open.
    m.DemoSettingsCheck->setChecked(false);
    d.rig.dialogs.records.clear();
    m.WheelButtonClick(nullptr);
    EXPECT_TRUE(d.boxes().empty());
    EXPECT_TRUE(RGBForm->isVisible());
    EXPECT_TRUE(m.DoRGB());
    EXPECT_EQ(m.FSettingsFile, QStringLiteral("/home/bench/my.ini"));
}

TEST(DemoLaunchers, AShowingWindowIsNotLoadedAgainAndSD69ShrinksTheXYWindow)
{
    Demos d;
    TZRC774MainForm& m = d.main;
    m.WheelButtonClick(nullptr);
    ASSERT_TRUE(RGBForm->isVisible());
    d.takeLines();
    d.takeCommands();
    // Showing: no load (a missing file would show its message), but the stream restarts and the chip is
    // reseeded again.
    QTemporaryDir dir;
    m.Demos.Folder = dir.path();
    m.WheelButtonClick(nullptr);
    EXPECT_TRUE(d.boxes().empty());
    const std::vector<std::uint8_t> commands = d.takeCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), 0x0D), commands.end()); // stop of the restart
    EXPECT_FALSE(d.takeLines().contains(QStringLiteral("Settings loaded successfully")));

    m.Demos.Folder.clear();
    XYDrawForm->show();
    XYDrawForm->resize(1200, 900);
    m.SD69DemoButtonClick(nullptr);
    EXPECT_EQ(XYDrawForm->frameGeometry().size(), QSize(870, 575));
    EXPECT_FALSE(RGBForm->isVisible());
    EXPECT_FALSE(m.DoRGB());
}

TEST(DemoLaunchers, ADongleRefusingTheLoadOpensNoWindow)
{
    Demos d;
    TZRC774MainForm& m = d.main;
    d.failCommand(2, 0x000C);
    m.WheelButtonClick(nullptr);
    EXPECT_TRUE(m.FSettingsError);
    EXPECT_FALSE(RGBForm->isVisible());
    EXPECT_FALSE(m.DoRGB());
    EXPECT_EQ(m.FSettingsFile, QStringLiteral("/home/bench/my.ini"));
    EXPECT_TRUE(d.pauses.empty());
}
