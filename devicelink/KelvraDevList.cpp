// Device list: naming, rescans, the accept filter, and the data handler that counts and joins streamed frames.
#include "devicelink/KelvraDevList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kPayload = 32;
constexpr int kStreamedReportData = 35; // header bytes 1..3 and 32 payload bytes, as handed to the handler
} // namespace

bool KelvraAcceptsDevice(std::uint16_t vendorId, std::uint16_t productId)
{
    if (vendorId == KelvraVendorID) {
        const int high = productId >> 8;
        if (high == 0x01 || high == 0x04)
            return true;
        switch (productId) {
        case 0x0201: case 0x0301: case 0x0302: case 0x0303:
        case 0x0304: case 0x0306: case 0x0307: case 0x0308:
            return true;
        default:
            break;
        }
    }
    return (vendorId == 0x0483 && productId == 0x5751) || (vendorId == 0x04D8 && productId == 0xFE04);
}

TKelvraDevList::TKelvraDevList(std::unique_ptr<hid::HidBackend> backend, hid::Dispatcher& dispatcher)
{
    FHidController = std::make_unique<hid::HidDeviceController>(std::move(backend), dispatcher);
    FHidController->OnDeviceChange = [this] { Rescan(); };
    FHidController->OnEnumerate = [this](const hid::DeviceInfo& info, int index) { return NameDevice(info, index); };
    FHidController->OnArrival = [this](const hid::DeviceInfo&) { FArrivalEvent = true; };
    FHidController->OnHotPlugLost = [this](const std::string& reason) {
        if (OnHotPlugLost)
            OnHotPlugLost(this, reason);
    };
    // Only the maker's dongles get handles: other HID devices (keyboards, mice) are listed closed.
    FHidController->OpenFilter = KelvraAcceptsDevice;
    FHidController->DevThreadSleepTime = 100;
}

TKelvraDevList::~TKelvraDevList()
{
    // Stop the reading threads before the controller (and its backend) go away.
    FHidController->OnDeviceData = nullptr;
    FUBData = TUBData{};
    FDevices.clear();
    FHidController.reset();
}

void TKelvraDevList::Activate()
{
    FActivated = true;
    FHidController->OnDeviceData = [this](hid::HidDevice* dev, std::uint8_t, const std::uint8_t* data,
                                          std::uint16_t size) { DoDeviceData(dev, data, size); };
}

void TKelvraDevList::Deactivate()
{
    FActivated = false;
    FHidController->OnDeviceData = nullptr;
}

void TKelvraDevList::HidDeviceChange()
{
    FHidController->checkForChanges();
}

bool TKelvraDevList::NameDevice(const hid::DeviceInfo& info, int index)
{
    const std::string id = info.identity();
    for (Entry& e : FDevices) {
        if (e.device && e.device->identity() == id) {
            e.remove = false;
            // Refused at an earlier scan (the udev rule not yet applied): access may have been given since.
            if (e.device->accessDenied())
                FHidController->retryOpen(*e.device);
            return true;
        }
    }
    std::string name = info.product;
    if (name.empty()) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "Device VID=%.4X PID=%.4X", info.vendorId, info.productId);
        name = buf;
    }
    auto device = FHidController->checkOutByIndex(index);
    if (!device)
        return true; // could not be taken out: not listed without its object
    FDevices.push_back(Entry{std::move(name), std::move(device), false});
    return true;
}

void TKelvraDevList::ForgetStreamingDevice(const hid::HidDevice* dev)
{
    for (int i = 0; i < 16; ++i) {
        if (FStreamingDevices.NumberOfDevices <= 0 || FStreamingDevices.Device[static_cast<std::size_t>(i)] != dev)
            continue;
        --FStreamingDevices.NumberOfDevices;
        FStreamingDevices.Device[static_cast<std::size_t>(i)] = nullptr;
        const int idx = CounterIndex(FStreamingDevices.DeviceID[static_cast<std::size_t>(i)]);
        if (idx >= 0) {
            FStreamingCounter.Counter.erase(FStreamingCounter.Counter.begin() + idx);
            FStreamingCounter.DevID.erase(FStreamingCounter.DevID.begin() + idx);
            JustStopped = true;
        }
    }
}

void TKelvraDevList::Rescan()
{
    for (Entry& e : FDevices)
        e.remove = true;
    FHidController->enumerate();

    bool removedStreaming = false;
    for (Entry& e : FDevices) {
        if (!e.remove)
            continue;
        if (e.device.get() == FStopWait.device)
            FStopWait = StopWait{};
        if (IsStreamingDevice(e.device.get())) {
            ForgetStreamingDevice(e.device.get());
            removedStreaming = true;
        }
    }
    if (removedStreaming) {
        if (FIsStreaming && FStreamingDevices.NumberOfDevices <= 0)
            FIsStreaming = false;
        ResetJoining();
    }
    // Entries and objects go together; destroying an object stops its reading thread.
    FUBData = TUBData{};
    std::erase_if(FDevices, [](const Entry& e) { return e.remove; });
    RebuildAccepted();
    FConnected = FUBData.Count > 0;

    if (FActivated) {
        const bool arrived = FArrivalEvent;
        FArrivalEvent = false;
        if (OnDeviceChange)
            OnDeviceChange(this, arrived);
        if (FUBData.Count >= 2 && OnMultipleDevices)
            OnMultipleDevices(this, FUBData.Name);
    }
}

void TKelvraDevList::RebuildAccepted()
{
    FUBData = TUBData{};
    for (std::size_t i = 0; i < FDevices.size(); ++i) {
        const hid::HidDevice& d = *FDevices[i].device;
        if (!KelvraAcceptsDevice(d.vendorId(), d.productId()))
            continue;
        FUBData.Name.push_back(FDevices[i].name);
        FUBData.Objects.push_back(FDevices[i].device.get());
        FUBData.Index.push_back(std::to_string(i));
        FUBData.VendorID.push_back(std::to_string(d.vendorId()));
        FUBData.ProductID.push_back(std::to_string(d.productId()));
        FUBData.SerialNumber.push_back(d.serialNumber());
        ++FUBData.Count;
    }
}

hid::HidDevice* TKelvraDevList::GetStreamingDevice(int i) const
{
    return (i >= 0 && i < 16) ? FStreamingDevices.Device[static_cast<std::size_t>(i)] : nullptr;
}

void TKelvraDevList::SetStreamingDevice(int i, hid::HidDevice* device)
{
    if (i >= 0 && i < 16)
        FStreamingDevices.Device[static_cast<std::size_t>(i)] = device;
}

void TKelvraDevList::SetStreamingDeviceID(int i, int id)
{
    if (i >= 0 && i < 16)
        FStreamingDevices.DeviceID[static_cast<std::size_t>(i)] = id;
}

int TKelvraDevList::GetStreamingDeviceID(int i) const
{
    return (i >= 0 && i < 16) ? FStreamingDevices.DeviceID[static_cast<std::size_t>(i)] : 0;
}

void TKelvraDevList::ResetJoining()
{
    FStreamingPacket.InProgress = false;
    FStreamingPacket.FireEvent = false;
    FStreamingPacket.PacketPos = 0;
    FStreamingPacket.PacketSize = 0;
    FTempPacketNum = 0;
}

bool TKelvraDevList::IsListed(const hid::HidDevice* dev) const
{
    return dev && std::find(FUBData.Objects.begin(), FUBData.Objects.end(), dev) != FUBData.Objects.end();
}

bool TKelvraDevList::IsStreamingDevice(const hid::HidDevice* dev) const
{
    if (!dev || FStreamingDevices.NumberOfDevices <= 0)
        return false;
    return std::find(FStreamingDevices.Device.begin(), FStreamingDevices.Device.end(), dev) !=
           FStreamingDevices.Device.end();
}

int TKelvraDevList::CounterIndex(int toolId) const
{
    for (std::size_t i = 0; i < FStreamingCounter.DevID.size(); ++i)
        if (FStreamingCounter.DevID[i] == toolId)
            return static_cast<int>(i);
    return -1;
}

void TKelvraDevList::AwaitStopAnswer(hid::HidDevice* device, std::uint8_t messageId)
{
    FStopWait = StopWait{};
    FStopWait.device = device;
    FStopWait.stopId = messageId;
    FStopWait.answerIds.set(messageId);
    // Every stopped-stream report came before the answer, which the dongle has sent by now: none can be
    // further back than what the reading path holds.
    FStopWait.limit = device ? device->reportsOnTheirWay() : 0;
    // A frame being joined goes with the stopped stream; the rest of it may still be on its way.
    if (FStreamingPacket.InProgress) {
        ++FStaleFramesDropped;
        FStopWait.lastCounter = FStreamingPacket.Packet[1];
    }
}

void TKelvraDevList::CommandSent(hid::HidDevice* device, std::uint8_t messageId)
{
    if (device && device == FStopWait.device)
        FStopWait.answerIds.set(messageId);
}

void TKelvraDevList::EndStopWait(bool stopAnswerSeen)
{
    // Without the stop's own answer the reports dropped may have held the new stream's first ones: from here
    // on every counter jump is a loss and is reported.
    if (!stopAnswerSeen) {
        JustStopped = false;
        JustFixed = false;
    }
    FStopWait = StopWait{};
}

bool TKelvraDevList::DropStale(const hid::HidDevice* dev, int counter)
{
    if (dev != FStopWait.device)
        return false;
    // More reports than the reading path held at the stop: the stop's answer, and every later one, was lost on
    // the way (a full node drops what arrives), and this report is the new stream's.
    if (++FStopWait.dropped > FStopWait.limit) {
        EndStopWait(false);
        return false;
    }
    if (counter != FStopWait.lastCounter)
        ++FStaleFramesDropped;
    FStopWait.lastCounter = counter;
    return true;
}

void TKelvraDevList::CallOnDataEvent(hid::HidDevice* HidDev, std::uint8_t, const std::uint8_t* Data,
                                     std::uint16_t Size)
{
    DoDeviceData(HidDev, Data, Size);
}

void TKelvraDevList::DoDeviceData(hid::HidDevice* HidDev, const std::uint8_t* D, std::uint16_t Size)
{
    std::uint8_t toolId = 0;
    const int type = Size >= 1 ? (D[0] & 0x0F) : -1;
    // The dongle answers in order: once the stop's answer, or that of a later command, has come this way,
    // the stopped stream's reports are all behind.
    if (HidDev && HidDev == FStopWait.device && (type == 0x0D || type == 0x0E) && Size >= 2 &&
        FStopWait.answerIds.test(D[1]))
        EndStopWait(D[1] == FStopWait.stopId);

    if (RawStream) {
        if (OnStreaming && FActivated && type == 0x0F)
            OnStreaming(Size, 0, D);
    } else if (!OnStreaming || FUBData.Count == 0 || !FIsStreaming) {
        if (type == 0x0B && Size >= 2 && D[1] == 0xFF && OnStreaming)
            OnStreaming(Size, 0, D);
    } else {
        toolId = static_cast<std::uint8_t>(D[0] >> 4);
        const int pair = CounterIndex(toolId);
        if (type != 0x0F || pair < 0) {
            if (type == 0x0E && Size >= 5 && D[3] == 0 && OnStreamingError)
                OnStreamingError(static_cast<std::uint16_t>(D[3] * 256 + D[4]));
        } else if (Size >= kStreamedReportData && IsStreamingDevice(HidDev) && !DropStale(HidDev, D[1])) {
            // Reports too short to carry a streamed packet, or from a dongle that does not stream, are ignored.
            const bool listed = IsListed(HidDev);
            if (listed) {
                int& expected = FStreamingCounter.Counter[static_cast<std::size_t>(pair)];
                if (expected != D[1]) {
                    if (JustStopped && (expected == 0 || expected == 1)) {
                        JustStopped = false;
                        JustFixed = true;
                    } else if (JustFixed) {
                        JustFixed = false;
                    } else if (OnStreamingDataMissed) {
                        OnStreamingDataMissed(toolId);
                    }
                    // The handler above may have changed the lists; look the pair up again.
                    const int again = CounterIndex(toolId);
                    if (again >= 0)
                        FStreamingCounter.Counter[static_cast<std::size_t>(again)] = D[1];
                }
            }

            int length;
            if (DoLongStream) {
                const int P = FTempPacketNum;
                const int N = LongStreamingPackets;
                if (D[2] == P && P < N) {
                    length = LongStreamingLength;
                    FTempPacketNum = P + 1;
                } else if (D[2] != P) {
                    // A lost or stray packet drops the frame being joined, and this report too.
                    FTempPacketNum = 0;
                    FStreamingPacket.InProgress = false;
                    return;
                } else {
                    length = LongStreamingLength % kPayload;
                    if (length == 0)
                        length = kPayload;
                }
            } else {
                length = D[2];
            }

            TStreamingPacket& sp = FStreamingPacket;
            if (sp.InProgress) {
                const int n = std::min(length, kPayload);
                if (sp.PacketPos + n > sp.PacketSize || sp.PacketPos + n > static_cast<int>(sp.Packet.size())) {
                    // More payload than the frame announced: the frame and this report are dropped, and
                    // the report is never handed on as a frame of its own.
                    sp.InProgress = false;
                    FTempPacketNum = 0;
                    return;
                }
                std::memcpy(sp.Packet.data() + sp.PacketPos, D + 3, static_cast<std::size_t>(n));
                sp.PacketPos += n;
                if (length <= kPayload) {
                    sp.InProgress = false;
                    FTempPacketNum = 0;
                    sp.FireEvent = true;
                    sp.PacketSize = sp.PacketPos; // a short last packet never exposes stale bytes
                }
            } else if (length > kPayload) {
                sp.InProgress = true;
                sp.PacketSize = std::min(length + 3, static_cast<int>(sp.Packet.size()));
                std::memcpy(sp.Packet.data(), D, kStreamedReportData);
                if (DoLongStream)
                    sp.Packet[2] = 0xFF;
                sp.PacketPos = kStreamedReportData;
            }

            if (FActivated && listed && !sp.InProgress) {
                const int again = CounterIndex(toolId);
                if (again >= 0) {
                    int& expected = FStreamingCounter.Counter[static_cast<std::size_t>(again)];
                    expected = expected + 1 > 255 ? 0 : expected + 1;
                }
                if (sp.FireEvent) {
                    sp.FireEvent = false;
                    if (OnStreaming)
                        OnStreaming(static_cast<std::uint16_t>(sp.PacketSize), toolId, sp.Packet.data());
                } else if (OnStreaming) {
                    OnStreaming(Size, toolId, D);
                }
            }
        }
    }

    if (OnDeviceData)
        OnDeviceData(Size, toolId, D);
}
