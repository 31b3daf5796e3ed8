// A dispatcher for tests: tasks wait in a queue until the test pumps them on its own thread.
#pragma once

#include "devicelink/hid/Dispatcher.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class ManualDispatcher : public hid::Dispatcher {
public:
    void post(std::function<void()> task) override;
    // Run every task queued now (and those they queue). Returns how many ran.
    int pump();
    // Pump until pred() holds or the time runs out; false on time-out.
    bool pumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Pump for a while (for "nothing more happens" checks).
    void pumpFor(std::chrono::milliseconds span);

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_tasks;
};

// Waits until pred holds while the queued tasks stay queued, as they do while the GUI thread is busy
// elsewhere; false when the time runs out.
bool waitWithoutPumping(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(5));
