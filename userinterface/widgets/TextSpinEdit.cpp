// The text-holding spin edit.
#include "widgets/TextSpinEdit.h"

#include "platform/IniFile.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <limits>

TextSpinEdit::TextSpinEdit(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    // The text is the value: no correction when the focus leaves, whatever was typed.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    // setText writes the line edit directly, so every text change, typed or set by code, reaches
    // valueTextChanged.
    connect(lineEdit(), &QLineEdit::textChanged, this, &TextSpinEdit::valueTextChanged);
    lineEdit()->setText(QStringLiteral("0"));
}

int TextSpinEdit::value() const
{
    // Any text that textToInt gives no number for, the empty one included, reads as m_min, which
    // is 0 when no limits are set.
    return textToInt(text()).value_or(m_min);
}

void TextSpinEdit::setValue(int value)
{
    // Clamped only when limits are set; with both limits 0, any int is kept as given.
    if (limited())
        value = std::clamp(value, m_min, m_max);
    setText(QString::number(value));
}

void TextSpinEdit::setText(const QString& text)
{
    lineEdit()->setText(text);
}

void TextSpinEdit::stepBy(int steps)
{
    // The sum is computed in long long so that a large increment or step count cannot overflow
    // int; e.g. INT_MAX - 1 plus 5 steps of 1 clamps to INT_MAX before setValue applies the
    // limits.
    const long long next = static_cast<long long>(value()) + static_cast<long long>(steps) * m_increment;
    setValue(static_cast<int>(std::clamp<long long>(next, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max())));
    // With the text selected after a step, the next typed number replaces it.
    lineEdit()->selectAll();
}

QValidator::State TextSpinEdit::validate(QString&, int&) const
{
    // Every text is accepted, so the base class never rejects or corrects what is typed.
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled TextSpinEdit::stepEnabled() const
{
    if (!limited())
        return StepUpEnabled | StepDownEnabled;
    StepEnabled e = StepNone;
    const int v = value();
    // Each arrow is enabled only while the value has room that way; a typed 150 with a maximum of
    // 100 disables up and leaves down enabled.
    if (v < m_max)
        e |= StepUpEnabled;
    if (v > m_min)
        e |= StepDownEnabled;
    return e;
}

void TextSpinEdit::keyPressEvent(QKeyEvent* event)
{
    // Enter stops here and never reaches the base class; the bar window's Set Max, for one, acts
    // on returnPressed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit returnPressed();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}
