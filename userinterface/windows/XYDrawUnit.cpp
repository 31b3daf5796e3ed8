// The XY drawing window: creation, placement in the window settings file.
#include "windows/XYDrawUnit.h"

#include <QEvent>

TXYDrawForm* XYDrawForm = nullptr;

TXYDrawForm::TXYDrawForm()
    : QWidget(nullptr)
{
    setupUi(this);
    setMinimumSize(200, 200);
    CentreOnScreen(this);
}

TXYDrawForm::~TXYDrawForm()
{
    FormDestroy(this);
}

void TXYDrawForm::FormCreate(QObject*)
{
}

void TXYDrawForm::FormActivate(QObject*)
{
    FPlacement.Activate(this);
}

void TXYDrawForm::FormDestroy(QObject*)
{
    FPlacement.Destroy(this);
}

void TXYDrawForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}
