#pragma once
// A second start on a list that is open brings the open window to the front. The program that
// holds the list's lock listens on a local socket named after the lock file (its device and
// inode, so that every path to one list meets one socket); a second program on that list asks
// it over the socket, and the first answers once its window is in front. The exchange is one
// line each way: the asker's activation token (or nothing), then "front" or "box".
//
// The socket lives only in the user's own runtime folder ($XDG_RUNTIME_DIR, a folder of mode
// 0700 that the user owns and that is no symbolic link); without one there is no socket, and a
// second start shows its box as it would without a first to ask. What holds for every request,
// whoever sends it, is TLocalSocketServer's (LocalSocket.h): the first answers only a program of
// its own user, and nothing a client does ends or freezes its window.

#include "platform/files/FileIdentity.h"
#include "platform/files/LocalSocket.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// The socket of the list whose lock file is that file; nothing when the user has no runtime
// folder of their own.
std::optional<QString> OpenWindowSocketPath(const TFileId& lockFile);

// The first program's side: listens on the socket for its whole life. bringToFront puts the
// window in front, given the asker's activation token (empty when the asker passed none, or one
// that is no token), and says whether it could: on Wayland only with a token.
class TOpenWindowServer {
public:
    using TBringToFront = std::function<bool(const QByteArray& activationToken)>;

    TOpenWindowServer(const QString& socketPath, TBringToFront bringToFront);

    bool Listening() const { return FServer.Listening(); }

private:
    // The answer to one request's line, the asker's token.
    QByteArray Answer(const QByteArray& token);

    TBringToFront FBringToFront;
    TLocalSocketServer FServer;
};

// The second program's side: asks the first to bring its window to the front, passing on an
// activation token (this program's own XDG_ACTIVATION_TOKEN, when it was given one; an empty
// or malformed one is not passed on). True when the first answered, within wait, that its
// window is in front.
bool AskOpenWindowToFront(const QString& socketPath, QByteArray activationToken, std::chrono::milliseconds wait);
