"""Reads every NAME.dxf of a directory with ezdxf and checks it.

For each drawing: the recovering reader and the auditor must report no error
and no fix; its POINT, LINE and CIRCLE entities, in file order, must match the
lines of NAME.expect ("POINT x y", "LINE x1 y1 x2 y2", "CIRCLE cx cy r")
within 1e-8 when that file exists, and each of them must be found in NAME.xml, the model document
of the same figure, when there is one; and ogrinfo, when installed, must list one feature per entity
other than XLINE, which its DXF reader does not take.
Prints "OK NAME" or "FAIL NAME: reason" per drawing.
"""

import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

from ezdxf import recover


def close(a, b):
    return all(abs(x - y) <= 1e-8 for x, y in zip(a, b))


def in_document(path, kind, got):
    """Whether the model document holds the entity's point, segment or circle."""
    root = ElementTree.parse(path).getroot()
    points = {p.get("id"): (float(p.get("x")), float(p.get("y"))) for p in root.iter("point")}
    if kind == "POINT":
        return any(close(got, p) for p in points.values())
    if kind == "LINE":
        for s in root.iter("line_segment"):
            a, b = points.get(s.get("pt1")), points.get(s.get("pt2"))
            if a and b and (close(got, a + b) or close(got, b + a)):
                return True
        return False
    if kind == "CIRCLE":
        for c in root.iter("circle"):
            centre, through = points.get(c.get("center")), points.get(c.get("radius"))
            if not centre or not through:
                continue
            radius = ((through[0] - centre[0]) ** 2 + (through[1] - centre[1]) ** 2) ** 0.5
            if close(got, centre + (radius,)):
                return True
        return False
    return True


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
    listing = os.path.join(directory, name + ".expect")
    if not os.path.exists(listing):
        # Without a listing the model document alone vouches for the entities.
        expected = found
    else:
        with open(listing) as f:
            for line in f:
                parts = line.split()
                if parts:
                    expected.append((parts[0], [float(v) for v in parts[1:]]))
    if [k for k, _ in found] != [k for k, _ in expected]:
        return "entities %s, expected %s" % ([k for k, _ in found], [k for k, _ in expected])
    for (kind, got), (_, want) in zip(found, expected):
        if any(abs(a - b) > 1e-8 for a, b in zip(got, want)):
            return "%s %s, expected %s" % (kind, got, want)
    document = os.path.join(directory, name + ".xml")
    if os.path.exists(document):
        for kind, got in found:
            if not in_document(document, kind, got):
                return "%s %s is not in the model document" % (kind, got)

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
