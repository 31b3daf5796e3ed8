// The channel grid: cell states and numbers per frame, painted off-screen and shown by the processing timer.
#include "MainUnit.h"
#include "MainDemos.h"

#include "platform/ImageResources.h"
#include "windows/ScopeUnit.h"
#include "widgets/ImageView.h"

#include <QPainter>

#include <cmath>

namespace {

bool SameTexts(const CellTexts& a, const CellTexts& b)
{
    return a.ShowCount == b.ShowCount && a.ShowLTA == b.ShowLTA && a.ShowDelta == b.ShowDelta &&
           (!a.ShowCount || a.Count == b.Count) && (!a.ShowLTA || a.LTA == b.LTA) && (!a.ShowDelta || a.Delta == b.Delta);
}

} // namespace

QSize TZRC774MainForm::GridCellSize(const QSize& Grid)
{
    return QSize(static_cast<int>(std::lrint(Grid.width() / 10.0)), static_cast<int>(std::lrint(Grid.height() / 15.0)));
}

const QImage& TZRC774MainForm::StateBitmap(TRecourceStatus State) const
{
    switch (State) {
    case rsProx: return GridPaint.FProxBMP;
    case rsTouch: return GridPaint.FTouchBMP;
    case rsDis: return GridPaint.FDisBMP;
    case rsClick: return GridPaint.FClickBMP;
    case rsNone: break;
    }
    return GridPaint.FNoneBMP;
}

CellTexts TZRC774MainForm::CellTextsFor(int TX, int RX, bool PrintText, const TStreamLayout& Layout) const
{
    CellTextFlags flags;
    flags.PrintText = PrintText;
    flags.LoadingSettings = FLoadingSettings;
    flags.DeltaOnly = FDeltaOnly;
    flags.CSActive = Layout.CSActive;
    flags.LTAActive = Layout.LTAActive;
    const auto t = static_cast<std::size_t>(TX);
    const auto r = static_cast<std::size_t>(RX);
    return CellTextValues(Decoder.FCurrentChs[t][r], Decoder.FLTAChs[t][r], flags);
}

void TZRC774MainForm::DrawCell(QPainter& Painter, const QImage& Name, int TX, int RX, const CellTexts& Texts)
{
    if (Name.isNull())
        return; // before the first resize: the cell keeps the grid's background
    const QPoint cell = MatrixRect[static_cast<std::size_t>(TX)][static_cast<std::size_t>(RX)].topLeft();
    Painter.drawImage(cell, Name);
    const CellTextOffsets at = CellTextPositions(Name.width(), Name.height());
    const int x = cell.x() + at.X;
    if (Texts.ShowDelta)
        GridPaint.FCellGlyphs.draw(Painter, x, cell.y() + at.DeltaY, Texts.Delta);
    if (Texts.ShowCount)
        GridPaint.FCellGlyphs.draw(Painter, x, cell.y() + at.CountY, Texts.Count);
    if (Texts.ShowLTA)
        GridPaint.FCellGlyphs.draw(Painter, x, cell.y() + at.LTAY, Texts.LTA);
    GridPaint.FGridUnshown |= MatrixRect[static_cast<std::size_t>(TX)][static_cast<std::size_t>(RX)];
}

void TZRC774MainForm::LoadImage(const QImage& Name, int TX, int RX, bool PrintText)
{
    if (TX < 0 || TX >= 15 || RX < 0 || RX >= 10 || GridBitmap.isNull())
        return;
    const auto t = static_cast<std::size_t>(TX);
    const auto r = static_cast<std::size_t>(RX);
    const CellTexts texts = CellTextsFor(TX, RX, PrintText, FStreamSnapshot.Layout);
    {
        QPainter painter(&GridBitmap);
        DrawCell(painter, Name, TX, RX, texts);
    }
    // Drawn now: nothing is owed to the cell any more.
    GridPaint.FGridWanted[t][r].Image = nullptr;
    GridPaint.FGridDrawnImage[t][r] = Name.cacheKey();
    GridPaint.FGridDrawnTexts[t][r] = texts;
}

void TZRC774MainForm::RedrawChannelGrid()
{
    for (std::size_t t = 0; t < 15; ++t)
        for (std::size_t r = 0; r < 10; ++r) {
            const TRecourceStatus state = FResources[t][r];
            GridPaint.FGridWanted[t][r] = {&StateBitmap(state),
                                 CellTextsFor(static_cast<int>(t), static_cast<int>(r), state != rsDis,
                                              FStreamSnapshot.Layout)};
            GridPaint.FGridDrawnImage[t][r] = -1; // drawn again whatever was there
        }
    GridPaint.FGridPending = true;
    PaintPendingCells();
    GridImage->showImage(&GridBitmap);
    GridPaint.FGridUnshown = QRect();
}

void TZRC774MainForm::PaintPendingCells()
{
    GridPaintState& paint = GridPaint;
    if (paint.FGridPending && !GridBitmap.isNull()) {
        paint.FGridPending = false;
        QPainter painter(&GridBitmap);
        for (std::size_t t = 0; t < 15; ++t)
            for (std::size_t r = 0; r < 10; ++r) {
                GridPaintState::GridCellPicture& want = paint.FGridWanted[t][r];
                if (want.Image == nullptr)
                    continue;
                const std::int64_t key = want.Image->cacheKey();
                if (key != paint.FGridDrawnImage[t][r] || !SameTexts(want.Texts, paint.FGridDrawnTexts[t][r])) {
                    DrawCell(painter, *want.Image, static_cast<int>(t), static_cast<int>(r), want.Texts);
                    paint.FGridDrawnImage[t][r] = key;
                    paint.FGridDrawnTexts[t][r] = want.Texts;
                }
                want.Image = nullptr;
            }
    }
    if (paint.FProxModePending) {
        paint.FProxModePending = false;
        PaintProxModeImage();
    }
}

void TZRC774MainForm::PaintProxModeImage()
{
    if (GridPaint.FProxModeBitmap.isNull())
        return;
    {
        QPainter painter(&GridPaint.FProxModeBitmap);
        painter.drawImage(0, 0, Decoder.PMBool ? GridPaint.FProxModeProx : GridPaint.FProxModeNone);
        GridPaint.FCellGlyphs.draw(painter, 12, 7, Decoder.PMCurrentCh);
        GridPaint.FCellGlyphs.draw(painter, 12, 19, Decoder.PMLTACh);
    }
    ProxModeImage->showImage(&GridPaint.FProxModeBitmap);
}

void TZRC774MainForm::UpdateDisplay()
{
    if (FClosing)
        return;
    const FrameLayoutSnapshot& snap = FFrameSnapshot;
    const TStreamLayout& layout = snap.Layout;
    if (GridStepRuns(layout, PCCReadDone)) {
        // Each cell's state and picture follow this frame's bits; the pictures are painted later, all at once.
        const GridStreams streams{layout.ProxActive, layout.TouchActive, layout.ClickActive};
        for (int t = 0; t < 15; ++t) {
            const auto ti = static_cast<std::size_t>(t);
            for (int r = 0; r < 10; ++r) {
                const auto ri = static_cast<std::size_t>(r);
                GridCellBits bits;
                bits.Prox = Decoder.FProxBools[ti][ri];
                bits.Touch = Decoder.FTouchBools[ti][ri];
                bits.Snap = Decoder.FClickBools[ti][ri];
                bits.Disabled = GridDisabledAt(t, r);
                bits.Inside = t < snap.TotalTxs && r < snap.TotalRxs;
                const TRecourceStatus state = CellState(FResources[ti][ri], streams, bits);
                FResources[ti][ri] = state;
                GridPaint.FGridWanted[ti][ri] = {&StateBitmap(state), CellTextsFor(t, r, state != rsDis, layout)};
                if (FDoRGB && (t == 10 || t == 11) && r <= 4)
                    LoadWheelButtons(t, r);
            }
        }
        // It acts on changes of the key channels only, so once per frame does what once per cell would.
        if (MouseCtrl())
            RemoteKeys();
        if (PCCReadDone) {
            ChannelSetupShowPCC();
            PCCReadDone = false;
        }
        GridPaint.FGridPending = true;
    } else {
        // No channel data in the stream: the cells inside the totals go blank, each once.
        for (int t = 0; t < snap.TotalTxs && t < 15; ++t)
            for (int r = 0; r < snap.TotalRxs && r < 10; ++r) {
                const auto ti = static_cast<std::size_t>(t);
                const auto ri = static_cast<std::size_t>(r);
                if (FResources[ti][ri] == rsNone)
                    continue;
                FResources[ti][ri] = rsNone;
                GridPaint.FGridWanted[ti][ri] = {&GridPaint.FNoneBMP, CellTexts{}};
                GridPaint.FGridPending = true;
            }
    }

    // The 12-key demo follows the touches, and goes on for five frames after the last one lifts.
    if (Decoder.FCurNumTouches > 0) {
        if (FDo12Key) {
            Demo12KeyUpdateKeys();
            GridPaint.Do12KeyCount = 0;
        }
    } else if (FDo12Key && GridPaint.Do12KeyCount < 5) {
        ++GridPaint.Do12KeyCount;
        Demo12KeyUpdateKeys();
    }
    // Touches the snap filter hides reach neither the colour wheel nor the XY drawing; a touch far outside
    // the wheel ends the update.
    if (FDoRGB && !SnapFilter.FSupressXY && !ColourWheelStep(*this))
        return;
    if (FDoXYDraw && !SnapFilter.FSupressXY)
        XYDrawStep();
}

void TZRC774MainForm::ProcessTimerTimer(QObject*)
{
    // In the realtime option the frame shows the XY picture itself.
    if (!FRealtime)
        ShowXYDrawBitmap();
    // The cells the frames asked for are painted; the grid is shown while channel data streams, or once after
    // a settings load.
    PaintPendingCells();
    if (GridShownOnTick(FStreamSnapshot.Layout, FGridUpdate)) {
        if (&GridImage->currentImage() != &GridBitmap)
            GridImage->showImage(&GridBitmap);
        else if (!GridPaint.FGridUnshown.isEmpty())
            GridImage->update(GridPaint.FGridUnshown);
        GridPaint.FGridUnshown = QRect();
    }
    FGridUpdate = false;
}

void TZRC774MainForm::LoadImageScope(const QString& Name, int Index)
{
    if (Index < 0 || Index > 9 || ScopeForm == nullptr)
        return;
    if (auto* marker = ScopeForm->findChild<ImageView*>(QStringLiteral("CH%1PTShape").arg(Index)))
        marker->setPicture(LoadPngResource(Name));
}
