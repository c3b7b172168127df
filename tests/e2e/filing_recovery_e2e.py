#!/usr/bin/env python3
"""A filing cut short under Wine, through the real programs against a real kestro-sim:
QM_PELTO.exe is killed with SIGKILL in the middle of the validations, and the next start from
the desktop stand-in's Tools menu completes the filing. Afterwards one record of file 604 holds
the answers, no empty record is left, and neither the answers nor the journal are left.

  filing_recovery_e2e.py --bin BUILD/bin --sim NATIVE/kestro-sim --out DIR --scenario NAME
"""

import os
import signal
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session_filing_e2e as filing  # noqa: E402
from cycle import PATIENTS, running  # noqa: E402
from session_steps import run  # noqa: E402


def records_of_604(s):
    """The entry numbers of file 604 on the server: kestro-sim numbers them from 1 on, and a
    deleted number is not given again, so the first few tell."""
    return [str(ien) for ien in range(1, 6) if s.record(ien) is not None]


def scenario_killed_mid_filing(s):
    # Each validation slowed, so that the kill lands with the filing under way.
    sent = filing.filing_start(s, faults=("MQR VALIDATOR: delay 40",))
    s.desktop(patient="1")
    s.wait(lambda: s.calls("MQR VALIDATOR") >= 60, "the validations to be under way")
    pids = running("QM_PELTO.exe")
    s.expect(pids, "QM_PELTO.exe is not running")
    for pid in pids:
        os.kill(pid, signal.SIGKILL)
    s.wait_gone("QM_PELTO.exe")
    done = s.calls("MQR VALIDATOR")
    s.expect(done < 216, f"the filing had ended before the kill ({done} validations)")
    s.expect(s.read_bytes(s.ipath("KestroInput.txt")) == sent, "the answers changed")
    journal = s.read_bytes(s.ipath("KestroInput.journal")) or b""
    s.expect(b"\r\nSTEP=CREATED\r\n" in journal, f"the journal holds {journal!r}")
    s.expect(s.calls("MQR FILER") == 0, "values were filed")
    s.expect(records_of_604(s) == ["1"], f"records of file 604: {records_of_604(s)}")

    s.set_faults()
    s.desktop_command("--launch")
    s.main_ready(PATIENTS["1"])
    s.wait(lambda: not os.path.exists(s.ipath("KestroInput.journal")), "the journal to go")
    s.expect(s.calls("JVAPI NEW PEL") == 1, f"{s.calls('JVAPI NEW PEL')} records were asked for")
    s.expect(s.calls("MQR FILER") == 1, f"{s.calls('MQR FILER')} filing calls")
    s.expect(records_of_604(s) == ["1"], f"records of file 604: {records_of_604(s)}")
    filing.expect_record(s, sent)
    for name in ("KestroInput.txt", "KestroInput.journal", "clients.txt"):
        s.expect(not os.path.exists(s.ipath(name)), f"{name} is still there")
    s.expect(not filing.rejected_files(s), "answers were put aside")
    s.screenshot("after")


SCENARIOS = {"filing_killed_mid_filing": scenario_killed_mid_filing}


if __name__ == "__main__":
    sys.exit(run(SCENARIOS))
