// The tip window of the balloon tooltips.
#include "widgets/ToolTipBalloon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace {
// kMargin is the padding around the content; kGap separates the icon from the title and the title
// line from the text.
constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
}

// A tooltip-type top-level window that never takes the focus; its colours start from the
// application's tooltip palette.
ToolTipBalloon::ToolTipBalloon(bool balloon)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_balloon(balloon), m_background(QToolTip::palette().color(QPalette::ToolTipBase)),
      m_textColor(QToolTip::palette().color(QPalette::ToolTipText))
{
    setObjectName(QStringLiteral("ToolTipBalloon"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Only a balloon is translucent, so the corners outside its rounded outline stay see-through;
    // a plain tip fills its whole rectangle.
    setAttribute(Qt::WA_TranslucentBackground, balloon);
    // Each showTip restarts this one-shot timer, and its timeout hides the tip once.
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &ToolTipBalloon::hideTip);
}

void ToolTipBalloon::setMaxTipWidth(int width)
{
    // Widths below 50 become 50, so the wrap width in textRect, the width less two margins, is at
    // least 34 pixels.
    m_maxWidth = std::max(50, width);
}

void ToolTipBalloon::setColors(const QColor& background, const QColor& text)
{
    m_background = background;
    m_textColor = text;
    update();
}

void ToolTipBalloon::setTitle(const QString& title, const QIcon& icon, bool largeIcon)
{
    m_title = title;
    m_icon = icon;
    m_iconSize = largeIcon ? 32 : 16;
    update();
}

void ToolTipBalloon::setText(const QString& text)
{
    // Line breaks are written as CR in the texts the tips are given.
    m_text = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    update();
}

QRect ToolTipBalloon::textRect() const
{
    const int wrapWidth = m_maxWidth - 2 * kMargin;
    // The 100000-pixel height only bounds the layout: the text wraps at wrapWidth, 384 for the
    // default 400, and boundingRect returns the height it needs.
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, wrapWidth, 100000), kTextFlags, m_text);
    int top = kMargin;
    if (!m_title.isEmpty() || !m_icon.isNull()) {
        QFont bold = font();
        bold.setBold(true);
        // The header line is as tall as the larger of the icon and a bold text line, so a 32-pixel
        // icon moves the text further down than a 16-pixel one.
        top += std::max(m_icon.isNull() ? 0 : m_iconSize, QFontMetrics(bold).height()) + kGap;
    }
    return QRect(kMargin, top, bounds.width(), bounds.height());
}

QSize ToolTipBalloon::layoutSize()
{
    const QRect text = textRect();
    int width = text.width();
    if (!m_title.isEmpty() || !m_icon.isNull()) {
        QFont bold = font();
        bold.setBold(true);
        const int titleWidth = QFontMetrics(bold).horizontalAdvance(m_title) + (m_icon.isNull() ? 0 : m_iconSize + kGap);
        // The title's width, icon and gap included, is capped at the wrap width; a longer title is
        // elided when painted.
        width = std::max(width, std::min(titleWidth, m_maxWidth - 2 * kMargin));
    }
    // bottom() is the text's last pixel row, so adding 1 gives the row just past it, then the
    // bottom margin follows.
    return QSize(width + 2 * kMargin, text.bottom() + 1 + kMargin);
}

void ToolTipBalloon::showTip(const QPoint& anchor, bool centred, int hidePause)
{
    const QSize size = layoutSize();
    // When centred, the tip's middle lies on anchor.x(): a 200-pixel tip anchored at x 500 starts
    // at 400.
    QPoint topLeft(centred ? anchor.x() - size.width() / 2 : anchor.x(), anchor.y());
    if (QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect area = screen->availableGeometry();
        // The tip is pushed into the screen's available area; std::max keeps the upper bound no
        // smaller than the lower one, so a tip wider than the screen starts at its left edge. With
        // no screen at anchor, no clamping is done.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    setGeometry(QRect(topLeft, size));
    show();
    raise();
    update();
    // A pause of zero or less still starts a 1 ms timer, so the tip always hides by itself.
    m_hideTimer.start(std::max(1, hidePause));
}

void ToolTipBalloon::hideTip()
{
    m_hideTimer.stop();
    if (isVisible())
        hide();
}

void ToolTipBalloon::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Every hide, by the timer, by hideTip or from elsewhere, stops the timer and raises OnHidden.
    m_hideTimer.stop();
    if (OnHidden)
        OnHidden();
}

void ToolTipBalloon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_balloon);
    // The half-pixel inset puts the 1-pixel outline on whole pixels inside the window.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    if (m_balloon)
        outline.addRoundedRect(frame, 6, 6);
    else
        outline.addRect(frame);
    painter.fillPath(outline, m_background);
    painter.setPen(m_textColor);
    painter.drawPath(outline);

    int x = kMargin;
    if (!m_icon.isNull()) {
        m_icon.paint(&painter, QRect(x, kMargin, m_iconSize, m_iconSize));
        x += m_iconSize + kGap;
    }
    if (!m_title.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        // The same line height as in textRect, so the title stays level with the icon and the text
        // below begins where layoutSize counted it.
        const int lineHeight = std::max(m_icon.isNull() ? 0 : m_iconSize, QFontMetrics(bold).height());
        painter.drawText(QRect(x, kMargin, width() - kMargin - x, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(bold).elidedText(m_title, Qt::ElideRight, width() - kMargin - x));
        painter.setFont(font());
    }
    // The text goes in the rectangle that textRect also gave layoutSize, so it fits the size set
    // in showTip as long as the text is unchanged since then.
    painter.drawText(textRect(), kTextFlags, m_text);
}
