// The streaming layout as a function of the choice, the requests, the totals and the touch maximum.
#include "StreamLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {
// Each row gives the inputs of ComputeStreamLayout, the expected stream length, the start of every
// block that must be active, and the nonzero bytes; a block left out of starts must come back
// inactive, and every byte not listed in markers must be 0.
struct Case {
    const char* name;
    TStreamChoice choice;
    TStreamRequests requests;
    int tx, rx, touches;
    bool rgb;
    int length;
    std::map<std::string, int> starts;       // active blocks and their start indices
    std::map<int, std::uint8_t> markers;     // payload offset -> marker (all other bytes 0)
};
} // namespace

TEST(StreamLayout, Table)
{
    const TStreamChoice def;
    // all is the default choice plus the CS and LTA blocks, which the rows built on it place at 99
    // and 399 unless a request drops them.
    TStreamChoice all = def;
    all.CS = all.LTA = true;
    TStreamRequests pm;
    pm.DoPM = true;
    TStreamRequests pcc;
    pcc.DoPCC = true;
    TStreamRequests click;
    click.DoClick = true;
    TStreamRequests eventPm;
    eventPm.EventPM = true;
    // Every block start after XY has a marker three bytes before it, e.g. 36 before Prox at 39 and
    // 66 before Touch at 69; the "totals beyond the chip" row passes 99 and 99 yet expects the
    // same layout as 15 and 10.
    const Case cases[] = {
        {"defaults", def, {}, 15, 10, 5, false, 96, {{"XY", 3}, {"Prox", 39}, {"Touch", 69}}, {{36, 0x02}, {66, 0x03}}},
        {"counts and LTA", all, {}, 15, 10, 5, false, 696,
         {{"XY", 3}, {"Prox", 39}, {"Touch", 69}, {"CS", 99}, {"LTA", 399}}, {{36, 0x02}, {66, 0x03}, {96, 0x04}, {396, 0x05}}},
        {"proximity mode", all, pm, 15, 10, 5, false, 41, {{"XY", 3}, {"PM", 39}}, {{36, 0x20}, {37, 0x21}, {39, 0x22}}},
        {"event-mode PM after the channels", def, eventPm, 15, 10, 5, false, 101,
         {{"XY", 3}, {"Prox", 39}, {"Touch", 69}, {"PM", 99}}, {{36, 0x02}, {66, 0x03}, {96, 0x20}, {97, 0x21}, {99, 0x22}}},
        {"compensation", all, pcc, 15, 10, 5, false, 246,
         {{"XY", 3}, {"Prox", 39}, {"Touch", 69}, {"PCC", 99}}, {{36, 0x02}, {66, 0x03}, {96, 0x06}}},
        {"RGB", def, {}, 15, 10, 5, true, 114,
         {{"XY", 3}, {"RGB", 39}, {"Prox", 57}, {"Touch", 87}}, {{36, 0xA4}, {54, 0x02}, {84, 0x03}}},
        {"snap states", def, click, 15, 10, 5, false, 126,
         {{"XY", 3}, {"Prox", 39}, {"Touch", 69}, {"Click", 99}}, {{36, 0x02}, {66, 0x03}, {96, 0x08}}},
        {"touch maximum 2", def, {}, 4, 3, 2, false, 31, {{"XY", 3}, {"Prox", 18}, {"Touch", 26}}, {{15, 0x02}, {23, 0x03}}},
        // At creation: totals 0, touch maximum 20; the empty touch block's marker overwrites the prox one.
        {"totals 0", def, {}, 0, 0, 20, false, 141, {{"XY", 3}, {"Prox", 144}, {"Touch", 144}}, {{141, 0x03}}},
        {"totals beyond the chip are held", all, {}, 99, 99, 5, false, 696,
         {{"XY", 3}, {"Prox", 39}, {"Touch", 69}, {"CS", 99}, {"LTA", 399}}, {{36, 0x02}, {66, 0x03}, {96, 0x04}, {396, 0x05}}},
    };
    for (const Case& c : cases) {
        TStreamLayout l;
        auto bytes = std::make_unique<TKvrByteArray>();
        // The array is filled with 0xEE first, so the byte check below proves the call writes
        // every byte, zeros included, and not only the markers.
        bytes->fill(0xEE);
        ComputeStreamLayout(c.choice, c.requests, c.tx, c.rx, c.touches, c.rgb, l, *bytes);
        EXPECT_EQ(l.StreamLength, c.length) << c.name;
        // Gathers the active flag and start index of all nine blocks under the names the rows use,
        // so one loop checks each block.
        const std::map<std::string, std::pair<bool, int>> got = {
            {"XY", {l.XYActive, l.XYStartIndex}},       {"RGB", {l.RGBActive, l.RGBStartIndex}},
            {"Prox", {l.ProxActive, l.ProxStartIndex}}, {"Touch", {l.TouchActive, l.TouchStartIndex}},
            {"CS", {l.CSActive, l.CSStartIndex}},       {"LTA", {l.LTAActive, l.LTAStartIndex}},
            {"Click", {l.ClickActive, l.ClickStartIndex}}, {"PCC", {l.PCCActive, l.PCCStartIndex}},
            {"PM", {l.PMActive, l.PMStartIndex}},
        };
        for (const auto& [name, state] : got) {
            auto it = c.starts.find(name);
            // The start index is compared only for blocks expected active, since an inactive block
            // keeps whatever start it had, as the next test shows.
            EXPECT_EQ(state.first, it != c.starts.end()) << c.name << ": " << name;
            if (it != c.starts.end()) {
                EXPECT_EQ(state.second, it->second) << c.name << ": " << name;
            }
        }
        for (std::size_t i = 0; i < bytes->size(); ++i) {
            auto it = c.markers.find(static_cast<int>(i));
            // ASSERT_EQ leaves the whole test at the first wrong byte, so the rows after a failing
            // one go unchecked.
            ASSERT_EQ((*bytes)[i], it == c.markers.end() ? 0 : it->second) << c.name << ": byte " << i;
        }
    }
}

TEST(StreamLayout, InactiveBlocksKeepTheirStartIndex)
{
    TStreamChoice all;
    all.CS = all.LTA = true;
    TStreamLayout l;
    auto bytes = std::make_unique<TKvrByteArray>();
    ComputeStreamLayout(all, {}, 15, 10, 5, false, l, *bytes);
    TStreamRequests pm;
    pm.DoPM = true;
    // The same layout object is reused: the first call places CS at 99 and LTA at 399, and the
    // proximity request then turns CS off without moving its start, so a reader must check the
    // Active flag before using a start index.
    ComputeStreamLayout(all, pm, 15, 10, 5, false, l, *bytes);
    EXPECT_FALSE(l.CSActive);
    EXPECT_EQ(l.CSStartIndex, 99);
    EXPECT_EQ(l.LTAStartIndex, 399);
}
