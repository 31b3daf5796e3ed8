// The main window's channel-area and compensation operations: totals and trackpad size, the proximity-mode
// channel, disabled channels, the trackpad options, compensation writes and reads, and the channel set-up
// window's steps in start, frame display and grid drawing.
#include "MainUnit.h"

#include "ChannelArea.h"
#include "PanelFields.h"
#include "StreamSetupUnit.h"
#include "windows/ChannelSetupUnit.h"

#include <functional>
#include <memory>

namespace {

// After every channel-area write: the proximity and touch states and the grid's cell states start afresh
// (the snap states stay).
void ClearChannelStates(TZRC774MainForm& Main)
{
    for (auto& row : Main.Decoder.FProxBools)
        row.fill(false);
    for (auto& row : Main.Decoder.FTouchBools)
        row.fill(false);
    for (auto& row : Main.FResources)
        row.fill(rsNone);
}

void AddErrorLine(TZRC774MainForm& Main, std::uint16_t Code)
{
    Main.MessageBox->KvrAddItem(QString::fromStdString(GetErrorText(Code)), TKvrItemType::aError);
}

// The result of a command sent through RunChipCommand, as the channel-area operations show it: a failed
// command sets FSettingsError, a failed stop or wake-up does not; a restart that failed after the command
// went through follows its success line. True when the chip took the command.
bool ReportChannelCommand(TZRC774MainForm& Main, const TZRC774MainForm::ChipCommandResult& Result)
{
    using Step = TZRC774MainForm::ChipCommandStep;
    switch (Result.FailedAt) {
    case Step::None:
        Main.MessageBox->KvrAddItem(QStringLiteral("Command sent successfully"), TKvrItemType::aInfo);
        return true;
    case Step::Restart:
        Main.MessageBox->KvrAddItem(QStringLiteral("Command sent successfully"), TKvrItemType::aInfo);
        AddErrorLine(Main, Result.Code);
        return true;
    case Step::Command:
        Main.FSettingsError = true;
        AddErrorLine(Main, Result.Code);
        return false;
    case Step::Stop:
    case Step::WakeUp:
        AddErrorLine(Main, Result.Code);
        return false;
    case Step::Guard:
        break; // the guard has said why
    }
    return false;
}

// The totals block written with the stream stopped; Accepted sets the fields before the stream restarts, so
// it restarts with the layout of the new totals.
TZRC774MainForm::ChipCommandResult WriteTotals(TZRC774MainForm& Main, const RegisterBlock& Block,
                                               const std::function<void()>& Accepted)
{
    const auto buffer = std::make_unique<TKvrByteArray>();
    std::copy(Block.bytes().begin(), Block.bytes().end(), buffer->begin());
    return Main.RunChipCommand([&] {
        const std::uint16_t code = Main.KelvraHidTool1->CommsWrite(static_cast<std::uint16_t>(Block.bytes().size()), *buffer);
        if (code == 0)
            Accepted();
        ClearChannelStates(Main);
        return code;
    });
}

} // namespace

bool TZRC774MainForm::SetTotalTxRx(int TotalRx, int TotalTx)
{
    if (FLoadingSettings)
        return true;
    if (const auto error = TotalsError(TotalRx, TotalTx, LimitsOfModel(FMaxTxs, FMaxRxs))) {
        MessageBox->KvrAddItem(*error, TKvrItemType::aError);
        FSettingsError = true;
        return false;
    }
    const ChipCommandResult result = WriteTotals(*this, TotalsBlock(TotalRx, TotalTx, TotalRx, TotalTx), [&] {
        FTotalTxs = TotalTx;
        FTotalRxs = TotalRx;
        FTrackTxs = TotalTx;
        FTrackRxs = TotalRx;
    });
    if (result.FailedAt == ChipCommandStep::Guard)
        FSettingsError = true; // so that a settings load stops here
    return ReportChannelCommand(*this, result);
}

bool TZRC774MainForm::SetTrackpadTxRx(int TrackRx, int TrackTx)
{
    if (FLoadingSettings)
        return true;
    if (const auto error = TrackpadError(TrackRx, TrackTx, FTotalRxs, FTotalTxs)) {
        MessageBox->KvrAddItem(*error, TKvrItemType::aError);
        FSettingsError = true;
        return false;
    }
    const ChipCommandResult result = WriteTotals(*this, TotalsBlock(FTotalRxs, FTotalTxs, TrackRx, TrackTx), [&] {
        FTrackTxs = TrackTx;
        FTrackRxs = TrackRx;
    });
    return ReportChannelCommand(*this, result);
}

bool TZRC774MainForm::SetPMSettings()
{
    if (FLoadingSettings || ChannelSetupForm == nullptr || !CanSendCommand())
        return false;
    TChannelSetupForm& channels = *ChannelSetupForm;
    const auto mask = TakeField(PMTxMaskField(channels).read());
    if (!mask)
        return false;
    PMChoice choice;
    choice.SumTrackpad = channels.SumTrackpadCheck->isChecked();
    choice.ChargingType = channels.PMChargingTypeRadioGroup->itemIndex();
    choice.RxGroup = channels.PMRxGroupRadioGroup->itemIndex();
    choice.RxSelect = std::max(channels.PMRxSelectComboBox->currentIndex(), 0);
    Registers.PMSetup0 = PMSetupByte(Registers.PMSetup0, choice);
    // A mask of 0 switches every Tx of the proximity-mode channel off, as the chip takes it.
    Registers.PMTxHigh = static_cast<std::uint8_t>(*mask >> 8);
    Registers.PMTxLow = static_cast<std::uint8_t>(*mask);
    const std::uint16_t result = WriteDeviceData(PMSettingsBlock(FTotalRxs, FTotalTxs, FTrackRxs, FTrackTxs, Registers));
    ReportWriteResult(result);
    return result == 0;
}

bool TZRC774MainForm::DisableEnableChannels()
{
    if (FLoadingSettings)
        return true;
    if (ChannelSetupForm == nullptr || !CanSendCommand())
        return false;
    const auto words = ActiveChannelWords(ChannelSetupForm->GridDisabled, FTotalTxs, FTotalRxs);
    const std::uint16_t result = WriteDeviceData(ActiveChannelsBlock(words, FTotalTxs));
    ReportWriteResult(result);
    ClearChannelStates(*this);
    return result == 0;
}

bool TZRC774MainForm::CalcActiveChannels()
{
    if (FLoadingSettings || ChannelSetupForm == nullptr || !CanSendCommand())
        return false;
    Registers.FChannelsActive = ActiveChannelWords(ChannelSetupForm->GridDisabled, FTotalTxs, FTotalRxs);
    return true;
}

bool TZRC774MainForm::SecretStuffCmd()
{
    if (!FIC787 && !FIC774)
        return true; // the other models have no such options
    if (FLoadingSettings || ChannelSetupForm == nullptr || !CanSendCommand())
        return false;
    const bool twoTrackpads = ChannelSetupForm->TwoTrackpadCheck->isChecked();
    RegisterBlock block(0x50);
    block.add8(TrackpadOptionsByte(ChannelSetupForm->SwopTxCheck->isChecked(), twoTrackpads));
    const std::uint16_t result = WriteDeviceData(block);
    ReportWriteResult(result);
    if (result != 0)
        return false;
    if (twoTrackpads) {
        FTrackTxs = FTotalTxs;
        FTrackRxs = FTotalRxs;
    }
    return true;
}

bool TZRC774MainForm::WritePCC()
{
    if (ChannelSetupForm == nullptr)
        return false;
    // Refused with the power off before an empty cell is given its 0: the grid stays as the user left it.
    if (!FGuiUpdate && !CanSendCommand())
        return false;
    // Checked before anything is sent: a value that does not fit a byte is never cut to one.
    CompensationRead read =
        ReadCompensationValues(QStringLiteral("Compensation"), ChannelSetupForm->GridText, FTotalTxs, FTotalRxs);
    ChannelSetupForm->ChannelGrid->update(); // empty cells now show 0
    if (!read.Values) {
        TakeField(FieldRead{std::nullopt, read.Error});
        return false;
    }
    const std::vector<std::uint8_t>& values = *read.Values;
    const auto buffer = std::make_unique<TKvrByteArray>();
    std::copy(values.begin(), values.end(), buffer->begin());
    const ChipCommandResult result = RunChipCommand([&] {
        const std::uint16_t code =
            KelvraHidTool1->WriteLongBuffer(1, 6, static_cast<std::uint16_t>(values.size()), *buffer);
        ClearChannelStates(*this);
        return code;
    });
    return ReportChannelCommand(*this, result);
}

void TZRC774MainForm::ReadPCCButtonClick(QObject*)
{
    // No wake-up: the values come back in the stream, not by a read.
    const bool restart = !FGuiUpdate && FIsStreaming;
    if (!FGuiUpdate) {
        if (!CanSendCommand())
            return;
        if (FIsStreaming && !StopStreamingOrShowError())
            return;
    }
    // Put the PCC block into the stream; the read finishes on the tenth frame that carries it.
    StreamSetupForm->DoPCC = true;
    StreamSetupForm->SetupStreaming();
    Decoder.GetPCCCount = 0;
    // A stream stopped here starts again; with none running, the read waits until streaming starts.
    if (restart)
        StartOrPowerOff(false);
}

void TZRC774MainForm::ReadPMComp()
{
    std::uint8_t value = 0;
    const ChipCommandResult result = RunChipCommand([&] {
        const auto buffer = std::make_unique<TKvrByteArray>();
        const std::uint16_t code = KelvraHidTool1->I2CRead(std::uint8_t{0x23}, 1, *buffer);
        value = (*buffer)[0];
        return code;
    });
    // A failed read leaves the value shown as it was; reads never set FSettingsError.
    const bool read = result.FailedAt == ChipCommandStep::None || result.FailedAt == ChipCommandStep::Restart;
    if (read && ChannelSetupForm != nullptr)
        ChannelSetupForm->PMATIValueEdit->setText(QString::number(value));
    if (result.FailedAt != ChipCommandStep::None && result.FailedAt != ChipCommandStep::Guard)
        AddErrorLine(*this, result.Code);
}

bool TZRC774MainForm::WritePMComp(int Value)
{
    if (FLoadingSettings || !CanSendCommand())
        return false;
    if (!TakeField(ReadPMCompensation(QStringLiteral("Prox Mode ATI Compensation"), QString::number(Value))))
        return false;
    RegisterBlock block(0x23);
    block.add8(static_cast<std::uint8_t>(Value));
    const std::uint16_t result = WriteDeviceData(block);
    ReportWriteResult(result);
    return result == 0;
}

void TZRC774MainForm::ChannelSetupButtonClick(QObject*)
{
    if (ChannelSetupForm == nullptr)
        return;
    if (ChannelSetupForm->isMinimized())
        ChannelSetupForm->showNormal();
    else
        ChannelSetupForm->show();
    ChannelSetupForm->raise();
    ChannelSetupForm->activateWindow();
}

bool TZRC774MainForm::GridDisabledAt(int Tx, int Rx) const
{
    if (ChannelSetupForm == nullptr || Tx < 0 || Tx >= 15 || Rx < 0 || Rx >= 10)
        return false;
    return ChannelSetupForm->GridDisabled[static_cast<std::size_t>(Tx)][static_cast<std::size_t>(Rx)];
}

void TZRC774MainForm::ChannelSetupShowPCC()
{
    if (ChannelSetupForm == nullptr)
        return;
    for (std::size_t t = 0; t < 15; ++t)
        for (std::size_t r = 0; r < 10; ++r)
            ChannelSetupForm->GridText[t][r] = QString::number(Decoder.FPCC[t][r]);
    ChannelSetupForm->ChannelGrid->update();
}
