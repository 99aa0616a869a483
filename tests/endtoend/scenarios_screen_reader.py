"""What a screen reader sees and says of the program, on the accessibility bus of a private D-Bus
session bus that the scenario starts and stops itself.

- accessibility: a plain Qt list widget shows first that the listener hears Qt's events; then
  the entry field is edited through the accessibility interface and by typing, and the buttons
  are used through their actions (accessibility.py says what is checked); the program runs in
  German, where Qt's own texts are German and the program's own as they are. Then names of many
  scripts are added to a list in Windows-1252, typed on Czech and Polish keyboard layouts and set
  through the accessibility interface, and the program shows them again after a restart.
- orca: Orca, with its default settings. The window is to be spoken as an application's window,
  every line break that an on-screen keyboard inserts into the entry field through the
  accessibility interface, which the field refuses, as the notice's text as it stands, and what
  each command did in the program's own words, the buttons reached by their access keys and the
  list by the keyboard. Orca's speech goes to a speech-dispatcher of this session, which says
  nothing aloud; what Orca says is read from its debug file, whose SPEECH OUTPUT lines hold every
  text it speaks.
"""

import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

from session import Failure, run, wait_until

CHECKS = Path(__file__).resolve().parent / "accessibility.py"


def start_bus(session):
    """A session bus of our own; the accessibility bus and its registry, which it starts on
    demand, end with it."""
    session.step = "the session bus"
    read, write = os.pipe()
    with open(session.work / "bus.log", "wb") as log:
        session.helper(
            "dbus-daemon", "--session", "--nofork", f"--print-address={write}", pass_fds=(write,), stderr=log
        )
    os.close(write)
    with os.fdopen(read) as answer:
        address = answer.readline().strip()
    if not address:
        raise Failure("dbus-daemon did not start: " + (session.work / "bus.log").read_text())
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"


def checks(*arguments):
    if subprocess.run([sys.executable, str(CHECKS), *arguments], check=False).returncode != 0:
        raise Failure("see above")


def accessibility(session, arguments):
    session.start_xvfb()
    runtime = session.work / "runtime"
    os.environ["XDG_RUNTIME_DIR"] = str(runtime)
    drive = session.prepare_drive()
    runtime.mkdir(mode=0o700)
    start_bus(session)

    session.step = "a plain Qt list widget"
    with open(session.work / "plain.log", "wb") as log:
        plain = subprocess.Popen(
            [arguments.plain_list], stdout=log, stderr=subprocess.STDOUT, env=session.environment()
        )
    try:
        checks("plain")
    finally:
        plain.terminate()
        plain.wait()

    # In German, for Qt's own texts; the program's own stay as they are.
    session.step = "the phone list"
    session.start("env", "-u", "LC_ALL", "-u", "LC_MESSAGES", "-u", "LANGUAGE", "LANG=de_DE.UTF-8", session.phonelist)
    checks("phonelist", str(drive.list))
    session.close(0)

    session.step = "names in every script"
    drive.list.write_bytes(b"Zo\xeb 0\r\n")
    session.start()
    checks("scripts", str(drive.list), str(drive.backup))
    session.close(0)

    session.step = "names in every script after a restart"
    session.start()
    checks("shown", str(drive.list))
    session.close(0)


class Orca:
    """Orca, and what it has said. Orca writes its debug file through a buffer of a few
    kilobytes; a Shift press, which changes nothing in the program and leaves a tooltip up, gives
    it more to write and so pushes out what it has said."""

    def __init__(self, session):
        self.session = session
        self.debug = session.work / "orca.debug"
        # Orca will not start while another Orca of the same user runs, in whatever session: a
        # minute for that one to end.
        end = time.monotonic() + 60
        while time.monotonic() < end and run("pgrep", "-u", str(os.getuid()), "-x", "orca").returncode == 0:
            time.sleep(0.1)
        prefs = session.work / "orca-prefs"
        prefs.mkdir()
        self.log = session.work / "orca.log"
        with open(self.log, "wb") as log:
            session.helper(
                "orca", "--user-prefs", str(prefs), "--debug-file", str(self.debug), stdout=log, stderr=log
            )

    def speech(self):
        try:
            text = self.debug.read_text(errors="replace")
        except FileNotFoundError:
            return []
        return [line for line in text.split("\n") if "SPEECH OUTPUT" in line]

    def said(self, text):
        """How many times Orca has said the text."""
        return sum(text in line for line in self.speech())

    def spoken(self):
        return "\n".join(line for line in self.speech() if "'left shift '" not in line)

    def wait_said(self, text, times, seconds=20.0):
        """Waits until Orca has said the text that many times; says whether it has."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            time.sleep(0.1)
            if self.said(text) >= times:
                return True
            run("xdotool", "key", "shift")
        return False

    def expect_said(self, text, times):
        if not self.wait_said(text, times):
            raise Failure(f'Orca did not say "{text}" {times} times; it said: {self.spoken()}')

    def utterances(self):
        """Each utterance whole: the box's lines break at spaces, and an utterance keeps them."""
        text = self.debug.read_text(errors="replace").replace("\n", " ")
        return re.findall(r"SPEECH OUTPUT: '[^']*'", text)


def orca(session, _):
    session.start_xvfb()
    # Everything Orca and speech-dispatcher keep goes into the work folder: no settings of the
    # user's, and none left behind.
    home = session.work / "home"
    os.environ.update(
        HOME=str(home),
        XDG_RUNTIME_DIR=str(session.work / "runtime"),
        XDG_CONFIG_HOME=str(home / ".config"),
        XDG_DATA_HOME=str(home / ".local" / "share"),
        XDG_CACHE_HOME=str(home / ".cache"),
        GSETTINGS_BACKEND="memory",
    )
    drive = session.prepare_drive()
    (session.work / "runtime").mkdir(mode=0o700)
    # Orca starts speech-dispatcher itself, which reads its settings here: the output module that
    # speaks into nothing (which still needs a sound device: ALSA's null device).
    speechd = home / ".config" / "speech-dispatcher"
    speechd.mkdir(parents=True)
    (speechd / "speechd.conf").write_text(
        'AudioOutputMethod "alsa"\nAudioALSADevice "null"\nAddModule "dummy" "sd_dummy" "dummy.conf"\n'
        "DefaultModule dummy\n"
    )
    start_bus(session)

    session.step = "the accessibility bus"
    with open(session.work / "at-spi.log", "wb") as log:
        session.helper("/usr/libexec/at-spi-bus-launcher", "--launch-immediately", stdout=log, stderr=log)

    session.step = "Orca"
    reader = Orca(session)
    try:
        wait_until("", lambda: reader.speech(), seconds=30)
    except Failure:
        raise Failure(f"Orca says nothing: {reader.log.read_text(errors='replace')[-2000:]}") from None
    # The speech-dispatcher that Orca started, ended with the rest (it is not a child of ours).
    speechd_pid = session.work / "runtime" / "speech-dispatcher" / "pid" / "speech-dispatcher.pid"
    if not speechd_pid.exists() or not speechd_pid.read_text().strip():
        raise Failure("Orca started no speech-dispatcher")
    session.strays.append(int(speechd_pid.read_text()))

    session.step = "the phone list"
    session.start()

    # Orca speaks the window as it comes up, an application's window ("frame"), and the field as
    # it takes the focus; then every refusal, the same one twice as well.
    session.step = "the window"
    reader.expect_said("phone list frame", 1)
    session.step = "the entry field's refusals"
    # Orca takes the field for its focus without a word when it comes to the click only once the
    # focus has moved there, as it may on a busy machine: the focus goes to the list and back
    # into the field until Orca speaks it.
    for _ in range(3):
        session.type_entry("x")
        if reader.wait_said("new entry", 1, 5):
            break
        session.click("quorvel1.first")
    reader.expect_said("new entry", 1)
    for times in (1, 2):
        checks("insert-line-break")
        reader.expect_said("a line break cannot be kept in the phone list file.", times)

    # Each command says what it did once it is done; the first Down in the list speaks the row it
    # selects, as every later one does. The commands are given by keys, which reach the program
    # in the order typed (a click could overtake the keys before it, which the program hands to
    # the screen reader first).
    session.step = "an add"
    session.type_entry("Bert 5678")
    session.key("alt+s")
    reader.expect_said("Added Bert 5678.", 1)
    session.type_entry("Anna 1234")
    session.key("Tab", "space")
    reader.expect_said("Added Anna 1234.", 1)
    session.step = "the sorts"
    session.key("alt+a")
    reader.expect_said("Sorted ascending.", 1)
    session.key("alt+d")
    reader.expect_said("Sorted descending.", 1)
    session.key("alt+a")
    reader.expect_said("Sorted ascending.", 2)
    session.step = "the first Down in the list"
    # An access key leaves the focus where it was: from "add a string" back through the entry
    # field and the sort buttons to the list, which Orca names as it does when the window comes
    # up with the list focused, with no row selected. (It may not have said it then: on a busy
    # machine the click into the field can take the focus before Orca speaks the list's.)
    listed = reader.said("'phone list.'")
    session.key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
    reader.expect_said("'phone list.'", listed + 1)
    # Once Orca has said what it says of the list, the next row it speaks is the one Down
    # selects.
    time.sleep(1)
    rows_said = reader.said("'Anna 1234.'")
    session.key("Down")
    reader.expect_said("'Anna 1234.'", rows_said + 1)
    session.step = "a delete"
    session.key("Delete")
    reader.expect_said("Deleted Anna 1234.", 1)
    session.expect_list("Bert 5678")
    session.step = "a load"
    session.key("alt+l")
    reader.expect_said("Loaded 1 entry.", 1)

    # A command that ends in an error says no more than its box, which Orca reads as it shows:
    # here with the line that says what to do, and a command that reads as it is to be typed.
    # Once the box has gone, Orca speaks the window again, which has the keys from then on.
    session.step = "delete with nothing selected"
    session.key("alt+e")
    reader.expect_said("Select an entry in the list first, then click", 1)
    # Space on OK, which a button acts on as the key is released: on Return the box goes as the
    # key is pressed, and Qt's accessibility bridge, which holds each key for the screen reader
    # first, then loses the release it held for the box (a leak the sanitizer reports).
    session.answer_box("phonelist", "space")
    reader.expect_said("phone list frame", 2)
    session.step = "an add whose folder is missing"
    shutil.rmtree(drive.folder)
    session.key("alt+s")
    command = 'mkdir -p "$(phonelist --list-folder)" makes it'
    end = time.monotonic() + 10
    while not any(command in utterance for utterance in reader.utterances()):
        if time.monotonic() > end:
            raise Failure(f"Orca did not say {command}; it said: {reader.spoken()}")
        time.sleep(0.1)
        session.key("shift")
    session.answer_box("phonelist", "space")
    reader.expect_said("phone list frame", 3)
    if reader.said("notification Deleted") != 1 or reader.said("notification Added") != 2:
        raise Failure("a failed command said what it did")
    # With its folder back, the list is saved again, and the window closes without asking.
    drive.folder.mkdir()
    session.key("alt+s")
    reader.expect_said("Added Anna 1234.", 2)
    session.close(0)
    # What Orca said, for a person reading the test's log.
    print(reader.spoken())


SCENARIOS = {"accessibility": accessibility, "orca": orca}
