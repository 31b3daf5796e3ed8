// Synthesised keys and pointer events on the X display, through the XTest extension.
#pragma once

#include "devicelink/InputSink.h"

struct _XDisplay;

// The program's input sink on X11. Opens its own connection to the display named by $DISPLAY; without a
// display or without XTest it is not available() and drops every event. Owned by the program entry,
// which installs it with setInputSink; used on the GUI thread only.
class XTestInputSink : public InputSink {
public:
    XTestInputSink();
    ~XTestInputSink() override;
    XTestInputSink(const XTestInputSink&) = delete;
    XTestInputSink& operator=(const XTestInputSink&) = delete;

    bool available() const override { return m_display != nullptr; }

    // X has no extended flag: the keysym names the key. Keys without a mapping are dropped.
    void keyEvent(std::uint16_t virtualKey, bool down, bool extended) override;
    void moveBy(int dx, int dy) override;
    void moveTo(int x, int y) override;
    void button(int which, bool down) override;
    void wheel(int steps) override;

private:
    _XDisplay* m_display = nullptr;
};
