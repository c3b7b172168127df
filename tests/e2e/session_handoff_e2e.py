#!/usr/bin/env python3
"""The hand-off to the interview: the nine input lines dated in the workstation's format, the
desktop client closed, the lock-down and the interview started, the forced end of the session;
the watchdog that starts a killed lock-down again; the answer No, a missing interview program
and a missing orderer."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import signal  # noqa: E402

import cycle  # noqa: E402
from cycle import (APP_TITLE, MAIN_TITLE, PATIENTS, USER_NAME, WARNING_CAPTION,  # noqa: E402
                   escaped, running)
from session_steps import (choose, expect_main_stays, open_session, run, start_ready,  # noqa: E402
                           type_into)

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
FATAL_START = "PEL-TO Fatal Error: Unable to run PELTO4.EXE\r\n"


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


def handoff(s, date_format):
    """The nine lines for the interview, dated month/day/year; the desktop client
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
    # Dated month/day/year whatever the workstation's format: the server reads it so.
    expected = cycle.input_bytes("127.0.0.1", "2", cycle.short_date("M/d/yyyy"), "1", orderer,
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
    the interview's end from QM_PELTO.exe, the lock-down's end of the session when it is the
    first to end it, and at the next start the filing with its record number; no event holds the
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
    # QM_PELTO.exe and the lock-down end the session side by side, and whichever asks first
    # ends it: the lock-down's report comes only when its tick came first, so it may be missing
    # here (the lock-down's own scenarios assert it); when it is there, it is the patient's end.
    lockdown_end = (400, [])
    s.expect(seen.count(lockdown_end) <= 1 and
             all(entry == lockdown_end for entry in seen if entry[0] // 100 == 4),
             f"the lock-down's events: {seen}")
    if lockdown_end in seen:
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


SCENARIOS = {
    "handoff_mdy": lambda s: handoff(s, "M/d/yyyy"),
    "handoff_ymd": lambda s: handoff(s, "yyyy-MM-dd"),
    "handoff_no": scenario_handoff_no,
    "handoff_no_interview": scenario_handoff_no_interview,
    "handoff_no_orderer": scenario_handoff_no_orderer,
    "watchdog_restart": lambda s: watchdog(s, restart_fails=False),
    "watchdog_restart_fails": lambda s: watchdog(s, restart_fails=True),
    "events": scenario_events,
}


if __name__ == "__main__":
    sys.exit(run(SCENARIOS))
