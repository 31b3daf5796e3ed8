// Fuzz target: the ini file reader and writer. Any content is read; written back unchanged it must give the
// same bytes; every value is converted as the program converts values; a key written must read back.
//
// Input: the file's content.
#include "platform/IniFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniFile ini = IniFile::fromBytes(content);
    require(ini.bytes() == content);

    QString firstValue;
    for (const QString& section : ini.sections()) {
        for (const QString& key : ini.keys(section)) {
            const QString value = ini.readString(section, key, QString());
            (void)textToBool(value);
            (void)textToInt(value);
            if (firstValue.isEmpty())
                firstValue = value;
        }
    }

    // An edit as the program makes them: the value of another key, on one line, written to a fixed key.
    QString value = firstValue;
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    value = value.trimmed();
    ini.writeString(QStringLiteral("MainForm"), QStringLiteral("Width"), value);
    ini.writeString(QStringLiteral("Fuzz"), QStringLiteral("State"), QStringLiteral("Max"));
    const IniFile again = IniFile::fromBytes(ini.bytes());
    require(again.readString(QStringLiteral("MainForm"), QStringLiteral("Width"), QStringLiteral("?")) == value);
    require(again.readString(QStringLiteral("Fuzz"), QStringLiteral("State"), QString()) == QStringLiteral("Max"));

    ini.deleteKey(QStringLiteral("MainForm"), QStringLiteral("Width"));
    ini.eraseSection(QStringLiteral("Fuzz"));
    require(!IniFile::fromBytes(ini.bytes()).sectionExists(QStringLiteral("Fuzz")) ||
            IniFile::fromBytes(content).sectionExists(QStringLiteral("Fuzz")));
    return 0;
}
