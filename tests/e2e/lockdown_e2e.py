#!/usr/bin/env python3
"""End-to-end scenarios of the lock-down program under Wine.

Each scenario starts a Wine session of its own, runs QM_PELTO_SD.exe with the interview
stand-in PELTO4.EXE and the test windows, acts with xdotool, and ends when the lock-down
program's forced log-off has ended every process of the session. What the programs do is read
from their logs and from e2e_probe (the shared record, the foreground window, popup menus).

Wine programs are started with files as their output: a Wine process that had this script's
output pipe could hand it to the session's own processes, and ctest would wait for them.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from winesession import (EVENTLOG_DEBUG, PREFIX, Failure, WineSession,  # noqa: E402
                         eventlog_events, run_scenario, wine_processes, winpath)
from winesession import own_processes as own_processes_of  # noqa: E402

# Our programs; none of them may outlive a scenario.
OWN_EXES = ("qm_pelto_sd.exe", "pelto4.exe", "standin_window.exe", "e2e_probe.exe",
            "taskmgr.exe", "qm_pelto.exe")

# Virtual keys as the stand-in logs them.
VK = {"a": 65, "b": 66, "q": 81, "z": 90, "Super_L": 91, "Left": 37, "Up": 38, "F5": 116,
      "F12": 123, "Tab": 9, "Alt_L": 18, "shift": 16, "Caps_Lock": 20, "BackSpace": 8,
      "Pause": 19, "Control_L": 17, "Return": 13, "Escape": 27}
ESCAPE = 27
HOOK_FAILED = "ERROR: Unable to load Keyboard Hook DLL. Program Terminated."

# The per-user policies a lock-down sets, by key, and where it keeps what they were.
POLICIES_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Policies"
POLICIES = [("System", "DisableTaskMgr"), ("System", "DisableLockWorkstation"),
            ("System", "DisableChangePassword"), ("Explorer", "NoLogoff")]
JOURNAL_KEY = r"HKCU\Software\Kestro\QMPELTO_SD\Journal"
RUN_ONCE_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce"
RUN_ONCE_VALUE = "QM_PELTO_SD restore"
# What the scenarios start from: values that exist (one of them 0) and values that do not.
POLICIES_BEFORE = {"DisableTaskMgr": ("REG_DWORD", "0x0"), "DisableLockWorkstation": None,
                   "DisableChangePassword": ("REG_DWORD", "0x2"), "NoLogoff": None}


def own_processes():
    return own_processes_of(OWN_EXES)


class Scenario(WineSession):
    """Programs start in the build's bin folder, beside the lock-down program."""

    OWN_EXES = OWN_EXES

    def __init__(self, bindir, outdir, name):
        WineSession.__init__(self, bindir, os.path.join(outdir, name))
        self.name = name

    # --- running things ------------------------------------------------------------------
    def begin_session(self):
        """A fresh session, watched by e2e_probe: the shared record, the foreground window,
        popup menus (probe.log)."""
        self.begin_fresh()
        self.probe = self.watch("watch", "probe.log")

    def start_lockdown(self, cwd=None, exe="QM_PELTO_SD.exe"):
        # The window trace shows each system command that reaches the hidden button; the event
        # log's channel shows what the lock-down reported.
        return self.wine(exe, cwd=cwd, tag="sd", debug="-all,trace+win," + EVENTLOG_DEBUG)

    def start_pelto4(self, *args):
        return self.wine("PELTO4.EXE", ["--log", winpath(self.path("pelto4.log")),
                                        "--quit-when", winpath(self.path("quit")), *args])

    def begin_guarding(self):
        """A fresh session with the interview stand-in guarded by the lock-down program."""
        self.begin_session()
        self.start_pelto4()
        self.wait(lambda: self.has("pelto4.log", "shown"), "the interview stand-in")
        self.start_lockdown()
        self.wait_lockdown_guarding()

    # --- the registry of the prefix ------------------------------------------------------------
    def reg(self, *args):
        """Runs Wine's reg tool with a file as its output; (exit code, output)."""
        out = self.path("reg.out")
        with open(out, "wb") as f:
            code = subprocess.run(["wine", "reg", *args], stdin=subprocess.DEVNULL, stdout=f,
                                  stderr=subprocess.STDOUT, timeout=120).returncode
        with open(out, errors="replace") as f:
            return code, f.read()

    def reg_values(self, key):
        """{name: (type, data)} of a key's values; None when the key does not exist."""
        code, text = self.reg("query", key)
        if code != 0:
            return None
        values = {}
        for line in text.splitlines():
            # "    name    REG_TYPE    data": names may hold blanks.
            match = re.match(r"\s+(.+?)\s+(REG_[A-Z_]+)(?:\s+(.*))?$", line.rstrip("\r"))
            if match:
                values[match.group(1)] = (match.group(2), match.group(3) or "")
        return values

    def policies(self):
        found = {}
        for sub in ("System", "Explorer"):
            values = self.reg_values(POLICIES_KEY + "\\" + sub) or {}
            for key, name in POLICIES:
                if key == sub:
                    found[name] = values.get(name)
        return found

    def journal(self):
        return self.reg_values(JOURNAL_KEY)

    def run_once(self):
        return (self.reg_values(RUN_ONCE_KEY) or {}).get(RUN_ONCE_VALUE)

    def seed_policies(self):
        """The policies as POLICIES_BEFORE says, and no journal or run-once entry."""
        for key, name in POLICIES:
            self.reg("delete", POLICIES_KEY + "\\" + key, "/v", name, "/f")
            value = POLICIES_BEFORE[name]
            if value:
                self.reg("add", POLICIES_KEY + "\\" + key, "/v", name, "/t", value[0], "/d",
                         str(int(value[1], 16)), "/f")
        self.reg("delete", JOURNAL_KEY, "/f")
        self.reg("delete", RUN_ONCE_KEY, "/v", RUN_ONCE_VALUE, "/f")
        self.expect(self.policies() == POLICIES_BEFORE, f"seeding failed: {self.policies()}")

    def expect_policies_set(self):
        self.wait(lambda: all(v == ("REG_DWORD", "0x1") for v in self.policies().values()),
                  "the policies to be set", timeout=60)
        journal = self.journal() or {}
        self.expect(journal.get("DisableTaskMgr", (None, None))[1] == "dword:0" and
                    journal.get("DisableLockWorkstation", (None, None))[1] == "absent",
                    f"the journal holds the values from before: {journal}")
        run_once = self.run_once()
        self.expect(run_once is not None and run_once[1].endswith("QM_PELTO_SD.exe\" /restore"),
                    f"the run-once entry: {run_once}")

    def expect_policies_as_before(self):
        now = self.policies()
        self.expect(now == POLICIES_BEFORE, f"the policies are back as they were: {now}")
        self.expect(self.journal() is None, f"the journal is gone: {self.journal()}")
        self.expect(self.run_once() is None, f"the run-once entry is gone: {self.run_once()}")

    def policy_log(self):
        """The lines of the policies' log in the temporary folder of the prefix's user."""
        for path in glob.glob(os.path.join(PREFIX, "drive_c", "users", "*", "**",
                                           "QM_PELTO_lockdown.log"), recursive=True):
            with open(path, errors="replace") as f:
                return [line.rstrip("\r\n") for line in f]
        return []

    def kill_lockdown(self):
        """kill -9 of the lock-down program's process, as a crash or the task killer would."""
        pids = [pid for pid, cmd in own_processes() if "qm_pelto_sd.exe" in cmd.lower()]
        self.expect(pids, "the lock-down program runs")
        for pid in pids:
            os.kill(pid, 9)
        self.wait(lambda: not any("qm_pelto_sd.exe" in cmd.lower() for _, cmd in own_processes()),
                  "the lock-down program to be gone")

    # --- observing -------------------------------------------------------------------------
    def probe_state(self):
        """The last state line of the probe as a dict."""
        events = self.events("probe.log")
        for _, text in reversed(events):
            if text.startswith("count="):
                return dict(re.findall(r"(\w+)=(\S*)", text))
        return {}

    def key_count(self):
        value = self.probe_state().get("count", "-")
        return int(value) if value.isdigit() else None

    def screen_savers(self):
        try:
            with open(self.path("sd.err"), errors="replace") as f:
                return sum(1 for line in f if "WM_SYSCOMMAND f140" in line)
        except FileNotFoundError:
            return 0

    def wait_session_end(self, timeout=60.0):
        """Waits until every process of the Wine session has gone, as the log-off does."""
        try:
            self.wait(lambda: not wine_processes(), "the end of the Wine session", timeout)
        except Failure:
            raise Failure(f"the Wine session did not end: {wine_processes()}")
        return time.time()

    def xid(self, title):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                capture_output=True, text=True)
        ids = result.stdout.split()
        return ids[0] if ids else None

    def wait_lockdown_guarding(self, since=0):
        """The lock-down window has been in front (after since, ms since 1970), and a tick has
        then brought the interview window forward again."""
        def guarding():
            states = [e for t, e in self.events("probe.log") if t >= since and
                      e.startswith("count=")]
            own = [i for i, e in enumerate(states) if "fg=TfrmSDMain/Wardlock" in e]
            return bool(own) and any("fg=ThunderRT6FormDC/PELTO4" in e and "sd=1" in e
                                     for e in states[own[0]:])
        self.wait(guarding, "the lock-down program to bring the interview window forward")


# --- the scenarios -----------------------------------------------------------------------------

def focus_pelto4(s):
    """The interview window has the keyboard: a first key that passes has reached it."""
    pelto4 = s.xid("PELTO4")
    subprocess.run(["xdotool", "windowfocus", "--sync", pelto4], check=True)
    for attempt in range(10):
        subprocess.run(["xdotool", "key", "shift"], check=True)
        try:
            s.wait(lambda: s.has("pelto4.log", "keyup 16"), "a first key to arrive", timeout=3)
            return
        except Failure:
            subprocess.run(["xdotool", "windowfocus", "--sync", pelto4], check=True)
    s.expect(False, "the keyboard reaches the interview window")


def low_level_installs(s):
    """Low-level keyboard hooks the lock-down program has installed (Wine's hook trace)."""
    try:
        with open(s.path("sd.err"), errors="replace") as f:
            return sum(1 for line in f if "WH_KEYBOARD_LL" in line and "->" in line)
    except FileNotFoundError:
        return 0


def scenario_keys(s):
    """Keys are swallowed and counted, one screen-saver command per change, the tenth key ends
    the session; keys below 32 that the table does not name pass; a right click shows no menu."""
    s.begin_session()
    s.start_pelto4("--pos", "0,0,560,380")
    s.wait(lambda: s.has("pelto4.log", "shown"), "the interview stand-in")
    s.start_lockdown()
    s.wait_lockdown_guarding()
    s.expect(s.key_count() == 0, "the count starts at 0")

    # A right click on the lock-down window: it takes the focus (the window manager gives it on
    # click) and shows no menu; the tick brings the interview window forward again.
    sd = s.xid("Wardlock")
    s.expect(sd is not None, "the Wardlock window is visible")
    clicked = int(time.time() * 1000)
    subprocess.run(["xdotool", "mousemove", "--window", sd, "60", "25", "click", "3"], check=True)
    s.wait(lambda: any(t >= clicked and "fg=TfrmSDMain/Wardlock" in e
                       for t, e in s.events("probe.log")), "the click to activate Wardlock")
    s.wait_lockdown_guarding(since=clicked)

    focus_pelto4(s)
    shot = os.path.join(os.path.dirname(s.out), "lockdown.png")
    subprocess.run(["import", "-window", "root", shot], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    escapes = 0  # Escape presses the stand-in has received

    def press(key):
        subprocess.run(["xdotool", "key", key], check=True)

    # Keys below 32 with names outside the table reach the window and are not counted. Under
    # Wine the names come from X ("Control", "Return", "Escape"), so these pass as well.
    passing = ["shift", "Caps_Lock", "Caps_Lock", "BackSpace", "Pause", "Control_L", "Return",
               "Escape"]
    for key in passing:
        before = s.count("pelto4.log", f"keyup {VK[key]}")
        press(key)
        s.wait(lambda: s.count("pelto4.log", f"keyup {VK[key]}") > before, f"{key} to pass")
        if key == "Escape":
            escapes += 1
    s.expect(s.key_count() == 0, "passing keys are not counted")
    s.expect(s.screen_savers() == 0, "no count change, no screen saver")

    # Swallowed keys: each release counts once and is answered with an Escape pair; "Left" and
    # "Up" also get a pair for their names on press and release (their Wine names match). The
    # Windows key never reaches the window's process: the lock-down's low-level hook swallows
    # it and counts its release itself, so no Escape answers it.
    swallowed = [("a", 1), ("Super_L", 0), ("Left", 3), ("Up", 3), ("F5", 1), ("Tab", 1),
                 ("Alt_L", 1), ("z", 1), ("F12", 1)]
    for n, (key, pairs) in enumerate(swallowed, start=1):
        press(key)
        s.wait(lambda: s.key_count() == n, f"{key} to be counted as key {n}")
        s.wait(lambda: s.screen_savers() == n, f"screen saver command {n}")
        escapes += pairs
        s.wait(lambda: s.count("pelto4.log", f"keyup {ESCAPE}") == escapes,
               f"{pairs} Escape pair(s) for {key}")
    # The stand-in saw none of the swallowed keys.
    seen = {t for _, t in s.events("pelto4.log")}
    for key, _ in swallowed:
        s.expect(f"keydown {VK[key]}" not in seen, f"{key} reached the window")
    s.expect(s.screen_savers() == len(swallowed), "one screen-saver command per change")

    press("q")
    s.wait_session_end()
    s.expect(s.screen_savers() == 10, "the tenth key starts the screen saver too")
    # One event: the session ended after tampering, with the count and the limit.
    events = eventlog_events(s.path("sd.err"))
    s.expect(events == [(401, "warning", ["10", "10"])], f"the lock-down's events: {events}")
    s.expect(not any("menu=1" in line for line in s.lines("probe.log")),
             "a popup menu was shown")
    print(f"screenshot: {shot}")


def scenario_windows(s):
    """Windows open at start are closed except the spared titles, untitled and invisible ones;
    forbidden windows are closed on the tick; the interview window comes to the front; the
    session ends once the interview windows are gone."""
    s.begin_session()
    s.start_pelto4()
    s.wait(lambda: s.has("pelto4.log", "shown"), "the interview stand-in")
    # The first window lies lowest, so its close is the last one the start posts.
    plans = ["Editor - notes.txt", "Calculator", "pelto4", "PELTO", "PEL-TO Kestro Interface",
             "Wardlock", "Hidden tool|StandInWindow|hidden", ""]
    args = ["--log", winpath(s.path("windows.log"))]
    for plan in plans:
        args += ["--window", plan]
    s.wine("standin_window.exe", args, tag="windows")
    s.wait(lambda: s.has("windows.log", "ready"), "the test windows")
    s.start_lockdown()
    for title in ("Editor - notes.txt", "Calculator", "pelto4"):
        s.wait(lambda: s.has("windows.log", f"closed [{title}]"), f"{title} to be closed")
        s.expect(s.has("windows.log", f"syscommand-close [{title}]"), f"{title} got SC_CLOSE")
    s.wait_lockdown_guarding()
    for title in ("PELTO", "PEL-TO Kestro Interface", "Wardlock", "Hidden tool", ""):
        s.expect(not s.has("windows.log", f"closed [{title}]"), f"'{title}' was closed")
    fg = [t for _, t in s.events("probe.log") if t.startswith("count=")]
    s.expect(any("fg=TfrmSDMain/Wardlock" in t for t in fg), "the lock-down window was in front")

    # Forbidden windows opened now are closed by the next tick (with WM_CLOSE).
    # The last is the class of Wine's own file browser.
    s.wine("standin_window.exe", ["--log", winpath(s.path("forbidden.log")),
                                  "--window", "C:\\|ExploreWClass", "--window",
                                  "Windows Security", "--window", "/home|ExplorerWClass"],
           tag="forbidden")
    for title in ("C:\\", "Windows Security", "/home"):
        s.wait(lambda: s.has("forbidden.log", f"closed [{title}]"), f"{title} to be closed")
        s.expect(not s.has("forbidden.log", f"syscommand-close [{title}]"), "closed by WM_CLOSE")

    open(s.path("quit"), "w").close()
    s.wait(lambda: s.has("pelto4.log", "gone"), "the interview windows to go")
    s.wait_session_end()
    s.expect(not s.has("windows.log", "closed [PELTO]"), "the spared windows lasted to the log-off")


def scenario_forbidden(s):
    """A task manager opened ten times is closed ten times; the next tick ends the session."""
    s.begin_guarding()
    # Windows the window manager leaves alone: each close is the lock-down's, not a wait for
    # the manager (the lock-down counts a window as long as it is there, on every tick).
    s.wine("standin_window.exe", ["--log", winpath(s.path("taskman.log")), "--times", "10",
                                  "--frame", "popup",
                                  "--window", "Windows Task Manager|TaskManagerWindow"],
           tag="taskman")
    s.wait(lambda: s.count("taskman.log", "closed [Windows Task Manager]") == 10,
           "ten closes of the task manager")
    s.wait_session_end()
    s.expect(s.count("taskman.log", "open [Windows Task Manager]") == 10, "opened ten times")
    s.expect(s.has("taskman.log", "exit"), "the task manager stand-in saw all ten closes")


def scenario_interview(s):
    """Nothing ends while the interview program has not appeared; once its windows are gone,
    the next tick closes the lock-down program and the session ends."""
    s.begin_session()
    s.start_lockdown()
    s.wait(lambda: s.probe_state().get("sd") == "1", "the lock-down window")
    s.start_pelto4("--delay-ms", "1500", "--stay-ms", "1500")
    s.wait(lambda: s.has("pelto4.log", "shown"), "the late interview windows", timeout=60)
    s.wait(lambda: s.has("pelto4.log", "gone"), "the interview windows to go")
    s.wait_session_end()
    events = s.events("pelto4.log")
    shown = next(t for t, e in events if e == "shown")
    gone = next(t for t, e in events if e == "gone")
    # The probe saw the lock-down window until after the interview windows went.
    sd_gone = [t for t, e in s.events("probe.log") if "sd=0" in e and t > shown]
    s.expect(sd_gone and sd_gone[0] >= gone, "the lock-down window closed before the interview")
    events = eventlog_events(s.path("sd.err"))
    s.expect(events == [(400, "information", [])], f"the lock-down's events: {events}")
    print(f"lock-down window closed {sd_gone[0] - gone} ms after the interview windows")


def scenario_missing_dll(s):
    """Without the hook library beside it: the message, then the forced log-off."""
    s.begin_session()
    lonely = s.path("nodll")
    os.makedirs(lonely)
    shutil.copy(os.path.join(s.bin, "QM_PELTO_SD.exe"), lonely)
    s.start_pelto4()
    s.wait(lambda: s.has("pelto4.log", "shown"), "the interview stand-in")
    s.wine("e2e_probe.exe", ["press-box", "Wardlock", winpath(s.path("box.log"))], tag="box")
    s.start_lockdown(cwd=lonely, exe=os.path.join(lonely, "QM_PELTO_SD.exe"))
    s.wait(lambda: s.has("box.log", "pressed"), "the message box")
    s.expect(s.has("box.log", f"box {HOOK_FAILED}"), f"the message: {s.lines('box.log')}")
    s.wait_session_end()
    events = eventlog_events(s.path("sd.err"))
    s.expect(events == [(403, "error", ["QM_PELTO_KH.DLL"])], f"the lock-down's events: {events}")
    s.expect(not s.has("pelto4.log", "gone"), "the log-off, not the interview, ended PELTO4")


def scenario_system_keys(s):
    """The system's shortcuts never reach the interview program's process: the low-level hook
    swallows them and counts their releases; the letters typed with them pass to the interview
    program, where the hook library swallows, counts and answers them as ever. The hook's
    check on every tick finds it installed: it is installed once."""
    s.begin_session()
    s.start_pelto4("--pos", "0,0,560,380")
    s.wait(lambda: s.has("pelto4.log", "shown"), "the interview stand-in")
    s.wine("QM_PELTO_SD.exe", tag="sd", debug="-all,trace+hook")
    s.wait_lockdown_guarding()
    s.expect(low_level_installs(s) == 1, f"{low_level_installs(s)} low-level hooks installed")
    focus_pelto4(s)
    s.expect(s.key_count() == 0, "the count starts at 0")

    def escapes():
        return s.count("pelto4.log", f"keyup {ESCAPE}")

    # (keys, the count after them, Escape pairs after them): only keys that reach the
    # interview program's process are answered with an Escape pair, by the hook library.
    steps = [("super+r", 2, 1),     # Windows swallowed and counted here; R passes to the hook
             ("ctrl+Escape", 3, 1),  # Esc swallowed here; Ctrl passes (its X name is not counted)
             ("super", 4, 1),
             ("alt+Tab", 6, 2),      # Tab swallowed here; Alt passes to the hook and is counted
             ("a", 7, 3)]            # a letter alone: the hook library's, as ever
    for keys, count, pairs in steps:
        subprocess.run(["xdotool", "key", keys], check=True)
        s.wait(lambda: s.key_count() == count, f"{keys}: the count {count}")
        s.wait(lambda: escapes() == pairs, f"{keys}: {pairs} Escape pair(s)")
    seen = {t for _, t in s.events("pelto4.log")}
    s.expect(f"keydown {VK['Super_L']}" not in seen, "the Windows key reached the window")
    s.expect(f"keydown {VK['Tab']}" not in seen, "Alt+Tab's Tab reached the window")
    s.expect(low_level_installs(s) == 1, "the hook was installed again while it was in place")

    open(s.path("quit"), "w").close()
    s.wait_session_end()


def scenario_task_manager(s):
    """Task managers known by class under a title of another language, and by their program
    under any title and class, are closed and counted: the tenth close ends the session."""
    s.begin_guarding()
    s.wine("standin_window.exe", ["--log", winpath(s.path("byclass.log")), "--times", "5",
                                  "--frame", "popup", "--window", "Taakbeheer|TaskManagerWindow"],
           tag="byclass")
    s.wait(lambda: s.count("byclass.log", "closed [Taakbeheer]") == 5, "five closes by class")
    s.expect(s.probe_state().get("sd") == "1", "the lock-down ended before ten closes")
    # The same program under the task manager's file name, with nothing else to know it by.
    folder = s.path("system")
    os.makedirs(folder)
    taskmgr = os.path.join(folder, "taskmgr.exe")
    shutil.copy(os.path.join(s.bin, "standin_window.exe"), taskmgr)
    s.wine(taskmgr, ["--log", winpath(s.path("byprogram.log")), "--times", "5", "--frame",
                     "popup", "--window", "Prozesse|NativeHWNDHost"], tag="byprogram", cwd=folder)
    s.wait(lambda: s.count("byprogram.log", "closed [Prozesse]") == 5, "five closes by program")
    s.wait_session_end()
    s.expect(s.has("byprogram.log", "exit"), "the stand-in saw all five closes")
    s.expect(not s.has("pelto4.log", "gone"), "the log-off, not the interview, ended PELTO4")


def scenario_shell_restart(s):
    """A task bar enabled again behind the lock-down's back is locked again at the broadcast of
    a restarted shell; a task bar that appears later (another monitor's) on the next tick."""
    s.begin_session()
    # Untitled, so that the start's closing of other windows passes them by; opened before the
    # interview stand-in, which then has the keyboard as it would on a workstation.
    s.wine("standin_window.exe", ["--log", winpath(s.path("tray.log")),
                                  "--window", "|Shell_TrayWnd"], tag="tray")
    s.wait(lambda: s.has("tray.log", "ready"), "the task bar stand-in")
    s.start_pelto4()
    s.wait(lambda: s.has("pelto4.log", "shown"), "the interview stand-in")
    s.start_lockdown()
    s.wait(lambda: s.count("tray.log", "enable [] 0") == 1, "the task bar to be disabled")

    s.wine("e2e_probe.exe", ["enable", "Shell_TrayWnd"], tag="enable").wait(timeout=60)
    s.wait(lambda: s.has("tray.log", "enable [] 1"), "the task bar enabled again")
    s.wine("e2e_probe.exe", ["broadcast", "TaskbarCreated"], tag="broadcast").wait(timeout=60)
    s.wait(lambda: s.count("tray.log", "enable [] 0") == 2, "the task bar locked again")

    s.wine("standin_window.exe", ["--log", winpath(s.path("second.log")),
                                  "--window", "|Shell_SecondaryTrayWnd"], tag="second")
    s.wait(lambda: s.has("second.log", "enable [] 0"), "the second task bar to be disabled")

    open(s.path("quit"), "w").close()
    s.wait_session_end()


def lock_down_with_policies(s):
    """The policies as POLICIES_BEFORE says, then the interview under a lock-down that has set
    them."""
    s.begin_session()
    s.seed_policies()
    s.start_pelto4()
    s.wait(lambda: s.has("pelto4.log", "shown"), "the interview stand-in")
    s.start_lockdown()
    s.wait_lockdown_guarding()
    s.expect_policies_set()


def scenario_policies(s):
    """During the lock-down the per-user policies are set, with what they were in the journal
    and a run-once entry; after the log-off they are as they were, missing ones missing."""
    lock_down_with_policies(s)
    open(s.path("quit"), "w").close()
    s.wait_session_end()
    s.expect_policies_as_before()


def scenario_policies_killed(s):
    """The lock-down killed with kill -9 leaves the policies set and the journal behind; a new
    start takes the journal over (it keeps the values from before, not the ones set); killed
    once more, the run-once entry's command restores them and ends without ending the session;
    a start of QM_PELTO.exe restores them too, and so does a journal of another version."""
    lock_down_with_policies(s)
    s.kill_lockdown()
    s.expect(all(v == ("REG_DWORD", "0x1") for v in s.policies().values()),
             "the killed lock-down left its policies")

    again = int(time.time() * 1000)
    s.start_lockdown()
    s.wait_lockdown_guarding(since=again)
    s.expect_policies_set()
    s.kill_lockdown()

    # What the next sign-on would run.
    command = s.run_once()[1]
    exe, _, switch = command.rpartition(" ")
    restoring = int(time.time() * 1000)
    restore = s.wine(exe.strip('"'), [switch], tag="restore")
    s.expect(restore.wait(timeout=120) == 0, "the restoring start ends with 0")
    s.expect_policies_as_before()
    s.expect(s.has("pelto4.log", "shown") and not s.has("pelto4.log", "gone") and
             any("pelto4.exe" in cmd.lower() for _, cmd in own_processes()),
             "the restoring start ended the session")
    s.expect(not any(t >= restoring and "sd=1" in e for t, e in s.events("probe.log")),
             "the restoring start showed a lock-down window")

    # Left once more, and QM_PELTO.exe's start (here without its arguments: it refuses to run
    # after the restore) puts them back.
    s.start_lockdown()
    s.expect_policies_set()
    s.kill_lockdown()
    box = s.wine("e2e_probe.exe", ["press-box", "PELTO", winpath(s.path("box.log"))], tag="box")
    pelto = s.wine("QM_PELTO.exe", tag="qm_pelto")
    s.wait(lambda: s.has("box.log", "pressed"), "QM_PELTO.exe's refusal", timeout=60)
    pelto.wait(timeout=120)
    box.wait(timeout=30)
    s.expect_policies_as_before()

    # A journal of another version: what can be read is restored, and the log says so.
    s.reg("add", POLICIES_KEY + "\\System", "/v", "DisableTaskMgr", "/t", "REG_DWORD", "/d", "1",
          "/f")
    s.reg("add", JOURNAL_KEY, "/v", "Version", "/t", "REG_DWORD", "/d", "2", "/f")
    s.reg("add", JOURNAL_KEY, "/v", "DisableTaskMgr", "/t", "REG_SZ", "/d", "dword:0", "/f")
    log_lines = len(s.policy_log())
    restore = s.wine(exe.strip('"'), [switch], tag="restore2")
    s.expect(restore.wait(timeout=120) == 0, "the restoring start ends with 0")
    s.expect_policies_as_before()
    said = s.policy_log()[log_lines:]
    s.expect(any("QM_PELTO_SD /restore: the journal is of version 2, not 1" in line
                 for line in said), f"the log line: {said}")

    # The session ends as every scenario's does, by a lock-down's log-off: a killed lock-down
    # leaves its hook library loaded in the session's processes, and the next test's keys
    # would meet it.
    last = int(time.time() * 1000)
    s.start_lockdown()
    s.wait_lockdown_guarding(since=last)
    s.expect_policies_set()
    open(s.path("quit"), "w").close()
    s.wait_session_end()
    s.expect_policies_as_before()


SCENARIOS = {
    "keys": scenario_keys,
    "windows": scenario_windows,
    "forbidden": scenario_forbidden,
    "interview": scenario_interview,
    "missing_dll": scenario_missing_dll,
    "system_keys": scenario_system_keys,
    "task_manager": scenario_task_manager,
    "shell_restart": scenario_shell_restart,
    "policies": scenario_policies,
    "policies_killed": scenario_policies_killed,
}


if __name__ == "__main__":
    sys.exit(run_scenario(SCENARIOS, lambda args: Scenario(args.bin, args.out, args.scenario)))
