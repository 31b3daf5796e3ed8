// The XY drawing window: the touches and hover points the chip reports.
#pragma once

#include "WindowPlacement.h"
#include "ui_XYDrawUnit.h"

#include <QWidget>

// One instance, XYDrawForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. GUI thread only.
class TXYDrawForm : public QWidget, public Ui::TXYDrawForm {
    Q_OBJECT
public:
    TXYDrawForm();
    ~TXYDrawForm() override;

    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // The placement in the window settings file.
    const FormPlacement& Placement() const { return FPlacement; }

protected:
    void changeEvent(QEvent* event) override;

private:
    FormPlacement FPlacement{QStringLiteral("XYForm"), true, true};
};

extern TXYDrawForm* XYDrawForm;
