// The main window's answer to a change of the connected dongles: the dongle list is shown again.
#include "MainUnit.h"

void TZRC774MainForm::KelvraDevList1DeviceChange(TKelvraDevList*, bool)
{
    DevListBox->KvrClear();
    FCTSetup = false;
    FPD69 = false;
    const TUBData& devices = KelvraDevList1->HidDevices();
    if (devices.Count == 0) {
        if (!FUpdating)
            MessageBox->KvrAddItem(QStringLiteral("No compatible device(s) connected!"), TKvrItemType::aError);
    } else {
        // Selection, firmware check and the dongle's controls follow here, before the names are listed.
        QStringList names;
        for (const std::string& name : devices.Name)
            names << QString::fromStdString(name);
        DevListBox->KvrAddStrings(names, TKvrItemType::aInfo);
        DevListBox->KvrSetItemIndex(0);
    }
    if (MessagesCategory->collapsed())
        MessagesCategory->Expand();
}
