// The main window's hot keys: F1 to F5, Shift+S, Shift+M or Shift with the keypad's *, and both Shift keys.
#include "MainUnit.h"

#include "HotKeys.h"
#include "windows/BarUnit.h"
#include "windows/MouseUnit.h"
#include "windows/ScopeUnit.h"
#include "windows/XYDrawUnit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// True when the focused widget takes typed text: a line edit, either text edit or a spin box. With
// no focus widget the casts give null and the result is false. The result reaches the hot-key
// rules as textFocus.
bool textFieldHasFocus()
{
    const QWidget* focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit*>(focus) != nullptr || qobject_cast<const QTextEdit*>(focus) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(focus) != nullptr || qobject_cast<const QAbstractSpinBox*>(focus) != nullptr;
}

} // namespace

void TZRC774MainForm::InstallHotKeys()
{
    // Every event the filter sees goes to ApplicationEvents1Message with its receiver.
    ApplicationEvents1 = new ApplicationEventFilter(this, [this](QObject* Receiver, QEvent* Event) {
        ApplicationEvents1Message(Receiver, Event);
    });
}

void TZRC774MainForm::ApplicationEvents1Message(QObject*, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    // Losing activation clears the Shift pair, so a later single Shift press is not taken as the
    // second of two.
    if (type == QEvent::WindowDeactivate || type == QEvent::ApplicationDeactivate) {
        // The Shift keys may be released where we cannot see it.
        FShiftPair.Reset();
        return;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return;
    const auto& key = static_cast<const QKeyEvent&>(*Event);
    // Take runs on every press and release before the closing and modal checks, so the pair
    // follows the Shift keys even while a dialog is open. Only its result is dropped there.
    const bool bothShifts = FShiftPair.Take(key);
    if (FClosing || QApplication::activeModalWidget() != nullptr)
        return;
    // A press does only one thing: with both Shift keys down it toggles the engineering panel.
    // Every other action fires on a key's release.
    if (type == QEvent::KeyPress) {
        if (bothShifts)
            ToggleEngineeringCategory();
        return;
    }
    // A snapshot of the window's state, so the choice of action depends on the key and these five
    // values alone.
    HotKeyState state;
    state.firmwareValid = FValidFirmware;
    state.startEnabled = StartButton->isEnabled();
    state.pauseEnabled = PauseButton->isEnabled();
    state.textFocus = textFieldHasFocus();
    state.mouseFormShowing = MouseForm != nullptr && MouseForm->isVisible();
    switch (HotKeyForRelease(key, state)) {
    case HotKeyAction::None: break;
    case HotKeyAction::StartStop: StartButtonClick(StartButton); break;
    case HotKeyAction::Pause: PauseButtonClick(PauseButton); break;
    case HotKeyAction::ToggleScope:
        if (!CloseIfShowing(ScopeForm))
            ScopeButtonClick(ScopeButton);
        break;
    case HotKeyAction::ToggleBar:
        if (!CloseIfShowing(BarForm))
            BarButtonClick(BarButton);
        break;
    case HotKeyAction::ToggleXY:
        // The XY window is only opened when it exists, and it is then raised and activated so it
        // comes to the front.
        if (!CloseIfShowing(XYDrawForm) && XYDrawForm != nullptr) {
            XYDrawButtonClick(XYDrawButton);
            XYDrawForm->raise();
            XYDrawForm->activateWindow();
        }
        break;
    case HotKeyAction::SidePanel: SpeedButton1Click(SpeedButton1); break;
    case HotKeyAction::MouseControl: ToggleMouseControl(); break;
    }
}

// Returns true only when a shown, non-minimized window was closed. For a hidden or minimized
// window it returns false, so the toggle's show path brings that window back.
bool TZRC774MainForm::CloseIfShowing(QWidget* Window)
{
    if (Window == nullptr || !Window->isVisible() || Window->isMinimized())
        return false;
    Window->close();
    return true;
}

void TZRC774MainForm::ToggleEngineeringCategory()
{
    if (EngineeringCategoryPanel->isHidden()) {
        EngineeringCategoryPanel->show();
        CategoryPanelGroup2->ensureWidgetVisible(EngineeringCategoryPanel);
        MessageBox->KvrAddItem(QStringLiteral("Engineering Enabled"), TKvrItemType::aInfo);
        // FFirmwareCheck stays off while the engineering panel shows and comes back on when it is
        // hidden.
        FFirmwareCheck = false;
    } else {
        EngineeringCategoryPanel->hide();
        MessageBox->KvrAddItem(QStringLiteral("Engineering Disabled"), TKvrItemType::aInfo);
        FFirmwareCheck = true;
    }
}
