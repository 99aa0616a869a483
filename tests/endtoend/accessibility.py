#!/usr/bin/python3
"""What a screen reader or an on-screen keyboard sees of a program, through the real AT-SPI bus.

Usage: accessibility.py plain
           hears Qt's own events from the plain list widget (plain_list): the listener works
       accessibility.py phonelist LIST-FILE
           edits the phone list's entry field through the accessibility interface and by typing,
           uses its buttons through their actions, and checks the window's role, the list file
           and the events heard; the program runs in German, and Qt's own texts are to be German
       accessibility.py scripts LIST-FILE BACKUP
           adds names of many scripts to a list in Windows-1252: two typed on a Czech and a
           Polish keyboard layout, four set through the accessibility interface; checks the box
           that says the file is UTF-8 from now on and the backup of the file as it was, the rows,
           the file, "load list" and Ctrl+C
       accessibility.py shown LIST-FILE
           the rows are the lines of the list file in UTF-8, as after a restart
       accessibility.py insert-line-break
           inserts a line break into the entry field through the accessibility interface

It runs while the program runs on the display and the bus of the calling script; it ends with
exit code 1 and the reason on standard error at the first check that fails.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

NOTICE = "a line break cannot be kept in the phone list file."
SEPARATOR_NOTICE = "U+2028 cannot be kept in the phone list file."
NOTICE_ROLES = ("notification", "tool tip")
# The names of many scripts: typed on a keyboard layout (setxkbmap's name), or set through the
# accessibility interface (None).
NAMES = (
    ("Dvo\u0159\u00e1k, Anton\u00edn 1", "cz"),
    ("\u0141ukasiewicz, \u017baneta 2", "pl"),
    ("\u03a3\u03c9\u03ba\u03c1\u03ac\u03c4\u03b7\u03c2 3", None),
    ("\u041f\u0451\u0442\u0440 \u0418\u043b\u044c\u0438\u0447 4", None),
    ("\u015e\u00fckr\u00fc 5", None),
    ("\u5c71\u7530 6", None),
)
UTF8_BOX = (
    "c:\\tolmar\\ruvo.dat now holds entries that Windows-1252 cannot spell; it is saved in UTF-8 from now on, "
    "and the file as it was is kept as c:\\tolmar\\ruvo.bak."
)
WAIT = 10.0  # seconds for anything to happen


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def describe(accessible):
    """(role, name) of an accessible object, or None once it is gone."""
    try:
        return (accessible.getRoleName(), accessible.name)
    except Exception:  # an object that went away answers nothing
        return None


class Listener:
    """Every event of the kinds a screen reader follows, kept in order as heard."""

    # Text changes last: a program that reports them has learnt of every kind (hear below).
    KINDS = ("object:children-changed", "object:state-changed", "object:property-change", "object:text-changed")

    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(self.events.append, *self.KINDS)

    def hear(self, what, cause, matches):
        """Causes an event until it is heard: a program learns of a new listener over the bus
        only a moment after it has registered, and reports nothing to it until then."""
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            self.events.clear()
            cause()
            for _ in range(20):
                if any(matches(event) for event in self.events):
                    return
                self.pump(0.05)
        fail(f"no event of {what} is heard")

    @staticmethod
    def pump(seconds):
        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while context.iteration(False):
                pass
            time.sleep(0.01)

    def wait_for(self, what, matches):
        """Waits until an event heard since the last clear matches; fails naming what."""
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            for event in self.events:
                if matches(event):
                    return event
            self.pump(0.05)
        heard = [(e.type, describe(e.source), e.any_data) for e in self.events]
        fail(f"no event of {what}; heard: {heard}")


def wait_until(what, condition):
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        if condition():
            return
        Listener.pump(0.05)
    fail(what)


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.name == name:
                return application
        time.sleep(0.1)
    fail(f"the application {name} is not on the accessibility bus")


def window_controls(application):
    """The first window of the application and its controls by name."""
    window = application.getChildAtIndex(0)
    controls = {}
    for index in range(window.childCount):
        control = window.getChildAtIndex(index)
        controls[control.name] = control
    return window, controls


def is_event(event, kind, source):
    return event.type.startswith(kind) and describe(event.source) == source


def check_plain():
    """Qt's own list widget: toggling its item through its action is heard as a change of its
    selected state (Qt 6.4 reports no change of a list's rows to the bus itself)."""
    application = find_application("plain_list")
    _, controls = window_controls(application)
    item = controls["plain list"].getChildAtIndex(0)
    Listener().hear(
        "the plain list's item being selected or not",
        lambda: item.queryAction().doAction(0),
        lambda e: is_event(e, "object:state-changed:selected", ("list item", "plain item")),
    )


class PhoneList:
    def __init__(self, list_file):
        self.list_file = list_file
        self.lines = []
        self.utf8 = False
        window, controls = window_controls(find_application("phonelist"))
        if describe(window) != ("frame", "phone list"):
            fail(f"the window is {describe(window)}, expected an application's window: ('frame', 'phone list')")
        self.field = controls["new entry"]
        self.list = controls["phone list"]
        self.controls = controls
        self.listener = Listener()
        texts = iter(["probe", ""] * 100)
        self.listener.hear(
            "the entry field's text changing",
            lambda: self.field.queryEditableText().setTextContents(next(texts)),
            lambda e: e.type.startswith("object:text-changed") and describe(e.source) == ("text", "new entry"),
        )

    def shown(self):
        text = self.field.queryText()
        return text.getText(0, text.characterCount)

    def press(self, caption):
        self.listener.events.clear()
        self.controls[caption].queryAction().doAction(0)

    def expect_file(self):
        """The lines in Windows-1252 while every one fits it, in UTF-8 once one did not."""
        try:
            expected = b"".join(line.encode("cp1252") + b"\r\n" for line in self.lines)
        except UnicodeEncodeError:
            self.utf8 = True
        if self.utf8:
            expected = b"".join(line.encode("utf-8") + b"\r\n" for line in self.lines)

        def holds():
            try:
                with open(self.list_file, "rb") as file:
                    return file.read() == expected
            except FileNotFoundError:
                return not expected

        wait_until(f"the list file does not hold {expected!r}", holds)

    def expect_rows(self, rows):
        wait_until(
            f"the list shows {self.list.childCount} rows, expected {len(rows)}", lambda: self.list.childCount == len(rows)
        )
        shown = [self.list.getChildAtIndex(index).name for index in range(self.list.childCount)]
        if shown != rows:
            fail(f"the list shows {shown}, expected {rows}")

    def add(self):
        """"add a string": adds exactly the text shown, heard as a new child of the list."""
        entry = self.shown()
        self.press("add a string")
        self.listener.wait_for(
            "a row added to the list", lambda e: is_event(e, "object:children-changed:add", ("list", "phone list"))
        )
        self.lines.append(entry)
        self.expect_file()

    def expect_refused(self, what, before, shown, notice=NOTICE):
        """The notice is heard shown, as a notification (which a screen reader speaks as it
        shows), the field shows the text it is to show, and a screen reader that keeps a copy of
        the text from the changes heard since before has that text too."""
        self.listener.wait_for(
            f"the notice showing after {what}",
            lambda e: e.type == "object:state-changed:showing"
            and e.detail1 == 1
            and describe(e.source) == ("notification", notice),
        )
        if self.shown() != shown:
            fail(f"after {what} the field shows {self.shown()!r}, expected {shown!r}")
        self.listener.pump(0.3)  # any change reported late
        copy = before
        for event in self.listener.events:
            if describe(event.source) != ("text", "new entry") or not event.type.startswith("object:text-changed"):
                continue
            if event.type.endswith(":insert"):
                copy = copy[: event.detail1] + event.any_data + copy[event.detail1 :]
            elif event.type.endswith(":delete"):
                copy = copy[: event.detail1] + copy[event.detail1 + event.detail2 :]
        if copy != shown:
            fail(f"after {what} the text changes heard give {copy!r}, the field shows {shown!r}")

    def expect_insert_past_the_end_ignored(self, shown):
        """An insert far past the end of the text changes nothing, and nothing is heard of it:
        neither a change of the text nor the notice."""
        for offset in (10_000_000, 200_000_000):
            self.listener.events.clear()
            self.field.queryEditableText().insertText(offset, "x", 1)
            self.listener.pump(0.5)
            if self.shown() != shown:
                fail(f"after an insert at {offset} the field shows {len(self.shown())} characters")
            heard = [
                (e.type, describe(e.source))
                for e in self.listener.events
                if describe(e.source) == ("text", "new entry") or (describe(e.source) or ("",))[0] in NOTICE_ROLES
            ]
            if heard:
                fail(f"after an insert at {offset} these were heard: {heard}")

    def set_text(self, text):
        self.listener.events.clear()
        self.field.queryEditableText().setTextContents(text)

    def check(self):
        self.set_text("M\u00fcller 5")  # a row that must be kept as it is: "Müller 5"
        wait_until("the field does not show the text set", lambda: self.shown() == "M\u00fcller 5")
        self.listener.pump(0.3)  # the changes reported for it, before the next checks listen
        self.add()
        self.expect_rows(self.lines)

        # Refused whole through every editing call; the field shows the text it had, and an add
        # adds that text, never the one refused nor one in between.
        for what, edit, notice in (
            ("setting \u0141\u00f3d\u017a\\n5", lambda: self.set_text("\u0141\u00f3d\u017a\n5"), NOTICE),
            ("setting a\\u2028bc", lambda: self.set_text("a\u2028bc"), SEPARATOR_NOTICE),
            ("inserting a line break", lambda: self.field.queryEditableText().insertText(1, "\r\n", 2), NOTICE),
        ):
            self.listener.events.clear()
            edit()
            self.expect_refused(what, "M\u00fcller 5", "M\u00fcller 5", notice)
            self.add()
        self.expect_insert_past_the_end_ignored("M\u00fcller 5")

        self.check_typed()
        self.check_qt_texts()
        self.check_access_keys()

        self.check_view_after_adds()

        self.press("Sort Descending")
        self.expect_list_replaced("a sort")
        self.expect_rows(sorted(self.lines, reverse=True))

        self.press("load list")
        self.expect_list_replaced("a load")
        self.expect_rows(self.lines)

        # The first row selected through its action, then deleted.
        self.list.getChildAtIndex(0).queryAction().doAction(0)
        wait_until("the first row is not selected", lambda: self.list.getChildAtIndex(0).getState().contains(pyatspi.STATE_SELECTED))
        self.press("delete selected")
        self.listener.wait_for(
            "a row removed from the list", lambda e: is_event(e, "object:children-changed:remove", ("list", "phone list"))
        )
        del self.lines[0]
        self.expect_file()
        self.expect_rows(self.lines)

    def check_qt_texts(self):
        """Run in German: Qt's own texts, such as the entry field's context menu, are German;
        the program's own (its captions, the notice) are as they are in every language."""
        self.listener.events.clear()
        self.click_field(3)
        shown = self.listener.wait_for(
            "the entry field's context menu showing",
            lambda e: e.type == "object:state-changed:showing"
            and e.detail1 == 1
            and (describe(e.source) or ("",))[0] in ("menu", "popup menu"),
        )
        menu = shown.source
        # An item is named by its text and its shortcut, a tab between them.
        items = [menu.getChildAtIndex(index).name.split("\t")[0] for index in range(menu.childCount)]
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        if "R\u00fcckg\u00e4ngig" not in items:  # Undo
            fail(f"the entry field's context menu holds {items}")

    def check_access_keys(self):
        """Each button's press action has an Alt+letter key binding of its own; the buttons keep
        their captions as their names."""
        captions = ("Sort Ascending", "Sort Descending", "add a string", "delete selected", "load list")
        bindings = {caption: self.controls[caption].queryAction().getKeyBinding(0) for caption in captions}
        if any(not binding.startswith("Alt+") for binding in bindings.values()) or len(set(bindings.values())) != len(captions):
            fail(f"the buttons' key bindings are {bindings}, expected an Alt+letter key each, no two alike")

    def click_field(self, button):
        extents = self.field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(
            ["xdotool", "mousemove", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2)],
            check=True,
        )
        subprocess.run(["xdotool", "click", str(button)], check=True)

    def check_typed(self):
        """Typed, a refused character (a line separator, which other programs take for a line
        end) is heard inserted and then removed again."""
        before = self.shown()
        self.click_field(1)
        wait_until("the field did not take the focus", lambda: self.field.getState().contains(pyatspi.STATE_FOCUSED))
        subprocess.run(["xdotool", "key", "End"], check=True)
        wait_until("the cursor is not at the end", lambda: self.field.queryText().caretOffset == len(before))
        self.listener.events.clear()
        subprocess.run(["xdotool", "type", "--delay", "50", "x\u2028"], check=True)
        self.expect_refused("typing U+2028", before, before + "x", SEPARATOR_NOTICE)
        self.add()

    def add_text(self, text):
        self.set_text(text)
        wait_until(f"the field does not show {text!r}", lambda: self.shown() == text)
        self.add()
        self.expect_rows(self.lines)

    def expect_last_row_in_view(self):
        """The last row shows whole inside the list, and is not selected."""
        row = self.list.getChildAtIndex(self.list.childCount - 1)
        shown = self.list.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        extents = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if not (shown.y <= extents.y and extents.y + extents.height <= shown.y + shown.height):
            fail(
                f"row {self.list.childCount} is at y {extents.y} to {extents.y + extents.height}, "
                f"outside the list's {shown.y} to {shown.y + shown.height}"
            )
        if row.getState().contains(pyatspi.STATE_SELECTED):
            fail(f"the row added, {row.name!r}, is selected")
        return extents

    def check_view_after_adds(self):
        """With more entries than the list shows, every add shows the new last row whole; an
        entry longer than its row shows is named whole, and shows whole in a tooltip while the
        mouse rests on it."""
        while len(self.lines) < 13:
            self.add_text(f"Eintrag {len(self.lines)}")
            self.expect_last_row_in_view()
        long_entry = "Ortsnetz 0171 " * 18
        self.add_text(long_entry)
        extents = self.expect_last_row_in_view()
        subprocess.run(
            ["xdotool", "mousemove", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2)],
            check=True,
        )
        application = find_application("phonelist")

        def tooltip_shows():
            for index in range(application.childCount):
                window = application.getChildAtIndex(index)
                if describe(window) == ("tool tip", long_entry):
                    return True
            return False

        wait_until("no tooltip shows the long entry whole", tooltip_shows)

    def expect_list_replaced(self, what):
        """A sort or a load replaces the rows: the list is heard gone and there again."""
        for change in ("remove", "add"):
            self.listener.wait_for(
                f"the list replaced after {what} ({change})",
                lambda e: e.type == "object:children-changed:" + change and describe(e.any_data) == ("list", "phone list"),
            )


    def file_lines(self, encoding):
        with open(self.list_file, "rb") as file:
            return file.read().decode(encoding).split("\r\n")[:-1]

    def type_on_layout(self, text, layout):
        """Types the text as X key events on the keyboard layout, with the field focused."""
        subprocess.run(["setxkbmap", layout], check=True)
        try:
            self.click_field(1)
            wait_until("the field did not take the focus", lambda: self.field.getState().contains(pyatspi.STATE_FOCUSED))
            subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=True)
            subprocess.run(["xdotool", "type", "--delay", "50", text], check=True)
        finally:
            subprocess.run(["setxkbmap", "us"], check=True)

    def answer_box(self, text):
        """The information box that says text, which comes after the save, answered with OK."""
        application = find_application("phonelist")

        def find_box():
            for index in range(application.childCount):
                box = application.getChildAtIndex(index)
                # The box breaks its lines at spaces.
                if find(box, lambda a: a.name.replace("\n", " ") == text) is not None:
                    return box
            return None

        end = time.monotonic() + WAIT
        while find_box() is None:
            if time.monotonic() > end:
                shown = [describe(application.getChildAtIndex(index)) for index in range(application.childCount)]
                names = [describe(a) for a in everything(application)]
                fail(f"no box says {text!r}; the windows: {shown}; all: {names}")
            Listener.pump(0.05)
        ok = find(find_box(), lambda a: describe(a) == ("push button", "OK"))
        if ok is None:
            fail("the box has no OK button")
        ok.queryAction().doAction(0)
        wait_until("the box did not close", lambda: find_box() is None)

    def check_scripts(self, backup):
        """The names of many scripts, each as the user gave it: on screen, in the file, after
        "load list", and copied with Ctrl+C. The first turns the list in Windows-1252 into UTF-8,
        which keeps the file as it was and says so."""
        with open(self.list_file, "rb") as file:
            old = file.read()
        self.lines = self.file_lines("cp1252")
        self.expect_rows(self.lines)
        for name, layout in NAMES:
            if layout:
                self.type_on_layout(name, layout)
            else:
                self.set_text(name)
            wait_until(f"the field shows {self.shown()!r}, expected {name!r}", lambda: self.shown() == name)
            first = not self.utf8
            self.press("add a string")
            if first:
                self.answer_box(UTF8_BOX)
                with open(backup, "rb") as file:
                    if file.read() != old:
                        fail("the backup is not the list file as it was")
            self.lines.append(name)
            self.expect_file()
            if not self.utf8:
                fail(f"{name!r} is saved in Windows-1252")
            self.expect_rows(self.lines)

        self.press("load list")
        self.expect_list_replaced("a load")
        self.expect_rows(self.lines)

        # Each row clicked, copied with Ctrl+C and pasted into the entry field.
        for index, line in enumerate(self.lines):
            row = self.list.getChildAtIndex(index)
            extents = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            subprocess.run(
                ["xdotool", "mousemove", str(extents.x + 20), str(extents.y + extents.height // 2), "click", "1"],
                check=True,
            )
            wait_until(f"row {index} is not selected", lambda: row.getState().contains(pyatspi.STATE_SELECTED))
            subprocess.run(["xdotool", "key", "ctrl+c"], check=True)
            self.click_field(1)
            wait_until("the field did not take the focus", lambda: self.field.getState().contains(pyatspi.STATE_FOCUSED))
            subprocess.run(["xdotool", "key", "ctrl+a", "ctrl+v"], check=True)
            wait_until(f"row {index} pasted shows {self.shown()!r}, expected {line!r}", lambda: self.shown() == line)

    def check_shown(self):
        """The rows are the lines of the file in UTF-8."""
        self.lines = self.file_lines("utf-8")
        self.expect_rows(self.lines)
        if [name for name, _ in NAMES] != self.lines[-len(NAMES) :]:
            fail(f"the list file holds {self.lines}")


def find(accessible, matches):
    """The first accessible object at or below accessible that matches, or None."""
    if accessible is None:
        return None
    if matches(accessible):
        return accessible
    for index in range(accessible.childCount):
        found = find(accessible.getChildAtIndex(index), matches)
        if found is not None:
            return found
    return None


def everything(accessible):
    """accessible and every accessible object below it."""
    yield accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from everything(child)


def insert_line_break():
    _, controls = window_controls(find_application("phonelist"))
    controls["new entry"].queryEditableText().insertText(0, "\n", 1)


if __name__ == "__main__":
    if sys.argv[1:] == ["plain"]:
        check_plain()
    elif len(sys.argv) == 3 and sys.argv[1] == "phonelist":
        PhoneList(sys.argv[2]).check()
    elif len(sys.argv) == 4 and sys.argv[1] == "scripts":
        PhoneList(sys.argv[2]).check_scripts(sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "shown":
        PhoneList(sys.argv[2]).check_shown()
    elif sys.argv[1:] == ["insert-line-break"]:
        insert_line_break()
    else:
        fail(__doc__)
