// The way from a worker thread to the GUI thread: post a task.
#pragma once

#include <functional>

namespace hid {

// Runs tasks on the GUI thread. Implemented by the Qt side (queued calls) and by tests (a queue they pump).
// post may be called from any thread; tasks always run on the GUI thread, in the order posted. Nothing waits
// for a task to run, so a busy GUI thread never holds up the thread that posts.
class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    // Queue a task for the GUI thread and return at once.
    virtual void post(std::function<void()> task) = 0;
};

} // namespace hid
