// The chip device base component: dongle set-up, chip power, register access, test-mode operations, events.
#include "devicelink/KelvraKVR391.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {
// Result codes that this component produces itself; dongle results from the tool are passed
// through alongside them.
constexpr std::uint16_t kNoDongle = 2;
constexpr std::uint16_t kNotInDebugMode = 4;
constexpr std::uint16_t kInvalidParameter = 254;
// PowerOn result when power is already on; EnterTestMode treats it as success.
constexpr std::uint16_t kPowerAlreadyOn = 0x0203;
// Words per CommsWrite in FastWritePRAM, two bytes each, so each write carries 32 bytes.
constexpr int kWordsPerWrite = 16;
} // namespace

// FSelf holds a pointer to this object, and the handlers set in SetHIDTool keep only weak
// references to FSelf. Once this object and FSelf are gone, a late event finds lock() empty and is
// dropped.
TKVR391Class::TKVR391Class() : FSelf(std::make_shared<TKVR391Class*>(this)) {}

TKVR391Class::~TKVR391Class() = default;

void TKVR391Class::SetHIDTool(TKelvraHidTool* tool)
{
    // Giving the same tool again returns at once, so its handlers are not replaced.
    if (tool == FKVR391HidTool)
        return;
    FKVR391HidTool = tool;
    // A null tool only detaches the pointer; handlers already set on an earlier tool are left as
    // they are.
    if (!tool)
        return;
    std::weak_ptr<TKVR391Class*> self = FSelf;
    // Each handler overwrites the tool's slot, so a tool forwards its events to the last
    // TKVR391Class it was given to.
    tool->OnStreaming = [self](std::uint16_t size, std::uint8_t id, const std::uint8_t* data) {
        if (auto p = self.lock())
            (*p)->DoStreaming(size, id, data);
    };
    tool->OnStreamingError = [self](std::uint16_t code) {
        if (auto p = self.lock())
            (*p)->DoStreamingError(code);
    };
    tool->OnStreamingDataMissed = [self](std::uint8_t id) {
        if (auto p = self.lock())
            (*p)->DoDataMissed(id);
    };
}

void TKVR391Class::DoStreaming(std::uint16_t Size, std::uint8_t HIDToolID, const std::uint8_t* Data)
{
    // Events are dropped when no handler is set.
    if (OnStreaming)
        OnStreaming(Size, HIDToolID, Data);
}

void TKVR391Class::DoStreamingError(std::uint16_t Code)
{
    if (OnStreamingError)
        OnStreamingError(Code);
}

void TKVR391Class::DoDataMissed(std::uint8_t HidToolID)
{
    if (OnStreamingDataMissed)
        OnStreamingDataMissed(HidToolID);
}

std::uint16_t TKVR391Class::SetupUB()
{
    double selected = 0;
    return SetupUB(selected);
}

std::uint16_t TKVR391Class::SetupUB(double& SelectedAdjustableVoltage)
{
    // FRes is cleared first and ends up holding this call's result, including kNoDongle when no
    // tool is set.
    FRes = 0;
    // Stays 0 unless the adjustable-voltage path below sets it.
    SelectedAdjustableVoltage = 0;
    if (!FKVR391HidTool)
        return FRes = kNoDongle;
    TKelvraHidTool& tool = *FKVR391HidTool;
    // Steps run in order and stop at the first nonzero result: IC type, DUT voltage, SetLSVoltage,
    // comms set-up, then ConfigI2C only when the comms type is I2C.
    std::uint16_t r = tool.SetICType(TICType::it380);
    if (r == 0) {
        // With FUseAdjust, the voltage goes as a number and the tool reports the voltage it
        // selected; otherwise the fixed FDUTVoltage setting is sent.
        if (FUseAdjust)
            r = tool.SetDUTVoltage(FAdjustableVoltage, SelectedAdjustableVoltage);
        else
            r = tool.SetDUTVoltage(FDUTVoltage);
    }
    if (r == 0)
        r = tool.SetLSVoltage(FLSVoltage);
    if (r == 0)
        r = tool.SetupComms(FCommsType, FCommsSpeed);
    if (r == 0 && FCommsType == TCommsType::ctI2C)
        r = tool.ConfigI2C(FI2CType, FPullUpResistors, FI2CAddress, FReadyPin, FStopCommand, FPolling);
    FRes = r;
    return FRes;
}

std::uint16_t TKVR391Class::PowerOn()
{
    if (!FKVR391HidTool)
        return kNoDongle;
    // Three steps in this order, each only after the previous one returned 0: IO 2 set to 1, DUT
    // power on, then IO 2 set to 2.
    std::uint16_t r = FKVR391HidTool->IOWrite(2, 1);
    if (r == 0)
        r = FKVR391HidTool->PowerOnDUT();
    if (r == 0)
        r = FKVR391HidTool->IOWrite(2, 2);
    return r;
}

std::uint16_t TKVR391Class::PowerOff()
{
    return FKVR391HidTool ? FKVR391HidTool->PowerOffDUT() : kNoDongle;
}

std::uint16_t TKVR391Class::StopStreaming()
{
    return FKVR391HidTool ? FKVR391HidTool->StopStreaming() : kNoDongle;
}

std::uint16_t TKVR391Class::StartStreaming(std::uint8_t NoBytesToStream, const TKvrByteArray& BytesToStream)
{
    return FKVR391HidTool ? FKVR391HidTool->StartStreaming(NoBytesToStream, BytesToStream) : kNoDongle;
}

std::uint16_t TKVR391Class::Write(std::initializer_list<std::uint8_t> bytes, std::vector<std::uint8_t>* returned)
{
    return Write(std::vector<std::uint8_t>(bytes), returned);
}

std::uint16_t TKVR391Class::Write(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>* returned)
{
    if (!FKVR391HidTool)
        return kNoDongle;
    // CommsWrite takes a 16-bit size, so longer lists are refused before anything is sent.
    if (bytes.size() > 0xFFFF)
        return kInvalidParameter;
    // The report buffer is large; it lives on the heap.
    auto buffer = std::make_unique<TKvrByteArray>();
    // Only bytes.size() bytes are filled; make_unique value-initialises the array, so the rest of
    // the buffer is zero.
    std::memcpy(buffer->data(), bytes.data(), bytes.size());
    // The buffer comes back from CommsWrite holding the returned bytes, which are copied out
    // below.
    const std::uint16_t r = FKVR391HidTool->CommsWrite(static_cast<std::uint16_t>(bytes.size()), *buffer);
    if (r == 0 && returned)
        returned->assign(buffer->begin(), buffer->begin() + static_cast<long>(bytes.size()));
    return r;
}

std::uint16_t TKVR391Class::WriteReg(std::uint8_t Address, std::uint8_t Data)
{
    // Register write frame: 0x40, the register address, then the value.
    return Write({0x40, Address, Data});
}

std::uint16_t TKVR391Class::ReadReg(std::uint8_t Address, std::uint8_t& Data)
{
    std::vector<std::uint8_t> back;
    // The trailing 0 only holds a place; the register value comes back in byte 2 of the returned
    // bytes, at that position. Data is 0 on failure.
    const std::uint16_t r = Write({0x30, Address, 0}, &back);
    Data = r == 0 ? back[2] : 0;
    return r;
}

std::uint16_t TKVR391Class::EnterTestMode()
{
    std::uint16_t r = PowerOn();
    // A power-already-on result still counts as success; any other error stops the method before
    // the test-mode bytes are sent.
    if (r != 0 && r != kPowerAlreadyOn)
        return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    r = Write({0x00, 0xC4, 0x01, 0xFE});
    if (r != 0)
        return r;
    auto read = std::make_unique<TKvrByteArray>();
    // Reached only after Write succeeded, which needs a tool, so the pointer is set here. One byte
    // is read back, and anything other than 0xA5 turns a successful read into kNotInDebugMode.
    r = FKVR391HidTool->CommsRead(1, *read);
    if (r == 0 && (*read)[0] != 0xA5)
        r = kNotInDebugMode;
    return r;
}

std::uint16_t TKVR391Class::ExitTestMode(std::uint16_t Offset)
{
    // The offset is split over two writes: first 0x70 plus Offset shifted right by 9, then the low
    // byte of Offset. Offset 0x0400 sends 0x72 and then 0x00.
    std::uint16_t r = Write({static_cast<std::uint8_t>(0x70 + (Offset >> 9))});
    if (r == 0)
        r = Write({static_cast<std::uint8_t>(Offset)});
    return r;
}

std::uint16_t TKVR391Class::ReadFuses(std::uint8_t& FuseBank0, std::uint8_t& FuseBank1)
{
    std::uint8_t* banks[] = {&FuseBank0, &FuseBank1};
    for (std::uint8_t b = 0; b < 2; ++b) {
        // Register 0xEC receives b, b + 0x10 and b again before 0xED is read; for bank 1 that is
        // 01, 11, 01. The first failure returns at once, leaving later banks unread.
        for (std::uint8_t value : {b, static_cast<std::uint8_t>(b + 0x10), b}) {
            if (std::uint16_t r = WriteReg(0xEC, value))
                return r;
        }
        if (std::uint16_t r = ReadReg(0xED, *banks[b]))
            return r;
    }
    return 0;
}

std::uint16_t TKVR391Class::VerifyFuses(std::uint8_t& FuseBank0, std::uint8_t& FuseBank1)
{
    std::uint8_t* banks[] = {&FuseBank0, &FuseBank1};
    for (std::uint8_t b = 0; b < 2; ++b) {
        // Same flow as ReadFuses, but with the pattern b, b + 0x80, b + 0x90, b; for bank 0 that
        // is 00, 80, 90, 00.
        for (std::uint8_t value : {b, static_cast<std::uint8_t>(b + 0x80), static_cast<std::uint8_t>(b + 0x90), b}) {
            if (std::uint16_t r = WriteReg(0xEC, value))
                return r;
        }
        if (std::uint16_t r = ReadReg(0xED, *banks[b]))
            return r;
    }
    return 0;
}

std::uint16_t TKVR391Class::WriteFuses(std::uint8_t FuseBank0, std::uint8_t FuseBank1, std::uint8_t BurnVoltage,
                                       std::uint8_t BurnPin, std::uint8_t VDDState, std::uint8_t BurnTime)
{
    if (!FKVR391HidTool)
        return kNoDongle;
    const std::uint8_t values[] = {FuseBank0, FuseBank1};
    // Every burn uses the same four settings. FuseBurnConnect takes them in a different order from
    // this method's own parameters.
    auto burn = [&] { return FKVR391HidTool->FuseBurnConnect(BurnVoltage, BurnTime, BurnPin, VDDState); };
    for (std::uint8_t b = 0; b < 2; ++b) {
        // For each bank: the value goes after 0x60, then 0x28, 0xA8 and 0xE8 (each plus the bank
        // number), each followed by a burn, then 0x00. The chain stops at the first failure, and
        // bank 1 is not attempted if bank 0 failed.
        std::uint16_t r = Write({0x60, values[b]});
        if (r == 0)
            r = Write({static_cast<std::uint8_t>(0x28 + b)});
        if (r == 0)
            r = burn();
        if (r == 0)
            r = Write({static_cast<std::uint8_t>(0xA8 + b)});
        if (r == 0)
            r = burn();
        if (r == 0)
            r = Write({static_cast<std::uint8_t>(0xE8 + b)});
        if (r == 0)
            r = burn();
        if (r == 0)
            r = Write({0x00});
        if (r != 0)
            return r;
    }
    return 0;
}

std::uint16_t TKVR391Class::ReadPRAM(std::uint32_t Address, std::uint32_t& Data)
{
    // Only address bits 8 to 14 survive the shift, the doubling and the 8-bit cast: Address 0x0123
    // gives h = 0x02, so h | 1 = 0x03.
    const auto h = static_cast<std::uint8_t>((Address >> 8) * 2);
    Data = 0;
    // Sets 0xCF to 1, 0xCE to the address low byte and 0xCF to h | 1, then reads the value from
    // 0xCC (low) and 0xCD (high). Data stays 0 on any failure.
    std::uint16_t r = WriteReg(0xCF, 1);
    if (r == 0)
        r = WriteReg(0xCE, static_cast<std::uint8_t>(Address));
    if (r == 0)
        r = WriteReg(0xCF, static_cast<std::uint8_t>(h | 1));
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    if (r == 0)
        r = ReadReg(0xCC, low);
    if (r == 0)
        r = ReadReg(0xCD, high);
    if (r == 0)
        Data = std::uint32_t{high} * 256 + low;
    return r;
}

std::uint16_t TKVR391Class::WritePRAM(std::uint32_t Address, std::uint32_t Data)
{
    const auto h = static_cast<std::uint8_t>((Address >> 8) * 2);
    // Same set-up as ReadPRAM, then the value's low byte to 0xCC and high byte to 0xCD, then 0xCF
    // to h | 5 and back to h | 1. Steps run in this order and stop at the first failure.
    const std::uint8_t steps[][2] = {
        {0xCF, 1},
        {0xCE, static_cast<std::uint8_t>(Address)},
        {0xCF, static_cast<std::uint8_t>(h | 1)},
        {0xCC, static_cast<std::uint8_t>(Data)},
        {0xCD, static_cast<std::uint8_t>(Data >> 8)},
        {0xCF, static_cast<std::uint8_t>(h | 5)},
        {0xCF, static_cast<std::uint8_t>(h | 1)},
    };
    for (const auto& s : steps) {
        if (std::uint16_t r = WriteReg(s[0], s[1]))
            return r;
    }
    return 0;
}

std::uint16_t TKVR391Class::FastWritePRAM(std::uint16_t Address, std::uint32_t Count,
                                          const std::vector<std::uint16_t>& Data)
{
    // Count must fit the 16-bit count field and must not exceed the words supplied.
    if (Count > Data.size() || Count > 0xFFFF)
        return kInvalidParameter;
    const auto h = static_cast<std::uint8_t>((Address >> 8) * 2);
    // Header frame: 0xB0, h | 1, the address low byte, then the count low byte first.
    std::uint16_t r = Write({0xB0, static_cast<std::uint8_t>(h | 1), static_cast<std::uint8_t>(Address),
                             static_cast<std::uint8_t>(Count), static_cast<std::uint8_t>(Count >> 8)});
    // at is shared by every group call, so each write continues where the last one stopped.
    std::size_t at = 0;
    // The words go low byte first, unlike every other 16-bit value on the wire.
    auto group = [&](std::size_t words) {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(words * 2);
        for (std::size_t i = 0; i < words; ++i, ++at) {
            bytes.push_back(static_cast<std::uint8_t>(Data[at]));
            bytes.push_back(static_cast<std::uint8_t>(Data[at] >> 8));
        }
        return Write(bytes);
    };
    // Full groups of 16 go first, then one shorter group for the rest: Count 40 gives writes of
    // 16, 16 and 8 words. Count 0 sends only the header.
    for (std::uint32_t g = 0; r == 0 && g < Count / kWordsPerWrite; ++g)
        r = group(kWordsPerWrite);
    if (r == 0 && Count % kWordsPerWrite != 0)
        r = group(Count % kWordsPerWrite);
    return r;
}

std::uint16_t TKVR391Class::GetVersionMM(std::uint16_t& ICVersion)
{
    std::vector<std::uint8_t> back;
    // The version comes high byte first from returned bytes 2 and 3; ICVersion is left unchanged
    // on failure.
    const std::uint16_t r = Write({0x01, 0x00, 0x01, 0xFE}, &back);
    if (r == 0)
        ICVersion = static_cast<std::uint16_t>(back[2] << 8 | back[3]);
    return r;
}

std::uint16_t TKVR391Class::I2CRead(std::uint32_t Address, std::uint8_t& Data)
{
    std::vector<std::uint8_t> back;
    // The first byte is 0x80 plus address bits 8 and up, then the low address byte, then a
    // placeholder whose position returns the data. Address 0x0105 sends 81 05 00.
    const std::uint16_t r = Write({static_cast<std::uint8_t>((Address >> 8) + 0x80), static_cast<std::uint8_t>(Address), 0}, &back);
    Data = r == 0 ? back[2] : 0;
    return r;
}

std::uint16_t TKVR391Class::I2CWrite(std::uint32_t Address, std::uint8_t Data)
{
    // Same frame as I2CRead, with 0x90 as the base and the value in the third byte.
    return Write({static_cast<std::uint8_t>((Address >> 8) + 0x90), static_cast<std::uint8_t>(Address), Data});
}
