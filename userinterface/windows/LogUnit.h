// The data log set-up window: what is logged, and the start and stop of a log.
#pragma once

#include "ui_LogUnit.h"

#include <QWidget>

// One instance, LogForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. GUI thread only.
class TLogForm : public QWidget, public Ui::TLogForm {
    Q_OBJECT
public:
    TLogForm();
    ~TLogForm() override;

    void FormCreate(QObject* Sender);
};

extern TLogForm* LogForm;
