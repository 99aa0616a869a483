#pragma once
// A second start on a list that is open brings the open window to the front. The program that
// holds the list's lock listens on a local socket named after the lock file (its device and
// inode, so that every path to one list meets one socket); a second program on that list asks
// it over the socket, and the first answers once its window is in front.
//
// The socket lives only in the user's own runtime folder ($XDG_RUNTIME_DIR, a folder of mode
// 0700 that the user owns and that is no symbolic link); without one there is no socket, and a
// second start shows its box as it would without a first to ask. The first answers only a peer
// of its own user.
//
// The socket is a plain Unix domain socket watched by the message loop, rather than Qt's local
// socket classes: their library and the nine it brings would be loaded at every start.

#include "platform/files/FileIdentity.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// The socket of the list whose lock file is that file; nothing when the user has no runtime
// folder of their own.
std::optional<QString> OpenWindowSocketPath(const TFileId& lockFile);

// The first program's side: listens on the socket for its whole life. bringToFront puts the
// window in front and says whether it could (on Wayland only with the asker's activation token,
// which it finds in XDG_ACTIVATION_TOKEN).
class TOpenWindowServer : public QObject {
    Q_OBJECT

public:
    TOpenWindowServer(const QString& socketPath, std::function<bool()> bringToFront);
    ~TOpenWindowServer() override;

    bool Listening() const { return FSocket >= 0; }

private:
    // Takes every waiting connection of a peer of this user.
    void Accept();
    // Answers a request read in full.
    QByteArray Answer(const QByteArray& token);

    QByteArray FPath;
    int FSocket = -1; // listening, owned
    std::function<bool()> FBringToFront;
};

// The second program's side: asks the first to bring its window to the front, passing on an
// activation token (this program's own XDG_ACTIVATION_TOKEN, when it was given one; an empty
// or malformed one is not passed on). True when the first answered, within wait, that its
// window is in front.
bool AskOpenWindowToFront(const QString& socketPath, QByteArray activationToken, std::chrono::milliseconds wait);
