// Gesture timers on a clock that a test moves on, so tap and double-tap windows pass without waiting.
#pragma once

#include "MouseGestures.h"

#include <memory>
#include <vector>

// Makes the gesture timers and runs them: advance(ms) fires every timer that falls due, in time order,
// as the event loop would. Outlives the timers it made. Single-threaded.
class FakeGestureTimers {
public:
    GestureTimerFactory factory();
    void advance(int ms);
    long long now() const { return m_now; }

private:
    struct Timer;
    class Handle;
    std::vector<std::shared_ptr<Timer>> m_timers;
    long long m_now = 0;
};
