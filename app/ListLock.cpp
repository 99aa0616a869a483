#include "app/ListLock.h"

#include "app/ListFile.h"
#include "app/OpenWindow.h"
#include "platform/application/TApplication.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/DosPath.h"
#include "platform/files/TSaveFileStream.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <string>

#include <sys/stat.h>

namespace {

// The path with its symbolic links and "." and ".." resolved as far as it exists; the rest as
// it stands.
QString ResolvedPath(const QString& path)
{
    QString existing = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QString rest;
    while (true) {
        if (const QString resolved = QFileInfo(existing).canonicalFilePath(); !resolved.isEmpty())
            return resolved + rest;
        const qsizetype slash = existing.lastIndexOf('/');
        if (slash <= 0)
            return QDir::cleanPath(QDir::current().absoluteFilePath(path));
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
}

} // namespace

std::optional<QString> ListLockFileName(const QString& listHostPath)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return std::nullopt;
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(ResolvedPath(listHostPath)), QCryptographicHash::Sha256).toHex();
    return runtime + "/phonelist-" + QString::fromLatin1(hash) + ".lock";
}

TListLock::TListLock()
{
    const std::optional<QString> list = DosPathToHost(ListFilePath);
    const std::optional<QString> lockFile = list ? ListLockFileName(*list) : std::nullopt;
    if (!lockFile)
        return;
    FLock = std::make_unique<QLockFile>(*lockFile);
    FLock->setStaleLockTime(0);
    if (!FLock->tryLock(0))
        FHeldElsewhere = FLock->error() == QLockFile::LockFailedError;
}

std::optional<QString> TListLock::OpenWindowSocket() const
{
    struct stat status {};
    if (!FLock || ::stat(QFile::encodeName(FLock->fileName()).constData(), &status) != 0)
        return std::nullopt;
    return OpenWindowSocketPath(status.st_dev, status.st_ino);
}

bool OpenListAlone(TListLock& lock)
{
    if (lock.HeldElsewhere()) {
        // Said on standard error, and in a box unless the open window could come to the front.
        const std::string openElsewhere = std::string(ListFilePath) + " is already open in another phone list window";
        std::fprintf(stderr, "%s.\n", openElsewhere.c_str());
        const std::optional<QString> socket = lock.OpenWindowSocket();
        if (!socket || !AskOpenWindowToFront(*socket, qgetenv("XDG_ACTIVATION_TOKEN"), OpenWindowAnswerWait))
            Application->ShowException(Exception(openElsewhere));
        return false;
    }
    // Without the lock another program may be saving this very list: nothing is removed then.
    if (lock.Held()) {
        RemoveInterruptedSaves(ListFilePath);
        RemoveInterruptedSaves(ListBackupPath);
    }
    return true;
}
