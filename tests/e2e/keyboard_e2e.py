#!/usr/bin/env python3
"""The clinician at the keyboard alone, and what a screen reader hears on the way, under Wine
against a real kestro-sim: from the desktop stand-in's Tools menu through the sign-on window,
the program and the orderer, the about window and the start up to the hand-off, every step by
xdotool keys and none by the mouse; the names, roles and values of every control as Active
Accessibility gives them to a reader in another process; the main window in a high-contrast
colour scheme.

  keyboard_e2e.py --bin BUILD/bin --sim NATIVE/kestro-sim --out DIR --scenario NAME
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
from cycle import MAIN_TITLE, PATIENTS, USER_NAME, WARNING_CAPTION, Failure  # noqa: E402

SKIP = 77
DESKTOP_TITLE = "Desktop client (stand-in)"
SIGN_ON_TITLE = "KESTRO Sign-on"
ABOUT_TITLE = "About PEL-TO Kestro Interface"
PROPERTIES_TITLE = "Sign-on Properties"
PROGRAM_LABEL = "Choose program type:"
ORDERER_LABEL = "PEL ordered by:"
# Object states of Active Accessibility.
EXPANDED = 0x200
COLLAPSED = 0x400
PROTECTED = 0x20000000
# A high-contrast scheme for the prefix: light text on black, as the system's own schemes.
HIGH_CONTRAST_COLOURS = {
    "Window": "0 0 0", "WindowText": "255 255 255", "ButtonFace": "0 0 0",
    "ButtonText": "255 255 255", "Hilight": "0 255 255", "HilightText": "0 0 0",
    "InfoWindow": "0 0 0", "InfoText": "255 255 0", "GrayText": "0 255 0",
    "ButtonShadow": "128 128 128", "ButtonHilight": "255 255 255", "Background": "0 0 0",
    "Menu": "0 0 0", "MenuText": "255 255 255", "ActiveTitle": "128 0 128",
    "TitleText": "255 255 255", "ButtonDkShadow": "192 192 192", "ButtonLight": "64 64 64",
}


class Reader:
    """e2e_access_probe in the Wine session: what assistive technology reads."""

    def __init__(self, s):
        self.s = s

    def run(self, *args):
        s = self.s
        s.probe_count += 1
        log = f"access{s.probe_count}.log"
        argv = [cycle.winpath(s.path(log)) if a == "LOG" else a for a in args]
        proc = s.wine(os.path.join(s.bin, "e2e_access_probe.exe"), argv, tag="access")
        proc.wait(timeout=180)
        return [t for _, t in s.events(log)]

    def objects(self, title):
        """(class, role, name, value, state, visible, root title) of every window of the program,
        and the
        rows of its lists: {list index: [(lbtext, item name, item state)]}."""
        objects, lists, current = [], [], None
        for line in self.run("read", title, "LOG"):
            m = re.match(r"acc (\S+) id=-?\d+ role=(\S+) name=\[(.*?)\] value=\[(.*?)\] "
                         r"state=([0-9a-f]+) vis=(\d) root=\[(.*)\]$", line)
            if m:
                objects.append((m.group(1), m.group(2), m.group(3), m.group(4),
                                int(m.group(5), 16), m.group(6) == "1", m.group(7)))
                if m.group(1).lower() == "listbox":
                    current = {"name": m.group(3), "lbtext": [], "items": []}
                    lists.append(current)
                continue
            m = re.match(r"lbtextw \d+ \[(.*)\]$", line)
            if m and current is not None:
                current["lbtext"].append(m.group(1))
            m = re.match(r"item \d+ \[(.*)\] state=([0-9a-f]+)$", line)
            if m and current is not None:
                current["items"].append((m.group(1), int(m.group(2), 16)))
        return objects, lists

    def focus(self):
        """(class, role, name, value, state) of the object with the keyboard focus."""
        for line in self.run("focus", "LOG"):
            m = re.match(r"focus (\S+) id=-?\d+ role=(\S+) name=\[(.*?)\] value=\[(.*?)\] "
                         r"state=([0-9a-f]+)", line)
            if m:
                return (m.group(1), m.group(2), m.group(3), m.group(4), int(m.group(5), 16))
        return None

    def keys(self, title):
        """The tab order's texts, the steps back, the mnemonic clashes, the default id."""
        lines = self.run("keys", title, "LOG")
        order = [re.match(r"tab \S+ \[(.*)\]", t).group(1) for t in lines if t.startswith("tab ")]
        back = [t for t in lines if t.startswith("back ")]
        clashes = [t[6:] for t in lines if t.startswith("clash ")]
        default = next((int(t[8:]) for t in lines if t.startswith("default ")), None)
        return order, back, clashes, default


def key(*keys):
    """Keys to whichever window has the focus now, as a clinician types them."""
    for k in keys:
        subprocess.run(["xdotool", "key", "--delay", "60", k], check=True, timeout=30)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True, timeout=60)


def activate(s, title):
    s.wait(lambda: s.xid(title) is not None, f"the window {title} on the display")
    wid = s.xid(title)
    # A busy display can lose the activation before Wine sees it (the desktop keeps the focus):
    # it is asked for again until the window is the active one.
    def active():
        subprocess.run(["xdotool", "windowactivate", "--sync", wid], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True, timeout=30)
        got = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True,
                             timeout=30).stdout.strip()
        return got == str(wid)
    s.wait(active, f"the window {title} to be active", 30)


# The role names a reader gets for an edit: the system's text role reads "editable text" on
# Windows and "text" under Wine.
EDIT_ROLES = ("editable_text", "text")
# A push button, which Wine's system objects give only the generic role of a window.
BUTTON_ROLES = ("push_button", "client")


def expect_focus(s, reader, name, role="combo_box", value=None, what=""):
    """The reader hears the focused control by its name and role (and value)."""
    roles = next((r for r in (EDIT_ROLES, BUTTON_ROLES) if role in r), (role,))
    def heard():
        f = reader.focus()
        return f is not None and f[2] == name and f[1] in roles and \
            (value is None or f[3].startswith(value))
    try:
        s.wait(heard, f"the focus on {name} {what}", 20)
    except Failure:
        raise Failure(f"{what}: the reader hears {reader.focus()}, expected {role} [{name}]")


def expect_keys(s, reader, title, first=None, default=None):
    order, back, clashes, default_id = reader.keys(title)
    s.expect(order, f"{title}: nothing to reach with Tab")
    s.expect(not back, f"{title}: the tab order steps back in reading order: {back} {order}")
    s.expect(not clashes, f"{title}: mnemonics used twice: {clashes}")
    if first is not None:
        s.expect(order[0] == first, f"{title}: the first tab stop is [{order[0]}], not [{first}]")
    if default is not None:
        s.expect(default_id == default, f"{title}: the default button is {default_id}")
    return order


def sign_on_by_keys(s, reader):
    """The sign-on window: read as a screen reader hears it, then the codes typed and Return."""
    s.wait(lambda: s.xid(SIGN_ON_TITLE) is not None, "the sign-on window", 90)
    activate(s, SIGN_ON_TITLE)
    objects, _ = reader.objects(SIGN_ON_TITLE)
    codes = [o for o in objects if o[0].lower() == "edit" and o[5] and o[2].endswith("Code:")]
    s.expect(len(codes) == 2 and all(o[4] & PROTECTED for o in codes),
             f"the code fields are not read as password fields: {codes}")
    s.expect({o[2] for o in codes} == {"Access Code:", "Verify Code:"},
             f"the code fields' names: {codes}")
    expect_keys(s, reader, SIGN_ON_TITLE, default=1)
    figures(reader, SIGN_ON_TITLE)
    expect_focus(s, reader, "Access Code:", role="editable_text", what="as the window opens")
    # The properties from the system menu, and Escape back to the codes.
    key("alt+space", "p")
    s.wait(lambda: s.xid(PROPERTIES_TITLE) is not None, "the properties dialog", 30)
    expect_keys(s, reader, PROPERTIES_TITLE, default=1)
    figures(reader, PROPERTIES_TITLE)
    activate(s, PROPERTIES_TITLE)
    key("Escape")
    s.wait(lambda: s.xid(PROPERTIES_TITLE) is None, "Escape to close the properties", 30)
    activate(s, SIGN_ON_TITLE)
    expect_focus(s, reader, "Access Code:", role="editable_text", what="back from the properties")
    typed(s.codes[0])
    key("alt+v")  # the mnemonic of "Verify Code:"
    expect_focus(s, reader, "Verify Code:", role="editable_text", what="after Alt+V")
    typed(s.codes[1])
    key("Return")
    s.wait(lambda: s.xid(SIGN_ON_TITLE) is None, "the sign-on window to close", 60)


def boxes_seen(s):
    return sum(1 for _, t in s.window_events() if t == "appear #32770/" + WARNING_CAPTION)


def boxes_gone(s):
    return sum(1 for _, t in s.window_events() if t == "vanish #32770/" + WARNING_CAPTION)


def panel_open(reader, name):
    """Whether the combo box named name reads as expanded."""
    objects, _ = reader.objects(MAIN_TITLE)
    combos = [o for o in objects if o[0] == "TKXComboBox" and o[2] == name]
    return bool(combos) and bool(combos[0][4] & EXPANDED)


def scenario_path(s):
    """Every step of the clinician's path by keys alone, up to the hand-off."""
    reader = Reader(s)
    s.install()
    # The code fields turn letters to upper case as they are typed: the codes are made so.
    s.codes = tuple(code.upper() for code in s.codes)
    s.start_sim(settings={"clinician.auto-signon": "0"})
    s.begin_session()
    s.pelto4_script("--finish-after-ms 4000", "--clients 1")
    s.desktop(patient="2", start=False)
    # Tools, PEL-TO Interview: the desktop client starts QM_PELTO.exe.
    activate(s, DESKTOP_TITLE)
    key("alt+t", "p")
    sign_on_by_keys(s, reader)
    s.main_ready(PATIENTS["2"])
    activate(s, MAIN_TITLE)
    order = expect_keys(s, reader, MAIN_TITLE)
    s.expect(order[-2:] == ["&Start new PEL", "E&xit"], f"the main window's tab order: {order}")
    # Back from the sign-on window the focus is where the clinician can see it: the program box.
    expect_focus(s, reader, PROGRAM_LABEL, what="back from the sign-on window")
    figures(reader, MAIN_TITLE)

    # The mnemonics move between the boxes; Tab goes on in reading order.
    key("alt+o")
    expect_focus(s, reader, ORDERER_LABEL, value=USER_NAME, what="after Alt+O")
    key("alt+p")
    expect_focus(s, reader, PROGRAM_LABEL, what="after Alt+P")
    key("Tab")
    expect_focus(s, reader, ORDERER_LABEL, what="after Tab")
    key("shift+Tab")
    expect_focus(s, reader, PROGRAM_LABEL, what="after Shift+Tab")

    # The program's list: Alt+Down and F4 open it, Escape and F4 close it, the arrows choose.
    for opening, closing in (("alt+Down", "Escape"), ("F4", "F4"), ("alt+Down", "alt+Up")):
        key(opening)
        s.wait(lambda: panel_open(reader, PROGRAM_LABEL), f"{opening} to open the list", 20)
        key(closing)
        s.wait(lambda: not panel_open(reader, PROGRAM_LABEL), f"{closing} to close the list", 20)
    key("alt+Down", "Down", "Down", "Return")
    expect_focus(s, reader, PROGRAM_LABEL, value=cycle.PROGRAMS[2], what="after two rows down")
    key("Escape")
    s.wait(lambda: not panel_open(reader, PROGRAM_LABEL), "the list to close", 20)

    # The orderer by typing: the long list pages the persons in and completes the name.
    key("alt+o")
    expect_focus(s, reader, ORDERER_LABEL, what="after Alt+O")
    typed("SMITH,M")
    s.wait(lambda: (reader.focus() or ("",) * 4)[3].startswith("SMITH,M") and
           len(reader.focus()[3]) > len("SMITH,M"), "the orderer to be completed", 30)
    person = reader.focus()[3]
    # Its entry number, from the whole line the native list keeps for its row.
    _, lists = reader.objects(MAIN_TITLE)
    rows = next(l["lbtext"] for l in lists if l["name"] == ORDERER_LABEL)
    orderer = next((r.split("^")[0] for r in rows if r.split("^")[1:2] == [person]), None)
    s.expect(orderer is not None and orderer.isdigit(), f"no row of {person}: {rows}")

    # The about window by the menu's keys, closed by Escape.
    key("alt+h", "a")
    s.wait(lambda: s.xid(ABOUT_TITLE) is not None, "the about window", 30)
    expect_keys(s, reader, ABOUT_TITLE, first="OK", default=1)
    figures(reader, ABOUT_TITLE)
    activate(s, ABOUT_TITLE)
    key("Escape")
    s.wait(lambda: s.xid(ABOUT_TITLE) is None, "Escape to close the about window", 30)
    activate(s, MAIN_TITLE)

    # Before the start the lock-down is not running, so no key was counted as tampering.
    s.expect(not s.seen_window("^TfrmSDMain/"), "the lock-down ran before the start")
    key("alt+s")
    # The two confirmations, each answered with Return: Yes, then OK.
    for n in (1, 2):
        s.wait(lambda: boxes_seen(s) >= n and s.xid(WARNING_CAPTION) is not None,
               f"confirmation {n}", 60)
        activate(s, WARNING_CAPTION)
        key("Return")
        s.wait(lambda: boxes_gone(s) >= n, f"Return to answer confirmation {n}", 30)
    s.wait(lambda: s.has_prefix("pelto4.log", "shown"), "the interview", 90)
    s.wait(lambda: s.seen_window("^TfrmSDMain/Wardlock$"), "the lock-down program")
    seen = s.read_bytes(s.path("input-seen.txt")) or b""
    s.expect(b"PROGRAM^2^`3^" in seen, f"the third program was not handed on: {seen!r}")
    s.expect(f"ORDEREDBY^.09^`{orderer}^".encode() in seen,
             f"the orderer {person} was not handed on: {seen!r}")
    s.wait_session_end()


# Windows that are parts of a control and no control of their own: a combo box's edit (which
# answers as the combo box) and drop button, and the panels that hold controls.
PARTS = ("QMPanel", "TKXDropButton", "TKXComboPanelEdit")
FIELDS = ("edit", "tkxcombobox")


def figures(reader, title):
    """For one window: its controls, those a reader gets a name of (and a value, for fields),
    and those whose role says what they are (the generic "client" of a window the system has
    no object for says nothing)."""
    objects, _ = reader.objects(title)
    controls = [o for o in objects if o[6] == title and o[5] and not o[0].startswith("Tfrm")
                and o[0] not in PARTS and not (o[0].lower() == "edit" and o[1] == "combo_box")]
    named = [o for o in controls if o[2] and (o[0].lower() not in FIELDS or o[1] == "combo_box"
                                               or o[4] & PROTECTED or o[3])]
    roled = [o for o in controls if o[1] not in ("client", "")]
    line = (f"figure [{title}] controls {len(controls)}: named {len(named)}, "
            f"with their own role {len(roled)}")
    print(line)
    with open(reader.s.path("figures.txt"), "a") as f:
        f.write(line + "\n")
    return controls


def scenario_names(s):
    """Every control's role, name and value as a reader in another process gets them; the
    lists' rows by their shown texts, the hidden synonyms and the check boxes included."""
    reader = Reader(s)
    s.install()
    s.start_sim()
    s.begin_session()
    s.pelto4_script("--clients 1")
    s.desktop(patient="1")
    s.main_ready(PATIENTS["1"])
    objects, lists = reader.objects(MAIN_TITLE)
    combos = {o[2]: o for o in objects if o[0] == "TKXComboBox"}
    s.expect(set(combos) == {PROGRAM_LABEL, ORDERER_LABEL}, f"the combo boxes: {combos}")
    s.expect(combos[PROGRAM_LABEL][3] in cycle.PROGRAMS and combos[PROGRAM_LABEL][1] == "combo_box"
             and combos[PROGRAM_LABEL][4] & COLLAPSED, f"the program box: {combos}")
    s.expect(combos[ORDERER_LABEL][3] == USER_NAME, f"the orderer box: {combos}")
    # The edit inside each box answers as the box: the focus there announces one combo box.
    edits = [o for o in objects if o[0].lower() == "edit"]
    s.expect(edits and all(o[1] == "combo_box" and o[2] in combos for o in edits),
             f"the edits read as parts: {edits}")
    for text in ("  Peltora-Multimedia Version", PATIENTS["1"], "Start new PEL", "Exit",
                 "Selected Patient:"):
        s.expect(any(o[2] == text for o in objects), f"nothing reads [{text}]: {objects}")
    by_name = {l["name"]: l for l in lists}
    programs = by_name.get(PROGRAM_LABEL)
    s.expect(programs and [i[0] for i in programs["items"]] == cycle.PROGRAMS,
             f"the program rows: {programs}")
    # The native list keeps the whole line; the reader hears the shown piece of it.
    s.expect([t.split("^", 1)[-1] for t in programs["lbtext"]] == cycle.PROGRAMS,
             f"LB_GETTEXT of the program list: {programs['lbtext']}")
    s.expect(sum(1 for _, st in programs["items"] if st & 0x2) == 1,
             f"one program row is selected: {programs['items']}")
    persons = by_name.get(ORDERER_LABEL)
    s.expect(persons and len(persons["items"]) == len(persons["lbtext"]) > 0 and
             all(row.endswith(item[0]) for row, item in zip(persons["lbtext"], persons["items"])),
             f"the person rows: {persons}")
    figures(reader, MAIN_TITLE)
    s.screenshot("names")
    # Back from the first box the focus goes round to Exit, and Return presses it.
    activate(s, MAIN_TITLE)
    expect_focus(s, reader, PROGRAM_LABEL, what="as the main window opens")
    key("shift+Tab")
    expect_focus(s, reader, "Exit", role="push_button", what="after Shift+Tab from the first box")
    key("Return")
    s.wait_gone("QM_PELTO.exe")


def most_common_colour(shot):
    """The colour most pixels of a picture have, as "r,g,b"."""
    out = subprocess.run(["convert", shot, "-format", "%c", "histogram:info:-"],
                         capture_output=True, text=True, timeout=60).stdout
    best = max((line for line in out.splitlines() if ":" in line),
               key=lambda line: int(line.split(":")[0].strip()), default="")
    m = re.search(r"\(\s*(\d+),\s*(\d+),\s*(\d+)", best)
    return ",".join(m.groups()) if m else None


def scenario_contrast(s):
    """The main window, its open list and the patient's name in a high-contrast colour scheme
    set in the prefix: every surface takes the scheme's colours. Wine reports the high-contrast
    switch itself as off (SPI_GETHIGHCONTRAST), so the surfaces that change their look only in
    high contrast are tested through the contrast port in the list controls' window tests."""
    s.install()
    s.start_sim()
    saved = {name: s.reg_query(r"HKCU\Control Panel\Colors", name)
             for name in HIGH_CONTRAST_COLOURS}
    for name, value in HIGH_CONTRAST_COLOURS.items():
        s.reg_set(r"HKCU\Control Panel\Colors", name, "REG_SZ", value)
    try:
        s.begin_session()
        s.pelto4_script("--clients 1")
        s.desktop(patient="1")
        s.main_ready(PATIENTS["1"])
        activate(s, MAIN_TITLE)
        shot = os.path.join(s.shots, "main-high-contrast.png")
        subprocess.run(["import", "-window", s.xid(MAIN_TITLE), shot], check=True, timeout=60)
        face = most_common_colour(shot)
        s.expect(face == "0,0,0", f"the main window's face is {face}, not the scheme's black")
        key("alt+Down")
        reader = Reader(s)
        s.wait(lambda: panel_open(reader, PROGRAM_LABEL), "the program list to open", 20)
        s.screenshot("main-high-contrast-list-open")
        key("Escape")
        s.wait(lambda: not panel_open(reader, PROGRAM_LABEL), "the list to close", 20)
        # File, Exit by the menu's keys ends the program.
        key("alt+f", "x")
        s.wait_gone("QM_PELTO.exe")
    finally:
        for name, value in saved.items():
            if value is not None:
                s.reg_set(r"HKCU\Control Panel\Colors", name, value[0], value[1])


SCENARIOS = {
    "path": scenario_path,
    "names": scenario_names,
    "contrast": scenario_contrast,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") or not cycle.PREFIX:
        print("needs DISPLAY and WINEPREFIX (./run test sets both)")
        return SKIP
    for exe in ("QM_PELTO.exe", "e2e_access_probe.exe"):
        if not os.path.exists(os.path.join(args.bin, exe)):
            print(f"{exe} is not built in this tree")
            return SKIP
    if not os.path.exists(args.sim):
        print(f"no kestro-sim at {args.sim}: build the native tree")
        return SKIP
    s = cycle.Session(args.bin, args.out, args.scenario, args.sim)
    started = time.monotonic()
    try:
        SCENARIOS[args.scenario](s)
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}")
        s.screenshot("failure")
        for log in sorted(os.listdir(s.out)):
            if log.endswith(".log") and not log.startswith("access"):
                print(f"--- {log}")
                print("\n".join(s.lines(log)[-30:]))
        return 1
    finally:
        s.cleanup()
    print(f"{args.scenario}: passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
