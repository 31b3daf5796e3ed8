// The monitors of the desktop and their work areas, as the window placement rules see them.
#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

struct Monitor {
    QRect bounds;   // the whole monitor in desktop coordinates
    QRect workArea; // without task bars and docks
};

// Source of the monitor list. The default asks the screens of the running application; tests put in
// their own list (a second monitor, none at a point). GUI thread only.
class MonitorService {
public:
    virtual ~MonitorService() = default;
    // Every attached monitor; the primary first.
    virtual std::vector<Monitor> monitors() const = 0;
};

MonitorService& monitorService();
// Null returns to the application's screens. The caller keeps the service alive while set.
void setMonitorService(MonitorService* service);

// True when an attached monitor contains the point.
bool monitorContains(const QPoint& point);
// The work area of the monitor that holds most of the rectangle (the primary one when none does).
QRect workAreaFor(const QRect& window);
