// The about box: logo, program name and version, and the maker's web address.
#pragma once

#include "ui_AboutDialogUnit.h"

#include <QDialog>

// One instance, AboutDialog, from start-up to exit; shown and hidden, never recreated. The main window fills
// its information and site labels at each of its activations.
// A parentless dialog that belongs to the main window on the desktop (no taskbar button of its own). GUI thread only.
class TAboutDialog : public QDialog, public Ui::TAboutDialog {
    Q_OBJECT
public:
    TAboutDialog();
    ~TAboutDialog() override;

    void FormCreate(QObject* Sender);
    void Image1Click(QObject* Sender);
    void SiteLabelClick(QObject* Sender);
    void SiteLabelMouseEnter(QObject* Sender);
    void SiteLabelMouseLeave(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenSite();
};

extern TAboutDialog* AboutDialog;
