// Computing the streaming layout and its set-up bytes.
#include "StreamLayout.h"

#include <algorithm>

// Lays the active blocks one after another in a fixed order and records each block's start and the
// total payload length. At each active block's payload offset it writes that block's marker into
// the set-up bytes. Proximity mode drops prox, touch, counts and LTAs, and compensation values
// replace counts and LTAs. Each start depends on every active block before it.
void ComputeStreamLayout(const TStreamChoice& choice, const TStreamRequests& requests, int totalTxs, int totalRxs,
                         int maxTouches, bool doRGB, TStreamLayout& layout, TKvrByteArray& bytes)
{
    // With these clamps the payload stays small: XY 141, RGB 18, prox, touch and click 30 each,
    // counts and LTAs 300 each, and PM 5. That is at most 854 bytes.
    const int tx = std::clamp(totalTxs, 0, 15);
    const int rx = std::clamp(totalRxs, 0, 10);
    const int touches = std::clamp(maxTouches, 0, 20);
    // Clears markers left by the previous layout, because only the active blocks write here.
    bytes.fill(0);
    int offset = 0;
    auto block = [&](bool on, bool& active, int& start, int length, std::uint8_t marker) {
        active = on;
        if (!on)
            return;
        // A block of length 0 still writes its marker; the next block's marker overwrites it.
        if (marker)
            bytes[static_cast<std::size_t>(offset)] = marker;
        // For example, with 2 touches XY is 15 bytes and starts at index 3, and RGB then starts at
        // payload 15, index 18.
        start = offset + 3;
        offset += length;
    };
    // XY has no marker, so when it is active byte 0 stays zero.
    block(choice.XY, layout.XYActive, layout.XYStartIndex, 7 * touches + 1, 0);
    block(doRGB, layout.RGBActive, layout.RGBStartIndex, 18, kMarkerRGB);
    block(choice.Prox && !requests.DoPM, layout.ProxActive, layout.ProxStartIndex, 2 * tx, kMarkerProx);
    block(choice.Touch && !requests.DoPM, layout.TouchActive, layout.TouchStartIndex, 2 * tx, kMarkerTouch);
    block(choice.CS && !requests.DoPCC && !requests.DoPM, layout.CSActive, layout.CSStartIndex, 2 * tx * rx, kMarkerCS);
    block(choice.LTA && !requests.DoPCC && !requests.DoPM, layout.LTAActive, layout.LTAStartIndex, 2 * tx * rx,
          kMarkerLTA);
    block(requests.DoClick, layout.ClickActive, layout.ClickStartIndex, 2 * tx, kMarkerClick);
    block(requests.DoPCC, layout.PCCActive, layout.PCCStartIndex, tx * rx, kMarkerPCC);
    const bool pm = requests.DoPM || requests.EventPM;
    if (pm) {
        // Written while offset is still the PM block's own start, because block() advances it.
        bytes[static_cast<std::size_t>(offset) + 1] = kMarkerPM1;
        bytes[static_cast<std::size_t>(offset) + 3] = kMarkerPM3;
    }
    block(pm, layout.PMActive, layout.PMStartIndex, 5, kMarkerPM0);
    layout.StreamLength = offset;
}
