// The main window's settings-file controls: their wiring, and the pause a load makes between its steps.
#pragma once

#include <functional>

class TZRC774MainForm;

// Connects the "Save / Load Settings" group's controls to their handlers; run once at creation.
void ConnectSettingsFile(TZRC774MainForm& Main);

// A settings load pauses twice (100 ms, 200 ms) for the chip to settle; Pause replaces the real wait (tests
// record the pauses instead of waiting). Null puts the real wait back. GUI thread only.
void SetSettingsLoadPause(std::function<void(int Milliseconds)> Pause);
