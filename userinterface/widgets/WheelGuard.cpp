// The wheel rule for spin boxes and lists.
#include "widgets/WheelGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace {

// Spin boxes and lists take the focus from the wheel by default (Qt::WheelFocus): keep click and Tab only.
void KeepWheelFocusOff(QWidget* Control)
{
    if ((Control->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        Control->setFocusPolicy(Qt::StrongFocus);
}

bool HasKeyboardFocus(const QWidget* Control)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == Control || Control->isAncestorOf(focus));
}

} // namespace

WheelGuard::WheelGuard()
{
    // Controls polished before the filter was there.
    for (QWidget* widget : QApplication::allWidgets())
        if (Guards(widget))
            KeepWheelFocusOff(widget);
    QCoreApplication::instance()->installEventFilter(this);
}

WheelGuard::~WheelGuard()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool WheelGuard::Guards(const QObject* Object)
{
    return qobject_cast<const QAbstractSpinBox*>(Object) != nullptr || qobject_cast<const QComboBox*>(Object) != nullptr;
}

bool WheelGuard::eventFilter(QObject* Watched, QEvent* Event)
{
    // Every event of the application passes here: the cheap test first.
    const QEvent::Type type = Event->type();
    if ((type != QEvent::Polish && type != QEvent::Wheel) || !Guards(Watched))
        return false;
    auto* control = static_cast<QWidget*>(Watched);
    switch (type) {
    case QEvent::Polish:
        KeepWheelFocusOff(control);
        break;
    case QEvent::Wheel:
        if (!HasKeyboardFocus(control)) {
            // Taken from the control but left unaccepted: the application hands it on to the parents.
            Event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
