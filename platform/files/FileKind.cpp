/*
 * Takes a full look at the file and keeps only its kind.
 */
#include "platform/files/FileKind.h"

#include "platform/files/FileIdentity.h"

TFileKind FileKind(const std::string& fileName)
{
    return FileIdentity(fileName).Kind;
}
