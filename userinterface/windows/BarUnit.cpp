// The bar graph window: chart, columns of numbers, timers, "Set Max", placement.
#include "windows/BarUnit.h"

#include "StreamSetupUnit.h"
#include "devicelink/KelvraDesktop.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>

#include <cmath>
#include <limits>

// The single instance; nullptr until it is created.
TBarForm* BarForm = nullptr;

namespace {

constexpr int kChartLeft = 62;    // room for the row captions
constexpr int kRowsHeight = 122;  // the rows of boxes, names and numbers, and "Set Max" below the chart
// The object names of the nine separators between the ten columns, in order; BuildColumns indexes
// this by FSeparators' size.
const char* const kSeparatorNames[9] = {"Shape1", "Shape2", "Shape3", "Shape4", "Shape5",
                                        "Shape6", "Shape7", "Shape19", "Shape20"};

} // namespace

TBarForm::TBarForm()
    : QWidget(nullptr)
{
    setupUi(this);
    setMinimumSize(690, 426);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBGR(0xB9B9B9));
    setPalette(p);
    setAutoFillBackground(true);
    QPalette panel = BarPanel->palette();
    panel.setColor(QPalette::Window, ColorFromBGR(0xF0F0F0));
    BarPanel->setPalette(panel);
    BarPanel->setAutoFillBackground(true);
    QPalette info = InfoLabel->palette();
    info.setColor(QPalette::WindowText, Qt::red);
    InfoLabel->setPalette(info);
    SetUpChart();
    BuildColumns();
    // The widgets are laid out now, before the window first shows.
    layout()->activate();

    BarTimer = new QTimer(this);
    // At 25 ms the bars and numbers are redrawn at most forty times a second.
    BarTimer->setInterval(25);
    connect(BarTimer, &QTimer::timeout, this, [this] { BarTimerTimer(BarTimer); });
    ReposTimer = new QTimer(this);
    // FormResize starts this timer and its first tick stops it, so a run of resizes lays out the
    // columns once.
    ReposTimer->setInterval(10);
    connect(ReposTimer, &QTimer::timeout, this, [this] { ReposTimerTimer(ReposTimer); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    // Enter in the spin edit does what the Set Max button does.
    connect(SpinEdit1, &TextSpinEdit::returnPressed, this, [this] { SpinEdit1KeyUp(SpinEdit1); });
    CentreOnScreen(this);
}

TBarForm::~TBarForm()
{
    // Stops the bar timer and hands the placement over through FormDestroy.
    FormDestroy(this);
}

void TBarForm::SetUpChart()
{
    BarGraph->setBackground(ColorFromBGR(0xF0F0F0));
    BarGraph->axisRect()->setBackground(ColorFromBGR(0xF0F0F0));
    BarGraph->setInteraction(QCP::iRangeDrag, true);
    // Only the value axis can be dragged; the bottom axis keeps all ten columns in view.
    BarGraph->axisRect()->setRangeDrag(Qt::Vertical);
    BarGraph->setNotAntialiasedElements(QCP::aeAll);

    QCPAxis* bottom = BarGraph->xAxis;
    // Keys 0 to 9 with half a unit spare at each side, so the outer bars are not cut off.
    bottom->setRange(-0.5, 9.5);
    bottom->setTicks(false);
    bottom->setTickLabels(false);
    bottom->grid()->setVisible(false);
    QCPAxis* left = BarGraph->yAxis;
    auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
    ticker->setTickStep(100);
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    ticker->setTickCount(10);
    // The axis owns the ticker through the shared pointer; the raw pointer lets SetLeftAxis change
    // the step later. With multiples allowed and about ten ticks wanted, a 0 to 2000 range may
    // raise the step of 100 to a multiple such as 200.
    FLeftTicker = ticker.data();
    left->setTicker(ticker);
    left->setNumberFormat(QStringLiteral("f"));
    left->setNumberPrecision(0);
    left->setSubTicks(false);
    left->setRange(0, 2000);
    left->setPadding(30 - left->tickLabelPadding());

    Series1 = new QCPBars(bottom, left);
    Series1->setName(QStringLiteral("CS"));
    Series2 = new QCPBars(bottom, left);
    Series2->setName(QStringLiteral("LTA"));
    // Both series are 0.36 of a key wide; the group sets each pair 2 pixels apart, CS on the left
    // and LTA on the right.
    for (auto [series, bgr] : {std::pair{Series1, 0xD76B00u}, std::pair{Series2, 0x804000u}}) {
        series->setWidth(0.36);
        series->setPen(Qt::NoPen);
        series->setBrush(ColorFromBGR(bgr));
    }
    auto* group = new QCPBarsGroup(BarGraph);
    group->setSpacingType(QCPBarsGroup::stAbsolute);
    group->setSpacing(2);
    group->append(Series1);
    group->append(Series2);
}

void TBarForm::BuildColumns()
{
    QFont small = font();
    small.setPixelSize(11);
    const auto label = [this, small](const QString& name, const QString& text, const QString& hint) {
        auto* l = new QLabel(text, BarPanel);
        l->setFont(small);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignCenter);
        l->setToolTip(hint);
        return l;
    };
    // Each channel 0 to 9 gets a check box, a name and CS, LTA and delta numbers; every box starts
    // ticked and every number reads N/A.
    for (int k = 0; k < 10; ++k) {
        const auto i = static_cast<std::size_t>(k);
        auto* check = new QCheckBox(BarPanel);
        check->setObjectName(QStringLiteral("CH%1Check").arg(k));
        check->setChecked(true);
        CHChecks[i] = check;
        CHLabel[i] = label(QStringLiteral("CH%1Label").arg(k), QStringLiteral("Tx14 Rx9"), {});
        CSLbl[i] = label(QStringLiteral("CS%1Lbl").arg(k), QStringLiteral("N/A"), QStringLiteral("Sampled value"));
        LTALbl[i] = label(QStringLiteral("LTA%1Lbl").arg(k), QStringLiteral("N/A"), QStringLiteral("Long Term Average"));
        DTLbl[i] = label(QStringLiteral("DT%1Lbl").arg(k), QStringLiteral("N/A"), {});
    }
    for (std::size_t s = 0; s < FSeparators.size(); ++s) {
        auto* line = new QFrame(BarPanel);
        line->setObjectName(QString::fromLatin1(kSeparatorNames[s]));
        QPalette p = line->palette();
        p.setColor(QPalette::Window, QColor(160, 160, 160));
        line->setPalette(p);
        line->setAutoFillBackground(true);
        FSeparators[s] = line;
    }
}

// ---- Lifecycle ----

void TBarForm::FormCreate(QObject*)
{
}

void TBarForm::FormActivate(QObject*)
{
    FPlacement.Activate(this);
    if (StreamSetupForm != nullptr) {
        // The info label shows when neither the CS nor the LTA stream is active, and is touched
        // only when that changes.
        const bool none = !StreamSetupForm->CSActive() && !StreamSetupForm->LTAActive();
        if (InfoLabel->isHidden() == none)
            InfoLabel->setVisible(none);
    }
}

void TBarForm::FormShow(QObject*)
{
    FClosedPosition.Show(this);
    ApplyLabels();
    // The timer runs only while the window shows: bars fed while it was hidden would wait for a frame.
    PushBars();
}

void TBarForm::FormClose(QObject*)
{
    FClosedPosition.Close(this);
}

void TBarForm::FormResize(QObject*)
{
    const int width = BarPanel->width();
    const int height = BarPanel->height();
    const int chartBottom = height - kRowsHeight;
    // The chart fills the panel above the bottom kRowsHeight rows, leaving kChartLeft on the left
    // and 4 on the right: a 680x400 panel gives a chart at (62, 0) of 614x278.
    BarGraph->setGeometry(kChartLeft, 0, width - kChartLeft - 4, chartBottom);
    // The info label is centred on the chart, 60 pixels high.
    InfoLabel->setGeometry((BarGraph->width() - InfoLabel->width()) / 2, (BarGraph->height() - 60) / 2,
                           InfoLabel->width(), 60);
    ChannelsCaption->move(4, chartBottom + 12);
    CountCaption->move(4, chartBottom + 42);
    LTACaption->move(4, chartBottom + 60);
    DeltaCaption->move(4, chartBottom + 78);
    SpinEdit1->move(4, height - 26);
    Button1->move(SpinEdit1->x() + SpinEdit1->width() + 4, height - 26);
    // The columns follow the axis's pixel positions, which are right only after a replot, so their
    // layout is left to ReposTimer.
    if (!ReposTimer->isActive())
        ReposTimer->start();
}

void TBarForm::FormDestroy(QObject*)
{
    BarTimer->stop();
    FPlacement.Destroy(this);
}

// ---- Timers ----

void TBarForm::ReposTimerTimer(QObject*)
{
    ReposTimer->stop();
    // The axes' pixel positions are those of a chart laid out for its current size.
    BarGraph->replot(QCustomPlot::rpImmediateRefresh);
    const int chartBottom = BarGraph->y() + BarGraph->height();
    // The pitch is the pixel distance between adjacent keys, and a column is 2 narrower with at
    // least 20: an axis 600 pixels across 10 units gives pitch 60 and columns 58 wide.
    const double pitch = BarGraph->xAxis->coordToPixel(1) - BarGraph->xAxis->coordToPixel(0);
    const int column = std::max(20, static_cast<int>(pitch) - 2);
    for (int k = 0; k < 10; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Each column stands centred under its pair of bars.
        const int xk = BarGraph->x() + static_cast<int>(std::lrint(BarGraph->xAxis->coordToPixel(k)));
        const QSize box = CHChecks[i]->sizeHint();
        // Each check box is centred on its key, 2 pixels to the right.
        CHChecks[i]->setGeometry(xk - box.width() / 2 + 2, chartBottom + 4, box.width(), box.height());
        CHLabel[i]->setGeometry(xk - column / 2, chartBottom + 22, column, 16);
        CSLbl[i]->setGeometry(xk - column / 2, chartBottom + 42, column, 16);
        LTALbl[i]->setGeometry(xk - column / 2, chartBottom + 60, column, 16);
        DTLbl[i]->setGeometry(xk - column / 2, chartBottom + 78, column, 16);
    }
    // The chip family's name in large pale letters, centred behind the bars: a picture drawn once per size,
    // so that a repaint only copies it.
    const QSize plot = BarGraph->axisRect()->rect().size();
    // The backdrop is redrawn only when the plot's size changes; an invalid size, as before the
    // first layout, skips it.
    if (plot.isValid() && FBackdrop.size() != plot) {
        FBackdrop = QPixmap(plot);
        FBackdrop.fill(ColorFromBGR(0xF0F0F0));
        QPainter painter(&FBackdrop);
        QFont big = font();
        big.setPixelSize(110);
        big.setBold(true);
        painter.setFont(big);
        painter.setPen(QColor(230, 230, 230));
        const QRect picture(QPoint((plot.width() - 483) / 2, (plot.height() - 150) / 2), QSize(483, 150));
        painter.drawText(picture, Qt::AlignCenter, QStringLiteral("ZRC7XX"));
        painter.end();
        // The pixmap is not scaled, which fits because it was made at the plot's exact size.
        BarGraph->axisRect()->setBackground(FBackdrop, false);
        BarGraph->replot(QCustomPlot::rpQueuedReplot);
    }
    // A separator halfway between two columns' boxes.
    const int d = (CHChecks[1]->x() - CHChecks[0]->x()) / 2 + CHChecks[0]->width() / 2 - 1;
    for (std::size_t k = 0; k < FSeparators.size(); ++k)
        FSeparators[k]->setGeometry(CHChecks[k]->x() + d, chartBottom + 4, 1, 90);
}

void TBarForm::BarTimerTimer(QObject*)
{
    ApplyLabels();
    PushBars();
}

void TBarForm::PushBars()
{
    // Without new data since the last push nothing is redrawn, so timer ticks with no feed cost
    // nothing.
    if (!FBarsPending)
        return;
    FBarsPending = false;
    QVector<QCPBarsData> cs(10);
    for (int k = 0; k < 10; ++k)
        cs[k] = QCPBarsData(k, FBarCS[static_cast<std::size_t>(k)]);
    // true tells the container the keys are already sorted.
    Series1->data()->set(cs, true);
    // Without LTA data the LTA bars disappear rather than keep their old heights.
    if (FBarLTAFilled) {
        QVector<QCPBarsData> lta(10);
        for (int k = 0; k < 10; ++k)
            lta[k] = QCPBarsData(k, FBarLTA[static_cast<std::size_t>(k)]);
        Series2->data()->set(lta, true);
    } else {
        Series2->data()->clear();
    }
    BarGraph->replot(QCustomPlot::rpQueuedReplot);
}

// ---- Feeding ----

void TBarForm::SetBars(const ScopeFeedResult& Result)
{
    FBarCS = Result.BarCS;
    FBarLTA = Result.BarLTA;
    FBarLTAFilled = Result.BarLTAFilled;
    // Only stored and marked here; the bars are drawn by the next timer tick or by FormShow.
    FBarsPending = true;
}

void TBarForm::BarsShown()
{
    // The first bars hide the info label.
    if (!InfoLabel->isHidden())
        InfoLabel->hide();
    const bool showing = isVisible();
    // The bar timer runs only while the window is visible.
    if (showing && !BarTimer->isActive())
        BarTimer->start();
    else if (!showing && BarTimer->isActive())
        BarTimer->stop();
}

void TBarForm::ShowLabels(const BarLabelValues& Values)
{
    FLabels = Values;
    FLabelsPending = true;
    // While the chart repaints on its timer the numbers go up with it, not once per frame.
    if (!BarTimer->isActive())
        ApplyLabels();
}

void TBarForm::ApplyLabels()
{
    // Nothing to do when no new numbers came since the last pass.
    if (!FLabelsPending)
        return;
    FLabelsPending = false;
    const std::array<const std::array<std::optional<int>, 10>*, 3> rows = {&FLabels.CS, &FLabels.LTA, &FLabels.Delta};
    const std::array<const std::array<QLabel*, 10>*, 3> labels = {&CSLbl, &LTALbl, &DTLbl};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t k = 0; k < 10; ++k) {
            const std::optional<int>& v = (*rows[row])[k];
            Shown& shown = FShown[row][k];
            // A label is rewritten only when its value differs from the last one shown; Set is
            // false at first, so the first pass writes every label, and a missing value reads N/A.
            if (shown.Set && shown.Value == v)
                continue;
            shown.Set = true;
            shown.Value = v;
            (*labels[row])[k]->setText(v ? QString::number(*v) : QStringLiteral("N/A"));
        }
    }
}

void TBarForm::SetLeftAxis(double Minimum, double Maximum, double Step)
{
    BarGraph->yAxis->setRange(Minimum, Maximum);
    // The ticker may still raise this step to a multiple of it to keep about ten ticks.
    FLeftTicker->setTickStep(Step);
    BarGraph->replot(QCustomPlot::rpQueuedReplot);
}

int TBarForm::BarCount(const QCPBars* Series) const
{
    // The number of bars in the series, 0 once the LTA bars are cleared.
    return Series->data()->size();
}

double TBarForm::BarValue(const QCPBars* Series, int Key) const
{
    // A linear search by key; NaN when the key is not there, as for every LTA key after a clear.
    for (auto it = Series->data()->constBegin(); it != Series->data()->constEnd(); ++it)
        if (it->key == Key)
            return it->value;
    return std::numeric_limits<double>::quiet_NaN();
}

// ---- "Set Max" ----

void TBarForm::Button1Click(QObject*)
{
    const int v = SpinEdit1->value();
    // The new top must lie above the axis's lower bound so the range never inverts: with a lower
    // bound of 0, a value of 0 is ignored, and so is unreadable text when the spin edit's minimum
    // is 0.
    if (v <= BarGraph->yAxis->range().lower)
        return;
    BarGraph->yAxis->setRangeUpper(v);
    BarGraph->replot(QCustomPlot::rpQueuedReplot);
}

void TBarForm::SpinEdit1KeyUp(QObject*)
{
    Button1Click(SpinEdit1);
}

// ---- Events ----

void TBarForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Reacts only when this window becomes active, not when it loses activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}

void TBarForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show made by code runs FormShow.
    if (!event->spontaneous())
        FormShow(this);
}

void TBarForm::closeEvent(QCloseEvent* event)
{
    // The position is recorded before the base class closes the window.
    FormClose(this);
    QWidget::closeEvent(event);
}

void TBarForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The panel has its new size by now, which FormResize lays out from.
    FormResize(this);
}
