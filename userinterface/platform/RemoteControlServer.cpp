// The remote-control socket: listening, peer checks, bounded reads and the one-digit answer.
#include "platform/RemoteControlServer.h"

#include "RemoteCommand.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kProbeTimeout = 500;

// The peer of a connected local socket runs under our own user ID.
bool peerIsOurUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return false;
    return credentials.uid == getuid();
}

} // namespace

// Hands each accepted connection over as a bare descriptor: a client may close its write side and still
// read the answer, which the toolkit's socket class does not allow.
class RemoteControlServer::Listener : public QLocalServer {
public:
    explicit Listener(RemoteControlServer* owner) : QLocalServer(owner), m_owner(owner) {}

protected:
    void incomingConnection(quintptr socketDescriptor) override { m_owner->serve(static_cast<int>(socketDescriptor)); }

private:
    RemoteControlServer* m_owner;
};

// One client: its descriptor, its message so far and its deadline. Deletes itself once answered.
class RemoteControlServer::Client : public QObject {
public:
    Client(RemoteControlServer* owner, int fd)
        : QObject(owner), m_owner(owner), m_fd(fd), m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &Client::readAvailable);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { answer(0); });
        m_deadline.start(Deadline);
    }
    ~Client() override
    {
        m_notifier.setEnabled(false);
        if (m_fd >= 0)
            ::close(m_fd);
    }

    void readAvailable()
    {
        char buffer[RemoteMessageReader::MaxText + 1];
        while (m_fd >= 0) {
            const ssize_t n = ::recv(m_fd, buffer, static_cast<std::size_t>(m_reader.room()), MSG_DONTWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n < 0) {
                drop();
                return;
            }
            const RemoteMessageReader::State state = n == 0 ? m_reader.finish() : m_reader.feed(buffer, static_cast<int>(n));
            if (state == RemoteMessageReader::State::TooLong) {
                answer(0);
            } else if (state == RemoteMessageReader::State::Complete) {
                const int digit = m_owner->OnMessage ? m_owner->OnMessage(m_reader.text()) : 0;
                answer(digit);
            }
        }
    }

    void answer(int digit)
    {
        if (m_fd < 0)
            return;
        const char reply[2] = {static_cast<char>('0' + (digit >= 0 && digit <= 9 ? digit : 0)), '\n'};
        // Two bytes always fit an empty socket buffer; a client that went away loses its answer.
        [[maybe_unused]] const ssize_t sent = ::send(m_fd, reply, sizeof reply, MSG_DONTWAIT | MSG_NOSIGNAL);
        drop();
    }

    void drop()
    {
        m_notifier.setEnabled(false);
        m_deadline.stop();
        if (m_fd >= 0) {
            ::shutdown(m_fd, SHUT_RDWR);
            ::close(m_fd);
            m_fd = -1;
        }
        deleteLater();
    }

private:
    RemoteControlServer* m_owner;
    int m_fd;
    QSocketNotifier m_notifier;
    QTimer m_deadline;
    RemoteMessageReader m_reader;
};

RemoteControlServer::RemoteControlServer(QObject* parent)
    : QObject(parent)
{
}

RemoteControlServer::~RemoteControlServer()
{
    if (m_server != nullptr)
        m_server->close(); // removes the socket file
}

QString RemoteControlServer::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/KelvraZRC7XX.remote");
}

bool RemoteControlServer::isListening() const
{
    return m_server != nullptr && m_server->isListening();
}

RemoteControlServer::StartResult RemoteControlServer::start(const QString& path)
{
    m_path = path;
    if (QFileInfo::exists(path)) {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(kProbeTimeout)) {
            probe.abort();
            m_error = QStringLiteral("another instance of the program is running");
            return StartResult::OtherInstance;
        }
        // Left behind by a program that ended without closing it.
        QLocalServer::removeServer(path);
    }
    m_server = new Listener(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return StartResult::Failed;
    }
    return StartResult::Listening;
}

void RemoteControlServer::serve(int descriptor)
{
    if (!peerIsOurUser(descriptor)) {
        ::close(descriptor);
        return;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) < 0) {
        ::close(descriptor);
        return;
    }
    auto* client = new Client(this, descriptor);
    client->readAvailable();
}
