// The main window's demo pieces that need no declaration in it: the demo buttons' wiring and the display
// update's 12-key and colour wheel steps.
#pragma once

class TZRC774MainForm;

// The demo buttons' pictures and handlers.
void ConnectDemoButtons(TZRC774MainForm& Main);
// The 12-key window's UpdateKeys, when the window exists.
void Demo12KeyUpdateKeys();
// The colour wheel step of one frame: the driving touch onto the wheel window. False ends the display update
// for this frame (the touch lies far outside the wheel).
bool ColourWheelStep(TZRC774MainForm& Main);
