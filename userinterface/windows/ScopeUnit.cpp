// The scope window: creation, placement in the window settings file.
#include "windows/ScopeUnit.h"

#include "devicelink/KelvraDesktop.h"

#include <QEvent>

TScopeForm* ScopeForm = nullptr;

TScopeForm::TScopeForm()
    : QWidget(nullptr)
{
    setupUi(this);
    setMinimumSize(620, 200);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBGR(0xB9B9B9));
    setPalette(p);
    setAutoFillBackground(true);
    CentreOnScreen(this);
}

TScopeForm::~TScopeForm()
{
    FormDestroy(this);
}

void TScopeForm::FormCreate(QObject*)
{
}

void TScopeForm::FormActivate(QObject*)
{
    FPlacement.Activate(this);
}

void TScopeForm::FormDestroy(QObject*)
{
    FPlacement.Destroy(this);
}

void TScopeForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}
