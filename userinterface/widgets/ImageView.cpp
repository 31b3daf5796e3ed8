// Painting of the image control.
#include "widgets/ImageView.h"

#include <QMouseEvent>
#include <QPainter>

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{
}

void ImageView::setPicture(const QImage& picture)
{
    m_picture = picture;
    m_shown = nullptr;
    update();
}

void ImageView::showImage(const QImage* image)
{
    m_shown = image;
    update();
}

void ImageView::setStretch(bool stretch)
{
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    update();
}

void ImageView::paintEvent(QPaintEvent*)
{
    const QImage& image = currentImage();
    if (image.isNull())
        return;
    QPainter painter(this);
    if (m_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image);
    } else {
        painter.drawImage(0, 0, image);
    }
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
