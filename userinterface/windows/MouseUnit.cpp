// The mouse control window: creation.
#include "windows/MouseUnit.h"

#include "WindowPlacement.h"

TMouseForm* MouseForm = nullptr;

TMouseForm::TMouseForm()
    : QWidget(nullptr)
{
    setupUi(this);
    CentreOnScreen(this);
}

TMouseForm::~TMouseForm()
{
}

void TMouseForm::FormCreate(QObject*)
{
}
