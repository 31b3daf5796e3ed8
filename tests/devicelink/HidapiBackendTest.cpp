// Tests of the hidraw backend: descriptor parsing, string conversion, path generations, start and stop, and the
// udev watch.
#include "devicelink/hid/HidapiBackend.h"
#include "support/ManualDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

using hid::ReportLengths;
using hid::reportLengthsFromDescriptor;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Exact-size heap copies, so a read past the end trips the address sanitizer.
ReportLengths parse(const Bytes& bytes)
{
    // An empty descriptor is passed as a null pointer with length zero, which the "absent" case
    // below expects to fall back to 65 and 65.
    auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return reportLengthsFromDescriptor(bytes.empty() ? nullptr : copy.get(), bytes.size());
}

// Vendor page, no report IDs, 64 bytes in and 64 bytes out: the usual dongle.
const Bytes kPlain64 = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,       // usage page, usage, collection
    0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,       // logical min/max, report size 8
    0x95, 0x40, 0x09, 0x01, 0x81, 0x02,             // count 64, input
    0x95, 0x40, 0x09, 0x01, 0x91, 0x02,             // count 64, output
    0xC0,
};

// The expected lengths are one byte more than the largest report's data, so 64 bytes in gives 65.
// numbered is expected true only for descriptors that use report IDs.
struct LengthCase {
    const char* name;
    Bytes descriptor;
    std::size_t input;
    std::size_t output;
    bool numbered;
};

} // namespace

TEST(HidReportDescriptor, LengthsOfWellFormedDescriptors)
{
    // A long item: the 0xFE prefix, then 0x02 data bytes, then the long tag 0x10, then the two
    // data bytes. The parser has to step over all five bytes before kPlain64 starts.
    Bytes longItemFirst = {0xFE, 0x02, 0x10, 0xAA, 0xBB};
    longItemFirst.insert(longItemFirst.end(), kPlain64.begin(), kPlain64.end());

    // Worked numbers: report ID 2 carries 32 bytes plus the ID byte, giving 33 in. The 12 output
    // bits of ID 3 round up to 2 bytes plus the ID, giving 3. In the mouse case, 3+5 bits make 1
    // byte and X, Y make 2, giving 3+1=4. In the push/pop case, 16 bits × 3 gives 6 bytes, the
    // popped 8 bits × 4 gives 4, and 10+1=11. A two-byte count of 0x0100 gives 256 bytes out, so
    // 257.
    const std::vector<LengthCase> cases = {
        {"no report IDs, 64 in / 64 out", kPlain64, 65, 65, false},
        {"report IDs: largest report per direction",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
          0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x81, 0x02,             // ID 1: 8 bytes in
          0x85, 0x02, 0x95, 0x20, 0x81, 0x02,                         // ID 2: 32 bytes in
          0x85, 0x03, 0x75, 0x01, 0x95, 0x0C, 0x91, 0x02,             // ID 3: 12 bits out
          0xC0},
         33, 3, true},
        {"several items of one report add up; no output reports",
         {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,
          0x75, 0x01, 0x95, 0x03, 0x81, 0x02,                         // 3 buttons
          0x75, 0x05, 0x95, 0x01, 0x81, 0x03,                         // padding
          0x75, 0x08, 0x95, 0x02, 0x81, 0x06,                         // X, Y
          0xB1, 0x02,                                                 // a feature does not count
          0xC0},
         4, 0, false},
        {"push and pop restore the globals",
         {0x75, 0x08, 0x95, 0x04, 0xA4, 0x75, 0x10, 0x95, 0x03, 0x81, 0x02, 0xB4, 0x81, 0x02},
         11, 0, false},
        {"two- and four-byte item data", {0x27, 0xFF, 0xFF, 0x00, 0x00, 0x75, 0x08, 0x96, 0x00, 0x01, 0x91, 0x02},
         0, 257, false},
        {"long items are skipped", longItemFirst, 65, 65, false},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportLengths r = parse(c.descriptor);
        EXPECT_TRUE(r.parsed);
        EXPECT_EQ(r.input, c.input);
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(r.numbered, c.numbered);
    }
}

TEST(HidReportDescriptor, BrokenDescriptorsFallBackTo65)
{
    // Every case must end unparsed with 65 both ways. In "items add up", each item is 255 bits ×
    // 255, about 8128 bytes, and three of them pass the 16385 bound checked in the next test.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"absent", {}},
        {"item data cut off", Bytes(kPlain64.begin(), kPlain64.begin() + 10)},
        {"four-byte item cut off", {0x75, 0x08, 0x97, 0x40, 0x00}},
        {"long item header cut off", {0xFE, 0x05}},
        {"long item data past the end", {0xFE, 0x10, 0x00, 0x01, 0x02}},
        {"report ID 0", {0x85, 0x00, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02}},
        {"report ID above 255", {0x86, 0x00, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02}},
        {"huge report count", {0x75, 0x08, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02}},
        {"huge report size", {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x95, 0x01, 0x91, 0x02}},
        {"items add up past the largest report",
         {0x75, 0xFF, 0x95, 0xFF, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02}},
        {"pop without push", {0xB4, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02}},
        {"pushes nested too deep", Bytes(17, 0xA4)},
        {"reserved item type", {0x0C, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02}},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const ReportLengths r = parse(bytes);
        EXPECT_FALSE(r.parsed);
        EXPECT_EQ(r.input, 65u);
        EXPECT_EQ(r.output, 65u);
        EXPECT_FALSE(r.numbered);
    }
}

TEST(HidReportDescriptor, EveryPrefixAndRandomBytesStayInBounds)
{
    std::vector<Bytes> inputs;
    for (std::size_t n = 0; n <= kPlain64.size(); ++n)
        inputs.emplace_back(kPlain64.begin(), kPlain64.begin() + static_cast<std::ptrdiff_t>(n));
    // A fixed seed makes any failing input the same on every run.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        // The lengths cycle from 0 to 47 bytes, so short and empty inputs come up many times.
        Bytes b(static_cast<std::size_t>(i % 48));
        for (auto& byte : b) {
            // A linear congruential step. The top byte is taken because the low bits of such a
            // generator repeat with short periods.
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<std::uint8_t>(seed >> 24);
        }
        inputs.push_back(std::move(b));
    }
    for (const Bytes& b : inputs) {
        const ReportLengths r = parse(b);
        // No input, parsed or not, may report a length above 16385. An unparsed one must give
        // exactly the 65 fallback.
        EXPECT_LE(r.input, 16385u);
        EXPECT_LE(r.output, 16385u);
        if (!r.parsed) {
            EXPECT_EQ(r.input, 65u);
            EXPECT_EQ(r.output, 65u);
        }
    }
}

TEST(HidapiStrings, WideToUtf8)
{
    // A lone surrogate becomes U+FFFD, encoded as EF BF BD.
    const wchar_t surrogate[] = {static_cast<wchar_t>(0xD800), 0};
    // A value above 0x10FFFF is replaced the same way, and the character after it is still
    // converted.
    const wchar_t tooLarge[] = {static_cast<wchar_t>(0x110000), L'x', 0};
    // The four characters take one, two, three and four UTF-8 bytes in turn.
    const wchar_t mixed[] = {L'K', static_cast<wchar_t>(0xE9), static_cast<wchar_t>(0x20AC),
                             static_cast<wchar_t>(0x1F600), 0};
    EXPECT_EQ(hid::utf8FromWide(nullptr), "");
    EXPECT_EQ(hid::utf8FromWide(L""), "");
    EXPECT_EQ(hid::utf8FromWide(L"Kelvra Dongle 12"), "Kelvra Dongle 12");
    EXPECT_EQ(hid::utf8FromWide(mixed), "K\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(hid::utf8FromWide(surrogate), "\xEF\xBF\xBD");
    EXPECT_EQ(hid::utf8FromWide(tooLarge), "\xEF\xBF\xBDx");
}

TEST(HidPathGenerations, APathPluggedAgainNeverReusesAnIdentity)
{
    hid::PathGenerations g;
    using Gens = std::vector<std::uint64_t>;
    // A path seen for the first time gets generation 1. The results follow the order of the paths
    // given.
    EXPECT_EQ(g.enumerated({"/dev/hidraw0", "/dev/hidraw1"}), (Gens{1, 1}));
    EXPECT_EQ(g.enumerated({"/dev/hidraw0", "/dev/hidraw1"}), (Gens{1, 1})) << "staying plugged keeps it";

    // Removal seen by udev, then back before the next scan.
    g.removed("/dev/hidraw0");
    // Once removed, the old generation stops being current even before any scan.
    EXPECT_FALSE(g.isCurrent("/dev/hidraw0", 1));
    EXPECT_EQ(g.enumerated({"/dev/hidraw0", "/dev/hidraw1"}), (Gens{2, 1}));

    // Removal seen only by a scan.
    EXPECT_EQ(g.enumerated({"/dev/hidraw1"}), (Gens{1}));
    // A path missing from one scan and back in the next gets a new generation (3), never one it
    // had before.
    EXPECT_EQ(g.enumerated({"/dev/hidraw1", "/dev/hidraw0"}), (Gens{1, 3}));
    EXPECT_TRUE(g.isCurrent("/dev/hidraw0", 3));
    EXPECT_FALSE(g.isCurrent("/dev/hidraw0", 2));

    // Forgetting a path that was never seen has no effect, so its first sighting still gets 1.
    g.removed("/dev/hidraw7"); // never seen: nothing to forget
    EXPECT_EQ(g.enumerated({"/dev/hidraw7"}), (Gens{1}));
    EXPECT_FALSE(g.isCurrent("/dev/hidraw9", 1));
}

TEST(HidapiBackend, FirstScanThenConsistentEnumerationAndQuickShutdown)
{
    ManualDispatcher dispatcher;
    auto backend = std::make_unique<hid::HidapiBackend>(dispatcher);
    int changes = 0;
    // The first argument is the change callback. The backend reports through the dispatcher, so
    // nothing runs until it is pumped.
    backend->start([&] { ++changes; }, nullptr);
    ASSERT_TRUE(dispatcher.pumpUntil([&] { return changes >= 1; }));
    // Pumping further catches a second change report, which must not come.
    dispatcher.pumpFor(std::chrono::milliseconds(150));
    EXPECT_EQ(changes, 1) << "the first scan is reported once";

    // Whatever hidraw devices this machine has (often none), identities are unique and stable.
    const auto first = backend->enumerate();
    const auto second = backend->enumerate();
    std::set<std::string> identities;
    for (const hid::DeviceInfo& d : first) {
        EXPECT_FALSE(d.path.empty());
        EXPECT_GE(d.generation, 1u);
        EXPECT_LE(d.inputReportLength, 16385u);
        EXPECT_LE(d.outputReportLength, 16385u);
        // insert returns false for a duplicate, so two devices sharing an identity fail here.
        EXPECT_TRUE(identities.insert(d.identity()).second) << d.identity();
    }
    std::set<std::string> again;
    for (const hid::DeviceInfo& d : second)
        again.insert(d.identity());
    EXPECT_EQ(identities, again);

    // A device the backend never listed (or an old generation) is not opened.
    hid::DeviceInfo stranger;
    stranger.path = "/dev/hidraw-not-there";
    stranger.generation = 1;
    // open looks the device up by path and generation, so an unlisted path gives null.
    EXPECT_EQ(backend->open(stranger), nullptr);

    const auto t0 = std::chrono::steady_clock::now();
    // Destroying the backend must not wait on a long blocking call. More than a second counts as a
    // failure.
    backend.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    // Runs whatever the backend queued before it was destroyed.
    dispatcher.pump();
}

TEST(HidapiBackend, NoChangeCallbackRunsAfterStop)
{
    ManualDispatcher dispatcher;
    hid::HidapiBackend backend(dispatcher);
    int firstRun = 0;
    int secondRun = 0;
    backend.start([&] { ++firstRun; }, nullptr);
    // The first scan's report is already queued, and stop must keep it from reaching firstRun.
    backend.stop(); // the first scan is queued but not run yet
    dispatcher.pumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(firstRun, 0);

    // Restarting with a new callback must work after a stop, and only the new callback is called.
    backend.start([&] { ++secondRun; }, nullptr);
    ASSERT_TRUE(dispatcher.pumpUntil([&] { return secondRun >= 1; }));
    backend.stop();
    backend.stop(); // twice is harmless
    dispatcher.pumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(firstRun, 0);
    EXPECT_EQ(secondRun, 1);
}

TEST(HidapiBackend, UdevEventsThatAskForARescan)
{
    // Node 3 stays refused. Node 5 was refused and then taken off the list.
    hid::DeniedNodes denied;
    denied.add("/dev/hidraw3");
    denied.add("/dev/hidraw5");
    denied.remove("/dev/hidraw5"); // opened since

    struct Case {
        const char* action;
        const char* node;
        bool rescan;
    };
    // add and remove always ask for a rescan, even with no node. change asks only for a node that
    // is still refused. Any other action never does.
    const Case cases[] = {
        {"add", "/dev/hidraw1", true},
        {"remove", "/dev/hidraw1", true},
        {"add", "", true},
        {"change", "/dev/hidraw3", true}, // refused before: its rights may have been set
        {"change", "/dev/hidraw1", false},
        {"change", "/dev/hidraw5", false},
        {"change", "", false},
        {"bind", "/dev/hidraw3", false},
        {"", "/dev/hidraw3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.node);
        EXPECT_EQ(hid::udevEventNeedsRescan(c.action, c.node, denied), c.rescan);
    }
}

TEST(HidapiBackend, TheUdevWatchSaysWhyItGivesUp)
{
    std::atomic<bool> stop{false};
    std::vector<std::string> events;
    int lost = 0;
    const auto onEvent = [&](const hid::UdevEvent& e) { events.push_back(e.action + " " + e.node); };
    const auto onLost = [&] { ++lost; };

    // Events are handed on until the watch is stopped, which is no failure.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "ab", 2), 2);
    // Each byte becomes one event. 'b' sets stop, so the watch hands on that event and then ends.
    const auto takeByte = [&](hid::UdevEvent& e) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1)
            return false;
        e.action = c == 'a' ? "add" : "remove";
        e.node = "/dev/hidraw0";
        if (c == 'b')
            stop = true;
        return true;
    };
    // An empty message means the watch ended because it was stopped, not because it failed.
    EXPECT_EQ(hid::watchUdevEvents(fds[0], takeByte, stop, onEvent, onLost), "");
    EXPECT_EQ(events, (std::vector<std::string>{"add /dev/hidraw0", "remove /dev/hidraw0"}));

    // A socket that hangs up and yields nothing: each failure asks for a rescan, until one too many.
    ::close(fds[1]);
    stop = false;
    events.clear();
    // Ten failures, one event, then eleven failures. The event resets the count of consecutive
    // failures.
    std::vector<bool> script(10, false);
    script.push_back(true); // one event in between starts the count again
    script.insert(script.end(), 11, false);
    std::size_t step = 0;
    const auto scripted = [&](hid::UdevEvent& e) {
        if (step >= script.size() || !script[step++])
            return false;
        e.action = "add";
        return true;
    };
    // Each of the first ten failures in a row calls onLost. The eleventh ends the watch, so lost
    // is 10+10=20. step shows all 22 entries were used.
    EXPECT_EQ(hid::watchUdevEvents(fds[0], scripted, stop, onEvent, onLost), "the udev monitor kept failing");
    EXPECT_EQ(step, script.size());
    EXPECT_EQ(lost, 20);
    EXPECT_EQ(events, std::vector<std::string>{"add "});
    ::close(fds[0]);

    // A descriptor that is not open (the monitor closed under the watch).
    const auto never = [](hid::UdevEvent&) { return false; };
    // A descriptor that is not open ends the watch at once, with the system's error text for
    // EBADF.
    EXPECT_EQ(hid::watchUdevEvents(999999, never, stop, onEvent, onLost),
              std::string("the udev monitor failed (") + std::strerror(EBADF) + ")");
}
