#!/usr/bin/env python3
"""Start to ready under Wine: from the moment the desktop stand-in starts QM_PELTO.exe until
the main window shows the patient's name (connected, signed on, look-ups done, splash gone),
measured three times side by side against one kestro-sim, beside the splash's 2 s floor.

With --floor each run of the program is paired with a run of start_floor.exe in its place: the
least a Windows program can do to show the same window after the same two-second splash, with no
server. Wine's own cost for each process and its first windows, and the host's drift from one
minute to the next, fall on both alike; the difference of each pair is the program's own cost.

  bench/start_to_ready.py [--bin build/win32/bin] [--sim build/native/bin/kestro-sim] [--runs 3]
                          [--floor]

Needs DISPLAY and WINEPREFIX (./run bench-wine style: start a display first, see ./run).
"""

import argparse
import os
import shutil
import statistics
import sys

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import cycle  # noqa: E402

SPLASH_FLOOR_MS = 2000


def one_run(s, n):
    log = f"wait{n}.log"
    s.wine(os.path.join(s.bin, "e2e_probe.exe"),
           ["wait-text", cycle.MAIN_TITLE, cycle.PATIENTS["1"], cycle.winpath(s.path(log))],
           tag="wait")
    s.wait(lambda: s.has(log, "waiting"), "the probe")
    desktop_log = f"desktop{n}.log"
    s.desktop(patient="1", log=desktop_log)
    s.wait(lambda: s.has(log, "seen") or s.has(log, "not seen"), "the main window", 300)
    if not s.has(log, "seen"):
        raise cycle.Failure("the main window never showed the patient")
    launched = next(t for t, e in s.events(desktop_log) if e.startswith("launched"))
    ready = next(t for t, e in s.events(log) if e == "seen")
    s.click(cycle.MAIN_TITLE, "E&xit")
    s.wait_gone("QM_PELTO.exe")
    s.desktop_command("--close", log=desktop_log)
    s.wait_gone("desktop_standin.exe")
    return ready - launched


def report(what, times):
    spread = max(times) - min(times)
    print(f"{what}: median {statistics.median(times):.0f} ms, "
          f"min {min(times)} ms, max {max(times)} ms, spread {spread} ms "
          f"({100.0 * spread / statistics.median(times):.0f}% of the median)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "win32", "bin"))
    parser.add_argument("--sim", default=os.path.join(ROOT, "build", "native", "bin", "kestro-sim"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "bench"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--floor", action="store_true",
                        help="pair each run with a run of start_floor.exe in the program's place")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") or not cycle.PREFIX:
        print("needs DISPLAY and WINEPREFIX")
        return 2
    s = cycle.Session(args.bin, args.out, "start_to_ready", args.sim)
    program = os.path.join(args.bin, "QM_PELTO.exe")
    floor = os.path.join(args.bin, "start_floor.exe")
    if args.floor and not os.path.exists(floor):
        print(f"start_floor.exe is not built in {args.bin}")
        return 2
    # The floor program shows this text under this title, as the program shows the patient's
    # name in its main window; the programs of the Wine session inherit them.
    os.environ["START_FLOOR_TEXT"] = cycle.PATIENTS["1"]
    os.environ["START_FLOOR_TITLE"] = cycle.MAIN_TITLE
    times, floors = [], []
    try:
        s.install()
        s.start_sim()
        s.begin_session()
        installed = os.path.join(s.install_dir, "QM_PELTO.exe")
        for n in range(args.runs):
            # Which of the pair goes first changes from pair to pair.
            order = ("program", "floor") if n % 2 == 0 else ("floor", "program")
            for which in order if args.floor else ("program",):
                shutil.copy2(program if which == "program" else floor, installed)
                took = one_run(s, f"{which}{n}")
                (times if which == "program" else floors).append(took)
                print(f"run {n + 1}: {took} ms from start to ready"
                      + (f" ({which})" if args.floor else ""), flush=True)
    except cycle.Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        s.cleanup()
    report("start to ready under Wine", times)
    print(f"splash floor: {SPLASH_FLOOR_MS} ms; above the floor: "
          f"{statistics.median(times) - SPLASH_FLOOR_MS:.0f} ms (median)")
    if args.floor:
        report("the floor program", floors)
        own = [t - f for t, f in zip(times, floors)]
        print(f"the program's own cost (each run less its pair's floor run): median "
              f"{statistics.median(own):.0f} ms, min {min(own)} ms, max {max(own)} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
