"""The harness of the end-to-end scenarios of QM_PELTO.exe under Wine: the steps the scenario
files share (a session with its server and bystander, a start that comes up filled, typing into
the main window's boxes, choosing the program and the orderer) and the command line they run
with. Each scenario runs in a Wine session of its own (the hand-off ends it), through the real
programs against a real kestro-sim.

  session_FAMILY_e2e.py --bin BUILD/bin --sim NATIVE/kestro-sim --out DIR --scenario NAME
"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cycle  # noqa: E402
from cycle import MAIN_TITLE, PATIENTS, PROGRAMS, USER_NAME, Failure, escaped, running  # noqa: E402
from winesession import run_scenario  # noqa: E402


def open_session(s, faults=(), without=(), short_date=None, registry=(), settings=None):
    s.install(without)
    s.start_sim(faults, settings)
    s.begin_session(short_date, registry)
    s.bystander()


def start_ready(s, patient="1", **kw):
    """The desktop stand-in starts QM_PELTO.exe, which comes up filled."""
    open_session(s, **kw)
    s.pelto4_script("--clients 1")
    s.desktop(patient=patient)
    s.main_ready(PATIENTS[patient])


def expect_box(s, log, text):
    shown = s.box_text(log)
    s.expect(shown == escaped(text), f"the message should be [{escaped(text)}], was [{shown}]")


def expect_left_alone(s, desktop=True):
    """QM_PELTO.exe has ended and the Wine session goes on."""
    s.wait_gone("QM_PELTO.exe")
    s.expect_session_alone()
    if desktop:
        s.expect(running("desktop_standin.exe"), "the desktop stand-in ended")


def expect_main_stays(s):
    s.expect(running("QM_PELTO.exe"), "QM_PELTO.exe ended")
    s.expect(not any(e == "vanish TfrmQMPELTOmain/" + MAIN_TITLE for _, e in s.window_events()),
             "the main window went")
    s.wait(lambda: s.xid(MAIN_TITLE) is not None, "the main window on the display", 20)


def main_edit_texts(s):
    return [t for cls, t, _ in s.texts() if cls.lower() == "edit"]


def visible_edits(s):
    """(text, (x, y, w, h)) of every visible edit box of the main window's program."""
    out = []
    for line in s.dump():
        m = re.match(r"win \d+ Edit \[(.*)\] vis=1 id=-?\d+ (-?\d+),(-?\d+),(\d+),(\d+)", line,
                     re.IGNORECASE)
        if m:
            out.append((m.group(1), tuple(int(m.group(i)) for i in range(2, 6))))
    return out


def edit_rect(s, text):
    for shown, rect in visible_edits(s):
        if shown == text:
            return rect
    raise Failure(f"no visible edit box showing [{text}]: {main_edit_texts(s)}")


def edit_text_at(s, rect):
    """The text of the visible edit box at rect, or None."""
    return next((shown for shown, at in visible_edits(s) if at == rect), None)


def type_into(s, current, text, *keys):
    """Clicks into the edit box that shows current, replaces its text and types. A display
    under load can lose the click or the keys before the window has the focus: then the box
    still shows what it showed, and the typing is tried again until the box shows the text."""
    rect = edit_rect(s, current)
    x, y, w, h = rect
    for attempt in range(3):
        cycle.subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click",
                              "1"], check=True, timeout=30)
        wid = s.xid(MAIN_TITLE)
        cycle.subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True, timeout=30)
        cycle.subprocess.run(["xdotool", "key", "End", "shift+Home", "BackSpace"], check=True,
                             timeout=30)
        if text:
            cycle.subprocess.run(["xdotool", "type", "--delay", "80", text], check=True,
                                 timeout=60)
        try:
            s.wait(lambda: (edit_text_at(s, rect) or "").upper().startswith(text.upper()),
                   f"the box to show [{text}]", timeout=15)
            break
        except Failure:
            if attempt == 2:
                raise
    for key in keys:
        cycle.subprocess.run(["xdotool", "key", key], check=True, timeout=30)


def choose(s, program_text, person_text):
    """The clinician picks the program and types the orderer's name into the long list."""
    type_into(s, main_edit_texts_program(s), program_text, "Tab")
    type_into(s, USER_NAME, person_text)
    s.wait(lambda: completed(s, person_text), "the orderer to be found")
    return completed(s, person_text)


def completed(s, typed):
    """The name the incremental search completed typed to, or None."""
    return next((t for t in main_edit_texts(s) if t.startswith(typed) and len(t) > len(typed)),
                None)


def main_edit_texts_program(s):
    for t in main_edit_texts(s):
        if t in PROGRAMS:
            return t
    raise Failure(f"no program box among {main_edit_texts(s)}")


# --- the command line ------------------------------------------------------------------------

def missing_programs(args):
    """Why a scenario cannot run in this tree, or None."""
    if not os.path.exists(os.path.join(args.bin, "QM_PELTO.exe")):
        return "QM_PELTO.exe is not built in this tree"
    if not os.path.exists(args.sim):
        return f"no kestro-sim at {args.sim}: build the native tree"
    return None


def run(scenarios):
    """Runs the scenario the command line names, in a cycle.Session of its own."""
    return run_scenario(scenarios,
                        lambda args: cycle.Session(args.bin, args.out, args.scenario, args.sim),
                        options=("--sim",), skip_unless=missing_programs)
