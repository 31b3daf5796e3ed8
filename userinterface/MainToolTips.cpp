// The main window's balloon tooltips: its eighteen items and the texts that follow the window's state.
#include "MainUnit.h"

#include "ToolTipManager.h"

namespace {

// A fixed tooltip's title and description, as UTF-8 literals.
struct TipText {
    const char* title;
    const char* text;
};

// Items 3 to 17; items 1 and 2 depend on the streaming state and item 0 on the dongle.
const TipText kFixedTips[] = {
    {"Open Scope (F3)", "Open the scope window"},
    {"Streaming Setup", "Setup the data that is streamed to the application"},
    {"Deltas Only", "ABS(LTA - Count)"},
    {"Open Channel Setup", "Select active trackpad channels, additional sensors and enable/disable channels"},
    {"Open XY Draw (F5)", "Display XY positions"},
    {"Start Data Log", "Log the raw USB data to a file"},
    {"Apply Settings", "Apply device setup from the selected file"},
    {"Save Settings", "Save device setup to a file"},
    {"Load Settings", "Load settings from the selected file after start up"},
    {"Open Bar Graph (F4)", "Open the bar graph window"},
    {"Load Default Setup", "Load/reset settings to chip defaults on start-up"},
    {"12 Key Demo", "Open the 12 Key Demo window (specific hardware required for this demo to work properly)"},
    {"Wheel Demo", "Open the Wheel Demo window (ZRC774EV49 wheel hardware required for this demo to work properly)"},
    {"Trackpad Demo", "Open the Trackpad Demo window (ZRC774EV49 Trackpad hardware required for this demo to work properly)"},
    {"Mouse Control", "Control your PC mouse with your connected ZRC7XX Trackpad"},
};

// The controls of the eighteen items, by index.
const char* const kTipControls[] = {
    "DevListBox", "StartButton", "PauseButton", "ScopeButton", "StreamSetupButton", "DeltaCheck",
    "ChannelSetupButton", "XYDrawButton", "LogDataButton", "LoadSettingsButton", "SaveSettingsButton",
    "LoadSettingsCheck", "BarButton", "ReadOnStartCheck", "Demo12KeyButton", "WheelButton", "TrackpadButton",
    "MouseCtrlButton",
};

} // namespace

// Items are added one per name, in kTipControls order. An item's index is therefore the index of
// its control name, and three more than the index of its kFixedTips entry.
void TZRC774MainForm::SetupToolTips()
{
    ToolTipManager1 = new TToolTipManager(this);
    ToolTipManager1->SetCenterTip(true);
    ToolTipManager1->SetHidePause(20000);
    ToolTipManager1->SetReshowPause(200);
    // The texts are filled in before each show, so they follow the streaming and pause state at
    // that moment.
    ToolTipManager1->OnBeforeShow = [this](QObject* Sender, TToolTipItem* ToolTip) {
        ToolTipManager1BeforeShow(Sender, ToolTip);
    };
    // A control the layout does not hold leaves its item without a control.
    for (const char* name : kTipControls) {
        TToolTipItem* item = ToolTipManager1->ToolTips().Add();
        item->IconType = TToolTipIcon::ttiInformation;
        item->SetControl(findChild<QWidget*>(QLatin1String(name)));
    }
    // Loaded is called once all eighteen items exist.
    ToolTipManager1->Loaded();
}

// Does nothing until SetupToolTips has created the manager.
void TZRC774MainForm::RebuildToolTips()
{
    if (ToolTipManager1 != nullptr)
        ToolTipManager1->RebuildToolTips();
}

void TZRC774MainForm::ToolTipManager1BeforeShow(QObject*, TToolTipItem* ToolTip)
{
    const TToolTipItems& items = ToolTipManager1->ToolTips();
    // The item is found by pointer comparison. An item the manager does not list keeps its old
    // title and description.
    int index = -1;
    for (int i = 0; i < items.Count(); ++i)
        if (items.GetItem(i) == ToolTip)
            index = i;
    if (index < 0)
        return;
    QString title;
    QString text;
    // The dongle item shows even with help hints off. Its title is the first device entry,
    // trimmed, and its text is FInfoStr; with no device both are empty.
    if (index == 0) {
        if (DevListBox->Count() > 0) {
            title = DevListBox->Items().first().trimmed();
            text = FInfoStr;
        }
    } else if (Showhelphints1->isChecked()) {
        if (index == 1) {
            title = FIsStreaming ? QStringLiteral("Stop Streaming (F1)") : QStringLiteral("Start Streaming (F1)");
            text = FIsStreaming ? QStringLiteral("Stop device streaming and power off")
                                : QStringLiteral("Start streaming the connected ZRC7XX");
        } else if (index == 2) {
            // The pause item follows the button's caption rather than FIsPaused, so it reads
            // "Resume" exactly when the button does.
            const bool pause = PauseButton->text() == QStringLiteral("Pause");
            title = pause ? QStringLiteral("Pause Streaming (F2)") : QStringLiteral("Resume Streaming (F2)");
            text = pause ? QStringLiteral("Pause device data streaming (power remains on)")
                         : QStringLiteral("Resume device data streaming");
        } else {
            // For example, index 9, LoadSettingsButton, takes kFixedTips[6], "Apply Settings".
            const TipText& tip = kFixedTips[index - 3];
            title = QString::fromUtf8(tip.title);
            text = QString::fromUtf8(tip.text);
        }
    }
    ToolTip->Title = title;
    ToolTip->Description = text;
}
