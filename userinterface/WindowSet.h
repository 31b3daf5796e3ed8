// The program's sixteen windows: created in their fixed order at start-up, destroyed in reverse at exit.
#pragma once

#include "devicelink/hid/Dispatcher.h"
#include "devicelink/hid/HidBackend.h"

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// Creates the windows in order (main window, scope, bar graph, streaming set-up, command trace, about,
// event, hints, channel set-up, colour wheel, 12-key, XY drawing, proximity hardware, device address,
// mouse control, log set-up). Each global instance is stored before the window's creation handler runs.
// The main window takes the backend; dispatcher must outlive the windows. GUI thread, once.
void CreateWindowSet(std::unique_ptr<hid::HidBackend> backend, hid::Dispatcher& dispatcher);

// Destroys the windows in reverse order, the main window last, and clears their instances.
void DestroyWindowSet();

// The windows in creation order (null where one does not exist).
std::vector<QWidget*> WindowSet();

// The program's run: creates the windows, shows and activates the main window, runs the event loop until
// the main window has closed (closing any other window never ends it), then destroys the windows. running
// is called once the main window shows. Returns the event loop's exit code.
int RunWindowSet(std::unique_ptr<hid::HidBackend> backend, hid::Dispatcher& dispatcher,
                 const std::function<void()>& running = {});
