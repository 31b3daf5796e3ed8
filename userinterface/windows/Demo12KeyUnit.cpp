// The 12-key demo window: the keys' outlines and states, the text field and the delete repeat.
#include "windows/Demo12KeyUnit.h"

#include "MainUnit.h"
#include "WindowPlacement.h"
#include "devicelink/KelvraDesktop.h"
#include "platform/ImageResources.h"

#include <QCloseEvent>

#include <cmath>

// Draws a twelve-key keypad over a picture and turns the main window's decoded touch frames into
// key presses on a text field. The main window calls UpdateKeys once per display update; it passes
// the click table and each valid touch to the KeypadKeys model, which returns pen states and the
// keys pressed. The form then recolours the outlines, applies the presses and starts or stops the
// 300 ms repeat timer to match the model. FormCreate must run before UpdateKeys or FormResize can
// place the keys, since it fills KeyShapes.
TDemo12KeyForm* Demo12KeyForm = nullptr;

namespace {

// Pen colours ($BBGGRR) of the key states.
std::uint32_t PenColour(KeyPen Pen)
{
    // Idle, and any value not listed, falls through to the grey default pen.
    switch (Pen) {
    case KeyPen::Pressed: return 0x00FF00;
    case KeyPen::Touched: return 0x0000FF;
    case KeyPen::Idle: break;
    }
    return 0xC0C0C0;
}

int Scaled(int Size, double Factor)
{
    // Rounds to the nearest whole pixel instead of truncating, e.g. Scaled(113, 0.5) gives 56
    // under the default round-half-even mode.
    return static_cast<int>(std::lrint(Size * Factor));
}

} // namespace

TDemo12KeyForm::TDemo12KeyForm()
    : QWidget(nullptr)
{
    setupUi(this);
    // Locks the window at its designed size; FormResize still scales every key from the current
    // width and height.
    setFixedSize(size());
    CentreOnScreen(this);
    Image1->setPicture(LoadPngResource(QStringLiteral("Keypad")));
    QFont font = Label1->font();
    font.setPixelSize(24);
    Label1->setFont(font);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Window, ColorFromBGR(0xF0CAA6)); // sky blue
    palette.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(palette);
    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(Timer1); });
}

TDemo12KeyForm::~TDemo12KeyForm()
{
}

void TDemo12KeyForm::FormCreate(QObject*)
{
    // Outlines are looked up by the object names Key1Shape to Key12Shape and stored at the same
    // index, which leaves entry 0 empty.
    for (int k = 1; k <= KeypadKeys::kKeys; ++k) {
        OutlineShape* shape = findChild<OutlineShape*>(QStringLiteral("Key%1Shape").arg(k));
        KeyShapes[static_cast<std::size_t>(k)] = shape;
        shape->setPenColor(ColorFromBGR(PenColour(KeyPen::Idle)));
    }
    Keys.DelCount = 0;
    FormResize(this);
}

void TDemo12KeyForm::closeEvent(QCloseEvent* event)
{
    FormClose(this);
    event->accept();
}

void TDemo12KeyForm::FormClose(QObject*)
{
    // A delete repeat must not go on typing into a closed window.
    Timer1->stop();
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->FDo12Key = false;
}

void TDemo12KeyForm::resizeEvent(QResizeEvent*)
{
    FormResize(this);
}

void TDemo12KeyForm::FormResize(QObject*)
{
    // Resize events can arrive before FormCreate has filled KeyShapes; until then there is nothing
    // to place.
    if (KeyShapes[1] == nullptr)
        return;
    const int cw = width();
    const int ch = height();
    Image1->setGeometry(0, 0, cw, ch);
    const int lefts[3] = {Scaled(cw, 0.1637168142), Scaled(cw, 0.4181415929), Scaled(cw, 0.6681415929)};
    const int tops[4] = {Scaled(ch, 0.1127214171), Scaled(ch, 0.3204508857), Scaled(ch, 0.5314009662),
                         Scaled(ch, 0.7471819646)};
    const int w = Scaled(cw, 0.1725663717);
    const int h = Scaled(ch, 0.1223832528);
    const int pen = Scaled(cw, 0.01327433628);
    for (int k = 1; k <= KeypadKeys::kKeys; ++k) {
        OutlineShape* shape = KeyShapes[static_cast<std::size_t>(k)];
        // Keys run three to a row: key 5 goes to column (5-1)%3 = 1 and row (5-1)/3 = 1.
        shape->setGeometry(lefts[(k - 1) % 3], tops[(k - 1) / 3], w, h);
        shape->setPenWidth(pen);
    }
    // The text field spans the keypad's columns above its first row.
    Label1->setGeometry(lefts[0], Scaled(ch, 0.015), lefts[2] + w - lefts[0], tops[0] - Scaled(ch, 0.03));
}

void TDemo12KeyForm::Timer1Timer(QObject*)
{
    // Each tick applies key 10 once more while the timer runs.
    ApplyKeyPress(10);
}

void TDemo12KeyForm::ApplyKeyPress(int Key)
{
    const QString text = AppliedKey(Label1->text(), Key);
    if (text != Label1->text())
        Label1->setText(text);
}

void TDemo12KeyForm::UpdateKeyClick(const FrameDecoder& Decoder)
{
    Keys.BeginUpdate(Decoder.FClickBools);
}

void TDemo12KeyForm::IdentifyButton(const FrameDecoder& Decoder, int Index)
{
    // Indexes outside the touch table are ignored, so callers may pass any touch ID.
    if (Index < 0 || Index >= FrameDecoder::kTouchEntries)
        return;
    const TXYInfoRec& p = Decoder.FXYInfo[static_cast<std::size_t>(Index)];
    Keys.IdentifyTouch(p.X, p.Y);
}

void TDemo12KeyForm::UpdateKeys()
{
    if (ZRC774MainForm == nullptr)
        return;
    const TZRC774MainForm& m = *ZRC774MainForm;
    UpdateKeys(m.Decoder, m.FFrameSnapshot.MaxMultiTouches, m.SnapFilter.FSupressXY);
}

void TDemo12KeyForm::UpdateKeys(const FrameDecoder& Decoder, int MaxMultiTouches, bool SupressXY)
{
    UpdateKeyClick(Decoder);
    if (Decoder.FDrawTouch && Decoder.FCurNumTouches > 0)
        for (int i = 0; i < Decoder.FCurNumTouches && i < static_cast<int>(Decoder.CurXY_IDs.size()); ++i) {
            const int id = Decoder.CurXY_IDs[static_cast<std::size_t>(i)];
            if (id >= 1 && id <= MaxMultiTouches)
                IdentifyButton(Decoder, id);
        }
    // timerOn goes into FinishUpdate holding the timer's current state; afterwards the timer is
    // started or stopped so that its state matches timerOn.
    bool timerOn = Timer1->isActive();
    std::array<int, KeypadKeys::kKeys> pressed{};
    int count = 0;
    Keys.FinishUpdate(SupressXY, timerOn, pressed, count);
    // Pens are repainted for all twelve keys on every update, not only for those that changed.
    for (int k = 1; k <= KeypadKeys::kKeys; ++k)
        KeyShapes[static_cast<std::size_t>(k)]->setPenColor(ColorFromBGR(PenColour(Keys.Pens[static_cast<std::size_t>(k)])));
    for (int i = 0; i < count; ++i)
        ApplyKeyPress(pressed[static_cast<std::size_t>(i)]);
    if (timerOn && !Timer1->isActive())
        Timer1->start();
    else if (!timerOn && Timer1->isActive())
        Timer1->stop();
}
