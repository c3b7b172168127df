#!/usr/bin/env python3
"""The whole interview cycle, shown: the desktop stand-in starts QM_PELTO.exe against a fresh
kestro-sim; the clinician chooses the program and the orderer and starts the interview; the
lock-down program and the interview stand-in take the workstation; the interview ends the
Windows session; the next start files the answers. It prints the record as kestro-sim filed
it and the folder of the screenshots, and exits non-zero when a step did not happen.

  demo.py --bin BUILD/win32/bin --sim NATIVE/kestro-sim --out DIR [--interactive]

Scripted, xdotool plays the clinician and the patient. With --interactive a person plays every
role on the display, and the script only says what to do and waits for it.
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cycle  # noqa: E402
from cycle import MAIN_TITLE, PATIENTS, WARNING_CAPTION, Failure, running  # noqa: E402

PATIENT = "2"
SPLASH = r"^TfrmKestroSplash/"
ANSWERS = {"Q4": "3", "Q5": "YES", "Q7": "WALKING THE DOG", "Q8": "11/2/2026"}


class Demo:
    def __init__(self, session, interactive):
        self.s = session
        self.interactive = interactive
        self.shot_number = 0
        self.step_number = 0
        self.patient_wait = 1800.0 if interactive else 90.0

    def step(self, text):
        self.step_number += 1
        print(f"[{self.step_number:2}] {text}", flush=True)

    def tell(self, text):
        if self.interactive:
            print(f"     -> your turn: {text}", flush=True)

    def shot(self, name):
        self.shot_number += 1
        self.s.screenshot(f"{self.shot_number:02d}-{name}")

    def wait(self, condition, what, timeout=None):
        self.s.wait(condition, what, timeout or self.patient_wait)

    def click_button(self, title, text):
        """A mouse click in the middle of a button, as a person would."""
        for line in self.s.dump(title):
            m = re.match(r"win \d+ Button \[(.*)\] vis=1 id=-?\d+ (-?\d+),(-?\d+),(\d+),(\d+)",
                         line)
            if m and m.group(1) == text:
                x, y, w, h = (int(m.group(i)) for i in range(2, 6))
                subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2),
                                "click", "1"], check=True, timeout=30)
                return
        raise Failure(f"no button {text} on {title}")

    def box(self, number, name, button):
        """Waits for the warning box of this number, photographs it and answers it."""
        self.wait(lambda: sum(1 for _, e in self.s.window_events()
                              if e == f"appear #32770/{WARNING_CAPTION}") >= number,
                  "a confirmation")
        time.sleep(0.3)  # let it paint before the photograph
        self.shot(name)
        if not self.interactive:
            self.s.answer(WARNING_CAPTION, button)

    # --- the cycle -------------------------------------------------------------------------
    def run(self):
        s = self.s
        self.step(f"kestro-sim listens on 127.0.0.1:{s.port} with the demo data")
        s.begin_session()
        s.pelto4_script("--clients 1", "--answers " + cycle.winpath(s.path("answers.txt")))
        with open(s.path("answers.txt"), "w") as f:
            f.write("".join(f"{k}={v}\n" for k, v in ANSWERS.items()))

        self.step("the desktop client stand-in starts QM_PELTO.exe from its Tools menu")
        s.desktop(patient=PATIENT, start=not self.interactive)
        self.tell("choose Tools > PEL-TO Interview in the desktop client window")
        try:
            self.wait(lambda: s.seen_window(SPLASH), "the splash", 60)
            self.shot("splash")
        except Failure:
            print("     (the splash went by unseen)")
        s.main_ready(PATIENTS[PATIENT], timeout=self.patient_wait)
        self.shot("main-window")

        self.step("the clinician chooses the program and types the orderer into the long list")
        self.tell("choose a program, type a name (for example SMITH,M) as orderer, then press "
                  "\"Start new PEL\" and answer Yes and OK")
        if not self.interactive:
            from session_steps import choose
            person = choose(s, "MENTAL", "SMITH,M")
            print(f"     program MENTAL HEALTH INTAKE, ordered by {person}")
            self.shot("choices")
            # The button pressed as by its Alt key: a mouse click might only close the list
            # the search dropped down.
            s.click(MAIN_TITLE, "&Start new PEL")
        self.box(1, "log-off-warning", "yes")
        self.box(2, "keyboard-warning", "ok")
        self.wait(lambda: s.has("desktop.log", "syscommand-close"), "the desktop client to close")
        self.step("the desktop client is closed; the lock-down program and the interview start")
        self.wait(lambda: s.has_prefix("pelto4.log", "shown"), "the interview")
        self.wait(lambda: s.seen_window("^TfrmSDMain/Wardlock$"), "the lock-down program")
        time.sleep(0.5)
        self.shot("interview-and-lockdown")

        self.step("the patient answers and presses Finish")
        self.tell("answer the questions in the PELTO4 window and press Finish (keys count as "
                  "tampering: use the mouse)")
        if not self.interactive:
            self.click_button("PELTO4", "Finish")
            try:
                s.wait(lambda: s.has_prefix("pelto4.log", "results written"), "the click", 15)
            except Failure:
                s.click("PELTO4", "Finish")
        self.wait(lambda: s.has_prefix("pelto4.log", "results written"), "the answers")
        s.wait_session_end(timeout=120)
        self.step("the Windows session was ended (forced), every program of it is gone")
        self.shot("session-ended")
        answers = s.read_bytes(s.ipath("KestroInput.txt")) or b""
        if answers.count(b"\r\n") != 217:
            raise Failure("the exchange file does not hold the 217 answer lines")

        self.step("the next start files the answers")
        # A server a little slower than this loopback one, so the progress can be seen.
        s.set_faults("MQR VALIDATOR: delay 15")
        s.begin_session(fresh_settings=False)
        s.desktop(patient=PATIENT, start=not self.interactive, log="desktop-again.log")
        self.tell("choose Tools > PEL-TO Interview again")
        self.wait(lambda: s.seen_window(r"/Processing\.\.\.$"), "the progress window")
        time.sleep(0.5)
        self.shot("filing-progress")
        s.main_ready(PATIENTS[PATIENT], timeout=self.patient_wait)
        s.set_faults()
        self.shot("main-window-after-filing")
        if os.path.exists(s.ipath("KestroInput.txt")):
            raise Failure("the exchange file is still there: the answers were not filed")
        if os.path.exists(s.ipath("ValErrors.txt")):
            raise Failure("values were refused: " + open(s.ipath("ValErrors.txt")).read())
        return answers

    def print_record(self, answers):
        labels = {}
        for line in answers.decode("latin-1").split("\r\n")[1:]:
            parts = line.split("^")
            if len(parts) >= 2:
                labels[parts[1]] = parts[0]
        record = self.s.record(1)
        if not record:
            raise Failure("kestro-sim holds no interview record")
        filled = [(f, v) for f, v in record.items() if f in labels]
        print(f"\nInterview record 1 of file 604 as filed in kestro-sim ({len(filled)} fields):")
        print(f"  {'field':>6}  {'label':<10}  value")
        for field, (internal, external) in filled:
            print(f"  {field:>6}  {labels[field]:<10}  {external or internal}")
        if len(filled) != 216:
            raise Failure(f"{len(filled)} of the 216 answers are in the record")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--interactive", action="store_true")
    args = parser.parse_args()
    s = cycle.Session(args.bin, args.out, "cycle", args.sim)
    demo = Demo(s, args.interactive)
    ok = False
    try:
        s.install()
        s.start_sim()
        answers = demo.run()
        demo.print_record(answers)
        ok = True
    except (Failure, OSError, subprocess.SubprocessError) as failure:
        print(f"\nDEMO FAILED at step {demo.step_number}: {failure}")
        s.screenshot("failure")
    finally:
        s.cleanup()
    print(f"\nScreenshots of every window on the way: {s.shots}")
    print(f"Logs of every program: {s.out}")
    if running("QM_PELTO.exe"):
        print("QM_PELTO.exe is still running")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
