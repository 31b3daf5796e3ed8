// The desktop's mouse settings (pointer speed), opened from the mouse control window.
#pragma once

// Starts the first mouse settings program of the known desktops that is on the search path, without a
// shell; false when none is there or it could not be started. GUI thread only.
bool OpenMouseSettings();
