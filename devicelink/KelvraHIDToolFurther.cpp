// Command component: the rest of the dongle's command set (tester, programming, relay, LED, clock, firmware update).
#include "devicelink/KelvraHIDTool.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {
constexpr std::uint16_t kInvalidParameter = 254;
constexpr int kMaxParams = 32;

std::uint8_t hi(std::uint32_t v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint8_t lo(std::uint32_t v) { return static_cast<std::uint8_t>(v); }
std::uint16_t word(const TKvrByteArray& r, std::size_t at)
{
    return static_cast<std::uint16_t>(r[at] << 8 | r[at + 1]);
}
} // namespace

std::uint16_t TKelvraHidTool::LogicType(TLogicType NewType)
{
    Prepare(0x01, 1);
    Send[4] = WireCode(NewType);
    return Exchange();
}

std::uint16_t TKelvraHidTool::PowerOnPSU()
{
    Prepare(0x02, 1);
    Send[4] = 1;
    return Exchange();
}

std::uint16_t TKelvraHidTool::GetStart(bool& Start)
{
    Start = false;
    Prepare(0x02, 0);
    const std::uint16_t result = Exchange();
    if (result == 0)
        Start = Receive[4] == 1;
    return result;
}

std::uint16_t TKelvraHidTool::PowerOffPSU()
{
    Prepare(0x03, 1);
    Send[4] = 1;
    return Exchange();
}

std::uint16_t TKelvraHidTool::SendBins(std::uint8_t Bin1, std::uint8_t Bin2, std::uint8_t Bin3, std::uint8_t Bin4)
{
    Prepare(0x03, 4);
    Send[4] = Bin1;
    Send[5] = Bin2;
    Send[6] = Bin3;
    Send[7] = Bin4;
    return Exchange();
}

std::uint16_t TKelvraHidTool::EnterTM(std::uint8_t StartupPulseTimeMSB, std::uint8_t StartupPulseTimeLSB,
                                      std::uint8_t PulseWidthMSB, std::uint8_t PulseWidthLSB, std::uint8_t StartState,
                                      std::uint8_t PulseCount, std::uint8_t MCLR_LowTime, std::uint8_t RDY_WaitTime)
{
    Prepare(0x04, 8);
    Send[4] = StartupPulseTimeMSB;
    Send[5] = StartupPulseTimeLSB;
    Send[6] = PulseWidthMSB;
    Send[7] = PulseWidthLSB;
    Send[8] = StartState;
    Send[9] = PulseCount;
    Send[10] = MCLR_LowTime;
    Send[11] = RDY_WaitTime;
    return Exchange();
}

std::uint16_t TKelvraHidTool::EnterTM(std::uint8_t Address, std::uint8_t Data)
{
    Prepare(0x04, 2);
    Send[4] = Address;
    Send[5] = Data;
    return Exchange();
}

std::uint16_t TKelvraHidTool::Comms_I2C_Custom_Speed(std::uint16_t Speed)
{
    const std::uint32_t hz = std::uint32_t{Speed} * 1000u;
    // Three bytes carry the speed in Hz; a larger one would reach the dongle as another speed.
    if (hz > 0xFFFFFFu)
        return kInvalidParameter;
    Prepare(0x05, 5);
    Send[4] = 4;
    Send[5] = 4;
    Send[6] = static_cast<std::uint8_t>(hz >> 16);
    Send[7] = hi(hz);
    Send[8] = lo(hz);
    return Exchange();
}

std::uint16_t TKelvraHidTool::SetPSUVoltage(double DUTVoltage)
{
    const int d = VoltageCode12(DUTVoltage); // held to 0..5.5 V
    Prepare(0x07, 2);
    Send[4] = static_cast<std::uint8_t>(d >> 4);
    Send[5] = static_cast<std::uint8_t>((d & 0x0F) << 4 | 1);
    return Exchange();
}

std::uint16_t TKelvraHidTool::SetUBID(std::uint8_t UBID)
{
    Prepare(0x08, 1);
    Send[4] = UBID;
    return Exchange();
}

std::uint16_t TKelvraHidTool::GetTesterFWVersion(std::uint32_t& UBFWVersion, std::uint8_t& Build,
                                                 std::uint8_t& AlphaBeta, std::uint16_t& ProductNumber,
                                                 std::uint16_t& TesterNumber)
{
    Prepare(0x09, 0);
    const std::uint16_t result = Exchange();
    if (result == 0) {
        FLastDevID = Receive[1] >> 4;
        UBFWVersion = (std::uint32_t{Receive[4]} << 24) | (std::uint32_t{Receive[5]} << 16) |
                      (std::uint32_t{Receive[6]} << 8) | Receive[7];
        Build = Receive[8];
        AlphaBeta = Receive[9];
        ProductNumber = word(Receive, 10);
        TesterNumber = word(Receive, 12);
    }
    return result;
}

std::uint16_t TKelvraHidTool::IsTesterInit(bool& Init)
{
    Prepare(0x09, 0);
    const std::uint16_t result = Exchange();
    if (result == 0)
        Init = Receive[14] != 0;
    return result;
}

std::uint16_t TKelvraHidTool::FuseBurnConnect(std::uint8_t BurnVoltage, std::uint8_t BurnTime, std::uint8_t BurnPin,
                                              std::uint8_t VDDState)
{
    Prepare(0x0E, 4);
    Send[4] = BurnVoltage;
    Send[5] = BurnTime;
    Send[6] = BurnPin;
    Send[7] = VDDState;
    return Exchange();
}

std::uint16_t TKelvraHidTool::ConfigI2C(TI2CType I2CType, TPullUpResistors PullUpResistors,
                                        std::uint8_t I2CDeviceAddress, TReadyPin ReadyPin,
                                        TI2CStopCommand I2CStopCommand, TI2CPolling I2CPolling,
                                        TI2CAddressSize I2CAddressSize)
{
    Prepare(0x0F, 7);
    Send[4] = WireCode(I2CType);
    Send[5] = WireCode(PullUpResistors);
    Send[6] = I2CDeviceAddress;
    Send[7] = WireCode(ReadyPin);
    Send[8] = WireCode(I2CStopCommand);
    Send[9] = WireCode(I2CPolling);
    Send[10] = WireCode(I2CAddressSize);
    return Exchange();
}

std::uint16_t TKelvraHidTool::IORead(std::uint8_t IO, std::uint8_t& State)
{
    Prepare(0x10, 1);
    Send[4] = IO;
    const std::uint16_t result = Exchange();
    if (result == 0 && (Receive[4] == 1 || Receive[4] == 2))
        State = Receive[4];
    return result;
}

std::uint16_t TKelvraHidTool::I2CRead(std::uint8_t AddressSize, const TKvrByteArray& Address,
                                      std::uint8_t SizeToRead, TKvrByteArray& ReturnData)
{
    // The address and the size byte must fit the report's 32 parameter bytes.
    if (AddressSize == 0 || AddressSize > kMaxParams - 1)
        return kInvalidParameter;
    Prepare(0x12, AddressSize);
    std::memcpy(Send.data() + 4, Address.data(), AddressSize);
    Send[4 + std::size_t{AddressSize}] = SizeToRead;
    const std::uint16_t result = Exchange();
    if (result == 0) {
        std::memset(ReturnData.data(), 0, 80);
        std::memcpy(ReturnData.data(), Receive.data() + 4, ReplyDataBytes(SizeToRead));
    }
    return result;
}

std::uint16_t TKelvraHidTool::EventMode(bool Enabled, std::uint16_t WaitTime)
{
    Prepare(0x1A, 3);
    Send[4] = Enabled ? 1 : 0;
    Send[5] = hi(WaitTime);
    Send[6] = lo(WaitTime);
    const std::uint16_t result = Exchange();
    // As with the one-argument form, the flag follows only what the dongle accepted.
    if (result == 0)
        FEventMode = Enabled;
    return result;
}

std::uint16_t TKelvraHidTool::EventMode(std::uint8_t Mode, std::uint16_t Value1, std::uint16_t Value2)
{
    Prepare(0x1A, 5);
    Send[4] = Mode;
    Send[5] = hi(Value1);
    Send[6] = lo(Value1);
    Send[7] = hi(Value2);
    Send[8] = lo(Value2);
    return Exchange();
}

std::uint16_t TKelvraHidTool::EventMode(std::uint8_t Mode, std::uint16_t Value1, std::uint16_t Value2,
                                        std::uint16_t Value3)
{
    Prepare(0x1A, 7);
    Send[4] = Mode;
    Send[5] = hi(Value1);
    Send[6] = lo(Value1);
    Send[7] = hi(Value2);
    Send[8] = lo(Value2);
    Send[9] = hi(Value3);
    Send[10] = lo(Value3);
    return Exchange();
}

std::uint16_t TKelvraHidTool::InStreamingWrite(std::uint8_t DataLeng, std::uint8_t ChanNum, std::uint8_t ChanIndex,
                                               std::uint8_t Address, const TKvrByteArray& Data)
{
    if (DataLeng > kMaxParams - 3)
        return kInvalidParameter;
    Prepare(0x1B, static_cast<std::uint8_t>(DataLeng + 3));
    Send[4] = ChanNum;
    Send[5] = ChanIndex;
    Send[6] = Address;
    std::memcpy(Send.data() + 7, Data.data(), DataLeng);
    return Exchange();
}

std::uint16_t TKelvraHidTool::ReadLongBuffer(std::uint8_t Address, std::uint16_t ReadLength)
{
    Prepare(0x1E, 6);
    Send[4] = 2;
    Send[5] = 1;
    Send[6] = 0;
    Send[7] = Address;
    Send[8] = hi(ReadLength);
    Send[9] = lo(ReadLength);
    return Exchange();
}

std::uint16_t TKelvraHidTool::ReadLongBuffer(std::uint16_t Address, std::uint16_t ReadLength)
{
    Prepare(0x1E, 6);
    Send[4] = 2;
    Send[5] = 2;
    Send[6] = hi(Address);
    Send[7] = lo(Address);
    Send[8] = hi(ReadLength);
    Send[9] = lo(ReadLength);
    return Exchange();
}

std::uint16_t TKelvraHidTool::Config1WireBus(std::uint8_t Param1, bool Param2, std::uint8_t Param3,
                                             std::uint8_t Param4, std::uint8_t Param5, std::uint8_t Param6,
                                             std::uint8_t Param7, std::uint16_t Param8, std::uint8_t Param9,
                                             std::uint8_t Param10, std::uint8_t Param11, std::uint8_t Param12)
{
    // The dongle expects length 12 for these 13 bytes.
    Prepare(0x1F, 12);
    Send[4] = Param1;
    Send[5] = Param2 ? 2 : 1;
    Send[6] = Param3;
    Send[7] = Param4;
    Send[8] = Param5;
    Send[9] = Param6;
    Send[10] = Param7;
    Send[11] = hi(Param8);
    Send[12] = lo(Param8);
    Send[13] = Param9;
    Send[14] = Param10;
    Send[15] = Param11;
    Send[16] = Param12;
    return Exchange();
}

std::uint16_t TKelvraHidTool::TesterStamp(std::uint16_t Year, std::uint8_t Month, std::uint8_t Day,
                                          std::uint8_t Hour, std::uint8_t Minute, std::uint8_t Second)
{
    Prepare(0x2E, 7);
    Send[4] = hi(Year);
    Send[5] = lo(Year);
    Send[6] = Month;
    Send[7] = Day;
    Send[8] = Hour;
    Send[9] = Minute;
    Send[10] = Second;
    return Exchange();
}

std::uint16_t TKelvraHidTool::InitTester(std::uint32_t Version, std::uint8_t Build, std::uint8_t AlphaBeta,
                                         std::uint16_t ProductNumber)
{
    Prepare(0x2F, 8);
    Send[4] = static_cast<std::uint8_t>(Version >> 24);
    Send[5] = static_cast<std::uint8_t>(Version >> 16);
    Send[6] = hi(Version);
    Send[7] = lo(Version);
    Send[8] = Build;
    Send[9] = AlphaBeta;
    Send[10] = hi(ProductNumber);
    Send[11] = lo(ProductNumber);
    return Exchange();
}

std::uint16_t TKelvraHidTool::DeInitTester()
{
    Prepare(0x2F, 0);
    return Exchange();
}

std::uint16_t TKelvraHidTool::PassReply(bool Retest)
{
    Prepare(0x30, 1);
    Send[4] = Retest ? 1 : 0;
    return Exchange();
}

std::uint16_t TKelvraHidTool::GetChecksums(std::uint16_t& ProgramChecksum, std::uint16_t& EepromChecksum)
{
    Prepare(0x40, 0);
    const std::uint16_t result = Exchange();
    if (result == 0) {
        ProgramChecksum = word(Receive, 4);
        EepromChecksum = word(Receive, 6);
    }
    return result;
}

std::uint16_t TKelvraHidTool::LoadBuffer(std::uint16_t Address, std::uint8_t DataLength, const TKvrByteArray& Data)
{
    if (DataLength > kMaxParams - 2)
        return kInvalidParameter;
    Prepare(0x41, static_cast<std::uint8_t>(DataLength + 2));
    Send[4] = hi(Address);
    Send[5] = lo(Address);
    std::memcpy(Send.data() + 6, Data.data(), DataLength);
    return Exchange();
}

std::uint16_t TKelvraHidTool::SwimProgram(std::uint16_t Address)
{
    Prepare(0x42, 2);
    Send[4] = hi(Address);
    Send[5] = lo(Address);
    return Exchange();
}

std::uint16_t TKelvraHidTool::SwimEnterTM()
{
    Prepare(0x43, 0);
    return Exchange();
}

std::uint16_t TKelvraHidTool::WOTF(std::uint8_t DataLength, std::uint32_t Address, const TKvrByteArray& Data)
{
    if (DataLength > kMaxParams - 4)
        return kInvalidParameter;
    Prepare(0x44, 0);
    Send[4] = DataLength;
    Send[5] = static_cast<std::uint8_t>(Address >> 16);
    Send[6] = hi(Address);
    Send[7] = lo(Address);
    std::memcpy(Send.data() + 8, Data.data(), DataLength);
    return Exchange();
}

std::uint16_t TKelvraHidTool::ROTF(std::uint8_t DataLength, std::uint32_t Address, TKvrByteArray& Data)
{
    Prepare(0x45, 0);
    Send[4] = DataLength;
    Send[5] = static_cast<std::uint8_t>(Address >> 16);
    Send[6] = hi(Address);
    Send[7] = lo(Address);
    const std::uint16_t result = Exchange();
    if (result == 0)
        std::memcpy(Data.data(), Receive.data() + 4, ReplyDataBytes(DataLength));
    return result;
}

std::uint16_t TKelvraHidTool::SwimEntry()
{
    Prepare(0x50, 0);
    return Exchange();
}

std::uint16_t TKelvraHidTool::SwimExit(std::uint16_t& ProgramChecksum, std::uint16_t& EepromChecksum)
{
    Prepare(0x51, 0);
    const std::uint16_t result = Exchange();
    if (result == 0) {
        ProgramChecksum = word(Receive, 4);
        EepromChecksum = word(Receive, 6);
    }
    return result;
}

std::uint16_t TKelvraHidTool::ConnectDevice(std::uint8_t& Device)
{
    Prepare(0x53, 0);
    const std::uint16_t result = Exchange();
    Device = result == 0 ? Receive[4] : 0;
    return result;
}

std::uint16_t TKelvraHidTool::Swim_GetCRC(std::uint16_t& CRC)
{
    Prepare(0x54, 0);
    const std::uint16_t result = Exchange();
    if (result == 0)
        CRC = word(Receive, 4);
    return result;
}

std::uint16_t TKelvraHidTool::SelectDUT(std::uint8_t DUTNumber)
{
    Prepare(0x81, 1);
    Send[4] = DUTNumber;
    return Exchange();
}

std::uint16_t TKelvraHidTool::SetRelaySelection(std::uint8_t RelayMSB, std::uint8_t RelayLSB)
{
    Prepare(0x82, 2);
    Send[4] = RelayMSB;
    Send[5] = RelayLSB;
    return Exchange();
}

std::uint16_t TKelvraHidTool::SetSelectedRelays(std::uint8_t RelayBank, std::uint8_t RelayMSB, std::uint8_t RelayLSB)
{
    Prepare(0x83, 3);
    Send[4] = RelayBank;
    Send[5] = RelayMSB;
    Send[6] = RelayLSB;
    return Exchange();
}

std::uint16_t TKelvraHidTool::GetSelectedRelays(std::uint8_t RelayBank, std::uint8_t& RelayMSB, std::uint8_t& RelayLSB)
{
    RelayMSB = 0;
    RelayLSB = 0;
    Prepare(0x84, 1);
    Send[4] = RelayBank;
    const std::uint16_t result = Exchange();
    if (result == 0) {
        RelayMSB = Receive[4];
        RelayLSB = Receive[5];
    }
    return result;
}

std::uint16_t TKelvraHidTool::SetLED(TLedColor LedColor)
{
    Prepare(0xC1, 1);
    Send[4] = WireCode(LedColor);
    return Exchange();
}

std::uint16_t TKelvraHidTool::UB844HwCheck()
{
    Prepare(0xC2, 0);
    return Exchange();
}

std::uint16_t TKelvraHidTool::AddOnCheck(std::uint8_t& AddOnBoard)
{
    AddOnBoard = 0;
    Prepare(0xC3, 0);
    const std::uint16_t result = Exchange();
    if (result == 0)
        AddOnBoard = Receive[4];
    return result;
}

std::uint16_t TKelvraHidTool::SetDataTime(std::uint16_t Year, std::uint8_t Month, std::uint8_t Day,
                                          std::uint8_t Hour, std::uint8_t Min, std::uint8_t Sec)
{
    static constexpr std::uint8_t kFixed[] = {1, 8, 1, 10, 0, 4};
    Prepare(0xCF, 13);
    Send[4] = hi(Year);
    Send[5] = lo(Year);
    Send[6] = Month;
    Send[7] = Day;
    Send[8] = Hour;
    Send[9] = Min;
    Send[10] = Sec;
    std::memcpy(Send.data() + 11, kFixed, sizeof kFixed);
    return Exchange();
}

std::uint16_t TKelvraHidTool::SetHaltCharge(bool Enabled)
{
    Prepare(0xD1, 1);
    Send[4] = Enabled ? 1 : 0;
    return Exchange();
}

std::uint16_t TKelvraHidTool::SoftReset()
{
    Prepare(0xFE, 0);
    return Exchange();
}

std::uint16_t TKelvraHidTool::EnterDFU()
{
    Prepare(0xFF, 0);
    return Exchange();
}

void TKelvraHidTool::ShowSelectedDevice()
{
    static constexpr TLedColor kBlinks[] = {TLedColor::lcRed, TLedColor::lcGreen, TLedColor::lcRed,
                                            TLedColor::lcGreen, TLedColor::lcRed, TLedColor::lcGreen};
    bool first = true;
    for (TLedColor colour : kBlinks) {
        if (!first)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        first = false;
        SetLED(colour);
    }
}
