// The mouse control window: switches the trackpad-driven PC pointer on and off and sets its options.
#pragma once

#include "ui_MouseUnit.h"

#include <QWidget>

// One instance, MouseForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. GUI thread only.
class TMouseForm : public QWidget, public Ui::TMouseForm {
    Q_OBJECT
public:
    TMouseForm();
    ~TMouseForm() override;

    void FormCreate(QObject* Sender);
};

extern TMouseForm* MouseForm;
