// Tests of the remote control through a real local socket: the commands' answers and effects, messages that
// are too long or too slow, a client of another user, and a socket file left behind or held by another
// instance.
#include "MainUnit.h"
#include "RemoteCommand.h"
#include "platform/RemoteControlServer.h"
#include "support/QtPrinters.h"
#include "support/WindowSetRig.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A client that sends bytes and collects the answer as the event loop runs.
struct Client {
    explicit Client(const QString& path)
    {
        socket.connectToServer(path);
        ok = socket.waitForConnected(1000);
    }
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    // Runs the event loop until the server has answered and hung up.
    QByteArray answer()
    {
        WindowSetRig::waitFor([this] {
            reply += socket.readAll();
            return socket.state() == QLocalSocket::UnconnectedState;
        });
        return reply + socket.readAll();
    }
    QLocalSocket socket;
    QByteArray reply;
    bool ok = false;
};

// A client on a bare socket that ends its message by closing its write side.
QByteArray halfCloseExchange(const QString& path, const QByteArray& message)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    QByteArray reply;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, message.constData(), static_cast<std::size_t>(message.size()), MSG_NOSIGNAL) == message.size() &&
        ::shutdown(fd, SHUT_WR) == 0) {
        WindowSetRig::waitFor([&] {
            char buffer[16];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                reply.append(buffer, n);
            return n == 0;
        });
    }
    ::close(fd);
    return reply;
}

} // namespace

TEST(RemoteCommand, ResultsOfTheSubstringRule)
{
    const struct {
        const char* text;
        int result;
        bool close;
    } rows[] = {
        {"Status", 1, false}, {"Close", 2, true},     {"status", 0, false}, {"close", 0, false},
        {"Close Status", 1, true}, {"xxStatusxx", 1, false}, {"", 0, false},     {"Stat us", 0, false},
    };
    for (const auto& row : rows) {
        const RemoteCommandResult r = ParseRemoteCommand(QString::fromUtf8(row.text));
        EXPECT_EQ(r.result, row.result) << row.text;
        EXPECT_EQ(r.close, row.close) << row.text;
    }
}

TEST(RemoteCommand, ReaderFramesAtTheZeroByteOrTheEndAndRefusesLongText)
{
    RemoteMessageReader a;
    EXPECT_EQ(a.feed("Sta", 3), RemoteMessageReader::State::Incomplete);
    EXPECT_EQ(a.feed("tus\0Close", 9), RemoteMessageReader::State::Complete);
    EXPECT_EQ(a.text(), QStringLiteral("Status"));

    RemoteMessageReader b;
    b.feed("Close", 5);
    EXPECT_EQ(b.finish(), RemoteMessageReader::State::Complete);
    EXPECT_EQ(b.text(), QStringLiteral("Close"));

    // 256 bytes of text and its zero fit; a 257th byte of text does not.
    const QByteArray full(RemoteMessageReader::MaxText, 'x');
    RemoteMessageReader c;
    c.feed(full.constData(), static_cast<int>(full.size()));
    EXPECT_EQ(c.room(), 1);
    EXPECT_EQ(c.feed("\0", 1), RemoteMessageReader::State::Complete);
    RemoteMessageReader d;
    const QByteArray over(RemoteMessageReader::MaxText + 40, 'x');
    EXPECT_EQ(d.feed(over.constData(), static_cast<int>(over.size())), RemoteMessageReader::State::TooLong);
    EXPECT_EQ(d.room(), 0);
}

TEST(RemoteControl, AnswersStatusAndClosesOnClose)
{
    WindowSetRig rig;
    rig.create();
    TZRC774MainForm& m = *ZRC774MainForm;
    ASSERT_TRUE(WindowSetRig::activate(&m));
    const QString path = RemoteControlServer::defaultPath();
    ASSERT_TRUE(m.RemoteControl->isListening());
    EXPECT_TRUE(path.startsWith(rig.data.runtimePath()));
    // Only the user may reach the socket file.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    const struct {
        QByteArray message;
        QByteArray answer;
    } rows[] = {{QByteArray("Status\0", 7), "1\n"}, {QByteArray("status\0", 7), "0\n"}, {QByteArray("\0", 1), "0\n"}};
    for (const auto& row : rows) {
        Client client(path);
        ASSERT_TRUE(client.ok);
        client.send(row.message);
        EXPECT_EQ(client.answer(), row.answer) << row.message.constData();
    }
    EXPECT_EQ(halfCloseExchange(path, "Status"), QByteArray("1\n"));
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(m.Closing());

    // Both words: 1, and the window closes after answering.
    EXPECT_EQ(halfCloseExchange(path, "Close+Status"), QByteArray("1\n"));
    EXPECT_TRUE(WindowSetRig::waitFor([&] { return m.Closing(); }));
    EXPECT_FALSE(m.isVisible());
}

TEST(RemoteControl, CloseAnswersTwoAndClosesTheWindow)
{
    WindowSetRig rig;
    rig.create();
    TZRC774MainForm& m = *ZRC774MainForm;
    ASSERT_TRUE(WindowSetRig::activate(&m));
    Client client(RemoteControlServer::defaultPath());
    client.send(QByteArray("Close\0", 6));
    EXPECT_EQ(client.answer(), QByteArray("2\n"));
    EXPECT_TRUE(WindowSetRig::waitFor([&] { return m.Closing(); }));
}

TEST(RemoteControl, LongAndSlowMessagesAreCutOffWhileOthersAreServed)
{
    WindowSetRig rig;
    rig.create();
    TZRC774MainForm& m = *ZRC774MainForm;
    const QString path = RemoteControlServer::defaultPath();

    // Over-long, with "Close" past the limit: answered 0, nothing done.
    Client longClient(path);
    longClient.send(QByteArray(300, 'x') + "Close");
    EXPECT_EQ(longClient.answer(), QByteArray("0\n"));

    // A slow client does not hold up the next one, and is cut off after its deadline.
    QElapsedTimer clock;
    clock.start();
    Client slow(path);
    slow.send("Clo");
    Client quick(path);
    quick.send(QByteArray("Status\0", 7));
    EXPECT_EQ(quick.answer(), QByteArray("1\n"));
    EXPECT_LT(clock.elapsed(), RemoteControlServer::Deadline);
    EXPECT_EQ(slow.answer(), QByteArray("0\n"));
    EXPECT_GE(clock.elapsed(), RemoteControlServer::Deadline - 50);
    EXPECT_FALSE(m.Closing());
}

TEST(RemoteControl, StaleSocketIsReplacedAndALiveOneLeftAlone)
{
    // A socket file nobody listens on any more.
    TempDataHome data;
    const QString path = RemoteControlServer::defaultPath();
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        ASSERT_TRUE(QFileInfo::exists(path));
    }
    RemoteControlServer first;
    EXPECT_EQ(first.start(path), RemoteControlServer::StartResult::Listening);
    first.OnMessage = [](const QString&) { return 1; };

    // A second instance finds the first one answering and says so.
    RemoteControlServer second;
    EXPECT_EQ(second.start(path), RemoteControlServer::StartResult::OtherInstance);
    EXPECT_FALSE(second.isListening());
    Client client(path);
    client.send(QByteArray("Status\0", 7));
    EXPECT_EQ(client.answer(), QByteArray("1\n"));
}

// A client of another user reaches the socket (its file opened to everyone here) and is hung up on without
// an answer; the user's own client is answered.
TEST(RemoteControl, AnotherUsersClientGetsNoAnswer)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run a client as another user";
    constexpr uid_t kNobody = 65534;
    // Exit codes of the client.
    enum : int { NoAnswer = 0, AnsweredOne = 1, AnsweredOther = 2, Failed = 3, NoSwitch = 10, NoConnect = 11 };

    // Under /tmp, so that the other user can get to the socket whatever the temporary folder is.
    QTemporaryDir dir(QStringLiteral("/tmp/zrc7xx-peer-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = dir.filePath(QStringLiteral("remote"));
    RemoteControlServer server;
    ASSERT_EQ(server.start(path), RemoteControlServer::StartResult::Listening);
    server.OnMessage = [](const QString& text) { return ParseRemoteCommand(text).result; };
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child of a threaded process: system calls only, then _exit.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(NoSwitch);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(NoConnect);
        const timeval limit{3, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        // The server may have hung up before this is sent.
        [[maybe_unused]] const ssize_t sent = ::send(fd, "Status", 7, MSG_NOSIGNAL);
        char reply[4];
        const ssize_t n = ::recv(fd, reply, sizeof reply, 0);
        if (n > 0)
            ::_exit(reply[0] == '1' ? AnsweredOne : AnsweredOther);
        ::_exit(n == 0 || errno == ECONNRESET ? NoAnswer : Failed);
    }
    // The server runs on this thread's event loop while the client waits.
    int status = 0;
    const bool ended = WindowSetRig::waitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), NoAnswer);

    EXPECT_EQ(halfCloseExchange(path, "Status"), QByteArray("1\n"));
}

TEST(RemoteControl, SecondInstanceReportsWithAnErrorLine)
{
    WindowSetRig rig;
    QLocalServer other;
    ASSERT_TRUE(other.listen(RemoteControlServer::defaultPath()));
    rig.create();
    EXPECT_FALSE(ZRC774MainForm->RemoteControl->isListening());
    EXPECT_TRUE(ZRC774MainForm->MessageBox->Items().contains(
        QStringLiteral(" Remote control not available: another instance of the program is running")));
    EXPECT_TRUE(other.isListening());
}
