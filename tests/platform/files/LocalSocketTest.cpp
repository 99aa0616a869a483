// The one-line exchange over a local socket, both sides in this process: the asker on a thread of
// its own, as it blocks while the server answers from this thread's message loop. SIGPIPE keeps
// its default here, so that a write to a client that has gone would end the test program.

#include "platform/files/LocalSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <vector>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr qsizetype MaxLine = 64;
constexpr std::chrono::milliseconds Wait = 400ms;

class LocalSocket : public testing::Test {
protected:
    LocalSocket() { std::signal(SIGPIPE, SIG_DFL); }

    // A server that answers "got " and the line, and counts what it answered.
    TLocalSocketServer& Listen()
    {
        FServer.emplace(FPath, MaxLine, Wait, [this](const QByteArray& line) {
            ++FAnswered;
            return "got " + line;
        });
        return *FServer;
    }

    // Asks as another program would, while this thread's message loop lets the server answer.
    std::optional<QByteArray> Ask(const QByteArray& line)
    {
        auto answer = std::async(std::launch::async,
                                 [this, line] { return AskLocalSocketServer(FPath, line, 2 * MaxLine, 1000ms); });
        while (answer.wait_for(0ms) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return answer.get();
    }

    static void RunMessageLoop(std::chrono::milliseconds time)
    {
        QElapsedTimer running;
        running.start();
        while (running.elapsed() < time.count())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // A connection of a client that does what it likes, or nothing; closed when the server
    // turned it away before it was made.
    TOwnedDescriptor Connect() const
    {
        TOwnedDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&FAddress), sizeof FAddress) != 0)
            socket.Close();
        return socket;
    }

    static int OpenDescriptors()
    {
        const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
        return static_cast<int>(std::distance(begin(entries), end(entries)));
    }

    QTemporaryDir FFolder;
    const QByteArray FPath = QFile::encodeName(FFolder.filePath("line.socket"));
    const sockaddr_un FAddress = [this] {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        FPath.toStdString().copy(address.sun_path, sizeof address.sun_path - 1);
        return address;
    }();
    std::optional<TLocalSocketServer> FServer;
    int FAnswered = 0;
};

void Send(const TOwnedDescriptor& socket, const QByteArray& bytes)
{
    ASSERT_TRUE(socket.IsOpen());
    ASSERT_EQ(::send(socket.Get(), bytes.constData(), bytes.size(), MSG_NOSIGNAL), bytes.size());
}

// Whether the server has closed the connection: it is at its end, with nothing to read.
bool IsClosedByServer(const TOwnedDescriptor& socket)
{
    char byte;
    return ::recv(socket.Get(), &byte, 1, MSG_DONTWAIT) == 0;
}

} // namespace

// A line is answered with a line. The socket is its owner's alone, replaces what a program that
// ended left at its path, and goes with the server; with nobody there the asker hears nothing.
TEST_F(LocalSocket, ALineIsAnsweredWithALine)
{
    EXPECT_EQ(Ask("anyone"), std::nullopt) << "nobody listens";
    {
        QFile left(QFile::decodeName(FPath));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(Ask("anyone"), std::nullopt) << "a file left behind";

    ASSERT_TRUE(Listen().Listening());
    struct stat status {};
    ASSERT_EQ(::lstat(FPath.constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(Ask("one"), "got one");
    EXPECT_EQ(Ask(""), "got ");
    EXPECT_EQ(Ask(QByteArray(MaxLine, 'x')), "got " + QByteArray(MaxLine, 'x'));
    EXPECT_EQ(Ask(QByteArray(MaxLine + 1, 'x')), std::nullopt) << "a line over the limit";
    EXPECT_EQ(FAnswered, 3);

    FServer.reset();
    EXPECT_FALSE(std::filesystem::exists(FPath.toStdString()));
    EXPECT_EQ(Ask("one"), std::nullopt);
    EXPECT_FALSE(TLocalSocketServer(FFolder.filePath(QString(200, 'x')).toLocal8Bit(), MaxLine, Wait, {}).Listening())
        << "a path too long for a socket";
}

// Whatever a client does, or fails to do, the server goes on and answers the next one; a client
// that sends its line and goes, before or after the server could read it, misses its answer.
TEST_F(LocalSocket, NothingAClientDoesEndsTheServer)
{
    Listen();
    const struct {
        const char* Name;
        std::function<void()> Client;
        int Answered;
    } clients[] = {
        {"sends its line and closes", [this] { Send(Connect(), "and gone\n"); }, 1},
        {"gives up while the server is busy",
         [this] { EXPECT_EQ(AskLocalSocketServer(FPath, "anyone?", MaxLine, 50ms), std::nullopt); }, 1},
        {"sends half a line and closes", [this] { Send(Connect(), "half a li"); }, 0},
        {"connects and closes", [this] { const TOwnedDescriptor gone = Connect(); }, 0},
        {"sends a line too long", [this] { Send(Connect(), QByteArray(4 * MaxLine, 'x') + '\n'); }, 0},
        {"sends bytes that are no text", [this] { Send(Connect(), QByteArray("\0\xff\r\n", 4)); }, 1},
    };
    for (const auto& [name, client, answered] : clients) {
        SCOPED_TRACE(name);
        FAnswered = 0;
        // The server's message loop does not run until the client is done.
        client();
        RunMessageLoop(Wait / 2);
        EXPECT_EQ(FAnswered, answered);
        EXPECT_EQ(Ask("next"), "got next");
    }

    // One that connects and stays silent is dropped after the wait.
    const TOwnedDescriptor silent = Connect();
    RunMessageLoop(Wait / 2);
    EXPECT_FALSE(IsClosedByServer(silent));
    RunMessageLoop(Wait);
    EXPECT_TRUE(IsClosedByServer(silent));
}

// A flood of idle connections holds at most the bound of the server's descriptors: the
// connections beyond it are closed at once, and once the wait is over the server answers again.
TEST_F(LocalSocket, AFloodHoldsNoMoreDescriptorsThanTheBound)
{
    Listen();
    const int before = OpenDescriptors();
    constexpr int flood = 100;
    std::vector<TOwnedDescriptor> idle;
    for (int connection = 0; connection < flood; ++connection) {
        idle.push_back(Connect());
        QCoreApplication::processEvents();
    }
    RunMessageLoop(Wait / 4);
    EXPECT_LE(OpenDescriptors(), before + flood + TLocalSocketServer::MaxOpenRequests);
    const auto closed = std::count_if(idle.begin(), idle.end(), IsClosedByServer);
    EXPECT_EQ(closed, flood - TLocalSocketServer::MaxOpenRequests);
    EXPECT_EQ(Ask("during the flood"), std::nullopt) << "turned away at once, as the flood is";

    RunMessageLoop(Wait);
    EXPECT_EQ(std::count_if(idle.begin(), idle.end(), IsClosedByServer), flood);
    EXPECT_EQ(Ask("after the flood"), "got after the flood");
}

// Only a program of the server's own user is answered: another user's connection is closed
// unanswered even where the socket's mode would let them in.
TEST_F(LocalSocket, AnotherUsersRequestIsNotAnswered)
{
    ASSERT_EQ(::geteuid(), 0u) << "another user needs root";
    Listen();
    ASSERT_EQ(::chmod(QFile::encodeName(FFolder.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(FPath.constData(), 0666), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(2);
        // Nothing but system calls in the child of a program with threads.
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        char answer[16];
        const bool sent = ::connect(socket, reinterpret_cast<const sockaddr*>(&FAddress), sizeof FAddress) == 0 &&
            ::send(socket, "me\n", 3, MSG_NOSIGNAL) == 3;
        // Closed with the request unread, the connection is reset.
        const ssize_t got = ::recv(socket, answer, sizeof answer, 0);
        ::_exit(sent && (got == 0 || (got < 0 && errno == ECONNRESET)) ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the other user's connection was not closed unanswered";
    EXPECT_EQ(FAnswered, 0);
}
