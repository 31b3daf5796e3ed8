// Tests of the scope and bar graph windows: feeding from the simulated chip, the side panel, the axis
// entries, zoom, the baseline view, the saved settings and the channel set-up's slots.
#include "MainUnit.h"
#include "ScopeAxis.h"
#include "StreamSetupUnit.h"
#include "devicelink/KelvraDesktop.h"
#include "platform/IniFile.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "widgets/ColorShape.h"
#include "windows/BarUnit.h"
#include "windows/ChannelSetupUnit.h"
#include "windows/ScopeUnit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The chip streaming the chosen blocks, with the scope and bar graph windows shown.
struct StreamingScope : ChipRig {
    // The main form the rig created, reached through its global pointer.
    TZRC774MainForm& main = *ZRC774MainForm;

    // Ticks the count and LTA streams, starts streaming, then opens the scope and bar graph
    // windows. A failing ASSERT here returns from start only; the test body goes on running.
    void start(bool counts, bool ltas)
    {
        StreamSetupForm->CSCheck->setChecked(counts);
        StreamSetupForm->LTACheck->setChecked(ltas);
        main.StartButtonClick(main.StartButton);
        ASSERT_TRUE(main.FIsStreaming);
        main.ScopeButtonClick(main.ScopeButton);
        main.BarButtonClick(main.BarButton);
        ASSERT_TRUE(ScopeForm->isVisible());
        ASSERT_TRUE(BarForm->isVisible());
        takeLines();
    }

    // The count and LTA the frame decoder holds for scope slot k.
    std::uint16_t count(int k) const { return main.Decoder.FCurrentChs[tx(k)][rx(k)]; }
    std::uint16_t lta(int k) const { return main.Decoder.FLTAChs[tx(k)][rx(k)]; }
    // Slot k's transmitter and receiver as the channel set-up assigned them; static because they
    // read only the global form, so tests without this rig can use them too.
    static std::size_t tx(int k) { return static_cast<std::size_t>(ChannelSetupForm->ScopeBarTxs[static_cast<std::size_t>(k)]); }
    static std::size_t rx(int k) { return static_cast<std::size_t>(ChannelSetupForm->ScopeBarRxs[static_cast<std::size_t>(k)]); }
};

// The points a series holds, in X order.
std::vector<std::pair<double, double>> points(const QCPGraph* series)
{
    std::vector<std::pair<double, double>> out;
    // QCustomPlot keeps a graph's data sorted by key, so this walk yields the points in X order.
    for (auto it = series->data()->constBegin(); it != series->data()->constEnd(); ++it)
        out.emplace_back(it->key, it->value);
    return out;
}

// Slot channels along the middle row, where the simulated touch passes.
void chooseRow(int tx, int channels)
{
    // The whole selection grid is cleared first so no channel of an earlier choice stays; slots
    // beyond the number of channels chosen lose their channel.
    for (auto& row : ChannelSetupForm->ScopeBarSelection)
        row.fill(false);
    for (int r = 0; r < channels; ++r)
        ChannelSetupForm->ScopeBarSelection[static_cast<std::size_t>(tx)][static_cast<std::size_t>(r)] = true;
    ChannelSetupForm->UpdateScopeBarChannels(false);
}

void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, const QPoint& pos)
{
    // Local and global positions are both given; sendEvent delivers synchronously, so the effect
    // is visible as soon as this returns.
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void drag(QWidget* w, const QPoint& from, const QPoint& to)
{
    sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    // The moves carry LeftButton in the held-buttons set, which makes them a drag rather than a
    // hover; the midpoint gives the chart a move between the ends.
    sendMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
    sendMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

} // namespace

TEST(ScopeWindow, StreamedCountsReachTracesBarsAndLabels)
{
    StreamingScope s;
    s.start(true, true);
    // Row 7 with ten channels, so slot k shows Tx7 Rx k, as the label checks expect.
    chooseRow(7, 10);
    ASSERT_TRUE(s.streamFrames(6));
    EXPECT_TRUE(ScopeForm->UpdateTimer->isActive());
    EXPECT_TRUE(BarForm->BarTimer->isActive());
    for (int tick = 0; tick < 3; ++tick)
        ScopeForm->UpdateTimerTimer(ScopeForm->UpdateTimer);
    BarForm->BarTimerTimer(BarForm->BarTimer);

    // The feed stores at the current X and then advances it, so six frames give XPos 6 with the
    // last point at X 5.
    EXPECT_EQ(ScopeForm->XPos(), 6);
    EXPECT_EQ(ScopeForm->NrOfChartPoints(), 6);
    for (int k = 0; k < 10; ++k) {
        const auto pts = points(ScopeForm->Series(k));
        ASSERT_EQ(pts.size(), 6u) << k;
        EXPECT_EQ(pts.back(), std::make_pair(5.0, static_cast<double>(s.count(k)))) << k;
        EXPECT_TRUE(points(ScopeForm->Series(10 + k)).empty()) << "LTA boxes start unticked " << k;
        EXPECT_EQ(BarForm->BarValue(BarForm->Series1, k), s.count(k)) << k;
        EXPECT_EQ(BarForm->BarValue(BarForm->Series2, k), s.lta(k)) << k;
        const auto i = static_cast<std::size_t>(k);
        EXPECT_EQ(BarForm->CSLbl[i]->text(), QString::number(s.count(k))) << k;
        EXPECT_EQ(BarForm->LTALbl[i]->text(), QString::number(s.lta(k))) << k;
        EXPECT_EQ(BarForm->DTLbl[i]->text(), QString::number(int(s.count(k)) - int(s.lta(k)))) << k;
        // The bar label has a space between Tx and Rx; the scope's check box has none.
        EXPECT_EQ(BarForm->CHLabel[i]->text(), QStringLiteral("Tx7 Rx%1").arg(k));
        EXPECT_EQ(ScopeForm->FCurChs[i]->text(), QStringLiteral("Tx7Rx%1").arg(k));
    }
    // An unticked bar channel reads "N/A" in its three rows and has no bars; the others keep their numbers.
    BarForm->CHChecks[2]->setChecked(false);
    // A frame and a bar tick follow the untick so the change is drawn.
    ASSERT_TRUE(s.streamFrames(1));
    BarForm->BarTimerTimer(BarForm->BarTimer);
    EXPECT_EQ(BarForm->CSLbl[2]->text(), QStringLiteral("N/A"));
    EXPECT_EQ(BarForm->LTALbl[2]->text(), QStringLiteral("N/A"));
    EXPECT_EQ(BarForm->DTLbl[2]->text(), QStringLiteral("N/A"));
    // The unticked channel's count bar reads 0.
    EXPECT_EQ(BarForm->BarValue(BarForm->Series1, 2), 0);
    EXPECT_EQ(BarForm->CSLbl[3]->text(), QString::number(s.count(3)));
}

TEST(ScopeWindow, UntickedBoxesStopTheTraceAndTicksWhileNotStreamingChangeNothing)
{
    StreamingScope s;
    // Counts streamed, LTAs not.
    s.start(true, false);
    ASSERT_TRUE(s.streamFrames(3));
    for (QCheckBox* box : ScopeForm->FCurChs)
        box->setChecked(false);
    // With every count box unticked and the LTA boxes unticked by default, no channel is active.
    EXPECT_FALSE(ScopeForm->ActiveChannels());
    ASSERT_TRUE(s.streamFrames(2));
    // Frames with no active channel move neither X nor the point count, and they stop the update
    // timer.
    EXPECT_EQ(ScopeForm->XPos(), 3);
    EXPECT_EQ(ScopeForm->NrOfChartPoints(), 3);
    EXPECT_FALSE(ScopeForm->UpdateTimer->isActive());

    // Ticked again, the trace resumes at the same X; the traces ticked late hold (0, 0) where they missed.
    ScopeForm->FCurChs[0]->setChecked(true);
    // One frame after the re-tick restarts the timer.
    ASSERT_TRUE(s.streamFrames(1));
    EXPECT_TRUE(ScopeForm->UpdateTimer->isActive());
    ScopeForm->UpdateTimerTimer(ScopeForm->UpdateTimer);
    auto pts = points(ScopeForm->Series(0));
    // Three earlier points plus the new one at X 3: the two frames without an active channel took
    // no X.
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts.back().first, 3.0);

    // A long run: X goes far past 32 bits without a wrap, and the window follows it without a jump.
    ScopeForm->SetXPos(5'000'000'000LL);
    // 5,000,000,000 is beyond 32 bits; three frames later the last point sits at 5,000,000,002.
    ASSERT_TRUE(s.streamFrames(3));
    ScopeForm->UpdateTimerTimer(ScopeForm->UpdateTimer);
    pts = points(ScopeForm->Series(0));
    EXPECT_EQ(pts.back().first, 5'000'000'002.0);
    EXPECT_GE(ScopeForm->ScopeGraph->xAxis->range().upper, 5'000'000'002.0);
    // The X window keeps its default width of 600 this far out.
    EXPECT_EQ(ScopeForm->ScopeGraph->xAxis->range().size(), 600);

    // Paused: a tick changes nothing on the chart, though the store holds points it has not shown.
    const QCPRange before = ScopeForm->ScopeGraph->xAxis->range();
    s.main.PauseButtonClick(s.main.PauseButton);
    ASSERT_FALSE(s.main.IsStreaming());
    // A feed while paused still moves XPos, from 5,000,000,003 to 5,000,000,004, but the next tick
    // draws none of it.
    s.main.FeedScopeChannels();
    ScopeForm->UpdateTimerTimer(ScopeForm->UpdateTimer);
    EXPECT_EQ(ScopeForm->XPos(), 5'000'000'004LL);
    EXPECT_EQ(points(ScopeForm->Series(0)).back().first, 5'000'000'002.0);
    EXPECT_EQ(ScopeForm->ScopeGraph->xAxis->range(), before);

    // Power off stops the timer.
    s.main.PowerButtonClick(s.main.PowerButton);
    EXPECT_FALSE(ScopeForm->UpdateTimer->isActive());
}

TEST(ScopeWindow, SlotsThatLoseOrChangeTheirChannelStartEmpty)
{
    StreamingScope s;
    s.start(true, true);
    // Every LTA box ticked so that slots 8 and 9 have LTA traces, 18 and 19, to lose.
    for (QCheckBox* box : ScopeForm->FLTAChs)
        box->setChecked(true);
    ASSERT_TRUE(s.streamFrames(2));
    ScopeForm->UpdateTimerTimer(ScopeForm->UpdateTimer);
    ASSERT_EQ(points(ScopeForm->Series(18)).size(), 2u);

    // Slots 8 and 9 lose their channels: emptied, fed no more, both their boxes disabled and unticked.
    chooseRow(0, 8);
    // Row 0 with eight channels leaves slots 8 and 9 without one.
    ASSERT_TRUE(s.streamFrames(2));
    ScopeForm->UpdateTimerTimer(ScopeForm->UpdateTimer);
    for (int n : {8, 9, 18, 19})
        EXPECT_TRUE(points(ScopeForm->Series(n)).empty()) << n;
    // Slot 7 keeps its channel and holds all four frames.
    EXPECT_EQ(points(ScopeForm->Series(7)).size(), 4u);
    for (QCheckBox* box : {ScopeForm->FCurChs[8], ScopeForm->FLTAChs[8]}) {
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
    // The bar graph disables slot 9's box too and shows N/A for it.
    EXPECT_FALSE(BarForm->CHChecks[9]->isEnabled());
    BarForm->BarTimerTimer(BarForm->BarTimer);
    EXPECT_EQ(BarForm->CSLbl[9]->text(), QStringLiteral("N/A"));

    // Every slot changes its channel: each trace holds the new channel's point alone (slots never written
    // hold (0, 0)); the LTA boxes of slots 8 and 9 come back with their ticks.
    chooseRow(7, 10);
    // Back to row 7 with ten channels: the LTA ticks of slots 8 and 9 return, though those boxes
    // were unticked while disabled.
    for (QCheckBox* box : {ScopeForm->FLTAChs[8], ScopeForm->FLTAChs[9]}) {
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    }
    // Read before the frame, because the feed stores at the current X and then advances it.
    const double x = static_cast<double>(ScopeForm->XPos());
    ASSERT_TRUE(s.streamFrames(1));
    ScopeForm->UpdateTimerTimer(ScopeForm->UpdateTimer);
    for (int k = 0; k < 10; ++k) {
        // Trace k carries slot k's count and trace 10 + k its LTA.
        for (const auto& [n, y] : {std::pair{k, s.count(k)}, std::pair{10 + k, s.lta(k)}}) {
            auto pts = points(ScopeForm->Series(n));
            ASSERT_FALSE(pts.empty()) << n;
            EXPECT_EQ(pts.back(), std::make_pair(x, static_cast<double>(y))) << n;
            // Without the newest point only the filler slots remain, and each must be zero.
            pts.pop_back();
            for (const auto& p : pts)
                EXPECT_EQ(p, std::make_pair(0.0, 0.0)) << n;
        }
    }
}

TEST(ScopeWindow, WindowsOpenedAfterAHiddenStreamShowWhatWasStreamed)
{
    // ChipRig alone: streaming starts with the scope and bar graph windows never opened.
    ChipRig s;
    TZRC774MainForm& main = *ZRC774MainForm;
    StreamSetupForm->CSCheck->setChecked(true);
    StreamSetupForm->LTACheck->setChecked(true);
    main.StartButtonClick(main.StartButton);
    ASSERT_TRUE(main.FIsStreaming);
    ASSERT_FALSE(ScopeForm->isVisible());
    ASSERT_FALSE(BarForm->isVisible());
    ASSERT_TRUE(s.streamFrames(3));
    // The bar timer stays idle while its window is hidden.
    EXPECT_FALSE(BarForm->BarTimer->isActive());
    ScopeForm->UpdateTimerTimer(ScopeForm->UpdateTimer); // ticks go on while the window is hidden
    main.PauseButtonClick(main.PauseButton);
    ASSERT_FALSE(main.IsStreaming());

    // Opened after the pause, so whatever they show came from the hidden stream.
    main.BarButtonClick(main.BarButton);
    main.ScopeButtonClick(main.ScopeButton);
    for (int k = 0; k < 10; ++k) {
        const std::size_t t = StreamingScope::tx(k);
        const std::size_t r = StreamingScope::rx(k);
        const int count = main.Decoder.FCurrentChs[t][r];
        const int lta = main.Decoder.FLTAChs[t][r];
        EXPECT_EQ(BarForm->BarValue(BarForm->Series1, k), count) << k;
        EXPECT_EQ(BarForm->BarValue(BarForm->Series2, k), lta) << k;
        EXPECT_EQ(BarForm->CSLbl[static_cast<std::size_t>(k)]->text(), QString::number(count)) << k;
        const auto pts = points(ScopeForm->Series(k));
        ASSERT_EQ(pts.size(), 3u) << k;
        // Three frames fill X 0 to 2; the newest holds the decoder's current count.
        EXPECT_EQ(pts.back(), std::make_pair(2.0, static_cast<double>(count))) << k;
    }
}

TEST(ScopeWindow, AxisEntries)
{
    WindowSetRig rig;
    rig.create();
    TScopeForm& scope = *ScopeForm;
    QCPAxis* left = scope.ScopeGraph->yAxis;
    // Each case types into a box, presses its button, and gives the error text expected (null for
    // none) and the left axis afterwards. The cases run in order on one window, so each starts
    // from the axis the case before left, 0..2000 at first.
    struct Case {
        QLineEdit* edit;
        // Button handlers take a sender; the window itself is passed.
        void (TScopeForm::*button)(QObject*);
        const char* text;
        const char* message; // null: accepted
        double lower, upper; // the left axis afterwards
    };
    // Max 0 is not above min 0; 1.5 and an empty box are not integers; min 2000 is not below max
    // 2000; then 1500 and -300 are taken.
    const Case cases[] = {
        {scope.MaxEdit, &TScopeForm::SetMaxButtonClick, "0", "Maximum value must be larger than the minimum value!", 0, 2000},
        {scope.MaxEdit, &TScopeForm::SetMaxButtonClick, "1.5", "Invalid value entered! (no decimal values allowed)", 0, 2000},
        {scope.MaxEdit, &TScopeForm::SetMaxButtonClick, "", "Invalid value entered! (no decimal values allowed)", 0, 2000},
        {scope.MinEdit, &TScopeForm::SetMinButtonClick, "2000", "Minimum value must be smaller than the maximum value!", 0, 2000},
        {scope.MaxEdit, &TScopeForm::SetMaxButtonClick, "1500", nullptr, 0, 1500},
        {scope.MinEdit, &TScopeForm::SetMinButtonClick, "-300", nullptr, -300, 1500},
    };
    for (const Case& c : cases) {
        rig.dialogs.records.clear();
        c.edit->setText(QString::fromLatin1(c.text));
        (scope.*c.button)(&scope);
        if (c.message != nullptr) {
            ASSERT_EQ(rig.dialogs.records.size(), 1u) << c.text;
            EXPECT_EQ(rig.dialogs.records[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(rig.dialogs.records[0].kind, DialogService::Kind::Error);
            // The box shows the limit in force again.
            EXPECT_EQ(c.edit->text(), QString::number(c.edit == scope.MaxEdit ? c.upper : c.lower)) << c.text;
        } else {
            EXPECT_TRUE(rig.dialogs.records.empty()) << c.text;
        }
        EXPECT_EQ(left->range(), QCPRange(c.lower, c.upper)) << c.text;
    }

    // The label step and the X range refuse values outside their boxes' ranges (the box goes back).
    for (const char* text : {"0", "-5", "1001"}) {
        // 0, -5 and 1001 lie outside the step's range; each leaves the step at its default 10 and
        // puts 10 back in the box.
        scope.YIncSpin->setText(QString::fromLatin1(text));
        scope.YIncButtonClick(&scope);
        EXPECT_EQ(scope.YInc(), 10) << text;
        EXPECT_EQ(scope.YIncSpin->text(), QStringLiteral("10")) << text;
    }
    scope.YIncSpin->setText(QStringLiteral("50"));
    scope.YIncButtonClick(&scope);
    EXPECT_EQ(scope.YInc(), 50);

    // Before the window scrolled: 100 gives -100..0, then 1000 gives 0..1000; 99 and 1600 are refused.
    QCPAxis* bottom = scope.ScopeGraph->xAxis;
    // Tried in order on an unscrolled window: the refused 99 and 1600 leave the 0..1000 of the
    // entry before, and the box shows 1000 again.
    const std::pair<const char*, QCPRange> ranges[] = {{"100", QCPRange(-100, 0)}, {"1000", QCPRange(0, 1000)},
                                                       {"99", QCPRange(0, 1000)}, {"1600", QCPRange(0, 1000)}};
    for (const auto& [text, range] : ranges) {
        scope.XRangeSpin->setText(QString::fromLatin1(text));
        scope.SetXRangeButtonClick(&scope);
        EXPECT_EQ(bottom->range(), range) << text;
    }
    EXPECT_EQ(scope.XRangeSpin->text(), QStringLiteral("1000"));
    // Enter in a box is its button.
    scope.MaxEdit->setText(QStringLiteral("1800"));
    // Return in MaxEdit applies it as the Set button would.
    QTest::keyClick(scope.MaxEdit, Qt::Key_Return);
    EXPECT_EQ(left->range().upper, 1800);
}

TEST(ScopeWindow, ZoomAndUndoWhileNotStreaming)
{
    WindowSetRig rig;
    rig.create();
    TScopeForm& scope = *ScopeForm;
    scope.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scope));
    ZoomChart* chart = scope.ScopeGraph;
    chart->replot();
    QCPAxis* bottom = chart->xAxis;
    // Scrolled on to 900 samples; a click remembers where the X window starts.
    scope.SetXPos(900);
    bottom->setRange(300, 900);
    const QPoint inside(chart->axisRect()->center());
    // Press and release at the plot centre with no movement: a click only, which records where the
    // X window starts.
    sendMouse(chart, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, inside);
    sendMouse(chart, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, inside);

    const QRect plot = chart->axisRect()->rect();
    // A drag of 100 by 100 pixels down and to the right zooms both axes.
    drag(chart, plot.topLeft() + QPoint(50, 50), plot.topLeft() + QPoint(150, 150));
    EXPECT_TRUE(chart->Zoomed());
    EXPECT_GT(bottom->range().lower, 300);
    EXPECT_LT(bottom->range().size(), 600);
    EXPECT_LT(chart->yAxis->range().size(), 2000);

    // A drag to the left undoes: the left axis comes back, the X window starts where it did at the click.
    drag(chart, plot.topLeft() + QPoint(150, 150), plot.topLeft() + QPoint(50, 150));
    EXPECT_FALSE(chart->Zoomed());
    // Back to 300..900 and the default left axis 0..2000.
    EXPECT_EQ(bottom->range(), QCPRange(300, 900));
    EXPECT_EQ(chart->yAxis->range(), QCPRange(0, 2000));

    // A rectangle of a few pixels is no zoom.
    drag(chart, plot.topLeft() + QPoint(50, 50), plot.topLeft() + QPoint(60, 100));
    EXPECT_FALSE(chart->Zoomed());
    // Reset scope view after a zoom: back to the window of the newest 600 samples.
    drag(chart, plot.topLeft() + QPoint(50, 50), plot.topLeft() + QPoint(150, 150));
    ASSERT_TRUE(chart->Zoomed());
    // Reset after a zoom gives the same view as the undo: the newest 600 samples up to XPos 900,
    // left axis 0..2000.
    scope.ResetScopeButtonClick(&scope);
    EXPECT_EQ(bottom->range(), QCPRange(300, 900));
    EXPECT_EQ(chart->yAxis->range(), QCPRange(0, 2000));
}

TEST(ScopeWindow, CoordinatesReadOut)
{
    WindowSetRig rig;
    rig.create();
    TScopeForm& scope = *ScopeForm;
    scope.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scope));
    scope.ScopeGraph->replot();
    // Hidden while neither coordinate box is ticked.
    EXPECT_TRUE(scope.CoordinatesLabel->isHidden());
    scope.XCoordCheck->setChecked(true);
    scope.YCoordCheck->setChecked(true);
    EXPECT_FALSE(scope.CoordinatesLabel->isHidden());
    // The pixel of chart point (300, 1000), so the read-out can be checked in chart units.
    const QPoint at(static_cast<int>(scope.ScopeGraph->xAxis->coordToPixel(300)),
                    static_cast<int>(scope.ScopeGraph->yAxis->coordToPixel(1000)));
    sendMouse(scope.ScopeGraph, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at);
    // The label sits 20 pixels right of and 4 pixels above the cursor.
    EXPECT_EQ(scope.CoordinatesLabel->pos(), at + QPoint(20, -4));
    const QStringList lines = scope.CoordinatesLabel->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("X: "))) << lines[0].toStdString();
    // The tolerances of 2 and 5 allow for pixel rounding in each axis.
    EXPECT_NEAR(lines[0].mid(3).toInt(), 300, 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(" Y: "))) << lines[1].toStdString();
    EXPECT_NEAR(lines[1].mid(4).toInt(), 1000, 5);
    // A right-button press hides the label until the release.
    sendMouse(scope.ScopeGraph, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
    EXPECT_TRUE(scope.CoordinatesLabel->isHidden());
    sendMouse(scope.ScopeGraph, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
    EXPECT_FALSE(scope.CoordinatesLabel->isHidden());
    scope.XCoordCheck->setChecked(false);
    scope.YCoordCheck->setChecked(false);
    EXPECT_TRUE(scope.CoordinatesLabel->isHidden());
}

TEST(ScopeWindow, AllBoxesRememberedTicksAndActiveChannels)
{
    WindowSetRig rig;
    // Saved ticks for count boxes 0 and 4, one written 0 and one false; both read as unticked.
    rig.data.writeWindowSettings(QStringLiteral("[ScopeForm]\nCS0=0\nCS4=false\n"));
    rig.create();
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    TScopeForm& scope = *ScopeForm;
    // Changed since the last exit, so that the saved ticks are seen to come back.
    for (QCheckBox* box : scope.FCurChs)
        box->setChecked(true);
    const auto ticks = [&scope] {
        std::vector<bool> t;
        for (QCheckBox* box : scope.FCurChs)
            t.push_back(box->isChecked());
        return t;
    };
    // CSAllCheck cycles: ticked sets every box, unticked clears every box, and partly ticked
    // brings back the ticks read at start, boxes 0 and 4 off, not the all-ticked state set just
    // before.
    scope.CSAllCheck->click();
    EXPECT_EQ(scope.CSAllCheck->checkState(), Qt::Checked);
    EXPECT_EQ(ticks(), std::vector<bool>(10, true));
    scope.CSAllCheck->click();
    EXPECT_EQ(ticks(), std::vector<bool>(10, false));
    EXPECT_FALSE(scope.ActiveChannels());
    scope.CSAllCheck->click();
    EXPECT_EQ(scope.CSAllCheck->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(ticks(), (std::vector<bool>{false, true, true, true, false, true, true, true, true, true}));
    EXPECT_TRUE(scope.ActiveChannels());

    // Boxes the channel set-up disabled keep their remembered ticks while others are clicked.
    chooseRow(0, 8);
    // Slot 9 lost its channel, so its box is unticked.
    EXPECT_FALSE(scope.FCurChs[9]->isChecked());
    scope.FCurChs[1]->setChecked(false);
    // SetCurCHs(false) disables and unticks every count box and the all box; SetCurCHs(true)
    // enables them again with only box 1, unticked just before, left off.
    scope.SetCurCHs(false);
    for (QCheckBox* box : scope.FCurChs)
        EXPECT_FALSE(box->isEnabled() || box->isChecked());
    EXPECT_FALSE(scope.CSAllCheck->isEnabled());
    scope.SetCurCHs(true);
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, true, true, true, true, true, true, true, true}));
    EXPECT_TRUE(scope.CSAllCheck->isEnabled());

    // In the baseline view LTA boxes do not count; leaving it makes them count again.
    for (QCheckBox* box : scope.FCurChs)
        box->setChecked(false);
    scope.FLTAChs[2]->setChecked(true);
    // Outside the baseline view an LTA box alone makes a channel active.
    EXPECT_TRUE(scope.ActiveChannels());
    ZRC774MainForm->DeltaCheck->setEnabled(true);
    ZRC774MainForm->DeltaCheck->setChecked(true);
    EXPECT_FALSE(scope.ActiveChannels());
    ZRC774MainForm->DeltaCheck->setChecked(false);
    EXPECT_TRUE(scope.ActiveChannels());
}

TEST(ScopeWindow, BaselineViewSwitch)
{
    WindowSetRig rig;
    rig.create();
    TZRC774MainForm& main = *ZRC774MainForm;
    TScopeForm& scope = *ScopeForm;
    TBarForm& bar = *BarForm;
    // Returns the message lines added since its last call, each without its first character; start
    // moves on with every call.
    auto lines = [&main, start = main.MessageBox->Count()]() mutable {
        QStringList out;
        for (int i = start; i < main.MessageBox->Count(); ++i)
            out << main.MessageBox->Item(i).mid(1);
        start = main.MessageBox->Count();
        return out;
    };
    StreamSetupForm->CSCheck->setChecked(true);
    StreamSetupForm->LTACheck->setChecked(false);
    main.DeltaCheck->setEnabled(true);
    // Counts on and LTAs off: ticking the baseline view logs two lines, yet the view still
    // switches.
    main.DeltaCheck->setChecked(true);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Long Term Averages are disabled"),
                                    QStringLiteral("Unable to calculate deltas!")}));
    EXPECT_TRUE(main.DeltaOnly());
    EXPECT_TRUE(main.DeltaCheck->font().bold());
    EXPECT_EQ(scope.CurValCategory->caption(), QStringLiteral("Deltas"));
    EXPECT_TRUE(scope.LTACategory->isHidden());
    // The baseline view brings its own axis ranges: -500..1000 on the scope, boxes included, and
    // -100..1000 on the bar graph, where the LTA bars take the count bars' brush.
    EXPECT_EQ(scope.ScopeGraph->yAxis->range(), QCPRange(-500, 1000));
    EXPECT_EQ(scope.MinEdit->text(), QStringLiteral("-500"));
    EXPECT_EQ(scope.MaxEdit->text(), QStringLiteral("1000"));
    EXPECT_EQ(bar.BarGraph->yAxis->range(), QCPRange(-100, 1000));
    EXPECT_EQ(bar.Series2->brush(), bar.Series1->brush());

    main.DeltaCheck->setChecked(false);
    // Leaving the view logs nothing and restores 0..2000 on both charts and the LTA bar colour.
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_FALSE(main.DeltaOnly());
    EXPECT_EQ(scope.CurValCategory->caption(), QStringLiteral("Count"));
    EXPECT_FALSE(scope.LTACategory->isHidden());
    EXPECT_EQ(scope.ScopeGraph->yAxis->range(), QCPRange(0, 2000));
    EXPECT_EQ(bar.BarGraph->yAxis->range(), QCPRange(0, 2000));
    EXPECT_EQ(bar.Series2->brush().color(), ColorFromBGR(0x804000));

    StreamSetupForm->CSCheck->setChecked(false);
    main.DeltaCheck->setChecked(true);
    // With neither stream on, four lines are logged this time.
    EXPECT_EQ(lines().size(), 4);
}

TEST(ScopeWindow, ASwitchOfViewAfterAZoomLeavesTheLeftAxisAsTheBoxesRead)
{
    WindowSetRig rig;
    rig.create();
    TZRC774MainForm& main = *ZRC774MainForm;
    TScopeForm& scope = *ScopeForm;
    scope.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scope));
    ZoomChart* chart = scope.ScopeGraph;
    chart->replot();
    const QRect plot = chart->axisRect()->rect();
    main.DeltaCheck->setEnabled(true);
    // Zoomed in one view, then switched to the other: the axis, the boxes and a later reset agree.
    for (const bool zoomedInBaseline : {true, false}) {
        SCOPED_TRACE(zoomedInBaseline ? "zoomed in the baseline view" : "zoomed in the count view");
        main.DeltaCheck->setChecked(zoomedInBaseline);
        drag(chart, plot.topLeft() + QPoint(50, 50), plot.topLeft() + QPoint(150, 150));
        ASSERT_TRUE(chart->Zoomed());
        main.DeltaCheck->setChecked(!zoomedInBaseline);
        // The left axis goes to the other view's own range, not one derived from the zoom, and a
        // reset leaves it there.
        const QCPRange expected = zoomedInBaseline ? QCPRange(0, 2000) : QCPRange(-500, 1000);
        EXPECT_EQ(chart->yAxis->range(), expected);
        EXPECT_EQ(scope.MinEdit->text(), AxisValueText(expected.lower));
        EXPECT_EQ(scope.MaxEdit->text(), AxisValueText(expected.upper));
        scope.ResetScopeButtonClick(scope.ResetScopeButton);
        EXPECT_EQ(chart->yAxis->range(), expected);
    }
}

TEST(ScopeWindow, ColourChoiceColoursBothShapesAndTracesOfTheSlot)
{
    WindowSetRig rig;
    rig.create();
    TScopeForm& scope = *ScopeForm;
    const QColor before = scope.ColorShapes[3]->brushColor();
    // Slot 3 defaults to 0x00FF00, in the BGR order ColorFromBGR reads.
    EXPECT_EQ(before, ColorFromBGR(0x00FF00));
    // Either shape of a slot asks for a colour; with no answer queued the dialog counts as
    // cancelled and nothing changes.
    scope.ColorShape0MouseUp(scope.LTAColShapes[3]); // cancelled
    EXPECT_EQ(scope.ColorShapes[3]->brushColor(), before);
    EXPECT_EQ(scope.ScopeColors()[3], 0x00FF00u);

    rig.dialogs.colorAnswers.push_back(QColor(10, 20, 30));
    scope.ColorShape0MouseUp(scope.LTAColShapes[3]);
    // Two colour requests recorded: the cancelled one and this one.
    ASSERT_EQ(rig.dialogs.of(RecordingDialogService::Call::Color).size(), 2u);
    EXPECT_EQ(scope.ColorShapes[3]->brushColor(), QColor(10, 20, 30));
    EXPECT_EQ(scope.LTAColShapes[3]->brushColor(), QColor(10, 20, 30));
    // ScopeColors keeps the BGR value; both traces of slot 3, 3 and 13, take the colour while slot
    // 4 keeps its default.
    EXPECT_EQ(scope.ScopeColors()[3], BGRFromColor(QColor(10, 20, 30)));
    EXPECT_EQ(scope.Series(3)->pen().color(), QColor(10, 20, 30));
    EXPECT_EQ(scope.Series(13)->pen().color(), QColor(10, 20, 30));
    EXPECT_EQ(scope.Series(4)->pen().color(), ColorFromBGR(0x800080));
}

TEST(ScopeWindow, PanelSizing)
{
    WindowSetRig rig;
    rig.create();
    TScopeForm& scope = *ScopeForm;
    scope.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scope));
    // The panel width while all three categories fit.
    EXPECT_EQ(scope.ScopeCategoryPanel->width(), 201);
    // Lower than the three categories: the scroll bar shows and the group grows by 17 pixels.
    scope.resize(800, 400);
    ASSERT_TRUE(WindowSetRig::waitFor([&scope] { return scope.ScopeCategoryPanel->height() < 600; }));
    // 201 plus 17 for the scroll bar the lower window needs.
    EXPECT_EQ(scope.CategoryPanelWidth(), 218);
    EXPECT_EQ(scope.ScopeCategoryPanel->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Collapsing a category brings the sum under the height again.
    scope.LTACategory->Collapse();
    scope.CurValCategory->Collapse();
    // With two categories collapsed the content fits again and the scroll bar's 17 pixels go.
    EXPECT_EQ(scope.CategoryPanelWidth(), 201);

    // A closed panel stays closed on a resize and on the baseline view's sizing.
    scope.SpeedButton1Click(scope.SpeedButton1);
    // waitFor polls until the closed panel's width reaches 0.
    ASSERT_TRUE(WindowSetRig::waitFor([&scope] { return scope.ScopeCategoryPanel->width() == 0; }));
    scope.resize(700, 300);
    scope.CheckGategoryPanelSize();
    // qWait(0) lets queued events run before the width is read.
    QTest::qWait(0);
    EXPECT_EQ(scope.ScopeCategoryPanel->width(), 0);
    scope.SpeedButton1Click(scope.SpeedButton1);
    ASSERT_TRUE(WindowSetRig::waitFor([&scope] { return scope.ScopeCategoryPanel->width() > 10; }));
    EXPECT_FALSE(scope.SetupCategory->isHidden());
}

TEST(ScopeWindow, SavedSettingsRoundTripDefaultsAndDamage)
{
    WindowSetRig rig;
    // 99999999 is above 0xFFFFFF and 5000 above the X range box's maximum; count ticks are written
    // 0 or false, LTA ticks -1 or true.
    rig.data.writeWindowSettings(QStringLiteral("[ScopeForm]\nCH3Color=255\nCH4Color=99999999\nYInc=25\nXRange=5000\n"
                                                "CS1=0\nCS2=false\nLT5=-1\nLT6=true\n"));
    rig.create();
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    const int linesBefore = ZRC774MainForm->MessageBox->Count();
    ASSERT_TRUE(WindowSetRig::activate(ScopeForm));
    TScopeForm* scope = ScopeForm;
    // Reading these values logs no error line.
    EXPECT_EQ(ZRC774MainForm->MessageBox->Count(), linesBefore);
    EXPECT_EQ(scope->ScopeColors()[3], 255u);
    EXPECT_EQ(scope->ScopeColors()[4], 0x800080u); // not a colour: the default stays
    EXPECT_EQ(scope->ColorShapes[3]->brushColor(), ColorFromBGR(255));
    EXPECT_EQ(scope->YInc(), 25);
    EXPECT_EQ(scope->XRange(), 1500); // brought into its box's range
    EXPECT_FALSE(scope->FCurChs[1]->isChecked());
    EXPECT_FALSE(scope->FCurChs[2]->isChecked());
    EXPECT_TRUE(scope->FCurChs[3]->isChecked());
    // LT5=-1 and LT6=true both tick; box 7 keeps its unticked default.
    EXPECT_TRUE(scope->FLTAChs[5]->isChecked());
    EXPECT_TRUE(scope->FLTAChs[6]->isChecked());
    EXPECT_FALSE(scope->FLTAChs[7]->isChecked());

    // Written at exit and read back at the next start.
    rig.dialogs.colorAnswers.push_back(QColor(1, 2, 3));
    scope->ColorShape0MouseUp(scope->ColorShapes[0]);
    scope->FLTAChs[0]->setChecked(true);
    // Destroying the rig writes the settings, which are then read as they would be at the next
    // start.
    rig.destroy();
    const IniFile ini(rig.data.windowSettingsFile());
    EXPECT_EQ(ini.value(QStringLiteral("ScopeForm"), QStringLiteral("CH0Color")),
              QString::number(BGRFromColor(QColor(1, 2, 3))));
    // 8388736 is 0x800080, slot 4's default, written in decimal.
    EXPECT_EQ(ini.value(QStringLiteral("ScopeForm"), QStringLiteral("CH4Color")), QStringLiteral("8388736"));
    EXPECT_EQ(ini.value(QStringLiteral("ScopeForm"), QStringLiteral("YInc")), QStringLiteral("25"));
    EXPECT_EQ(ini.value(QStringLiteral("ScopeForm"), QStringLiteral("XRange")), QStringLiteral("1500"));
    // Ticks are written as 0 for off and -1 for on.
    EXPECT_EQ(ini.value(QStringLiteral("ScopeForm"), QStringLiteral("CS1")), QStringLiteral("0"));
    EXPECT_EQ(ini.value(QStringLiteral("ScopeForm"), QStringLiteral("LT0")), QStringLiteral("-1"));
    rig.create();
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    ASSERT_TRUE(WindowSetRig::activate(ScopeForm));
    EXPECT_EQ(ScopeForm->ScopeColors()[0], BGRFromColor(QColor(1, 2, 3)));
    EXPECT_EQ(ScopeForm->YInc(), 25);
    EXPECT_TRUE(ScopeForm->FLTAChs[0]->isChecked());
    EXPECT_FALSE(ScopeForm->FCurChs[1]->isChecked());
    rig.destroy();

    // A tick that is no tick ends the reading there: the boxes after it and the placement keep their values.
    rig.data.writeWindowSettings(QStringLiteral("[ScopeForm]\nCS0=0\nCS2=0\nCS3=maybe\nCS4=0\nLT0=-1\n"
                                                "Left=300\nTop=200\nWidth=700\nHeight=500\nState=Nor\n"));
    rig.create();
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    const int lines = ZRC774MainForm->MessageBox->Count();
    ASSERT_TRUE(WindowSetRig::activate(ScopeForm));
    // Exactly one error line is logged for the damaged file.
    ASSERT_EQ(ZRC774MainForm->MessageBox->Count(), lines + 1);
    EXPECT_EQ(ZRC774MainForm->MessageBox->Item(lines), QStringLiteral(" Error loading saved settings!"));
    EXPECT_FALSE(ScopeForm->FCurChs[0]->isChecked());
    EXPECT_FALSE(ScopeForm->FCurChs[2]->isChecked());
    // Box 4 keeps its ticked default, since CS4=0 comes after the bad value.
    EXPECT_TRUE(ScopeForm->FCurChs[4]->isChecked());
    EXPECT_FALSE(ScopeForm->FLTAChs[0]->isChecked());
    EXPECT_NE(ScopeForm->frameGeometry(), QRect(300, 200, 700, 500));
    rig.destroy();

    // A window never activated writes nothing.
    rig.data.writeWindowSettings(QString());
    // Empty settings, and then only the main window is activated.
    rig.create();
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    rig.destroy();
    EXPECT_FALSE(IniFile(rig.data.windowSettingsFile()).sectionExists(QStringLiteral("ScopeForm")));
}

TEST(BarGraphWindow, SetMaxAndHint)
{
    WindowSetRig rig;
    rig.create();
    TBarForm& bar = *BarForm;
    QCPAxis* left = bar.BarGraph->yAxis;
    // 0 is refused and leaves the bar axis at 0..2000; 500 entered with Return sets 0..500.
    bar.SpinEdit1->setText(QStringLiteral("0"));
    bar.Button1Click(&bar);
    EXPECT_EQ(left->range(), QCPRange(0, 2000));
    bar.SpinEdit1->setText(QStringLiteral("500"));
    QTest::keyClick(bar.SpinEdit1, Qt::Key_Return);
    EXPECT_EQ(left->range(), QCPRange(0, 500));

    // Neither counts nor LTAs streamed: the hint shows at activation; the scope's too.
    ASSERT_FALSE(StreamSetupForm->CSActive() || StreamSetupForm->LTAActive());
    ASSERT_TRUE(WindowSetRig::activate(&bar));
    EXPECT_FALSE(bar.InfoLabel->isHidden());
    ASSERT_TRUE(WindowSetRig::activate(ScopeForm));
    EXPECT_FALSE(ScopeForm->InfoLabel->isHidden());

    // "Bar Graph" on the scope's panel: the scope makes way for the bar graph.
    ScopeForm->BarGraphButton->click();
    EXPECT_FALSE(ScopeForm->isVisible());
    EXPECT_TRUE(bar.isVisible());
}
