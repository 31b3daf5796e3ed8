// The desktop's dialogs behind the dialog service.
#include "platform/DialogService.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

namespace {

// Implements every call with Qt's own modal dialogs; each call blocks in a nested event loop until
// the user answers.
class DesktopDialogService : public DialogService {
public:
    Button messageBox(QWidget* parent, Kind kind, const QString& title, const QString& text, int buttons) override
    {
        // Turns the service's bit flags into Qt's button set one by one, so bits other than Ok,
        // Cancel, Yes and No are ignored.
        QMessageBox::StandardButtons standard;
        if (buttons & Ok)
            standard |= QMessageBox::Ok;
        if (buttons & Cancel)
            standard |= QMessageBox::Cancel;
        if (buttons & Yes)
            standard |= QMessageBox::Yes;
        if (buttons & No)
            standard |= QMessageBox::No;
        // A call with no known button still gets an Ok button, so the box can always be dismissed.
        if (standard == QMessageBox::NoButton)
            standard = QMessageBox::Ok;
        QMessageBox::Icon icon = QMessageBox::Information;
        switch (kind) {
        case Kind::Information: icon = QMessageBox::Information; break;
        case Kind::Warning: icon = QMessageBox::Warning; break;
        case Kind::Error: icon = QMessageBox::Critical; break;
        case Kind::Confirmation: icon = QMessageBox::Question; break;
        }
        QMessageBox box(icon, title, text, standard, parent);
        // exec() answers the standard button pressed; any result other than Ok, Yes or No is
        // reported as Cancel.
        switch (box.exec()) {
        case QMessageBox::Ok: return Ok;
        case QMessageBox::Yes: return Yes;
        case QMessageBox::No: return No;
        default: return Cancel;
        }
    }

    QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, folder, filter);
    }

    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override
    {
        // QColorDialog returns an invalid colour when the user cancels, which becomes nothing
        // here.
        const QColor color = QColorDialog::getColor(initial, parent);
        if (!color.isValid())
            return std::nullopt;
        return color;
    }

    int showModal(QDialog* window) override
    {
        return window->exec();
    }
};

DesktopDialogService& desktopService()
{
    // Created on first use and kept for the rest of the program.
    static DesktopDialogService service;
    return service;
}

// Null means the desktop's dialogs are used; changed only through setDialogService.
DialogService* currentService = nullptr;

} // namespace

DialogService& dialogService()
{
    return currentService != nullptr ? *currentService : desktopService();
}

void setDialogService(DialogService* service)
{
    currentService = service;
}

void setWindowOwner(QWidget* window, QWidget* owner)
{
    if (window == nullptr || owner == nullptr)
        return;
    // winId() creates the native windows, so windowHandle() is no longer null for widgets that
    // have not been shown yet.
    window->winId();
    owner->winId();
    if (window->windowHandle() != nullptr)
        window->windowHandle()->setTransientParent(owner->windowHandle());
}
