// The local socket through which another program of the same user asks the running tool for its status or
// tells it to close.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// Listens on a socket file that only its user may reach, and checks each peer's user ID as well. Each client
// sends one message (see RemoteMessageReader) within Deadline ms and gets one ASCII digit and a line feed.
// Owned by the main window; GUI thread only. Nothing it does blocks, except the one bounded probe of an
// existing socket file at start.
class RemoteControlServer : public QObject {
    Q_OBJECT
public:
    static constexpr int Deadline = 1000;
    enum class StartResult { Listening, OtherInstance, Failed };

    explicit RemoteControlServer(QObject* parent = nullptr);
    ~RemoteControlServer() override;

    // The socket file in the user's runtime folder.
    static QString defaultPath();
    // Listens at path. A socket file that nobody answers on is removed first; a live one is left alone.
    StartResult start(const QString& path);
    // Why the start failed.
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    bool isListening() const;

    // The command text of a complete message; returns the digit to answer (0 to 9). A message that is too
    // long or late is answered 0 without coming here.
    std::function<int(const QString& text)> OnMessage;

private:
    class Listener;
    class Client;
    void serve(int descriptor);

    Listener* m_server = nullptr;
    QString m_path;
    QString m_error;
};
