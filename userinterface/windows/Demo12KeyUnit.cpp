// The 12-key demo window: creation.
#include "windows/Demo12KeyUnit.h"

#include "WindowPlacement.h"

TDemo12KeyForm* Demo12KeyForm = nullptr;

TDemo12KeyForm::TDemo12KeyForm()
    : QWidget(nullptr)
{
    setupUi(this);
    setFixedSize(size());
    CentreOnScreen(this);
}

TDemo12KeyForm::~TDemo12KeyForm()
{
}

void TDemo12KeyForm::FormCreate(QObject*)
{
}
