"""What every end-to-end harness under Wine needs: the processes of this Wine prefix, a quiet
start of the session's own processes, reading the line logs of the stand-ins (each line
starts with the wall-clock time in milliseconds), starting a Wine session for a scenario
(WineSession) and the command line that runs one scenario and prints its logs when it fails
(run_scenario)."""

import argparse
import os
import re
import shutil
import subprocess
import time

PREFIX = os.environ.get("WINEPREFIX", "")
# The exit status that ctest counts as a skip (SKIP_RETURN_CODE).
SKIP = 77


class Failure(Exception):
    pass


def winpath(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


# Wine's desktop menu builder: explorer starts it with each Wine session. ./run disables it
# (WINEDLLOVERRIDES), yet on a busy machine its process can still start and then hang before it
# runs, where no log-off ends it. It is not a program of the session's, and no scenario waits for
# its end.
NOT_OF_THE_SESSION = ("winemenubuilder.exe",)


def wine_processes():
    """(pid, command line) of every process of this Wine prefix but the server and Wine's menu
    builder."""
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
            if any(name in cmd.lower() for name in NOT_OF_THE_SESSION):
                continue
            found.append((int(entry), cmd))
        except OSError:
            continue
    return found


def restart_server():
    """A Wine server of its own for what comes next: the old one ended, and a new one kept
    running between programs."""
    for args in (["-k"], ["-w"], ["-p"]):
        subprocess.run(["wineserver", *args], stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)


def quiet_session():
    """Starts the session's own processes with nothing of ours as their output: one started by
    a test would get its pipe, and the test runner would wait for it forever.

    On a machine whose cores are all busy, Wine's start of a session has been seen to hang for
    good: `wine cmd /c exit` still running after two minutes, and again in the next scenario on
    the same Wine server, while a new server started at once. A start that takes a minute gets
    a new server and one more try."""
    for last in (False, True):
        try:
            subprocess.run(["wine", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=120 if last else 60)
            return
        except subprocess.TimeoutExpired:
            if last:
                raise
            print("the Wine session did not start within 60 s; starting it on a new Wine server")
            restart_server()


def own_processes(names):
    """(pid, command line) of the processes of this prefix whose command names one of the
    programs (lower-case file names)."""
    return [(pid, cmd) for pid, cmd in wine_processes()
            if any(name in cmd.lower() for name in names)]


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


class WineSession(Logs):
    """One scenario's folder (made anew), the Wine programs it started, and the start of a Wine
    session of its own. Subclasses name their programs in OWN_EXES: none of them may be left
    from an earlier scenario."""

    OWN_EXES = ()

    def __init__(self, bindir, out):
        self.bin = os.path.abspath(bindir)
        self.out = os.path.abspath(out)
        self.started = []
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.out)

    def workdir(self):
        """Where programs start unless told otherwise."""
        return self.bin

    def own_processes(self):
        return own_processes(self.OWN_EXES)

    def wine(self, exe, args=(), tag=None, cwd=None, env_extra=None, debug=None):
        """Starts a Wine program with TAG.out and TAG.err of the folder as its output (appended
        to, so a program started twice keeps both runs' lines)."""
        tag = tag or os.path.splitext(os.path.basename(exe))[0].lower()
        env = dict(os.environ)
        env.update(env_extra or {})
        if debug:
            env["WINEDEBUG"] = debug
        with open(self.path(tag + ".out"), "ab") as out, \
                open(self.path(tag + ".err"), "ab") as err:
            proc = subprocess.Popen(["wine", exe, *args], cwd=cwd or self.workdir(), env=env,
                                    stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        self.started.append(proc)
        return proc

    def begin_fresh(self):
        """A Wine session for the scenario: no program of ours is left from before, and the
        session's own processes run."""
        leftovers = self.own_processes()
        if leftovers:
            raise Failure(f"programs of an earlier run are still there: {leftovers}")
        quiet_session()

    def watch(self, mode, log):
        """e2e_probe watching the session in MODE, logging into LOG; returns once it has
        written its first line."""
        proc = self.wine(os.path.join(self.bin, "e2e_probe.exe"), [mode, winpath(self.path(log))],
                         tag=os.path.splitext(log)[0])
        self.wait(lambda: self.lines(log), f"the probe's {mode} to start")
        return proc

    def cleanup(self):
        end_started(self.started)
        # The log-off ended the session's own processes too. Start them again with nothing of
        # ctest as their output, or the next test would start them with its pipe.
        quiet_session()

    def failed(self):
        """What a scenario's failure adds to its folder before the logs are printed."""

    def print_logs(self, tail=40):
        """The last lines of every log of the folder."""
        for log in sorted(os.listdir(self.out)):
            if log.endswith(".log"):
                print(f"--- {log}")
                print("\n".join(self.lines(log)[-tail:]))


def run_scenario(scenarios, make_session, options=(), skip_unless=None):
    """The command line of a file of scenarios: --bin, --out, --scenario NAME and the file's
    own OPTIONS (each required). Without a display or a prefix, or when skip_unless(args)
    gives a reason, the scenario is skipped. make_session(args) gives the session the scenario
    runs in; its logs are printed when it fails. Returns the exit status."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--out", required=True)
    for option in options:
        parser.add_argument(option, required=True)
    parser.add_argument("--scenario", required=True, choices=sorted(scenarios))
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") or not PREFIX:
        print("needs DISPLAY and WINEPREFIX (./run test sets both)")
        return SKIP
    reason = skip_unless(args) if skip_unless else None
    if reason:
        print(reason)
        return SKIP
    session = make_session(args)
    started = time.monotonic()
    try:
        scenarios[args.scenario](session)
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}")
        session.failed()
        session.print_logs()
        return 1
    finally:
        session.cleanup()
    print(f"{args.scenario}: passed in {time.monotonic() - started:.1f} s")
    return 0
