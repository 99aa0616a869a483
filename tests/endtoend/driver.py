#!/usr/bin/python3
"""The end-to-end scenarios: the built phone list program on a real X server (Xvfb), used as a
person would, through X input events, its controls found by their names in the form.

Usage: driver.py SCENARIO PHONELIST CLOSE-WINDOW [--version V] [--plain-list PLAIN-LIST]
       driver.py centre CONTROL     prints the point "X Y" inside the control, for shell scripts
       driver.py list               the scenarios, one a line

Each scenario ends with exit code 1 and "FAIL at <step>" at the first check that fails, and
with 0 once every check held. The scenarios live in the modules named scenarios_*.py.
"""

import argparse
import sys

import scenarios_command_line
import scenarios_list_kept
import scenarios_screen_reader
import scenarios_second_start
import scenarios_window
from session import Failure, Session, centre

SCENARIOS = {}
for module in (
    scenarios_window,
    scenarios_command_line,
    scenarios_second_start,
    scenarios_list_kept,
    scenarios_screen_reader,
):
    SCENARIOS.update(module.SCENARIOS)


def main():
    if sys.argv[1:2] == ["centre"] and len(sys.argv) == 3:
        try:
            print(*centre(sys.argv[2]))
        except Failure as failure:
            sys.exit(f"driver.py: {failure}")
        return
    if sys.argv[1:] == ["list"]:
        print("\n".join(SCENARIOS))
        return
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("scenario", choices=SCENARIOS)
    parser.add_argument("phonelist")
    parser.add_argument("close_window")
    parser.add_argument("--version")
    parser.add_argument("--plain-list")
    arguments = parser.parse_args()
    with Session(arguments.phonelist, arguments.close_window) as session:
        try:
            SCENARIOS[arguments.scenario](session, arguments)
        except Failure as failure:
            sys.exit(session.failed(str(failure)))
    print(f"{arguments.scenario}: passed")


main()
