/*
 * Turns DOS paths into host paths through a process-wide table of drive directories. MapDrive
 * fills the table; DosPathToHost looks the drive up first, then resolves the names one by one and
 * appends what is left to the drive's directory. All of it is work on text: the file system is not
 * asked whether anything exists.
 */
#include "platform/files/DosPath.h"

#include "platform/text/CodePage.h"

#include <QStringList>

#include <array>

namespace {

constexpr int DriveCount = 26;

// The host directory of each drive, A: to Z:; empty for a drive that is not mapped.
std::array<QString, DriveCount>& Drives()
{
    static std::array<QString, DriveCount> drives;
    return drives;
}

// The drive's place in Drives(), or -1 for a character that is no drive letter.
int DriveIndex(char letter)
{
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    return (upper >= 'A' && upper <= 'Z') ? upper - 'A' : -1;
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
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and be
        // refused as control characters.
        if (static_cast<unsigned char>(byte) < 0x20 ||
            std::string_view("\"*:<>?|").find(byte) != std::string_view::npos)
            return false;
    }
    return true;
}

} // namespace

void MapDrive(char letter, const QString& hostDirectory)
{
    if (const int drive = DriveIndex(letter); drive >= 0)
        Drives()[static_cast<std::size_t>(drive)] = hostDirectory;
}

std::optional<QString> MappedDrive(char letter)
{
    const int drive = DriveIndex(letter);
    if (drive < 0 || Drives()[static_cast<std::size_t>(drive)].isEmpty())
        return std::nullopt;
    return Drives()[static_cast<std::size_t>(drive)];
}

std::optional<QString> DosPathToHost(std::string_view dosPath)
{
    if (dosPath.size() < 3 || dosPath[1] != ':' || !IsSeparator(dosPath[2]))
        return std::nullopt;
    std::optional<QString> host = MappedDrive(dosPath[0]);
    if (!host)
        return std::nullopt;

    QStringList names;
    std::string_view rest = dosPath.substr(3);
    while (true) {
        std::size_t end = 0;
        while (end < rest.size() && !IsSeparator(rest[end]))
            ++end;
        const std::string_view name = rest.substr(0, end);
        // "C:\A\..\B.TXT" collects "a", drops it again and ends as "/b.txt" below the drive's
        // directory; "C:\.." has nothing to drop and is refused.
        if (name == "..") {
            if (names.isEmpty())
                return std::nullopt;
            names.removeLast();
        } else if (name != ".") {
            if (!IsValidName(name))
                return std::nullopt;
            names.append(AnsiToUnicode(name).toLower());
        }
        // Tested only after the name is taken, so a trailing separator leaves one more, empty
        // name: "C:\DATA\" and "C:\" are refused.
        if (end == rest.size())
            break;
        rest = rest.substr(end + 1);
    }
    for (const QString& name : names)
        *host += '/' + name;
    return host;
}
