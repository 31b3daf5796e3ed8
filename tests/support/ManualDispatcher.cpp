// The test dispatcher's queue and pumps.
#include "support/ManualDispatcher.h"

#include <thread>

// post may come from any thread. The notify wakes pumpUntil while it waits.
void ManualDispatcher::post(std::function<void()> task)
{
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
    m_posted.notify_all();
}

int ManualDispatcher::pump()
{
    int ran = 0;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_mutex);
            if (m_tasks.empty())
                return ran;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
        ++ran;
    }
}

bool ManualDispatcher::pumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // pred is checked after each pump and before the deadline, so a pred that holds at the
        // deadline still counts as success.
        pump();
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::unique_lock lock(m_mutex);
        // The wait ends early on a post. The 5 ms bound also lets pred turn true through other
        // threads that post nothing.
        m_posted.wait_for(lock, std::chrono::milliseconds(5), [this] { return !m_tasks.empty(); });
    }
}

void ManualDispatcher::pumpFor(std::chrono::milliseconds span)
{
    // The predicate never holds, so tasks are pumped for the full span.
    pumpUntil([] { return false; }, span);
}

bool waitWithoutPumping(const std::function<bool()>& pred, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The queue is never pumped here; the thread only spins with yield until pred holds or time
    // runs out.
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}
