#!/usr/bin/env python3
"""Lists the tests the GoogleTest programs skipped, with their reasons, from the XML results
they left in one folder. Exit status 77 (ctest's "skipped") when any test was skipped, else 0."""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

SKIPPED = 77


def skipped(folder):
    """(test name, reason) of each skipped test, sorted, once per name."""
    found = {}
    for path in glob.glob(os.path.join(folder, "*.xml")):
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError as error:
            print(f"{path}: unreadable results: {error}", file=sys.stderr)
            continue
        for case in root.iter("testcase"):
            mark = case.find("skipped")
            if mark is None and case.get("result") != "skipped":
                continue
            message = (mark.get("message", "") if mark is not None else "").strip()
            # GoogleTest starts the message with the file and line of the skip.
            lines = message.splitlines()
            if lines and re.fullmatch(r"\S+:\d+", lines[0].strip()):
                lines = lines[1:]
            reason = " ".join(line.strip() for line in lines if line.strip()) or "no reason given"
            found[f"{case.get('classname')}.{case.get('name')}"] = reason
    return sorted(found.items())


def main():
    if len(sys.argv) != 2:
        print("usage: skippedtests.py RESULTS_FOLDER", file=sys.stderr)
        return 2
    folder = sys.argv[1]
    if not glob.glob(os.path.join(folder, "*.xml")):
        print(f"no test results in {folder}")
        return 0
    tests = skipped(folder)
    if not tests:
        print("no test was skipped")
        return 0
    print(f"skipped, not run here ({len(tests)}):")
    for name, reason in tests:
        print(f"  {name}: {reason}")
    return SKIPPED


if __name__ == "__main__":
    sys.exit(main())
