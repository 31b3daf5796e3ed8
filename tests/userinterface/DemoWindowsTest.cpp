// The colour wheel and 12-key demo windows fed by the simulated chip's demo scripts, and their own handlers.
#include "ColourWheelDemo.h"
#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "devicelink/KelvraDesktop.h"
#include "simulator/DemoTouchScripts.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "windows/Demo12KeyUnit.h"
#include "windows/RGBUnit.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

struct DemoChip : ChipRig {
    DemoChip()
    {
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    void start()
    {
        main.StartButtonClick(main.StartButton);
        ASSERT_TRUE(main.FIsStreaming);
        takeLines();
    }

    // Puts button k's channel into state s and runs the grid step's call for it.
    void button(int k, TRecourceStatus s)
    {
        const int tx = k < 5 ? 10 : 11;
        const int rx = k % 5;
        main.FResources[static_cast<std::size_t>(tx)][static_cast<std::size_t>(rx)] = s;
        main.LoadWheelButtons(tx, rx);
    }

    void tap(int k)
    {
        button(k, rsTouch);
        button(k, rsNone);
    }

    TZRC774MainForm& main = *ZRC774MainForm;
};

int hueDistance(int a, int b)
{
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

} // namespace

TEST(WheelDemo, TheHueFollowsTheFingerRoundTheWheel)
{
    DemoChip chip;
    const int lap = 40;
    chip.chip->setScript(sim::wheelDemoTouchScript(lap));
    chip.main.FDoRGB = true;
    RGBForm->show();
    chip.start();
    HsvWheel* picker = RGBForm->HSVColorPicker1;
    // A quarter lap at a time the finger is right of, above, left of and below the centre.
    const int expected[] = {0, 90, 180, 270};
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(quarter);
        ASSERT_TRUE(chip.streamFrames(quarter == 0 ? 1 : lap / 4));
        EXPECT_LE(hueDistance(picker->hue(), expected[quarter]), 12) << picker->hue();
        EXPECT_EQ(picker->markerStyle(), HsvWheel::MarkerStyle::Cross);
        EXPECT_EQ(RGBForm->Panel5->palette().color(QPalette::Window).rgb(), picker->selectedColor().rgb());
    }
    EXPECT_EQ(chip.main.Mouse.FFirstDownID, 1);
    // The finger lifts and touches the first colour button: no driver any more, the button acts.
    ASSERT_TRUE(chip.streamFrames(lap - 3 * lap / 4 + 1));
    EXPECT_EQ(chip.main.Mouse.FFirstDownID, -1);
    EXPECT_EQ(chip.main.Demos.ButtonRes[0], rsTouch);
    EXPECT_EQ(BGRFromColor(picker->selectedColor()), 0x008000u);
    EXPECT_EQ(RGBForm->Buttons[0]->picture(), chip.main.Demos.WheelTouch);

    RGBForm->close();
    EXPECT_FALSE(chip.main.DoRGB());
}

TEST(WheelDemo, ButtonsActOncePerTouchAndFollowTheMode)
{
    DemoChip chip;
    HsvWheel* picker = RGBForm->HSVColorPicker1;
    chip.button(0, rsTouch); // green
    EXPECT_EQ(BGRFromColor(picker->selectedColor()), 0x008000u);
    EXPECT_TRUE(RGBForm->GreenLabel->font().bold());
    EXPECT_EQ(RGBForm->Buttons[0]->picture(), chip.main.Demos.WheelTouch);
    EXPECT_EQ(RGBForm->JvSlider2->value(), BarPositionOfValue(picker->value()));
    EXPECT_EQ(RGBForm->Shape3->y(), BarMarkerTop(RGBForm->JvSlider2->value()));
    picker->setHue(10);
    chip.button(0, rsTouch); // held: no second action
    EXPECT_EQ(picker->hue(), 10);
    chip.button(0, rsProx);
    EXPECT_FALSE(RGBForm->GreenLabel->font().bold());
    EXPECT_EQ(RGBForm->Buttons[0]->picture(), chip.main.Demos.WheelProx);

    // Brush size, clear and fill do nothing while colour picking.
    chip.tap(5);
    chip.tap(9);
    EXPECT_EQ(RGBForm->DrawWidth, 2);
    EXPECT_EQ(RGBForm->DrawBPM.pixelColor(194, 194).rgb(), QColor(Qt::white).rgb());

    chip.tap(7); // drawing
    EXPECT_TRUE(RGBForm->DoDraw);
    EXPECT_FALSE(RGBForm->IncLabel->isHidden());
    EXPECT_TRUE(RGBForm->HSVColorPicker1->isHidden());
    EXPECT_FALSE(RGBForm->DrawImage->isHidden());
    for (int i = 0; i < 11; ++i)
        chip.tap(5);
    EXPECT_EQ(RGBForm->DrawWidth, 10);
    EXPECT_EQ(RGBForm->SizeLabel->text(), QStringLiteral("Size : 10"));
    chip.tap(6);
    EXPECT_EQ(RGBForm->DrawWidth, 9);
    chip.tap(9); // fill with the selected colour
    EXPECT_EQ(RGBForm->DrawBPM.pixelColor(194, 194).rgb(), picker->selectedColor().rgb());
    chip.tap(8);
    EXPECT_EQ(RGBForm->DrawBPM.pixelColor(194, 194).rgb(), QColor(Qt::white).rgb());

    chip.tap(2); // back to colour picking
    EXPECT_FALSE(RGBForm->DoDraw);
    EXPECT_TRUE(RGBForm->IncLabel->isHidden());
    EXPECT_FALSE(RGBForm->HSVColorPicker1->isHidden());
    EXPECT_TRUE(RGBForm->ColorPickerLabel->font().bold());
}

// Each colour button picks its colour, red and blue the right way round, and marks its label.
TEST(WheelDemo, ColourButtonsPickTheirColours)
{
    DemoChip chip;
    HsvWheel* picker = RGBForm->HSVColorPicker1;
    const struct {
        int button;
        QColor colour;
        QLabel* label;
    } rows[] = {
        {0, QColor(0, 128, 0), RGBForm->GreenLabel},
        {1, QColor(255, 0, 0), RGBForm->RedLabel},
        {3, QColor(0, 0, 255), RGBForm->BlueLabel},
        {4, QColor(255, 255, 255), RGBForm->CentreLabel},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        chip.button(row.button, rsTouch);
        EXPECT_EQ(picker->selectedColor().rgb(), row.colour.rgb());
        EXPECT_EQ(RGBForm->Panel5->palette().color(QPalette::Window).rgb(), row.colour.rgb());
        EXPECT_TRUE(row.label->font().bold());
        chip.button(row.button, rsNone);
        EXPECT_FALSE(row.label->font().bold());
    }
}

TEST(WheelDemo, ZonesOfTheRawPoint)
{
    DemoChip chip;
    TRGBForm& f = *RGBForm;
    HsvWheel* picker = f.HSVColorPicker1;
    chip.main.Demos.RGBY = 1000;
    // Knob (a corner): knob frame, raw Y text and the hue from the raw Y.
    f.UpdateRGB(300, 300, 385, 385);
    EXPECT_EQ(f.Label2->text(), QStringLiteral("1000"));
    EXPECT_EQ(picker->hue(), KnobHue(1000));
    EXPECT_EQ(picker->markerStyle(), HsvWheel::MarkerStyle::CrossCircle);
    EXPECT_EQ(f.Image3->picture(), f.Knob[static_cast<std::size_t>(KnobFrame(f.JvSlider1->value()))]);
    // A raw distance giving R = 400 (222.2 x 1.8) or the gap changes nothing.
    const QColor before = picker->selectedColor();
    f.UpdateRGB(10, 10, 192 + 222, 192);
    f.UpdateRGB(10, 10, 192 + 130, 192);
    EXPECT_EQ(picker->selectedColor(), before);
    // Ring, left: the value bar.
    f.UpdateRGB(10, 10, 192 - 180, 192 - 60);
    EXPECT_LT(f.JvSlider2->value(), 100);
    EXPECT_EQ(picker->value(), BarPickerValue(f.JvSlider2->value()));
    EXPECT_EQ(f.Shape3->y(), BarMarkerTop(f.JvSlider2->value()));

    // Drawing: the wheel zone draws and keeps the pen down, the gap lifts it.
    chip.tap(7);
    f.UpdateRGB(150, 150, 192, 192);
    EXPECT_EQ(f.PrevPosX, 152);
    EXPECT_EQ(f.PrevPosY, 152);
    EXPECT_NE(f.DrawBPM.pixelColor(152, 152).rgb(), QColor(Qt::white).rgb());
    f.UpdateRGB(150, 150, 192 + 130, 192);
    EXPECT_EQ(f.PrevPosX, -1);
    EXPECT_EQ(f.PrevPosY, -1);
}

TEST(KeyDemo, TappedKeysLightAndType)
{
    DemoChip chip;
    const int period = 20;
    chip.chip->setScript(sim::keypadDemoTouchScript(period));
    StreamSetupForm->DoClick = true;
    chip.main.FDo12Key = true;
    Demo12KeyForm->show();
    chip.start();
    // Key 1 rests, snaps from the fifth frame to the tenth, lifts at the fourteenth; then key 2.
    ASSERT_TRUE(chip.streamFrames(3));
    EXPECT_EQ(Demo12KeyForm->KeyShapes[1]->penColor(), ColorFromBGR(0x0000FF));
    ASSERT_TRUE(chip.streamFrames(4));
    EXPECT_EQ(Demo12KeyForm->KeyShapes[1]->penColor(), ColorFromBGR(0x00FF00));
    EXPECT_EQ(Demo12KeyForm->Label1->text(), QStringLiteral("1"));
    ASSERT_TRUE(chip.streamFrames(period));
    EXPECT_EQ(Demo12KeyForm->Label1->text(), QStringLiteral("12"));
    EXPECT_EQ(Demo12KeyForm->KeyShapes[1]->penColor(), ColorFromBGR(0xC0C0C0));

    Demo12KeyForm->Timer1->start();
    Demo12KeyForm->close();
    EXPECT_FALSE(Demo12KeyForm->Timer1->isActive());
    EXPECT_FALSE(chip.main.Do12Key());
}

TEST(KeyDemo, KeysAreLaidOutOverTheKeypad)
{
    DemoChip chip;
    const TDemo12KeyForm& f = *Demo12KeyForm;
    const int cw = f.width();
    const int ch = f.height();
    EXPECT_EQ(f.KeyShapes[1]->geometry(),
              QRect(static_cast<int>(std::lrint(cw * 0.1637168142)), static_cast<int>(std::lrint(ch * 0.1127214171)),
                    static_cast<int>(std::lrint(cw * 0.1725663717)), static_cast<int>(std::lrint(ch * 0.1223832528))));
    EXPECT_EQ(f.KeyShapes[12]->x(), static_cast<int>(std::lrint(cw * 0.6681415929)));
    EXPECT_EQ(f.KeyShapes[12]->y(), static_cast<int>(std::lrint(ch * 0.7471819646)));
    EXPECT_EQ(f.KeyShapes[5]->penWidth(), static_cast<int>(std::lrint(cw * 0.01327433628)));
}
