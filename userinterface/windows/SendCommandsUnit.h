// The command trace window: lists every report sent to the dongle while it is open.
#pragma once

#include "WindowPlacement.h"
#include "ui_SendCommandsUnit.h"

#include <QDialog>

// One instance, SendCommands, from start-up to exit; shown and hidden, never recreated.
// A parentless dialog that belongs to the main window on the desktop (no taskbar button of its own). GUI thread only.
class TSendCommands : public QDialog, public Ui::TSendCommands {
    Q_OBJECT
public:
    TSendCommands();
    ~TSendCommands() override;

    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // The placement in the window settings file.
    const FormPlacement& Placement() const { return FPlacement; }

protected:
    void changeEvent(QEvent* event) override;

private:
    FormPlacement FPlacement{QStringLiteral("SendComForm"), true, false};
};

extern TSendCommands* SendCommands;
