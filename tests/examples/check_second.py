#!/usr/bin/env python3
"""Runs the transformation, locus, mechanics, macro and settings examples end to end.

Each runs once with the fixed selection; the result must parse with the members in order, carry
the expected number of diagnostics and the expected measurements (expect_second.json), give
well-formed xml and svg that rsvg-convert draws, a dxf that ezdxf audits cleanly, an "lmb" listing
that re-runs to the same points, frame groups in the svg of animated examples, and the same bytes
from a second run with the same seed.
Usage: check_second.py LUMBRA SOURCE_DIR WORK_DIR
"""
import json, math, os, subprocess, sys, xml.etree.ElementTree as ET

OPTIONS = ["xml", "svg", "dxf", "lumbra_export_test", "equationformats=string,tex", "seed=7",
           "maxiterations=30", "timeout=20"]
MEMBERS = ["version", "seed", "errors", "equations", "xml", "svg", "dxf", "lmb"]


def points(xml_text):
    return {p.get("id"): (float(p.get("x")), float(p.get("y")))
            for p in ET.fromstring(xml_text.encode()).iter("point")}


def check(lumbra, path, expect, work, fail):
    program = open(path, encoding="utf-8").read()
    run = lambda text: subprocess.run([lumbra] + OPTIONS, input=text.encode(), capture_output=True, timeout=900)
    first = run(program)
    if first.returncode != 0:
        return fail("exit status %d: %s" % (first.returncode, first.stderr.decode()[-400:]))
    if run(program).stdout != first.stdout:
        fail("a second run with the same seed gives other bytes")
    answer = json.loads(first.stdout)
    if list(answer) != MEMBERS:
        fail("members %s" % list(answer))
    if len(answer["errors"]) != expect.get("errors", 0):
        fail("errors: %s" % json.dumps(answer["errors"])[:600])
    base = os.path.join(work, os.path.basename(path))
    for suffix in ("xml", "svg", "dxf"):
        with open(base + "." + suffix, "w", encoding="utf-8") as f:
            f.write(answer[suffix])
    for suffix in ("xml", "svg"):
        if subprocess.run(["xmllint", "--noout", base + "." + suffix]).returncode != 0:
            fail("xmllint refuses the %s" % suffix)
    if subprocess.run(["rsvg-convert", "-o", base + ".png", base + ".svg"]).returncode != 0:
        fail("rsvg-convert refuses the svg")
    audit = subprocess.run(["/usr/bin/python3", "-m", "ezdxf", "audit", base + ".dxf"], capture_output=True, text=True)
    if audit.returncode != 0 or "No errors found" not in audit.stdout:
        fail("ezdxf audit: " + audit.stdout[-400:])
    figure = points(answer["xml"])
    for name, (x, y) in figure.items():
        if not (math.isfinite(x) and math.isfinite(y)):
            fail("point %s is not finite" % name)
    values = {e["expression"]: e["string"] for e in answer["equations"]}
    for m in expect.get("measurements", []):
        import sympy
        got = values.get(m["expression"])
        if got is None:
            fail("no measurement %s" % m["expression"])
            continue
        try:
            value = complex(sympy.sympify(got.replace("π", "pi")).evalf(30))
        except (sympy.SympifyError, TypeError, ValueError):
            fail("measurement %s reads %s" % (m["expression"], got))
            continue
        if abs(value - float(sympy.sympify(m["value"]).evalf(30))) > m.get("tol", 1e-9):
            fail("measurement %s is %s, not %s" % (m["expression"], got, m["value"]))
    if expect.get("animated", False):
        svg = ET.fromstring(answer["svg"].encode())
        frames = [g for g in svg.iter("{http://www.w3.org/2000/svg}g") if (g.get("id") or "").startswith("frame")]
        animations = [a for a in svg.iter() if a.tag.endswith("animate") and a.get("dur") and a.get("values")]
        if len(frames) < 2 or len(animations) < len(frames):
            fail("svg has %d frame groups and %d timed value lists" % (len(frames), len(animations)))
    again = run(answer["lmb"])
    if again.returncode != 0:
        return fail("lmb re-run exits %d: %s" % (again.returncode, again.stderr.decode()[-400:]))
    second = json.loads(again.stdout)
    if second["errors"]:
        fail("lmb re-run gives errors: " + json.dumps(second["errors"])[:600])
    moved = points(second["xml"])
    for name, p in sorted(figure.items()):
        if name not in moved or math.dist(p, moved[name]) > 1e-6:
            fail("lmb re-run moves %s from %s to %s" % (name, p, moved.get(name)))


def main(lumbra, source, work):
    os.makedirs(work, exist_ok=True)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "expect_second.json"), encoding="utf-8") as f:
        expectations = json.load(f)
    failures = []
    for name, expect in sorted(expectations.items()):
        fail = lambda message, name=name: failures.append("%s: %s" % (name, message))
        check(lumbra, os.path.join(source, "examples", name), expect, work, fail)
    print("\n".join(failures + ["%d examples, %d failures" % (len(expectations), len(failures))]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
