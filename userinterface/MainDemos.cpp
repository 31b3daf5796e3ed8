// The main window's demo steps: the colour wheel's driving touch and buttons, and the 12-key window's feed.
#include "MainUnit.h"

#include "windows/Demo12KeyUnit.h"
#include "windows/RGBUnit.h"
#include "windows/XYDrawUnit.h"

void TZRC774MainForm::Demo12KeyUpdateKeys()
{
    if (Demo12KeyForm != nullptr)
        Demo12KeyForm->UpdateKeys();
}

bool TZRC774MainForm::ColourWheelStep()
{
    if (RGBForm == nullptr)
        return true;
    const bool tapping = Mouse.TapTimer != nullptr && Mouse.TapTimer->isActive();
    if (Decoder.FCurNumTouches == 0 || tapping) {
        Mouse.FFirstDownID = -1;
        RGBForm->PrevPosX = RGBForm->PrevPosY = -1;
        return true;
    }
    const int count = Decoder.FCurNumTouches;
    for (int i = 0; i < count && i < static_cast<int>(Decoder.CurXY_IDs.size()); ++i) {
        const int id = Decoder.CurXY_IDs[static_cast<std::size_t>(i)];
        const WheelEntry entry = ClassifyWheelEntry(Mouse.FFirstDownID, id, count, FFrameSnapshot.MaxMultiTouches);
        if (entry == WheelEntry::Hover)
            RGBForm->PrevPosX = RGBForm->PrevPosY = -1;
        if (entry != WheelEntry::Drive || id >= FrameDecoder::kTouchEntries)
            continue;
        const TXYInfoRec& touch = Decoder.FXYInfo[static_cast<std::size_t>(id)];
        const XYDrawOptions options = XYDrawForm != nullptr ? XYDrawForm->Options() : XYDrawOptions{};
        const HsvWheel* picker = RGBForm->HSVColorPicker1;
        WheelTouchInput in;
        in.ChipX = touch.X;
        in.ChipY = touch.Y;
        in.SwopXY = options.SwopXY;
        in.FlipX = options.FlipX;
        in.FlipY = options.FlipY;
        in.TrackTxs = FTrackTxs;
        in.TrackRxs = FTrackRxs;
        in.Width = picker->width();
        in.Height = picker->height();
        Demos.RGBY = options.SwopXY ? touch.X : touch.Y;
        const std::optional<WheelPickerPoint> point = WheelPointOf(in);
        if (!point)
            return false;
        RGBForm->UpdateRGB(point->X, point->Y, point->RealX, point->RealY);
    }
    return true;
}

void TZRC774MainForm::LoadWheelButtons(int Tx, int Rx)
{
    const int k = WheelButtonIndex(Tx, Rx);
    if (k < 0 || RGBForm == nullptr)
        return;
    const TRecourceStatus state = FResources[static_cast<std::size_t>(Tx)][static_cast<std::size_t>(Rx)];
    if (state != rsNone && state != rsProx && state != rsTouch)
        return;
    TRecourceStatus& acted = Demos.ButtonRes[static_cast<std::size_t>(k)];
    if (acted == state)
        return;
    acted = state;
    const QImage& picture = state == rsNone ? Demos.WheelNone : state == rsProx ? Demos.WheelProx : Demos.WheelTouch;
    RGBForm->ShowButton(k, state, picture);
}
