// A spin edit whose text may be anything the user types, empty included; its value is read from the text.
#pragma once

#include <QAbstractSpinBox>

// The arrows step the value by Increment within MinValue..MaxValue (both 0: no limits). The value of a text
// that is not an integer is MinValue; a typed value outside the limits stays as typed until the value is
// set. Emits valueTextChanged on every change of the text, by the user or by code, and returnPressed on
// the Enter key. A widget of the GUI thread, owned by its parent.
class TextSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int increment READ increment WRITE setIncrement)
    Q_PROPERTY(int value READ value WRITE setValue)
public:
    explicit TextSpinEdit(QWidget* parent = nullptr);

    int minValue() const { return m_min; }
    void setMinValue(int value) { m_min = value; }
    int maxValue() const { return m_max; }
    void setMaxValue(int value) { m_max = value; }
    int increment() const { return m_increment; }
    void setIncrement(int value) { m_increment = value; }
    bool limited() const { return m_min != 0 || m_max != 0; }

    int value() const;
    // Puts value into the limits first.
    void setValue(int value);
    void setText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    void valueTextChanged(const QString& text);
    void returnPressed();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_min = 0;
    int m_max = 0;
    int m_increment = 1;
};
