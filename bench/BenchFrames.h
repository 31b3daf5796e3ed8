// Layouts and frames the frame benchmarks share: four layouts (41, 96, 696 and 749 payload bytes) and frames
// of the simulated chip's circling touch encoded for them.
#pragma once

#include "FrameLayoutSnapshot.h"
#include "StreamLayout.h"
#include "simulator/SimulatedChip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct BenchLayout {
    std::string name; // with the payload length
    TStreamLayout layout;
    FrameLayoutSnapshot snapshot;
    // Whole frames as the device link hands them on: three header bytes, then the payload.
    std::vector<std::vector<std::uint8_t>> frames;
};

// 0: proximity mode (XY and PM, 41); 1: the default choice (96); 2: with counts and LTAs (696); 3: every block
// at once: counts, LTAs, RGB, snap states and the event-mode PM block (749). `frames` frames of the script
// (the circling touch when none is given), `stride` script steps apart.
inline BenchLayout MakeBenchLayout(int index, int frames, int stride, const sim::TouchScript* script = nullptr)
{
    TStreamChoice all;
    all.CS = all.LTA = true;
    TStreamRequests pm;
    pm.DoPM = true;
    TStreamRequests every;
    every.DoClick = every.EventPM = true;
    const char* names[] = {"proximity mode", "defaults", "counts and LTA", "every block"};
    const TStreamChoice choice = index == 1 ? TStreamChoice{} : all;
    const TStreamRequests requests = index == 0 ? pm : index == 3 ? every : TStreamRequests{};

    BenchLayout b;
    auto bytes = std::make_unique<TKvrByteArray>();
    ComputeStreamLayout(choice, requests, 15, 10, 5, index == 3, b.layout, *bytes);
    b.snapshot = TakeFrameLayoutSnapshot(b.layout, 15, 10, 5);
    b.name = std::string(names[index]) + ", " + std::to_string(b.layout.StreamLength) + " bytes";

    const sim::ChipGeometry geometry{15, 10, 5};
    const std::vector<std::uint8_t> setup(bytes->begin(), bytes->begin() + b.layout.StreamLength);
    const sim::StreamLayout chipLayout = sim::parseStreamSetup(setup, b.layout.StreamLength, geometry);
    const sim::TouchScript circling = sim::circlingTouchScript();
    const sim::TouchScript& played = script != nullptr ? *script : circling;
    for (int i = 0; i < frames; ++i) {
        std::vector<std::uint8_t> frame = {0x1F, 0x00, 0xFF};
        const auto payload = sim::encodeFrame(played.at(static_cast<std::uint64_t>(i * stride), geometry), chipLayout, geometry);
        frame.insert(frame.end(), payload.begin(), payload.end());
        b.frames.push_back(std::move(frame));
    }
    return b;
}
