// The data log set-up window: its channel matrix, its choices, and the start and stop of a log.
#include "windows/LogUnit.h"

#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "WindowPlacement.h"
#include "platform/DialogService.h"
#include "windows/ChannelSetupUnit.h"

#include <QCheckBox>
#include <QLabel>

TLogForm* LogForm = nullptr;

namespace {

// Where the matrix's columns and rows sit in the "Channles" group.
int columnX(int Rx)
{
    // Column r's left edge in pixels, 24 px per receive channel from 62, so Rx 0 sits at 62 and Rx
    // 9 at 62 + 9 * 24 = 278.
    return 62 + Rx * 24;
}

int rowY(int Tx)
{
    // Row t's top edge in pixels, 19 px per transmit channel from 76, so Tx 0 sits at 76, below
    // the header row at 54, and Tx 14 at 76 + 14 * 19 = 342.
    return 76 + Tx * 19;
}

QLabel* addLabel(QWidget* parent, const QString& text, int x, int y, int w)
{
    // The label is parented to the group, so Qt deletes it with the group; no caller in this file
    // keeps the returned pointer.
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, 18);
    return label;
}

QCheckBox* addBox(QWidget* parent, const QString& name, int x, int y)
{
    // Each box has no text and a fixed 18 x 18 size; its object name, such as Rx3Check or
    // CheckBox26, is its only identity apart from its position.
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setGeometry(x, y, 18, 18);
    return box;
}

} // namespace

TLogForm::TLogForm()
    : QWidget(nullptr)
{
    // setupUi must run first because MakeChannelMatrix adds its boxes into ChannelsGroup, which
    // setupUi creates.
    setupUi(this);
    // The matrix must exist before the connects below, which dereference TxChecks, RxChecks and
    // AllCheck.
    MakeChannelMatrix();
    CentreOnScreen(this);

    // Each lambda hands its widget to the handler as the sender. toggled also fires when code
    // changes a box, which is what lets the All, Tx and Rx boxes cascade into the matrix.
    connect(LogDataButton, &QPushButton::clicked, this, [this] { LogDataButtonClick(LogDataButton); });
    connect(AllCheck, &QCheckBox::toggled, this, [this] { AllCheckClick(AllCheck); });
    // t and r are captured by value, so each box's handler keeps its own row or column index.
    for (int t = 0; t < 15; ++t)
        connect(TxChecks[static_cast<std::size_t>(t)], &QCheckBox::toggled, this, [this, t] { TxCheckClick(t); });
    for (int r = 0; r < 10; ++r)
        connect(RxChecks[static_cast<std::size_t>(r)], &QCheckBox::toggled, this, [this, r] { RxCheckClick(r); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    // A change to any of the five event boxes switches the log type to event logging.
    for (QCheckBox* box : {ProxEventCheck, TouchEventCheck, SnapEventCheck, LowPowerCheck, XYEventCheck})
        connect(box, &QCheckBox::toggled, this, [this, box] { EventCheckClick(box); });
}

TLogForm::~TLogForm()
{
}

void TLogForm::MakeChannelMatrix()
{
    QWidget* g = ChannelsGroup;
    // The RX caption sits 12 px right of column 4's left edge, at 62 + 4 * 24 + 12 = 170.
    addLabel(g, QStringLiteral("RX"), columnX(4) + 12, 16, 24);
    addLabel(g, QStringLiteral("TX"), 8, 34, 24);
    addLabel(g, QStringLiteral("ALL"), 26, 34, 30);
    // AllCheck shares the header row (y 54) with the Rx boxes and the column (x 32) with the Tx
    // boxes.
    AllCheck = addBox(g, QStringLiteral("AllCheck"), 32, 54);
    for (int r = 0; r < 10; ++r) {
        addLabel(g, QString::number(r), columnX(r) + 3, 34, 16);
        RxChecks[static_cast<std::size_t>(r)] = addBox(g, QStringLiteral("Rx%1Check").arg(r), columnX(r), 54);
    }
    for (int t = 0; t < 15; ++t) {
        addLabel(g, QString::number(t), 8, rowY(t), 20);
        TxChecks[static_cast<std::size_t>(t)] = addBox(g, QStringLiteral("Tx%1Check").arg(t), 32, rowY(t));
        for (int r = 0; r < 10; ++r) {
            // n numbers the cells row by row. For example, Tx 2 Rx 5 gives n = 25, which is stored
            // at ChChecks[25] and named CheckBox26 because the names count from 1.
            const int n = t * 10 + r;
            QCheckBox* box = addBox(g, QStringLiteral("CheckBox%1").arg(n + 1), columnX(r), rowY(t));
            MatrixChecks[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)] = box;
            // Each cell box is held twice, by [Tx][Rx] and by flat index; neither array owns it,
            // the group does.
            ChChecks[static_cast<std::size_t>(n)] = box;
        }
    }
}

void TLogForm::FormCreate(QObject*)
{
}

LogChoice TLogForm::Choice() const
{
    // Each field copies one box's ticked state as it is, with no cross-checks against the
    // streaming options.
    LogChoice c;
    c.XYInfo = XYInfoCheck->isChecked();
    c.X = XCheck->isChecked();
    c.Y = YCheck->isChecked();
    c.Strength = StrengthCheck->isChecked();
    c.HoverX = HXCheck->isChecked();
    c.HoverY = HYCheck->isChecked();
    c.Counts = CountsCheck->isChecked();
    c.LTA = LTACheck->isChecked();
    c.Delta = DeltaCheck->isChecked();
    c.Prox = ProxCheck->isChecked();
    c.Touch = TouchCheck->isChecked();
    c.Snap = SnapCheck->isChecked();
    c.PMCount = PMCountEdit->isChecked();
    c.PMLta = PMLtaEdit->isChecked();
    c.PMProx = PMProxStatus->isChecked();
    // Channels is indexed [Tx][Rx], exactly like MatrixChecks, 15 by 10.
    for (std::size_t t = 0; t < 15; ++t)
        for (std::size_t r = 0; r < 10; ++r)
            c.Channels[t][r] = MatrixChecks[t][r]->isChecked();
    return c;
}

void TLogForm::LogDataButtonClick(QObject*)
{
    TZRC774MainForm& main = *ZRC774MainForm;
    DataLog& log = main.Log;
    // The button's caption doubles as the running state. "Stop Log" means a log is running, so
    // this click stops it through the main window and then puts this window back to idle.
    if (LogDataButton->text() == QStringLiteral("Stop Log")) {
        main.LogDataButtonClick(this);
        LogStopped();
        return;
    }

    // Ticked items whose data is not streamed.
    const bool xyItems = XCheck->isChecked() || YCheck->isChecked() || XYInfoCheck->isChecked() ||
                         StrengthCheck->isChecked();
    // The four XY-based items all need the XY stream, so one flag covers them.
    const bool missXY = xyItems && !StreamSetupForm->XYActive();
    const bool missCS = CountsCheck->isChecked() && !StreamSetupForm->CSActive();
    const bool missLTA = LTACheck->isChecked() && !StreamSetupForm->LTAActive();
    // Delta needs both the LTA and the counts streams. For example, counts on and LTA off makes
    // missDelta true.
    const bool missDelta = DeltaCheck->isChecked() && (!StreamSetupForm->LTAActive() || !StreamSetupForm->CSActive());
    const bool missProx = ProxCheck->isChecked() && !StreamSetupForm->ProxActive();
    const bool missTouch = TouchCheck->isChecked() && !StreamSetupForm->TouchActive();
    // Snap depends on the main window's ClickEN box rather than on a stream option.
    const bool missSnap = SnapCheck->isChecked() && !main.ClickENCheckBox->isChecked();
    if (missXY || missCS || missLTA || missDelta || missProx || missTouch || missSnap) {
        // The user is asked once for all missing items. Answering No still starts the log below,
        // without those streams.
        const DialogService::Button answer = dialogService().messageBox(
            this, DialogService::Kind::Warning, windowTitle(),
            QStringLiteral("Some of the data you want to log are not currently enabled.\n"
                           "Do you want to enable these streaming options?"),
            DialogService::Yes | DialogService::No);
        if (answer == DialogService::Yes) {
            if (missXY)
                StreamSetupForm->XYCheck->setChecked(true);
            // A missing Delta turns on both CS and LTA. Ticking a box that is already ticked
            // changes nothing.
            if (missCS || missDelta)
                StreamSetupForm->CSCheck->setChecked(true);
            if (missLTA || missDelta)
                StreamSetupForm->LTACheck->setChecked(true);
            if (missProx)
                StreamSetupForm->ProxCheck->setChecked(true);
            if (missTouch)
                StreamSetupForm->TouchCheck->setChecked(true);
            if (missSnap)
                main.ClickENCheckBox->setChecked(true);
            // The boxes ticked above take effect only once SetupStreaming applies them and the
            // main window restarts its stream.
            StreamSetupForm->SetupStreaming();
            main.RestartStreaming();
        }
    }

    // The main window takes this log type; event logging takes the ticked events, sampling counts afresh.
    log.ProxEvent = log.TouchEvent = log.SnapEvent = log.LPEvent = log.XYEvent = false;
    // Index 1 is event logging and index 2 is sampling, as the branches below treat them. Any
    // other index touches neither the event flags nor the sample count.
    const int type = LogCombo->currentIndex();
    // The main window's LogTypeCombo is set before its start handler runs, so that handler sees
    // the same type.
    main.LogTypeCombo->setCurrentIndex(type);
    log.FLogEvents = type == 1;
    if (type == 1) {
        log.ProxEvent = ProxEventCheck->isChecked();
        log.TouchEvent = TouchEventCheck->isChecked();
        log.SnapEvent = SnapEventCheck->isChecked();
        log.LPEvent = LowPowerCheck->isChecked();
        log.XYEvent = XYEventCheck->isChecked();
    } else if (type == 2) {
        // Each new sampling log counts its samples from 0.
        log.SampleCount = 0;
    }
    // The first row has no time since a previous one.
    log.FirstTime = true;
    // The main window's one handler both starts and stops a log. It is called only after the log
    // fields above are set, so it reads them.
    main.LogDataButtonClick(this);
    // Only a log that did start locks the controls.
    if (main.DoLog()) {
        // The caption changes only on a real start. If the start fails, the next click still tries
        // to start.
        LogDataButton->setText(QStringLiteral("Stop Log"));
        DisableLogControls();
    }
}

void TLogForm::LogStopped()
{
    // The event flags are cleared so that nothing more is recorded as an event after the stop.
    LogDataButton->setText(QStringLiteral("Start Log"));
    DataLog& log = ZRC774MainForm->Log;
    log.ProxEvent = log.TouchEvent = log.SnapEvent = log.LPEvent = log.XYEvent = false;
    EnableLogControls();
}

void TLogForm::TxCheckClick(int Tx)
{
    // The handler reads the box's current state, so a user click and AllCheckClick setting the box
    // act the same.
    if (TxChecks[static_cast<std::size_t>(Tx)]->isChecked())
        CheckTxRow(Tx);
    else
        UncheckTxRow(Tx);
}

void TLogForm::RxCheckClick(int Rx)
{
    if (RxChecks[static_cast<std::size_t>(Rx)]->isChecked())
        CheckRxColumn(Rx);
    else
        UncheckRxColumn(Rx);
}

void TLogForm::CheckTxRow(int Tx)
{
    // Only the ten matrix boxes of row Tx change. The Tx box itself and the Rx header boxes keep
    // their state.
    for (QCheckBox* box : MatrixChecks[static_cast<std::size_t>(Tx)])
        box->setChecked(true);
}

void TLogForm::UncheckTxRow(int Tx)
{
    for (QCheckBox* box : MatrixChecks[static_cast<std::size_t>(Tx)])
        box->setChecked(false);
}

void TLogForm::CheckRxColumn(int Rx)
{
    // The loop steps through all 15 rows and sets column Rx in each.
    for (auto& row : MatrixChecks)
        row[static_cast<std::size_t>(Rx)]->setChecked(true);
}

void TLogForm::UncheckRxColumn(int Rx)
{
    for (auto& row : MatrixChecks)
        row[static_cast<std::size_t>(Rx)]->setChecked(false);
}

void TLogForm::AllCheckClick(QObject*)
{
    // A box whose state changes applies itself to its row or column.
    const bool all = AllCheck->isChecked();
    // A Tx or Rx box already in the target state sends no toggled signal, so it does not reapply
    // its row or column. The other direction still covers those cells unless both boxes of a cell
    // were already in that state.
    for (QCheckBox* box : TxChecks)
        box->setChecked(all);
    for (QCheckBox* box : RxChecks)
        box->setChecked(all);
}

void TLogForm::Button1Click(QObject*)
{
    // Without the channel set-up window there is nothing to copy, and the matrix is left as it
    // was.
    if (ChannelSetupForm == nullptr)
        return;
    for (std::size_t t = 0; t < 15; ++t)
        for (std::size_t r = 0; r < 10; ++r)
            MatrixChecks[t][r]->setChecked((ChannelSetupForm->Selection2D[t][r] || ChannelSetupForm->SelectionButtons[t][r]) &&
                                           !ChannelSetupForm->GridDisabled[t][r]);
}

void TLogForm::EventCheckClick(QObject*)
{
    // The index is written only when it differs, so an event log that is already chosen sends no
    // change.
    if (LogCombo->currentIndex() != 1)
        LogCombo->setCurrentIndex(1);
}

void TLogForm::SetLogControlsEnabled(bool Enabled)
{
    // The groups hold the channel matrix, the item and event boxes and Button1.
    for (QWidget* w : std::initializer_list<QWidget*>{ChannelsGroup, ChannelDataGroup, XYsGroup, ProxModeGroup,
                                                      EventsGroup, SampleRateSpin, LogCombo})
        w->setEnabled(Enabled);
}

void TLogForm::EnableLogControls()
{
    SetLogControlsEnabled(true);
}

void TLogForm::DisableLogControls()
{
    SetLogControlsEnabled(false);
}
