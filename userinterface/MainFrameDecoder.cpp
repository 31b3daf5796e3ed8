// The main window's streaming event handlers: each frame's steps, stream errors, missed data, end of a compensation read.
#include "MainUnit.h"

#include "FlagGuard.h"
#include "StreamSetupUnit.h"
#include "devicelink/HIDToolsErrorCodes.h"
#include "devicelink/KelvraDesktop.h"

#include <chrono>
#include <thread>

namespace {

// The report type, in the low half of a report's first byte, of a streamed frame (event reports pass).
constexpr std::uint8_t kStreamedReportType = 0x0F;

void SetFontColour(QLabel* label, std::uint32_t bgr)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ColorFromBGR(bgr));
    label->setPalette(p);
}

void ShowIfHidden(QWidget* widget)
{
    if (widget->isHidden())
        widget->show();
}

void SetShown(QWidget* widget, bool shown)
{
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

} // namespace

void TZRC774MainForm::ZRC664Device1Streaming(std::uint16_t Size, std::uint8_t HIDToolID, const std::uint8_t* Data)
{
    ++FFramesReceived;
    // A stream left behind by a stop and power-off (the dongle may have refused the stop) is not the window's.
    if (FStreamLeft && Size >= 1 && (Data[0] & 0x0F) == kStreamedReportType)
        return;
    if (FInStreaming) {
        ++FFramesDropped;
        ZRC664Device1StreamingDataMissed(HIDToolID);
        return;
    }
    const FlagGuard running(FInStreaming);

    // Nothing more once the window closes, nor for the frames skipped after a snap release or a compensation read.
    if (FClosing)
        return;
    if (FSkipPacket > 0) {
        --FSkipPacket;
        return;
    }
    // The layout this frame was sent with; a restart below must not change how the rest of it is read.
    FFrameSnapshot = FStreamSnapshot;

    // The chip is awake while it streams: a sleep disable that waited for a frame goes out now.
    if (FDisSleep) {
        ControlBitsButtonClick(this);
        FDisSleep = false;
    }

    // Only the blocks that fit in the frame are decoded.
    const FrameDecodeResult& frame = Decoder.DecodeFrame(Data, Size, FFrameSnapshot, SnapFilter.FSupActive, Log.FLogEvents);

    // The snap filter may hide the touches; a frame with too many touches goes no further.
    bool touchPresent = frame.TouchPresent;
    if (frame.XYDecoded)
        touchPresent = SnapSuppressionStep(frame);
    if (frame.TooManyTouches)
        return;

    // The proximity-mode image is drawn with the other pending pictures.
    if (frame.PMDecoded)
        GridPaint.FProxModePending = true;

    // A snap released under mouse control lifts the button, and the next frames are skipped.
    if (Decoder.ClickStep(MouseCtrl())) {
        FSkipPacket = 5;
        Mouse.ClickReleased();
        SnapFilter.FWasClick = false;
        return;
    }
    // Until the read is finished, every further frame with the PCC block tries again.
    if (Decoder.PCCStep()) {
        FinishPCCRead();
        return;
    }

    if (MouseCtrl() && !FClosing)
        GestureStep(touchPresent);

    // The XY block's status: the labels, the proximity-mode block in the stream, a settings load that waited.
    if (frame.XYDecoded) {
        const ProxModeChange change = Decoder.UpdateStatus();
        const std::uint8_t info = Decoder.CurXYInfo;
        const bool chipReset = (info & kXYInfoChipReset) != 0;
        if (AckResetButton->isEnabled() != chipReset)
            AckResetButton->setEnabled(chipReset);
        SetShown(NoiseLabel, Decoder.FNoise);

        const int lowPower = Decoder.FLPEvent ? 1 : 0;
        if (lowPower != GridPaint.FLPLabelState) {
            GridPaint.FLPLabelState = lowPower;
            LPLabel->setText(lowPower ? QStringLiteral("Low-Power") : QStringLiteral("Full-Speed"));
            SetFontColour(LPLabel, lowPower ? 0xF0CAA6 : 0xFF0000);
        }
        ShowIfHidden(LPLabel);

        const int proxMode = (info & kXYInfoProxMode) != 0 ? 1 : 0;
        if (proxMode != GridPaint.FModeLabelState) {
            GridPaint.FModeLabelState = proxMode;
            ModeLabel->setText(proxMode ? QStringLiteral("Prox Mode") : QStringLiteral("Normal Mode"));
            SetFontColour(ModeLabel, proxMode ? 0x00FF00 : 0x008000);
        }
        ShowIfHidden(ModeLabel);
        if (change == ProxModeChange::Entered) {
            if (!StreamSetupForm->EventPM) {
                StreamSetupForm->DoPM = true;
                StreamSetupForm->SetupStreaming();
                RestartStreaming();
            }
        } else if (change == ProxModeChange::Left) {
            StreamSetupForm->DoPM = false;
            StreamSetupForm->SetupStreaming();
            RestartStreaming();
        }

        SetShown(SnapLabel, Decoder.FSnapIndicator);

        if (FLoadSettings) {
            FReadDevice = false;
            FLoadSettings = false;
            LoadSettingsButtonClick(LoadSettingsButton);
        }
        if (FReadDevice)
            FReadDevice = false;
        if (!LoadSettingsButton->isEnabled() && !FSettingsFile.isEmpty())
            LoadSettingsButton->setEnabled(true);
    }

    LogDataRow();
    UpdateDisplay();
    // The processing timer is off in the realtime option: the frame puts its pictures up itself.
    if (FRealtime) {
        ShowXYDrawBitmap();
        ProcessTimerTimer(this);
    }
    if (MouseCtrl())
        MouseControlMove();
    FeedScopeChannels();
    UpdateBarLabels();
}

void TZRC774MainForm::ZRC664Device1StreamingError(std::uint16_t StreamingErrorCode)
{
    MessageBox->KvrAddItem(QString::fromStdString(GetErrorText(StreamingErrorCode)), TKvrItemType::aError);
}

void TZRC774MainForm::ZRC664Device1StreamingDataMissed(std::uint8_t)
{
    if (FStreamLeft)
        return;
    ++FDataMissedEvents;
    if (!FEventMode)
        ShowIfHidden(DataMissLabel);
}

void TZRC774MainForm::FinishPCCRead()
{
    // The stream stops while its set-up changes.
    if (!FGuiUpdate) {
        if (!CanSendCommand())
            return;
        // A refused stop leaves the stream running, so the next frame with the block tries again.
        if (FIsStreaming && !StopStreamingOrShowError())
            return;
    }
    // A short pause before the stream is set up again without the PCC block.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    StreamSetupForm->DoPCC = false;
    StreamSetupForm->SetupStreaming();
    FSkipPacket = 5;
    // A stream stopped here starts again.
    if (!FGuiUpdate && FIsStreaming) {
        StreamSetupForm->SetupStreaming();
        if (!StartOrPowerOff(false))
            return;
    }
    // The display update shows the fresh compensation values.
    PCCReadDone = true;
}
