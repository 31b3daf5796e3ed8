// A collapsible panel with a caption bar, stacked with others in a column (the windows' category panels).
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// The caption bar sits in the panel's top margin; a click on it collapses or expands the panel. Collapsed,
// the panel hides its child widgets and keeps only the caption bar's height. Children are placed by the
// panel's layout (set in the window layouts). A widget of the GUI thread, owned by its parent.
class CategoryPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(bool collapsed READ collapsed WRITE setCollapsed)
public:
    explicit CategoryPanel(QWidget* parent = nullptr);

    // The caption as stored: a doubled && shows as one &.
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString displayedCaption() const;

    bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    void Collapse() { setCollapsed(true); }
    void Expand() { setCollapsed(false); }

    int headerHeight() const { return m_headerHeight; }
    void setHeaderColors(const QColor& from, const QColor& to, const QColor& text);

    // Raised after the panel collapsed or expanded (by the user or by code).
    std::function<void(QObject* Sender)> OnCollapse;
    std::function<void(QObject* Sender)> OnExpand;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_caption;
    bool m_collapsed = false;
    int m_headerHeight = 22;
    QColor m_headerFrom{255, 255, 255};
    QColor m_headerTo{214, 219, 227};
    QColor m_headerText{32, 32, 32};
    std::vector<QWidget*> m_hiddenChildren; // the children collapsing hid, shown again on expanding
    int m_expandedMinimum = 0;
    int m_expandedMaximum = QWIDGETSIZE_MAX;
};
