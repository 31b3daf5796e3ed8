// What one streamed frame gives the scope and the bar graph: bar values, trace points and the bar labels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The frame's channel tables and the windows' settings the rules read. A slot whose Tx or Rx lies outside
// the 15 x 10 tables, or that the channel set-up left without a channel, reads as unused.
struct ScopeFeedInput {
    using Table = std::array<std::array<std::uint16_t, 10>, 15>; // [Tx][Rx]
    const Table* Counts = nullptr;
    const Table* LTAs = nullptr;
    std::array<int, 10> Txs{};
    std::array<int, 10> Rxs{};
    std::array<bool, 10> SlotUsed{};
    bool CSOn = false;      // counts are in the frame
    bool LTAOn = false;     // long-term averages are in the frame
    bool DeltaMode = false; // the main window's baseline view
    std::array<bool, 10> BarTicked{};   // the bar graph's channel boxes
    std::array<bool, 10> CountTicked{}; // the scope's count boxes
    std::array<bool, 10> LTATicked{};   // the scope's LTA boxes
    bool ActiveChannels = true;         // the scope's rule: some ticked box counts
};

struct ScopeFeedResult {
    std::array<int, 10> BarCS{};  // the bar series "CS" (always ten points)
    bool BarLTAFilled = false;    // the bar series "LTA" has points (only when LTAs are in the frame)
    std::array<int, 10> BarLTA{};
    // Some ticked bar box gave a bar: the bar window's hint goes and its repaint timer follows its visibility.
    bool BarShown = false;
    enum class Timer { Leave, On, Off };
    Timer UpdateTimer = Timer::Leave; // the scope's 100 ms timer
    bool RaiseFillLevel = false;      // before the points are stored
    // The points of this frame, in the order they are stored: (trace number, value); X is the scope's XPos.
    struct Point {
        int Trace = 0;
        int Y = 0;
    };
    std::array<Point, 20> Points{};
    int PointCount = 0;
    bool AdvanceXPos = false; // after the points are stored
};

// The feeder's rules for one frame (count, LTA and count minus LTA per slot).
ScopeFeedResult FeedScope(const ScopeFeedInput& In);

// The bar graph's three rows of numbers; nothing where a column reads "N/A".
struct BarLabelValues {
    std::array<std::optional<int>, 10> CS;
    std::array<std::optional<int>, 10> LTA;
    std::array<std::optional<int>, 10> Delta;
};
BarLabelValues BarLabels(const ScopeFeedInput& In);
