// The program's hot keys and the application-wide event filter.
#include "HotKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Key symbols of the left and right Shift keys on the X window system.
constexpr quint32 kShiftLeft = 0xFFE1;
constexpr quint32 kShiftRight = 0xFFE2;

} // namespace

HotKeyAction HotKeyForRelease(const QKeyEvent& Key, const HotKeyState& State)
{
    if (Key.isAutoRepeat() || State.modalOpen)
        return HotKeyAction::None;
    const bool shift = (Key.modifiers() & Qt::ShiftModifier) != 0;
    switch (Key.key()) {
    case Qt::Key_F1: return State.firmwareValid && State.startEnabled ? HotKeyAction::StartStop : HotKeyAction::None;
    case Qt::Key_F2: return State.pauseEnabled ? HotKeyAction::Pause : HotKeyAction::None;
    case Qt::Key_F3: return HotKeyAction::ToggleScope;
    case Qt::Key_F4: return HotKeyAction::ToggleBar;
    case Qt::Key_F5: return HotKeyAction::ToggleXY;
    case Qt::Key_S: return shift && !State.textFocus ? HotKeyAction::SidePanel : HotKeyAction::None;
    case Qt::Key_M:
        return shift && !State.textFocus && State.mouseFormShowing ? HotKeyAction::MouseControl : HotKeyAction::None;
    case Qt::Key_Asterisk:
        return shift && (Key.modifiers() & Qt::KeypadModifier) != 0 && !State.textFocus && State.mouseFormShowing
                   ? HotKeyAction::MouseControl
                   : HotKeyAction::None;
    default: return HotKeyAction::None;
    }
}

bool ShiftPair::Take(const QKeyEvent& Key)
{
    const quint32 symbol = Key.nativeVirtualKey();
    if (symbol != kShiftLeft && symbol != kShiftRight) {
        // A key pressed with no Shift held: any Shift we think is down was released elsewhere.
        if ((Key.modifiers() & Qt::ShiftModifier) == 0)
            Reset();
        return false;
    }
    bool& self = symbol == kShiftLeft ? m_left : m_right;
    const bool other = symbol == kShiftLeft ? m_right : m_left;
    if (Key.type() == QEvent::KeyRelease) {
        if (!Key.isAutoRepeat())
            self = false;
        return false;
    }
    if (Key.type() != QEvent::KeyPress)
        return false;
    const bool wasDown = self;
    self = true;
    return other && !wasDown && !Key.isAutoRepeat();
}

ApplicationEventFilter::ApplicationEventFilter(QObject* owner, std::function<void(QObject*, QEvent*)> handler)
    : QObject(owner), m_handler(std::move(handler))
{
    QCoreApplication::instance()->installEventFilter(this);
}

ApplicationEventFilter::~ApplicationEventFilter()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool ApplicationEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Input reaches a window first and its widgets after; taking it at the window sees each key once. A
    // deactivation goes to the widgets or to the application instead, so it is passed on wherever it goes.
    const QEvent::Type type = event->type();
    const bool deactivation = type == QEvent::WindowDeactivate || type == QEvent::ApplicationDeactivate;
    if ((watched->isWindowType() || deactivation) && m_handler)
        m_handler(watched, event);
    return false;
}
