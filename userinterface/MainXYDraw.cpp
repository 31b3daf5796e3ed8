// The main window's XY drawing: the per-frame step, the screen copy and the "XY Draw" button.
#include "MainUnit.h"
#include "MainDemos.h"

#include "windows/XYDrawUnit.h"

// Draws the XY view frame by frame and puts it on screen, and opens the XY Draw window. Every
// entry point returns early when there is no XY Draw window. XYDrawStep gathers the decoder state,
// track sizes, options and panels into a frame and draws it into XYDrawBitmap. It then starts or
// stops the clear-strength timer as the drawing requests. ShowXYDrawBitmap hands over the whole
// bitmap when the view shows another image, and otherwise repaints only the region not yet shown.
void TZRC774MainForm::XYDrawStep()
{
    if (XYDrawForm == nullptr)
        return;
    // The 12-key window is fed a second time in frames with touches.
    if (Decoder.FCurNumTouches > 0 && FDo12Key)
        Demo12KeyUpdateKeys();
    XYDrawFrame frame{Decoder,
                      FFrameSnapshot.MaxMultiTouches,
                      FTrackTxs,
                      FTrackRxs,
                      XYDrawForm->Options(),
                      SnapFilter.FWasClick,
                      XYDrawForm->Panels};
    QTimer* timer = XYDrawForm->ClearStrengthTimer;
    switch (XYDraw.DrawFrame(XYDrawBitmap, frame)) {
    case XYDrawing::TimerRequest::Stop:
        if (timer->isActive())
            timer->stop();
        break;
    case XYDrawing::TimerRequest::Start:
        // Starting only when idle keeps a running timer's interval from restarting every frame.
        if (!timer->isActive())
            timer->start();
        break;
    case XYDrawing::TimerRequest::None:
        break;
    }
}

void TZRC774MainForm::ShowXYDrawBitmap()
{
    if (XYDrawForm == nullptr)
        return;
    ImageView* image = XYDrawForm->XYDrawImage;
    const QRect unshown = XYDraw.TakeUnshown();
    if (&image->currentImage() != &XYDrawBitmap)
        image->showImage(&XYDrawBitmap);
    else if (!unshown.isEmpty())
        image->update(unshown);
    XYDrawForm->ShowPanels();
}

void TZRC774MainForm::XYDrawButtonClick(QObject*)
{
    if (XYDrawForm == nullptr)
        return;
    XYDrawForm->show();
    if (XYDrawForm->isMinimized())
        XYDrawForm->showNormal();
    FDoXYDraw = true;
}

void TZRC774MainForm::XYSnapSupEnable(bool Enabled)
{
    if (XYDrawForm == nullptr)
        return;
    QCheckBox* box = XYDrawForm->SnapSupEnCheck;
    // A disabled box is also unchecked, so it is off when enabled again.
    if (!Enabled)
        box->setChecked(false);
    if (box->isEnabled() != Enabled)
        box->setEnabled(Enabled);
}
