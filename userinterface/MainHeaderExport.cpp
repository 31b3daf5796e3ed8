// The main window's "Export H File": the chip's settings as a C header for a product's firmware.
#include "MainUnit.h"

#include "HeaderExport.h"

#include <QFileInfo>
#include <QSaveFile>

void TZRC774MainForm::ExportHClick(QObject*)
{
    const QString failed = QStringLiteral("Error while trying to export H file!");
    // The menu item may still be enabled after a pause or a power-off; the header must describe a powered
    // chip, whose active channels can be computed.
    if (!CanSendCommand()) {
        MessageBox->KvrAddItem(failed, TKvrItemType::aError);
        return;
    }
    QString path = dialogService().saveFileName(this, QStringLiteral("Save As"), QStringLiteral("ZRC7XX_Init.h"),
                                                QStringLiteral("h Files (*.h)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".h");
    if (!CalcActiveChannels()) {
        MessageBox->KvrAddItem(failed, TKvrItemType::aError);
        return;
    }

    HeaderExportValues v;
    v.ProductNumber = FProductNum;
    v.ProjectNumber = FProjectNum;
    v.VersionNumber = FVersionNum;
    v.ProxThreshold = ProxThresholdLabeledEdit->text();
    v.TouchMultiplier = TouchThresholdMultEdit->text();
    v.TouchShifter = TouchThresholdShifterEdit->text();
    v.PMProxThreshold = PMProxThresholdLabeledEdit->text();
    v.SnapThreshold = ClickThresholdEdit->text();
    v.ProxThreshold2 = NTPProxThresholdLabeledEdit->text();
    v.TouchMultiplier2 = NTPTouchThresholdMultEdit->text();
    v.TouchShifter2 = NTPTouchThresholdShifterEdit->text();
    v.ATITarget = TargetTrackPadEdit->text();
    v.ATIC = CSSizeEdit->text();
    v.ATITarget2 = TargetNTPEdit->text();
    v.ATIC2 = NTPCSSizeEdit->text();
    v.TouchDamping = XYBetaEdit->text();
    v.HoverDamping = HoverBetaEdit->text();
    v.PMCountDamping = PMCSBetaEdit->text();
    v.LPPMCountDamping = PMLPCSBetaEdit->text();
    v.NMCountDamping = BetashifterEdit->text();
    v.ReseedTime = FilterHaltValueLabeledEdit->text();
    v.CommsTimeout = TimeoutLengthLabeledEdit->text();
    v.ModeTime = ModeTimeLabeledEdit->text();
    v.LPTime = LPSleepTimeComboBox->currentIndex() + 1;
    v.SleepTime = SleepTimeCombo->currentIndex() + 1;
    v.TotalRxs = FTotalRxs;
    v.TotalTxs = FTotalTxs;
    v.TrackRxs = FTrackRxs;
    v.TrackTxs = FTrackTxs;
    v.PMATITarget = TargetPMEdit->text();
    v.PMATIC = PMCsSizeEdit->text();

    // Written whole or not at all: a failed write leaves any earlier file as it was.
    const QByteArray bytes = FormatHeaderFile(v, Registers);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        MessageBox->KvrAddItem(failed, TKvrItemType::aError);
        MessageBox->KvrAddItem(QStringLiteral("\"%1\": %2").arg(path, file.errorString()), TKvrItemType::aError);
        return;
    }
    MessageBox->KvrAddItem(QStringLiteral("H file exported successfully"), TKvrItemType::aInfo);
}
