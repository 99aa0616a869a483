"""The built program's command line, as a user at a terminal meets it: help, version and the
list's folder without a display; one line and the usage for what it does not take; one line for
no display and for a display it cannot reach, each with its exit code; and Qt's own options
-platform and -display reaching Qt."""

import os
from pathlib import Path

from session import Failure, run

NO_DISPLAY = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")
HELP_LINES = (
    "  -h, --help ",
    "  -v, --version ",
    "  --list-folder ",
    "  0  the window was closed",
    "  1  no usable display, or the window could not be made",
    "  2  a bad command line",
    "  3  the list is open in another phone list window",
)
# Each refusal: the arguments and the first line that names it.
REFUSALS = (
    (["--bogus"], "Unknown option 'bogus'."),
    (["--help", "-x"], "Unknown option 'x'."),
    (["-platform"], "Missing value after '-platform'."),
    (["--list-folder=c:"], "Unexpected value after '--list-folder'."),
    (["list.dat"], "Unexpected argument 'list.dat': the program takes none."),
)


def without_display(argv, status, extra=None):
    """Runs the program with no display; checks the exit code and returns (out, err)."""
    environment = {k: v for k, v in os.environ.items() if k not in NO_DISPLAY}
    environment.update(extra or {})
    ran = run(*argv, env=environment)
    if ran.returncode != status:
        raise Failure(f"exit code {ran.returncode}, expected {status}; said: {ran.stdout}{ran.stderr}")
    return ran.stdout, ran.stderr


def unserved_display():
    """A display nobody serves: no X socket and no lock of that number."""
    number = 900
    while Path(f"/tmp/.X11-unix/X{number}").exists() or Path(f"/tmp/.X{number}-lock").exists():
        number += 1
    return f":{number}"


def command_line(session, arguments):
    phonelist = session.phonelist

    session.step = "--help"
    out, err = without_display([phonelist, "--help"], 0)
    if err or out.split("\n")[0] != "Usage: phonelist [options]":
        raise Failure(f"printed: {out}{err}")
    for line in HELP_LINES:
        if line not in out:
            raise Failure(f'--help lacks "{line}": {out}')

    session.step = "--version"
    out, err = without_display([phonelist, "--version"], 0)
    if out.rstrip("\n") != f"phonelist {arguments.version}" or err:
        raise Failure(f"printed: {out}{err}")

    session.step = "--list-folder"
    drive = session.work / "c"
    out, err = without_display([phonelist, "--list-folder"], 0, {"PHONELIST_DRIVE_C": str(drive)})
    if not out.startswith(f"{drive}/") or len(out.rstrip("\n")) <= len(f"{drive}/") or err:
        raise Failure(f"printed: {out}{err}")
    if drive.exists():
        raise Failure("the program made a folder")

    session.step = "--list-folder with a drive that is no file name"
    bad_drive = os.fsencode(session.work) + b"/caf\xe9"
    environment = {k: v for k, v in os.environb.items() if k.decode() not in NO_DISPLAY}
    environment[b"PHONELIST_DRIVE_C"] = bad_drive
    ran = run(phonelist, "--list-folder", env=environment)
    expected = "phonelist: PHONELIST_DRIVE_C is not a file name in this system's encoding"
    if ran.returncode != 1 or ran.stdout or ran.stderr.rstrip("\n") != expected:
        raise Failure(f"exit code {ran.returncode}; said: {ran.stderr}")

    # Each refusal: its exit code, nothing on standard output, and a first line that names it
    # followed by the usage.
    session.step = "what the program does not take"
    for words, said in REFUSALS:
        out, err = without_display([phonelist, *words], 2)
        lines = err.split("\n")
        if out or lines[0] != f"phonelist: {said}":
            raise Failure(f"{' '.join(words)}: said {err}")
        if len(lines) < 2 or lines[1] != "Usage: phonelist [options]":
            raise Failure(f"{' '.join(words)}: no usage after the line: {err}")

    session.step = "no display"
    out, err = without_display([phonelist], 1)
    expected = (
        "phonelist: there is no display (DISPLAY and WAYLAND_DISPLAY are unset); "
        "to run it on a virtual one: xvfb-run -a phonelist"
    )
    if out or err.rstrip("\n") != expected:
        raise Failure(f"said: {err}")

    unserved = unserved_display()

    def expect_unreachable(argv, extra):
        out, err = without_display(argv, 1, extra)
        expected = (
            f"phonelist: cannot open a window on the display {unserved}; "
            "to run it on a virtual display: xvfb-run -a phonelist"
        )
        if out or err.rstrip("\n") != expected:
            raise Failure(f"said: {err}")

    session.step = "a display that cannot be reached"
    expect_unreachable([phonelist], {"DISPLAY": unserved})

    session.start_xvfb()

    session.step = "-display names a display that cannot be reached"
    expect_unreachable([phonelist, "-display", unserved], {"DISPLAY": os.environ["DISPLAY"]})

    # Qt takes its own options: the window opens on the display named by -display alone.
    session.step = "-platform and -display reach Qt"
    os.environ["PHONELIST_DRIVE_C"] = str(drive)
    display = os.environ["DISPLAY"]
    session.start("env", "-u", "DISPLAY", "-u", "QT_QPA_PLATFORM", phonelist, "-platform", "xcb", "-display", display)
    session.close(0)

    # Without a runtime folder (xvfb-run as root, say) the program says only what is its own:
    # here nothing. (The sanitizers' table of leak suppressions used is not the program's.)
    session.step = "no runtime folder"
    session.prepare_drive(drive)
    leak_options = os.environ.get("LSAN_OPTIONS")
    leak_options = f"{leak_options}:print_suppressions=0" if leak_options else "print_suppressions=0"
    session.start("env", "-u", "XDG_RUNTIME_DIR", f"LSAN_OPTIONS={leak_options}", phonelist)
    log = session.app.log
    session.close(0)
    if log.read_bytes():
        raise Failure(f"said: {log.read_text(errors='replace')}")


SCENARIOS = {"command-line": command_line}
