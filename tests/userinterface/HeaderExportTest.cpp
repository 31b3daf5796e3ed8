// The C header export: its lines, the file of a freshly identified chip, and the refusals.
#include "HeaderExport.h"
#include "MainUnit.h"
#include "support/ChipRig.h"
#include "support/GoldenFile.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QList<QByteArray> linesOf(const QByteArray& file)
{
    return file.split('\n');
}

TEST(HeaderExport, LinesAndTheirForms)
{
    HeaderExportValues v;
    v.ProductNumber = 40;
    v.ProxThreshold = QString(); // an empty edit
    v.ATIC = QStringLiteral("0");
    v.LPTime = 1;
    v.SleepTime = 0; // nothing chosen
    RegisterMirrors m;
    m.ControlSettings0 = 10;
    m.FChannelsActive.fill(0x3FF);
    m.FChannelsActive[2] = 0;
    const QByteArray file = FormatHeaderFile(v, m);

    const QList<QByteArray> lines = linesOf(file);
    ASSERT_EQ(lines.size(), 73); // 72 lines, the last one ended
    EXPECT_TRUE(lines.back().isEmpty());
    // The comment's inner breaks are LF alone, every other line ends CR LF.
    EXPECT_FALSE(lines[0].endsWith('\r'));
    EXPECT_FALSE(lines[1].endsWith('\r'));
    for (int i = 2; i < 72; ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    const auto has = [&](const QByteArray& line) { return lines.contains(line + '\r'); };
    EXPECT_TRUE(has("#define PRODUCT_NUMBER\t\t\t40"));
    EXPECT_TRUE(has("#define CONTROLSETTINGS0_VAL\t0x0A"));
    EXPECT_TRUE(has("#define PROXTHRESHOLD_VAL\t\t"));
    EXPECT_TRUE(has("#define ATIC_VAL\t\t\t\t0"));
    EXPECT_TRUE(has("#define LPTIME_VAL\t\t\t\t1"));
    EXPECT_TRUE(has("#define SLEEPTIME_VAL\t\t\t0"));
    EXPECT_TRUE(has("#define ACTIVECHANNELS1_VAL\t\t0x3FF"));
    EXPECT_TRUE(has("#define ACTIVECHANNELS2_VAL\t\t0x00"));
    EXPECT_TRUE(has("#define ACTIVECHANNELS14_VAL\t0x3FF"));
    EXPECT_EQ(lines[71], "#define PMATIC_VAL\t\t\t\t\r");
}

struct ExportRig : ChipRig {
    TZRC774MainForm& main = *ZRC774MainForm;
    QTemporaryDir dir;
};

TEST(HeaderExportWindow, AFreshlyIdentifiedChipWithDefaults)
{
    ExportRig r;
    r.powerUp(true);
    ASSERT_TRUE(r.main.ExportH->isEnabled());
    const QString path = r.dir.filePath(QStringLiteral("ZRC7XX_Init"));
    r.rig.dialogs.fileAnswers << path;
    r.main.ExportH->trigger();
    EXPECT_EQ(r.takeLines(), QStringList({"H file exported successfully"}));
    // The default extension was added to a name without one.
    ExpectGoldenFile(ReadFileBytes(path + QStringLiteral(".h")), "ZRC7XX_Init.h");
}

TEST(HeaderExportWindow, RefusalsAndFailures)
{
    ExportRig r;
    // Unpowered (the item may be left enabled): refused before any file is asked for.
    r.main.ExportH->setEnabled(true);
    r.main.ExportHClick(r.main.ExportH);
    EXPECT_EQ(r.takeLines(), QStringList({"Device power is off!", "Error while trying to export H file!"}));
    EXPECT_TRUE(r.rig.dialogs.of(RecordingDialogService::Call::SaveFile).empty());

    r.powerUp(true);
    // Cancelled: nothing written, no line.
    r.main.ExportHClick(r.main.ExportH);
    EXPECT_TRUE(r.takeLines().isEmpty());
    EXPECT_TRUE(QDir(r.dir.path()).isEmpty());

    // A folder that is not there: the error lines, no success.
    const QString path = r.dir.filePath(QStringLiteral("missing/ZRC7XX_Init.h"));
    r.rig.dialogs.fileAnswers << path;
    r.main.ExportHClick(r.main.ExportH);
    const QStringList lines = r.takeLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Error while trying to export H file!");
    EXPECT_TRUE(lines[1].startsWith("\"" + path + "\": ")) << lines[1].toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
