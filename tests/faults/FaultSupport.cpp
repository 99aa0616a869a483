// What the fault tests share: a look at a directory, a child to run in, a small disk, other users.
#include "tests/faults/FaultSupport.h"

#include "platform/errors/Exceptions.h"
#include "tests/faults/FaultSeam.h"
#include "tests/support/ReadToEnd.h"
#include "tests/support/TempDrive.h"

#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <typeinfo>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

// Gives the fault tests a directory tree as comparable text, a forked child whose result comes
// back over a pipe, and a tmpfs of limited size. A test takes a snapshot, runs its work in the
// child, often with errors turned into text there, and compares a second snapshot with the first.
// The seam is switched on after the fork, so its watching and its armed faults stay in the child's
// copy of memory.
Tree Snapshot(const std::string& hostDirectory)
{
    Tree tree;
    const QString top = QString::fromStdString(hostDirectory);
    QDirIterator entries(top, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const std::string host = QFile::encodeName(path).toStdString();
        std::string& entry = tree[path.mid(top.size()).toStdString()];
        struct stat status {};
        lstat(host.c_str(), &status);
        // The kind comes from lstat before anything is opened: a link is recorded by its target
        // and not followed, and a FIFO, which could block the reader, is not read.
        if (S_ISLNK(status.st_mode)) {
            char target[PATH_MAX];
            const ssize_t size = readlink(host.c_str(), target, sizeof target);
            entry = "<link to " + std::string(target, static_cast<std::size_t>(std::max<ssize_t>(size, 0))) + ">";
        } else if (S_ISDIR(status.st_mode)) {
            entry = "<dir>";
        } else if (S_ISREG(status.st_mode)) {
            entry = ReadBytes(host).value_or("<unreadable>");
        } else {
            entry = (S_ISFIFO(status.st_mode) ? "<fifo " : "<device ") + std::to_string(major(status.st_rdev)) + ":" +
                std::to_string(minor(status.st_rdev)) + ">";
        }
    }
    return tree;
}

std::string Outcome(const std::function<std::string()>& work)
{
    try {
        return work();
    } catch (const Exception& error) {
        return std::string(typeid(error).name()) + ": " + error.Message();
    }
}

ChildEnd RunInChild(const std::string& watched, const std::function<std::string()>& work, unsigned seconds)
{
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        alarm(seconds);
        WatchDirectory(watched);
        const std::string report = work();
        // The seam is off before the report is written, so an armed write fault cannot hit the
        // pipe.
        StopWatching();
        (void)!write(channel[1], report.data(), report.size());
        // Skips the exit handlers and stdio buffers inherited from the parent.
        _exit(0);
    }
    // Without this the parent's own write end would keep the pipe open, and the read below would
    // never see its end.
    close(channel[1]);
    ChildEnd end;
    // Reading comes before waitpid, as a child with a report larger than the pipe holds would
    // otherwise block in write while the parent waits for it.
    end.Report = ReadToEnd(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    end.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

SmallDisk::SmallDisk(const std::string& hostDirectory, const std::string& size)
    : FDirectory(hostDirectory), FSize("size=" + size)
{
    // The mounts are made private before the tmpfs goes on, so that it does not propagate to the
    // original namespace. The first step that fails stops the rest and leaves its errno for
    // FError.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", FDirectory.c_str(), "tmpfs", 0, (FSize + ",mode=0700").c_str()) != 0)
        FError = std::strerror(errno);
}

SmallDisk::~SmallDisk()
{
    if (FError.empty())
        umount2(FDirectory.c_str(), MNT_DETACH);
}

std::size_t SmallDisk::FreeBytes() const
{
    struct statvfs status {};
    statvfs(FDirectory.c_str(), &status);
    return status.f_bavail * status.f_bsize;
}

void SmallDisk::LeaveFree(std::size_t bytes) const
{
    // bytes must not exceed FreeBytes(), as the subtraction is unsigned. With 65536 free and 4096
    // to leave, the filler is 61440 bytes.
    WriteBytes(FDirectory + "/filler", std::string(FreeBytes() - bytes, 'f'));
}

bool SmallDisk::MakeReadOnly() const
{
    return mount(nullptr, FDirectory.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, FSize.c_str()) == 0;
}
