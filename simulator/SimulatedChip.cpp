// The simulated ZRC7XX chip: register map, stream layout parsing, frame encoding and the default touch script.
#include "simulator/SimulatedChip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace sim {

namespace {

// Byte 0 bit 0x01 selects event mode and bit 0x20 limits frames to one point. Byte 1 bit 0x01 lets
// snap through, and its top four bits switch off single events, as nextFrame reads them.
constexpr std::uint8_t kControlRegister = 0x10;
// A bus write of exactly three bytes with this first byte sets byte 0 of the register named by the
// second byte to the third byte.
constexpr std::uint8_t kWriteRegister = 0x40;
// A three-byte bus write with this first byte clocks back the named register's byte 0 in place of
// the third byte.
constexpr std::uint8_t kReadRegister = 0x30;
// Reads and long buffers larger than any block the host uses are cut here.
constexpr int kMaxTransfer = 0x10000;

// modelInfo falls back to the first entry for a model not listed here.
const std::array<ModelInfo, 4> kModels = {{
    {Model::ZRC774, {0x00, 0x28, 0x00, 0x00, 56, 0, 0, 0, 0, 0}, 15, 10, 15, 10, 5},
    {Model::ZRC728, {0x00, 0x3A, 0x00, 0x00, 0, 0, 0, 0, 0, 0}, 9, 8, 9, 8, 5},
    {Model::ZRC787, {0x00, 0x34, 0x00, 0x00, 2, 0, 0, 0, 0, 0}, 9, 8, 5, 5, 5},
    {Model::ZRC738, {0x00, 0x35, 0x00, 0x00, 1, 0, 0, 0, 0, 0}, 6, 5, 3, 4, 2},
}};

// The trackpad is clamped to the channel counts after those are clamped. For example, trackTxs 12
// with txs 10 becomes 10.
ChipGeometry clamped(ChipGeometry g)
{
    g.txs = std::clamp(g.txs, 0, kMaxTxs);
    g.rxs = std::clamp(g.rxs, 0, kMaxRxs);
    g.maxTouches = std::clamp(g.maxTouches, 0, kMaxTouchRecords);
    g.trackTxs = std::clamp(g.trackTxs, 0, g.txs);
    g.trackRxs = std::clamp(g.trackRxs, 0, g.rxs);
    return g;
}

// XY has no marker; parseStreamSetup assumes it at offset 0 when no marker starts there.
std::optional<BlockKind> markerKind(std::uint8_t marker)
{
    switch (marker) {
    case 0xA4: return BlockKind::RGB;
    case 0x02: return BlockKind::Prox;
    case 0x03: return BlockKind::Touch;
    case 0x04: return BlockKind::Counts;
    case 0x05: return BlockKind::LTA;
    case 0x08: return BlockKind::Click;
    case 0x06: return BlockKind::PCC;
    case 0x20: return BlockKind::PM;
    default: return std::nullopt;
    }
}

// For example, maxTouches 5 gives an XY block of 36 bytes. With 10 Txs and 15 Rxs, Prox takes 20
// bytes and Counts 300.
int nominalLength(BlockKind kind, const ChipGeometry& g)
{
    switch (kind) {
    case BlockKind::XY: return 7 * g.maxTouches + 1;
    case BlockKind::RGB: return 18;
    case BlockKind::Prox:
    case BlockKind::Touch:
    case BlockKind::Click: return 2 * g.txs;
    case BlockKind::Counts:
    case BlockKind::LTA: return 2 * g.txs * g.rxs;
    case BlockKind::PCC: return g.txs * g.rxs;
    case BlockKind::PM: return 5;
    }
    return 0;
}

// Writes into one block of the payload and drops whatever falls outside it.
class BlockWriter {
public:
    // The offsets given to put8 are relative to the block. encodeFrame has already cut the block
    // to lie inside the payload.
    BlockWriter(std::vector<std::uint8_t>& payload, const LayoutBlock& block)
        : m_payload(payload), m_begin(block.offset), m_length(block.length)
    {
    }
    void put8(int at, std::uint8_t v)
    {
        if (at >= 0 && at < m_length)
            m_payload[static_cast<std::size_t>(m_begin + at)] = v;
    }
    void put16(int at, std::uint16_t v)
    {
        // Big-endian. Each byte is bounds-checked on its own, so a word at the block's last byte
        // writes only its high byte.
        put8(at, static_cast<std::uint8_t>(v >> 8));
        put8(at + 1, static_cast<std::uint8_t>(v));
    }
    int length() const { return m_length; }

private:
    std::vector<std::uint8_t>& m_payload;
    int m_begin;
    int m_length;
};

// Bit r stands for Rx r. For example, Rx 0 and Rx 2 touched give 0x0005.
std::uint16_t rowWord(const std::array<bool, kMaxRxs>& row, int rxs)
{
    std::uint16_t w = 0;
    for (int r = 0; r < rxs; ++r)
        if (row[static_cast<std::size_t>(r)])
            w = static_cast<std::uint16_t>(w | 1u << r);
    return w;
}

// Byte 0 holds the count and status bits, followed by 7-byte records: id, then X, Y and strength
// as big-endian words.
void encodeXY(BlockWriter& w, const FrameContent& c)
{
    if (w.length() < 1)
        return;
    struct Record {
        std::uint8_t id;
        std::uint16_t x, y, strength;
    };
    std::vector<Record> records;
    for (const Touch& t : c.touches)
        records.push_back({t.id, t.x, t.y, t.strength});
    // Hovers follow touches and carry strength 0. When records are cut, hovers are the first to
    // go.
    for (const HoverPoint& h : c.hovers)
        records.push_back({h.id, h.x, h.y, 0});
    // The count has three bits.
    const int count = std::min({static_cast<int>(records.size()), (w.length() - 1) / 7, 7});
    std::uint8_t info = static_cast<std::uint8_t>(count);
    const StatusBits& s = c.status;
    // Status bits sit above the three count bits: 0x08 snap, 0x10 low power, 0x20 noise, 0x40
    // proximity mode, 0x80 chip reset.
    info = static_cast<std::uint8_t>(info | (s.snap ? 0x08 : 0) | (s.lowPower ? 0x10 : 0) | (s.noise ? 0x20 : 0) |
                                     (s.proximityMode ? 0x40 : 0) | (s.chipReset ? 0x80 : 0));
    w.put8(0, info);
    for (int i = 0; i < count; ++i) {
        const Record& r = records[static_cast<std::size_t>(i)];
        w.put8(1 + 7 * i, r.id);
        w.put16(2 + 7 * i, r.x);
        w.put16(4 + 7 * i, r.y);
        w.put16(6 + 7 * i, r.strength);
    }
}

bool anySet(const ChannelFlags& flags)
{
    for (const auto& row : flags)
        for (bool f : row)
            if (f)
                return true;
    return false;
}

// The events a frame carries, one bit each as the control byte's event-off bits name them: bit 4 proximity-
// mode proximity, 5 snap, 6 touch, 7 proximity.
std::uint8_t frameEvents(const FrameContent& c)
{
    std::uint8_t events = 0;
    // The PM block's proximity counts as an event only in proximity mode.
    if (c.pm.prox && c.status.proximityMode)
        events |= 0x10;
    if (c.status.snap || anySet(c.snap))
        events |= 0x20;
    if (!c.touches.empty() || anySet(c.touch))
        events |= 0x40;
    if (!c.hovers.empty() || anySet(c.prox))
        events |= 0x80;
    return events;
}

} // namespace

const ModelInfo& modelInfo(Model model)
{
    for (const ModelInfo& m : kModels)
        if (m.model == model)
            return m;
    return kModels[0];
}

// A generator takes precedence. Fixed frames either repeat or give empty frames after the last
// one, and an empty script always gives an empty frame.
FrameContent TouchScript::at(std::uint64_t step, const ChipGeometry& geometry) const
{
    if (generator)
        return generator(step, geometry);
    if (frames.empty())
        return {};
    if (loop)
        return frames[static_cast<std::size_t>(step % frames.size())];
    return step < frames.size() ? frames[static_cast<std::size_t>(step)] : FrameContent{};
}

TouchScript circlingTouchScript(int framesPerLap)
{
    // Laps are at least 8 frames. With lap 64, the finger hovers for phases 56 to 63.
    const int lap = std::max(framesPerLap, 8);
    TouchScript script;
    script.generator = [lap](std::uint64_t step, const ChipGeometry& geometry) {
        const ChipGeometry g = clamped(geometry);
        FrameContent f;
        for (int t = 0; t < kMaxTxs; ++t)
            for (int r = 0; r < kMaxRxs; ++r) {
                const auto lta = static_cast<std::uint16_t>(1000 + 8 * t + 4 * r);
                f.ltas[t][r] = lta;
                f.counts[t][r] = lta;
            }
        f.pm = {false, 1200, 1200};
        if (g.txs == 0 || g.rxs == 0)
            return f;

        const int phase = static_cast<int>(step % static_cast<std::uint64_t>(lap));
        const double angle = 2.0 * std::numbers::pi * phase / lap;
        // Over the trackpad; with none, over the whole area.
        const int padRxs = g.trackRxs > 0 && g.trackTxs > 0 ? g.trackRxs : g.rxs;
        const int padTxs = g.trackRxs > 0 && g.trackTxs > 0 ? g.trackTxs : g.txs;
        const double spanX = (padRxs - 1) * 256.0;
        const double spanY = (padTxs - 1) * 256.0;
        // The circle's radius is 0.35 of each span. With 15 Rxs, spanX is 3584, so X swings 1254
        // either side of 1792.
        const double x = spanX / 2 + 0.35 * spanX * std::cos(angle);
        const double y = spanY / 2 + 0.35 * spanY * std::sin(angle);
        const bool hovering = phase >= lap - lap / 8;
        const auto xi = static_cast<std::uint16_t>(std::lrint(x));
        const auto yi = static_cast<std::uint16_t>(std::lrint(y));
        if (hovering)
            f.hovers.push_back({0x81, xi, yi});
        else
            f.touches.push_back({1, xi, yi, static_cast<std::uint16_t>(std::lrint(200 + 60 * std::sin(3 * angle)))});

        // Distance in channel pitches decides which channels feel the finger and how deep their counts dip.
        const double depth = hovering ? 120.0 : 400.0;
        for (int t = 0; t < g.txs; ++t)
            for (int r = 0; r < g.rxs; ++r) {
                // Channel (t, r) sits at (r*256, t*256), so d is measured in channel pitches.
                const double d = std::hypot(x - r * 256.0, y - t * 256.0) / 256.0;
                if (d >= 1.5)
                    continue;
                f.prox[t][r] = true;
                f.touch[t][r] = !hovering && d < 0.75;
                // The dip falls linearly with distance: 400 counts under a touching finger at d =
                // 0, 200 at d = 0.75, none at 1.5.
                f.counts[t][r] = static_cast<std::uint16_t>(f.ltas[t][r] - std::lrint(depth * (1.5 - d) / 1.5));
            }
        f.pm = {true, static_cast<std::uint16_t>(hovering ? 1140 : 1000), 1200};
        return f;
    };
    return script;
}

const LayoutBlock* StreamLayout::find(BlockKind kind) const
{
    for (const LayoutBlock& b : blocks)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

// Every setup byte equal to a marker starts a block, and only bytes inside the frame are scanned.
// Each block runs to the next start or the frame's end, capped at its nominal length.
StreamLayout parseStreamSetup(const std::vector<std::uint8_t>& setup, int frameLength, const ChipGeometry& geometry)
{
    const ChipGeometry g = clamped(geometry);
    StreamLayout layout;
    layout.frameLength = std::max(frameLength, 0);
    const int n = layout.frameLength;
    const int scanned = std::min(n, static_cast<int>(std::min<std::size_t>(setup.size(), kMaxTransfer)));

    std::vector<std::pair<int, BlockKind>> starts;
    for (int p = 0; p < scanned; ++p)
        if (auto kind = markerKind(setup[static_cast<std::size_t>(p)]))
            starts.emplace_back(p, *kind);
    // For example, frame 60 with marker 0x04 at byte 36 gives XY at 0 with 36 bytes and Counts at
    // 36 with 24. A zero-length frame gets no blocks.
    if (n > 0 && (starts.empty() || starts.front().first != 0))
        starts.insert(starts.begin(), {0, BlockKind::XY});

    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int begin = starts[i].first;
        const int end = i + 1 < starts.size() ? starts[i + 1].first : n;
        const int length = std::min(nominalLength(starts[i].second, g), end - begin);
        layout.blocks.push_back({starts[i].second, begin, length});
    }
    return layout;
}

std::vector<std::uint8_t> encodeFrame(const FrameContent& content, const StreamLayout& layout,
                                      const ChipGeometry& geometry)
{
    const ChipGeometry g = clamped(geometry);
    const int n = std::max(layout.frameLength, 0);
    // Bytes no block covers stay zero.
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(n), 0);
    for (const LayoutBlock& block : layout.blocks) {
        // A hand-made layout may not keep inside the frame; such a block is cut to fit.
        LayoutBlock b = block;
        if (b.offset < 0 || b.offset >= n || b.length <= 0)
            continue;
        b.length = std::min(b.length, n - b.offset);
        BlockWriter w(payload, b);
        switch (b.kind) {
        case BlockKind::XY:
            encodeXY(w, content);
            break;
        case BlockKind::RGB:
            break; // nothing on the host reads it
        case BlockKind::Prox:
        case BlockKind::Touch:
        case BlockKind::Click: {
            const ChannelFlags& flags = b.kind == BlockKind::Prox ? content.prox
                                        : b.kind == BlockKind::Touch ? content.touch
                                                                     : content.snap;
            for (int t = 0; t < g.txs; ++t)
                w.put16(2 * t, rowWord(flags[t], g.rxs));
            break;
        }
        case BlockKind::Counts:
        case BlockKind::LTA: {
            const ChannelWords& words = b.kind == BlockKind::Counts ? content.counts : content.ltas;
            for (int t = 0; t < g.txs; ++t)
                for (int r = 0; r < g.rxs; ++r)
                    w.put16(2 * (t * g.rxs + r), words[t][r]);
            break;
        }
        case BlockKind::PCC:
            for (int t = 0; t < g.txs; ++t)
                for (int r = 0; r < g.rxs; ++r)
                    w.put8(t * g.rxs + r, content.pcc[t][r]);
            break;
        case BlockKind::PM:
            w.put8(0, content.pm.prox ? 1 : 0);
            w.put16(1, content.pm.count);
            w.put16(3, content.pm.lta);
            break;
        }
    }
    return payload;
}

SimulatedChip::SimulatedChip()
{
    // The script is set before the model so the chip streams the circling touch from the first
    // frame.
    m_script = circlingTouchScript();
    setModel(Model::ZRC774);
}

void SimulatedChip::setModel(Model model)
{
    const ModelInfo& info = modelInfo(model);
    std::lock_guard lock(m_mutex);
    m_model = model;
    m_maxTouches = info.maxTouches;
    // Assigned directly, because writeBlock refuses the version register.
    m_blocks[kVersionRegister].assign(info.versionBlock.begin(), info.versionBlock.end());
    const auto rx = static_cast<std::uint8_t>(info.defaultRxs);
    const auto tx = static_cast<std::uint8_t>(info.defaultTxs);
    // Totals are stored as Rxs, Txs, trackpad Rxs, trackpad Txs, the order geometryLocked reads
    // them in.
    const std::uint8_t totals[] = {rx, tx, rx, tx};
    writeBlock(kTotalsRegister, totals, 4);
}

Model SimulatedChip::model() const
{
    std::lock_guard lock(m_mutex);
    return m_model;
}

void SimulatedChip::setVersionBlock(const std::array<std::uint8_t, 10>& block)
{
    std::lock_guard lock(m_mutex);
    m_blocks[kVersionRegister].assign(block.begin(), block.end());
}

void SimulatedChip::setBootloader(bool present)
{
    std::lock_guard lock(m_mutex);
    m_blocks[kBootloaderRegister] = {present ? kBootloaderMark : std::uint8_t{0}};
}

void SimulatedChip::setTotals(int txs, int rxs)
{
    // Each count is clamped to a byte. geometryLocked later clamps them to the channel limits.
    const auto rx = static_cast<std::uint8_t>(std::clamp(rxs, 0, 255));
    const auto tx = static_cast<std::uint8_t>(std::clamp(txs, 0, 255));
    const std::uint8_t totals[] = {rx, tx, rx, tx};
    std::lock_guard lock(m_mutex);
    writeBlock(kTotalsRegister, totals, 4);
}

ChipGeometry SimulatedChip::geometry() const
{
    std::lock_guard lock(m_mutex);
    return geometryLocked();
}

ChipGeometry SimulatedChip::geometryLocked() const
{
    ChipGeometry g;
    g.maxTouches = m_maxTouches;
    auto it = m_blocks.find(kTotalsRegister);
    // Without a totals block of at least two bytes, the counts stay at ChipGeometry's defaults.
    // With fewer than four bytes, the trackpad covers the whole area.
    if (it != m_blocks.end() && it->second.size() >= 2) {
        g.rxs = it->second[0];
        g.txs = it->second[1];
        g.trackRxs = it->second.size() >= 4 ? it->second[2] : g.rxs;
        g.trackTxs = it->second.size() >= 4 ? it->second[3] : g.txs;
    }
    auto options = m_blocks.find(kTrackpadOptionsRegister);
    // Option bit 0x04 widens the trackpad to the whole channel area, overriding the stored
    // trackpad counts.
    if (options != m_blocks.end() && !options->second.empty() && (options->second[0] & 0x04) != 0) {
        g.trackRxs = g.rxs;
        g.trackTxs = g.txs;
    }
    return clamped(g);
}

void SimulatedChip::setScript(TouchScript script)
{
    std::lock_guard lock(m_mutex);
    m_script = std::move(script);
    m_step = 0;
}

std::uint64_t SimulatedChip::step() const
{
    std::lock_guard lock(m_mutex);
    return m_step;
}

std::vector<std::uint8_t> SimulatedChip::registerBlock(int address) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_blocks.find(address & 0xFFFF);
    return it == m_blocks.end() ? std::vector<std::uint8_t>{} : it->second;
}

std::vector<std::uint8_t> SimulatedChip::compensation() const
{
    return registerBlock(kCompensationRegister);
}

bool SimulatedChip::streaming() const
{
    std::lock_guard lock(m_mutex);
    return m_streaming;
}

StreamLayout SimulatedChip::layout() const
{
    std::lock_guard lock(m_mutex);
    return m_layout;
}

FrameContent SimulatedChip::lastFrameContent() const
{
    std::lock_guard lock(m_mutex);
    return m_lastContent;
}

void SimulatedChip::writeBlock(int address, const std::uint8_t* data, std::size_t count)
{
    address &= 0xFFFF;
    if (address == kVersionRegister)
        return; // read-only
    count = std::min<std::size_t>(count, kMaxTransfer);
    // Blocks never shrink: writing 3 bytes to a 10-byte block replaces bytes 0 to 2 and keeps 3 to
    // 9.
    std::vector<std::uint8_t>& block = m_blocks[address];
    if (block.size() < count)
        block.resize(count, 0);
    std::copy_n(data, count, block.begin());
}

std::vector<std::uint8_t> SimulatedChip::readBlock(int address, int count) const
{
    // Bytes past a block's end, or of a block never written, read as zero.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::clamp(count, 0, kMaxTransfer)), 0);
    auto it = m_blocks.find(address & 0xFFFF);
    if (it != m_blocks.end())
        std::copy_n(it->second.begin(), std::min(out.size(), it->second.size()), out.begin());
    return out;
}

std::vector<std::uint8_t> SimulatedChip::busWrite(const std::vector<std::uint8_t>& bytes)
{
    // The chip clocks back the bytes written, unchanged, except in the one-byte register read
    // below.
    std::vector<std::uint8_t> back = bytes;
    if (bytes.empty())
        return back;
    std::lock_guard lock(m_mutex);
    // Every transfer ends the window a wake-up opened.
    m_awake = false;
    if (bytes.size() == 3 && bytes[0] == kWriteRegister) {
        // This path also refuses the version register, since it does not go through writeBlock.
        if (bytes[1] != kVersionRegister) {
            std::vector<std::uint8_t>& block = m_blocks[bytes[1]];
            if (block.empty())
                block.resize(1, 0);
            block[0] = bytes[2];
        }
        return back;
    }
    if (bytes.size() == 3 && bytes[0] == kReadRegister) {
        back[2] = readBlock(bytes[1], 1)[0];
        return back;
    }
    // Any other write is an address byte followed by data. It also sets where the next busRead
    // starts.
    m_readPointer = bytes[0];
    writeBlock(bytes[0], bytes.data() + 1, bytes.size() - 1);
    return back;
}

std::vector<std::uint8_t> SimulatedChip::busRead(int count)
{
    std::lock_guard lock(m_mutex);
    // A read opens the wake-up window, so an event-mode chip takes exactly the next bus write.
    m_awake = true;
    return readBlock(m_readPointer, count);
}

bool SimulatedChip::acceptsBusWrite()
{
    std::lock_guard lock(m_mutex);
    const auto it = m_blocks.find(kControlRegister);
    // Outside event mode, writes are always taken.
    const bool eventMode = it != m_blocks.end() && !it->second.empty() && (it->second[0] & 0x01) != 0;
    return !eventMode || m_awake;
}

void SimulatedChip::powerChanged(bool on)
{
    std::lock_guard lock(m_mutex);
    // Power-on leaves the registers as they are; only power-off resets them.
    if (!on) {
        // The chip starts again from its model's channel set-up, as the host expects after power-up.
        m_blocks.erase(kControlRegister);
        m_blocks.erase(kActiveChannelsRegister);
        m_blocks.erase(kTrackpadOptionsRegister);
        const ModelInfo& info = modelInfo(m_model);
        m_blocks[kTotalsRegister] = {static_cast<std::uint8_t>(info.defaultRxs), static_cast<std::uint8_t>(info.defaultTxs),
                                     static_cast<std::uint8_t>(info.defaultRxs), static_cast<std::uint8_t>(info.defaultTxs)};
        m_awake = false;
    }
}

std::vector<std::uint8_t> SimulatedChip::registerRead(int address, int addressLength, int count)
{
    std::lock_guard lock(m_mutex);
    // A one-byte address keeps only its low 8 bits.
    return readBlock(addressLength == 1 ? address & 0xFF : address & 0xFFFF, count);
}

void SimulatedChip::longBufferWrite(int addressSize, int address, const std::vector<std::uint8_t>& bytes)
{
    std::lock_guard lock(m_mutex);
    writeBlock(addressSize == 1 ? address & 0xFF : address & 0xFFFF, bytes.data(), bytes.size());
}

void SimulatedChip::startStream(const std::vector<std::uint8_t>& setup, int frameLength)
{
    std::lock_guard lock(m_mutex);
    // The layout is fixed by the geometry at start; later changes to the totals apply only to the
    // next stream.
    m_layout = parseStreamSetup(setup, frameLength, geometryLocked());
    m_streaming = true;
    m_lastEvents = 0;
}

std::vector<std::uint8_t> SimulatedChip::nextFrame()
{
    std::lock_guard lock(m_mutex);
    const ChipGeometry g = geometryLocked();
    // The step advances even when event mode then suppresses the frame, so the script keeps
    // running in time.
    FrameContent content = m_script.at(m_step++, g);
    if (auto it = m_blocks.find(kControlRegister); it != m_blocks.end()) {
        const std::uint8_t cs0 = it->second.empty() ? 0 : it->second[0];
        const std::uint8_t cs1 = it->second.size() < 2 ? 0 : it->second[1];
        // Snap is dropped unless byte 1 of the control register lets it through.
        if ((cs1 & 0x01) == 0) {
            content.status.snap = false;
            content.snap = {};
        }
        if ((cs0 & 0x20) != 0) {
            if (!content.touches.empty()) {
                content.touches.resize(1);
                content.hovers.clear();
            } else if (content.hovers.size() > 1) {
                content.hovers.resize(1);
            }
        }
        if ((cs0 & 0x01) != 0) {
            const auto events = static_cast<std::uint8_t>(frameEvents(content) & ~cs1 & 0xF0);
            // A frame is sent while events are present, plus one more after they end: a touch that
            // lifts sends one frame with no events, then nothing.
            if (events == 0 && m_lastEvents == 0)
                return {};
            m_lastEvents = events;
        }
    }
    // Channels are switched off only after the event decision, so a disabled channel's touch still
    // wakes the stream.
    applyChannelSetupLocked(content, g);
    const std::vector<std::uint8_t> pcc = readBlock(kCompensationRegister, g.txs * g.rxs);
    for (int t = 0; t < kMaxTxs; ++t)
        for (int r = 0; r < kMaxRxs; ++r)
            content.pcc[t][r] = t < g.txs && r < g.rxs ? pcc[static_cast<std::size_t>(t * g.rxs + r)] : 0;
    std::vector<std::uint8_t> payload = encodeFrame(content, m_layout, g);
    m_lastContent = std::move(content);
    return payload;
}

void SimulatedChip::applyChannelSetupLocked(FrameContent& content, const ChipGeometry& g) const
{
    // Option bit 0x02 swaps the first two Tx rows of every channel array; touch and hover points
    // stay as they are.
    if (auto options = m_blocks.find(kTrackpadOptionsRegister);
        options != m_blocks.end() && !options->second.empty() && (options->second[0] & 0x02) != 0) {
        std::swap(content.prox[0], content.prox[1]);
        std::swap(content.touch[0], content.touch[1]);
        std::swap(content.snap[0], content.snap[1]);
        std::swap(content.counts[0], content.counts[1]);
        std::swap(content.ltas[0], content.ltas[1]);
    }
    const auto active = m_blocks.find(kActiveChannelsRegister);
    if (active == m_blocks.end())
        return;
    const std::vector<std::uint8_t>& words = active->second;
    for (int t = 0; t < g.txs; ++t) {
        const auto at = static_cast<std::size_t>(2 * t);
        if (at + 1 >= words.size())
            break; // rows the host did not write stay on
        // Two big-endian bytes per Tx. A cleared bit r switches off Rx r, clearing its flags and
        // zeroing its counts and averages.
        const unsigned word = static_cast<unsigned>(words[at]) << 8 | words[at + 1];
        for (int r = 0; r < g.rxs; ++r) {
            if ((word >> r & 1u) != 0)
                continue;
            content.prox[t][r] = content.touch[t][r] = content.snap[t][r] = false;
            content.counts[t][r] = content.ltas[t][r] = 0;
        }
    }
}

void SimulatedChip::stopStream()
{
    std::lock_guard lock(m_mutex);
    // The layout is kept, so layout() still reports the last stream's blocks.
    m_streaming = false;
}

} // namespace sim
