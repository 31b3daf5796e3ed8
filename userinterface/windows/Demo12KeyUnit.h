// The 12-key demo window: a telephone keypad worked by a trackpad board with twelve key areas.
#pragma once

#include "ui_Demo12KeyUnit.h"

#include <QWidget>

// One instance, Demo12KeyForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. GUI thread only.
class TDemo12KeyForm : public QWidget, public Ui::TDemo12KeyForm {
    Q_OBJECT
public:
    TDemo12KeyForm();
    ~TDemo12KeyForm() override;

    void FormCreate(QObject* Sender);
};

extern TDemo12KeyForm* Demo12KeyForm;
