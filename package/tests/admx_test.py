#!/usr/bin/env python3
"""The administrative template against the values the programs read.

  admx_test.py --settings LIST_PROGRAM --admx package/admx

LIST_PROGRAM prints the values from the code's own table (broker/MachineSettings.h), one a
line: policy key, value name, kind, default, minimum, maximum. Every one of them must have
exactly one policy, at the key and under the name the programs read, with its kind, range and
default; no policy may set a value that nothing reads; both files must be well-formed and the
template's references must all be found in the language file.
"""

import argparse
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

NS = "{http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions}"
REF = re.compile(r"^\$\((string|presentation)\.([^)]+)\)$")


class Failures:
    def __init__(self):
        self.lines = []

    def expect(self, condition, text):
        if not condition:
            self.lines.append(text)


def read_settings(program):
    output = subprocess.run([program], capture_output=True, text=True, check=True).stdout
    settings = []
    for line in output.splitlines():
        key, name, kind, default, minimum, maximum = line.split("\t")
        settings.append({"key": key, "name": name, "kind": kind, "default": default,
                         "min": int(minimum), "max": int(maximum)})
    return settings


def values_of(policy):
    """(value name, element or None) for each registry value the policy writes."""
    found = []
    if policy.get("valueName"):
        found.append((policy.get("valueName"), None))
    elements = policy.find(f"{NS}elements")
    if elements is not None:
        for element in elements:
            found.append((element.get("valueName"), element))
    return found


def check(settings, admx_path, adml_path):
    f = Failures()
    admx = ET.parse(admx_path).getroot()
    adml = ET.parse(adml_path).getroot()
    strings = {s.get("id"): (s.text or "") for s in adml.iter(f"{NS}string")}
    presentations = {p.get("id"): p for p in adml.iter(f"{NS}presentation")}

    # Every reference of the template is in the language file.
    for element in admx.iter():
        for attribute in ("displayName", "explainText", "presentation"):
            value = element.get(attribute)
            if value is None:
                continue
            match = REF.match(value)
            f.expect(match is not None, f"{attribute}={value!r} is not a reference")
            if match:
                table = strings if match.group(1) == "string" else presentations
                f.expect(match.group(2) in table, f"{value} is not in the language file")
    categories = {c.get("name") for c in admx.iter(f"{NS}category")}
    for parent in admx.iter(f"{NS}parentCategory"):
        f.expect(parent.get("ref") in categories, f"category {parent.get('ref')} is not defined")

    written = {}
    for policy in admx.iter(f"{NS}policy"):
        f.expect(policy.get("class") == "Machine", f"{policy.get('name')} is not a machine policy")
        for name, element in values_of(policy):
            written.setdefault((policy.get("key"), name), []).append((policy, element))

    read = {(s["key"], s["name"]) for s in settings}
    for (key, name) in written:
        f.expect((key, name) in read, f"a policy sets {key}\\{name}, which no program reads")

    for s in settings:
        where = f"{s['key']}\\{s['name']}"
        found = written.get((s["key"], s["name"]), [])
        f.expect(len(found) == 1, f"{where}: {len(found)} policies set it, not one")
        if len(found) != 1:
            continue
        policy, element = found[0]
        explain = strings.get(REF.match(policy.get("explainText", "$(string.?)")).group(2), "")
        f.expect(s["name"] in explain and s["key"] in explain,
                 f"{where}: the explanation does not name the value and its key")
        if s["default"]:
            f.expect(f"Default: {s['default']}." in explain,
                     f"{where}: the explanation does not give the default {s['default']}")
        presentation = presentations.get(REF.match(policy.get("presentation") or "$(presentation.)")
                                         .group(2)) if policy.get("presentation") else None
        shown = None
        if element is not None:
            f.expect(presentation is not None, f"{where}: no presentation")
            if presentation is not None:
                shown = [p for p in presentation if p.get("refId") == element.get("id")]
                f.expect(len(shown) == 1, f"{where}: the presentation does not show it")
                shown = shown[0] if shown else None

        if s["kind"] == "switch":
            on = policy.find(f"{NS}enabledValue/{NS}string")
            off = policy.find(f"{NS}disabledValue/{NS}string")
            f.expect(element is None and on is not None and on.text == "1" and off is not None
                     and off.text == "0", f"{where}: a switch writes the text 1 or 0")
        elif s["kind"] == "text":
            f.expect(element is not None and element.tag == f"{NS}text",
                     f"{where}: a text value is set by a text element")
            if shown is not None:
                default = shown.find(f"{NS}defaultValue")
                f.expect((default.text if default is not None else "") == s["default"],
                         f"{where}: the box's default is not {s['default']!r}")
        elif s["kind"] == "number":
            if element is not None and element.tag == f"{NS}decimal":
                f.expect(element.get("storeAsText") == "true",
                         f"{where}: the programs read the number as text (storeAsText)")
                f.expect((element.get("minValue"), element.get("maxValue")) ==
                         (str(s["min"]), str(s["max"])),
                         f"{where}: the range is not {s['min']} to {s['max']}")
                f.expect(shown is not None and shown.get("defaultValue") == s["default"],
                         f"{where}: the box's default is not {s['default']}")
            elif element is not None and element.tag == f"{NS}enum":
                values = [i.find(f"{NS}value/{NS}string") for i in element.findall(f"{NS}item")]
                texts = [v.text if v is not None else None for v in values]
                f.expect(texts == [str(n) for n in range(s["min"], s["max"] + 1)],
                         f"{where}: the choices {texts} are not {s['min']} to {s['max']}")
                f.expect(shown is not None and s["default"] in texts and
                         shown.get("defaultItem") == str(texts.index(s["default"])),
                         f"{where}: the list's default is not {s['default']}")
            else:
                f.expect(False, f"{where}: a number is set by a decimal or an enum element")
        else:
            f.expect(False, f"{where}: unknown kind {s['kind']}")
    return f.lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--settings", required=True)
    parser.add_argument("--admx", required=True)
    args = parser.parse_args()
    settings = read_settings(args.settings)
    if not settings:
        print("admx_test: the program listed no settings", file=sys.stderr)
        return 1
    try:
        failures = check(settings, os.path.join(args.admx, "QMPELTO.admx"),
                         os.path.join(args.admx, "en-US", "QMPELTO.adml"))
    except ET.ParseError as error:
        print(f"admx_test: not well-formed: {error}", file=sys.stderr)
        return 1
    for line in failures:
        print(f"admx_test: {line}", file=sys.stderr)
    if not failures:
        print(f"admx_test: every value the programs read has its policy ({len(settings)})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
