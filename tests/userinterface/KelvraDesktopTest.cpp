// Tests of the desktop half of the utility unit: gradients, colours, key strokes, version, data folder.
#include "devicelink/KelvraDesktop.h"

#include "KelvraVersion.h"
#include "support/RecordingInputSink.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <vector>

namespace {

// Any pixel still equal to this colour was not painted by DrawGradient.
const QRgb sentinel = qRgb(1, 2, 3);

// A 12 x 16 image of the sentinel colour with DrawGradient applied over rect.
QImage paintGradient(const QRect& rect, std::uint32_t from, std::uint32_t to)
{
    // Format_RGB32 keeps pixels opaque, so pixel() can be compared with qRgb values.
    QImage image(12, 16, QImage::Format_RGB32);
    image.fill(sentinel);
    QPainter painter(&image);
    DrawGradient(painter, rect, from, to);
    // Ending the painter finishes all drawing into image before it is returned and read.
    painter.end();
    return image;
}

// Every pixel of image is the sentinel except inside rect.
void expectUntouchedOutside(const QImage& image, const QRect& rect)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!rect.contains(x, y)) {
                EXPECT_EQ(image.pixel(x, y), sentinel) << "at " << x << "," << y;
            }
        }
    }
}

} // namespace

// The colours are $BBGGRR, so 0x0000FF is pure red. Row i of 10 gets red ceil(255 * i / 10): row 1
// is 25.5, giving 26, and row 9 is 229.5, giving 230. The last row therefore stops short of the
// end colour 255.
TEST(DrawGradient, RedRisesByTheCeilingOfEachRowsShare)
{
    const QRect rect(2, 3, 5, 10);
    const QImage image = paintGradient(rect, 0x000000, 0x0000FF);
    const int red[10] = {0, 26, 51, 77, 102, 128, 153, 179, 204, 230};
    for (int i = 0; i < 10; ++i)
        for (int x = rect.left(); x <= rect.right(); ++x)
            EXPECT_EQ(image.pixel(x, rect.top() + i), qRgb(red[i], 0, 0)) << "row " << i << " x " << x;
    // The gradient must stay inside rect: every pixel outside it keeps the sentinel.
    expectUntouchedOutside(image, rect);
}

TEST(DrawGradient, FallingPartsRoundTowardsTheTopColour)
{
    // 255 + ceil(-25.5 i): 255, 230, 204, 179 ...; the blue byte rises meanwhile.
    const QImage image = paintGradient(QRect(0, 0, 3, 10), 0x0000FF, 0xFF0000);
    // A falling channel also uses the ceiling, so it rounds towards the top colour: row 1 is 255 -
    // 25.5, giving 230.
    const int falling[10] = {255, 230, 204, 179, 153, 128, 102, 77, 51, 26};
    const int rising[10] = {0, 26, 51, 77, 102, 128, 153, 179, 204, 230};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(image.pixel(1, i), qRgb(falling[i], 0, rising[i])) << "row " << i;
}

TEST(DrawGradient, ReadsColoursAsBlueGreenRed)
{
    // $BBGGRR: 0x563412 is red 0x12, green 0x34, blue 0x56; one row shows the start colour only.
    const QImage image = paintGradient(QRect(0, 0, 4, 1), 0x563412, 0x000000);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(image.pixel(3, 0), qRgb(0x12, 0x34, 0x56));
    // A width of 4 covers x 0 to 3, so x 4 is left unpainted.
    EXPECT_EQ(image.pixel(4, 0), sentinel);

    // The legend's green: (176, 255, 176) to (0, 185, 0) over 4 rows.
    const QImage legend = paintGradient(QRect(0, 0, 2, 4), 0xB0FFB0, 0x00B900);
    EXPECT_EQ(legend.pixel(0, 0), qRgb(176, 255, 176));
    EXPECT_EQ(legend.pixel(0, 1), qRgb(132, 238, 132)); // 176 + ceil(-44), 255 + ceil(-17.5)
    EXPECT_EQ(legend.pixel(0, 3), qRgb(44, 203, 44));   // 176 + ceil(-132), 255 + ceil(-52.5)
}

// The rect is 10 rows high but the image only 4. The pen still ends in row 9's colour, (230, 0,
// 0), which is what later drawing with this painter inherits.
TEST(DrawGradient, LeavesThePenInTheLastRowsColour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawGradient(painter, QRect(0, 0, 4, 10), 0x000000, 0x0000FF);
    EXPECT_EQ(painter.pen().color(), QColor(230, 0, 0));
}

TEST(DrawGradient, EmptyOrInvertedRectDrawsNothing)
{
    // The rects are zero height, zero width, null, corners given in reverse, and negative height.
    const QRect rects[] = {
        QRect(2, 2, 5, 0), QRect(2, 2, 0, 5), QRect(), QRect(QPoint(8, 8), QPoint(2, 2)), QRect(2, 8, 5, -4),
    };
    for (const QRect& rect : rects) {
        const QImage image = paintGradient(rect, 0x000000, 0xFFFFFF);
        // An empty QRect contains no point, so this checks that every pixel of the image kept the
        // sentinel.
        expectUntouchedOutside(image, QRect());
    }
}

TEST(Colours, BGRConversionPutsRedInTheLowByte)
{
    EXPECT_EQ(ColorFromBGR(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromBGR(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ColorFromBGR(0x563412), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ColorFromBGR(0xAB563412), QColor(0x12, 0x34, 0x56)); // the top byte is no colour
    EXPECT_EQ(BGRFromColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(BGRFromColor(QColor(255, 0, 0)), 0x0000FFu);
    // HSV hue 240 at full saturation and value is pure blue, which lands in the high byte.
    EXPECT_EQ(BGRFromColor(QColor::fromHsv(240, 255, 255)), 0xFF0000u);
}

// Modifiers go down in the order Ctrl, Shift, Alt (VK_MENU) and come up in reverse, around the
// key's own down and up. Only the key's two events carry the extended flag.
TEST(SendKeyStroke, ModifiersWrapTheKeyAndOnlyTheKeyIsExtended)
{
    using Sink = RecordingInputSink;
    const struct {
        TShiftState shift;
        std::vector<Sink::Event> events;
    } cases[] = {
        {{}, {Sink::key(VK_LEFT, true, true), Sink::key(VK_LEFT, false, true)}},
        {ssCtrl | ssShift,
         {Sink::key(VK_CONTROL, true), Sink::key(VK_SHIFT, true), Sink::key(VK_LEFT, true, true),
          Sink::key(VK_LEFT, false, true), Sink::key(VK_SHIFT, false), Sink::key(VK_CONTROL, false)}},
        {ssAlt | ssShift | ssCtrl,
         {Sink::key(VK_CONTROL, true), Sink::key(VK_SHIFT, true), Sink::key(VK_MENU, true),
          Sink::key(VK_LEFT, true, true), Sink::key(VK_LEFT, false, true), Sink::key(VK_MENU, false),
          Sink::key(VK_SHIFT, false), Sink::key(VK_CONTROL, false)}},
        {ssAlt,
         {Sink::key(VK_MENU, true), Sink::key(VK_LEFT, true, true), Sink::key(VK_LEFT, false, true),
          Sink::key(VK_MENU, false)}},
    };
    for (const auto& c : cases) {
        // Constructing a RecordingInputSink makes it the sink that receives the events, as the
        // next test checks through inputSink().
        RecordingInputSink sink;
        SendKeyStroke(VK_LEFT, c.shift, true);
        EXPECT_EQ(sink.events, c.events) << sink.events.size() << " events";
    }

    RecordingInputSink sink;
    // With the third argument false, all six events, the key's included, are unextended.
    SendKeyStroke(VK_RETURN, ssCtrl | ssShift, false);
    ASSERT_EQ(sink.events.size(), 6u);
    for (const auto& e : sink.events)
        EXPECT_FALSE(e.extended);
}

TEST(SendKeyStroke, WithoutSinkNothingHappens)
{
    // The global sink is saved and restored so later tests keep theirs. With no sink, the call
    // must simply do nothing.
    InputSink* previous = inputSink();
    setInputSink(nullptr);
    SendKeyStroke(VK_RETURN, ssCtrl | ssShift | ssAlt, true);
    setInputSink(previous);

    RecordingInputSink outer;
    {
        // While inner exists it takes the events from outer. When it is destroyed, outer is the
        // sink again and has received nothing.
        RecordingInputSink inner;
        SendKeyStroke(VK_UP, {}, false);
        // One key with no modifiers gives exactly a down and an up event.
        EXPECT_EQ(inner.events.size(), 2u);
    }
    EXPECT_EQ(inputSink(), &outer);
    EXPECT_TRUE(outer.events.empty());
}

TEST(GetFileVersionString, FormatsTheBuildsVersion)
{
    char expected[64];
    // Adding 0 keeps each argument a valid int expression even if a macro were defined empty.
    std::snprintf(expected, sizeof expected, "%d.%d.%d.%d", KELVRA_VERSION_MAJOR + 0, KELVRA_VERSION_MINOR + 0,
                  KELVRA_VERSION_PATCH + 0, KELVRA_VERSION_TWEAK + 0);
    // /proc/self/exe is the running test binary. The empty path giving the same string shows that
    // the result comes from the build's version numbers.
    const std::string version = GetFileVersionString("/proc/self/exe");
    EXPECT_EQ(version, expected);
    EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << version;
    EXPECT_EQ(GetFileVersionString(""), version);
}

TEST(GetLocalAppDataFolder, HasNoTrailingSeparator)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv.
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", "/tmp/kelvra-data-home/", 1);
    const std::string folder = GetLocalAppDataFolder();
    // The environment is restored before checking, so later tests see the original XDG_DATA_HOME
    // whatever the result.
    if (saved)
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // The trailing slash given in XDG_DATA_HOME is dropped.
    EXPECT_EQ(folder, "/tmp/kelvra-data-home");
}
