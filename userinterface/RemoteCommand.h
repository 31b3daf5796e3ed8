// The remote-control message: framing of the bytes a local client sends, and the command's result.
#pragma once

#include <QByteArray>
#include <QString>

// Collects one client's message: at most MaxText bytes of UTF-8 text, ended by a zero byte or by the end of
// the client's data. Plain data, any thread.
class RemoteMessageReader {
public:
    static constexpr int MaxText = 256;
    enum class State { Incomplete, Complete, TooLong };

    // How many bytes the reader may still take; read no more than this from the client.
    int room() const;
    // Takes bytes as they arrive; anything after the ending zero byte is ignored.
    State feed(const char* data, int size);
    // The client closed its write side: what arrived is the message.
    State finish();
    State state() const { return m_state; }
    // The text, valid once Complete.
    QString text() const { return QString::fromUtf8(m_bytes); }

private:
    QByteArray m_bytes;
    State m_state = State::Incomplete;
};

// The answer to a command text: 2 with a close when it holds "Close", 1 when it holds "Status" (with the
// close too if both), else 0. Case-sensitive, anywhere in the text.
struct RemoteCommandResult {
    int result = 0;
    bool close = false;
};
RemoteCommandResult ParseRemoteCommand(const QString& Data);
