#!/usr/bin/env python3
"""The longest time QM_PELTO.exe's windows go without handling their messages while it files
waiting answers, under Wine: a probe outside the process asks the main, progress and splash
windows with SendMessageTimeout every 5 ms, from before the start until the main window is
ready, and keeps the longest time an answer took. Measured on loopback and through the latency
relay (25 ms each way), three runs side by side, for each build given (say the one before a
change and the one after).

  bench/responsiveness.py [--bin build/win32/bin ...] [--runs 3]

Needs DISPLAY and WINEPREFIX, as the end-to-end tests do.
"""

import argparse
import os
import statistics
import sys

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import cycle  # noqa: E402
import responsive_e2e  # noqa: E402
from session_filing_e2e import prepare_results  # noqa: E402

LINKS = (("loopback", 0), ("25 ms each way", 25))


def one_run(s, probe_bin, port, n):
    prepare_results(s)
    log, stop = f"gaps{n}.log", s.path(f"stop{n}")
    s.wine(os.path.join(probe_bin, "e2e_probe.exe"),
           ["responsive", cycle.winpath(s.path(log)), "300", cycle.winpath(stop)], tag="gaps")
    s.wait(lambda: s.has(log, "watching"), "the probe")
    desktop_log = f"desktop{n}.log"
    s.desktop(patient="1", port=port, log=desktop_log)
    s.main_ready(cycle.PATIENTS["1"], timeout=300)
    launched = next(t for t, e in s.events(desktop_log) if e.startswith("launched"))
    open(stop, "w").close()
    s.wait(lambda: s.has(log, "done"), "the probe's figures", 120)
    _, unanswered, longest = responsive_e2e.probe_results(s, log)
    ready = max(t for t, _ in s.events(log))
    s.click(cycle.MAIN_TITLE, "E&xit")
    s.wait_gone("QM_PELTO.exe")
    s.desktop_command("--close", log=desktop_log)
    s.wait_gone("desktop_standin.exe")
    if unanswered:
        raise cycle.Failure(f"unanswered for 30 s: {unanswered}")
    return max(longest.values()), longest, ready - launched


def measure(bindir, probe_bin, sim, out, runs):
    rows = []
    for link, delay in LINKS:
        name = f"{os.path.basename(os.path.dirname(os.path.abspath(bindir)))}-{delay}ms"
        s = cycle.Session(bindir, out, name, sim)
        try:
            s.install()
            s.start_sim()
            port = responsive_e2e.start_relay(s, delay) if delay else s.port
            s.begin_session()
            s.pelto4_script()
            results = [one_run(s, probe_bin, port, n) for n in range(runs)]
        finally:
            responsive_e2e.stop_relay(s)
            s.cleanup()
        rows.append((link, results))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", action="append",
                        help="a build's bin folder (repeat to compare builds)")
    parser.add_argument("--probe-bin", default=os.path.join(ROOT, "build", "win32", "bin"))
    parser.add_argument("--sim", default=os.path.join(ROOT, "build", "native", "bin", "kestro-sim"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "bench", "responsiveness"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") or not cycle.PREFIX:
        print("needs DISPLAY and WINEPREFIX")
        return 2
    bins = args.bin or [os.path.join(ROOT, "build", "win32", "bin")]
    print("longest time without an answer (ms, the slowest of the main, progress and splash "
          "windows), and start to ready (s)")
    for bindir in bins:
        for link, results in measure(bindir, args.probe_bin, args.sim, args.out, args.runs):
            gaps = [r[0] for r in results]
            ready = [r[2] / 1000 for r in results]
            print(f"{bindir:40} {link:15} gaps " + "  ".join(f"{g:6d}" for g in gaps) +
                  f"   spread {max(gaps) - min(gaps):5d}   median {statistics.median(gaps):7.0f}"
                  "   ready " + "  ".join(f"{r:5.1f}" for r in ready))
            for gap, longest, _ in results:
                print(f"{'':40} {'':15}      " +
                      ", ".join(f"{w} {ms}" for w, ms in sorted(longest.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
