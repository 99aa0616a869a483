#include "platform/files/TFileStream.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/files/DosPath.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileKind.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TFileStream::TFileStream(const std::string& fileName)
{
    const std::optional<QString> host = DosPathToHost(fileName);
    const auto cannotOpen = [&](int error) {
        return EFOpenError(FmtLoadStr(SFOpenError, fileName), FaultAt(fileName, error));
    };
    if (!host)
        throw cannotOpen(0);
    const QByteArray path = QFile::encodeName(*host);
    FHostPath = path.toStdString();
    // Looked at before it is opened: opening a FIFO waits for a writer, and opening a device may
    // set it going. What is opened is looked at again, as the name may lead elsewhere by then;
    // O_NONBLOCK keeps even that open from waiting.
    if (const TFileKind kind = FileKind(fileName); kind != TFileKind::Regular)
        throw cannotOpen(kind == TFileKind::Missing ? ENOENT : 0);
    FHandle = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (FHandle < 0)
        throw cannotOpen(errno);
    struct stat status {};
    if (::fstat(FHandle, &status) != 0 || !S_ISREG(status.st_mode) || ::fcntl(FHandle, F_SETFL, 0) != 0) {
        const int error = errno;
        ::close(FHandle);
        throw cannotOpen(S_ISREG(status.st_mode) ? error : 0);
    }
    FIdentity = IdentityOf(status);
    FAttributes = AttributesOf(status);
}

TFileStream::~TFileStream()
{
    ::close(FHandle);
}

std::size_t TFileStream::Read(char* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t read = ::read(FHandle, buffer + done, count - done);
        if (read == 0)
            break;
        if (read < 0) {
            if (errno == EINTR)
                continue;
            throw EReadError(SReadError, TFileFault{FHostPath, errno});
        }
        done += static_cast<std::size_t>(read);
    }
    return done;
}
