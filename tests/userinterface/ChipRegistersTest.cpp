// The register blocks built from mirrors and from the panels' choices, the field readers and the label texts.
#include "ChipRegisters.h"
#include "RegisterTexts.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A named change applied to fresh RegisterMirrors, the block built from it, and the exact bytes
// expected. Each byte list starts with the block's own leading byte, such as 0x10 for Control.
struct BlockCase {
    const char* name;
    std::function<void(RegisterMirrors&)> set;
    MirroredBlock block;
    Bytes bytes;
};

} // namespace

TEST(ChipRegisters, BlocksFromMirrorsAndChoices)
{
    // Applies ControlChoice after every step, on the same choice object and mirrors, so later
    // steps see what earlier ones left. "prox mode then auto keeps bit 3" depends on this
    // carry-over.
    const auto control = [](std::vector<std::function<void(ControlChoice&)>> steps) {
        return [steps](RegisterMirrors& m) {
            ControlChoice c;
            for (const auto& step : steps) {
                step(c);
                ApplyControlChoice(m, c);
            }
        };
    };
    // Starts from a default ProxHardwareChoice, which builds {0x16, 0x24, 0x72, 0x15, 0x43}. Each
    // case changes one field: Sync moves 0x24 to 0x26, SyncEdge 1 moves it to 0x25, ProxClock 0
    // moves 0x72 to 0x02, and StableTime 3 moves 0x15 to 0xD5.
    const auto prox = [](std::function<void(ProxHardwareChoice&)> change) {
        return [change](RegisterMirrors& m) {
            ProxHardwareChoice c;
            change(c);
            ApplyProxHardwareChoice(m, c);
        };
    };
    // Default debounce gives 0x44 0x44; proximity set 15 and clear 0 make the first byte 0xF0,
    // with set in the high nibble.
    const auto debounce = [](DebounceChoice c) { return [c](RegisterMirrors& m) { ApplyDebounceChoice(m, c); }; };
    const auto filters = [](FilterChoice c) { return [c](RegisterMirrors& m) { ApplyFilterChoice(m, c); }; };
    const auto none = [](RegisterMirrors&) {};

    const BlockCase cases[] = {
        {"factory control", none, MirroredBlock::Control, {0x10, 0x00, 0x00}},
        {"snap/click enable", control({[](ControlChoice& c) { c.ClickEnable = true; }}), MirroredBlock::Control,
         {0x10, 0x00, 0x01}},
        {"prox event off", control({[](ControlChoice& c) { c.ProxEvent = false; }}), MirroredBlock::Control,
         {0x10, 0x00, 0x80}},
        {"every other box", control({[](ControlChoice& c) {
             // These five flags set and the three events cleared give 0x21 in the first data byte
             // and 0x7E in the second.
             c.SingleXY = c.EventMode = c.LowPowerCharging = c.SleepEnable = c.PMReverse = true;
             c.TouchEvent = c.ClickEvent = c.PMProxEvent = false;
         }}),
         MirroredBlock::Control, {0x10, 0x21, 0x7E}},
        {"prox mode then auto keeps bit 3", control({[](ControlChoice& c) { c.ChargingMode = 1; },
                                                     [](ControlChoice& c) { c.ChargingMode = 2; }}),
         MirroredBlock::Control, {0x10, 0x48, 0x00}},
        {"normal then auto", control({[](ControlChoice& c) { c.ChargingMode = 2; }}), MirroredBlock::Control,
         {0x10, 0x40, 0x00}},
        {"auto then normal clears both", control({[](ControlChoice& c) { c.ChargingMode = 1; },
                                                  [](ControlChoice& c) { c.ChargingMode = 2; },
                                                  [](ControlChoice& c) { c.ChargingMode = 0; }}),
         MirroredBlock::Control, {0x10, 0x00, 0x00}},
        {"one-shot bits survive a rebuild",
         [](RegisterMirrors& m) {
             // Bits placed in ControlSettings0 before a rebuild with a default choice must still
             // appear, here as 0x96.
             m.ControlSettings0 = kCS0OneShotBits;
             ApplyControlChoice(m, ControlChoice{});
         },
         MirroredBlock::Control, {0x10, 0x96, 0x00}},
        {"thresholds, click threshold big-endian",
         [](RegisterMirrors& m) {
             m.ProxThresholds = 10;
             m.TouchThresholdMult = 5;
             m.TouchThresholdShifter = 7;
             m.PMProxThresholds = 11;
             // The click threshold is the only two-byte field in this block and goes out high byte
             // first, as 0x12 0x34.
             m.ClickThreshold = 0x1234;
             m.NTProxThresholds = 12;
             m.NTTouchThMultiplier = 6;
             m.NTTouchThresholdShifter = 8;
         },
         MirroredBlock::Thresholds, {0x11, 10, 5, 7, 11, 0x12, 0x34, 12, 6, 8}},
        {"filters send the damping's low byte",
         [](RegisterMirrors& m) {
             m.XYBeta = 128;
             // HoverBeta 0x126 is wider than a byte; only its low byte, 0x26, is sent.
             m.HoverBeta = 0x126;
             m.PM_CS_Beta = 16;
             m.PM_LP_CS_Beta = 128;
             m.CSBETA = 3;
         },
         MirroredBlock::Filters, {0x13, 0x00, 128, 0x26, 16, 128, 3}},
        {"filters all off, dynamic", filters({false, false, false, false, false}), MirroredBlock::Filters,
         {0x13, 0x1B, 0, 0, 0, 0, 0}},
        {"static filter", filters({true, true, true, true, true}), MirroredBlock::Filters, {0x13, 0x04, 0, 0, 0, 0, 0}},
        {"timing",
         [](RegisterMirrors& m) {
             m.FilterHaltValue = 80;
             m.TimeoutLength = 10;
             m.ModeTime = 255;
             m.LPSleepValue = 8;
             m.SleepValue = 3;
         },
         MirroredBlock::Timing, {0x14, 80, 10, 255, 8, 3}},
        {"proximity hardware defaults", prox([](ProxHardwareChoice&) {}), MirroredBlock::ProxHardware,
         {0x16, 0x24, 0x72, 0x15, 0x43}},
        {"sync enable", prox([](ProxHardwareChoice& c) { c.Sync = true; }), MirroredBlock::ProxHardware,
         {0x16, 0x26, 0x72, 0x15, 0x43}},
        {"rising edge", prox([](ProxHardwareChoice& c) { c.SyncEdge = 1; }), MirroredBlock::ProxHardware,
         {0x16, 0x25, 0x72, 0x15, 0x43}},
        {"125kHz", prox([](ProxHardwareChoice& c) { c.ProxClock = 0; }), MirroredBlock::ProxHardware,
         {0x16, 0x24, 0x02, 0x15, 0x43}},
        {"reserved stabilise time", prox([](ProxHardwareChoice& c) { c.StableTime = 3; }), MirroredBlock::ProxHardware,
         {0x16, 0x24, 0x72, 0xD5, 0x43}},
        {"every proximity box flipped, lists at their ends",
         prox([](ProxHardwareChoice& c) {
             // Positional initialisation of every field, with each list choice set to its last
             // index.
             c = {true, false, false, true, false, true, 1, 7, 3, 3, 15, 7, 7};
         }),
         MirroredBlock::ProxHardware, {0x16, 0x03, 0xF1, 0xFF, 0x77}},
        {"debounce defaults", debounce({}), MirroredBlock::Debounce, {0x18, 0x44, 0x44}},
        {"proximity set 15, clear 0", debounce({15, 0, 0, 0, 1, 1}), MirroredBlock::Debounce, {0x18, 0xF0, 0x44}},
        {"click 3/1, touch 2/0", debounce({4, 4, 2, 0, 3, 1}), MirroredBlock::Debounce, {0x18, 0x44, 0xE4}},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterMirrors m;
        c.set(m);
        // Both the built bytes and LayoutOf's length are checked, so a layout length that
        // disagrees with the builder fails.
        EXPECT_EQ(BuildBlock(m, c.block).bytes(), c.bytes);
        EXPECT_EQ(LayoutOf(c.block).Length(), static_cast<int>(c.bytes.size()));
    }
}

TEST(ChipRegisters, BlocksWithoutMirrors)
{
    // Wide values go out big-endian: 600 = 0x0258 is sent as 0x02 0x58, 0xABCD as 0xAB 0xCD, and
    // 500 = 0x01F4 as 0x01 0xF4.
    EXPECT_EQ(BuildATIBlock(600, 31, 0xABCD, 0).bytes(), (Bytes{0x12, 0x02, 0x58, 31, 0xAB, 0xCD, 0}));
    EXPECT_EQ(BuildPMATIBlock(500, 4).bytes(), (Bytes{0x24, 0x01, 0xF4, 4}));
    EXPECT_EQ(BuildIOBlock(0x1F, 0xA0).bytes(), (Bytes{0x07, 0x1F, 0xA0}));
}

TEST(RegisterTexts, Labels)
{
    // The percentage is mult / 2^shift * 100: 5/128 gives 3.90625, shown as 3.91%, and 255/256
    // gives 99.61%. A shift of 64 reads N/A, while 63 rounds to 0.00%. The 10000% and 12750%
    // results switch to exponent form, for example 1.000E+04%.
    const struct {
        long long mult, shift;
        const char* text;
    } percents[] = {
        {5, 7, "= 3.91%"}, {0, 7, "= 0.00%"}, {5, 64, "= N/A"}, {5, 63, "= 0.00%"},
        {1, 0, "= 100.00%"}, {255, 8, "= 99.61%"}, {100, 0, "= 1.000E+04%"}, {255, 1, "= 1.275E+04%"},
    };
    for (const auto& p : percents)
        EXPECT_EQ(TouchPercentText(p.mult, p.shift), QString::fromLatin1(p.text)) << p.mult << " " << p.shift;

    // Both texts show n / 2 seconds, so 3 reads 1.5s and -1 reads -0.5s; only ReseedTimeText turns
    // 255 into Never.
    const struct {
        long long n;
        const char* mode;
        const char* reseed;
    } halves[] = {
        {0, "= 0s", "= 0s"}, {1, "= 0.5s", "= 0.5s"}, {3, "= 1.5s", "= 1.5s"}, {8, "= 4s", "= 4s"},
        {80, "= 40s", "= 40s"}, {255, "= 127.5s", "= Never"}, {-1, "= -0.5s", "= -0.5s"},
    };
    for (const auto& h : halves) {
        EXPECT_EQ(HalfSecondsText(h.n), QString::fromLatin1(h.mode)) << h.n;
        EXPECT_EQ(ReseedTimeText(h.n), QString::fromLatin1(h.reseed)) << h.n;
    }
}

// Each read yields either a Value or an Error that quotes the field name and text. Spaces around
// digits are accepted, a 20-digit number counts as out of range rather than not a number, hex
// ranges are shown with a $ prefix, and a "0x" prefix is rejected.
TEST(RegisterTexts, FieldsNameTheirErrors)
{
    const struct {
        const char* text;
        bool hex;
        long long max;
        std::optional<long long> value;
        const char* error;
    } cases[] = {
        {" 42 ", false, 255, 42, ""},
        {"255", false, 255, 255, ""},
        {"256", false, 255, std::nullopt, "Field: \"256\" is out of range (0 to 255)"},
        {"-1", false, 255, std::nullopt, "Field: \"-1\" is out of range (0 to 255)"},
        {"99999999999999999999", false, 65535, std::nullopt,
         "Field: \"99999999999999999999\" is out of range (0 to 65535)"},
        {"12a", false, 255, std::nullopt, "Field: \"12a\" is not a number"},
        {"-", false, 255, std::nullopt, "Field: \"-\" is not a number"},
        {"", false, 255, std::nullopt, "Field: \"\" is not a number"},
        {"fF", true, 0xFF, 0xFF, ""},
        {"100", true, 0xFF, std::nullopt, "Field: \"100\" is out of range ($0 to $FF)"},
        {"", true, 0xFF, std::nullopt, "Field: \"\" is not a hexadecimal number"},
        {"0x1", true, 0xFF, std::nullopt, "Field: \"0x1\" is not a hexadecimal number"},
    };
    for (const auto& c : cases) {
        const FieldRead read = c.hex ? ReadHexField(QStringLiteral("Field"), QString::fromLatin1(c.text), c.max)
                                     : ReadDecimalField(QStringLiteral("Field"), QString::fromLatin1(c.text), 0, c.max);
        EXPECT_EQ(read.Value, c.value) << c.text;
        EXPECT_EQ(read.Error, QString::fromLatin1(c.error)) << c.text;
    }
}
