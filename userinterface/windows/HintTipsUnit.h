// The hints window: pages through the usage tips.
#pragma once

#include "ui_HintTipsUnit.h"

#include <QDialog>

// One instance, HintTipsForm, from start-up to exit; shown and hidden, never recreated.
// A parentless dialog that belongs to the main window on the desktop (no taskbar button of its own). GUI thread only.
class THintTipsForm : public QDialog, public Ui::THintTipsForm {
    Q_OBJECT
public:
    THintTipsForm();
    ~THintTipsForm() override;

    void FormCreate(QObject* Sender);
};

extern THintTipsForm* HintTipsForm;
