// The main window's small handlers: the command trace, the help menu, hover hints and the processing options.
#include "MainUnit.h"

#include "platform/DialogService.h"
#include "windows/AboutDialogUnit.h"
#include "windows/HintTipsUnit.h"
#include "windows/SendCommandsUnit.h"

void TZRC774MainForm::ConnectSmallHandlers()
{
    // Each button and action passes itself as Sender to a handler that ignores it.
    connect(ShowSendCommandsButton, &QPushButton::clicked, this, [this] { ShowSendCommandsButtonClick(ShowSendCommandsButton); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(About1); });
    connect(HintsTips1, &QAction::triggered, this, [this] { HintsTips1Click(HintsTips1); });
    // The menu has already flipped the tick when triggered is raised; the handler is what flips it.
    connect(Showhelphints1, &QAction::triggered, this, [this](bool checked) {
        // The lambda undoes the menu's flip and the handler flips it again, so the tick ends where
        // the menu put it: unticked becomes ticked once.
        Showhelphints1->setChecked(!checked);
        Showhelphints1Click(Showhelphints1);
    });
    connect(SlowProc, &QAction::triggered, this, [this] { SlowProcClick(SlowProc); });
    connect(SlowMedProc, &QAction::triggered, this, [this] { SlowMedProcClick(SlowMedProc); });
    connect(MedProc, &QAction::triggered, this, [this] { MedProcClick(MedProc); });
    connect(MedFastProc, &QAction::triggered, this, [this] { MedFastProcClick(MedFastProc); });
    connect(FastProc, &QAction::triggered, this, [this] { FastProcClick(FastProc); });
    connect(ChannelSetupButton, &QPushButton::clicked, this, [this] { ChannelSetupButtonClick(ChannelSetupButton); });
}

void TZRC774MainForm::ShowSendCommandsButtonClick(QObject*)
{
    // With no trace window, nothing is shown and no command echo is installed.
    if (SendCommands == nullptr)
        return;
    SendCommands->show();
    SendCommands->raise();
    // From the first show on, every command the tool sends is echoed to the trace window. Hiding
    // the window does not remove the callback.
    KelvraHidTool1->OnSendCommands = [this](const TKvrByteArray& Command) { SendCommandsEcho(Command); };
}

void TZRC774MainForm::SendCommandsEcho(const TKvrByteArray& Command)
{
    if (SendCommands != nullptr)
        SendCommands->AddLine(SendCommandTraceLine(Command.data(), Command.size()));
}

void TZRC774MainForm::About1Click(QObject*)
{
    if (AboutDialog != nullptr)
        dialogService().showModal(AboutDialog);
}

void TZRC774MainForm::HintsTips1Click(QObject*)
{
    if (HintTipsForm != nullptr)
        dialogService().showModal(HintTipsForm);
}

void TZRC774MainForm::Showhelphints1Click(QObject*)
{
    Showhelphints1->setChecked(!Showhelphints1->isChecked());
}

void TZRC774MainForm::SetProcessingOption(QAction* Item, int Interval, bool Realtime)
{
    // The five speed items act as one group: only the chosen item stays ticked.
    for (QAction* item : {SlowProc, SlowMedProc, MedProc, MedFastProc, FastProc})
        item->setChecked(item == Item);
    // QTimer intervals are in milliseconds, so Slow processes every 40 ms and MedFast every 15 ms.
    ProcessTimer->setInterval(Interval);
    // StartButtonClick and PauseButtonClick start ProcessTimer only when FRealtime is false.
    FRealtime = Realtime;
}

void TZRC774MainForm::SlowProcClick(QObject*)
{
    SetProcessingOption(SlowProc, 40, false);
}

void TZRC774MainForm::SlowMedProcClick(QObject*)
{
    SetProcessingOption(SlowMedProc, 30, false);
}

void TZRC774MainForm::MedProcClick(QObject*)
{
    SetProcessingOption(MedProc, 25, false);
}

void TZRC774MainForm::MedFastProcClick(QObject*)
{
    SetProcessingOption(MedFastProc, 15, false);
}

void TZRC774MainForm::FastProcClick(QObject*)
{
    // Fast keeps the 25 ms interval of Med but switches to realtime processing.
    SetProcessingOption(FastProc, 25, true);
}
