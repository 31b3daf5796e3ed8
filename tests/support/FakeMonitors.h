// A monitor list for tests: the placement rules see these monitors instead of the application's screens.
#pragma once

#include "platform/Monitors.h"

#include <vector>

// Installs itself while it lives and puts the previous service back after. GUI thread only.
class FakeMonitors : public MonitorService {
public:
    // Primary 1600 x 1000 at (0, 0) with a 40-pixel task bar at the bottom.
    FakeMonitors();
    explicit FakeMonitors(std::vector<Monitor> list);
    ~FakeMonitors() override;
    FakeMonitors(const FakeMonitors&) = delete;
    FakeMonitors& operator=(const FakeMonitors&) = delete;

    std::vector<Monitor> monitors() const override { return list; }

    // A second monitor 1280 x 1024 right of the primary.
    void addSecond();

    std::vector<Monitor> list;

private:
    MonitorService* m_previous = nullptr;
};
