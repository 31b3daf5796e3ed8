// The proximity hardware dialog: the chip's proximity hardware settings, written on every change.
#pragma once

#include "ui_ProxHWUnit.h"

#include <QDialog>

// One instance, ProxHWDialog, from start-up to exit; shown and hidden, never recreated.
// A parentless dialog that belongs to the main window on the desktop (no taskbar button of its own). GUI thread only.
class TProxHWDialog : public QDialog, public Ui::TProxHWDialog {
    Q_OBJECT
public:
    TProxHWDialog();
    ~TProxHWDialog() override;

    void FormCreate(QObject* Sender);
};

extern TProxHWDialog* ProxHWDialog;
