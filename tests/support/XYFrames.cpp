// Stream frames that carry only the XY block.
#include "support/XYFrames.h"

// Only the XY block is active, starting at byte index 3, just after the header, on a chip of 15 by
// 10.
FrameLayoutSnapshot XYOnlyLayout(int MaxTouches)
{
    TStreamLayout layout;
    layout.XYActive = true;
    layout.XYStartIndex = 3;
    return TakeFrameLayoutSnapshot(layout, 15, 10, MaxTouches);
}

// A frame has 3 header bytes, one info byte and a 7-byte slot per possible touch: MaxTouches 5
// gives 39 bytes. Records must not outnumber MaxTouches.
std::vector<std::uint8_t> XYFrame(int Count, bool Snap, const std::vector<XYRecord>& Records, int MaxTouches)
{
    std::vector<std::uint8_t> f(3 + 1 + 7 * static_cast<std::size_t>(MaxTouches), 0);
    f[0] = 0x1F;
    f[2] = 0xFF;
    // Only the low three bits of Count fit, so Count 9 is stored as 1; Snap sets bit 3.
    f[3] = static_cast<std::uint8_t>((Count & 7) | (Snap ? 0x08 : 0));
    for (std::size_t i = 0; i < Records.size(); ++i) {
        std::uint8_t* r = &f[4 + 7 * i];
        r[0] = Records[i].id;
        // X, Y and ts are each written high byte first: x 300 becomes 0x01, 0x2C.
        r[1] = static_cast<std::uint8_t>(Records[i].x >> 8);
        r[2] = static_cast<std::uint8_t>(Records[i].x);
        r[3] = static_cast<std::uint8_t>(Records[i].y >> 8);
        r[4] = static_cast<std::uint8_t>(Records[i].y);
        r[5] = static_cast<std::uint8_t>(Records[i].ts >> 8);
        r[6] = static_cast<std::uint8_t>(Records[i].ts);
    }
    return f;
}
