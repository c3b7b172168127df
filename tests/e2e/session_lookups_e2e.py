#!/usr/bin/env python3
"""The look-ups of QM_PELTO.exe's main window: the active programs with the stored choice
preselected, the user as orderer, the programs found by their first word, and the persons paged
from the server as the clinician types."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cycle  # noqa: E402
from cycle import MAIN_TITLE, PATIENTS, PROGRAMS, USER_NAME  # noqa: E402
from session_steps import (completed, main_edit_texts, main_edit_texts_program,  # noqa: E402
                           open_session, run, type_into)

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


SCENARIOS = {"lookups": scenario_lookups}


if __name__ == "__main__":
    sys.exit(run(SCENARIOS))
