// Monitors from the application's screens, and the placement questions asked of them.
#include "platform/Monitors.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Asks Qt's screens on every call, so monitors added or removed show up at once.
class ScreenMonitorService : public MonitorService {
public:
    std::vector<Monitor> monitors() const override
    {
        std::vector<Monitor> result;
        QScreen* primary = QGuiApplication::primaryScreen();
        // The primary screen goes first; screens() lists it too, so the loop skips it to avoid a
        // duplicate.
        if (primary != nullptr)
            result.push_back({primary->geometry(), primary->availableGeometry()});
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen != primary)
                result.push_back({screen->geometry(), screen->availableGeometry()});
        }
        return result;
    }
};

ScreenMonitorService& screenService()
{
    static ScreenMonitorService service;
    return service;
}

MonitorService* currentService = nullptr;

} // namespace

MonitorService& monitorService()
{
    return currentService != nullptr ? *currentService : screenService();
}

void setMonitorService(MonitorService* service)
{
    currentService = service;
}

bool monitorContains(const QPoint& point)
{
    for (const Monitor& monitor : monitorService().monitors()) {
        if (monitor.bounds.contains(point))
            return true;
    }
    return false;
}

QRect workAreaFor(const QRect& window)
{
    const std::vector<Monitor> list = monitorService().monitors();
    if (list.empty())
        return window;
    const Monitor* best = &list.front();
    long long bestArea = 0;
    for (const Monitor& monitor : list) {
        const QRect common = monitor.bounds.intersected(window);
        // Areas are taken in 64 bits so width times height cannot overflow int. A 200x100 window
        // with 150 columns on monitor A and 50 on B gives 15000 against 5000, so A's work area is
        // chosen.
        const long long area = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
        // Only a strictly larger area wins, so on a tie, or with no overlap at all, the earlier
        // monitor, the primary, is kept.
        if (area > bestArea) {
            bestArea = area;
            best = &monitor;
        }
    }
    return best->workArea;
}
