// The XY drawing window with the simulated chip: the "XY Draw" button, the drawing and panels fed by streamed
// frames, the snap filter's controls, and the window's own handlers (modes, close, resize).
#include "MainUnit.h"
#include "devicelink/KelvraDesktop.h"
#include "simulator/SimulatedChip.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "windows/XYDrawUnit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// The windows with the chip streaming a touch that steps right along row 2, the XY window shown by its button.
struct XYChip : ChipRig {
    // Shared with the copy the generator captures, so a test flips the status snap flag between
    // frames without rebuilding the script.
    std::shared_ptr<std::atomic<bool>> snap = std::make_shared<std::atomic<bool>>(false);

    // Sets the script before streaming starts, then shows the main window, starts streaming
    // through the start handler and opens the XY window through its button; each step is checked
    // since the tests rely on it.
    XYChip()
    {
        chip->setScript(scriptOf(snap));
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        main.StartButtonClick(main.StartButton);
        EXPECT_TRUE(main.FIsStreaming);
        main.XYDrawButton->click();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(XYDrawForm));
        takeLines();
    }

    static sim::TouchScript scriptOf(std::shared_ptr<std::atomic<bool>> snap)
    {
        sim::TouchScript s;
        s.generator = [snap](std::uint64_t step, const sim::ChipGeometry&) {
            sim::FrameContent f;
            // One touch with id 1 whose second field grows by 20 per step, e.g. 100, 120, 140 for
            // steps 0 to 2, while 512 and 150 stay fixed; the labels below show 512, 150 and 1.
            f.touches.push_back({1, static_cast<std::uint16_t>(100 + 20 * step), 512, 150});
            f.status.snap = *snap;
            return f;
        };
        return s;
    }

    // Counts pixels whose colour differs from the drawing background; 0 means the bitmap is blank.
    int drawnPixels() const
    {
        const QImage& b = main.XYDrawBitmap;
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                n += b.pixelColor(x, y) == ColorFromBGR(XYDrawing::kBackground) ? 0 : 1;
        return n;
    }

    // Bound to the global main window at construction, before the constructor body uses it.
    TZRC774MainForm& main = *ZRC774MainForm;
};

} // namespace

TEST(XYDrawWindow, StreamedTouchesAreDrawnAndListedOnTheTimer)
{
    XYChip rig;
    TZRC774MainForm& main = rig.main;
    EXPECT_TRUE(XYDrawForm->isVisible());
    EXPECT_TRUE(main.DoXYDraw());
    // The bitmap is sized to the drawing image it is shown in.
    EXPECT_EQ(main.XYDrawBitmap.size(), XYDrawForm->XYDrawImage->size());

    XYDrawForm->DisplayRadio->setItemIndex(2);
    ASSERT_TRUE(rig.streamFrames(6));
    // Calling the timer handler directly moves the streamed data into the image and labels without
    // waiting for the timer.
    main.ProcessTimerTimer(main.ProcessTimer);
    EXPECT_EQ(&XYDrawForm->XYDrawImage->currentImage(), &main.XYDrawBitmap);
    EXPECT_GT(rig.drawnPixels(), 0);
    // The X label is compared with the decoder's entry for touch id 1, since its value depends on
    // how many steps were streamed.
    const TXYInfoRec& p = main.Decoder.FXYInfo[1];
    EXPECT_EQ(XYDrawForm->Label5->text(), QString::number(p.X));
    EXPECT_EQ(XYDrawForm->Label10->text(), QStringLiteral("512"));
    EXPECT_EQ(XYDrawForm->Label15->text(), QStringLiteral("150"));
    EXPECT_EQ(XYDrawForm->Label20->text(), QStringLiteral("1"));
    EXPECT_TRUE(XYDrawForm->Image1->isVisible());
    // With one touch, only the first slot has a picture and the second slot's X label is empty.
    EXPECT_FALSE(XYDrawForm->Image2->isVisible());
    EXPECT_EQ(XYDrawForm->Label6->text(), QString());

    // Closing stops the drawing; a resize of the closed window does not start it again.
    XYDrawForm->close();
    EXPECT_FALSE(main.DoXYDraw());
    // Calling the resize handler on the closed window clears the bitmap but leaves drawing off, so
    // further frames leave it blank.
    XYDrawForm->Panel1Resize(XYDrawForm->Panel1);
    EXPECT_FALSE(main.DoXYDraw());
    ASSERT_TRUE(rig.streamFrames(3));
    EXPECT_EQ(rig.drawnPixels(), 0); // the resize cleared it, and nothing drew since
}

TEST(XYDrawWindow, FiveAndOnePointsInTheWindowsPanels)
{
    WindowSetRig rig;
    rig.create();
    TZRC774MainForm& main = *ZRC774MainForm;
    FrameDecoder& d = main.Decoder;
    // Writes the decoder's touch state directly, bypassing the chip: ids 1 to n, with each id's
    // entry set to 100 times id, 7, 29 plus id and id, e.g. n = 5 gives X labels 100 to 500.
    const auto frame = [&](int n) {
        d.FCurNumTouches = static_cast<std::uint8_t>(n);
        for (int i = 0; i < n; ++i) {
            d.CurXY_IDs[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
            d.FXYInfo[static_cast<std::size_t>(i + 1)] = {100 * (i + 1), 7, 30 + i, i + 1};
        }
        d.FDrawTouch = n > 0;
        main.FFrameSnapshot.MaxMultiTouches = 5;
        main.XYDrawStep();
        main.ShowXYDrawBitmap();
    };
    frame(5);
    const std::array<QLabel*, 5> xs{XYDrawForm->Label5, XYDrawForm->Label6, XYDrawForm->Label7, XYDrawForm->Label8,
                                    XYDrawForm->Label9};
    const std::array<QLabel*, 5> ids{XYDrawForm->Label20, XYDrawForm->Label21, XYDrawForm->Label22,
                                     XYDrawForm->Label23, XYDrawForm->Label24};
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(xs[static_cast<std::size_t>(s)]->text(), QString::number(100 * (s + 1)));
        EXPECT_EQ(ids[static_cast<std::size_t>(s)]->text(), QString::number(s + 1));
        EXPECT_FALSE(XYDrawForm->Images[static_cast<std::size_t>(s)]->isHidden());
        // Each slot shows its own picture, in order blue, red, green, black, orange.
        EXPECT_EQ(XYDrawForm->Images[static_cast<std::size_t>(s)]->picture(),
                  (std::array{main.FDrawBluePNG, main.FDrawRedPNG, main.FDrawGreenPNG, main.FDrawBlackPNG,
                              main.FDrawOrangePNG})[static_cast<std::size_t>(s)]);
    }
    EXPECT_EQ(XYDrawForm->Label15->text(), QStringLiteral("30"));
    // While touches are present the strength-clearing timer stays idle; a frame with none starts
    // it.
    EXPECT_FALSE(XYDrawForm->ClearStrengthTimer->isActive());

    // Dropping to one touch empties and hides slots 2 to 5.
    frame(1);
    EXPECT_EQ(xs[0]->text(), QStringLiteral("100"));
    for (int s = 1; s < 5; ++s) {
        EXPECT_EQ(xs[static_cast<std::size_t>(s)]->text(), QString());
        EXPECT_TRUE(XYDrawForm->Images[static_cast<std::size_t>(s)]->isHidden());
    }
    frame(0);
    EXPECT_EQ(xs[0]->text(), QString());
    EXPECT_TRUE(XYDrawForm->ClearStrengthTimer->isActive());
}

TEST(XYDrawWindow, SnapControlsSetTheFilterAndHeldBackFramesChangeNothing)
{
    XYChip rig;
    TZRC774MainForm& main = rig.main;
    // The box is usable only while the chip's snap / click function is on.
    EXPECT_FALSE(XYDrawForm->SnapSupEnCheck->isEnabled());
    main.ClickENCheckBox->setChecked(true);
    ASSERT_TRUE(XYDrawForm->SnapSupEnCheck->isEnabled());
    XYDrawForm->SnapSupEnCheck->setChecked(true);
    EXPECT_TRUE(main.SupActive());

    struct Edit {
        TextSpinEdit* spin;
        const char* text;
        int pre, post;
    };
    TextSpinEdit* pre = XYDrawForm->PreSnapSpin;
    TextSpinEdit* post = XYDrawForm->PostSnapSpin;
    // Each text is applied as soon as it is set: pre keeps 40 for "", "0" and "51" but takes 1 for
    // "x", while post rejects "501" and accepts both 0 and 500.
    const Edit edits[] = {
        {pre, "40", 40, 25}, {pre, "", 40, 25},   {pre, "0", 40, 25},  {pre, "51", 40, 25},
        {pre, "x", 1, 25},   {post, "0", 1, 0},   {post, "501", 1, 0}, {post, "500", 1, 500},
        {pre, "3", 3, 500},  {post, "2", 3, 2},
    };
    for (const Edit& e : edits) {
        e.spin->setText(QString::fromLatin1(e.text));
        EXPECT_EQ(main.SnapFilter.PRE_SNAP_SUP, e.pre) << e.text;
        EXPECT_EQ(main.SnapFilter.AFT_SNAP_SUP, e.post) << e.text;
    }
    // Leaving the field brings its text into range, which counts as a change again.
    pre->setText(QStringLiteral("70"));
    // The signal is emitted by hand as leaving the field would; 70 is brought down to 50 and
    // applied.
    emit pre->editingFinished();
    EXPECT_EQ(pre->text(), QStringLiteral("50"));
    EXPECT_EQ(main.SnapFilter.PRE_SNAP_SUP, 50);
    // Pre is set back to 3 for the frames below, with post still at 2.
    pre->setText(QStringLiteral("3"));

    XYDrawForm->DisplayRadio->setItemIndex(2);
    ASSERT_TRUE(rig.streamFrames(20)); // past the blanking the filter starts with
    EXPECT_GT(rig.drawnPixels(), 0);
    *rig.snap = true;
    ASSERT_TRUE(rig.streamFrames(1));
    *rig.snap = false;
    // The snap frame turns suppression on; the bitmap and first X label are saved, and a clear
    // request is raised to show that it is held back while frames are suppressed.
    ASSERT_TRUE(main.SupressXY());
    const QImage held = main.XYDrawBitmap.copy();
    const QString shown = XYDrawForm->Label5->text();
    main.XYDraw.FClearPlotXY = true;
    ASSERT_TRUE(rig.streamFrames(2)); // the frame after the snap, and one more of the two after it
    main.ProcessTimerTimer(main.ProcessTimer);
    EXPECT_TRUE(main.SupressXY());
    EXPECT_EQ(main.XYDrawBitmap, held);
    EXPECT_EQ(XYDrawForm->Label5->text(), shown);
    // The clear request is still pending, not served by the held frames.
    EXPECT_TRUE(main.XYDraw.FClearPlotXY);

    ASSERT_TRUE(rig.streamFrames(2));
    EXPECT_FALSE(main.SupressXY());
    // Two frames later suppression has ended and the drawing has served both the clear request and
    // the recorded click.
    EXPECT_FALSE(main.XYDraw.FClearPlotXY);
    EXPECT_FALSE(main.SnapFilter.FWasClick); // the drawing took it
    // Switching the chip's function off unticks the box and so switches the filter off.
    main.ClickENCheckBox->setChecked(false);
    EXPECT_FALSE(XYDrawForm->SnapSupEnCheck->isChecked());
    EXPECT_FALSE(XYDrawForm->SnapSupEnCheck->isEnabled());
    EXPECT_FALSE(main.SupActive());
}

TEST(XYDrawWindow, ModesClearRequestsCloseAndReopen)
{
    WindowSetRig rig;
    rig.create();
    TZRC774MainForm& main = *ZRC774MainForm;
    main.XYDrawButtonClick(main.XYDrawButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(XYDrawForm));
    EXPECT_FALSE(XYDrawForm->ClearButton->isEnabled());
    // Each mode switch raises a clear request; the Clear button is usable in modes 1 and 2 but not
    // in 0.
    for (int mode : {1, 2, 0}) {
        main.XYDraw.FClearPlotXY = false;
        XYDrawForm->DisplayRadio->setItemIndex(mode);
        EXPECT_TRUE(main.XYDraw.FClearPlotXY) << mode;
        EXPECT_EQ(XYDrawForm->ClearButton->isEnabled(), mode != 0) << mode;
    }
    main.XYDraw.FClearPlotXY = false;
    // A click on the drawing also raises a clear request.
    QTest::mouseClick(XYDrawForm->XYDrawImage, Qt::LeftButton);
    EXPECT_TRUE(main.XYDraw.FClearPlotXY);

    // Hiding the panels gives the drawing their room; the bitmap follows.
    const QSize small = main.XYDrawBitmap.size();
    XYDrawForm->CMTButton->click();
    XYDrawForm->SpeedButton1->click();
    // Waits until the bitmap matches the grown drawing image and is larger than before in both
    // directions.
    EXPECT_TRUE(WindowSetRig::waitFor([&] { return main.XYDrawBitmap.size() == XYDrawForm->XYDrawImage->size() &&
                                                   main.XYDrawBitmap.width() > small.width() &&
                                                   main.XYDrawBitmap.height() > small.height(); }));
    EXPECT_TRUE(main.DoXYDraw());

    main.XYDraw.FMaxStrength = 900;
    XYDrawForm->ClearStrengthTimer->start();
    const QPoint place = XYDrawForm->frameGeometry().topLeft();
    XYDrawForm->close();
    EXPECT_FALSE(main.DoXYDraw());
    // Closing resets the maximum strength from 900 to 300 and stops the strength timer.
    EXPECT_EQ(main.MaxStrength(), 300);
    EXPECT_FALSE(XYDrawForm->ClearStrengthTimer->isActive());

    XYDrawForm->move(place + QPoint(40, 40));
    main.XYDrawButtonClick(main.XYDrawButton);
    EXPECT_TRUE(main.DoXYDraw());
    // Moved while closed and reopened by the button, the window returns to where it was when it
    // closed.
    EXPECT_EQ(XYDrawForm->frameGeometry().topLeft(), place);
}
