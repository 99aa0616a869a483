#include "platform/files/TFileStream.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/files/DosPath.h"

TFileStream::TFileStream(const std::string& fileName)
{
    const std::optional<QString> host = DosPathToHost(fileName);
    if (host)
        FFile.setFileName(*host);
    // Unbuffered: each Read is one read of the file, moving no more than was asked for.
    if (!host || !FFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EFOpenError(FmtLoadStr(SFOpenError, fileName));
}

std::size_t TFileStream::Read(char* buffer, std::size_t count)
{
    const qint64 read = FFile.read(buffer, static_cast<qint64>(count));
    return read > 0 ? static_cast<std::size_t>(read) : 0;
}
