// The tip window of the balloon tooltips: an icon and a bold title above a wrapped text.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

// A top-level tip window without frame. Owned by the tooltip manager while its tips exist; GUI thread only.
class ToolTipBalloon : public QWidget {
    Q_OBJECT
public:
    explicit ToolTipBalloon(bool balloon);

    // Longest line before the text wraps, in pixels.
    void setMaxTipWidth(int width);
    int maxTipWidth() const { return m_maxWidth; }
    void setColors(const QColor& background, const QColor& text);
    void setTitle(const QString& title, const QIcon& icon, bool largeIcon);
    void setText(const QString& text);
    const QString& title() const { return m_title; }
    const QString& text() const { return m_text; }
    QColor backgroundColor() const { return m_background; }
    QColor textColor() const { return m_textColor; }

    // Shows the tip with its top edge at anchor.y(), centred on anchor.x() when centred, else starting
    // there; kept on anchor's screen. Hides itself after hidePause ms.
    void showTip(const QPoint& anchor, bool centred, int hidePause);
    void hideTip();

    // Raised once each time a shown tip hides, for whatever reason.
    std::function<void()> OnHidden;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QSize layoutSize();
    QRect textRect() const;

    bool m_balloon;
    int m_maxWidth = 400;
    QColor m_background;
    QColor m_textColor;
    QString m_title;
    QIcon m_icon;
    int m_iconSize = 16;
    QString m_text;
    QTimer m_hideTimer;
};
