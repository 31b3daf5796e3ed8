// Shared utility unit: the report byte buffer and small routines used by the driver and the windows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every dongle report, streamed frame and streaming set-up travels in one of these. Pass it by
// reference even where it is only read, so a call never copies 32 KiB.
using TKvrByteArray = std::array<std::uint8_t, 32768>;
using PKvrByteArray = TKvrByteArray*;

// Reads S as hexadecimal digits without prefix ("7F" -> 127). One to eight digits, either case;
// eight digits are a 32-bit two's-complement value ("FFFFFFFF" -> -1). Anything else (empty text,
// a sign, blanks, a "$" or "0x" prefix, a non-hex digit, more than eight digits) gives std::nullopt.
std::optional<std::int32_t> HexToInt(std::string_view S);

// Bit counts from 0 (least significant). Bits outside 0..7 are not in the byte: IsBitSet gives
// false and SetBit/ClearBit leave B unchanged.
bool IsBitSet(std::uint8_t B, std::int32_t Bit);
void SetBit(std::uint8_t& B, std::int32_t Bit);
void ClearBit(std::uint8_t& B, std::int32_t Bit);

// The pieces of S between occurrences of Delimiter, in order, empty pieces included: n delimiters
// give n + 1 pieces, an empty S gives one empty piece. An empty Delimiter gives S as the only piece.
std::vector<std::string> SplitString(std::string_view S, std::string_view Delimiter);

// Base to the power Exponent in 64-bit arithmetic that wraps on overflow; an Exponent below 1 gives 1.
std::int64_t IntPower64(std::int32_t Base, std::int32_t Exponent);
