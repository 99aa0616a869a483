#pragma once
// A question of one line answered with one line, between programs of one user on one machine,
// over a local (Unix domain) stream socket at a path: the server a program with a message loop
// keeps for as long as it wants to be asked, and the client that asks it within a deadline.
//
// Nothing a client does, or fails to do, ends or stalls the server or the program around it:
// - no write on either side raises SIGPIPE; a peer that has gone is one more failed request;
// - every descriptor of the server is non-blocking, and every descriptor is owned by an object
//   that closes it;
// - a request that is not one line within the server's wait, or is longer than its limit, or
//   comes from a program of another user (by the socket's peer credentials), is dropped without
//   a word, and a client that has gone before its answer simply misses it;
// - at most MaxOpenRequests requests are open at once; a connection beyond them is closed as
//   soon as it is accepted, so that a flood of connections holds no more descriptors than that.
//
// The socket is a plain one watched by the message loop, rather than Qt's local socket classes:
// their library and the nine it brings would be loaded at every start.

#include <QByteArray>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QSocketNotifier;

// A descriptor of the system's, closed when its owner goes.
class TOwnedDescriptor {
public:
    TOwnedDescriptor() = default;
    explicit TOwnedDescriptor(int descriptor) : FDescriptor(descriptor) {}
    TOwnedDescriptor(TOwnedDescriptor&& other) noexcept : FDescriptor(std::exchange(other.FDescriptor, -1)) {}
    TOwnedDescriptor& operator=(TOwnedDescriptor&& other) noexcept;
    ~TOwnedDescriptor() { Close(); }

    int Get() const { return FDescriptor; }
    bool IsOpen() const { return FDescriptor >= 0; }
    void Close();

private:
    int FDescriptor = -1;
};

class TLocalSocketServer : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxOpenRequests = 8;

    // The answer to a request's line (given without its line break); the server ends it with one.
    using TAnswer = std::function<QByteArray(const QByteArray& line)>;

    // Listens at the host path for the object's life, for lines of at most maxLine bytes that
    // come within wait of the connection. A socket left at the path by a program that ended is
    // replaced: the caller makes sure that no other server of its own listens there. The socket
    // is made readable and writable by its owner alone. Not Listening when the path is too long
    // for a socket, or its folder cannot take one. The answer is called from the message loop and
    // must not raise; it may run a message loop of its own (a box), while other requests go on.
    TLocalSocketServer(const QByteArray& hostPath, qsizetype maxLine, std::chrono::milliseconds wait, TAnswer answer);
    // Stops listening and removes the socket; a request still open is dropped.
    ~TLocalSocketServer() override;

    bool Listening() const { return FSocket.IsOpen(); }

private:
    class TRequest;

    // Takes the connections waiting to be accepted, a queue's length at a time, so that the
    // message loop has its turn between.
    void Accept();

    QByteArray FPath;
    TOwnedDescriptor FSocket;                  // listening
    std::unique_ptr<QSocketNotifier> FWaiting; // a connection waits to be accepted
    qsizetype FMaxLine;
    std::chrono::milliseconds FWait;
    TAnswer FAnswer;
    int FOpenRequests = 0;
};

// Connects to the server at the host path, sends it the line (which holds no line break) and
// returns its answer without the line break; nothing when there is no server there, or it did
// not answer with a line of at most maxAnswer bytes within wait, all steps counted.
std::optional<QByteArray> AskLocalSocketServer(const QByteArray& hostPath, const QByteArray& line, qsizetype maxAnswer,
                                               std::chrono::milliseconds wait);
