// The device address dialog: the chip's 7-bit I2C address that the dongle uses.
#pragma once

#include "ui_AddressUnit.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>

class QShowEvent;

// The address a text names: hexadecimal digits (blanks around them allowed) worth $00 to $7F; nothing for
// any other text, an empty one included.
std::optional<std::uint8_t> DeviceAddressValue(const QString& Text);

// One instance, AddressDialog, from start-up to exit; shown modally and hidden, never recreated.
// A parentless dialog that belongs to the main window on the desktop (no taskbar button of its own). GUI thread only.
class TAddressDialog : public QDialog, public Ui::TAddressDialog {
    Q_OBJECT
public:
    TAddressDialog();
    ~TAddressDialog() override;

    void FormCreate(QObject* Sender);
    // The dialog shows: Adress takes the edit's text.
    void FormActivate(QObject* Sender);
    // Typing into the edit: backspace and the hexadecimal digits pass, any other character is dropped.
    void AddressEditKeyPress(QObject* Sender, QChar& Key);
    // Either button: the dialog closes only with an address of $00 to $7F in the edit. Otherwise the edit
    // takes Adress again, "Invalid address entered!" is shown and the dialog stays open.
    void FormCloseQuery(QObject* Sender, bool& CanClose);

    // The edit's text when the dialog was shown.
    QString Adress;

    void done(int Result) override;

protected:
    void showEvent(QShowEvent* Event) override;
};

extern TAddressDialog* AddressDialog;
