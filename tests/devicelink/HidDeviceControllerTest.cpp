// The device controller's reading thread: reports that arrive together are handed over in order, a device
// that a handler or its owner ends hears nothing more, and a signal does not end the thread.
#include "devicelink/hid/HidDeviceController.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "support/ManualDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace {

class SilentPeer : public hid::VirtualDevicePeer {
public:
    void onOutputReport(const std::uint8_t*, std::size_t) override {}
};

// One device whose reads wait in poll() on a pipe, as the HID library waits on a hidraw node, and which, like
// the library, take a wait that failed for any reason (an interrupting signal included) for an error.
class PipeBackend : public hid::HidBackend {
public:
    PipeBackend() { EXPECT_EQ(::pipe(m_fds), 0); }
    ~PipeBackend() override
    {
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }

    std::vector<hid::DeviceInfo> enumerate() override
    {
        hid::DeviceInfo info;
        info.path = "pipe";
        info.generation = 1;
        info.inputReportLength = 2;
        return {info};
    }
    std::unique_ptr<hid::HidHandle> open(const hid::DeviceInfo&) override { return std::make_unique<Handle>(*this); }
    void start(std::function<void()>, std::function<void(const std::string&)>) override {}
    void stop() override {}

    void send(std::uint8_t byte) { ASSERT_EQ(::write(m_fds[1], &byte, 1), 1); }
    // Waits until a thread has entered read(); false when none came.
    bool waitForReader()
    {
        std::unique_lock lock(m_mutex);
        return m_entered.wait_for(lock, std::chrono::seconds(5), [this] { return m_readerTid != 0; });
    }
    pthread_t reader()
    {
        std::lock_guard lock(m_mutex);
        return m_reader;
    }
    bool readerBlocks(int signal)
    {
        std::lock_guard lock(m_mutex);
        return sigismember(&m_readerMask, signal) == 1;
    }
    // The reading thread's state and pending signals as the kernel shows them.
    char readerState() { return procText("stat", "").front(); }
    bool readerHasPending(int signal)
    {
        const unsigned long long mask = std::stoull(procText("status", "SigPnd:"), nullptr, 16);
        return (mask >> (signal - 1)) & 1U;
    }

private:
    class Handle : public hid::HidHandle {
    public:
        explicit Handle(PipeBackend& backend) : m_backend(backend) {}
        bool write(const std::uint8_t*, std::size_t) override { return true; }
        bool flush() override { return true; }
        int read(std::uint8_t* buf, std::size_t length, int timeoutMs) override
        {
            m_backend.entered();
            pollfd pfd{m_backend.m_fds[0], POLLIN, 0};
            const int ready = ::poll(&pfd, 1, timeoutMs);
            if (ready < 0)
                return -1;
            if (ready == 0 || length < 2)
                return 0;
            buf[0] = 0;
            return ::read(m_backend.m_fds[0], buf + 1, 1) == 1 ? 2 : -1;
        }

    private:
        PipeBackend& m_backend;
    };

    void entered()
    {
        std::lock_guard lock(m_mutex);
        m_reader = pthread_self();
        m_readerTid = gettid();
        pthread_sigmask(SIG_BLOCK, nullptr, &m_readerMask);
        m_entered.notify_all();
    }

    // The text after `key` in /proc's file of the reading thread ("stat": the state after the name).
    std::string procText(const char* file, const char* key)
    {
        pid_t tid = 0;
        {
            std::lock_guard lock(m_mutex);
            tid = m_readerTid;
        }
        std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        const std::size_t at = *key ? all.find(key) : all.rfind(')');
        if (at == std::string::npos)
            return "0";
        std::istringstream rest(all.substr(at + (*key ? std::string(key).size() : 1)));
        std::string word;
        rest >> word;
        return word;
    }

    int m_fds[2] = {-1, -1};
    std::mutex m_mutex;
    std::condition_variable m_entered;
    pthread_t m_reader{};
    pid_t m_readerTid = 0;
    sigset_t m_readerMask{};
};

std::atomic<int> signalsHandled{0};

void countSignal(int)
{
    ++signalsHandled;
}

} // namespace

TEST(HidDeviceController, ASignalDoesNotEndTheReadingThread)
{
    ManualDispatcher dispatcher;
    auto owned = std::make_unique<PipeBackend>();
    PipeBackend& backend = *owned;
    hid::HidDeviceController controller(std::move(owned), dispatcher);
    controller.DevThreadSleepTime = 1000; // one long wait, so that the signal finds the thread inside it
    ASSERT_EQ(controller.enumerate(), 1);
    std::unique_ptr<hid::HidDevice> device = controller.checkOutByIndex(0);
    ASSERT_TRUE(device && device->isOpen());
    std::vector<std::uint8_t> delivered;
    controller.OnDeviceData = [&](hid::HidDevice*, std::uint8_t, const std::uint8_t* data, std::uint16_t) {
        delivered.push_back(data[0]);
    };
    ASSERT_TRUE(backend.waitForReader());
    ASSERT_TRUE(waitWithoutPumping([&] { return backend.readerState() == 'S'; })) << "the reading thread never waited";

    // A handler is installed, as a child-process watcher installs one for SIGCHLD, and the signal is sent to
    // the reading thread itself while it waits.
    struct sigaction handler {};
    struct sigaction previous {};
    handler.sa_handler = countSignal;
    sigemptyset(&handler.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &handler, &previous), 0);
    EXPECT_TRUE(backend.readerBlocks(SIGCHLD));
    EXPECT_TRUE(backend.readerBlocks(SIGUSR1));
    EXPECT_FALSE(backend.readerBlocks(SIGSEGV)) << "a fault must still be reported where it happens";
    signalsHandled = 0;
    ASSERT_EQ(pthread_kill(backend.reader(), SIGUSR1), 0);
    // Handled (which ends the wait) or held back; only then the next report comes.
    ASSERT_TRUE(waitWithoutPumping([&] { return signalsHandled.load() > 0 || backend.readerHasPending(SIGUSR1); }));

    backend.send(7);
    EXPECT_TRUE(dispatcher.pumpUntil([&] { return !delivered.empty(); }, std::chrono::seconds(2)))
        << "the reading thread ended";
    EXPECT_EQ(delivered, std::vector<std::uint8_t>{7});
    EXPECT_EQ(signalsHandled.load(), 0);
    backend.send(8); // wakes the thread from its wait, so that it sees the stop at once
    device.reset();  // the signal still pending on the thread goes with it
    sigaction(SIGUSR1, &previous, nullptr);
}

TEST(HidDeviceController, ReportsArrivingTogetherAreHandedOverInOrderUntilTheDeviceEnds)
{
    struct Case {
        const char* name;
        std::uint8_t endAt; // the handler destroys the device at this report (0: never)
        bool endBeforeHandOver; // its owner destroys it once all five wait in its queue
        std::vector<std::uint8_t> delivered;
    };
    const Case cases[] = {
        {"all in order", 0, false, {1, 2, 3, 4, 5}},
        {"ended by the second report's handler", 2, false, {1, 2}},
        {"ended before the GUI thread takes them", 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualDispatcher dispatcher;
        auto bus = std::make_shared<hid::VirtualHidBus>();
        auto peer = std::make_shared<SilentPeer>();
        hid::DeviceInfo info;
        const int id = bus->plug(info, peer);
        hid::HidDeviceController controller(std::make_unique<hid::VirtualHidBackend>(bus, dispatcher), dispatcher);
        ASSERT_EQ(controller.enumerate(), 1);
        std::unique_ptr<hid::HidDevice> device = controller.checkOutByIndex(0);
        ASSERT_TRUE(device && device->isOpen());

        std::vector<std::uint8_t> delivered;
        controller.OnDeviceData = [&](hid::HidDevice*, std::uint8_t, const std::uint8_t* data, std::uint16_t) {
            delivered.push_back(data[0]);
            if (data[0] == c.endAt)
                device.reset(); // stops and joins the reading thread from inside its own hand-over
        };
        // Visible to the reader at one moment, so they wait in its queue together.
        const auto due = hid::VirtualHidBus::Clock::now() + std::chrono::milliseconds(30);
        for (std::uint8_t n = 1; n <= 5; ++n)
            bus->sendInput(id, {0, n}, due);
        if (c.endBeforeHandOver) {
            // All five read and queued, the hand-over posted but not yet run.
            ASSERT_TRUE(waitWithoutPumping([&] { return device->reportsOnTheirWay() == 5 + 1 + hid::kNodeReports; }));
            device.reset();
        }
        dispatcher.pumpUntil([&] { return delivered.size() >= c.delivered.size(); });
        dispatcher.pumpFor(std::chrono::milliseconds(60));
        EXPECT_EQ(delivered, c.delivered);
    }
}
