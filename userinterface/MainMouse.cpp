// The main window's mouse control: its button, switching it on and off with the snap filter, and its frame steps.
#include "MainUnit.h"

#include "devicelink/InputSink.h"
#include "windows/MouseUnit.h"
#include "windows/XYDrawUnit.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

MouseOrientation XYWindowOrientation()
{
    MouseOrientation o;
    if (XYDrawForm == nullptr)
        return o;
    o.SwopXY = XYDrawForm->SwopXYCheckBox->isChecked();
    o.FlipX = XYDrawForm->FlipXCheckBox->isChecked();
    o.FlipY = XYDrawForm->FlipYCheckBox->isChecked();
    o.PreSnap = XYDrawForm->PreSnapSpin->value();
    return o;
}

// The XY window's "Enabled" box for the snap filter: the user's choice, which the filter follows outside
// mouse control.
bool SnapBoxTicked()
{
    return XYDrawForm != nullptr && XYDrawForm->SnapSupEnCheck->isChecked();
}

void SetPreSnapFive(SnapSuppression& Filter)
{
    if (XYDrawForm != nullptr)
        XYDrawForm->PreSnapSpin->setText(QStringLiteral("5"));
    Filter.SetPreSnap(5);
}

} // namespace

void TZRC774MainForm::MouseCtrlButtonClick(QObject*)
{
    if (MouseForm == nullptr)
        return;
    if (!MouseForm->isVisible()) {
        MouseForm->CheckBox2->setChecked(false);
        SwitchMouseControl(false);
    }
    MouseForm->show();
    if (MouseForm->isMinimized())
        MouseForm->showNormal();
    MouseForm->raise();
    MouseForm->activateWindow();
    Mouse.FPrevMousePos = {-1, -1};
    SetPreSnapFive(SnapFilter);
}

bool TZRC774MainForm::SwitchMouseControl(bool On)
{
    if (!On) {
        if (!Mouse.FMouseCtrl)
            return true;
        Mouse.FMouseCtrl = false;
        Mouse.ReleaseAll();
        SnapFilter.SetActive(SnapBoxTicked());
        return true;
    }
    if (Mouse.FMouseCtrl)
        return true;
    const InputSink* sink = inputSink();
    if (sink == nullptr || !sink->available()) {
        MessageBox->KvrAddItem(QStringLiteral("Mouse Control is not available: pointer and keys can only be sent "
                                              "to an X display"),
                               TKvrItemType::aError);
        return false;
    }
    Mouse.FMouseCtrl = true;
    Mouse.FMouseSupWasActive = SnapFilter.FSupActive;
    if (!Mouse.FMouseSupWasActive)
        SetPreSnapFive(SnapFilter);
    // The box is left alone: the chip's click function going off unticks it, and the gestures need the
    // filter's history whatever the box says.
    SnapFilter.SetActive(true);
    return true;
}

void TZRC774MainForm::ToggleMouseControl()
{
    if (MouseForm != nullptr)
        MouseForm->CheckBox2->setChecked(!MouseForm->CheckBox2->isChecked());
}

void TZRC774MainForm::GestureStep(bool TouchPresent)
{
    Mouse.GestureStep(TouchPresent, SnapFilter, Decoder, FFrameSnapshot.MaxMultiTouches, XYWindowOrientation());
}

void TZRC774MainForm::MouseControlMove()
{
    MouseScreen screen;
    screen.TrackTxs = FTrackTxs;
    screen.TrackRxs = FTrackRxs;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        screen.Width = primary->size().width();
        screen.Height = primary->size().height();
    }
    Mouse.MouseControlMove(Decoder, SnapFilter.FSupressXY, FFrameSnapshot.MaxMultiTouches, XYWindowOrientation(),
                           screen);
}

void TZRC774MainForm::RemoteKeys()
{
    if (MouseForm != nullptr && MouseForm->RemoteCheck->isChecked())
        Mouse.RemoteKeys(Decoder.FClickBools);
}
