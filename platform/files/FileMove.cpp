/*
 * Renames a file or link on the host once lstat has shown that one stands under the old name.
 */
#include "platform/files/FileMove.h"

#include "platform/files/DosPath.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

bool MoveFile(const std::string& from, const std::string& to)
{
    const std::optional<QString> source = DosPathToHost(from);
    const std::optional<QString> target = DosPathToHost(to);
    if (!source || !target)
        return false;
    const QByteArray sourcePath = QFile::encodeName(*source);
    struct stat status {};
    // Unlike stat, lstat looks at a link itself, so a link that leads nowhere is still found and
    // moved.
    if (::lstat(sourcePath.constData(), &status) != 0)
        return errno == ENOENT;
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
        return false;
    return std::rename(sourcePath.constData(), QFile::encodeName(*target).constData()) == 0;
}
