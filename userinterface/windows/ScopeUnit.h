// The scope window: plots the counts and long-term averages of up to ten channels over time.
#pragma once

#include "WindowPlacement.h"
#include "ui_ScopeUnit.h"

#include <QWidget>

// One instance, ScopeForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. GUI thread only.
class TScopeForm : public QWidget, public Ui::TScopeForm {
    Q_OBJECT
public:
    TScopeForm();
    ~TScopeForm() override;

    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // The placement in the window settings file.
    const FormPlacement& Placement() const { return FPlacement; }

protected:
    void changeEvent(QEvent* event) override;

private:
    FormPlacement FPlacement{QStringLiteral("ScopeForm"), true, true};
};

extern TScopeForm* ScopeForm;
