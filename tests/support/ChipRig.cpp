// The window rig with a simulated chip.
#include "support/ChipRig.h"

#include "MainUnit.h"

#include <QComboBox>

// The chip is attached before the windows are created. The constructor then waits until the device
// list holds exactly one entry. The commands and message lines from that start-up are taken and
// dropped, so the first take in a test sees only what the test caused.
ChipRig::ChipRig(std::optional<std::uint16_t> productId)
    : rig(true, productId)
{
    rig.dongle->attachChip(chip);
    rig.create();
    WindowSetRig::waitFor([] { return ZRC774MainForm->DevListBox->Count() == 1; });
    takeCommands();
    takeLines();
}

void ChipRig::failCommand(int after, std::uint16_t code)
{
    sim::DongleFaults faults;
    // The count is one-based over the commands received so far. With 10 already received and after
    // = 2, the value is 13: commands 11 and 12 succeed and the third from now gets code.
    faults.errorForCommand = rig.dongle->commandCount() + after + 1;
    faults.errorCode = code;
    rig.dongle->setFaults(faults);
}

void ChipRig::powerUp(bool streaming)
{
    TZRC774MainForm& main = *ZRC774MainForm;
    if (streaming)
        main.StartButtonClick(main.StartButton);
    else
        main.PowerButtonClick(main.PowerButton);
    // Both records are emptied here, so later takes return only what follows the power-up or
    // start.
    takeCommands();
    takeLines();
}

std::vector<std::vector<std::uint8_t>> ChipRig::takeWrites()
{
    std::vector<std::vector<std::uint8_t>> out;
    // Only command 0x0B is kept, and only its first length bytes of parameters.
    for (const auto& c : rig.dongle->commands())
        if (c.command == 0x0B)
            out.emplace_back(c.params.begin(), c.params.begin() + c.length);
    // The whole command record is cleared, so any other commands received since the last take are
    // dropped as well.
    takeCommands();
    return out;
}

std::vector<std::uint8_t> ChipRig::takeCommands()
{
    std::vector<std::uint8_t> out;
    for (const auto& c : rig.dongle->commands())
        out.push_back(c.command);
    // Clearing makes the next call return only commands received after this one.
    rig.dongle->clearCommands();
    return out;
}

QStringList ChipRig::takeLines()
{
    QStringList out;
    const QStringList& items = ZRC774MainForm->MessageBox->Items();
    // m_linesTaken marks how far earlier calls read. mid(1) drops each line's first character. If
    // the list has shrunk below the mark, nothing is returned and the mark moves to the new size.
    for (int i = m_linesTaken; i < items.size(); ++i)
        out << items[i].mid(1);
    m_linesTaken = static_cast<int>(items.size());
    return out;
}

bool ChipRig::streamFrames(int frames)
{
    // The target is fixed before stepping, so only the frames stepped now count. It returns false
    // if the dongle steps fewer frames than asked, otherwise whatever waitFor reports.
    const long long target = ZRC774MainForm->FFramesReceived + frames;
    if (rig.dongle->stepFrames(frames) != frames)
        return false;
    return WindowSetRig::waitFor([target] { return ZRC774MainForm->FFramesReceived >= target; });
}

std::vector<std::uint8_t> cat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

void choose(QComboBox* list, int index)
{
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted by hand after the index changes.
    list->setCurrentIndex(index);
    emit list->activated(index);
}
