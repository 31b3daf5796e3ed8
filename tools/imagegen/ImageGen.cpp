// Draws the program's own PNG images (cell states, indicators, wheel buttons, marks, knob frames, arrows, logo,
// the keypad, the wheel demo's side bars and the demo buttons).
// Run once by hand; its output is kept in resources/images. Usage: ImageGen <output folder>
#include <QConicalGradient>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <cstdio>

namespace {

// Set by main before the first save call. save joins it with a slash, the name and ".png", and
// nothing here creates the folder, so it must already exist.
QString outFolder;

// QImage's constructor leaves pixel data uninitialised, so the transparent fill is needed. Every
// pixel that a drawing function does not paint is then fully transparent in the PNG.
QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A failed write is only reported on stderr. The remaining images are still written and main still
// returns 0.
void save(const QImage& image, const QString& name)
{
    const QString path = outFolder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A channel cell: a rounded pad with a soft vertical shade, filling the whole image (cells touch each other).
QImage cell(const QColor& top, const QColor& bottom, const QColor& edge)
{
    // 147 x 108 with an opaque margin, unlike the other images, because cells sit edge to edge and
    // the corners outside the rounded pad must match the surrounding grey.
    QImage image = canvas(147, 108);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(0xF0, 0xF0, 0xF0));
    // The pad spans 3.5 to 143.5 across and 3.5 to 104.5 down, leaving an equal 3.5 px margin on
    // all four sides of the 147 x 108 image. The 3 px pen centred on those edges covers pixels 2
    // to 5 exactly, so the outline lands on whole pixels.
    const QRectF pad(3.5, 3.5, 140, 101);
    QLinearGradient shade(pad.topLeft(), pad.bottomLeft());
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    p.setBrush(shade);
    p.setPen(QPen(edge, 3));
    p.drawRoundedRect(pad, 14, 14);
    return image;
}

// A grey cell with an X over it. The two strokes cross at (73.5, 54), the centre of the 147 x 108
// image.
QImage disabledCell()
{
    QImage image = cell(QColor(0xB4, 0xB4, 0xB4), QColor(0x9A, 0x9A, 0x9A), QColor(0x80, 0x80, 0x80));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x7A, 0x7A, 0x7A), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(45, 28), QPointF(102, 80));
    p.drawLine(QPointF(102, 28), QPointF(45, 80));
    return image;
}

// A touch indicator: a shaded disc with a light rim.
QImage indicator(const QColor& color)
{
    // The gradient's focus at (20, 18) sits up and left of the disc centre (26, 26), which puts
    // the light spot there. Colours run lighter at the focus, the plain colour at 60% of radius
    // 30, and darker at the rim. The 2 px pen on the 3..49 disc reaches out to pixel 2, leaving a
    // transparent border.
    QImage image = canvas(52, 52);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(QPointF(20, 18), 30);
    shade.setColorAt(0, color.lighter(170));
    shade.setColorAt(0.6, color);
    shade.setColorAt(1, color.darker(140));
    p.setBrush(shade);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.drawEllipse(QRectF(3, 3, 46, 46));
    return image;
}

// A translucent fill (alpha 60) with a dashed outline, so a hover point is not read as one of the
// solid touch indicators of the same size.
QImage hoverIndicator()
{
    QImage image = canvas(52, 52);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x90, 0x90, 0xC0, 60));
    p.setPen(QPen(QColor(0x60, 0x60, 0x90), 3, Qt::DashLine));
    p.drawEllipse(QRectF(4, 4, 44, 44));
    return image;
}

// A button of the wheel demo: a raised rounded key.
QImage wheelButton(const QColor& face)
{
    // Order matters: the dark shadow, offset by (2, 3), is drawn first so the key covers all of it
    // except a lower-right edge. The inset white ring, drawn last, gives the raised look.
    QImage image = canvas(111, 104);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF key(5, 5, 101, 94);
    p.setBrush(QColor(0, 0, 0, 50));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(key.translated(2, 3), 18, 18);
    QLinearGradient shade(key.topLeft(), key.bottomLeft());
    shade.setColorAt(0, face.lighter(135));
    shade.setColorAt(1, face.darker(120));
    p.setBrush(shade);
    p.setPen(QPen(face.darker(160), 2));
    p.drawRoundedRect(key, 18, 18);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 110), 2));
    p.drawRoundedRect(key.adjusted(6, 6, -6, -6), 13, 13);
    return image;
}

// The ellipse is inset by 1.5 on each side so the 1.5 px pen stays inside the image. For size 13
// the disc is 10 px across. A fill with alpha 0, as for "CHNone", leaves only the ring.
QImage dot(int size, const QColor& fill, const QColor& edge)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    p.setPen(QPen(edge, 1.5));
    p.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
    return image;
}

// Knob frame k of 50: the pointer turns from -135 degrees (frame 1) to +135 degrees (frame 50).
QImage knob(int k)
{
    // The knob is centred in the 250 x 194 image at (125, 97).
    QImage image = canvas(250, 194);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(125, 97);
    const double pi = 3.14159265358979323846;
    // 21 ticks every 13.5 degrees cover the 270-degree sweep, since 20 x 13.5 = 270. Angles count
    // clockwise from straight up: x adds the sine and y subtracts the cosine because screen y
    // grows downward. Every fifth tick starts further in, at radius 80 instead of 84, and is
    // thicker.
    for (int i = 0; i <= 20; ++i) {
        const double a = (-135.0 + i * 13.5) * pi / 180.0;
        const double r0 = i % 5 == 0 ? 80 : 84;
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), i % 5 == 0 ? 3 : 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(centre.x() + r0 * std::sin(a), centre.y() - r0 * std::cos(a)),
                   QPointF(centre.x() + 90 * std::sin(a), centre.y() - 90 * std::cos(a)));
    }
    QRadialGradient body(centre - QPointF(20, 24), 90);
    body.setColorAt(0, QColor(0x8A, 0x8F, 0x98));
    body.setColorAt(1, QColor(0x30, 0x33, 0x38));
    p.setBrush(body);
    p.setPen(QPen(QColor(0x1E, 0x20, 0x24), 2));
    p.drawEllipse(centre, 70, 70);
    p.setBrush(QColor(0x44, 0x47, 0x4D));
    p.setPen(QPen(QColor(0x6A, 0x6E, 0x75), 1.5));
    p.drawEllipse(centre, 52, 52);
    // Each frame turns the pointer by 270/49, about 5.51 degrees. For example, k = 25 gives -135 +
    // 24 x 5.51 = about -2.8 degrees, just left of straight up. The pointer runs from radius 18 to
    // 48, inside the inner disc of radius 52.
    const double a = (-135.0 + (k - 1) * 270.0 / 49.0) * pi / 180.0;
    p.setPen(QPen(QColor(0xFF, 0x8C, 0x1A), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x() + 18 * std::sin(a), centre.y() - 18 * std::cos(a)),
               QPointF(centre.x() + 48 * std::sin(a), centre.y() - 48 * std::cos(a)));
    return image;
}

// A slide-panel arrow; angle 0 points up, 90 right.
QImage arrow(double angle)
{
    // The triangle is built pointing up around the origin. Translating to the image centre and
    // then rotating clockwise by angle turns it; 90 therefore points right and 270 points left.
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(8, 8);
    p.rotate(angle);
    QPainterPath head;
    head.moveTo(0, -5);
    head.lineTo(5.5, 3);
    head.lineTo(-5.5, 3);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3C, 0x3C, 0x3C));
    p.drawPath(head);
    return image;
}

QImage logo()
{
    QImage image = canvas(299, 103);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The mark: a pad with two touch rings.
    const QRectF pad(8, 14, 76, 76);
    QLinearGradient shade(pad.topLeft(), pad.bottomRight());
    shade.setColorAt(0, QColor(0x2E, 0x8B, 0xE6));
    shade.setColorAt(1, QColor(0x14, 0x4A, 0x9A));
    p.setBrush(shade);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(pad, 16, 16);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 230), 4));
    p.drawEllipse(QPointF(36, 46), 12, 12);
    p.setPen(QPen(QColor(255, 255, 255, 150), 3));
    p.drawEllipse(QPointF(58, 62), 8, 8);

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(40);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(0x1B, 0x3F, 0x7A));
    p.drawText(QRectF(96, 14, 200, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kelvra"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(0x55, 0x5B, 0x66));
    p.drawText(QRectF(98, 62, 200, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZRC7XX Trackpad"));
    return image;
}

// The 12-key board: a dark slab with twelve key caps where the keypad window lays its key outlines
// (drawn at the 1130 x 621 size those places are given in).
QImage keypad()
{
    // Each key cell is 195 x 76 at the given lefts and tops. The cap is inset 10 px across and 8
    // px down, which leaves gaps between neighbours. The label is centred on the full cell, which
    // has the same centre as the cap.
    QImage image = canvas(1130, 621);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient slab(0, 0, 0, 621);
    slab.setColorAt(0, QColor(0x3A, 0x40, 0x48));
    slab.setColorAt(1, QColor(0x22, 0x26, 0x2C));
    p.setBrush(slab);
    p.setPen(QPen(QColor(0x10, 0x12, 0x14), 4));
    p.drawRoundedRect(QRectF(2, 2, 1126, 617), 30, 30);
    const int lefts[3] = {185, 472, 755};
    const int tops[4] = {70, 199, 330, 464};
    // Labels are taken row by row as 3 * r + c, so the bottom row reads DEL, 0, CLR.
    const char* labels[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "DEL", "0", "CLR"};
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(40);
    font.setBold(true);
    p.setFont(font);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const QRectF key(lefts[c], tops[r], 195, 76);
            QLinearGradient cap(key.topLeft(), key.bottomLeft());
            cap.setColorAt(0, QColor(0xF2, 0xF2, 0xF2));
            cap.setColorAt(1, QColor(0xC4, 0xC8, 0xCC));
            p.setBrush(cap);
            p.setPen(QPen(QColor(0x80, 0x84, 0x88), 2));
            p.drawRoundedRect(key.adjusted(10, 8, -10, -8), 14, 14);
            p.setPen(QColor(0x30, 0x34, 0x38));
            p.drawText(key, Qt::AlignCenter, QString::fromLatin1(labels[3 * r + c]));
        }
    return image;
}

// A side bar of the wheel demo: a vertical strip from the top colour to the bottom one.
QImage sideBar(const QColor& top, const QColor& bottom)
{
    // 24 x 320, with no antialiasing, so the 1 px border stays crisp.
    QImage image = canvas(24, 320);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 320);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    p.setPen(QColor(0x60, 0x60, 0x60));
    // A non-antialiased rectangle of width 23 and height 319 covers pixels 0 to 23 and 0 to 319,
    // so the outline falls on the image's outermost pixels.
    p.drawRect(0, 0, 23, 319);
    return image;
}

// The demo buttons' pictures, 40 x 40.
QImage demoIcon(int which)
{
    // The value of which picks the picture. 1 and 5 share one drawing with different pad shapes,
    // and 4 or any value not matched falls through to the mouse. main passes 0 to 5 in the order
    // of its name list.
    QImage image = canvas(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x38, 0x44);
    const QColor pad(0xB8, 0xC4, 0xD0);
    switch (which) {
    case 0: { // wheel
        // Seven stops at hues 0, 60 … 300 and (6 x 60) % 360 = 0 end on red again, so the conical
        // sweep has no seam where it wraps.
        QConicalGradient hue(20, 20, 0);
        for (int i = 0; i <= 6; ++i)
            hue.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
        p.setBrush(hue);
        p.setPen(QPen(ink, 1.5));
        p.drawEllipse(QRectF(3, 3, 34, 34));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(13, 13, 14, 14));
        break;
    }
    case 1: // trackpad
    case 5: { // slim trackpad
        const QRectF r = which == 1 ? QRectF(4, 7, 32, 26) : QRectF(2, 13, 36, 14);
        p.setBrush(pad);
        p.setPen(QPen(ink, 1.5));
        p.drawRoundedRect(r, 4, 4);
        p.setBrush(QColor(0xE0, 0x40, 0x30));
        p.setPen(Qt::NoPen);
        // The red touch spot is placed 4 px right of and 1 px above the pad's centre.
        p.drawEllipse(r.center() + QPointF(4, -1), 4, 4);
        break;
    }
    case 2: // 12 keys
        p.setBrush(pad);
        p.setPen(QPen(ink, 1));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRoundedRect(QRectF(6 + 10 * c, 2 + 9.2 * r, 8, 7.4), 1.5, 1.5);
        break;
    case 3: { // pad with pointer
        p.setBrush(pad);
        p.setPen(QPen(ink, 1.5));
        p.drawRoundedRect(QRectF(3, 5, 30, 24), 4, 4);
        // The pointer's tip at (22, 16) sits inside the pad while its tail reaches below it, to y
        // 39.
        QPainterPath arrow;
        arrow.moveTo(22, 16);
        arrow.lineTo(22, 37);
        arrow.lineTo(27, 32);
        arrow.lineTo(31, 39);
        arrow.lineTo(34, 37);
        arrow.lineTo(30, 31);
        arrow.lineTo(37, 30);
        arrow.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        break;
    }
    default: { // mouse
        p.setBrush(pad);
        p.setPen(QPen(ink, 1.5));
        p.drawRoundedRect(QRectF(10, 4, 20, 32), 10, 10);
        p.drawLine(QPointF(20, 4), QPointF(20, 16));
        p.drawLine(QPointF(10, 16), QPointF(30, 16));
        break;
    }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is chosen before QGuiApplication is built, so the tool runs without a
    // display. The application object is still needed for the font rendering used by drawText.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exit code 2 signals a usage error, before anything is written.
    if (argc < 2) {
        std::fprintf(stderr, "usage: ImageGen <output folder>\n");
        return 2;
    }
    outFolder = QString::fromLocal8Bit(argv[1]);

    save(cell(QColor(0xF4, 0xF4, 0xF4), QColor(0xDE, 0xDE, 0xDE), QColor(0xB8, 0xB8, 0xB8)), QStringLiteral("None"));
    save(cell(QColor(0xCF, 0xE8, 0xFF), QColor(0x8C, 0xC4, 0xF5), QColor(0x4A, 0x90, 0xD0)), QStringLiteral("Prox"));
    save(cell(QColor(0xC8, 0xF2, 0xC0), QColor(0x7C, 0xD4, 0x6E), QColor(0x3A, 0x9A, 0x30)), QStringLiteral("Touch"));
    save(cell(QColor(0xFF, 0xD6, 0xB0), QColor(0xFF, 0x9E, 0x5A), QColor(0xD0, 0x62, 0x1A)), QStringLiteral("Click"));
    save(disabledCell(), QStringLiteral("Dis"));

    save(indicator(QColor(0x1E, 0x5A, 0xE6)), QStringLiteral("DrawBlue"));
    save(indicator(QColor(0xD8, 0x1E, 0x1E)), QStringLiteral("DrawRed"));
    save(indicator(QColor(0x1E, 0xA0, 0x3C)), QStringLiteral("DrawGreen"));
    save(indicator(QColor(0x28, 0x28, 0x28)), QStringLiteral("DrawBlack"));
    save(indicator(QColor(0xF0, 0x8C, 0x14)), QStringLiteral("DrawOrange"));
    save(hoverIndicator(), QStringLiteral("DrawHover"));

    save(wheelButton(QColor(0xC8, 0xC8, 0xC8)), QStringLiteral("WheelNone"));
    save(wheelButton(QColor(0x7A, 0xB8, 0xF0)), QStringLiteral("WheelProx"));
    save(wheelButton(QColor(0x5C, 0xC8, 0x50)), QStringLiteral("WheelTouch"));

    save(dot(13, QColor(0xD0, 0xD0, 0xD0), QColor(0x70, 0x70, 0x70)), QStringLiteral("CHNoneScope"));
    save(dot(24, QColor(255, 255, 255, 0), QColor(0x80, 0x80, 0x80)), QStringLiteral("CHNone"));
    save(dot(24, QColor(0x3C, 0xC8, 0x3C), QColor(0x1E, 0x78, 0x1E)), QStringLiteral("CHTouch"));

    // 50 knob frames, numbered from 1 in their names to match knob's own frame numbers.
    for (int k = 1; k <= 50; ++k)
        save(knob(k), QStringLiteral("PngImage_%1").arg(k));

    save(arrow(0), QStringLiteral("Arrow_Up"));
    save(arrow(180), QStringLiteral("Arrow_Down"));
    save(arrow(270), QStringLiteral("Arrow_Left"));
    save(arrow(90), QStringLiteral("Arrow_Right"));

    save(logo(), QStringLiteral("Logo"));

    save(keypad(), QStringLiteral("Keypad"));
    save(sideBar(Qt::white, Qt::black), QStringLiteral("ValueBar"));
    save(sideBar(QColor(0xE0, 0x20, 0x20), Qt::white), QStringLiteral("SaturationBar"));
    // Each name's index is the which value given to demoIcon, so both lists must stay in the same
    // order.
    const char* demos[6] = {"DemoWheel", "DemoTrackpad", "Demo12Key", "DemoPD69", "DemoMouse", "DemoSD69"};
    for (int i = 0; i < 6; ++i)
        save(demoIcon(i), QString::fromLatin1(demos[i]));
    return 0;
}
