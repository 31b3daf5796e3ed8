// The GUI-thread dispatcher of the program: tasks are queued to the Qt event loop.
#pragma once

#include "devicelink/hid/Dispatcher.h"

#include <QObject>
#include <QPointer>

#include <functional>

// Posts tasks as queued calls on a context object of its own that lives on the GUI thread. Created and
// destroyed on the GUI thread, after a QApplication exists; post may be called from any thread while it
// lives. Tasks still queued when it is destroyed are dropped without running, so everything that posts
// (the device list and its reading threads) must be gone first.
class QtDispatcher : public hid::Dispatcher {
public:
    QtDispatcher();
    ~QtDispatcher() override;
    QtDispatcher(const QtDispatcher&) = delete;
    QtDispatcher& operator=(const QtDispatcher&) = delete;

    void post(std::function<void()> task) override;

private:
    QPointer<QObject> m_context; // a child of the application, which may already have deleted it
};
