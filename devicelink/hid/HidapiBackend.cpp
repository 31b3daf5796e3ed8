// hidraw devices through hidapi: enumeration with descriptor-derived report lengths, handles, udev hot-plug.
#include "devicelink/hid/HidapiBackend.h"

#include <hidapi/hidapi.h>
#include <libudev.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <unistd.h>

namespace hid {

namespace {

// The kernel's largest hidraw report and descriptor; anything beyond is not a device we can talk to.
constexpr std::uint64_t kMaxReportBytes = 16384;
// The same limit in bits, since descriptor items count bits; a Report Size, Report Count or per-ID
// total above it makes the parser give the fallback.
constexpr std::uint64_t kMaxReportBits = kMaxReportBytes * 8;
// readSysfsDescriptor reads one byte more than this, so a file longer than the limit can be told
// apart from one exactly this long.
constexpr std::size_t kMaxDescriptorBytes = 4096;
// Nesting of Push items the parser keeps; one more Push makes the whole descriptor fall back.
constexpr int kMaxPushDepth = 16;
// Failed receives in a row after which the udev monitor is given up.
constexpr int kMaxMonitorFailures = 10;

// hid_init runs at most once per process, however many backends are built; call_once also holds
// when two are built on different threads.
void initHidapiOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { hid_init(); });
}

// Joins n bytes, lowest first; n is 0, 1, 2 or 4 from a short item's size, so the value fits 32
// bits. Example: bytes 0x34, 0x12 with n = 2 give 0x1234; n = 0 gives 0.
std::uint32_t littleEndian(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

// Rounds bits up to whole bytes and adds the ID byte. Example: 13 bits give (13 + 7) / 8 = 2, plus
// 1 = 3. Zero bits means the direction has no report, so its length is 0 with no ID byte.
std::size_t bytesFor(std::uint64_t bits)
{
    return bits == 0 ? 0 : static_cast<std::size_t>((bits + 7) / 8) + 1; // + the report ID byte
}

// The hidraw node's report descriptor from sysfs; empty when it cannot be read.
std::vector<std::uint8_t> readSysfsDescriptor(const std::string& devPath)
{
    // Only the last path component is used; a path with no slash is taken whole.
    const std::size_t slash = devPath.find_last_of('/');
    const std::string node = slash == std::string::npos ? devPath : devPath.substr(slash + 1);
    // Accepts only "hidraw" followed by one or more digits, so nothing else in the path can reach
    // the sysfs file name built below.
    if (node.size() <= 6 || node.compare(0, 6, "hidraw") != 0 ||
        !std::all_of(node.begin() + 6, node.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    const std::string file = "/sys/class/hidraw/" + node + "/device/report_descriptor";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    // One byte larger than the limit: if the read fills it, the file is too long and is rejected
    // below.
    std::vector<std::uint8_t> data(kMaxDescriptorBytes + 1);
    std::size_t have = 0;
    // read may return fewer bytes than asked, so it loops; EINTR retries, while end of file or any
    // other error stops with what was read so far.
    while (have < data.size()) {
        const ssize_t n = ::read(fd, data.data() + have, data.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (have > kMaxDescriptorBytes)
        return {}; // larger than any descriptor the kernel accepts
    // An empty file gives an empty vector, which the parser turns into the fallback.
    data.resize(have);
    return data;
}

// A path that is not a hidraw node, or whose descriptor cannot be read, gives the 65/65 unnumbered
// fallback; data() of the empty vector may be null, which the parser allows with size 0.
ReportLengths lengthsForPath(const std::string& devPath)
{
    const std::vector<std::uint8_t> descriptor = readSysfsDescriptor(devPath);
    return reportLengthsFromDescriptor(descriptor.data(), descriptor.size());
}

class HidapiHandle : public HidHandle {
public:
    // Takes the hid_device and closes it in the destructor; numbered decides whether read must put
    // an ID byte in front.
    HidapiHandle(hid_device* device, bool numbered) : m_device(device), m_numbered(numbered) {}
    ~HidapiHandle() override { hid_close(m_device); }
    HidapiHandle(const HidapiHandle&) = delete;
    HidapiHandle& operator=(const HidapiHandle&) = delete;

    bool write(const std::uint8_t* data, std::size_t length) override
    {
        // An empty write never reaches hidapi; any non-negative count from hid_write counts as
        // success.
        if (!data || length == 0)
            return false;
        return hid_write(m_device, data, length) >= 0;
    }

    int read(std::uint8_t* buf, std::size_t length, int timeoutMs) override
    {
        if (!buf || length == 0)
            return -1;
        // Caps the request so hidapi's int count, plus the ID byte added below, stays within int.
        length = std::min<std::size_t>(length, INT_MAX / 2);
        // A negative time-out becomes 0, a read that does not wait, rather than hidapi's blocking
        // -1.
        const int wait = std::max(0, timeoutMs);
        if (m_numbered) {
            // With report IDs hidraw already puts the ID in buf[0], so the count passes through;
            // any negative result becomes -1.
            const int n = hid_read_timeout(m_device, buf, length, wait);
            return n < 0 ? -1 : n;
        }
        // Unnumbered reports come without the ID byte; put ours (0) in front.
        int n = 0;
        if (length == 1) {
            std::uint8_t discard = 0; // only the ID byte fits; hidraw drops the rest of the report
            n = hid_read_timeout(m_device, &discard, 1, wait);
        } else {
            // Reads one byte short, into buf + 1, leaving room for the ID. Example: length 65
            // takes at most 64 data bytes, and 64 read return 65.
            n = hid_read_timeout(m_device, buf + 1, length - 1, wait);
        }
        if (n < 0)
            return -1;
        if (n == 0)
            return 0;
        buf[0] = 0;
        // With length 1 only the ID byte is returned, whatever hidraw read into the discard byte.
        return length == 1 ? 1 : n + 1;
    }

    bool flush() override
    {
        std::array<std::uint8_t, 512> discard{};
        // Bounded, so a device that floods reports cannot keep the caller here.
        for (int i = 0; i < 1000; ++i) {
            // Time-out 0, so an empty queue ends the loop at once: an error gives false, an empty
            // read true; 1000 full reads in a row also count as success.
            const int n = hid_read_timeout(m_device, discard.data(), discard.size(), 0);
            if (n < 0)
                return false;
            if (n == 0)
                return true;
        }
        return true;
    }

private:
    hid_device* m_device;
    bool m_numbered;
};

} // namespace

// Walks the items and keeps the Report Size (tag 7), Report ID (8) and Report Count (9) globals,
// with Push (10) and Pop (11); each Input (main tag 8) or Output (9) item adds size × count bits
// to its report ID's total. The result is the largest total per direction plus the ID byte; any
// malformed item gives the fallback.
ReportLengths reportLengthsFromDescriptor(const std::uint8_t* data, std::size_t size)
{
    // The default ReportLengths: 65 and 65 bytes, unnumbered, parsed false.
    const ReportLengths fallback;
    if (!data || size == 0)
        return fallback;

    struct Globals {
        std::uint32_t reportSize = 0;
        std::uint32_t reportCount = 0;
        std::uint32_t reportId = 0;
    };
    Globals g;
    std::array<Globals, kMaxPushDepth> stack{};
    int depth = 0;
    // Bits per report ID, indexed by ID; ID 0 collects the items before any Report ID item.
    std::array<std::uint64_t, 256> inBits{};
    std::array<std::uint64_t, 256> outBits{};
    bool numbered = false;

    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t prefix = data[i];
        if (prefix == 0xFE) { // long item: size byte, tag byte, data; nothing we need
            // A long item needs at least its prefix, size and tag bytes.
            if (size - i < 3)
                return fallback;
            const std::size_t len = data[i + 1];
            if (len > size - i - 3)
                return fallback;
            i += 3 + len;
            continue;
        }
        // The low two bits give the data size 0, 1, 2, or 4 for code 3. Example: prefix 0x75 is
        // size 1, type 1 (global), tag 7 (Report Size).
        const std::size_t len = (prefix & 3) == 3 ? 4 : (prefix & 3);
        // Written as size - i - 1, with i < size, so the sum i + len is never formed and cannot
        // wrap.
        if (len > size - i - 1)
            return fallback;
        const std::uint32_t value = littleEndian(data + i + 1, len);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        i += 1 + len;

        if (type == 0) { // main
            if (tag == 8 || tag == 9) {
                // With each factor at most 2^17 the product stays under 2^34, so the 64-bit total
                // is compared before it could wrap.
                if (g.reportSize > kMaxReportBits || g.reportCount > kMaxReportBits)
                    return fallback;
                std::uint64_t& total = (tag == 8 ? inBits : outBits)[g.reportId];
                // Example: Report ID 1, Report Size 8, Report Count 64 add 512 bits to inBits[1],
                // giving an input length of 64 + 1 = 65.
                total += static_cast<std::uint64_t>(g.reportSize) * g.reportCount;
                if (total > kMaxReportBits)
                    return fallback;
            }
        } else if (type == 1) { // global
            switch (tag) {
            case 7:
                g.reportSize = value;
                break;
            case 8:
                // ID 0 is reserved and IDs above 255 cannot index the 256-entry totals, so either
                // rejects the descriptor.
                if (value == 0 || value > 255)
                    return fallback;
                g.reportId = value;
                // One Report ID item anywhere makes every report count as numbered.
                numbered = true;
                break;
            case 9:
                g.reportCount = value;
                break;
            case 10:
                if (depth >= kMaxPushDepth)
                    return fallback;
                // Push saves all three globals and Pop restores them; a Pop with nothing pushed
                // rejects the descriptor.
                stack[static_cast<std::size_t>(depth++)] = g;
                break;
            case 11:
                if (depth == 0)
                    return fallback;
                g = stack[static_cast<std::size_t>(--depth)];
                break;
            default:
                break;
            }
        } else if (type == 3) { // reserved: not a descriptor
            return fallback;
        }
    }

    ReportLengths out;
    // The longest report of each direction over all IDs sets its length; with no Input items the
    // maximum is 0, so input is 0.
    out.input = bytesFor(*std::max_element(inBits.begin(), inBits.end()));
    out.output = bytesFor(*std::max_element(outBits.begin(), outBits.end()));
    out.numbered = numbered;
    out.parsed = true;
    return out;
}

// Encodes each wchar_t as one code point. Example: U+00E9 gives C3 A9; a surrogate or a value
// above 0x10FFFF gives EF BF BD.
std::string utf8FromWide(const wchar_t* text)
{
    std::string out;
    if (!text)
        return out;
    for (; *text; ++text) {
        // A negative signed wchar_t becomes a huge unsigned value here and so is replaced too.
        auto cp = static_cast<std::uint32_t>(*text);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// First marks absent every known path missing from the list, then raises the generation of each
// listed path not present. Example: seen (1), removed, seen again (2); seen in scans one after
// another it stays 1. A path listed twice gets the same generation both times. Entries are never
// erased, so a path's generation only grows.
std::vector<std::uint64_t> PathGenerations::enumerated(const std::vector<std::string>& paths)
{
    std::lock_guard lock(m_mutex);
    const std::set<std::string> found(paths.begin(), paths.end());
    // This catches removals the udev watch did not report.
    for (auto& [path, entry] : m_entries)
        if (!found.count(path))
            entry.present = false;
    std::vector<std::uint64_t> generations;
    generations.reserve(paths.size());
    for (const std::string& path : paths) {
        Entry& entry = m_entries[path];
        if (!entry.present) {
            ++entry.generation; // first sighting gives 1; every return after a removal one more
            entry.present = true;
        }
        generations.push_back(entry.generation);
    }
    return generations;
}

void PathGenerations::removed(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    // An unknown path is ignored; a known one keeps its entry, so its next sighting gets a higher
    // generation.
    auto it = m_entries.find(path);
    if (it != m_entries.end())
        it->second.present = false;
}

bool PathGenerations::isCurrent(const std::string& path, std::uint64_t generation) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(path);
    // False for a path never enumerated, one now absent, or one enumerated again since under a
    // newer generation.
    return it != m_entries.end() && it->second.present && it->second.generation == generation;
}

void DeniedNodes::add(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_paths.insert(path);
}

void DeniedNodes::remove(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_paths.erase(path);
}

bool DeniedNodes::contains(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    return m_paths.count(path) != 0;
}

// Any other action, such as bind or unbind, gives false. Example: "change" of /dev/hidraw3 asks
// for a rescan only while that node is in denied.
bool udevEventNeedsRescan(const std::string& action, const std::string& node, const DeniedNodes& denied)
{
    if (action == "add" || action == "remove")
        return true;
    return action == "change" && !node.empty() && denied.contains(node);
}

std::string watchUdevEvents(int fd, const std::function<bool(UdevEvent& event)>& receive,
                            const std::atomic<bool>& stop, const std::function<void(const UdevEvent& event)>& onEvent,
                            const std::function<void()>& onEventsLost)
{
    // Counts failed receives with an error or hang-up in a row; any event taken resets it.
    int failures = 0;
    while (!stop.load()) {
        pollfd pfd{fd, POLLIN, 0};
        // The 100 ms time-out bounds how long a set stop goes unnoticed.
        const int ready = ::poll(&pfd, 1, 100);
        if (ready < 0 && errno == EINTR)
            continue;
        // poll sets no errno for POLLNVAL, so the EBADF text is used for it.
        if (ready < 0 || (pfd.revents & POLLNVAL))
            return std::string("the udev monitor failed (") + std::strerror(ready < 0 ? errno : EBADF) + ")";
        if (ready == 0)
            continue;
        UdevEvent event;
        if (!receive(event)) {
            // A failed receive without an error or hang-up is not counted and asks for no rescan;
            // the loop just polls again.
            if (pfd.revents & (POLLERR | POLLHUP)) {
                // Events were lost (socket overrun): rescan; give up on a socket that keeps failing.
                if (++failures > kMaxMonitorFailures)
                    return "the udev monitor kept failing";
                // Up to the tenth failure in a row each asks for a rescan; the eleventh ends the
                // watch.
                onEventsLost();
            }
            continue;
        }
        failures = 0;
        onEvent(event);
    }
    return {};
}

// What one start() hands to its posted tasks: they may outlive the backend, so they own this.
struct HidapiBackend::Session {
    std::function<void()> onChange;
    std::function<void(const std::string& reason)> onWatchLost;
    // Cleared by stop, so tasks posted for this session do nothing once it ends.
    std::atomic<bool> alive{true};
    // True while a scan is posted and has not started; coalesces changes.
    std::atomic<bool> pending{false};

    // Called once per session: the watch ends with it.
    static void lost(Dispatcher& dispatcher, const std::shared_ptr<Session>& session, const std::string& reason)
    {
        // The task holds its own reference, so the session outlives the backend until the task has
        // run.
        dispatcher.post([session, reason] {
            if (session->alive.load() && session->onWatchLost)
                session->onWatchLost(reason);
        });
    }

    static void notify(Dispatcher& dispatcher, const std::shared_ptr<Session>& session)
    {
        // exchange returns the old value. Example: three events before the GUI thread runs give
        // one onChange.
        if (session->pending.exchange(true))
            return; // one already queued will scan after this change too
        dispatcher.post([session] {
            // Cleared before the scan, so a change during onChange posts another.
            session->pending = false;
            if (session->alive.load())
                session->onChange();
        });
    }
};

HidapiBackend::HidapiBackend(Dispatcher& dispatcher) : m_dispatcher(dispatcher)
{
    initHidapiOnce();
}

HidapiBackend::~HidapiBackend()
{
    // Joins the monitor thread, which uses this, before any member is destroyed.
    stop();
}

std::vector<DeviceInfo> HidapiBackend::enumerate()
{
    std::vector<DeviceInfo> devices;
    // Vendor and product 0 list every device.
    hid_device_info* list = hid_enumerate(0, 0);
    std::set<std::string> seen;
    for (const hid_device_info* p = list; p; p = p->next) {
        // One entry per node: hidapi may list a node once per top-level usage.
        if (!p->path || !seen.insert(p->path).second)
            continue;
        DeviceInfo d;
        d.path = p->path;
        d.vendorId = p->vendor_id;
        d.productId = p->product_id;
        d.product = utf8FromWide(p->product_string);
        d.serialNumber = utf8FromWide(p->serial_number);
        // The descriptor is read again from sysfs at every enumeration.
        const ReportLengths lengths = lengthsForPath(d.path);
        d.inputReportLength = lengths.input;
        d.outputReportLength = lengths.output;
        devices.push_back(std::move(d));
    }
    hid_free_enumeration(list);

    std::vector<std::string> paths;
    paths.reserve(devices.size());
    for (const DeviceInfo& d : devices)
        paths.push_back(d.path);
    // Generations come back in the order of paths, which is the order of devices.
    const std::vector<std::uint64_t> generations = m_generations.enumerated(paths);
    for (std::size_t i = 0; i < devices.size(); ++i)
        devices[i].generation = generations[i];
    return devices;
}

std::unique_ptr<HidHandle> HidapiBackend::open(const DeviceInfo& device)
{
    // A path plugged again is another device: never open it under an old identity.
    if (!m_generations.isCurrent(device.path, device.generation))
        return nullptr;
    hid_device* handle = hid_open_path(device.path.c_str());
    if (!handle)
        return nullptr; // no permission or gone: a device without handles, not an error
    // Once opened, the node's change events no longer ask for rescans.
    m_denied.remove(device.path);
    // Whether reports carry an ID is taken from the descriptor again at open.
    return std::make_unique<HidapiHandle>(handle, lengthsForPath(device.path).numbered);
}

bool HidapiBackend::accessDenied(const DeviceInfo& device)
{
    // The node is there but this user may not read and write it (no udev rule gives access).
    const bool denied = ::access(device.path.c_str(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM);
    if (denied)
        m_denied.add(device.path); // its "change" event, once a rule gives access, asks for a rescan
    return denied;
}

void HidapiBackend::start(std::function<void()> onChange, std::function<void(const std::string& reason)> onWatchLost)
{
    // Ends any earlier session first: its posted tasks see alive false, its thread is joined and
    // its monitor closed.
    stop();
    m_session = std::make_shared<Session>();
    m_session->onChange = std::move(onChange);
    m_session->onWatchLost = std::move(onWatchLost);
    // The monitor listens before the first scan is queued, so no plug in between goes unseen.
    const bool watching = openMonitor();
    if (watching) {
        m_stopMonitor = false;
        // The thread uses this; stop joins it before the backend is gone.
        m_thread = std::thread([this] { monitorLoop(); });
    }
    // The first scan is posted whether or not the monitor opened; the loss, if any, is posted
    // after it.
    Session::notify(m_dispatcher, m_session);
    if (!watching)
        Session::lost(m_dispatcher, m_session, "the udev monitor could not be opened");
}

void HidapiBackend::stop()
{
    // Cleared before the join, so tasks the thread posts until it ends do nothing on the GUI
    // thread.
    if (m_session)
        m_session->alive = false;
    m_stopMonitor = true;
    if (m_thread.joinable())
        m_thread.join();
    // Closed only after the join, so the thread never uses a freed monitor.
    closeMonitor();
    m_session.reset();
}

bool HidapiBackend::openMonitor()
{
    m_udev = udev_new();
    if (!m_udev)
        return false;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    // Every step must succeed; the fd is checked so the watch never polls an invalid one.
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0 || udev_monitor_get_fd(m_monitor) < 0) {
        closeMonitor(); // no hot-plug then; the first scan still runs
        return false;
    }
    return true;
}

void HidapiBackend::closeMonitor()
{
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
    // Nulled, so a second stop, as in the destructor after an explicit stop, frees nothing twice.
    m_monitor = nullptr;
    m_udev = nullptr;
}

void HidapiBackend::monitorLoop()
{
    // Its own reference, so tasks it posts hold the session after stop resets m_session.
    const std::shared_ptr<Session> session = m_session;
    const auto receive = [this](UdevEvent& event) {
        // Null when no event could be taken; the strings are copied before unref, since they
        // belong to dev.
        udev_device* dev = udev_monitor_receive_device(m_monitor);
        if (!dev)
            return false;
        const char* action = udev_device_get_action(dev);
        const char* node = udev_device_get_devnode(dev);
        event.action = action ? action : "";
        event.node = node ? node : "";
        udev_device_unref(dev);
        return true;
    };
    const auto onEvent = [this, &session](const UdevEvent& event) {
        // The rescan is decided before a removal drops the node from the denied set.
        const bool rescan = udevEventNeedsRescan(event.action, event.node, m_denied);
        if (event.action == "remove" && !event.node.empty()) {
            // A removed path is marked absent, so open refuses DeviceInfo from before the removal
            // until a scan gives a new generation.
            m_generations.removed(event.node);
            m_denied.remove(event.node);
        }
        if (rescan)
            Session::notify(m_dispatcher, session);
    };
    const std::string reason = watchUdevEvents(udev_monitor_get_fd(m_monitor), receive, m_stopMonitor, onEvent,
                                               [this, &session] { Session::notify(m_dispatcher, session); });
    // An empty reason means stop ended the watch, which is not a loss.
    if (!reason.empty())
        Session::lost(m_dispatcher, session, reason);
}

} // namespace hid
