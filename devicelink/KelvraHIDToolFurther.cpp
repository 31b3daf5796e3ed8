// Command component: the rest of the dongle's command set (tester, programming, relay, LED, clock, firmware update).
#include "devicelink/KelvraHIDTool.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {
// Returned when a parameter list cannot fit one report; in that case the command is not sent at
// all.
constexpr std::uint16_t kInvalidParameter = 254;
// Parameter bytes that one report holds after its header. The length checks below subtract each
// command's fixed bytes from this number.
constexpr int kMaxParams = 32;

// Gives bits 15 to 8 of the value, whatever its width. Paired with lo, it sends 16-bit values high
// byte first.
std::uint8_t hi(std::uint32_t v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint8_t lo(std::uint32_t v) { return static_cast<std::uint8_t>(v); }
// Reads a big-endian 16-bit value from two reply bytes: r[4] = 0x12 and r[5] = 0x34 give 0x1234.
std::uint16_t word(const TKvrByteArray& r, std::size_t at)
{
    return static_cast<std::uint16_t>(r[at] << 8 | r[at + 1]);
}
} // namespace

std::uint16_t TKelvraHidTool::LogicType(TLogicType NewType)
{
    return Command(0x01, {WireCode(NewType)});
}

std::uint16_t TKelvraHidTool::PowerOnPSU()
{
    return Command(0x02, {1});
}

std::uint16_t TKelvraHidTool::GetStart(bool& Start)
{
    // Cleared first, so a failed exchange reports false rather than a stale value.
    Start = false;
    Prepare(0x02, 0);
    const std::uint16_t result = Exchange();
    // Only a reply byte 4 of exactly 1 counts as started; any other value gives false.
    if (result == 0)
        Start = Receive[4] == 1;
    return result;
}

std::uint16_t TKelvraHidTool::PowerOffPSU()
{
    return Command(0x03, {1});
}

std::uint16_t TKelvraHidTool::SendBins(std::uint8_t Bin1, std::uint8_t Bin2, std::uint8_t Bin3, std::uint8_t Bin4)
{
    return Command(0x03, {Bin1, Bin2, Bin3, Bin4});
}

std::uint16_t TKelvraHidTool::EnterTM(std::uint8_t StartupPulseTimeMSB, std::uint8_t StartupPulseTimeLSB,
                                      std::uint8_t PulseWidthMSB, std::uint8_t PulseWidthLSB, std::uint8_t StartState,
                                      std::uint8_t PulseCount, std::uint8_t MCLR_LowTime, std::uint8_t RDY_WaitTime)
{
    return Command(0x04, {StartupPulseTimeMSB, StartupPulseTimeLSB, PulseWidthMSB, PulseWidthLSB, StartState, PulseCount, MCLR_LowTime, RDY_WaitTime});
}

std::uint16_t TKelvraHidTool::EnterTM(std::uint8_t Address, std::uint8_t Data)
{
    return Command(0x04, {Address, Data});
}

std::uint16_t TKelvraHidTool::Comms_I2C_Custom_Speed(std::uint16_t Speed)
{
    // Widened to 32 bits before the multiply, so the largest Speed of 65535 kHz (65,535,000 Hz)
    // does not wrap and is caught by the check below.
    const std::uint32_t hz = std::uint32_t{Speed} * 1000u;
    // Three bytes carry the speed in Hz; a larger one would reach the dongle as another speed.
    if (hz > 0xFFFFFFu)
        return kInvalidParameter;
    // The two 4 bytes come before the speed, which goes high byte first: 400 kHz is 400000 Hz =
    // 0x061A80, sent as 06 1A 80.
    return Command(0x05, {4, 4, lo(hz >> 16), hi(hz), lo(hz)});
}

std::uint16_t TKelvraHidTool::SetPSUVoltage(double DUTVoltage)
{
    const int d = VoltageCode12(DUTVoltage); // held to 0..5.5 V
    // The 12-bit code is split across two bytes. Its top eight bits go first, then its low four
    // bits in the upper nibble with 1 in the lower nibble, so d = 0xABC sends 0xAB and 0xC1.
    return Command(0x07, {d >> 4, (d & 0x0F) << 4 | 1});
}

std::uint16_t TKelvraHidTool::SetUBID(std::uint8_t UBID)
{
    return Command(0x08, {UBID});
}

std::uint16_t TKelvraHidTool::GetTesterFWVersion(std::uint32_t& UBFWVersion, std::uint8_t& Build,
                                                 std::uint8_t& AlphaBeta, std::uint16_t& ProductNumber,
                                                 std::uint16_t& TesterNumber)
{
    Prepare(0x09, 0);
    const std::uint16_t result = Exchange();
    if (result == 0) {
        // Besides returning bytes 4 to 7 as the version, this records the tool ID from the same
        // reply.
        UBFWVersion = TakeFirmwareReply();
        Build = Receive[8];
        AlphaBeta = Receive[9];
        // The product and tester numbers each come high byte first, from reply bytes 10-11 and
        // 12-13. All outputs are left unchanged on failure.
        ProductNumber = word(Receive, 10);
        TesterNumber = word(Receive, 12);
    }
    return result;
}

std::uint16_t TKelvraHidTool::IsTesterInit(bool& Init)
{
    // Uses the same firmware-version command as GetTesterFWVersion, but only reply byte 14 is
    // read. Any nonzero value counts as initialised, and Init is left unchanged on failure.
    Prepare(0x09, 0);
    const std::uint16_t result = Exchange();
    if (result == 0)
        Init = Receive[14] != 0;
    return result;
}

std::uint16_t TKelvraHidTool::FuseBurnConnect(std::uint8_t BurnVoltage, std::uint8_t BurnTime, std::uint8_t BurnPin,
                                              std::uint8_t VDDState)
{
    return Command(0x0E, {BurnVoltage, BurnTime, BurnPin, VDDState});
}

std::uint16_t TKelvraHidTool::ConfigI2C(TI2CType I2CType, TPullUpResistors PullUpResistors,
                                        std::uint8_t I2CDeviceAddress, TReadyPin ReadyPin,
                                        TI2CStopCommand I2CStopCommand, TI2CPolling I2CPolling,
                                        TI2CAddressSize I2CAddressSize)
{
    return Command(0x0F, {WireCode(I2CType), WireCode(PullUpResistors), I2CDeviceAddress, WireCode(ReadyPin), WireCode(I2CStopCommand), WireCode(I2CPolling), WireCode(I2CAddressSize)});
}

std::uint16_t TKelvraHidTool::IORead(std::uint8_t IO, std::uint8_t& State)
{
    Prepare(0x10, 1);
    Send[4] = IO;
    const std::uint16_t result = Exchange();
    // State changes only on success with reply byte 4 equal to 1 or 2; any other reply leaves the
    // caller's value as it was.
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
    // The address fills bytes from 4 onward. With AddressSize 31 it takes bytes 4 to 34, and the
    // size byte lands at byte 35, the 32nd parameter byte.
    std::memcpy(Send.data() + 4, Address.data(), AddressSize);
    Send[4 + std::size_t{AddressSize}] = SizeToRead;
    const std::uint16_t result = Exchange();
    if (result == 0) {
        // ReturnData is zeroed first, so bytes beyond what the reply carries read as 0.
        std::memset(ReturnData.data(), 0, 80);
        // Copies at most SizeToRead bytes, and fewer when the reply is shorter.
        std::memcpy(ReturnData.data(), Receive.data() + 4, ReplyDataBytes(SizeToRead));
    }
    return result;
}

std::uint16_t TKelvraHidTool::EventMode(bool Enabled, std::uint16_t WaitTime)
{
    Prepare(0x1A, 3);
    Send[4] = Enabled ? 1 : 0;
    // The wait time goes high byte first.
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
    // Each 16-bit value goes high byte first, so Mode 1 with Value1 = 0x0102 and Value2 = 0x0304
    // sends 01 01 02 03 04.
    return Command(0x1A, {Mode, hi(Value1), lo(Value1), hi(Value2), lo(Value2)});
}

std::uint16_t TKelvraHidTool::EventMode(std::uint8_t Mode, std::uint16_t Value1, std::uint16_t Value2,
                                        std::uint16_t Value3)
{
    return Command(0x1A, {Mode, hi(Value1), lo(Value1), hi(Value2), lo(Value2), hi(Value3), lo(Value3)});
}

std::uint16_t TKelvraHidTool::InStreamingWrite(std::uint8_t DataLeng, std::uint8_t ChanNum, std::uint8_t ChanIndex,
                                               std::uint8_t Address, const TKvrByteArray& Data)
{
    // Three fixed bytes (channel number, channel index, address) come before the data, so at most
    // 29 data bytes fit; 29 gives a length of 32.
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
    // Both forms send six bytes: 2, the address size, two address bytes, then the read length high
    // byte first. This form sends 0 in the high address slot, so the length lands in the same
    // place as in the two-byte form.
    return Command(0x1E, {2, 1, 0, Address, hi(ReadLength), lo(ReadLength)});
}

std::uint16_t TKelvraHidTool::ReadLongBuffer(std::uint16_t Address, std::uint16_t ReadLength)
{
    return Command(0x1E, {2, 2, hi(Address), lo(Address), hi(ReadLength), lo(ReadLength)});
}

std::uint16_t TKelvraHidTool::Config1WireBus(std::uint8_t Param1, bool Param2, std::uint8_t Param3,
                                             std::uint8_t Param4, std::uint8_t Param5, std::uint8_t Param6,
                                             std::uint8_t Param7, std::uint16_t Param8, std::uint8_t Param9,
                                             std::uint8_t Param10, std::uint8_t Param11, std::uint8_t Param12)
{
    // The dongle expects length 12 for these 13 bytes.
    Prepare(0x1F, 12);
    Send[4] = Param1;
    // The flag goes as 2 for true and 1 for false, never 0.
    Send[5] = Param2 ? 2 : 1;
    Send[6] = Param3;
    Send[7] = Param4;
    Send[8] = Param5;
    Send[9] = Param6;
    Send[10] = Param7;
    // Param8 is the only 16-bit parameter. It takes bytes 11 and 12, high byte first, which moves
    // Param9 to Param12 into bytes 13 to 16.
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
    // The year takes two bytes, high byte first, so the stamp is seven bytes.
    return Command(0x2E, {hi(Year), lo(Year), Month, Day, Hour, Minute, Second});
}

std::uint16_t TKelvraHidTool::InitTester(std::uint32_t Version, std::uint8_t Build, std::uint8_t AlphaBeta,
                                         std::uint16_t ProductNumber)
{
    // The version goes as four bytes, most significant first: 0x01020304 sends 01 02 03 04. Build,
    // AlphaBeta and the product number (high byte first) follow, eight bytes in all.
    return Command(0x2F, {lo(Version >> 24), lo(Version >> 16), hi(Version), lo(Version), Build, AlphaBeta, hi(ProductNumber), lo(ProductNumber)});
}

std::uint16_t TKelvraHidTool::DeInitTester()
{
    // Same command code as InitTester, but with an empty parameter list.
    return Command(0x2F, {});
}

std::uint16_t TKelvraHidTool::PassReply(bool Retest)
{
    return Command(0x30, {Retest ? 1 : 0});
}

std::uint16_t TKelvraHidTool::GetChecksums(std::uint16_t& ProgramChecksum, std::uint16_t& EepromChecksum)
{
    Prepare(0x40, 0);
    const std::uint16_t result = Exchange();
    if (result == 0) {
        // Both checksums come high byte first, from reply bytes 4-5 and 6-7. On failure the
        // outputs are left unchanged.
        ProgramChecksum = word(Receive, 4);
        EepromChecksum = word(Receive, 6);
    }
    return result;
}

std::uint16_t TKelvraHidTool::LoadBuffer(std::uint16_t Address, std::uint8_t DataLength, const TKvrByteArray& Data)
{
    // Two address bytes come before the data, so at most 30 data bytes fit.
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
    return Command(0x42, {hi(Address), lo(Address)});
}

std::uint16_t TKelvraHidTool::SwimEnterTM()
{
    return Command(0x43, {});
}

std::uint16_t TKelvraHidTool::WOTF(std::uint8_t DataLength, std::uint32_t Address, const TKvrByteArray& Data)
{
    if (DataLength > kMaxParams - 4)
        return kInvalidParameter;
    // The header's length byte is left at 0; the data length travels as the first parameter
    // instead. It is followed by a 24-bit address and the data, so there are four fixed bytes and
    // the limit is 28.
    Prepare(0x44, 0);
    Send[4] = DataLength;
    // Address bits 23 to 16 go first, so 0x123456 sends 12 34 56; bits above 23 are dropped.
    Send[5] = static_cast<std::uint8_t>(Address >> 16);
    Send[6] = hi(Address);
    Send[7] = lo(Address);
    std::memcpy(Send.data() + 8, Data.data(), DataLength);
    return Exchange();
}

std::uint16_t TKelvraHidTool::ROTF(std::uint8_t DataLength, std::uint32_t Address, TKvrByteArray& Data)
{
    // The request has the same layout as WOTF without the data: the length, then the 24-bit
    // address high byte first.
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
    return Command(0x50, {});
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
    // Device is set to 0 whenever the exchange fails, so callers need not clear it.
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
    return Command(0x81, {DUTNumber});
}

std::uint16_t TKelvraHidTool::SetRelaySelection(std::uint8_t RelayMSB, std::uint8_t RelayLSB)
{
    return Command(0x82, {RelayMSB, RelayLSB});
}

std::uint16_t TKelvraHidTool::SetSelectedRelays(std::uint8_t RelayBank, std::uint8_t RelayMSB, std::uint8_t RelayLSB)
{
    return Command(0x83, {RelayBank, RelayMSB, RelayLSB});
}

std::uint16_t TKelvraHidTool::GetSelectedRelays(std::uint8_t RelayBank, std::uint8_t& RelayMSB, std::uint8_t& RelayLSB)
{
    // Both outputs are cleared first, so a failed exchange reports 0 rather than stale values.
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
    return Command(0xC1, {WireCode(LedColor)});
}

std::uint16_t TKelvraHidTool::UB844HwCheck()
{
    return Command(0xC2, {});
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
    // Six bytes sent unchanged after the date and time. The 7 date-time bytes plus these 6 make
    // the length of 13.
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
    return Command(0xD1, {Enabled ? 1 : 0});
}

std::uint16_t TKelvraHidTool::SoftReset()
{
    return Command(0xFE, {});
}

std::uint16_t TKelvraHidTool::EnterDFU()
{
    return Command(0xFF, {});
}

void TKelvraHidTool::ShowSelectedDevice()
{
    static constexpr TLedColor kBlinks[] = {TLedColor::lcRed, TLedColor::lcGreen, TLedColor::lcRed,
                                            TLedColor::lcGreen, TLedColor::lcRed, TLedColor::lcGreen};
    // The flag skips the pause before the first colour. Six SetLED calls with five 100 ms pauses
    // between them block for about 500 ms.
    bool first = true;
    for (TLedColor colour : kBlinks) {
        if (!first)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        first = false;
        // The result is not checked, so the sequence runs to its end whatever each call returns.
        SetLED(colour);
    }
}
