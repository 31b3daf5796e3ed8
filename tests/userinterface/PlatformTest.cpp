// Tests of the program's platform stand-ins: the Qt dispatcher, the choice of HID backend, the monitor questions.
#include "platform/HidBackendFactory.h"
#include "platform/Monitors.h"
#include "platform/QtDispatcher.h"

#include "devicelink/KelvraDevList.h"
#include "support/FakeMonitors.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

TEST(QtDispatcher, RunsPostedTasksOnTheGuiThreadInOrder)
{
    QtDispatcher dispatcher;
    std::vector<int> order;
    std::vector<bool> onGui;
    // The posts come from a worker thread, not the GUI thread, so checking each lambda against
    // qApp's thread shows that the dispatcher moves the work across.
    std::thread worker([&] {
        for (int i = 0; i < 4; ++i)
            dispatcher.post([&, i] {
                order.push_back(i);
                onGui.push_back(QThread::currentThread() == qApp->thread());
            });
    });
    // Joining first means all four lambdas are queued before the wait. qWaitFor then runs the
    // event loop until they have run, for at most 5000 ms.
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 4; }, 5000));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(onGui, (std::vector<bool>{true, true, true, true}));
}

TEST(QtDispatcher, TasksStillQueuedWhenItGoesAreDropped)
{
    bool ran = false;
    {
        QtDispatcher dispatcher;
        // The dispatcher is destroyed at the end of this block, before processEvents gets a chance
        // to run the queued lambda, so the lambda must never run.
        dispatcher.post([&ran] { ran = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST(HidBackendFactory, SimulatorBackendCarriesThePluggedDongle)
{
    // The variable is set only around createHidBackend. Unsetting it afterwards changes what
    // simulatorRequested reports but not the backend already made.
    qputenv("ZRC7XX_SIMULATOR", "1");
    EXPECT_TRUE(simulatorRequested());
    QtDispatcher dispatcher;
    std::unique_ptr<hid::HidBackend> backend = createHidBackend(dispatcher);
    qunsetenv("ZRC7XX_SIMULATOR");
    EXPECT_FALSE(simulatorRequested());

    auto* simulator = dynamic_cast<SimulatorBackend*>(backend.get());
    ASSERT_NE(simulator, nullptr);
    const std::vector<hid::DeviceInfo> devices = backend->enumerate();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].vendorId, KelvraVendorID);
    EXPECT_EQ(devices[0].productId, 0x0102);
    EXPECT_EQ(devices[0].product, "Simulated UB844");
    EXPECT_EQ(devices[0].serialNumber, "SIM0001");
    EXPECT_TRUE(simulator->dongle()->plugged());
}

TEST(HidBackendFactory, SimulatorRateUpToTheHighSpeedCeiling)
{
    const struct {
        const char* value; // null: unset
        int rate;
    } cases[] = {{nullptr, 300}, {"8000", 8000}, {"9000", 8000}, {"1", 1}, {"0", 300}, {"-5", 300}, {"fast", 300}};
    for (const auto& c : cases) {
        if (c.value)
            qputenv("ZRC7XX_SIMULATOR_RATE", c.value);
        else
            qunsetenv("ZRC7XX_SIMULATOR_RATE");
        EXPECT_EQ(simulatorReportRate(), c.rate) << (c.value ? c.value : "unset");
    }
    // Unset at the end so that later tests in the same process see the default rate.
    qunsetenv("ZRC7XX_SIMULATOR_RATE");
}

TEST(Monitors, PointsAndWorkAreas)
{
    FakeMonitors monitors;
    monitors.addSecond();
    EXPECT_TRUE(monitorContains(QPoint(0, 0)));
    EXPECT_TRUE(monitorContains(QPoint(1700, 1000)));
    EXPECT_FALSE(monitorContains(QPoint(1599, 1000)));
    EXPECT_FALSE(monitorContains(QPoint(-1, 10)));
    // The monitor holding most of the window gives the work area; none at all gives the primary's.
    EXPECT_EQ(workAreaFor(QRect(1500, 0, 400, 300)), QRect(1600, 0, 1280, 1024));
    // QRect(1300, 0, 400, 300) spans x 1300 to 1699: 300 pixels lie left of 1600 and 100 right of
    // it, so the first area is chosen. The window at 1500 above has 100 and 300, so the second
    // area is chosen there.
    EXPECT_EQ(workAreaFor(QRect(1300, 0, 400, 300)), QRect(0, 0, 1600, 960));
    EXPECT_EQ(workAreaFor(QRect(-5000, 0, 400, 300)), QRect(0, 0, 1600, 960));
}
