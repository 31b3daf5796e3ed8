// The bar graph window: creation, placement in the window settings file.
#include "windows/BarUnit.h"

#include "devicelink/KelvraDesktop.h"

#include <QEvent>

TBarForm* BarForm = nullptr;

TBarForm::TBarForm()
    : QWidget(nullptr)
{
    setupUi(this);
    setMinimumSize(690, 426);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBGR(0xB9B9B9));
    setPalette(p);
    setAutoFillBackground(true);
    CentreOnScreen(this);
}

TBarForm::~TBarForm()
{
    FormDestroy(this);
}

void TBarForm::FormCreate(QObject*)
{
}

void TBarForm::FormActivate(QObject*)
{
    FPlacement.Activate(this);
}

void TBarForm::FormDestroy(QObject*)
{
    FPlacement.Destroy(this);
}

void TBarForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}
