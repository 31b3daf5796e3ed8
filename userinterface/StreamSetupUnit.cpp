// The streaming set-up window: creation.
#include "StreamSetupUnit.h"

TStreamSetupForm* StreamSetupForm = nullptr;

TStreamSetupForm::TStreamSetupForm()
    : QDialog(nullptr)
{
    setupUi(this);
    // No title-bar buttons: the window closes through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

TStreamSetupForm::~TStreamSetupForm()
{
}

void TStreamSetupForm::FormCreate(QObject*)
{
}
