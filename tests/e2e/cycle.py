"""The whole interview cycle under Wine, as a toolkit for the end-to-end scenarios, the
demonstration and the start-up benchmark.

A Session owns one scenario's folder: an installation copied from the build's bin folder (the
interface program, the lock-down program and its hook, the interview stand-in, the desktop
stand-in, the client agent), a kestro-sim of its own on a free port of 127.0.0.1 with a fresh
database and the demo seed, and the logs of every program. Wine programs are started with files
as their output (a Wine process that had this script's pipe could hand it on to the session's
own processes, and a test runner would wait for them). What the programs do is read from their
logs, from kestro-sim's log and database (through kestro-call), and from e2e_probe inside the
Wine session (message boxes, window texts, buttons).
"""

import os
import re
import shutil
import subprocess
import sys
import time
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from winesession import (EVENTLOG_DEBUG, PREFIX, Failure, Logs, WineSession,  # noqa: E402,F401
                         end_started, eventlog_events, quiet_session, restart_server,
                         wine_processes, winpath)
from winesession import own_processes as own_processes_of  # noqa: E402
MAIN_TITLE = "PEL-TO Kestro Interface"
APP_TITLE = "PELTO"
ERROR_CAPTION = "Error"
WARNING_CAPTION = "Warning"
# Every program of ours that may run in the Wine session; none may outlive a scenario.
OWN_EXES = ("qm_pelto.exe", "qm_pelto_sd.exe", "pelto4.exe", "desktop_standin.exe",
            "tessiq.exe", "standin_window.exe", "e2e_probe.exe", "kestro-call.exe")
INSTALL = ("QM_PELTO.exe", "QM_PELTO_SD.exe", "QM_PELTO_KH.dll", "PELTO4.EXE", "Tessiq.Exe",
           "desktop_standin.exe")
# The demo user's codes are made up for each run; kestro-sim takes them from its environment.
DEMO_USER_IEN = "1"
PATIENTS = {"1": "JOHNSON,MARY ANN", "2": "WILLIAMS,ROBERT JAMES", "3": "GARCIA,LINDA MARIE",
            "4": "BROWN,JAMES THOMAS", "5": "DAVIS,PATRICIA LYNN", "6": "MILLER,MICHAEL DAVID"}
PROGRAMS = ["ALCOHOL AND DRUG TREATMENT", "MENTAL HEALTH INTAKE", "PTSD CLINICAL TEAM",
            "SUBSTANCE ABUSE RESIDENTIAL"]
CLOSED_PROGRAM = "DAY HOSPITAL (CLOSED)"
USER_NAME = "KESTRO,CLINICIAN"


def escaped(text):
    """A text as e2e_probe logs it: line breaks written as \\r and \\n."""
    return text.replace("\r", "\\r").replace("\n", "\\n")


def running(exe):
    """Processes of the Wine session whose command names this program."""
    name = exe.lower()
    return [pid for pid, cmd in wine_processes()
            if re.search(r"(^|[\\/ ])" + re.escape(name) + r"\b", cmd.lower())]


def own_processes():
    return own_processes_of(OWN_EXES)


class Session(WineSession):
    """Programs start in the scenario's installation folder."""

    OWN_EXES = OWN_EXES

    def __init__(self, bindir, outdir, name, sim, native_call=None):
        WineSession.__init__(self, bindir, os.path.join(outdir, name))
        self.install_dir = os.path.join(self.out, "install")
        self.shots = os.path.join(self.out, "screenshots")
        self.name = name
        self.sim_path = sim
        self.call_path = native_call or os.path.join(os.path.dirname(sim), "kestro-call")
        self.sim = None
        self.port = None
        self.probe_count = 0
        os.makedirs(self.shots)
        self.codes = (f"demo{os.getpid() % 10000}a{int(time.time()) % 1000}",
                      f"v{os.getpid() % 10000}!{int(time.time() * 7) % 10000}x")

    # --- files -----------------------------------------------------------------------------
    def ipath(self, name):
        return os.path.join(self.install_dir, name)

    def install(self, without=()):
        os.makedirs(self.install_dir, exist_ok=True)
        for name in INSTALL:
            if name in without:
                continue
            src = os.path.join(self.bin, name)
            if not os.path.exists(src):
                raise Failure(f"{name} is not built in {self.bin}")
            shutil.copy2(src, self.install_dir)

    def read_bytes(self, path):
        try:
            with open(path, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def pelto4_script(self, *options):
        """Options of the interview stand-in, read from the file beside it."""
        lines = ["--log " + winpath(self.path("pelto4.log")),
                 "--keep-input " + winpath(self.path("input-seen.txt"))]
        lines += list(options)
        with open(self.ipath("pelto4-script.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")

    # --- the server ------------------------------------------------------------------------
    def start_sim(self, faults=(), settings=None):
        if not os.path.exists(self.sim_path):
            raise Failure(f"no kestro-sim at {self.sim_path}: build the native tree")
        env = dict(os.environ)
        env["KESTRO_SIM_CLINICIAN_ACCESS"], env["KESTRO_SIM_CLINICIAN_VERIFY"] = self.codes
        env["KESTRO_SIM_PWHASH"] = "minimal"
        for key, value in (settings or {}).items():
            env["KESTRO_SIM_" + re.sub(r"[.-]", "_", key).upper()] = value
        open(self.path("faults"), "w").write("".join(f + "\n" for f in faults))
        with open(self.path("sim.out"), "wb") as out:
            self.sim = subprocess.Popen(
                [self.sim_path, "--db", self.path("kestro.sqlite"), "--seed", "demo",
                 "--listen", "127.0.0.1:0", "--port-file", self.path("port"),
                 "--faults", self.path("faults"), "--log", self.path("sim.log")],
                env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
        self.wait(lambda: os.path.exists(self.path("port")) and
                  open(self.path("port")).read().strip(), "kestro-sim to listen")
        self.port = open(self.path("port")).read().strip()
        return self.port

    def set_faults(self, *faults):
        with open(self.path("faults") + ".new", "w") as f:
            f.write("".join(x + "\n" for x in faults))
        os.replace(self.path("faults") + ".new", self.path("faults"))

    def sim_lines(self):
        try:
            with open(self.path("sim.log"), errors="replace") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def calls(self, procedure):
        """How often kestro-sim has answered this procedure."""
        pattern = re.compile(r"\] " + re.escape(procedure) + r" [0-9.]+ms ")
        return sum(1 for line in self.sim_lines() if pattern.search(line))

    def connections(self):
        return sum(1 for line in self.sim_lines() if re.search(r"\] connected ", line))

    def kestro_call(self, procedure, *params, context="QM BROKER1"):
        env = dict(os.environ)
        result = subprocess.run([self.call_path, "--server", "127.0.0.1", "--port", self.port,
                                 "--context", context, procedure, *params],
                                capture_output=True, text=True, stdin=subprocess.DEVNULL,
                                env=env, timeout=60)
        if result.returncode != 0:
            raise Failure(f"kestro-call {procedure}: {result.stdout} {result.stderr}")
        return result.stdout.splitlines()

    def record(self, ien, file="604"):
        """The fields of an entry as kestro-sim holds them: {field: (internal, external)}, or
        None when the entry does not exist."""
        lines = self.kestro_call("MQR GETS ENTRY DATA", "--list", f'"FILE"={file}',
                                 f'"IENS"={ien},', '"FIELDS"=*', '"FLAGS"=IE', "--")
        if any("does not exist" in line for line in lines):
            return None
        fields = {}
        i = 0
        while i < len(lines):
            parts = lines[i].split("^")
            if len(parts) >= 4 and parts[0] == file and parts[1] == f"{ien},":
                if parts[3] == "W":
                    count = int(parts[4]) if len(parts) > 4 and parts[4].isdigit() else 0
                    fields[parts[2]] = ("\n".join(lines[i + 1:i + 1 + count]),) * 2
                    i += 1 + count
                    continue
                # The external form comes first, then the internal one.
                external = lines[i + 1] if i + 1 < len(lines) else ""
                internal = lines[i + 2] if i + 2 < len(lines) else ""
                fields[parts[2]] = (internal, external)
                i += 3
                continue
            i += 1
        return fields

    # --- the Wine session -----------------------------------------------------------------
    def workdir(self):
        return self.install_dir

    def begin_session(self, short_date=None, registry=(), fresh_settings=True):
        self.begin_fresh()
        # Settings of the workstation and of the user, before any program of ours reads them.
        if fresh_settings:
            self.reg_delete(r"HKCU\Software\Kestro\QMPELTO")
        self.reg_set(r"HKCU\Control Panel\International", "sShortDate", "REG_SZ",
                     short_date or "M/d/yyyy")
        for key, name, kind, value in registry:
            self.reg_set(key, name, kind, value)
        self.watch("windows", "windows.log")

    def reg(self, *args):
        return subprocess.run(["wine", "reg", *args], capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=120)

    def reg_set(self, key, name, kind, value):
        for view in ("/reg:32", "/reg:64"):
            self.reg("add", key, "/v", name, "/t", kind, "/d", str(value), "/f", view)

    def reg_delete(self, key):
        for view in ("/reg:32", "/reg:64"):
            self.reg("delete", key, "/f", view)

    def reg_query(self, key, name, view="/reg:32"):
        """(type, data) of a registry value, or None."""
        result = self.reg("query", key, "/v", name, view)
        for line in result.stdout.splitlines():
            m = re.match(r"\s*" + re.escape(name) + r"\s+(REG_\w+)\s*(.*)$", line)
            if m:
                return m.group(1), m.group(2).strip()
        return None

    def bystander(self):
        """Another program of the Wine session, which must keep running where the session is
        left alone."""
        self.wine(os.path.join(self.bin, "standin_window.exe"),
                  ["--log", winpath(self.path("bystander.log")), "--window", "Editor - notes.txt"],
                  tag="bystander")
        self.wait(lambda: self.has("bystander.log", "ready"), "the other program of the session")

    def desktop(self, patient="1", user=DEMO_USER_IEN, port=None, args=None, start=True,
                cwd=None, server="127.0.0.1", log="desktop.log", debug=None):
        """The desktop client stand-in, which starts QM_PELTO.exe with its five arguments."""
        options = ["--log", winpath(self.path(log))]
        if args is not None:
            options += ["--args", args]
        else:
            options += ["--server", server, "--port", port or self.port, "--patient", patient,
                        "--user", user]
        if not start:
            options.append("--no-start")
        # The programs it starts inherit the debug channels and write to its error output.
        proc = self.wine(self.ipath("desktop_standin.exe"), options, tag="desktop", cwd=cwd,
                         env_extra={"WINEDEBUG": debug} if debug else None)
        self.wait(lambda: self.has_prefix(log, "ready"), "the desktop stand-in")
        return proc

    def desktop_command(self, *options, log="desktop.log"):
        """A second start of the desktop stand-in hands a command to the running one, which
        logs it in log; the second start logs into a file of its own (two programs appending to
        one file under Wine overwrite each other)."""
        self.probe_count += 1
        handover = f"handover{self.probe_count}.log"
        proc = self.wine(self.ipath("desktop_standin.exe"),
                         ["--log", winpath(self.path(handover)), *options], tag="desktop2")
        proc.wait(timeout=120)
        self.wait(lambda: self.has_prefix(handover, "handed"), "the command to be handed over")
        self.expect(any(t.endswith(" ok") for _, t in self.events(handover)),
                    f"no running desktop took {options}")

    def qm_pelto(self, args, tag="qm_pelto", cwd=None):
        """QM_PELTO.exe started directly, with no desktop client."""
        return self.wine(self.ipath("QM_PELTO.exe"), args.split(), tag=tag, cwd=cwd)

    def cleanup(self):
        end_started(self.started)
        # Programs the stand-ins started are ours too.
        for pid, _ in own_processes():
            try:
                os.kill(pid, 9)
            except OSError:
                pass
        if self.sim is not None and self.sim.poll() is None:
            self.sim.terminate()
            try:
                self.sim.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.sim.kill()
        # A session ended by a forced restart leaves Wine's own start-up work running into the
        # next test, whose first window then misses the keys typed into it: the next test gets
        # a Wine server of its own, as a scenario of ours does.
        restart_server()
        quiet_session()

    def failed(self):
        self.screenshot("failure")

    # --- observing -------------------------------------------------------------------------
    def has_prefix(self, log, text):
        return any(t.startswith(text) for _, t in self.events(log))

    def wait(self, condition, what, timeout=60.0):
        Logs.wait(self, condition, what, timeout)

    def probe(self, *args):
        """Runs e2e_probe to its end (the argument LOG names its log); returns what it logged."""
        self.probe_count += 1
        log = f"probe{self.probe_count}.log"
        argv = [winpath(self.path(log)) if a == "LOG" else a for a in args]
        proc = self.wine(os.path.join(self.bin, "e2e_probe.exe"), argv, tag="probe")
        proc.wait(timeout=180)
        return [t for _, t in self.events(log)]

    def answer_later(self, caption, button="ok", timeout_ms=90000):
        """A probe that waits for the next message box of this caption and presses button;
        returns the log's name."""
        self.probe_count += 1
        log = f"box{self.probe_count}.log"
        self.wine(os.path.join(self.bin, "e2e_probe.exe"),
                  ["answer", caption, button, winpath(self.path(log)), str(timeout_ms)],
                  tag="box")
        return log

    def box_text(self, log, timeout=90.0):
        self.wait(lambda: self.has_prefix(log, "pressed") or self.has(log, "no box"),
                  "a message box", timeout)
        texts = [t for _, t in self.events(log) if t.startswith("box ")]
        if not texts:
            raise Failure(f"no message box came ({log})")
        return texts[0][4:]

    def answer(self, caption, button="ok", timeout=90.0):
        return self.box_text(self.answer_later(caption, button, int(timeout * 1000)), timeout)

    def dump(self, title=MAIN_TITLE):
        return self.probe("dump", title, "LOG")

    def texts(self, title=MAIN_TITLE):
        """Texts of the windows of the program owning the window title."""
        out = []
        for line in self.dump(title):
            m = re.match(r"win \d+ (\S+) \[(.*)\] vis=(\d)", line)
            if m:
                out.append((m.group(1), m.group(2), m.group(3) == "1"))
        return out

    def list_counts(self, title=MAIN_TITLE):
        """How many items each list box of the program holds."""
        counts, current = [], None
        for line in self.dump(title):
            if re.match(r"win \d+ ListBox ", line, re.IGNORECASE):
                current = len(counts)
                counts.append(0)
            elif line.startswith("item ") and current is not None:
                counts[current] += 1
        return counts

    def visible_text(self, text, title=MAIN_TITLE):
        return any(t == text and vis for _, t, vis in self.texts(title))

    def window_events(self):
        return self.events("windows.log")

    def seen_window(self, pattern):
        return any(t.startswith("appear ") and re.search(pattern, t[7:])
                   for _, t in self.window_events())

    def main_ready(self, patient_name, timeout=90.0):
        """The main window shows the patient's name: the start is complete."""
        self.wait(lambda: self.seen_window("/" + re.escape(MAIN_TITLE) + "$"),
                  "the main window", timeout)
        self.wait(lambda: self.visible_text(patient_name), f"the patient's name {patient_name}",
                  timeout)

    def wait_gone(self, exe, timeout=90.0):
        self.wait(lambda: not running(exe), f"{exe} to end", timeout)

    def wait_session_end(self, timeout=90.0):
        """Every program of the session has been ended, the window watch among them (it ends
        only with the session). Wine's own services may outlive a restart asked for."""
        try:
            self.wait(lambda: not own_processes(), "the end of the Wine session", timeout)
        except Failure:
            raise Failure(f"the Wine session did not end: {own_processes()}")

    def expect_session_alone(self):
        """The session goes on: the other program still runs and answers."""
        self.expect(running("standin_window.exe"), "the other program of the session ended")
        self.expect(not self.has_prefix("bystander.log", "closed"),
                    "the other program of the session was closed")
        shown = self.texts("Editor - notes.txt")
        self.expect(shown, "the other program's window does not answer")

    def screenshot(self, name):
        shot = os.path.join(self.shots, name + ".png")
        subprocess.run(["import", "-window", "root", shot], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        return shot

    def xid(self, title):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                 "^" + re.escape(title) + "$"], capture_output=True, text=True)
        ids = result.stdout.split()
        return ids[-1] if ids else None

    def keys(self, title, *keys, text=None):
        """Keys typed into the window title after giving it the focus."""
        wid = None
        self.wait(lambda: self.xid(title) is not None, f"the window {title} on the display")
        wid = self.xid(title)
        subprocess.run(["xdotool", "windowactivate", "--sync", wid], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True, timeout=30)
        if text is not None:
            subprocess.run(["xdotool", "type", "--delay", "60", text], check=True, timeout=60)
        for key in keys:
            subprocess.run(["xdotool", "key", key], check=True, timeout=30)

    def click(self, title, button_text):
        events = self.probe("click", title, button_text, "LOG")
        self.expect("clicked" in events, f"no button {button_text} on {title}")


# --- the exchange file ------------------------------------------------------------------------

def input_lines(server, patient, date, user, orderer, program):
    return [server, f"NAME^.02^`{patient}^", f"INTDATE^.05^{date}^", f"INTRCODE^.81^`{user}^",
            f"ORDEREDBY^.09^`{orderer}^", f"PROGRAM^2^`{program}^", "CLASS^.04^4^",
            "CONTACT^.07^3^", "SPECIAL^.11^N^"]


def input_bytes(*args):
    return "".join(line + "\r\n" for line in input_lines(*args)).encode()


def short_date(fmt, t=None):
    """A date in a Windows short date format such as M/d/yyyy or yyyy-MM-dd."""
    t = t or time.localtime()
    out = fmt
    for token, value in (("yyyy", f"{t.tm_year:04d}"), ("MM", f"{t.tm_mon:02d}"),
                         ("dd", f"{t.tm_mday:02d}")):
        out = out.replace(token, value)
    out = re.sub(r"(?<![A-Za-z])M(?![A-Za-z])", str(t.tm_mon), out)
    out = re.sub(r"(?<![A-Za-z])d(?![A-Za-z])", str(t.tm_mday), out)
    return out


def stored_form(value):
    """The internal form kestro-sim keeps for a value the interview wrote, so the filed record
    can be compared with the file: pointers without their backquote, yes/no as 1/0, dates as
    YYYYMMDD, other values trimmed and upper-cased."""
    v = value.strip().upper()
    if v.startswith("`"):
        return v[1:]
    if v in ("Y", "YES"):
        return "1"
    if v in ("N", "NO"):
        return "0"
    m = re.fullmatch(r"(\d{1,2})/(\d{1,2})/(\d{4})", v)
    if m:
        return f"{int(m.group(3)):04d}{int(m.group(1)):02d}{int(m.group(2)):02d}"
    m = re.fullmatch(r"(\d{4})-(\d{1,2})-(\d{1,2})", v)
    if m:
        return f"{int(m.group(1)):04d}{int(m.group(2)):02d}{int(m.group(3)):02d}"
    return v


def crc32_of(path):
    with open(path, "rb") as f:
        return zlib.crc32(f.read()) & 0xFFFFFFFF
