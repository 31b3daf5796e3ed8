// The mouse control window: switches the trackpad-driven PC pointer on and off and sets its options.
#pragma once

#include "ui_MouseUnit.h"

#include <QWidget>

// One instance, MouseForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. Its "Enabled" box is the one switch of
// mouse control (the main window's button, Shift + M and the stream's end all go through it); its XY
// option boxes mirror the XY drawing window's, which the gestures read. GUI thread only.
class TMouseForm : public QWidget, public Ui::TMouseForm {
    Q_OBJECT
public:
    TMouseForm();
    ~TMouseForm() override;

    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormClose(QObject* Sender);
    void CheckBox2Click(QObject* Sender);
    void FlipXCheckBoxClick(QObject* Sender);
    void FlipYCheckBoxClick(QObject* Sender);
    void SwopXYCheckBoxClick(QObject* Sender);
    void Button1Click(QObject* Sender);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

extern TMouseForm* MouseForm;
