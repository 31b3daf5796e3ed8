// Tests of the hot keys (through the main window's window, as the window system delivers them) and of the
// sliding side panel with a pointer position of the test's own.
#include "HotKeys.h"
#include "MainUnit.h"
#include "SidePanel.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "windows/BarUnit.h"
#include "windows/ScopeUnit.h"
#include "windows/XYDrawUnit.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr quint32 kShiftLeft = 0xFFE1;
constexpr quint32 kShiftRight = 0xFFE2;

// A key event as the window system hands it to the main window.
void sendKey(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false,
             quint32 symbol = 0)
{
    QKeyEvent event(type, key, mods, 0, symbol, 0, QString(), repeat);
    QCoreApplication::sendEvent(ZRC774MainForm->windowHandle(), &event);
}

void release(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false)
{
    sendKey(QEvent::KeyRelease, key, mods, repeat);
}

QString key(const QKeyEvent& e)
{
    return QStringLiteral("key %1 mods %2 repeat %3").arg(e.key()).arg(e.modifiers().toInt()).arg(e.isAutoRepeat());
}

} // namespace

TEST(HotKeys, ActionOfEachKeyUnderItsConditions)
{
    const HotKeyState none;
    HotKeyState all;
    all.firmwareValid = all.startEnabled = all.pauseEnabled = all.mouseFormShowing = true;
    HotKeyState badFirmware = all;
    badFirmware.firmwareValid = false;
    HotKeyState modal = all;
    modal.modalOpen = true;
    HotKeyState typing = all;
    typing.textFocus = true;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers padShift = Qt::ShiftModifier | Qt::KeypadModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        bool repeat;
        HotKeyState state;
        HotKeyAction action;
    } rows[] = {
        {Qt::Key_F1, {}, false, all, HotKeyAction::StartStop},
        {Qt::Key_F1, {}, false, none, HotKeyAction::None},
        {Qt::Key_F1, {}, false, badFirmware, HotKeyAction::None}, // Start enabled, no dongle accepted
        {Qt::Key_F1, {}, true, all, HotKeyAction::None},
        {Qt::Key_F1, {}, false, modal, HotKeyAction::None},
        {Qt::Key_F2, {}, false, all, HotKeyAction::Pause},
        {Qt::Key_F2, {}, false, none, HotKeyAction::None},
        {Qt::Key_F3, {}, false, none, HotKeyAction::ToggleScope},
        {Qt::Key_F4, shift, false, typing, HotKeyAction::ToggleBar},
        {Qt::Key_F5, {}, false, none, HotKeyAction::ToggleXY},
        {Qt::Key_F5, {}, false, modal, HotKeyAction::None},
        {Qt::Key_S, shift, false, none, HotKeyAction::SidePanel},
        {Qt::Key_S, {}, false, all, HotKeyAction::None},
        {Qt::Key_S, shift, false, typing, HotKeyAction::None},
        {Qt::Key_S, shift, true, all, HotKeyAction::None},
        {Qt::Key_M, shift, false, all, HotKeyAction::MouseControl},
        {Qt::Key_M, shift, false, none, HotKeyAction::None}, // mouse-control window hidden
        {Qt::Key_M, shift, false, typing, HotKeyAction::None},
        {Qt::Key_Asterisk, padShift, false, all, HotKeyAction::MouseControl},
        {Qt::Key_Asterisk, shift, false, all, HotKeyAction::None}, // the * above the 8
        {Qt::Key_Q, shift, false, all, HotKeyAction::None},
    };
    for (const auto& row : rows) {
        const QKeyEvent e(QEvent::KeyRelease, row.key, row.mods, QString(), row.repeat);
        EXPECT_EQ(HotKeyForRelease(e, row.state), row.action) << key(e).toStdString();
    }
}

TEST(HotKeys, BothShiftsToggleOncePerPressOfTheSecond)
{
    ShiftPair pair;
    const auto take = [&pair](QEvent::Type type, quint32 symbol, bool repeat = false) {
        const QKeyEvent e(type, Qt::Key_Shift, Qt::ShiftModifier, 0, symbol, 0, QString(), repeat);
        return pair.Take(e);
    };
    EXPECT_FALSE(take(QEvent::KeyPress, kShiftLeft));
    EXPECT_FALSE(take(QEvent::KeyPress, kShiftLeft, true));
    EXPECT_TRUE(take(QEvent::KeyPress, kShiftRight));
    EXPECT_FALSE(take(QEvent::KeyPress, kShiftRight, true));
    EXPECT_FALSE(take(QEvent::KeyPress, kShiftLeft, true));
    EXPECT_FALSE(take(QEvent::KeyRelease, kShiftRight));
    EXPECT_TRUE(take(QEvent::KeyPress, kShiftRight));
    // A key without Shift held: the Shift keys were released where we could not see it.
    pair.Take(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    EXPECT_FALSE(take(QEvent::KeyPress, kShiftRight));
}

TEST(HotKeys, KeysReachTheirActionsThroughTheWindow)
{
    ChipRig chip;
    TZRC774MainForm& m = *ZRC774MainForm;
    ASSERT_TRUE(WindowSetRig::activate(&m));

    // F1 with Start disabled, and repeated: nothing; then streaming starts.
    m.StartButton->setEnabled(false);
    release(Qt::Key_F1);
    m.StartButton->setEnabled(true);
    release(Qt::Key_F1, {}, true);
    EXPECT_FALSE(m.FIsStreaming);
    release(Qt::Key_F1);
    EXPECT_TRUE(m.FIsStreaming);

    // Nothing while a modal dialog is open.
    {
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        release(Qt::Key_F2);
        release(Qt::Key_F3);
        EXPECT_FALSE(m.FIsPaused);
        EXPECT_FALSE(ScopeForm->isVisible());
    }
    release(Qt::Key_F2);
    EXPECT_TRUE(m.FIsPaused);

    // F3 shows, restores a minimised window and closes a showing one; F5 turns the XY drawing on.
    release(Qt::Key_F3);
    EXPECT_TRUE(ScopeForm->isVisible());
    ScopeForm->showMinimized();
    release(Qt::Key_F3);
    EXPECT_TRUE(ScopeForm->isVisible());
    EXPECT_FALSE(ScopeForm->isMinimized());
    release(Qt::Key_F3);
    EXPECT_FALSE(ScopeForm->isVisible());
    release(Qt::Key_F4);
    EXPECT_TRUE(BarForm->isVisible());
    m.FDoXYDraw = false;
    release(Qt::Key_F5);
    EXPECT_TRUE(XYDrawForm->isVisible());
    EXPECT_TRUE(m.FDoXYDraw);
    ASSERT_TRUE(WindowSetRig::activate(&m));

    // Shift+S: not while typing into an edit; otherwise the panel shuts and opens.
    ASSERT_TRUE(m.FSidePanel->IsOpen());
    auto* edit = new QLineEdit(m.centralWidget());
    edit->show();
    edit->setFocus();
    ASSERT_TRUE(WindowSetRig::waitFor([edit] { return edit->hasFocus(); }));
    release(Qt::Key_S, Qt::ShiftModifier);
    EXPECT_TRUE(m.FSidePanel->IsOpen());
    delete edit;
    release(Qt::Key_S, Qt::ShiftModifier);
    EXPECT_FALSE(m.FSidePanel->IsOpen());
    release(Qt::Key_S);
    EXPECT_FALSE(m.FSidePanel->IsOpen());
    release(Qt::Key_S, Qt::ShiftModifier);
    EXPECT_TRUE(m.FSidePanel->IsOpen());

    // Both Shift keys: the Engineering category, once per press of the second.
    chip.takeLines();
    sendKey(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, false, kShiftLeft);
    sendKey(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, false, kShiftRight);
    sendKey(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, true, kShiftRight);
    EXPECT_FALSE(m.EngineeringCategoryPanel->isHidden());
    EXPECT_FALSE(m.FFirmwareCheck);
    sendKey(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, false, kShiftRight);
    sendKey(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, false, kShiftRight);
    EXPECT_TRUE(m.EngineeringCategoryPanel->isHidden());
    EXPECT_TRUE(m.FFirmwareCheck);
    EXPECT_EQ(chip.takeLines(), (QStringList{"Engineering Enabled", "Engineering Disabled"}));
}

// Left Shift pressed, the program left (the Shift released out of its sight), then right Shift pressed for a
// capital: that is no press of both Shift keys.
TEST(HotKeys, AShiftLeftBehindWhenTheWindowWasLeftTogglesNothing)
{
    const struct {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"another of the program's windows", [] { ASSERT_TRUE(WindowSetRig::activate(ScopeForm)); }},
        {"another program", [] { QApplication::setActiveWindow(nullptr); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ChipRig chip;
        TZRC774MainForm& m = *ZRC774MainForm;
        ASSERT_TRUE(WindowSetRig::activate(&m));
        chip.takeLines();
        sendKey(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, false, kShiftLeft);
        way.leave();
        ASSERT_FALSE(m.isActiveWindow());
        ASSERT_TRUE(WindowSetRig::activate(&m));
        sendKey(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, false, kShiftRight);
        sendKey(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
        EXPECT_TRUE(m.EngineeringCategoryPanel->isHidden());
        EXPECT_TRUE(m.FFirmwareCheck);
        EXPECT_TRUE(chip.takeLines().isEmpty());
    }
}

// With no dongle at start-up the Start button is enabled, but there is no firmware to start with: F1 does
// nothing at all.
TEST(HotKeys, F1WithoutADongleDoesNothing)
{
    WindowSetRig rig(false);
    rig.create();
    TZRC774MainForm& m = *ZRC774MainForm;
    ASSERT_TRUE(WindowSetRig::activate(&m));
    ASSERT_TRUE(m.StartButton->isEnabled());
    const QStringList before = m.MessageBox->Items();
    rig.dialogs.records.clear();
    release(Qt::Key_F1);
    EXPECT_EQ(m.MessageBox->Items(), before);
    EXPECT_TRUE(rig.dialogs.records.empty())
        << (rig.dialogs.records.empty() ? std::string() : rig.dialogs.records.front().text.toStdString());
    EXPECT_FALSE(m.FIsStreaming);
}

TEST(SidePanel, ShutsAfterThePointerLeavesAndOnAClickOnTheGrid)
{
    WindowSetRig rig;
    rig.create();
    TZRC774MainForm& m = *ZRC774MainForm;
    SidePanel& panel = *m.FSidePanel;
    // The pointer just inside the panel's top-left corner, or just left of it, wherever the window is.
    bool onPanel = true;
    bool active = true;
    panel.CursorPos = [&m, &onPanel] { return m.CategoryPanelGroup2->mapToGlobal(QPoint(onPanel ? 0 : -1, 5)); };
    panel.WindowActive = [&active] { return active; };
    m.show();
    ASSERT_TRUE(panel.IsOpen());
    EXPECT_TRUE(m.IsCursorOverControl(m.CategoryPanelGroup2));
    const QRect shown = m.CategoryPanelGroup2->geometry();
    EXPECT_EQ(shown.width(), 375);
    EXPECT_EQ(shown.right() + 1, m.ContainerPanel->geometry().right() + 1);

    // Resting on the panel, or outside it while another window is active: the close is not armed.
    const auto twoTicks = [&panel] {
        QSignalSpy ticks(panel.Timer1, &QTimer::timeout);
        return ticks.wait(1000) && ticks.wait(1000);
    };
    ASSERT_TRUE(twoTicks());
    EXPECT_FALSE(panel.CatCloseTimer->isActive());
    onPanel = false;
    EXPECT_FALSE(m.IsCursorOverControl(m.CategoryPanelGroup2));
    active = false;
    ASSERT_TRUE(twoTicks());
    EXPECT_FALSE(panel.CatCloseTimer->isActive());
    EXPECT_TRUE(panel.IsOpen());

    // Outside with the window active: shut 500 ms after the pointer was first found there.
    active = true;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WindowSetRig::waitFor([&panel] { return !panel.IsOpen(); }));
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_FALSE(panel.Timer1->isActive());
    EXPECT_TRUE(m.OtherCategoryPanel->isHidden());
    EXPECT_TRUE(WindowSetRig::waitFor([&m] { return !m.CategoryPanelGroup2->isVisible(); }));

    // Opened again, it allows 6000 ms; the pointer's return restarts the count.
    m.SpeedButton1->click();
    ASSERT_TRUE(panel.IsOpen());
    EXPECT_FALSE(m.OtherCategoryPanel->isHidden());
    EXPECT_EQ(panel.CatCloseTimer->interval(), 6000);
    ASSERT_TRUE(WindowSetRig::waitFor([&panel] { return panel.CatCloseTimer->isActive(); }));
    onPanel = true;
    ASSERT_TRUE(WindowSetRig::waitFor([&panel] { return !panel.CatCloseTimer->isActive(); }));

    // A click on the grid shuts it at once.
    QTest::mouseClick(m.GridImage, Qt::LeftButton);
    EXPECT_FALSE(panel.IsOpen());
    QTest::mouseClick(m.GridImage, Qt::LeftButton);
    EXPECT_FALSE(panel.IsOpen());
}
