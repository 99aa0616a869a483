"""A second start on a list that is open, under a window manager (openbox), as a person uses it.

- with another window active, a second start on the same list brings the open phone list window
  to the front, says on standard error that the list is open elsewhere, shows no box and ends
  with exit code 3;
- without a runtime folder of the user's own there is nobody to ask: the second start shows the
  sentence in its error box and ends with exit code 3;
- nothing a client does ends or freezes the first window, which runs with at most 1024
  descriptors: a client that sends its line and closes at once; a second start that gives up
  while the first is stopped (it shows its box); 1,100 idle connections while an error box
  opens. The first saves after each, and then answers a second start again.
"""

import os
import re
import signal
import subprocess
import sys
from pathlib import Path

from session import LIST_DOS_PATH, Failure, run, wait_until

CLIENTS = Path(__file__).resolve().parent / "socket-clients.py"
SENTENCE = f"{LIST_DOS_PATH} is already open in another phone list window."


def active_window():
    return run("xdotool", "getactivewindow").stdout.strip()


def expect_in_front(session):
    wait_until("the phone list window is not active", lambda: active_window() == session.app.window)


def start_window_manager(session):
    session.step = "the window manager"
    with open(session.work / "openbox.log", "wb") as log:
        session.helper("openbox", "--sm-disable", stdout=log, stderr=log)
    wait_until(
        f"openbox did not start: {(session.work / 'openbox.log').read_text(errors='replace')}",
        lambda: "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout,
        seconds=10,
    )


class Flood:
    """Idle connections to the socket, held until released; it says how many it holds."""

    def __init__(self, session, socket, count):
        self.process = session.helper(
            sys.executable, str(CLIENTS), "flood", str(socket), str(count),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
        )
        self.said = []

    def holding(self, count):
        """Waits until the flood holds that many connections."""
        for line in self.process.stdout:
            self.said.append(line)
            if line.strip() == f"holding {count}":
                return
        raise Failure(f"the flood did not make {count} connections: {''.join(self.said)}")

    def release(self):
        self.process.stdin.close()
        if self.process.wait(timeout=30) != 0:
            raise Failure(f"the flood ended badly: {''.join(self.said)}{self.process.stdout.read()}")


def second_start(session, _):
    session.start_xvfb()
    start_window_manager(session)
    runtime = session.work / "runtime"
    os.environ["XDG_RUNTIME_DIR"] = str(runtime)
    session.prepare_drive()
    runtime.mkdir(mode=0o700)

    session.step = "the first start, with at most 1024 descriptors"
    app = session.start("prlimit", "--nofile=1024:1024", session.phonelist)
    limits = Path(f"/proc/{app.pid}/limits").read_text()
    if not re.search(r"^Max open files +1024 +1024 ", limits, re.MULTILINE):
        raise Failure("the descriptor limit is not 1024")
    sockets = list(runtime.glob("phonelist-*.socket"))
    if len(sockets) != 1 or not sockets[0].is_socket():
        raise Failure(f"the first listens on no socket in {runtime}")
    socket = sockets[0]

    session.step = "another window in front"
    session.helper(
        "xmessage", "-name", "other", "-title", "other", "another program's window",
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
    )
    other_window = session.find_window("other")
    if other_window is None:
        raise Failure("the other window did not appear")
    run("xdotool", "windowactivate", "--sync", other_window)
    if active_window() != other_window:
        raise Failure("the other window is not active")

    session.step = "a second start brings the phone list window to the front"
    other = session.start_other()
    session.expect_other_ended(3)
    if f"phonelist: {SENTENCE}" not in other.output().split("\n"):
        raise Failure(f"the second start said: {other.output()}")
    expect_in_front(session)
    if session.box_up("phonelist"):
        raise Failure("the second start showed a box although the first answered")

    session.step = "no runtime folder of the user's own: the box"
    shared = session.work / "shared-runtime"
    shared.mkdir(mode=0o755)
    session.start_other(env={"XDG_RUNTIME_DIR": str(shared)})
    session.answer_box("phonelist", "Return")
    session.expect_other_ended(3)

    session.step = "a client that sends its line and closes at once"
    if run(sys.executable, str(CLIENTS), "send-and-close", str(socket)).returncode != 0:
        raise Failure("the client could not send")
    session.add("Anna 1")
    session.expect_list("Anna 1")

    session.step = "a second start that gives up while the first is stopped"
    os.kill(app.pid, signal.SIGSTOP)
    session.start_other()
    session.answer_box("phonelist", "Return")  # the sentence, as nobody answered within the second
    session.expect_other_ended(3)
    os.kill(app.pid, signal.SIGCONT)
    session.add("Bert 2")
    session.expect_list("Anna 1", "Bert 2")

    # The box opens while the connections come, more of them than the first may have descriptors.
    session.step = "1,100 idle connections while an error box opens"
    flood = Flood(session, socket, 1100)
    flood.holding(1000)
    session.click("Button4")  # with nothing selected
    flood.holding(1100)
    session.answer_box("phonelist", "Return")  # List index out of bounds.
    session.add("Cleo 3")
    session.expect_list("Anna 1", "Bert 2", "Cleo 3")
    flood.release()

    session.step = "the first answers a second start again"
    run("xdotool", "windowactivate", "--sync", other_window)
    session.start_other()
    session.expect_other_ended(3)
    session.expect_no_box("phonelist")
    expect_in_front(session)

    session.step = "the first saves on"
    session.add("Dora 4")
    session.expect_list("Anna 1", "Bert 2", "Cleo 3", "Dora 4")
    session.close(0)


SCENARIOS = {"second-start": second_start}
