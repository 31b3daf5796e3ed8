// The 12-key demo's rules: keys under touches and snap channels, key actions, and the keys' states.
#include "KeypadDemo.h"

#include <gtest/gtest.h>

#include <vector>

TEST(KeypadDemo, TouchesAndSnapChannelsToKeys)
{
    struct Case {
        int x, y, key;
    };
    const Case cases[] = {
        {1500, 100, 1}, {1024, 0, 1},    {1023, 0, 2},     {700, 511, 2},   {511, 0, 3},    {0, 512, 6},
        {600, 1100, 8}, {1200, 1536, 10}, {800, 2048, 11}, {100, 2000, 12}, {300, 2100, 3}, {2000, 2100, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyAtTouch(c.x, c.y), c.key) << c.x << "," << c.y;

    const std::pair<int, KeyChannel> channels[] = {
        {1, {1, 5}}, {2, {1, 3}}, {3, {1, 1}}, {5, {3, 3}}, {9, {5, 1}}, {10, {7, 5}}, {11, {7, 3}}, {12, {7, 1}},
    };
    for (const auto& [key, ch] : channels) {
        EXPECT_EQ(KeySnapChannel(key).Tx, ch.Tx) << key;
        EXPECT_EQ(KeySnapChannel(key).Rx, ch.Rx) << key;
    }
}

TEST(KeypadDemo, KeyActionsOnTheText)
{
    const QString full = QStringLiteral("123456789012345");
    EXPECT_EQ(AppliedKey({}, 1), QStringLiteral("1"));
    EXPECT_EQ(AppliedKey(QStringLiteral("1"), 9), QStringLiteral("19"));
    EXPECT_EQ(AppliedKey(QStringLiteral("1"), 11), QStringLiteral("10"));
    EXPECT_EQ(AppliedKey(QStringLiteral("12"), 10), QStringLiteral("1"));
    EXPECT_EQ(AppliedKey({}, 10), QString());
    EXPECT_EQ(AppliedKey(QStringLiteral("12"), 12), QString());
    // Fifteen characters: digits and "0" are refused; delete and clear still act.
    EXPECT_EQ(AppliedKey(full, 5), full);
    EXPECT_EQ(AppliedKey(full, 11), full);
    EXPECT_EQ(AppliedKey(full, 10), full.left(14));
    EXPECT_EQ(AppliedKey(full, 12), QString());
}

namespace {

// Drives the keys one update at a time: a snap on key `click` (0: none), touches at key centres.
struct Pad {
    KeypadKeys keys;
    bool timer = false;
    QString text;

    static std::pair<int, int> centre(int key)
    {
        const int r = (key - 1) / 3;
        const int c = (key - 1) % 3;
        return {256 + 512 * (2 - c), 256 + 512 * r};
    }

    void update(int click, std::vector<int> touched, bool supressXY = false)
    {
        FrameDecoder::ChannelTable<bool> clicks{};
        if (click > 0) {
            const KeyChannel ch = KeySnapChannel(click);
            clicks[static_cast<std::size_t>(ch.Tx)][static_cast<std::size_t>(ch.Rx)] = true;
        }
        keys.BeginUpdate(clicks);
        for (int k : touched)
            keys.IdentifyTouch(centre(k).first, centre(k).second);
        std::array<int, KeypadKeys::kKeys> pressed{};
        int count = 0;
        keys.FinishUpdate(supressXY, timer, pressed, count);
        for (int i = 0; i < count; ++i)
            text = AppliedKey(text, pressed[static_cast<std::size_t>(i)]);
    }

    KeyPen pen(int key) const { return keys.Pens[static_cast<std::size_t>(key)]; }
};

} // namespace

TEST(KeypadDemo, HeldKeysTypeOnceAndTouchesNeedTwoUpdates)
{
    Pad pad;
    pad.update(0, {5});
    EXPECT_EQ(pad.pen(5), KeyPen::Idle); // touched once: keeps its colour
    pad.update(0, {5});
    EXPECT_EQ(pad.pen(5), KeyPen::Touched);
    pad.update(5, {5});
    EXPECT_EQ(pad.pen(5), KeyPen::Pressed);
    pad.update(5, {5});
    pad.update(5, {5});
    EXPECT_EQ(pad.text, QStringLiteral("5")); // held: typed once
    pad.update(0, {});
    EXPECT_EQ(pad.pen(5), KeyPen::Idle);
    pad.update(5, {5});
    EXPECT_EQ(pad.text, QStringLiteral("55")); // pressed again: typed again

    // While any key is pressed no key shows touched; snap suppression keeps keys from turning red.
    pad.update(0, {});
    pad.update(1, {2});
    pad.update(1, {2});
    EXPECT_EQ(pad.pen(2), KeyPen::Idle);
    pad.update(0, {});
    pad.update(0, {2}, true);
    pad.update(0, {2}, true);
    EXPECT_EQ(pad.pen(2), KeyPen::Idle);
    EXPECT_EQ(pad.text, QStringLiteral("551"));
}

TEST(KeypadDemo, HeldDeleteStartsTheRepeatOnTheThirdFurtherUpdate)
{
    Pad pad;
    pad.text = QStringLiteral("12345");
    pad.update(10, {10});
    EXPECT_EQ(pad.text, QStringLiteral("1234")); // at once
    pad.update(10, {10});
    pad.update(10, {10});
    EXPECT_FALSE(pad.timer);
    pad.update(10, {10});
    EXPECT_TRUE(pad.timer);
    EXPECT_EQ(pad.keys.DelCount, 3);
    // Released with the finger still on the key: it was not seen touched while pressed, so it stays pressed
    // (and repeating) for one more update, then turns touched and the repeat stops.
    pad.update(0, {10});
    EXPECT_TRUE(pad.timer);
    EXPECT_EQ(pad.pen(10), KeyPen::Pressed);
    pad.update(0, {10});
    EXPECT_FALSE(pad.timer);
    EXPECT_EQ(pad.pen(10), KeyPen::Touched);
    EXPECT_EQ(pad.keys.DelCount, 0);
}
