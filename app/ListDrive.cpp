#include "app/ListDrive.h"

#include "platform/files/DosPath.h"

#include <QDir>

std::optional<QString> DriveCDirectory()
{
    if (const QString drive = qEnvironmentVariable(DriveCVariable); !drive.isEmpty())
        return drive;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(dataHome)) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty())
            return std::nullopt;
        dataHome = home + "/.local/share";
    }
    return dataHome + "/phonelist/c";
}

void MapDriveC()
{
    MapDrive('C', DriveCDirectory().value_or(QString()));
}
