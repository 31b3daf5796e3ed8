// Frame, display and timer steps of windows and operations not built yet: each does nothing until they are.
#include "MainUnit.h"

void TZRC774MainForm::Demo12KeyUpdateKeys()
{
}

bool TZRC774MainForm::ColourWheelStep()
{
    return true;
}

void TZRC774MainForm::LoadWheelButtons(int, int)
{
}
