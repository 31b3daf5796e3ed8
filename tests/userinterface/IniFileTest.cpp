// Tests of the ini file: order and foreign lines kept, names without case, atomic saving, value conversions.
#include "platform/IniFile.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("test.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST(IniFile, EditsInPlaceAndKeepsEverythingElse)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "; made by hand\r\n"
                                        "[ScopeForm]\r\n"
                                        "Width=944\r\n"
                                        "junk line\r\n"
                                        "Left = 10 \r\n"
                                        "\r\n"
                                        "[MainForm]\r\n"
                                        "Top=5\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.loaded());
    EXPECT_EQ(ini.value(QStringLiteral("scopeform"), QStringLiteral("LEFT")), QStringLiteral("10"));
    EXPECT_EQ(ini.readString(QStringLiteral("MainForm"), QStringLiteral("Width"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("ScopeForm"), QStringLiteral("MainForm")}));

    ini.writeString(QStringLiteral("SCOPEFORM"), QStringLiteral("width"), QStringLiteral("800")); // in place
    ini.writeString(QStringLiteral("ScopeForm"), QStringLiteral("State"), QStringLiteral("Max")); // after the last key
    ini.writeString(QStringLiteral("BarForm"), QStringLiteral("Width"), QStringLiteral("690")); // new section at the end
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readFile(path), QByteArray("; made by hand\n"
                                         "[ScopeForm]\n"
                                         "Width=800\n"
                                         "junk line\n"
                                         "Left = 10 \n"
                                         "State=Max\n"
                                         "\n"
                                         "[MainForm]\n"
                                         "Top=5\n"
                                         "[BarForm]\n"
                                         "Width=690\n"));

    ini.deleteKey(QStringLiteral("mainform"), QStringLiteral("top"));
    ini.eraseSection(QStringLiteral("ScopeForm"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("MainForm"), QStringLiteral("Top")));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("MainForm")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("ScopeForm")));
    EXPECT_EQ(ini.text(), QStringLiteral("; made by hand\n[MainForm]\n[BarForm]\nWidth=690\n"));
}

TEST(IniFile, MissingFileReadsEmptyAndFailedSavesAreReported)
{
    QTemporaryDir dir;
    IniFile missing(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_TRUE(missing.loaded());
    EXPECT_TRUE(missing.sections().isEmpty());

    IniFile nowhere(dir.filePath(QStringLiteral("no/such/folder/x.ini")));
    nowhere.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    EXPECT_FALSE(nowhere.save());

    // A path taken by a folder cannot be replaced: the save fails and the folder stays.
    QDir(dir.path()).mkdir(QStringLiteral("taken.ini"));
    IniFile taken(dir.filePath(QStringLiteral("taken.ini")));
    taken.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    EXPECT_FALSE(taken.save());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken.ini"))).isDir());
}

TEST(IniFile, TextConversions)
{
    struct BoolCase {
        const char* text;
        std::optional<bool> value;
    };
    const BoolCase bools[] = {{"-1", true}, {"0", false}, {"1", true}, {"7", true}, {" 0 ", false},
                              {"True", true}, {"false", false}, {"FALSE", false}, {"x", std::nullopt},
                              {"", std::nullopt}, {"1.5", std::nullopt}, {"yes", std::nullopt}};
    for (const BoolCase& c : bools)
        EXPECT_EQ(textToBool(QString::fromLatin1(c.text)), c.value) << c.text;

    struct IntCase {
        const char* text;
        std::optional<int> value;
    };
    const IntCase ints[] = {{"944", 944}, {"-8", -8}, {"+3", 3}, {" 12 ", 12}, {"0x10", std::nullopt},
                            {"12px", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt},
                            {"99999999999", std::nullopt}};
    for (const IntCase& c : ints)
        EXPECT_EQ(textToInt(QString::fromLatin1(c.text)), c.value) << c.text;

    EXPECT_EQ(boolToText(true), QStringLiteral("-1"));
    EXPECT_EQ(boolToText(false), QStringLiteral("0"));
}
