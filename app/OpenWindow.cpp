#include "app/OpenWindow.h"

#include "platform/events/Dispatch.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the first answers: its window is in front, or it could not put it there.
constexpr char InFront[] = "front\n";
constexpr char NotInFront[] = "box\n";
// An activation token is a short printable string; a request holds one line of at most this.
constexpr qint64 MaxRequest = 512;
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

bool PeerIsThisUser(const QLocalSocket& socket)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
        peer.uid == ::geteuid();
}

// A token as the window system hands it out: printable ASCII, no spaces.
bool IsToken(const QByteArray& token)
{
    return std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

} // namespace

std::optional<QString> OpenWindowSocketPath(const TFileId& lockFile)
{
    const std::optional<QString> folder = OwnRuntimeFolder();
    if (!folder)
        return std::nullopt;
    return QStringLiteral("%1/phonelist-%2-%3.socket")
        .arg(*folder)
        .arg(static_cast<qulonglong>(lockFile.Device))
        .arg(static_cast<qulonglong>(lockFile.Inode));
}

TOpenWindowServer::TOpenWindowServer(const QString& socketPath, std::function<bool()> bringToFront)
    : FServer(new QLocalServer(this)), FBringToFront(std::move(bringToFront))
{
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // The caller holds the list's lock, so a socket there is what a program that ended without
    // closing it left behind.
    QLocalServer::removeServer(socketPath);
    if (FServer->listen(socketPath))
        connect(FServer, &QLocalServer::newConnection, this, &TOpenWindowServer::Answer);
}

TOpenWindowServer::~TOpenWindowServer() = default;

bool TOpenWindowServer::Listening() const
{
    return FServer->isListening();
}

void TOpenWindowServer::Answer()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        QTimer::singleShot(RequestWait, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MaxRequest)
                    socket->abort();
                return;
            }
            const QByteArray token = socket->readLine(MaxRequest).trimmed();
            bool inFront = false;
            Dispatch([&] {
                if (!token.isEmpty() && IsToken(token))
                    qputenv("XDG_ACTIVATION_TOKEN", token);
                inFront = FBringToFront();
            });
            socket->write(inFront ? InFront : NotInFront);
            socket->disconnectFromServer();
        });
    }
}

bool AskOpenWindowToFront(const QString& socketPath, QByteArray activationToken, std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return false;
    if (!IsToken(activationToken) || activationToken.size() >= MaxRequest)
        activationToken.clear();
    socket.write(activationToken + '\n');
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    return socket.readLine(MaxRequest) == InFront;
}
