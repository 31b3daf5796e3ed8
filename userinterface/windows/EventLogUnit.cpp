// The event choice window of the data log: its three flags and the check made before it closes.
#include "windows/EventLogUnit.h"

#include "platform/DialogService.h"

TEventLogForm* EventLogForm = nullptr;

TEventLogForm::TEventLogForm()
    : QDialog(nullptr)
{
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    for (QCheckBox* box : {ProxEventCheck, TouchEventCheck, RFEventCheck})
        connect(box, &QCheckBox::toggled, this, [this, box] { ProxEventCheckClick(box); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

TEventLogForm::~TEventLogForm()
{
}

void TEventLogForm::FormCreate(QObject*)
{
    ProxEvent = true;
    TouchEvent = true;
    RFEvent = true;
}

void TEventLogForm::ProxEventCheckClick(QObject*)
{
    ProxEvent = ProxEventCheck->isChecked();
    TouchEvent = TouchEventCheck->isChecked();
    RFEvent = RFEventCheck->isChecked();
}

bool TEventLogForm::FormCloseQuery(QObject*)
{
    if (ProxEventCheck->isChecked() || TouchEventCheck->isChecked() || RFEventCheck->isChecked())
        return true;
    dialogService().messageBox(this, DialogService::Kind::Warning, windowTitle(),
                               QStringLiteral("Select at least one event!"), DialogService::Ok);
    return false;
}

void TEventLogForm::done(int result)
{
    // Every way of closing a dialog ends here.
    if (FormCloseQuery(this))
        QDialog::done(result);
}
