// The test monitor list.
#include "support/FakeMonitors.h"

namespace {
// installed tracks the innermost live instance, which the next one records as its previous.
MonitorService* installed = nullptr;
} // namespace

FakeMonitors::FakeMonitors()
    : FakeMonitors({Monitor{QRect(0, 0, 1600, 1000), QRect(0, 0, 1600, 960)}})
{
}

// Nested instances must be destroyed in reverse order of creation for each to restore the right
// service.
FakeMonitors::FakeMonitors(std::vector<Monitor> monitors)
    : list(std::move(monitors)), m_previous(installed)
{
    installed = this;
    setMonitorService(this);
}

FakeMonitors::~FakeMonitors()
{
    installed = m_previous;
    setMonitorService(m_previous);
}

void FakeMonitors::addSecond()
{
    // The second monitor begins at x 1600, the primary's right edge. Its work area is the whole
    // screen.
    list.push_back({QRect(1600, 0, 1280, 1024), QRect(1600, 0, 1280, 1024)});
}
