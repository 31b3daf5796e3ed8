// The main window's reaction to the lines of its message list.
#include "MainUnit.h"

void TZRC774MainForm::MessageBoxInfoItem(QObject*)
{
    SetMessagesPanelColor(0xD5FFD5);
}

void TZRC774MainForm::MessageBoxErrorItem(QObject*)
{
    SetMessagesPanelColor(0x0000FF);
    if (MessagesCategory->collapsed())
        MessagesCategory->Expand();
}
