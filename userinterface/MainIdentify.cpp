// Chip identification: the version block read over I2C, the model it names, and what the model fixes in the
// main window and in the channel set-up and XY drawing windows.
#include "MainUnit.h"

#include "ChipModels.h"
#include "FlagGuard.h"
#include "devicelink/KelvraDesktop.h"
#include "windows/ChannelSetupUnit.h"
#include "windows/XYDrawUnit.h"

#include <memory>

namespace {

void SetLabelColor(QLabel* label, std::uint32_t bgr)
{
    const QColor color = ColorFromBGR(bgr);
    if (label->palette().color(QPalette::WindowText) == color)
        return;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

void Clear(QCheckBox* box)
{
    if (box != nullptr)
        box->setChecked(false);
}

} // namespace

bool TZRC774MainForm::IdentifyDevice(bool ShowOnly)
{
    // A version read only lists the version; the captions stay as the last start set them.
    if (!ShowOnly) {
        ClickENCheckBox->setText(QStringLiteral("Snap / Click Enable"));
        SnapLabel->setText(QStringLiteral("SNAP (Click)"));
        SetLabelColor(SnapLabel, 0x00C600);
    }

    // The chip's ten version bytes; without them the start ends here.
    auto buffer = std::make_unique<TKvrByteArray>();
    const std::uint16_t result = KelvraHidTool1->I2CRead(std::uint8_t{0}, 10, *buffer);
    if (result != 0) {
        AddError(result);
        StopAndPowerOff();
        ShowMessage(DialogService::Kind::Warning, QStringLiteral("Unable to start device streaming!"));
        return false;
    }
    std::array<std::uint8_t, 10> b{};
    std::copy_n(buffer->begin(), b.size(), b.begin());

    // Firmware that answers 0x28 first is too old for this program.
    if (b[0] == 0x28) {
        MessageBox->KvrAddItem(QString::fromStdString(VersionLine(b)), TKvrItemType::aInfo);
        MessageBox->KvrAddItem(QStringLiteral("ZRC774"), TKvrItemType::aInfo);
        ShowMessage(DialogService::Kind::Warning,
                    QStringLiteral("This version of the firmware is too old and not supported by this program "
                                   "anymore.\n\nPlease contact Kelvra for the latest version."));
        return false;
    }

    // A model this program does not know ends here; an unknown project of a known model goes on.
    const std::uint16_t project = static_cast<std::uint16_t>(b[2] * 256 + b[3]);
    const int version = b[4];
    const std::optional<ChipModelMatch> match = FindChipModel(b[1], project);
    if (!match) {
        MessageBox->KvrAddItem(QStringLiteral("Unsupported ZRC7XX version!"), TKvrItemType::aError);
        return false;
    }
    const ChipModelRow& row = *match->Row;
    const QString model = QString::fromLatin1(row.Name);
    MessageBox->KvrAddItem(QString::fromStdString(VersionLine(b)), TKvrItemType::aInfo);
    MessageBox->KvrAddItem(model, TKvrItemType::aInfo);
    if (ShowOnly)
        return true;
    FProductNum = static_cast<std::uint16_t>(b[0] * 256 + b[1]);
    FProjectNum = project;
    FVersionNum = static_cast<std::uint16_t>(version);

    // An unknown project is warned about first, then takes its model's project-0 values.
    if (!match->KnownProject)
        ShowMessage(DialogService::Kind::Warning, QStringLiteral("This is an unknown project version of the ") +
                                                      model + QStringLiteral(".  Some functions might not work propperly."));
    // On the ZRC774's project 7 the snap box and label stand for re-ATI and its error.
    if (match->KnownProject && row.Model == TChipModel::ZRC774 && row.Project == 7) {
        ClickENCheckBox->setText(QStringLiteral("Re-ATI"));
        SnapLabel->setText(QStringLiteral("ATI Error"));
        SetLabelColor(SnapLabel, 0x0000FF);
    }
    FMaxTxs = row.MaxTxs;
    FMaxRxs = row.MaxRxs;
    FDefTxSel = row.DefTxs;
    FDefRxSel = row.DefRxs;
    FMaxMultiTouches = row.MaxMultiTouches;

    // Unticking a ticked box runs its handler as a user's click would.
    const ChipModelOptions options = OptionsForModel(row.Model, project, version);
    if (ChannelSetupForm != nullptr) {
        TChannelSetupForm& channels = *ChannelSetupForm;
        Clear(channels.SwopTxCheck);
        channels.SwopTxCheck->setVisible(options.SwopTxVisible);
        Clear(channels.SumTrackpadCheck);
        channels.SumTrackpadCheck->setEnabled(options.SumTrackpadEnabled);
        channels.PMRxGroupRadioGroup->setVisible(options.PMRxGroupVisible);
        if (options.TwoTrackpadVisible) {
            Clear(channels.TwoTrackpadCheck);
            channels.TwoTrackpadCheck->setVisible(*options.TwoTrackpadVisible);
        }
        if (row.Model == TChipModel::ZRC728) {
            // Filled by code: its change handler sends nothing.
            const FlagGuard loading(FLoadingSettings);
            channels.PMTxEnableEdit->setText(QStringLiteral("01FF"));
        }
    }
    Clear(SingleXYCheck);
    SingleXYCheck->setEnabled(options.SingleXYEnabled);
    if (row.Model == TChipModel::ZRC728)
        Registers.PMSetup0 = 0;

    const bool otherModel = (FIC774 && row.Model != TChipModel::ZRC774) || (FIC738 && row.Model != TChipModel::ZRC738) ||
                            (FIC787 && row.Model != TChipModel::ZRC787) || (FIC728 && row.Model != TChipModel::ZRC728);
    if (otherModel && XYDrawForm != nullptr) {
        Clear(XYDrawForm->FlipXCheckBox);
        Clear(XYDrawForm->FlipYCheckBox);
        Clear(XYDrawForm->SwopXYCheckBox);
        Clear(XYDrawForm->StrengthCheck);
    }
    FIC774 = row.Model == TChipModel::ZRC774;
    FIC738 = row.Model == TChipModel::ZRC738;
    FIC787 = row.Model == TChipModel::ZRC787;
    FIC728 = row.Model == TChipModel::ZRC728;

    if (match->KnownProject) {
        switch (CheckVersion(row, version)) {
        case VersionCheck::Older:
            ShowMessage(DialogService::Kind::Warning, QStringLiteral("The connected ") + model +
                                                          QStringLiteral(" firmware version is older than required for this "
                                                                         "application.  Some functions might not work propperly."));
            break;
        case VersionCheck::Newer:
            ShowMessage(DialogService::Kind::Warning,
                        QStringLiteral("The connected ") + model +
                            QStringLiteral(" has newer firmware than supported by this application.  Some functions might "
                                           "not work propperly, please check for updates at ") +
                            MakerSite() + QStringLiteral("."));
            break;
        case VersionCheck::Expected:
            break;
        }
    }
    return true;
}
