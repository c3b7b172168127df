#!/usr/bin/env python3
"""Builds the Windows Installer package of one Windows build tree.

  make_package.py --bin BUILD/bin --arch x86|x64 --version a.b.c.d --out DIR

writes DIR/QM_PELTO-<version>-<arch>.msi and, beside it, the debug files of the packaged
programs (QM_PELTO-<version>-<arch>-debug/) and the administrative template (admx/, also
installed in the admx folder of the installation). The programs must be of the architecture and carry
the version given: a package never mixes a stale tree with a new version.

Signing: with QM_SIGN_PKCS12 (a PKCS#12 certificate file) and QM_SIGN_PASSWORD_FILE (a file
holding its password) set, the three programs and then the package are signed (SHA-256), with
an RFC 3161 time-stamp from QM_SIGN_TIMESTAMP_URL when that is set. Everything is signed in a
staging folder and the package appears only when all four signatures are made: a failure
leaves no package at all, never a partly signed one.
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "QM_PELTO.wxs")
PROGRAMS = ("QM_PELTO.exe", "QM_PELTO_SD.exe", "QM_PELTO_KH.dll")
# The administrative template: its folder in the package and in the output, beside the package.
ADMX_DIR = os.path.join(HERE, "admx")
TEMPLATES = (("QMPELTO.admx",), ("en-US", "QMPELTO.adml"))
MACHINES = {"x86": 0x014C, "x64": 0x8664}
# The product codes of all versions derive from this name space, so a package is the same
# product wherever and whenever it is built.
PRODUCT_NAMESPACE = uuid.UUID("2F6C8E14-3A57-4B90-8D21-6E0F4A9C7B35")
SIGNED_NAME = "PEL-TO Kestro Interface"
# Component attribute: never removed by an uninstall.
PERMANENT = 16
# Custom action type: set a property, at once where it stands in the sequence.
SET_PROPERTY = 51
# Upgrade attribute: the version given as the highest one to replace is replaced too.
VERSION_MAX_INCLUSIVE = 0x200
UPGRADE_COLUMNS = ("UpgradeCode", "VersionMin", "VersionMax", "Language", "Attributes", "Remove",
                   "ActionProperty")


class PackageError(Exception):
    pass


def run(args, what, cwd=None):
    result = subprocess.run(args, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                            text=True)
    if result.returncode != 0:
        detail = (result.stderr or result.stdout).strip()
        raise PackageError(f"{what} failed: {detail}")
    return result.stdout


# --- what goes in ------------------------------------------------------------------------------

def pe_machine(data):
    if data[:2] != b"MZ" or len(data) < 0x40:
        return None
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    if data[offset:offset + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<H", data, offset + 4)[0]


def file_version(data):
    """The file version of the version resource ("a.b.c.d"), or None."""
    key = "VS_VERSION_INFO".encode("utf-16-le")
    at = data.find(key)
    if at < 0:
        return None
    signature = data.find(struct.pack("<I", 0xFEEF04BD), at, at + 96)
    if signature < 0:
        return None
    ms, ls = struct.unpack_from("<II", data, signature + 8)
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"


def check_programs(bindir, arch, version):
    for name in PROGRAMS:
        path = os.path.join(bindir, name)
        if not os.path.isfile(path):
            raise PackageError(f"{path} is missing: build the tree first")
        with open(path, "rb") as f:
            data = f.read()
        if pe_machine(data) != MACHINES[arch]:
            raise PackageError(f"{path} is not a {arch} program")
        found = file_version(data)
        if found != version:
            raise PackageError(f"{path} carries version {found}, the package is {version}: "
                               "rebuild the tree")


def product_code(arch, version):
    # The installer compares the first three fields only: versions that differ in the fourth
    # alone are one product.
    significant = ".".join(version.split(".")[:3])
    return str(uuid.uuid5(PRODUCT_NAMESPACE, f"QM_PELTO {arch} {significant}")).upper()


# --- signing ---------------------------------------------------------------------------------

class Signer:
    """The certificate of QM_SIGN_PKCS12 with the password of QM_SIGN_PASSWORD_FILE; None
    from configured() when neither is set."""

    def __init__(self, pkcs12, password_file, timestamp_url):
        self.pkcs12 = pkcs12
        self.password_file = password_file
        self.timestamp_url = timestamp_url

    @staticmethod
    def configured(env):
        pkcs12 = env.get("QM_SIGN_PKCS12", "")
        password_file = env.get("QM_SIGN_PASSWORD_FILE", "")
        if not pkcs12 and not password_file:
            return None
        if not pkcs12:
            raise PackageError("QM_SIGN_PASSWORD_FILE is set but QM_SIGN_PKCS12 is not: "
                               "name the certificate file too")
        if not password_file:
            raise PackageError(f"QM_SIGN_PKCS12 names {pkcs12} but QM_SIGN_PASSWORD_FILE is "
                               "not set: name the file that holds its password")
        signer = Signer(pkcs12, password_file, env.get("QM_SIGN_TIMESTAMP_URL", ""))
        signer.check()
        return signer

    def check(self):
        """Opens the certificate before anything is signed."""
        for path, what in ((self.pkcs12, "certificate file"),
                           (self.password_file, "password file")):
            if not os.path.isfile(path):
                raise PackageError(f"the {what} {path} does not exist")
            if not os.access(path, os.R_OK):
                raise PackageError(f"the {what} {path} cannot be read")
        opened = False
        # Certificates exported by older tools use ciphers that OpenSSL 3 keeps in its
        # legacy provider.
        for extra in ([], ["-legacy"]):
            result = subprocess.run(["openssl", "pkcs12", "-in", self.pkcs12, "-noout",
                                     "-passin", f"file:{self.password_file}", *extra],
                                    stdin=subprocess.DEVNULL, capture_output=True)
            if result.returncode == 0:
                opened = True
                break
        if not opened:
            raise PackageError(f"the certificate file {self.pkcs12} cannot be opened with the "
                               f"password in {self.password_file} (wrong password, or not a "
                               "PKCS#12 file)")

    def sign(self, source, target):
        args = ["osslsigncode", "sign", "-pkcs12", self.pkcs12, "-readpass", self.password_file,
                "-h", "sha256", "-n", SIGNED_NAME]
        if self.timestamp_url:
            args += ["-ts", self.timestamp_url]
        run(args + ["-in", source, "-out", target], f"signing {os.path.basename(target)}")


# --- the package -----------------------------------------------------------------------------

def export_table(msi, table):
    """The rows of one table as lists of fields (the three header lines left out)."""
    text = run(["msiinfo", "export", msi, table], f"reading the {table} table")
    return [line.split("\t") for line in text.splitlines()[3:] if line]


def sql_text(value):
    return "'" + value.replace("'", "''") + "'"


def complete_tables(msi, staging):
    """Sets what the WiX dialect of wixl cannot say; see QM_PELTO.wxs."""
    queries = []
    attributes = {row[0]: int(row[3]) for row in export_table(msi, "Component")}
    for component, condition in (("BrokerServer", "KESTRO_SERVER"), ("BrokerPort", "KESTRO_PORT")):
        queries.append(f"UPDATE `Component` SET `Condition`={sql_text(condition)}, "
                       f"`Attributes`={attributes[component] | PERMANENT} "
                       f"WHERE `Component`={sql_text(component)}")
    # The event source's message file is an expandable text, as the event log expects ("#%"
    # marks one in the Registry table); the WiX dialect writes a plain one.
    queries.append("UPDATE `Registry` SET `Value`='#%[#QM_PELTO.exe]' "
                   "WHERE `Name`='EventMessageFile'")
    queries.append(f"UPDATE `CustomAction` SET `Type`={SET_PROPERTY} "
                   "WHERE `Action`='UseSavedInstallDir'")
    # A workstation has one copy of the programs: the package of the other architecture and
    # the same version is replaced as an older one would be, never installed beside this one
    # into the same folder. (The same package again is the same product and replaces nothing.)
    for row in export_table(msi, "Upgrade"):
        fields = dict(zip(UPGRADE_COLUMNS, row + [""] * len(UPGRADE_COLUMNS)))
        if fields["ActionProperty"] != "WIX_UPGRADE_DETECTED":
            continue
        fields["Attributes"] = str(int(fields["Attributes"]) | VERSION_MAX_INCLUSIVE)
        given = [c for c in UPGRADE_COLUMNS if fields[c]]
        values = [fields[c] if c == "Attributes" else sql_text(fields[c]) for c in given]
        queries.append("DELETE FROM `Upgrade` WHERE `ActionProperty`='WIX_UPGRADE_DETECTED'")
        queries.append(f"INSERT INTO `Upgrade` ({', '.join(f'`{c}`' for c in given)}) "
                       f"VALUES ({', '.join(values)})")
    properties = {row[0]: row[1] for row in export_table(msi, "Property")}
    secure = [p for p in properties.get("SecureCustomProperties", "").split(";") if p]
    secure += [p for p in ("INSTALLDIR", "KESTRO_SERVER", "KESTRO_PORT") if p not in secure]
    queries.append(f"UPDATE `Property` SET `Value`={sql_text(';'.join(secure))} "
                   "WHERE `Property`='SecureCustomProperties'")
    # With its version in the table the installer treats each program as a versioned file.
    for name in PROGRAMS:
        with open(os.path.join(staging, name), "rb") as f:
            version = file_version(f.read())
        queries.append(f"UPDATE `File` SET `Version`={sql_text(version)}, `Language`='1033' "
                       f"WHERE `File`={sql_text(name)}")
    args = ["msibuild", msi]
    for query in queries:
        args += ["-q", query]
    run(args, "completing the package tables")


def build(bindir, arch, version, outdir, env):
    if arch not in MACHINES:
        raise PackageError(f"unknown architecture {arch} (x86 or x64)")
    if not re.fullmatch(r"\d+\.\d+\.\d+\.\d+", version):
        raise PackageError(f"the version {version} is not of the form a.b.c.d")
    stem = f"QM_PELTO-{version}-{arch}"
    target = os.path.join(outdir, stem + ".msi")
    debug_target = os.path.join(outdir, stem + "-debug")
    # A package left from an earlier run must not pass for the result of this one.
    if os.path.exists(target):
        os.remove(target)
    shutil.rmtree(debug_target, ignore_errors=True)

    check_programs(bindir, arch, version)
    signer = Signer.configured(env)
    for tool in ("wixl", "msibuild", "msiinfo") + (("osslsigncode", "openssl") if signer else ()):
        if shutil.which(tool) is None:
            raise PackageError(f"the command {tool} is missing (./run setup installs it)")

    os.makedirs(outdir, exist_ok=True)

    staging = tempfile.mkdtemp(prefix=f".{stem}-", dir=outdir)
    try:
        for name in PROGRAMS:
            source = os.path.join(bindir, name)
            if signer:
                signer.sign(source, os.path.join(staging, name))
            else:
                shutil.copy2(source, staging)
        for parts in TEMPLATES:
            shutil.copy2(os.path.join(ADMX_DIR, *parts), staging)
        msi = os.path.join(staging, stem + ".msi")
        # wixl finds the files named in the source in its working folder.
        run(["wixl", "-a", arch, "-D", f"Arch={arch}", "-D", f"Version={version}",
             "-D", f"ProductCode={product_code(arch, version)}", "-o", msi, SOURCE],
            "wixl", cwd=staging)
        complete_tables(msi, staging)
        if signer:
            signed = os.path.join(staging, stem + ".signed.msi")
            signer.sign(msi, signed)
            msi = signed
        debug_dir = os.path.join(bindir, ".debug")
        if os.path.isdir(debug_dir):
            staged_debug = os.path.join(staging, "debug")
            os.makedirs(staged_debug)
            for name in PROGRAMS:
                path = os.path.join(debug_dir, name + ".debug")
                if os.path.isfile(path):
                    shutil.copy2(path, staged_debug)
            os.replace(staged_debug, debug_target)
        admx_target = os.path.join(outdir, "admx")
        for parts in TEMPLATES:
            os.makedirs(os.path.join(admx_target, *parts[:-1]), exist_ok=True)
            shutil.copy2(os.path.join(ADMX_DIR, *parts), os.path.join(admx_target, *parts))
        os.replace(msi, target)
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    return target, signer is not None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the tree's bin folder")
    parser.add_argument("--arch", required=True, choices=sorted(MACHINES))
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        target, signed = build(os.path.abspath(args.bin), args.arch, args.version,
                               os.path.abspath(args.out), os.environ)
    except PackageError as error:
        print(f"make_package: {error}", file=sys.stderr)
        return 1
    if signed:
        print(f"{target} (signed)")
    else:
        print(f"{target} (unsigned: set QM_SIGN_PKCS12 and QM_SIGN_PASSWORD_FILE to sign)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
