// The way from a worker thread to the GUI thread: post a task, or post it and wait until it has run.
#pragma once

#include <atomic>
#include <functional>

namespace hid {

// Runs tasks on the GUI thread. Implemented by the Qt side (queued calls) and by tests (a queue they pump).
// post and runAndWait may be called from any thread; tasks always run on the GUI thread, in order.
class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    // Queue a task for the GUI thread and return at once.
    virtual void post(std::function<void()> task) = 0;
    // Queue a task and wait until it has run, or until cancel becomes true (then the task will not run).
    // Returns true when the task ran. Must not be called on the GUI thread.
    bool runAndWait(std::function<void()> task, const std::atomic<bool>& cancel);
};

} // namespace hid
