// Pre-rendered digits for the numbers the channel grid and the proximity-mode image print many times a second.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <array>

// The ten digits and the minus sign of one font and colour, each rendered once into a small image, so that
// a number is drawn by copying a few images instead of laying out text every time. A plain value owned by
// its window; GUI thread only.
class CellTextGlyphs {
public:
    // Renders the glyphs; any earlier ones are dropped.
    void build(const QFont& font, const QColor& colour);
    bool isNull() const { return m_height == 0; }
    // Height of a line of text in the font.
    int height() const { return m_height; }
    // Draws the decimal text of value with the top-left corner of its text line at (x, y), where
    // QPainter::drawText would put a top-aligned text.
    void draw(QPainter& painter, int x, int y, int value) const;

private:
    static constexpr int kMinus = 10;
    // Digits of value, most significant first, as glyph indices; returns how many.
    static int digits(int value, std::array<int, 12>& out);

    std::array<QImage, 11> m_glyphs;
    std::array<int, 11> m_advance{};
    int m_height = 0;
};
