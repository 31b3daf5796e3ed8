// The channel set-up window: creation, placement in the window settings file.
#include "windows/ChannelSetupUnit.h"

#include <QEvent>

TChannelSetupForm* ChannelSetupForm = nullptr;

TChannelSetupForm::TChannelSetupForm()
    : QWidget(nullptr)
{
    setupUi(this);
    CentreOnScreen(this);
}

TChannelSetupForm::~TChannelSetupForm()
{
    FormDestroy(this);
}

void TChannelSetupForm::FormCreate(QObject*)
{
}

void TChannelSetupForm::FormActivate(QObject*)
{
    FPlacement.Activate(this);
}

void TChannelSetupForm::FormDestroy(QObject*)
{
    FPlacement.Destroy(this);
}

void TChannelSetupForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}
