// Stream frames that carry only the XY block, for tests of the touch readers behind the frame decoder.
#pragma once

#include "FrameLayoutSnapshot.h"

#include <cstdint>
#include <vector>

// One touch record: ID byte, X, Y and the strength bytes.
struct XYRecord {
    std::uint8_t id;
    int x, y;
    int ts = 100;
};

// A layout with the XY block only, right after the three header bytes, on a 15 x 10 chip.
FrameLayoutSnapshot XYOnlyLayout(int MaxTouches);

// Header, XY info byte (count, snap bit), then the records in their slots; empty slots are zero.
std::vector<std::uint8_t> XYFrame(int Count, bool Snap, const std::vector<XYRecord>& Records, int MaxTouches);
