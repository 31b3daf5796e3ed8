// The command component: one command exchange with the selected dongle under a message ID, the selection of
// that dongle, the dongle's command set and the start and stop of streams.
#pragma once

#include "devicelink/HIDToolsErrorCodes.h"
#include "devicelink/Kelvra.h"
#include "devicelink/KelvraDevList.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

enum class TICType : std::uint8_t { it389, it380, it382, it367, it844 };
enum class TCommsType : std::uint8_t { ct389, ct382, ctSPI, ctI2C, ct360, ctUART_1WIRE, ct375, ct1WIRE_Bus, ctI2CPolling };
enum class TCommsSpeed : std::uint8_t { csFast, csMedium, csSlow };
enum class TVoltageFollow : std::uint8_t { vfVDD, vfVDDHI };
enum class TDUTVoltage : std::uint8_t { dv3_3V, dv5V };
enum class TI2CType : std::uint8_t { noRDY, RDY_ActiveHigh, RDY_ActiveLow, SDA_Sync };
enum class TPullUpResistors : std::uint8_t { prNotConnected, prConnected };
enum class TReadyPin : std::uint8_t { rpPin6, rpPin8, rpPin10 };
enum class TI2CStopCommand : std::uint8_t { scNoStop, scUseStop };
enum class TI2CPolling : std::uint8_t { ipNoPolling, ipPollingByAddress };
enum class TStopBitControl : std::uint8_t { sbOff, sbRestore };
enum class TI2CAddressSize : std::uint8_t { as8Bit, as16Bit };
enum class TLedColor : std::uint8_t { lcOff, lcRed, lcGreen, lc834Red, lc834Green, lcAmber };
enum class TLogicType : std::uint8_t { ltNegative, ltPositive };
enum class TZRCDUTVoltage : std::uint8_t { v3_3V, v5V, vAdjustable };

// Wire bytes of the enumerations.
std::uint8_t WireCode(TICType v);
std::uint8_t WireCode(TCommsType v);
std::uint8_t WireCode(TCommsSpeed v);
std::uint8_t WireCode(TVoltageFollow v);
std::uint8_t WireCode(TDUTVoltage v);
std::uint8_t WireCode(TI2CType v);
std::uint8_t WireCode(TPullUpResistors v);
std::uint8_t WireCode(TReadyPin v);
std::uint8_t WireCode(TI2CStopCommand v);
std::uint8_t WireCode(TI2CPolling v);
std::uint8_t WireCode(TStopBitControl v);
std::uint8_t WireCode(TI2CAddressSize v);
std::uint8_t WireCode(TLedColor v);
std::uint8_t WireCode(TLogicType v);

using TSendCommandsEvent = std::function<void(const TKvrByteArray& Command)>;

// Owned by the main window; used on the GUI thread only. Commands block until the dongle answers or the
// deadline passes.
class TKelvraHidTool {
public:
    TKelvraHidTool();
    ~TKelvraHidTool();
    TKelvraHidTool(const TKelvraHidTool&) = delete;
    TKelvraHidTool& operator=(const TKelvraHidTool&) = delete;

    // The dongle's answer to a stop when it does not stream (the answer to an earlier stop was lost): the
    // stop is complete all the same.
    static constexpr std::uint16_t kNotStreaming = 0x0D01;

    const std::string& Version() const { return FVersion; }
    int LastDevID() const { return FLastDevID; }

    TStreamingEvent OnStreaming;
    TStreamingErrorEvent OnStreamingError;
    TStreamingDataMissedEvent OnStreamingDataMissed;
    TSendCommandsEvent OnSendCommands;
    bool MatchMsgIDs = true;
    // Deadline of one whole exchange, in ms.
    int ReadThreadTimeout = 1500;

    TKelvraDevList* KelvraDevList() const { return FDevList; }
    void SetKelvraDevList(TKelvraDevList* list);
    bool AssignDevListEvent();

    bool Connected() const;
    bool IsStreaming() const;
    bool RawStream() const;
    void SetRawStream(bool value);
    int CurrentDeviceIndex() const { return FCurrentDeviceIndex; }
    hid::HidDevice* CurrentDevice() const;
    bool DeviceSelected() const { return FDeviceSelected; }
    std::uint16_t VendorID() const;
    std::uint16_t ProductID() const;
    std::string SerialNumber() const;
    std::string SelectedSerialNumber() const;
    void SetSelectedSerialNumber(const std::string& serial) { FSelectedSerial = serial; }

    std::uint16_t SendReceive(const TKvrByteArray& Send, TKvrByteArray& Receive);
    std::uint16_t SendReceive(const TKvrByteArray& Send, TKvrByteArray& Receive, int Timeout);
    bool SetCurrentDevice(int DeviceIndex);
    bool ReselectDevice();
    bool SetCurrentSerial(const std::string& SerialNumber);

    // Forwarders the device list's streaming events are pointed at.
    void DoStreaming(std::uint16_t Size, std::uint8_t HIDToolID, const std::uint8_t* Data);
    void DoStreamingError(std::uint16_t Code);
    void DoDataMissed(std::uint8_t HidToolID);

    // Streaming.
    std::uint16_t SetLongStreamingLength(std::uint16_t Size);
    std::uint16_t SetLongStreamingLength(std::uint16_t Size, std::uint16_t SetupSize);
    std::uint16_t StartLongStreaming(const TKvrByteArray& BytesToStream);
    std::uint16_t StartStreaming(std::uint8_t NoBytesToStream, const TKvrByteArray& BytesToStream);
    std::uint16_t StopStreaming();

    // Commands on the system's own paths.
    std::uint16_t SetICType(TICType ICType);
    std::uint16_t SetICType(std::uint16_t ICType);
    std::uint16_t PowerOnDUT();
    std::uint16_t PowerOffDUT();
    std::uint16_t SetupComms(TCommsType CommsType, TCommsSpeed CommsSpeed);
    std::uint16_t SetLSVoltage(TVoltageFollow VoltageFollow);
    std::uint16_t SetDUTVoltage(TDUTVoltage DUTVoltage);
    std::uint16_t SetDUTVoltage(double DUTVoltage);
    std::uint16_t SetDUTVoltage(double DUTVoltage, double& SelectedVoltage);
    std::uint16_t GetUBFWVersion(std::uint32_t& UBFWVersion);
    std::uint16_t GetUBFWVersion(std::uint32_t& UBFWVersion, std::uint8_t& Build);
    std::uint16_t GetUBFWVersion(std::uint32_t& UBFWVersion, std::uint8_t& Build, std::uint8_t& Release);
    std::uint16_t CommsRead(std::uint8_t Size, TKvrByteArray& ReturnData);
    std::uint16_t CommsWrite(std::uint16_t Size, TKvrByteArray& Data);
    std::uint16_t I2CRead(std::uint16_t Address, std::uint8_t SizeToRead, TKvrByteArray& ReturnData);
    std::uint16_t I2CRead(std::uint8_t Address, std::uint8_t SizeToRead, TKvrByteArray& ReturnData);
    std::uint16_t ConfigI2C(TI2CType I2CType, TPullUpResistors PullUpResistors, std::uint8_t I2CDeviceAddress,
                            TReadyPin ReadyPin, TI2CStopCommand I2CStopCommand, TI2CPolling I2CPolling);
    std::uint16_t IOWrite(std::uint8_t IO, std::uint8_t State);
    std::uint16_t StopBitControl(TStopBitControl Control);
    std::uint16_t DetectRFModule(bool& Detected);
    std::uint16_t EventMode(bool Enabled);
    bool EventModeState() const { return FEventMode; }
    std::uint16_t WriteLongBuffer(std::uint8_t AddrSize, std::uint16_t Address, std::uint16_t WriteSize,
                                  const TKvrByteArray& BytesToWrite);

    // The 12-bit voltage code and the one-byte voltage code with the voltage it selects.
    static int VoltageCode12(double volts);
    static int VoltageCode8(double volts, double& selected);

protected:
    // Clears the first 80 bytes of Send and Receive and fills the command's header.
    void Prepare(std::uint8_t command, std::uint8_t length);
    // Runs Send through one exchange.
    std::uint16_t Exchange();
    // One command whose length byte is the number of parameters, each sent as its low byte.
    std::uint16_t Command(std::uint8_t command, std::initializer_list<int> params);
    // Sends bytes in reports of at most 32 parameter bytes (streaming start).
    // Data bytes (from reply byte 4) that the last reply carries, at most wanted.
    std::size_t ReplyDataBytes(std::size_t wanted) const;
    bool CurrentDeviceStreams() const;
    // The firmware-version reply ($09): records the tool ID and gives the version (bytes 4 to 7).
    std::uint32_t TakeFirmwareReply();
    void RegisterStream();
    std::uint16_t SendInPackets(std::uint8_t command, int count, const TKvrByteArray& bytes, bool lengthIsPacketNumber);

    std::string FVersion = "2.1.2.265";
    int FLastDevID = 0;
    int FCurrentDeviceIndex = 0;
    TKelvraDevList* FDevList = nullptr;
    std::string FSelectedIdentity; // the selected dongle, by stable identity
    bool FDeviceSelected = false;
    std::string FSelectedSerial;
    bool FEventMode = false;
    TKvrByteArray Send{};
    TKvrByteArray Receive{};
    std::uint8_t FMessageID = 1;
    // Per dongle (by identity): message IDs of the commands that got no answer since one to it did.
    std::map<std::string, std::bitset<256>> FUnansweredIDs;
    int FReplyLength = 0; // bytes of the last answering report, report ID included

private:
    std::uint16_t DoSendReceive(TKvrByteArray& report, TKvrByteArray& reply);
    // Whether an input report of this type and byte 2 answers the command sent under messageId.
    static bool IsAnswer(int type, std::uint8_t byte2, std::uint8_t messageId, const std::bitset<256>& unanswered);
    hid::HidDevice* EntryDevice(int index) const;

public:
    // Further commands: offered, not used by the program.
    // A parameter list longer than one report holds (32 bytes) is refused with 254 and nothing is sent.
    std::uint16_t LogicType(TLogicType NewType);
    std::uint16_t PowerOnPSU();
    std::uint16_t GetStart(bool& Start);
    std::uint16_t PowerOffPSU();
    std::uint16_t SendBins(std::uint8_t Bin1, std::uint8_t Bin2, std::uint8_t Bin3, std::uint8_t Bin4);
    std::uint16_t EnterTM(std::uint8_t StartupPulseTimeMSB, std::uint8_t StartupPulseTimeLSB, std::uint8_t PulseWidthMSB,
                          std::uint8_t PulseWidthLSB, std::uint8_t StartState, std::uint8_t PulseCount,
                          std::uint8_t MCLR_LowTime, std::uint8_t RDY_WaitTime);
    std::uint16_t EnterTM(std::uint8_t Address, std::uint8_t Data);
    // Speed in kHz; more than three bytes of Hz (above 16777 kHz) is refused with 254.
    std::uint16_t Comms_I2C_Custom_Speed(std::uint16_t Speed);
    // Volts, held to 0..5.5 V.
    std::uint16_t SetPSUVoltage(double DUTVoltage);
    std::uint16_t SetUBID(std::uint8_t UBID);
    std::uint16_t GetTesterFWVersion(std::uint32_t& UBFWVersion, std::uint8_t& Build, std::uint8_t& AlphaBeta,
                                     std::uint16_t& ProductNumber, std::uint16_t& TesterNumber);
    std::uint16_t IsTesterInit(bool& Init);
    std::uint16_t FuseBurnConnect(std::uint8_t BurnVoltage, std::uint8_t BurnTime, std::uint8_t BurnPin,
                                  std::uint8_t VDDState);
    std::uint16_t ConfigI2C(TI2CType I2CType, TPullUpResistors PullUpResistors, std::uint8_t I2CDeviceAddress,
                            TReadyPin ReadyPin, TI2CStopCommand I2CStopCommand, TI2CPolling I2CPolling,
                            TI2CAddressSize I2CAddressSize);
    std::uint16_t IORead(std::uint8_t IO, std::uint8_t& State);
    // AddressSize 1 to 31.
    std::uint16_t I2CRead(std::uint8_t AddressSize, const TKvrByteArray& Address, std::uint8_t SizeToRead,
                          TKvrByteArray& ReturnData);
    std::uint16_t EventMode(bool Enabled, std::uint16_t WaitTime);
    std::uint16_t EventMode(std::uint8_t Mode, std::uint16_t Value1, std::uint16_t Value2);
    std::uint16_t EventMode(std::uint8_t Mode, std::uint16_t Value1, std::uint16_t Value2, std::uint16_t Value3);
    // DataLeng 0 to 29.
    std::uint16_t InStreamingWrite(std::uint8_t DataLeng, std::uint8_t ChanNum, std::uint8_t ChanIndex,
                                   std::uint8_t Address, const TKvrByteArray& Data);
    std::uint16_t ReadLongBuffer(std::uint8_t Address, std::uint16_t ReadLength);
    std::uint16_t ReadLongBuffer(std::uint16_t Address, std::uint16_t ReadLength);
    // Param2 is a two-valued choice: false sends 1, true sends 2.
    std::uint16_t Config1WireBus(std::uint8_t Param1, bool Param2, std::uint8_t Param3, std::uint8_t Param4,
                                 std::uint8_t Param5, std::uint8_t Param6, std::uint8_t Param7, std::uint16_t Param8,
                                 std::uint8_t Param9, std::uint8_t Param10, std::uint8_t Param11,
                                 std::uint8_t Param12);
    std::uint16_t TesterStamp(std::uint16_t Year, std::uint8_t Month, std::uint8_t Day, std::uint8_t Hour,
                              std::uint8_t Minute, std::uint8_t Second);
    std::uint16_t InitTester(std::uint32_t Version, std::uint8_t Build, std::uint8_t AlphaBeta,
                             std::uint16_t ProductNumber);
    std::uint16_t DeInitTester();
    std::uint16_t PassReply(bool Retest);
    std::uint16_t GetChecksums(std::uint16_t& ProgramChecksum, std::uint16_t& EepromChecksum);
    // DataLength 0 to 30.
    std::uint16_t LoadBuffer(std::uint16_t Address, std::uint8_t DataLength, const TKvrByteArray& Data);
    std::uint16_t SwimProgram(std::uint16_t Address);
    std::uint16_t SwimEnterTM();
    // DataLength 0 to 28; the address's bits 23 to 0 are sent.
    std::uint16_t WOTF(std::uint8_t DataLength, std::uint32_t Address, const TKvrByteArray& Data);
    // Copies at most what the reply carries.
    std::uint16_t ROTF(std::uint8_t DataLength, std::uint32_t Address, TKvrByteArray& Data);
    std::uint16_t SwimEntry();
    std::uint16_t SwimExit(std::uint16_t& ProgramChecksum, std::uint16_t& EepromChecksum);
    std::uint16_t ConnectDevice(std::uint8_t& Device);
    std::uint16_t Swim_GetCRC(std::uint16_t& CRC);
    std::uint16_t SelectDUT(std::uint8_t DUTNumber);
    std::uint16_t SetRelaySelection(std::uint8_t RelayMSB, std::uint8_t RelayLSB);
    std::uint16_t SetSelectedRelays(std::uint8_t RelayBank, std::uint8_t RelayMSB, std::uint8_t RelayLSB);
    std::uint16_t GetSelectedRelays(std::uint8_t RelayBank, std::uint8_t& RelayMSB, std::uint8_t& RelayLSB);
    std::uint16_t SetLED(TLedColor LedColor);
    std::uint16_t UB844HwCheck();
    std::uint16_t AddOnCheck(std::uint8_t& AddOnBoard);
    std::uint16_t SetDataTime(std::uint16_t Year, std::uint8_t Month, std::uint8_t Day, std::uint8_t Hour,
                              std::uint8_t Min, std::uint8_t Sec);
    std::uint16_t SetHaltCharge(bool Enabled);
    std::uint16_t SoftReset();
    std::uint16_t EnterDFU();
    // Blinks the selected dongle's LED; blocks the calling thread for 500 ms.
    void ShowSelectedDevice();
};
