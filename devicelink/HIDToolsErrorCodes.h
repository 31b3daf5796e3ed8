// The dongle's result codes and their messages, and the look-up that turns a code into text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TErrorRecord {
    std::uint16_t ErrorCode;
    std::string Text;
};

inline constexpr std::size_t ErrorTableSize = 151;

// Read-only view of the table. The entries are built on first use, so ErrorTable may be read from any
// static initialiser; entries past the known codes hold code 0 and an empty text.
class ErrorTableView {
public:
    // Throws std::out_of_range for an index past the table.
    const TErrorRecord& operator[](std::size_t index) const;
    static constexpr std::size_t size() { return ErrorTableSize; }
    const TErrorRecord* begin() const;
    const TErrorRecord* end() const;
};

inline constexpr ErrorTableView ErrorTable{};

// The message for a result code. Low bytes $FD..$FF are general errors under any group byte;
// a code without entry (or with an empty text) gives "Unknown error code".
std::string GetErrorText(std::uint16_t Code);
