// The chip device base component: bus and power set-up of the chip under test, register access through
// the dongle's bus write, the test-mode chip operations, and the streaming events passed on from the tool.
#pragma once

#include "devicelink/KelvraDevList.h"
#include "devicelink/KelvraHIDTool.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// Owned by the main window next to its TKelvraHidTool; used on the GUI thread only. Every operation runs
// through the tool set with SetHIDTool and returns 2 (no dongle) while none is set. The tool it hooks may
// outlive it: the events it points there do nothing once the component is gone.
class TKVR391Class {
public:
    TKVR391Class();
    virtual ~TKVR391Class();
    TKVR391Class(const TKVR391Class&) = delete;
    TKVR391Class& operator=(const TKVR391Class&) = delete;

    TStreamingEvent OnStreaming;
    TStreamingErrorEvent OnStreamingError;
    TStreamingDataMissedEvent OnStreamingDataMissed;

    TKelvraHidTool* HIDTool() const { return FKVR391HidTool; }
    // A different tool, not null, gets its three streaming events pointed at this component's forwarders.
    void SetHIDTool(TKelvraHidTool* tool);

    // Forwarders the tool's streaming events are pointed at.
    void DoStreaming(std::uint16_t Size, std::uint8_t HIDToolID, const std::uint8_t* Data);
    void DoStreamingError(std::uint16_t Code);
    void DoDataMissed(std::uint8_t HidToolID);

    std::uint16_t SetupUB();
    std::uint16_t SetupUB(double& SelectedAdjustableVoltage);
    std::uint16_t PowerOn();
    std::uint16_t PowerOff();
    std::uint16_t StopStreaming();
    std::uint16_t StartStreaming(std::uint8_t NoBytesToStream, const TKvrByteArray& BytesToStream);
    std::uint16_t WriteReg(std::uint8_t Address, std::uint8_t Data);
    // Data is 0 when the write failed.
    std::uint16_t ReadReg(std::uint8_t Address, std::uint8_t& Data);

    // Chip operations in test mode; each ends at the first failing command.
    std::uint16_t EnterTestMode();
    std::uint16_t ExitTestMode(std::uint16_t Offset);
    std::uint16_t ReadFuses(std::uint8_t& FuseBank0, std::uint8_t& FuseBank1);
    std::uint16_t VerifyFuses(std::uint8_t& FuseBank0, std::uint8_t& FuseBank1);
    std::uint16_t WriteFuses(std::uint8_t FuseBank0, std::uint8_t FuseBank1, std::uint8_t BurnVoltage,
                             std::uint8_t BurnPin, std::uint8_t VDDState, std::uint8_t BurnTime);
    std::uint16_t ReadPRAM(std::uint32_t Address, std::uint32_t& Data);
    std::uint16_t WritePRAM(std::uint32_t Address, std::uint32_t Data);
    // Count words of Data; a Count the words don't hold or 16 bits can't carry is refused with 254.
    std::uint16_t FastWritePRAM(std::uint16_t Address, std::uint32_t Count, const std::vector<std::uint16_t>& Data);
    std::uint16_t GetVersionMM(std::uint16_t& ICVersion);
    std::uint16_t I2CRead(std::uint32_t Address, std::uint8_t& Data);
    std::uint16_t I2CWrite(std::uint32_t Address, std::uint8_t Data);

protected:
    // Writes the bytes through the bus; on success `returned` (when given) holds what came back.
    std::uint16_t Write(std::initializer_list<std::uint8_t> bytes, std::vector<std::uint8_t>* returned = nullptr);
    std::uint16_t Write(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>* returned = nullptr);

    TKelvraHidTool* FKVR391HidTool = nullptr;
    TDUTVoltage FDUTVoltage = TDUTVoltage::dv5V;
    double FAdjustableVoltage = 5.0;
    TVoltageFollow FLSVoltage = TVoltageFollow::vfVDDHI;
    TCommsSpeed FCommsSpeed = TCommsSpeed::csFast;
    TCommsType FCommsType = TCommsType::ctSPI;
    bool FUseAdjust = false;
    TI2CType FI2CType = TI2CType::RDY_ActiveHigh;
    TPullUpResistors FPullUpResistors = TPullUpResistors::prConnected;
    TReadyPin FReadyPin = TReadyPin::rpPin10;
    TI2CStopCommand FStopCommand = TI2CStopCommand::scUseStop;
    TI2CPolling FPolling = TI2CPolling::ipNoPolling;
    std::uint8_t FI2CAddress = 0x20;
    std::uint16_t FRes = 0;

private:
    // The forwarders handed to a tool hold this weakly, so a tool that outlives the component calls nothing.
    std::shared_ptr<TKVR391Class*> FSelf;
};
