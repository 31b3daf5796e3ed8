// Fuzz target: the minimum-version file reader and the firmware comparison made with what it read.
//
// Input: a 4-byte firmware version, then the file's content.
#include "MinVersion.h"
#include "fuzz/FuzzInput.h"
#include "platform/IniFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint32_t version = static_cast<std::uint32_t>(in.word()) << 16 | in.word();
    const std::size_t header = size < 4 ? size : 4;
    const IniFile ini = IniFile::fromBytes(QByteArray(reinterpret_cast<const char*>(data + header),
                                                      static_cast<qsizetype>(size - header)));
    const std::optional<TMinVer> minVer = ReadMinVer(ini);
    if (!minVer)
        return 0;
    volatile int outdated = 0;
    for (std::int32_t productClass : {0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x0108, 0x0407})
        if (const std::optional<std::int32_t> minimum = MinimumForClass(productClass, *minVer))
            outdated = outdated + (FirmwareOutdated(productClass, version, *minimum) ? 1 : 0);
    return 0;
}
