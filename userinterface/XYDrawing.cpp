// The XY drawing of one frame into the off-screen bitmap, the strength scale and the information panels.
#include "XYDrawing.h"

#include "devicelink/KelvraDesktop.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Pen colours ($BBGGRR) of touches 1 to 5: blue, red, green, purple, orange.
constexpr std::array<std::uint32_t, 5> kPenColours{0xFF0000, 0x0000FF, 0x008000, 0x800080, 0x0080FF};
// Subtracted from a point so that an indicator's kIndicatorSize (52) pixel square sits about
// centred on it.
constexpr int kIndicatorHalf = 25;
constexpr int kPenWidth = 2;

// Fills panel S for one drawn point. An S outside 0 to kPanels - 1, including the -1 of a point
// that found no free panel, changes nothing. ShownID is the number the labels show, while MappedID
// is what later frames match panels by; the two differ only for hover points. ActiveCount becomes
// the frame's point count, capped at kPanels.
void SetPanel(XYInfoPanels& Panels, int S, std::uint8_t Indicator, const TXYInfoRec& Rec, std::int32_t ShownID,
              int MappedID, int Count)
{
    if (S < 0 || S >= XYInfoPanels::kPanels)
        return;
    const auto s = static_cast<std::size_t>(S);
    Panels.Indicators[s] = Indicator;
    Panels.IDs[s] = MappedID;
    XYInfoPanels::Slot& slot = Panels.Slots[s];
    slot.Shown = true;
    slot.HasTexts = true;
    slot.X = Rec.X;
    slot.Y = Rec.Y;
    slot.TS = Rec.TS;
    slot.ID = ShownID;
    Panels.ActiveCount = std::min(Count, XYInfoPanels::kPanels);
    Panels.Changed = true;
}

} // namespace

// Leaves Indicators[s] as it was; only visibility, labels and the matching ID are cleared.
void XYInfoPanels::ClearSlot(int s)
{
    if (s < 0 || s >= kPanels)
        return;
    Slots[static_cast<std::size_t>(s)].Shown = false;
    Slots[static_cast<std::size_t>(s)].HasTexts = false;
    IDs[static_cast<std::size_t>(s)] = 0;
    Changed = true;
}

// The frame's one painter, begun only when something is drawn.
class XYDrawing::FramePainter {
public:
    // Holds a reference, so Bitmap must outlive this object. The QPainter is created only on the
    // first get(), so a frame that draws nothing never begins painting; the optional's destruction
    // ends painting when DrawFrame returns.
    explicit FramePainter(QImage& Bitmap)
        : m_bitmap(Bitmap)
    {
    }
    bool usable() const { return !m_bitmap.isNull(); }
    QImage& bitmap() { return m_bitmap; }
    QPainter& get()
    {
        if (!m_painter)
            m_painter.emplace(&m_bitmap);
        return *m_painter;
    }

private:
    QImage& m_bitmap;
    std::optional<QPainter> m_painter;
};

void XYDrawing::SetIndicators(const std::array<QImage, 6>& Images)
{
    // Premultiplied, the form the raster engine blends fastest.
    for (std::size_t i = 0; i < Images.size(); ++i)
        FIndicators[i] = Images[i].convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A same-size bitmap is kept and only refilled. Because the whole bitmap is now background, the
// indicator squares are forgotten and the whole rectangle is owed to the screen. FNewLines stops
// lines from joining positions taken at the old size.
void XYDrawing::Resize(QImage& Bitmap, const QSize& Size)
{
    if (Size.isEmpty()) {
        Bitmap = QImage();
    } else {
        if (Bitmap.size() != Size)
            Bitmap = QImage(Size, QImage::Format_RGB32);
        Bitmap.fill(ColorFromBGR(kBackground));
    }
    FOnlyIndicators = true;
    FIndicatorRectCount = 0;
    FUnshown = Bitmap.rect();
    FNewLines = true;
}

// The scale maps strength 1 to opacity 20 and FMaxStrength to 255: with 300, X = 235/299 ≈ 0.786,
// and 300 * 0.786 + 19.214 = 255.
void XYDrawing::ResetStrength()
{
    FMaxStrength = 300;
    FStrengthScaleX = 235.0 / (FMaxStrength - 1);
    FStrengthScaleY = 20.0 - FStrengthScaleX;
}

// Example at the start scale: TS 150 gives 150 * 0.786 + 19.214 ≈ 137.1, which rounds to 137; TS 0
// gives 19; anything past the maximum is clamped to 255.
int XYDrawing::StrengthOpacity(std::int32_t TS) const
{
    const long opacity = std::lrint(TS * FStrengthScaleX + FStrengthScaleY);
    return static_cast<int>(std::clamp(opacity, 0L, 255L));
}

// FUnshown is a union built up by every drawing step; taking it starts a new one.
QRect XYDrawing::TakeUnshown()
{
    const QRect unshown = FUnshown;
    FUnshown = QRect();
    return unshown;
}

// Example: 5 channels span 4 * 256 = 1024 chip units.
double TrackSpan(int n)
{
    return n <= 1 ? 256.0 : (n - 1) * 256.0;
}

// Example: W 400, TrackRxs 5 (span 1024), X 512 gives x = 400 / 1024 * 512 = 200. With SwopXY, the
// chip's Y is spread over the width using the Txs span instead.
QPoint XYDrawing::PixelPosition(const TXYInfoRec& P, int W, int H, int TrackTxs, int TrackRxs, const XYDrawOptions& O)
{
    double x = 0;
    double y = 0;
    if (O.SwopXY) {
        x = W / TrackSpan(TrackTxs) * P.Y;
        y = H / TrackSpan(TrackRxs) * P.X;
    } else {
        x = W / TrackSpan(TrackRxs) * P.X;
        y = H / TrackSpan(TrackTxs) * P.Y;
    }
    int xi = static_cast<int>(std::lrint(x));
    int yi = static_cast<int>(std::lrint(y));
    if (O.FlipX)
        xi = W - xi;
    if (O.FlipY)
        yi = H - yi;
    return {xi, yi};
}

// After a whole fill no indicator squares are left to erase, so the tracking starts over.
void XYDrawing::FillAll(FramePainter& P)
{
    if (!P.usable())
        return;
    P.get().fillRect(P.bitmap().rect(), ColorFromBGR(kBackground));
    FOnlyIndicators = true;
    FIndicatorRectCount = 0;
    FUnshown = P.bitmap().rect();
}

// The recorded squares are erased one by one only while nothing but indicators was drawn and no
// more than 24 of them were recorded; otherwise the whole bitmap is refilled. With no squares
// recorded there is nothing to erase.
void XYDrawing::FillBackground(FramePainter& P)
{
    if (!FOnlyIndicators) {
        FillAll(P);
        return;
    }
    if (FIndicatorRectCount == 0 || !P.usable())
        return;
    const QColor background = ColorFromBGR(kBackground);
    for (int i = 0; i < FIndicatorRectCount; ++i) {
        P.get().fillRect(FIndicatorRects[static_cast<std::size_t>(i)], background);
        FUnshown |= FIndicatorRects[static_cast<std::size_t>(i)];
    }
    FIndicatorRectCount = 0;
}

// The opacity is put back to 1 so that later drawing with the same painter is opaque. A 25th
// square since the last fill cannot be recorded, so the next background fill falls back to a whole
// fill.
void XYDrawing::DrawIndicator(FramePainter& P, const QImage& Image, QPoint At, int Opacity)
{
    if (!P.usable())
        return;
    QPainter& painter = P.get();
    if (Opacity < 255)
        painter.setOpacity(Opacity / 255.0);
    painter.drawImage(At, Image);
    if (Opacity < 255)
        painter.setOpacity(1.0);
    const QRect square(At, QSize(kIndicatorSize, kIndicatorSize));
    if (FIndicatorRectCount < static_cast<int>(FIndicatorRects.size()))
        FIndicatorRects[static_cast<std::size_t>(FIndicatorRectCount++)] = square;
    else
        FOnlyIndicators = false;
    FUnshown |= square;
}

XYDrawing::TimerRequest XYDrawing::DrawFrame(QImage& Bitmap, XYDrawFrame& F)
{
    FramePainter painter(Bitmap);
    FrameDecoder& t = F.Touches;
    XYInfoPanels& panels = F.Panels;
    const XYDrawOptions& o = F.Options;
    // The clamp keeps maxTouches within the decoder's touch records.
    const int maxTouches = std::clamp(F.MaxMultiTouches, 0, FrameDecoder::kTouchRecords);
    const int panelSlots = std::min(maxTouches, XYInfoPanels::kPanels);

    // A clear asked for since the last frame empties the whole picture.
    if (FClearPlotXY) {
        FillAll(painter);
        FClearPlotXY = false;
    }

    const int n = std::min(static_cast<int>(t.FCurNumTouches), static_cast<int>(t.CurXY_IDs.size()));
    // An empty frame asks for the strength-reset timer and erases the indicators only on the first
    // empty frame after touches, because FClearXYDraw is cleared here. The panels are likewise
    // cleared once per run of empty frames, through DoClear.
    if (n == 0) {
        // A frame without touches.
        TimerRequest request = TimerRequest::None;
        if (FClearXYDraw) {
            request = TimerRequest::Start;
            FClearXYDraw = false;
            if (o.Mode == XYDrawMode::Indicators)
                FillBackground(painter);
        }
        if (panels.DoClear) {
            for (int s = 0; s < panelSlots; ++s)
                panels.ClearSlot(s);
            panels.ActiveCount = 0;
            panels.DoClear = false;
            panels.Changed = true;
        }
        return request;
    }

    // Indicators are drawn afresh on a clean background each frame; lines and dots build up and leave
    // hover points out.
    panels.DoClear = true;
    FClearXYDraw = true;
    if (o.Mode == XYDrawMode::Indicators)
        FillBackground(painter);
    else
        t.FDrawTouch = true;
    const bool drawTouch = t.FDrawTouch;

    // The panels list the touches when the frame has one, else the hover points.
    int cnt = 0;
    // cnt counts touches (IDs up to maxTouches) when touches are drawn, else hover points (IDs
    // above maxTouches).
    for (int i = 0; i < n; ++i) {
        const int id = t.CurXY_IDs[static_cast<std::size_t>(i)];
        if (drawTouch ? id <= maxTouches : id > maxTouches)
            ++cnt;
    }

    // Panels beyond the points of this frame are freed.
    if (panels.ActiveCount > cnt) {
        for (int s = cnt; s < panelSlots; ++s) {
            panels.ActiveCount = std::max(0, panels.ActiveCount - 1);
            panels.ClearSlot(s);
        }
    }

    // A point keeps the panel it had; the others take the free ones in order.
    const int matchable = std::min(cnt, XYInfoPanels::kPanels);
    // -1 marks a point without a panel; SetPanel ignores it.
    std::array<int, 24> slot;
    slot.fill(-1);
    std::array<bool, XYInfoPanels::kPanels> taken{};
    std::array<bool, FrameDecoder::kTouchEntries> continuing{};
    // The first pass keeps each point in the panel whose ID it already had. A touch that kept its
    // panel continues its line, unless the bitmap was resized since the last frame.
    for (int i = 0; i < cnt; ++i) {
        const int id = t.CurXY_IDs[static_cast<std::size_t>(i)];
        if (id == 0)
            continue; // 0 marks a free panel, not a point
        for (int j = 0; j < matchable; ++j) {
            const auto js = static_cast<std::size_t>(j);
            if (!taken[js] && panels.IDs[js] == id) {
                slot[static_cast<std::size_t>(i)] = j;
                taken[js] = true;
                if (drawTouch && id <= maxTouches && !FNewLines)
                    continuing[static_cast<std::size_t>(id)] = true;
                break;
            }
        }
    }
    // The second pass gives the remaining points the free panels in slot order. Points beyond the
    // free panels keep -1.
    for (int i = 0; i < cnt; ++i) {
        if (slot[static_cast<std::size_t>(i)] >= 0)
            continue;
        for (int j = 0; j < matchable; ++j)
            if (!taken[static_cast<std::size_t>(j)]) {
                slot[static_cast<std::size_t>(i)] = j;
                taken[static_cast<std::size_t>(j)] = true;
                break;
            }
    }
    // Entries after the first cnt are given panel 0.
    for (int i = cnt; i < n; ++i)
        slot[static_cast<std::size_t>(i)] = 0;

    // Each point is drawn and fills its panel; hover points only when the frame has no touch.
    const int w = Bitmap.width();
    const int h = Bitmap.height();
    for (int i = 0; i < n; ++i) {
        const int id = t.CurXY_IDs[static_cast<std::size_t>(i)];
        // IDs beyond FXYInfo are skipped.
        if (id >= FrameDecoder::kTouchEntries)
            continue;
        const auto ids = static_cast<std::size_t>(id);
        const TXYInfoRec& rec = t.FXYInfo[ids];
        const QPoint at = PixelPosition(rec, w, h, F.TrackTxs, F.TrackRxs, o);
        const int s = slot[static_cast<std::size_t>(i)];
        if (id <= maxTouches) {
            // A new line starts at the point itself.
            if (!continuing[ids] || o.Mode == XYDrawMode::PlotXY) {
                PrevPosX[ids] = at.x();
                PrevPosY[ids] = at.y();
            }
            // The scale follows the strongest touch seen. Example: TS 600 gives X = 235/599, so
            // 600 maps to 255 again.
            if (rec.TS > FMaxStrength) {
                FMaxStrength = rec.TS;
                FStrengthScaleX = rec.TS == 1 ? 235.0 : 235.0 / (rec.TS - 1);
                FStrengthScaleY = 20.0 - FStrengthScaleX;
            }
            // Only touches 1 to 5 have a pen and an indicator; other touch IDs still update the
            // scale but draw nothing and fill no panel.
            if (id < 1 || id > 5)
                continue;
            const QColor pen = ColorFromBGR(kPenColours[ids - 1]);
            switch (o.Mode) {
            case XYDrawMode::Indicators:
                DrawIndicator(painter, FIndicators[ids - 1], at - QPoint(kIndicatorHalf, kIndicatorHalf),
                              o.Strength ? StrengthOpacity(rec.TS) : 255);
                break;
            case XYDrawMode::PlotXY:
                if (painter.usable()) {
                    // A 3 x 3 dot centred on the point.
                    const QRect dot(at.x() - 1, at.y() - 1, 3, 3);
                    painter.get().fillRect(dot, pen);
                    FOnlyIndicators = false;
                    FUnshown |= dot;
                }
                break;
            case XYDrawMode::LineDraw: {
                const QPoint from(PrevPosX[ids], PrevPosY[ids]);
                // After a click one segment is skipped; a point that has not moved draws nothing.
                if (!F.WasClick && from != at && painter.usable()) {
                    QPainter& p = painter.get();
                    p.setPen(QPen(pen, kPenWidth));
                    p.drawLine(from, at);
                    FOnlyIndicators = false;
                    // The owed rectangle is widened by the pen width so that the stroke's edges
                    // are copied too.
                    FUnshown |= QRect(from, at).normalized().adjusted(-kPenWidth, -kPenWidth, kPenWidth, kPenWidth);
                }
                break;
            }
            }
            SetPanel(panels, s, static_cast<std::uint8_t>(id - 1), rec, id, id, cnt);
            PrevPosX[ids] = at.x();
            PrevPosY[ids] = at.y();
        } else if (!drawTouch && id <= maxTouches + 5) {
            DrawIndicator(painter, FIndicators[5], at - QPoint(kIndicatorHalf, kIndicatorHalf), 255);
            // The hover's own ID as the chip numbered it (or as the snap filter mapped it).
            SetPanel(panels, s, XYInfoPanels::kHoverIndicator, rec, rec.ID, id, cnt);
        }
    }
    // A frame with points stops the strength-reset timer.
    F.WasClick = false;
    FNewLines = false;
    return TimerRequest::Stop;
}
