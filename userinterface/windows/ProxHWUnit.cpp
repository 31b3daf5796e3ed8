// The proximity hardware dialog: creation.
#include "windows/ProxHWUnit.h"

TProxHWDialog* ProxHWDialog = nullptr;

TProxHWDialog::TProxHWDialog()
    : QDialog(nullptr)
{
    setupUi(this);
}

TProxHWDialog::~TProxHWDialog()
{
}

void TProxHWDialog::FormCreate(QObject*)
{
}
