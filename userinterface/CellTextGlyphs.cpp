// Rendering of the digit glyphs and drawing of numbers from them.
#include "CellTextGlyphs.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

// Builds one image per entry of chars: index 0 to 9 holds the digits and index 10 the minus sign.
// The advances and images are stored at matching indices for draw to use.
void CellTextGlyphs::build(const QFont& font, const QColor& colour)
{
    const QFontMetrics metrics(font);
    m_height = metrics.height();
    static const QChar chars[] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u'-'};
    for (int i = 0; i < 11; ++i) {
        const QChar c = chars[i];
        m_advance[static_cast<std::size_t>(i)] = metrics.horizontalAdvance(c);
        // Room for a glyph that reaches past its advance on either side.
        const QRect bounds = metrics.boundingRect(c);
        // For example, bounds from -1 to 8 with an advance of 8 give left = -1 and width = max(8,
        // 9) + 1 = 10. The offset of -1 then tells draw to shift the image one pixel left.
        const int left = std::min(0, bounds.left());
        const int width = std::max(m_advance[static_cast<std::size_t>(i)], bounds.right() + 1) - left;
        QImage glyph(std::max(1, width), std::max(1, m_height), QImage::Format_ARGB32_Premultiplied);
        glyph.fill(Qt::transparent);
        glyph.setOffset(QPoint(left, 0));
        {
            QPainter p(&glyph);
            p.setFont(font);
            p.setPen(colour);
            // Drawing at -left puts the glyph's leftmost ink at column 0 and its baseline at the
            // ascent, so y in draw is the top of the line box.
            p.drawText(-left, metrics.ascent(), QString(c));
        }
        m_glyphs[static_cast<std::size_t>(i)] = glyph;
    }
}

int CellTextGlyphs::digits(int value, std::array<int, 12>& out)
{
    std::array<int, 12> reversed{};
    int n = 0;
    // Widening to long long before llabs keeps the magnitude of the lowest int representable. The
    // do-while still yields a single 0 for a zero value.
    long long v = std::llabs(static_cast<long long>(value));
    do {
        reversed[static_cast<std::size_t>(n++)] = static_cast<int>(v % 10);
        v /= 10;
    } while (v != 0 && n < 11);
    int count = 0;
    if (value < 0)
        out[static_cast<std::size_t>(count++)] = kMinus;
    while (n > 0)
        out[static_cast<std::size_t>(count++)] = reversed[static_cast<std::size_t>(--n)];
    return count;
}

// x moves on by each glyph's advance, not its image width, so any overhang overlaps the
// neighbouring glyph. Nothing is drawn before build has filled the glyphs.
void CellTextGlyphs::draw(QPainter& painter, int x, int y, int value) const
{
    if (isNull())
        return;
    std::array<int, 12> glyphs{};
    const int count = digits(value, glyphs);
    for (int i = 0; i < count; ++i) {
        const auto g = static_cast<std::size_t>(glyphs[static_cast<std::size_t>(i)]);
        const QImage& image = m_glyphs[g];
        painter.drawImage(x + image.offset().x(), y, image);
        x += m_advance[g];
    }
}
