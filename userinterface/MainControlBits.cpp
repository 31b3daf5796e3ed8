// The main window's control bytes: the control and event boxes, the one-shot buttons, sleep, auto ATI and the
// switch into and out of event mode.
#include "MainUnit.h"

#include "FlagGuard.h"
#include "StreamSetupUnit.h"

#include <QSignalBlocker>

void TZRC774MainForm::ControlBitsButtonClick(QObject*)
{
    SendControlBits();
}

TZRC774MainForm::ControlSend TZRC774MainForm::SendControlBits()
{
    // Even when nothing is sent: the XY window's filter box is offered only with Snap/Click on, and unticked
    // when it goes off. That never switches the filter on, and under mouse control the filter stays on.
    XYSnapSupEnable(ClickENCheckBox->isChecked());
    if (FLoadingSettings || !CanSendCommand())
        return ControlSend::Skipped;
    ControlChoice choice;
    choice.ChargingMode = ChargingModeRadioGroup->itemIndex();
    choice.SingleXY = SingleXYCheck->isChecked();
    choice.EventMode = EventModeCheckBox->isChecked();
    choice.ClickEnable = ClickENCheckBox->isChecked();
    choice.LowPowerCharging = LPChargingCheckBox->isChecked();
    choice.SleepEnable = SleepEnCheck->isChecked();
    choice.PMReverse = ReverseENCheckBox->isChecked();
    choice.ProxEvent = ProxEventCheckBox->isChecked();
    choice.TouchEvent = TouchEventCheckBox->isChecked();
    choice.ClickEvent = ClickEventCheckBox->isChecked();
    choice.PMProxEvent = PMProxEventCheckBox->isChecked();
    ApplyControlChoice(Registers, choice);
    Registers.FClickPress = choice.ClickEnable;
    // Disabling sleep may meet the chip asleep, and a sleeping chip may miss the wake-up: every attempt is a
    // whole write, stop and wake-up included, back to back. Only a chip that is off (the power, or a failed
    // restart that powered it off) ends the tries early, with that step's line.
    const int attempts = FDisSleep ? 11 : 1;
    std::uint16_t result = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        result = WriteDeviceData(BuildBlock(Registers, MirroredBlock::Control));
        if (result == 0 || !FPowerOn)
            break;
    }
    ReportWriteResult(result);
    if (result == 0 && Registers.FClickPress != StreamSetupForm->DoClick) {
        StreamSetupForm->DoClick = Registers.FClickPress;
        StreamSetupForm->SetupStreaming();
        RestartStreaming();
    }
    // Sent or not: after an error line the user presses again, and a later write carries only what changed.
    Registers.ControlSettings0 &= static_cast<std::uint8_t>(~kCS0OneShotBits);
    return result == 0 ? ControlSend::Sent : ControlSend::Failed;
}

void TZRC774MainForm::ReseedButtonClick(QObject*)
{
    Registers.ControlSettings0 |= kCS0Reseed;
    ControlBitsButtonClick(ReseedButton);
}

void TZRC774MainForm::PMReseedButtonClick(QObject*)
{
    Registers.ControlSettings0 |= kCS0PMReseed;
    ControlBitsButtonClick(PMReseedButton);
}

void TZRC774MainForm::AckResetButtonClick(QObject*)
{
    Registers.ControlSettings0 |= kCS0AckReset;
    ControlBitsButtonClick(AckResetButton);
}

void TZRC774MainForm::SleepEnCheckClick(QObject*)
{
    if (SleepEnCheck->isChecked()) {
        ControlBitsButtonClick(SleepEnCheck);
        return;
    }
    // The next frame carries the write; with no stream there is no frame, so it goes out now with the same tries.
    if (FIsStreaming) {
        FDisSleep = true;
        return;
    }
    const FlagGuard disabling(FDisSleep);
    ControlBitsButtonClick(SleepEnCheck);
}

void TZRC774MainForm::RedoATIBtnClick(QObject*)
{
    Registers.FRedoATI = true;
    SendRedoATI();
    XYDraw.ResetStrength();
}

void TZRC774MainForm::SendRedoATI()
{
    if (FLoadingSettings || !CanSendCommand())
        return;
    if (Registers.FRedoATI) {
        Registers.ControlSettings0 |= kCS0RedoATI;
        Registers.FRedoATI = false;
    }
    ReportWriteResult(WriteDeviceData(BuildBlock(Registers, MirroredBlock::Control)));
    Registers.ControlSettings0 &= static_cast<std::uint8_t>(~kCS0OneShotBits);
}

void TZRC774MainForm::EventModeCheckBoxClick(QObject*)
{
    const bool checked = EventModeCheckBox->isChecked();
    // The box shows what the chip does: a switch that did not reach the chip is taken back, without running
    // this handler again.
    const auto takeBack = [this, checked] {
        const QSignalBlocker quiet(EventModeCheckBox);
        EventModeCheckBox->setChecked(!checked);
        FEventMode = !checked;
    };
    if (!FGuiUpdate && !CanSendCommand()) {
        takeBack();
        return;
    }

    if (checked) {
        FEventMode = true;
        KelvraHidTool1->EventMode(true); // result not looked at
        if (SendControlBits() == ControlSend::Failed) {
            KelvraHidTool1->EventMode(false);
            takeBack();
            return;
        }
        if (ChargingModeRadioGroup->itemIndex() == 2 && !StreamSetupForm->DoPM) {
            StreamSetupForm->EventPM = true;
            StreamSetupForm->SetupStreaming();
            RestartStreaming();
        }
        return;
    }

    // Leaving event mode: the chip is woken first, as for any write in event mode, and the control byte goes
    // out with the bit cleared.
    bool left = false;
    const ChipCommandResult run = RunChipCommand([this, &left]() -> std::uint16_t {
        FEventMode = false;
        if (SendControlBits() == ControlSend::Failed) {
            FEventMode = true;
            return 0; // its error line is shown; the stream is restarted all the same
        }
        KelvraHidTool1->EventMode(false); // result not looked at
        // The stream restarts with counters from 0.
        KelvraDevList1->JustStopped = true;
        KelvraDevList1->JustFixed = true;
        StreamSetupForm->EventPM = false;
        left = true;
        return 0;
    });
    if (run.Code != 0 && run.Code != kCommandRefused)
        AddError(run.Code);
    // Only a leave that did not happen is taken back: after a failed restart the chip, the dongle and the
    // box are all out of event mode.
    if (!left)
        takeBack();
}
