// The mouse control window with the main window and the simulated chip: switching with the snap filter,
// no way to send input, every path that must leave no button held, the pointer going round with the
// circling touch, the key channels, the mirrored XY boxes and the mouse speed button.
#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "support/ChipRig.h"
#include "support/FakeGestureTimers.h"
#include "support/QtPrinters.h"
#include "support/RecordingInputSink.h"
#include "windows/MouseUnit.h"
#include "windows/XYDrawUnit.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kLap = 96;

const QString kNoDisplay =
    QStringLiteral("Mouse Control is not available: pointer and keys can only be sent to an X display");

// Streaming, with the mouse control window opened by its button.
struct MouseRig {
    RecordingInputSink sink;
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;

    explicit MouseRig(bool start = true)
    {
        if (start) {
            main.StartButtonClick(main.StartButton);
            EXPECT_TRUE(main.FIsStreaming);
        }
        main.MouseCtrlButtonClick(main.MouseCtrlButton);
        chip.takeLines();
    }

    // The gestures' timers on a test clock, so the frames and the tap windows keep a fixed pace.
    void fakeTimers(FakeGestureTimers& timers)
    {
        MouseGestures& m = main.Mouse;
        const GestureTimerFactory make = timers.factory();
        m.TapTimer = make(MouseGestures::kTapInterval, [&m] { m.TapTimerTimer(); });
        m.Tap2Timer = make(MouseGestures::kTap2Interval, [&m] { m.Tap2TimerTimer(); });
        m.StayTimer = make(MouseGestures::kStayInterval, [&m] { m.StayTimerTimer(); });
    }
};

// A sink with no display behind it.
class NoDisplaySink : public RecordingInputSink {
public:
    bool available() const override { return false; }
};

} // namespace

// On: the filter goes on with a Pre-Snap Buffer of 5, and the XY window's box stays as the user left it;
// off: the filter follows the box again. A filter the user had on stays on, with the user's buffer.
TEST(MouseControlWindow, SwitchingTakesTheSnapFilterAlong)
{
    for (bool userFilter : {false, true}) {
        SCOPED_TRACE(userFilter ? "filter already on" : "filter off");
        MouseRig rig;
        TXYDrawForm& xy = *XYDrawForm;
        EXPECT_TRUE(MouseForm->isVisible());
        EXPECT_EQ(xy.PreSnapSpin->text(), QStringLiteral("5"));
        EXPECT_EQ(rig.main.SnapFilter.PRE_SNAP_SUP, 5);
        if (userFilter) {
            xy.PreSnapSpin->setText(QStringLiteral("12"));
            xy.SnapSupEnCheck->setChecked(true);
        }

        MouseForm->CheckBox2->setChecked(true);
        EXPECT_TRUE(rig.main.MouseCtrl());
        EXPECT_TRUE(MouseForm->CheckBox2->font().bold());
        EXPECT_TRUE(rig.main.SupActive());
        EXPECT_EQ(xy.SnapSupEnCheck->isChecked(), userFilter);
        const int pre = userFilter ? 12 : 5;
        EXPECT_EQ(rig.main.SnapFilter.PRE_SNAP_SUP, pre);
        EXPECT_EQ(xy.PreSnapSpin->value(), pre);

        MouseForm->CheckBox2->setChecked(false);
        EXPECT_FALSE(rig.main.MouseCtrl());
        EXPECT_FALSE(MouseForm->CheckBox2->font().bold());
        EXPECT_EQ(rig.main.SupActive(), userFilter);
        EXPECT_EQ(xy.SnapSupEnCheck->isChecked(), userFilter);
        EXPECT_EQ(rig.main.SnapFilter.PRE_SNAP_SUP, pre);
        EXPECT_TRUE(rig.chip.takeLines().isEmpty());
    }
}

// With the chip's click function off, every control write unticks the XY window's filter box. Mouse
// control's filter stays on through them all, so a tap still clicks; once mouse control ends, the filter
// follows the box.
TEST(MouseControlWindow, ControlWritesLeaveItsFilterOn)
{
    FakeGestureTimers timers;
    MouseRig rig;
    rig.fakeTimers(timers);
    TZRC774MainForm& m = rig.main;
    QCheckBox* box = XYDrawForm->SnapSupEnCheck;
    m.ClickENCheckBox->setChecked(true);
    box->setChecked(true);
    MouseForm->CheckBox2->setChecked(true);
    ASSERT_TRUE(m.SupActive());
    rig.chip.takeLines();

    const struct {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"click function off", [&m] { m.ClickENCheckBox->setChecked(false); }},
        {"Reseed", [&m] { m.ReseedButtonClick(m.ReseedButton); }},
        {"PM Reseed", [&m] { m.PMReseedButtonClick(m.PMReseedButton); }},
        {"Ack Reset", [&m] { m.AckResetButtonClick(m.AckResetButton); }},
        {"a control box", [&m] { m.ProxEventCheckBox->toggle(); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        w.write();
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(box->isEnabled());
        EXPECT_TRUE(m.SupActive());
    }
    EXPECT_EQ(rig.chip.takeLines(), QStringList(std::size(writes), QStringLiteral("Command sent successfully")));

    // A tap through the chip, after the frames the filter blanks when it starts: touch for five frames,
    // then lift; the click comes when the tap window ends.
    sim::TouchScript tap;
    tap.loop = false;
    tap.frames.resize(25);
    for (std::size_t k = 20; k < tap.frames.size(); ++k)
        tap.frames[k].touches = {sim::Touch{1, 1000, 1500, 100}};
    rig.chip.chip->setScript(tap);
    rig.sink.events.clear();
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_TRUE(rig.chip.streamFrames(1));
        timers.advance(10);
    }
    std::vector<RecordingInputSink::Event> buttons;
    std::copy_if(rig.sink.events.begin(), rig.sink.events.end(), std::back_inserter(buttons),
                 [](const auto& e) { return e.kind == RecordingInputSink::Kind::Button; });
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_TRUE(buttons[0].which == 0 && buttons[0].down);
    EXPECT_TRUE(buttons[1].which == 0 && !buttons[1].down);

    MouseForm->CheckBox2->setChecked(false);
    EXPECT_FALSE(m.SupActive());
}

// Without a display to send to, mouse control says so and stays off, and the filter is left alone.
TEST(MouseControlWindow, WithoutADisplayItStaysOff)
{
    MouseRig rig;
    {
        NoDisplaySink noDisplay;
        MouseForm->CheckBox2->setChecked(true);
    }
    EXPECT_FALSE(MouseForm->CheckBox2->isChecked());
    EXPECT_FALSE(rig.main.MouseCtrl());
    EXPECT_FALSE(rig.main.SupActive());
    EXPECT_EQ(rig.chip.takeLines(), QStringList{kNoDisplay});

    setInputSink(nullptr);
    MouseForm->CheckBox2->setChecked(true);
    setInputSink(&rig.sink);
    EXPECT_FALSE(rig.main.MouseCtrl());
    EXPECT_EQ(rig.chip.takeLines(), QStringList{kNoDisplay});
}

// Switching off, Shift + M, closing the window, pausing, stopping, powering off, unplugging: a held
// button goes up and no tap timer is left running.
struct EndCase {
    const char* name;
    std::function<void(MouseRig&)> action;
    bool stillOn;
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class MouseControlEnd : public testing::TestWithParam<EndCase> {};

INSTANTIATE_TEST_SUITE_P(
    MouseControlWindow, MouseControlEnd,
    testing::Values(EndCase{"unticked", [](MouseRig&) { MouseForm->CheckBox2->setChecked(false); }, false},
                    EndCase{"ShiftM", [](MouseRig& r) { r.main.ToggleMouseControl(); }, false},
                    EndCase{"closed", [](MouseRig&) { MouseForm->close(); }, false},
                    EndCase{"paused", [](MouseRig& r) { r.main.PauseButtonClick(r.main.PauseButton); }, true},
                    EndCase{"stopped", [](MouseRig& r) { r.main.StartButtonClick(r.main.StartButton); }, false},
                    EndCase{"poweredOff", [](MouseRig& r) { r.main.PowerButtonClick(r.main.PowerButton); }, true},
                    EndCase{"unplugged",
                            [](MouseRig& r) {
                                r.chip.rig.dongle->unplug();
                                ASSERT_TRUE(WindowSetRig::waitFor([&] { return r.main.DevListBox->Count() == 0; }));
                            },
                            false}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_P(MouseControlEnd, LeavesNoButtonHeld)
{
    const EndCase& c = GetParam();
    MouseRig rig;
    MouseForm->CheckBox2->setChecked(true);
    ASSERT_TRUE(rig.main.MouseCtrl());
    MouseGestures& m = rig.main.Mouse;
    // A drag under way and a tap window open.
    m.FSTap = true;
    m.Tap2TimerTimer();
    m.TapTimer->start();
    m.StayTimer->start();
    ASSERT_TRUE(m.ButtonHeld());
    rig.sink.events.clear();

    c.action(rig);
    ASSERT_EQ(rig.sink.events.size(), 1u);
    EXPECT_EQ(rig.sink.events[0].kind, RecordingInputSink::Kind::Button);
    EXPECT_EQ(rig.sink.events[0].which, 0);
    EXPECT_FALSE(rig.sink.events[0].down);
    EXPECT_FALSE(m.ButtonHeld());
    EXPECT_FALSE(m.TapTimer->isActive());
    EXPECT_FALSE(m.Tap2Timer->isActive());
    EXPECT_FALSE(m.StayTimer->isActive());
    EXPECT_EQ(rig.main.MouseCtrl(), c.stillOn);
    EXPECT_EQ(MouseForm->CheckBox2->isChecked(), c.stillOn);
}

// The simulator's circling touch with mouse control on: the pointer goes round a closed path, then rests
// while the finger hovers; no button or key is sent.
TEST(MouseControlWindow, CirclingTouchMovesThePointerRound)
{
    FakeGestureTimers timers;
    MouseRig rig;
    rig.chip.chip->setScript(sim::circlingTouchScript(kLap));
    rig.fakeTimers(timers);
    MouseForm->CheckBox2->setChecked(true);
    rig.sink.events.clear();

    // One lap, 10 ms a frame; the finger touches for seven eighths of it and hovers for the rest.
    std::vector<QPoint> path{{0, 0}};
    for (int frame = 0; frame < kLap; ++frame) {
        ASSERT_TRUE(rig.chip.streamFrames(1));
        timers.advance(10);
        QPoint p = path.back();
        for (const auto& e : rig.sink.events) {
            ASSERT_EQ(e.kind, RecordingInputSink::Kind::MoveBy);
            p += QPoint(e.x, e.y);
        }
        rig.sink.events.clear();
        path.push_back(p);
    }
    int left = 0, right = 0, top = 0, bottom = 0;
    for (const QPoint& p : path) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // The turn the pointer makes around the middle of what it covered, in whole degrees.
    const QPointF middle((left + right) / 2.0, (top + bottom) / 2.0);
    double turned = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const QPointF a = QPointF(path[i - 1]) - middle;
        const QPointF b = QPointF(path[i]) - middle;
        double d = std::atan2(b.y(), b.x()) - std::atan2(a.y(), a.x());
        if (d > std::numbers::pi)
            d -= 2 * std::numbers::pi;
        if (d < -std::numbers::pi)
            d += 2 * std::numbers::pi;
        turned += d;
    }
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_GT(right - left, screen.width() / 5);
    EXPECT_GT(bottom - top, screen.height() / 5);
    EXPECT_GT(std::abs(turned) * 180 / std::numbers::pi, 240.0);
    // The hover: the pointer rests.
    EXPECT_EQ(path[kLap * 7 / 8 + 6], path.back());
}

// Key channel (2, 2) held for 50 frames sends Enter once, only while "Remote Keys" is ticked.
TEST(MouseControlWindow, RemoteKeysFollowTheirBox)
{
    RecordingInputSink sink;
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    sim::TouchScript script;
    script.generator = [](std::uint64_t, const sim::ChipGeometry&) {
        sim::FrameContent f;
        f.snap[2][2] = true;
        return f;
    };
    chip.chip->setScript(script);
    StreamSetupForm->DoClick = true;
    main.StartButtonClick(main.StartButton);
    ASSERT_TRUE(main.FIsStreaming);
    main.MouseCtrlButtonClick(main.MouseCtrlButton);
    MouseForm->CheckBox2->setChecked(true);
    sink.events.clear();

    ASSERT_TRUE(chip.streamFrames(10));
    EXPECT_TRUE(sink.events.empty());
    MouseForm->RemoteCheck->setChecked(true);
    ASSERT_TRUE(chip.streamFrames(50));
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0], RecordingInputSink::key(VK_RETURN, true));
    EXPECT_EQ(sink.events[1], RecordingInputSink::key(VK_RETURN, false));
}

// The window's XY boxes take the XY window's ticks when it shows, and tick the XY window's when clicked.
TEST(MouseControlWindow, XYBoxesMirrorTheXYWindow)
{
    MouseRig rig(false);
    MouseForm->close();
    XYDrawForm->FlipXCheckBox->setChecked(true);
    XYDrawForm->SwopXYCheckBox->setChecked(true);
    rig.main.MouseCtrlButtonClick(rig.main.MouseCtrlButton);
    EXPECT_TRUE(MouseForm->FlipXCheckBox->isChecked());
    EXPECT_FALSE(MouseForm->FlipYCheckBox->isChecked());
    EXPECT_TRUE(MouseForm->SwopXYCheckBox->isChecked());

    MouseForm->FlipYCheckBox->click();
    MouseForm->FlipXCheckBox->click();
    EXPECT_TRUE(XYDrawForm->FlipYCheckBox->isChecked());
    EXPECT_FALSE(XYDrawForm->FlipXCheckBox->isChecked());
    EXPECT_TRUE(XYDrawForm->SwopXYCheckBox->isChecked());
}

// With no mouse settings program to be found, the button says so.
TEST(MouseControlWindow, MouseSpeedWithoutASettingsProgramWarns)
{
    MouseRig rig(false);
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    MouseForm->Button1->click();
    qputenv("PATH", path);
    ASSERT_EQ(rig.chip.rig.dialogs.records.size(), 1u);
    EXPECT_EQ(rig.chip.rig.dialogs.records[0].text,
              QStringLiteral("No mouse settings program was found on this computer."));
}

// The wrapped warnings leave the boxes their full height: nothing is squeezed over its neighbour.
TEST(MouseControlWindow, ItsControlsGetTheirHeight)
{
    MouseRig rig(false);
    QCoreApplication::processEvents();
    for (QWidget* w : std::initializer_list<QWidget*>{MouseForm->CheckBox2, MouseForm->RemoteCheck,
                                                      MouseForm->Button1, MouseForm->FlipYCheckBox,
                                                      MouseForm->FlipXCheckBox, MouseForm->SwopXYCheckBox}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_GE(w->height(), w->sizeHint().height());
    }
    for (QLabel* l : {MouseForm->Label1, MouseForm->Label2})
        EXPECT_GE(l->height(), l->heightForWidth(l->width()));
}
