// Shared utility unit: the pure routines (no desktop facilities).
#include "devicelink/Kelvra.h"

std::optional<std::int32_t> HexToInt(std::string_view S)
{
    if (S.empty() || S.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : S) {
        std::uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else
            return std::nullopt;
        value = (value << 4) | digit;
    }
    // Eight digits fill all 32 bits; the top one is the sign.
    return static_cast<std::int32_t>(value);
}

bool IsBitSet(std::uint8_t B, std::int32_t Bit)
{
    if (Bit < 0 || Bit > 7)
        return false;
    return ((B >> Bit) & 1u) != 0;
}

void SetBit(std::uint8_t& B, std::int32_t Bit)
{
    if (Bit < 0 || Bit > 7)
        return;
    B = static_cast<std::uint8_t>(B | (1u << Bit));
}

void ClearBit(std::uint8_t& B, std::int32_t Bit)
{
    if (Bit < 0 || Bit > 7)
        return;
    B = static_cast<std::uint8_t>(B & ~(1u << Bit));
}

std::vector<std::string> SplitString(std::string_view S, std::string_view Delimiter)
{
    std::vector<std::string> pieces;
    if (Delimiter.empty()) {
        pieces.emplace_back(S);
        return pieces;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = S.find(Delimiter, start);
        if (found == std::string_view::npos)
            break;
        pieces.emplace_back(S.substr(start, found - start));
        start = found + Delimiter.size();
    }
    pieces.emplace_back(S.substr(start));
    return pieces;
}

std::int64_t IntPower64(std::int32_t Base, std::int32_t Exponent)
{
    // Unsigned arithmetic wraps like the 64-bit signed product would on the machine, without the
    // undefined behaviour; squaring keeps a huge Exponent cheap and gives the same result mod 2^64.
    std::uint64_t result = 1;
    std::uint64_t factor = static_cast<std::uint64_t>(static_cast<std::int64_t>(Base));
    std::uint32_t remaining = Exponent < 1 ? 0u : static_cast<std::uint32_t>(Exponent);
    while (remaining != 0) {
        if (remaining & 1u)
            result *= factor;
        factor *= factor;
        remaining >>= 1;
    }
    return static_cast<std::int64_t>(result);
}
