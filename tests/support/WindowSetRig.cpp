// The window test rig.
#include "support/WindowSetRig.h"

#include "WindowSet.h"
#include "platform/HidBackendFactory.h"

#include <QTest>
#include <QWidget>

WindowSetRig::WindowSetRig(bool plugged)
    : dongle(createSimulatedDongle(bus))
{
    if (plugged)
        dongle->plug();
}

WindowSetRig::~WindowSetRig()
{
    destroy();
    dongle->unplug();
}

void WindowSetRig::create()
{
    if (m_created)
        return;
    m_created = true;
    CreateWindowSet(std::make_unique<hid::VirtualHidBackend>(bus, dispatcher), dispatcher);
}

void WindowSetRig::destroy()
{
    if (!m_created)
        return;
    m_created = false;
    DestroyWindowSet();
}

bool WindowSetRig::activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, 2000);
}

bool WindowSetRig::waitFor(const std::function<bool()>& pred)
{
    return QTest::qWaitFor(pred, 5000);
}
