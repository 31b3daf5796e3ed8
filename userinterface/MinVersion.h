// The minimum dongle firmware versions per dongle model, read from a minimum-version file.
#pragma once

#include <QString>

class IniFile;

#include <cstdint>
#include <optional>

struct TMinVer {
    std::int32_t UB844 = 0;
    std::int32_t HB344 = 0;
    std::int32_t WL344 = 0;
    std::int32_t UB884 = 0;
    std::int32_t UB834 = 0;
};

// Section "UB", keys "UB844", "HB344", "WL344", "UB884", "UB834": hexadecimal without prefix, "0" when
// missing. Nothing when the file cannot be read or a value is not hexadecimal. The caller checks that the
// file exists.
std::optional<TMinVer> ReadMinVerFile(const QString& path);
// The same, from a file already read.
std::optional<TMinVer> ReadMinVer(const IniFile& ini);

// The minimum-version file the program ships in its own data (every minimum 0), for machines without the
// maker's updater.
QString ShippedMinVerFile();

// The minimum for a product-ID class ($0102, $0103, $0104, $0105, $0108); nothing for any other class.
std::optional<std::int32_t> MinimumForClass(std::int32_t productClass, const TMinVer& minVer);
// Below the minimum, unsigned; the RF module class ($0104) compares the version's low byte only.
bool FirmwareOutdated(std::int32_t productClass, std::uint32_t version, std::int32_t minimum);
