// Where synthesised key strokes and pointer events go: an abstract sink, the desktop's virtual-key codes
// and the shift-state set of SendKeyStroke.
#pragma once

#include <atomic>
#include <cstdint>

// The desktop's virtual-key codes that the program synthesises.
inline constexpr std::uint16_t VK_RETURN = 0x0D;
inline constexpr std::uint16_t VK_SHIFT = 0x10;
inline constexpr std::uint16_t VK_CONTROL = 0x11;
inline constexpr std::uint16_t VK_MENU = 0x12; // Alt
inline constexpr std::uint16_t VK_LEFT = 0x25;
inline constexpr std::uint16_t VK_UP = 0x26;
inline constexpr std::uint16_t VK_RIGHT = 0x27;
inline constexpr std::uint16_t VK_DOWN = 0x28;
inline constexpr std::uint16_t VK_BROWSER_BACK = 0xA6;
inline constexpr std::uint16_t VK_BROWSER_FORWARD = 0xA7;

// Members of TShiftState.
enum TShiftStateItem : std::uint8_t { ssShift = 0x01, ssAlt = 0x02, ssCtrl = 0x04 };

// A set of ssShift, ssAlt and ssCtrl; build it with |, e.g. ssCtrl | ssShift.
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(TShiftStateItem item) : m_bits(item) {}
    constexpr bool contains(TShiftStateItem item) const { return (m_bits & item) != 0; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr TShiftState operator|(TShiftState other) const { return fromBits(m_bits | other.m_bits); }
    constexpr TShiftState& operator|=(TShiftState other) { m_bits = static_cast<std::uint8_t>(m_bits | other.m_bits); return *this; }
    constexpr bool operator==(const TShiftState&) const = default;

private:
    static constexpr TShiftState fromBits(unsigned bits)
    {
        TShiftState s;
        s.m_bits = static_cast<std::uint8_t>(bits);
        return s;
    }
    std::uint8_t m_bits = 0;
};

constexpr TShiftState operator|(TShiftStateItem a, TShiftStateItem b)
{
    return TShiftState(a) | TShiftState(b);
}

// Receives synthesised input. The program installs the XTest sink at start-up, tests a recording one.
// Called on the GUI thread only.
class InputSink {
public:
    virtual ~InputSink() = default;
    // False when the events go nowhere (no display to send them to).
    virtual bool available() const { return true; }
    // One key event; extended marks the desktop's extended keys (arrows, right-hand Ctrl ...).
    virtual void keyEvent(std::uint16_t virtualKey, bool down, bool extended) = 0;
    // Pointer moved by (dx, dy) pixels.
    virtual void moveBy(int dx, int dy) = 0;
    // Pointer moved to (x, y) on the screen.
    virtual void moveTo(int x, int y) = 0;
    // which: 0 left, 1 right, 2 middle.
    virtual void button(int which, bool down) = 0;
    // Wheel notches (one notch is the desktop's wheel delta of 120); positive turns away from the user.
    virtual void wheel(int steps) = 0;
};

namespace inputsink_detail {
inline std::atomic<InputSink*> current{nullptr};
}

// The process-wide sink; null drops every event. The caller keeps the sink alive while it is set.
inline void setInputSink(InputSink* sink)
{
    inputsink_detail::current.store(sink);
}

inline InputSink* inputSink()
{
    return inputsink_detail::current.load();
}
