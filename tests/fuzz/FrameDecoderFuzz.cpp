// Fuzz target: the streamed frame decoder with arbitrary layout snapshots, frame sizes and bytes (event
// reports are frames like any other to it), followed by the steps the frame handler runs on the result.
//
// Input: mode (bit 0 the layout is computed from a choice, else taken raw; bit 1 snap filter on; bit 2 log
// events; bit 3 mouse control; bits 4-7 the snap filter's delay, bits 6-7 its frames after a snap), then
// either the choice (choice bits, request bits, totals and touch maximum as signed bytes) or the raw layout
// (nine active flags in 2 bytes, nine start indices and the stream length as signed 16-bit values, totals
// and touch maximum); then frames, each a 2-byte size (12 bits) and that many bytes.
#include "FrameDecoder.h"
#include "SnapSuppression.h"
#include "StreamLayout.h"
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <memory>

namespace {

int signedByte(FuzzInput& in)
{
    return static_cast<std::int8_t>(in.byte());
}

int signedWord(FuzzInput& in)
{
    return static_cast<std::int16_t>(in.word());
}

FrameLayoutSnapshot snapshotFrom(FuzzInput& in, bool computed)
{
    TStreamLayout layout;
    if (computed) {
        const std::uint8_t c = in.byte();
        const std::uint8_t r = in.byte();
        TStreamChoice choice{(c & 1) != 0, (c & 2) != 0, (c & 4) != 0, (c & 8) != 0, (c & 16) != 0};
        TStreamRequests requests{(r & 1) != 0, (r & 2) != 0, (r & 4) != 0, (r & 8) != 0};
        const int txs = signedByte(in), rxs = signedByte(in), touches = signedByte(in);
        static TKvrByteArray bytes{};
        ComputeStreamLayout(choice, requests, txs, rxs, touches, (r & 16) != 0, layout, bytes);
        return TakeFrameLayoutSnapshot(layout, txs, rxs, touches);
    }
    const std::uint16_t active = in.word();
    bool* flags[] = {&layout.XYActive,    &layout.RGBActive,   &layout.ProxActive, &layout.TouchActive, &layout.CSActive,
                     &layout.LTAActive,   &layout.ClickActive, &layout.PCCActive,  &layout.PMActive};
    int* starts[] = {&layout.XYStartIndex,  &layout.RGBStartIndex,   &layout.ProxStartIndex,
                     &layout.TouchStartIndex, &layout.CSStartIndex,  &layout.LTAStartIndex,
                     &layout.ClickStartIndex, &layout.PCCStartIndex, &layout.PMStartIndex};
    for (int i = 0; i < 9; ++i) {
        *flags[i] = (active >> i & 1) != 0;
        *starts[i] = signedWord(in);
    }
    layout.StreamLength = signedWord(in);
    const int txs = signedByte(in), rxs = signedByte(in), touches = signedByte(in);
    return TakeFrameLayoutSnapshot(layout, txs, rxs, touches);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t mode = in.byte();
    const FrameLayoutSnapshot snapshot = snapshotFrom(in, (mode & 1) != 0);
    const bool supActive = (mode & 2) != 0, logEvents = (mode & 4) != 0, mouseCtrl = (mode & 8) != 0;

    auto decoder = std::make_unique<FrameDecoder>();
    auto snapFilter = std::make_unique<SnapSuppression>();
    snapFilter->SetActive(supActive);
    snapFilter->SetPreSnap(1 + (mode >> 4)); // delays of 0 to 15 frames
    snapFilter->SetAfterSnap(mode >> 6);
    while (!in.empty()) {
        const std::size_t n = in.word() & 0x0FFF;
        const std::vector<std::uint8_t> frame = in.bytes(n);
        // An exact-size copy, so a read past the frame's Size is caught.
        auto copy = std::make_unique<std::uint8_t[]>(frame.size());
        std::copy(frame.begin(), frame.end(), copy.get());
        const FrameDecodeResult& result = decoder->DecodeFrame(copy.get(), frame.size(), snapshot, supActive, logEvents);
        if (result.XYDecoded)
            snapFilter->Step(*decoder, snapshot.MaxMultiTouches);
        if (result.TooManyTouches)
            continue;
        if (result.ClickDecoded && decoder->ClickStep(mouseCtrl))
            continue;
        if (result.PCCDecoded && decoder->PCCStep()) {
            decoder->GetPCCCount = 0; // the read is finished
            continue;
        }
        if (result.XYDecoded)
            decoder->UpdateStatus();
    }
    return 0;
}
