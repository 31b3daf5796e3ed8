// Gesture timers on a test's clock.
#include "support/FakeGestureTimers.h"

#include <functional>
#include <utility>

// The state is shared by the Handle and by the fake's list. due is in the fake's milliseconds, and
// now points at the owner's clock.
struct FakeGestureTimers::Timer {
    int interval = 0;
    bool active = false;
    long long due = 0;
    std::function<void()> onTimeout;
    long long* now = nullptr;
};

class FakeGestureTimers::Handle : public GestureTimer {
public:
    explicit Handle(std::shared_ptr<Timer> timer) : m_timer(std::move(timer)) {}
    void start() override
    {
        // Starting an active timer keeps its due time instead of restarting the interval.
        if (m_timer->active)
            return;
        m_timer->active = true;
        // At now 100 with interval 250, the timer falls due at 350.
        m_timer->due = *m_timer->now + m_timer->interval;
    }
    void stop() override { m_timer->active = false; }
    bool isActive() const override { return m_timer->active; }

private:
    std::shared_ptr<Timer> m_timer;
};

GestureTimerFactory FakeGestureTimers::factory()
{
    return [this](int IntervalMs, std::function<void()> OnTimeout) -> std::unique_ptr<GestureTimer> {
        auto timer = std::make_shared<Timer>();
        timer->interval = IntervalMs;
        timer->onTimeout = std::move(OnTimeout);
        // Timers stay in m_timers even after stopping and point at m_now, so the factory's owner
        // must outlive them.
        timer->now = &m_now;
        m_timers.push_back(timer);
        return std::make_unique<Handle>(timer);
    };
}

void FakeGestureTimers::advance(int ms)
{
    const long long end = m_now + ms;
    // Each pass fires the earliest active timer due by end. On equal due times the strict
    // comparison keeps the first created.
    for (;;) {
        std::shared_ptr<Timer> next;
        for (const auto& t : m_timers)
            if (t->active && t->due <= end && (!next || t->due < next->due))
                next = t;
        if (!next)
            break;
        m_now = next->due;
        // From 0, an interval of 100 and advance(250), the timer fires at 100 and 200 and the
        // clock ends at 250.
        next->due += next->interval; // a timer left running fires again
        next->onTimeout();
    }
    m_now = end;
}
