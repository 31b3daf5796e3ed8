// The device list: takes out the HID devices, keeps the accepted dongles, follows arrival and removal,
// and receives every input report (counting, joining and handing on streamed frames).
#pragma once

#include "devicelink/Kelvra.h"
#include "devicelink/hid/Dispatcher.h"
#include "devicelink/hid/HidBackend.h"
#include "devicelink/hid/HidDeviceController.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifndef KELVRA_VENDOR_ID
#define KELVRA_VENDOR_ID 0xFFF1
#endif

// The maker's USB vendor ID (a build setting; the default is a placeholder).
inline constexpr std::uint16_t KelvraVendorID = KELVRA_VENDOR_ID;

class TKelvraDevList;

using TStreamingEvent = std::function<void(std::uint16_t Size, std::uint8_t HIDToolID, const std::uint8_t* Data)>;
using TStreamingErrorEvent = std::function<void(std::uint16_t StreamingErrorCode)>;
using TStreamingDataMissedEvent = std::function<void(std::uint8_t HidToolID)>;
using TUBChangeEvent = std::function<void(TKelvraDevList* Sender, bool Arrived)>;
using TMultipleUBsEvent = std::function<void(TKelvraDevList* Sender, const std::vector<std::string>& Devices)>;
using THotPlugLostEvent = std::function<void(TKelvraDevList* Sender, const std::string& Reason)>;

// The accepted dongles as parallel lists; entry i of every list describes the same dongle.
struct TUBData {
    std::vector<std::string> Name;
    std::vector<hid::HidDevice*> Objects; // the device object carried by each Name entry
    std::vector<std::string> Index;
    std::vector<std::string> VendorID;
    std::vector<std::string> ProductID;
    std::vector<std::string> SerialNumber;
    int Count = 0;
};

struct TStreamingDevices {
    int NumberOfDevices = 0;
    std::array<hid::HidDevice*, 16> Device{};
    std::array<int, 16> DeviceID{};
};

// Entry i pairs a tool ID with the frame counter expected next from that dongle.
struct TStreamingCounter {
    std::vector<int> Counter;
    std::vector<int> DevID;
};

struct TStreamingPacket {
    TKvrByteArray Packet{};
    int PacketSize = 0;
    int PacketPos = 0;
    bool InProgress = false;
    bool FireEvent = false;
};

// True for the vendor and product IDs of the maker's dongles.
bool KelvraAcceptsDevice(std::uint16_t vendorId, std::uint16_t productId);

// Owned by the main window; lives and is called on the GUI thread only.
class TKelvraDevList {
public:
    TKelvraDevList(std::unique_ptr<hid::HidBackend> backend, hid::Dispatcher& dispatcher);
    ~TKelvraDevList();
    TKelvraDevList(const TKelvraDevList&) = delete;
    TKelvraDevList& operator=(const TKelvraDevList&) = delete;

    const std::string& Version() const { return FVersion; }
    bool Connected() const { return FConnected; }
    const TUBData& HidDevices() const { return FUBData; }
    bool FreeDevices = true;

    TUBChangeEvent OnDeviceChange;
    TMultipleUBsEvent OnMultipleDevices;
    // Raised once when plugging and unplugging can no longer be detected; Reason says why.
    THotPlugLostEvent OnHotPlugLost;

    void Activate();
    void Deactivate();
    bool Activated() const { return FActivated; }
    void HidDeviceChange();

    // Streaming state, read and written by the command component.
    bool IsStreaming() const { return FIsStreaming; }
    void ForceStreaming() { FIsStreaming = true; }
    void SetIsStreaming(bool value) { FIsStreaming = value; }
    int StreamingNumberOfDevices() const { return FStreamingDevices.NumberOfDevices; }
    void SetStreamingNumberOfDevices(int value) { FStreamingDevices.NumberOfDevices = value; }
    hid::HidDevice* GetStreamingDevice(int i) const;
    void SetStreamingDevice(int i, hid::HidDevice* device);
    void SetStreamingDeviceID(int i, int id);
    int GetStreamingDeviceID(int i) const;
    TStreamingCounter& StreamingCounter() { return FStreamingCounter; }
    bool RawStream = false;
    bool JustStopped = false;
    bool JustFixed = false;
    std::uint16_t LongStreamingLength = 0;
    int LongStreamingPackets = 0;
    int LongStreamingSetupPackets = 0;
    int LongStreamingSetupLength = 0;
    bool DoLongStream = false;
    const TStreamingPacket& StreamingPacket() const { return FStreamingPacket; }
    // Forget any frame being joined (on start, stop and removal).
    void ResetJoining();

    TStreamingEvent OnStreaming;
    TStreamingEvent OnDeviceData;
    TStreamingErrorEvent OnStreamingError;
    TStreamingDataMissedEvent OnStreamingDataMissed;

    // After a stop, the stopped stream's last reports are still on their way to the list, ahead of the dongle's
    // answer to the stop; until that answer has passed, the dongle's streamed reports are dropped. The command
    // component names the stop (by its message ID) and every command it sends to that dongle afterwards,
    // whose answers also come after the stopped stream's reports.
    void AwaitStopAnswer(hid::HidDevice* device, std::uint8_t messageId);
    void CommandSent(hid::HidDevice* device, std::uint8_t messageId);
    // Frames of stopped streams dropped, whole or in part.
    long long StaleFramesDropped() const { return FStaleFramesDropped; }
    // While a stop's answer is awaited: the most streamed reports dropped before the wait ends without it,
    // all that the reading path held at the stop. 0 when no answer is awaited.
    std::size_t StopWaitReports() const { return FStopWait.limit; }

    // Runs the data handler directly, as the controller does for every input report.
    void CallOnDataEvent(hid::HidDevice* HidDev, std::uint8_t ReportID, const std::uint8_t* Data, std::uint16_t Size);

    hid::HidDeviceController& Controller() { return *FHidController; }

private:
    struct Entry {
        std::string name;
        std::unique_ptr<hid::HidDevice> device;
        bool remove = false;
    };
    bool NameDevice(const hid::DeviceInfo& info, int index);
    void Rescan();
    void RebuildAccepted();
    void DoDeviceData(hid::HidDevice* HidDev, const std::uint8_t* Data, std::uint16_t Size);
    bool IsListed(const hid::HidDevice* dev) const;
    bool IsStreamingDevice(const hid::HidDevice* dev) const;
    int CounterIndex(int toolId) const;
    void ForgetStreamingDevice(const hid::HidDevice* dev);
    // True when a streamed report of dev (with this frame counter) is one of the stopped stream's and is dropped.
    bool DropStale(const hid::HidDevice* dev, int counter);
    void EndStopWait(bool stopAnswerSeen);

    std::string FVersion = "2.1.2.265";
    bool FConnected = false;
    std::vector<Entry> FDevices; // every HID device taken out, with its mark
    bool FActivated = false;
    TUBData FUBData;
    bool FArrivalEvent = false;
    bool FIsStreaming = false;
    TStreamingDevices FStreamingDevices;
    TStreamingCounter FStreamingCounter;
    int FTempPacketNum = 0;
    TStreamingPacket FStreamingPacket;
    struct StopWait {
        hid::HidDevice* device = nullptr; // none: no wait
        std::uint8_t stopId = 0;
        std::bitset<256> answerIds; // the stop's message ID and those of the commands sent after it
        std::size_t limit = 0;      // reports on their way at the stop
        std::size_t dropped = 0;
        int lastCounter = -1; // frame counter of the last report dropped
    };
    StopWait FStopWait;
    long long FStaleFramesDropped = 0;
    std::unique_ptr<hid::HidDeviceController> FHidController;
};
