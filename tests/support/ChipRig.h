// The program's windows with the simulated dongle and a simulated chip behind it, the dongle accepted.
#pragma once

#include "simulator/SimulatedChip.h"
#include "support/WindowSetRig.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The dongle streams only when the test steps it. GUI thread only.
class ChipRig {
public:
    // productId: the product the dongle reports; the program's own simulated dongle by default.
    explicit ChipRig(std::optional<std::uint16_t> productId = std::nullopt);

    // The next command the dongle receives after the first `after` commands from now answers with an error.
    void failCommand(int after, std::uint16_t code);
    // Powers the chip, or starts streaming, and takes the commands and lines of that.
    void powerUp(bool streaming);
    // The command bytes received since the last call (or since the dongle was accepted).
    std::vector<std::uint8_t> takeCommands();
    // The bus writes ($0B) received since the last take of commands, each as the bytes written; takes them.
    std::vector<std::vector<std::uint8_t>> takeWrites();
    // The message lines added since the last call, without the list's blank prefix.
    QStringList takeLines();
    // Steps the dongle and runs the event loop until the main window has handled that many more frames.
    bool streamFrames(int frames);

    WindowSetRig rig;
    std::shared_ptr<sim::SimulatedChip> chip = std::make_shared<sim::SimulatedChip>();

private:
    int m_linesTaken = 0;
};

// The commands of a start of the 96-byte default stream: frame length and three set-up packets.
inline const std::vector<std::uint8_t> kDefaultStreamStart = {0x14, 0x15, 0x15, 0x15};
// The parts one after the other.
std::vector<std::uint8_t> cat(std::initializer_list<std::vector<std::uint8_t>> parts);
class QComboBox;
// A list item chosen as the user chooses it: the list changes, then reports the choice.
void choose(QComboBox* list, int index);
