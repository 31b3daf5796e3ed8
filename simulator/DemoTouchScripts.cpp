// Touch scripts for the demo boards: a finger round the colour wheel, taps on the twelve keys.
#include "simulator/DemoTouchScripts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

namespace {

// Counts at their long-term averages everywhere, a dip where a channel is touched.
void restingCounts(FrameContent& f)
{
    for (int t = 0; t < kMaxTxs; ++t)
        for (int r = 0; r < kMaxRxs; ++r) {
            const auto lta = static_cast<std::uint16_t>(1000 + 8 * t + 4 * r);
            f.ltas[t][r] = lta;
            f.counts[t][r] = lta;
        }
}

void touchChannel(FrameContent& f, const ChipGeometry& g, int tx, int rx)
{
    if (tx < 0 || rx < 0 || tx >= std::min(g.txs, kMaxTxs) || rx >= std::min(g.rxs, kMaxRxs))
        return;
    f.prox[tx][rx] = true;
    f.touch[tx][rx] = true;
    f.counts[tx][rx] = static_cast<std::uint16_t>(f.ltas[tx][rx] - 300);
}

} // namespace

TouchScript wheelDemoTouchScript(int framesPerLap)
{
    const int lap = std::max(framesPerLap, 40);
    TouchScript script;
    script.generator = [lap](std::uint64_t step, const ChipGeometry& g) {
        FrameContent f;
        restingCounts(f);
        const int frame = static_cast<int>(step % static_cast<std::uint64_t>(lap + 40));
        if (frame >= lap) {
            // The finger is off the wheel and on a colour button for half of the pause.
            static constexpr int kButtons[4] = {0, 1, 3, 4};
            const auto laps = step / static_cast<std::uint64_t>(lap + 40);
            if (frame < lap + 20)
                touchChannel(f, g, 10, kButtons[laps % 4]);
            return f;
        }
        // The host maps the trackpad's spans onto a 385-pixel picker with its centre near raw (192, 192).
        const double spanX = std::max((g.trackRxs - 1) * 256, 256);
        const double spanY = std::max((g.trackTxs - 2) * 256, 256);
        const double angle = 2.0 * std::numbers::pi * frame / lap;
        const double a = 194 + 70 * std::cos(angle);
        const double b = 192 - 70 * std::sin(angle);
        const auto x = static_cast<std::uint16_t>(std::lrint(a * spanX / 385));
        const auto y = static_cast<std::uint16_t>(std::lrint(b * spanY / 385));
        f.touches.push_back({1, x, y, 200});
        touchChannel(f, g, static_cast<int>(std::lrint(y / 256.0)), static_cast<int>(std::lrint(x / 256.0)));
        return f;
    };
    return script;
}

TouchScript keypadDemoTouchScript(int framesPerKey)
{
    const int period = std::max(framesPerKey, 20);
    TouchScript script;
    script.generator = [period](std::uint64_t step, const ChipGeometry& g) {
        FrameContent f;
        restingCounts(f);
        const int key = static_cast<int>(step / static_cast<std::uint64_t>(period) % 12); // 0..11
        const int frame = static_cast<int>(step % static_cast<std::uint64_t>(period));
        if (frame >= period * 2 / 3)
            return f; // lifted
        const int row = key / 3;
        const int column = key % 3;
        // Columns count from the right: column 0 lies at X 1024 and up.
        const auto x = static_cast<std::uint16_t>(256 + 512 * (2 - column));
        const auto y = static_cast<std::uint16_t>(256 + 512 * row);
        f.touches.push_back({1, x, y, 180});
        const int tx = 2 * row + 1;
        const int rx = 5 - 2 * column;
        touchChannel(f, g, tx, rx);
        // A short snap in the middle of the rest.
        if (frame >= period / 4 && frame < period / 2) {
            if (tx < std::min(g.txs, kMaxTxs) && rx < std::min(g.rxs, kMaxRxs))
                f.snap[tx][rx] = true;
            f.status.snap = true;
        }
        return f;
    };
    return script;
}

TouchScript touchScriptNamed(const std::string& name)
{
    if (name == "wheel")
        return wheelDemoTouchScript();
    if (name == "keypad")
        return keypadDemoTouchScript();
    return circlingTouchScript();
}

} // namespace sim
