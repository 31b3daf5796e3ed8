// The main window's control buttons: start and stop, pause and resume, the chip's supply, the restart of
// streaming after a layout change, and the stop and power-off every failed start ends with.
#include "MainUnit.h"

#include "StreamSetupUnit.h"
#include "windows/ChannelSetupUnit.h"

#include <chrono>
#include <thread>

namespace {

const QString kStart = QStringLiteral("Start");
const QString kStop = QStringLiteral("Stop");
const QString kPause = QStringLiteral("Pause");
const QString kResume = QStringLiteral("Resume");
const QString kPowerOn = QStringLiteral("Power On");
const QString kPowerOff = QStringLiteral("Power Off");
const QString kUnableToStart = QStringLiteral("Unable to start device streaming!");

} // namespace

std::uint16_t TZRC774MainForm::SendLayoutAndStart(bool ShowLength)
{
    const TStreamSetupForm& setup = *StreamSetupForm;
    std::uint16_t result = KelvraHidTool1->SetLongStreamingLength(static_cast<std::uint16_t>(setup.StreamLength()));
    if (ShowLength)
        Label61->setText(QString::number(setup.StreamLength()));
    if (result != 0)
        return result;
    result = KelvraHidTool1->StartLongStreaming(setup.StreamBytes());
    if (result == 0) {
        FStreamSnapshot = TakeFrameLayoutSnapshot(setup.Layout(), FTotalTxs, FTotalRxs, FMaxMultiTouches);
        FStreamLeft = false;
    }
    return result;
}

bool TZRC774MainForm::StartOrPowerOff(bool ShowLength)
{
    const std::uint16_t result = SendLayoutAndStart(ShowLength);
    if (result == 0)
        return true;
    AddError(result);
    StopAndPowerOff();
    return false;
}

void TZRC774MainForm::StartButtonClick(QObject*)
{
    if (StartButton->text() == kStop) {
        // The update timer of this window is never armed, so there is none to stop here.
        PowerButton->setText(kPowerOff);
        if (PowerOffChip())
            CloseStreamWindows();
        return;
    }

    // Results not looked at: the dongle may not stream or power anything yet.
    KelvraHidTool1->StopStreaming();
    KelvraHidTool1->PowerOnDUT();
    KelvraHidTool1->StopBitControl(TStopBitControl::sbOff);
    KelvraHidTool1->StopBitControl(TStopBitControl::sbRestore);
    // "Load default setup after start-up" applies only to a chip powered up by this start.
    FReadDevice = ReadOnStartCheck->isChecked() && !FPowerOn;
    // The dongle's set-up is sent once, until a power-off or a change of dongle.
    if (!FCTSetup) {
        const std::uint16_t result = ZRC664Device1->SetupUB();
        if (result != 0) {
            AddError(result);
            StopAndPowerOff();
            ShowMessage(DialogService::Kind::Warning, kUnableToStart);
            return;
        }
        FCTSetup = true;
    }
    // A chip that was powered is switched off and on again.
    if (FPowerOn) {
        KelvraHidTool1->PowerOffDUT();
        FPowerOn = false;
    }
    ZRC664Device1->PowerOn();
    if (PowerButton->text() == kPowerOn)
        PowerButton->setText(kPowerOff);
    FPowerOn = true;
    // The chip needs this long after power-up before it answers.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!IdentifyDevice(false))
        return;
    // A start begins from the model's default area, for the totals and the trackpad alike.
    FTotalTxs = FDefTxSel;
    FTotalRxs = FDefRxSel;
    FTrackTxs = FDefTxSel;
    FTrackRxs = FDefRxSel;
    // The layout is computed again from the totals and touch maximum just set, so the first frame is
    // read with the layout that is sent.
    if (FReadDevice)
        LoadDefaultSetup();
    StreamSetupForm->SetupStreaming();
    if (!StartOrPowerOff(false)) {
        ShowMessage(DialogService::Kind::Warning, kUnableToStart);
        return;
    }
    if (!FRealtime)
        ProcessTimer->start();
    // The file is loaded once the first frame with the XY block has come in.
    if (LoadSettingsCheck->isChecked())
        FLoadSettings = true;
    MessageBox->KvrAddItem(QStringLiteral("Device streaming started"), TKvrItemType::aInfo);
    FIsStreaming = true;
    StartButton->setText(kStop);
    PauseButton->setEnabled(true);
    ChannelSetupButton->setEnabled(true);
    Setdeviceaddress1->setEnabled(false);
    ExportH->setEnabled(true);
    // The 12-key, wheel, trackpad and SD-69 demos need a ZRC774.
    if (FIC774) {
        Demo12KeyButton->setEnabled(true);
        WheelButton->setEnabled(true);
        TrackpadButton->setEnabled(true);
        SD69DemoButton->setEnabled(true);
    }
    // Mouse control is not offered with the PD-69 demo device.
    MouseCtrlButton->setEnabled(!FPD69);
    PD69DemoButton->setEnabled(true);
    if (ChannelSetupForm != nullptr)
        ChannelSetupForm->StartupSetup();
}

void TZRC774MainForm::PauseButtonClick(QObject*)
{
    if (PauseButton->text() == kPause) {
        if (!StopStreamingOrShowError())
            return;
        FIsStreaming = false;
        ProcessTimer->stop();
        Mouse.ReleaseAll();
        PauseButton->setText(kResume);
        FIsPaused = true;
        MessageBox->KvrAddItem(QStringLiteral("Device streaming paused"), TKvrItemType::aInfo);
        return;
    }

    StreamSetupForm->SetupStreaming();
    if (!StartOrPowerOff(false)) {
        ShowMessage(DialogService::Kind::Warning, kUnableToStart);
        return;
    }
    if (!FRealtime)
        ProcessTimer->start();
    MessageBox->KvrAddItem(QStringLiteral("Device streaming resumed"), TKvrItemType::aInfo);
    FIsStreaming = true;
    PauseButton->setText(kPause);
    FIsPaused = false;
}

std::uint16_t TZRC774MainForm::StopDongleStream()
{
    const std::uint16_t result = ZRC664Device1->StopStreaming();
    return result == TKelvraHidTool::kNotStreaming ? 0 : result;
}

bool TZRC774MainForm::StopStreamingOrShowError()
{
    const std::uint16_t result = StopDongleStream();
    if (result == 0)
        return true;
    // The dongle streams on and the device link still delivers its frames: the window stays streaming.
    AddError(result);
    return false;
}

bool TZRC774MainForm::PowerOffChip()
{
    // A stop the dongle refuses leaves everything as it was.
    const bool wasStreaming = FIsStreaming;
    if (wasStreaming && !StopStreamingOrShowError())
        return false;
    FIsPaused = false;
    StopScopeUpdateTimer();
    ProcessTimer->stop();
    Mouse.ReleaseAll();
    PauseButton->setText(kPause);
    PauseButton->setEnabled(false);
    StartButton->setText(kStart);
    Setdeviceaddress1->setEnabled(true);
    LoadSettingsButton->setEnabled(false);
    if (wasStreaming) {
        FIsStreaming = false;
        MessageBox->KvrAddItem(QStringLiteral("Device streaming stopped"), TKvrItemType::aInfo);
    }
    const std::uint16_t result = ZRC664Device1->PowerOff();
    if (result != 0)
        AddError(result);
    else
        MessageBox->KvrAddItem(QStringLiteral("Device powered off"), TKvrItemType::aInfo);
    // The dongle is set up again at the next start or power-on.
    FCTSetup = false;
    FPowerOn = false;
    // With no stream the button no longer follows the chip's reset bit, so it is offered again.
    if (!AckResetButton->isEnabled()) {
        AckResetButton->setEnabled(true);
        FAckReset = false;
    }
    // Result not looked at; the window's own event-mode choice stays as it is.
    KelvraHidTool1->EventMode(false);
    PowerButton->setText(kPowerOn);
    return true;
}

void TZRC774MainForm::PowerButtonClick(QObject*)
{
    if (PowerButton->text() == kPowerOff) {
        PowerOffChip();
        return;
    }
    if (!FCTSetup) {
        const std::uint16_t result = ZRC664Device1->SetupUB();
        if (result != 0) {
            AddError(result);
            ShowMessage(DialogService::Kind::Warning, kUnableToStart);
            return;
        }
        FCTSetup = true;
    }
    const std::uint16_t result = ZRC664Device1->PowerOn();
    if (result != 0) {
        AddError(result);
        return; // the chip is shown unpowered, as the dongle left it
    }
    MessageBox->KvrAddItem(QStringLiteral("Device powered on"), TKvrItemType::aInfo);
    // Powered only: streaming is not started.
    FPowerOn = true;
    PowerButton->setText(kPowerOff);
}

void TZRC774MainForm::StreamSetupButtonClick(QObject*)
{
    dialogService().showModal(StreamSetupForm);
    RestartStreaming();
}

void TZRC774MainForm::RestartStreaming()
{
    // Inside a chip command the stream is stopped already; the command's own restart sends the new layout.
    if (!FIsStreaming || FInChipCommand)
        return;
    if (!StopStreamingOrShowError())
        return;
    // A failed restart counts as a failed write, for a settings load under way.
    if (!StartOrPowerOff(true))
        FSettingsError = true;
}

void TZRC774MainForm::StopAndPowerOff()
{
    // Results not looked at. A dongle that refused the stop streams on, but the window shows no stream:
    // its frames are dropped until a stream is started again (whose start stops it first).
    FStreamLeft = true;
    ZRC664Device1->StopStreaming();
    ZRC664Device1->PowerOff();
    CloseStreamWindows();
    FIsStreaming = false;
    FCTSetup = false;
    FPowerOn = false;
    FIsPaused = false;
    FDoRGB = false;
    FDo12Key = false;
    ProcessTimer->stop();
    StopScopeUpdateTimer();
    LoadSettingsButton->setEnabled(false);
    PauseButton->setText(kPause);
    PauseButton->setEnabled(false);
    StartButton->setText(kStart);
    Setdeviceaddress1->setEnabled(true);
    // The supply is off: the next click powers it on.
    PowerButton->setText(kPowerOn);
}
