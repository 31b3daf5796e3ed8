// The streaming set-up window: the user's choice of streamed data, and the streaming layout computed from it.
#pragma once

#include "StreamLayout.h"
#include "devicelink/Kelvra.h"
#include "ui_StreamSetupUnit.h"

#include <QDialog>

#include <cstdint>
#include <memory>

// One instance, StreamSetupForm, from start-up to exit; shown modally, never recreated. A parentless dialog
// that belongs to the main window on the desktop (no taskbar button of its own). Holds the layout every
// start of streaming sends; it changes only through SetupStreaming. GUI thread only.
class TStreamSetupForm : public QDialog, public Ui::TStreamSetupForm {
    Q_OBJECT
public:
    TStreamSetupForm();
    ~TStreamSetupForm() override;

    void FormCreate(QObject* Sender);
    // The choice as the window was opened: what Cancel goes back to.
    void FormActivate(QObject* Sender);
    void ApplyButtonClick(QObject* Sender);
    void CancelButtonClick(QObject* Sender);

    // Recomputes the layout from the boxes, the requests and the main window's totals, touch maximum and
    // colour-wheel flag; enables the main window's baseline view only while counts and LTAs both stream.
    void SetupStreaming();
    // Bit 0 XY, 1 prox, 2 touch, 3 counts, 4 LTAs. Does not recompute the layout.
    void SetStreamingSetup(std::uint16_t Data);
    // The five boxes as bits, as SetStreamingSetup takes them.
    std::uint16_t StreamingSetup() const;

    const TKvrByteArray& StreamBytes() const { return *FStreamBytes; }
    int StreamLength() const { return FLayout.StreamLength; }
    const TStreamLayout& Layout() const { return FLayout; }
    bool XYActive() const { return FLayout.XYActive; }
    bool RGBActive() const { return FLayout.RGBActive; }
    bool ProxActive() const { return FLayout.ProxActive; }
    bool TouchActive() const { return FLayout.TouchActive; }
    bool CSActive() const { return FLayout.CSActive; }
    bool LTAActive() const { return FLayout.LTAActive; }
    bool ClickActive() const { return FLayout.ClickActive; }
    bool PCCActive() const { return FLayout.PCCActive; }
    bool PMActive() const { return FLayout.PMActive; }
    int XYStartIndex() const { return FLayout.XYStartIndex; }
    int RGBStartIndex() const { return FLayout.RGBStartIndex; }
    int ProxStartIndex() const { return FLayout.ProxStartIndex; }
    int TouchStartIndex() const { return FLayout.TouchStartIndex; }
    int CSStartIndex() const { return FLayout.CSStartIndex; }
    int LTAStartIndex() const { return FLayout.LTAStartIndex; }
    int ClickStartIndex() const { return FLayout.ClickStartIndex; }
    int PCCStartIndex() const { return FLayout.PCCStartIndex; }
    int PMStartIndex() const { return FLayout.PMStartIndex; }

    // Requests of other parts of the program, read at the next SetupStreaming.
    bool DoPCC = false;
    bool DoPM = false;
    bool EventPM = false;
    bool DoClick = false;

    std::uint16_t FPrevSetup = 0;

    // Closing the window any other way (Escape) cancels as the Cancel button does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TStreamLayout FLayout;
    std::unique_ptr<TKvrByteArray> FStreamBytes; // 32 KiB: kept off the window object
};

extern TStreamSetupForm* StreamSetupForm;
