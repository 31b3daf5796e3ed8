// The simulated chip's control block: event mode (sleep between transfers, frames only on events), single XY
// output and snap/click enable, directly and through the dongle.
#include "devicelink/HIDToolsErrorCodes.h"
#include "simulator/SimulatedChip.h"
#include "support/DongleFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a frame holding only XY records and the snap status bit. The channel arrays keep their
// default values.
sim::FrameContent frame(std::vector<sim::Touch> touches, std::vector<sim::HoverPoint> hovers = {}, bool snap = false)
{
    sim::FrameContent f;
    f.touches = std::move(touches);
    f.hovers = std::move(hovers);
    f.status.snap = snap;
    return f;
}

// A chip streaming only its XY block, playing frames once.
std::shared_ptr<sim::SimulatedChip> xyChip(std::vector<sim::FrameContent> frames)
{
    // Set-up bytes that are all zero carry no block markers, so the layout is the 36-byte XY block
    // alone. With looping off, the script stops after its last frame.
    auto chip = std::make_shared<sim::SimulatedChip>();
    sim::TouchScript script;
    script.frames = std::move(frames);
    script.loop = false;
    chip->setScript(std::move(script));
    chip->startStream(Bytes(36, 0), 36);
    return chip;
}

// The XY info byte and the first record's ID, or nothing for a frame the chip did not send.
std::optional<std::pair<int, int>> xy(const Bytes& payload)
{
    // An empty payload means the chip stayed silent for that step in event mode. This is kept
    // apart from a frame that was sent with no records, whose info byte is 0.
    if (payload.empty())
        return std::nullopt;
    return std::make_pair(static_cast<int>(payload[0]), static_cast<int>(payload[1]));
}

} // namespace

TEST(ChipControlBits, EventModeSleepsBetweenTransfersUntilAReadWakesIt)
{
    sim::SimulatedChip chip;
    // Writing 0x01 to the control block ($10) puts the chip to sleep. Any write is then refused
    // until a bus read wakes it.
    EXPECT_TRUE(chip.acceptsBusWrite());
    chip.busWrite({0x10, 0x01, 0x00});
    EXPECT_FALSE(chip.acceptsBusWrite());
    chip.busRead(1);
    EXPECT_TRUE(chip.acceptsBusWrite());
    chip.busWrite({0x11, 7});
    EXPECT_EQ(chip.registerBlock(0x11), (Bytes{7}));
    EXPECT_FALSE(chip.acceptsBusWrite()) << "one wake-up, one transfer";

    chip.busRead(1);
    chip.busWrite({0x10, 0x00, 0x00});
    // Writing zeros to the control block ends event mode, after which writes are accepted without
    // a read first.
    EXPECT_TRUE(chip.acceptsBusWrite()) << "out of event mode the chip always answers";

    // Powering off forgets the control block, event mode with it.
    chip.busWrite({0x10, 0x01, 0x00});
    chip.powerChanged(false);
    EXPECT_TRUE(chip.acceptsBusWrite());
    EXPECT_TRUE(chip.registerBlock(0x10).empty());
}

TEST(ChipControlBits, ControlBitsShapeWhatIsStreamed)
{
    // Touch fields are ID, x, y and strength. A hover has an ID of 0x81 and up and a position
    // only.
    const sim::Touch a{1, 100, 200, 50};
    const sim::Touch b{2, 300, 400, 60};
    const sim::HoverPoint h{0x81, 5, 6};
    struct Case {
        const char* name;
        Bytes control; // empty: never written
        std::vector<sim::FrameContent> frames;
        std::vector<std::optional<std::pair<int, int>>> sent; // info byte and first ID per step
    };
    // The info byte holds the record count in its low three bits, plus 0x08 for snap. So two
    // touches, one hover and snap give 0x0B. In event mode, a release frame with count 0 follows
    // the last event, and nullopt marks each step that sends nothing. With 0xC1 as the second
    // control byte, the first touch and hover steps send nothing and the snap step is sent.
    const Case cases[] = {
        {"as scripted until the host writes the block", {},
         {frame({a, b}, {h}, true), frame({})},
         {std::make_pair(0x0B, 1), std::make_pair(0x00, 0)}},
        {"no snap without snap/click enable", {0x10, 0x00, 0x00}, {frame({a}, {}, true)}, {std::make_pair(0x01, 1)}},
        {"single XY output keeps the first touch", {0x10, 0x20, 0x01},
         {frame({a, b}, {h}, true), frame({}, {h, {0x82, 1, 1}})},
         {std::make_pair(0x09, 1), std::make_pair(0x01, 0x81)}},
        {"event mode: events, their release, then silence", {0x10, 0x01, 0x01},
         {frame({a}), frame({}), frame({}), frame({}, {h}), frame({}, {}, true), frame({})},
         {std::make_pair(0x01, 1), std::make_pair(0x00, 0), std::nullopt, std::make_pair(0x01, 0x81),
          std::make_pair(0x08, 0), std::make_pair(0x00, 0)}},
        {"event mode without touch and prox events", {0x10, 0x01, 0xC1},
         {frame({a}), frame({}, {h}), frame({}, {}, true), frame({a})},
         {std::nullopt, std::nullopt, std::make_pair(0x08, 0), std::make_pair(0x01, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chip = xyChip(c.frames);
        // An empty control means the block is never written, which is not the same as writing
        // zeros. The first case keeps snap, while the second, which writes 0x00 0x00, drops it.
        if (!c.control.empty())
            chip->busWrite(c.control);
        for (std::size_t i = 0; i < c.sent.size(); ++i)
            EXPECT_EQ(xy(chip->nextFrame()), c.sent[i]) << "step " << i;
    }
}

TEST(ChipControlBits, DongleRefusesAWriteToASleepingChipAndSkipsSilentFrames)
{
    DongleRig rig;
    auto dongle = rig.plug();
    auto chip = std::make_shared<sim::SimulatedChip>();
    dongle->attachChip(chip);
    rig.tool->SetCurrentDevice(0);
    std::uint32_t version = 0;
    rig.tool->GetUBFWVersion(version);
    auto buffer = std::make_unique<TKvrByteArray>();
    // Copies the message into the start of the one buffer and sends only the message's length.
    const auto write = [&](Bytes bytes) {
        std::copy(bytes.begin(), bytes.end(), buffer->begin());
        return rig.tool->CommsWrite(static_cast<std::uint16_t>(bytes.size()), *buffer);
    };

    // Puts the chip into event mode with 0x01 in both bytes.
    ASSERT_EQ(write({0x10, 0x01, 0x01}), 0);
    // The control write left the chip asleep, so the dongle answers 0x0B03 and block $11 stays
    // unwritten.
    const std::uint16_t refused = write({0x11, 9});
    EXPECT_EQ(refused, 0x0B03);
    EXPECT_EQ(GetErrorText(refused), "Device not ready (Timeout)");
    EXPECT_TRUE(chip->registerBlock(0x11).empty());
    // A one-byte read wakes the chip, after which the same write goes through.
    ASSERT_EQ(rig.tool->CommsRead(1, *buffer), 0);
    EXPECT_EQ(write({0x11, 9}), 0);
    EXPECT_EQ(chip->registerBlock(0x11), (Bytes{9}));

    // In event mode a step without an event sends nothing, and the frame counter does not skip.
    sim::TouchScript script;
    script.frames = {frame({{1, 10, 10, 10}}), frame({}), frame({}), frame({}), frame({{1, 20, 20, 10}})};
    script.loop = false;
    chip->setScript(std::move(script));
    ASSERT_EQ(rig.tool->SetLongStreamingLength(36), 0);
    ASSERT_EQ(rig.tool->StartLongStreaming(*std::make_unique<TKvrByteArray>()), 0);
    int missed = 0;
    std::vector<int> firstX;
    rig.tool->OnStreaming = [&](std::uint16_t, std::uint8_t, const std::uint8_t* data) { firstX.push_back(data[6]); };
    rig.tool->OnStreamingDataMissed = [&](std::uint8_t) { ++missed; };
    // Of the five steps, only the first touch, its release and the second touch are sent, which
    // makes 3 frames.
    EXPECT_EQ(dongle->stepFrames(5), 3);
    ASSERT_TRUE(rig.dispatcher.pumpUntil([&] { return firstX.size() >= 3; }));
    // The streamed frame has three bytes before the payload, so data[6] is the low byte of the
    // first record's x. That gives 10, then 0 for the release with no records, then 20.
    EXPECT_EQ(firstX, (std::vector<int>{10, 0, 20}));
    EXPECT_EQ(missed, 0);
}
