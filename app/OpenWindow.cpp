#include "app/OpenWindow.h"

#include "app/RuntimeFolder.h"
#include "platform/events/Dispatch.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace {

// What the first answers: its window is in front, or it could not put it there.
constexpr char InFront[] = "front";
constexpr char NotInFront[] = "box";
// An activation token is a short printable string; a request is one line of at most this.
constexpr qsizetype MaxRequest = 512;
// How long the first waits for a request once a peer has connected.
constexpr std::chrono::milliseconds RequestWait{1000};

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

TOpenWindowServer::TOpenWindowServer(const QString& socketPath, TBringToFront bringToFront)
    : FBringToFront(std::move(bringToFront)), FServer(QFile::encodeName(socketPath), MaxRequest, RequestWait,
                                                      [this](const QByteArray& token) { return Answer(token); })
{
}

QByteArray TOpenWindowServer::Answer(const QByteArray& token)
{
    bool inFront = false;
    Dispatch([&] { inFront = FBringToFront(IsToken(token) ? token : QByteArray()); });
    return inFront ? InFront : NotInFront;
}

bool AskOpenWindowToFront(const QString& socketPath, QByteArray activationToken, std::chrono::milliseconds wait)
{
    if (!IsToken(activationToken) || activationToken.size() > MaxRequest)
        activationToken.clear();
    return AskLocalSocketServer(QFile::encodeName(socketPath), activationToken, sizeof InFront, wait) == InFront;
}
