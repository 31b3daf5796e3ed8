// A simulated dongle on the virtual HID bus: answers the command set, keeps power and bus state, and injects
// faults on request. The chip behind its bus and the streaming are attached through SimulatedBus.
#pragma once

#include "devicelink/hid/VirtualHidBackend.h"
#include "simulator/FrameSource.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sim {

// What the dongle reports about itself.
struct DongleIdentity {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0x0401;
    std::string product = "Simulated UB844";
    std::string serialNumber = "SIM0001";
    std::uint32_t firmwareVersion = 0x00010203;
    std::uint8_t build = 1;
    std::uint8_t release = 0;
    std::uint8_t toolId = 1;
    bool rfModule = false; // answers the RF-module detection with "present"
};

// One command as the dongle received it.
struct ReceivedCommand {
    std::uint8_t messageId = 0;
    std::uint8_t command = 0;
    std::uint8_t length = 0;
    std::vector<std::uint8_t> params; // bytes 4..35
};

// Faults a test can ask for. Command numbers count every command received, from 1.
struct DongleFaults {
    bool silent = false;               // answer nothing at all
    int noReplyForCommand = 0;         // the Nth command gets no reply
    int lateReplyForCommand = 0;       // the Nth command's reply comes late
    std::chrono::milliseconds lateBy{0};
    int errorForCommand = 0;           // the Nth command is refused (not carried out) with an error reply ...
    std::uint16_t errorCode = 0;       // ... with this group and number
    int removeDuringCommand = 0;       // the dongle is pulled out while the Nth command waits
    int streamedBeforeReply = 0;       // streamed reports sent ahead of every reply
    int strayBeforeReply = 0;          // error reports with another message ID ahead of every reply
    bool noEcho = false;               // replies carry 0 in byte 2, not the command's message ID
    int holdRepliesUntilCommand = 0;   // replies to the commands before the Nth are held back, then sent in
                                       // order just ahead of the Nth command's own reply
};

// Faults of the stream. Frame numbers count the frames sent since streaming started, from 1.
struct StreamFaults {
    int skipCounterAtFrame = 0;  // this frame's counter jumps one further
    int losePacketAtFrame = 0;   // this frame loses one packet ...
    int lostPacket = 1;          // ... this one
    int floodAtFrame = 0;        // this frame is followed at once by floodReports copies of its first report
    int floodReports = 0;
    int removeAtFrame = 0;       // the dongle is pulled out after sending this many frames
};

// The stream as the dongle runs it.
struct StreamState {
    bool streaming = false;
    bool longStream = false;
    int frameLength = 0;
    std::vector<std::uint8_t> setup;
    int framesSent = 0;
    std::uint8_t counter = 0;
};

class SimulatedDongle : public hid::VirtualDevicePeer, public std::enable_shared_from_this<SimulatedDongle> {
public:
    static std::shared_ptr<SimulatedDongle> create(std::shared_ptr<hid::VirtualHidBus> bus, DongleIdentity identity);
    ~SimulatedDongle() override;

    // Plug in (again): a new device on the bus each time.
    void plug();
    void unplug();
    bool plugged() const;
    int deviceId() const;

    const DongleIdentity& identity() const { return m_identity; }
    void setFaults(const DongleFaults& faults);
    DongleFaults faults() const;

    // State the commands leave behind.
    bool powered() const;
    bool eventMode() const;
    int commandCount() const;
    std::vector<ReceivedCommand> commands() const;
    void clearCommands();
    std::uint8_t icType() const;
    std::uint8_t dutVoltageCode() const;
    // The chip's supply as the last $07 set it, in volts (0 before any): the codes 1 (3.3 V) and 2 (5 V), a
    // one-byte adjustable value C (C x 3 / 128 V) or the two-byte 12-bit value D (D x 6.6 / 4096 V).
    double dutVolts() const;
    std::uint8_t levelShifterCode() const;
    std::uint8_t commsType() const;
    std::uint8_t commsSpeed() const;
    std::vector<std::uint8_t> i2cConfig() const;
    bool stopBits() const;

    // Send an input report (report ID in front) to the host, e.g. an event or streamed report.
    void sendReport(const std::vector<std::uint8_t>& report,
                    hid::VirtualHidBus::Clock::time_point due = {});

    // The bus behind the dongle. Writes and reads go to the chip when one is attached; otherwise a write
    // returns the bytes written and a read returns zeros.
    std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>& bytes)> onBusWrite;
    std::function<std::vector<std::uint8_t>(int count)> onBusRead;
    std::function<std::vector<std::uint8_t>(int address, int addressLength, int count)> onRegisterRead;
    // Streaming commands ($0C, $0D, $14, $15) and long-buffer commands ($1C, $1D) go here when set;
    // the result is the error code to answer with (0 for success).
    std::function<std::uint16_t(const ReceivedCommand&)> onStreamCommand;

    void onOutputReport(const std::uint8_t* report, std::size_t length) override;

    // The chip behind the bus: bus commands and frame payloads go to it (null: the hooks above, and a
    // counting pattern as frame payload).
    void attachChip(std::shared_ptr<ChipPort> chip);
    std::shared_ptr<ChipPort> chip() const;

    StreamState stream() const;
    void setStreamFaults(const StreamFaults& faults);
    // Stepped mode: the chip's next `frames` frames now. Returns how many were sent (0 when not streaming);
    // a chip in event mode may let a step pass without a frame. A real dongle spreads its reports out in time:
    // each report here waits until the reading handle has room in its node (at most 1 s in one call; a
    // reader that does not read then loses reports as it would).
    int stepFrames(int frames);
    // Paced mode: a thread sends frames, at most reportsPerSecond reports a second, counted from the start of
    // each stream (the number owed since then); 0 returns to stepped mode.
    void setPacing(int reportsPerSecond);
    // Reports sent since the last plug: streamed ones only.
    long long streamedReports() const;
    // Frames sent, over every stream since the dongle was made.
    long long streamedFrames() const;
    // An event report (type $B, byte 2 $FF) with payload from byte 4.
    void sendEventReport(const std::vector<std::uint8_t>& payload);
    // A streaming error report: general error `number`.
    void sendStreamingError(std::uint8_t number);
    // The counting pattern used as payload when no chip is attached.
    static std::vector<std::uint8_t> patternFrame(int frameNumber, int length);

    static constexpr std::size_t kReportLength = 65;

private:
    SimulatedDongle(std::shared_ptr<hid::VirtualHidBus> bus, DongleIdentity identity);
    // Returns the error code (0 success) and fills the reply data (from byte 4).
    std::uint16_t handle(const ReceivedCommand& cmd, std::vector<std::uint8_t>& data);
    std::uint16_t handleStream(const ReceivedCommand& cmd);
    void startStreamLocked();
    // Builds one frame's reports (with the faults) and queues them; returns false when the dongle went away.
    // sent, when given, tells whether the chip had a frame to send. waitForRoom, when given and true, makes
    // each report wait for room in the reading handle's node; it turns false when a wait ran out.
    bool sendFrame(bool* sent = nullptr, bool* waitForRoom = nullptr);
    void pacingLoop();
    void stopPacing();
    std::vector<std::uint8_t> reply(std::uint8_t type, std::uint8_t messageId, const std::vector<std::uint8_t>& data) const;

    std::shared_ptr<hid::VirtualHidBus> m_bus;
    DongleIdentity m_identity;
    mutable std::mutex m_mutex;
    int m_deviceId = 0;
    DongleFaults m_faults;
    std::vector<ReceivedCommand> m_commands;
    std::vector<std::vector<std::uint8_t>> m_heldReplies;
    int m_count = 0;
    bool m_powered = false;
    bool m_eventMode = false;
    bool m_stopBits = true;
    std::uint8_t m_icType = 0;
    std::uint8_t m_dutVoltage = 0;
    double m_dutVolts = 0.0;
    std::uint8_t m_levelShifter = 0;
    std::uint8_t m_commsType = 0;
    std::uint8_t m_commsSpeed = 0;
    std::vector<std::uint8_t> m_i2cConfig;
    std::shared_ptr<ChipPort> m_chip;
    StreamState m_stream;
    StreamFaults m_streamFaults;
    int m_setupLength = 0; // 0: the set-up is as long as the frame
    std::vector<std::uint8_t> m_setupBuffer;
    long long m_streamedReports = 0;
    long long m_streamedFrames = 0;
    int m_pacing = 0;
    std::chrono::steady_clock::time_point m_streamStart;
    long long m_reportsAtStart = 0;
    long long m_idleReports = 0; // report slots the chip let pass with nothing to send
    std::thread m_pacer;
    bool m_pacerStop = false;
    std::condition_variable m_pacerWake;
};

} // namespace sim
