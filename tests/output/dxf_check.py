"""Reads every NAME.dxf of a directory with ezdxf and checks it.

For each drawing: the recovering reader and the auditor must report no error
and no fix; its POINT, LINE and CIRCLE entities, in file order, must match the
lines of NAME.expect ("POINT x y", "LINE x1 y1 x2 y2", "CIRCLE cx cy r")
within 1e-8; and ogrinfo, when installed, must list one feature per entity
other than XLINE, which its DXF reader does not take.
Prints "OK NAME" or "FAIL NAME: reason" per drawing.
"""

import os
import re
import shutil
import subprocess
import sys

from ezdxf import recover


def values(entity):
    kind = entity.dxftype()
    d = entity.dxf
    if kind == "POINT":
        return [d.location.x, d.location.y]
    if kind == "LINE":
        return [d.start.x, d.start.y, d.end.x, d.end.y]
    if kind == "CIRCLE":
        return [d.center.x, d.center.y, d.radius]
    return None


def check(directory, name):
    path = os.path.join(directory, name + ".dxf")
    doc, auditor = recover.readfile(path)
    problems = [str(e.message) for e in auditor.errors] + [str(f.message) for f in auditor.fixes]
    again = doc.audit()
    problems += [str(e.message) for e in again.errors] + [str(f.message) for f in again.fixes]
    if problems:
        return "audit: " + "; ".join(problems)

    entities = list(doc.modelspace())
    found = [(e.dxftype(), values(e)) for e in entities if values(e) is not None]
    expected = []
    with open(os.path.join(directory, name + ".expect")) as f:
        for line in f:
            parts = line.split()
            if parts:
                expected.append((parts[0], [float(v) for v in parts[1:]]))
    if [k for k, _ in found] != [k for k, _ in expected]:
        return "entities %s, expected %s" % ([k for k, _ in found], [k for k, _ in expected])
    for (kind, got), (_, want) in zip(found, expected):
        if any(abs(a - b) > 1e-8 for a, b in zip(got, want)):
            return "%s %s, expected %s" % (kind, got, want)

    if shutil.which("ogrinfo"):
        out = subprocess.run(["ogrinfo", "-al", "-so", path], capture_output=True, text=True).stdout
        counts = [int(c) for c in re.findall(r"Feature Count: (\d+)", out)]
        drawable = [e for e in entities if e.dxftype() != "XLINE"]
        if sum(counts) != len(drawable):
            return "ogrinfo lists %s features for %d entities" % (counts, len(drawable))
    return None


def main():
    directory = sys.argv[1]
    names = sorted(f[:-4] for f in os.listdir(directory) if f.endswith(".dxf"))
    for name in names:
        try:
            problem = check(directory, name)
        except Exception as error:  # a reader failure is a finding, not a crash of the check
            problem = "reader: %r" % (error,)
        print(("FAIL %s: %s" % (name, problem)) if problem else ("OK " + name))


main()
