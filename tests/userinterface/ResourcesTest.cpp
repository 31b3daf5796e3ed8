// Every image the program looks up by name is there, at the size its users draw it.
#include "platform/ImageResources.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(ImageResources, EveryNamedImageLoads)
{
    struct Named {
        QString name;
        QSize size; // empty: any size
    };
    std::vector<Named> names;
    // Each group pairs its names with the one size every member must have; the five touch-state
    // pictures share 147 by 108.
    for (const char* n : {"Prox", "Touch", "None", "Dis", "Click"})
        names.push_back({QString::fromLatin1(n), QSize(147, 108)});
    for (const char* n : {"DrawBlue", "DrawRed", "DrawGreen", "DrawBlack", "DrawOrange", "DrawHover"})
        names.push_back({QString::fromLatin1(n), QSize(52, 52)});
    for (const char* n : {"WheelNone", "WheelProx", "WheelTouch"})
        names.push_back({QString::fromLatin1(n), QSize(111, 104)});
    for (int k = 1; k <= 50; ++k)
        names.push_back({QStringLiteral("PngImage_%1").arg(k), QSize(250, 194)});
    // An empty QSize marks these names as checked for loading only; the isEmpty test in the loop
    // skips their size comparison.
    for (const char* n : {"CHNoneScope", "CHNone", "CHTouch", "Arrow_Up", "Arrow_Down", "Arrow_Left", "Arrow_Right"})
        names.push_back({QString::fromLatin1(n), QSize()});
    names.push_back({QStringLiteral("Logo"), QSize(299, 103)});

    for (const Named& n : names) {
        const QImage image = LoadPngResource(n.name);
        // ASSERT rather than EXPECT: a null image ends the test before its size is compared, and
        // the streamed name tells which image was missing.
        ASSERT_FALSE(image.isNull()) << n.name.toStdString();
        if (!n.size.isEmpty()) {
            EXPECT_EQ(image.size(), n.size) << n.name.toStdString();
        }
    }
    // Consecutive knob frames differ: the knob turns.
    EXPECT_NE(LoadPngResource(QStringLiteral("PngImage_1")), LoadPngResource(QStringLiteral("PngImage_2")));
    // An unknown name gives a null image.
    EXPECT_TRUE(LoadPngResource(QStringLiteral("NoSuchImage")).isNull());
}
