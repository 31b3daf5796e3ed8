// Command component: selection, the bounded report exchange, streaming start and stop, and the command set.
#include "devicelink/KelvraHIDTool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {
// clear80 zeroes this many bytes from the start of a report buffer, so every TKvrByteArray passed
// to it must hold at least 80 bytes; bytes past that keep their old values.
constexpr std::size_t kClearBytes = 80;
// The most data bytes one report carries after its four-byte header (bytes 4 to 35); multi-part
// transfers split their data into pieces of this size.
constexpr int kMaxParams = 32;
// DoSendReceive gives up with kTimeout on the twenty-first counted report that is not the answer,
// even while the deadline still has time left.
constexpr int kMaxCountedReports = 20;
// Codes this component returns from its own checks; replies of type 0x0E bring the dongle's own
// codes instead.
constexpr std::uint16_t kTimeout = 3;
constexpr std::uint16_t kNotResponding = 12;
constexpr std::uint16_t kInvalidParameter = 254;
constexpr std::uint16_t kAlreadyStreaming = 8;
// 256 × 32 = 8192 bytes; SendInPackets can put the packet number in the one-byte length field, so
// 256 packets numbered 0 to 255 is the most that can be told apart.
constexpr int kMaxLongStreamLength = 256 * kMaxParams; // 256 packets, numbered in one byte

void clear80(TKvrByteArray& a)
{
    std::memset(a.data(), 0, kClearBytes);
}

// Parses the decimal text kept in the device list. Text stoul cannot read, such as an empty
// string, yields 0 instead of throwing, and parsing stops at the first non-digit, so "12ab" gives
// 12.
std::uint16_t toU16(const std::string& text)
{
    try {
        return static_cast<std::uint16_t>(std::stoul(text));
    } catch (...) {
        return 0;
    }
}
} // namespace

// The wire codes do not follow declaration order: the enumerator at position 1 goes out as 3 and
// the one at position 2 as 2, while positions 0, 3 and 4 send 1, 4 and 5.
std::uint8_t WireCode(TICType v)
{
    static constexpr std::uint8_t codes[] = {1, 3, 2, 4, 5};
    return codes[static_cast<int>(v)];
}
// These enumerations go out as their position plus one, so the first enumerator is sent as 1 and 0
// never appears on the wire for them.
std::uint8_t WireCode(TCommsType v) { return static_cast<std::uint8_t>(static_cast<int>(v) + 1); }
std::uint8_t WireCode(TCommsSpeed v) { return static_cast<std::uint8_t>(static_cast<int>(v) + 1); }
std::uint8_t WireCode(TVoltageFollow v) { return static_cast<std::uint8_t>(static_cast<int>(v) + 1); }
std::uint8_t WireCode(TDUTVoltage v) { return static_cast<std::uint8_t>(static_cast<int>(v) + 1); }
std::uint8_t WireCode(TI2CType v) { return static_cast<std::uint8_t>(static_cast<int>(v) + 1); }
std::uint8_t WireCode(TPullUpResistors v) { return static_cast<std::uint8_t>(static_cast<int>(v) + 1); }
std::uint8_t WireCode(TReadyPin v) { return static_cast<std::uint8_t>(static_cast<int>(v) + 1); }
std::uint8_t WireCode(TI2CStopCommand v) { return static_cast<std::uint8_t>(static_cast<int>(v) + 1); }
std::uint8_t WireCode(TI2CPolling v) { return static_cast<std::uint8_t>(static_cast<int>(v) + 1); }
// This one, TI2CAddressSize and TLogicType go out as their plain numeric value, with no offset.
std::uint8_t WireCode(TStopBitControl v) { return static_cast<std::uint8_t>(v); }
std::uint8_t WireCode(TI2CAddressSize v) { return static_cast<std::uint8_t>(v); }
// Six enumerators share four codes: positions 1 and 4 both send 1, positions 2 and 3 both send 2.
std::uint8_t WireCode(TLedColor v)
{
    static constexpr std::uint8_t codes[] = {0, 1, 2, 2, 1, 3};
    return codes[static_cast<int>(v)];
}
std::uint8_t WireCode(TLogicType v) { return static_cast<std::uint8_t>(v); }

TKelvraHidTool::TKelvraHidTool() = default;

// The handlers installed by AssignDevListEvent capture this object, so they are emptied here and
// the list keeps no callback into a destroyed tool.
TKelvraHidTool::~TKelvraHidTool()
{
    if (FDevList) {
        FDevList->OnStreaming = nullptr;
        FDevList->OnStreamingError = nullptr;
        FDevList->OnStreamingDataMissed = nullptr;
    }
}

// Setting the same list again does nothing; a null list is stored, and AssignDevListEvent then
// returns false without touching anything.
void TKelvraHidTool::SetKelvraDevList(TKelvraDevList* list)
{
    if (list == FDevList)
        return;
    FDevList = list;
    AssignDevListEvent();
}

// Overwrites whatever streaming handlers the list held, making this tool their receiver; each
// lambda forwards to a Do method, which calls the tool's own handler only when one is set.
bool TKelvraHidTool::AssignDevListEvent()
{
    if (!FDevList)
        return false;
    FDevList->OnStreaming = [this](std::uint16_t s, std::uint8_t id, const std::uint8_t* d) { DoStreaming(s, id, d); };
    FDevList->OnStreamingError = [this](std::uint16_t c) { DoStreamingError(c); };
    FDevList->OnStreamingDataMissed = [this](std::uint8_t id) { DoDataMissed(id); };
    return true;
}

void TKelvraHidTool::DoStreaming(std::uint16_t Size, std::uint8_t HIDToolID, const std::uint8_t* Data)
{
    if (OnStreaming)
        OnStreaming(Size, HIDToolID, Data);
}

void TKelvraHidTool::DoStreamingError(std::uint16_t Code)
{
    if (OnStreamingError)
        OnStreamingError(Code);
}

void TKelvraHidTool::DoDataMissed(std::uint8_t HidToolID)
{
    if (OnStreamingDataMissed)
        OnStreamingDataMissed(HidToolID);
}

bool TKelvraHidTool::Connected() const { return FDevList && FDevList->Connected(); }
bool TKelvraHidTool::IsStreaming() const { return FDevList && FDevList->IsStreaming(); }
bool TKelvraHidTool::RawStream() const { return FDevList && FDevList->RawStream; }
void TKelvraHidTool::SetRawStream(bool value)
{
    if (FDevList)
        FDevList->RawStream = value;
}

// Bounded by the list's Count rather than the vectors' sizes, so Count and the parallel lists must
// agree; a null list or an index outside 0..Count-1 gives null, which the accessors below turn
// into 0 or an empty string.
hid::HidDevice* TKelvraHidTool::EntryDevice(int index) const
{
    if (!FDevList || index < 0 || index >= FDevList->HidDevices().Count)
        return nullptr;
    return FDevList->HidDevices().Objects[static_cast<std::size_t>(index)];
}

hid::HidDevice* TKelvraHidTool::CurrentDevice() const
{
    return EntryDevice(FCurrentDeviceIndex);
}

// Entry i of every parallel list describes the same dongle, so the current index picks its vendor
// ID text, which toU16 turns into a number.
std::uint16_t TKelvraHidTool::VendorID() const
{
    if (!EntryDevice(FCurrentDeviceIndex))
        return 0;
    return toU16(FDevList->HidDevices().VendorID[static_cast<std::size_t>(FCurrentDeviceIndex)]);
}

std::uint16_t TKelvraHidTool::ProductID() const
{
    if (!EntryDevice(FCurrentDeviceIndex))
        return 0;
    return toU16(FDevList->HidDevices().ProductID[static_cast<std::size_t>(FCurrentDeviceIndex)]);
}

std::string TKelvraHidTool::SerialNumber() const
{
    if (!EntryDevice(FCurrentDeviceIndex))
        return {};
    return FDevList->HidDevices().SerialNumber[static_cast<std::size_t>(FCurrentDeviceIndex)];
}

// Reads the entry at the current index, not the serial pinned by SetCurrentSerial; the two can
// differ until DoSendReceive moves the index to the pinned serial.
std::string TKelvraHidTool::SelectedSerialNumber() const
{
    return SerialNumber();
}

// The identity is kept, not just the index, so ReselectDevice can find the same dongle after the
// list's positions have shifted.
bool TKelvraHidTool::SetCurrentDevice(int DeviceIndex)
{
    hid::HidDevice* device = EntryDevice(DeviceIndex);
    if (!device)
        return false;
    FCurrentDeviceIndex = DeviceIndex;
    FSelectedIdentity = device->identity();
    FDeviceSelected = true;
    return true;
}

// Clears the selected flag first, so it reports true only when the remembered identity is found
// again, and then moves the index to that dongle's new position.
bool TKelvraHidTool::ReselectDevice()
{
    FDeviceSelected = false;
    if (!FDevList || FDevList->HidDevices().Count == 0) {
        // An empty list forgets the selection, so a new dongle can never pass for the old one.
        FSelectedIdentity.clear();
        return false;
    }
    if (FSelectedIdentity.empty())
        return false;
    const TUBData& list = FDevList->HidDevices();
    for (int i = 0; i < list.Count; ++i) {
        if (list.Objects[static_cast<std::size_t>(i)]->identity() == FSelectedIdentity) {
            FCurrentDeviceIndex = i;
            FDeviceSelected = true;
            return true;
        }
    }
    return false;
}

// An empty serial unpins: the index goes back to 0 and DoSendReceive stops looking the serial up.
// With duplicate serials the first matching entry is chosen.
bool TKelvraHidTool::SetCurrentSerial(const std::string& SerialNumber)
{
    if (SerialNumber.empty()) {
        FCurrentDeviceIndex = 0;
        FSelectedSerial.clear();
        return true;
    }
    if (!FDevList)
        return false;
    const auto& serials = FDevList->HidDevices().SerialNumber;
    auto it = std::find(serials.begin(), serials.end(), SerialNumber);
    if (it == serials.end())
        return false;
    FCurrentDeviceIndex = static_cast<int>(it - serials.begin());
    FSelectedSerial = SerialNumber;
    return true;
}

// Message IDs run from 1 to 254 and wrap: after 254 the increment gives 255, which is replaced by
// 1, so 0 and 255 are never sent from here.
std::uint16_t TKelvraHidTool::SendReceive(const TKvrByteArray& SendBuf, TKvrByteArray& ReceiveBuf)
{
    // A copy, so the caller's report stays as it was; the buffer is large, so it lives on the heap.
    auto report = std::make_unique<TKvrByteArray>(SendBuf);
    FMessageID = static_cast<std::uint8_t>(FMessageID + 1);
    if (FMessageID == 255)
        FMessageID = 1;
    (*report)[1] = FMessageID;
    return DoSendReceive(*report, ReceiveBuf);
}

// The timeout, in milliseconds, applies to this exchange only; the previous value is put back once
// the exchange returns.
std::uint16_t TKelvraHidTool::SendReceive(const TKvrByteArray& SendBuf, TKvrByteArray& ReceiveBuf, int Timeout)
{
    const int saved = ReadThreadTimeout;
    ReadThreadTimeout = Timeout;
    const std::uint16_t result = SendReceive(SendBuf, ReceiveBuf);
    ReadThreadTimeout = saved;
    return result;
}

// Returns 0 on success, the dongle's code from a 0x0E reply, or a local code: 2 with no list or no
// dongle, 1 when flushing fails, kNotResponding when the dongle is closed or gone, kTimeout when
// no answer came. FReplyLength stays 0 on every path without an answer.
std::uint16_t TKelvraHidTool::DoSendReceive(TKvrByteArray& report, TKvrByteArray& reply)
{
    using Clock = std::chrono::steady_clock;
    clear80(reply);
    FReplyLength = 0;
    if (!FDevList || FDevList->HidDevices().Count == 0)
        return 2;
    const TUBData& list = FDevList->HidDevices();
    // A stale index, for example 3 after the list shrank to two dongles, falls back to the first
    // dongle.
    if (FCurrentDeviceIndex > list.Count - 1 || FCurrentDeviceIndex < 0)
        FCurrentDeviceIndex = 0;
    // A pinned serial overrides the index: when the entry at the index has another serial, the
    // index moves to the pinned one, or to 0 if that dongle is no longer listed.
    if (!FSelectedSerial.empty() && FSelectedSerial != list.SerialNumber[static_cast<std::size_t>(FCurrentDeviceIndex)]) {
        auto it = std::find(list.SerialNumber.begin(), list.SerialNumber.end(), FSelectedSerial);
        FCurrentDeviceIndex = it == list.SerialNumber.end() ? 0 : static_cast<int>(it - list.SerialNumber.begin());
    }
    hid::HidDevice* device = list.Objects[static_cast<std::size_t>(FCurrentDeviceIndex)];
    if (!device || !device->isOpen())
        return kNotResponding;
    if (!device->flushQueue())
        return 1;
    // Never writes more than the dongle's output report length or the buffer holds.
    const std::size_t outLength = std::min(device->outputReportLength(), report.size());
    if (!device->writeReport(report.data(), outLength))
        return kNotResponding;
    // Reported only after a successful write, so the list can add this ID to the answers it awaits
    // after a stop.
    FDevList->CommandSent(device, report[1]);
    if (OnSendCommands)
        OnSendCommands(report);

    const std::uint8_t messageId = report[1];
    const std::size_t inLength = std::min(device->inputReportLength(), reply.size());
    // A negative ReadThreadTimeout counts as 0, which returns kTimeout at once without reading,
    // although the command has already been written.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, ReadThreadTimeout));
    int counted = 0;
    // Another dongle's answers say nothing of this one's late replies.
    const std::string identity = device->identity();
    // One set of unanswered IDs per dongle, created empty on first use; the reference stays valid
    // until the erase on success, right after which the loop breaks.
    std::bitset<256>& unanswered = FUnansweredIDs[identity];
    const auto noAnswer = [&unanswered, messageId] {
        unanswered.set(messageId);
        return kTimeout;
    };
    // An ID that comes round again names this command now, not the one that once went unanswered.
    unanswered.reset(messageId);
    for (;;) {
        // Each read waits only the time left before the single deadline, so a stream of unrelated
        // reports cannot stretch the exchange past ReadThreadTimeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return noAnswer();
        clear80(reply);
        const int n = device->readReport(reply.data(), inLength, static_cast<int>(left));
        if (n < 0)
            return kNotResponding; // the dongle went away during the command
        if (n == 0)
            return noAnswer();
        // Byte 1's low nibble is the report type: 0x0F marks streamed data, 0x0D gets the looser
        // match in IsAnswer, and 0x0E carries an error code in bytes 4 and 5.
        const int type = reply[1] & 0x0F;
        // Streamed reports never count towards the limit; the first report counts whatever it is.
        if (counted == 0 || type != 0x0F)
            ++counted;
        // For example, twenty unmatched replies may be skipped; the twenty-first ends the wait
        // with kTimeout and marks this ID unanswered.
        if (counted > kMaxCountedReports)
            return noAnswer();
        // With MatchMsgIDs off, the first report read is taken as the answer, whatever its type or
        // ID.
        if (!MatchMsgIDs || IsAnswer(type, reply[2], messageId, unanswered)) {
            FReplyLength = n;
            // The dongle answers in order: the late answers of its commands before this one are behind us.
            FUnansweredIDs.erase(identity);
            break;
        }
    }
    // The error code is big-endian, so bytes 0x01 and 0x02 give 258; an answer of any other type
    // means success.
    if ((reply[1] & 0x0F) == 0x0E)
        return static_cast<std::uint16_t>(reply[4] * 256 + reply[5]);
    return 0;
}

// Example: if commands 5 and 7 timed out, a 0x0D reply whose byte 2 is 5 is skipped as a late
// answer, while one with byte 2 of 0 or 9 is taken. Replies of other types must echo the ID
// exactly, and streamed 0x0F reports never answer.
bool TKelvraHidTool::IsAnswer(int type, std::uint8_t byte2, std::uint8_t messageId, const std::bitset<256>& unanswered)
{
    // A reply answers whatever its byte 2, so firmware that does not echo message IDs works; only the
    // late replies of the commands that timed out are told apart by their IDs.
    if (type == 0x0D)
        return byte2 == messageId || !unanswered.test(byte2);
    return type != 0x0F && byte2 == messageId;
}

// Lays out the header: byte 0 is 0, byte 1 gets the message ID in SendReceive, byte 2 is the
// command and byte 3 the length field; parameters start at byte 4. Receive is cleared too, so an
// earlier reply's data is not read back.
void TKelvraHidTool::Prepare(std::uint8_t command, std::uint8_t length)
{
    clear80(Send);
    clear80(Receive);
    Send[0] = 0;
    Send[2] = command;
    Send[3] = length;
}

// The first four reply bytes are header, so a 64-byte reply carries 60 data bytes: wanting 100
// gives 60, and a reply of 4 bytes or fewer gives 0.
std::size_t TKelvraHidTool::ReplyDataBytes(std::size_t wanted) const
{
    const std::size_t carried = FReplyLength > 4 ? static_cast<std::size_t>(FReplyLength) - 4 : 0;
    return std::min(wanted, carried);
}

std::uint16_t TKelvraHidTool::Exchange()
{
    return SendReceive(Send, Receive);
}

// Each parameter is cut to its low byte and the length field is the number of parameters, so
// {0x12, 0x1234} sends 0x12 and 0x34 with length 2.
std::uint16_t TKelvraHidTool::Command(std::uint8_t command, std::initializer_list<int> params)
{
    Prepare(command, static_cast<std::uint8_t>(params.size()));
    std::size_t at = 4;
    for (int p : params)
        Send[at++] = static_cast<std::uint8_t>(p);
    return Exchange();
}

// ---- streaming ----

bool TKelvraHidTool::CurrentDeviceStreams() const
{
    // StopStreaming sets freed slots to null without closing the gap, so all 16 slots are scanned,
    // not just the first NumberOfDevices.
    hid::HidDevice* current = CurrentDevice();
    if (!FDevList || FDevList->StreamingNumberOfDevices() <= 0 || !current)
        return false;
    for (int i = 0; i < 16; ++i)
        if (FDevList->GetStreamingDevice(i) == current)
            return true;
    return false;
}

// Takes the tool ID from FLastDevID, which only TakeFirmwareReply sets, so a firmware-version
// query on the current dongle has to come before its stream starts.
void TKelvraHidTool::RegisterStream()
{
    FDevList->SetIsStreaming(true);
    // The new dongle takes the slot at the new count minus one, and the frame counter expected
    // first from it is 0.
    const int n = FDevList->StreamingNumberOfDevices() + 1;
    FDevList->SetStreamingNumberOfDevices(n);
    FDevList->SetStreamingDevice(n - 1, CurrentDevice());
    FDevList->SetStreamingDeviceID(n - 1, FLastDevID);
    TStreamingCounter& counters = FDevList->StreamingCounter();
    // One expected counter per dongle, whatever pairs an earlier stream left.
    auto it = std::find(counters.DevID.begin(), counters.DevID.end(), FLastDevID);
    if (it != counters.DevID.end()) {
        counters.Counter[static_cast<std::size_t>(it - counters.DevID.begin())] = 0;
    } else {
        counters.DevID.push_back(FLastDevID);
        counters.Counter.push_back(0);
    }
    FDevList->ResetJoining();
}

// The size goes out big-endian in bytes 4 and 5, so 300 is sent as 0x01, 0x2C; sizes over 8192 are
// refused without sending. On success any setup length is cleared, so StartLongStreaming sends
// Size bytes.
std::uint16_t TKelvraHidTool::SetLongStreamingLength(std::uint16_t Size)
{
    if (Size > kMaxLongStreamLength)
        return kInvalidParameter;
    Prepare(0x14, 2);
    Send[4] = static_cast<std::uint8_t>(Size >> 8);
    Send[5] = static_cast<std::uint8_t>(Size);
    const std::uint16_t result = Exchange();
    if (result == 0 && FDevList) {
        FDevList->LongStreamingLength = Size;
        FDevList->LongStreamingSetupPackets = 0;
        FDevList->LongStreamingSetupLength = 0;
    }
    return result;
}

// A setup of fewer than 4 bytes is refused. On success the setup is counted in 32-byte packets,
// rounded up: 70 bytes give 3.
std::uint16_t TKelvraHidTool::SetLongStreamingLength(std::uint16_t Size, std::uint16_t SetupSize)
{
    if (SetupSize < 4 || Size > kMaxLongStreamLength || SetupSize > kMaxLongStreamLength)
        return kInvalidParameter;
    Prepare(0x14, 4);
    Send[4] = static_cast<std::uint8_t>(Size >> 8);
    Send[5] = static_cast<std::uint8_t>(Size);
    Send[6] = static_cast<std::uint8_t>(SetupSize >> 8);
    Send[7] = static_cast<std::uint8_t>(SetupSize);
    const std::uint16_t result = Exchange();
    if (result == 0 && FDevList) {
        FDevList->LongStreamingLength = Size;
        FDevList->LongStreamingSetupLength = SetupSize;
        FDevList->LongStreamingSetupPackets = (SetupSize + kMaxParams - 1) / kMaxParams;
    }
    return result;
}

// Runs at least once, so a count of 0 still sends one report with no data. The length field holds
// either the packet number (0, 1, 2...) or the bytes still to send: for 70 bytes, pieces of 32, 32
// and 6 carry 70, 38 and 6. The first failed exchange stops the loop and returns its code, with
// the earlier pieces already sent.
std::uint16_t TKelvraHidTool::SendInPackets(std::uint8_t command, int count, const TKvrByteArray& bytes,
                                            bool lengthIsPacketNumber)
{
    int offset = 0;
    int packet = 0;
    do {
        const int chunk = std::min(kMaxParams, count - offset);
        const int lengthByte = lengthIsPacketNumber ? packet : count - offset;
        Prepare(command, static_cast<std::uint8_t>(lengthByte));
        std::memcpy(Send.data() + 4, bytes.data() + offset, static_cast<std::size_t>(chunk));
        const std::uint16_t result = Exchange();
        if (result != 0)
            return result;
        offset += chunk;
        ++packet;
    } while (offset < count);
    return 0;
}

std::uint16_t TKelvraHidTool::StartLongStreaming(const TKvrByteArray& BytesToStream)
{
    if (!FDevList)
        return 2;
    if (CurrentDeviceStreams())
        return kAlreadyStreaming;
    // The setup bytes go out when a setup length was given, otherwise the full stream length; the
    // stream is recorded only after every packet was accepted.
    const int count = FDevList->LongStreamingSetupPackets == 0 ? FDevList->LongStreamingLength
                                                                : FDevList->LongStreamingSetupLength;
    const std::uint16_t result = SendInPackets(0x15, std::clamp(count, 0, kMaxLongStreamLength), BytesToStream, true);
    if (result != 0)
        return result;
    RegisterStream();
    FDevList->DoLongStream = true;
    const int length = FDevList->LongStreamingLength;
    // The packet count less one: a length of 100 is four packets and gives 3, while a length of 0
    // gives 0, not -1.
    FDevList->LongStreamingPackets = std::max(0, (length + kMaxParams - 1) / kMaxParams - 1);
    return 0;
}

// NoBytesToStream is at most 255, so at most eight pieces go out, each carrying the bytes still to
// send in its length field.
std::uint16_t TKelvraHidTool::StartStreaming(std::uint8_t NoBytesToStream, const TKvrByteArray& BytesToStream)
{
    if (!FDevList)
        return 2;
    if (CurrentDeviceStreams())
        return kAlreadyStreaming;
    const std::uint16_t result = SendInPackets(0x0C, NoBytesToStream, BytesToStream, false);
    if (result != 0)
        return result;
    RegisterStream();
    FDevList->DoLongStream = false;
    return 0;
}

// The stop is sent even when no stream is recorded. On success or kNotStreaming, every slot
// holding the current dongle is emptied, the streaming flag drops once no slot is left, and
// FLastDevID's counter pair is removed; JustStopped is set only when such a pair existed.
std::uint16_t TKelvraHidTool::StopStreaming()
{
    Prepare(0x0D, 0);
    const std::uint16_t result = Exchange();
    // A dongle that refused the stop streams on: its slots stay, so its frames are still joined and
    // delivered and every caller can go on showing the stream. One that answers it does not stream has
    // stopped already (the answer to an earlier stop was lost): the stop is complete.
    if ((result == 0 || result == kNotStreaming) && FDevList) {
        hid::HidDevice* current = CurrentDevice();
        // The loop ends early once the count reaches 0, and a null current dongle never matches an
        // empty slot.
        for (int i = 0; i < 16 && FDevList->StreamingNumberOfDevices() > 0; ++i) {
            if (current && FDevList->GetStreamingDevice(i) == current) {
                FDevList->SetStreamingDevice(i, nullptr);
                FDevList->SetStreamingNumberOfDevices(FDevList->StreamingNumberOfDevices() - 1);
            }
        }
        if (FDevList->StreamingNumberOfDevices() <= 0)
            FDevList->SetIsStreaming(false);
        FDevList->DoLongStream = false;
        TStreamingCounter& counters = FDevList->StreamingCounter();
        auto it = std::find(counters.DevID.begin(), counters.DevID.end(), FLastDevID);
        if (it != counters.DevID.end()) {
            const auto idx = it - counters.DevID.begin();
            counters.DevID.erase(it);
            counters.Counter.erase(counters.Counter.begin() + idx);
            FDevList->JustStopped = true;
        }
        // The stopped stream's last reports are still on their way to the list; a dongle that echoes
        // message IDs lets the list tell where they end.
        if (current && Receive[2] == FMessageID)
            FDevList->AwaitStopAnswer(current, FMessageID);
        FDevList->ResetJoining();
    }
    return result;
}

// ---- commands ----

std::uint16_t TKelvraHidTool::SetICType(TICType ICType)
{
    // The enum form sends a zero high byte before the wire code; the numeric form below sends the
    // 16-bit value high byte first.
    return Command(0x01, {0, WireCode(ICType)});
}

std::uint16_t TKelvraHidTool::SetICType(std::uint16_t ICType)
{
    return Command(0x01, {ICType >> 8, ICType});
}

std::uint16_t TKelvraHidTool::PowerOnDUT()
{
    return Command(0x02, {});
}

std::uint16_t TKelvraHidTool::PowerOffDUT()
{
    return Command(0x03, {});
}

std::uint16_t TKelvraHidTool::SetupComms(TCommsType CommsType, TCommsSpeed CommsSpeed)
{
    return Command(0x05, {WireCode(CommsType), WireCode(CommsSpeed)});
}

std::uint16_t TKelvraHidTool::SetLSVoltage(TVoltageFollow VoltageFollow)
{
    return Command(0x06, {WireCode(VoltageFollow)});
}

std::uint16_t TKelvraHidTool::SetDUTVoltage(TDUTVoltage DUTVoltage)
{
    return Command(0x07, {WireCode(DUTVoltage)});
}

// NaN and out-of-range values are pinned to 0 to 5.5 V, then scaled so 6.6 V would be 4096: 3.3 V
// gives 2048 and 5.5 V gives 3413, so the 12-bit mask never changes a clamped value.
int TKelvraHidTool::VoltageCode12(double volts)
{
    // Clamped first, so a negative value can never wrap to a high supply.
    const double v = std::isnan(volts) ? 0.0 : std::clamp(volts, 0.0, 5.5);
    return static_cast<int>(std::nearbyint(v / 6.6 * 4096.0)) & 0x0FFF;
}

// Steps of 3/128 V: 3.3 V gives round(140.8) = 141, and selected reports 141 × 3 / 128 = 3.3047,
// cut to 3.30. 5.5 V gives 235, which fits in one byte.
int TKelvraHidTool::VoltageCode8(double volts, double& selected)
{
    const double v = std::isnan(volts) ? 0.0 : std::clamp(volts, 0.0, 5.5);
    const int code = static_cast<int>(std::nearbyint(v * 128.0 / 3.0)) & 0xFF;
    // The tiny addition keeps a value that is a whole number of hundredths from being cut one step
    // lower by binary rounding.
    selected = std::trunc(code * 3.0 / 128.0 * 100.0 + 1e-9) / 100.0;
    return code;
}

// The 12-bit code goes out as its top eight bits, then its low four bits in the upper nibble: 2048
// (0x800) sends 0x80, 0x00 and 3413 (0xD55) sends 0xD5, 0x50.
std::uint16_t TKelvraHidTool::SetDUTVoltage(double DUTVoltage)
{
    const int d = VoltageCode12(DUTVoltage);
    return Command(0x07, {d >> 4, (d & 0x0F) << 4});
}

// SelectedVoltage is the voltage the sent code stands for, reported only when the dongle accepted
// it; on failure it is 0.
std::uint16_t TKelvraHidTool::SetDUTVoltage(double DUTVoltage, double& SelectedVoltage)
{
    double selected = 0;
    const int c = VoltageCode8(DUTVoltage, selected);
    Prepare(0x07, 1);
    Send[4] = static_cast<std::uint8_t>(c);
    const std::uint16_t result = Exchange();
    SelectedVoltage = result == 0 ? selected : 0.0;
    return result;
}

// The shorter overloads run the full query and discard the build and release bytes.
std::uint16_t TKelvraHidTool::GetUBFWVersion(std::uint32_t& UBFWVersion)
{
    std::uint8_t build = 0;
    std::uint8_t release = 0;
    return GetUBFWVersion(UBFWVersion, build, release);
}

std::uint16_t TKelvraHidTool::GetUBFWVersion(std::uint32_t& UBFWVersion, std::uint8_t& Build)
{
    std::uint8_t release = 0;
    return GetUBFWVersion(UBFWVersion, Build, release);
}

// Besides decoding the big-endian version from bytes 4 to 7, this records the tool ID from the
// upper nibble of byte 1, which the streaming start and stop methods use.
std::uint32_t TKelvraHidTool::TakeFirmwareReply()
{
    FLastDevID = Receive[1] >> 4;
    return (std::uint32_t{Receive[4]} << 24) | (std::uint32_t{Receive[5]} << 16) | (std::uint32_t{Receive[6]} << 8) |
           Receive[7];
}

// The version is zeroed before sending, so a failed query leaves 0, while Build and Release keep
// their old values.
std::uint16_t TKelvraHidTool::GetUBFWVersion(std::uint32_t& UBFWVersion, std::uint8_t& Build, std::uint8_t& Release)
{
    UBFWVersion = 0;
    Prepare(0x09, 0);
    const std::uint16_t result = Exchange();
    if (result == 0) {
        UBFWVersion = TakeFirmwareReply();
        Build = Receive[8];
        Release = Receive[9];
    }
    return result;
}

// ReturnData is cleared even when the exchange fails; on success it gets the reply's data bytes
// from byte 4 on.
std::uint16_t TKelvraHidTool::CommsRead(std::uint8_t Size, TKvrByteArray& ReturnData)
{
    clear80(ReturnData);
    Prepare(0x0A, 1);
    Send[4] = Size;
    const std::uint16_t result = Exchange();
    if (result == 0) {
        // Never more than the reply report carries.
        std::memcpy(ReturnData.data(), Receive.data() + 4, ReplyDataBytes(Size));
    }
    return result;
}

// Sizes beyond the buffer are refused. Writes over 32 bytes go out in 32-byte pieces with stop
// bits turned off, restored just before the last piece: 70 bytes run off, 32, 32, restore, 6.
// Reply bytes are gathered and copied over Data only after every piece succeeded, so Data is
// unchanged on failure.
std::uint16_t TKelvraHidTool::CommsWrite(std::uint16_t Size, TKvrByteArray& Data)
{
    if (Size > Data.size())
        return kInvalidParameter;
    const bool multi = Size > kMaxParams;
    bool restored = false;
    auto returned = std::make_unique<TKvrByteArray>();
    if (multi)
        StopBitControl(TStopBitControl::sbOff);
    int offset = 0;
    do {
        const int chunk = std::min(kMaxParams, Size - offset);
        const bool last = Size - offset <= kMaxParams;
        // Restoring here, before Prepare, matters: StopBitControl rewrites Send itself and would
        // otherwise overwrite the prepared piece. The results of the stop-bit commands are not
        // checked.
        if (multi && last) {
            StopBitControl(TStopBitControl::sbRestore);
            restored = true;
        }
        Prepare(0x0B, static_cast<std::uint8_t>(chunk));
        std::memcpy(Send.data() + 4, Data.data() + offset, static_cast<std::size_t>(chunk));
        const std::uint16_t result = Exchange();
        if (result != 0) {
            // Never leave the bus without stop bits after a failed chunk.
            if (multi && !restored)
                StopBitControl(TStopBitControl::sbRestore);
            return result;
        }
        std::memcpy(returned->data() + offset, Receive.data() + 4, static_cast<std::size_t>(chunk));
        offset += chunk;
    } while (offset < Size);
    std::memcpy(Data.data(), returned->data(), Size);
    return 0;
}

// The 16-bit address goes out high byte first in bytes 4 and 5, with the size in byte 6.
// ReturnData is cleared only when the exchange succeeds.
std::uint16_t TKelvraHidTool::I2CRead(std::uint16_t Address, std::uint8_t SizeToRead, TKvrByteArray& ReturnData)
{
    Prepare(0x12, 2);
    Send[4] = static_cast<std::uint8_t>(Address >> 8);
    Send[5] = static_cast<std::uint8_t>(Address);
    Send[6] = SizeToRead;
    const std::uint16_t result = Exchange();
    if (result == 0) {
        clear80(ReturnData);
        std::memcpy(ReturnData.data(), Receive.data() + 4, ReplyDataBytes(SizeToRead));
    }
    return result;
}

// The 8-bit address goes in byte 4 and the size in byte 5.
std::uint16_t TKelvraHidTool::I2CRead(std::uint8_t Address, std::uint8_t SizeToRead, TKvrByteArray& ReturnData)
{
    Prepare(0x12, 1);
    Send[4] = Address;
    Send[5] = SizeToRead;
    const std::uint16_t result = Exchange();
    if (result == 0) {
        clear80(ReturnData);
        std::memcpy(ReturnData.data(), Receive.data() + 4, ReplyDataBytes(SizeToRead));
    }
    return result;
}

// Six parameter bytes in this order; the device address goes out as given, the other five as wire
// codes.
std::uint16_t TKelvraHidTool::ConfigI2C(TI2CType I2CType, TPullUpResistors PullUpResistors,
                                        std::uint8_t I2CDeviceAddress, TReadyPin ReadyPin,
                                        TI2CStopCommand I2CStopCommand, TI2CPolling I2CPolling)
{
    return Command(0x0F, {WireCode(I2CType), WireCode(PullUpResistors), I2CDeviceAddress, WireCode(ReadyPin), WireCode(I2CStopCommand), WireCode(I2CPolling)});
}

std::uint16_t TKelvraHidTool::IOWrite(std::uint8_t IO, std::uint8_t State)
{
    return Command(0x11, {IO, State});
}

std::uint16_t TKelvraHidTool::StopBitControl(TStopBitControl Control)
{
    return Command(0x13, {WireCode(Control)});
}

// Detected starts true and ends true when the reply's byte 4 is 1 or, on failure, when the code's
// low byte is 0xFD, as in 0x01FD; a timeout (3) leaves it false.
std::uint16_t TKelvraHidTool::DetectRFModule(bool& Detected)
{
    Detected = true;
    Prepare(0x16, 0);
    const std::uint16_t result = Exchange();
    if (result == 0)
        Detected = Receive[4] == 1;
    else
        Detected = (result & 0xFF) == 0xFD;
    return result;
}

std::uint16_t TKelvraHidTool::EventMode(bool Enabled)
{
    Prepare(0x1A, 1);
    Send[4] = Enabled ? 1 : 0;
    const std::uint16_t result = Exchange();
    // The flag follows the dongle: it changes only when the dongle took the command.
    if (result == 0)
        FEventMode = Enabled;
    return result;
}

// Data goes out in 32-byte pieces whose length field is the piece index, then one 0x1D command
// gives the address size, the address and the total size, both big-endian. 70 bytes send pieces 0,
// 1 and 2 first; a size of 0 sends only the final command. A failed piece returns at once, so no
// final command is sent.
std::uint16_t TKelvraHidTool::WriteLongBuffer(std::uint8_t AddrSize, std::uint16_t Address, std::uint16_t WriteSize,
                                              const TKvrByteArray& BytesToWrite)
{
    if (WriteSize > BytesToWrite.size())
        return kInvalidParameter;
    for (int offset = 0, index = 0; offset < WriteSize; offset += kMaxParams, ++index) {
        const int chunk = std::min(kMaxParams, WriteSize - offset);
        Prepare(0x1C, static_cast<std::uint8_t>(index));
        std::memcpy(Send.data() + 4, BytesToWrite.data() + offset, static_cast<std::size_t>(chunk));
        const std::uint16_t result = Exchange();
        if (result != 0)
            return result;
    }
    return Command(0x1D, {AddrSize, Address >> 8, Address, WriteSize >> 8, WriteSize});
}
