// The program's sixteen windows for a window test: a virtual bus with the simulated dongle, the Qt
// dispatcher, a temporary data folder, a fixed monitor list and the recording dialog service.
#pragma once

#include "devicelink/hid/VirtualHidBackend.h"
#include "platform/QtDispatcher.h"
#include "simulator/SimulatedDongle.h"
#include "support/FakeMonitors.h"
#include "support/RecordingDialogService.h"
#include "support/TempDataHome.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

class WindowSetRig {
public:
    // plugged: the simulated dongle is on the bus before the windows are created. productId: the product the
    // dongle reports; the program's own simulated dongle by default.
    explicit WindowSetRig(bool plugged = true, std::optional<std::uint16_t> productId = std::nullopt);
    ~WindowSetRig();
    WindowSetRig(const WindowSetRig&) = delete;
    WindowSetRig& operator=(const WindowSetRig&) = delete;

    // Creates the windows (once).
    void create();
    void destroy();
    // Shows the window and makes it the active one; false when the platform did not activate it.
    static bool activate(QWidget* window);
    // Runs the event loop until pred holds (at most 5 s).
    static bool waitFor(const std::function<bool()>& pred);

    TempDataHome data;
    FakeMonitors monitors;
    RecordingDialogService dialogs;
    QtDispatcher dispatcher;
    std::shared_ptr<hid::VirtualHidBus> bus = std::make_shared<hid::VirtualHidBus>();
    std::shared_ptr<sim::SimulatedDongle> dongle;

private:
    bool m_created = false;
};
