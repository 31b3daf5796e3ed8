// A device list and command component wired to a simulated dongle on the virtual HID bus.
#pragma once

#include "devicelink/KelvraDevList.h"
#include "devicelink/KelvraHIDTool.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "simulator/SimulatedDongle.h"
#include "support/ManualDispatcher.h"

#include <memory>
#include <vector>

struct DongleRig {
    ManualDispatcher dispatcher;
    std::shared_ptr<hid::VirtualHidBus> bus = std::make_shared<hid::VirtualHidBus>();
    std::unique_ptr<TKelvraDevList> list;
    std::unique_ptr<TKelvraHidTool> tool;
    std::vector<std::shared_ptr<sim::SimulatedDongle>> dongles;
    std::vector<std::vector<std::uint8_t>> written; // every report the tool wrote, from byte 0

    DongleRig()
    {
        list = std::make_unique<TKelvraDevList>(std::make_unique<hid::VirtualHidBackend>(bus, dispatcher), dispatcher);
        list->Activate();
        dispatcher.pump(); // the first scan
        tool = std::make_unique<TKelvraHidTool>();
        tool->SetKelvraDevList(list.get());
        tool->OnSendCommands = [this](const TKvrByteArray& report) {
            written.emplace_back(report.begin(), report.begin() + 36);
        };
    }

    ~DongleRig()
    {
        tool.reset();
        list.reset(); // joins the reading threads while the dispatcher still exists
    }

    static sim::DongleIdentity identity(std::uint16_t productId = 0x0401, const char* serial = "SIM0001")
    {
        sim::DongleIdentity id;
        id.vendorId = KelvraVendorID;
        id.productId = productId;
        id.serialNumber = serial;
        return id;
    }

    // Plugs a dongle in and lets the list see it.
    std::shared_ptr<sim::SimulatedDongle> plug(sim::DongleIdentity id = identity())
    {
        auto dongle = sim::SimulatedDongle::create(bus, id);
        dongle->plug();
        dispatcher.pump(); // the bus posts its change at once
        dongles.push_back(dongle);
        return dongle;
    }

    void unplug(const std::shared_ptr<sim::SimulatedDongle>& dongle)
    {
        dongle->unplug();
        dispatcher.pump();
    }

    // The command bytes (from byte 2: command, length, parameters) of written report i.
    std::vector<std::uint8_t> wire(std::size_t i, std::size_t count) const
    {
        const auto& r = written.at(i);
        return std::vector<std::uint8_t>(r.begin() + 2, r.begin() + 2 + static_cast<long>(count));
    }
};
