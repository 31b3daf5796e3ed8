// The key-press hook of line edits, the click of a widget and the upper-case display.
#include "widgets/EventHooks.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

KeyPressFilter::KeyPressFilter(QLineEdit* Edit, std::function<void(QChar& Key)> KeyPress)
    : QObject(Edit)
    , FKeyPress(std::move(KeyPress))
{
    Edit->installEventFilter(this);
}

bool KeyPressFilter::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress)
        return QObject::eventFilter(Watched, Event);
    const auto* key = static_cast<QKeyEvent*>(Event);
    const QString text = key->text();
    // Shortcuts (Ctrl+V and the like) and keys that type nothing are the edit's own business.
    if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    QChar typed = text.front();
    // Control keys other than backspace (Enter, Escape, Tab, Delete) edit or leave the field; they type nothing.
    if (typed.category() == QChar::Other_Control && typed != QLatin1Char('\b'))
        return false;
    FKeyPress(typed);
    return typed.isNull();
}

ClickFilter::ClickFilter(QWidget* Widget, std::function<void()> Click)
    : QObject(Widget)
    , FWidget(Widget)
    , FClick(std::move(Click))
{
    Widget->installEventFilter(this);
}

bool ClickFilter::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() == Qt::LeftButton && FWidget->rect().contains(mouse->position().toPoint()))
            FClick();
    }
    return QObject::eventFilter(Watched, Event);
}

QValidator::State UpperCaseValidator::validate(QString& Input, int&) const
{
    Input = Input.toUpper();
    return Acceptable;
}
