// The device address dialog: the chip's 7-bit I2C address that the dongle uses.
#pragma once

#include "ui_AddressUnit.h"

#include <QDialog>

// One instance, AddressDialog, from start-up to exit; shown and hidden, never recreated.
// A parentless dialog that belongs to the main window on the desktop (no taskbar button of its own). GUI thread only.
class TAddressDialog : public QDialog, public Ui::TAddressDialog {
    Q_OBJECT
public:
    TAddressDialog();
    ~TAddressDialog() override;

    void FormCreate(QObject* Sender);
};

extern TAddressDialog* AddressDialog;
