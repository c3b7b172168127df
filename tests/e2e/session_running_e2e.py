#!/usr/bin/env python3
"""The running instance of QM_PELTO.exe: a second start brings it forward; the desktop
client's patient-change broadcasts change the patient shown, and only those that should."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cycle  # noqa: E402
from cycle import MAIN_TITLE, PATIENTS, running  # noqa: E402
from session_steps import run, start_ready  # noqa: E402

def scenario_second_start(s):
    """A second start brings the running instance forward and ends; nothing else happens."""
    start_ready(s)
    connections = s.connections()
    wid = s.xid(MAIN_TITLE)
    cycle.subprocess.run(["xdotool", "windowminimize", "--sync", wid], check=True, timeout=30)
    s.wait(lambda: s.xid(MAIN_TITLE) is None, "the main window to be minimised")
    s.desktop_command("--launch")
    s.wait(lambda: s.has_prefix("desktop.log", "program-exit"), "the second start to end")
    s.wait(lambda: s.xid(MAIN_TITLE) is not None, "the first instance to be restored")
    s.expect(len(running("QM_PELTO.exe")) == 1, "one instance runs")
    s.expect(s.connections() == connections, "the second start contacted the server")
    s.expect_session_alone()
    s.screenshot("restored")


def scenario_broadcasts(s):
    """A broadcast names another patient: the name changes; the same patient, another window,
    small letters change nothing; a fourth piece is cut off."""
    start_ready(s)
    s.desktop_command("--broadcast", "2")
    s.wait(lambda: s.visible_text(PATIENTS["2"]), "the broadcast patient's name")
    reads = s.calls("MQR GETS ENTRY DATA")
    s.desktop_command("--broadcast", "2")                          # the same patient
    s.desktop_command("--broadcast", "3", "--from-other")          # not the desktop's window
    s.desktop_command("--broadcast-raw", "xpt^daxo^3")             # small letters
    s.desktop_command("--broadcast-raw", "XPT^KESTRO^3")           # another sender
    s.desktop_command("--broadcast-raw", "XPT^DAXO^4^MORE")        # a fourth piece
    s.wait(lambda: s.visible_text(PATIENTS["4"]), "the fourth-piece patient's name")
    s.expect(s.calls("MQR GETS ENTRY DATA") == reads + 1,
             "only the broadcast of patient 4 read a name")
    long_name = "XPT^DAXO^5^" + "P" * (254 - len("XPT^DAXO^5^"))
    s.desktop_command("--broadcast-raw", long_name)               # 254 characters
    s.wait(lambda: s.visible_text(PATIENTS["5"]), "the patient of a 254-character atom")
    s.screenshot("patient5")
    s.expect(s.has("desktop.log", f"broadcast [{long_name}] from=frame"), "the long atom was sent")


SCENARIOS = {
    "second_start": scenario_second_start,
    "broadcasts": scenario_broadcasts,
}


if __name__ == "__main__":
    sys.exit(run(SCENARIOS))
