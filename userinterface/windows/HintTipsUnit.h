// The hints window: pages through the usage tips.
#pragma once

#include "ui_HintTipsUnit.h"

#include <QDialog>

#include <cstdint>

// One instance, HintTipsForm, from start-up to exit; shown and hidden, never recreated. Its page survives
// between showings; the start-up choice lives in the main window's ShowTips.
// A parentless dialog that belongs to the main window on the desktop (no taskbar button of its own). GUI thread only.
class THintTipsForm : public QDialog, public Ui::THintTipsForm {
    Q_OBJECT
public:
    static constexpr int PageCount = 7;

    THintTipsForm();
    ~THintTipsForm() override;

    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void NextButtonClick(QObject* Sender);
    void PreviousButtonClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void CheckBox1Click(QObject* Sender);

    int HintIndex() const { return FHintIndex; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void ShowHintPage();
    // Sizes the tip boxes and the check box for the longest texts they show.
    void FitToTips();
    std::int32_t FHintIndex = 1;
};

extern THintTipsForm* HintTipsForm;
