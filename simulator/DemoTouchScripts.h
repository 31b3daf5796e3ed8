// Touch scripts for the demo boards: a finger round the colour wheel, taps on the twelve keys.
#pragma once

#include "simulator/SimulatedChip.h"

#include <string>

namespace sim {

// A finger circling the colour wheel once per lap (so the hue goes all the way round), then lifting while a
// wheel button (Tx10, Rx 0, 1, 3, 4 in turn) is touched. Positions follow the trackpad the host set up.
TouchScript wheelDemoTouchScript(int framesPerLap = 240);

// The twelve keys tapped in turn: a finger rests on the key for a while, snaps on its channel, lifts.
TouchScript keypadDemoTouchScript(int framesPerKey = 60);

// The script a name chooses: "wheel", "keypad", anything else the circling touch.
TouchScript touchScriptNamed(const std::string& name);

} // namespace sim
