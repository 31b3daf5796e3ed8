// The main window's guard that every chip command of the settings panels and channel operations passes.
#include "MainUnit.h"

bool TZRC774MainForm::CanSendCommand()
{
    if (!FPowerOn) {
        MessageBox->KvrAddItem(QStringLiteral("Device power is off!"), TKvrItemType::aError);
        return false;
    }
    return true;
}
