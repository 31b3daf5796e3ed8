// Tests of the remote control through a real local socket: the commands' answers and effects, messages that
// are too long or too slow, and a socket file left behind or held by another instance.
#include "MainUnit.h"
#include "RemoteCommand.h"
#include "platform/RemoteControlServer.h"
#include "support/QtPrinters.h"
#include "support/WindowSetRig.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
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
