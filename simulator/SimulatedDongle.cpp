// The simulated dongle's command handling, replies and fault injection.
#include "simulator/SimulatedDongle.h"

#include <algorithm>

namespace sim {

namespace {
// The low nibble of byte 1 in each report this dongle sends: a normal reply, an error reply
// (big-endian code in bytes 4 and 5) and a streamed frame report. The high nibble always carries
// the tool id.
constexpr std::uint8_t kReply = 0x0D;
constexpr std::uint8_t kError = 0x0E;
constexpr std::uint8_t kStreamed = 0x0F;
} // namespace

// plug() hands the bus shared_from_this(), so a dongle must be owned by a shared_ptr from the
// start; create returns one.
std::shared_ptr<SimulatedDongle> SimulatedDongle::create(std::shared_ptr<hid::VirtualHidBus> bus, DongleIdentity identity)
{
    return std::shared_ptr<SimulatedDongle>(new SimulatedDongle(std::move(bus), std::move(identity)));
}

SimulatedDongle::SimulatedDongle(std::shared_ptr<hid::VirtualHidBus> bus, DongleIdentity identity)
    : m_bus(std::move(bus)), m_identity(std::move(identity))
{
}

// The pacing thread runs pacingLoop() on this object, so it is stopped and joined before any
// member is destroyed.
SimulatedDongle::~SimulatedDongle()
{
    stopPacing();
}

// A fresh plug starts unpowered, out of event mode and not streaming, with any half-received setup
// dropped. Faults, recorded commands, the command count and the attached chip are kept.
void SimulatedDongle::plug()
{
    hid::DeviceInfo info;
    info.vendorId = m_identity.vendorId;
    info.productId = m_identity.productId;
    info.product = m_identity.product;
    info.serialNumber = m_identity.serialNumber;
    info.inputReportLength = kReportLength;
    info.outputReportLength = kReportLength;
    const int id = m_bus->plug(info, shared_from_this());
    std::lock_guard lock(m_mutex);
    m_deviceId = id;
    m_powered = false;
    m_eventMode = false;
    m_stream = StreamState{};
    m_setupBuffer.clear();
}

// The id is cleared under the lock but the bus is told outside it. Because 0 means unplugged, a
// second unplug finds id 0 and does nothing. Clearing streaming stops the pacer and sendFrame from
// sending more frames.
void SimulatedDongle::unplug()
{
    int id;
    {
        std::lock_guard lock(m_mutex);
        id = m_deviceId;
        m_deviceId = 0;
        m_stream.streaming = false;
    }
    if (id)
        m_bus->unplug(id);
}

bool SimulatedDongle::plugged() const
{
    return deviceId() != 0;
}

int SimulatedDongle::deviceId() const
{
    std::lock_guard lock(m_mutex);
    return m_deviceId;
}

void SimulatedDongle::setFaults(const DongleFaults& faults)
{
    std::lock_guard lock(m_mutex);
    m_faults = faults;
}

DongleFaults SimulatedDongle::faults() const
{
    std::lock_guard lock(m_mutex);
    return m_faults;
}

bool SimulatedDongle::powered() const { std::lock_guard lock(m_mutex); return m_powered; }
bool SimulatedDongle::eventMode() const { std::lock_guard lock(m_mutex); return m_eventMode; }
int SimulatedDongle::commandCount() const { std::lock_guard lock(m_mutex); return m_count; }
std::vector<ReceivedCommand> SimulatedDongle::commands() const { std::lock_guard lock(m_mutex); return m_commands; }
void SimulatedDongle::clearCommands() { std::lock_guard lock(m_mutex); m_commands.clear(); }
std::uint8_t SimulatedDongle::icType() const { std::lock_guard lock(m_mutex); return m_icType; }
std::uint8_t SimulatedDongle::dutVoltageCode() const { std::lock_guard lock(m_mutex); return m_dutVoltage; }
double SimulatedDongle::dutVolts() const { std::lock_guard lock(m_mutex); return m_dutVolts; }
std::uint8_t SimulatedDongle::levelShifterCode() const { std::lock_guard lock(m_mutex); return m_levelShifter; }
std::uint8_t SimulatedDongle::commsType() const { std::lock_guard lock(m_mutex); return m_commsType; }
std::uint8_t SimulatedDongle::commsSpeed() const { std::lock_guard lock(m_mutex); return m_commsSpeed; }
std::vector<std::uint8_t> SimulatedDongle::i2cConfig() const { std::lock_guard lock(m_mutex); return m_i2cConfig; }
bool SimulatedDongle::stopBits() const { std::lock_guard lock(m_mutex); return m_stopBits; }

// Reports for an unplugged dongle are dropped without notice.
void SimulatedDongle::sendReport(const std::vector<std::uint8_t>& report, hid::VirtualHidBus::Clock::time_point due)
{
    const int id = deviceId();
    if (id)
        m_bus->sendInput(id, report, due);
}

// Byte 0 stays 0, byte 1 is tool id and type, byte 2 echoes the message id, byte 3 stays 0, and
// data starts at byte 4, cut to what fits. Example: tool id 3 with kReply gives byte 1 = $3D.
std::vector<std::uint8_t> SimulatedDongle::reply(std::uint8_t type, std::uint8_t messageId,
                                                 const std::vector<std::uint8_t>& data) const
{
    std::vector<std::uint8_t> r(kReportLength, 0);
    r[1] = static_cast<std::uint8_t>((m_identity.toolId & 0x0F) << 4 | type);
    r[2] = messageId;
    std::copy_n(data.begin(), std::min(data.size(), kReportLength - 4), r.begin() + 4);
    return r;
}

// The report holds the message id in byte 1, the command in byte 2 and its length in byte 3; the
// parameters are bytes 4 to 35, so at most 32. Commands are numbered from 1 for as long as the
// object lives, and each fault names the command number it applies to.
void SimulatedDongle::onOutputReport(const std::uint8_t* report, std::size_t length)
{
    if (length < 4)
        return;
    ReceivedCommand cmd;
    cmd.messageId = report[1];
    cmd.command = report[2];
    cmd.length = report[3];
    cmd.params.assign(report + 4, report + std::min<std::size_t>(length, 36));

    DongleFaults faults;
    int number;
    {
        std::lock_guard lock(m_mutex);
        m_commands.push_back(cmd);
        number = ++m_count;
        faults = m_faults;
    }
    // Silent or unanswered commands are recorded but never executed, so they change no state.
    if (faults.silent || faults.noReplyForCommand == number)
        return;
    // The dongle disappears mid-command: nothing is executed and nothing is answered.
    if (faults.removeDuringCommand == number) {
        unplug();
        return;
    }

    std::vector<std::uint8_t> data;
    // A refused command leaves the dongle as it was (a refused stop streams on).
    const std::uint16_t error = faults.errorForCommand == number ? faults.errorCode : handle(cmd, data);

    // Every report caused by this command shares one due time, so a late reply also delays the
    // streamed and stray reports sent ahead of it.
    auto due = hid::VirtualHidBus::Clock::now();
    if (faults.lateReplyForCommand == number)
        due += faults.lateBy;
    // Streamed-type reports that echo the message id arrive before the answer, so the host has to
    // match replies by type as well as by id.
    for (int i = 0; i < faults.streamedBeforeReply; ++i) {
        std::vector<std::uint8_t> streamed(kReportLength, 0);
        streamed[1] = static_cast<std::uint8_t>((m_identity.toolId & 0x0F) << 4 | kStreamed);
        streamed[2] = cmd.messageId; // same byte 2 as the reply: streamed reports must still not answer
        sendReport(streamed, due);
    }
    // Error replies whose message id is offset by 100 (wrapping in 8 bits) carry code $0001 and
    // answer no command that was sent.
    for (int i = 0; i < faults.strayBeforeReply; ++i)
        sendReport(reply(kError, static_cast<std::uint8_t>(cmd.messageId + 100), {0, 0x01}), due);

    // With noEcho, the answer carries message id 0 instead of the command's id.
    const std::uint8_t echoed = faults.noEcho ? 0 : cmd.messageId;
    std::vector<std::uint8_t> answer =
        error != 0 ? reply(kError, echoed, {static_cast<std::uint8_t>(error >> 8), static_cast<std::uint8_t>(error)})
                   : reply(kReply, echoed, data);
    // While the command number is below holdRepliesUntilCommand, answers are queued. The first
    // command at or past that number sends the queue in order and then its own answer. Example:
    // holding until 3, commands 1 and 2 get nothing until command 3 sends reply 1, reply 2 and
    // reply 3.
    std::vector<std::vector<std::uint8_t>> held;
    {
        std::lock_guard lock(m_mutex);
        if (number < faults.holdRepliesUntilCommand) {
            m_heldReplies.push_back(std::move(answer));
            return;
        }
        held.swap(m_heldReplies);
    }
    for (const auto& late : held)
        sendReport(late, due);
    sendReport(answer, due);
}

// Returns 0 on success, with data holding the reply payload. Otherwise it returns an error code:
// high byte the command, low byte the reason. A command with no case gets low byte $FF, for
// example $42 gives $42FF.
std::uint16_t SimulatedDongle::handle(const ReceivedCommand& cmd, std::vector<std::uint8_t>& data)
{
    const auto& p = cmd.params;
    switch (cmd.command) {
    case 0x01: {
        std::lock_guard lock(m_mutex);
        m_icType = p[1];
        return 0;
    }
    // Powering on twice fails with $0203, and powering off twice fails with $0301. The chip hears
    // of the change while the dongle's lock is held.
    case 0x02: {
        std::lock_guard lock(m_mutex);
        if (m_powered)
            return 0x0203;
        m_powered = true;
        if (m_chip)
            m_chip->powerChanged(true);
        return 0;
    }
    case 0x03: {
        std::lock_guard lock(m_mutex);
        if (!m_powered)
            return 0x0301;
        m_powered = false;
        if (m_chip)
            m_chip->powerChanged(false);
        return 0;
    }
    case 0x05: {
        std::lock_guard lock(m_mutex);
        m_commsType = p[0];
        m_commsSpeed = p[1];
        return 0;
    }
    case 0x06: {
        std::lock_guard lock(m_mutex);
        m_levelShifter = p[0];
        return 0;
    }
    // The two-byte form is a 12-bit value, with p[0] as the high 8 bits and the top nibble of p[1]
    // as the low 4, scaled so that 4096 is 6.6 V. Example: {$80, $00} gives 2048, which is 3.3 V.
    // In the one-byte form, code 1 is 3.3 V, code 2 is 5.0 V and any other code is code x 3/128,
    // so 64 gives 1.5 V.
    case 0x07: {
        std::lock_guard lock(m_mutex);
        m_dutVoltage = p[0];
        if (cmd.length == 2)
            m_dutVolts = (p[0] << 4 | p[1] >> 4) * 6.6 / 4096;
        else
            m_dutVolts = p[0] == 1 ? 3.3 : p[0] == 2 ? 5.0 : p[0] * 3.0 / 128;
        return 0;
    }
    // The firmware version is sent big-endian in four bytes, followed by the build and release
    // bytes.
    case 0x09: {
        const std::uint32_t v = m_identity.firmwareVersion;
        data = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                static_cast<std::uint8_t>(v), m_identity.build, m_identity.release};
        return 0;
    }
    // The count is capped so the read fits in one reply. With no chip attached, the onBusRead hook
    // answers, or zeros are returned.
    case 0x0A: {
        const int n = std::min<int>(p[0], kReportLength - 4);
        if (auto c = chip())
            data = c->busRead(n);
        else
            data = onBusRead ? onBusRead(n) : std::vector<std::uint8_t>(static_cast<std::size_t>(n), 0);
        return 0;
    }
    // At most 32 bytes, as given by the length byte, are passed on as one whole transfer. A chip
    // that refuses the write (asleep in event mode) makes the command fail. With no chip, the
    // onBusWrite hook answers, or the bytes are echoed back.
    case 0x0B: {
        const std::vector<std::uint8_t> bytes(p.begin(), p.begin() + std::min<int>(cmd.length, 32));
        if (auto c = chip()) {
            if (!c->acceptsBusWrite())
                return 0x0B03; // the chip never raised its ready line
            data = c->busWrite(bytes);
        } else {
            data = onBusWrite ? onBusWrite(bytes) : bytes;
        }
        return 0;
    }
    case 0x0F: {
        std::lock_guard lock(m_mutex);
        m_i2cConfig.assign(p.begin(), p.begin() + 6);
        return 0;
    }
    case 0x11:
        return 0;
    // The length byte is the address length. A big-endian address of 1 or 2 bytes is followed by
    // the count. Example: length 2 with {$01, $15, $04} reads 4 bytes from $0115.
    case 0x12: {
        const int addressLength = cmd.length;
        if (addressLength < 1 || addressLength > 2)
            return 0x00FE;
        const int address = addressLength == 1 ? p[0] : (p[0] << 8 | p[1]);
        const int count = std::min<int>(p[static_cast<std::size_t>(addressLength)], kReportLength - 4);
        if (auto c = chip())
            data = c->registerRead(address, addressLength, count);
        else
            data = onRegisterRead ? onRegisterRead(address, addressLength, count)
                                  : std::vector<std::uint8_t>(static_cast<std::size_t>(count), 0);
        return 0;
    }
    case 0x13: {
        std::lock_guard lock(m_mutex);
        m_stopBits = p[0] != 0;
        return 0;
    }
    case 0x16:
        if (!m_identity.rfModule)
            return 0x16FF;
        data = {1};
        return 0;
    case 0x1A: {
        std::lock_guard lock(m_mutex);
        m_eventMode = p[0] != 0;
        return 0;
    }
    // The stream and long-buffer commands go to onStreamCommand if it is set, in which case
    // handleStream never sees them.
    case 0x0C:
    case 0x0D:
    case 0x14:
    case 0x15:
    case 0x1C:
    case 0x1D:
        if (onStreamCommand)
            return onStreamCommand(cmd);
        return handleStream(cmd);
    default:
        return static_cast<std::uint16_t>(cmd.command << 8 | 0xFF);
    }
}

void SimulatedDongle::attachChip(std::shared_ptr<ChipPort> chip)
{
    std::lock_guard lock(m_mutex);
    m_chip = std::move(chip);
}

std::shared_ptr<ChipPort> SimulatedDongle::chip() const
{
    std::lock_guard lock(m_mutex);
    return m_chip;
}

StreamState SimulatedDongle::stream() const
{
    std::lock_guard lock(m_mutex);
    return m_stream;
}

void SimulatedDongle::setStreamFaults(const StreamFaults& faults)
{
    std::lock_guard lock(m_mutex);
    m_streamFaults = faults;
}

long long SimulatedDongle::streamedReports() const
{
    std::lock_guard lock(m_mutex);
    return m_streamedReports;
}

long long SimulatedDongle::streamedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_streamedFrames;
}

// When no chip is attached, byte i of frame n is n x 7 + i, truncated to 8 bits, so frame 2 byte 3
// is 17. The host can check frame order and content from this.
std::vector<std::uint8_t> SimulatedDongle::patternFrame(int frameNumber, int length)
{
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(std::max(0, length)));
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<std::uint8_t>(frameNumber * 7 + static_cast<int>(i));
    return payload;
}

// The caller holds m_mutex. Frame number and counter restart, and the pacing baseline is moved to
// now so that no reports are owed from before the stream began. The pacer is woken so it notices
// at once.
void SimulatedDongle::startStreamLocked()
{
    m_stream.streaming = true;
    m_stream.framesSent = 0;
    m_stream.counter = 0;
    m_streamStart = std::chrono::steady_clock::now();
    m_reportsAtStart = m_streamedReports + m_idleReports;
    if (m_chip)
        m_chip->startStream(m_stream.setup, m_stream.frameLength);
    m_pacerWake.notify_all();
}

std::uint16_t SimulatedDongle::handleStream(const ReceivedCommand& cmd)
{
    const auto& p = cmd.params;
    std::lock_guard lock(m_mutex);
    switch (cmd.command) {
    // Bytes 0 and 1 give the frame length, big-endian. A command of 4 or more bytes also gives the
    // setup length in bytes 2 and 3; otherwise it is 0, and the setup is as long as the frame.
    case 0x14:
        m_stream.frameLength = p[0] << 8 | p[1];
        m_setupLength = cmd.length >= 4 ? (p[2] << 8 | p[3]) : 0;
        return 0;
    // The length byte is the packet index. Packet 0 starts a new buffer, and each packet lands at
    // index x 32. The stream starts once the packets cover the expected length. Example: for a
    // setup of 70, packet 2 reaches 96 bytes and the setup becomes the first 70.
    case 0x15: {
        const int packet = cmd.length;
        const int expected = m_setupLength ? m_setupLength : m_stream.frameLength;
        if (packet == 0)
            m_setupBuffer.clear();
        m_setupBuffer.resize(static_cast<std::size_t>(packet + 1) * 32, 0);
        std::copy_n(p.begin(), 32, m_setupBuffer.begin() + packet * 32);
        if ((packet + 1) * 32 >= expected) {
            m_stream.setup.assign(m_setupBuffer.begin(), m_setupBuffer.begin() + std::max(0, expected));
            m_stream.longStream = true;
            startStreamLocked();
        }
        return 0;
    }
    // The length byte counts the setup bytes still to come, this chunk included. The first chunk
    // (buffer empty) fixes the frame length. Example: 70, 38 and then 6 append 32, 32 and 6 bytes,
    // and the last chunk (at most 32) starts the stream.
    case 0x0C: {
        const int remaining = cmd.length;
        const int chunk = std::min(32, remaining);
        if (m_setupBuffer.empty())
            m_stream.frameLength = remaining;
        m_setupBuffer.insert(m_setupBuffer.end(), p.begin(), p.begin() + chunk);
        if (remaining <= 32) {
            m_stream.setup = m_setupBuffer;
            m_setupBuffer.clear();
            m_stream.longStream = false;
            startStreamLocked();
        }
        return 0;
    }
    // Stopping a stream that is not running fails with $0D01.
    case 0x0D:
        if (!m_stream.streaming)
            return 0x0D01;
        m_stream.streaming = false;
        if (m_chip)
            m_chip->stopStream();
        return 0;
    // Long-buffer chunks land at the length byte x 32. Index 0 clears the buffer, and later chunks
    // only grow it, so they may arrive in any order after the first.
    case 0x1C: {
        const std::size_t at = static_cast<std::size_t>(cmd.length) * 32;
        if (cmd.length == 0)
            m_setupBuffer.clear();
        m_setupBuffer.resize(std::max(m_setupBuffer.size(), at + 32), 0);
        std::copy_n(p.begin(), 32, m_setupBuffer.begin() + static_cast<long>(at));
        return 0;
    }
    // p[0] is the address size, p[1..2] the address and p[3..4] the byte count. Only that many
    // buffered bytes are written, so chunk padding beyond it is dropped. The buffer is cleared for
    // the next transfer.
    case 0x1D: {
        const int size = p[3] << 8 | p[4];
        std::vector<std::uint8_t> bytes(m_setupBuffer.begin(),
                                        m_setupBuffer.begin() + std::min<long>(size, static_cast<long>(m_setupBuffer.size())));
        m_setupBuffer.clear();
        if (m_chip)
            m_chip->longBufferWrite(p[0], p[1] << 8 | p[2], bytes);
        return 0;
    }
    default:
        return static_cast<std::uint16_t>(cmd.command << 8 | 0xFF);
    }
}

// Returns false when nothing is streaming, the dongle is unplugged or it was just removed;
// otherwise it returns true, idle slots included. Reports are built under the lock but sent
// outside it, because waiting for room on the bus may block.
bool SimulatedDongle::sendFrame(bool* sent, bool* waitForRoom)
{
    std::vector<std::vector<std::uint8_t>> reports;
    bool remove = false;
    int id;
    {
        std::lock_guard lock(m_mutex);
        id = m_deviceId;
        if (!m_stream.streaming || !id)
            return false;
        const int number = m_stream.framesSent + 1;
        const int length = m_stream.frameLength;
        std::vector<std::uint8_t> payload = m_chip ? m_chip->nextFrame() : patternFrame(number, length);
        // The idle slot still counts the reports the frame would have taken, so pacing keeps time.
        // The counter and frame number do not advance.
        if (payload.empty() && length > 0) {
            // The chip had nothing to send: the slot passes without a report.
            m_idleReports += std::max(1, (length + 31) / 32);
            if (sent)
                *sent = false;
            return true;
        }
        // The payload is padded with zeros or cut to exactly the frame length.
        payload.resize(static_cast<std::size_t>(std::max(0, length)), 0);
        // The counter skips one value before this frame, leaving a gap the host can see.
        if (m_streamFaults.skipCounterAtFrame == number)
            ++m_stream.counter;
        auto report = [&](int header3, int offset, int count) {
            std::vector<std::uint8_t> r(kReportLength, 0);
            r[1] = static_cast<std::uint8_t>((m_identity.toolId & 0x0F) << 4 | kStreamed);
            r[2] = m_stream.counter;
            r[3] = static_cast<std::uint8_t>(header3);
            std::copy_n(payload.begin() + offset, count, r.begin() + 4);
            return r;
        };
        // Long streams number their packets in byte 3. Example: 70 bytes go out as packets 0, 1
        // and 2, carrying 32, 32 and 6 bytes. One packet of one frame can be left out.
        if (m_stream.longStream) {
            const int packets = std::max(1, (length + 31) / 32);
            for (int k = 0; k < packets; ++k) {
                if (m_streamFaults.losePacketAtFrame == number && m_streamFaults.lostPacket == k)
                    continue;
                reports.push_back(report(k, k * 32, std::min(32, length - k * 32)));
            }
        } else {
            // Short streams put the bytes left from this report onward in byte 3, so 70 bytes give
            // 70, 38 and 6. A zero-length frame still sends one empty report.
            int offset = 0;
            do {
                const int left = length - offset;
                reports.push_back(report(left, offset, std::min(32, left)));
                offset += 32;
            } while (offset < length);
        }
        // A flood repeats the frame's first report that many extra times.
        if (m_streamFaults.floodAtFrame == number && !reports.empty())
            reports.insert(reports.end(), static_cast<std::size_t>(m_streamFaults.floodReports), reports.front());
        // The counter wraps after 255 back to 0.
        m_stream.counter = static_cast<std::uint8_t>(m_stream.counter + 1);
        m_stream.framesSent = number;
        ++m_streamedFrames;
        m_streamedReports += static_cast<long long>(reports.size());
        remove = m_streamFaults.removeAtFrame == number;
    }
    if (sent)
        *sent = true;
    // Each report first waits up to one second for room on the bus. After the first timeout the
    // flag turns false and the remaining reports are sent without waiting.
    for (const auto& r : reports) {
        if (waitForRoom && *waitForRoom && !m_bus->waitForRoom(id, std::chrono::seconds(1)))
            *waitForRoom = false;
        m_bus->sendInput(id, r);
    }
    // The frame is sent in full, and then the dongle disappears.
    if (remove) {
        unplug();
        return false;
    }
    return true;
}

// Returns the frames actually sent. Idle slots use up a step but are not counted, and the loop
// stops early once sendFrame returns false.
int SimulatedDongle::stepFrames(int frames)
{
    int sent = 0;
    bool waitForRoom = true;
    for (int i = 0; i < frames; ++i) {
        bool one = false;
        if (!sendFrame(&one, &waitForRoom))
            break;
        sent += one ? 1 : 0;
    }
    return sent;
}

// Any running pacer is joined first. A rate of 0 leaves no thread running. The baseline is reset
// so that no reports are owed from earlier.
void SimulatedDongle::setPacing(int reportsPerSecond)
{
    stopPacing();
    std::lock_guard lock(m_mutex);
    m_pacing = std::max(0, reportsPerSecond);
    if (m_pacing == 0)
        return;
    m_pacerStop = false;
    m_streamStart = std::chrono::steady_clock::now();
    m_reportsAtStart = m_streamedReports + m_idleReports;
    m_pacer = std::thread([this] { pacingLoop(); });
}

// The flag is set under the lock so the waiting pacer sees it. The join happens outside the lock,
// because the pacer needs that lock to finish its turn.
void SimulatedDongle::stopPacing()
{
    {
        std::lock_guard lock(m_mutex);
        m_pacerStop = true;
        m_pacerWake.notify_all();
    }
    if (m_pacer.joinable())
        m_pacer.join();
}

// Wakes at least once a millisecond and sends whole frames only.
void SimulatedDongle::pacingLoop()
{
    using namespace std::chrono;
    for (;;) {
        long long owed = 0;
        long long perFrame = 1;
        {
            std::unique_lock lock(m_mutex);
            m_pacerWake.wait_for(lock, milliseconds(1), [this] { return m_pacerStop; });
            if (m_pacerStop)
                return;
            if (!m_stream.streaming || !m_deviceId)
                continue;
            // The reports owed since the stream started, so a late wake-up catches up instead of drifting.
            const auto elapsed = duration_cast<microseconds>(steady_clock::now() - m_streamStart).count();
            // Example: at 1000 reports a second, 10 ms after the start, 10 reports are owed; if 4
            // were sent or idled since then, 6 remain. A frame of 70 bytes takes 3 reports.
            owed = elapsed * m_pacing / 1000000 - (m_streamedReports + m_idleReports - m_reportsAtStart);
            perFrame = std::max(1, (m_stream.frameLength + 31) / 32);
        }
        // A late wake-up catches up, but by at most half a node a millisecond: a real dongle never sends
        // faster than its endpoint allows, and a burst that fills the node before a reading thread can wake
        // would lose reports that no dongle could make it lose.
        long long budget = std::max<long long>(perFrame, static_cast<long long>(hid::kNodeReports / 2));
        // A frame goes out only while a whole frame's reports are owed and the budget allows it.
        // The budget is never below one frame, so large frames still go out.
        while (owed >= perFrame && budget >= perFrame) {
            if (!sendFrame())
                break;
            owed -= perFrame;
            budget -= perFrame;
        }
    }
}

// Event reports use type $0B and message id $FF. Byte 3 gives the payload length, capped at 32.
void SimulatedDongle::sendEventReport(const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> r(kReportLength, 0);
    r[1] = static_cast<std::uint8_t>((m_identity.toolId & 0x0F) << 4 | 0x0B);
    r[2] = 0xFF;
    r[3] = static_cast<std::uint8_t>(std::min<std::size_t>(payload.size(), 32));
    std::copy_n(payload.begin(), std::min(payload.size(), kReportLength - 4), r.begin() + 4);
    sendReport(r);
}

// A streaming error uses message id 0 and code $00nn, where nn is the given number.
void SimulatedDongle::sendStreamingError(std::uint8_t number)
{
    std::vector<std::uint8_t> r(kReportLength, 0);
    r[1] = static_cast<std::uint8_t>((m_identity.toolId & 0x0F) << 4 | kError);
    r[2] = 0;
    r[4] = 0;
    r[5] = number;
    sendReport(r);
}

} // namespace sim
