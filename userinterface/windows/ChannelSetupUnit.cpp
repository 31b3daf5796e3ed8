// The channel set-up window: creation, placement in the window settings file.
#include "windows/ChannelSetupUnit.h"

#include "windows/BarUnit.h"
#include "windows/ScopeUnit.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>

TChannelSetupForm* ChannelSetupForm = nullptr;

TChannelSetupForm::TChannelSetupForm()
    : QWidget(nullptr)
{
    setupUi(this);
    CentreOnScreen(this);
}

TChannelSetupForm::~TChannelSetupForm()
{
    FormDestroy(this);
}

void TChannelSetupForm::FormCreate(QObject*)
{
    // 2., 3. The first ten channels (Tx0, Rx0 to Rx9) are the scope and bar channels.
    for (auto& row : GridSelect)
        row.fill(false);
    ScopeBarCounter = 0;
    for (std::size_t k = 0; k < 10; ++k) {
        ScopeBarSelection[0][k] = true;
        GridSelect[0][k] = true;
        ScopeBarTxs[k] = 0;
        ScopeBarRxs[k] = static_cast<int>(k);
    }
    // 5.
    UpdateScopeBarChannels(true);
    for (auto& row : GridSelect)
        row.fill(false);
}

void TChannelSetupForm::UpdateScopeBarChannels(bool UseSelected)
{
    const auto setText = [](auto* control, const QString& text) {
        if (control->text() != text)
            control->setText(text);
    };
    int count = 0;
    for (int t = 0; t < 15; ++t) {
        for (int r = 0; r < 10; ++r) {
            const auto ti = static_cast<std::size_t>(t);
            const auto ri = static_cast<std::size_t>(r);
            if (UseSelected)
                ScopeBarSelection[ti][ri] = GridSelect[ti][ri];
            if (!ScopeBarSelection[ti][ri])
                continue;
            if (GridDisabled[ti][ri]) {
                ScopeBarSelection[ti][ri] = false;
                continue;
            }
            if (count >= 10)
                continue; // more than ten keep their mark but get no slot
            const auto k = static_cast<std::size_t>(count);
            if (ScopeForm != nullptr) {
                ScopeForm->FCurChs[k]->setEnabled(true);
                ScopeForm->FCurChs[k]->setChecked(true);
                const QString caption = QStringLiteral("Tx%1Rx%2").arg(t).arg(r);
                setText(ScopeForm->FCurChs[k], caption);
                setText(ScopeForm->FLTAChs[k], caption);
            }
            if (BarForm != nullptr) {
                BarForm->CHChecks[k]->setEnabled(true);
                BarForm->CHChecks[k]->setChecked(true);
                setText(BarForm->CHLabel[k], QStringLiteral("Tx%1 Rx%2").arg(t).arg(r));
            }
            ScopeBarTxs[k] = t;
            ScopeBarRxs[k] = r;
            ++count;
        }
    }
    ScopeBarCounter = count;
    for (int k = 0; k < 10; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (k >= count) {
            if (ScopeForm != nullptr) {
                ScopeForm->FCurChs[i]->setEnabled(false);
                ScopeForm->FCurChs[i]->setChecked(false);
            }
            if (BarForm != nullptr) {
                BarForm->CHChecks[i]->setEnabled(false);
                BarForm->CHChecks[i]->setChecked(false);
            }
        }
        if (ScopeForm != nullptr)
            ScopeForm->SetSlotUsed(k, k < count);
    }
}

void TChannelSetupForm::FormActivate(QObject*)
{
    FPlacement.Activate(this);
}

void TChannelSetupForm::FormDestroy(QObject*)
{
    FPlacement.Destroy(this);
}

void TChannelSetupForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}
