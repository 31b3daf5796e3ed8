// An image control: shows a picture of its own or an off-screen image that its window keeps and redraws.
#pragma once

#include <QImage>
#include <QWidget>

// Shows either its own picture (setPicture) or an image owned by someone else (showImage), at its top-left
// corner or stretched over the whole control. A widget of the GUI thread, owned by its parent.
class ImageView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
public:
    explicit ImageView(QWidget* parent = nullptr);

    // Shows a copy of picture (cheap: the pixels are shared until one side changes them).
    void setPicture(const QImage& picture);
    // Shows image, which the caller keeps alive and unchanged in size while it is shown, and repaints
    // now; call again to put later drawing on screen. Null shows the control's own picture.
    void showImage(const QImage* image);
    const QImage& picture() const { return m_picture; }
    // The image on screen: the shown one or the own picture.
    const QImage& currentImage() const { return m_shown != nullptr ? *m_shown : m_picture; }

    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    const QImage* m_shown = nullptr;
    bool m_stretch = false;
};
