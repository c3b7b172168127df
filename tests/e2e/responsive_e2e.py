#!/usr/bin/env python3
"""QM_PELTO.exe keeps answering while it works through a slow link: the filing of waiting
answers through the latency relay (25 ms each way), and the wait for the interview. From
outside the process a probe asks every window of the program with SendMessageTimeout and reads
the progress bar's position; the bar must advance and every question must be answered. This
checks a behaviour; how long the answers took is measured by bench/responsiveness.py.

  responsive_e2e.py --bin BUILD/bin --sim NATIVE/kestro-sim --out DIR --scenario NAME
"""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cycle  # noqa: E402
from cycle import PATIENTS, Failure  # noqa: E402
from session_filing_e2e import expect_record, filing_start  # noqa: E402
from session_handoff_e2e import start_new_pel  # noqa: E402
from session_steps import choose, open_session, run  # noqa: E402

DELAY_MS = 25


def start_relay(s, delay_ms=DELAY_MS):
    """The latency relay between QM_PELTO.exe and kestro-sim; its port."""
    relay = os.path.join(os.path.dirname(s.sim_path), "latency-relay")
    if not os.path.exists(relay):
        raise Failure(f"no latency-relay beside {s.sim_path}: build the native tree")
    proc = subprocess.Popen([relay, s.port, str(delay_ms)], stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    s.relay = proc
    return proc.stdout.readline().strip()


def stop_relay(s):
    proc = getattr(s, "relay", None)
    if proc is not None and proc.poll() is None:
        proc.terminate()
        proc.wait(timeout=30)


def watch_windows(s, seconds):
    """A probe that asks the program's windows until the progress window has gone; its log."""
    s.probe_count += 1
    log = f"responsive{s.probe_count}.log"
    s.wine(os.path.join(s.bin, "e2e_probe.exe"),
           ["responsive", cycle.winpath(s.path(log)), str(seconds)], tag="responsive")
    s.wait(lambda: s.has(log, "watching"), "the responsiveness probe")
    return log


def probe_results(s, log):
    events = [t for _, t in s.events(log)]
    positions = [int(t.split()[1]) for t in events if t.startswith("pos ")]
    unanswered = [t for t in events if t.startswith("unanswered")]
    longest = dict((m.group(1), int(m.group(2))) for m in
                   (re.match(r"longest (\S+) (\d+)", t) for t in events) if m)
    return positions, unanswered, longest


def scenario_filing_slow_link(s):
    """Through a slow link the filing's bar is read more than once from outside, it advances to
    the end, and the main, progress and splash windows answer all along."""
    sent = filing_start(s)
    port = start_relay(s)
    try:
        filing_through(s, sent, port)
    finally:
        stop_relay(s)


def filing_through(s, sent, port):
    log = watch_windows(s, 240)
    s.desktop(patient="1", port=port)
    s.wait(lambda: any(t.startswith("pos ") and int(t.split()[1]) > 20
                       for _, t in s.events(log)), "the bar to pass the twentieth answer")
    s.screenshot("filing-progress")
    s.wait(lambda: any(t.startswith("pos ") and int(t.split()[1]) > 120
                       for _, t in s.events(log)), "the bar to pass the 120th answer")
    s.screenshot("filing-progress-later")
    s.wait(lambda: s.has(log, "done"), "the filing to end", timeout=240)
    s.main_ready(PATIENTS["1"], timeout=120)
    positions, unanswered, longest = probe_results(s, log)
    s.expect(len(set(positions)) >= 3, f"the bar was read at {positions}")
    s.expect(positions == sorted(positions), f"the bar went back: {positions}")
    s.expect(max(positions) >= 200, f"the bar stopped at {max(positions)}")
    s.expect(not unanswered, f"windows left questions unanswered: {unanswered}")
    s.expect("main" in longest and "progress" in longest,
             f"the main and progress windows were not both asked: {longest}")
    s.expect(s.calls("MQR VALIDATOR") == 216 and s.calls("MQR FILER") == 1,
             f"{s.calls('MQR VALIDATOR')} validations, {s.calls('MQR FILER')} filings")
    expect_record(s, sent)
    s.click(cycle.MAIN_TITLE, "E&xit")
    s.wait_gone("QM_PELTO.exe")


def scenario_interview_wait(s):
    """While the program waits for the interview, its windows answer from outside and no
    connection to the server is opened; the session ends as after every interview."""
    open_session(s)
    s.pelto4_script("--finish-after-ms 10000")
    s.desktop(patient="2")
    s.main_ready(PATIENTS["2"])
    choose(s, "PTSD", "SMITH,M")
    connections = s.connections()
    start_new_pel(s)
    s.wait(lambda: s.has_prefix("pelto4.log", "shown"), "the interview")
    log = watch_windows(s, 4)
    s.wait(lambda: s.has(log, "done"), "the probe during the interview", timeout=60)
    _, unanswered, longest = probe_results(s, log)
    s.expect(cycle.running("QM_PELTO.exe"), "QM_PELTO.exe no longer waits for the interview")
    s.expect(not unanswered, f"windows left questions unanswered: {unanswered}")
    s.expect("main" in longest and "progress" in longest,
             f"the main and progress windows were not both asked: {longest}")
    s.wait_session_end()
    s.expect(s.connections() == connections, "a connection was opened during the interview")


SCENARIOS = {
    "filing_slow_link": scenario_filing_slow_link,
    "interview_wait": scenario_interview_wait,
}


if __name__ == "__main__":
    sys.exit(run(SCENARIOS))
