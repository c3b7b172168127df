#!/usr/bin/env python3
"""The installer package under Wine, in the test prefix: each scenario builds its packages from
the tree's programs with make_package.py, installs them with msiexec /qn and removes whatever
it installed again.

  package_test.py --bin BUILD/bin --arch x86|x64 --version a.b.c.d --out DIR --scenario NAME

Wine programs run with files as their output (see tests/e2e/winesession.py).
"""

import argparse
import filecmp
import os
import shutil
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import make_package  # noqa: E402
from lockdown_e2e import Scenario as LockdownSession  # noqa: E402
from winesession import PREFIX, Failure, Logs, winpath  # noqa: E402

SKIP = 77
PROGRAMS = make_package.PROGRAMS
# msiexec's result is the exit status of wine, cut to its low 8 bits: 1603, the installer's
# "fatal error during installation", arrives as 67.
INSTALL_FAILED = 1603 & 0xFF
ARGS_MISSING = ("PEL-TO ERROR: DAXO Tools Menu parameters missing.Please check DAXO Tools Menu "
                "parameters")
BROKER_KEY = "HKLM\\Software\\Kestro\\Broker"
INSTALL_RECORD_KEY = "HKLM\\Software\\Kestro\\QMPELTO"
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
EVENT_SOURCE_KEY = "HKLM\\SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\QM_PELTO"
# The administrative template beside the programs, as the package installs it.
TEMPLATES = [os.path.join(*parts) for parts in make_package.TEMPLATES]
# What a workstation's folder holds beside the programs: the interview program and the files
# of past interviews. No uninstall may touch them.
PATIENT_FILES = {"PELTO4.EXE": b"MZ the interview program\r\n",
                 "KestroInput.txt": b"1\r\n2\r\n3\r\n",
                 "ValErrors.txt": b"refused values\r\n",
                 "errorlist.txt": b"errors\r\n"}


class Package(Logs):
    def __init__(self, args, name):
        self.bin = os.path.abspath(args.bin)
        self.arch = args.arch
        self.version = args.version
        self.name = name
        self.out = os.path.abspath(os.path.join(args.out, name))
        self.other_bin = args.other_bin and os.path.abspath(args.other_bin)
        self.view = "/reg:64" if self.arch == "x64" else "/reg:32"
        self.runs = 0
        self.to_remove = []
        # Every scenario's folders lie under one folder of drive C: of the prefix.
        self.root_win = f"C:\\qm-package-tests\\{self.arch}-{name}"
        self.root = os.path.join(PREFIX, "drive_c", "qm-package-tests", f"{self.arch}-{name}")
        for path in (self.out, self.root):
            unfreeze_all(path)
            shutil.rmtree(path, ignore_errors=True)
        os.makedirs(self.out)
        os.makedirs(self.root)

    # --- building ---------------------------------------------------------------------------
    def build(self, version=None, bindir=None, env=None, out=None, arch=None):
        """Runs make_package.py; returns (exit status, its output, the package path)."""
        version = version or self.version
        arch = arch or self.arch
        out = out or os.path.join(self.out, "packages")
        result = subprocess.run(
            [sys.executable, os.path.join(ROOT, "package", "make_package.py"),
             "--bin", bindir or self.bin, "--arch", arch, "--version", version,
             "--out", out],
            env=env or without_signing(), stdin=subprocess.DEVNULL, capture_output=True,
            text=True, timeout=120)
        msi = os.path.join(out, f"QM_PELTO-{version}-{arch}.msi")
        return result.returncode, result.stdout + result.stderr, msi

    def built(self, **kw):
        status, output, msi = self.build(**kw)
        self.expect(status == 0 and os.path.isfile(msi), f"make_package failed: {output}")
        return msi, output

    def old_programs(self, version):
        """Copies of the programs whose version resources say version: the build before."""
        folder = os.path.join(self.out, "old-" + version)
        os.makedirs(folder)
        for name in PROGRAMS:
            with open(os.path.join(self.bin, name), "rb") as f:
                data = bytearray(f.read())
            set_fixed_version(data, version)
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        return folder

    # --- the installer ----------------------------------------------------------------------
    def msiexec(self, *args):
        self.runs += 1
        log = self.path(f"msiexec-{self.runs}.log")
        with open(self.path(f"msiexec-{self.runs}.out"), "wb") as out:
            started = time.monotonic()
            status = subprocess.run(["wine", "msiexec", *args, "/qn", "/l*v", winpath(log)],
                                    stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                    timeout=240).returncode
        print(f"msiexec {' '.join(args)}: {status} in {time.monotonic() - started:.1f} s")
        return status

    def install(self, msi, *properties, status=0):
        code = product_code_of(msi)
        if code not in self.to_remove:
            self.to_remove.append(code)
        got = self.msiexec("/i", winpath(msi), *properties)
        self.expect(got == status, f"installing {os.path.basename(msi)} {properties}: "
                                   f"status {got}, expected {status}")

    def uninstall(self, msi):
        got = self.msiexec("/x", winpath(msi))
        self.expect(got == 0, f"removing {os.path.basename(msi)}: status {got}")

    def registered(self, msi):
        code = product_code_of(msi)
        return any(self.reg_query(f"{UNINSTALL_KEY}\\{code}", None, view) is not None
                   for view in ("/reg:32", "/reg:64"))

    def cleanup(self):
        for code in self.to_remove:
            self.msiexec("/x", code)
        unfreeze_all(self.root)

    # --- the registry -----------------------------------------------------------------------
    def reg(self, *args):
        with open(self.path("reg.out"), "wb") as out:
            status = subprocess.run(["wine", "reg", *args], stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=subprocess.DEVNULL,
                                    timeout=120).returncode
        with open(self.path("reg.out"), errors="replace") as f:
            return status, f.read()

    def reg_query(self, key, name, view=None):
        """(type, data) of a value (name None: the key itself, as ("key", "")), or None."""
        args = ["query", key] + (["/v", name] if name else []) + [view or self.view]
        status, output = self.reg(*args)
        if status != 0:
            return None
        if name is None:
            return ("key", "")
        for line in output.splitlines():
            parts = line.split(None, 2)
            if len(parts) >= 2 and parts[0] == name:
                return parts[1], parts[2] if len(parts) > 2 else ""
        return None

    def reg_set(self, key, name, value):
        """Writes a text value, or deletes it when value is None."""
        if value is None:
            self.reg("delete", key, "/v", name, "/f", self.view)
        else:
            self.reg("add", key, "/v", name, "/t", "REG_SZ", "/d", value, "/f", self.view)

    # --- folders ----------------------------------------------------------------------------
    def folder(self, *parts):
        """(Windows path, Unix path) of a folder of this scenario (not created)."""
        return ("\\".join([self.root_win, *parts]), os.path.join(self.root, *parts))

    def expect_programs(self, folder, bindir=None, only=True):
        """The folder holds the three programs, byte for byte the ones of bindir."""
        bindir = bindir or self.bin
        for name in PROGRAMS:
            path = os.path.join(folder, name)
            self.expect(os.path.isfile(path), f"{name} was not installed in {folder}")
            self.expect(filecmp.cmp(path, os.path.join(bindir, name), shallow=False),
                        f"the installed {name} differs from {bindir}")
        for name in TEMPLATES:
            path = os.path.join(folder, "admx", name)
            self.expect(os.path.isfile(path) and filecmp.cmp(
                path, os.path.join(make_package.ADMX_DIR, name), shallow=False),
                f"the template admx/{name} was not installed as it stands in the source")
        if only:
            self.expect(sorted(os.listdir(folder)) == sorted(PROGRAMS + ("admx",)),
                        f"the folder holds {sorted(os.listdir(folder))}")

    def file_versions(self, folder):
        """The file version of each installed program, as the system reads it."""
        found = {}
        for name in PROGRAMS:
            log = self.path(f"version-{name}-{self.runs}.log")
            if os.path.exists(log):
                os.remove(log)
            with open(self.path("probe.out"), "wb") as out:
                subprocess.run(["wine", os.path.join(self.bin, "e2e_probe.exe"), "version",
                                winpath(os.path.join(folder, name)), winpath(log)],
                               stdin=subprocess.DEVNULL, stdout=out, stderr=out, timeout=120)
            lines = [text for _, text in self.events(os.path.basename(log))]
            found[name] = lines[-1].split()[-1] if lines else None
        return found

    def freeze(self, path):
        """Makes a folder that nobody can write into, root included; False where the file
        system cannot."""
        os.makedirs(path, exist_ok=True)
        if os.geteuid() != 0:
            os.chmod(path, 0o555)
            return True
        # chattr (e2fsprogs): the immutable flag holds for root too, where the file system has it.
        if shutil.which("chattr") is None or subprocess.run(
                ["chattr", "+i", path], capture_output=True).returncode != 0:
            return False
        return True


def unfreeze_all(path):
    if os.path.isdir(path):
        if shutil.which("chattr"):
            subprocess.run(["chattr", "-R", "-i", path], capture_output=True)
        for folder, dirs, _ in os.walk(path):
            for d in dirs:
                os.chmod(os.path.join(folder, d), 0o755)


def without_signing():
    env = dict(os.environ)
    for name in ("QM_SIGN_PKCS12", "QM_SIGN_PASSWORD_FILE", "QM_SIGN_TIMESTAMP_URL"):
        env.pop(name, None)
    return env


def product_code_of(msi):
    output = subprocess.run(["msiinfo", "export", msi, "Property"], capture_output=True,
                            text=True, check=True).stdout
    for line in output.splitlines():
        if line.startswith("ProductCode\t"):
            return line.split("\t")[1]
    raise Failure(f"{msi} has no product code")


def set_fixed_version(data, version):
    """Writes version into the fixed part of the version resource (file and product)."""
    key = "VS_VERSION_INFO".encode("utf-16-le")
    at = data.find(key)
    signature = data.find(struct.pack("<I", 0xFEEF04BD), at, at + 96)
    if at < 0 or signature < 0:
        raise Failure("no version resource to change")
    a, b, c, d = (int(x) for x in version.split("."))
    struct.pack_into("<IIII", data, signature + 8, a << 16 | b, c << 16 | d, a << 16 | b,
                     c << 16 | d)


def write_files(folder, files):
    for name, content in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content)


def same_files(folder, files):
    for name, content in files.items():
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            return False
        with open(path, "rb") as f:
            if f.read() != content:
                return False
    return True


# --- the scenarios -----------------------------------------------------------------------------

def scenario_install(p):
    """A silent install into a folder that does not exist yet: the three files, byte for byte
    the build's, with the package's version; the installed interface program refuses four
    arguments and the installed lock-down program finds its hook library beside it. The same
    package again changes nothing; removing it leaves the patient's files alone."""
    msi, output = p.built()
    p.expect("unsigned" in output, f"an unsigned build says so: {output}")
    target_win, target = p.folder("new", "PELTO")
    p.install(msi, f"INSTALLDIR={target_win}")
    p.expect_programs(target)
    versions = p.file_versions(target)
    p.expect(all(v == p.version for v in versions.values()), f"versions {versions}")

    p.install(msi, f"INSTALLDIR={target_win}")
    p.expect_programs(target)
    p.expect(p.registered(msi), "the product is registered")
    # The event source names the installed program's message table (the system key is not
    # split by bitness).
    message_file = p.reg_query(EVENT_SOURCE_KEY, "EventMessageFile", "/reg:64")
    p.expect(message_file is not None and message_file[0] == "REG_EXPAND_SZ" and
             message_file[1].lower() == f"{target_win}\\QM_PELTO.exe".lower(),
             f"the event source's message file: {message_file}")
    p.expect(p.reg_query(EVENT_SOURCE_KEY, "TypesSupported", "/reg:64") == ("REG_DWORD", "0x7"),
             "the event source's types")
    for name in TEMPLATES:
        p.expect(os.path.isfile(os.path.join(os.path.dirname(msi), "admx", name)),
                 f"admx/{name} is not beside the package")

    run_installed(p, target)

    write_files(target, PATIENT_FILES)
    p.uninstall(msi)
    p.expect(sorted(os.listdir(target)) == sorted(PATIENT_FILES),
             f"after removal the folder holds {sorted(os.listdir(target))}")
    p.expect(same_files(target, PATIENT_FILES), "a patient's file was changed")
    p.expect(not p.registered(msi), "the product is still registered")
    p.expect(p.reg_query(INSTALL_RECORD_KEY, "InstallDir", "/reg:32") is None,
             "the record of the folder outlived the removal")
    p.expect(p.reg_query(EVENT_SOURCE_KEY, None, "/reg:64") is None,
             "the event source outlived the removal")


def run_installed(p, target):
    session = LockdownSession(p.bin, p.out, "session")
    try:
        session.begin_session()
        box = session.path("box.log")
        session.wine("e2e_probe.exe", ["press-box", "PELTO", winpath(box)], tag="box")
        qm = session.wine(os.path.join(target, "QM_PELTO.exe"), ["s=127.0.0.1", "p=1", "d=1", "u=1"],
                          cwd=target, tag="qm_pelto")
        session.wait(lambda: session.has("box.log", "pressed"), "the refusal's message box", 60)
        session.expect(session.has("box.log", f"box {ARGS_MISSING}"),
                       f"the refusal: {session.lines('box.log')}")
        session.wait(lambda: qm.poll() is not None, "the installed QM_PELTO.exe to end", 60)

        session.start_pelto4()
        session.wait(lambda: session.has("pelto4.log", "shown"), "the interview stand-in")
        session.start_lockdown(cwd=target, exe=os.path.join(target, "QM_PELTO_SD.exe"))
        session.wait_lockdown_guarding()
        # The record is there only while a process holds the hook library.
        session.expect(session.key_count() == 0, f"the hook record: {session.probe_state()}")
        open(session.path("quit"), "w").close()
        session.wait(lambda: session.has("pelto4.log", "gone"), "the interview windows to go")
        session.wait_session_end()
    finally:
        session.cleanup()


def scenario_upgrade(p):
    """A package of a higher version replaces a lower one in its folder, without being told
    the folder again, and leaves exactly its own files; the lower one then refuses to go over
    it. Programs of another version than the package's are not packaged; the 64-bit package
    replaces the 32-bit one of the same version."""
    # Programs that carry another version than the package would be a stale tree: refused.
    status, output, _ = p.build(version="9.9.9.9")
    p.expect(status != 0 and "QM_PELTO.exe carries version" in output,
             f"a package of programs of another version: {status} {output}")
    old_version = "0.9.0.0"
    old_bin = p.old_programs(old_version)
    old_msi, _ = p.built(version=old_version, bindir=old_bin)
    new_msi, _ = p.built()
    target_win, target = p.folder("PELTO")
    p.install(old_msi, f"INSTALLDIR={target_win}")
    p.expect_programs(target, bindir=old_bin)
    versions = p.file_versions(target)
    p.expect(set(versions.values()) == {old_version}, f"old versions {versions}")

    p.install(new_msi)
    p.expect_programs(target)
    versions = p.file_versions(target)
    p.expect(set(versions.values()) == {p.version}, f"new versions {versions}")
    p.expect(not p.registered(old_msi), "the old product is still registered")
    p.expect(p.registered(new_msi), "the new product is not registered")

    p.install(old_msi, status=INSTALL_FAILED)
    p.expect_programs(target)
    p.uninstall(new_msi)
    p.expect(not os.path.exists(target) or not os.listdir(target), "files left after removal")

    if p.other_bin:
        # The 32-bit package of the same version, then this one: one copy in the folder.
        other_msi, _ = p.built(bindir=p.other_bin, arch="x86")
        p.install(other_msi, f"INSTALLDIR={target_win}")
        p.expect_programs(target, bindir=p.other_bin)
        p.install(new_msi)
        p.expect_programs(target)
        p.expect(not p.registered(other_msi), "the 32-bit product is still registered")
        p.uninstall(new_msi)


def scenario_settings(p):
    """KESTRO_SERVER and KESTRO_PORT become the broker's text values in the programs' registry
    view and stay there after removal; without them nothing is written; a port that is not a
    number stops the install before anything is written."""
    saved = {name: p.reg_query(BROKER_KEY, name) for name in ("Server", "ListenerPort")}
    try:
        for name in saved:
            p.reg_set(BROKER_KEY, name, None)
        msi, _ = p.built()
        target_win, target = p.folder("PELTO")

        p.install(msi, f"INSTALLDIR={target_win}")
        for name in saved:
            p.expect(p.reg_query(BROKER_KEY, name) is None, f"{name} written without a property")
        p.uninstall(msi)

        p.install(msi, f"INSTALLDIR={target_win}", "KESTRO_PORT=92x0",
                  "KESTRO_SERVER=kestro.invalid", status=INSTALL_FAILED)
        p.expect(not os.path.exists(target) or not os.listdir(target), "files of a refused install")
        p.expect(not p.registered(msi), "a refused install is registered")
        for name in saved:
            p.expect(p.reg_query(BROKER_KEY, name) is None, f"{name} written by a refused install")

        p.install(msi, f"INSTALLDIR={target_win}", "KESTRO_SERVER=127.0.0.1", "KESTRO_PORT=9300")
        expected = {"Server": ("REG_SZ", "127.0.0.1"), "ListenerPort": ("REG_SZ", "9300")}
        for name, value in expected.items():
            got = p.reg_query(BROKER_KEY, name)
            p.expect(got == value, f"{name}: {got}, expected {value}")
        p.uninstall(msi)
        for name, value in expected.items():
            p.expect(p.reg_query(BROKER_KEY, name) == value, f"{name} went with the removal")
    finally:
        for name, value in saved.items():
            p.reg_set(BROKER_KEY, name, value[1] if value else None)


def scenario_bad_folder(p):
    """A folder that cannot be written: the installer's fatal error, and nothing of the
    package anywhere afterwards."""
    msi, _ = p.built()
    locked_win, locked = p.folder("locked")
    if not p.freeze(locked):
        print("this file system cannot make a folder that root cannot write into")
        return SKIP
    for target_win, target in ((locked_win + "\\PELTO", os.path.join(locked, "PELTO")),
                               (locked_win, locked)):
        p.install(msi, f"INSTALLDIR={target_win}", "KESTRO_SERVER=kestro.invalid",
                  status=INSTALL_FAILED)
        p.expect(not os.path.exists(target) or not os.listdir(target), f"files in {target}")
        p.expect(not p.registered(msi), "a failed install is registered")
        p.expect(p.reg_query(INSTALL_RECORD_KEY, "InstallDir", "/reg:32") is None,
                 "a failed install recorded its folder")
        p.expect(p.reg_query(BROKER_KEY, "Server") != ("REG_SZ", "kestro.invalid"),
                 "a failed install wrote the server")
    return 0


def scenario_signing(p):
    """With a throw-away certificate the three programs and the package are signed and each
    signature verifies, and no longer once a byte has changed; the installed programs are the
    signed ones. A missing certificate, a wrong password or half a configuration stops with a
    message naming the file, and leaves no package."""
    keys = os.path.join(p.out, "keys")
    os.makedirs(keys)
    cert, key = os.path.join(keys, "cert.pem"), os.path.join(keys, "key.pem")
    pkcs12, password = os.path.join(keys, "signing.p12"), os.path.join(keys, "password.txt")
    with open(password, "w") as f:
        f.write("throw-away password\n")
    for args in (["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                  "/CN=PEL-TO test signing", "-keyout", key, "-out", cert],
                 ["pkcs12", "-export", "-inkey", key, "-in", cert, "-out", pkcs12,
                  "-passout", f"file:{password}"]):
        subprocess.run(["openssl", *args], check=True, capture_output=True)

    def env(**values):
        e = without_signing()
        e.update(values)
        return e

    wrong = os.path.join(keys, "wrong.txt")
    with open(wrong, "w") as f:
        f.write("not the password\n")
    missing = os.path.join(keys, "missing.p12")
    refusals = [
        ("missing certificate", env(QM_SIGN_PKCS12=missing, QM_SIGN_PASSWORD_FILE=password),
         missing),
        ("wrong password", env(QM_SIGN_PKCS12=pkcs12, QM_SIGN_PASSWORD_FILE=wrong), pkcs12),
        ("missing password file", env(QM_SIGN_PKCS12=pkcs12,
                                      QM_SIGN_PASSWORD_FILE=os.path.join(keys, "none.txt")),
         os.path.join(keys, "none.txt")),
        ("no password file named", env(QM_SIGN_PKCS12=pkcs12), pkcs12),
    ]
    for what, environment, named in refusals:
        out = os.path.join(p.out, "refused")
        status, output, msi = p.build(env=environment, out=out)
        p.expect(status != 0, f"{what}: make_package went on")
        p.expect(named in output, f"{what}: the message does not name {named}: {output}")
        left = os.listdir(out) if os.path.isdir(out) else []
        p.expect(not left, f"{what}: it left {left}")

    msi, output = p.built(env=env(QM_SIGN_PKCS12=pkcs12, QM_SIGN_PASSWORD_FILE=password))
    p.expect("(signed)" in output, f"the signed build says so: {output}")
    target_win, target = p.folder("PELTO")
    p.install(msi, f"INSTALLDIR={target_win}")
    for path in [os.path.join(target, name) for name in PROGRAMS] + [msi]:
        name = os.path.basename(path)
        p.expect(verify(path, cert), f"the signature of {name} does not verify")
        changed = os.path.join(p.out, "changed-" + name)
        with open(path, "rb") as f:
            data = bytearray(f.read())
        # A byte of the program's code or of the package's tables, well inside the file.
        data[len(data) // 3] ^= 0x01
        with open(changed, "wb") as f:
            f.write(data)
        p.expect(not verify(changed, cert), f"{name} verifies after a byte changed")
    for name in PROGRAMS:
        p.expect(not filecmp.cmp(os.path.join(target, name), os.path.join(p.bin, name),
                                 shallow=False), f"the installed {name} is not the signed one")
    p.uninstall(msi)


def verify(path, cert):
    return subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", path],
                          stdin=subprocess.DEVNULL, capture_output=True).returncode == 0


SCENARIOS = {
    "install": scenario_install,
    "upgrade": scenario_upgrade,
    "settings": scenario_settings,
    "bad_folder": scenario_bad_folder,
    "signing": scenario_signing,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--arch", required=True, choices=("x86", "x64"))
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    parser.add_argument("--other-bin", help="the 32-bit tree's bin, for the 64-bit package")
    args = parser.parse_args()
    if not PREFIX:
        print("needs WINEPREFIX (./run test sets it)")
        return SKIP
    if args.scenario == "install" and not os.environ.get("DISPLAY"):
        print("needs DISPLAY to run the installed programs (./run test sets it)")
        return SKIP
    package = Package(args, args.scenario)
    started = time.monotonic()
    try:
        status = SCENARIOS[args.scenario](package) or 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        for log in sorted(os.listdir(package.out)):
            if log.endswith(".log") and log.startswith("msiexec"):
                print(f"--- {log} (end)")
                print("\n".join(package.lines(log)[-15:]))
        return 1
    finally:
        package.cleanup()
    print(f"{args.scenario}: {'skipped' if status else 'passed'} in "
          f"{time.monotonic() - started:.1f} s")
    return status


if __name__ == "__main__":
    sys.exit(main())
