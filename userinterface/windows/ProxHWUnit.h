// The proximity hardware dialog: the chip's proximity hardware settings, written on every change.
#pragma once

#include "ChipRegisters.h"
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
    // A check box or the radio group changed: the main window writes the whole block.
    void HWConfigButtonClick(QObject* Sender);
    // A list was chosen from: the same write.
    void PassLengthComboBoxChange(QObject* Sender);
    // The thirteen controls as the block builder takes them.
    ProxHardwareChoice Choice() const;
};

extern TProxHWDialog* ProxHWDialog;
