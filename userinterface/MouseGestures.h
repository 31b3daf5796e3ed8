// Mouse control: the touch gesture machine, the pointer mover and the remote keys, sending synthesised input.
#pragma once

#include "FrameDecoder.h"
#include "SnapSuppression.h"

#include <cstdint>
#include <functional>
#include <memory>

// A gesture timer (tap, double tap, stay). start() enables it; enabling a running timer does not restart
// its count. While enabled it calls its handler each time its interval runs out. GUI thread only.
class GestureTimer {
public:
    virtual ~GestureTimer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Makes a timer of IntervalMs milliseconds that calls OnTimeout.
using GestureTimerFactory =
    std::function<std::unique_ptr<GestureTimer>(int IntervalMs, std::function<void()> OnTimeout)>;

// The program's timers, on the Qt event loop.
GestureTimerFactory QtGestureTimers();

// The XY drawing window's orientation boxes and its Pre-Snap Buffer value, as the gestures read them.
struct MouseOrientation {
    bool SwopXY = false;
    bool FlipX = false;
    bool FlipY = false;
    int PreSnap = 5;
};

// What the pointer mover scales with: the trackpad's Tx and Rx counts and the primary screen's size.
struct MouseScreen {
    int TrackTxs = 1;
    int TrackRxs = 1;
    int Width = 0;
    int Height = 0;
};

struct MousePoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const MousePoint&) const = default;
};

// Mouse control's state and rules, owned by the main window as Mouse; GUI thread only. The frame handler
// runs GestureStep and MouseControlMove for every frame while FMouseCtrl, the display update RemoteKeys.
// Everything goes out through the process-wide input sink (dropped when none is set). A left or right
// button sent down is remembered until it is sent up, so ReleaseAll can leave none held.
class MouseGestures {
public:
    static constexpr int kTapInterval = 250;
    static constexpr int kTap2Interval = 150;
    static constexpr int kStayInterval = 60;

    explicit MouseGestures(const GestureTimerFactory& Timers = QtGestureTimers());

    // The gesture machine for one decoded frame. Snap: the snap filter, whose history entries 0 and 3 are
    // read and whose entries' counts are cleared on frames without a touch. Decoder: CurXY_IDs and
    // FCurNumTouches after the filter. MaxMultiTouches: the touch maximum the frame was decoded with.
    void GestureStep(bool TouchPresent, SnapSuppression& Snap, const FrameDecoder& Decoder, int MaxMultiTouches,
                     const MouseOrientation& Orientation);
    // The pointer mover for one decoded frame, after the display update.
    void MouseControlMove(const FrameDecoder& Decoder, bool SupressXY, int MaxMultiTouches,
                          const MouseOrientation& Orientation, const MouseScreen& Screen);
    // Arrow keys and Enter from the five key channels of the click table, one key per press.
    void RemoteKeys(const FrameDecoder::ChannelTable<bool>& ClickBools);
    // One wheel event for the swipe distance Current - Start when it has moved far enough from the last.
    void SwipeScroll(bool Invert, int Current, int Start);
    // Browser forward or back at the end of a sideways swipe.
    void SwipeBrowserNavigate(bool Invert, int Current, int Start);

    void TapTimerTimer();
    void Tap2TimerTimer();
    void StayTimerTimer();

    // A snap (click) was released: the tap window ends without a click.
    void ClickReleased();
    // Mouse control stops, the stream stops or pauses, or the dongle goes: a held button is sent up, the
    // timers stop and no gesture is left half done.
    void ReleaseAll();
    bool ButtonHeld() const { return LeftHeld || RightHeld; }

    // ---- Switching ----
    bool FMouseCtrl = false;
    bool FMouseSupWasActive = false;

    // ---- Gesture state ----
    bool FTap = false;
    bool FWasTap = false;
    bool FRTap = false;
    bool FSwipeTap = false;
    bool FSTap = false;
    bool FSTapSend = false;
    bool FDTapInv = false;
    std::int32_t FTapID = -1;
    std::int32_t FCurTapX = 0, FCurTapY = 0;
    std::int32_t FTapX = 0, FTapY = 0;
    std::int32_t FSwipeX = 0, FSwipeY = 0;
    bool FSwipeUpDown = false;
    std::int32_t FSwipeDeltaX = 0;
    std::int32_t FTapDeltaX = 0, FTapDeltaY = 0;

    // ---- Pointer mover ----
    std::int32_t FFirstDownID = -1;
    MousePoint FCurMousePos, FPrevMousePos, FDeltaMousePos;
    double FMouseBeta = 0.2;
    std::int32_t FMouseDiv = 3;

    // ---- Remote keys: sent for the current press ----
    bool FUp = false, FDown = false, FLeft = false, FRight = false, FCentre = false;

    std::unique_ptr<GestureTimer> TapTimer;  // 250 ms tap window
    std::unique_ptr<GestureTimer> Tap2Timer; // 150 ms double-tap and drag window
    std::unique_ptr<GestureTimer> StayTimer; // 60 ms: the pointer rests after each touch-down

private:
    enum class MoveButton { None, LeftDown, LeftUp };
    // The pointer step of the touch with this ID.
    void MovePointer(const FrameDecoder& Decoder, int ID, const MouseOrientation& Orientation,
                     const MouseScreen& Screen);
    void NavigateAtLift(const MouseOrientation& Orientation, SnapSuppression& Snap);
    void SendMove(int Dx, int Dy, MoveButton Button);
    void SendButton(int Which, bool Down);
    void ClearHistoryCounts(SnapSuppression& Snap, int From, int PreSnap);
    bool LeftHeld = false;
    bool RightHeld = false;
};
