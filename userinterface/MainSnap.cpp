// The main window's snap suppression step of the frame handler.
#include "MainUnit.h"

bool TZRC774MainForm::SnapSuppressionStep(const FrameDecodeResult&)
{
    // The touch maximum the frame was decoded with, so the filter maps IDs as the decoder did.
    return SnapFilter.Step(Decoder, FFrameSnapshot.MaxMultiTouches);
}
