// Tests of chip identification: the model table, and what reading a version block does in the windows.
#include "ChipModels.h"
#include "MainUnit.h"
#include "devicelink/HIDToolsErrorCodes.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "windows/ChannelSetupUnit.h"
#include "windows/XYDrawUnit.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Block = std::array<std::uint8_t, 10>;
using Kind = DialogService::Kind;

// Builds the warning shown when the firmware version is below what the model's row expects; the
// text must match the application's message exactly, because boxTexts compares whole strings.
QString older(const char* model)
{
    return QStringLiteral("The connected %1 firmware version is older than required for this application.  Some "
                          "functions might not work propperly.").arg(QLatin1String(model));
}

// Builds the warning for firmware newer than supported. Its second argument comes from
// TZRC774MainForm::MakerSite(), so the expected text follows whatever the form reports.
QString newer(const char* model)
{
    return QStringLiteral("The connected %1 has newer firmware than supported by this application.  Some functions "
                          "might not work propperly, please check for updates at %2.")
        .arg(QLatin1String(model), TZRC774MainForm::MakerSite());
}

// Builds the warning for a recognised product whose project number is not in the table, as for the
// ZRC738 block with project 5 in VersionBlocksInTheWindows.
QString unknownProject(const char* model)
{
    return QStringLiteral("This is an unknown project version of the %1.  Some functions might not work propperly.")
        .arg(QLatin1String(model));
}

// The expected box for a block whose first byte is 0x28, the older layout; IdentifyDevice returns
// false for that block in the windows test.
const QString kOldLayout = QStringLiteral("This version of the firmware is too old and not supported by this program "
                                          "anymore.\n\nPlease contact Kelvra for the latest version.");

// Returns each recorded message box's text in order. It also checks that every box is an Ok-only
// warning, so a case that expects an empty list proves that no box of any kind appeared.
QStringList boxTexts(const RecordingDialogService& dialogs)
{
    QStringList out;
    for (const auto& r : dialogs.of(RecordingDialogService::Call::MessageBox)) {
        EXPECT_EQ(r.kind, Kind::Warning);
        EXPECT_EQ(r.buttons, DialogService::Ok);
        out << r.text;
    }
    return out;
}

} // namespace

TEST(ChipModels, Table)
{
    // One version block, with the model row and version verdict it should give. The five numeric
    // limits are compared as one vector, so a mismatch shows all of them together.
    struct Case {
        Block block;
        const char* name;             // nullptr: no model
        bool knownProject;
        int maxTxs, maxRxs, defTxs, defRxs, touches;
        VersionCheck version;
        const char* line;
    };
    // For the version line, blocks are read as big-endian 16-bit words: {0x00, 0x28, 0x00, 0x00,
    // 0x38} gives 0x0028, 0x0000, 0x0038, that is "40  0  56", and the unset tail of the ten-byte
    // array reads as zeros. The block led by 0x28 is split differently: 0x28, 1 and 2 are single
    // bytes, then 0x0304 = 772 and 0x0506 = 1286.
    const Case cases[] = {
        {{0x00, 0x28, 0x00, 0x00, 0x38}, "ZRC774", true, 15, 10, 15, 10, 5, VersionCheck::Expected, "Version: 40  0  56  0  0  0"},
        {{0x00, 0x28, 0x00, 0x00, 0x37}, "ZRC774", true, 15, 10, 15, 10, 5, VersionCheck::Expected, "Version: 40  0  55  0  0  0"},
        {{0x00, 0x28, 0x00, 0x00, 0x36}, "ZRC774", true, 15, 10, 15, 10, 5, VersionCheck::Older, "Version: 40  0  54  0  0  0"},
        {{0x00, 0x28, 0x00, 0x07, 0x02}, "ZRC774", true, 15, 10, 15, 10, 5, VersionCheck::Newer, "Version: 40  7  2  0  0  0"},
        {{0x00, 0x3A, 0x00, 0x00, 0x00}, "ZRC728", true, 9, 8, 9, 8, 5, VersionCheck::Expected, "Version: 58  0  0  0  0  0"},
        {{0x00, 0x3A, 0x00, 0x00, 0x01}, "ZRC728", true, 9, 8, 9, 8, 5, VersionCheck::Newer, "Version: 58  0  1  0  0  0"},
        {{0x00, 0x34, 0x00, 0x03, 0x00}, "ZRC787", true, 9, 8, 5, 5, 5, VersionCheck::Expected, "Version: 52  3  0  0  0  0"},
        {{0x00, 0x34, 0x00, 0x03, 0x01}, "ZRC787", true, 9, 8, 5, 5, 5, VersionCheck::Newer, "Version: 52  3  1  0  0  0"},
        {{0x00, 0x34, 0x00, 0x00, 0x01}, "ZRC787", true, 9, 8, 5, 5, 5, VersionCheck::Older, "Version: 52  0  1  0  0  0"},
        {{0x00, 0x35, 0x00, 0x05, 0x01, 0x02, 0x01, 0x00, 0xFF, 0xFF}, "ZRC738", false, 6, 5, 3, 4, 2,
         VersionCheck::Expected, "Version: 53  5  1  2  256  65535"},
        {{0x01, 0x34, 0x01, 0x00}, "ZRC787", false, 9, 8, 5, 5, 5, VersionCheck::Older, "Version: 308  256  0  0  0  0"},
        {{0x00, 0x99}, nullptr, false, 0, 0, 0, 0, 0, VersionCheck::Expected, "Version: 153  0  0  0  0  0"},
        {{0x28, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, nullptr, false, 0, 0, 0, 0, 0, VersionCheck::Expected,
         "Version: 40  1  2  772  1286"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(VersionLine(c.block), c.line);
        // The old layout carries no product word, so only its version line is checked.
        if (c.block[0] == 0x28)
            continue; // the old layout names no model
        // The product is byte 1 alone and the project is bytes 2 and 3 as a big-endian word, so
        // {0x00, 0x35, 0x00, 0x05} asks for product 0x35, project 5. Byte 0 is not passed, so
        // {0x01, 0x34, 0x01, 0x00} still finds the ZRC787 row, but with the unknown project 0x0100
        // = 256.
        const std::optional<ChipModelMatch> match = FindChipModel(c.block[1], static_cast<std::uint16_t>(c.block[2] * 256 + c.block[3]));
        // A null name in the case means FindChipModel must return no match, as for product 0x99.
        ASSERT_EQ(match.has_value(), c.name != nullptr);
        if (!match)
            continue;
        const ChipModelRow& row = *match->Row;
        EXPECT_STREQ(row.Name, c.name);
        EXPECT_EQ(match->KnownProject, c.knownProject);
        EXPECT_EQ(std::vector<int>({row.MaxTxs, row.MaxRxs, row.DefTxs, row.DefRxs, row.MaxMultiTouches}),
                  std::vector<int>({c.maxTxs, c.maxRxs, c.defTxs, c.defRxs, c.touches}));
        // CheckVersion gets only byte 4, judged against the row FindChipModel chose for that
        // product and project. So ZRC774 version 2 is Newer for project 7, while 54 is Older for
        // project 0.
        if (c.knownProject) {
            EXPECT_EQ(CheckVersion(row, c.block[4]), c.version);
        }
    }
}

TEST(ChipModels, Options)
{
    struct Case {
        TChipModel model;
        std::uint16_t project;
        int version;
        bool swopTx, sumTrackpad, pmRxGroup;
        std::optional<bool> twoTrackpad;
        bool singleXY;
    };
    // Options depend on project and version as well as model: the ZRC774 at version 55 offers no
    // sum-trackpad, two-trackpad or single-XY, and at 56 it offers all three. The unknown project
    // 9 falls back to the version rule. std::nullopt means the options leave the two-trackpad box
    // alone.
    const Case cases[] = {
        {TChipModel::ZRC774, 0, 55, false, false, true, false, false},
        {TChipModel::ZRC774, 0, 56, false, true, true, true, true},
        {TChipModel::ZRC774, 9, 55, false, false, true, false, false}, // unknown project: by version
        {TChipModel::ZRC774, 7, 1, false, true, true, true, true},
        {TChipModel::ZRC738, 0, 1, false, true, false, std::nullopt, true},
        {TChipModel::ZRC787, 0, 2, true, true, false, true, true},
        {TChipModel::ZRC787, 3, 0, true, true, false, false, true},
        {TChipModel::ZRC728, 0, 0, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        const ChipModelOptions o = OptionsForModel(c.model, c.project, c.version);
        // Packs a case into one traced integer, model * 1000 + project * 100 + version; for
        // example, ZRC774 project 7 version 1 adds 701 to its model's value.
        SCOPED_TRACE(static_cast<int>(c.model) * 1000 + c.project * 100 + c.version);
        EXPECT_EQ(o.SwopTxVisible, c.swopTx);
        EXPECT_EQ(o.SumTrackpadEnabled, c.sumTrackpad);
        EXPECT_EQ(o.PMRxGroupVisible, c.pmRxGroup);
        EXPECT_EQ(o.TwoTrackpadVisible, c.twoTrackpad);
        EXPECT_EQ(o.SingleXYEnabled, c.singleXY);
    }
}

TEST(ChipIdentify, VersionBlocksInTheWindows)
{
    // lines are the expected log lines, boxes the expected warning texts, and the remaining fields
    // the window state after identification.
    struct Case {
        const char* name;
        Block block;
        bool result;
        QStringList lines;
        QStringList boxes;
        int maxTxs, maxRxs, defTxs, defRxs, touches;
        bool twoTrackpadShown;
        bool singleXYEnabled;
        const char* snapCaption;
    };
    const Case cases[] = {
        {"ZRC774 version 56", {0x00, 0x28, 0x00, 0x00, 0x38}, true, {"Version: 40  0  56  0  0  0", "ZRC774"}, {},
         15, 10, 15, 10, 5, true, true, "Snap / Click Enable"},
        {"ZRC774 version 54", {0x00, 0x28, 0x00, 0x00, 0x36}, true, {"Version: 40  0  54  0  0  0", "ZRC774"},
         {older("ZRC774")}, 15, 10, 15, 10, 5, false, false, "Snap / Click Enable"},
        {"ZRC774 project 7", {0x00, 0x28, 0x00, 0x07, 0x02}, true, {"Version: 40  7  2  0  0  0", "ZRC774"},
         {newer("ZRC774")}, 15, 10, 15, 10, 5, true, true, "Re-ATI"},
        {"ZRC728 version 0", {0x00, 0x3A, 0x00, 0x00, 0x00}, true, {"Version: 58  0  0  0  0  0", "ZRC728"}, {},
         9, 8, 9, 8, 5, false, true, "Snap / Click Enable"},
        {"ZRC728 version 1", {0x00, 0x3A, 0x00, 0x00, 0x01}, true, {"Version: 58  0  1  0  0  0", "ZRC728"},
         {newer("ZRC728")}, 9, 8, 9, 8, 5, false, true, "Snap / Click Enable"},
        {"ZRC787 project 3", {0x00, 0x34, 0x00, 0x03, 0x00}, true, {"Version: 52  3  0  0  0  0", "ZRC787"}, {},
         9, 8, 5, 5, 5, false, true, "Snap / Click Enable"},
        // The two-trackpad box keeps what it had (shown, from the ZRC774 the rig starts with).
        {"ZRC738 unknown project", {0x00, 0x35, 0x00, 0x05}, true, {"Version: 53  5  0  0  0  0", "ZRC738"},
         {unknownProject("ZRC738")}, 6, 5, 3, 4, 2, true, true, "Snap / Click Enable"},
        {"old layout", {0x28, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, false, {"Version: 40  1  2  772  1286", "ZRC774"},
         {kOldLayout}, 15, 10, 15, 10, 5, true, true, "Snap / Click Enable"},
        {"unknown product", {0x00, 0x99}, false, {"Unsupported ZRC7XX version!"}, {}, 15, 10, 15, 10, 5, true, true,
         "Snap / Click Enable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipRig chip;
        TZRC774MainForm& main = *ZRC774MainForm;
        // Start from an identified ZRC774 version 56 so that refused blocks show what they leave alone.
        chip.chip->setVersionBlock({0x00, 0x28, 0x00, 0x00, 0x38});
        // The baseline identification must succeed before the case is tried; the following
        // takeLines drops its log.
        ASSERT_TRUE(main.IdentifyDevice(false));
        chip.takeLines();
        chip.chip->setVersionBlock(c.block);
        // Both boxes are ticked first, so the checks afterwards can tell whether an accepted model
        // cleared them.
        main.SingleXYCheck->setChecked(true);
        ChannelSetupForm->SumTrackpadCheck->setChecked(true);
        chip.takeLines(); // the control-bits write of the ticked box, refused: the chip is unpowered

        EXPECT_EQ(main.IdentifyDevice(false), c.result);
        // Clearing the boxes runs their control-bits and proximity-mode channel writes, refused again.
        const QStringList refused = {"Device power is off!", "Device power is off!"};
        // Only an accepted block adds the two refused writes from clearing the boxes; a refused
        // block logs just its own lines. The "unknown product" case logs only "Unsupported ZRC7XX
        // version!" and keeps the 15/10 limits from the baseline.
        EXPECT_EQ(chip.takeLines(), c.result ? c.lines + refused : c.lines);
        EXPECT_EQ(boxTexts(chip.rig.dialogs), c.boxes);
        EXPECT_EQ(std::vector<int>({main.FMaxTxs, main.FMaxRxs, main.FDefTxSel, main.FDefRxSel, main.FMaxMultiTouches}),
                  std::vector<int>({c.maxTxs, c.maxRxs, c.defTxs, c.defRxs, c.touches}));
        EXPECT_EQ(!ChannelSetupForm->TwoTrackpadCheck->isHidden(), c.twoTrackpadShown);
        EXPECT_EQ(main.SingleXYCheck->isEnabled(), c.singleXYEnabled);
        // A failed identification leaves both boxes ticked.
        EXPECT_EQ(main.SingleXYCheck->isChecked(), !c.result); // cleared by every accepted model
        EXPECT_EQ(ChannelSetupForm->SumTrackpadCheck->isChecked(), !c.result);
        EXPECT_EQ(main.ClickENCheckBox->text(), QString::fromLatin1(c.snapCaption));
        // Only the project 7 block changes the caption, to "Re-ATI"; that same case must turn
        // SnapLabel to "ATI Error" in red.
        const bool projectSeven = QLatin1String(c.snapCaption) == QLatin1String("Re-ATI");
        EXPECT_EQ(main.SnapLabel->text(), projectSeven ? QStringLiteral("ATI Error") : QStringLiteral("SNAP (Click)"));
        EXPECT_EQ(main.SnapLabel->palette().color(QPalette::WindowText),
                  projectSeven ? QColor(255, 0, 0) : QColor(0, 0xC6, 0));
    }
}

TEST(ChipIdentify, ModelFlagsOptionsAndTheXYBoxes)
{
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    TChannelSetupForm& channels = *ChannelSetupForm;
    // tickXY ticks the four XY drawing boxes. xyTicked and xyCleared need all four to agree, so a
    // single box that differs fails both checks.
    const auto tickXY = [] {
        for (QCheckBox* box : {XYDrawForm->FlipXCheckBox, XYDrawForm->FlipYCheckBox, XYDrawForm->SwopXYCheckBox,
                               XYDrawForm->StrengthCheck})
            box->setChecked(true);
    };
    const auto xyTicked = [] {
        return XYDrawForm->FlipXCheckBox->isChecked() && XYDrawForm->FlipYCheckBox->isChecked() &&
               XYDrawForm->SwopXYCheckBox->isChecked() && XYDrawForm->StrengthCheck->isChecked();
    };
    const auto xyCleared = [] {
        return !XYDrawForm->FlipXCheckBox->isChecked() && !XYDrawForm->FlipYCheckBox->isChecked() &&
               !XYDrawForm->SwopXYCheckBox->isChecked() && !XYDrawForm->StrengthCheck->isChecked();
    };

    chip.chip->setVersionBlock({0x00, 0x34, 0x00, 0x00, 0x02}); // ZRC787 version 2
    tickXY();
    ASSERT_TRUE(main.IdentifyDevice(false));
    // The first identification in a fresh rig keeps the ticks, since there is no earlier model to
    // differ from.
    EXPECT_TRUE(xyTicked()); // no model was identified before
    EXPECT_TRUE(main.FIC787);
    EXPECT_FALSE(main.FIC774 || main.FIC728 || main.FIC738);
    EXPECT_FALSE(channels.SwopTxCheck->isHidden());
    EXPECT_FALSE(channels.TwoTrackpadCheck->isHidden());
    EXPECT_TRUE(channels.PMRxGroupRadioGroup->isHidden());
    EXPECT_EQ(main.FProductNum, 0x0034);
    EXPECT_EQ(main.FVersionNum, 2);

    chip.chip->setVersionBlock({0x00, 0x28, 0x00, 0x00, 0x38}); // ZRC774
    ASSERT_TRUE(main.IdentifyDevice(false));
    // Changing from the ZRC787 to the ZRC774 clears all four boxes; identifying the same model
    // again, below, keeps them.
    EXPECT_TRUE(xyCleared());
    EXPECT_TRUE(main.FIC774);
    EXPECT_FALSE(main.FIC787);
    EXPECT_TRUE(channels.SwopTxCheck->isHidden());
    EXPECT_FALSE(channels.PMRxGroupRadioGroup->isHidden());

    tickXY();
    ASSERT_TRUE(main.IdentifyDevice(false));
    EXPECT_TRUE(xyTicked()); // the same model again

    // The ZRC728 takes its own proximity-mode channels, filled as settings are.
    bool loadingWhenFilled = false;
    // Records FLoadingSettings at the moment the edit is filled. This proves the ZRC728 defaults
    // are written with the loading flag set, and the check after identification proves the flag is
    // reset.
    QObject::connect(channels.PMTxEnableEdit, &QLineEdit::textChanged,
                     [&] { loadingWhenFilled = main.FLoadingSettings; });
    chip.chip->setVersionBlock({0x00, 0x3A, 0x00, 0x00, 0x00});
    ASSERT_TRUE(main.IdentifyDevice(false));
    EXPECT_EQ(channels.PMTxEnableEdit->text(), QStringLiteral("01FF"));
    EXPECT_TRUE(loadingWhenFilled);
    EXPECT_FALSE(main.FLoadingSettings);
    EXPECT_EQ(main.Registers.PMSetup0, 0);
    EXPECT_TRUE(xyCleared());
    EXPECT_TRUE(main.FIC728);

    // A version read lists the block and changes nothing else.
    chip.takeLines();
    chip.chip->setVersionBlock({0x00, 0x28, 0x00, 0x07, 0x01});
    // With true, IdentifyDevice only lists the block: the ZRC728 flag, limits and caption stay,
    // even though the block is a ZRC774 project 7, and no dialog is recorded.
    ASSERT_TRUE(main.IdentifyDevice(true));
    EXPECT_EQ(chip.takeLines(), (QStringList{"Version: 40  7  1  0  0  0", "ZRC774"}));
    EXPECT_TRUE(main.FIC728);
    EXPECT_EQ(main.FMaxTxs, 9);
    EXPECT_EQ(main.ClickENCheckBox->text(), QStringLiteral("Snap / Click Enable"));
    EXPECT_TRUE(chip.rig.dialogs.records.empty());
}

TEST(ChipIdentify, ReadFailureStopsAndPowersOff)
{
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    main.PowerButtonClick(main.PowerButton);
    ASSERT_TRUE(chip.rig.dongle->powered());
    chip.takeLines();
    chip.takeCommands();
    // Makes the first command from here on fail with this code; the expected log line is
    // GetErrorText's text for that same code.
    chip.failCommand(0, 0x1205);
    EXPECT_FALSE(main.IdentifyDevice(false));
    EXPECT_EQ(chip.takeLines(), QStringList{QString::fromStdString(GetErrorText(0x1205))});
    EXPECT_EQ(boxTexts(chip.rig.dialogs), QStringList{"Unable to start device streaming!"});
    EXPECT_FALSE(chip.rig.dongle->powered());
    EXPECT_FALSE(main.FPowerOn);
    EXPECT_EQ(main.PowerButton->text(), QStringLiteral("Power On"));
    EXPECT_EQ(chip.takeCommands(), (std::vector<std::uint8_t>{0x12, 0x0D, 0x03}));
}
