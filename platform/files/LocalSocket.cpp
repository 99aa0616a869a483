#include "platform/files/LocalSocket.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

// How many connections the system queues before the server accepts them, and how many the
// server accepts in one go before the message loop has its turn again.
constexpr int QueueLength = 16;

// The address of the socket at the host path; nothing when the path cannot be one.
std::optional<sockaddr_un> AddressOf(const QByteArray& hostPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (hostPath.isEmpty() || hostPath.contains('\0') ||
        static_cast<std::size_t>(hostPath.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, hostPath.constData(), static_cast<std::size_t>(hostPath.size()));
    return address;
}

const sockaddr* AsSocketAddress(const sockaddr_un& address)
{
    return reinterpret_cast<const sockaddr*>(&address);
}

// Whether the program at the other end of the connected socket runs as this one's user.
bool PeerIsThisUser(int socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
        peer.uid == ::geteuid();
}

// Sends what the socket takes of the bytes now; a peer that has gone is an error, not SIGPIPE.
ssize_t SendNow(int socket, const char* bytes, std::size_t size)
{
    return ::send(socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
}

// The time left before the deadline, as a socket timeout; nothing once it has passed.
std::optional<timeval> TimeLeft(TClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - TClock::now());
    if (left.count() <= 0)
        return std::nullopt;
    return timeval{static_cast<time_t>(left.count() / 1'000'000), static_cast<suseconds_t>(left.count() % 1'000'000)};
}

// Waits until the socket is ready for the events, or the deadline has passed.
bool WaitFor(int socket, short events, TClock::time_point deadline)
{
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now());
        if (left.count() <= 0)
            return false;
        pollfd wanted{socket, events, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// A socket connected to the address before the deadline, non-blocking from then on; closed when
// that fails. A server whose queue is full takes the connection once it has room, which a local
// socket tells no poll of: the connect itself waits, for no longer than the time left.
TOwnedDescriptor ConnectBefore(const sockaddr_un& address, TClock::time_point deadline)
{
    TOwnedDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.IsOpen())
        return {};
    while (true) {
        const std::optional<timeval> left = TimeLeft(deadline);
        if (!left || ::setsockopt(socket.Get(), SOL_SOCKET, SO_SNDTIMEO, &*left, sizeof *left) != 0)
            return {};
        if (::connect(socket.Get(), AsSocketAddress(address), sizeof address) == 0)
            break;
        if (errno != EINTR)
            return {};
    }
    if (::fcntl(socket.Get(), F_SETFL, O_NONBLOCK) != 0)
        return {};
    return socket;
}

bool SendBefore(int socket, const QByteArray& bytes, TClock::time_point deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (!WaitFor(socket, POLLOUT, deadline))
            return false;
        const ssize_t now = SendNow(socket, bytes.constData() + sent, static_cast<std::size_t>(bytes.size() - sent));
        if (now < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (now > 0)
            sent += now;
    }
    return true;
}

// One line of at most maxLine bytes, without its line break, received before the deadline.
std::optional<QByteArray> ReceiveLineBefore(int socket, qsizetype maxLine, TClock::time_point deadline)
{
    QByteArray line;
    while (true) {
        if (const qsizetype end = line.indexOf('\n'); end >= 0)
            return end <= maxLine ? std::optional(line.left(end)) : std::nullopt;
        if (line.size() > maxLine || !WaitFor(socket, POLLIN, deadline))
            return std::nullopt;
        char bytes[256];
        const ssize_t got = ::recv(socket, bytes, sizeof bytes, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return std::nullopt;
        if (got > 0)
            line.append(bytes, got);
    }
}

} // namespace

TOwnedDescriptor& TOwnedDescriptor::operator=(TOwnedDescriptor&& other) noexcept
{
    if (this != &other) {
        Close();
        FDescriptor = std::exchange(other.FDescriptor, -1);
    }
    return *this;
}

void TOwnedDescriptor::Close()
{
    if (FDescriptor >= 0)
        ::close(std::exchange(FDescriptor, -1));
}

// One client's connection: reads its line, has it answered, and goes. Its descriptor is closed
// the moment it is done, so that it counts no longer against the server's bound, while the
// object itself goes with the message loop's next turn.
class TLocalSocketServer::TRequest final : public QObject {
public:
    TRequest(TOwnedDescriptor socket, TLocalSocketServer& server)
        : QObject(&server), FSocket(std::move(socket)), FServer(server), FReadable(FSocket.Get(), QSocketNotifier::Read)
    {
        ++FServer.FOpenRequests;
        connect(&FReadable, &QSocketNotifier::activated, this, &TRequest::Read);
        FWait.setSingleShot(true);
        connect(&FWait, &QTimer::timeout, this, &TRequest::Finish);
        FWait.start(FServer.FWait);
    }

private:
    void Read()
    {
        while (FSocket.IsOpen()) {
            char bytes[512];
            const ssize_t got = ::recv(FSocket.Get(), bytes, sizeof bytes, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (got <= 0) {
                Finish();
                return;
            }
            FLine.append(bytes, got);
            const qsizetype end = FLine.indexOf('\n');
            if ((end >= 0 ? end : FLine.size()) > FServer.FMaxLine)
                Finish();
            else if (end >= 0)
                Answer(FLine.left(end));
        }
    }

    void Answer(const QByteArray& line)
    {
        // Nothing more is read, and the wait is over, while the answer is made: it may run a
        // message loop of its own.
        FReadable.setEnabled(false);
        FWait.stop();
        const QByteArray answer = FServer.FAnswer(line) + '\n';
        // A few bytes into the connection's empty buffer: they go at once, or the client has gone.
        [[maybe_unused]] const ssize_t sent =
            SendNow(FSocket.Get(), answer.constData(), static_cast<std::size_t>(answer.size()));
        Finish();
    }

    void Finish()
    {
        if (!FSocket.IsOpen())
            return;
        FReadable.setEnabled(false);
        FWait.stop();
        FSocket.Close();
        --FServer.FOpenRequests;
        deleteLater();
    }

    TOwnedDescriptor FSocket;
    TLocalSocketServer& FServer;
    // After the descriptor, so that it goes before the descriptor is closed.
    QSocketNotifier FReadable;
    QTimer FWait;
    QByteArray FLine;
};

TLocalSocketServer::TLocalSocketServer(const QByteArray& hostPath, qsizetype maxLine, std::chrono::milliseconds wait,
                                       TAnswer answer)
    : FPath(hostPath), FMaxLine(maxLine), FWait(wait), FAnswer(std::move(answer))
{
    const std::optional<sockaddr_un> address = AddressOf(FPath);
    if (!address)
        return;
    TOwnedDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.IsOpen())
        return;
    ::unlink(FPath.constData());
    if (::bind(socket.Get(), AsSocketAddress(*address), sizeof *address) != 0)
        return;
    // Before it listens, so that nobody else can connect even for a moment.
    if (::chmod(FPath.constData(), 0600) != 0 || ::listen(socket.Get(), QueueLength) != 0) {
        ::unlink(FPath.constData());
        return;
    }
    FSocket = std::move(socket);
    FWaiting = std::make_unique<QSocketNotifier>(FSocket.Get(), QSocketNotifier::Read);
    connect(FWaiting.get(), &QSocketNotifier::activated, this, &TLocalSocketServer::Accept);
}

TLocalSocketServer::~TLocalSocketServer()
{
    FWaiting.reset();
    if (FSocket.IsOpen())
        ::unlink(FPath.constData());
}

void TLocalSocketServer::Accept()
{
    for (int accepted = 0; accepted < QueueLength; ++accepted) {
        TOwnedDescriptor peer(::accept4(FSocket.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!peer.IsOpen()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // Anything else is closed at once, as peer goes.
        if (FOpenRequests < MaxOpenRequests && PeerIsThisUser(peer.Get()))
            new TRequest(std::move(peer), *this);
    }
}

std::optional<QByteArray> AskLocalSocketServer(const QByteArray& hostPath, const QByteArray& line, qsizetype maxAnswer,
                                               std::chrono::milliseconds wait)
{
    const TClock::time_point deadline = TClock::now() + wait;
    const std::optional<sockaddr_un> address = AddressOf(hostPath);
    if (!address)
        return std::nullopt;
    const TOwnedDescriptor socket = ConnectBefore(*address, deadline);
    if (!socket.IsOpen() || !SendBefore(socket.Get(), line + '\n', deadline))
        return std::nullopt;
    return ReceiveLineBefore(socket.Get(), maxAnswer, deadline);
}
