// The streaming set-up window: creation, the layout, and the Apply and Cancel buttons.
#include "StreamSetupUnit.h"

#include "MainUnit.h"
#include "platform/DialogService.h"

#include <QShowEvent>

// The one instance, null until it is created.
TStreamSetupForm* StreamSetupForm = nullptr;

TStreamSetupForm::TStreamSetupForm()
    : QDialog(nullptr),
      FStreamBytes(std::make_unique<TKvrByteArray>())
{
    setupUi(this);
    // Zeroed so StreamBytes reads as empty until the first SetupStreaming.
    FStreamBytes->fill(0);
    // No title-bar buttons: the window closes through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Each button passes itself as the sender.
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyButtonClick(ApplyButton); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(CancelButton); });
}

TStreamSetupForm::~TStreamSetupForm() = default;

void TStreamSetupForm::FormCreate(QObject*)
{
    // Clears every start index and all requests, then lays out from whatever the boxes show.
    FLayout = TStreamLayout{};
    DoPCC = DoPM = EventPM = DoClick = false;
    SetupStreaming();
}

void TStreamSetupForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Taken when the window opens, not at every activation: Cancel returns to the choice it was opened with.
    if (!event->spontaneous())
        FormActivate(this);
}

void TStreamSetupForm::FormActivate(QObject*)
{
    // Called only from showEvent for non-spontaneous shows.
    FPrevSetup = StreamingSetup();
}

std::uint16_t TStreamSetupForm::StreamingSetup() const
{
    std::uint16_t bits = 0;
    const QCheckBox* boxes[] = {XYCheck, ProxCheck, TouchCheck, CSCheck, LTACheck};
    // Box i maps to bit i; for example, XY and Touch checked gives 0b00101 = 5.
    for (int i = 0; i < 5; ++i)
        if (boxes[i]->isChecked())
            bits = static_cast<std::uint16_t>(bits | (1u << i));
    return bits;
}

void TStreamSetupForm::SetStreamingSetup(std::uint16_t Data)
{
    QCheckBox* boxes[] = {XYCheck, ProxCheck, TouchCheck, CSCheck, LTACheck};
    for (int i = 0; i < 5; ++i)
        boxes[i]->setChecked((Data >> i) & 1u);
}

void TStreamSetupForm::SetupStreaming()
{
    TStreamChoice choice;
    choice.XY = XYCheck->isChecked();
    choice.Prox = ProxCheck->isChecked();
    choice.Touch = TouchCheck->isChecked();
    choice.CS = CSCheck->isChecked();
    choice.LTA = LTACheck->isChecked();
    TStreamRequests requests;
    requests.DoPCC = DoPCC;
    requests.DoPM = DoPM;
    requests.EventPM = EventPM;
    requests.DoClick = DoClick;
    TZRC774MainForm* main = ZRC774MainForm;
    if (main == nullptr)
        return; // the main window is created first; without it there are no totals to lay out
    ComputeStreamLayout(choice, requests, main->FTotalTxs, main->FTotalRxs, main->FMaxMultiTouches, main->FDoRGB,
                        FLayout, *FStreamBytes);
    // When this is false the box is unchecked before it is disabled, so it cannot stay checked
    // while it is unusable.
    if (FLayout.CSActive && FLayout.LTAActive) {
        main->DeltaCheck->setEnabled(true);
    } else {
        main->DeltaCheck->setChecked(false);
        main->DeltaCheck->setEnabled(false);
    }
}

void TStreamSetupForm::ApplyButtonClick(QObject*)
{
    // A zero value means no box is checked: XY is re-checked, the window stays open and the layout
    // is left unchanged.
    if (StreamingSetup() == 0) {
        dialogService().messageBox(this, DialogService::Kind::Error, QStringLiteral("Error"),
                                   QStringLiteral("At least 1 selection must be active!"), DialogService::Ok);
        XYCheck->setChecked(true);
        return;
    }
    // Recomputed before accept() so the layout that streaming reads matches the boxes.
    SetupStreaming();
    TZRC774MainForm* main = ZRC774MainForm;
    if (main != nullptr) {
        main->MessageBox->KvrAddItem(QStringLiteral("Streaming setup configured"), TKvrItemType::aInfo);
        // These are warnings only; Apply still completes.
        if (main->FDeltaOnly) {
            if (!CSCheck->isChecked()) {
                main->MessageBox->KvrAddItem(QStringLiteral("Count Samples are disabled"), TKvrItemType::aError);
                main->MessageBox->KvrAddItem(QStringLiteral("Unable to calculate deltas!"), TKvrItemType::aError);
            }
            if (!LTACheck->isChecked()) {
                main->MessageBox->KvrAddItem(QStringLiteral("Long Term Averages are disabled"), TKvrItemType::aError);
                main->MessageBox->KvrAddItem(QStringLiteral("Unable to calculate deltas!"), TKvrItemType::aError);
            }
        }
    }
    accept();
}

void TStreamSetupForm::CancelButtonClick(QObject*)
{
    // SetStreamingSetup does not recompute, so SetupStreaming follows; it lays out with the
    // current requests.
    SetStreamingSetup(FPrevSetup);
    SetupStreaming();
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->MessageBox->KvrAddItem(QStringLiteral("Streaming setup canceled"), TKvrItemType::aInfo);
    // Calls the base class directly, because this class's reject() calls back into this method.
    QDialog::reject();
}

void TStreamSetupForm::reject()
{
    CancelButtonClick(this);
}
