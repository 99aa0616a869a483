#include "platform/files/FileKind.h"

#include "platform/files/DosPath.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>

TFileKind FileKind(const std::string& fileName)
{
    const std::optional<QString> host = DosPathToHost(fileName);
    if (!host)
        return TFileKind::Other;
    struct stat status {};
    if (::stat(QFile::encodeName(*host).constData(), &status) != 0)
        return errno == ENOENT ? TFileKind::Missing : TFileKind::Other;
    return S_ISREG(status.st_mode) ? TFileKind::Regular : TFileKind::Other;
}
