// The simulated dongle's command handling, replies and fault injection.
#include "simulator/SimulatedDongle.h"

#include <algorithm>

namespace sim {

namespace {
constexpr std::uint8_t kReply = 0x0D;
constexpr std::uint8_t kError = 0x0E;
constexpr std::uint8_t kStreamed = 0x0F;
} // namespace

std::shared_ptr<SimulatedDongle> SimulatedDongle::create(std::shared_ptr<hid::VirtualHidBus> bus, DongleIdentity identity)
{
    return std::shared_ptr<SimulatedDongle>(new SimulatedDongle(std::move(bus), std::move(identity)));
}

SimulatedDongle::SimulatedDongle(std::shared_ptr<hid::VirtualHidBus> bus, DongleIdentity identity)
    : m_bus(std::move(bus)), m_identity(std::move(identity))
{
}

SimulatedDongle::~SimulatedDongle() = default;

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
}

void SimulatedDongle::unplug()
{
    int id;
    {
        std::lock_guard lock(m_mutex);
        id = m_deviceId;
        m_deviceId = 0;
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
std::uint8_t SimulatedDongle::levelShifterCode() const { std::lock_guard lock(m_mutex); return m_levelShifter; }
std::uint8_t SimulatedDongle::commsType() const { std::lock_guard lock(m_mutex); return m_commsType; }
std::uint8_t SimulatedDongle::commsSpeed() const { std::lock_guard lock(m_mutex); return m_commsSpeed; }
std::vector<std::uint8_t> SimulatedDongle::i2cConfig() const { std::lock_guard lock(m_mutex); return m_i2cConfig; }
bool SimulatedDongle::stopBits() const { std::lock_guard lock(m_mutex); return m_stopBits; }

void SimulatedDongle::sendReport(const std::vector<std::uint8_t>& report, hid::VirtualHidBus::Clock::time_point due)
{
    const int id = deviceId();
    if (id)
        m_bus->sendInput(id, report, due);
}

std::vector<std::uint8_t> SimulatedDongle::reply(std::uint8_t type, std::uint8_t messageId,
                                                 const std::vector<std::uint8_t>& data) const
{
    std::vector<std::uint8_t> r(kReportLength, 0);
    r[1] = static_cast<std::uint8_t>((m_identity.toolId & 0x0F) << 4 | type);
    r[2] = messageId;
    std::copy_n(data.begin(), std::min(data.size(), kReportLength - 4), r.begin() + 4);
    return r;
}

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
    if (faults.silent || faults.noReplyForCommand == number)
        return;
    if (faults.removeDuringCommand == number) {
        unplug();
        return;
    }

    std::vector<std::uint8_t> data;
    std::uint16_t error = handle(cmd, data);
    if (faults.errorForCommand == number)
        error = faults.errorCode;

    auto due = hid::VirtualHidBus::Clock::now();
    if (faults.lateReplyForCommand == number)
        due += faults.lateBy;
    for (int i = 0; i < faults.streamedBeforeReply; ++i) {
        std::vector<std::uint8_t> streamed(kReportLength, 0);
        streamed[1] = static_cast<std::uint8_t>((m_identity.toolId & 0x0F) << 4 | kStreamed);
        streamed[2] = cmd.messageId; // same byte 2 as the reply: streamed reports must still not answer
        sendReport(streamed, due);
    }
    for (int i = 0; i < faults.strayBeforeReply; ++i)
        sendReport(reply(kReply, static_cast<std::uint8_t>(cmd.messageId + 100), {}), due);

    if (error != 0)
        sendReport(reply(kError, cmd.messageId, {static_cast<std::uint8_t>(error >> 8), static_cast<std::uint8_t>(error)}), due);
    else
        sendReport(reply(kReply, cmd.messageId, data), due);
}

std::uint16_t SimulatedDongle::handle(const ReceivedCommand& cmd, std::vector<std::uint8_t>& data)
{
    const auto& p = cmd.params;
    switch (cmd.command) {
    case 0x01: {
        std::lock_guard lock(m_mutex);
        m_icType = p[1];
        return 0;
    }
    case 0x02: {
        std::lock_guard lock(m_mutex);
        if (m_powered)
            return 0x0203;
        m_powered = true;
        return 0;
    }
    case 0x03: {
        std::lock_guard lock(m_mutex);
        if (!m_powered)
            return 0x0301;
        m_powered = false;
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
    case 0x07: {
        std::lock_guard lock(m_mutex);
        m_dutVoltage = p[0];
        return 0;
    }
    case 0x09: {
        const std::uint32_t v = m_identity.firmwareVersion;
        data = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                static_cast<std::uint8_t>(v), m_identity.build, m_identity.release};
        return 0;
    }
    case 0x0A: {
        const int n = std::min<int>(p[0], kReportLength - 4);
        data = onBusRead ? onBusRead(n) : std::vector<std::uint8_t>(static_cast<std::size_t>(n), 0);
        return 0;
    }
    case 0x0B: {
        const std::vector<std::uint8_t> bytes(p.begin(), p.begin() + std::min<int>(cmd.length, 32));
        data = onBusWrite ? onBusWrite(bytes) : bytes;
        return 0;
    }
    case 0x0F: {
        std::lock_guard lock(m_mutex);
        m_i2cConfig.assign(p.begin(), p.begin() + 6);
        return 0;
    }
    case 0x11:
        return 0;
    case 0x12: {
        const int addressLength = cmd.length;
        if (addressLength < 1 || addressLength > 2)
            return 0x00FE;
        const int address = addressLength == 1 ? p[0] : (p[0] << 8 | p[1]);
        const int count = std::min<int>(p[static_cast<std::size_t>(addressLength)], kReportLength - 4);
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
    case 0x0C:
    case 0x0D:
    case 0x14:
    case 0x15:
    case 0x1C:
    case 0x1D:
        if (onStreamCommand)
            return onStreamCommand(cmd);
        return cmd.command == 0x0D ? 0x0D01 : 0;
    default:
        return static_cast<std::uint16_t>(cmd.command << 8 | 0xFF);
    }
}

} // namespace sim
