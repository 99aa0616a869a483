// Drives for tests: a drive mapped onto a host directory, and drive C: on a fresh temporary one.
#include "tests/support/TempDrive.h"

#include "platform/files/DosPath.h"

#include <QDir>
#include <QFileInfo>

#include <fstream>
#include <iterator>
#include <stdexcept>

ScopedDriveMapping::ScopedDriveMapping(char letter, const QString& hostDirectory)
    : FLetter(letter), FEarlier(MappedDrive(letter))
{
    // FEarlier has already been read in the initialiser list; after this call the earlier mapping
    // could no longer be asked for.
    MapDrive(letter, hostDirectory);
}

ScopedDriveMapping::~ScopedDriveMapping()
{
    // Without an earlier mapping the empty string unmaps the letter. Nested mappings of one letter
    // must end in reverse order, or an older one is put back last.
    MapDrive(FLetter, FEarlier.value_or(QString()));
}

TempDrive::TempDrive()
{
    if (!FDirectory.isValid())
        throw std::runtime_error("no temporary directory for drive C:");
    // FMapping is declared after FDirectory and so is destroyed first: the drive leaves the
    // directory before that is deleted.
    FMapping.emplace('C', FDirectory.path());
}

std::string TempDrive::HostPath(const std::string& relative) const
{
    return QFile::encodeName(FDirectory.path()).toStdString() + "/" + relative;
}

std::optional<std::string> ReadBytes(const std::string& hostPath)
{
    std::ifstream file(hostPath, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteBytes(const std::string& hostPath, const std::string& bytes)
{
    QDir().mkpath(QFileInfo(QFile::decodeName(hostPath.c_str())).path());
    std::ofstream file(hostPath, std::ios::binary | std::ios::trunc);
    file << bytes;
    // A failed open or write leaves the stream in a failed state, so this one check covers both
    // and the flush.
    if (!file.flush())
        throw std::runtime_error("cannot write " + hostPath);
}

std::string ListFileOf(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}
