#include "platform/files/TFileStream.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/files/FileFault.h"
#include "platform/files/HeldFolder.h"
#include "platform/files/LinkChain.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TFileStream::TFileStream(const std::string& fileName)
{
    const std::optional<QByteArray> host = FileHostPath(fileName);
    const auto cannotOpen = [&](int error) {
        return EFOpenError(FmtLoadStr(SFOpenError, fileName), FaultAt(fileName, error));
    };
    if (!host)
        throw cannotOpen(0);
    const TLinkChain chain = FollowLinkChain(*host);
    if (chain.End != TLinkChainEnd::Reached)
        throw cannotOpen(0);
    // From here on a fault names the file the chain reached.
    FHostPath = chain.Path.toStdString();
    const auto cannotOpenReached = [&](int error) {
        return EFOpenError(FmtLoadStr(SFOpenError, fileName), TFileFault{FHostPath, error});
    };
    // Looked at before it is opened: opening a FIFO waits for a writer, and opening a device may
    // set it going. What is opened is looked at again, as the name may be another file by then;
    // O_NONBLOCK keeps even that open from waiting, and O_NOFOLLOW from following a link put
    // there since the chain was followed.
    struct stat status {};
    if (::lstat(chain.Path.constData(), &status) != 0)
        throw cannotOpenReached(errno);
    if (!S_ISREG(status.st_mode))
        throw cannotOpenReached(0);
    FHandle = ::open(chain.Path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (FHandle < 0)
        throw cannotOpenReached(errno);
    if (::fstat(FHandle, &status) != 0 || !S_ISREG(status.st_mode) || ::fcntl(FHandle, F_SETFL, 0) != 0) {
        const int error = errno;
        ::close(FHandle);
        throw cannotOpenReached(S_ISREG(status.st_mode) ? error : 0);
    }
    FIdentity = IdentityOf(status);
    FThroughLink = chain.Followed > 0;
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
