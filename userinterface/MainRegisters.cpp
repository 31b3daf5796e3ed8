// The main window's register write path: the command guard, block and register writes, the event-mode
// wake-up, and the sequence every chip command follows around a running stream.
#include "MainUnit.h"

#include "FlagGuard.h"
#include "StreamSetupUnit.h"
#include "devicelink/Kelvra.h"

#include <memory>

bool TZRC774MainForm::CanSendCommand()
{
    if (!FPowerOn) {
        MessageBox->KvrAddItem(QStringLiteral("Device power is off!"), TKvrItemType::aError);
        return false;
    }
    return true;
}

std::uint16_t TZRC774MainForm::WakeChip()
{
    const TZRC664Device& device = *ZRC664Device1;
    const auto address = static_cast<std::uint8_t>(HexToInt(device.I2CAddress()).value_or(0));
    const auto configure = [&](TI2CType type, TI2CPolling polling) {
        return KelvraHidTool1->ConfigI2C(type, device.I2CPullUpResistors(), address, device.I2CReadyPin(),
                                         device.I2CStopCommand(), polling);
    };
    std::uint16_t result = configure(TI2CType::noRDY, TI2CPolling::ipPollingByAddress);
    if (result != 0)
        return result;
    const auto scratch = std::make_unique<TKvrByteArray>();
    result = KelvraHidTool1->CommsRead(1, *scratch);
    // A failed read still puts the bus back on the ready line: left polling, every later command would
    // go out on a bus the chip is not set up for.
    const std::uint16_t restored = configure(TI2CType::RDY_ActiveHigh, TI2CPolling::ipNoPolling);
    return result != 0 ? result : restored;
}

TZRC774MainForm::ChipCommandResult TZRC774MainForm::RunChipCommand(const std::function<std::uint16_t()>& Command,
                                                                     bool Wake)
{
    if (!FGuiUpdate && !CanSendCommand())
        return {kCommandRefused, ChipCommandStep::Guard};
    const bool stopped = !FInChipCommand && !FGuiUpdate && FIsStreaming;
    if (stopped) {
        // A refused stop leaves the dongle streaming and its frames coming: nothing more is done.
        const std::uint16_t code = StopDongleStream();
        if (code != 0)
            return {code, ChipCommandStep::Stop};
    }

    ChipCommandResult result;
    {
        const FlagGuard running(FInChipCommand);
        if (FEventMode && Wake) {
            if (const std::uint16_t code = WakeChip(); code != 0)
                result = {code, ChipCommandStep::WakeUp};
        }
        if (result.Code == 0) {
            if (const std::uint16_t code = Command(); code != 0)
                result = {code, ChipCommandStep::Command};
        }
    }

    // The stream goes on whatever failed, so the window never shows streaming with no frame coming; unless
    // the command itself ended it (a failed identification powers the chip off).
    if (stopped && FIsStreaming) {
        StreamSetupForm->SetupStreaming();
        if (const std::uint16_t code = SendLayoutAndStart(false); code != 0) {
            FSettingsError = true;
            if (result.Code != 0)
                AddError(code);
            else
                result = {code, ChipCommandStep::Restart};
            StopAndPowerOff();
        }
    }
    return result;
}

std::uint16_t TZRC774MainForm::WriteDeviceData(std::uint8_t BlockLength, const TKvrByteArray& Block)
{
    // The dongle's write puts the bytes clocked back into the buffer it is given.
    const auto copy = std::make_unique<TKvrByteArray>(Block);
    const auto write = [this, BlockLength, &copy] { return KelvraHidTool1->CommsWrite(BlockLength, *copy); };
    if (!FEventMode)
        return write();
    return RunChipCommand(write).Code;
}

std::uint16_t TZRC774MainForm::WriteDeviceData(const RegisterBlock& Block)
{
    const std::vector<std::uint8_t>& bytes = Block.bytes();
    const auto buffer = std::make_unique<TKvrByteArray>();
    std::copy(bytes.begin(), bytes.end(), buffer->begin());
    return WriteDeviceData(static_cast<std::uint8_t>(bytes.size()), *buffer);
}

bool TZRC774MainForm::WriteRegisterChecked(std::uint8_t Address, std::uint8_t Data)
{
    if (!FGuiUpdate && !CanSendCommand())
        return false;
    const std::uint16_t result = ZRC664Device1->WriteReg(Address, Data);
    if (result != 0) {
        AddError(result);
        return false;
    }
    return true;
}

void TZRC774MainForm::ReportWriteResult(std::uint16_t Result)
{
    if (Result == 0) {
        MessageBox->KvrAddItem(QStringLiteral("Command sent successfully"), TKvrItemType::aInfo);
        return;
    }
    FSettingsError = true;
    if (Result != kCommandRefused)
        AddError(Result);
}
