// The scope window's traces, chart, timer, axis controls, zoom and cursor read-out.
#include "windows/ScopeUnit.h"

#include "MainUnit.h"
#include "ScopeAxis.h"
#include "devicelink/KelvraDesktop.h"
#include "platform/DialogService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTimer>

#include <cmath>
#include <limits>

// Other units reach the scope window through this pointer; it stays null until it is assigned.
TScopeForm* ScopeForm = nullptr;

namespace {

// Labels of the left axis are one text line apart at least, those of the bottom axis a number's width.
constexpr int kYPixelsPerLabel = 30;
constexpr int kXPixelsPerLabel = 60;

} // namespace

// setupUi must run first, because SetUpChart, BuildSidePanel and the connections below all use the
// widgets it creates.
TScopeForm::TScopeForm()
    : QWidget(nullptr)
{
    setupUi(this);
    setMinimumSize(620, 200);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBGR(0xB9B9B9));
    setPalette(p);
    setAutoFillBackground(true);
    SetUpChart();
    BuildSidePanel();
    layout()->activate(); // the panel's height is known before the window first shows

    // The timer is parented to the window, so it is deleted with it. It is not started here: Feed
    // starts and stops it as each frame's result asks.
    UpdateTimer = new QTimer(this);
    UpdateTimer->setInterval(100);
    connect(UpdateTimer, &QTimer::timeout, this, [this] { UpdateTimerTimer(UpdateTimer); });

    connect(ResetScopeButton, &QPushButton::clicked, this, [this] { ResetScopeButtonClick(ResetScopeButton); });
    connect(YIncButton, &QPushButton::clicked, this, [this] { YIncButtonClick(YIncButton); });
    connect(SetXRangeButton, &QPushButton::clicked, this, [this] { SetXRangeButtonClick(SetXRangeButton); });
    connect(SetMaxButton, &QPushButton::clicked, this, [this] { SetMaxButtonClick(SetMaxButton); });
    connect(SetMinButton, &QPushButton::clicked, this, [this] { SetMinButtonClick(SetMinButton); });
    // Pressing Enter in an edit or spin box runs the same handler as the matching button.
    connect(MaxEdit, &QLineEdit::returnPressed, this, [this] { SetMaxButtonClick(MaxEdit); });
    connect(MinEdit, &QLineEdit::returnPressed, this, [this] { SetMinButtonClick(MinEdit); });
    connect(YIncSpin, &TextSpinEdit::returnPressed, this, [this] { YIncButtonClick(YIncSpin); });
    connect(XRangeSpin, &TextSpinEdit::returnPressed, this, [this] { SetXRangeButtonClick(XRangeSpin); });
    connect(XCoordCheck, &QCheckBox::toggled, this, [this] { XCoordCheckClick(XCoordCheck); });
    // Both coordinate boxes share one handler. It reads both boxes, so which box sent the signal
    // does not matter.
    connect(YCoordCheck, &QCheckBox::toggled, this, [this] { XCoordCheckClick(YCoordCheck); });
    // The chart reports zoom and mouse events through these function members rather than through
    // Qt signals.
    ScopeGraph->OnZoom = [this](QObject* Sender) { ScopeGraphZoom(Sender); };
    ScopeGraph->OnUndoZoom = [this](QObject* Sender) { ScopeGraphUndoZoom(Sender); };
    ScopeGraph->OnMouseDown = [this](QMouseEvent* e) { ScopeGraphMouseDown(e); };
    ScopeGraph->OnMouseUp = [this](QMouseEvent* e) { ScopeGraphMouseUp(e); };
    ScopeGraph->OnMouseMove = [this](QMouseEvent* e) { ScopeGraphMouseMove(e); };
    ScopeGraph->OnMouseEnter = [this] { ScopeGraphMouseEnter(); };
    ScopeGraph->OnMouseLeave = [this] { ScopeGraphMouseLeave(); };
    CentreOnScreen(this);
}

TScopeForm::~TScopeForm()
{
    // Runs the window's destroy handler while the child widgets still exist. QObject deletes the
    // children only after this body returns.
    FormDestroy(this);
}

void TScopeForm::SetUpChart()
{
    ScopeGraph->setBackground(ColorFromBGR(0xF0F0F0));
    ScopeGraph->axisRect()->setBackground(ColorFromBGR(0xF0F0F0));
    ScopeGraph->setCursor(Qt::CrossCursor);
    // Antialiasing is off and fast polylines are hinted, which keeps the drawing cost down when
    // twenty traces are redrawn every 100 ms tick.
    ScopeGraph->setNotAntialiasedElements(QCP::aeAll);
    ScopeGraph->setPlottingHint(QCP::phFastPolylines);
    QColor zoomFill = ColorFromBGR(0xD3FFA8);
    zoomFill.setAlpha(128);
    // The selection rectangle is the zoom rectangle. Its fill is drawn half transparent, with
    // alpha 128 of 255.
    ScopeGraph->selectionRect()->setBrush(zoomFill);
    ScopeGraph->selectionRect()->setPen(QPen(ColorFromBGR(0x4F9A2A)));

    // Tick steps are the least steps: the ticker may take a multiple so that labels never crowd.
    const auto ticker = [](double step) {
        auto t = QSharedPointer<QCPAxisTickerFixed>::create();
        t->setTickStep(step);
        t->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
        return t;
    };
    // The X step of 100 suits the initial 600-wide window. The Y step of 10 equals the initial
    // FYInc.
    QSharedPointer<QCPAxisTickerFixed> x = ticker(100);
    QSharedPointer<QCPAxisTickerFixed> y = ticker(10);
    // The axes own the tickers through shared pointers, so these raw pointers stay valid as long
    // as the axes do. YIncButtonClick and resizeEvent change the tickers through them.
    FXTicker = x.data();
    FYTicker = y.data();
    QCPAxis* bottom = ScopeGraph->xAxis;
    QCPAxis* left = ScopeGraph->yAxis;
    bottom->setTicker(x);
    left->setTicker(y);
    for (QCPAxis* axis : {bottom, left}) {
        // Format "f" with precision 0 gives plain whole-number labels and never exponent notation.
        axis->setNumberFormat(QStringLiteral("f"));
        axis->setNumberPrecision(0);
        axis->setSubTicks(false);
        axis->setBasePen(Qt::NoPen);
    }
    // Only the left axis keeps its grid, so the chart shows horizontal grid lines alone.
    bottom->grid()->setVisible(false);
    // 0..600 matches the default FXRange of 600.
    bottom->setRange(0, 600);
    left->setRange(0, 2000);

    // Count traces draw 2 x 1 pixel rectangles, LTA traces single pixels, without outlines; both without lines.
    for (int n = 0; n < 20; ++n) {
        QCPGraph* g = ScopeGraph->addGraph(bottom, left);
        // Indices 0..9 are named CS0..CS9 and 10..19 are named LT0..LT9. For example, n = 13 gives
        // LT3. The index is also the trace number in FTraces, so slot k's count is series k and
        // its LTA is series k + 10.
        g->setName(QStringLiteral("%1%2").arg(n < 10 ? QStringLiteral("CS") : QStringLiteral("LT")).arg(n % 10));
        g->setLineStyle(QCPGraph::lsNone);
        g->setAdaptiveSampling(true);
        FSeries[static_cast<std::size_t>(n)] = g;
    }
}

// ---- Traces ----

void TScopeForm::AddXY(int SeriesNr, std::int64_t X, int Y)
{
    // The int64 X becomes a double. It stays exact up to 2^53, far beyond any reachable sample
    // count.
    FTraces.AddXY(SeriesNr, static_cast<double>(X), Y);
}

// All points of one frame are stored at the same FXPos. The X position advances only afterwards,
// and only if the result asks for it.
void TScopeForm::Feed(const ScopeFeedResult& Result)
{
    // The isActive checks matter because calling start on a running QTimer restarts it. Without
    // them, frames arriving faster than 100 ms would keep postponing the tick.
    if (Result.UpdateTimer == ScopeFeedResult::Timer::On && !UpdateTimer->isActive())
        UpdateTimer->start();
    else if (Result.UpdateTimer == ScopeFeedResult::Timer::Off && UpdateTimer->isActive())
        UpdateTimer->stop();
    if (Result.RaiseFillLevel)
        FTraces.RaiseFillLevel();
    for (int i = 0; i < Result.PointCount; ++i) {
        const ScopeFeedResult::Point& p = Result.Points[static_cast<std::size_t>(i)];
        AddXY(p.Trace, FXPos, p.Y);
    }
    if (Result.AdvanceXPos)
        ++FXPos;
}

void TScopeForm::SetSlotChannel(int Slot, bool Used, int Tx, int Rx)
{
    // A slot outside 0..9 is ignored, so indexing the ten-element arrays cannot go out of bounds.
    if (Slot < 0 || Slot >= 10)
        return;
    const auto k = static_cast<std::size_t>(Slot);
    const std::pair<int, int> channel{Tx, Rx};
    // The points of the channel a slot held would otherwise stand under the name of the next one.
    if (FSlotUsed[k] && (!Used || FSlotChannel[k] != channel)) {
        FTraces.EmptyTrace(Slot);
        FTraces.EmptyTrace(Slot + 10);
        // The hand-over and replot happen at once rather than waiting for a tick, because the
        // update timer may be stopped.
        if (isVisible()) {
            HandOverTraces();
            Replot();
        }
    }
    // The old channel is kept when Used is false. For example, if slot 2 loses channel (1,3) and
    // later gets it back, its traces were already emptied when the channel left, and FSlotUsed
    // being false skips a second emptying.
    FSlotUsed[k] = Used;
    if (Used)
        FSlotChannel[k] = channel;
    QCheckBox* lta = FLTAChs[k];
    // Acting only on a change of enabled state means a repeated call with the same Used value
    // cannot overwrite the remembered tick with the forced false.
    if (!Used && lta->isEnabled()) {
        FEnLTAChs[k] = lta->isChecked();
        lta->setEnabled(false);
        lta->setChecked(false);
    } else if (Used && !lta->isEnabled()) {
        lta->setChecked(FEnLTAChs[k]);
        lta->setEnabled(true);
    }
}

// Copies one store trace into its series: the container is cleared, reused or resized, then filled
// run by run in store order.
void TScopeForm::AssignSeriesData(QCPGraph* Series, int Trace)
{
    const int count = FTraces.PointCount(Trace);
    QSharedPointer<QCPGraphDataContainer> data = Series->data();
    if (count == 0) {
        data->clear();
        return;
    }
    // Written in place when the count is unchanged, so a full trace costs no allocation per tick.
    if (data->size() != count) {
        QVector<QCPGraphData> points(count);
        // The container is marked as sorted here; the check below sorts it only if the copied X
        // values turn out not to be in order.
        data->set(points, true);
    }
    bool sorted = true;
    double previous = -std::numeric_limits<double>::infinity();
    auto out = data->begin();
    for (const ScopeTraceStore::Run& run : FTraces.Points(Trace)) {
        for (int i = 0; i < run.Count; ++i, ++out) {
            out->key = run.X[i];
            out->value = run.Y[i];
            // Equal X values still count as sorted; only a decrease triggers the sort.
            sorted = sorted && run.X[i] >= previous;
            previous = run.X[i];
        }
    }
    // Slots a trace missed hold X 0 among later samples; the chart wants its points in X order.
    if (!sorted)
        data->sort();
}

// A series whose trace reports no change since the last hand-over is left untouched.
void TScopeForm::HandOverTraces()
{
    for (int n = 0; n < ScopeTraceStore::kTraces; ++n)
        if (FTraces.TakeDirty(n))
            AssignSeriesData(FSeries[static_cast<std::size_t>(n)], n);
}

void TScopeForm::Replot()
{
    // A hidden window's chart is brought up to date when it shows.
    if (isVisible())
        ScopeGraph->replot(QCustomPlot::rpQueuedReplot);
}

void TScopeForm::UpdateTimerTimer(QObject*)
{
    // Nothing happens while the main window is missing, not streaming, or FNoUpdate is set.
    // FPrevXPos is then left as it was.
    if (ZRC774MainForm == nullptr || !ZRC774MainForm->IsStreaming() || FNoUpdate)
        return;
    if (!InfoLabel->isHidden())
        InfoLabel->hide();
    // Only the traces that changed since the last tick.
    if (isVisible())
        HandOverTraces();
    // The time axis scrolls on once the newest point passes its right edge.
    QCPAxis* bottom = ScopeGraph->xAxis;
    // Example: the range is 0..600, FPrevXPos is 598 and FXPos is 603. The range moves by 5 to
    // 5..605, so the newest X is back inside.
    if (static_cast<double>(FXPos) > bottom->range().upper) {
        bottom->moveRange(static_cast<double>(FXPos - FPrevXPos));
        Replot();
        // The read-out is refreshed because the data moves under a cursor that stays still.
        if (XCoordCheck->isChecked() && isVisible())
            ShowCoordinates(ScopeGraph->mapFromGlobal(QCursor::pos()));
    } else {
        Replot();
    }
    // Updated on every streaming tick, so the next scroll shifts by exactly the samples added
    // since this one.
    FPrevXPos = FXPos;
}

// ---- Axes ----

void TScopeForm::UpdateScopeAxisWindow()
{
    // The window's bounds come from ScopeAxisWindow, given the range width, the current right edge
    // and the next sample's X.
    const ScopeXWindow w = ScopeAxisWindow(FXRange, ScopeGraph->xAxis->range().upper, FXPos);
    ScopeGraph->xAxis->setRange(w.Min, w.Max);
    Replot();
}

void TScopeForm::SetLeftAxis(int Minimum, int Maximum)
{
    // An undo of an earlier zoom would bring back the other view's range, not the one the boxes show.
    ScopeGraph->DiscardZoom();
    ScopeGraph->yAxis->setRange(Minimum, Maximum);
    MinEdit->setText(QString::number(Minimum));
    MaxEdit->setText(QString::number(Maximum));
    Replot();
}

void TScopeForm::RefuseAxisEntry(QLineEdit* Edit, const QString& Text, double Value)
{
    dialogService().messageBox(this, DialogService::Kind::Error, QStringLiteral("Error"), Text, DialogService::Ok);
    Edit->setText(AxisValueText(Value));
}

void TScopeForm::SetMaxButtonClick(QObject*)
{
    // The range is read before parsing so a refused entry can put back the limit in force.
    const QCPRange range = ScopeGraph->yAxis->range();
    const std::optional<int> v = textToInt(MaxEdit->text());
    if (!v) {
        RefuseAxisEntry(MaxEdit, QStringLiteral("Invalid value entered! (no decimal values allowed)"), range.upper);
        return;
    }
    // An equal value is refused as well. With a lower limit of 0, typing 0 brings the error box.
    if (*v <= range.lower) {
        RefuseAxisEntry(MaxEdit, QStringLiteral("Maximum value must be larger than the minimum value!"), range.upper);
        return;
    }
    // Only the upper limit changes; the lower one stays as it is.
    ScopeGraph->yAxis->setRangeUpper(*v);
    Replot();
}

void TScopeForm::SetMinButtonClick(QObject*)
{
    const QCPRange range = ScopeGraph->yAxis->range();
    const std::optional<int> v = textToInt(MinEdit->text());
    if (!v) {
        RefuseAxisEntry(MinEdit, QStringLiteral("Invalid value entered! (no decimal values allowed)"), range.lower);
        return;
    }
    if (*v >= range.upper) {
        RefuseAxisEntry(MinEdit, QStringLiteral("Minimum value must be smaller than the maximum value!"), range.lower);
        return;
    }
    ScopeGraph->yAxis->setRangeLower(*v);
    Replot();
}

void TScopeForm::YIncButtonClick(QObject*)
{
    const int v = YIncSpin->value();
    // A typed value outside 1..1000 is refused: the box goes back to the step in force.
    if (v < 1 || v > 1000) {
        YIncSpin->setText(AxisValueText(FYInc));
        return;
    }
    // FYInc is kept so a later refused entry can restore the box. The ticker may still choose a
    // multiple of this step.
    FYInc = v;
    FYTicker->setTickStep(v);
    Replot();
}

void TScopeForm::SetXRangeButtonClick(QObject*)
{
    const int v = XRangeSpin->value();
    // Widths outside 100..1500 put back the width in force; an accepted width redraws the X window
    // at once.
    if (v < 100 || v > 1500) {
        XRangeSpin->setText(QString::number(FXRange));
        return;
    }
    FXRange = v;
    UpdateScopeAxisWindow();
}

// ---- Zoom ----

void TScopeForm::ScopeGraphZoom(QObject*)
{
    // While streaming, the zoom's X range is replaced at once by the scrolling window, so only the
    // Y part of the zoom stays.
    if (ZRC774MainForm != nullptr && ZRC774MainForm->IsStreaming())
        UpdateScopeAxisWindow();
    else
        FZoomed = true;
}

void TScopeForm::ScopeGraphUndoZoom(QObject*)
{
    if (ZRC774MainForm != nullptr && ZRC774MainForm->IsStreaming()) {
        UpdateScopeAxisWindow();
        return;
    }
    if (FZoomed) {
        FZoomed = false;
        // Returns to the left edge saved at mouse-up. For example, FZoomX 200 and FXRange 600 give
        // 200..800.
        ScopeGraph->xAxis->setRange(FZoomX, FZoomX + FXRange);
        Replot();
    }
}

void TScopeForm::ResetScopeButtonClick(QObject*)
{
    ScopeGraph->UndoZoom();
    // When not streaming, the X window is recomputed after the undo.
    if (ZRC774MainForm == nullptr || !ZRC774MainForm->IsStreaming())
        UpdateScopeAxisWindow();
}

// ---- Cursor read-out ----

void TScopeForm::ShowCoordinates(const QPoint& ChartPos)
{
    const double x = ScopeGraph->xAxis->pixelToCoord(ChartPos.x());
    const double y = ScopeGraph->yAxis->pixelToCoord(ChartPos.y());
    const QString text = CoordinatesText(x, y, XCoordCheck->isChecked(), YCoordCheck->isChecked());
    // The label is changed and resized only when its text differs, which avoids a relayout on
    // every mouse move.
    if (CoordinatesLabel->text() != text) {
        CoordinatesLabel->setText(text);
        CoordinatesLabel->adjustSize();
    }
}

void TScopeForm::ScopeGraphMouseMove(QMouseEvent* Event)
{
    if (!XCoordCheck->isChecked() && !YCoordCheck->isChecked())
        return;
    const QPoint pos = Event->position().toPoint();
    // The label sits 20 pixels right of the cursor and 4 pixels above it.
    CoordinatesLabel->move(pos.x() + 20, pos.y() - 4);
    ShowCoordinates(pos);
}

void TScopeForm::ScopeGraphMouseEnter()
{
    if (XCoordCheck->isChecked() || YCoordCheck->isChecked())
        CoordinatesLabel->show();
}

void TScopeForm::ScopeGraphMouseLeave()
{
    CoordinatesLabel->hide();
}

void TScopeForm::ScopeGraphMouseDown(QMouseEvent* Event)
{
    // The label is hidden during a right-button drag; the mouse-up handler shows it again if a
    // coordinate box is ticked.
    if (Event->button() == Qt::RightButton)
        CoordinatesLabel->hide();
}

void TScopeForm::ScopeGraphMouseUp(QMouseEvent* Event)
{
    // The left edge is recorded only while not zoomed. Nested zooms therefore all undo to the edge
    // of the view that came before the first zoom.
    if (Event->button() == Qt::LeftButton && !FZoomed)
        FZoomX = ScopeGraph->xAxis->range().lower;
    if (XCoordCheck->isChecked() || YCoordCheck->isChecked())
        CoordinatesLabel->show();
}

void TScopeForm::XCoordCheckClick(QObject*)
{
    const bool any = XCoordCheck->isChecked() || YCoordCheck->isChecked();
    if (any && CoordinatesLabel->isHidden()) {
        CoordinatesLabel->move(-500, CoordinatesLabel->y()); // the next mouse move places it
        CoordinatesLabel->show();
    } else if (!any && !CoordinatesLabel->isHidden()) {
        CoordinatesLabel->hide();
    }
}

// ---- Events ----

void TScopeForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // FormActivate runs when the window gains activation, never when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}

void TScopeForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, such as restoring from minimised, skip FormShow; only shows started by
    // the application run it.
    if (!event->spontaneous())
        FormShow(this);
}

void TScopeForm::closeEvent(QCloseEvent* event)
{
    // FormClose runs before the base handler accepts the close.
    FormClose(this);
    QWidget::closeEvent(event);
}

void TScopeForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize(this);
    // The tick counts follow the chart's size (less the room of the axes' labels).
    FXTicker->setTickCount(AxisTickCount(ScopeGraph->width() - 50, kXPixelsPerLabel));
    FYTicker->setTickCount(AxisTickCount(ScopeGraph->height() - 30, kYPixelsPerLabel));
}
