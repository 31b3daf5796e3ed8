// The channel set-up window: creation, the area, channel and scope modes on the grid, typed compensation
// values, the proximity-mode and trackpad options, the header colours and the placement.
#include "windows/ChannelSetupUnit.h"

#include "FlagGuard.h"
#include "MainUnit.h"
#include "PanelFields.h"
#include "devicelink/KelvraDesktop.h"
#include "platform/DialogService.h"
#include "windows/BarUnit.h"
#include "windows/ScopeUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>

// The single instance the other windows reach; null until it is assigned.
TChannelSetupForm* ChannelSetupForm = nullptr;

namespace {

// A label's or shape's colours, set only when they change.
void SetColours(QWidget* Widget, const QColor& Fill, const QColor& Text)
{
    QPalette palette = Widget->palette();
    // The palette is only replaced when a colour differs, so repeated calls with the same colours
    // trigger no palette change or repaint.
    if (palette.color(QPalette::Window) == Fill && palette.color(QPalette::WindowText) == Text)
        return;
    palette.setColor(QPalette::Window, Fill);
    palette.setColor(QPalette::WindowText, Text);
    Widget->setPalette(palette);
}

void SetTextColour(QWidget* Widget, const QColor& Text)
{
    // Keeps the current fill and changes only the text colour.
    SetColours(Widget, Widget->palette().color(QPalette::Window), Text);
}

QImage LegendPicture(CellTile Tile, QSize Size)
{
    QImage image(Size, QImage::Format_RGB32);
    QPainter painter(&image);
    // Painted with the same routine as the grid's cells, so the legend matches what the grid
    // shows.
    PaintCellTile(painter, image.rect(), Tile);
    return image;
}

} // namespace

TChannelSetupForm::TChannelSetupForm()
    : QWidget(nullptr)
{
    setupUi(this);
    // Each toggle button pops up when its group's hidden button is pressed.
    auto* areaGroup = new QButtonGroup(this);
    // The groups are exclusive, so checking a group's hidden button unchecks the visible toggle in
    // it.
    areaGroup->addButton(TotalTxRxButton);
    areaGroup->addButton(TrackPadAreaButton);
    areaGroup->addButton(DummyButton);
    auto* scopeGroup = new QButtonGroup(this);
    scopeGroup->addButton(ScopeBarButton);
    scopeGroup->addButton(Dummy2Button);
    MakeHeaders();
    // The window itself is the grid's model, so the grid paints this object's cells.
    ChannelGrid->setModel(this);
    ChannelGrid->ShowComp = [this] { return ShowCompCheck->isChecked(); };
    ConnectControls();
    CentreOnScreen(this);
}

TChannelSetupForm::~TChannelSetupForm()
{
    // Runs the destroy handler so the window placement is stored when the object goes away.
    FormDestroy(this);
}

void TChannelSetupForm::MakeHeaders()
{
    const auto make = [](QWidget* panel, const QString& name, const QRect& box) {
        auto* shape = new QFrame(panel);
        shape->setObjectName(name + QStringLiteral("Shape"));
        shape->setFrameStyle(QFrame::Box | QFrame::Plain);
        shape->setAutoFillBackground(true);
        shape->setGeometry(box);
        // Inserting a space at index 2 turns "Rx3" into "Rx 3" and "Tx12" into "Tx 12".
        auto* label = new QLabel(QString(name).insert(2, QLatin1Char(' ')), shape);
        label->setObjectName(name + QStringLiteral("Label"));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(QRect(QPoint(0, 0), box.size()));
        return std::pair{shape, label};
    };
    // Each Rx header sits over its grid column: column i starts at x = i * 40, one cell wide.
    for (int i = 0; i < 10; ++i)
        std::tie(RxShapes[static_cast<std::size_t>(i)], RxLabels[static_cast<std::size_t>(i)]) =
            make(RxHeaderPanel, QStringLiteral("Rx%1").arg(i),
                 QRect(i * ChannelGridView::kCellWidth, 0, ChannelGridView::kCellWidth, RxHeaderPanel->minimumHeight()));
    for (int i = 0; i < 15; ++i)
        std::tie(TxShapes[static_cast<std::size_t>(i)], TxLabels[static_cast<std::size_t>(i)]) =
            make(TxHeaderPanel, QStringLiteral("Tx%1").arg(i),
                 QRect(0, i * ChannelGridView::kCellHeight, TxHeaderPanel->minimumWidth(), ChannelGridView::kCellHeight));
    // Neither 0 nor 1, so the first CheckDisabledChs paints every header.
    FRxHeaderOutside.fill(-1);
    FTxHeaderOutside.fill(-1);
}

void TChannelSetupForm::ConnectControls()
{
    connect(TotalTxRxButton, &QPushButton::clicked, this, [this] { TotalTxRxButtonClick(TotalTxRxButton); });
    connect(TrackPadAreaButton, &QPushButton::clicked, this, [this] { TrackPadAreaButtonClick(TrackPadAreaButton); });
    connect(ScopeBarButton, &QPushButton::clicked, this, [this] { ScopeBarButtonClick(ScopeBarButton); });
    connect(DisableButton, &QPushButton::clicked, this, [this] { DisableChannelsButton(DisableButton); });
    connect(EnableChannelsButton, &QPushButton::clicked, this, [this] { EnableChannelsButtonClick(EnableChannelsButton); });
    connect(ResetButton, &QPushButton::clicked, this, [this] { ResetButtonClick(ResetButton); });
    connect(ReadCompButton, &QPushButton::clicked, this, [this] { ReadCompButtonClick(ReadCompButton); });
    connect(WriteCompButton, &QPushButton::clicked, this, [this] { WriteCompButtonClick(WriteCompButton); });
    // toggled also fires when the code sets the box, so ReadCompButtonClick's setChecked repaints
    // the grid.
    connect(ShowCompCheck, &QCheckBox::toggled, this, [this] { ShowCompCheckClick(ShowCompCheck); });
    connect(ReadPMCompButton, &QPushButton::clicked, this, [this] { ReadPMCompButtonClick(ReadPMCompButton); });
    connect(WritePMCompButton, &QPushButton::clicked, this, [this] { WritePMCompButtonClick(WritePMCompButton); });
    connect(PMChargingTypeRadioGroup, &RadioGroup::itemIndexChanged, this,
            [this] { PMChargingTypeRadioGroupClick(PMChargingTypeRadioGroup); });
    connect(PMRxGroupRadioGroup, &RadioGroup::itemIndexChanged, this,
            [this] { PMRxGroupRadioGroupClick(PMRxGroupRadioGroup); });
    connect(PMRxSelectComboBox, &QComboBox::activated, this, [this] { PMRxSelectComboBoxChange(PMRxSelectComboBox); });
    connect(PMTxEnableEdit, &QLineEdit::textChanged, this, [this] { PMTxEnableEditChange(PMTxEnableEdit); });
    connect(SumTrackpadCheck, &QCheckBox::toggled, this, [this] { SumTrackpadCheckClick(SumTrackpadCheck); });
    connect(SwopTxCheck, &QCheckBox::toggled, this, [this] { SwopTxCheckClick(SwopTxCheck); });
    connect(TwoTrackpadCheck, &QCheckBox::toggled, this, [this] { TwoTrackpadCheckClick(TwoTrackpadCheck); });
    ChannelGrid->OnMouseDown = [this](QPoint cell, bool ctrl) { ChannelGridMouseDown(cell, ctrl); };
    ChannelGrid->OnMouseMove = [this](QPoint cell, bool held, bool ctrl) { ChannelGridMouseMove(cell, held, ctrl); };
    ChannelGrid->OnMouseLeave = [this] { ChannelGridMouseLeave(); };
    ChannelGrid->OnMouseUp = [this](QPoint cell, bool ctrl) { ChannelGridMouseUp(cell, ctrl); };
    ChannelGrid->OnKeyPress = [this](QChar key) { ChannelGridKeyPress(key); };
    ChannelGrid->OnKeyUp = [this](int key) { ChannelGridKeyUp(key); };
}

void TChannelSetupForm::FormCreate(QObject*)
{
    // The chip's sizes are copied first so the grid is built for the current chip.
    SyncChip();
    CreateGrid();
    PaintLegend();
    // The scope and bar graph start with the grid's selection, which is then cleared.
    UpdateScopeBarChannels(true);
    ClearGridSelect();
}

void TChannelSetupForm::PaintLegend()
{
    TrackImage->setPicture(LegendPicture(CellTile::Trackpad, TrackImage->minimumSize()));
    ButtonImage->setPicture(LegendPicture(CellTile::Button, ButtonImage->minimumSize()));
    DisabledImage->setPicture(LegendPicture(CellTile::Disabled, DisabledImage->minimumSize()));
}

void TChannelSetupForm::SyncChip()
{
    // With no main window, Chip keeps the values it already had; the grid handlers call this first
    // so the model works with current sizes.
    if (ZRC774MainForm == nullptr)
        return;
    const TZRC774MainForm& main = *ZRC774MainForm;
    Chip.MaxTxs = main.MaxTxs();
    Chip.MaxRxs = main.MaxRxs();
    Chip.DefTxSel = main.DefTxSel();
    Chip.DefRxSel = main.DefRxSel();
    Chip.TotalTxs = main.TotalTxs();
    Chip.TotalRxs = main.TotalRxs();
    Chip.IC738 = main.IC738();
    Chip.IC787 = main.IC787();
}

void TChannelSetupForm::Repaint()
{
    ChannelGrid->update();
}

void TChannelSetupForm::SetChannelButtonsEnabled(bool Enabled, bool Scope)
{
    DisableButton->setEnabled(Enabled);
    EnableChannelsButton->setEnabled(Enabled);
    ResetButton->setEnabled(Enabled);
    // Scope decides whether the scope button follows; SetAreaButtonsEnabled passes false and
    // leaves it alone.
    if (Scope)
        ScopeBarButton->setEnabled(Enabled);
}

void TChannelSetupForm::SetAreaButtonsEnabled(bool Enabled)
{
    TotalTxRxButton->setEnabled(Enabled);
    TrackPadAreaButton->setEnabled(Enabled);
    SetChannelButtonsEnabled(Enabled, false);
}

void TChannelSetupForm::TotalTxRxButtonClick(QObject*)
{
    AreaButtonClick(true);
}

void TChannelSetupForm::TrackPadAreaButtonClick(QObject*)
{
    AreaButtonClick(false);
}

void TChannelSetupForm::AreaButtonClick(bool Total)
{
    SyncChip();
    // A second click on the mode already active leaves it: the hidden button pops the toggle up
    // and the channel and scope buttons come back.
    if (Total ? TotalDown : TrackDown) {
        DummyButton->setChecked(true);
        LeaveAreaMode();
        SetChannelButtonsEnabled(true, true);
        return;
    }
    if (Total) {
        TotalTxRxButton->setChecked(true);
        EnterTotalMode();
    } else {
        TrackPadAreaButton->setChecked(true);
        EnterTrackMode();
    }
    // While an area is being chosen, the channel buttons and the scope button are disabled.
    SetChannelButtonsEnabled(false, true);
    Repaint();
}

void TChannelSetupForm::ScopeBarButtonClick(QObject*)
{
    SyncChip();
    if (!ScopeDown) {
        ScopeBarButton->setChecked(true);
        EnterScopeMode();
        SetAreaButtonsEnabled(false);
    } else {
        // Area buttons come back only when TwoTrackpadCheck is unticked, since that option keeps
        // them disabled on its own.
        if (!TwoTrackpadCheck->isChecked())
            SetAreaButtonsEnabled(true);
        Dummy2Button->setChecked(true);
        LeaveScopeMode();
    }
    Repaint();
}

void TChannelSetupForm::DisableChannelsButton(QObject*)
{
    SyncChip();
    if (!CanDisableChannels()) {
        // The message box takes the window's activation; while FShowingWarning is set,
        // FormDeactivate returns early, so the selection survives and no second warning follows.
        const FlagGuard showing(FShowingWarning);
        dialogService().messageBox(this, DialogService::Kind::Warning, QStringLiteral("Warning"),
                                   QStringLiteral("At least one Tx0 & Rx combination must be active for normal "
                                                  "functionality.  The entire Tx0 cannot be disabled."),
                                   DialogService::Ok);
        return;
    }
    ChangeChannels(&ChannelGridModel::DisableSelected);
}

void TChannelSetupForm::EnableChannelsButtonClick(QObject*)
{
    SyncChip();
    ChangeChannels(&ChannelGridModel::EnableSelected);
}

void TChannelSetupForm::ChangeChannels(void (ChannelGridModel::*Change)())
{
    // The grid's state before the change, so a failed write to the chip can undo it.
    const Snapshot before = TakeSnapshot();
    (this->*Change)();
    Repaint();
    // Without a main window the change stays in the grid and nothing is written.
    if (ZRC774MainForm != nullptr && !ZRC774MainForm->DisableEnableChannels()) {
        Restore(before); // the chip kept its channels: so does the grid
        ClearGridSelect();
    }
    // Run whether or not the write succeeded, so the scope and bar slots match the grid as it now
    // is.
    UpdateScopeBarChannels(false);
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->FGridUpdate = true;
}

void TChannelSetupForm::ResetButtonClick(QObject*)
{
    SyncChip();
    const Snapshot before = TakeSnapshot();
    // The model returns to its defaults first; the chip is then given the default totals, and the
    // grid is rolled back only if that write fails.
    ResetToDefault();
    Repaint();
    if (ZRC774MainForm != nullptr) {
        TZRC774MainForm& main = *ZRC774MainForm;
        // Once the chip has the default totals the grid shows them, whatever the channel write does.
        if (main.SetTotalTxRx(main.DefRxSel(), main.DefTxSel()))
            main.DisableEnableChannels();
        else
            Restore(before);
    }
    UpdateScopeBarChannels(false);
    // Greys or restores the headers for the new totals without showing a warning.
    CheckDisabledChs(false);
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->FGridUpdate = true;
}

void TChannelSetupForm::StartupSetup()
{
    SyncChip();
    // The model's own start-up set-up, followed by the refreshes this window adds.
    ChannelGridModel::StartupSetup();
    UpdateScopeBarChannels(false);
    CheckDisabledChs(false);
    Repaint();
}

void TChannelSetupForm::UpdateScopeBarChannels(bool UseSelected)
{
    // count is how many of the ten slots get a channel; slots 0 to count - 1 are used, and the
    // others are disabled and unticked.
    const int count = AssignScopeBarSlots(UseSelected);
    // Text is set only when it differs, which avoids needless relayout and repaint.
    const auto setText = [](auto* control, const QString& text) {
        if (control->text() != text)
            control->setText(text);
    };
    for (int k = 0; k < 10; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const bool used = k < count;
        // A slot left over keeps its captions.
        if (ScopeForm != nullptr) {
            ScopeForm->FCurChs[i]->setEnabled(used);
            ScopeForm->FCurChs[i]->setChecked(used);
        }
        if (BarForm != nullptr) {
            BarForm->CHChecks[i]->setEnabled(used);
            BarForm->CHChecks[i]->setChecked(used);
        }
        if (used) {
            const int t = ScopeBarTxs[i];
            const int r = ScopeBarRxs[i];
            if (ScopeForm != nullptr) {
                // Scope captions have no space, such as "Tx3Rx5"; bar captions have one, such as
                // "Tx3 Rx5".
                const QString caption = QStringLiteral("Tx%1Rx%2").arg(t).arg(r);
                setText(ScopeForm->FCurChs[i], caption);
                setText(ScopeForm->FLTAChs[i], caption);
            }
            if (BarForm != nullptr)
                setText(BarForm->CHLabel[i], QStringLiteral("Tx%1 Rx%2").arg(t).arg(r));
        }
        // Called for every slot, used or not, so the scope can drop a slot that has no channel.
        if (ScopeForm != nullptr)
            ScopeForm->SetSlotChannel(k, used, ScopeBarTxs[i], ScopeBarRxs[i]);
    }
}

void TChannelSetupForm::CheckDisabledChs(bool Notify)
{
    SyncChip();
    const QColor outsideFill(240, 240, 240);
    const QColor outsideLine(192, 192, 192);
    const QColor text = palette().color(QPalette::WindowText);
    const auto paint = [&](QFrame* shape, QLabel* label, QLabel* mainLabel, int& state, bool outside) {
        // state is -1 before the first paint, then 0 inside or 1 outside, so a header is only
        // recoloured when that changes.
        if (state == static_cast<int>(outside))
            return;
        state = static_cast<int>(outside);
        SetColours(shape, outside ? outsideFill : QColor(Qt::white), outside ? outsideLine : QColor(Qt::black));
        SetTextColour(label, outside ? outsideLine : text);
        if (mainLabel != nullptr)
            SetTextColour(mainLabel, outside ? outsideLine : text);
    };
    for (int i = 14; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        QLabel* mainLabel = ZRC774MainForm != nullptr ? ZRC774MainForm->TxLabels[k] : nullptr;
        // A Tx at or past the total is outside: with TotalTxs = 12, Tx12 to Tx14 turn grey. The
        // main window's matching label follows.
        paint(TxShapes[k], TxLabels[k], mainLabel, FTxHeaderOutside[k], i >= Chip.TotalTxs);
    }
    for (int i = 9; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        QLabel* mainLabel = ZRC774MainForm != nullptr ? ZRC774MainForm->RxLabels[k] : nullptr;
        paint(RxShapes[k], RxLabels[k], mainLabel, FRxHeaderOutside[k], i >= Chip.TotalRxs);
    }
    if (!Notify)
        return;
    const QString warning = DisabledWarning();
    // Nothing to warn about: no message box appears.
    if (warning.isEmpty())
        return;
    const FlagGuard showing(FShowingWarning);
    dialogService().messageBox(this, DialogService::Kind::Warning, QStringLiteral("Warning"), warning,
                                   DialogService::Ok);
}

void TChannelSetupForm::ChannelGridMouseDown(QPoint Cell, bool Ctrl)
{
    SyncChip();
    // When ButtonDown reports true, the scope and bar slots follow the new selection.
    if (ButtonDown(Cell, Ctrl))
        UpdateScopeBarChannels(true);
    Repaint();
}

void TChannelSetupForm::ChannelGridMouseMove(QPoint Cell, bool LeftHeld, bool Ctrl)
{
    SyncChip();
    // In the area modes the pointer previews the area with no button held; otherwise only a drag
    // with the left button held changes anything.
    const bool changed = TotalDown || TrackDown ? PreviewTo(Cell) : LeftHeld && DragTo(Cell, Ctrl);
    if (changed)
        Repaint();
}

void TChannelSetupForm::ChannelGridMouseLeave()
{
    // Only the area modes have a preview to take away when the pointer leaves.
    if (!TotalDown && !TrackDown)
        return;
    SyncChip();
    LeaveGrid();
    Repaint();
}

void TChannelSetupForm::ChannelGridMouseUp(QPoint Cell, bool Ctrl)
{
    SyncChip();
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->FGridUpdate = true;
    if (TotalDown || TrackDown) {
        // Captured before the click below, because that click leaves the mode.
        const bool total = TotalDown;
        const Snapshot before = TakeSnapshot();
        // Clicking the mode's own button again leaves area mode and pops the toggle up before the
        // area is applied.
        if (total)
            TotalTxRxButtonClick(TotalTxRxButton);
        else
            TrackPadAreaButtonClick(TrackPadAreaButton);
        const std::optional<QPoint> size = total ? ApplyTotalArea() : ApplyTrackpadArea();
        Repaint();
        // No cell selected: nothing is sent and the areas stay as they were.
        if (size && ZRC774MainForm != nullptr) {
            const bool written = total ? ZRC774MainForm->SetTotalTxRx(size->x(), size->y())
                                       : ZRC774MainForm->SetTrackpadTxRx(size->x(), size->y());
            if (!written) {
                Restore(before); // the chip kept its areas: so does the grid
                ClearGridSelect();
            }
        }
        UpdateScopeBarChannels(false);
    } else if (!ScopeDown && ButtonUpNormal(Cell, Ctrl)) {
        Repaint();
    }
    // The headers follow the totals after every release, with no warning.
    CheckDisabledChs(false);
}

void TChannelSetupForm::ChannelGridKeyPress(QChar Key)
{
    SyncChip();
    TypeKey(Key);
    Repaint();
}

void TChannelSetupForm::ChannelGridKeyUp(int Key)
{
    // Delete types no character, so its release is handled as a backspace.
    if (Key == Qt::Key_Delete)
        ChannelGridKeyPress(QChar(0x08));
}

void TChannelSetupForm::PMChargingTypeRadioGroupClick(QObject*)
{
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->SetPMSettings();
}

void TChannelSetupForm::PMRxGroupRadioGroupClick(QObject*)
{
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->SetPMSettings();
}

void TChannelSetupForm::PMRxSelectComboBoxChange(QObject*)
{
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->SetPMSettings();
}

void TChannelSetupForm::PMTxEnableEditChange(QObject*)
{
    // An empty field is not sent, so clearing it to type a new value writes nothing.
    if (!PMTxEnableEdit->text().isEmpty() && ZRC774MainForm != nullptr)
        ZRC774MainForm->SetPMSettings();
}

void TChannelSetupForm::SumTrackpadCheckClick(QObject*)
{
    const bool sum = SumTrackpadCheck->isChecked();
    // While the trackpad is summed, Rx selection is off and its label greyed.
    PMRxSelectComboBox->setEnabled(!sum);
    SetTextColour(PMRxSelectLabel, sum ? QColor(192, 192, 192) : palette().color(QPalette::WindowText));
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->SetPMSettings();
}

void TChannelSetupForm::SwopTxCheckClick(QObject*)
{
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->SecretStuffCmd();
}

void TChannelSetupForm::TwoTrackpadCheckClick(QObject*)
{
    if (ZRC774MainForm == nullptr)
        return;
    TZRC774MainForm& main = *ZRC774MainForm;
    if (TwoTrackpadCheck->isChecked()) {
        // The main window's trackpad size is remembered here when the option is turned on, and
        // given back when it is turned off.
        RemTx = main.TrackTxs();
        RemRx = main.TrackRxs();
        SetAreaButtonsEnabled(false);
    } else {
        // The kept size is the main window's again; it is not written to the chip.
        main.FTrackTxs = RemTx;
        main.FTrackRxs = RemRx;
        SetAreaButtonsEnabled(true);
    }
    main.SecretStuffCmd();
}

void TChannelSetupForm::ReadCompButtonClick(QObject*)
{
    // The values being read are shown: ticking the box repaints the grid through its toggled
    // handler.
    if (!ShowCompCheck->isChecked())
        ShowCompCheck->setChecked(true);
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->ReadPCCButtonClick(ReadCompButton);
}

void TChannelSetupForm::WriteCompButtonClick(QObject*)
{
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->WritePCC();
}

void TChannelSetupForm::ShowCompCheckClick(QObject*)
{
    Repaint();
}

void TChannelSetupForm::ReadPMCompButtonClick(QObject*)
{
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->ReadPMComp();
}

void TChannelSetupForm::WritePMCompButtonClick(QObject*)
{
    if (ZRC774MainForm == nullptr)
        return;
    TZRC774MainForm& main = *ZRC774MainForm;
    const FieldRead read = PMCompensationField(*this).read();
    // An invalid field puts its error in the main window's message list and sets FSettingsError,
    // and nothing is written.
    if (!read.Value) {
        main.MessageBox->KvrAddItem(read.Error, TKvrItemType::aError);
        main.FSettingsError = true;
        return;
    }
    main.WritePMComp(static_cast<int>(*read.Value));
}

void TChannelSetupForm::FormActivate(QObject*)
{
    FPlacement.Activate(this);
}

void TChannelSetupForm::FormDeactivate(QObject*)
{
    // The deactivation caused by this window's own message box keeps the selection and shows no
    // warning.
    if (FShowingWarning)
        return;
    ClearGridSelect();
    Repaint();
    // On leaving the window the selection is cleared and the user is warned about disabled
    // channels.
    CheckDisabledChs(true);
}

void TChannelSetupForm::FormClick(QObject*)
{
    ClearGridSelect();
    Repaint();
}

void TChannelSetupForm::FormClose(QObject*)
{
    FRunPosition.Close(this);
}

void TChannelSetupForm::FormShow(QObject*)
{
    FRunPosition.Show(this);
}

void TChannelSetupForm::FormDestroy(QObject*)
{
    FPlacement.Destroy(this);
}

void TChannelSetupForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Deactivation only counts while the window is visible, so hiding it runs no deactivate
    // handler.
    if (isActiveWindow())
        FormActivate(this);
    else if (isVisible())
        FormDeactivate(this);
}

void TChannelSetupForm::closeEvent(QCloseEvent* event)
{
    // The run position is recorded before the base class handles the close.
    FormClose(this);
    QWidget::closeEvent(event);
}

void TChannelSetupForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The base class handles the show first, then the run position is applied.
    FormShow(this);
}

void TChannelSetupForm::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A release on the form itself, not on a child control, clears the grid's selection.
    FormClick(this);
}
