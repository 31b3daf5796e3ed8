// Streaming: start and stop, frame counters, joining long- and short-stream reports, and the event paths.
#include "devicelink/KelvraZRC664.h"
#include "support/DongleFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Frame {
    std::uint16_t size;
    std::uint8_t toolId;
    std::vector<std::uint8_t> data;
};

// A rig with one dongle whose list streams into a frame recorder.
struct StreamRig : DongleRig {
    std::shared_ptr<sim::SimulatedDongle> dongle;
    std::vector<Frame> frames;
    int missed = 0;
    std::vector<std::uint16_t> errors;
    int answersSeen = 0; // reports other than streamed ones that reached the list

    explicit StreamRig(std::uint8_t toolId = 2)
    {
        auto id = identity();
        id.toolId = toolId;
        dongle = plug(id);
        tool->SetCurrentDevice(0);
        tool->OnStreaming = [this](std::uint16_t size, std::uint8_t toolId, const std::uint8_t* data) {
            frames.push_back(Frame{size, toolId, std::vector<std::uint8_t>(data, data + size)});
        };
        tool->OnStreamingDataMissed = [this](std::uint8_t) { ++missed; };
        tool->OnStreamingError = [this](std::uint16_t code) { errors.push_back(code); };
        list->OnDeviceData = [this](std::uint16_t size, std::uint8_t, const std::uint8_t* data) {
            if (size >= 1 && (data[0] & 0x0F) != 0x0F)
                ++answersSeen;
        };
        std::uint32_t version = 0;
        tool->GetUBFWVersion(version); // records the tool ID the stream is counted under
    }

    std::uint16_t startLong(int length)
    {
        std::uint16_t r = tool->SetLongStreamingLength(static_cast<std::uint16_t>(length));
        if (r)
            return r;
        TKvrByteArray setup{};
        setup[0] = 0x5A;
        return tool->StartLongStreaming(setup);
    }

    // Hands over every answer the dongle has sent, so that the reading path holds nothing.
    bool settle()
    {
        return dispatcher.pumpUntil([this] { return answersSeen >= dongle->commandCount(); });
    }

    // Steps the simulator by `count` frames and waits until the handler has seen `expectFrames`.
    void run(int count, std::size_t expectFrames)
    {
        dongle->stepFrames(count);
        dispatcher.pumpUntil([&] { return frames.size() >= expectFrames; }, std::chrono::milliseconds(2000));
    }
};

std::vector<std::uint8_t> expectedPayload(int frameNumber, int length)
{
    return sim::SimulatedDongle::patternFrame(frameNumber, length);
}

// A long-stream report of tool 2 as the dongle sends it, report ID in front.
std::vector<std::uint8_t> streamedReport(int counter, int packet)
{
    std::vector<std::uint8_t> r(sim::SimulatedDongle::kReportLength, 0);
    r[1] = 0x2F;
    r[2] = static_cast<std::uint8_t>(counter);
    r[3] = static_cast<std::uint8_t>(packet);
    return r;
}

std::vector<int> counterRun(int first, int count)
{
    std::vector<int> out;
    for (int n = first; n < first + count; ++n)
        out.push_back(n % 256);
    return out;
}

// The counters of the frames handed over.
std::vector<int> counters(const std::vector<Frame>& frames)
{
    std::vector<int> out;
    for (const Frame& f : frames)
        out.push_back(f.data[1]);
    return out;
}

} // namespace

TEST(Streaming, JoinsLongStreamFramesOfEveryLength)
{
    for (int length : {32, 33, 64, 100, 749}) {
        StreamRig rig;
        ASSERT_EQ(rig.startLong(length), 0) << length;
        EXPECT_EQ(rig.list->LongStreamingPackets, (length + 31) / 32 - 1);
        rig.run(5, 5);
        ASSERT_EQ(rig.frames.size(), 5u) << length;
        for (int f = 0; f < 5; ++f) {
            const Frame& fr = rig.frames[static_cast<std::size_t>(f)];
            EXPECT_EQ(fr.toolId, 2);
            EXPECT_EQ(fr.data[0], 0x2F);
            EXPECT_EQ(fr.data[1], f); // frame counter
            if (length <= 32) {
                EXPECT_EQ(fr.size, 64) << "a one-report frame comes with the report's own size";
                EXPECT_EQ(fr.data[2], 0);
            } else {
                EXPECT_EQ(fr.size, length + 3);
                EXPECT_EQ(fr.data[2], 0xFF);
            }
            const auto payload = expectedPayload(f + 1, length);
            EXPECT_TRUE(std::equal(payload.begin(), payload.end(), fr.data.begin() + 3)) << length << " frame " << f;
        }
        EXPECT_EQ(rig.missed, 0);
    }
}

TEST(Streaming, JoinsShortStreamFrames)
{
    StreamRig rig;
    TKvrByteArray setup{};
    ASSERT_EQ(rig.tool->StartStreaming(40, setup), 0);
    const auto cmds = rig.dongle->commands();
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_EQ(cmds[cmds.size() - 2].length, 40); // bytes still to send, this report's included
    EXPECT_EQ(cmds.back().length, 8);
    rig.dongle->stepFrames(3);
    rig.dispatcher.pumpUntil([&] { return rig.frames.size() >= 3; });
    ASSERT_EQ(rig.frames.size(), 3u);
    EXPECT_EQ(rig.frames[0].size, 43);
    EXPECT_EQ(rig.frames[0].data[2], 40); // a short stream's frame keeps its length
    const auto payload = expectedPayload(2, 40);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), rig.frames[1].data.begin() + 3));
}

TEST(Streaming, LostPackets)
{
    struct Case {
        const char* name;
        int lostPacket;
        std::vector<int> delivered; // frame numbers of the simulator that reach the handler
    };
    const Case cases[] = {
        {"a middle packet drops its frame only", 2, {1, 3, 4}},
        {"the last packet drops the next frame too", 3, {1, 4}},
    };
    for (const Case& c : cases) {
        StreamRig rig;
        ASSERT_EQ(rig.startLong(100), 0);
        sim::StreamFaults f;
        f.losePacketAtFrame = 2;
        f.lostPacket = c.lostPacket;
        rig.dongle->setStreamFaults(f);
        rig.dongle->stepFrames(4);
        rig.dispatcher.pumpUntil([&] { return rig.frames.size() >= c.delivered.size(); });
        rig.dispatcher.pumpFor(std::chrono::milliseconds(50));
        ASSERT_EQ(rig.frames.size(), c.delivered.size()) << c.name;
        for (std::size_t i = 0; i < c.delivered.size(); ++i) {
            const auto payload = expectedPayload(c.delivered[i], 100);
            EXPECT_TRUE(std::equal(payload.begin(), payload.end(), rig.frames[i].data.begin() + 3)) << c.name;
        }
        EXPECT_GE(rig.missed, 1) << c.name;
    }
}

TEST(Streaming, CounterGapGivesOneMissedEventAndCountersWrap)
{
    StreamRig rig;
    ASSERT_EQ(rig.startLong(32), 0);
    sim::StreamFaults f;
    f.skipCounterAtFrame = 3;
    rig.dongle->setStreamFaults(f);
    rig.dongle->stepFrames(300);
    rig.dispatcher.pumpUntil([&] { return rig.frames.size() >= 300; });
    EXPECT_EQ(rig.frames.size(), 300u);
    EXPECT_EQ(rig.missed, 1);
    EXPECT_EQ(rig.frames[2].data[1], 3);
    EXPECT_EQ(rig.frames[254].data[1], 255);
    EXPECT_EQ(rig.frames[255].data[1], 0); // 255 wraps to 0
    EXPECT_EQ(rig.list->StreamingCounter().Counter[0], (300 + 1) % 256);
}

TEST(Streaming, CounterRulesAfterAStop)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> before; // counters of the frames that arrive in order after the restart
        int missedAtJump;                 // missed-data events at the first jump
    };
    const Case cases[] = {
        {"expected 0: the first jump is accepted", {}, 0},
        {"expected 1: the first jump is still accepted", {0}, 0},
        {"expected 2: the jump is reported", {0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRig rig;
        ASSERT_EQ(rig.startLong(32), 0);
        ASSERT_EQ(rig.tool->StopStreaming(), 0);
        EXPECT_TRUE(rig.list->JustStopped);
        const std::uint8_t stopId = rig.written.back()[1];
        ASSERT_EQ(rig.startLong(32), 0);
        hid::HidDevice* dev = rig.list->HidDevices().Objects[0];
        // The stop's answer has come through the reading path: the reports after it are the new stream's.
        std::uint8_t answer[64] = {0x2D, stopId};
        rig.list->CallOnDataEvent(dev, 0, answer, 64);
        auto feed = [&](std::uint8_t counter) {
            std::uint8_t d[64] = {};
            d[0] = 0x2F;
            d[1] = counter;
            rig.list->CallOnDataEvent(dev, 0, d, 64);
        };
        for (std::uint8_t counter : c.before)
            feed(counter);
        feed(37);
        EXPECT_EQ(rig.missed, c.missedAtJump);
        if (c.missedAtJump > 0)
            continue;
        EXPECT_FALSE(rig.list->JustStopped);
        EXPECT_TRUE(rig.list->JustFixed);
        feed(50); // and one more
        EXPECT_EQ(rig.missed, 0);
        EXPECT_FALSE(rig.list->JustFixed);
        feed(51);
        EXPECT_EQ(rig.missed, 0);
        feed(60);
        EXPECT_EQ(rig.missed, 1);
        EXPECT_EQ(rig.frames.size(), c.before.size() + 4); // every frame is delivered all the same
    }
}

TEST(Streaming, StartAndStop)
{
    StreamRig rig;
    rig.dongle->clearCommands();
    ASSERT_EQ(rig.startLong(100), 0);
    EXPECT_EQ(rig.startLong(100), 8);
    std::vector<int> packetNumbers;
    for (const auto& c : rig.dongle->commands())
        if (c.command == 0x15)
            packetNumbers.push_back(c.length);
    EXPECT_EQ(packetNumbers, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(rig.list->IsStreaming());
    EXPECT_TRUE(rig.list->DoLongStream);

    ASSERT_EQ(rig.tool->StopStreaming(), 0);
    EXPECT_FALSE(rig.list->IsStreaming());
    EXPECT_FALSE(rig.list->DoLongStream);
    EXPECT_TRUE(rig.list->StreamingCounter().DevID.empty());
    EXPECT_EQ(rig.tool->StopStreaming(), 0x0D01);
}

TEST(Streaming, FailureHalfWayAndARefusedStop)
{
    StreamRig rig;
    ASSERT_EQ(rig.tool->SetLongStreamingLength(100), 0);
    sim::DongleFaults f;
    f.errorForCommand = rig.dongle->commandCount() + 2; // the second set-up packet
    f.errorCode = 0x1501;
    rig.dongle->setFaults(f);
    TKvrByteArray setup{};
    EXPECT_EQ(rig.tool->StartLongStreaming(setup), 0x1501);
    EXPECT_FALSE(rig.list->IsStreaming());
    EXPECT_EQ(rig.list->StreamingNumberOfDevices(), 0);

    // A refused stop: the dongle streams on, and the list still joins and delivers its frames.
    ASSERT_EQ(rig.startLong(100), 0);
    f = {};
    f.errorForCommand = rig.dongle->commandCount() + 1;
    f.errorCode = 0x00FF;
    rig.dongle->setFaults(f);
    EXPECT_EQ(rig.tool->StopStreaming(), 0x00FF);
    EXPECT_TRUE(rig.list->IsStreaming());
    EXPECT_EQ(rig.list->StreamingNumberOfDevices(), 1);
    EXPECT_FALSE(rig.list->JustStopped);
    rig.run(3, 3);
    ASSERT_EQ(rig.frames.size(), 3u);
    EXPECT_EQ(rig.frames[2].size, 103);
    EXPECT_EQ(rig.missed, 0);
    EXPECT_EQ(rig.startLong(100), 8);

    // The stop taken: slots and the counter pair go; the next start has one pair again.
    ASSERT_EQ(rig.tool->StopStreaming(), 0);
    EXPECT_FALSE(rig.list->IsStreaming());
    EXPECT_EQ(rig.list->StreamingNumberOfDevices(), 0);
    EXPECT_EQ(rig.startLong(100), 0);
    EXPECT_EQ(rig.list->StreamingCounter().DevID.size(), 1u);
    EXPECT_EQ(rig.list->StreamingNumberOfDevices(), 1);
}

TEST(Streaming, AStopAnsweredNotStreamingEndsTheStreamInTheList)
{
    // The stop's reply comes after the deadline (the dongle stopped all the same): the list keeps the stream.
    StreamRig rig;
    ASSERT_EQ(rig.startLong(100), 0);
    rig.tool->ReadThreadTimeout = 50;
    sim::DongleFaults f;
    f.holdRepliesUntilCommand = rig.dongle->commandCount() + 2;
    rig.dongle->setFaults(f);
    EXPECT_EQ(rig.tool->StopStreaming(), 3);
    EXPECT_FALSE(rig.dongle->stream().streaming);
    EXPECT_TRUE(rig.list->IsStreaming());
    EXPECT_EQ(rig.startLong(100), 8);

    // The next stop is answered "not streaming": the stop is complete, and the dongle can stream again.
    EXPECT_EQ(rig.tool->StopStreaming(), 0x0D01);
    EXPECT_FALSE(rig.list->IsStreaming());
    EXPECT_EQ(rig.list->StreamingNumberOfDevices(), 0);
    EXPECT_TRUE(rig.list->StreamingCounter().DevID.empty());
    EXPECT_FALSE(rig.list->DoLongStream);
    ASSERT_EQ(rig.startLong(100), 0);
    rig.run(3, 3);
    EXPECT_EQ(rig.frames.size(), 3u);
    EXPECT_EQ(rig.missed, 0);
}

TEST(Streaming, ReportsOfAStoppedStreamStillOnTheirWayAreDropped)
{
    struct Case {
        const char* name;
        int loseNewFrame;        // the frame of the new stream (from 1) that loses a report, 0 for none
        bool restAfterTheAnswer; // the rest of the half-handed-over frame comes after the stop's answer
        std::vector<int> delivered;
        int missed;
        int staleFrames;
    };
    const Case cases[] = {
        {"the new stream whole", 0, false, {0, 1, 0, 1, 2, 3, 4, 5}, 0, 3},
        {"the new stream loses a report", 4, false, {0, 1, 0, 1, 2, 4, 5}, 1, 3},
        // The dongle was sending that frame when it took the stop.
        {"the rest of the frame after the stop's answer", 0, true, {0, 1, 0, 1, 2, 3, 4, 5}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRig rig;
        ASSERT_EQ(rig.startLong(100), 0);
        rig.run(2, 2);
        // Frame 2 is half handed over when the stop goes out; its rest and two more frames are on their way.
        for (int packet : {0, 1})
            rig.dongle->sendReport(streamedReport(2, packet));
        ASSERT_TRUE(rig.dispatcher.pumpUntil([&] { return rig.list->StreamingPacket().PacketPos == 3 + 64; }));
        const auto sendRest = [&] {
            for (int packet : {2, 3})
                rig.dongle->sendReport(streamedReport(2, packet));
        };
        if (!c.restAfterTheAnswer) {
            sendRest();
            for (int counter : {3, 4})
                for (int packet = 0; packet < 4; ++packet)
                    rig.dongle->sendReport(streamedReport(counter, packet));
        }
        ASSERT_EQ(rig.tool->StopStreaming(), 0);
        if (c.restAfterTheAnswer)
            sendRest();
        sim::StreamFaults faults;
        faults.losePacketAtFrame = c.loseNewFrame;
        rig.dongle->setStreamFaults(faults);
        ASSERT_EQ(rig.startLong(100), 0);
        rig.run(6, c.delivered.size());
        EXPECT_EQ(counters(rig.frames), c.delivered);
        EXPECT_EQ(rig.missed, c.missed);
        EXPECT_EQ(rig.list->StaleFramesDropped(), c.staleFrames);
    }
}

TEST(Streaming, WhenTheStopsAnswerIsLostOnTheReadingPathALaterOneOrTheReportCountEndsTheWait)
{
    struct Case {
        const char* name;
        bool restartAnswerPasses; // else the reading path dropped every answer
        int lostCounter;          // a frame of the new stream that never comes, -1 for none
        int missed;
    };
    const Case cases[] = {
        {"the restart's answer passes", true, -1, 0},
        {"the restart's answer passes, the new stream loses a frame", true, 3, 1},
        {"the new stream loses its first frame", true, 0, 1},
        {"a full reading path of the stopped stream", false, -1, 0},
        {"a full reading path, the new stream loses a frame", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRig rig;
        ASSERT_EQ(rig.startLong(100), 0);
        ASSERT_EQ(rig.tool->StopStreaming(), 0);
        const auto heldAtTheStop = static_cast<int>(rig.list->StopWaitReports());
        ASSERT_GT(heldAtTheStop, 0);
        ASSERT_EQ(rig.startLong(100), 0);
        const std::uint8_t restartId = rig.written.back()[1];
        hid::HidDevice* dev = rig.list->HidDevices().Objects[0];
        const auto feed = [&](const std::vector<std::uint8_t>& report) {
            rig.list->CallOnDataEvent(dev, 0, report.data() + 1, static_cast<std::uint16_t>(report.size() - 1));
        };
        // What reaches the list: the stopped stream's reports, from the middle of a frame on; then,
        // without the stop's answer, the restart's answer or as much of the old stream as the reading path
        // held at the stop.
        for (int packet : {2, 3})
            feed(streamedReport(9, packet));
        const int oldReports = c.restartAnswerPasses ? 6 : heldAtTheStop;
        for (int n = 2; n < oldReports; ++n)
            feed(streamedReport(10 + (n - 2) / 4, (n - 2) % 4));
        if (c.restartAnswerPasses) {
            std::vector<std::uint8_t> answer(sim::SimulatedDongle::kReportLength, 0);
            answer[1] = 0x2D;
            answer[2] = restartId;
            feed(answer);
        }
        std::vector<int> expected;
        for (int counter = 0; counter < 6; ++counter) {
            if (counter == c.lostCounter)
                continue;
            expected.push_back(counter);
            for (int packet = 0; packet < 4; ++packet)
                feed(streamedReport(counter, packet));
        }
        EXPECT_EQ(counters(rig.frames), expected);
        EXPECT_EQ(rig.missed, c.missed);
    }
}

TEST(Streaming, ABusyGuiThreadLosesNoReportAndTakesThemAllInOneCall)
{
    StreamRig rig;
    ASSERT_EQ(rig.startLong(32), 0);
    ASSERT_TRUE(rig.settle());
    hid::HidDevice* dev = rig.list->HidDevices().Objects[0];
    // A thousand one-report frames while the GUI thread does something else: sixteen times what the node
    // keeps.
    ASSERT_EQ(rig.dongle->stepFrames(1000), 1000);
    ASSERT_TRUE(waitWithoutPumping([&] { return dev->reportsOnTheirWay() == 1000 + 1 + hid::kNodeReports; }))
        << "the reading thread stopped reading: " << dev->reportsOnTheirWay();
    EXPECT_TRUE(rig.frames.empty());
    EXPECT_EQ(rig.dispatcher.pump(), 1) << "one queued call carries every report waiting";
    EXPECT_EQ(counters(rig.frames), counterRun(0, 1000));
    EXPECT_EQ(rig.missed, 0);
    EXPECT_EQ(dev->queuePeak(), 1000u);
    EXPECT_EQ(dev->queueDropped(), 0);
}

TEST(Streaming, AStopWhoseAnswersAllGetLostDropsNoMoreThanWasOnItsWay)
{
    StreamRig rig;
    ASSERT_EQ(rig.startLong(32), 0);
    ASSERT_TRUE(rig.settle());
    const int id = rig.dongle->deviceId();
    hid::HidDevice* dev = rig.list->HidDevices().Objects[0];
    // The stopped stream's 128 reports: 64 in the reading thread's queue, 64 in a node whose reader then went
    // unscheduled (the command handle opens first, the reading handle second).
    ASSERT_EQ(rig.dongle->stepFrames(64), 64);
    ASSERT_TRUE(waitWithoutPumping([&] { return dev->reportsOnTheirWay() == 64 + 1 + hid::kNodeReports; }));
    rig.bus->holdReads(id, 1, true);
    ASSERT_EQ(rig.dongle->stepFrames(64), 64);
    ASSERT_EQ(rig.bus->pendingInput(id), hid::kNodeReports);
    // The full node drops the answers to the stop and to the restart.
    ASSERT_EQ(rig.tool->StopStreaming(), 0);
    EXPECT_EQ(rig.list->StopWaitReports(), 64 + 1 + hid::kNodeReports);
    ASSERT_EQ(rig.startLong(32), 0);
    rig.bus->holdReads(id, 1, false);
    ASSERT_EQ(rig.dongle->stepFrames(250), 250);
    rig.dispatcher.pumpUntil([&] { return rig.frames.size() >= 249; }, std::chrono::seconds(5));
    rig.dispatcher.pumpFor(std::chrono::milliseconds(50));
    // The 128 old reports and one of the new stream's are dropped; nothing of the old stream is shown.
    EXPECT_EQ(counters(rig.frames), counterRun(1, 249));
    EXPECT_EQ(rig.missed, 1) << "the new stream's lost first frame is reported";
}

TEST(Streaming, ErrorAndEventReports)
{
    StreamRig rig;
    // Not streaming: an event report reaches the handler with tool ID 0.
    rig.dongle->sendEventReport({1, 2, 3});
    rig.dispatcher.pumpUntil([&] { return !rig.frames.empty(); });
    ASSERT_EQ(rig.frames.size(), 1u);
    EXPECT_EQ(rig.frames[0].toolId, 0);
    EXPECT_EQ(rig.frames[0].data[1], 0xFF);
    EXPECT_EQ(rig.frames[0].data[3], 1);

    ASSERT_EQ(rig.startLong(40), 0);
    rig.dongle->sendStreamingError(0xFD);
    rig.dispatcher.pumpUntil([&] { return !rig.errors.empty(); });
    EXPECT_EQ(rig.errors, std::vector<std::uint16_t>{253});
    // An error with a group byte is a command's error, not a streaming error.
    hid::HidDevice* dev = rig.list->HidDevices().Objects[0];
    std::uint8_t d[64] = {0x2E, 0, 0, 0x0C, 0x03};
    rig.list->CallOnDataEvent(dev, 0, d, 64);
    EXPECT_EQ(rig.errors.size(), 1u);
}

TEST(Streaming, AShortStreamPartThatOverrunsItsFrameDropsTheFrame)
{
    struct Case {
        const char* name;
        std::uint8_t secondLength; // byte 3 of the frame's second report (the first announces 40)
        bool delivered;
    };
    const Case cases[] = {
        {"the announced rest", 8, true},
        {"more than the frame has left", 20, false},
        {"a full part past the frame's end", 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRig rig;
        TKvrByteArray setup{};
        ASSERT_EQ(rig.tool->StartStreaming(40, setup), 0);
        hid::HidDevice* dev = rig.list->HidDevices().Objects[0];
        std::uint8_t d[64] = {0x2F, 0, 40};
        rig.list->CallOnDataEvent(dev, 0, d, 64);
        EXPECT_TRUE(rig.list->StreamingPacket().InProgress);
        d[2] = c.secondLength;
        rig.list->CallOnDataEvent(dev, 0, d, 64);
        EXPECT_FALSE(rig.list->StreamingPacket().InProgress);
        ASSERT_EQ(rig.frames.size(), c.delivered ? 1u : 0u);
        if (c.delivered) {
            EXPECT_EQ(rig.frames[0].size, 43);
            EXPECT_EQ(rig.frames[0].data[2], 40);
        }
        // The next frame is joined as usual.
        d[1] = 1;
        d[2] = 40;
        rig.list->CallOnDataEvent(dev, 0, d, 64);
        d[2] = 8;
        rig.list->CallOnDataEvent(dev, 0, d, 64);
        EXPECT_EQ(rig.frames.size(), c.delivered ? 2u : 1u);
        EXPECT_EQ(rig.frames.back().size, 43);
    }
}

TEST(Streaming, MalformedAndForeignReportsAreNotJoined)
{
    StreamRig rig;
    ASSERT_EQ(rig.startLong(100), 0);
    hid::HidDevice* dev = rig.list->HidDevices().Objects[0];
    std::uint8_t shortReport[10] = {0x2F, 0, 0};
    rig.list->CallOnDataEvent(dev, 0, shortReport, sizeof shortReport); // too short to carry a packet
    EXPECT_FALSE(rig.list->StreamingPacket().InProgress);

    // A second dongle with the same tool ID that does not stream.
    auto other = rig.plug(DongleRig::identity(0x0402, "B"));
    hid::HidDevice* otherDev = rig.list->HidDevices().Objects[1];
    std::uint8_t d[64] = {0x2F, 0, 0};
    rig.list->CallOnDataEvent(otherDev, 0, d, 64);
    EXPECT_FALSE(rig.list->StreamingPacket().InProgress);
    EXPECT_TRUE(rig.frames.empty());
    (void)other;
    (void)dev;
}

TEST(Streaming, TenThousandFramesOfTheLargestLayoutArriveWhole)
{
    StreamRig rig;
    ASSERT_EQ(rig.startLong(749), 0);
    // The whole chain: list -> command component -> device component.
    TZRC664Device device;
    device.SetHIDTool(rig.tool.get());
    int missedAtDevice = 0;
    device.OnStreamingDataMissed = [&](std::uint8_t) { ++missedAtDevice; };
    std::size_t mismatches = 0;
    int delivered = 0;
    device.OnStreaming = [&](std::uint16_t size, std::uint8_t, const std::uint8_t* data) {
        ++delivered;
        const auto payload = expectedPayload(delivered, 749);
        if (size != 752 || std::memcmp(payload.data(), data + 3, payload.size()) != 0)
            ++mismatches;
    };
    for (int batch = 0; batch < 100; ++batch) {
        rig.dongle->stepFrames(100);
        const int want = (batch + 1) * 100;
        ASSERT_TRUE(rig.dispatcher.pumpUntil([&] { return delivered >= want; }, std::chrono::seconds(20)))
            << "batch " << batch << ": " << delivered;
    }
    EXPECT_EQ(delivered, 10000);
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(missedAtDevice, 0);
}
