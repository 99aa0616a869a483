#include "app/OpenWindow.h"

#include "platform/events/Dispatch.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What the first answers: its window is in front, or it could not put it there.
constexpr char InFront[] = "front\n";
constexpr char NotInFront[] = "box\n";
// An activation token is a short printable string; a request holds one line of at most this.
constexpr qsizetype MaxRequest = 512;
// How long the first waits for a request once a peer has connected.
constexpr int RequestWait = 1000;

// The user's own runtime folder, or nothing: a folder of mode 0700 that is this user's and no
// symbolic link, so that nobody else can have made, or can reach, what is in it.
std::optional<QString> OwnRuntimeFolder()
{
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat status {};
    if (!folder.startsWith('/') || ::lstat(folder.constData(), &status) != 0)
        return std::nullopt;
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & 07777) != 0700)
        return std::nullopt;
    return QFile::decodeName(folder);
}

// The address of the socket at path; false when the path is too long for one.
bool AddressOf(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

bool PeerIsThisUser(int socket)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
        peer.uid == ::geteuid();
}

// A token as the window system hands it out: printable ASCII, no spaces.
bool IsToken(const QByteArray& token)
{
    return std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// One peer's connection, on the first's side: reads one line, has it answered, and goes.
class TRequest final : public QObject {
public:
    TRequest(int socket, std::function<QByteArray(const QByteArray&)> answer, QObject* parent)
        : QObject(parent), FSocket(socket), FAnswer(std::move(answer))
    {
        auto* notifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &TRequest::Read);
        QTimer::singleShot(RequestWait, this, &QObject::deleteLater);
    }
    ~TRequest() override { ::close(FSocket); }

private:
    void Read()
    {
        char bytes[MaxRequest];
        const ssize_t got = ::read(FSocket, bytes, sizeof bytes);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0)
            FLine.append(bytes, got);
        const qsizetype end = FLine.indexOf('\n');
        if (end >= 0) {
            const QByteArray answer = FAnswer(FLine.left(end));
            // A few bytes into a new socket's empty buffer: written at once, or the peer is gone.
            [[maybe_unused]] const ssize_t written = ::write(FSocket, answer.constData(), answer.size());
        }
        if (end >= 0 || got <= 0 || FLine.size() >= MaxRequest)
            deleteLater();
    }

    int FSocket;
    std::function<QByteArray(const QByteArray&)> FAnswer;
    QByteArray FLine;
};

// Waits until the socket is ready for events, or the deadline has passed.
bool WaitFor(int socket, short events, std::chrono::steady_clock::time_point deadline)
{
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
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

// A socket descriptor closed on every way out.
struct TSocket {
    int Descriptor;
    ~TSocket()
    {
        if (Descriptor >= 0)
            ::close(Descriptor);
    }
};

} // namespace

std::optional<QString> OpenWindowSocketPath(const TFileId& lockFile)
{
    const std::optional<QString> folder = OwnRuntimeFolder();
    if (!folder)
        return std::nullopt;
    const QString path = QStringLiteral("%1/phonelist-%2-%3.socket")
                             .arg(*folder)
                             .arg(static_cast<qulonglong>(lockFile.Device))
                             .arg(static_cast<qulonglong>(lockFile.Inode));
    sockaddr_un address;
    if (!AddressOf(QFile::encodeName(path), address))
        return std::nullopt;
    return path;
}

TOpenWindowServer::TOpenWindowServer(const QString& socketPath, std::function<bool()> bringToFront)
    : FPath(QFile::encodeName(socketPath)), FBringToFront(std::move(bringToFront))
{
    sockaddr_un address;
    if (!AddressOf(FPath, address))
        return;
    TSocket socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    // The caller holds the list's lock, so a socket there is what a program that ended without
    // closing it left behind.
    ::unlink(FPath.constData());
    if (socket.Descriptor < 0 ||
        ::bind(socket.Descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return;
    // The folder is the user's alone already; the socket is too.
    ::chmod(FPath.constData(), 0600);
    if (::listen(socket.Descriptor, 4) != 0) {
        ::unlink(FPath.constData());
        return;
    }
    FSocket = std::exchange(socket.Descriptor, -1);
    auto* notifier = new QSocketNotifier(FSocket, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TOpenWindowServer::Accept);
}

TOpenWindowServer::~TOpenWindowServer()
{
    if (FSocket < 0)
        return;
    ::close(FSocket);
    ::unlink(FPath.constData());
}

void TOpenWindowServer::Accept()
{
    while (true) {
        const int peer = ::accept4(FSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0)
            return;
        if (!PeerIsThisUser(peer)) {
            ::close(peer);
            continue;
        }
        new TRequest(
            peer, [this](const QByteArray& token) { return Answer(token); }, this);
    }
}

QByteArray TOpenWindowServer::Answer(const QByteArray& token)
{
    bool inFront = false;
    Dispatch([&] {
        if (!token.isEmpty() && IsToken(token))
            qputenv("XDG_ACTIVATION_TOKEN", token);
        inFront = FBringToFront();
    });
    return inFront ? InFront : NotInFront;
}

bool AskOpenWindowToFront(const QString& socketPath, QByteArray activationToken, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    sockaddr_un address;
    if (!AddressOf(QFile::encodeName(socketPath), address))
        return false;
    const TSocket socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (socket.Descriptor < 0)
        return false;
    if (::connect(socket.Descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A listening socket whose queue is full takes the connection once it has room.
        int error = 0;
        socklen_t size = sizeof error;
        if ((errno != EINPROGRESS && errno != EAGAIN) || !WaitFor(socket.Descriptor, POLLOUT, deadline) ||
            ::getsockopt(socket.Descriptor, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return false;
    }
    if (!IsToken(activationToken) || activationToken.size() >= MaxRequest)
        activationToken.clear();
    const QByteArray request = activationToken + '\n';
    if (!WaitFor(socket.Descriptor, POLLOUT, deadline) ||
        ::write(socket.Descriptor, request.constData(), static_cast<std::size_t>(request.size())) != request.size())
        return false;
    QByteArray answer;
    while (!answer.contains('\n')) {
        char bytes[16];
        if (!WaitFor(socket.Descriptor, POLLIN, deadline))
            return false;
        const ssize_t got = ::read(socket.Descriptor, bytes, sizeof bytes);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (got > 0)
            answer.append(bytes, got);
    }
    return answer == InFront;
}
