// XTest implementation of the input sink.
#include "userinterface/platform/XTestInputSink.h"

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace {

KeySym keysymFor(std::uint16_t virtualKey)
{
    switch (virtualKey) {
    case VK_RETURN: return XK_Return;
    case VK_SHIFT: return XK_Shift_L;
    case VK_CONTROL: return XK_Control_L;
    case VK_MENU: return XK_Alt_L;
    case VK_LEFT: return XK_Left;
    case VK_UP: return XK_Up;
    case VK_RIGHT: return XK_Right;
    case VK_DOWN: return XK_Down;
    case VK_BROWSER_BACK: return XF86XK_Back;
    case VK_BROWSER_FORWARD: return XF86XK_Forward;
    default: return NoSymbol;
    }
}

} // namespace

XTestInputSink::XTestInputSink()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return;
    Display* display = XOpenDisplay(name);
    if (display == nullptr)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        return;
    }
    m_display = display;
}

XTestInputSink::~XTestInputSink()
{
    if (m_display != nullptr)
        XCloseDisplay(m_display);
}

void XTestInputSink::keyEvent(std::uint16_t virtualKey, bool down, bool /*extended*/)
{
    if (m_display == nullptr)
        return;
    const KeySym sym = keysymFor(virtualKey);
    if (sym == NoSymbol)
        return;
    const KeyCode code = XKeysymToKeycode(m_display, sym);
    if (code == 0)
        return; // the keyboard map has no such key
    XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
    XFlush(m_display);
}

void XTestInputSink::moveBy(int dx, int dy)
{
    if (m_display == nullptr)
        return;
    XTestFakeRelativeMotionEvent(m_display, dx, dy, CurrentTime);
    XFlush(m_display);
}

void XTestInputSink::moveTo(int x, int y)
{
    if (m_display == nullptr)
        return;
    // -1: the screen the pointer is on.
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XFlush(m_display);
}

void XTestInputSink::button(int which, bool down)
{
    if (m_display == nullptr)
        return;
    static constexpr unsigned int xButtons[] = {Button1, Button3, Button2}; // left, right, middle
    if (which < 0 || which > 2)
        return;
    XTestFakeButtonEvent(m_display, xButtons[which], down ? True : False, CurrentTime);
    XFlush(m_display);
}

void XTestInputSink::wheel(int steps)
{
    if (m_display == nullptr || steps == 0)
        return;
    // X reports each wheel notch as a click of button 4 (away from the user) or 5 (towards).
    const unsigned int xButton = steps > 0 ? Button4 : Button5;
    const int clicks = steps > 0 ? steps : -steps;
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(m_display, xButton, True, CurrentTime);
        XTestFakeButtonEvent(m_display, xButton, False, CurrentTime);
    }
    XFlush(m_display);
}
