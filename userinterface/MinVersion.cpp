// Reading the minimum-version file and comparing dongle firmware versions with it.
#include "MinVersion.h"

#include "devicelink/Kelvra.h"
#include "platform/IniFile.h"

// The data file lives in a static library: registering it here also makes the linker keep it. Kept
// outside any namespace, as the registration macro requires.
static void registerData()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(data);
        return true;
    }();
    (void)registered;
}

std::optional<TMinVer> ReadMinVerFile(const QString& path)
{
    const IniFile ini(path);
    if (!ini.loaded())
        return std::nullopt;
    return ReadMinVer(ini);
}

std::optional<TMinVer> ReadMinVer(const IniFile& ini)
{
    const QString section = QStringLiteral("UB");
    TMinVer minVer;
    const struct {
        const char* key;
        std::int32_t* field;
    } keys[] = {{"UB844", &minVer.UB844}, {"HB344", &minVer.HB344}, {"WL344", &minVer.WL344},
                {"UB884", &minVer.UB884}, {"UB834", &minVer.UB834}};
    for (const auto& k : keys) {
        const QString text = ini.readString(section, QString::fromLatin1(k.key), QStringLiteral("0"));
        const std::optional<std::int32_t> value = HexToInt(text.toStdString());
        if (!value)
            return std::nullopt;
        *k.field = *value;
    }
    return minVer;
}

QString ShippedMinVerFile()
{
    registerData();
    return QStringLiteral(":/data/minver.ini");
}

std::optional<std::int32_t> MinimumForClass(std::int32_t productClass, const TMinVer& minVer)
{
    switch (productClass) {
    case 0x0102: return minVer.UB844;
    case 0x0103: return minVer.HB344;
    case 0x0104: return minVer.WL344;
    case 0x0105: return minVer.UB884;
    case 0x0108: return minVer.UB834;
    default: return std::nullopt;
    }
}

bool FirmwareOutdated(std::int32_t productClass, std::uint32_t version, std::int32_t minimum)
{
    const std::uint32_t compared = productClass == 0x0104 ? (version & 0xFFu) : version;
    return compared < static_cast<std::uint32_t>(minimum);
}
