// Caption bar painting and collapsing of the category panel.
#include "widgets/CategoryPanel.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CategoryPanel::CategoryPanel(QWidget* parent)
    : QWidget(parent)
{
    setContentsMargins(0, m_headerHeight, 0, 0);
    setAutoFillBackground(true);
}

void CategoryPanel::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update(0, 0, width(), m_headerHeight);
}

QString CategoryPanel::displayedCaption() const
{
    QString text;
    for (qsizetype i = 0; i < m_caption.size(); ++i) {
        if (m_caption[i] == QLatin1Char('&')) {
            if (i + 1 < m_caption.size() && m_caption[i + 1] == QLatin1Char('&')) {
                text += QLatin1Char('&');
                ++i;
            }
            continue; // a single & only marks a mnemonic
        }
        text += m_caption[i];
    }
    return text;
}

void CategoryPanel::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    if (collapsed) {
        m_hiddenChildren.clear();
        for (QObject* object : children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child != nullptr && !child->isWindow() && !child->isHidden()) {
                m_hiddenChildren.push_back(child);
                child->hide();
            }
        }
        m_expandedMinimum = minimumHeight();
        m_expandedMaximum = maximumHeight();
        setFixedHeight(m_headerHeight);
    } else {
        setMinimumHeight(m_expandedMinimum);
        setMaximumHeight(m_expandedMaximum);
        for (QWidget* child : m_hiddenChildren)
            child->show();
        m_hiddenChildren.clear();
    }
    update();
    const auto& event = collapsed ? OnCollapse : OnExpand;
    if (event)
        event(this);
}

void CategoryPanel::setHeaderColors(const QColor& from, const QColor& to, const QColor& text)
{
    m_headerFrom = from;
    m_headerTo = to;
    m_headerText = text;
    update(0, 0, width(), m_headerHeight);
}

void CategoryPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect bar(0, 0, width(), m_headerHeight);
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    gradient.setColorAt(0, m_headerFrom);
    gradient.setColorAt(1, m_headerTo);
    painter.fillRect(bar, gradient);
    painter.setPen(m_headerTo.darker(130));
    painter.drawLine(bar.bottomLeft(), bar.bottomRight());

    // The chevron points up while the panel is open (a click closes it) and down while it is closed.
    painter.setRenderHint(QPainter::Antialiasing);
    const int cx = bar.right() - 12;
    const int cy = bar.center().y() + 1;
    QPainterPath chevron;
    if (m_collapsed) {
        chevron.moveTo(cx - 4, cy - 2);
        chevron.lineTo(cx, cy + 2);
        chevron.lineTo(cx + 4, cy - 2);
    } else {
        chevron.moveTo(cx - 4, cy + 2);
        chevron.lineTo(cx, cy - 2);
        chevron.lineTo(cx + 4, cy + 2);
    }
    painter.setPen(QPen(m_headerText, 1.6));
    painter.drawPath(chevron);
    painter.setRenderHint(QPainter::Antialiasing, false);

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(m_headerText);
    painter.drawText(bar.adjusted(6, 0, -24, 0), Qt::AlignVCenter | Qt::AlignLeft, displayedCaption());
}

void CategoryPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->position().y() < m_headerHeight) {
        setCollapsed(!m_collapsed);
        return;
    }
    QWidget::mousePressEvent(event);
}
