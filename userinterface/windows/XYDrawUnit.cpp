// The XY drawing window: creation, options, snap filter controls, information panels, placement.
#include "windows/XYDrawUnit.h"

#include "MainUnit.h"
#include "platform/ImageResources.h"

#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>

TXYDrawForm* XYDrawForm = nullptr;

namespace {

QIcon ArrowIcon(const char* name)
{
    // Loads the named PNG resource and wraps it as a button icon.
    return QIcon(QPixmap::fromImage(LoadPngResource(QString::fromLatin1(name))));
}

// The picture of an indicator code: touches 1 to 5, then hover; none otherwise.
QImage IndicatorPicture(std::uint8_t code)
{
    // Without a main window every code gets an empty picture.
    if (ZRC774MainForm == nullptr)
        return {};
    const TZRC774MainForm& m = *ZRC774MainForm;
    switch (code) {
    case 0: return m.FDrawBluePNG;
    case 1: return m.FDrawRedPNG;
    case 2: return m.FDrawGreenPNG;
    case 3: return m.FDrawBlackPNG;
    case 4: return m.FDrawOrangePNG;
    case XYInfoPanels::kHoverIndicator: return m.FDrawHoverPNG;
    default: return {};
    }
}

void SetTextIfChanged(QLabel* label, const QString& text)
{
    // Skips setText when the text is the same, which avoids an extra repaint.
    if (label->text() != text)
        label->setText(text);
}

} // namespace

TXYDrawForm::TXYDrawForm()
    : QWidget(nullptr)
{
    setupUi(this);
    setMinimumSize(200, 200);

    // These arrays are indexed by panel slot; the last entry of each is left null.
    Images = {Image1, Image2, Image3, Image4, Image5, nullptr};
    XLabel = {Label5, Label6, Label7, Label8, Label9, nullptr};
    YLabel = {Label10, Label11, Label12, Label13, Label14, nullptr};
    StrLabel = {Label15, Label16, Label17, Label18, Label19, nullptr};
    IDLabel = {Label20, Label21, Label22, Label23, Label24, nullptr};
    // Value labels of a fixed size: a new number then repaints the label alone, without a new layout.
    const QSize valueSize(fontMetrics().horizontalAdvance(QStringLiteral("000000")), fontMetrics().height());
    for (const auto* column : {&XLabel, &YLabel, &StrLabel, &IDLabel})
        for (int s = 0; s < XYInfoPanels::kPanels; ++s)
            (*column)[static_cast<std::size_t>(s)]->setFixedSize(valueSize);
    for (int s = 0; s < XYInfoPanels::kPanels; ++s) {
        ImageView* image = Images[static_cast<std::size_t>(s)];
        // A panel coming and going must not move the drawing area (a resize clears the drawing).
        QSizePolicy policy = image->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        image->setSizePolicy(policy);
        image->hide();
    }
    // The five columns stay beside their row labels; the room to the right is left empty.
    InfoPanelLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0,
                             XYInfoPanels::kPanels + 1);
    // Fixes the information panel's height at its size hint, taken while every indicator image is
    // hidden.
    InfoPanel->setFixedHeight(InfoPanel->sizeHint().height());
    SpeedButton1->setIcon(ArrowIcon("Arrow_Right"));
    CMTButton->setIcon(ArrowIcon("Arrow_Down"));

    ClearStrengthTimer = new QTimer(this);
    ClearStrengthTimer->setInterval(1000);
    connect(ClearStrengthTimer, &QTimer::timeout, this, [this] { ClearStrengthTimerTimer(ClearStrengthTimer); });
    // Each lambda passes its control as Sender, matching the handlers' signatures.
    connect(DisplayRadio, &RadioGroup::itemIndexChanged, this, [this] { DisplayRadioClick(DisplayRadio); });
    connect(XYDrawImage, &ImageView::clicked, this, [this] { XYDrawImageClick(XYDrawImage); });
    connect(ClearButton, &QPushButton::clicked, this, [this] { ClearButtonClick(ClearButton); });
    connect(SnapSupEnCheck, &QCheckBox::toggled, this, [this] { SnapSupEnCheckClick(SnapSupEnCheck); });
    // valueTextChanged also fires while the user is typing, so the handlers ignore an empty text.
    connect(PreSnapSpin, &TextSpinEdit::valueTextChanged, this, [this] { PreSnapSpinChange(PreSnapSpin); });
    connect(PostSnapSpin, &TextSpinEdit::valueTextChanged, this, [this] { PostSnapSpinChange(PostSnapSpin); });
    // Leaving a spin brings its text back into its range, which counts as a change again.
    for (TextSpinEdit* spin : {PreSnapSpin, PostSnapSpin})
        connect(spin, &QAbstractSpinBox::editingFinished, spin, [spin] { spin->setValue(spin->value()); });
    connect(CMTButton, &QToolButton::clicked, this, [this] { CMTButtonClick(CMTButton); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });
    // Index 0 is Indicators in Options' mapping. The connection above is already in place, so any
    // change signal this emits reaches DisplayRadioClick.
    DisplayRadio->setItemIndex(0);
    // Resizes of the drawing image arrive through eventFilter, which calls Panel1Resize.
    XYDrawImage->installEventFilter(this);
    CentreOnScreen(this);
}

TXYDrawForm::~TXYDrawForm()
{
    FormDestroy(this);
}

void TXYDrawForm::FormCreate(QObject*)
{
    // Resets the panel state: no clear pending, and every slot set to no indicator with ID 0 and
    // no active touches.
    Panels.DoClear = false;
    // The layouts give the drawing area its size now, so the bitmap has it before the first show (a hidden
    // window's inner layouts would wait for the show).
    layout()->activate();
    for (QWidget* child : findChildren<QWidget*>())
        if (child->layout() != nullptr)
            child->layout()->activate();
    if (ZRC774MainForm != nullptr) {
        // The bitmap is resized before the image is pointed at it, so the view shows it at the
        // drawing area's size.
        ZRC774MainForm->XYDraw.Resize(ZRC774MainForm->XYDrawBitmap, XYDrawImage->size());
        XYDrawImage->showImage(&ZRC774MainForm->XYDrawBitmap);
    }
    for (int s = 0; s < XYInfoPanels::kPanels; ++s) {
        Panels.Indicators[static_cast<std::size_t>(s)] = XYInfoPanels::kNoIndicator;
        Panels.IDs[static_cast<std::size_t>(s)] = 0;
    }
    Panels.ActiveCount = 0;
}

void TXYDrawForm::FormActivate(QObject*)
{
    FPlacement.Activate(this);
}

void TXYDrawForm::FormShow(QObject*)
{
    // Applies, once, the position recorded by the last FormClose.
    if (FRunLTApply) {
        MoveFrameTo(this, QPoint(FRunLeft, FRunTop));
        FRunLTApply = false;
    }
}

void TXYDrawForm::FormClose(QObject*)
{
    FRunLeft = frameGeometry().x();
    FRunTop = frameGeometry().y();
    FRunLTApply = true;
    // Stops the main window's XY drawing while this window is closed.
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->FDoXYDraw = false;
    // Calling the timer handler directly stops a pending timer and resets the strength at once.
    ClearStrengthTimerTimer(this);
}

void TXYDrawForm::FormDestroy(QObject*)
{
    FPlacement.Destroy(this);
}

void TXYDrawForm::Panel1Resize(QObject*)
{
    if (ZRC774MainForm == nullptr)
        return;
    TZRC774MainForm& main = *ZRC774MainForm;
    // Drawing rests while the bitmap changes, and afterwards is as it was: a resize of the closed window
    // must not start it.
    const bool drawing = main.FDoXYDraw;
    main.FDoXYDraw = false;
    main.XYDraw.Resize(main.XYDrawBitmap, XYDrawImage->size());
    XYDrawImage->showImage(&main.XYDrawBitmap);
    main.FDoXYDraw = drawing;
}

void TXYDrawForm::DisplayRadioClick(QObject*)
{
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->XYDraw.FClearPlotXY = true;
    // Every mode change asks the main window to clear the plot. Clear is disabled in Indicators
    // mode.
    ClearButton->setEnabled(DisplayRadio->itemIndex() != static_cast<int>(XYDrawMode::Indicators));
}

void TXYDrawForm::XYDrawImageClick(QObject*)
{
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->XYDraw.FClearPlotXY = true;
}

void TXYDrawForm::ClearButtonClick(QObject*)
{
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->XYDraw.FClearPlotXY = true;
}

void TXYDrawForm::SnapSupEnCheckClick(QObject*)
{
    // Mouse control's gestures read the filter's history, so it stays on while mouse control is.
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->SnapFilter.SetActive(SnapSupEnCheck->isChecked() || ZRC774MainForm->MouseCtrl());
}

void TXYDrawForm::PreSnapSpinChange(QObject*)
{
    // An empty text means the user is mid-edit; the filter keeps its setting until a number is
    // entered.
    if (ZRC774MainForm != nullptr && !PreSnapSpin->text().isEmpty())
        ZRC774MainForm->SnapFilter.SetPreSnap(PreSnapSpin->value());
}

void TXYDrawForm::PostSnapSpinChange(QObject*)
{
    if (ZRC774MainForm != nullptr && !PostSnapSpin->text().isEmpty())
        ZRC774MainForm->SnapFilter.SetAfterSnap(PostSnapSpin->value());
}

void TXYDrawForm::ClearStrengthTimerTimer(QObject*)
{
    // Stopping on the first timeout makes each start of the timer fire only once.
    ClearStrengthTimer->stop();
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->XYDraw.ResetStrength();
}

void TXYDrawForm::CMTButtonClick(QObject*)
{
    // isVisibleTo(this) reads the panel's own state, so the toggle also works while the window is
    // hidden. A hidden panel shows Arrow_Up.
    const bool hide = InfoPanel->isVisibleTo(this);
    InfoPanel->setVisible(!hide);
    CMTButton->setIcon(ArrowIcon(hide ? "Arrow_Up" : "Arrow_Down"));
}

void TXYDrawForm::SpeedButton1Click(QObject*)
{
    // A hidden settings panel shows Arrow_Left, a shown one Arrow_Right.
    const bool hide = SettingsPanel->isVisibleTo(this);
    SettingsPanel->setVisible(!hide);
    SpeedButton1->setIcon(ArrowIcon(hide ? "Arrow_Left" : "Arrow_Right"));
}

XYDrawOptions TXYDrawForm::Options() const
{
    XYDrawOptions o;
    const int mode = DisplayRadio->itemIndex();
    // 1 maps to PlotXY and 2 to LineDraw. Any other index, including 0 or −1 when nothing is
    // selected, maps to Indicators.
    o.Mode = mode == 1 ? XYDrawMode::PlotXY : mode == 2 ? XYDrawMode::LineDraw : XYDrawMode::Indicators;
    o.FlipX = FlipXCheckBox->isChecked();
    o.FlipY = FlipYCheckBox->isChecked();
    o.SwopXY = SwopXYCheckBox->isChecked();
    o.Strength = StrengthCheck->isChecked();
    return o;
}

void TXYDrawForm::ShowPanels()
{
    // After the first call, the method returns at once unless the producer set Changed. The first
    // call updates every control whatever the stored state.
    if (!Panels.Changed && FPanelsShownOnce)
        return;
    Panels.Changed = false;
    for (int s = 0; s < XYInfoPanels::kPanels; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const XYInfoPanels::Slot& want = Panels.Slots[i];
        XYInfoPanels::Slot& shown = FShownPanels.Slots[i];
        // Each slot is compared with FShownPanels, so only the parts that differ are touched. For
        // example, X going from 120 to 121 updates XLabel alone. Slots without texts show empty
        // labels.
        if (!FPanelsShownOnce || Panels.Indicators[i] != FShownPanels.Indicators[i]) {
            Images[i]->setPicture(IndicatorPicture(Panels.Indicators[i]));
            FShownPanels.Indicators[i] = Panels.Indicators[i];
        }
        if (!FPanelsShownOnce || want.Shown != shown.Shown)
            Images[i]->setVisible(want.Shown);
        if (!FPanelsShownOnce || want.HasTexts != shown.HasTexts || want.X != shown.X)
            SetTextIfChanged(XLabel[i], want.HasTexts ? QString::number(want.X) : QString());
        if (!FPanelsShownOnce || want.HasTexts != shown.HasTexts || want.Y != shown.Y)
            SetTextIfChanged(YLabel[i], want.HasTexts ? QString::number(want.Y) : QString());
        if (!FPanelsShownOnce || want.HasTexts != shown.HasTexts || want.TS != shown.TS)
            SetTextIfChanged(StrLabel[i], want.HasTexts ? QString::number(want.TS) : QString());
        if (!FPanelsShownOnce || want.HasTexts != shown.HasTexts || want.ID != shown.ID)
            SetTextIfChanged(IDLabel[i], want.HasTexts ? QString::number(want.ID) : QString());
        // Copies the whole slot, so the next call compares against what is now on screen.
        shown = want;
    }
    FPanelsShownOnce = true;
}

void TXYDrawForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}

void TXYDrawForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shows from the window system, such as restoring from minimised, are skipped, so the saved
    // position is applied only on the program's own show.
    if (!event->spontaneous())
        FormShow(this);
}

void TXYDrawForm::closeEvent(QCloseEvent* event)
{
    FormClose(this);
    // Closing is never refused; the close goes through FormClose first.
    event->accept();
}

bool TXYDrawForm::eventFilter(QObject* watched, QEvent* event)
{
    // The drawing image fills the drawing panel: its size is the panel's.
    if (watched == XYDrawImage && event->type() == QEvent::Resize)
        Panel1Resize(Panel1);
    // The event always passes on, so the image still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
