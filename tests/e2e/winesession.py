"""What every end-to-end harness under Wine needs: the processes of this Wine prefix, a quiet
start of the session's own processes, and reading the line logs of the stand-ins (each line
starts with the wall-clock time in milliseconds)."""

import os
import re
import subprocess
import time

PREFIX = os.environ.get("WINEPREFIX", "")


class Failure(Exception):
    pass


def winpath(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine_processes():
    """(pid, command line) of every process of this Wine prefix but the server."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            exe = os.readlink(f"/proc/{entry}/exe")
            if "wine" not in os.path.basename(exe) or "wineserver" in exe:
                continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                env = f.read().split(b"\0")
            if ("WINEPREFIX=" + PREFIX).encode() not in env:
                continue
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                cmd = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
            found.append((int(entry), cmd))
        except OSError:
            continue
    return found


def quiet_session():
    """Starts the session's own processes with nothing of ours as their output: one started by
    a test would get its pipe, and the test runner would wait for it forever."""
    subprocess.run(["wine", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)


def end_started(procs):
    """Ends the programs a scenario started and waits for them."""
    for proc in procs:
        if proc.poll() is None:
            proc.kill()
    for proc in procs:
        try:
            proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            pass


# Wine's ReportEvent: the call (with its message id) on the advapi channel's fixme class, then
# each insert string on the eventlog channel. Programs run with this to have both.
EVENTLOG_DEBUG = "+eventlog,fixme+advapi"
_REPORT = re.compile(r"^([0-9a-f]+):fixme:advapi:ReportEventA \(\w+,0x(\w+),0x\w+,0x(\w+),")
_INSERT = re.compile(r'^([0-9a-f]+):(?:trace|warn|err):eventlog:ReportEventW L"(.*)"$')


def eventlog_events(path):
    """[(event id as the event viewer shows it, level name, [insert strings])] of the events a
    program (or the programs sharing one error output) reported, in order."""
    levels = {"0004": "information", "0002": "warning", "0001": "error"}
    found, open_by_thread = [], {}
    try:
        with open(path, errors="replace") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return []
    for line in lines:
        m = _REPORT.match(line)
        if m:
            event = (int(m.group(3), 16) & 0xFFFF, levels.get(m.group(2), m.group(2)), [])
            found.append(event)
            open_by_thread[m.group(1)] = event
            continue
        m = _INSERT.match(line)
        if m and m.group(1) in open_by_thread:
            text = m.group(2)
            # A string's lines come one a line, each with its line break escaped.
            open_by_thread[m.group(1)][2].append(text[:-2] if text.endswith("\\n") else text)
    return found


class Logs:
    """The logs of one scenario's folder (self.out) and waiting on them."""

    def path(self, name):
        return os.path.join(self.out, name)

    def lines(self, log):
        try:
            with open(self.path(log), errors="replace") as f:
                return [line.rstrip("\n") for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def events(self, log):
        """(time in ms, text) of each line of a stand-in's log."""
        out = []
        for line in self.lines(log):
            stamp, _, text = line.partition(" ")
            if stamp.isdigit():
                out.append((int(stamp), text))
        return out

    def has(self, log, text):
        return any(t == text for _, t in self.events(log))

    def count(self, log, text):
        return sum(1 for _, t in self.events(log) if t == text)

    def wait(self, condition, what, timeout=30.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.02)
        raise Failure(f"timed out waiting for {what}")

    def expect(self, condition, message):
        if not condition:
            raise Failure(message)
