// The device list: the accept filter, naming, arrival and removal, and keeping the selection on one dongle.
#include "support/DongleFixture.h"

#include <gtest/gtest.h>

TEST(DevList, AcceptFilter)
{
    struct Case {
        std::uint16_t vid;
        std::uint16_t pid;
        bool accepted;
    };
    const Case cases[] = {
        {KelvraVendorID, 0x0401, true},  {KelvraVendorID, 0x01FF, true},  {KelvraVendorID, 0x0407, true},
        {KelvraVendorID, 0x0201, true},  {KelvraVendorID, 0x0301, true},  {KelvraVendorID, 0x0304, true},
        {KelvraVendorID, 0x0305, false}, {KelvraVendorID, 0x0306, true},  {KelvraVendorID, 0x0308, true},
        {KelvraVendorID, 0x0309, false}, {KelvraVendorID, 0x0202, false}, {KelvraVendorID, 0x0501, false},
        {0x0483, 0x5751, true},          {0x0483, 0x5750, false},         {0x04D8, 0xFE04, true},
        {0x04D8, 0x0401, false},         {0x1234, 0x0401, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KelvraAcceptsDevice(c.vid, c.pid), c.accepted) << std::hex << c.vid << ":" << c.pid;
}

TEST(DevList, ArrivalRemovalAndNaming)
{
    DongleRig rig;
    std::vector<std::string> events;
    rig.list->OnDeviceChange = [&](TKelvraDevList* sender, bool arrived) {
        EXPECT_EQ(sender, rig.list.get());
        events.push_back(arrived ? "arrived" : "changed");
    };
    rig.list->OnMultipleDevices = [&](TKelvraDevList*, const std::vector<std::string>& names) {
        events.push_back("multiple:" + std::to_string(names.size()));
    };
    EXPECT_FALSE(rig.list->Connected());

    // Not a dongle: taken out but not listed.
    auto other = DongleRig::identity(0x0305, "X");
    rig.plug(other);
    EXPECT_EQ(rig.list->HidDevices().Count, 0);

    auto microchip = DongleRig::identity(0xFE04, "MC");
    microchip.vendorId = 0x04D8;
    microchip.product = "";
    auto d1 = rig.plug(microchip);
    ASSERT_EQ(rig.list->HidDevices().Count, 1);
    EXPECT_EQ(rig.list->HidDevices().Name[0], "Device VID=04D8 PID=FE04");
    EXPECT_EQ(rig.list->HidDevices().VendorID[0], "1240");
    EXPECT_EQ(rig.list->HidDevices().ProductID[0], "65028");
    EXPECT_EQ(rig.list->HidDevices().SerialNumber[0], "MC");
    EXPECT_EQ(rig.list->HidDevices().Index[0], "1"); // position in the internal list, after the closed device
    EXPECT_TRUE(rig.list->Connected());

    events.clear();
    auto d2 = rig.plug(DongleRig::identity(0x0401, "UB"));
    EXPECT_EQ(events, (std::vector<std::string>{"arrived", "multiple:2"}));
    EXPECT_EQ(rig.list->HidDevices().Name[1], "Simulated UB844");

    events.clear();
    rig.unplug(d1);
    EXPECT_EQ(events, std::vector<std::string>{"changed"});
    EXPECT_EQ(rig.list->HidDevices().Count, 1);
    rig.unplug(d2);
    EXPECT_FALSE(rig.list->Connected());
}

TEST(DevList, ReselectFollowsTheDongleWhileIndicesShiftAndForgetsItWhenGone)
{
    DongleRig rig;
    auto a = rig.plug(DongleRig::identity(0x0401, "A"));
    auto b = rig.plug(DongleRig::identity(0x0402, "B"));
    ASSERT_TRUE(rig.tool->SetCurrentDevice(1));
    rig.unplug(a);
    EXPECT_TRUE(rig.tool->ReselectDevice());
    EXPECT_EQ(rig.tool->CurrentDeviceIndex(), 0);
    EXPECT_EQ(rig.tool->SerialNumber(), "B");

    // Pulled out and plugged in again: a new identity, so it is not taken for the old selection.
    rig.unplug(b);
    EXPECT_FALSE(rig.tool->ReselectDevice());
    b->plug();
    rig.dispatcher.pumpUntil([&] { return rig.list->HidDevices().Count == 1; });
    EXPECT_FALSE(rig.tool->ReselectDevice());
    EXPECT_FALSE(rig.tool->DeviceSelected());
}

TEST(DevList, RemovingTheStreamingDongleClearsItsSlot)
{
    DongleRig rig;
    auto d = rig.plug();
    ASSERT_TRUE(rig.tool->SetCurrentDevice(0));
    std::uint32_t v = 0;
    ASSERT_EQ(rig.tool->GetUBFWVersion(v), 0);
    ASSERT_EQ(rig.tool->SetLongStreamingLength(40), 0);
    TKvrByteArray setup{};
    ASSERT_EQ(rig.tool->StartLongStreaming(setup), 0);
    EXPECT_TRUE(rig.list->IsStreaming());
    EXPECT_EQ(rig.list->StreamingNumberOfDevices(), 1);

    bool arrived = true;
    rig.list->OnDeviceChange = [&](TKelvraDevList*, bool a) { arrived = a; };
    rig.unplug(d);
    EXPECT_FALSE(arrived);
    EXPECT_FALSE(rig.list->IsStreaming());
    EXPECT_EQ(rig.list->StreamingNumberOfDevices(), 0);
    EXPECT_EQ(rig.list->GetStreamingDevice(0), nullptr);
    EXPECT_TRUE(rig.list->StreamingCounter().DevID.empty());
    EXPECT_TRUE(rig.list->JustStopped);
}

TEST(DevList, ADongleRefusedForWantOfAccessOpensAtALaterScan)
{
    DongleRig rig;
    auto dongle = sim::SimulatedDongle::create(rig.bus, DongleRig::identity());
    dongle->plug();
    rig.bus->setOpenDenied(dongle->deviceId(), true); // the udev rule not yet applied
    rig.dispatcher.pump();
    ASSERT_EQ(rig.list->HidDevices().Count, 1);
    hid::HidDevice* device = rig.list->HidDevices().Objects[0];
    EXPECT_FALSE(device->isOpen());
    EXPECT_TRUE(device->accessDenied());
    ASSERT_TRUE(rig.tool->SetCurrentDevice(0));
    std::uint32_t version = 0;
    EXPECT_NE(rig.tool->GetUBFWVersion(version), 0);

    // Still refused: a rescan keeps the entry closed.
    int changes = 0;
    rig.list->OnDeviceChange = [&](TKelvraDevList*, bool) { ++changes; };
    rig.list->HidDeviceChange();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(device->isOpen());
    EXPECT_TRUE(device->accessDenied());

    // The rule is applied: the change of the node's rights brings a rescan that opens the same entry.
    int reports = 0;
    rig.list->OnDeviceData = [&](std::uint16_t, std::uint8_t, const std::uint8_t*) { ++reports; };
    rig.bus->setOpenDenied(dongle->deviceId(), false);
    rig.dispatcher.pump();
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(rig.list->HidDevices().Count, 1);
    EXPECT_EQ(rig.list->HidDevices().Objects[0], device);
    EXPECT_TRUE(device->isOpen());
    EXPECT_FALSE(device->accessDenied());
    EXPECT_TRUE(rig.tool->ReselectDevice());
    EXPECT_EQ(rig.tool->GetUBFWVersion(version), 0);
    // Its reading thread runs too: the reply reaches the list.
    EXPECT_TRUE(rig.dispatcher.pumpUntil([&] { return reports > 0; }));
}

TEST(DevList, WithoutHotPlugItSaysWhyOnceAndAnUnpluggedDongleIsStillNoticed)
{
    DongleRig rig;
    auto watched = rig.plug(DongleRig::identity(0x0401, "A"));
    auto other = rig.plug(DongleRig::identity(0x0402, "B"));
    std::vector<std::string> events;
    rig.list->OnDeviceChange = [&](TKelvraDevList*, bool) { events.push_back("changed"); };
    rig.list->OnHotPlugLost = [&](TKelvraDevList* sender, const std::string& reason) {
        EXPECT_EQ(sender, rig.list.get());
        events.push_back("lost: " + reason);
    };

    // While the watch works, an unplug is one change: the reading thread that sees it go adds no scan.
    rig.unplug(other);
    rig.dispatcher.pumpFor(std::chrono::milliseconds(150));
    EXPECT_EQ(events, std::vector<std::string>{"changed"});

    events.clear();
    rig.bus->stopWatching("the udev monitor kept failing");
    rig.bus->stopWatching("again");
    rig.dispatcher.pump();
    EXPECT_EQ(events, std::vector<std::string>{"lost: the udev monitor kept failing"});

    // The dongle's reading thread finds it gone and asks for the scan the watch no longer asks for.
    events.clear();
    watched->unplug();
    ASSERT_TRUE(rig.dispatcher.pumpUntil([&] { return rig.list->HidDevices().Count == 0; }));
    EXPECT_FALSE(rig.list->Connected());
    EXPECT_EQ(events, std::vector<std::string>{"changed"});
}
