// The further dongle commands: their bytes on the wire, the refused parameter lists, and what they take from replies.
#include "support/DongleFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>

namespace {
using Bytes = std::vector<std::uint8_t>;

// One golden case: run makes a single call on a freshly plugged tool, and reports holds, for each
// output report that call should write, the bytes expected from index 2 onward, which is the
// offset the zero check in the loop assumes.
struct WireCase {
    const char* name;
    std::function<void(TKelvraHidTool&)> run;
    std::vector<Bytes> reports; // per report written: command, length, parameters
};

// Returns an array whose first n entries are 1, 2, …, n, with the rest left zero by the
// value-initialization; n must not exceed the array's size, and values wrap past 255.
TKvrByteArray counting(int n)
{
    TKvrByteArray a{};
    for (int i = 0; i < n; ++i)
        a[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    return a;
}

// Appends 1 up to count after the given head; for example withCounting({0x41, 32, 0x12, 0x34}, 30)
// yields 34 bytes, the most the golden test's zero check leaves room for.
Bytes withCounting(Bytes head, int count)
{
    for (int i = 0; i < count; ++i)
        head.push_back(static_cast<std::uint8_t>(i + 1));
    return head;
}

// A dongle that answers every command with a reply scripted by the test (the simulated dongle knows only
// the commands the program uses).
class ScriptedDongle : public hid::VirtualDevicePeer {
public:
    // The reply scripted for one command byte; a command that was never scripted gets a default
    // Answer, which produces an all-zero success reply.
    struct Answer {
        Bytes data;                 // reply bytes from byte 4
        std::uint16_t error = 0;    // non-zero: an error reply with this group and number
    };

    // Keeps the bus so that onOutputReport can send replies back on it.
    explicit ScriptedDongle(std::shared_ptr<hid::VirtualHidBus> bus) : m_bus(std::move(bus)) {}

    // inputLength: the length of every input report, report ID included.
    void plug(std::shared_ptr<ScriptedDongle> self, std::size_t inputLength)
    {
        // Registers as a Kelvra device with product 0x0401; m_inputLength is set before the bus
        // call, so the first reply already has the requested size, and the bus keeps the shared
        // self pointer as its peer.
        hid::DeviceInfo info;
        info.vendorId = KelvraVendorID;
        info.productId = 0x0401;
        info.serialNumber = "SCRIPT1";
        info.inputReportLength = inputLength;
        m_inputLength = inputLength;
        m_id = m_bus->plug(info, std::move(self));
    }

    // Replaces any earlier answer for the same command; the lock pairs with the one in
    // onOutputReport, so scripting and replying never touch the map at the same moment.
    void answer(std::uint8_t command, Answer a)
    {
        std::lock_guard lock(m_mutex);
        m_answers[command] = std::move(a);
    }

    void onOutputReport(const std::uint8_t* report, std::size_t length) override
    {
        // Reports shorter than four bytes get no reply at all, since bytes 1 and 2 are read below.
        if (length < 4)
            return;
        Answer a;
        {
            std::lock_guard lock(m_mutex);
            // Keyed by byte 2, the command byte; operator[] inserts a default Answer for an
            // unscripted command, so that command still gets a success reply of zeros.
            a = m_answers[report[2]];
        }
        // At least six bytes, so an error's two bytes at 4 and 5 fit even with a tiny input
        // length; a length of 65 leaves 61 data bytes after byte 4, and 20 leaves 16.
        Bytes r(std::max<std::size_t>(m_inputLength, 6), 0);
        // High nibble 3, low nibble 0x0E for an error and 0x0D otherwise, giving 0x3E or 0x3D; the
        // 3 is the value LastDevID returns in the reply test.
        r[1] = static_cast<std::uint8_t>(3 << 4 | (a.error ? 0x0E : 0x0D)); // tool ID 3
        // Byte 1 of the output report is echoed into byte 2 of the reply.
        r[2] = report[1];
        if (a.error) {
            r[4] = static_cast<std::uint8_t>(a.error >> 8);
            r[5] = static_cast<std::uint8_t>(a.error);
        } else {
            // Scripted data longer than the reply is cut at the report's end, so a 61-byte answer
            // in a 20-byte report carries only its first 16 bytes.
            std::copy_n(a.data.begin(), std::min(a.data.size(), r.size() - 4), r.begin() + 4);
        }
        m_bus->sendInput(m_id, r);
    }

private:
    std::shared_ptr<hid::VirtualHidBus> m_bus;
    int m_id = 0;
    std::size_t m_inputLength = 65;
    std::mutex m_mutex;
    std::map<std::uint8_t, Answer> m_answers;
};

// Member initializers run after the DongleRig base, so its bus exists when the dongle is made; the
// default 65 matches the dongle's own default length.
struct ScriptedRig : DongleRig {
    std::shared_ptr<ScriptedDongle> dongle = std::make_shared<ScriptedDongle>(bus);
    explicit ScriptedRig(std::size_t inputLength = 65)
    {
        // The dongle passes itself as the peer; pumping once lets whatever the plug posted to the
        // dispatcher run before the test sends a command.
        dongle->plug(dongle, inputLength);
        dispatcher.pump();
    }
};
} // namespace

TEST(FurtherCommands, GoldenBytes)
{
    // Worked numbers: the I2C speed goes out as the argument times 1000 in three big-endian bytes
    // after 0x04 0x04, so 400 gives 0x061A80 and 16777 gives 0xFFFF28; TesterStamp and SetDataTime
    // send the year 2015 as 0x07 0xDF; the 834 LED colours expect the bytes of plain green and red
    // swapped.
    const std::vector<WireCase> cases = {
        {"LogicType positive", [](TKelvraHidTool& t) { t.LogicType(TLogicType::ltPositive); }, {{0x01, 0x01, 0x01}}},
        {"LogicType negative", [](TKelvraHidTool& t) { t.LogicType(TLogicType::ltNegative); }, {{0x01, 0x01, 0x00}}},
        {"PowerOnPSU", [](TKelvraHidTool& t) { t.PowerOnPSU(); }, {{0x02, 0x01, 0x01}}},
        {"GetStart", [](TKelvraHidTool& t) { bool s; t.GetStart(s); }, {{0x02, 0x00}}},
        {"PowerOffPSU", [](TKelvraHidTool& t) { t.PowerOffPSU(); }, {{0x03, 0x01, 0x01}}},
        {"SendBins", [](TKelvraHidTool& t) { t.SendBins(1, 2, 3, 4); }, {{0x03, 0x04, 1, 2, 3, 4}}},
        {"EnterTM eight bytes", [](TKelvraHidTool& t) { t.EnterTM(1, 2, 3, 4, 5, 6, 7, 8); }, {{0x04, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}}},
        {"EnterTM address and data", [](TKelvraHidTool& t) { t.EnterTM(std::uint8_t{0x12}, std::uint8_t{0x34}); }, {{0x04, 0x02, 0x12, 0x34}}},
        {"Comms_I2C_Custom_Speed 400", [](TKelvraHidTool& t) { t.Comms_I2C_Custom_Speed(400); }, {{0x05, 0x05, 0x04, 0x04, 0x06, 0x1A, 0x80}}},
        {"Comms_I2C_Custom_Speed largest", [](TKelvraHidTool& t) { t.Comms_I2C_Custom_Speed(16777); }, {{0x05, 0x05, 0x04, 0x04, 0xFF, 0xFF, 0x28}}},
        {"SetPSUVoltage 3.3", [](TKelvraHidTool& t) { t.SetPSUVoltage(3.3); }, {{0x07, 0x02, 0x80, 0x01}}},
        {"SetPSUVoltage 1.8", [](TKelvraHidTool& t) { t.SetPSUVoltage(1.8); }, {{0x07, 0x02, 0x45, 0xD1}}},
        {"SetPSUVoltage 9 V held to 5.5", [](TKelvraHidTool& t) { t.SetPSUVoltage(9.0); }, {{0x07, 0x02, 0xD5, 0x51}}},
        {"SetPSUVoltage negative held to 0", [](TKelvraHidTool& t) { t.SetPSUVoltage(-1.0); }, {{0x07, 0x02, 0x00, 0x01}}},
        {"SetUBID", [](TKelvraHidTool& t) { t.SetUBID(5); }, {{0x08, 0x01, 0x05}}},
        {"GetTesterFWVersion",
         [](TKelvraHidTool& t) {
             std::uint32_t v; std::uint8_t b, ab; std::uint16_t p, n;
             t.GetTesterFWVersion(v, b, ab, p, n);
         },
         {{0x09, 0x00}}},
        {"IsTesterInit", [](TKelvraHidTool& t) { bool i; t.IsTesterInit(i); }, {{0x09, 0x00}}},
        {"FuseBurnConnect", [](TKelvraHidTool& t) { t.FuseBurnConnect(1, 2, 3, 4); }, {{0x0E, 0x04, 1, 2, 3, 4}}},
        {"ConfigI2C 16-bit addresses",
         [](TKelvraHidTool& t) {
             // Each enum lands as one byte in argument order, with the address 0x74 between the
             // pull-up and ready-pin values.
             t.ConfigI2C(TI2CType::RDY_ActiveHigh, TPullUpResistors::prConnected, 0x74, TReadyPin::rpPin10,
                         TI2CStopCommand::scUseStop, TI2CPolling::ipNoPolling, TI2CAddressSize::as16Bit);
         },
         {{0x0F, 0x07, 0x02, 0x02, 0x74, 0x03, 0x02, 0x01, 0x01}}},
        {"ConfigI2C 8-bit addresses",
         [](TKelvraHidTool& t) {
             t.ConfigI2C(TI2CType::noRDY, TPullUpResistors::prNotConnected, 0x20, TReadyPin::rpPin6,
                         TI2CStopCommand::scNoStop, TI2CPolling::ipPollingByAddress, TI2CAddressSize::as8Bit);
         },
         {{0x0F, 0x07, 0x01, 0x01, 0x20, 0x01, 0x01, 0x02, 0x00}}},
        {"IORead", [](TKelvraHidTool& t) { std::uint8_t s; t.IORead(3, s); }, {{0x10, 0x01, 0x03}}},
        {"I2CRead three-byte address",
         [](TKelvraHidTool& t) {
             // Only the first three address bytes go on the wire; 0xDD, past the given length, is
             // left out.
             TKvrByteArray a{}, r;
             a[0] = 0xAA; a[1] = 0xBB; a[2] = 0xCC; a[3] = 0xDD;
             t.I2CRead(3, a, 8, r);
         },
         {{0x12, 0x03, 0xAA, 0xBB, 0xCC, 0x08}}},
        {"I2CRead 31-byte address fills the report",
         [](TKelvraHidTool& t) { auto a = counting(40); TKvrByteArray r; t.I2CRead(31, a, 9, r); },
         {[] { auto b = withCounting({0x12, 31}, 31); b.push_back(9); return b; }()}},
        {"EventMode with wait time", [](TKelvraHidTool& t) { t.EventMode(true, std::uint16_t{0x1234}); }, {{0x1A, 0x03, 0x01, 0x12, 0x34}}},
        {"EventMode three values", [](TKelvraHidTool& t) { t.EventMode(5, 0x0102, 0x0304); }, {{0x1A, 0x05, 0x05, 0x01, 0x02, 0x03, 0x04}}},
        {"EventMode four values", [](TKelvraHidTool& t) { t.EventMode(5, 0x0102, 0x0304, 0x0506); }, {{0x1A, 0x07, 0x05, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}}},
        {"InStreamingWrite", [](TKelvraHidTool& t) { auto d = counting(40); t.InStreamingWrite(2, 7, 8, 9, d); }, {{0x1B, 0x05, 7, 8, 9, 1, 2}}},
        {"InStreamingWrite 29 bytes fills the report",
         [](TKelvraHidTool& t) { auto d = counting(40); t.InStreamingWrite(29, 7, 8, 9, d); },
         {withCounting({0x1B, 32, 7, 8, 9}, 29)}},
        {"ReadLongBuffer byte address", [](TKelvraHidTool& t) { t.ReadLongBuffer(std::uint8_t{0x06}, 0x0096); }, {{0x1E, 0x06, 0x02, 0x01, 0x00, 0x06, 0x00, 0x96}}},
        {"ReadLongBuffer word address", [](TKelvraHidTool& t) { t.ReadLongBuffer(std::uint16_t{0x1234}, 0x0100); }, {{0x1E, 0x06, 0x02, 0x02, 0x12, 0x34, 0x01, 0x00}}},
        {"Config1WireBus second choice",
         [](TKelvraHidTool& t) { t.Config1WireBus(0x11, true, 1, 2, 3, 4, 5, 0xABCD, 6, 7, 8, 9); },
         {{0x1F, 0x0C, 0x11, 0x02, 1, 2, 3, 4, 5, 0xAB, 0xCD, 6, 7, 8, 9}}},
        {"Config1WireBus first choice",
         [](TKelvraHidTool& t) { t.Config1WireBus(0x11, false, 1, 2, 3, 4, 5, 0xABCD, 6, 7, 8, 9); },
         {{0x1F, 0x0C, 0x11, 0x01, 1, 2, 3, 4, 5, 0xAB, 0xCD, 6, 7, 8, 9}}},
        {"TesterStamp", [](TKelvraHidTool& t) { t.TesterStamp(2015, 10, 12, 13, 5, 9); }, {{0x2E, 0x07, 0x07, 0xDF, 0x0A, 0x0C, 0x0D, 0x05, 0x09}}},
        {"InitTester", [](TKelvraHidTool& t) { t.InitTester(0x01020304, 5, 6, 0x0708); }, {{0x2F, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}}},
        {"DeInitTester", [](TKelvraHidTool& t) { t.DeInitTester(); }, {{0x2F, 0x00}}},
        {"PassReply retest", [](TKelvraHidTool& t) { t.PassReply(true); }, {{0x30, 0x01, 0x01}}},
        {"PassReply", [](TKelvraHidTool& t) { t.PassReply(false); }, {{0x30, 0x01, 0x00}}},
        {"GetChecksums", [](TKelvraHidTool& t) { std::uint16_t a, b; t.GetChecksums(a, b); }, {{0x40, 0x00}}},
        {"LoadBuffer 30 bytes fills the report",
         [](TKelvraHidTool& t) { auto d = counting(40); t.LoadBuffer(0x1234, 30, d); },
         {withCounting({0x41, 32, 0x12, 0x34}, 30)}},
        {"SwimProgram", [](TKelvraHidTool& t) { t.SwimProgram(0xBEEF); }, {{0x42, 0x02, 0xBE, 0xEF}}},
        {"SwimEnterTM", [](TKelvraHidTool& t) { t.SwimEnterTM(); }, {{0x43, 0x00}}},
        {"WOTF three bytes", [](TKelvraHidTool& t) { auto d = counting(3); t.WOTF(3, 0x012345, d); }, {{0x44, 0x00, 0x03, 0x01, 0x23, 0x45, 1, 2, 3}}},
        {"WOTF 28 bytes, address bits 23 to 0",
         [](TKelvraHidTool& t) { auto d = counting(40); t.WOTF(28, 0xFF012345, d); },
         {withCounting({0x44, 0x00, 28, 0x01, 0x23, 0x45}, 28)}},
        {"ROTF", [](TKelvraHidTool& t) { TKvrByteArray d; t.ROTF(10, 0xAB012345, d); }, {{0x45, 0x00, 0x0A, 0x01, 0x23, 0x45}}},
        {"SwimEntry", [](TKelvraHidTool& t) { t.SwimEntry(); }, {{0x50, 0x00}}},
        {"SwimExit", [](TKelvraHidTool& t) { std::uint16_t a, b; t.SwimExit(a, b); }, {{0x51, 0x00}}},
        {"ConnectDevice", [](TKelvraHidTool& t) { std::uint8_t d; t.ConnectDevice(d); }, {{0x53, 0x00}}},
        {"Swim_GetCRC", [](TKelvraHidTool& t) { std::uint16_t c; t.Swim_GetCRC(c); }, {{0x54, 0x00}}},
        {"SelectDUT", [](TKelvraHidTool& t) { t.SelectDUT(3); }, {{0x81, 0x01, 0x03}}},
        {"SetRelaySelection", [](TKelvraHidTool& t) { t.SetRelaySelection(0x12, 0x34); }, {{0x82, 0x02, 0x12, 0x34}}},
        {"SetSelectedRelays", [](TKelvraHidTool& t) { t.SetSelectedRelays(1, 0x12, 0x34); }, {{0x83, 0x03, 0x01, 0x12, 0x34}}},
        {"GetSelectedRelays", [](TKelvraHidTool& t) { std::uint8_t m, l; t.GetSelectedRelays(2, m, l); }, {{0x84, 0x01, 0x02}}},
        {"SetLED off", [](TKelvraHidTool& t) { t.SetLED(TLedColor::lcOff); }, {{0xC1, 0x01, 0x00}}},
        {"SetLED red", [](TKelvraHidTool& t) { t.SetLED(TLedColor::lcRed); }, {{0xC1, 0x01, 0x01}}},
        {"SetLED green", [](TKelvraHidTool& t) { t.SetLED(TLedColor::lcGreen); }, {{0xC1, 0x01, 0x02}}},
        {"SetLED 834 red", [](TKelvraHidTool& t) { t.SetLED(TLedColor::lc834Red); }, {{0xC1, 0x01, 0x02}}},
        {"SetLED 834 green", [](TKelvraHidTool& t) { t.SetLED(TLedColor::lc834Green); }, {{0xC1, 0x01, 0x01}}},
        {"SetLED amber", [](TKelvraHidTool& t) { t.SetLED(TLedColor::lcAmber); }, {{0xC1, 0x01, 0x03}}},
        {"UB844HwCheck", [](TKelvraHidTool& t) { t.UB844HwCheck(); }, {{0xC2, 0x00}}},
        {"AddOnCheck", [](TKelvraHidTool& t) { std::uint8_t a; t.AddOnCheck(a); }, {{0xC3, 0x00}}},
        {"SetDataTime",
         [](TKelvraHidTool& t) { t.SetDataTime(2015, 10, 12, 13, 5, 9); },
         {{0xCF, 0x0D, 0x07, 0xDF, 0x0A, 0x0C, 0x0D, 0x05, 0x09, 0x01, 0x08, 0x01, 0x0A, 0x00, 0x04}}},
        {"SetHaltCharge", [](TKelvraHidTool& t) { t.SetHaltCharge(true); }, {{0xD1, 0x01, 0x01}}},
        {"SoftReset", [](TKelvraHidTool& t) { t.SoftReset(); }, {{0xFE, 0x00}}},
        {"EnterDFU", [](TKelvraHidTool& t) { t.EnterDFU(); }, {{0xFF, 0x00}}},
        {"ShowSelectedDevice",
         [](TKelvraHidTool& t) { t.ShowSelectedDevice(); },
         {{0xC1, 0x01, 0x01}, {0xC1, 0x01, 0x02}, {0xC1, 0x01, 0x01}, {0xC1, 0x01, 0x02}, {0xC1, 0x01, 0x01}, {0xC1, 0x01, 0x02}}},
    };
    for (const WireCase& c : cases) {
        // A fresh rig per case, so written starts empty and no tool state carries over from one
        // case to the next.
        DongleRig rig;
        rig.plug();
        c.run(*rig.tool);
        // Being an ASSERT, a wrong report count ends the whole test at that case.
        ASSERT_EQ(rig.written.size(), c.reports.size()) << c.name;
        for (std::size_t i = 0; i < c.reports.size(); ++i) {
            // The check below covers indices from 2 plus the expected length up to 35, so a
            // 34-byte case such as LoadBuffer 30 leaves nothing after it to check.
            EXPECT_EQ(rig.wire(i, c.reports[i].size()), c.reports[i]) << c.name << ", report " << i;
            // Bytes a command does not set are 0.
            for (std::size_t k = 2 + c.reports[i].size(); k < 36; ++k)
                ASSERT_EQ(rig.written[i][k], 0) << c.name << ", report " << i << ", byte " << k;
        }
    }
}

TEST(FurtherCommands, ParameterListsLongerThanAReportAreRefused)
{
    DongleRig rig;
    rig.plug();
    // Source data for the calls; its contents do not matter here because nothing is sent.
    const auto t = counting(100);
    // A marker in the out buffer, checked at the end to show that the refused I2C reads left it
    // alone.
    TKvrByteArray returned{};
    returned[0] = 0x77;
    // Each length is one past a limit: InStreamingWrite takes 29 data bytes (3 + 29 = 32
    // parameters), LoadBuffer 30, WOTF 28, I2CRead an address of 1 to 31 bytes, and the speed
    // 16777, because 16778000 exceeds 0xFFFFFF (16777215).
    const std::vector<std::pair<const char*, std::function<std::uint16_t()>>> cases = {
        {"InStreamingWrite 30", [&] { return rig.tool->InStreamingWrite(30, 1, 2, 3, t); }},
        {"InStreamingWrite 255", [&] { return rig.tool->InStreamingWrite(255, 1, 2, 3, t); }},
        {"LoadBuffer 31", [&] { return rig.tool->LoadBuffer(0x1234, 31, t); }},
        {"WOTF 29", [&] { return rig.tool->WOTF(29, 0x012345, t); }},
        {"I2CRead address of 32", [&] { return rig.tool->I2CRead(32, t, 4, returned); }},
        {"I2CRead without address", [&] { return rig.tool->I2CRead(0, t, 4, returned); }},
        {"Comms_I2C_Custom_Speed beyond three bytes", [&] { return rig.tool->Comms_I2C_Custom_Speed(16778); }},
    };
    for (const auto& [name, run] : cases)
        EXPECT_EQ(run(), 254) << name;
    // No case wrote a report, so the refusal comes before anything reaches the wire.
    EXPECT_TRUE(rig.written.empty());
    EXPECT_EQ(returned[0], 0x77);
}

TEST(FurtherCommands, RepliesFillTheOutParameters)
{
    ScriptedRig rig;
    // Bytes 0 to 3 form the version 0x00010203 big-endian, bytes 4 and 5 are the build and
    // alpha/beta bytes, bytes 6 to 9 are the two 16-bit values, and byte 10 is the flag that
    // IsTesterInit reads from the same 0x09 reply.
    rig.dongle->answer(0x09, {{0x00, 0x01, 0x02, 0x03, 7, 9, 0x12, 0x34, 0x56, 0x78, 0x01}});
    std::uint32_t version = 0;
    std::uint8_t build = 0, alphaBeta = 0;
    std::uint16_t product = 0, tester = 0;
    ASSERT_EQ(rig.tool->GetTesterFWVersion(version, build, alphaBeta, product, tester), 0);
    EXPECT_EQ(version, 0x00010203u);
    EXPECT_EQ(build, 7);
    EXPECT_EQ(alphaBeta, 9);
    EXPECT_EQ(product, 0x1234);
    EXPECT_EQ(tester, 0x5678);
    // This is the tool ID that the scripted dongle puts in the high nibble of reply byte 1.
    EXPECT_EQ(rig.tool->LastDevID(), 3);
    bool init = false;
    ASSERT_EQ(rig.tool->IsTesterInit(init), 0);
    EXPECT_TRUE(init);
    // Scripting the same command again replaces the earlier answer, so a zero in byte 10 turns the
    // flag back to false.
    rig.dongle->answer(0x09, {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00}});
    ASSERT_EQ(rig.tool->IsTesterInit(init), 0);
    EXPECT_FALSE(init);

    // Each pair of reply bytes becomes one big-endian 16-bit value, the first pair going to the
    // first out parameter.
    rig.dongle->answer(0x40, {{0xAB, 0xCD, 0x12, 0x34}});
    rig.dongle->answer(0x51, {{0x11, 0x22, 0x33, 0x44}});
    rig.dongle->answer(0x54, {{0xBE, 0xEF}});
    std::uint16_t program = 0, eeprom = 0, crc = 0;
    ASSERT_EQ(rig.tool->GetChecksums(program, eeprom), 0);
    EXPECT_EQ(program, 0xABCD);
    EXPECT_EQ(eeprom, 0x1234);
    ASSERT_EQ(rig.tool->SwimExit(program, eeprom), 0);
    EXPECT_EQ(program, 0x1122);
    EXPECT_EQ(eeprom, 0x3344);
    ASSERT_EQ(rig.tool->Swim_GetCRC(crc), 0);
    EXPECT_EQ(crc, 0xBEEF);

    // IORead takes only the two states a pin can have.
    std::uint8_t state = 9;
    // Replies 2 and 5 both give 2, and replies 1 and 0 both give 1; state starts at 9, so an out
    // parameter that was never written would show.
    for (auto [reply, expected] : {std::pair{2, 2}, std::pair{5, 2}, std::pair{1, 1}, std::pair{0, 1}}) {
        rig.dongle->answer(0x10, {{static_cast<std::uint8_t>(reply)}});
        ASSERT_EQ(rig.tool->IORead(4, state), 0);
        EXPECT_EQ(state, expected) << "reply " << reply;
    }

    bool start = false;
    // Reply 1 reads as started; reply 2 reads as not started.
    rig.dongle->answer(0x02, {{1}});
    ASSERT_EQ(rig.tool->GetStart(start), 0);
    EXPECT_TRUE(start);
    rig.dongle->answer(0x02, {{2}});
    ASSERT_EQ(rig.tool->GetStart(start), 0);
    EXPECT_FALSE(start);

    rig.dongle->answer(0x53, {{0x42}});
    rig.dongle->answer(0x84, {{0x0A, 0x0B}});
    rig.dongle->answer(0xC3, {{0x05}});
    std::uint8_t device = 0, msb = 0, lsb = 0, addOn = 0;
    ASSERT_EQ(rig.tool->ConnectDevice(device), 0);
    EXPECT_EQ(device, 0x42);
    ASSERT_EQ(rig.tool->GetSelectedRelays(1, msb, lsb), 0);
    EXPECT_EQ(msb, 0x0A);
    EXPECT_EQ(lsb, 0x0B);
    ASSERT_EQ(rig.tool->AddOnCheck(addOn), 0);
    EXPECT_EQ(addOn, 0x05);
}

TEST(FurtherCommands, ReadsNeverCopyPastTheReply)
{
    ScriptedRig rig;
    // Sixty-one distinct bytes, 0x80 to 0xBC, which is exactly what a 65-byte report holds after
    // byte 4, so any byte taken from beyond the reply would stand out.
    Bytes full(61);
    for (std::size_t i = 0; i < full.size(); ++i)
        full[i] = static_cast<std::uint8_t>(0x80 + i);
    rig.dongle->answer(0x45, {full});
    // Filled with 0x55 so that entries the read leaves alone are easy to recognize.
    auto data = std::make_unique<TKvrByteArray>();
    data->fill(0x55);
    // Asks for 255 bytes although one reply carries only 61; indices 61 to 255 must keep the fill.
    ASSERT_EQ(rig.tool->ROTF(255, 0x012345, *data), 0);
    EXPECT_EQ((*data)[0], 0x80);
    EXPECT_EQ((*data)[60], 0x80 + 60);
    EXPECT_EQ((*data)[61], 0x55) << "a report carries 61 data bytes";
    EXPECT_EQ((*data)[255], 0x55);

    // A dongle with shorter reports gives only what they hold.
    ScriptedRig shortRig(20);
    shortRig.dongle->answer(0x45, {full});
    data->fill(0x55);
    // With 20-byte reports the reply holds 16 data bytes (20 minus 4), so index 15 is the last one
    // filled and index 16 keeps the fill.
    ASSERT_EQ(shortRig.tool->ROTF(40, 0x012345, *data), 0);
    EXPECT_EQ((*data)[15], 0x80 + 15);
    EXPECT_EQ((*data)[16], 0x55);

    // The any-length I2C read clears 80 bytes, then takes what it asked for.
    rig.dongle->answer(0x12, {full});
    TKvrByteArray address{};
    data->fill(0x55);
    // Ten bytes are requested: indices 0 to 9 come from the reply, 10 to 79 are zeroed, and 80
    // keeps the fill.
    ASSERT_EQ(rig.tool->I2CRead(3, address, 10, *data), 0);
    EXPECT_EQ((*data)[9], 0x80 + 9);
    EXPECT_EQ((*data)[10], 0);
    EXPECT_EQ((*data)[79], 0);
    EXPECT_EQ((*data)[80], 0x55);
}

TEST(FurtherCommands, FailedCommandsLeaveOrResetTheirOutParameters)
{
    DongleRig rig;
    // The plugged dongle is kept so that its commands can be counted and faults injected below.
    auto dongle = rig.plug();
    // The simulated dongle refuses these commands as unknown ($xxFF).
    std::uint8_t device = 9, msb = 9, lsb = 9, addOn = 9, state = 9;
    // An unknown command is answered with its command byte followed by 0xFF, so 0x53 gives 0x53FF;
    // these three calls zero their out parameters when they fail.
    EXPECT_EQ(rig.tool->ConnectDevice(device), 0x53FF);
    EXPECT_EQ(device, 0);
    EXPECT_EQ(rig.tool->GetSelectedRelays(1, msb, lsb), 0x84FF);
    EXPECT_EQ(msb, 0);
    EXPECT_EQ(lsb, 0);
    EXPECT_EQ(rig.tool->AddOnCheck(addOn), 0xC3FF);
    EXPECT_EQ(addOn, 0);
    // IORead, GetChecksums, Swim_GetCRC and ROTF instead leave their outputs as they were passed
    // in.
    EXPECT_EQ(rig.tool->IORead(1, state), 0x10FF);
    EXPECT_EQ(state, 9);
    std::uint16_t program = 7, eeprom = 8, crc = 9;
    EXPECT_EQ(rig.tool->GetChecksums(program, eeprom), 0x40FF);
    EXPECT_EQ(program, 7);
    EXPECT_EQ(eeprom, 8);
    EXPECT_EQ(rig.tool->Swim_GetCRC(crc), 0x54FF);
    EXPECT_EQ(crc, 9);
    TKvrByteArray data{};
    data[0] = 0x66;
    EXPECT_EQ(rig.tool->ROTF(4, 0, data), 0x45FF);
    EXPECT_EQ(data[0], 0x66);
    // An address the simulated dongle cannot take: the read's buffer stays as it was.
    TKvrByteArray address{};
    // 0x00FE is the same value that appears as 254 in the refusal test.
    EXPECT_EQ(rig.tool->I2CRead(3, address, 4, data), 0x00FE);
    EXPECT_EQ(data[0], 0x66);

    sim::DongleFaults f;
    // Counting from the dongle's current command count, only the next command fails, with
    // errorCode.
    f.errorForCommand = dongle->commandCount() + 1;
    f.errorCode = 0x0201;
    dongle->setFaults(f);
    bool start = true;
    // GetStart resets start to false when it fails, unlike IORead, which keeps its output.
    EXPECT_EQ(rig.tool->GetStart(start), 0x0201);
    EXPECT_FALSE(start);

    // The event-mode flag follows only what the dongle accepted, as with the one-argument form.
    f.errorForCommand = dongle->commandCount() + 1;
    f.errorCode = 0x1A01;
    dongle->setFaults(f);
    EXPECT_EQ(rig.tool->EventMode(true, std::uint16_t{100}), 0x1A01);
    EXPECT_FALSE(rig.tool->EventModeState());
    // The fault has been used up, so the repeat succeeds, and only then does the state turn true.
    EXPECT_EQ(rig.tool->EventMode(true, std::uint16_t{100}), 0);
    EXPECT_TRUE(rig.tool->EventModeState());
}
