// Tests of the ini file: order and foreign lines kept, names without case, atomic saving, value conversions.
#include "platform/IniFile.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes the bytes unchanged, since the file is opened without the Text flag, so CR LF and
// non-ASCII bytes reach the disk as given. The QFile closes when it goes out of scope on return,
// so the data is on disk before the caller reads it.
QString writeFile(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("test.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

// Reads raw bytes, so that saved line ends and encodings can be compared exactly.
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
    // The content mixes a comment, a line without '=', a key with spaces around '=' and after the
    // value, and a blank line, all ending in CR LF.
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
    // Section and key names match in any case, and the value is trimmed: "Left = 10 " reads as
    // "10".
    EXPECT_EQ(ini.value(QStringLiteral("scopeform"), QStringLiteral("LEFT")), QStringLiteral("10"));
    // Width exists only under ScopeForm, so the lookup in MainForm falls back to the default "d".
    EXPECT_EQ(ini.readString(QStringLiteral("MainForm"), QStringLiteral("Width"), QStringLiteral("d")), QStringLiteral("d"));
    // Section names keep their spelling and order from the file.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("ScopeForm"), QStringLiteral("MainForm")}));

    ini.writeString(QStringLiteral("SCOPEFORM"), QStringLiteral("width"), QStringLiteral("800")); // in place
    ini.writeString(QStringLiteral("ScopeForm"), QStringLiteral("State"), QStringLiteral("Max")); // after the last key
    ini.writeString(QStringLiteral("BarForm"), QStringLiteral("Width"), QStringLiteral("690")); // new section at the end
    ASSERT_TRUE(ini.save());
    // The rewritten key keeps the file's spelling "Width". The new key goes after the section's
    // last key line and before the blank line. The new section is appended with no blank line
    // before it. Every untouched line, the junk line included, stays as it was.
    EXPECT_EQ(readFile(path), QByteArray("; made by hand\r\n"
                                         "[ScopeForm]\r\n"
                                         "Width=800\r\n"
                                         "junk line\r\n"
                                         "Left = 10 \r\n"
                                         "State=Max\r\n"
                                         "\r\n"
                                         "[MainForm]\r\n"
                                         "Top=5\r\n"
                                         "[BarForm]\r\n"
                                         "Width=690\r\n"));

    // Both calls use other cases than the file. Erasing a section removes its header and every
    // line up to the next header: here the junk line, State and the blank line go with it.
    ini.deleteKey(QStringLiteral("mainform"), QStringLiteral("top"));
    ini.eraseSection(QStringLiteral("ScopeForm"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("MainForm"), QStringLiteral("Top")));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("MainForm")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("ScopeForm")));
    // bytes() shows the in-memory text without saving; MainForm is left as a bare header.
    EXPECT_EQ(ini.bytes(), QByteArray("; made by hand\r\n[MainForm]\r\n[BarForm]\r\nWidth=690\r\n"));
}

TEST(IniFile, UnchangedLinesSurviveByteForByte)
{
    // Each case loads content and reads key from "S". Loading must not change the bytes. Then K is
    // written and the saved file compared with saved.
    struct Case {
        const char* name;
        QByteArray content;
        const char* key;       // read from section "S", then "K" is set to "new"
        QString value;
        QByteArray saved;
    };
    // The first two cases check that the encoding detected on load is kept when saving. The other
    // cases check that a changed or added line takes the file's first line end, that a last line
    // with no line end gets one before a new key, that a truncated UTF-8 sequence makes the whole
    // file read as Windows-1252, and that a new file uses CR LF.
    const Case cases[] = {
        {"Windows-1252 line with LF", QByteArray("[S]\nName=Caf\xE9 \x80\x96\nK=old\n"), "Name",
         QStringLiteral("Caf\u00E9 \u20AC\u2013"), QByteArray("[S]\nName=Caf\xE9 \x80\x96\nK=new\n")},
        {"UTF-8 with a byte order mark and CR LF", QByteArray("\xEF\xBB\xBF[S]\r\nName=Caf\xC3\xA9\r\nK=old\r\n"),
         "Name", QStringLiteral("Caf\u00E9"), QByteArray("\xEF\xBB\xBF[S]\r\nName=Caf\xC3\xA9\r\nK=new\r\n")},
        {"mixed line ends: a changed line takes the file's first", QByteArray("[S]\nA=1\r\nK=old\r\n"), "A",
         QStringLiteral("1"), QByteArray("[S]\nA=1\r\nK=new\n")},
        {"a new key after a last line without a line end", QByteArray("[S]\r\nA=\xFF"), "A", QStringLiteral("\u00FF"),
         QByteArray("[S]\r\nA=\xFF\r\nK=new\r\n")},
        {"a truncated UTF-8 sequence reads as Windows-1252", QByteArray("[S]\nA=\xC3\nK=old"), "A",
         QStringLiteral("\u00C3"), QByteArray("[S]\nA=\xC3\nK=new\n")},
        {"a new file gets CR LF", QByteArray(), "A", QString(), QByteArray("[S]\r\nK=new\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // A null content means no file is written, so the ini starts from a path that does not
        // exist.
        const QString path = c.content.isNull() ? dir.filePath(QStringLiteral("new.ini")) : writeFile(dir, c.content);
        IniFile ini(path);
        EXPECT_EQ(ini.readString(QStringLiteral("S"), QString::fromLatin1(c.key), QString()), c.value);
        EXPECT_EQ(ini.bytes(), c.content.isNull() ? QByteArray() : c.content);
        ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new"));
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readFile(path), c.saved);
    }
}

TEST(IniFile, MissingFileReadsEmptyAndFailedSavesAreReported)
{
    QTemporaryDir dir;
    IniFile missing(dir.filePath(QStringLiteral("none.ini")));
    // A missing file still counts as loaded and reads as having no sections.
    EXPECT_TRUE(missing.loaded());
    EXPECT_TRUE(missing.sections().isEmpty());

    IniFile nowhere(dir.filePath(QStringLiteral("no/such/folder/x.ini")));
    nowhere.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    // Saving does not create missing parent folders; it reports failure instead.
    EXPECT_FALSE(nowhere.save());

    // A path taken by a folder cannot be replaced: the save fails and the folder stays.
    QDir(dir.path()).mkdir(QStringLiteral("taken.ini"));
    IniFile taken(dir.filePath(QStringLiteral("taken.ini")));
    taken.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    EXPECT_FALSE(taken.save());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken.ini"))).isDir());
}

// textToBool accepts any integer, with nonzero meaning true, and "true" or "false" in any case,
// after trimming spaces. textToInt takes signed decimal only, trimmed, and rejects hex, suffixes,
// a lone sign and values outside int. Anything else gives nullopt.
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

    // true is written as "-1", which textToBool reads back as true.
    EXPECT_EQ(boolToText(true), QStringLiteral("-1"));
    EXPECT_EQ(boolToText(false), QStringLiteral("0"));
}
