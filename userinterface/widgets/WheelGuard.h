// The mouse wheel over spin boxes and lists: they take it only while they have the keyboard focus.
#pragma once

#include <QObject>

// A spin box or list writes the chip at every change of its value, so a wheel turned to scroll a panel must
// not turn the ones that pass under the pointer. This application-wide event filter lets such a control
// take the wheel only while it has the keyboard focus; otherwise the wheel goes on to the panel around it,
// which scrolls. No wheel gives such a control the focus (a click or the Tab key does). Install one before
// the windows are created; it covers every window, those made later included. GUI thread only.
class WheelGuard : public QObject {
public:
    WheelGuard();
    ~WheelGuard() override;
    WheelGuard(const WheelGuard&) = delete;
    WheelGuard& operator=(const WheelGuard&) = delete;

    // The controls the rule covers: spin boxes and lists.
    static bool Guards(const QObject* Object);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
