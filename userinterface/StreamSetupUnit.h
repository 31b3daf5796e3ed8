// The streaming set-up window: the user's choice of streamed data, shown modally from the main window.
#pragma once

#include "ui_StreamSetupUnit.h"

#include <QDialog>

// One instance, StreamSetupForm, from start-up to exit; shown modally, never recreated. A parentless dialog
// that belongs to the main window on the desktop (no taskbar button of its own). GUI thread only.
class TStreamSetupForm : public QDialog, public Ui::TStreamSetupForm {
    Q_OBJECT
public:
    TStreamSetupForm();
    ~TStreamSetupForm() override;

    void FormCreate(QObject* Sender);
};

extern TStreamSetupForm* StreamSetupForm;
