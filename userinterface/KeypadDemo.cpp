// The 12-key demo's rules: key mapping, key actions and the keys' states from update to update.
#include "KeypadDemo.h"

#include <cstddef>

namespace {

// Key numbers past the digits: 10 deletes the last character, 11 types "0", 12 empties the text;
// 15 is the longest text the keys build.
constexpr int kDeleteKey = 10;
constexpr int kZeroKey = 11;
constexpr int kClearKey = 12;
constexpr int kMaxText = 15;

} // namespace

int KeyAtTouch(std::int32_t X, std::int32_t Y)
{
    // Columns count from the right. X 300 gives column 2, the third key of its row; X 1024 or more
    // gives column 0. Example: X 600, Y 700 gives column 1 and row 1, so key 3 * 1 + 1 + 1 = 5.
    const int column = X < 512 ? 2 : X < 1024 ? 1 : 0;
    int row = 0;
    if (Y <= 2048)
        row = Y < 512 ? 0 : Y < 1024 ? 1 : Y < 1536 ? 2 : 3;
    return 3 * row + column + 1;
}

KeyChannel KeySnapChannel(int Key)
{
    // Example: key 5 is row 1, column 1, so Tx 3, Rx 3; key 12 is row 3, column 2, so Tx 7, Rx 1.
    const int row = (Key - 1) / 3;
    const int column = (Key - 1) % 3;
    return {2 * row + 1, 5 - 2 * column};
}

QString AppliedKey(const QString& Text, int Key)
{
    if (Key == kClearKey)
        return {};
    if (Key == kDeleteKey)
        return Text.isEmpty() ? Text : Text.left(Text.size() - 1);
    // The length limit is checked after clear and delete, so a full text can still be shortened or
    // emptied.
    if (Text.size() >= kMaxText)
        return Text;
    if (Key == kZeroKey)
        return Text + QLatin1Char('0');
    if (Key >= 1 && Key <= 9)
        return Text + QChar(u'0' + Key);
    return Text;
}

void KeypadKeys::BeginUpdate(const FrameDecoder::ChannelTable<bool>& ClickBools)
{
    // The previous update's touches are kept so that FinishUpdate marks a key touched only when it
    // was touched in two updates running.
    PrevTouchState = TouchState;
    TouchState.fill(false);
    ClickState.fill(false);
    AnyClick = false;
    for (int k = 1; k <= kKeys; ++k) {
        const KeyChannel c = KeySnapChannel(k);
        if (ClickBools[static_cast<std::size_t>(c.Tx)][static_cast<std::size_t>(c.Rx)]) {
            ClickState[static_cast<std::size_t>(k)] = true;
            AnyClick = true;
        }
    }
}

void KeypadKeys::IdentifyTouch(std::int32_t X, std::int32_t Y)
{
    // A click on any key in this update stops touches from marking keys.
    if (!AnyClick)
        TouchState[static_cast<std::size_t>(KeyAtTouch(X, Y))] = true;
}

void KeypadKeys::FinishUpdate(bool SupressXY, bool& TimerOn, std::array<int, kKeys>& Pressed, int& PressedCount)
{
    PressedCount = 0;
    for (int k = 1; k <= kKeys; ++k) {
        const auto ki = static_cast<std::size_t>(k);
        KeyPen& pen = Pens[ki];
        if (ClickState[ki]) {
            // Only the change to Pressed reports the key. While the delete key stays pressed,
            // DelCount counts the further updates, and from the third one on TimerOn is set.
            if (pen != KeyPen::Pressed) {
                pen = KeyPen::Pressed;
                Pressed[static_cast<std::size_t>(PressedCount++)] = k;
            } else if (k == kDeleteKey) {
                ++DelCount;
                if (DelCount >= 3)
                    TimerOn = true;
            }
        } else if (TouchState[ki] && PrevTouchState[ki] && !AnyClick && !SupressXY) {
            if (pen != KeyPen::Touched) {
                pen = KeyPen::Touched;
                TimerOn = false;
                if (k == kDeleteKey)
                    DelCount = 0;
            }
        } else if (!TouchState[ki]) {
            if (pen != KeyPen::Idle) {
                pen = KeyPen::Idle;
                TimerOn = false;
                if (k == kDeleteKey)
                    DelCount = 0;
            }
        }
    }
}
