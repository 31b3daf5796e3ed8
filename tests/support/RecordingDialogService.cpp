// The recording dialog service of the window tests.
#include "support/RecordingDialogService.h"

#include <QDialog>

namespace {
// The service this class last installed. Each constructor saves it and each destructor puts it
// back, so nested instances unwind in reverse order of construction.
DialogService* installed = nullptr;
} // namespace

// Keeps the service installed before this one (null for the first instance) so the destructor can
// hand control back to it.
RecordingDialogService::RecordingDialogService()
    : m_previous(installed)
{
    installed = this;
    setDialogService(this);
}

RecordingDialogService::~RecordingDialogService()
{
    installed = m_previous;
    setDialogService(m_previous);
}

// Every call is recorded before it is answered, scripted or not. With no scripted answer it
// returns the first of Ok, Yes, No, Cancel present in the buttons mask: Yes|No gives Yes, and a
// mask with none of them gives Ok.
DialogService::Button RecordingDialogService::messageBox(QWidget*, Kind kind, const QString& title,
                                                         const QString& text, int buttons)
{
    records.push_back({Call::MessageBox, kind, title, text, buttons, nullptr});
    if (!messageAnswers.empty()) {
        const Button answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    for (Button b : {Ok, Yes, No, Cancel}) {
        if (buttons & b)
            return b;
    }
    return Ok;
}

// The caption is recorded as the title and the filter as the text; the folder is not recorded.
// Open and save dialogs share fileAnswers, so scripted names are consumed in call order across
// both.
QString RecordingDialogService::openFileName(QWidget*, const QString& caption, const QString&, const QString& filter)
{
    records.push_back({Call::OpenFile, Kind::Information, caption, filter, 0, nullptr});
    // An empty QString stands for a cancelled dialog.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString RecordingDialogService::saveFileName(QWidget*, const QString& caption, const QString&, const QString& filter)
{
    records.push_back({Call::SaveFile, Kind::Information, caption, filter, 0, nullptr});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

// The initial colour is not recorded, so a test can only check that the dialog was asked for.
std::optional<QColor> RecordingDialogService::chooseColor(QWidget*, const QColor&)
{
    records.push_back({Call::Color, Kind::Information, QString(), QString(), 0, nullptr});
    if (colorAnswers.empty())
        return std::nullopt;
    const QColor answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

// The dialog is never executed. The record keeps the window pointer and, when it is non-null, its
// title. The result comes only from modalAnswers and defaults to QDialog::Rejected.
int RecordingDialogService::showModal(QDialog* window)
{
    records.push_back({Call::Modal, Kind::Information, window != nullptr ? window->windowTitle() : QString(),
                       QString(), 0, window});
    if (modalAnswers.empty())
        return QDialog::Rejected;
    const int answer = modalAnswers.front();
    modalAnswers.pop_front();
    return answer;
}

// Returns copies in recording order; the result is empty when no call of that kind was made.
std::vector<RecordingDialogService::Record> RecordingDialogService::of(Call call) const
{
    std::vector<Record> result;
    for (const Record& r : records) {
        if (r.call == call)
            result.push_back(r);
    }
    return result;
}
