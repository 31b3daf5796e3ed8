// The program's hot keys: which action a key stands for, the two-Shift press, and the application-wide filter
// that sees every key event.
#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

enum class HotKeyAction { None, StartStop, Pause, ToggleScope, ToggleBar, ToggleXY, SidePanel, MouseControl };

// What the hot keys depend on at the moment a key is released.
struct HotKeyState {
    bool firmwareValid = false;  // the dongle's firmware passed its check
    bool startEnabled = false;   // the Start button can be pressed
    bool pauseEnabled = false;   // the Pause button can be pressed
    bool modalOpen = false;      // a modal dialog is open
    bool textFocus = false;      // a text field has the keyboard focus
    bool mouseFormShowing = false;
};

// The action of a released key. Auto-repeat and a open modal dialog give none; the Shift keys with S and M
// (or the keypad's *) need Shift held and no text field in focus.
HotKeyAction HotKeyForRelease(const QKeyEvent& Key, const HotKeyState& State);

// Follows the left and right Shift keys by their key symbols. Plain data; GUI thread.
class ShiftPair {
public:
    // Takes a key press or release; true for the press (not a repeat) that makes both Shift keys down.
    bool Take(const QKeyEvent& Key);
    // Forgets both keys (a release may have gone to another program).
    void Reset() { m_left = m_right = false; }

private:
    bool m_left = false;
    bool m_right = false;
};

// Shows every event the application delivers to its windows, and every deactivation of a window or of the
// application, to a handler before delivery; never consumes one. Owned by the main window; GUI thread only.
class ApplicationEventFilter : public QObject {
    Q_OBJECT
public:
    ApplicationEventFilter(QObject* owner, std::function<void(QObject*, QEvent*)> handler);
    ~ApplicationEventFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QObject*, QEvent*)> m_handler;
};
