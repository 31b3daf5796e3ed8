// The channel set-up window driven with mouse and key events while the simulated chip streams: a total-area
// change, a trackpad selection past it, two disabled channels and typed compensation values reach the chip; a
// refused change leaves the grid as it was; the legend shows its colours.
#include "MainUnit.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "windows/ChannelSetupUnit.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Bytes = std::vector<std::uint8_t>;

QPoint CentreOf(int Tx, int Rx)
{
    return QPoint(Rx * ChannelGridView::kCellWidth + ChannelGridView::kCellWidth / 2,
                  Tx * ChannelGridView::kCellHeight + ChannelGridView::kCellHeight / 2);
}

void MoveTo(QWidget* Grid, int Tx, int Rx)
{
    QMouseEvent move(QEvent::MouseMove, CentreOf(Tx, Rx), Grid->mapToGlobal(CentreOf(Tx, Rx)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Grid, &move);
}

void Click(QWidget* Grid, int Tx, int Rx, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QTest::mouseClick(Grid, Qt::LeftButton, Modifiers, CentreOf(Tx, Rx));
}

struct Streaming : ChipRig {
    Streaming()
    {
        powerUp(true);
        main.ChannelSetupButtonClick(main.ChannelSetupButton);
    }
    TZRC774MainForm& main = *ZRC774MainForm;
    TChannelSetupForm& form = *ChannelSetupForm;
};

} // namespace

TEST(ChannelSetupWindow, MouseAndKeysChangeTheChip)
{
    Streaming s;
    ASSERT_TRUE(s.form.isVisible());
    QWidget* grid = s.form.ChannelGrid;

    // Total area: the button, the pointer over Tx7 Rx5, a click.
    s.form.TotalTxRxButton->click();
    EXPECT_FALSE(s.form.ResetButton->isEnabled());
    MoveTo(grid, 7, 5);
    EXPECT_TRUE(s.form.GridSelect[7][5] && s.form.GridSelect[0][0] && !s.form.GridSelect[8][5]);
    Click(grid, 7, 5);
    EXPECT_FALSE(s.form.TotalDown);
    EXPECT_TRUE(s.form.ResetButton->isEnabled());
    EXPECT_EQ(s.chip->registerBlock(0x15), (Bytes{6, 8, 6, 8}));
    EXPECT_EQ(std::make_pair(s.main.FTotalTxs, s.main.FTotalRxs), std::make_pair(8, 6));
    EXPECT_TRUE(s.form.GridDisabled[8][0] && s.form.GridDisabled[0][6] && !s.form.GridDisabled[7][5]);
    EXPECT_TRUE(s.streamFrames(2));
    EXPECT_EQ(s.main.FStreamSnapshot.TotalTxs, 8) << "the stream restarted with the new layout";
    EXPECT_EQ(s.chip->layout().frameLength, s.main.FStreamSnapshot.Layout.StreamLength);

    // A trackpad selection past the total area: the cells outside it are disabled and do not count.
    s.takeWrites();
    s.takeLines();
    s.form.TrackPadAreaButton->click();
    MoveTo(grid, 9, 7);
    Click(grid, 9, 7);
    EXPECT_EQ(s.takeLines(), QStringList{QStringLiteral("Command sent successfully")});
    EXPECT_EQ(s.takeWrites(), (std::vector<Bytes>{{0x15, 6, 8, 6, 8}}));
    EXPECT_EQ(std::make_pair(s.main.FTrackTxs, s.main.FTrackRxs), std::make_pair(8, 6));
    int trackpad = 0;
    for (const auto& row : s.form.Selection2D)
        trackpad += static_cast<int>(std::count(row.begin(), row.end(), true));
    EXPECT_EQ(trackpad, 48);
    EXPECT_TRUE(s.form.Selection2D[7][5] && !s.form.Selection2D[8][5] && !s.form.Selection2D[7][6]);

    // Two channels disabled with a click and a Ctrl-click.
    Click(grid, 3, 2);
    Click(grid, 3, 3, Qt::ControlModifier);
    s.form.DisableButton->click();
    Bytes active = {0x03, 0xFF, 0x03, 0xFF, 0x03, 0xFF, 0x03, 0xF3};
    for (int t = 4; t < 8; ++t)
        active.insert(active.end(), {0x03, 0xFF});
    EXPECT_EQ(s.chip->registerBlock(0x17), active);
    EXPECT_TRUE(s.form.GridCHDisabled[3][2] && s.form.GridCHDisabled[3][3]);
    EXPECT_TRUE(s.streamFrames(2));
    EXPECT_EQ(s.main.FResources[3][2], rsDis) << "the main grid shows the disabled channel";
    EXPECT_EQ(s.chip->lastFrameContent().counts[3][3], 0) << "the chip no longer scans it";

    // Typed compensation values: Delete takes a digit back; Write sends them.
    Click(grid, 0, 0);
    Click(grid, 0, 1, Qt::ControlModifier);
    QTest::keyClicks(grid, QStringLiteral("12"));
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClicks(grid, QStringLiteral("9"));
    EXPECT_EQ(s.form.GridText[0][0], QStringLiteral("19"));
    EXPECT_EQ(s.form.GridText[0][1], QStringLiteral("19"));
    s.takeLines();
    // The simulated dongle's model keeps the button disabled; its handler is what the button runs.
    s.form.WriteCompButtonClick(s.form.WriteCompButton);
    EXPECT_EQ(s.takeLines(), QStringList{QStringLiteral("Command sent successfully")});
    const Bytes comp = s.chip->compensation();
    ASSERT_EQ(comp.size(), 48u);
    EXPECT_EQ(Bytes(comp.begin(), comp.begin() + 3), (Bytes{19, 19, 0}));

    // The legend's colours, and a disabled cell on the grid.
    EXPECT_EQ(s.form.TrackImage->grab().toImage().pixelColor(0, 0), QColor(0, 128, 0));
    EXPECT_EQ(s.form.ButtonImage->grab().toImage().pixelColor(0, 0), QColor(0, 66, 119));
    EXPECT_EQ(s.form.DisabledImage->grab().toImage().pixelColor(10, 10), QColor(242, 242, 242));
    EXPECT_EQ(grid->grab().toImage().pixelColor(CentreOf(3, 2)), QColor(242, 242, 242));
    EXPECT_EQ(grid->grab().toImage().pixelColor(CentreOf(5, 5) + QPoint(15, -10)).green() > 180, true)
        << "a trackpad cell is green";
}

TEST(ChannelSetupWindow, ARefusedChangeLeavesTheGridAsItWas)
{
    Streaming s;
    QWidget* grid = s.form.ChannelGrid;
    const auto disabled = s.form.GridDisabled;
    const auto trackpad = s.form.Selection2D;

    // The chip refuses the totals write: stop, then the write fails.
    s.failCommand(1, 0x000C);
    s.form.TotalTxRxButton->click();
    MoveTo(grid, 4, 4);
    Click(grid, 4, 4);
    EXPECT_EQ(s.form.GridDisabled, disabled);
    EXPECT_EQ(s.form.Selection2D, trackpad);
    EXPECT_EQ(std::make_pair(s.main.FTotalTxs, s.main.FTotalRxs), std::make_pair(15, 10));
    EXPECT_TRUE(s.main.FSettingsError);
    EXPECT_TRUE(s.streamFrames(2));

    // A trackpad selection that ends with nothing selected sends nothing.
    s.takeCommands();
    s.form.TrackPadAreaButton->click();
    MoveTo(grid, 2, 2);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid, &leave);
    EXPECT_FALSE(s.form.GridSelect[0][0]);
    s.form.ChannelGridMouseUp(QPoint(2, 2), false);
    EXPECT_TRUE(s.takeCommands().empty());
    EXPECT_EQ(s.form.Selection2D, trackpad);

    // Disabling all of Tx0 is refused with the warning.
    for (int r = 0; r < 10; ++r)
        Click(grid, 0, r, r == 0 ? Qt::NoModifier : Qt::ControlModifier);
    s.form.DisableButton->click();
    const auto boxes = s.rig.dialogs.of(RecordingDialogService::Call::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("At least one Tx0 & Rx combination must be active for normal functionality.  The entire Tx0 cannot be disabled."));
    EXPECT_TRUE(s.takeCommands().empty());
    EXPECT_EQ(s.form.GridDisabled, disabled);
}
