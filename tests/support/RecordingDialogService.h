// A dialog service for tests: records every dialog the program asks for and answers from a script.
#pragma once

#include "platform/DialogService.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

class QWidget;

// Installs itself as the program's dialog service while it lives and puts the previous one back after.
// Nothing it does blocks. GUI thread only.
class RecordingDialogService : public DialogService {
public:
    enum class Call { MessageBox, OpenFile, SaveFile, Color, Modal };

    struct Record {
        Call call = Call::MessageBox;
        Kind kind = Kind::Information; // message boxes
        QString title;
        QString text;
        int buttons = 0;
        QWidget* window = nullptr; // modal windows
    };

    RecordingDialogService();
    ~RecordingDialogService() override;
    RecordingDialogService(const RecordingDialogService&) = delete;
    RecordingDialogService& operator=(const RecordingDialogService&) = delete;

    Button messageBox(QWidget* parent, Kind kind, const QString& title, const QString& text, int buttons) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    int showModal(QDialog* window) override;

    // The records of one kind of call.
    std::vector<Record> of(Call call) const;

    std::vector<Record> records;
    // Answers, taken from the front; when empty a message box answers its first button (Ok, Yes, ...),
    // a file dialog is cancelled, a colour dialog is cancelled and a modal window is rejected.
    std::deque<Button> messageAnswers;
    QStringList fileAnswers;
    std::deque<QColor> colorAnswers;
    std::deque<int> modalAnswers;

private:
    DialogService* m_previous = nullptr;
};
