// The command exchange against the simulated dongle: message IDs, reply matching, limits, faults and deadline.
#include "support/DongleFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

TEST(Exchange, WholePathThroughTheVirtualBackend)
{
    DongleRig rig;
    std::vector<bool> changes;
    rig.list->OnDeviceChange = [&](TKelvraDevList*, bool arrived) { changes.push_back(arrived); };
    auto id = DongleRig::identity();
    id.firmwareVersion = 0x00010203;
    id.toolId = 5;
    rig.plug(id);
    ASSERT_EQ(changes, std::vector<bool>{true});
    ASSERT_TRUE(rig.tool->SetCurrentDevice(0));

    std::uint32_t version = 0;
    EXPECT_EQ(rig.tool->GetUBFWVersion(version), 0);
    EXPECT_EQ(version, 66051u);
    EXPECT_EQ(rig.tool->LastDevID(), 5);
    EXPECT_EQ(rig.tool->PowerOnDUT(), 0);
    EXPECT_TRUE(rig.dongles[0]->powered());
    // The trace hook saw each report as written, message ID included.
    ASSERT_EQ(rig.written.size(), 2u);
    EXPECT_EQ(rig.written[0][2], 0x09);
    EXPECT_EQ(rig.written[1][2], 0x02);
    EXPECT_EQ(rig.written[1][1], rig.written[0][1] + 1);
}

TEST(Exchange, NoDongleGivesTwoAndWritesNothing)
{
    DongleRig rig;
    rig.dispatcher.pump();
    std::uint32_t version = 7;
    EXPECT_EQ(rig.tool->GetUBFWVersion(version), 2);
    EXPECT_EQ(version, 0u);
    EXPECT_EQ(rig.tool->PowerOnDUT(), 2);
    EXPECT_TRUE(rig.written.empty());
}

TEST(Exchange, MessageIdsRunFromTwoTo254ThenWrapToOne)
{
    DongleRig rig;
    auto dongle = rig.plug();
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(rig.tool->IOWrite(2, 1), 0) << "command " << i + 1;
    ASSERT_EQ(rig.written.size(), 255u);
    EXPECT_EQ(rig.written[0][1], 2);
    EXPECT_EQ(rig.written[252][1], 254);
    EXPECT_EQ(rig.written[253][1], 1);
    EXPECT_EQ(rig.written[254][1], 2);
    for (const auto& r : rig.written) {
        EXPECT_NE(r[1], 0);
        EXPECT_NE(r[1], 255);
    }
}

TEST(Exchange, ReportsAheadOfTheReply)
{
    struct Case {
        const char* name;
        int streamed;
        int stray;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {"streamed reports never count", 40, 0, 0},
        {"19 stray reports, then the reply", 0, 19, 0},
        {"20 stray reports exhaust the count", 0, 20, 3},
        // The first report counts whatever it is, so a streamed one ahead of 19 stray ones leaves no room.
        {"streamed first, then 18 stray", 10, 18, 0},
        {"streamed first, then 19 stray", 10, 19, 3},
    };
    for (const Case& c : cases) {
        DongleRig rig;
        auto dongle = rig.plug();
        sim::DongleFaults f;
        f.streamedBeforeReply = c.streamed;
        f.strayBeforeReply = c.stray;
        dongle->setFaults(f);
        EXPECT_EQ(rig.tool->PowerOnDUT(), c.expected) << c.name;
    }
}

TEST(Exchange, ErrorReplyGivesGroupAndNumber)
{
    DongleRig rig;
    auto dongle = rig.plug();
    sim::DongleFaults f;
    f.errorForCommand = 1;
    f.errorCode = 0x0C03;
    dongle->setFaults(f);
    EXPECT_EQ(rig.tool->IOWrite(1, 1), 3075);
    EXPECT_EQ(rig.tool->PowerOnDUT(), 0);
    EXPECT_EQ(rig.tool->PowerOnDUT(), 0x0203); // power already on
    EXPECT_EQ(rig.tool->PowerOffDUT(), 0);
    EXPECT_EQ(rig.tool->PowerOffDUT(), 0x0301); // power already off
    EXPECT_EQ(rig.tool->StopStreaming(), 0x0D01); // not streaming
}

TEST(Exchange, FlushAndWriteFailures)
{
    DongleRig rig;
    auto dongle = rig.plug();
    rig.bus->setFlushFails(dongle->deviceId(), true);
    EXPECT_EQ(rig.tool->PowerOnDUT(), 1);
    EXPECT_TRUE(rig.written.empty());
    rig.bus->setFlushFails(dongle->deviceId(), false);
    rig.bus->setWriteFails(dongle->deviceId(), true);
    EXPECT_EQ(rig.tool->PowerOnDUT(), 12);
    EXPECT_TRUE(rig.written.empty());
    rig.bus->setWriteFails(dongle->deviceId(), false);
    EXPECT_EQ(rig.tool->PowerOnDUT(), 0);
}

TEST(Exchange, SilentDongleTimesOutWithinTheDeadlineAndTheNextCommandWorks)
{
    DongleRig rig;
    auto dongle = rig.plug();
    sim::DongleFaults f;
    f.noReplyForCommand = 1;
    dongle->setFaults(f);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(rig.tool->PowerOnDUT(), 3);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 1400ms);
    EXPECT_LT(took, 3000ms);
    EXPECT_EQ(rig.tool->PowerOnDUT(), 0);
}

TEST(Exchange, StreamedReportsDoNotExtendTheDeadline)
{
    DongleRig rig;
    auto dongle = rig.plug();
    rig.tool->ReadThreadTimeout = 200;
    sim::DongleFaults f;
    f.silent = true;
    dongle->setFaults(f);
    // A steady stream of reports while the command waits: the exchange still ends at its deadline.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) {
        std::vector<std::uint8_t> r(65, 0);
        r[1] = 0x1F;
        dongle->sendReport(r, start + std::chrono::milliseconds(10 * i));
    }
    EXPECT_EQ(rig.tool->PowerOnDUT(), 3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

TEST(Exchange, LateReplyNeverAnswersTheNextCommand)
{
    DongleRig rig;
    auto dongle = rig.plug();
    rig.tool->ReadThreadTimeout = 100;
    sim::DongleFaults f;
    f.lateReplyForCommand = 1;
    // Wide margins on both sides: a loaded machine may end the first wait late, and the late reply
    // must still fall inside the second wait.
    f.lateBy = 300ms;
    f.noReplyForCommand = 2;
    dongle->setFaults(f);
    EXPECT_EQ(rig.tool->PowerOnDUT(), 3);
    rig.tool->ReadThreadTimeout = 600;
    // The first command's reply arrives while the second waits: a reply answers whatever its byte 2,
    // except one that carries the ID of the command that timed out.
    EXPECT_EQ(rig.tool->PowerOffDUT(), 3);
    EXPECT_EQ(rig.tool->IOWrite(2, 2), 0);
}

TEST(Exchange, LateRepliesOfSeveralTimedOutCommandsNeverAnswerALaterOne)
{
    // The dongle stays silent for a while and then answers every command in order, the late ones first.
    struct Case {
        const char* name;
        std::function<std::uint16_t(TKelvraHidTool&)> timesOut;
    };
    const Case cases[] = {
        {"a register read and a power-on", [](TKelvraHidTool& tool) {
             TKvrByteArray data{};
             EXPECT_EQ(tool.I2CRead(std::uint8_t{0}, 10, data), 3);
             return tool.PowerOnDUT();
         }},
        // A chunk that times out is followed by the stop-bit restore, which times out too.
        {"a write of two chunks", [](TKelvraHidTool& tool) {
             TKvrByteArray data{};
             data.fill(0xAA);
             return tool.CommsWrite(33, data);
         }},
    };
    for (const Case& c : cases) {
        DongleRig rig;
        auto id = DongleRig::identity();
        id.firmwareVersion = 0x00010203;
        auto dongle = rig.plug(id);
        dongle->onRegisterRead = [](int, int, int count) { return std::vector<std::uint8_t>(count, 0xAA); };
        rig.tool->ReadThreadTimeout = 50;
        sim::DongleFaults f;
        f.holdRepliesUntilCommand = 1000;
        dongle->setFaults(f);
        EXPECT_EQ(c.timesOut(*rig.tool), 3) << c.name;
        f.holdRepliesUntilCommand = dongle->commandCount() + 1;
        dongle->setFaults(f);
        std::uint32_t version = 0;
        EXPECT_EQ(rig.tool->GetUBFWVersion(version), 0) << c.name;
        EXPECT_EQ(version, 0x00010203u) << c.name;
    }
}

TEST(Exchange, AnotherDonglesAnswerLeavesALateReplyUnanswering)
{
    DongleRig rig;
    auto idA = DongleRig::identity(0x0401, "SIM000A");
    idA.firmwareVersion = 0x00010203;
    auto a = rig.plug(idA);
    auto b = rig.plug(DongleRig::identity(0x0401, "SIM000B"));
    a->onRegisterRead = [](int, int, int count) { return std::vector<std::uint8_t>(count, 0xAA); };
    rig.tool->ReadThreadTimeout = 50;
    ASSERT_TRUE(rig.tool->SetCurrentSerial("SIM000A"));
    sim::DongleFaults f;
    f.holdRepliesUntilCommand = 1000;
    a->setFaults(f);
    TKvrByteArray data{};
    EXPECT_EQ(rig.tool->I2CRead(std::uint8_t{0}, 10, data), 3);

    ASSERT_TRUE(rig.tool->SetCurrentSerial("SIM000B"));
    std::uint32_t version = 0;
    ASSERT_EQ(rig.tool->GetUBFWVersion(version), 0);

    // A's late reply to the register read comes just ahead of the version's.
    ASSERT_TRUE(rig.tool->SetCurrentSerial("SIM000A"));
    f.holdRepliesUntilCommand = a->commandCount() + 1;
    a->setFaults(f);
    EXPECT_EQ(rig.tool->GetUBFWVersion(version), 0);
    EXPECT_EQ(version, 0x00010203u) << "not the register read's bytes";
}

TEST(Exchange, ADongleThatDoesNotEchoMessageIdsIsAnswered)
{
    DongleRig rig;
    auto id = DongleRig::identity();
    id.firmwareVersion = 0x00010203;
    auto dongle = rig.plug(id);
    sim::DongleFaults f;
    f.noEcho = true;
    f.streamedBeforeReply = 2;
    // A command that timed out before does not keep the later replies, which all carry 0, from answering.
    f.noReplyForCommand = 1;
    dongle->setFaults(f);
    rig.tool->ReadThreadTimeout = 50;
    EXPECT_EQ(rig.tool->IOWrite(1, 1), 3);
    std::uint32_t version = 0;
    EXPECT_EQ(rig.tool->GetUBFWVersion(version), 0);
    EXPECT_EQ(version, 0x00010203u);
    EXPECT_EQ(rig.tool->PowerOnDUT(), 0);
    EXPECT_TRUE(dongle->powered());
}

TEST(Exchange, RemovalDuringACommandEndsIt)
{
    DongleRig rig;
    auto dongle = rig.plug();
    sim::DongleFaults f;
    f.removeDuringCommand = 1;
    dongle->setFaults(f);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(rig.tool->PowerOnDUT(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
    rig.dispatcher.pumpUntil([&] { return rig.list->HidDevices().Count == 0; });
    EXPECT_EQ(rig.tool->PowerOnDUT(), 2);
}

TEST(Exchange, SelectionRules)
{
    DongleRig rig;
    rig.plug(DongleRig::identity(0x0401, "A"));
    rig.plug(DongleRig::identity(0x0402, "B"));
    EXPECT_FALSE(rig.tool->SetCurrentDevice(-1));
    EXPECT_TRUE(rig.tool->SetCurrentDevice(1));
    EXPECT_FALSE(rig.tool->SetCurrentDevice(2)); // equal to the count: refused, selection kept
    EXPECT_EQ(rig.tool->CurrentDeviceIndex(), 1);
    EXPECT_EQ(rig.tool->ProductID(), 0x0402);
    EXPECT_EQ(rig.tool->SerialNumber(), "B");

    // A pinned serial that is not listed sends to entry 0.
    rig.tool->SetSelectedSerialNumber("nope");
    EXPECT_EQ(rig.tool->PowerOnDUT(), 0);
    EXPECT_TRUE(rig.dongles[0]->powered());
    EXPECT_FALSE(rig.dongles[1]->powered());

    EXPECT_TRUE(rig.tool->SetCurrentSerial("B"));
    EXPECT_EQ(rig.tool->PowerOnDUT(), 0);
    EXPECT_TRUE(rig.dongles[1]->powered());
    EXPECT_FALSE(rig.tool->SetCurrentSerial("C"));
    EXPECT_TRUE(rig.tool->SetCurrentSerial(""));
    EXPECT_EQ(rig.tool->CurrentDeviceIndex(), 0);
}
