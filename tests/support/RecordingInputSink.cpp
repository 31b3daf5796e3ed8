// Recording input sink for tests.
#include "support/RecordingInputSink.h"

// Leaves every field a key does not use at its default, so a test can compare it with == against a
// recorded key event.
RecordingInputSink::Event RecordingInputSink::key(std::uint16_t virtualKey, bool down, bool extended)
{
    Event e;
    e.kind = Kind::Key;
    e.virtualKey = virtualKey;
    e.down = down;
    e.extended = extended;
    return e;
}

// Remembers the sink that is current at construction. The destructor restores it, so instances
// must be destroyed in reverse order of creation.
RecordingInputSink::RecordingInputSink() : m_previous(inputSink())
{
    setInputSink(this);
}

RecordingInputSink::~RecordingInputSink()
{
    setInputSink(m_previous);
}

void RecordingInputSink::keyEvent(std::uint16_t virtualKey, bool down, bool extended)
{
    // Records through key(), so a recorded key equals one a test builds with the same arguments.
    events.push_back(key(virtualKey, down, extended));
}

// A relative move stores its deltas in x and y. Fields a kind does not use stay zero, which keeps
// the defaulted == exact.
void RecordingInputSink::moveBy(int dx, int dy)
{
    Event e;
    e.kind = Kind::MoveBy;
    e.x = dx;
    e.y = dy;
    events.push_back(e);
}

void RecordingInputSink::moveTo(int x, int y)
{
    Event e;
    e.kind = Kind::MoveTo;
    e.x = x;
    e.y = y;
    events.push_back(e);
}

void RecordingInputSink::button(int which, bool down)
{
    Event e;
    e.kind = Kind::Button;
    e.which = which;
    e.down = down;
    events.push_back(e);
}

void RecordingInputSink::wheel(int steps)
{
    Event e;
    e.kind = Kind::Wheel;
    e.steps = steps;
    events.push_back(e);
}
