// The chip device components: dongle set-up, power-on, register access, the published set-up's limits,
// the test-mode chip operations and the streaming events passed on from list to tool to component.
#include "devicelink/KelvraZRC664.h"
#include "support/DongleFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {
using Bytes = std::vector<std::uint8_t>;

// Opens the base component's set-up to the tests.
struct Probe : TZRC664Device {
    using TKVR391Class::FAdjustableVoltage;
    using TKVR391Class::FCommsType;
    using TKVR391Class::FDUTVoltage;
    using TKVR391Class::FI2CAddress;
    using TKVR391Class::FRes;
    using TKVR391Class::FUseAdjust;
};

// Each rig plugs its own simulated dongle, so every case starts with a fresh command count, no
// faults and the dongle unpowered.
struct ChipRig : DongleRig {
    std::shared_ptr<sim::SimulatedDongle> dongle;
    Probe device;

    // The form-file values go in before the tool is set. Without them the component keeps its
    // constructor values, which SetupUB sends as a 5 V supply and the SPI bus.
    explicit ChipRig(bool formFile = true, sim::DongleIdentity id = identity())
    {
        dongle = plug(id);
        if (formFile)
            ApplyFormFileValues(device);
        device.SetHIDTool(tool.get());
    }

    // The Nth command from now gets an error reply with `code`.
    void failCommand(int nth, std::uint16_t code)
    {
        sim::DongleFaults f;
        // The dongle's fault numbers count every command since it was made, from 1. Adding the
        // current count makes nth relative: after 4 commands, failCommand(1, …) fails command 5.
        // setFaults replaces the whole fault set, so an earlier failCommand stops applying.
        f.errorForCommand = dongle->commandCount() + nth;
        f.errorCode = code;
        dongle->setFaults(f);
    }

    // Lists every report the tool wrote since the last clear of written, cut down to what the
    // expected lists spell out: the command byte, its length byte and its parameters.
    std::vector<Bytes> allWire() const
    {
        std::vector<Bytes> out;
        for (std::size_t i = 0; i < written.size(); ++i) {
            const auto& r = written[i];
            // Byte 3 of a written report holds the command's length, capped at the 32 parameter
            // bytes (4..35) a report carries. {0x0F, 0x06, …} therefore yields 2 + 6 = 8 bytes.
            out.push_back(wire(i, 2 + std::min<std::size_t>(r[3], 32)));
        }
        return out;
    }
};

// The commands SetupUB sends with the form-file values, in order. $07 with code 1 is the 3.3 V
// supply. A $05 with 4 is followed by the I2C configuration $0F, where 0x74 is the I2C address, as
// the "44" case shows.
const std::vector<Bytes> kFormFileSetup = {
    {0x01, 0x02, 0x00, 0x03},
    {0x07, 0x01, 0x01},
    {0x06, 0x01, 0x02},
    {0x05, 0x02, 0x04, 0x01},
    {0x0F, 0x06, 0x02, 0x02, 0x74, 0x03, 0x02, 0x01},
};
} // namespace

TEST(ChipComponent, SetupUBSendsTheSetUp)
{
    struct Case {
        const char* name;
        bool formFile;
        std::function<void(TZRC664Device&)> configure;
        std::vector<Bytes> reports;
    };
    // The adjustable case shows the one-byte supply code C = V x 128 / 3, rounded: 1.8 V gives
    // 76.8, sent as 0x4D (77). The SPI cases end after $05 with 3, and no $0F follows.
    const std::vector<Case> cases = {
        {"form-file values", true, [](TZRC664Device&) {}, kFormFileSetup},
        {"constructor values: 5 V supply, SPI bus", false, [](TZRC664Device&) {},
         {{0x01, 0x02, 0x00, 0x03}, {0x07, 0x01, 0x02}, {0x06, 0x01, 0x02}, {0x05, 0x02, 0x03, 0x01}}},
        {"adjustable 1.8 V", true,
         [](TZRC664Device& d) {
             d.SetDUTVoltage(TZRCDUTVoltage::vAdjustable);
             d.SetAdjustableDUTVoltage(1.8);
         },
         {{0x01, 0x02, 0x00, 0x03}, {0x07, 0x01, 0x4D}, {0x06, 0x01, 0x02}, {0x05, 0x02, 0x04, 0x01},
          {0x0F, 0x06, 0x02, 0x02, 0x74, 0x03, 0x02, 0x01}}},
        {"SPI ends after the bus type", true, [](TZRC664Device& d) { d.SetCommsType(TZRC664CommsType::c664_SPI); },
         {{0x01, 0x02, 0x00, 0x03}, {0x07, 0x01, 0x01}, {0x06, 0x01, 0x02}, {0x05, 0x02, 0x03, 0x01}}},
        {"every I2C choice reaches the dongle", true,
         [](TZRC664Device& d) {
             d.SetDUTVoltage(TZRCDUTVoltage::v5V);
             d.SetLSVoltage(TVoltageFollow::vfVDD);
             d.SetCommsSpeed(TCommsSpeed::csSlow);
             d.SetI2CType(TI2CType::noRDY);
             d.SetI2CPullUpResistors(TPullUpResistors::prNotConnected);
             d.SetI2CAddress("44");
             d.SetI2CReadyPin(TReadyPin::rpPin6);
             d.SetI2CStopCommand(TI2CStopCommand::scNoStop);
             d.SetI2CPolling(TI2CPolling::ipPollingByAddress);
         },
         {{0x01, 0x02, 0x00, 0x03}, {0x07, 0x01, 0x02}, {0x06, 0x01, 0x01}, {0x05, 0x02, 0x04, 0x03},
          {0x0F, 0x06, 0x01, 0x01, 0x44, 0x01, 0x01, 0x02}}},
    };
    // Each case gets its own rig, so the reports of one case never show up in the next.
    for (const Case& c : cases) {
        ChipRig rig(c.formFile);
        c.configure(rig.device);
        EXPECT_EQ(rig.device.SetupUB(), 0) << c.name;
        EXPECT_EQ(rig.allWire(), c.reports) << c.name;
    }

    // The overload with an out-parameter reports the adjustable voltage that was asked for (1.80),
    // not the 77 x 3 / 128 V the code stands for. A fixed supply sets it to 0.
    ChipRig rig;
    rig.device.SetDUTVoltage(TZRCDUTVoltage::vAdjustable);
    rig.device.SetAdjustableDUTVoltage(1.8);
    double selected = 0;
    EXPECT_EQ(rig.device.SetupUB(selected), 0);
    EXPECT_DOUBLE_EQ(selected, 1.80);
    rig.device.SetDUTVoltage(TZRCDUTVoltage::v3_3V);
    EXPECT_EQ(rig.device.SetupUB(selected), 0);
    EXPECT_EQ(selected, 0.0) << "a fixed supply selects no adjustable voltage";
}

TEST(ChipComponent, SetupUBEndsAtTheFirstFailingStep)
{
    for (int step = 1; step <= 5; ++step) {
        ChipRig rig;
        // The error code's group is the failing step's command, so each step's failure can be told
        // apart. Step 2 ($07) fails with 0x0701, step 5 ($0F) with 0x0F01.
        const auto code = static_cast<std::uint16_t>(kFormFileSetup[static_cast<std::size_t>(step - 1)][0] << 8 | 0x01);
        rig.failCommand(step, code);
        // selected starts at 9 so the check below proves a failed run writes 0 to it rather than
        // leaving it untouched.
        double selected = 9;
        EXPECT_EQ(rig.device.SetupUB(selected), code) << "step " << step;
        EXPECT_EQ(rig.device.FRes, code) << "step " << step;
        EXPECT_EQ(selected, 0.0) << "step " << step;
        // The wire ends at the refused command. The dongle does not carry it out, and SetupUB
        // sends nothing after it.
        EXPECT_EQ(rig.allWire(), std::vector<Bytes>(kFormFileSetup.begin(), kFormFileSetup.begin() + step)) << "step " << step;
        // The next run that succeeds clears the kept result.
        EXPECT_EQ(rig.device.SetupUB(), 0);
        EXPECT_EQ(rig.device.FRes, 0);
    }
}

TEST(ChipComponent, PowerOnStopsAtTheFirstFailure)
{
    // PowerOn sends $11 with parameters 02 01, then $02, then $11 with 02 02. PowerOff is a lone
    // $03.
    const std::vector<Bytes> full = {{0x11, 0x02, 0x02, 0x01}, {0x02, 0x00}, {0x11, 0x02, 0x02, 0x02}};
    {
        ChipRig rig;
        EXPECT_EQ(rig.device.PowerOn(), 0);
        EXPECT_EQ(rig.allWire(), full);
        EXPECT_TRUE(rig.dongle->powered());
        EXPECT_EQ(rig.device.PowerOff(), 0);
        EXPECT_EQ(rig.allWire().back(), (Bytes{0x03, 0x00}));
        EXPECT_FALSE(rig.dongle->powered());
    }
    // Failing step N leaves exactly N reports on the wire and returns the dongle's error code
    // unchanged.
    for (int step = 1; step <= 3; ++step) {
        ChipRig rig;
        rig.failCommand(step, 0x1101);
        EXPECT_EQ(rig.device.PowerOn(), 0x1101) << "step " << step;
        EXPECT_EQ(rig.allWire(), std::vector<Bytes>(full.begin(), full.begin() + step)) << "step " << step;
    }
}

TEST(ChipComponent, RegisterWriteAndRead)
{
    ChipRig rig;
    // A register write is one $0B bus write of three bytes: 0x40, the register address and the
    // value.
    EXPECT_EQ(rig.device.WriteReg(0x10, 0x03), 0);
    ASSERT_EQ(rig.written.size(), 1u);
    EXPECT_EQ(rig.wire(0, 5), (Bytes{0x0B, 0x03, 0x40, 0x10, 0x03}));

    // The chip answers a read in the third byte it clocks back.
    rig.dongle->onBusWrite = [](const Bytes& b) {
        // Only three-byte writes that start with 0x30 (register reads) get an answer. Any other
        // write comes back as written.
        if (b.size() == 3 && b[0] == 0x30)
            return Bytes{0, 0, static_cast<std::uint8_t>(b[1] == 0xB6 ? 0x12 : b[1] == 0xB7 ? 0x34 : 0x5A)};
        return b;
    };
    std::uint8_t value = 0;
    EXPECT_EQ(rig.device.ReadReg(0x22, value), 0);
    EXPECT_EQ(value, 0x5A);
    EXPECT_EQ(rig.wire(1, 5), (Bytes{0x0B, 0x03, 0x30, 0x22, 0x00}));

    // The next command after this one is the read itself.
    rig.failCommand(1, 0x0B02);
    value = 0x77;
    EXPECT_EQ(rig.device.ReadReg(0x22, value), 0x0B02);
    // value starts at 0x77 to show that a failed read sets it to 0.
    EXPECT_EQ(value, 0);

    std::uint16_t version = 0;
    // GetVersion reads registers 0xB6 and 0xB7. The fake answers 0x12 and 0x34, which gives
    // 0x1234: 0xB6 supplies the high byte, and the 0xB7 read goes out last.
    EXPECT_EQ(rig.device.GetVersion(version), 0);
    EXPECT_EQ(version, 0x1234);
    EXPECT_EQ(rig.allWire().back(), (Bytes{0x0B, 0x03, 0x30, 0xB7, 0x00}));

    // Failing the first or the second read stops GetVersion at that read, zeroes the version and
    // leaves only that many reports written.
    for (int failing = 1; failing <= 2; ++failing) {
        rig.written.clear();
        rig.failCommand(failing, 0x0B02);
        version = 0xFFFF;
        EXPECT_EQ(rig.device.GetVersion(version), 0x0B02) << "read " << failing;
        EXPECT_EQ(version, 0) << "read " << failing;
        EXPECT_EQ(rig.written.size(), static_cast<std::size_t>(failing)) << "read " << failing;
    }
}

TEST(ChipComponent, PublishedSetUpLimits)
{
    // A component that has no tool and no dongle still answers: SetupUB returns 2.
    Probe fresh;
    EXPECT_EQ(fresh.Version(), "2.1.2.265");
    EXPECT_EQ(fresh.DUTVoltage(), TZRCDUTVoltage::v5V);
    EXPECT_EQ(fresh.CommsType(), TZRC664CommsType::c664_SPI);
    EXPECT_EQ(fresh.I2CAddress(), "20");
    EXPECT_EQ(fresh.HIDTool(), nullptr);
    EXPECT_EQ(fresh.SetupUB(), 2) << "no tool, no dongle";

    struct VoltageCase {
        double set;
        double stored;
    };
    // Each case first stores 3.0, so a rejected value is seen leaving the old one. Values above
    // 5.5 clamp to 5.5 and negatives to 0, while NaN keeps 3.0.
    for (const VoltageCase& c : {VoltageCase{6.0, 5.5}, VoltageCase{-1.0, 0.0}, VoltageCase{3.3, 3.3},
                                 VoltageCase{5.5, 5.5}, VoltageCase{NAN, 3.0}}) {
        Probe d;
        d.SetAdjustableDUTVoltage(3.0);
        d.SetAdjustableDUTVoltage(c.set);
        EXPECT_DOUBLE_EQ(d.AdjustableDUTVoltage(), c.stored) << c.set;
        EXPECT_DOUBLE_EQ(d.FAdjustableVoltage, c.stored) << c.set;
    }

    struct AddressCase {
        const char* text;
        const char* reads;
        std::uint8_t address;
    };
    // The text is read as hexadecimal, and above 0x7F it clamps to 0x7F ("A0", "FFFFFFFF"). Text
    // it cannot parse ("G1", "", "$20", " 20") keeps the previous 0x74. The address reads back as
    // two uppercase digits, so "5" reads "05".
    const AddressCase addresses[] = {
        {"74", "74", 0x74}, {"A0", "7F", 0x7F}, {"7f", "7F", 0x7F}, {"0", "00", 0x00}, {"5", "05", 0x05},
        {"FFFFFFFF", "7F", 0x7F}, {"G1", "74", 0x74}, {"", "74", 0x74}, {"$20", "74", 0x74}, {" 20", "74", 0x74},
    };
    for (const AddressCase& c : addresses) {
        Probe d;
        d.SetI2CAddress("74");
        d.SetI2CAddress(c.text);
        EXPECT_EQ(d.I2CAddress(), c.reads) << '"' << c.text << '"';
        EXPECT_EQ(d.FI2CAddress, c.address) << '"' << c.text << '"';
    }

    // The supply choice: a fixed voltage, or the adjustable one as it stands.
    Probe d;
    d.SetAdjustableDUTVoltage(2.5);
    d.SetDUTVoltage(TZRCDUTVoltage::vAdjustable);
    // Choosing the adjustable supply keeps the voltage stored earlier. Choosing a fixed one clears
    // FUseAdjust and maps the choice to TDUTVoltage.
    EXPECT_TRUE(d.FUseAdjust);
    EXPECT_DOUBLE_EQ(d.FAdjustableVoltage, 2.5);
    d.SetDUTVoltage(TZRCDUTVoltage::v3_3V);
    EXPECT_FALSE(d.FUseAdjust);
    EXPECT_EQ(d.FDUTVoltage, TDUTVoltage::dv3_3V);
    d.SetCommsType(TZRC664CommsType::c664_I2C);
    EXPECT_EQ(d.FCommsType, TCommsType::ctI2C);
}

TEST(ChipComponent, TestModeOperationsOnTheBus)
{
    struct Case {
        const char* name;
        std::function<std::uint16_t(TZRC664Device&)> run;
        std::uint16_t result;
        std::vector<Bytes> reports;
    };
    // reg builds one three-byte register operation (0x40 write, 0x30 read), and one builds a
    // single-byte bus write.
    auto reg = [](std::uint8_t op, std::uint8_t a, std::uint8_t v) { return Bytes{0x0B, 0x03, op, a, v}; };
    auto one = [](std::uint8_t b) { return Bytes{0x0B, 0x01, b}; };
    // Twenty words, 0x0100 to 0x0113. The 21-word case asks for one more than there are.
    std::vector<std::uint16_t> words(20);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint16_t>(0x0100 + i);
    // The first FastWritePRAM block holds 16 words of two bytes, low byte first: 0x0100 becomes 00
    // 01. That makes 32 bytes, the most one command carries. rest holds the remaining four words.
    Bytes group1{0x0B, 0x20};
    for (int i = 0; i < 16; ++i) {
        group1.push_back(static_cast<std::uint8_t>(i));
        group1.push_back(0x01);
    }
    const Bytes rest{0x0B, 0x08, 16, 1, 17, 1, 18, 1, 19, 1};
    const Bytes burn{0x0E, 0x04, 0x01, 0x04, 0x02, 0x03};

    // The fuse operations select each bank through 0xEC (bank bit 0x01, strobes 0x10, and
    // 0x80/0x90 to verify) and read 0xED. PRAM addresses go out through 0xCE and 0xCF. For 0x0134
    // the I2C operations put 0x01 in the operation byte (0x81 read, 0x91 write) and 0x34 as the
    // address.
    const std::vector<Case> cases = {
        {"ExitTestMode", [](TZRC664Device& d) { return d.ExitTestMode(0x0A34); }, 0, {one(0x75), one(0x34)}},
        {"ReadFuses", [](TZRC664Device& d) { std::uint8_t a, b; return d.ReadFuses(a, b); }, 0,
         {reg(0x40, 0xEC, 0x00), reg(0x40, 0xEC, 0x10), reg(0x40, 0xEC, 0x00), reg(0x30, 0xED, 0),
          reg(0x40, 0xEC, 0x01), reg(0x40, 0xEC, 0x11), reg(0x40, 0xEC, 0x01), reg(0x30, 0xED, 0)}},
        {"VerifyFuses", [](TZRC664Device& d) { std::uint8_t a, b; return d.VerifyFuses(a, b); }, 0,
         {reg(0x40, 0xEC, 0x00), reg(0x40, 0xEC, 0x80), reg(0x40, 0xEC, 0x90), reg(0x40, 0xEC, 0x00), reg(0x30, 0xED, 0),
          reg(0x40, 0xEC, 0x01), reg(0x40, 0xEC, 0x81), reg(0x40, 0xEC, 0x91), reg(0x40, 0xEC, 0x01), reg(0x30, 0xED, 0)}},
        // The simulated dongle does not know the burn command: the sequence ends at the first one.
        {"WriteFuses up to the first burn", [](TZRC664Device& d) { return d.WriteFuses(0xAA, 0xBB, 1, 2, 3, 4); }, 0x0EFF,
         {{0x0B, 0x02, 0x60, 0xAA}, one(0x28), burn}},
        {"ReadPRAM", [](TZRC664Device& d) { std::uint32_t v; return d.ReadPRAM(0x0412, v); }, 0,
         {reg(0x40, 0xCF, 0x01), reg(0x40, 0xCE, 0x12), reg(0x40, 0xCF, 0x09), reg(0x30, 0xCC, 0), reg(0x30, 0xCD, 0)}},
        {"WritePRAM", [](TZRC664Device& d) { return d.WritePRAM(0x0412, 0xABCD); }, 0,
         {reg(0x40, 0xCF, 0x01), reg(0x40, 0xCE, 0x12), reg(0x40, 0xCF, 0x09), reg(0x40, 0xCC, 0xCD), reg(0x40, 0xCD, 0xAB),
          reg(0x40, 0xCF, 0x0D), reg(0x40, 0xCF, 0x09)}},
        {"FastWritePRAM 20 words", [&](TZRC664Device& d) { return d.FastWritePRAM(0x0412, 20, words); }, 0,
         {{0x0B, 0x05, 0xB0, 0x09, 0x12, 20, 0}, group1, rest}},
        {"FastWritePRAM 16 words, no empty write", [&](TZRC664Device& d) { return d.FastWritePRAM(0x0412, 16, words); }, 0,
         {{0x0B, 0x05, 0xB0, 0x09, 0x12, 16, 0}, group1}},
        {"FastWritePRAM past the words", [&](TZRC664Device& d) { return d.FastWritePRAM(0x0412, 21, words); }, 254, {}},
        {"GetVersionMM", [](TZRC664Device& d) { std::uint16_t v; return d.GetVersionMM(v); }, 0, {{0x0B, 0x04, 0x01, 0x00, 0x01, 0xFE}}},
        {"I2CRead", [](TZRC664Device& d) { std::uint8_t v; return d.I2CRead(0x0134, v); }, 0, {reg(0x81, 0x34, 0x00)}},
        {"I2CWrite", [](TZRC664Device& d) { return d.I2CWrite(0x0134, 0x55); }, 0, {reg(0x91, 0x34, 0x55)}},
    };
    // A fresh rig per case keeps the expected wire lists free of earlier cases' reports.
    for (const Case& c : cases) {
        ChipRig rig;
        EXPECT_EQ(c.run(rig.device), c.result) << c.name;
        EXPECT_EQ(rig.allWire(), c.reports) << c.name;
    }

    // What the chip hands back: each byte XOR the second byte written, so a register read returns its address.
    ChipRig rig;
    // With the XOR, a read {0x30, a, 0} comes back as {0x30^a, 0, a}, so each register read yields
    // its own address.
    rig.dongle->onBusWrite = [](const Bytes& b) {
        Bytes r(b);
        for (auto& x : r)
            x = static_cast<std::uint8_t>(x ^ (b.size() > 1 ? b[1] : 0));
        return r;
    };
    std::uint8_t bank0 = 0, bank1 = 0, byte = 0;
    // Both banks read register 0xED, so both get 0xED.
    EXPECT_EQ(rig.device.ReadFuses(bank0, bank1), 0);
    EXPECT_EQ(bank0, 0xED);
    EXPECT_EQ(bank1, 0xED);
    std::uint32_t pram = 0;
    EXPECT_EQ(rig.device.ReadPRAM(0x0412, pram), 0);
    // PRAM reads 0xCC and then 0xCD. 0xCDCC shows that 0xCD supplies the high byte.
    EXPECT_EQ(pram, 0xCDCCu);
    std::uint16_t mm = 0;
    EXPECT_EQ(rig.device.GetVersionMM(mm), 0);
    // The written bytes carry 0x00 as their second byte, so they come back unchanged and give
    // 0x01FE.
    EXPECT_EQ(mm, 0x01FE);
    EXPECT_EQ(rig.device.I2CRead(0x0134, byte), 0);
    // I2CRead writes {0x81, 0x34, 0x00}. XOR with 0x34 puts 0x34 in the third byte.
    EXPECT_EQ(byte, 0x34);
    rig.failCommand(1, 0x0B02);
    EXPECT_EQ(rig.device.I2CRead(0x0134, byte), 0x0B02);
    EXPECT_EQ(byte, 0);
    // The fifth command of ReadPRAM is its second read (0xCD). Failing it zeroes the whole value.
    rig.failCommand(5, 0x0B02);
    pram = 7;
    EXPECT_EQ(rig.device.ReadPRAM(0x0412, pram), 0x0B02);
    EXPECT_EQ(pram, 0u);
}

TEST(ChipComponent, EnterTestMode)
{
    ChipRig rig;
    // A power-on failure other than "already on" ends it at once.
    rig.failCommand(1, 0x1101);
    // The first PowerOn command is refused, and EnterTestMode stops after that single report.
    EXPECT_EQ(rig.device.EnterTestMode(), 0x1101);
    EXPECT_EQ(rig.written.size(), 1u);

    rig.written.clear();
    std::uint8_t answer = 0xA5;
    // The chip's answer to the bus read is its first byte, and the test changes it between runs.
    rig.dongle->onBusRead = [&](int n) {
        Bytes r(static_cast<std::size_t>(n), 0);
        r[0] = answer;
        return r;
    };
    EXPECT_EQ(rig.device.EnterTestMode(), 0);
    // After power-on comes a four-byte bus write and a one-byte read ($0A). Answer 0xA5 gives 0.
    EXPECT_EQ(rig.allWire(), (std::vector<Bytes>{{0x11, 0x02, 0x02, 0x01}, {0x02, 0x00}, {0x11, 0x02, 0x02, 0x02},
                                                 {0x0B, 0x04, 0x00, 0xC4, 0x01, 0xFE}, {0x0A, 0x01, 0x01}}));

    // Powered already: it goes on; a chip that does not answer $A5 is not in debug mode.
    rig.written.clear();
    answer = 0x3C;
    // With the dongle already powered, the second $11 is left out and the run still goes on. The
    // 0x3C answer ends it with 4.
    EXPECT_EQ(rig.device.EnterTestMode(), 4);
    EXPECT_EQ(rig.allWire(), (std::vector<Bytes>{{0x11, 0x02, 0x02, 0x01}, {0x02, 0x00},
                                                 {0x0B, 0x04, 0x00, 0xC4, 0x01, 0xFE}, {0x0A, 0x01, 0x01}}));
}

TEST(ChipComponent, StreamingEventsTravelListToolComponent)
{
    auto id = DongleRig::identity();
    id.toolId = 2;
    ChipRig rig(true, id);
    std::uint32_t version = 0;
    ASSERT_EQ(rig.tool->GetUBFWVersion(version), 0); // the tool ID the stream is counted under

    int stolen = 0;
    std::vector<Bytes> frames;
    int missed = 0;
    std::vector<std::uint16_t> errors;
    // Setting the same tool again changes nothing; setting none leaves the tool's events as they are.
    rig.tool->OnStreaming = [&](std::uint16_t, std::uint8_t, const std::uint8_t*) { ++stolen; };
    // Setting the tool the component already holds keeps the handler the test put on the tool, so
    // DoStreaming reaches it once.
    rig.device.SetHIDTool(rig.tool.get());
    rig.tool->DoStreaming(0, 2, nullptr);
    EXPECT_EQ(stolen, 1);
    rig.device.SetHIDTool(nullptr);
    EXPECT_EQ(rig.device.HIDTool(), nullptr);
    // Setting the tool again after none makes the component take over the tool's streaming events
    // from here on.
    rig.device.SetHIDTool(rig.tool.get());
    EXPECT_EQ(rig.device.HIDTool(), rig.tool.get());

    rig.device.OnStreaming = [&](std::uint16_t size, std::uint8_t toolId, const std::uint8_t* data) {
        EXPECT_EQ(toolId, 2);
        frames.emplace_back(data, data + size);
    };
    rig.device.OnStreamingDataMissed = [&](std::uint8_t) { ++missed; };
    rig.device.OnStreamingError = [&](std::uint16_t code) { errors.push_back(code); };

    rig.written.clear();
    ASSERT_EQ(rig.device.StartStreaming(), 0);
    // StartStreaming's set-up is one $0C with all 32 parameter bytes.
    Bytes setup{0x0C, 0x20, 0x01};
    setup.insert(setup.end(), 28, 0xFE);
    setup.insert(setup.end(), {0xFF, 0x00, 0xFE});
    EXPECT_EQ(rig.allWire(), std::vector<Bytes>{setup});

    sim::StreamFaults f;
    // Frame 2's counter jumps one further, which the component reports as exactly one missed
    // frame.
    f.skipCounterAtFrame = 2;
    rig.dongle->setStreamFaults(f);
    rig.dongle->stepFrames(3);
    ASSERT_TRUE(rig.dispatcher.pumpUntil([&] { return frames.size() >= 3; }, std::chrono::milliseconds(2000)));
    EXPECT_EQ(frames[0][1], 0); // frame counter
    EXPECT_EQ(missed, 1);
    EXPECT_EQ(stolen, 1) << "the tool's events now lead to the component";
    rig.dongle->sendStreamingError(0xFD);
    ASSERT_TRUE(rig.dispatcher.pumpUntil([&] { return !errors.empty(); }, std::chrono::milliseconds(2000)));
    // The streaming error's number reaches OnStreamingError unchanged: 0xFD gives 253.
    EXPECT_EQ(errors, std::vector<std::uint16_t>{253});

    // A component without handlers passes nothing on and raises nothing.
    rig.device.OnStreaming = nullptr;
    rig.device.OnStreamingDataMissed = nullptr;
    rig.device.OnStreamingError = nullptr;
    // With the handlers cleared, these frames and the error leave the count at 3.
    rig.dongle->stepFrames(2);
    rig.dongle->sendStreamingError(0xFD);
    rig.dispatcher.pumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(frames.size(), 3u);

    // A tool that outlives its component calls nothing.
    int gone = 0;
    {
        // A second component attached to the same tool receives the next frame.
        TZRC664Device shortLived;
        shortLived.OnStreaming = [&](std::uint16_t, std::uint8_t, const std::uint8_t*) { ++gone; };
        shortLived.SetHIDTool(rig.tool.get());
        rig.dongle->stepFrames(1);
        ASSERT_TRUE(rig.dispatcher.pumpUntil([&] { return gone == 1; }, std::chrono::milliseconds(2000)));
    }
    // Once that component is destroyed, later frames no longer call its handler, so gone stays 1.
    rig.dongle->stepFrames(2);
    rig.dispatcher.pumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(gone, 1);
    // StopStreaming still succeeds on the original component after another component used the
    // tool.
    EXPECT_EQ(rig.device.StopStreaming(), 0);
}
