#include "app/ListDrive.h"

#include "platform/files/DosPath.h"

#include <QDir>
#include <QFile>

namespace {

// An environment variable that names a folder, decoded as the system decodes file names;
// nothing when its bytes are no file name in the system's encoding, as they could only ever be
// turned into some other folder's name.
std::optional<QString> FolderVariable(const char* name)
{
    const QByteArray bytes = qgetenv(name);
    QString folder = QFile::decodeName(bytes);
    if (QFile::encodeName(folder) != bytes)
        return std::nullopt;
    return folder;
}

} // namespace

std::optional<QString> DriveCDirectory()
{
    const std::optional<QString> drive = FolderVariable(DriveCVariable);
    if (!drive || !drive->isEmpty())
        return drive;
    std::optional<QString> dataHome = FolderVariable("XDG_DATA_HOME");
    if (!dataHome)
        return std::nullopt;
    if (!QDir::isAbsolutePath(*dataHome)) {
        const std::optional<QString> home = FolderVariable("HOME");
        if (!home || home->isEmpty())
            return std::nullopt;
        dataHome = *home + "/.local/share";
    }
    return *dataHome + "/phonelist/c";
}

void MapDriveC()
{
    MapDrive('C', DriveCDirectory().value_or(QString()));
}
