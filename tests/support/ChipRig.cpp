// The window rig with a simulated chip.
#include "support/ChipRig.h"

#include "MainUnit.h"

ChipRig::ChipRig()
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
    faults.errorForCommand = rig.dongle->commandCount() + after + 1;
    faults.errorCode = code;
    rig.dongle->setFaults(faults);
}

std::vector<std::uint8_t> ChipRig::takeCommands()
{
    std::vector<std::uint8_t> out;
    for (const auto& c : rig.dongle->commands())
        out.push_back(c.command);
    rig.dongle->clearCommands();
    return out;
}

QStringList ChipRig::takeLines()
{
    QStringList out;
    const QStringList& items = ZRC774MainForm->MessageBox->Items();
    for (int i = m_linesTaken; i < items.size(); ++i)
        out << items[i].mid(1);
    m_linesTaken = static_cast<int>(items.size());
    return out;
}

bool ChipRig::streamFrames(int frames)
{
    const long long target = ZRC774MainForm->FFramesReceived + frames;
    if (rig.dongle->stepFrames(frames) != frames)
        return false;
    return WindowSetRig::waitFor([target] { return ZRC774MainForm->FFramesReceived >= target; });
}
