// The program's windows with the simulated dongle and a simulated chip behind it, the dongle accepted.
#pragma once

#include "simulator/SimulatedChip.h"
#include "support/WindowSetRig.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// The dongle streams only when the test steps it. GUI thread only.
class ChipRig {
public:
    ChipRig();

    // The next command the dongle receives after the first `after` commands from now answers with an error.
    void failCommand(int after, std::uint16_t code);
    // The command bytes received since the last call (or since the dongle was accepted).
    std::vector<std::uint8_t> takeCommands();
    // The message lines added since the last call, without the list's blank prefix.
    QStringList takeLines();
    // Steps the dongle and runs the event loop until the main window has handled that many more frames.
    bool streamFrames(int frames);

    WindowSetRig rig;
    std::shared_ptr<sim::SimulatedChip> chip = std::make_shared<sim::SimulatedChip>();

private:
    int m_linesTaken = 0;
};
