// The device address dialog: creation.
#include "windows/AddressUnit.h"

TAddressDialog* AddressDialog = nullptr;

TAddressDialog::TAddressDialog()
    : QDialog(nullptr)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
}

TAddressDialog::~TAddressDialog()
{
}

void TAddressDialog::FormCreate(QObject*)
{
}
