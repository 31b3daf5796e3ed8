// The one way the program asks the user something modally: message boxes, file and colour dialogs, and
// windows shown modally. Tests put in a recording service, so nothing ever blocks them.
#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QDialog;
class QWidget;

class DialogService {
public:
    enum class Kind { Information, Warning, Error, Confirmation };
    // Buttons of a message box; a box shows one or more of them and answers the one pressed.
    enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };

    virtual ~DialogService() = default;

    // A modal message box; returns the button pressed (Cancel when the box was closed otherwise).
    virtual Button messageBox(QWidget* parent, Kind kind, const QString& title, const QString& text, int buttons) = 0;
    // A file to open or to save; empty when the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    // A colour, or nothing when the user cancelled.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    // Shows one of the program's windows modally and returns its result (QDialog::Accepted or Rejected).
    virtual int showModal(QDialog* window) = 0;
};

// The service in use: the desktop's dialogs unless one was set. Used on the GUI thread only.
DialogService& dialogService();
// Puts a service in place; null returns to the desktop's dialogs. The caller keeps it alive while set.
void setDialogService(DialogService* service);

// Makes a window that has no taskbar button of its own belong to the main window at the desktop level
// (kept above it, no taskbar entry), without making it a child object of the main window.
void setWindowOwner(QWidget* window, QWidget* owner);
