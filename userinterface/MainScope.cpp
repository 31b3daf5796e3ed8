// The main window's scope and bar graph steps: the per-frame feeding and numbers, the baseline view switch
// and the buttons that show the two windows.
#include "MainUnit.h"

#include "ScopeFeed.h"
#include "StreamSetupUnit.h"
#include "devicelink/KelvraDesktop.h"
#include "windows/BarUnit.h"
#include "windows/ChannelSetupUnit.h"
#include "windows/ScopeUnit.h"

namespace {

// What the frame just decoded and the two windows' boxes give the feeding rules.
ScopeFeedInput FeedInput(const TZRC774MainForm& Main)
{
    ScopeFeedInput in;
    in.Counts = &Main.Decoder.FCurrentChs;
    in.LTAs = &Main.Decoder.FLTAChs;
    // Counts and LTAs of this frame: blocks of the layout the frame was sent with, inside the frame.
    in.CSOn = Main.Decoder.Frame().CSDecoded;
    in.LTAOn = Main.Decoder.Frame().LTADecoded;
    in.DeltaMode = Main.DeltaOnly();
    in.Txs = ChannelSetupForm->ScopeBarTxs;
    in.Rxs = ChannelSetupForm->ScopeBarRxs;
    in.ActiveChannels = ScopeForm->ActiveChannels();
    for (std::size_t k = 0; k < 10; ++k) {
        in.SlotUsed[k] = ScopeForm->SlotUsed(static_cast<int>(k));
        in.BarTicked[k] = BarForm->CHChecks[k]->isChecked();
        in.CountTicked[k] = ScopeForm->FCurChs[k]->isChecked();
        in.LTATicked[k] = ScopeForm->FLTAChs[k]->isChecked();
    }
    return in;
}

bool WindowsExist()
{
    return ScopeForm != nullptr && BarForm != nullptr && ChannelSetupForm != nullptr;
}

void ShowAndRestore(QWidget* window)
{
    window->show();
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

} // namespace

void TZRC774MainForm::FeedScopeChannels()
{
    if (!WindowsExist())
        return;
    const ScopeFeedResult result = FeedScope(FeedInput(*this));
    BarForm->SetBars(result);
    if (result.BarShown)
        BarForm->BarsShown();
    ScopeForm->Feed(result);
}

void TZRC774MainForm::UpdateBarLabels()
{
    if (!WindowsExist())
        return;
    BarForm->ShowLabels(BarLabels(FeedInput(*this)));
}

void TZRC774MainForm::StopScopeUpdateTimer()
{
    if (ScopeForm != nullptr)
        ScopeForm->UpdateTimer->stop();
}

void TZRC774MainForm::ScopeButtonClick(QObject*)
{
    if (ScopeForm != nullptr)
        ShowAndRestore(ScopeForm);
}

void TZRC774MainForm::BarButtonClick(QObject*)
{
    if (BarForm != nullptr)
        ShowAndRestore(BarForm);
}

void TZRC774MainForm::DeltaCheckClick(QObject*)
{
    const bool ticked = DeltaCheck->isChecked();
    // A bold caption shows at a glance that deltas are on.
    QFont f = DeltaCheck->font();
    f.setBold(ticked);
    DeltaCheck->setFont(f);
    if (!WindowsExist()) {
        FDeltaOnly = ticked;
        return;
    }
    if (ticked) {
        // Bar graph and scope show deltas, which may go below zero. The scope hides its LTA boxes and feeds
        // those traces no more; the points they already hold stay.
        BarForm->Series2->setBrush(BarForm->Series1->brush());
        BarForm->SetLeftAxis(-100, 1000, 50);
        ScopeForm->CurValCategory->setCaption(QStringLiteral("Deltas"));
        ScopeForm->LTACategory->hide();
        ScopeForm->SetLeftAxis(-500, 1000);
        FDeltaOnly = true;
        // Deltas need both counts and long-term averages in the stream.
        if (StreamSetupForm != nullptr) {
            if (!StreamSetupForm->CSCheck->isChecked()) {
                MessageBox->KvrAddItem(QStringLiteral("Count Samples are disabled"), TKvrItemType::aError);
                MessageBox->KvrAddItem(QStringLiteral("Unable to calculate deltas!"), TKvrItemType::aError);
            }
            if (!StreamSetupForm->LTACheck->isChecked()) {
                MessageBox->KvrAddItem(QStringLiteral("Long Term Averages are disabled"), TKvrItemType::aError);
                MessageBox->KvrAddItem(QStringLiteral("Unable to calculate deltas!"), TKvrItemType::aError);
            }
        }
    } else {
        // Back to counts and long-term averages.
        BarForm->Series2->setBrush(ColorFromBGR(0x804000));
        BarForm->SetLeftAxis(0, 2000, 100);
        ScopeForm->CurValCategory->setCaption(QStringLiteral("Count"));
        ScopeForm->LTACategory->show();
        ScopeForm->SetLeftAxis(0, 2000);
        // Only a zoom is undone and the time axis put back: the traces keep their points.
        ScopeForm->ResetScopeButtonClick(this);
        FDeltaOnly = false;
    }
    ScopeForm->CH0CurCheckClick(this);
    ScopeForm->CheckGategoryPanelSize();
}
