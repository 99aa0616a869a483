"""What keeps a list from being lost, each scenario on a fresh drive and display:

- unreadable: a list file that cannot be loaded is kept as the backup before the next add
  replaces it; a second copy started on the same list is refused with exit code 3, also through
  a drive named by a symbolic link and through a bind mount of it (where the test may mount); the
  first copy saves on, and once it is killed the next start is not refused;
- size-limit: under a file size limit (ulimit -f) an add that grows the file over it is an error,
  not the end of the program, and the old list stays whole; while the last save has failed,
  closing the window asks first: No keeps it, Yes closes;
- outside-changes: a list file changed outside between a load and an add (appended to, or
  replaced as an editor does) is kept as the backup first, the backup before it as the first
  older one; one deleted is saved anew without a word; a load that left something out (a zero
  byte, a Ctrl-Z in the middle, a line of 300 bytes) makes the next add keep the file first,
  through a backup that is a symbolic link to a file outside the drive, which stays untouched; a
  single final Ctrl-Z leaves nothing out;
- big-list: a line another program appends to a big list (6 MB) while it is being saved is kept
  as the backup, and the box that says so comes after the save;
- owner: a save keeps the list's owner and group, by root and by a user of the list's group
  (these need root).

Every one runs with no runtime directory (the lock needs none) and Qt's fallback folder
runtime-<user> in the temporary directory planted, by another owner where the test may give it
one.
"""

import os
import signal
import threading

from session import Failure, crlf, run


def prepared(session):
    session.start_xvfb()
    drive = session.prepare_drive()
    os.environ.pop("XDG_RUNTIME_DIR", None)
    os.environ["TMPDIR"] = str(session.work / "tmp")
    planted = session.work / "tmp" / f"runtime-{run('id', '-un').stdout.strip()}"
    planted.mkdir(parents=True)
    planted.chmod(0o777)
    if os.getuid() == 0:
        os.chown(planted, 65534, 65534)
    return drive


def unreadable(session, _):
    drive = prepared(session)

    session.step = "start-up on a list that cannot be loaded"
    unreadable_list = b"x" * 5000 + b"\r\nZed 1\r\n"
    drive.list.write_bytes(unreadable_list)
    session.start()
    session.answer_box("phonelist", "Return")  # Line too long.
    if drive.list.read_bytes() != unreadable_list:
        raise Failure("the failed load changed the file")

    session.step = "add after the failed load"
    session.add("Anna 1")
    session.answer_box("phonelist", "Return")  # the box saying where the list that could not be read is kept
    session.expect_list("Anna 1")
    session.expect_file(drive.backup, unreadable_list, "the backup")

    # Without a runtime folder of the user's own the first window cannot be asked to come to the
    # front: the second says so in its box as well as on standard error.
    session.step = "a second copy on the same list"
    other = session.start_other()
    session.answer_box("phonelist", "Return")  # ... is already open in another phone list window.
    session.expect_other_ended(3)
    if "is already open in another phone list window." not in other.output():
        raise Failure(f"the second copy said: {other.output()}")
    session.expect_unchanged_list("Anna 1")

    session.step = "a second copy on the same list through a drive named by a symbolic link"
    if not drive.lock_file.is_file():
        raise Failure("no lock file beside the list")
    link = session.work / "c-link"
    link.symlink_to(session.work / "c")
    session.start_other(env={"PHONELIST_DRIVE_C": str(link)})
    session.answer_box("phonelist", "Return")
    session.expect_other_ended(3)

    session.step = "a second copy on the same list through a bind mount of the drive"
    bound = session.work / "c-bound"
    bound.mkdir()
    if run("unshare", "-m", "true").returncode == 0:
        session.start_other(
            "unshare", "-m", "--propagation", "private", "bash", "-c",
            'mount --bind "$1" "$2" && PHONELIST_DRIVE_C=$2 exec "$3"',
            "bind", str(session.work / "c"), str(bound), session.phonelist,
        )
        session.answer_box("phonelist", "Return")
        session.expect_other_ended(3)
    else:
        print("skipped: a second copy through a bind mount (cannot mount here; this needs root)")

    session.step = "the first copy saves on"
    session.add("Bernd 2")
    session.expect_list("Anna 1", "Bernd 2")

    session.step = "a start after the first copy was killed"
    session.kill()
    session.start()
    session.close(0)


def size_limit(session, _):
    drive = prepared(session)

    # 4,060 bytes, just under the limit of 4 KiB (bash's ulimit -f counts 1024-byte blocks); the
    # entry added makes 4,111.
    session.step = "start-up under a file size limit"
    entries = [f"entry {i:04d} ......." for i in range(1, 204)]
    drive.list.write_bytes(crlf(entries))
    if drive.list.stat().st_size >= 4096:
        raise Failure("the list is not under the limit")
    session.start("bash", "-c", 'ulimit -f 4 && exec "$0"', session.phonelist)

    session.step = "an add that grows the list over the file size limit"
    session.add("one entry more than the limit lets the file hold")
    session.answer_box("phonelist", "Return")  # Stream write error.
    session.alive()
    session.expect_unchanged_list(*entries)

    session.step = "closing after the failed save: No"
    session.request_close()
    session.answer_box("phonelist", "Return")  # No, the default
    session.expect_unchanged_list(*entries)

    session.step = "closing after the failed save: Yes"
    session.request_close()
    session.answer_box("phonelist", "y")
    session.expect_ended(0)
    session.expect_list(*entries)


# Each load that leaves something out: the file, and what the list shows of it.
PARTIAL_LOADS = (
    ("a zero byte", b"alpha\r\nbe\0ta\r\n", ["alpha", "be"]),
    ("a Ctrl-Z in the middle", b"alpha\r\n\x1abeta\r\n", ["alpha"]),
    ("a line of 300 bytes", b"alpha\r\n" + b"0" * 300 + b"\r\n", ["alpha", "0" * 255]),
)


def outside_changes(session, _):
    drive = prepared(session)

    session.step = "an outside append between load and add"
    drive.list.write_bytes(b"alpha\r\nbeta\r\n")
    session.start()
    with open(drive.list, "ab") as file:
        file.write(b"gamma\r\n")
    appended = drive.list.read_bytes()
    session.add("delta")
    session.answer_box("phonelist", "Return")  # ... was changed outside the phone list; that version is kept ...
    session.expect_list("alpha", "beta", "delta")
    session.expect_file(drive.backup, appended, "the backup")

    session.step = "a rewrite as an editor saves, between load and add"
    rewritten = b"alpha\r\nomega\r\n"
    replacement = drive.folder / f"{drive.list.name}.new"
    replacement.write_bytes(rewritten)
    replacement.rename(drive.list)
    session.add("epsilon")
    session.answer_box("phonelist", "Return")
    session.expect_list("alpha", "beta", "delta", "epsilon")
    session.expect_file(drive.backup, rewritten, "the backup")
    session.expect_file(drive.older_backup(1), appended, "the first older backup")

    session.step = "a list file deleted between load and add"
    drive.list.unlink()
    session.add("zeta")
    session.expect_list("alpha", "beta", "delta", "epsilon", "zeta")
    session.expect_no_box("phonelist")
    session.expect_file(drive.backup, rewritten, "the backup")

    session.step = "the backup a symbolic link to a file outside the drive"
    precious = session.work / "precious"
    precious.write_bytes(b"not a list\n")
    drive.backup.unlink()
    drive.backup.symlink_to(precious)
    for name, contents, shown in PARTIAL_LOADS:
        session.step = f"a load that leaves something out: {name}"
        drive.list.write_bytes(contents)
        session.click_and_see("Button5")
        session.add("added")
        session.answer_box("phonelist", "Return")  # ... held more than the list could show; ...
        session.expect_list(*shown, "added")
        session.expect_file(drive.backup, contents, "the backup")
        if precious.read_bytes() != b"not a list\n":
            raise Failure("the file the backup led to was written")
    if not drive.older_backup(3).is_symlink():
        raise Failure("the link is not moved on as a link")

    session.step = "a load with a final Ctrl-Z"
    drive.list.write_bytes(b"alpha\r\n\x1a")
    session.click_and_see("Button5")
    session.add("beta")
    session.expect_list("alpha", "beta")
    session.expect_no_box("phonelist")
    session.expect_file(drive.backup, PARTIAL_LOADS[-1][1], "the backup")
    session.close(0)


class Writer(threading.Thread):
    """Waits in a tight loop for the save's new file, unnamed in the list's folder while it is
    written, and appends its line to the list file while it is open: the save's last look, right
    before the rename, finds the change and keeps that version. So that the line comes while the
    new file is being written whatever the machine's speed, it holds the program still (SIGSTOP)
    from the moment it sees the file until it has appended."""

    def __init__(self, drive, pid, line):
        super().__init__()
        self.drive = drive
        self.pid = pid
        self.line = line
        self.inode = drive.list.stat().st_ino
        self.caught = False

    def new_file_open(self):
        descriptors = f"/proc/{self.pid}/fd"
        for descriptor in os.listdir(descriptors):
            try:
                if os.readlink(f"{descriptors}/{descriptor}").startswith(f"{self.drive.folder}/#"):
                    return True
            except OSError:
                pass
        return False

    def run(self):
        while not self.new_file_open():
            if self.drive.list.stat().st_ino != self.inode:
                return
        os.kill(self.pid, signal.SIGSTOP)
        still_open = self.new_file_open()
        with open(self.drive.list, "ab") as file:
            file.write(self.line)
        os.kill(self.pid, signal.SIGCONT)
        self.caught = still_open


def big_list(session, _):
    drive = prepared(session)

    # About 6 MB; the backup before it, to be moved on as the first older backup.
    session.step = "a line appended while a big list is saved"
    big = b"".join(b"entry %06d %0228d\r\n" % (i, 0) for i in range(1, 25001))
    drive.list.write_bytes(big)
    before = b"the backup before\r\n"
    drive.backup.write_bytes(before)
    session.start()
    session.type_entry("added to the big list")
    writer = Writer(drive, session.app.pid, b"the writer's line\r\n")
    writer.start()
    session.click("Button3")
    writer.join()
    if not writer.caught:
        raise Failure("the writer did not catch the save while its new file was open")
    if session.find_window("phonelist", seconds=30) is None:
        raise Failure("no box appeared")
    if drive.list.read_bytes() != big + b"added to the big list\r\n":
        raise Failure("the box came before the save")
    session.answer_box("phonelist", "Return")  # ... was changed outside the phone list; that version is kept ...
    session.expect_file(drive.backup, big + b"the writer's line\r\n", "the backup")
    session.expect_file(drive.older_backup(1), before, "the first older backup")
    session.close(0)


def owner(session, _):
    if os.getuid() != 0:
        print("skipped: owner and group kept (needs root)")
        return
    drive = prepared(session)

    def expect_owner(path, expected):
        status = path.stat()
        found = f"{status.st_uid}:{status.st_gid}:{status.st_mode & 0o777:o}"
        if found != expected:
            raise Failure(f"{path.name} is now {found}")

    session.step = "root saves a list of another owner and group"
    drive.list.write_bytes(b"alpha\r\n")
    os.chown(drive.list, 65534, 4322)
    drive.list.chmod(0o660)
    session.start()
    session.add("beta")
    session.expect_list("alpha", "beta")
    expect_owner(drive.list, "65534:4322:660")
    expect_owner(drive.lock_file, "65534:4322:660")
    session.close(0)

    session.step = "a user of the list's group saves it"
    session.work.chmod(0o755)
    (session.work / "c").chmod(0o755)
    drive.folder.chmod(0o777)
    session.start("setpriv", "--reuid=4323", "--regid=4323", "--groups=4322", session.phonelist)
    session.add("gamma")
    session.expect_list("alpha", "beta", "gamma")
    expect_owner(drive.list, "4323:4322:660")
    if "not locked" in session.app.output():
        raise Failure(f"the group's user could not lock: {session.app.output()}")
    session.close(0)


SCENARIOS = {
    "list-kept-unreadable": unreadable,
    "list-kept-size-limit": size_limit,
    "list-kept-outside-changes": outside_changes,
    "list-kept-big-list": big_list,
    "list-kept-owner": owner,
}
