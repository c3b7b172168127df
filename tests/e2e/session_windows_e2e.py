#!/usr/bin/env python3
"""QM_PELTO.exe's small windows: the splash for at least two seconds, and the about window
with the program's version, compile date and checksum."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import time  # noqa: E402

import cycle  # noqa: E402
from cycle import MAIN_TITLE, Failure  # noqa: E402
from session_steps import run, start_ready  # noqa: E402

def scenario_windows(s):
    """The splash for at least two seconds, the about window's version, date and CRC-32."""
    start_ready(s)
    splash = [(t, e) for t, e in s.window_events() if e.endswith(" TfrmKestroSplash/")]
    appear = [t for t, e in splash if e.startswith("appear")]
    vanish = [t for t, e in splash if e.startswith("vanish")]
    s.expect(appear and vanish, f"no splash seen: {s.lines('windows.log')[:20]}")
    s.expect(vanish[0] - appear[0] >= 1950, f"the splash stayed {vanish[0] - appear[0]} ms")
    about = "About PEL-TO Kestro Interface"
    # The menu by its keys; a busy display may lose the first ones, so they are tried again.
    for attempt in range(4):
        s.keys(MAIN_TITLE, "alt+h")
        try:
            s.wait(lambda: s.seen_window("^#32768/"), "the Help menu", 10)
        except Failure:
            continue
        cycle.subprocess.run(["xdotool", "key", "a"], check=True, timeout=30)
        try:
            s.wait(lambda: s.xid(about) is not None, "the about window", 20)
            break
        except Failure:
            cycle.subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=30)
    s.wait(lambda: s.xid(about) is not None, "the about window")
    text = " ".join(t for _, t, _ in s.texts(about))
    exe = s.ipath("QM_PELTO.exe")
    version = [e for e in s.probe("version", exe, "LOG") if e.startswith("version ")]
    s.expect(version and version[0] != "version none", "QM_PELTO.exe has no version resource")
    s.expect(f"Module Version: {version[0][8:]}\\r\\n" in text, f"the version in [{text}]")
    s.expect(f"CRC: {cycle.crc32_of(exe)}\\r\\n" in text, f"the checksum in [{text}]")
    mtime = time.localtime(os.path.getmtime(exe))
    s.expect(f"Compile Date: {cycle.short_date('M/d/yyyy', mtime)} " in text,
             f"the date in [{text}]")
    s.screenshot("about")
    s.click(about, "OK")
    s.wait(lambda: s.xid(about) is None, "the about window to close")


SCENARIOS = {"windows": scenario_windows}


if __name__ == "__main__":
    sys.exit(run(SCENARIOS))
