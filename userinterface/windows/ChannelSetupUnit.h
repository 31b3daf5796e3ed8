// The channel set-up window: total and trackpad areas, disabled channels, scope channels and compensation values on the channel grid.
#pragma once

#include "WindowPlacement.h"
#include "ui_ChannelSetupUnit.h"

#include <QWidget>

#include <array>

// One instance, ChannelSetupForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. GUI thread only.
class TChannelSetupForm : public QWidget, public Ui::TChannelSetupForm {
    Q_OBJECT
public:
    TChannelSetupForm();
    ~TChannelSetupForm() override;

    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // ---- Scope and bar graph channels ----
    template <typename T> using Grid = std::array<std::array<T, 10>, 15>; // [Tx][Rx]
    Grid<bool> GridSelect{};
    Grid<bool> GridDisabled{};
    Grid<bool> ScopeBarSelection{};
    // Tx and Rx of scope and bar slot k.
    std::array<int, 10> ScopeBarTxs{};
    std::array<int, 10> ScopeBarRxs{};
    // Gives the enabled scope channels, in row-major order, the slots 0..9 with their captions and ticked
    // boxes in the scope and bar graph windows (UseSelected: the grid's selection becomes the scope
    // selection first); the slots left over lose their boxes, and their traces and bars.
    void UpdateScopeBarChannels(bool UseSelected);

    // The placement in the window settings file.
    const FormPlacement& Placement() const { return FPlacement; }

protected:
    void changeEvent(QEvent* event) override;

private:
    FormPlacement FPlacement{QStringLiteral("ChannelForm"), false, true};
    int ScopeBarCounter = 0; // slots in use
};

extern TChannelSetupForm* ChannelSetupForm;
