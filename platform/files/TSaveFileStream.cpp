#include "platform/files/TSaveFileStream.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/files/DosPath.h"

#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// fsync of the directory that holds path, so that a rename into it survives a crash.
bool SyncDirectoryOf(const QString& path)
{
    const QByteArray directory = QFile::encodeName(QFileInfo(path).absolutePath());
    const int handle = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    return ::close(handle) == 0 && synced;
}

} // namespace

TSaveFileStream::TSaveFileStream(const std::string& fileName)
{
    const std::optional<QString> host = DosPathToHost(fileName);
    if (host)
        FFile.setFileName(*host);
    FFile.setDirectWriteFallback(false);
    // Unbuffered: each WriteBuffer is one write of the file, and a short one is seen at once
    // rather than in a later flush.
    if (!host || !FFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFCreateError(FmtLoadStr(SFCreateError, fileName));
}

void TSaveFileStream::WriteBuffer(const char* buffer, std::size_t count)
{
    if (FFile.write(buffer, static_cast<qint64>(count)) != static_cast<qint64>(count))
        Fail();
}

void TSaveFileStream::Commit()
{
    // commit() ignores a failed sync, so the file is synced and checked here first. Nothing is
    // left to flush: the file is unbuffered, and each write was checked as it was made.
    if (::fsync(FFile.handle()) != 0 || !FFile.commit())
        Fail();
    if (!SyncDirectoryOf(FFile.fileName()))
        throw EWriteError(SWriteError);
}

void TSaveFileStream::Fail()
{
    FFile.cancelWriting();
    throw EWriteError(SWriteError);
}
