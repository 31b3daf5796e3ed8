// An input sink for tests: records every synthesised event instead of sending it.
#pragma once

#include "devicelink/InputSink.h"

#include <cstdint>
#include <vector>

// Installs itself as the process-wide sink while it lives and puts the previous one back afterwards.
// Single-threaded, like the program's own sinks.
class RecordingInputSink : public InputSink {
public:
    enum class Kind { Key, MoveBy, MoveTo, Button, Wheel };

    struct Event {
        Kind kind = Kind::Key;
        std::uint16_t virtualKey = 0; // Key
        bool down = false;            // Key, Button
        bool extended = false;        // Key
        int x = 0;                    // MoveBy (dx), MoveTo
        int y = 0;                    // MoveBy (dy), MoveTo
        int which = 0;                // Button
        int steps = 0;                // Wheel
        bool operator==(const Event&) const = default;
    };

    static Event key(std::uint16_t virtualKey, bool down, bool extended = false);

    RecordingInputSink();
    ~RecordingInputSink() override;
    RecordingInputSink(const RecordingInputSink&) = delete;
    RecordingInputSink& operator=(const RecordingInputSink&) = delete;

    void keyEvent(std::uint16_t virtualKey, bool down, bool extended) override;
    void moveBy(int dx, int dy) override;
    void moveTo(int x, int y) override;
    void button(int which, bool down) override;
    void wheel(int steps) override;

    std::vector<Event> events;

private:
    InputSink* m_previous = nullptr;
};
