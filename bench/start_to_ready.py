#!/usr/bin/env python3
"""Start to ready under Wine: from the moment the desktop stand-in starts QM_PELTO.exe until
the main window shows the patient's name (connected, signed on, look-ups done, splash gone),
measured three times side by side against one kestro-sim, beside the splash's 2 s floor.

  bench/start_to_ready.py [--bin build/win32/bin] [--sim build/native/bin/kestro-sim] [--runs 3]

Needs DISPLAY and WINEPREFIX (./run bench-wine style: start a display first, see ./run).
"""

import argparse
import os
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "win32", "bin"))
    parser.add_argument("--sim", default=os.path.join(ROOT, "build", "native", "bin", "kestro-sim"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "bench"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") or not cycle.PREFIX:
        print("needs DISPLAY and WINEPREFIX")
        return 2
    s = cycle.Session(args.bin, args.out, "start_to_ready", args.sim)
    times = []
    try:
        s.install()
        s.start_sim()
        s.begin_session()
        for n in range(args.runs):
            times.append(one_run(s, n))
            print(f"run {n + 1}: {times[-1]} ms from start to ready", flush=True)
    except cycle.Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        s.cleanup()
    spread = max(times) - min(times)
    print(f"start to ready under Wine: median {statistics.median(times):.0f} ms, "
          f"min {min(times)} ms, max {max(times)} ms, spread {spread} ms "
          f"({100.0 * spread / statistics.median(times):.0f}% of the median)")
    print(f"splash floor: {SPLASH_FLOOR_MS} ms; above the floor: "
          f"{statistics.median(times) - SPLASH_FLOOR_MS:.0f} ms (median)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
