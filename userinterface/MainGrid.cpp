// The channel grid's off-screen bitmap: one cell image per channel, drawn into GridBitmap.
#include "MainUnit.h"

#include <QPainter>

#include <cmath>

QSize TZRC774MainForm::GridCellSize(const QSize& Grid)
{
    return QSize(static_cast<int>(std::lrint(Grid.width() / 10.0)), static_cast<int>(std::lrint(Grid.height() / 15.0)));
}

const QImage& TZRC774MainForm::StateBitmap(TRecourceStatus State) const
{
    switch (State) {
    case rsProx: return FProxBMP;
    case rsTouch: return FTouchBMP;
    case rsDis: return FDisBMP;
    case rsClick: return FClickBMP;
    case rsNone: break;
    }
    return FNoneBMP;
}

void TZRC774MainForm::LoadImage(const QImage& Name, int TX, int RX, bool)
{
    if (TX < 0 || TX >= 15 || RX < 0 || RX >= 10 || Name.isNull() || GridBitmap.isNull())
        return;
    QPainter painter(&GridBitmap);
    painter.drawImage(MatrixRect[static_cast<std::size_t>(TX)][static_cast<std::size_t>(RX)].topLeft(), Name);
}

void TZRC774MainForm::RedrawChannelGrid()
{
    for (int t = 0; t < 15; ++t) {
        for (int r = 0; r < 10; ++r) {
            const TRecourceStatus state = FResources[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)];
            LoadImage(StateBitmap(state), t, r, state != rsDis);
        }
    }
    GridImage->showImage(&GridBitmap);
}
