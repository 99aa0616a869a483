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

TDriveC FindDriveC()
{
    const std::optional<QString> drive = FolderVariable(DriveCVariable);
    if (!drive)
        return {std::nullopt, DriveCVariable};
    if (!drive->isEmpty())
        return {drive};
    std::optional<QString> dataHome = FolderVariable("XDG_DATA_HOME");
    if (!dataHome)
        return {std::nullopt, "XDG_DATA_HOME"};
    if (!QDir::isAbsolutePath(*dataHome)) {
        const std::optional<QString> home = FolderVariable("HOME");
        if (!home)
            return {std::nullopt, "HOME"};
        if (home->isEmpty())
            return {};
        dataHome = *home + "/.local/share";
    }
    return {*dataHome + "/phonelist/c"};
}

std::optional<QString> DriveCDirectory()
{
    return FindDriveC().Directory;
}

void MapDriveC()
{
    MapDrive('C', DriveCDirectory().value_or(QString()));
}
