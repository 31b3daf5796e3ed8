// Small hooks on a widget's events that the desktop's controls have as events of their own: a key-press
// handler of a line edit, the click of a label, and upper-case text.
#pragma once

#include <QObject>
#include <QValidator>

#include <functional>

class QLineEdit;
class QWidget;

// Every character typed into the edit goes to KeyPress first; one it sets to null is dropped. Keys that type
// no character (arrows, Delete, shortcuts such as paste) pass untouched, so pasted text must be checked where
// it is used. Owned by the edit; GUI thread only.
class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QLineEdit* Edit, std::function<void(QChar& Key)> KeyPress);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::function<void(QChar& Key)> FKeyPress;
};

// Calls Click when the left mouse button is released over the widget. Owned by the widget; GUI thread only.
class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* Widget, std::function<void()> Click);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* FWidget;
    std::function<void()> FClick;
};

// Shows whatever is typed or pasted in upper case; refuses nothing. Owned by its edit; GUI thread only.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& Input, int& Pos) const override;
};
