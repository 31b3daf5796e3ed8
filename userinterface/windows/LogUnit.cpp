// The data log set-up window: creation.
#include "windows/LogUnit.h"

#include "WindowPlacement.h"

TLogForm* LogForm = nullptr;

TLogForm::TLogForm()
    : QWidget(nullptr)
{
    setupUi(this);
    CentreOnScreen(this);
}

TLogForm::~TLogForm()
{
}

void TLogForm::FormCreate(QObject*)
{
}
