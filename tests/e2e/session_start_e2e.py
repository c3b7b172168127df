#!/usr/bin/env python3
"""QM_PELTO.exe's refusals and stops at start, each with its exact text: too few or too many
arguments, no desktop client, no interview or lock-down program beside it, no access to the
context, a bad port, no server. QM_PELTO ends (or its window stays where the look-ups failed)
and every other program of the session runs on."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cycle import APP_TITLE, ERROR_CAPTION, MAIN_TITLE, running  # noqa: E402
from session_steps import expect_box, expect_left_alone, open_session, run  # noqa: E402

ARGS_MISSING = ("PEL-TO ERROR: DAXO Tools Menu parameters missing.Please check DAXO Tools Menu "
                "parameters")
NO_DESKTOP = "PEL-TO ERROR: You must execute this program from the DAXO Tools Menu"
NO_INTERVIEW = "Unable to find PEL-TO COTS executable. Re-install PEL-TO. Program \r\nterminating"
NO_LOCKDOWN = "Unable to find Wardlock executable. Re-install PEL-TO. Program \r\nterminating"
NO_CONTEXT = ("You do not appear to have access to the QM BROKER1 menu \r\noption. Contact your "
              "IRM, for access to these functions.\r\n\r\nUnable to continue at this time.")


def refusal(s, kind):
    """Each refusal or stop with its exact text; QM_PELTO ends (or its window stays where the
    look-ups failed) and every other program of the session runs on."""
    five = None
    faults, without = (), ()
    if kind == "no_interview":
        without = ("PELTO4.EXE",)
    if kind == "no_lockdown":
        without = ("QM_PELTO_SD.exe",)
    if kind == "context":
        faults = ("NQP CREATE CONTEXT: reply 0",)
    open_session(s, faults=faults, without=without)
    port = s.port
    if kind == "port":
        port = "92x0"
    if kind == "no_server":
        import socket
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = str(probe.getsockname()[1])
    five = f"s=127.0.0.1 p={port} d=1 u=1 x=0"
    table = {
        "four_args": (APP_TITLE, ARGS_MISSING, "s=127.0.0.1 p=1 d=1 u=1", True, False),
        "six_args": (APP_TITLE, ARGS_MISSING, five + " extra=1", True, False),
        "no_desktop": (APP_TITLE, NO_DESKTOP, five, True, False),
        "no_interview": (ERROR_CAPTION, NO_INTERVIEW, five, True, False),
        "no_lockdown": (ERROR_CAPTION, NO_LOCKDOWN, five, True, False),
        "context": (ERROR_CAPTION, NO_CONTEXT, five, True, True),
        "port": (APP_TITLE, "'92x0' is not a valid integer value", five, False, False),
        "no_server": (APP_TITLE, None, five, False, False),
    }
    caption, text, args, ends, contacts = table[kind]
    box = s.answer_later(caption)
    if kind == "no_desktop":
        s.qm_pelto(args)
    else:
        s.desktop(args=args)
    if text is not None:
        expect_box(s, box, text)
    else:
        shown = s.box_text(box)
        s.expect(shown.startswith("Error encountered.") and "WSAECONNREFUSED" in shown,
                 f"the broker's error was expected, not [{shown}]")
    s.screenshot(kind)
    if not ends:
        # The window stays with what was filled; the program is left by its exit button.
        s.wait(lambda: s.xid(MAIN_TITLE) is not None, "the main window to stay")
        s.expect(s.visible_text("NONE"), "the patient's name is not shown after the stop")
        s.click(MAIN_TITLE, "E&xit")
    expect_left_alone(s, desktop=kind != "no_desktop")
    if not contacts and kind not in ("port", "no_server"):
        s.expect(s.connections() == 0, "the server was contacted")
    s.expect(not os.path.exists(s.ipath("KestroInput.txt")), "an input file was written")
    s.expect(not running("QM_PELTO_SD.exe") and not running("PELTO4.EXE"), "a program was started")


SCENARIOS = {"refuse_" + kind: (lambda k: lambda s: refusal(s, k))(kind)
             for kind in ("four_args", "six_args", "no_desktop", "no_interview", "no_lockdown",
                          "context", "port", "no_server")}


if __name__ == "__main__":
    sys.exit(run(SCENARIOS))
