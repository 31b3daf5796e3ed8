// The data log set-up window: what is logged, and the start and stop of a log.
#pragma once

#include "DataLog.h"
#include "ui_LogUnit.h"

#include <QWidget>

#include <array>

class QCheckBox;

// One instance, LogForm, from start-up to exit; shown and hidden, never recreated. The log itself, with the
// row state the design gives this window, is the main window's (ZRC774MainForm->Log).
// A parentless top-level window with a taskbar button of its own. GUI thread only.
class TLogForm : public QWidget, public Ui::TLogForm {
    Q_OBJECT
public:
    TLogForm();
    ~TLogForm() override;

    void FormCreate(QObject* Sender);
    void LogDataButtonClick(QObject* Sender);
    void TxCheckClick(int Tx);
    void RxCheckClick(int Rx);
    void AllCheckClick(QObject* Sender);
    void Button1Click(QObject* Sender);
    void EventCheckClick(QObject* Sender);
    void CheckTxRow(int Tx);
    void UncheckTxRow(int Tx);
    void CheckRxColumn(int Rx);
    void UncheckRxColumn(int Rx);
    void EnableLogControls();
    void DisableLogControls();
    // The window's idle state after a log stopped elsewhere (a failed row, the main window closing).
    void LogStopped();

    // The ticked columns, as a log takes them.
    LogChoice Choice() const;

    std::array<std::array<QCheckBox*, 10>, 15> MatrixChecks{}; // [Tx][Rx]
    std::array<QCheckBox*, 150> ChChecks{};                    // [Tx * 10 + Rx]
    std::array<QCheckBox*, 15> TxChecks{};
    std::array<QCheckBox*, 10> RxChecks{};
    QCheckBox* AllCheck = nullptr;

private:
    void SetLogControlsEnabled(bool Enabled);
    void MakeChannelMatrix();
};

extern TLogForm* LogForm;
