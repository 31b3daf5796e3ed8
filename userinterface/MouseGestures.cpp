// Mouse control's gesture machine, pointer mover, wheel and browser keys from swipes, and the remote keys.
#include "MouseGestures.h"

#include "XYDrawing.h"
#include "devicelink/InputSink.h"
#include "devicelink/KelvraDesktop.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

class QtGestureTimer : public GestureTimer {
public:
    QtGestureTimer(int IntervalMs, std::function<void()> OnTimeout)
    {
        m_timer.setInterval(IntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(OnTimeout));
    }
    void start() override
    {
        if (!m_timer.isActive())
            m_timer.start();
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// Coordinates from here up are no touch position.
constexpr std::int32_t kFarCoordinate = 20000;

int TouchLimit(int MaxMultiTouches)
{
    return std::clamp(MaxMultiTouches, 0, FrameDecoder::kTouchRecords);
}

bool ValidID(int ID, int MaxMultiTouches)
{
    return ID >= 1 && ID <= TouchLimit(MaxMultiTouches);
}

// The first record of a history entry that is a touch, -1 when none is.
std::int32_t FirstTouchID(const TSnapHistoryEntry& Entry, int MaxMultiTouches)
{
    for (int i = 0; i < TouchLimit(MaxMultiTouches); ++i) {
        const std::int32_t id = Entry.IDs[static_cast<std::size_t>(i)];
        if (ValidID(id, MaxMultiTouches))
            return id;
    }
    return -1;
}

int HistoryInUse(int PreSnap)
{
    return std::clamp(PreSnap, 1, SnapSuppression::kHistory);
}

// Flipped coordinate along an axis of n channels; fewer than one channel counts as one.
std::int32_t Flipped(std::int32_t Value, int Channels)
{
    return (std::max(Channels, 1) - 1) * 256 - Value;
}

std::int32_t RoundToInt(double Value)
{
    return static_cast<std::int32_t>(std::nearbyint(Value));
}

} // namespace

GestureTimerFactory QtGestureTimers()
{
    return [](int IntervalMs, std::function<void()> OnTimeout) -> std::unique_ptr<GestureTimer> {
        return std::make_unique<QtGestureTimer>(IntervalMs, std::move(OnTimeout));
    };
}

MouseGestures::MouseGestures(const GestureTimerFactory& Timers)
    : TapTimer(Timers(kTapInterval, [this] { TapTimerTimer(); }))
    , Tap2Timer(Timers(kTap2Interval, [this] { Tap2TimerTimer(); }))
    , StayTimer(Timers(kStayInterval, [this] { StayTimerTimer(); }))
{
}

void MouseGestures::GestureStep(bool TouchPresent, SnapSuppression& Snap, const FrameDecoder& Decoder,
                                int MaxMultiTouches, const MouseOrientation& Orientation)
{
    const TSnapHistoryEntry& entry0 = Snap.FSupBuf[0];
    const TSnapHistoryEntry& entry3 = Snap.FSupBuf[3];
    const int count = Decoder.FCurNumTouches;
    const bool hasTouch = TouchPresent || ValidID(Decoder.CurXY_IDs[0], MaxMultiTouches);

    if (hasTouch) {
        // Only a touch of this frame is followed: an ID that is no touch, or a touch that this frame no
        // longer carries, has no point to read. A hover point or an ignored record may come before the touch.
        if (FTapID == -1)
            FTapID = FirstTouchID(entry0, MaxMultiTouches);
        const bool followed = ValidID(FTapID, MaxMultiTouches) &&
                              entry0.XY[static_cast<std::size_t>(FTapID)].ID == FTapID;
        if (followed) {
            FCurTapX = entry0.XY[static_cast<std::size_t>(FTapID)].X;
            FCurTapY = entry0.XY[static_cast<std::size_t>(FTapID)].Y;
        }
        const bool onPad = followed && FCurTapX < kFarCoordinate && FCurTapY < kFarCoordinate;

        if (!FTap && onPad) {
            // Touch-down.
            FTap = true;
            StayTimer->start();
            if (TapTimer->isActive()) {
                if (FWasTap && (std::abs(FCurTapX - FTapX) > 200 || std::abs(FCurTapY - FTapY) > 200))
                    FDTapInv = true;
                if (FRTap) {
                    FRTap = false;
                } else {
                    TapTimer->stop();
                    Tap2Timer->start();
                    FSTap = true;
                }
            } else if (count == 2 && ValidID(entry0.IDs[0], MaxMultiTouches) &&
                       ValidID(entry0.IDs[1], MaxMultiTouches)) {
                FRTap = true;
                FSwipeTap = true;
                FPrevMousePos = {-1, -1};
                // Both fingers came down together: the swipe is measured from here.
                FSwipeX = FCurTapX;
                FSwipeY = FCurTapY;
                FSwipeDeltaX = 0;
            } else {
                FTapX = FSwipeX = FCurTapX;
                FTapY = FSwipeY = FCurTapY;
                FSwipeDeltaX = FTapDeltaX = FTapDeltaY = 0;
                FSwipeTap = false;
                TapTimer->start();
            }
            return;
        }

        // Finger held.
        if (onPad) {
            FTapDeltaX = std::max(FTapDeltaX, std::abs(FTapX - FCurTapX));
            FTapDeltaY = std::max(FTapDeltaY, std::abs(FTapY - FCurTapY));
        }
        if (count == 2 && ValidID(entry3.IDs[0], MaxMultiTouches) && ValidID(entry3.IDs[1], MaxMultiTouches)) {
            FPrevMousePos = {-1, -1};
            const int alongX = std::abs(FCurTapX - FSwipeX);
            const int alongY = std::abs(FCurTapY - FSwipeY);
            FSwipeUpDown = Orientation.SwopXY ? alongX >= alongY : alongY >= alongX;
            if (FSwipeUpDown) {
                if (Orientation.SwopXY)
                    SwipeScroll(Orientation.FlipX, FCurTapX, FSwipeX);
                else
                    SwipeScroll(Orientation.FlipY, FCurTapY, FSwipeY);
            }
            FRTap = true;
            FSwipeTap = true;
        } else if (count == 1 && FSwipeTap) {
            FSwipeTap = false;
        }
        return;
    }

    // Without a touch the next touch-down picks its finger afresh.
    FTapID = -1;
    // Lift.
    if (FTap) {
        FTap = false;
        if (TapTimer->isActive()) {
            FWasTap = true;
            if (FTapDeltaX < 100 && FTapDeltaY < 100 && FRTap) {
                SendButton(1, true);
                SendButton(1, false);
                FSwipeTap = false;
                FWasTap = false;
            } else if (FSwipeTap) {
                NavigateAtLift(Orientation, Snap);
            }
        } else if (Tap2Timer->isActive()) {
            Tap2Timer->stop();
            FSTap = false;
            if (!FDTapInv) {
                for (int i = 0; i < 2; ++i) {
                    SendButton(0, true);
                    SendButton(0, false);
                }
            }
            FDTapInv = false;
            FWasTap = false;
        } else if (FSTap) {
            // A drag ends. Nothing of the tap before it may click afterwards.
            SendButton(0, false);
            FSTap = false;
            FWasTap = false;
        }
    }
    // The snap filter's history forgets the lifted touches.
    ClearHistoryCounts(Snap, 0, Orientation.PreSnap);
    // A two-finger swipe still open ends now; only a sideways one navigates, an up/down one does not.
    if (FSwipeTap)
        NavigateAtLift(Orientation, Snap);
}

void MouseGestures::NavigateAtLift(const MouseOrientation& Orientation, SnapSuppression& Snap)
{
    FRTap = false;
    FSwipeTap = false;
    if (!FSwipeUpDown) {
        if (Orientation.SwopXY)
            SwipeBrowserNavigate(Orientation.FlipY, FCurTapY, FSwipeY);
        else
            SwipeBrowserNavigate(Orientation.FlipX, FCurTapX, FSwipeX);
    }
    ClearHistoryCounts(Snap, 1, Orientation.PreSnap);
}

void MouseGestures::ClearHistoryCounts(SnapSuppression& Snap, int From, int PreSnap)
{
    for (int k = From; k < HistoryInUse(PreSnap); ++k) {
        Snap.FSupBuf[static_cast<std::size_t>(k)].Count = 0;
        Snap.FSupBuf[static_cast<std::size_t>(k)].TouchPresent = false;
    }
}

void MouseGestures::SwipeScroll(bool Invert, int Current, int Start)
{
    const int d = Current - Start;
    const int distance = std::abs(d - FSwipeDeltaX);
    int amount = 0;
    if (distance > 400)
        amount = 1440;
    else if (distance > 200)
        amount = 960;
    else if (distance > 100)
        amount = 360;
    else if (distance > 50)
        amount = 120;
    else
        return;
    if (d > FSwipeDeltaX)
        amount = -amount;
    if (Invert)
        amount = -amount;
    if (InputSink* sink = inputSink())
        sink->wheel(amount / 120);
    FSwipeDeltaX = d;
}

void MouseGestures::SwipeBrowserNavigate(bool Invert, int Current, int Start)
{
    if (FSwipeUpDown || Current == Start)
        return;
    const bool forward = (Current > Start) != Invert;
    SendKeyStroke(forward ? VK_BROWSER_FORWARD : VK_BROWSER_BACK, TShiftState(), false);
}

void MouseGestures::MouseControlMove(const FrameDecoder& Decoder, bool SupressXY, int MaxMultiTouches,
                                     const MouseOrientation& Orientation, const MouseScreen& Screen)
{
    const int count = Decoder.FCurNumTouches;
    // The pointer stays put while the snap filter hides the touches, during a swipe or a click, and while it
    // rests after a touch-down; the next move starts afresh.
    if (!FMouseCtrl || SupressXY || FSwipeTap || StayTimer->isActive() || count == 0 || Decoder.FClick) {
        FFirstDownID = -1;
        FPrevMousePos = {-1, -1};
        return;
    }
    // The first finger down steers the pointer; once only one finger is left, that one steers.
    const int slotCount = std::min(count, static_cast<int>(Decoder.CurXY_IDs.size()));
    for (int i = 0; i < slotCount; ++i) {
        const int id = Decoder.CurXY_IDs[static_cast<std::size_t>(i)];
        if (ValidID(id, MaxMultiTouches)) {
            if (FFirstDownID == -1)
                FFirstDownID = id;
            if (count == 1 && id != FFirstDownID)
                FFirstDownID = id;
            if (id == FFirstDownID)
                MovePointer(Decoder, id, Orientation, Screen);
        } else if (count == 1) {
            FPrevMousePos = {-1, -1};
        }
    }
}

void MouseGestures::MovePointer(const FrameDecoder& Decoder, int ID, const MouseOrientation& Orientation,
                                const MouseScreen& Screen)
{
    // The touch's position, turned and flipped as the pad is mounted.
    const TXYInfoRec& touch = Decoder.FXYInfo[static_cast<std::size_t>(ID)];
    std::int32_t x = Orientation.SwopXY ? touch.Y : touch.X;
    std::int32_t y = Orientation.SwopXY ? touch.X : touch.Y;
    const int nx = Orientation.SwopXY ? Screen.TrackTxs : Screen.TrackRxs;
    const int ny = Orientation.SwopXY ? Screen.TrackRxs : Screen.TrackTxs;
    if (Orientation.FlipX)
        x = Flipped(x, nx);
    if (Orientation.FlipY)
        y = Flipped(y, ny);
    // Trackpad units to screen pixels.
    x = RoundToInt(static_cast<double>(x) * Screen.Width / TrackSpan(nx));
    y = RoundToInt(static_cast<double>(y) * Screen.Height / TrackSpan(ny));

    if (FPrevMousePos.X == -1 || FPrevMousePos.Y == -1) {
        // The first point of a move only sets where the pointer starts from.
        FCurMousePos = FPrevMousePos = {x, y};
        return;
    }
    // A smoothed move: fast strokes follow closely, slow ones are damped and scaled down.
    FCurMousePos = {x, y};
    FDeltaMousePos = {FCurMousePos.X - FPrevMousePos.X, FCurMousePos.Y - FPrevMousePos.Y};
    const int adx = std::abs(FDeltaMousePos.X);
    const int ady = std::abs(FDeltaMousePos.Y);
    if (adx > 20 || ady > 20) {
        FMouseBeta = 0.99;
        FMouseDiv = 2;
    } else if (adx > 3 || ady > 3) {
        FMouseBeta = 0.8;
        FMouseDiv = 3;
    } else {
        FMouseBeta = 0.1;
        FMouseDiv = 10;
    }
    FCurMousePos.X = RoundToInt(FCurMousePos.X * FMouseBeta + (1 - FMouseBeta) * FPrevMousePos.X);
    FCurMousePos.Y = RoundToInt(FCurMousePos.Y * FMouseBeta + (1 - FMouseBeta) * FPrevMousePos.Y);
    const int dx = FCurMousePos.X / FMouseDiv - FPrevMousePos.X / FMouseDiv;
    const int dy = FCurMousePos.Y / FMouseDiv - FPrevMousePos.Y / FMouseDiv;
    if ((dx != 0 || dy != 0) && std::abs(dx) < 300 && std::abs(dy) < 300) {
        FCurMousePos.X += dx;
        FCurMousePos.Y += dy;
        MoveButton button = MoveButton::None;
        if (FSTap && !FSTapSend && !FDTapInv) {
            button = MoveButton::LeftDown;
            FSTapSend = true;
        } else if (FSTapSend && !FSTap) {
            button = MoveButton::LeftUp;
            FSTapSend = false;
        }
        SendMove(dx, dy, button);
        SendMove(dx, dy, button);
    }
    FPrevMousePos = FCurMousePos;
}

void MouseGestures::RemoteKeys(const FrameDecoder::ChannelTable<bool>& ClickBools)
{
    struct KeyChannel {
        int Tx, Rx;
        std::uint16_t Key;
        bool MouseGestures::*Sent;
    };
    static constexpr KeyChannel channels[] = {
        {0, 2, VK_UP, &MouseGestures::FUp},       {3, 2, VK_DOWN, &MouseGestures::FDown},
        {2, 4, VK_LEFT, &MouseGestures::FLeft},   {2, 0, VK_RIGHT, &MouseGestures::FRight},
        {2, 2, VK_RETURN, &MouseGestures::FCentre},
    };
    for (const KeyChannel& c : channels) {
        const bool pressed = ClickBools[static_cast<std::size_t>(c.Tx)][static_cast<std::size_t>(c.Rx)];
        bool& sent = this->*c.Sent;
        if (pressed && !sent) {
            SendKeyStroke(c.Key, TShiftState(), false);
            sent = true;
        } else if (!pressed && sent) {
            sent = false;
        }
    }
}

void MouseGestures::TapTimerTimer()
{
    TapTimer->stop();
    FRTap = false;
    FTapX = 0;
    FTapY = 0;
    if (FWasTap) {
        FWasTap = false;
        if (FTapDeltaX < 100 && FTapDeltaY < 100) {
            SendButton(0, true);
            SendButton(0, false);
        }
    }
}

void MouseGestures::Tap2TimerTimer()
{
    Tap2Timer->stop();
    FWasTap = false;
    if (FSTap && !FDTapInv) {
        SendButton(0, true); // the drag begins: the button stays down until the lift
    } else if (FDTapInv) {
        // A second touch too far away is an ordinary touch: the pointer mover must not press the button
        // for it, and the next double tap is judged afresh.
        FDTapInv = false;
        FSTap = false;
    }
}

void MouseGestures::StayTimerTimer()
{
    StayTimer->stop();
}

void MouseGestures::ClickReleased()
{
    TapTimer->stop();
    // The tap window ends without its timer: a tap pending in it must not click at the next touch's.
    FWasTap = false;
    FRTap = false;
    FTapX = 0;
    FTapY = 0;
}

void MouseGestures::ReleaseAll()
{
    TapTimer->stop();
    Tap2Timer->stop();
    StayTimer->stop();
    if (LeftHeld)
        SendButton(0, false);
    if (RightHeld)
        SendButton(1, false);
    FTap = FWasTap = FRTap = FSwipeTap = FSTap = FSTapSend = FDTapInv = false;
    FTapID = -1;
    FFirstDownID = -1;
    FPrevMousePos = {-1, -1};
}

void MouseGestures::SendMove(int Dx, int Dy, MoveButton Button)
{
    if (InputSink* sink = inputSink())
        sink->moveBy(Dx, Dy);
    if (Button == MoveButton::LeftDown)
        SendButton(0, true);
    else if (Button == MoveButton::LeftUp)
        SendButton(0, false);
}

void MouseGestures::SendButton(int Which, bool Down)
{
    bool& held = Which == 0 ? LeftHeld : RightHeld;
    // A button is never pressed twice nor let go when it is up, so one release always frees it.
    if (held == Down)
        return;
    held = Down;
    if (InputSink* sink = inputSink())
        sink->button(Which, Down);
}
