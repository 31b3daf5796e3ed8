// The main window's reaction to the lines of its message list, and its data log: start, stop and the row of
// each frame.
#include "MainUnit.h"

#include "windows/LogUnit.h"

#include <QFileInfo>

void TZRC774MainForm::MessageBoxInfoItem(QObject*)
{
    SetMessagesPanelColor(0xD5FFD5);
}

void TZRC774MainForm::MessageBoxErrorItem(QObject*)
{
    SetMessagesPanelColor(0x0000FF);
    // An error line also expands a collapsed messages category, so the error is seen.
    if (MessagesCategory->collapsed())
        MessagesCategory->Expand();
}

void TZRC774MainForm::LogDataButtonClick(QObject*)
{
    // The caption holds the log's state: "Stop Log" means a log is running.
    if (LogDataButton->text() == QStringLiteral("Stop Log")) {
        Log.Stop();
        LogDataButton->setText(QStringLiteral("Start Log"));
        LogTypeCombo->setEnabled(true);
        MessageBox->KvrAddItem(QStringLiteral("Data log stopped"), TKvrItemType::aInfo);
        if (LogForm != nullptr)
            LogForm->LogStopped(); // also when the stop came from the window closing
        return;
    }
    // Starting needs the log window: it parents the file dialog and gives the column choice.
    if (LogForm == nullptr)
        return;
    QString path = dialogService().saveFileName(LogForm, QStringLiteral("Save Log File"), QString(),
                                                QStringLiteral("Text Files (*.txt)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    // The log type combo is disabled only once a log has started, so the type cannot change while
    // a log runs.
    if (!Log.Start(path, LogForm->Choice(), FMaxMultiTouches)) {
        LogTypeCombo->setEnabled(true);
        MessageBox->KvrAddItem(QStringLiteral("Unabled to start data log!"), TKvrItemType::aError);
        MessageBox->KvrAddItem(Log.Error(), TKvrItemType::aError);
        ShowMessage(DialogService::Kind::Error,
                    QStringLiteral("Unable to save log file!\nFile might be in use by another program."));
        return;
    }
    LogDataButton->setText(QStringLiteral("Stop Log"));
    MessageBox->KvrAddItem(QStringLiteral("Data log started"), TKvrItemType::aInfo);
    LogTypeCombo->setEnabled(false);
}

void TZRC774MainForm::Logstreamingdata1Click(QObject*)
{
    if (LogForm == nullptr)
        return;
    if (LogForm->isMinimized())
        LogForm->showNormal();
    else
        LogForm->show();
    LogForm->raise();
    LogForm->activateWindow();
}

void TZRC774MainForm::LogDataRow()
{
    if (!Log.FDoLog)
        return;
    // The LP event counts only when this frame's XY block was decoded.
    const LogFrameEvents events{Decoder.FProxEvent, Decoder.FTouchEvent, Decoder.FSnapEvent,
                                Decoder.Frame().XYDecoded && Decoder.FLPEvent, Decoder.FXYEvent};
    // With no log window, every due frame is sampled at a rate of 1.
    const int sampleRate = LogForm != nullptr ? LogForm->SampleRateSpin->value() : 1;
    // FrameDue decides from the log type index, the sample rate and the events whether this frame
    // gives a row.
    if (!Log.FrameDue(LogTypeCombo->currentIndex(), sampleRate, events))
        return;
    if (Log.WriteRow(Decoder, Decoder.FProxMode))
        return;
    // The row is lost: the log stops rather than go on with holes in it.
    LogDataButton->setText(QStringLiteral("Start Log"));
    LogTypeCombo->setEnabled(true);
    MessageBox->KvrAddItem(QStringLiteral("Data log stopped: ") + Log.Error(), TKvrItemType::aError);
    if (LogForm != nullptr)
        LogForm->LogStopped();
}
