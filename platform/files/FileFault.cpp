#include "platform/files/FileFault.h"

#include "platform/errors/Messages.h"
#include "platform/files/DosPath.h"
#include "platform/files/HeldFolder.h"
#include "platform/files/LinkChain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/stat.h>

namespace {

bool IsFolder(const QByteArray& path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

QString ReasonText(const TFileFault& fault)
{
    switch (ReasonOf(fault)) {
    case TFileFaultReason::FolderMissing:
        return QStringLiteral("its folder does not exist");
    case TFileFaultReason::Missing:
        return QStringLiteral("it does not exist");
    case TFileFaultReason::NoPermission:
        return QStringLiteral("you may not read it, or may not write its folder");
    case TFileFaultReason::Folder:
        return QStringLiteral("that is a folder, not a file");
    case TFileFaultReason::NotRegular:
        return QStringLiteral("that is not a regular file");
    case TFileFaultReason::RefusedLink:
        return QStringLiteral("that is a symbolic link of another user, which is not followed");
    case TFileFaultReason::FolderLinkRefused:
        return QStringLiteral("a folder on its way is a symbolic link of another user, which is not followed");
    case TFileFaultReason::FolderReplaced:
        return QStringLiteral("its folder was replaced since this program opened it, so nothing is read from or "
                              "written to the folder that now has its name");
    case TFileFaultReason::DiskFull:
        return QStringLiteral("the disk is full, or the file size limit was reached");
    case TFileFaultReason::Other:
        break;
    }
    if (fault.SystemError == 0)
        return QStringLiteral("it cannot be used");
    return QString::fromLocal8Bit(std::strerror(fault.SystemError));
}

} // namespace

std::optional<TFileFault> FaultAt(const std::string& dosPath, int error)
{
    const std::optional<QString> host = DosPathToHost(dosPath);
    if (!host)
        return std::nullopt;
    return TFileFault{QFile::encodeName(*host).toStdString(), error};
}

EFCreateError FileCreateError(const std::string& dosPath, std::optional<TFileFault> fault)
{
    return EFCreateError(FmtLoadStr(SFCreateError, dosPath), std::move(fault));
}

TFileFaultReason ReasonOf(const TFileFault& fault)
{
    const QByteArray path = QByteArray::fromStdString(fault.HostPath);
    switch (FolderProblemOf(path)) {
    case TFolderProblem::Replaced:
        return TFileFaultReason::FolderReplaced;
    case TFolderProblem::RefusedLink:
        return TFileFaultReason::FolderLinkRefused;
    case TFolderProblem::None:
        break;
    }
    if (FollowLinkChain(path).End == TLinkChainEnd::Refused)
        return TFileFaultReason::RefusedLink;
    if (IsFolder(path))
        return TFileFaultReason::Folder;
    switch (fault.SystemError) {
    case EACCES:
    case EPERM:
        return TFileFaultReason::NoPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return TFileFaultReason::DiskFull;
    case EISDIR:
        return TFileFaultReason::Folder;
    case 0:
    case ENOENT:
        break;
    default:
        return TFileFaultReason::Other;
    }
    // No call failed, or the name was not found: what stands there now tells.
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        if (errno == EACCES)
            return TFileFaultReason::NoPermission;
        return IsFolder(QFile::encodeName(QFileInfo(QFile::decodeName(path)).path())) ? TFileFaultReason::Missing
                                                                                      : TFileFaultReason::FolderMissing;
    }
    if (::stat(path.constData(), &status) != 0)
        return TFileFaultReason::Missing; // a link that leads nowhere
    return S_ISREG(status.st_mode) ? TFileFaultReason::Other : TFileFaultReason::NotRegular;
}

QString ShownHostPath(const QString& hostPath)
{
    const QString home = QDir::cleanPath(QFile::decodeName(qgetenv("HOME")));
    if (home.size() > 1 && home.startsWith(QLatin1Char('/')) &&
        (hostPath == home || hostPath.startsWith(home + QLatin1Char('/'))))
        return QLatin1Char('~') + hostPath.mid(home.size());
    return hostPath;
}

QString ShownHostPathOf(const std::string& dosPath)
{
    const std::optional<QString> host = DosPathToHost(dosPath);
    return host ? ShownHostPath(*host) : QString::fromStdString(dosPath);
}

QString HostPathLine(const std::string& dosPath)
{
    return QStringLiteral("It is %1 on this computer.").arg(ShownHostPathOf(dosPath));
}

QString FileFaultLine(const TFileFault& fault, const QString& hint)
{
    QString line =
        QStringLiteral("It is %1 on this computer: %2")
            .arg(ShownHostPath(QFile::decodeName(QByteArray::fromStdString(fault.HostPath))), ReasonText(fault));
    if (!hint.isEmpty())
        line += QStringLiteral(" (%1)").arg(hint);
    return line + QLatin1Char('.');
}
