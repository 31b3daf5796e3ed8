// The main window's channel-area operations against the simulated chip: the blocks each sends, the values
// refused before anything is sent, the model gating, the compensation write and reads.
#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "devicelink/HIDToolsErrorCodes.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "windows/ChannelSetupUnit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The line logged after each accepted write. Cases list it once per block sent.
const QString kSent = QStringLiteral("Command sent successfully");

// The rig with the chip powered (streaming when asked), the lines and commands of that taken.
struct Powered : ChipRig {
    // The forms are bound after ChipRig's constructor and before powerUp runs, so they must
    // already exist by then.
    explicit Powered(bool streaming = false) { powerUp(streaming); }

    // Makes the track area equal to the total area.
    void setTotals(int txs, int rxs)
    {
        main.FTotalTxs = main.FTrackTxs = txs;
        main.FTotalRxs = main.FTrackRxs = rxs;
    }

    TZRC774MainForm& main = *ZRC774MainForm;
    TChannelSetupForm& channels = *ChannelSetupForm;
};

// One parameterised case. The action drives the forms, writes lists every block sent with its
// register byte first, and lines lists every logged line in order.
struct AreaCase {
    const char* name;
    std::function<void(Powered&)> action;
    std::vector<Bytes> writes;
    QStringList lines;
};

// gtest prints a case by its name through this function instead of dumping its members.
void PrintTo(const AreaCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class ChannelAreaWrite : public testing::TestWithParam<AreaCase> {};

INSTANTIATE_TEST_SUITE_P(ChannelArea, ChannelAreaWrite, testing::ValuesIn(std::vector<AreaCase>{
    {"totals 15 x 10 make the trackpad as large",
     [](Powered& p) {
         // Totals start at 3 x 4, so the check below shows that both the totals and the track area
         // were replaced. SetTotalTxRx takes Rxs first: (10, 15) gives 15 Txs and 10 Rxs, sent as
         // 10, 15, 10, 15.
         p.setTotals(3, 4);
         EXPECT_TRUE(p.main.SetTotalTxRx(10, 15));
         EXPECT_EQ(std::vector<int>({p.main.FTotalTxs, p.main.FTotalRxs, p.main.FTrackTxs, p.main.FTrackRxs}),
                   std::vector<int>({15, 10, 15, 10}));
     },
     {{0x15, 10, 15, 10, 15}}, {kSent}},
    {"trackpad 12 x 8 on totals 15 x 10",
     [](Powered& p) {
         p.setTotals(15, 10);
         // SetTrackpadTxRx also takes Rxs first. The block keeps the totals and carries the
         // trackpad as 8, 12 in its last two bytes.
         EXPECT_TRUE(p.main.SetTrackpadTxRx(8, 12));
         EXPECT_EQ(std::make_pair(p.main.FTrackTxs, p.main.FTrackRxs), std::make_pair(12, 8));
     },
     {{0x15, 10, 15, 8, 12}}, {kSent}},
    {"channel (1, 9) disabled on totals 2 x 10",
     [](Powered& p) {
         // The block holds one 16-bit mask per Tx, high byte first, over ten Rx bits. Disabling
         // Rx9 on Tx1 turns 0x03FF into 0x01FF, while Tx0 keeps 0x03FF.
         p.setTotals(2, 10);
         p.channels.GridDisabled[1][9] = true;
         p.channels.GridDisabled[3][3] = true; // outside the totals: still counts as active
         EXPECT_TRUE(p.main.DisableEnableChannels());
     },
     {{0x17, 0x03, 0xFF, 0x01, 0xFF}}, {kSent}},
    {"nothing disabled on totals 3 x 4",
     [](Powered& p) {
         p.setTotals(3, 4);
         // Three Txs give three all-on masks of ten bits each.
         p.main.DisableEnableChannels();
     },
     {{0x17, 0x03, 0xFF, 0x03, 0xFF, 0x03, 0xFF}}, {kSent}},
    {"proximity-mode masks 0 and 7FFF",
     [](Powered& p) {
         // Each of the three edits sends its own block. Checking the sum box changes the sixth
         // byte from 0x40 to 0x50, and the mask 7FFF follows in the last two bytes. The track Txs
         // of 12 appear in the fifth byte.
         p.setTotals(15, 10);
         p.main.FTrackTxs = 12;
         p.channels.PMTxEnableEdit->setText(QStringLiteral("0"));
         p.channels.SumTrackpadCheck->setChecked(true);
         p.channels.PMTxEnableEdit->setText(QStringLiteral("7FFF"));
         EXPECT_FALSE(p.channels.PMRxSelectComboBox->isEnabled());
     },
     {{0x15, 10, 15, 10, 12, 0x40, 0x00, 0x00}, {0x15, 10, 15, 10, 12, 0x50, 0x00, 0x00},
      {0x15, 10, 15, 10, 12, 0x50, 0x7F, 0xFF}},
     {kSent, kSent, kSent}},
    {"proximity-mode channel choices",
     [](Powered& p) {
         p.setTotals(15, 10);
         // Each change sends a block. The Rx index 9 ends up in the low bits of the sixth byte,
         // turning 0x80 into 0x89. activated is emitted by hand because setCurrentIndex does not
         // emit it.
         p.channels.PMChargingTypeRadioGroup->setItemIndex(1);
         p.channels.PMRxGroupRadioGroup->setItemIndex(0);
         p.channels.PMRxSelectComboBox->setCurrentIndex(9);
         emit p.channels.PMRxSelectComboBox->activated(9);
     },
     {{0x15, 10, 15, 10, 15, 0xC0, 0x7F, 0xFF}, {0x15, 10, 15, 10, 15, 0x80, 0x7F, 0xFF},
      {0x15, 10, 15, 10, 15, 0x89, 0x7F, 0xFF}},
     {kSent, kSent, kSent}},
    {"mask above 7FFF is refused", [](Powered& p) { p.channels.PMTxEnableEdit->setText(QStringLiteral("8000")); },
     {}, {QStringLiteral("PM Tx Enable: \"8000\" is out of range ($0 to $7FFF)")}},
    {"mask that is not hexadecimal", [](Powered& p) { p.channels.PMTxEnableEdit->setText(QStringLiteral("7FG")); },
     {}, {QStringLiteral("PM Tx Enable: \"7FG\" is not a hexadecimal number")}},
    {"trackpad options on a ZRC728 send nothing",
     [](Powered& p) {
         // With this model flag set, the trackpad options send nothing and log nothing.
         p.main.FIC728 = true;
         p.channels.SwopTxCheck->setChecked(true);
     },
     {}, {}},
    {"two trackpads on a ZRC787 and back",
     [](Powered& p) {
         // The second byte goes 0x04 with two trackpads, 0x06 once the swap is added, and 0x02
         // when two trackpads is cleared again. The 3 x 2 track area saved before is restored on
         // clearing.
         p.main.FIC787 = true;
         p.setTotals(5, 5);
         p.main.FTrackTxs = 3;
         p.main.FTrackRxs = 2;
         p.channels.TwoTrackpadCheck->setChecked(true);
         EXPECT_EQ(std::make_pair(p.main.FTrackTxs, p.main.FTrackRxs), std::make_pair(5, 5));
         EXPECT_FALSE(p.channels.TotalTxRxButton->isEnabled());
         p.channels.SwopTxCheck->setChecked(true);
         p.channels.TwoTrackpadCheck->setChecked(false);
         EXPECT_EQ(std::make_pair(p.main.FTrackTxs, p.main.FTrackRxs), std::make_pair(3, 2));
         EXPECT_TRUE(p.channels.ResetButton->isEnabled());
     },
     {{0x50, 0x04}, {0x50, 0x06}, {0x50, 0x02}}, {kSent, kSent, kSent}},
    {"reset on a ZRC738 gives its default area",
     [](Powered& p) {
         // Reset sends the default totals as Rxs 4, Txs 3, then the all-on channel masks for three
         // Txs. Cells outside the default area become disabled.
         p.main.FIC738 = true;
         p.main.FMaxTxs = 6;
         p.main.FMaxRxs = 5;
         p.main.FDefTxSel = 3;
         p.main.FDefRxSel = 4;
         p.channels.ResetButton->click();
         EXPECT_TRUE(p.channels.Selection2D[2][3] && !p.channels.Selection2D[3][0] && !p.channels.Selection2D[0][4]);
         EXPECT_TRUE(p.channels.GridDisabled[3][0] && p.channels.GridDisabled[0][4] && !p.channels.GridDisabled[2][3]);
     },
     {{0x15, 4, 3, 4, 3}, {0x17, 0x03, 0xFF, 0x03, 0xFF, 0x03, 0xFF}}, {kSent, kSent}},
    {"totals beyond the model's grid are refused",
     [](Powered& p) {
         // Each value is checked against its own limit. Rxs 9 fails against 8, then Txs 10 fails
         // against 9, and each refusal sets FSettingsError.
         p.main.FMaxTxs = 9;
         p.main.FMaxRxs = 8;
         EXPECT_FALSE(p.main.SetTotalTxRx(9, 9));
         EXPECT_FALSE(p.main.SetTotalTxRx(8, 10));
         EXPECT_TRUE(p.main.FSettingsError);
     },
     {}, {QStringLiteral("Total Rxs: \"9\" is out of range (0 to 8)"), QStringLiteral("Total Txs: \"10\" is out of range (0 to 9)")}},
    {"totals beyond any chip before identification",
     [](Powered& p) { EXPECT_FALSE(p.main.SetTotalTxRx(11, 15)); },
     {}, {QStringLiteral("Total Rxs: \"11\" is out of range (0 to 10)")}},
    {"trackpad beyond the totals is refused",
     [](Powered& p) {
         p.setTotals(5, 5);
         // Six Txs against totals of 5 is refused, and the track Txs stay 5.
         EXPECT_FALSE(p.main.SetTrackpadTxRx(5, 6));
         EXPECT_EQ(p.main.FTrackTxs, 5);
     },
     {}, {QStringLiteral("Trackpad Txs: \"6\" is out of range (0 to 5)")}},
    {"proximity-mode compensation",
     [](Powered& p) {
         // 256 is refused by WritePMComp directly. Through the button, "x1" is refused as not a
         // number and "200" is sent as one byte to its register.
         EXPECT_FALSE(p.main.WritePMComp(256));
         p.channels.PMATIValueEdit->setText(QStringLiteral("x1"));
         p.channels.WritePMCompButton->click();
         p.channels.PMATIValueEdit->setText(QStringLiteral("200"));
         p.channels.WritePMCompButton->click();
     },
     {{0x23, 200}},
     {QStringLiteral("Prox Mode ATI Compensation: \"256\" is out of range (0 to 255)"),
      QStringLiteral("Prox Mode ATI Compensation: \"x1\" is not a number"), kSent}},
}));

// The last block written must also be what the simulated chip holds for that register, so the chip
// has taken it.
TEST_P(ChannelAreaWrite, SendsItsBlock)
{
    const AreaCase& c = GetParam();
    Powered p;
    c.action(p);
    EXPECT_EQ(p.takeWrites(), c.writes);
    EXPECT_EQ(p.takeLines(), c.lines);
    if (!c.writes.empty()) {
        // The first byte of a block is used as the register, and the rest is compared with its
        // contents.
        EXPECT_EQ(p.chip->registerBlock(c.writes.back()[0]), Bytes(c.writes.back().begin() + 1, c.writes.back().end()));
    }
}

TEST(ChannelArea, WithThePowerOffNothingIsSentAndTheTotalsStay)
{
    // ChipRig alone leaves the chip unpowered, so every operation fails with that one line and
    // sends nothing.
    ChipRig rig;
    TZRC774MainForm& main = *ZRC774MainForm;
    for (const auto& action : std::vector<std::function<bool()>>{
             [&] { return main.SetTotalTxRx(4, 3); }, [&] { return main.SetTrackpadTxRx(0, 0); },
             [&] { return main.DisableEnableChannels(); }, [&] { return main.SetPMSettings(); },
             [&] { return main.WritePCC(); }, [&] { return main.WritePMComp(1); }}) {
        EXPECT_FALSE(action());
        EXPECT_EQ(rig.takeLines(), QStringList{QStringLiteral("Device power is off!")});
    }
    EXPECT_TRUE(rig.takeCommands().empty());
    EXPECT_EQ(main.FTotalTxs, 0);
    EXPECT_TRUE(main.FSettingsError) << "a refused total stops a settings load";

    // The compensation write changes no cell either: an empty one stays empty.
    main.FTotalTxs = 2;
    main.FTotalRxs = 3;
    // Tx0 has an empty Rx1 cell between two values. A refused write must not fill it in.
    ChannelSetupForm->GridText[0] = {QStringLiteral("5"), QString(), QStringLiteral("7")};
    EXPECT_FALSE(main.WritePCC());
    EXPECT_EQ(rig.takeLines(), QStringList{QStringLiteral("Device power is off!")});
    EXPECT_EQ(ChannelSetupForm->GridText[0][1], QString());
    EXPECT_TRUE(rig.takeCommands().empty());
}

TEST(ChannelArea, CompensationValuesAreCheckedWrittenAndReadBackThroughTheStream)
{
    // Starts with the chip streaming. Everything set-up produced is taken away so that only the
    // write's own commands and lines are checked.
    Powered p(true);
    p.main.SetTotalTxRx(3, 2);
    p.takeCommands();
    p.takeLines();
    auto& text = p.channels.GridText;
    // The "300" in Tx0 Rx2 is refused before any command is sent, yet the empty Rx1 cell has
    // already been set to "0".
    text[0] = {QStringLiteral("5"), QString(), QStringLiteral("300")};
    EXPECT_FALSE(p.main.WritePCC());
    EXPECT_EQ(p.takeLines(), QStringList{QStringLiteral("Compensation Tx0 Rx2: \"300\" is out of range (0 to 255)")});
    EXPECT_TRUE(p.takeCommands().empty()) << "the stream was not even stopped";
    EXPECT_EQ(text[0][1], QStringLiteral("0")) << "an empty cell is written as 0";

    text[0][2] = QStringLiteral("44");
    text[1] = {QStringLiteral("255"), QStringLiteral("7"), QStringLiteral("1")};
    // With 2 Txs by 3 Rxs the chip holds six values, Tx0's three followed by Tx1's.
    EXPECT_TRUE(p.main.WritePCC());
    EXPECT_EQ(p.takeLines(), QStringList{kSent});
    EXPECT_EQ(p.chip->compensation(), (Bytes{5, 0, 44, 255, 7, 1}));
    const Bytes commands = p.takeCommands();
    EXPECT_EQ(commands.front(), 0x0D);
    EXPECT_EQ(commands.back(), 0x15) << "streaming restarted";

    // The read: the values come back in the stream, into every cell of the set-up grid.
    for (auto& row : text)
        row.fill(QString());
    // The read turns the show-compensation box back on and switches the compensation block on in
    // the stream layout.
    p.channels.ShowCompCheck->setChecked(false);
    p.channels.ReadCompButton->click();
    EXPECT_TRUE(p.channels.ShowCompCheck->isChecked());
    EXPECT_TRUE(p.main.FStreamSnapshot.Layout.PCCActive);
    // The first ten frames make up the read. After five more are skipped, the sixth is shown and
    // the block is off again.
    EXPECT_TRUE(p.streamFrames(10));
    EXPECT_TRUE(p.streamFrames(6)) << "five frames skipped after the read, the sixth shown";
    EXPECT_FALSE(p.main.FStreamSnapshot.Layout.PCCActive) << "the read ended after ten frames";
    EXPECT_EQ(text[0][2], QStringLiteral("44"));
    EXPECT_EQ(text[1][0], QStringLiteral("255"));
    // Tx14 Rx9 lies outside the 2 x 3 totals and still receives "0", so the read fills the whole
    // grid.
    EXPECT_EQ(text[14][9], QStringLiteral("0"));

    // While not streaming the read sends nothing; it happens once streaming starts.
    p.main.PauseButtonClick(p.main.PauseButton);
    p.takeCommands();
    p.main.ReadPCCButtonClick(nullptr);
    EXPECT_TRUE(p.takeCommands().empty());
    EXPECT_TRUE(StreamSetupForm->DoPCC);
}

TEST(ChannelArea, ProximityModeCompensationReadInEventModeWhileStreaming)
{
    Powered p(true);
    // Puts 77 straight into the simulated chip's register so the read has something to return.
    p.chip->busWrite({0x23, 77});
    p.main.FEventMode = true;
    p.main.ReadPMComp();
    const Bytes commands = p.takeCommands();
    const Bytes head(commands.begin(), commands.begin() + 5);
    EXPECT_EQ(head, (Bytes{0x0D, 0x0F, 0x0A, 0x0F, 0x12})) << "stop, wake-up, the read of $23";
    EXPECT_EQ(Bytes(commands.begin() + 5, commands.begin() + 7), (Bytes{0x14, 0x15}));
    EXPECT_EQ(p.channels.PMATIValueEdit->text(), QStringLiteral("77"));
    EXPECT_TRUE(p.takeLines().isEmpty());

    // With a command made to fail with 0x000C, the read logs that code's error text and the edit
    // keeps its earlier value.
    p.failCommand(4, 0x000C);
    p.main.ReadPMComp();
    EXPECT_EQ(p.takeLines(), QStringList{QString::fromStdString(GetErrorText(0x000C))});
    EXPECT_EQ(p.channels.PMATIValueEdit->text(), QStringLiteral("77"));
    EXPECT_FALSE(p.main.FSettingsError) << "a failed read is no failed write";
    EXPECT_TRUE(p.streamFrames(2)) << "the stream goes on";
}

TEST(ChannelArea, TwoTrackpadsTakeTheTotalsOnlyWhenTheChipTookThem)
{
    Powered p;
    p.main.FIC774 = true;
    p.setTotals(15, 10);
    p.main.FTrackTxs = 6;
    // The command made to fail here is the two-trackpad write. Its error is logged, the track Txs
    // stay 6 instead of taking the totals, and FSettingsError marks the failure.
    p.failCommand(0, 0x000C);
    p.channels.TwoTrackpadCheck->setChecked(true);
    EXPECT_EQ(p.takeLines(), QStringList{QString::fromStdString(GetErrorText(0x000C))});
    EXPECT_EQ(p.main.FTrackTxs, 6);
    EXPECT_TRUE(p.main.FSettingsError);
}
