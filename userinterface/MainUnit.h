// The trackpad main window: its controls, the device link it owns, its state and the lifecycle handlers.
#pragma once

#include "ChipRegisters.h"
#include "ColourWheelDemo.h"
#include "DataLog.h"
#include "DongleAcceptance.h"
#include "RegisterTexts.h"
#include "FrameDecoder.h"
#include "FrameLayoutSnapshot.h"
#include "GridCellRules.h"
#include "GridPaintState.h"
#include "HotKeys.h"
#include "KvrListBox.h"
#include "MouseGestures.h"
#include "SnapSuppression.h"
#include "XYDrawing.h"
#include "devicelink/KelvraDevList.h"
#include "devicelink/KelvraHIDTool.h"
#include "devicelink/KelvraZRC664.h"
#include "devicelink/hid/Dispatcher.h"
#include "devicelink/hid/HidBackend.h"
#include "platform/DialogService.h"
#include "ui_MainUnit.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class RemoteControlServer;
class SidePanel;
class TToolTipItem;
class TToolTipManager;

// The program's main window, the first of its sixteen windows; one instance, ZRC774MainForm, from start-up
// to exit. Owns the device link (device list, command component and, beside them, the chip component) and
// the state that the other windows read and set. GUI thread only.
class TZRC774MainForm : public QMainWindow, public Ui::TZRC774MainForm {
    Q_OBJECT
public:
    // backend: where the dongles come from; dispatcher: the way to the GUI thread, which must outlive
    // this window.
    TZRC774MainForm(std::unique_ptr<hid::HidBackend> backend, hid::Dispatcher& dispatcher);
    ~TZRC774MainForm() override;

    // ---- Lifecycle (MainUnit.cpp) ----
    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormResize(QObject* Sender);
    void FormClose(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void Resetstartupapplicationsizeandposition1Click(QObject* Sender);
    void Exit1Click(QObject* Sender);

    // ---- Device link ----
    std::unique_ptr<TKelvraDevList> KelvraDevList1;
    std::unique_ptr<TKelvraHidTool> KelvraHidTool1;
    // Declared after the command component, so that it goes first at destruction.
    std::unique_ptr<TZRC664Device> ZRC664Device1;

    // ---- Dongle acceptance (MainDongle.cpp) ----
    // Never runs inside itself: a change reported while it runs (from a message box's event loop) makes it
    // run once more when it is done.
    void KelvraDevList1DeviceChange(TKelvraDevList* Sender, bool Arrived);
    void CheckUpdaterInstalled();
    // Says in the message list that plugging and unplugging is no longer detected.
    void KelvraDevList1HotPlugLost(TKelvraDevList* Sender, const std::string& Reason);
    DongleAcceptance Acceptance; // the updater found, the minimum versions, the guard

    // ---- Chip identification (MainIdentify.cpp) ----
    // Reads the chip's version block and lists it; unless ShowOnly, applies the model. False: the chip is
    // not usable and streaming must not start.
    bool IdentifyDevice(bool ShowOnly);

    // ---- Start, pause and power (MainStreaming.cpp) ----
    void StartButtonClick(QObject* Sender);
    void PauseButtonClick(QObject* Sender);
    void PowerButtonClick(QObject* Sender);
    void StreamSetupButtonClick(QObject* Sender);
    // Sends the current layout again while streaming (stop, length, start).
    void RestartStreaming();
    void StopAndPowerOff();
    // Stops the stream. On a refusal the dongle streams on and its frames keep coming: the error line is
    // added, nothing else changes, and the caller keeps showing the streaming state (false).
    bool StopStreamingOrShowError();
    // The dongle's stop; an answer that it does not stream (the answer to an earlier stop was lost) counts
    // as a stop done, as the device list takes it.
    std::uint16_t StopDongleStream();
    // The layout, totals and touch maximum the running stream was started with; taken at every successful
    // start, resume and restart. Frames are decoded with this, never with a layout recomputed since.
    FrameLayoutSnapshot FStreamSnapshot;
    QTimer* ProcessTimer = nullptr; // 25 ms; shows the off-screen bitmaps while streaming
    bool FStreamLeft = false; // since StopAndPowerOff, until a stream starts: streamed frames are dropped
    bool FAckReset = false;

    // ---- Frame decoder (MainFrameDecoder.cpp) ----
    // Handler of ZRC664Device1.OnStreaming: every complete frame of the stream, and the dongle's event
    // reports while nothing streams. Never runs inside itself: a frame that arrives while it runs (through
    // a message box's event loop) is dropped and reported as missed data.
    void ZRC664Device1Streaming(std::uint16_t Size, std::uint8_t HIDToolID, const std::uint8_t* Data);
    void ZRC664Device1StreamingError(std::uint16_t StreamingErrorCode);
    void ZRC664Device1StreamingDataMissed(std::uint8_t HidToolID);
    // Ends a compensation read made through streaming: the layout without the PCC block is sent again.
    void FinishPCCRead();
    // The per-frame tables: touches, status bits, proximity-mode channel, channel states and values, snap and
    // compensation-read state.
    FrameDecoder Decoder;
    std::uint8_t CurNumTouches() const { return Decoder.FCurNumTouches; }
    bool DrawTouch() const { return Decoder.FDrawTouch; }
    // The layout the frame in hand was decoded with. A restart inside the handler takes a new FStreamSnapshot
    // for the frames to come, while the rest of this frame is still read with this one.
    FrameLayoutSnapshot FFrameSnapshot;
    bool PCCReadDone = false; // fresh compensation values in Decoder.FPCC, for the display update
    bool FDisSleep = false;   // a control-bits write is owed to the next frame
    long long FFramesReceived = 0;   // frames handed to the handler since creation, dropped ones included
    long long FFramesDropped = 0;    // frames that arrived while the handler ran
    long long FDataMissedEvents = 0; // missed-data reports, the dropped frames' included

    // ---- Register write path (MainRegisters.cpp) ----
    // False, with the error line "Device power is off!", while the chip is unpowered.
    bool CanSendCommand();
    // The result of a write that the guard refused; the guard has shown why.
    static constexpr std::uint16_t kCommandRefused = 0xFF00;
    // Writes the first BlockLength bytes of Block (register address first) to the chip; Block stays as it
    // is. Out of event mode one bus write, streaming or not; in event mode through RunChipCommand. Returns
    // 0, kCommandRefused or the first failing dongle code.
    std::uint16_t WriteDeviceData(std::uint8_t BlockLength, const TKvrByteArray& Block);
    std::uint16_t WriteDeviceData(const RegisterBlock& Block);
    // One register through the chip component; false (with the error line) when refused or failed.
    bool WriteRegisterChecked(std::uint8_t Address, std::uint8_t Data);
    // Wakes the chip in event mode: the bus without ready line polling by address, a one-byte read, the
    // bus back to ready line active high without polling. 0 or the first failing code.
    std::uint16_t WakeChip();
    enum class ChipCommandStep { None, Guard, Stop, WakeUp, Command, Restart };
    struct ChipCommandResult {
        std::uint16_t Code = 0; // 0, kCommandRefused or the first failing code
        ChipCommandStep FailedAt = ChipCommandStep::None;
    };
    // Every chip command that may meet a running stream or a sleeping chip goes out through here: unless
    // FGuiUpdate, the guard and, while streaming, a stop; in event mode the wake-up; Command; then, unless
    // FGuiUpdate, while streaming, the layout recomputed and streaming restarted. A refused stop ends it with
    // the stream still running; once stopped, the stream is restarted whatever failed after the stop, and a
    // failed restart runs StopAndPowerOff and sets FSettingsError; a Command that ended streaming itself is
    // not restarted. The caller shows the returned code (a restart failing after an earlier failure shows
    // its own line). Inside another run, stop and restart are left to the outer one. Wake false: no wake-up.
    ChipCommandResult RunChipCommand(const std::function<std::uint16_t()>& Command, bool Wake = true);
    // "Command sent successfully", or the code's error line and FSettingsError.
    void ReportWriteResult(std::uint16_t Result);

    // ---- Channel area and compensation (MainChannels.cpp); false: the chip did not take the change ----
    bool SetTotalTxRx(int TotalRx, int TotalTx);
    bool SetTrackpadTxRx(int TrackRx, int TrackTx);
    bool SetPMSettings();
    bool DisableEnableChannels();
    bool CalcActiveChannels(); // Registers.FChannelsActive from the disabled channels (false: refused)
    bool SecretStuffCmd();
    bool WritePCC();
    void ReadPCCButtonClick(QObject* Sender); // the values come back in the stream, into the set-up grid
    void ReadPMComp();
    bool WritePMComp(int Value);
    void ChannelSetupButtonClick(QObject* Sender);
    bool GridDisabledAt(int Tx, int Rx) const; // the channel set-up window's GridDisabled
    void ChannelSetupShowPCC();                // its grid's texts from Decoder.FPCC, repainted

    // ---- Settings panels (MainSettingsPanels.cpp, MainControlBits.cpp) ----
    // Block writers: each sends its panel's block at once, nothing while FLoadingSettings or unpowered.
    void ThresholdsButtonClick(QObject* Sender);
    void ATITPButtonClick(QObject* Sender);
    void PMATIButtonClick(QObject* Sender);
    void UpdateFilterSettingsButtonClick(QObject* Sender);
    void DynamicFilterRadioGroupClick(QObject* Sender);
    void XYBetaEditChange(QObject* Sender);
    void TimingSettingsButtonClick(QObject* Sender);
    void HWConfigButtonClick(QObject* Sender);
    void ProxSetDbComboBoxChange(QObject* Sender);
    void GPIOWriteButtonClick(QObject* Sender);
    void SendRedoATI();
    // The control bytes, with up to 11 attempts while FDisSleep; the one-shot bits clear after the attempts.
    void ControlBitsButtonClick(QObject* Sender);
    void ReseedButtonClick(QObject* Sender);
    void PMReseedButtonClick(QObject* Sender);
    void AckResetButtonClick(QObject* Sender);
    void SleepEnCheckClick(QObject* Sender);
    void RedoATIBtnClick(QObject* Sender);
    void EventModeCheckBoxClick(QObject* Sender);
    // Labels that follow their edits; they send nothing.
    void TouchThresholdShifterEditChange(QObject* Sender);
    void ModeTimeLabeledEditChange(QObject* Sender);
    void FilterHaltValueLabeledEditChange(QObject* Sender);
    RegisterMirrors Registers;

    // ---- Engineering panel, device address and proximity hardware dialogs (MainEngineering.cpp) ----
    void CheckBootloaderButtonClick(QObject* Sender);
    void GetVersionButtonClick(QObject* Sender);
    void ReadMMButtonClick(QObject* Sender);
    void WriteMMButtonClick(QObject* Sender);
    void DataMissLabelClick(QObject* Sender);
    void SettingsATICheckClick(QObject* Sender);
    void ReadOnStartCheckClick(QObject* Sender);
    void DemoSettingsCheckClick(QObject* Sender);
    void I2CAddressComboChange(QObject* Sender);
    void VoltageComboClick(QObject* Sender); // the chosen supply; refused, the list shows the one in force
    void ProxHWSettingsButtonClick(QObject* Sender);
    void Setdeviceaddress1Click(QObject* Sender);

    // ---- Settings files and the default set-up (MainSettingsFile.cpp) ----
    void SaveSettingsButtonClick(QObject* Sender);
    void SettingsFileButtonClick(QObject* Sender);
    void LoadSettingsCheckClick(QObject* Sender);
    void LoadSettingsButtonClick(QObject* Sender); // applies FSettingsFile; an early end sets FSettingsError
    void LoadDefaultSetup(); // the chip's default settings into every setting control; sends nothing

    // ---- Scope and bar graph (MainScope.cpp) ----
    // The scope's trace points and the bar graph's bars of this frame, after the display update.
    void FeedScopeChannels();
    // The bar graph's thirty numbers of this frame, at its end.
    void UpdateBarLabels();
    void StopScopeUpdateTimer();
    void ScopeButtonClick(QObject* Sender);
    void BarButtonClick(QObject* Sender);
    // "Baseline View": the scope and the bar graph show count minus LTA; every change of the box runs it.
    void DeltaCheckClick(QObject* Sender);

    // ---- Snap suppression (MainSnap.cpp) and XY drawing (MainXYDraw.cpp) ----
    // The snap filter (FSupBuf, FSupActive, PRE_SNAP_SUP, AFT_SNAP_SUP, FSupCount, FSupressXY, FWasClick):
    // every reader of touch points sees its output in Decoder's touch table.
    SnapSuppression SnapFilter;
    XYDrawing XYDraw;                                        // strength scale, previous positions, clear requests
    bool SnapSuppressionStep(const FrameDecodeResult& Frame); // the frame's touch-present flag
    void XYDrawStep();                                        // this frame's touches into XYDrawBitmap
    void ShowXYDrawBitmap();                                  // the XY window shows it, its panels their values
    void XYDrawButtonClick(QObject* Sender);                  // the XY window shown (restored), drawing on
    void XYSnapSupEnable(bool Enabled); // the XY window's snap filter box follows "Snap / Click Enable"

    // ---- Mouse control (MainMouse.cpp) ----
    // The gesture machine, pointer mover and remote keys, with their state and tap timers.
    MouseGestures Mouse;
    void MouseCtrlButtonClick(QObject* Sender);
    // The mouse control window's box asks for mouse control on or off; false when it cannot go on.
    bool SwitchMouseControl(bool On);
    void GestureStep(bool TouchPresent); // the frame handler's gesture step, while mouse control is on
    void MouseControlMove();             // the PC pointer after the display update
    void RemoteKeys();                   // arrow and Enter keys from the five key channels

    // ---- Demos (MainDemos.cpp): each launcher loads its settings file beside the program first ----
    DemoState Demos;                        // RGBY, ButtonRes, the wheel buttons' pictures
    void LoadWheelButtons(int Tx, int Rx);  // the colour wheel's button of channel (Tx, Rx)
    void WheelButtonClick(QObject* Sender);
    void TrackpadButtonClick(QObject* Sender);
    void Demo12KeyButtonClick(QObject* Sender);
    void PD69DemoButtonClick(QObject* Sender);
    void SD69DemoButtonClick(QObject* Sender);

    // The maker's web address, as the about box and the firmware warnings show it.
    static QString MakerSite();

    // ---- Command trace, help menu, hover hints, processing options (MainSmallHandlers.cpp) ----
    void ShowSendCommandsButtonClick(QObject* Sender);
    void SendCommandsEcho(const TKvrByteArray& Command);
    void About1Click(QObject* Sender);
    void HintsTips1Click(QObject* Sender);
    void Showhelphints1Click(QObject* Sender);
    void SlowProcClick(QObject* Sender);
    void SlowMedProcClick(QObject* Sender);
    void MedProcClick(QObject* Sender);
    void MedFastProcClick(QObject* Sender);
    void FastProcClick(QObject* Sender);

    // ---- Balloon tooltips (MainToolTips.cpp) ----
    TToolTipManager* ToolTipManager1 = nullptr;
    void RebuildToolTips();
    void ToolTipManager1BeforeShow(QObject* Sender, TToolTipItem* ToolTip);

    // ---- Remote control (MainRemote.cpp) ----
    // The answer to a local client's command text; a close it asks for starts after the answer has gone.
    int WMCopyData(const QString& Data);
    int HandleRemoteCommand(const QString& Data);
    RemoteControlServer* RemoteControl = nullptr; // null until creation has run

    // ---- Hot keys (MainHotKeys.cpp) ----
    // Sees every event the program's windows get, also while a modal dialog is open; never consumes one.
    void ApplicationEvents1Message(QObject* Receiver, QEvent* Event);
    // Shows or hides the Engineering category, with its line; the firmware check is off while it shows.
    void ToggleEngineeringCategory();
    // Inverts the mouse-control window's mouse-control box.
    void ToggleMouseControl();

    // ---- Settings side panel (MainSidePanel.cpp) ----
    void SpeedButton1Click(QObject* Sender);
    void GridImageClick(QObject* Sender);
    void BarPanelClick(QObject* Sender);
    bool IsCursorOverControl(const QWidget* Control) const;
    SidePanel* FSidePanel = nullptr;

    // ---- Messages and the data log (MainLog.cpp), header export (MainHeaderExport.cpp) ----
    void MessageBoxInfoItem(QObject* Sender);
    void MessageBoxErrorItem(QObject* Sender);
    void LogDataButtonClick(QObject* Sender); // starts or stops the log, as LogDataButton's caption says
    void Logstreamingdata1Click(QObject* Sender);
    void LogDataRow(); // the frame's row rules and row
    void ExportHClick(QObject* Sender);
    DataLog Log; // FLogFile, FLogFileName, FDoLog, FLogNow, FLogEvents, LogTimer and the rows' state

    // ---- Channel grid (MainGrid.cpp) ----
    // The display update of one frame: the cells' states and texts (painted on the processing timer), then
    // the 12-key, colour wheel and XY drawing steps.
    void UpdateDisplay();
    // Draws cell (TX, RX) of GridBitmap now with the bitmap Name and, when PrintText, its numbers.
    void LoadImage(const QImage& Name, int TX, int RX, bool PrintText);
    // Draws every cell from its stored state and shows the grid.
    void RedrawChannelGrid();
    // Handler of ProcessTimer: puts the off-screen bitmaps on screen.
    void ProcessTimerTimer(QObject* Sender);
    // The scope window's channel marker Index (0 to 9) shows the image Name.
    void LoadImageScope(const QString& Name, int Index);
    const QImage& StateBitmap(TRecourceStatus State) const;
    // Cell width and height of a grid image of that size: a tenth of the width and a fifteenth of the
    // height, halves rounded to even.
    static QSize GridCellSize(const QSize& Grid);
    // Draws the cells whose picture changed since they were last drawn, and the proximity-mode image,
    // into their bitmaps. Run by the processing timer, and per frame in the realtime option.
    void PaintPendingCells();
    bool GridUpdate() const { return FGridUpdate; }
    bool FGridUpdate = false;   // show the grid at the next tick even without a grid stream
    // What the cells owe the screen and the pictures they are drawn with.
    GridPaintState GridPaint;

    // ---- Window settings file ----
    QString IniFilePath; // the window settings file; empty until the first activation has found it

    // ---- Public images, bitmaps and label arrays ----
    QImage GridBitmap;
    QImage XYDrawBitmap;
    std::array<QLabel*, 15> TxLabels{};
    std::array<QLabel*, 10> RxLabels{};
    std::array<std::array<QRect, 10>, 15> MatrixRect{}; // cell (Tx, Rx) within GridBitmap
    std::array<std::array<TRecourceStatus, 10>, 15> FResources{};

    // ---- Public properties of the state table ----
    bool IsStreaming() const { return FIsStreaming; }
    bool Closing() const { return FClosing; }
    int MaxTxs() const { return FMaxTxs; }
    int MaxRxs() const { return FMaxRxs; }
    int DefTxSel() const { return FDefTxSel; }
    int DefRxSel() const { return FDefRxSel; }
    int TotalTxs() const { return FTotalTxs; }
    int TotalRxs() const { return FTotalRxs; }
    int TrackTxs() const { return FTrackTxs; }
    int TrackRxs() const { return FTrackRxs; }
    bool IC774() const { return FIC774; }
    bool IC728() const { return FIC728; }
    bool IC787() const { return FIC787; }
    bool IC738() const { return FIC738; }
    int MaxMultiTouches() const { return FMaxMultiTouches; }
    bool ShowTips() const { return FShowTips; }
    bool DoLog() const { return Log.FDoLog; }
    bool DeltaOnly() const { return FDeltaOnly; }
    bool DoXYDraw() const { return FDoXYDraw; }
    bool DoRGB() const { return FDoRGB; }
    bool Do12Key() const { return FDo12Key; }
    bool MouseCtrl() const { return Mouse.FMouseCtrl; }
    bool SupActive() const { return SnapFilter.FSupActive; }
    bool SupressXY() const { return SnapFilter.FSupressXY; }
    int MaxStrength() const { return XYDraw.FMaxStrength; }
    const QString& AppVersion() const { return FAppVersion; }

    // ---- State table ----
    bool FIsStreaming = false;
    bool FIsPaused = false;
    bool FPowerOn = false;
    bool FCTSetup = false;
    bool FEventMode = false;
    bool FValidFirmware = false;
    bool FFirmwareCheck = true;
    bool FUpdating = false;
    bool FPD69 = false;
    std::int32_t FProductID = 0;
    std::uint32_t FFirmwareVersion = 0;
    QString FInfoStr;
    std::int32_t FMaxTxs = 0;
    std::int32_t FMaxRxs = 0;
    std::int32_t FDefTxSel = 0;
    std::int32_t FDefRxSel = 0;
    std::int32_t FTotalTxs = 0;
    std::int32_t FTotalRxs = 0;
    std::int32_t FTrackTxs = 0;
    std::int32_t FTrackRxs = 0;
    bool FIC774 = false;
    bool FIC728 = false;
    bool FIC787 = false;
    bool FIC738 = false;
    std::uint16_t FProductNum = 0;
    std::uint16_t FProjectNum = 0;
    std::uint16_t FVersionNum = 0;
    std::int32_t FMaxMultiTouches = 20;
    bool FClosing = false;
    std::int32_t FSkipPacket = 0;
    bool FGuiUpdate = false;
    bool FLoadingSettings = true;
    bool FSettingsError = false;
    bool FReadDevice = false;
    bool FLoadSettings = false;
    bool FRealtime = false;
    bool FDeltaOnly = false;
    bool FDoXYDraw = false;
    bool FDoRGB = false;
    bool FDo12Key = false;
    bool FShowTips = false;
    bool FShownTips = false;
    QString FSettingsFile;
    QString FAddress = QStringLiteral("74");
    QString FAppVersion;
    bool FResetSizePos = false;
    bool FSetupFormIni = true;

    std::int32_t FSkipSample = 3; // set at creation

    // ---- Images and bitmaps of the touch indicators ----
    QImage FDrawBluePNG, FDrawRedPNG, FDrawGreenPNG, FDrawBlackPNG, FDrawOrangePNG, FDrawHoverPNG;

signals:
    // The window has closed: the program ends.
    void closed();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void DeviceChange();
    // The streaming state after the streaming dongle was lost; no command is sent.
    void ResetStreamingState();
    void SetDongleButtonsEnabled(bool Enabled);
    // Closes the windows fed by the stream and disables their buttons and the header export.
    void CloseStreamWindows();
    // Power-off branch of the power button; false when the dongle refused to stop streaming.
    bool PowerOffChip();
    // Sends the layout's length and set-up bytes and starts the stream; takes the snapshot on success.
    std::uint16_t SendLayoutAndStart(bool ShowLength);
    // SendLayoutAndStart; a failure adds the dongle's error line and stops and powers the chip off.
    bool StartOrPowerOff(bool ShowLength);
    void AddError(std::uint16_t Code);
    // Settings panels: their controls' signals, a field's number or its error line, the control write.
    void ConnectSettingsPanels();
    // The field's value, or nothing after its error line (and FSettingsError).
    std::optional<long long> TakeField(const FieldRead& Read);
    enum class ControlSend { Skipped, Sent, Failed };
    ControlSend SendControlBits();
    bool FInChipCommand = false; // RunChipCommand runs: the stream is stopped until it restarts it
    bool FInFilterWrite = false; // the filter writer corrects a damping edit: its change sends nothing
    DialogService::Button ShowMessage(DialogService::Kind Kind, const QString& Text, int Buttons = DialogService::Ok);

    // Grid drawing.
    CellTexts CellTextsFor(int TX, int RX, bool PrintText, const TStreamLayout& Layout) const;
    void DrawCell(QPainter& Painter, const QImage& Name, int TX, int RX, const CellTexts& Texts);
    void PaintProxModeImage();
    bool FInStreaming = false;

    // Reads the window settings at an activation; false when that failed.
    bool ReadWindowSettings();
    void WriteWindowSettings();
    // Places the controls that follow the window's edges.
    void AnchorControls();
    bool FRelayoutQueued = false;
    void SetMessagesPanelColor(std::uint32_t bgr);
    void ConnectSmallHandlers();
    void ConnectEngineering();
    void SetProcessingOption(QAction* Item, int Interval, bool Realtime);
    void SetupToolTips();
    void StartRemoteControl();
    void InstallHotKeys();
    void SetupSidePanel();
    // F3, F4, F5: a window that shows and is not minimised is closed (true); otherwise the key shows it.
    bool CloseIfShowing(QWidget* Window);
    ApplicationEventFilter* ApplicationEvents1 = nullptr;
    ShiftPair FShiftPair;
};

extern TZRC774MainForm* ZRC774MainForm;
