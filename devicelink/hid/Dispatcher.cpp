// Waiting for a task on the GUI thread with a way out, so that shutdown can never deadlock.
#include "devicelink/hid/Dispatcher.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace hid {

namespace {
struct PendingCall {
    std::mutex mutex;
    std::condition_variable done;
    bool ran = false;
    bool abandoned = false;
};
} // namespace

bool Dispatcher::runAndWait(std::function<void()> task, const std::atomic<bool>& cancel)
{
    auto call = std::make_shared<PendingCall>();
    post([call, task = std::move(task)] {
        {
            std::lock_guard lock(call->mutex);
            if (call->abandoned)
                return;
        }
        // Run outside the lock: the waiting thread only looks at the flag afterwards.
        task();
        std::lock_guard lock(call->mutex);
        call->ran = true;
        call->done.notify_all();
    });
    std::unique_lock lock(call->mutex);
    // The canceller does not know this condition variable, so the flag is polled at a short interval.
    while (!call->ran) {
        if (cancel.load()) {
            call->abandoned = true;
            return false;
        }
        call->done.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace hid
