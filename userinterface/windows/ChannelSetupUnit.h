// The channel set-up window: total and trackpad areas, disabled channels, scope channels and compensation values on the channel grid.
#pragma once

#include "ChannelGridModel.h"
#include "WindowPlacement.h"
#include "ui_ChannelSetupUnit.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;

// One instance, ChannelSetupForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. The grid's arrays and rules are its
// ChannelGridModel base; the chip is written through the main window's channel-area operations, and the
// grid is put back as it was when the chip refuses a change. GUI thread only.
class TChannelSetupForm : public QWidget, public Ui::TChannelSetupForm, public ChannelGridModel {
    Q_OBJECT
public:
    TChannelSetupForm();
    ~TChannelSetupForm() override;

    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormDeactivate(QObject* Sender);
    void FormClick(QObject* Sender);
    void FormClose(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // The area and channel buttons.
    void TotalTxRxButtonClick(QObject* Sender);
    void TrackPadAreaButtonClick(QObject* Sender);
    void ScopeBarButtonClick(QObject* Sender);
    void DisableChannelsButton(QObject* Sender);
    void EnableChannelsButtonClick(QObject* Sender);
    void ResetButtonClick(QObject* Sender);

    // The grid control's mouse and keys, in cell coordinates (X Rx column, Y Tx row).
    void ChannelGridMouseDown(QPoint Cell, bool Ctrl);
    void ChannelGridMouseMove(QPoint Cell, bool LeftHeld, bool Ctrl);
    void ChannelGridMouseLeave();
    void ChannelGridMouseUp(QPoint Cell, bool Ctrl);
    void ChannelGridKeyPress(QChar Key);
    void ChannelGridKeyUp(int Key);

    // At every start of streaming: the model's default area; nothing is sent.
    void StartupSetup();
    // The scope and bar graph windows' ten slots from the enabled scope channels (UseSelected: the grid's
    // selection becomes the scope selection first).
    void UpdateScopeBarChannels(bool UseSelected);
    // Header colours of the channels outside the totals; with Notify the warning about trailing disabled
    // columns and rows.
    void CheckDisabledChs(bool Notify);

    // Options and compensation.
    void PMChargingTypeRadioGroupClick(QObject* Sender);
    void PMRxGroupRadioGroupClick(QObject* Sender);
    void PMRxSelectComboBoxChange(QObject* Sender);
    void PMTxEnableEditChange(QObject* Sender);
    void SumTrackpadCheckClick(QObject* Sender);
    void SwopTxCheckClick(QObject* Sender);
    void TwoTrackpadCheckClick(QObject* Sender);
    void ReadCompButtonClick(QObject* Sender);
    void WriteCompButtonClick(QObject* Sender);
    void ShowCompCheckClick(QObject* Sender);
    void ReadPMCompButtonClick(QObject* Sender);
    void WritePMCompButtonClick(QObject* Sender);

    // The trackpad size kept while two-trackpad mode is on.
    int RemTx = 0;
    int RemRx = 0;

    // The placement in the window settings file.
    const FormPlacement& Placement() const { return FPlacement; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The chip's limits, defaults, totals and model flags from the main window, for the rules.
    void SyncChip();
    void Repaint();
    // The four buttons an area mode disables; with the scope button when Scope.
    void SetChannelButtonsEnabled(bool Enabled, bool Scope);
    void SetAreaButtonsEnabled(bool Enabled);
    // Enters or leaves the total-area (Total) or trackpad-area selection.
    void AreaButtonClick(bool Total);
    // Disables or enables the selected channels on the chip; puts the grid back when the chip refuses.
    void ChangeChannels(void (ChannelGridModel::*Change)());
    void ConnectControls();
    void MakeHeaders();
    void PaintLegend();

    FormPlacement FPlacement{QStringLiteral("ChannelForm"), false, true};
    ClosedPosition FRunPosition; // FRunLeft, FRunTop, FRunLTApply
    std::array<QFrame*, 10> RxShapes{};
    std::array<QFrame*, 15> TxShapes{};
    std::array<QLabel*, 10> RxLabels{};
    std::array<QLabel*, 15> TxLabels{};
    // Header state as last painted: -1 not yet, 0 inside the totals, 1 outside.
    std::array<int, 10> FRxHeaderOutside{};
    std::array<int, 15> FTxHeaderOutside{};
    bool FShowingWarning = false; // a box of this window shows: losing the focus to it warns of nothing
};

extern TChannelSetupForm* ChannelSetupForm;
