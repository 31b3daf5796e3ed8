// Every dongle command's exact bytes on the wire, and what the commands take from their replies.
#include "support/DongleFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using Bytes = std::vector<std::uint8_t>;

// One row of the golden-byte table. The test runs `run` on a freshly plugged rig and expects it to
// return 0. `reports` lists what each written report must hold from the command byte on, with one
// inner vector per report in the order written. A command that must send several reports, such as
// a long CommsWrite, lists them all.
struct WireCase {
    const char* name;
    std::function<std::uint16_t(TKelvraHidTool&)> run;
    std::vector<Bytes> reports; // per report written: command, length, parameters
};

// Builds a payload whose first n bytes are 1, 2, …, n and whose remaining bytes stay 0 from `{}`.
// For example, counting(3) gives 1, 2, 3, 0, 0, …. Because each byte differs, a wrong chunk
// boundary shows up as a wrong value.
TKvrByteArray counting(int n)
{
    TKvrByteArray a{};
    for (int i = 0; i < n; ++i)
        a[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    return a;
}

// Builds an expected report: the command, a second byte, then `count` rising bytes starting at
// `from`. For example, seq(0x0B, 32, 33, 32) gives 0x0B, 32, 33, 34, …, 64, which is the second
// chunk of counting(64).
Bytes seq(std::uint8_t cmd, std::uint8_t len, int from, int count)
{
    Bytes b{cmd, len};
    for (int i = 0; i < count; ++i)
        b.push_back(static_cast<std::uint8_t>(from + i));
    return b;
}
} // namespace

TEST(CommandWire, GoldenBytes)
{
    // The CommsWrite rows show the split. Up to 31 bytes go out as one 0x0B report. 33 bytes
    // become: stop bits off (0x13 0x01 0x00), the first 32 bytes, stop bits restored (0x13 0x01
    // 0x01), then the single last byte. So the restore always comes just before the final chunk.
    // The 12-bit SetDUTVoltage rows check that values outside 0 to 5.5 V give the same bytes as
    // the nearest bound.
    const std::vector<WireCase> cases = {
        {"SetICType it380", [](TKelvraHidTool& t) { return t.SetICType(TICType::it380); }, {{0x01, 0x02, 0x00, 0x03}}},
        {"SetICType word", [](TKelvraHidTool& t) { return t.SetICType(std::uint16_t{0x1234}); }, {{0x01, 0x02, 0x12, 0x34}}},
        {"PowerOnDUT", [](TKelvraHidTool& t) { return t.PowerOnDUT(); }, {{0x02, 0x00}}},
        {"PowerOffDUT", [](TKelvraHidTool& t) { t.PowerOnDUT(); return t.PowerOffDUT(); }, {{0x02, 0x00}, {0x03, 0x00}}},
        {"SetupComms I2C fast", [](TKelvraHidTool& t) { return t.SetupComms(TCommsType::ctI2C, TCommsSpeed::csFast); }, {{0x05, 0x02, 0x04, 0x01}}},
        {"SetupComms SPI slow", [](TKelvraHidTool& t) { return t.SetupComms(TCommsType::ctSPI, TCommsSpeed::csSlow); }, {{0x05, 0x02, 0x03, 0x03}}},
        {"SetLSVoltage VDDHI", [](TKelvraHidTool& t) { return t.SetLSVoltage(TVoltageFollow::vfVDDHI); }, {{0x06, 0x01, 0x02}}},
        {"SetDUTVoltage 3.3V", [](TKelvraHidTool& t) { return t.SetDUTVoltage(TDUTVoltage::dv3_3V); }, {{0x07, 0x01, 0x01}}},
        {"SetDUTVoltage 1.8 12-bit", [](TKelvraHidTool& t) { return t.SetDUTVoltage(1.8); }, {{0x07, 0x02, 0x45, 0xD0}}},
        {"SetDUTVoltage 3.3 12-bit", [](TKelvraHidTool& t) { return t.SetDUTVoltage(3.3); }, {{0x07, 0x02, 0x80, 0x00}}},
        {"SetDUTVoltage negative clamps to 0", [](TKelvraHidTool& t) { return t.SetDUTVoltage(-1.0); }, {{0x07, 0x02, 0x00, 0x00}}},
        {"SetDUTVoltage 9 V clamps to 5.5", [](TKelvraHidTool& t) { return t.SetDUTVoltage(9.0); }, {{0x07, 0x02, 0xD5, 0x50}}},
        {"SetDUTVoltage 1.8 one byte", [](TKelvraHidTool& t) { double s; return t.SetDUTVoltage(1.8, s); }, {{0x07, 0x01, 0x4D}}},
        {"SetDUTVoltage -2 one byte", [](TKelvraHidTool& t) { double s; return t.SetDUTVoltage(-2.0, s); }, {{0x07, 0x01, 0x00}}},
        {"GetUBFWVersion", [](TKelvraHidTool& t) { std::uint32_t v; return t.GetUBFWVersion(v); }, {{0x09, 0x00}}},
        {"CommsRead", [](TKelvraHidTool& t) { TKvrByteArray r; return t.CommsRead(5, r); }, {{0x0A, 0x01, 0x05}}},
        {"CommsWrite 31", [](TKelvraHidTool& t) { auto d = counting(31); return t.CommsWrite(31, d); }, {seq(0x0B, 31, 1, 31)}},
        {"CommsWrite 33",
         [](TKelvraHidTool& t) { auto d = counting(33); return t.CommsWrite(33, d); },
         {{0x13, 0x01, 0x00}, seq(0x0B, 32, 1, 32), {0x13, 0x01, 0x01}, {0x0B, 0x01, 33}}},
        {"CommsWrite 64: the last chunk restores the stop bits",
         [](TKelvraHidTool& t) { auto d = counting(64); return t.CommsWrite(64, d); },
         {{0x13, 0x01, 0x00}, seq(0x0B, 32, 1, 32), {0x13, 0x01, 0x01}, seq(0x0B, 32, 33, 32)}},
        {"CommsWrite 0", [](TKelvraHidTool& t) { TKvrByteArray d{}; return t.CommsWrite(0, d); }, {{0x0B, 0x00}}},
        {"I2CRead word address", [](TKelvraHidTool& t) { TKvrByteArray r; return t.I2CRead(std::uint16_t{0x1234}, 4, r); }, {{0x12, 0x02, 0x12, 0x34, 0x04}}},
        {"I2CRead byte address", [](TKelvraHidTool& t) { TKvrByteArray r; return t.I2CRead(std::uint8_t{0x00}, 10, r); }, {{0x12, 0x01, 0x00, 0x0A}}},
        {"ConfigI2C",
         [](TKelvraHidTool& t) {
             // The six parameter bytes follow the argument order: type, pull-ups, address, ready
             // pin, stop, polling. The address 0x74 appears unchanged as the third parameter.
             return t.ConfigI2C(TI2CType::RDY_ActiveHigh, TPullUpResistors::prConnected, 0x74, TReadyPin::rpPin10,
                                TI2CStopCommand::scUseStop, TI2CPolling::ipNoPolling);
         },
         {{0x0F, 0x06, 0x02, 0x02, 0x74, 0x03, 0x02, 0x01}}},
        {"ConfigI2C polling",
         [](TKelvraHidTool& t) {
             // This row uses the other value of each enum, so each of the six parameter bytes
             // differs from the row above except where the enum codes coincide.
             return t.ConfigI2C(TI2CType::noRDY, TPullUpResistors::prNotConnected, 0x20, TReadyPin::rpPin6,
                                TI2CStopCommand::scNoStop, TI2CPolling::ipPollingByAddress);
         },
         {{0x0F, 0x06, 0x01, 0x01, 0x20, 0x01, 0x01, 0x02}}},
        {"IOWrite", [](TKelvraHidTool& t) { return t.IOWrite(2, 1); }, {{0x11, 0x02, 0x02, 0x01}}},
        {"StopBitControl off", [](TKelvraHidTool& t) { return t.StopBitControl(TStopBitControl::sbOff); }, {{0x13, 0x01, 0x00}}},
        {"StopBitControl restore", [](TKelvraHidTool& t) { return t.StopBitControl(TStopBitControl::sbRestore); }, {{0x13, 0x01, 0x01}}},
        {"EventMode on", [](TKelvraHidTool& t) { return t.EventMode(true); }, {{0x1A, 0x01, 0x01}}},
        {"EventMode off", [](TKelvraHidTool& t) { return t.EventMode(false); }, {{0x1A, 0x01, 0x00}}},
        {"SetLongStreamingLength", [](TKelvraHidTool& t) { return t.SetLongStreamingLength(100); }, {{0x14, 0x02, 0x00, 0x64}}},
        {"SetLongStreamingLength with set-up", [](TKelvraHidTool& t) { return t.SetLongStreamingLength(700, 40); }, {{0x14, 0x04, 0x02, 0xBC, 0x00, 0x28}}},
        {"StopStreaming", [](TKelvraHidTool& t) { t.StopStreaming(); return std::uint16_t{0}; }, {{0x0D, 0x00}}},
    };
    // Each case gets its own rig, so the written reports and any state left by one command never
    // leak into the next case.
    for (const WireCase& c : cases) {
        DongleRig rig;
        rig.plug();
        EXPECT_EQ(c.run(*rig.tool), 0) << c.name;
        // The count is asserted before indexing, so a command that writes too few reports stops
        // here instead of reading past `written`.
        ASSERT_EQ(rig.written.size(), c.reports.size()) << c.name;
        for (std::size_t i = 0; i < c.reports.size(); ++i) {
            // `wire` gives the bytes of a report from the command byte on. The zero check below
            // starts at 2 + size because two bytes come before the command in each raw written
            // report.
            EXPECT_EQ(rig.wire(i, c.reports[i].size()), c.reports[i]) << c.name << ", report " << i;
            // Bytes a command does not set are 0.
            for (std::size_t k = 2 + c.reports[i].size(); k < 36; ++k)
                ASSERT_EQ(rig.written[i][k], 0) << c.name << ", report " << i << ", byte " << k;
        }
    }
}

// 150 bytes go out as 0x1C chunks of 32 bytes, giving 4 × 32 + 22 = 150. The second byte of each
// chunk is its index 0 to 4, not a length. One 0x1D report then follows.
TEST(CommandWire, WriteLongBufferChunksThenCommits)
{
    DongleRig rig;
    rig.plug();
    const auto data = counting(150);
    ASSERT_EQ(rig.tool->WriteLongBuffer(1, 6, 150, data), 0);
    ASSERT_EQ(rig.written.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        // Chunks 0 to 3 are full. Chunk 4 carries the 22 bytes left over, which start at data
        // value 4 × 32 + 1 = 129.
        const int len = i < 4 ? 32 : 22;
        EXPECT_EQ(rig.wire(static_cast<std::size_t>(i), 2 + static_cast<std::size_t>(len)),
                  seq(0x1C, static_cast<std::uint8_t>(i), i * 32 + 1, len));
    }
    // The last two parameter bytes, 0x00 0x96, are 150 with the high byte first: the total length
    // passed in.
    EXPECT_EQ(rig.wire(5, 7), (Bytes{0x1D, 0x05, 0x01, 0x00, 0x06, 0x00, 0x96}));
}

// Both calls return 254, the Invalid Parameter code, before any report is written. So the
// arguments are checked before the exchange starts.
TEST(CommandWire, RefusedParametersSendNothing)
{
    DongleRig rig;
    rig.plug();
    EXPECT_EQ(rig.tool->SetLongStreamingLength(100, 3), 254);
    EXPECT_EQ(rig.tool->SetLongStreamingLength(8193), 254); // more than 256 packets
    EXPECT_TRUE(rig.written.empty());
}

// The simulated dongle's identity fields come back through GetUBFWVersion's out-parameters. The
// reply also sets LastDevID to the identity's toolId.
TEST(CommandWire, RepliesAndOutParameters)
{
    DongleRig rig;
    auto id = DongleRig::identity();
    id.firmwareVersion = 0x01020304;
    id.build = 7;
    id.release = 9;
    id.toolId = 3;
    auto dongle = rig.plug(id);

    std::uint32_t version = 0;
    std::uint8_t build = 0, release = 0;
    EXPECT_EQ(rig.tool->GetUBFWVersion(version, build, release), 0);
    EXPECT_EQ(version, 0x01020304u);
    EXPECT_EQ(build, 7);
    EXPECT_EQ(release, 9);
    EXPECT_EQ(rig.tool->LastDevID(), 3);

    // -1 is a sentinel, so the check proves the call wrote the selected voltage.
    double selected = -1;
    EXPECT_EQ(rig.tool->SetDUTVoltage(1.8, selected), 0);
    EXPECT_DOUBLE_EQ(selected, 1.80);
    double other = 0;
    // VoltageCode8 can be called without a device. It returns the one-byte code (141 for 3.3 V)
    // and sets the voltage that code selects.
    EXPECT_EQ(TKelvraHidTool::VoltageCode8(3.3, other), 141);
    EXPECT_DOUBLE_EQ(other, 3.30);

    // The dongle hands back what it clocked in during a write.
    dongle->onBusWrite = [](const std::vector<std::uint8_t>& b) {
        auto r = b;
        for (auto& x : r)
            x = static_cast<std::uint8_t>(~x);
        return r;
    };
    // 40 bytes take two chunks, and the checks on byte 0 (~1 = 0xFE) and byte 39 (~40) show that
    // both chunks' replies are copied back into `data` in place.
    auto data = counting(40);
    EXPECT_EQ(rig.tool->CommsWrite(40, data), 0);
    EXPECT_EQ(data[0], 0xFE);
    EXPECT_EQ(data[39], static_cast<std::uint8_t>(~40));

    // The handler answers each register read with address, address + 1, …, so each returned byte
    // shows where it came from.
    dongle->onRegisterRead = [](int address, int, int count) {
        std::vector<std::uint8_t> r(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(address + i);
        return r;
    };
    TKvrByteArray read{};
    // 0xAA is placed beyond the 10 requested bytes to show that I2CRead clears the array past the
    // count it fills.
    read[70] = 0xAA;
    EXPECT_EQ(rig.tool->I2CRead(std::uint8_t{0x10}, 10, read), 0);
    EXPECT_EQ(read[0], 0x10);
    EXPECT_EQ(read[9], 0x19);
    EXPECT_EQ(read[10], 0);
    EXPECT_EQ(read[70], 0); // cleared over 80 bytes
    // A read that asks for more than a report carries gets only what the reply holds.
    EXPECT_EQ(rig.tool->I2CRead(std::uint8_t{0x00}, 200, read), 0);
    // A request for 200 bytes yields bytes 0 to 60, 61 in all, and byte 61 stays 0.
    EXPECT_EQ(read[60], 60);
    EXPECT_EQ(read[61], 0);
}

TEST(CommandWire, FailurePaths)
{
    DongleRig rig;
    auto dongle = rig.plug();

    // The RF module: a timeout reply still means "present", an invalid command means "absent".
    sim::DongleFaults f;
    // errorForCommand = 1 makes the first command after setFaults fail with errorCode, while later
    // commands run normally.
    f.errorForCommand = 1;
    f.errorCode = 0x00FD;
    dongle->setFaults(f);
    bool detected = false;
    EXPECT_EQ(rig.tool->DetectRFModule(detected) & 0xFF, 0xFD);
    EXPECT_TRUE(detected);
    // Without the fault the simulated dongle rejects this command as Invalid Command: low byte
    // 0xFF under group 0x16.
    EXPECT_EQ(rig.tool->DetectRFModule(detected), 0x16FF);
    EXPECT_FALSE(detected);

    // A failed chunk still restores the stop bits.
    dongle->clearCommands();
    f = {};
    // The stop-bit-off report is commandCount() + 1, so + 2 is the first 0x0B chunk of this
    // 70-byte write.
    f.errorForCommand = dongle->commandCount() + 2; // the first data chunk
    f.errorCode = 0x0B03;
    dongle->setFaults(f);
    auto data = counting(70);
    const auto before = data;
    EXPECT_EQ(rig.tool->CommsWrite(70, data), 0x0B03);
    // On failure the caller's buffer is left exactly as passed, with no partial reply copied in.
    EXPECT_EQ(data, before);
    EXPECT_TRUE(dongle->stopBits());
    const auto cmds = dongle->commands();
    // There are only three commands: the off, the failed chunk and the restore. The write stops at
    // the first failed chunk, but the stop bits are still restored afterwards.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].command, 0x13);
    EXPECT_EQ(cmds[1].command, 0x0B);
    EXPECT_EQ(cmds[2].command, 0x13);
    EXPECT_EQ(cmds[2].params[0], 1);

    // The event-mode flag follows only what the dongle accepted.
    f = {};
    // The fault hits the very next command, so the first EventMode(true) fails and the retry below
    // succeeds.
    f.errorForCommand = dongle->commandCount() + 1;
    f.errorCode = 0x1A01;
    dongle->setFaults(f);
    EXPECT_EQ(rig.tool->EventMode(true), 0x1A01);
    EXPECT_FALSE(rig.tool->EventModeState());
    EXPECT_EQ(rig.tool->EventMode(true), 0);
    EXPECT_TRUE(rig.tool->EventModeState());

    // Out-parameters on failure.
    f = {};
    f.errorForCommand = dongle->commandCount() + 1;
    f.errorCode = 0x0701;
    dongle->setFaults(f);
    // 9 is a sentinel: a failed SetDUTVoltage must overwrite it with 0.0, not leave it untouched.
    double selected = 9;
    EXPECT_EQ(rig.tool->SetDUTVoltage(1.8, selected), 0x0701);
    EXPECT_EQ(selected, 0.0);
}
