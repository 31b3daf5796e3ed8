// The colour wheel demo window: creation.
#include "windows/RGBUnit.h"

#include "WindowPlacement.h"

TRGBForm* RGBForm = nullptr;

TRGBForm::TRGBForm()
    : QWidget(nullptr)
{
    setupUi(this);
    setFixedSize(size());
    CentreOnScreen(this);
}

TRGBForm::~TRGBForm()
{
}

void TRGBForm::FormCreate(QObject*)
{
}
