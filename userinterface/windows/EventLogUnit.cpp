// The event choice window of the data log: creation.
#include "windows/EventLogUnit.h"

TEventLogForm* EventLogForm = nullptr;

TEventLogForm::TEventLogForm()
    : QDialog(nullptr)
{
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

TEventLogForm::~TEventLogForm()
{
}

void TEventLogForm::FormCreate(QObject*)
{
}
