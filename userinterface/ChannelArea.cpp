// The channel-area blocks and the checks of the values they carry.
#include "ChannelArea.h"

#include <algorithm>

namespace {

std::optional<QString> RangeError(const char* Field, int Value, int Max)
{
    FieldRead read = ReadDecimalField(QString::fromUtf8(Field), QString::number(Value), 0, Max);
    if (read.Value)
        return std::nullopt;
    return read.Error;
}

} // namespace

// A count of zero or below keeps the largest grid, and a larger count is capped: MaxTxs 20 with
// MaxRxs 0 gives 15 Txs by 10 Rxs.
ChannelLimits LimitsOfModel(int MaxTxs, int MaxRxs)
{
    ChannelLimits limits;
    if (MaxTxs > 0)
        limits.MaxTxs = std::min(MaxTxs, kChannelTxs);
    if (MaxRxs > 0)
        limits.MaxRxs = std::min(MaxRxs, kChannelRxs);
    return limits;
}

// The Rx total is checked first, so when both totals are out of range only the Rx error line comes
// back.
std::optional<QString> TotalsError(int TotalRx, int TotalTx, const ChannelLimits& Limits)
{
    if (auto error = RangeError("Total Rxs", TotalRx, Limits.MaxRxs))
        return error;
    return RangeError("Total Txs", TotalTx, Limits.MaxTxs);
}

// The totals are clamped into the largest grid before they bound the trackpad, so a total Rx count
// of 12 still limits the trackpad to 10 Rxs.
std::optional<QString> TrackpadError(int TrackRx, int TrackTx, int TotalRxs, int TotalTxs)
{
    if (auto error = RangeError("Trackpad Rxs", TrackRx, std::clamp(TotalRxs, 0, kChannelRxs)))
        return error;
    return RangeError("Trackpad Txs", TrackTx, std::clamp(TotalTxs, 0, kChannelTxs));
}

RegisterBlock TotalsBlock(int TotalRx, int TotalTx, int TrackRx, int TrackTx)
{
    // The four bytes follow the register number in the order TotalRx, TotalTx, TrackRx, TrackTx;
    // the cast keeps only the low eight bits, so values are checked with TotalsError and
    // TrackpadError first.
    RegisterBlock block(0x15);
    block.add8(static_cast<std::uint8_t>(TotalRx))
        .add8(static_cast<std::uint8_t>(TotalTx))
        .add8(static_cast<std::uint8_t>(TrackRx))
        .add8(static_cast<std::uint8_t>(TrackTx));
    return block;
}

RegisterBlock PMSettingsBlock(int TotalRx, int TotalTx, int TrackRx, int TrackTx, const RegisterMirrors& Mirrors)
{
    // Starting from TotalsBlock keeps the first four bytes the same in both forms; the three
    // mirrors follow in this order.
    RegisterBlock block = TotalsBlock(TotalRx, TotalTx, TrackRx, TrackTx);
    block.add8(Mirrors.PMSetup0).add8(Mirrors.PMTxHigh).add8(Mirrors.PMTxLow);
    return block;
}

std::uint8_t PMSetupByte(std::uint8_t Old, const PMChoice& Choice)
{
    // Only bit 5 of the old byte survives. Old 0xFF with SumTrackpad set, ChargingType 0, RxGroup
    // 1 and RxSelect 3 gives 0x20 | 0x10 | 0x40 | 0x03 = 0x73.
    auto byte = static_cast<std::uint8_t>(Old & 0x20);
    if (Choice.SumTrackpad)
        byte |= 0x10;
    if (Choice.ChargingType != 0)
        byte |= 0x80;
    if (Choice.RxGroup != 0)
        byte |= 0x40;
    // Only the low nibble of the list index is kept, so an index of 17 would give 1.
    byte |= static_cast<std::uint8_t>(Choice.RxSelect & 0x0F);
    return byte;
}

FieldRead ReadPMTxMask(const QString& Field, const QString& Text)
{
    return ReadHexField(Field, Text, 0x7FFF);
}

std::array<std::uint16_t, 15> ActiveChannelWords(const ChannelTable<bool>& Disabled, int TotalTxs, int TotalRxs)
{
    std::array<std::uint16_t, 15> words{};
    for (int t = 0; t < kChannelTxs; ++t) {
        unsigned word = 0;
        for (int r = 0; r < kChannelRxs; ++r) {
            // A row with nothing disabled gives 0x03FF, and one with only Rx2 disabled inside the
            // totals gives 0x03FB; cells outside the totals always set their bit.
            const bool outside = t >= TotalTxs || r >= TotalRxs;
            if (outside || !Disabled[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)])
                word |= 1u << r; // Rx0..Rx7 fall in the low byte, Rx8 and Rx9 in bits 0 and 1 of the high one
        }
        words[static_cast<std::size_t>(t)] = static_cast<std::uint16_t>(word);
    }
    return words;
}

RegisterBlock ActiveChannelsBlock(const std::array<std::uint16_t, 15>& Words, int TotalTxs)
{
    RegisterBlock block(0x17);
    // Only the rows inside the clamped totals are written, so a total of 0 or less leaves the
    // block with no words.
    for (int t = 0; t < std::clamp(TotalTxs, 0, kChannelTxs); ++t)
        block.add16(Words[static_cast<std::size_t>(t)]);
    return block;
}

std::uint8_t TrackpadOptionsByte(bool SwopTx, bool TwoTrackpads)
{
    // Both options set give 0x06; neither gives 0.
    return static_cast<std::uint8_t>((SwopTx ? 0x02 : 0) | (TwoTrackpads ? 0x04 : 0));
}

CompensationRead ReadCompensationValues(const QString& Field, ChannelTable<QString>& Texts, int TotalTxs, int TotalRxs)
{
    // Clamping keeps a total beyond the grid from indexing past the table.
    const int txs = std::clamp(TotalTxs, 0, kChannelTxs);
    const int rxs = std::clamp(TotalRxs, 0, kChannelRxs);
    std::vector<std::uint8_t> values;
    values.reserve(static_cast<std::size_t>(txs * rxs));
    for (int t = 0; t < txs; ++t)
        for (int r = 0; r < rxs; ++r) {
            QString& text = Texts[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)];
            // The "0" is written back into the caller's table, and stays there even when a later
            // cell fails.
            if (text.isEmpty())
                text = QStringLiteral("0");
            FieldRead read = ReadDecimalField(QStringLiteral("%1 Tx%2 Rx%3").arg(Field).arg(t).arg(r), text, 0, 255);
            if (!read.Value)
                return {std::nullopt, read.Error};
            // Values go in row by row, so channel (t, r) lands at t x rxs + r with the clamped Rx
            // count.
            values.push_back(static_cast<std::uint8_t>(*read.Value));
        }
    return {std::move(values), QString()};
}

FieldRead ReadPMCompensation(const QString& Field, const QString& Text)
{
    return ReadDecimalField(Field, Text, 0, 255);
}
