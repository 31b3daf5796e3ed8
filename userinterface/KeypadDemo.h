// The 12-key demo's rules: which key a touch or a snap channel means, what a key does to the text, and the
// keys' idle, touched and pressed states from update to update.
#pragma once

#include "FrameDecoder.h"

#include <QString>

#include <array>
#include <cstdint>

// The key (1..12) under a touch at chip X, Y: rows of 512 from the top (Y above 2048 counts as the top
// row), columns of 512 from the right (X of 1024 and more is the left column).
int KeyAtTouch(std::int32_t X, std::int32_t Y);

// The snap channel that presses a key: Tx 2r + 1, Rx 5 - 2c for the key of row r and column c.
struct KeyChannel {
    int Tx = 0;
    int Rx = 0;
};
KeyChannel KeySnapChannel(int Key);

// The text after key Key: digits 1 to 9 and "0" (key 11) are appended while the text is shorter than 15;
// key 10 removes the last character, key 12 empties the text.
QString AppliedKey(const QString& Text, int Key);

enum class KeyPen : std::uint8_t { Idle, Touched, Pressed };

// The keypad's state from update to update (the window's ClickState, TouchState, PrevTouchState, AnyClick,
// DelCount and the keys' pen colours), indexed by key number (entry 0 unused). Owned by the 12-key window;
// GUI thread only.
class KeypadKeys {
public:
    static constexpr int kKeys = 12;

    // The start of an update: touch states shifted, clicks taken from the snap table.
    void BeginUpdate(const FrameDecoder::ChannelTable<bool>& ClickBools);
    // A touch at chip X, Y marks its key touched, unless some key is pressed.
    void IdentifyTouch(std::int32_t X, std::int32_t Y);
    // The last step: pens follow the states in key order. Pressed keys (newly pressed, in order) are
    // returned through Pressed/PressedCount; TimerOn says whether the delete repeat runs (it comes in as it
    // runs now).
    void FinishUpdate(bool SupressXY, bool& TimerOn, std::array<int, kKeys>& Pressed, int& PressedCount);

    std::array<bool, kKeys + 1> ClickState{};
    std::array<bool, kKeys + 1> TouchState{};
    std::array<bool, kKeys + 1> PrevTouchState{};
    std::array<KeyPen, kKeys + 1> Pens{};
    bool AnyClick = false;
    std::int32_t DelCount = 0;
};
