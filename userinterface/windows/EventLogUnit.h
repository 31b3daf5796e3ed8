// The event choice window of the data log: which chip events start a log row.
#pragma once

#include "ui_EventLogUnit.h"

#include <QDialog>

// One instance, EventLogForm, from start-up to exit; shown and hidden, never recreated. Nothing shows it
// and nothing reads its flags; it keeps at least one box ticked when closed.
// A parentless dialog that belongs to the main window on the desktop (no taskbar button of its own). GUI thread only.
class TEventLogForm : public QDialog, public Ui::TEventLogForm {
    Q_OBJECT
public:
    TEventLogForm();
    ~TEventLogForm() override;

    void FormCreate(QObject* Sender);
    void ProxEventCheckClick(QObject* Sender);
    // False, after the warning, while no box is ticked.
    bool FormCloseQuery(QObject* Sender);

    bool ProxEvent = true;
    bool TouchEvent = true;
    bool RFEvent = true;

protected:
    void done(int result) override;
};

extern TEventLogForm* EventLogForm;
