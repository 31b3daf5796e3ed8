// The settings file's layout without widgets: the key table, the channel lists, the processing-speed codes,
// the reader's load defaults and conversions, and a save over a file that holds keys of its own.
#include "SettingsFileFormat.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

// Sections are collected at each change of section name, so a section that came back later in the
// table would be listed twice and fail the comparison.
TEST(SettingsFileFormat, SixteenSectionsAndNinetyFiveKeysInWrittenOrder)
{
    QStringList sections;
    for (const SettingsKey& k : SettingsKeys())
        if (sections.isEmpty() || sections.back() != k.Section)
            sections << k.Section;
    EXPECT_EQ(sections, (QStringList{"IC", "ATI", "PHS", "PTF", "Other", "PM", "IO", "Thrs", "DB", "Snap", "Event",
                                     "Timing", "XY", "Channels", "Streaming", "Proc"}));
    // Each key a load fills must be in the written table too; the loop below checks this by
    // matching both section and key exactly.
    EXPECT_EQ(SettingsKeys().size(), 95u);
    // Every key a load fills is a key of the file.
    for (const SettingsName& n : SettingsFillOrder())
        EXPECT_TRUE(std::any_of(SettingsKeys().begin(), SettingsKeys().end(),
                                [&](const SettingsKey& k) { return k.Section == n.Section && k.Key == n.Key; }))
            << n.Section.toStdString() << "/" << n.Key.toStdString();
}

TEST(SettingsFileFormat, ChannelLists)
{
    ChannelTable<bool> none{};
    ChannelTable<bool> all{};
    for (auto& row : all)
        row.fill(true);
    // The tables hold 150 cells, so a list has 149 separators: 150 single characters give 299, and
    // 449 means each true cell takes two characters.
    EXPECT_EQ(JoinChannelList(none).size(), 299);
    EXPECT_EQ(JoinChannelList(all).size(), 449);

    ChannelTable<QString> texts{};
    for (auto& row : texts)
        row.fill(QStringLiteral("7"));
    texts[0][1] = QString();
    texts[14][9] = QString();
    texts[1][0] = QStringLiteral("12");
    const QString list = JoinChannelList(texts);
    // Cells are joined row by row, ten to a row: cell [1][0] is piece 10, and cell [14][9], the
    // last, is piece 149, which leaves the trailing "7,".
    EXPECT_TRUE(list.startsWith(QStringLiteral("7,,7,7,7,7,7,7,7,7,12,7")));
    EXPECT_TRUE(list.endsWith(QStringLiteral("7,")));
    const QStringList pieces = SplitChannelList(list);
    ASSERT_EQ(pieces.size(), 150);
    EXPECT_EQ(pieces[10], QStringLiteral("12"));
    EXPECT_EQ(pieces[149], QString());
    // n separators give n + 1 pieces, the empty ones included.
    EXPECT_EQ(SplitChannelList(QStringLiteral("0")).size(), 1);
    // An empty text still gives one empty piece, not none.
    EXPECT_EQ(SplitChannelList(QString()).size(), 1);
    EXPECT_EQ(SplitChannelList(QStringLiteral(",,")).size(), 3);
}

TEST(SettingsFileFormat, ProcCodesCompareExactly)
{
    // Codes are matched with letter case, so "sm" is refused, as are an unknown code and an empty
    // one.
    const std::pair<const char*, std::optional<ProcSpeed>> cases[] = {
        {"S", ProcSpeed::Slow}, {"SM", ProcSpeed::SlowMedium}, {"M", ProcSpeed::Medium},
        {"MF", ProcSpeed::MediumFast}, {"F", ProcSpeed::Fast}, {"sm", std::nullopt}, {"X", std::nullopt},
        {"", std::nullopt}};
    for (const auto& [code, speed] : cases) {
        EXPECT_EQ(ProcFromCode(QString::fromLatin1(code)), speed) << code;
        // Only known codes are checked back through ProcCode, since a refused code has no speed to
        // turn back into text.
        if (speed)
            EXPECT_EQ(ProcCode(*speed), QString::fromLatin1(code));
    }
}

TEST(SettingsFileFormat, ReaderGivesLoadDefaultsAndConvertsValues)
{
    // Section and key names here differ in case from the table, yet they are found; values such as
    // "abc" and "no" cannot be converted.
    const IniFile file = IniFile::fromBytes("[ic]\r\ndevice=ZRC7XX\r\n[ptf]\r\ntouch_filter=abc\r\n[other]\r\n"
                                            "SLEEPEN=True\r\nClickEn=2\r\nLPCharge=no\r\n[Channels]\r\nTotalTxs=-3\r\n");
    const SettingsReader r(file);
    EXPECT_TRUE(r.DeviceValid());
    // These keys are absent, so each gives its load default.
    EXPECT_EQ(r.Text("ATI", "PM_ATI_Target"), QStringLiteral("500"));
    EXPECT_EQ(r.Text("PM", "PM_TX"), QStringLiteral("128"));
    EXPECT_EQ(r.Text("Timing", "I2C"), QStringLiteral("10"));
    EXPECT_EQ(r.Index("PHS", "Prox_Clock"), 7);
    EXPECT_EQ(r.Boolean("Streaming", "XY"), true);
    EXPECT_EQ(r.Index("PTF", "Touch_Filter"), std::nullopt);
    EXPECT_EQ(r.Boolean("Other", "SleepEn"), true);
    // The value 2 reads as true, as "True" does.
    EXPECT_EQ(r.Boolean("Other", "ClickEn"), true);
    EXPECT_EQ(r.Boolean("Other", "LPCharge"), std::nullopt);
    // The reader keeps a negative total as read, with no range check.
    EXPECT_EQ(r.Integer("Channels", "TotalTxs"), -3);
    EXPECT_EQ(r.Integer("Channels", "TotalRxs"), 10);
    // A missing channel list reads as one piece, "0".
    EXPECT_EQ(r.ChannelList("Dis"), QStringList{"0"});
    EXPECT_EQ(r.Text("Proc", "Proc"), QStringLiteral("M"));

    // The device value is compared with letter case, unlike the names of its section and key.
    for (const char* device : {"zrc7xx", "ZRC7XX ", "", "ZRC774"}) {
        const IniFile other = IniFile::fromBytes(QByteArray("[IC]\nDevice=") + device + "\n");
        // Blanks around a value are not part of it.
        EXPECT_EQ(SettingsReader(other).DeviceValid(), QByteArray(device) == "ZRC7XX ") << device;
    }
    EXPECT_FALSE(SettingsReader(IniFile::fromBytes({})).DeviceValid());
}

TEST(SettingsFileFormat, WritingOverAFileKeepsItsOwnKeysAndLineEnds)
{
    IniFile file = IniFile::fromBytes("; bench notes\r\n[ATI]\r\nTP_ATI_C=9\r\nMine=1\r\n[Extra]\r\nA=\xE9\r\n");
    // The callback gives an empty value for each key but TP_ATI_C, yet the IC Device key below is
    // still written with the device name.
    WriteSettings(file, [](const SettingsKey& k) { return k.Key == QLatin1String("TP_ATI_C") ? QStringLiteral("3") : QString(); });
    const QByteArray out = file.bytes();
    EXPECT_TRUE(out.startsWith("; bench notes\r\n[ATI]\r\nTP_ATI_C=3\r\nMine=1\r\n"));
    // A section the writer does not know is kept, and its non-ASCII byte is kept as it was.
    EXPECT_TRUE(out.contains("[Extra]\r\nA=\xE9\r\n"));
    EXPECT_FALSE(out.contains("\n\n"));
    // New lines take the file's CRLF ends, and no blank lines are added between sections.
    EXPECT_EQ(out.count("\n"), out.count("\r\n"));
    EXPECT_EQ(file.readString("IC", "Device", {}), QStringLiteral("ZRC7XX"));
    // The 16 sections of the table plus the file's own Extra section.
    EXPECT_EQ(file.sections().size(), 17);
}
