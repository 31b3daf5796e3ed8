// The main window's handler of streamed frames.
#include "MainUnit.h"

void TZRC774MainForm::ZRC664Device1Streaming(std::uint16_t, std::uint8_t, const std::uint8_t*)
{
    // Frames are only counted until the decoder is wired in here.
    ++FFramesReceived;
}
