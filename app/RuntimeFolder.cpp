/*
 * Checks the folder that XDG_RUNTIME_DIR names before giving out its path.
 */
#include "app/RuntimeFolder.h"

#include <QByteArray>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

std::optional<QString> OwnRuntimeFolder()
{
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat status {};
    if (!folder.startsWith('/') || ::lstat(folder.constData(), &status) != 0)
        return std::nullopt;
    // The mask keeps the set-id and sticky bits, so 01700 is refused just as 0755 is.
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & 07777) != 0700)
        return std::nullopt;
    return QFile::decodeName(folder);
}
