// Tests of the pure utility routines: hex text, bits, splitting, 64-bit power.
#include "devicelink/Kelvra.h"

#include <gtest/gtest.h>

#include <climits>

TEST(HexToInt, ConvertsHexDigitsWithoutPrefix)
{
    // Eight digits are read as a 32-bit two's complement value, so "80000000" gives INT32_MIN and
    // "FFFFFFFF" gives -1. Digits of either case are accepted.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0A", 10},         {"74", 116},        {"7F", 127},        {"7f", 127},       {"0", 0},
        {"ff", 255},        {"00000000", 0},    {"7FFFFFFF", INT32_MAX},
        {"80000000", INT32_MIN},                {"FFFFFFFF", -1},   {"FFFFFFFE", -2},  {"1234abCD", 0x1234ABCD},
    };
    for (const auto& c : cases) {
        const auto result = HexToInt(c.text);
        ASSERT_TRUE(result.has_value()) << c.text;
        EXPECT_EQ(*result, c.value) << c.text;
    }
}

TEST(HexToInt, RejectsTextThatIsNotPlainHex)
{
    // Prefixes, signs, spaces, empty text and more than eight digits are all refused, even when
    // the extra digit is a leading zero.
    const char* const cases[] = {
        "", "G1", "1G", "$7F", "0x7F", "-1", "+1", " 7F", "7F ", "100000000", "0FFFFFFFF", "7 F", "$",
    };
    for (const char* text : cases)
        EXPECT_FALSE(HexToInt(text).has_value()) << '"' << text << '"';
}

TEST(HexToInt, StopsAtTheViewsEnd)
{
    const std::string text = "7FG";
    // Only the two characters in the view are read, so the 'G' after them is never seen.
    EXPECT_EQ(HexToInt(std::string_view(text).substr(0, 2)), 127);
}

TEST(Bits, SetClearAndTestEachBitOfAByte)
{
    for (int bit = 0; bit < 8; ++bit) {
        std::uint8_t b = 0;
        SetBit(b, bit);
        EXPECT_EQ(b, 1u << bit) << bit;
        EXPECT_TRUE(IsBitSet(b, bit)) << bit;
        for (int other = 0; other < 8; ++other) {
            if (other != bit) {
                EXPECT_FALSE(IsBitSet(b, other)) << bit << "/" << other;
            }
        }
        b = 0xFF;
        // Only the chosen bit is cleared, and the other seven stay set.
        ClearBit(b, bit);
        EXPECT_EQ(b, 0xFF & ~(1u << bit)) << bit;
        EXPECT_FALSE(IsBitSet(b, bit)) << bit;
    }
}

TEST(Bits, BitsOutsideTheByteChangeNothing)
{
    // Bit numbers outside 0 to 7, negative ones and the int extremes included, must leave the byte
    // as it was and never test as set.
    for (int bit : {8, 9, 15, 16, 31, 32, 33, 40, -1, -8, INT32_MIN, INT32_MAX}) {
        std::uint8_t b = 0xA5;
        SetBit(b, bit);
        EXPECT_EQ(b, 0xA5) << bit;
        ClearBit(b, bit);
        EXPECT_EQ(b, 0xA5) << bit;
        EXPECT_FALSE(IsBitSet(0xFF, bit)) << bit;
    }
}

TEST(SplitString, KeepsEveryPieceInOrder)
{
    using Pieces = std::vector<std::string>;
    // Empty pieces are kept, so n delimiters always give n+1 pieces. Empty text gives one empty
    // piece, and an empty delimiter gives the whole text back.
    const struct {
        const char* text;
        const char* delimiter;
        Pieces pieces;
    } cases[] = {
        {"", ",", {""}},
        {"1,2,3", ",", {"1", "2", "3"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a", ""}},
        {",a", ",", {"", "a"}},
        {",", ",", {"", ""}},
        {"abc", ",", {"abc"}},
        {"-1,0,-1", ",", {"-1", "0", "-1"}},
        {"a;b,c", ";", {"a", "b,c"}},
        {"a,b", "", {"a,b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitString(c.text, c.delimiter), c.pieces) << '"' << c.text << '"';
}

TEST(SplitString, SplitsALongChannelLine)
{
    std::string line;
    for (int i = 0; i < 150; ++i)
        line += std::to_string(i) + (i < 149 ? "," : "");
    const auto pieces = SplitString(line, ",");
    ASSERT_EQ(pieces.size(), 150u);
    EXPECT_EQ(pieces.front(), "0");
    EXPECT_EQ(pieces.back(), "149");
}

TEST(IntPower64, MultipliesInSixtyFourBits)
{
    // A negative exponent gives 1, and 0^0 is 1. Products wrap modulo 2^64: 2^64 gives 0, (-2)^63
    // gives INT64_MIN, and INT32_MIN squared is exactly 2^62.
    const struct {
        std::int32_t base, exponent;
        std::int64_t value;
    } cases[] = {
        {2, 0, 1},
        {2, 10, 1024},
        {-3, 3, -27},
        {-3, 2, 9},
        {2, -5, 1},
        {0, 0, 1},
        {0, 3, 0},
        {10, 1, 10},
        {2, 40, 1LL << 40},
        {2, 62, 1LL << 62},
        {-2, 63, INT64_MIN},
        {INT32_MIN, 2, 1LL << 62},
        {-1, INT32_MAX, -1},
        {2, 64, 0},  // wraps like the machine's 64-bit product
        {3, 39, 4052555153018976267LL},
        {3, 41, static_cast<std::int64_t>(0xFA2A1CF67B5FB863ULL)}, // 3^41 mod 2^64
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntPower64(c.base, c.exponent), c.value) << c.base << "^" << c.exponent;
}
