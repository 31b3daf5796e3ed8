// Frame, display and timer steps of windows and operations not built yet: each does nothing until they are.
#include "MainUnit.h"

void TZRC774MainForm::GestureStep(bool)
{
}

void TZRC774MainForm::LoadSettingsButtonClick(QObject*)
{
}

void TZRC774MainForm::LogDataRow()
{
}

void TZRC774MainForm::MouseControlMove()
{
}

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

void TZRC774MainForm::RemoteKeys()
{
}

bool TZRC774MainForm::GridDisabledAt(int, int) const
{
    return false;
}

void TZRC774MainForm::ChannelSetupShowPCC()
{
}

void TZRC774MainForm::ToggleMouseControl()
{
}
