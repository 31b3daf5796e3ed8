// The scope window's side panel (trace boxes, "All" boxes, colours, sizing), lifecycle and saved settings.
#include "windows/ScopeUnit.h"

#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "ScopeAxis.h"
#include "devicelink/KelvraDesktop.h"
#include "platform/DialogService.h"
#include "platform/ImageResources.h"
#include "widgets/ColorShape.h"
#include "widgets/ImageView.h"

#include <QCheckBox>
#include <QTimer>
#include <QVariantAnimation>

namespace {

// Every setting of this window is read from and written to this one ini section.
const QString kSection = QStringLiteral("ScopeForm");

// The slots' colours ($BBGGRR): blue, red, green, lime, purple, grey, aqua, black, orange, teal.
constexpr std::array<std::uint32_t, 10> kDefaultColours = {0xFF0000, 0x0000FF, 0x008000, 0x00FF00, 0x800080,
                                                           0x808080, 0xFFFF00, 0x000000, 0x4080FF, 0x808040};

// Count traces are drawn as 2 x 1 pixel rectangles, LTA traces as single pixels, neither with an outline.
QCPScatterStyle traceStyle(const QColor& colour, bool count)
{
    // The pixmap is filled with the trace colour, so the scatter point has no separate outline
    // colour.
    QPixmap dot(count ? 2 : 1, 1);
    dot.fill(colour);
    return QCPScatterStyle(dot);
}

// The height a category takes in the group: its caption bar alone while collapsed.
int categoryHeight(const CategoryPanel* category)
{
    // A collapsed category counts only its header, and an expanded one counts its maximum height
    // as its full height.
    return category->collapsed() ? category->headerHeight() : category->maximumHeight();
}

} // namespace

void TScopeForm::BuildSidePanel()
{
    // The panel's controls in the small type of the program's side panels.
    QFont small = ScopeCategoryPanel->font();
    // A pixel size, not a point size, keeps the panel's type the same height whatever the screen's
    // DPI.
    small.setPixelSize(11);
    ScopeCategoryPanel->setFont(small);
    QFont bold = small;
    bold.setBold(true);
    // Ten slots are built, each adding one row to the current-value group and one to the LTA
    // group, with every widget kept in arrays indexed by slot k.
    for (int k = 0; k < 10; ++k) {
        const auto i = static_cast<std::size_t>(k);
        auto* shape = new ColorShape(CurValCategory);
        shape->setObjectName(QStringLiteral("ColorShape%1").arg(k));
        auto* count = new QCheckBox(QStringLiteral("CH%1").arg(k), CurValCategory);
        count->setObjectName(QStringLiteral("CH%1CurCheck").arg(k));
        count->setFont(bold);
        // Count boxes start ticked and LTA boxes unticked.
        count->setChecked(true);
        auto* marker = new ImageView(CurValCategory);
        marker->setObjectName(QStringLiteral("CH%1PTShape").arg(k));
        marker->hide();
        CurValGrid->addWidget(shape, k, 0);
        CurValGrid->addWidget(count, k, 1);
        auto* ltaShape = new ColorShape(LTACategory);
        ltaShape->setObjectName(QStringLiteral("LTAColShape%1").arg(k));
        auto* lta = new QCheckBox(QStringLiteral("CH%1").arg(k), LTACategory);
        lta->setObjectName(QStringLiteral("CH%1LTACheck").arg(k));
        LTAGrid->addWidget(ltaShape, k, 0);
        LTAGrid->addWidget(lta, k, 1);
        ColorShapes[i] = shape;
        LTAColShapes[i] = ltaShape;
        FCurChs[i] = count;
        FLTAChs[i] = lta;
        PTShapes[i] = marker;
        // The channel set-up window starts with ten channels: Tx0 Rx0 to Rx9.
        FSlotUsed[i] = true;
        // Slot k maps to Tx 0, Rx k.
        FSlotChannel[i] = {0, k};
        // Both boxes share one handler, which rescans all twenty boxes rather than only the
        // changed one.
        for (QCheckBox* box : {count, lta})
            connect(box, &QCheckBox::toggled, this, [this, box] { CH0CurCheckClick(box); });
        // Clicking either colour shape of slot k opens the colour choice for that slot.
        for (ColorShape* s : {shape, ltaShape})
            s->OnMouseUp = [this](QObject* Sender) { ColorShape0MouseUp(Sender); };
    }
    CurValGrid->setColumnStretch(1, 1);
    LTAGrid->setColumnStretch(1, 1);
    // The partial state is set before the connects below, so the saved-ticks reload it stands for
    // does not run during building.
    for (QCheckBox* all : {CSAllCheck, LTAllCheck})
        all->setCheckState(Qt::PartiallyChecked);
    // stateChanged is used rather than toggled, so the partial state also reaches the handler.
    connect(CSAllCheck, &QCheckBox::stateChanged, this, [this] { CSAllCheckClick(CSAllCheck); });
    connect(LTAllCheck, &QCheckBox::stateChanged, this, [this] { LTAllCheckClick(LTAllCheck); });

    QPalette group = ScopeCategoryPanelContents->palette();
    group.setColor(QPalette::Window, ColorFromBGR(0xCECECE));
    ScopeCategoryPanelContents->setPalette(group);
    ScopeCategoryPanelContents->setAutoFillBackground(true);
    for (CategoryPanel* category : {CurValCategory, LTACategory, SetupCategory}) {
        category->setHeaderColors(Qt::white, ColorFromBGR(0xFFC184), ColorFromBGR(0xA00000));
        // Collapse and expand both recompute the panel's scroll bar and width in the same way.
        category->OnCollapse = [this](QObject* Sender) { CurValCategoryCollapse(Sender); };
        category->OnExpand = [this](QObject* Sender) { CurValCategoryCollapse(Sender); };
    }

    SpeedButton1->setIcon(QIcon(QPixmap::fromImage(LoadPngResource(QStringLiteral("Arrow_Right")))));
    SpeedButton1->setToolTipDuration(8000);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });
    connect(BarGraphButton, &QPushButton::clicked, this, [this] { BarGraphButtonClick(BarGraphButton); });
    // FSlide animates the panel's fixed width over 100 ms, and each animation step sets that
    // width.
    FSlide = new QVariantAnimation(this);
    FSlide->setDuration(100);
    connect(FSlide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { ScopeCategoryPanel->setFixedWidth(v.toInt()); });
}

// ---- Lifecycle ----

void TScopeForm::FormCreate(QObject*)
{
    // The design's maximum width is the open width. FPanelWidth then tracks the current target and
    // is 0 while the panel is folded.
    FCatPanelWidth = ScopeCategoryPanel->maximumWidth();
    FPanelWidth = FCatPanelWidth;
    // Both remembered sets start ticked. SetGroupEnabled restores from them when a group is
    // enabled again.
    FEnCurChs.fill(true);
    FEnLTAChs.fill(true);
    // The colours are reset to the defaults here, so the ten shapes and the twenty series start in
    // the slot colours.
    FScopeColors = kDefaultColours;
    for (std::size_t k = 0; k < 10; ++k) {
        ColorShapes[k]->setBrushColor(ColorFromBGR(FScopeColors[k]));
        LTAColShapes[k]->setBrushColor(ColorFromBGR(FScopeColors[k]));
    }
    ApplyScopeColors();
    if (ZRC774MainForm != nullptr)
        for (int k = 0; k < 10; ++k)
            ZRC774MainForm->LoadImageScope(QStringLiteral("CHNoneScope"), k);
}

void TScopeForm::FormActivate(QObject*)
{
    if (StreamSetupForm != nullptr) {
        // The info label shows exactly when neither counts nor LTA is streamed.
        const bool none = !StreamSetupForm->CSActive() && !StreamSetupForm->LTAActive();
        // The visibility is changed only when it differs.
        if (InfoLabel->isHidden() == none)
            InfoLabel->setVisible(none);
    }
    // ReadScopeSettings is handed to FPlacement as the reader for the saved settings.
    FPlacement.Activate(this, [this](const IniFile& Ini) { return ReadScopeSettings(Ini); });
}

void TScopeForm::FormShow(QObject*)
{
    FClosedPosition.Show(this);
    // What was fed while the window was hidden.
    HandOverTraces();
    Replot();
}

void TScopeForm::FormClose(QObject*)
{
    FClosedPosition.Close(this);
}

void TScopeForm::FormResize(QObject*)
{
    // The window is first fitted to the work area, because the panel size and the info label both
    // depend on the resulting size.
    FitToWorkArea(this);
    CheckGategoryPanelSize();
    PlaceInfoLabel();
}

void TScopeForm::FormDestroy(QObject*)
{
    // The timer stops first, so it cannot fire while the series are being cleared.
    UpdateTimer->stop();
    FNoUpdate = true;
    for (QCPGraph* series : FSeries)
        series->data()->clear();
    // The settings are saved through FPlacement, which calls WriteScopeSettings with the ini file.
    FPlacement.Destroy(this, [this](IniFile& Ini) { WriteScopeSettings(Ini); });
}

void TScopeForm::PlaceInfoLabel()
{
    // The label's width is the graph's width less 20, kept within 100 to 420. For example, a 300
    // px graph gives 280 and a 1000 px graph gives 420. The label is centred and 60 px high.
    const int width = std::max(100, std::min(420, ScopeGraph->width() - 20));
    InfoLabel->setGeometry((ScopeGraph->width() - width) / 2, (ScopeGraph->height() - 60) / 2, width, 60);
}

// ---- Trace boxes ----

void TScopeForm::CH0CurCheckClick(QObject*)
{
    bool anyCount = false;
    bool anyLTA = false;
    // Only enabled boxes update the remembered ticks, so the unticking done by SetGroupEnabled
    // while disabling does not overwrite them.
    for (std::size_t k = 0; k < 10; ++k) {
        if (FLTAChs[k]->isEnabled())
            FEnLTAChs[k] = FLTAChs[k]->isChecked();
        if (FCurChs[k]->isEnabled())
            FEnCurChs[k] = FCurChs[k]->isChecked();
        // The any-flags use every box's ticked state, so disabled, unticked boxes count as off.
        anyCount = anyCount || FCurChs[k]->isChecked();
        anyLTA = anyLTA || FLTAChs[k]->isChecked();
    }
    const bool deltaOnly = ZRC774MainForm != nullptr && ZRC774MainForm->DeltaOnly();
    // In delta-only mode LTA ticks do not count. For example, only LTA boxes ticked with DeltaOnly
    // gives false.
    FActiveChannels = anyCount || (!deltaOnly && anyLTA);
}

void TScopeForm::SetGroupEnabled(bool Enabled, const std::array<QCheckBox*, 10>& Boxes,
                                 std::array<bool, 10>& Remembered, QCheckBox* All)
{
    for (std::size_t k = 0; k < 10; ++k) {
        QCheckBox* box = Boxes[k];
        if (Enabled) {
            // The remembered ticks are restored before the boxes are enabled.
            box->setChecked(Remembered[k]);
            box->setEnabled(true);
        } else if (box->isEnabled()) {
            Remembered[k] = box->isChecked();
            // The box is disabled before it is unticked. The toggled handler then sees it disabled
            // and does not overwrite the tick just remembered.
            box->setEnabled(false);
            box->setChecked(false);
        }
    }
    // The group's All box follows the group's enabled state.
    if (All->isEnabled() != Enabled)
        All->setEnabled(Enabled);
}

void TScopeForm::SetCurCHs(bool Enabled)
{
    SetGroupEnabled(Enabled, FCurChs, FEnCurChs, CSAllCheck);
}

void TScopeForm::SetLTACHs(bool Enabled)
{
    SetGroupEnabled(Enabled, FLTAChs, FEnLTAChs, LTAllCheck);
}

void TScopeForm::AllCheckClick(QCheckBox* All, const std::array<QCheckBox*, 10>& Boxes, const QString& Prefix,
                               const QString& Default)
{
    // Checked or unchecked sets all ten boxes to match. The partial state reloads the ticks saved
    // in the ini file instead.
    switch (All->checkState()) {
    case Qt::Checked:
    case Qt::Unchecked:
        for (QCheckBox* box : Boxes)
            box->setChecked(All->checkState() == Qt::Checked);
        break;
    case Qt::PartiallyChecked: {
        // The ticks saved when the program last ended.
        const QString path = ZRC774MainForm != nullptr ? ZRC774MainForm->IniFilePath : QString();
        // Without the main window the path is empty.
        const IniFile ini(path);
        // An error is reported when the file is not loaded or a key fails to parse; without the
        // main window nothing is reported. ReadSavedTicks stops at the first bad key, leaving the
        // earlier boxes already set.
        if ((!ini.loaded() || !ReadSavedTicks(ini, Prefix, Default, Boxes)) && ZRC774MainForm != nullptr)
            ZRC774MainForm->MessageBox->KvrAddItem(QStringLiteral("Error loading saved settings!"), TKvrItemType::aError);
        break;
    }
    }
}

void TScopeForm::CSAllCheckClick(QObject*)
{
    // Missing count keys read as "-1"; the LTA handler below uses prefix LT and default "0".
    AllCheckClick(CSAllCheck, FCurChs, QStringLiteral("CS"), QStringLiteral("-1"));
}

void TScopeForm::LTAllCheckClick(QObject*)
{
    AllCheckClick(LTAllCheck, FLTAChs, QStringLiteral("LT"), QStringLiteral("0"));
}

// ---- Colours ----

void TScopeForm::ColorShape0MouseUp(QObject* Sender)
{
    // The loop finds the slot whose count or LTA shape was clicked, and a sender that is neither
    // does nothing.
    for (std::size_t k = 0; k < 10; ++k) {
        if (Sender != ColorShapes[k] && Sender != LTAColShapes[k])
            continue;
        const std::optional<QColor> chosen =
            dialogService().chooseColor(this, static_cast<ColorShape*>(Sender)->brushColor());
        // The dialog starts at the clicked shape's colour, and a cancelled choice leaves
        // everything unchanged.
        if (!chosen)
            return;
        // The colour is stored in $BBGGRR form, and both of the slot's shapes are set from it, so
        // they always match.
        FScopeColors[k] = BGRFromColor(*chosen);
        ColorShapes[k]->setBrushColor(ColorFromBGR(FScopeColors[k]));
        LTAColShapes[k]->setBrushColor(ColorFromBGR(FScopeColors[k]));
        ApplyScopeColors();
        return;
    }
}

void TScopeForm::ApplyScopeColors()
{
    // Series 0 to 9 are counts and 10 to 19 are LTA, each in slot n % 10's colour. For example,
    // series 13 is slot 3's LTA trace in slot 3's colour.
    for (int n = 0; n < 20; ++n) {
        const QColor colour = ColorFromBGR(FScopeColors[static_cast<std::size_t>(n % 10)]);
        QCPGraph* series = FSeries[static_cast<std::size_t>(n)];
        series->setPen(QPen(colour));
        series->setScatterStyle(traceStyle(colour, n < 10));
    }
    Replot();
}

// ---- Panel sizing ----

int TScopeForm::CategoryPanelWidth() const
{
    return FPanelWidth;
}

void TScopeForm::SetCategoryPanelWidth(int Width, bool Slide)
{
    // FPanelWidth records the target at once, even while the slide runs, so SpeedButton1Click and
    // CheckGategoryPanelSize already see the new state.
    FPanelWidth = Width;
    // Any running slide is stopped, so two slides never fight over the width.
    FSlide->stop();
    if (Slide) {
        // The slide starts from the current maximum width, which setFixedWidth keeps equal to the
        // width.
        FSlide->setStartValue(ScopeCategoryPanel->maximumWidth());
        FSlide->setEndValue(Width);
        FSlide->start();
    } else {
        ScopeCategoryPanel->setFixedWidth(Width);
    }
}

void TScopeForm::CheckGategoryPanelSize()
{
    // The heights of the shown categories are added up, and a hidden LTA category adds nothing.
    int sum = categoryHeight(CurValCategory) + categoryHeight(SetupCategory);
    if (!LTACategory->isHidden())
        sum += categoryHeight(LTACategory);
    int target = FCatPanelWidth;
    Qt::ScrollBarPolicy policy = Qt::ScrollBarAlwaysOff;
    // When the categories are taller than the panel, the scroll bar shows and the width grows by
    // 17 px. For example, an open width of 180 becomes 197.
    if (sum > ScopeCategoryPanel->height()) {
        target = FCatPanelWidth + 17;
        policy = Qt::ScrollBarAlwaysOn;
    }
    if (ScopeCategoryPanel->verticalScrollBarPolicy() != policy)
        ScopeCategoryPanel->setVerticalScrollBarPolicy(policy);
    // A folded panel (width 0) stays folded. Otherwise the width jumps to the target without a
    // slide.
    if (FPanelWidth != target && FPanelWidth != 0)
        SetCategoryPanelWidth(target, false);
}

void TScopeForm::CurValCategoryCollapse(QObject*)
{
    CheckGategoryPanelSize();
}

void TScopeForm::SpeedButton1Click(QObject*)
{
    // A width above 10 means the panel is open, so the categories hide first and the panel slides
    // to 0. Otherwise it slides back open.
    if (FPanelWidth > 10) {
        for (CategoryPanel* category : {CurValCategory, LTACategory, SetupCategory})
            category->hide();
        SetCategoryPanelWidth(0, true);
        SpeedButton1->setIcon(QIcon(QPixmap::fromImage(LoadPngResource(QStringLiteral("Arrow_Left")))));
        return;
    }
    SetCategoryPanelWidth(FCatPanelWidth, true);
    for (CategoryPanel* category : {SetupCategory, LTACategory, CurValCategory})
        category->show();
    SpeedButton1->setIcon(QIcon(QPixmap::fromImage(LoadPngResource(QStringLiteral("Arrow_Right")))));
    // Once the categories show again, their heights count, so the scroll bar and width are
    // rechecked.
    CheckGategoryPanelSize();
}

void TScopeForm::BarGraphButtonClick(QObject*)
{
    // The button is captioned "Bar Graph": the scope makes way for the bar graph window.
    close();
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->BarButtonClick(BarGraphButton);
}

// ---- Saved settings ----

bool TScopeForm::ReadSavedTicks(const IniFile& Ini, const QString& Prefix, const QString& Default,
                                const std::array<QCheckBox*, 10>& Boxes)
{
    for (std::size_t k = 0; k < 10; ++k) {
        // Each key is the prefix plus the slot, such as CS3, and a missing key reads as Default. A
        // text that cannot be read as a bool stops the read at that slot, with the earlier boxes
        // already set.
        const std::optional<bool> tick = textToBool(Ini.readString(kSection, Prefix + QString::number(k), Default));
        if (!tick)
            return false;
        Boxes[k]->setChecked(*tick);
    }
    return true;
}

bool TScopeForm::ReadScopeSettings(const IniFile& Ini)
{
    // Colours take effect together, once all ten have been read; a number that is no 24-bit colour keeps
    // the slot's default.
    std::array<std::uint32_t, 10> colours = kDefaultColours;
    // A text that is not a number aborts the read before any colour is applied. A number outside 0
    // to 0xFFFFFF, such as -5, keeps that slot's default.
    for (std::size_t k = 0; k < 10; ++k) {
        const std::optional<int> v = textToInt(Ini.readString(kSection, QStringLiteral("CH%1Color").arg(k),
                                                              QString::number(kDefaultColours[k])));
        if (!v)
            return false;
        if (*v >= 0 && *v <= 0xFFFFFF)
            colours[k] = static_cast<std::uint32_t>(*v);
    }
    FScopeColors = colours;
    for (std::size_t k = 0; k < 10; ++k) {
        ColorShapes[k]->setBrushColor(ColorFromBGR(FScopeColors[k]));
        LTAColShapes[k]->setBrushColor(ColorFromBGR(FScopeColors[k]));
    }
    ApplyScopeColors();

    const std::optional<int> yInc = textToInt(Ini.readString(kSection, QStringLiteral("YInc"), QStringLiteral("10")));
    if (!yInc)
        return false;
    // Each spin value is applied through its button handler, so the axes take it as a user click
    // would.
    YIncSpin->setValue(*yInc);
    const std::optional<int> xRange =
        textToInt(Ini.readString(kSection, QStringLiteral("XRange"), QStringLiteral("600")));
    if (!xRange)
        return false;
    XRangeSpin->setValue(*xRange);
    YIncButtonClick(this);
    SetXRangeButtonClick(this);

    // The count ticks are read first, and if they fail the LTA ticks are not read.
    return ReadSavedTicks(Ini, QStringLiteral("CS"), QStringLiteral("-1"), FCurChs) &&
           ReadSavedTicks(Ini, QStringLiteral("LT"), QStringLiteral("0"), FLTAChs);
}

void TScopeForm::WriteScopeSettings(IniFile& Ini) const
{
    // The colours are written as decimal $BBGGRR numbers, the form ReadScopeSettings parses.
    for (std::size_t k = 0; k < 10; ++k)
        Ini.writeString(kSection, QStringLiteral("CH%1Color").arg(k), QString::number(FScopeColors[k]));
    // The applied FYInc and FXRange are written, not the spin boxes' current texts.
    Ini.writeString(kSection, QStringLiteral("YInc"), AxisValueText(FYInc));
    Ini.writeString(kSection, QStringLiteral("XRange"), QString::number(FXRange));
    // The ticks are written as they stand now, including the unticked state of any disabled box.
    for (std::size_t k = 0; k < 10; ++k)
        Ini.writeString(kSection, QStringLiteral("CS%1").arg(k), boolToText(FCurChs[k]->isChecked()));
    for (std::size_t k = 0; k < 10; ++k)
        Ini.writeString(kSection, QStringLiteral("LT%1").arg(k), boolToText(FLTAChs[k]->isChecked()));
}
