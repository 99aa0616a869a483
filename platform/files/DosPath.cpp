#include "platform/files/DosPath.h"

#include "platform/text/CodePage.h"

#include <QDir>
#include <QStringList>

namespace {

// The host directory that stands for a drive, or nothing when the drive is not mapped.
std::optional<QString> DriveDirectory(char letter)
{
    if (letter != 'c' && letter != 'C')
        return std::nullopt;
    if (const QString drive = qEnvironmentVariable("PHONELIST_DRIVE_C"); !drive.isEmpty())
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

bool IsSeparator(char byte)
{
    return byte == '\\' || byte == '/';
}

bool IsValidName(std::string_view name)
{
    if (name.empty())
        return false;
    for (const char byte : name) {
        if (static_cast<unsigned char>(byte) < 0x20 ||
            std::string_view("\"*:<>?|").find(byte) != std::string_view::npos)
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> DosPathToHost(std::string_view dosPath)
{
    if (dosPath.size() < 3 || dosPath[1] != ':' || !IsSeparator(dosPath[2]))
        return std::nullopt;
    std::optional<QString> host = DriveDirectory(dosPath[0]);
    if (!host)
        return std::nullopt;

    QStringList names;
    std::string_view rest = dosPath.substr(3);
    while (true) {
        std::size_t end = 0;
        while (end < rest.size() && !IsSeparator(rest[end]))
            ++end;
        const std::string_view name = rest.substr(0, end);
        if (name == "..") {
            if (names.isEmpty())
                return std::nullopt;
            names.removeLast();
        } else if (name != ".") {
            if (!IsValidName(name))
                return std::nullopt;
            names.append(AnsiToUnicode(name).toLower());
        }
        if (end == rest.size())
            break;
        rest = rest.substr(end + 1);
    }
    for (const QString& name : names)
        *host += '/' + name;
    return host;
}
