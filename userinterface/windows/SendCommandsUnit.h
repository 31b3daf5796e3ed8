// The command trace window: lists every report sent to the dongle while it is open.
#pragma once

#include "WindowPlacement.h"
#include "ui_SendCommandsUnit.h"

#include <QDialog>
#include <QString>

#include <cstddef>
#include <cstdint>

// The trace line of a report as written: its first 37 bytes (report ID, message ID, command, length and 33
// parameter bytes), each as two upper-case hex digits and a blank. Bytes past size count as 0.
QString SendCommandTraceLine(const std::uint8_t* report, std::size_t size);

// One instance, SendCommands, from start-up to exit; shown and hidden, never recreated. The main window
// feeds it through SendCommandsEcho while it is open; closing it stops the feed.
// A parentless dialog that belongs to the main window on the desktop (no taskbar button of its own). GUI thread only.
class TSendCommands : public QDialog, public Ui::TSendCommands {
    Q_OBJECT
public:
    TSendCommands();
    ~TSendCommands() override;

    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormResize(QObject* Sender);
    void Button1Click(QObject* Sender); // Save To File
    void Button2Click(QObject* Sender); // Clear
    void OKBtnClick(QObject* Sender);

    // Appends a line and selects it, which brings it into view.
    void AddLine(const QString& Line);

    // The placement in the window settings file.
    const FormPlacement& Placement() const { return FPlacement; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    FormPlacement FPlacement{QStringLiteral("SendComForm"), true, false};
    std::int32_t FRunLeft = 0;
    std::int32_t FRunTop = 0;
    bool FRunLTApply = false;
};

extern TSendCommands* SendCommands;
