// The bar graph window: ten chosen channels as count and long-term-average bars.
#pragma once

#include "WindowPlacement.h"
#include "ui_BarUnit.h"

#include <QWidget>

// One instance, BarForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. GUI thread only.
class TBarForm : public QWidget, public Ui::TBarForm {
    Q_OBJECT
public:
    TBarForm();
    ~TBarForm() override;

    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // The placement in the window settings file.
    const FormPlacement& Placement() const { return FPlacement; }

protected:
    void changeEvent(QEvent* event) override;

private:
    FormPlacement FPlacement{QStringLiteral("BarForm"), true, true};
};

extern TBarForm* BarForm;
