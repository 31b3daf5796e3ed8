// The colour wheel demo window: picker, side bars, knob, ten buttons and the drawing canvas.
#include "windows/RGBUnit.h"

#include "ColourWheelDemo.h"
#include "MainUnit.h"
#include "WindowPlacement.h"
#include "devicelink/KelvraDesktop.h"
#include "platform/ImageResources.h"

#include <QCloseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Starts null; this file never assigns it, so whatever creates the window sets it.
TRGBForm* RGBForm = nullptr;

namespace {

// The bars' marker: a red ring.
QImage BarMarker()
{
    // The image is premultiplied ARGB and filled transparent, so only the ring shows over the bar.
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::red, 3));
    p.setBrush(Qt::NoBrush);
    // The 16 px circle is inset 2 px in the 20 px image, which leaves room for half of the 3 px
    // pen on every side.
    p.drawEllipse(QRectF(2, 2, 16, 16));
    return image;
}

// The colours of buttons 0, 1, 3 and 4 ($BBGGRR).
constexpr std::uint32_t kButtonColours[5] = {0x008000, 0x0000FF, 0, 0xFF0000, 0xFFFFFF};

} // namespace

TRGBForm::TRGBForm()
    : QWidget(nullptr)
{
    setupUi(this);
    setFixedSize(size());
    CentreOnScreen(this);
    // Buttons and FLabels are paired by index, and ShowButton relies on this order. For example, k
    // 7 is RImage2 with DrawCanvasLabel.
    Buttons = {LImage0, LImage1, LImage2, LImage3, LImage4, RImage0, RImage1, RImage2, RImage3, RImage4};
    FLabels = {GreenLabel, RedLabel, ColorPickerLabel, BlueLabel, CentreLabel,
               IncLabel,   DecLabel, DrawCanvasLabel,  ClearCanvasLabel, FillCanvasLabel};
    Image2->setPicture(LoadPngResource(QStringLiteral("ValueBar")));
    Image1->setPicture(LoadPngResource(QStringLiteral("SaturationBar")));
    Shape3->setPicture(BarMarker());
    Shape2->setPicture(BarMarker());
    // The markers start at the sliders' design-time values and use the same BarMarkerTop as later
    // moves.
    Shape3->move(Shape3->x(), BarMarkerTop(JvSlider2->value()));
    Shape2->move(Shape2->x(), BarMarkerTop(JvSlider3->value()));
    HSVColorPicker1->setSelectedColor(ColorFromBGR(0xFF0000));
    ShowDrawingLabels(false);
    connect(HSVColorPicker1, &HsvWheel::changed, this, [this] { HSVColorPicker1Change(HSVColorPicker1); });
    connect(DrawImage, &ImageView::clicked, this, [this] { DrawImageClick(DrawImage); });
    // The handler is called once directly, so Panel5 shows the starting colour before any change
    // signal.
    HSVColorPicker1Change(HSVColorPicker1);
}

TRGBForm::~TRGBForm()
{
}

void TRGBForm::FormCreate(QObject*)
{
    // -1 in both coordinates means there is no previous point, so the next drawn point starts a
    // new stroke.
    PrevPosX = -1;
    PrevPosY = -1;
    DrawWidth = 2;
    DoDraw = false;
    // The canvas takes DrawImage's size at this moment, and PrepareCanvas fits its circle to that
    // size.
    DrawBPM = QImage(DrawImage->size(), QImage::Format_RGB32);
    ClearDrawArea();
    // The frames PngImage_1 to PngImage_50 go into slots 0 to 49, and ShowKnob picks among them by
    // KnobFrame.
    for (int k = 0; k < 50; ++k)
        Knob[static_cast<std::size_t>(k)] = LoadPngResource(QStringLiteral("PngImage_%1").arg(k + 1));
    const QImage none = LoadPngResource(QStringLiteral("WheelNone"));
    for (ImageView* b : Buttons)
        b->setPicture(none);
    Image3->setPicture(Knob[0]);
    // FKnobShown matches the frame just shown, so ShowKnob swaps pictures only when the frame
    // changes.
    FKnobShown = 0;
}

void TRGBForm::closeEvent(QCloseEvent* event)
{
    FormClose(this);
    // The close event is accepted, so the window only hides, keeping its mode and canvas for the
    // next showing.
    event->accept();
}

void TRGBForm::FormClose(QObject*)
{
    // Clearing FDoRGB tells the main window that the colour wheel demo is off.
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->FDoRGB = false;
}

void TRGBForm::DrawImageClick(QObject*)
{
    ClearDrawArea();
}

void TRGBForm::HSVColorPicker1Change(QObject*)
{
    QPalette palette = Panel5->palette();
    palette.setColor(QPalette::Window, HSVColorPicker1->selectedColor());
    Panel5->setPalette(palette);
}

std::int32_t TRGBForm::CalcXY(std::int32_t& X, std::int32_t& Y) const
{
    // The distance is measured against the picker's current radius, so the same touch maps
    // differently if the picker's size changes.
    return ::CalcXY(HSVColorPicker1->radius(), X, Y);
}

void TRGBForm::SwitchDraw(bool HSV_Visible)
{
    HSVColorPicker1->setVisible(HSV_Visible);
    DrawImage->setVisible(!HSV_Visible);
}

void TRGBForm::PrepareCanvas(const QColor& Fill)
{
    // The background colour is laid down first, so the corners outside the circle keep it.
    DrawBPM.fill(ColorFromBGR(0xF0F0F0));
    {
        QPainter p(&DrawBPM);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Fill);
        // The circle is inset 1 px with a 2 px pen, so its outline reaches the image's edges
        // without being clipped.
        p.drawEllipse(QRectF(1, 1, DrawBPM.width() - 2, DrawBPM.height() - 2));
    }
    // The view is handed the member image after every change to it.
    DrawImage->showImage(&DrawBPM);
}

void TRGBForm::ClearDrawArea()
{
    PrepareCanvas(Qt::white);
}

void TRGBForm::FillDrawArea()
{
    PrepareCanvas(HSVColorPicker1->selectedColor());
}

void TRGBForm::ShowDrawingLabels(bool Show)
{
    for (QWidget* w : {static_cast<QWidget*>(ClearCanvasLabel), static_cast<QWidget*>(IncLabel),
                       static_cast<QWidget*>(DecLabel), static_cast<QWidget*>(SizeLabel),
                       static_cast<QWidget*>(FillCanvasLabel)})
        w->setVisible(Show);
}

void TRGBForm::SetBold(QLabel* Label, bool Bold)
{
    // The font is left alone when its weight already matches, so calls made on every frame change
    // nothing.
    if (Label->font().bold() == Bold)
        return;
    QFont font = Label->font();
    font.setBold(Bold);
    Label->setFont(font);
}

void TRGBForm::MoveBarMarker(bool Value, int Position)
{
    // Value true selects the value bar (JvSlider2, Shape3), and false selects the saturation bar
    // (JvSlider3, Shape2).
    QSlider* slider = Value ? JvSlider2 : JvSlider3;
    ImageView* shape = Value ? Shape3 : Shape2;
    slider->setValue(Position);
    shape->move(shape->x(), BarMarkerTop(Position));
}

void TRGBForm::SetBar(bool Value, int Position)
{
    MoveBarMarker(Value, Position);
    // The marker and slider move first, then the picker takes its value or saturation from the
    // same position.
    if (Value)
        HSVColorPicker1->setValue(BarPickerValue(Position));
    else
        HSVColorPicker1->setSaturation(BarPickerValue(Position));
}

void TRGBForm::ShowKnob(int RealY, std::int32_t RGBY)
{
    const QString text = QString::number(RGBY);
    // The text is set only when it changes, since this runs on every knob frame.
    if (Label2->text() != text)
        Label2->setText(text);
    const int position = KnobPosition(RealY);
    JvSlider1->setValue(position);
    const int frame = KnobFrame(position);
    if (frame != FKnobShown) {
        FKnobShown = frame;
        Image3->setPicture(Knob[static_cast<std::size_t>(frame)]);
    }
}

void TRGBForm::UpdateRGB(std::int32_t X, std::int32_t Y, std::int32_t RealX, std::int32_t RealY)
{
    // R is 1.8 times the touch's distance from the wheel's centre, rounded. For example, a
    // distance of 50 gives R = 90, and WheelZoneOf picks the zone from that. CalcXY also pulls
    // RealX and RealY onto the circle when the touch is outside it.
    const int R = static_cast<int>(std::lrint(1.8 * CalcXY(RealX, RealY)));
    // X and Y are pulled onto the circle as well, for picking and drawing; their distance is not
    // needed.
    CalcXY(X, Y);
    // Without the main window, the knob shows and uses Y 0.
    const std::int32_t rgbY = ZRC774MainForm != nullptr ? ZRC774MainForm->Demos.RGBY : 0;
    const WheelZone zone = WheelZoneOf(R);
    const auto bars = [&] {
        // A touch left of RealX 170 drives the value bar and one right of 215 drives the
        // saturation bar; between them neither bar moves.
        if (RealX < 170)
            SetBar(true, BarPosition(RealY));
        else if (RealX > 215)
            SetBar(false, BarPosition(RealY));
    };
    // In picker mode the wheel picks a colour at X, Y, the ring drives the bars, and the knob
    // changes only the hue.
    if (!DoDraw) {
        switch (zone) {
        case WheelZone::Wheel:
            HSVColorPicker1->setMarkerStyle(HsvWheel::MarkerStyle::Cross);
            HSVColorPicker1->selectAt(X, Y);
            break;
        case WheelZone::Ring:
            HSVColorPicker1->setMarkerStyle(HsvWheel::MarkerStyle::CrossCircle);
            bars();
            break;
        case WheelZone::Knob: {
            HSVColorPicker1->setMarkerStyle(HsvWheel::MarkerStyle::CrossCircle);
            ShowKnob(RealY, rgbY);
            const QPoint marker = HSVColorPicker1->markerPosition();
            // The marker stays where it is while the hue comes from the knob's raw Y.
            HSVColorPicker1->selectAtWithHue(marker.x(), marker.y(), KnobHue(rgbY));
            break;
        }
        case WheelZone::Gap:
        case WheelZone::None:
            break;
        }
        return;
    }
    switch (zone) {
    case WheelZone::Knob:
        ShowKnob(RealY, rgbY);
        break;
    case WheelZone::Wheel: {
        // Touch coordinates are shifted 2 px in both axes before they are used on the canvas.
        X += 2;
        Y += 2;
        {
            QPainter p(&DrawBPM);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(HSVColorPicker1->selectedColor(), DrawWidth, Qt::SolidLine, Qt::RoundCap));
            // The first point of a stroke is a dot.
            if (PrevPosX == -1 && PrevPosY == -1)
                p.drawPoint(X, Y);
            else
                p.drawLine(QPoint(PrevPosX, PrevPosY), QPoint(X, Y));
        }
        DrawImage->showImage(&DrawBPM);
        // The point is stored after drawing, so the next frame on the wheel joins a line from
        // here.
        PrevPosX = X;
        PrevPosY = Y;
        break;
    }
    case WheelZone::Ring:
        // Leaving the wheel ends the stroke, so coming back starts with a dot rather than a line
        // across the gap.
        PrevPosX = PrevPosY = -1;
        bars();
        break;
    case WheelZone::Gap:
    case WheelZone::None:
        PrevPosX = PrevPosY = -1;
        break;
    }
}

void TRGBForm::ShowButton(int k, TRecourceStatus State, const QImage& Picture)
{
    // Indexes outside 0 to 9 are ignored, because both arrays hold ten entries.
    if (k < 0 || k > 9)
        return;
    const auto ki = static_cast<std::size_t>(k);
    Buttons[ki]->setPicture(Picture);
    QLabel* label = FLabels[ki];
    // Any state but touch only removes the bold. Labels 2 and 7 are skipped because their bold
    // marks the current mode.
    if (State != rsTouch) {
        if (k != 2 && k != 7)
            SetBold(label, false);
        return;
    }
    switch (k) {
    case 0:
    case 1:
    case 3:
    case 4:
        SetBold(label, true);
        HSVColorPicker1->setSelectedColor(ColorFromBGR(kButtonColours[k]));
        // MoveBarMarker is used rather than SetBar, so the markers follow the new colour without
        // setting the picker again.
        MoveBarMarker(true, BarPositionOfValue(HSVColorPicker1->value()));
        MoveBarMarker(false, BarPositionOfValue(HSVColorPicker1->saturation()));
        break;
    case 2:
        SwitchDraw(true);
        DoDraw = false;
        ShowDrawingLabels(false);
        SetBold(ColorPickerLabel, true);
        SetBold(DrawCanvasLabel, false);
        break;
    case 7:
        DoDraw = true;
        SwitchDraw(false);
        ShowDrawingLabels(true);
        SetBold(DrawCanvasLabel, true);
        SetBold(ColorPickerLabel, false);
        break;
    case 5:
    case 6:
        // Buttons 5 and 6 act only while their labels show, which ShowDrawingLabels allows only in
        // drawing mode.
        if (label->isHidden())
            break;
        SetBold(label, true);
        // The width steps by one and is kept within 1 to 10. For example, width 10 with button 5
        // stays 10.
        DrawWidth = std::clamp(DrawWidth + (k == 5 ? 1 : -1), 1, 10);
        SizeLabel->setText(QStringLiteral("Size : %1").arg(DrawWidth));
        break;
    case 8:
    case 9:
        if (label->isHidden())
            break;
        SetBold(label, true);
        // Button 8 clears the canvas to white, and button 9 fills it with the picked colour.
        if (k == 8)
            ClearDrawArea();
        else
            FillDrawArea();
        break;
    default:
        break;
    }
}
