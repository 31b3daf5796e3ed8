// Tests of the main window's lifecycle: the window settings file at activation and close, the resize rules
// and grid geometry, the messages panel, and what closing and destruction send to the dongle.
#include "MainUnit.h"
#include "SidePanel.h"
#include "WindowPlacement.h"
#include "devicelink/KelvraDesktop.h"
#include "platform/IniFile.h"
#include "support/QtPrinters.h"
#include "support/WindowSetRig.h"
#include "windows/HintTipsUnit.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The text must match the whole line exactly, leading space included; a line with anything added
// is not counted.
constexpr const char* kError = " Error loading saved settings!";

int errorLines()
{
    int count = 0;
    for (const QString& line : ZRC774MainForm->MessageBox->Items())
        count += line == QLatin1String(kError) ? 1 : 0;
    return count;
}

} // namespace

TEST(MainWindowSettings, FirstRunWritesOnlyTheWidthAndShowsTheHintsOnce)
{
    WindowSetRig rig;
    rig.create();
    // The frame size is taken before activation, so that activation on a first run can be shown to
    // leave the size unchanged.
    const QSize size = ZRC774MainForm->frameGeometry().size();
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    EXPECT_EQ(ZRC774MainForm->IniFilePath, rig.data.windowSettingsFile());
    // With no settings file, activation writes a section holding only Width, with CRLF line
    // endings.
    EXPECT_EQ(rig.data.readWindowSettings(), QStringLiteral("[MainForm]\r\nWidth=%1\r\n").arg(size.width()));
    EXPECT_TRUE(ZRC774MainForm->FShowTips);
    EXPECT_EQ(ZRC774MainForm->frameGeometry().size(), size);
    EXPECT_EQ(errorLines(), 0);
    EXPECT_TRUE(rig.dialogs.of(RecordingDialogService::Call::Modal).empty()); // not before a resize

    // There are two resizes, 10 and then 20 pixels narrower, each followed by a wait. Only one
    // modal call may result, for the hints window.
    for (int i = 1; i <= 2; ++i) {
        ZRC774MainForm->resize(ZRC774MainForm->width() - 10 * i, ZRC774MainForm->height());
        QTest::qWait(20);
    }
    const auto modal = rig.dialogs.of(RecordingDialogService::Call::Modal);
    ASSERT_EQ(modal.size(), 1u);
    EXPECT_EQ(modal[0].window, HintTipsForm);
}

TEST(MainWindowSettings, SavedPlacementIsAppliedOnlyWhereItIsValid)
{
    struct Case {
        const char* name;
        const char* section;
        bool secondMonitor;
        QPoint position;   // expected afterwards; (-1, -1): where the window was
        QSize size;        // expected afterwards; empty: as it was
        bool maximised;
        int errors;
        bool hints;        // "Show hover hints" afterwards
    };
    // Each case combines several checks. A value that is not a number or a Boolean adds one error
    // line, and the hints box keeps its ticked default although the section says Hints=0. Values
    // that parse but are unusable (a negative size, coordinates at the ends of the int range, a
    // second monitor that is absent) are ignored without an error line. For example, "Width not a
    // number" still applies Left and Top (40, 50) but keeps the size, with one error.
    const Case cases[] = {
        {"Nor on the second monitor", "Width=900\nHeight=700\nLeft=1700\nTop=100\nState=Nor\nHints=0\nATISet=0\nTips=0\n",
         true, QPoint(1700, 100), QSize(900, 700), false, 0, false},
        {"Nor with the monitor gone", "Width=900\nHeight=700\nLeft=1700\nTop=100\nState=Nor\nHints=0\n",
         false, QPoint(-1, -1), QSize(), false, 0, false},
        {"Max on the primary monitor", "Left=20\nTop=30\nState=Max\n", false, QPoint(-1, -1), QSize(), true, 0, true},
        {"Max with the monitor gone", "Left=-4000\nTop=30\nState=Max\nHints=0\n", false, QPoint(-1, -1), QSize(),
         false, 0, false},
        {"Hints not a Boolean", "Width=900\nHeight=700\nLeft=40\nTop=50\nHints=x\n", false, QPoint(40, 50),
         QSize(900, 700), false, 1, true},
        {"Width not a number", "Width=wide\nHeight=700\nLeft=40\nTop=50\nHints=0\n", false, QPoint(40, 50), QSize(),
         false, 1, true},
        {"Size not positive", "Width=-900\nHeight=0\nLeft=40\nTop=50\nHints=0\n", false, QPoint(40, 50), QSize(),
         false, 0, false},
        {"Left not a number", "Left=far\nTop=50\nHints=0\n", false, QPoint(-1, -1), QSize(), false, 1, true},
        {"Max near the end of the number range", "Left=2147483640\nTop=2147483647\nState=Max\nHints=0\n", false,
         QPoint(-1, -1), QSize(), false, 0, false},
        {"Nor near the start of the number range", "Left=-2147483648\nTop=50\nState=Nor\nHints=0\n", false,
         QPoint(-1, -1), QSize(), false, 0, false},
        {"Size far beyond any screen", "Width=2147483647\nHeight=2147483647\nLeft=40\nTop=50\nHints=0\n", false,
         QPoint(40, 50), QSize(), false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, so that no monitor, file or window state carries over to the
        // next case.
        WindowSetRig rig;
        if (c.secondMonitor)
            rig.monitors.addSecond();
        // The section is written with LF line endings; it must be read just like the CRLF file the
        // window writes itself.
        rig.data.writeWindowSettings(QStringLiteral("[MainForm]\n") + QString::fromLatin1(c.section));
        rig.create();
        // (100, 60) differs from every expected position in the table, so "where the window was"
        // cannot be confused with a position that was applied.
        MoveFrameTo(ZRC774MainForm, QPoint(100, 60));
        const QRect before = ZRC774MainForm->frameGeometry();
        ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
        QTest::qWait(10);
        if (c.maximised) {
            EXPECT_TRUE(ZRC774MainForm->isMaximized());
        } else {
            EXPECT_FALSE(ZRC774MainForm->isMaximized());
            const QRect after = ZRC774MainForm->frameGeometry();
            EXPECT_EQ(after.topLeft(), c.position == QPoint(-1, -1) ? before.topLeft() : c.position);
            EXPECT_EQ(after.size(), c.size.isEmpty() ? before.size() : c.size);
        }
        EXPECT_EQ(errorLines(), c.errors);
        EXPECT_EQ(ZRC774MainForm->Showhelphints1->isChecked(), c.hints);

        // A failed read is not tried again at the next activation.
        ZRC774MainForm->FormActivate(ZRC774MainForm);
        EXPECT_EQ(errorLines(), c.errors);
        // This holds for every case, whether the read succeeded or failed.
        EXPECT_FALSE(ZRC774MainForm->FSetupFormIni);
    }
}

TEST(MainWindowSettings, CloseWritesTheSectionInItsOrder)
{
    WindowSetRig rig;
    // The comment line, the unknown key Other and the existing Tips=0 must all survive the close.
    // The new keys are appended after them in a fixed order, and the file's LF endings are kept.
    rig.data.writeWindowSettings(QStringLiteral("; kept\n[MainForm]\nTips=0\nOther=kept too\n"));
    rig.create();
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    ZRC774MainForm->Showhelphints1->setChecked(false);
    MoveFrameTo(ZRC774MainForm, QPoint(33, 44));
    const QRect frame = ZRC774MainForm->frameGeometry();
    ZRC774MainForm->close();
    EXPECT_TRUE(ZRC774MainForm->FClosing);
    EXPECT_EQ(rig.data.readWindowSettings(),
              QStringLiteral("; kept\n[MainForm]\nTips=0\nOther=kept too\nWidth=%1\nHeight=%2\nLeft=33\nTop=44\n"
                             "State=Nor\nHints=0\nATISet=-1\n")
                  .arg(frame.width())
                  .arg(frame.height()));
}

TEST(MainWindowSettings, NoDataFolderGivesAnErrorLineAndNoFile)
{
    WindowSetRig rig;
    qputenv("XDG_DATA_HOME", "relative/data");
    // If the toolkit makes the relative folder absolute, the case of "no usable data folder"
    // cannot be set up, so the test skips.
    if (QDir::isAbsolutePath(QString::fromStdString(GetLocalAppDataFolder())))
        GTEST_SKIP() << "this toolkit version turns a relative data folder into an absolute one";
    rig.create();
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    EXPECT_EQ(errorLines(), 1);
    EXPECT_TRUE(ZRC774MainForm->IniFilePath.isEmpty());
    ZRC774MainForm->close();
    rig.destroy();
    // The file must exist neither under the root nor under the relative folder in the working
    // directory.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/Kelvra/ZRC7XX/KelvraZRC7XX.ini")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("Kelvra/ZRC7XX/KelvraZRC7XX.ini")));
}

TEST(MainWindowResize, LargeWindowIsFittedToTheWorkArea)
{
    struct Case {
        QRect workArea;
        bool fitted;
    };
    // The frame is 1230x860. A work area 11 pixels shorter (849) or smaller in both directions is
    // fitted. One only 5 pixels narrower (1225) but taller, or one larger in both directions
    // (1600x960), leaves the size alone.
    const Case cases[] = {{QRect(0, 0, 1000, 700), true}, {QRect(0, 0, 1225, 2000), false},
                          {QRect(0, 0, 2000, 849), true}, {QRect(0, 0, 1600, 960), false}};
    for (const Case& c : cases) {
        WindowSetRig rig;
        // The monitor is the work area's size, expanded to at least 1600x1000, so the work area
        // always lies inside it; 1225x2000 gives a 1600x2000 monitor.
        rig.monitors.list = {Monitor{QRect(QPoint(0, 0), c.workArea.size().expandedTo(QSize(1600, 1000))), c.workArea}};
        rig.create();
        ZRC774MainForm->show();
        QTest::qWait(10);
        MoveFrameTo(ZRC774MainForm, QPoint(0, 0));
        ResizeFrameTo(ZRC774MainForm, QSize(1230, 860)); // the work area is compared with the outer size
        QTest::qWait(10);
        // FormResize is called directly, after the frame has settled, so the fitting rule runs on
        // the final frame size.
        ZRC774MainForm->FormResize(ZRC774MainForm);
        QTest::qWait(10);
        if (c.fitted)
            EXPECT_EQ(ZRC774MainForm->frameGeometry(), c.workArea) << c.workArea.width() << "x" << c.workArea.height();
        else
            EXPECT_EQ(ZRC774MainForm->frameGeometry().size(), QSize(1230, 860)) << c.workArea.width();
    }
}

TEST(MainWindowResize, GridCellsRoundHalvesToEven)
{
    struct Case {
        QSize grid;
        QSize cell;
    };
    // Width is divided over 10 columns and height over 15 rows. Exact halves round to even: 805
    // gives 80.5 -> 80, 815 gives 81.5 -> 82, 825 gives 82.5 -> 82 and 835 gives 83.5 -> 84. The
    // heights round to nearest: 757/15 = 50.47 -> 50 and 7/15 = 0.47 -> 0. A zero grid gives zero
    // cells.
    const Case cases[] = {{{800, 765}, {80, 51}}, {{805, 757}, {80, 50}}, {{815, 772}, {82, 51}},
                          {{825, 7}, {82, 0}}, {{835, 22}, {84, 1}}, {{0, 0}, {0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(TZRC774MainForm::GridCellSize(c.grid), c.cell) << c.grid.width() << "x" << c.grid.height();
}

TEST(MainWindowResize, LaysOutTheGridAndPaintsItsCells)
{
    WindowSetRig rig;
    rig.create();
    ZRC774MainForm->show();
    ZRC774MainForm->resize(1400, 900); // the grid never gets smaller than at creation
    QTest::qWait(10);
    TZRC774MainForm& main = *ZRC774MainForm;
    // The container ends 8 pixels before SpeedButton1, and SpeedButton1 reaches the central
    // widget's right edge. CategoryPanelGroup2 starts SettingsWidth pixels inside the container's
    // right edge.
    EXPECT_EQ(main.ContainerPanel->geometry().right() + 1, main.SpeedButton1->x() - 8);
    EXPECT_EQ(main.SpeedButton1->geometry().right() + 1, main.centralWidget()->width());
    EXPECT_EQ(main.CategoryPanelGroup2->x(),
              main.ContainerPanel->geometry().right() + 1 - main.FSidePanel->SettingsWidth());
    EXPECT_EQ(main.GridBitmap.size(), main.GridImage->size());

    const QSize cell = TZRC774MainForm::GridCellSize(main.GridImage->size());
    // Row 14, column 9, measured from the grid image's own origin.
    EXPECT_EQ(main.MatrixRect[14][9], QRect(9 * cell.width(), 14 * cell.height(), cell.width(), cell.height()));
    EXPECT_EQ(main.TxLabels[3]->y(), 3 * cell.height() + cell.height() / 2 + main.TxLabels[3]->height());
    // Rx labels sit in the grid image's parent, so their x is offset by GridImage->x(). Their y is
    // not checked.
    EXPECT_EQ(main.RxLabels[4]->geometry(),
              QRect(main.GridImage->x() + 4 * cell.width(), main.RxLabels[4]->y(), cell.width(), main.RxLabels[4]->height()));
    EXPECT_EQ(main.TxLabels[14]->text(), QStringLiteral("Tx 14"));
    EXPECT_EQ(main.RxLabels[9]->text(), QStringLiteral("Rx 9"));

    // Every cell shows the "None" image scaled to the cell.
    ASSERT_EQ(main.GridPaint.FNoneBMP.size(), cell);
    const QPoint centre(cell.width() / 2, cell.height() / 2);
    // The first, a middle and the last cell, each compared at a single pixel in its centre.
    for (const auto& [t, r] : {std::pair{0, 0}, std::pair{7, 4}, std::pair{14, 9}}) {
        const QPoint at = main.MatrixRect[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)].topLeft() + centre;
        EXPECT_EQ(main.GridBitmap.pixelColor(at), main.GridPaint.FNoneBMP.pixelColor(centre)) << t << "," << r;
    }
}

TEST(MainWindowMessages, ErrorLinesTurnThePanelRedAndOpenIt)
{
    // false starts without a dongle (the close test gets a device count of 0 this way), so only
    // the lines added here reach the messages box.
    WindowSetRig rig(false);
    rig.create();
    TZRC774MainForm& main = *ZRC774MainForm;
    const auto panelColour = [&main] { return main.MessagesPanel->palette().color(QPalette::Window); };
    EXPECT_EQ(panelColour(), ColorFromBGR(0xF0F0F0));

    // The panel is collapsed first, to show that an info line leaves it collapsed while an error
    // line opens it.
    main.MessagesCategory->Collapse();
    main.MessageBox->KvrAddItem(QStringLiteral("Device streaming started"), TKvrItemType::aInfo);
    EXPECT_EQ(panelColour(), QColor(0xD5, 0xFF, 0xD5));
    EXPECT_TRUE(main.MessagesCategory->collapsed());

    main.MessageBox->KvrAddItem(QStringLiteral("Device power is off!"), TKvrItemType::aError);
    EXPECT_EQ(panelColour(), QColor(255, 0, 0));
    EXPECT_FALSE(main.MessagesCategory->collapsed());

    // The colour follows the latest line, so an info line after an error turns the panel pale
    // green again. The caption keeps its plain text.
    main.MessageBox->KvrAddItem(QStringLiteral("Command sent successfully"), TKvrItemType::aInfo);
    EXPECT_EQ(panelColour(), QColor(0xD5, 0xFF, 0xD5));
    EXPECT_EQ(main.MessagesCategory->displayedCaption(), QStringLiteral("USB Dongle & Messages"));
}

TEST(MainWindowClose, StopsStreamingOnlyWithADongleListed)
{
    // Each pass builds its own rig, with and without a dongle.
    for (const bool plugged : {true, false}) {
        WindowSetRig rig(plugged);
        rig.create();
        ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
        ASSERT_TRUE(WindowSetRig::waitFor([&] { return ZRC774MainForm->DevListBox->Count() == (plugged ? 1 : 0); }));
        // Streaming is set directly: with a dongle, closing stops it; with none, the flag stays
        // true. Both closes must still write the settings file.
        ZRC774MainForm->FIsStreaming = true;
        ZRC774MainForm->close();
        EXPECT_EQ(ZRC774MainForm->FIsStreaming, !plugged) << plugged;
        EXPECT_TRUE(IniFile(rig.data.windowSettingsFile()).valueExists(QStringLiteral("MainForm"), QStringLiteral("Tips")));
    }
}

TEST(MainWindowClose, DestructionTurnsEventModeOff)
{
    WindowSetRig rig;
    rig.create();
    ASSERT_TRUE(WindowSetRig::waitFor([] { return ZRC774MainForm->DevListBox->Count() == 1; }));
    // Selecting the listed dongle gives destruction a device to send its command to.
    ASSERT_TRUE(ZRC774MainForm->KelvraHidTool1->SetCurrentDevice(0));
    ZRC774MainForm->FEventMode = true;
    // The count is taken just before destruction, so commands sent at creation do not count.
    // Exactly one more command (0x1A, with first parameter 0) must follow.
    const int before = rig.dongle->commandCount();
    rig.destroy();
    const auto commands = rig.dongle->commands();
    ASSERT_EQ(rig.dongle->commandCount(), before + 1);
    EXPECT_EQ(commands.back().command, 0x1A);
    EXPECT_EQ(commands.back().params.at(0), 0);
}
