"""The built phone list program on a display of its own (Xvfb), used as a person would.

The scenarios in driver.py use it: a Session makes a work folder and a display, starts the
program and waits for its window, clicks its controls by their names in the form, types, answers
its boxes and checks its list file; everything it started ends, and the folder goes, when the
session ends. A check that fails raises Failure, which names the step under way.

Every wait is on something the program does (a window that appears or goes, the list redrawn on
the screen, a file that changes, a process that ends), up to a time limit. A check that nothing
happened comes right after such an event, which shows that the program has handled the step.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

FORM = Path(__file__).resolve().parents[2] / "app" / "TForm1.form"
LIST_DOS_PATH = "c:\\tolmar\\ruvo.dat"
LIST_NAME = LIST_DOS_PATH.rsplit("\\", 1)[1]
LIST_STEM = LIST_NAME.rsplit(".", 1)[0]
# What interrupted saves of the list and of its backups leave under names of their own.
SAVE_LEFTOVERS = re.compile(rf"^\.{re.escape(LIST_STEM)}\..*\.~save-")
LIST_FRAME = 2  # the list's sunken frame, inside its bounds


class Failure(Exception):
    pass


def controls():
    """Each control of the form by its name: its Left, Top, Width and Height (and a list's
    ItemHeight) as the form gives them, relative to the window's client area."""
    found = {}
    name = None
    for line in FORM.read_text(encoding="utf-8").splitlines():
        opening = re.match(r"\s+(\w+): T\w+ \{$", line)
        if opening:
            name = opening.group(1)
            found[name] = {}
            continue
        value = re.match(r"\s+(Left|Top|Width|Height|ItemHeight) = (\d+)$", line)
        if name and value:
            found[name][value.group(1)] = int(value.group(2))
    return found


def centre(name):
    """A point inside the control of that name: its centre, or for "quorvel1.first" the centre of
    the list's first row."""
    control, _, part = name.partition(".")
    bounds = controls().get(control)
    if bounds is None:
        raise Failure(f"the form has no control {control}")
    if part == "first":
        return bounds["Left"] + bounds["Width"] // 2, bounds["Top"] + LIST_FRAME + bounds["ItemHeight"] // 2
    if part:
        raise Failure(f"no part {part} of a control")
    return bounds["Left"] + bounds["Width"] // 2, bounds["Top"] + bounds["Height"] // 2


def wait_until(what, condition, seconds=5.0):
    end = time.monotonic() + seconds
    while True:
        if condition():
            return
        if time.monotonic() > end:
            raise Failure(what)
        time.sleep(0.05)


def run(*command, **options):
    return subprocess.run(command, check=False, capture_output=True, text=True, **options)


def crlf(lines):
    return b"".join(line.encode("utf-8") + b"\r\n" for line in lines)


class Drive:
    """The list's files on a drive C:, which it makes the program's (PHONELIST_DRIVE_C in this
    process's environment). The folder is the program's own answer (--list-folder, which needs no
    display), made as an installer makes it."""

    def __init__(self, phonelist, drive):
        os.environ["PHONELIST_DRIVE_C"] = str(drive)
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        answer = run(phonelist, "--list-folder", env=environment)
        if answer.returncode != 0:
            raise Failure(f"--list-folder failed: {answer.stderr}")
        self.folder = Path(answer.stdout.rstrip("\n"))
        self.folder.mkdir(parents=True, exist_ok=True)
        self.list = self.folder / LIST_NAME
        self.backup = self.folder / f"{LIST_STEM}.bak"
        self.lock_file = self.folder / f".{LIST_NAME}.lock"

    def older_backup(self, n):
        return self.folder / f"{LIST_STEM}.b{n:02d}"

    def leftovers(self):
        return [name for name in os.listdir(self.folder) if SAVE_LEFTOVERS.match(name)]


class Program:
    """A started copy of the program; its output goes to LOG."""

    def __init__(self, argv, log, environment):
        self.log = log
        with open(log, "wb") as output:
            self.process = subprocess.Popen(argv, stdout=output, stderr=subprocess.STDOUT, env=environment)
        self.pid = self.process.pid
        self.window = None

    def output(self):
        return self.log.read_text(errors="replace") if self.log.exists() else ""

    def alive(self):
        return self.process.poll() is None

    def wait_ended(self, seconds=10):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end") from None

    def kill(self):
        """Ends it with SIGKILL, which also ends a stopped one."""
        if self.alive():
            self.process.kill()
        self.process.wait()


class Session:
    def __init__(self, phonelist, close_window):
        self.phonelist = phonelist
        self.close_window = close_window
        self.work = Path(tempfile.mkdtemp())
        self.step = "start-up"
        self.helpers = []
        self.strays = []  # processes a helper started, by id
        self.app = None
        self.other = None
        self.drive = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        for program in (self.app, self.other):
            if program is not None:
                program.kill()
        for pid in self.strays:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for helper in reversed(self.helpers):
            if helper.poll() is None:
                helper.terminate()
            try:
                helper.wait(timeout=10)
            except subprocess.TimeoutExpired:
                helper.kill()
                helper.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def failed(self, message):
        """The report of a failure: the step, what went wrong and what the program said."""
        report = f'FAIL at "{self.step}": {message}'
        log = self.work / "app.log"
        if log.exists() and log.stat().st_size:
            report += "\n--- program output:\n" + log.read_text(errors="replace")
        return report

    def helper(self, *argv, **options):
        """Starts a helper (a display, a bus, a window manager) that ends with the session."""
        process = subprocess.Popen(argv, **options)
        self.helpers.append(process)
        return process

    def prepare_drive(self, drive=None):
        self.drive = Drive(self.phonelist, drive or self.work / "c")
        return self.drive

    # The display ----------------------------------------------------------------------------

    def start_xvfb(self):
        """A display of our own: Xvfb picks a free number and writes it once it takes clients."""
        read, write = os.pipe()
        with open(self.work / "xvfb.log", "wb") as log:
            self.helper(
                "Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                pass_fds=(write,), stdout=log, stderr=log,
            )
        os.close(write)
        with os.fdopen(read) as answer:
            number = answer.readline().strip()
        if not number:
            raise Failure("Xvfb did not start: " + (self.work / "xvfb.log").read_text())
        os.environ["DISPLAY"] = ":" + number
        os.environ.pop("WAYLAND_DISPLAY", None)

    def find_window(self, name, pid=None, seconds=10):
        """The id of the visible window of that name, waited for, or None."""
        command = ["xdotool", "search", "--sync", "--onlyvisible"]
        if pid is not None:
            command += ["--pid", str(pid)]
        try:
            found = run(*command, "--name", f"^{re.escape(name)}$", timeout=seconds)
        except subprocess.TimeoutExpired:
            return None
        return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None

    def box_up(self, caption):
        return run("xdotool", "search", "--onlyvisible", "--name", f"^{caption}$").returncode == 0

    # The program -----------------------------------------------------------------------------

    def environment(self, extra=None):
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb")
        environment.update(extra or {})
        return environment

    def start(self, *argv, env=None):
        """Starts the program (the arguments before it may be a wrapper that execs it) and waits
        for its window."""
        self.app = Program(list(argv) or [self.phonelist], self.work / "app.log", self.environment(env))
        self.app.window = self.find_window("phone list", self.app.pid, seconds=30)
        if self.app.window is None:
            raise Failure('the window "phone list" did not appear')
        return self.app

    def start_other(self, *argv, env=None):
        """Starts another copy, whose window is not waited for."""
        self.other = Program(list(argv) or [self.phonelist], self.work / "other.log", self.environment(env))
        return self.other

    def expect_other_ended(self, code):
        status = self.other.wait_ended()
        self.other = None
        if status != code:
            raise Failure(f"the other copy ended with exit code {status}, expected {code}")

    def alive(self):
        if not self.app.alive():
            raise Failure("the program has ended")

    def kill(self):
        self.app.kill()
        self.app = None

    def request_close(self):
        if run(self.close_window, self.app.window).returncode != 0:
            raise Failure("could not send the window its close message")

    def expect_ended(self, code):
        status = self.app.wait_ended()
        if status != code:
            raise Failure(f"the program ended with exit code {status}, expected {code}")
        self.app = None

    def close(self, code=0):
        self.request_close()
        self.expect_ended(code)

    # Input -----------------------------------------------------------------------------------

    def click(self, name, background=False):
        """Clicks the control of that name in the form (see centre)."""
        x, y = centre(name)
        command = ["xdotool", "mousemove", "--window", self.app.window, str(x), str(y), "click", "1"]
        if background:
            return subprocess.Popen(command, stderr=subprocess.DEVNULL)
        run(*command)
        return None

    def type_entry(self, text):
        self.click("Edit1")
        run("xdotool", "key", "ctrl+a")
        run("xdotool", "type", "--delay", "15", text)

    def look(self):
        """The list as it shows on the screen, its pixels as bytes."""
        bounds = controls()["quorvel1"]
        area = f"{bounds['Width']}x{bounds['Height']}+{bounds['Left']}+{bounds['Top']}"
        return subprocess.run(
            ["import", "-window", self.app.window, "-crop", area, "-depth", "8", "rgb:-"],
            check=True, capture_output=True,
        ).stdout

    def click_and_see(self, name):
        """Clicks the control and waits until the list shows something else. The program draws
        it only once the click's handler has returned, or once a box the handler opens is up (its
        window is made before the list is drawn again), so then the click has been handled."""
        before = self.look()
        self.click(name)
        wait_until(f"the list did not change on the screen after a click on {name}", lambda: self.look() != before)

    def add(self, entry):
        """Types the entry and clicks "add a string", which shows a row more in the list."""
        self.type_entry(entry)
        self.click_and_see("Button3")

    def key(self, *keys):
        run("xdotool", "key", *keys)

    def answer_box(self, caption, key):
        """Waits for the box of that caption, presses the key in it and waits until it goes."""
        box = self.find_window(caption)
        if box is None:
            raise Failure(f'no box "{caption}" appeared')
        run("xdotool", "windowfocus", "--sync", box, "key", key)
        wait_until(f'the box "{caption}" did not close on {key}', lambda: not self.box_up(caption))

    def expect_no_box(self, caption):
        """Right after an event that shows the step was handled: no box of that caption is up."""
        if self.box_up(caption):
            raise Failure(f'a box "{caption}" is up')

    # The list file ---------------------------------------------------------------------------

    def expect_file(self, path, contents, what="the list file"):
        """Waits until the file holds exactly these bytes. The program replaces the file in one
        step, so every look sees either the old or the new contents."""

        def holds():
            try:
                return path.read_bytes() == contents
            except FileNotFoundError:
                return False

        try:
            wait_until("", holds)
        except Failure:
            shown = path.read_bytes() if path.exists() else "nothing"
            raise Failure(f"{what} holds {shown!r}, expected {contents!r}") from None

    def expect_list(self, *lines):
        """The list file holds exactly these lines, each ended by CR LF."""
        self.expect_file(self.drive.list, crlf(lines))

    def expect_unchanged_list(self, *lines):
        """Right after an event that shows a step that must not write was handled (the list
        redrawn, a box gone, another copy ended): the program runs and the file is as it was."""
        self.alive()
        contents = self.drive.list.read_bytes() if self.drive.list.exists() else None
        if contents != crlf(lines):
            raise Failure(f"the list file holds {contents!r}, expected {crlf(lines)!r}")
