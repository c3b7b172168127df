#!/usr/bin/env python3
"""The filing of the interview's answers on the next start of QM_PELTO.exe: every value
accepted and filed in one record; refused values (the record deleted, or filed with the value
left out); stops before anything is sent (too few or too many lines, another server, no
record); the connection lost in the middle; results files of every bad shape kept aside."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glob  # noqa: E402

import cycle  # noqa: E402
from cycle import APP_TITLE, ERROR_CAPTION, MAIN_TITLE, PATIENTS, escaped  # noqa: E402
from session_steps import expect_left_alone, expect_main_stays, open_session, run  # noqa: E402

INCOMPLETE = "Error: Incomplete Record in Local File\r\nPlease restart PELTO to clear this error."
OTHER_SERVER = ("The server destination in the data file and the server to which you \r\nlogged "
                "on don't match.\r\n\r\nPlease restart this program and logon to ")
NO_RECORD = ("Unable to set New KESTRO record ID. Error saving data to KESTRO . Terminating "
             "\r\nprogram.")
RECORD_DELETED = "Invalid data in record. Record deleted."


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


SCENARIOS = {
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
}


if __name__ == "__main__":
    sys.exit(run(SCENARIOS))
