"""Runs the layout test with the Wine prefix at one DPI: sets the prefix's LogPixels, runs the
test, and puts the setting back as it was (or removes it when there was none), whatever the
test did. The figures the test prints ("layout <dpi> ...") go to <out>/figures-<dpi>.txt.

    dpi_layout.py --exe layout_tests.exe --dpi 144 --out build/win32/layout
"""

import argparse
import os
import subprocess
import sys

KEY = r"HKCU\Control Panel\Desktop"
VALUE = "LogPixels"


def reg(*args):
    return subprocess.run(["wine", "reg", *args], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=120)


def current_dpi():
    """The value the prefix holds now, or None."""
    out = reg("query", KEY, "/v", VALUE)
    if out.returncode != 0:
        return None
    for line in out.stdout.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[0] == VALUE:
            return int(parts[2], 0)
    return None


def set_dpi(dpi):
    if dpi is None:
        reg("delete", KEY, "/v", VALUE, "/f")
    else:
        reg("add", KEY, "/v", VALUE, "/t", "REG_DWORD", "/d", str(dpi), "/f")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--dpi", type=int, required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    before = current_dpi()
    try:
        set_dpi(args.dpi)
        if current_dpi() != args.dpi:
            print(f"the prefix did not take LogPixels {args.dpi}", file=sys.stderr)
            return 1
        run = subprocess.run(["wine", args.exe, "--gtest_color=no"], stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=240)
    finally:
        set_dpi(before)
    sys.stdout.write(run.stdout)
    sys.stderr.write(run.stderr)
    figures = [line for line in run.stdout.splitlines() if line.startswith("layout ")]
    with open(os.path.join(args.out, f"figures-{args.dpi}.txt"), "w") as f:
        f.write("\n".join(figures) + "\n")
    # Every window must have been read at the DPI asked for.
    if not figures or any(not line.startswith(f"layout {args.dpi} ") for line in figures):
        print(f"the test did not run at {args.dpi} DPI", file=sys.stderr)
        return 1
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())
