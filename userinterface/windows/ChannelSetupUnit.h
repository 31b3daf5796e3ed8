// The channel set-up window: total and trackpad areas, disabled channels, scope channels and compensation values on the channel grid.
#pragma once

#include "WindowPlacement.h"
#include "ui_ChannelSetupUnit.h"

#include <QWidget>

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

    // The placement in the window settings file.
    const FormPlacement& Placement() const { return FPlacement; }

protected:
    void changeEvent(QEvent* event) override;

private:
    FormPlacement FPlacement{QStringLiteral("ChannelForm"), false, true};
};

extern TChannelSetupForm* ChannelSetupForm;
