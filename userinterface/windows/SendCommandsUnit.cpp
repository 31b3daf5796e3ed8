// The command trace window: creation, placement in the window settings file.
#include "windows/SendCommandsUnit.h"

#include "devicelink/KelvraDesktop.h"

#include <QEvent>

TSendCommands* SendCommands = nullptr;

TSendCommands::TSendCommands()
    : QDialog(nullptr)
{
    setupUi(this);
    setMinimumSize(300, 200);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBGR(0xCECECE));
    setPalette(p);
    setAutoFillBackground(true);
}

TSendCommands::~TSendCommands()
{
    FormDestroy(this);
}

void TSendCommands::FormCreate(QObject*)
{
}

void TSendCommands::FormActivate(QObject*)
{
    FPlacement.Activate(this);
}

void TSendCommands::FormDestroy(QObject*)
{
    FPlacement.Destroy(this);
}

void TSendCommands::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}
