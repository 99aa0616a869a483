#include "platform/files/TSaveFileStream.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileMove.h"
#include "platform/files/HeldFolder.h"
#include "platform/files/LinkChain.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <map>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A new file's own name is "." + the name it replaces + NameMark + RandomLength characters of
// RandomCharacters: a hidden name of a shape nobody types.
constexpr char NameMark[] = ".~save-";
constexpr int RandomLength = 12;
constexpr char RandomCharacters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// How many random names are tried before a save gives up.
constexpr int NameTries = 100;

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray NameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The path itself when it is no symbolic link, else where its links lead in the end (which need
// not exist); nothing for a loop, a link that cannot be read, or one that is not followed.
std::optional<QByteArray> FollowLinks(const QByteArray& path)
{
    const TLinkChain chain = FollowLinkChain(path);
    return chain.End == TLinkChainEnd::Reached ? std::optional(chain.Path) : std::nullopt;
}

QByteArray NewFileName(const QByteArray& target)
{
    QByteArray name = FolderOf(target) + "/." + NameOf(target) + NameMark;
    for (int i = 0; i < RandomLength; ++i)
        name += RandomCharacters[QRandomGenerator::global()->bounded(int(sizeof RandomCharacters - 1))];
    return name;
}

} // namespace

std::optional<QByteArray> SavedHostPath(const std::string& fileName, TSaveLinks links)
{
    const std::optional<QByteArray> host = FileHostPath(fileName);
    if (!host)
        return std::nullopt;
    const QByteArray& path = *host;
    return links == TSaveLinks::Follow ? FollowLinks(path) : std::optional(path);
}

TSaveFileStream::TSaveFileStream(const std::string& fileName, TSaveLinks links,
                                 const std::optional<TFileAttributes>& attributes)
    : FFileName(fileName)
{
    const std::optional<QByteArray> target = SavedHostPath(fileName, links);
    // The fault names the file that was to be replaced, where the name's links lead.
    const auto cannotCreate = [&](int error) {
        return FileCreateError(
            fileName, target ? std::optional(TFileFault{target->toStdString(), error}) : FaultAt(fileName, error));
    };
    if (!target)
        throw cannotCreate(0);
    FTarget = *target;
    struct stat old {};
    const bool there = ::lstat(FTarget.constData(), &old) == 0;
    // Only a regular file that may be written is replaced (or a link, replaced as a name), and
    // only a name that is not there is made; anything else (a FIFO, a device, what cannot be
    // looked at) is left as it is.
    const bool regular = there && S_ISREG(old.st_mode);
    const bool allowed = regular ? ::access(FTarget.constData(), W_OK) == 0
        : there                  ? links == TSaveLinks::Replace && S_ISLNK(old.st_mode)
                                 : errno == ENOENT;
    if (!allowed)
        throw cannotCreate(there && !S_ISREG(old.st_mode) ? 0 : errno);
    const std::optional<TFileAttributes> given = attributes ? attributes
        : regular                                           ? std::optional(AttributesOf(old))
                                                            : std::nullopt;

    // A new file without attributes to give gets the umask's bits; one with them is private
    // until it has them.
    const mode_t permissions = given ? 0600 : 0666;
    FHandle = ::open(FolderOf(FTarget).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions);
    if (FHandle < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: the new file has its own name from the start.
        for (int attempt = 0; attempt < NameTries && FHandle < 0; ++attempt) {
            FTemporary = NewFileName(FTarget);
            FHandle = ::open(FTemporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
            if (FHandle < 0 && errno != EEXIST)
                break;
        }
        if (FHandle < 0)
            FTemporary.clear();
    }
    if (FHandle < 0)
        throw cannotCreate(errno);
    if (given && !GiveAttributes(FHandle, *given)) {
        const int error = errno;
        Discard();
        throw cannotCreate(error);
    }
}

TSaveFileStream::~TSaveFileStream()
{
    Discard();
}

void TSaveFileStream::WriteBuffer(const char* buffer, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(FHandle, buffer, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail();
        buffer += written;
        count -= static_cast<std::size_t>(written);
    }
}

void TSaveFileStream::Stage()
{
    if (FHandle < 0)
        return;
    // Durable before it has a name, so that no name ever leads to a file that is not whole.
    struct stat written {};
    if (::fsync(FHandle) != 0 || ::fstat(FHandle, &written) != 0)
        Fail();
    if (FTemporary.isEmpty()) {
        LookAgain();
        if (!NameNewFile())
            Fail();
    }
    FWritten = IdentityOf(written);
    if (::close(std::exchange(FHandle, -1)) != 0)
        Fail();
}

std::string TSaveFileStream::TemporaryName() const
{
    const std::size_t separator = FFileName.find_last_of("\\/");
    return FFileName.substr(0, separator + 1) + NameOf(FTemporary).toStdString();
}

int TSaveFileStream::Commit()
{
    Stage();
    LookAgain();
    if (::rename(FTemporary.constData(), FTarget.constData()) != 0)
        Fail();
    FTemporary.clear();
    return SyncHostFolder(FolderOf(FTarget)) ? 0 : errno;
}

void TSaveFileStream::LookAgain()
{
    if (FileHostPath(FFileName))
        return;
    Discard();
    throw FileCreateError(FFileName, FaultAt(FFileName, 0));
}

bool TSaveFileStream::NameNewFile()
{
    // The unnamed file is reached through its handle's entry in /proc.
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(FHandle);
    for (int attempt = 0; attempt < NameTries; ++attempt) {
        const QByteArray name = NewFileName(FTarget);
        if (::linkat(AT_FDCWD, handle.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            FTemporary = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void TSaveFileStream::Discard()
{
    if (FHandle >= 0)
        ::close(std::exchange(FHandle, -1));
    if (FTemporary.isEmpty())
        return;
    // Once staged, the new file may have been given its place by someone else: its temporary name
    // is removed only while it still leads to the new file.
    const QByteArray temporary = std::exchange(FTemporary, QByteArray());
    struct stat status {};
    if (FWritten.Kind == TFileKind::Missing ||
        (::lstat(temporary.constData(), &status) == 0 && IdentityOf(status).Id == FWritten.Id))
        ::unlink(temporary.constData());
}

void TSaveFileStream::Fail()
{
    const int error = errno;
    Discard();
    throw EWriteError(SWriteError, TFileFault{FTarget.toStdString(), error});
}

void RemoveInterruptedSaves(const std::string& fileName, TSaveLinks links)
{
    RemoveInterruptedSaves(std::vector{fileName}, links);
}

void RemoveInterruptedSaves(const std::vector<std::string>& fileNames, TSaveLinks links)
{
    // The names a save's new files take, folder by folder: one pattern and one look a folder.
    std::map<QByteArray, QStringList> namesByFolder;
    for (const std::string& fileName : fileNames) {
        if (const std::optional<QByteArray> target = SavedHostPath(fileName, links))
            namesByFolder[FolderOf(*target)].append(
                QRegularExpression::escape(QFile::decodeName("." + NameOf(*target) + NameMark)));
    }
    for (const auto& [folderPath, names] : namesByFolder) {
        const QRegularExpression leftover(QRegularExpression::anchoredPattern(
            QStringLiteral("(?:%1)[%2]{%3}")
                .arg(names.join(QLatin1Char('|')), QString::fromLatin1(RandomCharacters))
                .arg(RandomLength)));
        const QDir folder(QFile::decodeName(folderPath));
        for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
            if (leftover.match(entry.fileName()).hasMatch())
                QFile::remove(entry.filePath());
        }
    }
}
