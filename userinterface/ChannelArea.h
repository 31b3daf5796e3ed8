// The channel-area blocks: totals and trackpad size, the proximity-mode channel, the active channels, the
// trackpad options and the compensation values, with the checks a value passes before it is sent.
#pragma once

#include "ChipRegisters.h"
#include "RegisterTexts.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

template <typename T> using ChannelTable = std::array<std::array<T, 10>, 15>; // [Tx][Rx]

// The largest grid any chip model scans.
inline constexpr int kChannelTxs = 15;
inline constexpr int kChannelRxs = 10;

// The chip model's largest grid; a model not known yet (0) counts as the largest grid of any model.
struct ChannelLimits {
    int MaxTxs = kChannelTxs;
    int MaxRxs = kChannelRxs;
};
ChannelLimits LimitsOfModel(int MaxTxs, int MaxRxs);

// Nothing, or the error line saying why a size cannot be sent: totals beyond the model's grid, a trackpad
// beyond the totals.
std::optional<QString> TotalsError(int TotalRx, int TotalTx, const ChannelLimits& Limits);
std::optional<QString> TrackpadError(int TrackRx, int TrackTx, int TotalRxs, int TotalTxs);

// [$15, totals and trackpad] in the 5-byte form; the 8-byte form adds the proximity-mode channel.
RegisterBlock TotalsBlock(int TotalRx, int TotalTx, int TrackRx, int TrackTx);
RegisterBlock PMSettingsBlock(int TotalRx, int TotalTx, int TrackRx, int TrackTx, const RegisterMirrors& Mirrors);

// The proximity-mode channel controls. ChargingType and RxGroup are radio indexes, RxSelect the list index.
struct PMChoice {
    bool SumTrackpad = false;
    int ChargingType = 0;
    int RxGroup = 1;
    int RxSelect = 0;
};
// PMSetup0 rebuilt from the controls; bit 5 keeps its value.
std::uint8_t PMSetupByte(std::uint8_t Old, const PMChoice& Choice);
// The Tx enable mask of its hexadecimal text: 0 to $7FFF, or the error line naming the field Field.
FieldRead ReadPMTxMask(const QString& Field, const QString& Text);

// Per Tx row the active-channel word (high byte Rx8, Rx9 as bits 0, 1; low byte Rx0 to Rx7): a channel is
// active when it lies outside the totals or is not disabled.
std::array<std::uint16_t, 15> ActiveChannelWords(const ChannelTable<bool>& Disabled, int TotalTxs, int TotalRxs);
// [$17, the words of rows 0 .. TotalTxs - 1, high byte first].
RegisterBlock ActiveChannelsBlock(const std::array<std::uint16_t, 15>& Words, int TotalTxs);

// Byte 1 of block $50: bit 1 swaps Tx0 and Tx1, bit 2 makes two trackpads.
std::uint8_t TrackpadOptionsByte(bool SwopTx, bool TwoTrackpads);

// The compensation values of the totals, channel (t, r) at t x TotalRxs + r. Empty texts become "0" in
// Texts; a text that is not a number or is above 255 gives the error line naming Field and the channel
// ("Field Tx0 Rx2") and no values.
struct CompensationRead {
    std::optional<std::vector<std::uint8_t>> Values;
    QString Error;
};
CompensationRead ReadCompensationValues(const QString& Field, ChannelTable<QString>& Texts, int TotalTxs, int TotalRxs);

// The proximity-mode compensation: 0 to 255, or the error line naming the field Field.
FieldRead ReadPMCompensation(const QString& Field, const QString& Text);
