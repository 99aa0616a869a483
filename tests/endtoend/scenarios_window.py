"""The window used as a person uses it: entries typed, the buttons and the list clicked, the error
box answered and the window closed, the list file checked after each step; and what the window
tells the window manager of its frame."""

import re

from session import Failure, run


def window_property(session, name):
    """The value of the window's X property as xprop prints it."""
    printed = run("xprop", "-id", session.app.window, name).stdout
    return re.sub(rf"^{name}\([A-Z_]*\)( = |:)", "", printed).strip()


def end_to_end(session, _):
    session.start_xvfb()

    # Drive C: of a fresh installation, prepared as the run command does: the program names the
    # list's folder (without needing a display), and the folder is made. A list from an earlier run.
    session.step = "list folder"
    drive = session.prepare_drive()
    if drive.folder != session.work / "c" / "tolmar":
        raise Failure(f'--list-folder printed "{drive.folder}"')
    session.step = "start-up"
    drive.list.write_bytes(b"Zed 1\r\n")
    session.start()

    # A dialog frame: moved and closed, never resized, minimised or maximised. The Motif hints are
    # flags (functions 0x1, decorations 0x2), functions (resize 0x2, move 0x4, minimise 0x8,
    # maximise 0x10, close 0x20) and decorations (border 0x2, resize handle 0x4, title 0x8, menu
    # 0x10, minimise 0x20, maximise 0x40).
    session.step = "the window's frame"
    hints = window_property(session, "_MOTIF_WM_HINTS")
    if hints != "0x3, 0x24, 0x1a, 0x0, 0x0":
        raise Failure(f'the frame\'s Motif hints are "{hints}"')
    size_hints = window_property(session, "WM_NORMAL_HINTS")
    if "minimum size: 573 by 175" not in size_hints or "maximum size: 573 by 175" not in size_hints:
        raise Failure(f"the window's size hints are: {size_hints}")

    session.step = "add after start-up"
    session.add("Bob 222")
    session.expect_list("Zed 1", "Bob 222")

    session.step = "add a second entry"
    session.add("alice 111")
    session.expect_list("Zed 1", "Bob 222", "alice 111")

    session.step = "sort ascending"
    session.click_and_see("Button1")
    session.expect_unchanged_list("Zed 1", "Bob 222", "alice 111")

    session.step = "delete the first entry"
    session.click("quorvel1.first")
    session.click("Button4")
    session.expect_list("Bob 222", "Zed 1")

    session.step = "sort descending, then add"
    session.click_and_see("Button2")
    session.expect_unchanged_list("Bob 222", "Zed 1")
    session.add("Carl 3")
    session.expect_list("Zed 1", "Bob 222", "Carl 3")

    session.step = "load a list that was replaced on disk"
    drive.list.write_bytes(b"Xavier 9\r\n")
    session.click_and_see("Button5")
    session.expect_unchanged_list("Xavier 9")
    session.click_and_see("Button3")  # the entry field still holds "Carl 3"
    session.expect_list("Xavier 9", "Carl 3")

    session.step = "delete with nothing selected"
    session.click("Button4")
    session.answer_box("phonelist", "Return")
    session.expect_unchanged_list("Xavier 9", "Carl 3")

    session.step = "close the window"
    session.close(0)
    session.expect_list("Xavier 9", "Carl 3")


SCENARIOS = {"end-to-end": end_to_end}
