// The colour wheel demo window: a wheel-shaped sensor drives a colour picker and ten buttons.
#pragma once

#include "ui_RGBUnit.h"

#include <QWidget>

// One instance, RGBForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. GUI thread only.
class TRGBForm : public QWidget, public Ui::TRGBForm {
    Q_OBJECT
public:
    TRGBForm();
    ~TRGBForm() override;

    void FormCreate(QObject* Sender);
};

extern TRGBForm* RGBForm;
