// The main window's demo steps: the colour wheel's driving touch and buttons, and the 12-key window's feed.
#include "MainDemos.h"

#include "MainUnit.h"

#include "StreamSetupUnit.h"
#include "platform/AppPaths.h"
#include "platform/DialogService.h"
#include "platform/ImageResources.h"
#include "windows/Demo12KeyUnit.h"
#include "windows/RGBUnit.h"
#include "windows/XYDrawUnit.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <chrono>
#include <optional>
#include <thread>

namespace {

// Uses the pause hook in Demos when one is set; otherwise it blocks the calling thread for the
// given time, and no events are handled meanwhile.
void DemoPause(const TZRC774MainForm& Main, int Milliseconds)
{
    if (Main.Demos.Pause)
        Main.Demos.Pause(Milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

// Loads the demo's settings file from beside the program, when the demos load their settings. False: the
// launcher ends (no file, or the load failed); the user's settings file and ATI choice are back either way.
bool LoadDemoSettings(TZRC774MainForm& Main, const QString& FileName, bool ForceATI)
{
    // With the box unticked the demos keep the current settings, and the launch goes on.
    if (!Main.DemoSettingsCheck->isChecked())
        return true;
    // An empty Demos.Folder means the program's own folder.
    const QString folder = Main.Demos.Folder.isEmpty() ? programFolder() : Main.Demos.Folder;
    const QString path = QDir(folder).filePath(FileName);
    if (!QFileInfo(path).isFile()) {
        dialogService().messageBox(&Main, DialogService::Kind::Error, QStringLiteral("Error"),
                                   QStringLiteral("Unable to locate the settings file!\n\nPlease try reinstalling "
                                                  "this application."),
                                   DialogService::Ok);
        return false;
    }
    // The user's chosen file name is kept and put back after the load, so only this one load reads
    // the demo file.
    const QString chosen = Main.FSettingsFile;
    Main.FSettingsFile = path;
    const bool ati = Main.SettingsATICheck->isChecked();
    // ForceATI ticks the ATI box for the load only; the earlier tick is restored right after.
    if (ForceATI)
        Main.SettingsATICheck->setChecked(true);
    Main.LoadSettingsButtonClick(Main.LoadSettingsButton);
    if (ForceATI)
        Main.SettingsATICheck->setChecked(ati);
    Main.FSettingsFile = chosen;
    // The load reports failure through FSettingsError, which is read only after the file name has
    // been put back.
    return !Main.FSettingsError;
}

void CloseIfShowing(QWidget* Window)
{
    if (Window != nullptr && Window->isVisible())
        Window->close();
}

void RestoreIfMinimised(QWidget* Window)
{
    if (Window->isMinimized())
        Window->showNormal();
}

// The Trackpad and SD-69 demos: the XY drawing on a fresh stream; OuterSize, when given, sizes its window.
void LaunchXYDemo(TZRC774MainForm& Main, const QString& FileName, bool ForceATI, std::optional<QSize> OuterSize)
{
    // The reseed follows RestartStreaming so that it goes out on the fresh stream. It is sent as a
    // control write, which is skipped while settings load or when no command can be sent.
    if (XYDrawForm == nullptr || !LoadDemoSettings(Main, FileName, ForceATI))
        return;
    DemoPause(Main, 200);
    XYDrawForm->show();
    StreamSetupForm->SetupStreaming();
    Main.RestartStreaming();
    Main.ReseedButtonClick(Main.ReseedButton);
    RestoreIfMinimised(XYDrawForm);
    Main.FDoXYDraw = true;
    if (OuterSize) {
        // frame is the outer size minus the client size. With OuterSize 870x575 and a frame of
        // 16x39, the client is resized to 854x536, so the whole window is 870x575.
        const QSize frame = XYDrawForm->frameGeometry().size() - XYDrawForm->size();
        XYDrawForm->resize(*OuterSize - frame);
    }
    // Only the XY drawing stays open among the demo windows.
    CloseIfShowing(RGBForm);
    CloseIfShowing(Demo12KeyForm);
}

} // namespace

void ConnectDemoButtons(TZRC774MainForm& Main)
{
    TZRC774MainForm* m = &Main;
    // Each button gets its picture at 24x24. A handler is connected only when one is given, and it
    // receives the button itself as the sender.
    const auto wire = [m](QPushButton* button, const char* picture, void (TZRC774MainForm::*handler)(QObject*)) {
        button->setIcon(QIcon(QPixmap::fromImage(LoadPngResource(QString::fromLatin1(picture)))));
        button->setIconSize(QSize(24, 24));
        if (handler != nullptr)
            QObject::connect(button, &QPushButton::clicked, m, [m, button, handler] { (m->*handler)(button); });
    };
    wire(Main.WheelButton, "DemoWheel", &TZRC774MainForm::WheelButtonClick);
    wire(Main.TrackpadButton, "DemoTrackpad", &TZRC774MainForm::TrackpadButtonClick);
    wire(Main.Demo12KeyButton, "Demo12Key", &TZRC774MainForm::Demo12KeyButtonClick);
    wire(Main.PD69DemoButton, "DemoPD69", &TZRC774MainForm::PD69DemoButtonClick);
    wire(Main.SD69DemoButton, "DemoSD69", &TZRC774MainForm::SD69DemoButtonClick);
    // Mouse control wires its own handler.
    wire(Main.MouseCtrlButton, "DemoMouse", nullptr);
}

void TZRC774MainForm::TrackpadButtonClick(QObject*)
{
    LaunchXYDemo(*this, QStringLiteral("ZRC7XX Trackpad Demo.ini"), false, std::nullopt);
}

void TZRC774MainForm::SD69DemoButtonClick(QObject*)
{
    LaunchXYDemo(*this, QStringLiteral("ZRC7XX SD69 Demo.ini"), true, QSize(870, 575));
}

void TZRC774MainForm::WheelButtonClick(QObject*)
{
    if (RGBForm == nullptr)
        return;
    // Settings load only when the wheel window is not yet showing. A later press keeps them, shows
    // the window again and restarts the stream.
    if (!RGBForm->isVisible() && !LoadDemoSettings(*this, QStringLiteral("ZRC7XX Wheel Demo.ini"), false))
        return;
    DemoPause(*this, 200);
    RGBForm->show();
    FDoRGB = true;
    StreamSetupForm->SetupStreaming();
    RestartStreaming();
    ReseedButtonClick(ReseedButton);
    RestoreIfMinimised(RGBForm);
    CloseIfShowing(Demo12KeyForm);
}

void TZRC774MainForm::Demo12KeyButtonClick(QObject*)
{
    // The 12-key demo draws into the XY window as well, so both windows must exist. Unlike the
    // others, it does not restart the stream.
    if (Demo12KeyForm == nullptr || XYDrawForm == nullptr)
        return;
    if (!Demo12KeyForm->isVisible() && !LoadDemoSettings(*this, QStringLiteral("ZRC7XX 12 Key Demo.ini"), true))
        return;
    if (!XYDrawForm->isVisible())
        XYDrawForm->show();
    FDoXYDraw = true;
    DemoPause(*this, 200);
    Demo12KeyForm->show();
    FDo12Key = true;
    RestoreIfMinimised(Demo12KeyForm);
    CloseIfShowing(RGBForm);
}

void TZRC774MainForm::PD69DemoButtonClick(QObject*)
{
    if (XYDrawForm == nullptr || !LoadDemoSettings(*this, QStringLiteral("ZRC7XX PD69 Demo.ini"), true))
        return;
    if (!XYDrawForm->isVisible())
        XYDrawForm->show();
    FDoXYDraw = true;
    DemoPause(*this, 200);
    // The PD-69 demo is driven through mouse control.
    MouseCtrlButtonClick(MouseCtrlButton);
    CloseIfShowing(RGBForm);
}

void Demo12KeyUpdateKeys()
{
    if (Demo12KeyForm != nullptr)
        Demo12KeyForm->UpdateKeys();
}

bool ColourWheelStep(TZRC774MainForm& Main)
{
    // True lets the display update go on when there is no wheel window.
    if (RGBForm == nullptr)
        return true;
    const FrameDecoder& decoder = Main.Decoder;
    std::int32_t& firstDownID = Main.Mouse.FFirstDownID;
    const bool tapping = Main.Mouse.TapTimer != nullptr && Main.Mouse.TapTimer->isActive();
    // With no touch, or while a tap is being timed, the first-down ID and the previous point are
    // reset to -1. The next touch then starts afresh instead of joining an old stroke.
    if (decoder.FCurNumTouches == 0 || tapping) {
        firstDownID = -1;
        RGBForm->PrevPosX = RGBForm->PrevPosY = -1;
        return true;
    }
    const int count = decoder.FCurNumTouches;
    // The loop stops at whichever is shorter, the reported touch count or the ID list.
    for (int i = 0; i < count && i < static_cast<int>(decoder.CurXY_IDs.size()); ++i) {
        const int id = decoder.CurXY_IDs[static_cast<std::size_t>(i)];
        const WheelEntry entry = ClassifyWheelEntry(firstDownID, id, count, Main.FFrameSnapshot.MaxMultiTouches);
        // A hovering entry breaks the stroke but drives nothing. Only Drive entries whose ID
        // indexes FXYInfo reach the wheel.
        if (entry == WheelEntry::Hover)
            RGBForm->PrevPosX = RGBForm->PrevPosY = -1;
        if (entry != WheelEntry::Drive || id >= FrameDecoder::kTouchEntries)
            continue;
        const TXYInfoRec& touch = decoder.FXYInfo[static_cast<std::size_t>(id)];
        // Without the XY window the default options apply, so no swap or flip takes place.
        const XYDrawOptions options = XYDrawForm != nullptr ? XYDrawForm->Options() : XYDrawOptions{};
        const HsvWheel* picker = RGBForm->HSVColorPicker1;
        WheelTouchInput in;
        in.ChipX = touch.X;
        in.ChipY = touch.Y;
        in.SwopXY = options.SwopXY;
        in.FlipX = options.FlipX;
        in.FlipY = options.FlipY;
        in.TrackTxs = Main.FTrackTxs;
        in.TrackRxs = Main.FTrackRxs;
        in.Width = picker->width();
        in.Height = picker->height();
        // RGBY keeps the chip coordinate that ends up on the screen's vertical axis once SwopXY is
        // applied.
        Main.Demos.RGBY = options.SwopXY ? touch.X : touch.Y;
        const std::optional<WheelPickerPoint> point = WheelPointOf(in);
        // A touch that maps to no wheel point ends the whole frame's update, and any touches after
        // it are not looked at.
        if (!point)
            return false;
        RGBForm->UpdateRGB(point->X, point->Y, point->RealX, point->RealY);
    }
    return true;
}

void TZRC774MainForm::LoadWheelButtons(int Tx, int Rx)
{
    const int k = WheelButtonIndex(Tx, Rx);
    // A negative index means this Tx/Rx pair is not one of the wheel's buttons.
    if (k < 0 || RGBForm == nullptr)
        return;
    const TRecourceStatus state = FResources[static_cast<std::size_t>(Tx)][static_cast<std::size_t>(Rx)];
    // Any other resource state leaves the button as it was.
    if (state != rsNone && state != rsProx && state != rsTouch)
        return;
    TRecourceStatus& acted = Demos.ButtonRes[static_cast<std::size_t>(k)];
    // ButtonRes holds the state last shown for each button, so the picture is redrawn only on a
    // change.
    if (acted == state)
        return;
    acted = state;
    const QImage& picture = state == rsNone ? Demos.WheelNone : state == rsProx ? Demos.WheelProx : Demos.WheelTouch;
    RGBForm->ShowButton(k, state, picture);
}
