#!/usr/bin/env python3
"""End-to-end scenarios of QM_PELTO.exe under Wine, through the real programs against a real
kestro-sim: the refusals and stops at start, the second start, the patient-change broadcasts,
the look-ups, the hand-off to the interview, the filing of its answers on the next start, and
the small windows. Each scenario runs in a Wine session of its own (the hand-off ends it).

  session_e2e.py --bin BUILD/bin --sim NATIVE/kestro-sim --out DIR --scenario NAME
"""

import argparse
import glob
import os
import re
import signal
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cycle  # noqa: E402
from cycle import (APP_TITLE, ERROR_CAPTION, MAIN_TITLE, PATIENTS, PROGRAMS, USER_NAME,  # noqa: E402
                   WARNING_CAPTION, Failure, escaped, running)

SKIP = 77

ARGS_MISSING = ("PEL-TO ERROR: DAXO Tools Menu parameters missing.Please check DAXO Tools Menu "
                "parameters")
NO_DESKTOP = "PEL-TO ERROR: You must execute this program from the DAXO Tools Menu"
NO_INTERVIEW = "Unable to find PEL-TO COTS executable. Re-install PEL-TO. Program \r\nterminating"
NO_LOCKDOWN = "Unable to find Wardlock executable. Re-install PEL-TO. Program \r\nterminating"
NO_CONTEXT = ("You do not appear to have access to the QM BROKER1 menu \r\noption. Contact your "
              "IRM, for access to these functions.\r\n\r\nUnable to continue at this time.")
LOG_OFF_WARNING = (
    "AFTER THIS PROGRAM ENDS, IT IS GOING TO \r\nAUTOMATICALLY LOG YOU OFF FROM THE WINDOWS "
    "\r\nNETWORK\r\n\r\nThis is a security feature to prevent unauthorized access. You \r\nwill "
    "have no way to stop it from logging you off.\r\n\r\nBefore continuing, you should complete "
    "any work that you've \r\ndone in any other applications (DAXO, Word, Outlook, etc.) and "
    "\r\nsave all open data files in these applications. After you save \r\nyour data, close "
    "those applications. Otherwise, you risk data \r\nloss.\r\n\r\nAre you prepared to continue "
    "now?")
KEYBOARD_WARNING = (
    "THIS PROGRAM DOES NOT REQUIRE USE OF THE KEYBOARD \r\nFROM THIS POINT ON.\r\n\r\n - Place "
    "the keyboard in a position or location where the client will not \r\naccidentally cause a "
    "keyboard keypress.\r\n\r\n - Instruct the client not to touch the keyboard.\r\n\r\n - All "
    "keystrokes will be monitored for possible security breach attempts.")
INCOMPLETE = "Error: Incomplete Record in Local File\r\nPlease restart PELTO to clear this error."
OTHER_SERVER = ("The server destination in the data file and the server to which you \r\nlogged "
                "on don't match.\r\n\r\nPlease restart this program and logon to ")
NO_RECORD = ("Unable to set New KESTRO record ID. Error saving data to KESTRO . Terminating "
             "\r\nprogram.")
RECORD_DELETED = "Invalid data in record. Record deleted."
FATAL_START = "PEL-TO Fatal Error: Unable to run PELTO4.EXE\r\n"


# --- building blocks -----------------------------------------------------------------------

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


def person_ien(s, name):
    lines = s.kestro_call("MQR FIND1", "--list", '"FILE"=200', f'"VALUE"={name}', "--")
    return lines[-1] if lines else ""


def start_new_pel(s, yes=True):
    """"&Start new PEL" and the two confirmations; returns the texts shown."""
    first = s.answer_later(WARNING_CAPTION, "yes" if yes else "no")
    s.click(MAIN_TITLE, "&Start new PEL")
    texts = [s.box_text(first)]
    if yes:
        texts.append(s.answer(WARNING_CAPTION, "ok"))
    return texts


# --- refusals and stops at start ---------------------------------------------------------------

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
    shown = s.box_text(box)
    if text is not None:
        s.expect(shown == escaped(text), f"the message should be [{escaped(text)}], was [{shown}]")
    else:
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


# --- the running instance ----------------------------------------------------------------------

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


# --- look-ups ---------------------------------------------------------------------------------

LOOKUP_CASES = [  # (stored "Program Default", the program preselected)
    (None, PROGRAMS[0]),
    (("REG_DWORD", "2"), PROGRAMS[2]),
    (("REG_DWORD", "9"), PROGRAMS[0]),
    (("REG_SZ", "2"), PROGRAMS[0]),
]


def scenario_lookups(s):
    """The active programs listed, the stored choice preselected (the first program when missing,
    out of range or of another type), the user's name as orderer, the patient's name; typing in
    the orderer box pages persons from the server, one request per pause."""
    open_session(s)
    s.pelto4_script()
    key = r"HKCU\Software\Kestro\QMPELTO\VERSION 1.0"
    for n, (stored, program) in enumerate(LOOKUP_CASES):
        s.reg_delete(r"HKCU\Software\Kestro\QMPELTO")
        if stored:
            s.reg_set(key, "Program Default", stored[0], stored[1])
        log = f"desktop{n}.log"
        s.desktop(patient="3", log=log)
        s.main_ready(PATIENTS["3"])
        edits = main_edit_texts(s)
        s.expect(program in edits, f"{stored}: {program} should be preselected, edits {edits}")
        s.expect(USER_NAME in edits, f"the user's name should be the orderer: {edits}")
        if n == 0:
            counts = s.list_counts()
            s.expect(len(PROGRAMS) in counts, f"no list of the four programs: {counts}")
            s.screenshot("lookups")
            # Each active program is found by its first word, the closed one is not there.
            for name in PROGRAMS[1:] + [PROGRAMS[0]]:
                type_into(s, main_edit_texts_program(s), name.split()[0])
                s.wait(lambda: name in main_edit_texts(s), f"{name} to be found in the list")
            type_into(s, PROGRAMS[0], "DAY")
            s.expect(cycle.CLOSED_PROGRAM not in main_edit_texts(s) and "DAY" in main_edit_texts(s),
                     f"the closed program is listed: {main_edit_texts(s)}")
            type_into(s, "DAY", "ALCOHOL")
            s.wait(lambda: PROGRAMS[0] in main_edit_texts(s), "the first program again")
            paging(s)
        s.click(MAIN_TITLE, "E&xit")
        s.wait_gone("QM_PELTO.exe")
        s.wait(lambda: s.has_prefix(log, "program-exit"), "the program to end")
        s.desktop_command("--close", log=log)
        s.wait_gone("desktop_standin.exe")
        s.expect_session_alone()


def paging(s):
    pages = s.calls("KXWU NEWPERS")
    type_into(s, USER_NAME, "SMITH")
    s.wait(lambda: s.calls("KXWU NEWPERS") > pages, "a page of persons after the pause")
    s.wait(lambda: completed(s, "SMITH"), "a SMITH to be found")
    first = s.calls("KXWU NEWPERS") - pages
    s.expect(1 <= first <= 2, f"five keys in one go asked for {first} pages")
    # A name far from the page in the list: the next pause asks for the page around it.
    pages = s.calls("KXWU NEWPERS")
    type_into(s, completed(s, "SMITH"), "YAMAMOTO")
    s.wait(lambda: s.calls("KXWU NEWPERS") > pages, "a page after the second pause")
    s.wait(lambda: completed(s, "YAMAMOTO"), "a YAMAMOTO to be found")
    second = s.calls("KXWU NEWPERS") - pages
    s.expect(second <= 2, f"eight keys in one go asked for {second} pages")
    contexts = [line for line in s.sim_lines() if "NQP CREATE CONTEXT" in line]
    s.expect(len(contexts) >= 2, "the pages switch the context")


# --- the hand-off ----------------------------------------------------------------------------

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


def handoff(s, date_format):
    """The nine lines for the interview, dated in the workstation's format; the desktop client
    closed; the lock-down and the interview started; the forced end of the session."""
    open_session(s, short_date=date_format)
    s.pelto4_script("--finish-after-ms 4000", "--clients 1")
    with open(s.ipath("clients.txt"), "w") as f:
        f.write("left by the last interview\r\n")
    s.desktop(patient="2")
    s.main_ready(PATIENTS["2"])
    person = choose(s, "PTSD", "SMITH,M")
    orderer = person_ien(s, person)
    s.expect(orderer.isdigit(), f"no number for {person}: {orderer}")
    texts = start_new_pel(s)
    s.expect(texts[0] == escaped(LOG_OFF_WARNING), f"the first confirmation was [{texts[0]}]")
    s.expect(texts[1] == escaped(KEYBOARD_WARNING), f"the second confirmation was [{texts[1]}]")
    s.expect(s.has("desktop.log", "syscommand-close"), "the desktop client got no close command")
    s.wait(lambda: s.has_prefix("pelto4.log", "shown"), "the interview")
    s.wait(lambda: s.seen_window("^TfrmSDMain/Wardlock$"), "the lock-down program")
    s.screenshot("interview")
    expected = cycle.input_bytes("127.0.0.1", "2", cycle.short_date(date_format), "1", orderer,
                                 "3")
    seen = s.read_bytes(s.path("input-seen.txt"))
    s.expect(seen == expected, f"the input file was\n{seen!r}\nexpected\n{expected!r}")
    stored = s.reg_query(r"HKCU\Software\Kestro\QMPELTO\VERSION 1.0", "Program Default")
    s.expect(stored is not None and stored[0] == "REG_DWORD" and int(stored[1], 0) == 2,
             f"Program Default is {stored}")
    s.expect(running("QM_PELTO.exe"), "QM_PELTO waits for the interview")
    s.wait_session_end()
    s.expect(s.has_prefix("pelto4.log", "results written"), "the interview wrote no results")
    results = s.read_bytes(s.ipath("KestroInput.txt")) or b""
    s.expect(results.count(b"\r\n") == 217, "the answers are waiting in the exchange file")
    s.expect(s.calls("JVAPI NEW PEL") == 0, "something was filed before the interview")


def scenario_events(s):
    """The event log of one whole cycle, as Wine's eventlog channel shows it: the hand-off and
    the interview's end from QM_PELTO.exe, the lock-down's end of the session when the patient
    has finished, and at the next start the filing with its record number; no event holds the
    patient's name."""
    open_session(s)
    s.pelto4_script("--finish-after-ms 4000", "--clients 1")
    debug = "-all," + cycle.EVENTLOG_DEBUG
    s.desktop(patient="2", debug=debug)
    s.main_ready(PATIENTS["2"])
    choose(s, "PTSD", "SMITH,M")
    start_new_pel(s)
    s.wait(lambda: s.has_prefix("pelto4.log", "shown"), "the interview")
    s.wait_session_end()
    s.begin_session(fresh_settings=False)
    s.desktop(patient="2", debug=debug, log="desktop-next.log")
    s.main_ready(PATIENTS["2"])
    s.expect(s.calls("MQR FILER") == 1, "the answers were not filed")
    events = cycle.eventlog_events(s.path("desktop.err"))
    with open(s.path("events.txt"), "w") as f:
        f.write("".join(f"{code} {level} {inserts}\n" for code, level, inserts in events))
    seen = [(code, inserts) for code, _, inserts in events]
    # QM_PELTO.exe and the lock-down end the session side by side: either may report first.
    lockdown_end = (400, [])
    s.expect(lockdown_end in seen, f"no lock-down event in {seen}")
    seen.remove(lockdown_end)
    s.expect(seen == [(200, ["KestroInput.txt", "started", "PELTO4.EXE"]),
                      (201, ["PELTO4.EXE"]), (300, ["1", "216"])], f"the events: {events}")
    for code, _, inserts in events:
        for text in inserts:
            s.expect(PATIENTS["2"] not in text and "WILLIAMS" not in text,
                     f"event {code} names the patient: {text}")
    print("events: " + "; ".join(f"{code} {level} {inserts}" for code, level, inserts in events))


def lockdown_windows(s):
    """How often the lock-down window has appeared."""
    return sum(1 for _, t in s.window_events() if t == "appear TfrmSDMain/Wardlock")


def watchdog(s, restart_fails):
    """The lock-down program killed while the interview runs: QM_PELTO, waiting on both,
    starts it once more and the interview goes on to its end; when the program cannot be
    started again, QM_PELTO ends the Windows session at once."""
    open_session(s)
    quit_file = s.path("quit")
    s.pelto4_script("--quit-when " + cycle.winpath(quit_file))
    s.desktop(patient="2")
    s.main_ready(PATIENTS["2"])
    choose(s, "PTSD", "SMITH,M")
    start_new_pel(s)
    s.wait(lambda: s.has_prefix("pelto4.log", "shown"), "the interview")
    s.wait(lambda: lockdown_windows(s) == 1, "the lock-down program")
    first = running("QM_PELTO_SD.exe")
    s.expect(len(first) == 1, f"lock-down processes: {first}")
    if restart_fails:
        os.remove(s.ipath("QM_PELTO_SD.exe"))
    os.kill(first[0], signal.SIGKILL)
    if restart_fails:
        s.wait_session_end()
        s.expect(lockdown_windows(s) == 1, "a lock-down program came up again")
        s.expect(not s.has_prefix("pelto4.log", "results"), "the interview went on to its end")
        return
    s.wait(lambda: any(pid not in first for pid in running("QM_PELTO_SD.exe")),
           "the lock-down program to be started again")
    s.wait(lambda: lockdown_windows(s) == 2, "the lock-down window again")
    s.screenshot("lockdown-again")
    s.expect(running("QM_PELTO.exe"), "QM_PELTO waits for the interview")
    open(quit_file, "w").close()
    s.wait(lambda: s.has_prefix("pelto4.log", "gone"), "the interview to end")
    s.wait_session_end()


def scenario_handoff_no(s):
    """The answer No: the desktop client is closed all the same, the session is left alone and
    clients.txt is still there."""
    start_ready(s)
    with open(s.ipath("clients.txt"), "w") as f:
        f.write("left by the last interview\r\n")
    texts = start_new_pel(s, yes=False)
    s.expect(texts[0] == escaped(LOG_OFF_WARNING), f"the confirmation was [{texts[0]}]")
    s.wait_gone("QM_PELTO.exe")
    s.wait(lambda: s.has("desktop.log", "closed"), "the desktop client to close")
    s.expect_session_alone()
    s.expect(os.path.exists(s.ipath("clients.txt")), "clients.txt was deleted")
    s.expect(not os.path.exists(s.ipath("KestroInput.txt")), "an input file was written")
    s.expect(not running("QM_PELTO_SD.exe") and not s.has_prefix("pelto4.log", "started"),
             "a program was started")


def scenario_handoff_no_interview(s):
    """The interview program gone at start time: errorlist.txt in the working folder; this
    program leaves the session alone (the lock-down, once started, keeps it locked)."""
    work = s.path("work")
    os.makedirs(work)
    open_session(s)
    s.pelto4_script()
    s.desktop(patient="1", cwd=work)
    s.main_ready(PATIENTS["1"])
    os.remove(s.ipath("PELTO4.EXE"))
    start_new_pel(s)
    s.wait(lambda: os.path.exists(os.path.join(work, "errorlist.txt")), "errorlist.txt")
    s.wait_gone("QM_PELTO.exe")
    with open(os.path.join(work, "errorlist.txt"), "rb") as f:
        content = f.read()
    s.expect(content == FATAL_START.encode(), f"errorlist.txt holds {content!r}")
    s.expect(running("QM_PELTO_SD.exe"), "the lock-down program should keep running")
    s.expect(cycle.wine_processes(), "the session was ended")
    s.screenshot("locked")


def scenario_handoff_no_orderer(s):
    """No orderer selected: the list's error, and nothing is written or started."""
    start_ready(s)
    type_into(s, USER_NAME, "ZZZZZQ")
    box = s.answer_later(APP_TITLE)
    first = s.answer_later(WARNING_CAPTION, "yes")
    s.click(MAIN_TITLE, "&Start new PEL")
    s.box_text(first)
    s.answer(WARNING_CAPTION, "ok")
    shown = s.box_text(box)
    s.expect(shown == "List index out of bounds (-1)", f"the error was [{shown}]")
    s.expect(not os.path.exists(s.ipath("KestroInput.txt")), "the input file was written")
    expect_main_stays(s)
    s.expect(not running("QM_PELTO_SD.exe") and not running("PELTO4.EXE"), "a program started")
    s.screenshot("no_orderer")


# --- the filing on the next start -----------------------------------------------------------

def prepare_results(s, *broken, answers=None):
    """The answers of an interview, written by the interview stand-in as after a hand-off."""
    with open(s.ipath("KestroInput.txt"), "wb") as f:
        f.write(cycle.input_bytes("127.0.0.1", "1", "12/20/2026", "1", "1", "2"))
    options = ["--finish-after-ms", "0", "--clients", "1", "--log",
               cycle.winpath(s.path("pelto4-prep.log"))]
    for kind in broken:
        options += ["--broken", kind]
    if answers:
        with open(s.path("answers.txt"), "w") as f:
            f.write("".join(f"{k}={v}\n" for k, v in answers.items()))
        options += ["--answers", cycle.winpath(s.path("answers.txt"))]
    proc = s.wine(s.ipath("PELTO4.EXE"), options, tag="pelto4-prep")
    proc.wait(timeout=120)
    s.expect(s.has_prefix("pelto4-prep.log", "results written"), "no results were written")
    sent = s.read_bytes(s.ipath("KestroInput.txt"))
    with open(s.path("results-sent.txt"), "wb") as f:
        f.write(sent)
    return sent


def result_lines(sent):
    return sent.decode("latin-1").split("\r\n")[:-1]


def rejected_files(s):
    return glob.glob(s.ipath("KestroInput-*.rejected.txt"))


def val_errors(s):
    data = s.read_bytes(s.ipath("ValErrors.txt"))
    return None if data is None else data.decode("latin-1").split("\r\n")[:-1]


def filing_start(s, *broken, faults=(), answers=None):
    open_session(s, faults=faults)
    s.pelto4_script()
    sent = prepare_results(s, *broken, answers=answers)
    return sent


def expect_record(s, sent, replaced=None):
    """Record 1 holds every value of the file in its stored form (replaced: index -> value)."""
    record = s.record(1)
    s.expect(record is not None, "the record is not on the server")
    lines = result_lines(sent)
    for index in range(1, 217):
        _, field, value = (lines[index].split("^") + ["", ""])[:3]
        want = replaced[index] if replaced and index in replaced else cycle.stored_form(value)
        have = record.get(field, ("<missing>",))[0]
        s.expect(have == want, f"field {field} (line {index}) holds [{have}], sent [{want}]")


def scenario_filing_accepted(s):
    """Every value accepted: one record holds exactly the values sent; the exchange file and
    clients.txt are removed; the progress window showed; the look-ups follow."""
    # Each validation a little slower than on loopback, so the progress window can be seen.
    sent = filing_start(s, answers={"Q7": "  talking to friends ", "Q2": " yes "},
                        faults=("MQR VALIDATOR: delay 10",))
    s.desktop(patient="1")
    s.wait(lambda: s.seen_window(r"^TfrmStatus/Processing\.\.\.$"), "the progress window")
    s.screenshot("progress")
    s.main_ready(PATIENTS["1"])
    s.expect(s.calls("MQR VALIDATOR") == 216 and s.calls("MQR FILER") == 1,
             f"{s.calls('MQR VALIDATOR')} validations, {s.calls('MQR FILER')} filings")
    expect_record(s, sent)
    for name in ("KestroInput.txt", "clients.txt", "ValErrors.txt"):
        s.expect(not os.path.exists(s.ipath(name)), f"{name} is still there")
    s.expect(not rejected_files(s), "answers were put aside")


def filing_refused(s, broken, label_field, replaced, kept):
    sent = filing_start(s, *broken)
    lines = result_lines(sent)
    box = s.answer_later(APP_TITLE) if not kept else None
    s.desktop(patient="1")
    if box:
        shown = s.box_text(box)
        s.expect(shown.startswith(escaped(RECORD_DELETED)), f"the message was [{shown}]")
    s.main_ready(PATIENTS["1"])
    s.expect(s.calls("MQR VALIDATOR") == 216, "every value is validated")
    errors = val_errors(s)
    s.expect(errors is not None and len(errors) == 1, f"ValErrors.txt: {errors}")
    index = [i for i, line in enumerate(lines) if line.split("^")[1:2] == [label_field[1]]][0]
    label, field, value = lines[index].split("^")[:3]
    s.expect(errors[0] == f"{label}^{field}^{value.strip().upper()}",
             f"ValErrors.txt holds {errors[0]}")
    s.expect(not os.path.exists(s.ipath("KestroInput.txt")), "the exchange file is still there")
    if kept:
        expect_record(s, sent, {index: replaced})
        s.expect(s.calls("MQR DELETE ENTRY") == 0, "the record was deleted")
    else:
        s.expect(s.record(1) is None, "the record is still on the server")
        aside = rejected_files(s)
        s.expect(len(aside) == 1 and s.read_bytes(aside[0]) == sent,
                 f"the answers were not kept aside: {aside}")
        s.expect(os.path.basename(aside[0]) in shown, "the message does not name the kept file")


def scenario_filing_refused_3(s):
    filing_refused(s, ["refuse:3"], ("INTRCODE", ".81"), None, kept=False)


def scenario_filing_refused_8(s):
    # ENDTIME moved to index 8, where a refused value no longer fails the record: filed empty.
    filing_refused(s, ["swap:8:10", "refuse:8"], ("ENDTIME", ".17"), "", kept=True)


def scenario_filing_refused_100(s):
    filing_refused(s, ["refuse:100"], ("Q90", "190"), "X", kept=True)


def filing_stops(s, broken, caption, text, kept, faults=()):
    """The filing stops before any value is sent: the message, the window closes, the session
    is left alone."""
    sent = filing_start(s, *broken, faults=faults)
    box = s.answer_later(caption)
    s.desktop(patient="1")
    shown = s.box_text(box)
    s.expect(shown.startswith(escaped(text)), f"the message was [{shown}], not [{escaped(text)}]")
    s.screenshot("stopped")
    expect_left_alone(s)
    s.expect(s.calls("MQR VALIDATOR") == 0 and s.calls("MQR FILER") == 0, "values were sent")
    return sent, shown


def scenario_filing_lines(s, count):
    sent, _ = filing_stops(s, [f"lines:{count}"], APP_TITLE, INCOMPLETE, kept=False)
    s.expect(s.calls("JVAPI NEW PEL") == 0, "a record was asked for")
    errors = val_errors(s)
    s.expect(errors is not None and len(errors) == 1 and
             errors[0].endswith(" Error: Error: Incomplete Record in Local File"),
             f"ValErrors.txt: {errors}")
    s.expect(not os.path.exists(s.ipath("KestroInput.txt")), "the exchange file is still there")
    aside = rejected_files(s)
    s.expect(len(aside) == 1 and s.read_bytes(aside[0]) == sent, f"kept aside: {aside}")


def scenario_filing_other_server(s):
    sent, shown = filing_stops(s, ["server:OTHERHOST"], ERROR_CAPTION, OTHER_SERVER + "OTHERHOST",
                               kept=True)
    s.expect(shown == escaped(OTHER_SERVER + "OTHERHOST"), f"the message was [{shown}]")
    s.expect(s.calls("JVAPI NEW PEL") == 0, "a record was asked for")
    s.expect(s.read_bytes(s.ipath("KestroInput.txt")) == sent, "the exchange file changed")
    s.expect(val_errors(s) is None, "ValErrors.txt was written")


def scenario_filing_no_record(s):
    sent, _ = filing_stops(s, [], ERROR_CAPTION, NO_RECORD, kept=True,
                           faults=("JVAPI NEW PEL: reply NO RECORD",))
    s.expect(s.read_bytes(s.ipath("KestroInput.txt")) == sent, "the exchange file changed")
    s.expect(s.calls("MQR DELETE ENTRY") == 0, "a record was deleted")


def scenario_filing_connection_lost(s):
    """The server goes away in the middle of the validations: the broker's error, the answers
    stay in the exchange file, the refusal seen so far is saved, nothing is filed."""
    sent = filing_start(s, "refuse:20", faults=("MQR VALIDATOR: delay 60",))
    box = s.answer_later(APP_TITLE)
    s.desktop(patient="1")
    s.wait(lambda: s.calls("MQR VALIDATOR") >= 40, "the validations to be under way")
    s.set_faults("MQR VALIDATOR: close")
    shown = s.box_text(box)
    s.expect(shown.startswith("Error encountered."), f"the broker's error, not [{shown}]")
    s.expect(s.read_bytes(s.ipath("KestroInput.txt")) == sent, "the exchange file changed")
    errors = val_errors(s)
    s.expect(errors is not None and len(errors) == 1 and errors[0].startswith(
        result_lines(sent)[20].split("^")[0] + "^"), f"ValErrors.txt: {errors}")
    s.expect(s.calls("MQR FILER") == 0, "values were filed")
    s.set_faults()
    record = s.record(1) or {}
    filled = {f: v for f, v in record.items() if f != ".01" and v[0] != ""}
    s.expect(not filled, f"half a record was filed: {sorted(filled)[:5]}")
    expect_main_stays(s)


TOO_LARGE = ("Error: Unreadable Record in Local File: it could not be opened, or it is larger "
             "than 1 MB")
BAD_FILES = [  # (how the interview stand-in breaks the file, how the message begins or None)
    ("empty", INCOMPLETE),
    ("binary", "Error: Unreadable Record in Local File: it holds "),
    ("nul:5", "Error: Unreadable Record in Local File: it holds NUL bytes"),
    ("longline:20", TOO_LARGE),
    ("manylines", TOO_LARGE),
    ("cr", None),  # line ends of CR alone are line ends: the record is filed
]


def scenario_filing_bad_files(s):
    """Results files of every bad shape get a clear message and are kept aside, never lost;
    nothing is sent for them."""
    open_session(s)
    s.pelto4_script()
    for n, (kind, message) in enumerate(BAD_FILES):
        for old in rejected_files(s):
            os.remove(old)
        sent = prepare_results(s, kind)
        log = f"desktop{n}.log"
        box = s.answer_later(APP_TITLE) if message else None
        validations = s.calls("MQR VALIDATOR")
        s.desktop(patient="1", log=log)
        if message:
            shown = s.box_text(box)
            s.expect(shown.startswith(escaped(message)), f"{kind}: the message was [{shown}]")
            s.wait_gone("QM_PELTO.exe")
            aside = rejected_files(s)
            s.expect(len(aside) == 1 and s.read_bytes(aside[0]) == sent,
                     f"{kind}: the answers were not kept aside: {aside}")
            s.expect(os.path.basename(aside[0]) in shown, f"{kind}: the kept file is not named")
            s.expect(s.calls("MQR VALIDATOR") == validations, f"{kind}: values were sent")
        else:
            s.main_ready(PATIENTS["1"])
            s.expect(s.calls("MQR VALIDATOR") == validations + 216, f"{kind}: not validated")
            s.expect(not os.path.exists(s.ipath("KestroInput.txt")), f"{kind}: not filed")
            s.click(MAIN_TITLE, "E&xit")
            s.wait_gone("QM_PELTO.exe")
        s.desktop_command("--close", log=log)
        s.wait_gone("desktop_standin.exe")
        s.expect_session_alone()


# --- the small windows ------------------------------------------------------------------------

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


SCENARIOS = {
    "second_start": scenario_second_start,
    "broadcasts": scenario_broadcasts,
    "lookups": scenario_lookups,
    "handoff_mdy": lambda s: handoff(s, "M/d/yyyy"),
    "handoff_ymd": lambda s: handoff(s, "yyyy-MM-dd"),
    "handoff_no": scenario_handoff_no,
    "handoff_no_interview": scenario_handoff_no_interview,
    "handoff_no_orderer": scenario_handoff_no_orderer,
    "watchdog_restart": lambda s: watchdog(s, restart_fails=False),
    "watchdog_restart_fails": lambda s: watchdog(s, restart_fails=True),
    "filing_accepted": scenario_filing_accepted,
    "filing_refused_3": scenario_filing_refused_3,
    "filing_refused_8": scenario_filing_refused_8,
    "filing_refused_100": scenario_filing_refused_100,
    "filing_216": lambda s: scenario_filing_lines(s, 216),
    "filing_218": lambda s: scenario_filing_lines(s, 218),
    "filing_other_server": scenario_filing_other_server,
    "filing_no_record": scenario_filing_no_record,
    "filing_connection_lost": scenario_filing_connection_lost,
    "filing_bad_files": scenario_filing_bad_files,
    "windows": scenario_windows,
    "events": scenario_events,
}
for _kind in ("four_args", "six_args", "no_desktop", "no_interview", "no_lockdown", "context",
              "port", "no_server"):
    SCENARIOS["refuse_" + _kind] = (lambda k: lambda s: refusal(s, k))(_kind)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") or not cycle.PREFIX:
        print("needs DISPLAY and WINEPREFIX (./run test sets both)")
        return SKIP
    if not os.path.exists(os.path.join(args.bin, "QM_PELTO.exe")):
        print("QM_PELTO.exe is not built in this tree")
        return SKIP
    if not os.path.exists(args.sim):
        print(f"no kestro-sim at {args.sim}: build the native tree")
        return SKIP
    s = cycle.Session(args.bin, args.out, args.scenario, args.sim)
    started = time.monotonic()
    try:
        SCENARIOS[args.scenario](s)
    except (Failure, cycle.subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}")
        s.screenshot("failure")
        for log in sorted(os.listdir(s.out)):
            if log.endswith(".log"):
                print(f"--- {log}")
                print("\n".join(s.lines(log)[-30:]))
        return 1
    finally:
        s.cleanup()
    print(f"{args.scenario}: passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
