// The XY drawing window: the touches and hover points the chip reports.
#pragma once

#include "WindowPlacement.h"
#include "XYDrawing.h"
#include "ui_XYDrawUnit.h"

#include <QTimer>
#include <QWidget>

#include <array>

class QLabel;

// One instance, XYDrawForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. It shows the main window's XYDrawBitmap
// and holds the drawing's options and the snap filter's controls; the drawing itself is the main window's
// XY step, which fills Panels. GUI thread only.
class TXYDrawForm : public QWidget, public Ui::TXYDrawForm {
    Q_OBJECT
public:
    TXYDrawForm();
    ~TXYDrawForm() override;

    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void Panel1Resize(QObject* Sender);
    void DisplayRadioClick(QObject* Sender);
    void XYDrawImageClick(QObject* Sender);
    void ClearButtonClick(QObject* Sender);
    void SnapSupEnCheckClick(QObject* Sender);
    void PreSnapSpinChange(QObject* Sender);
    void PostSnapSpinChange(QObject* Sender);
    void ClearStrengthTimerTimer(QObject* Sender);
    void CMTButtonClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);

    // The drawing options as the controls stand.
    XYDrawOptions Options() const;
    // Puts the information panels on screen where they differ from what is shown (processing timer).
    void ShowPanels();

    // The information panels: ActiveCount, DoClear, IDs, Indicators and the slots' contents.
    XYInfoPanels Panels;
    std::array<ImageView*, 6> Images{};
    std::array<QLabel*, 6> XLabel{}, YLabel{}, StrLabel{}, IDLabel{};
    QTimer* ClearStrengthTimer = nullptr; // 1000 ms after the first frame without touches

    // The placement in the window settings file.
    const FormPlacement& Placement() const { return FPlacement; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormPlacement FPlacement{QStringLiteral("XYForm"), true, true};
    // Position kept from closing to the next show.
    std::int32_t FRunLeft = 0;
    std::int32_t FRunTop = 0;
    bool FRunLTApply = false;
    // What the panels show now.
    XYInfoPanels FShownPanels;
    bool FPanelsShownOnce = false;
};

extern TXYDrawForm* XYDrawForm;
