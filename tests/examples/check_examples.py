"""Runs every example program end to end and checks each output with the reader a user would open it with.

Usage: check_examples.py LUMBRA SOURCE_DIR WORK_DIR [EXAMPLE ...]

Every examples/*.lmb except the app_*.lmb page examples (they exist for the "app" output, which
this selection does not write) is run with one fixed selection of outputs. The expectations of
each example (number of errors, measurement values, location relations, animation) come from
the tables tests/examples/expect_*.json; an example without an entry gets the generic checks.
Prints one line per failure and exits 1 when there is any.
"""

import concurrent.futures
import glob
import json
import math
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

OPTIONS = ["xml", "svg", "dxf", "lumbra_export_test", "equationformats=string,tex", "seed=7", "maxiterations=30",
           "timeout=300"]
MEMBERS = ["version", "seed", "errors", "equations", "xml", "svg", "dxf", "lmb"]
PYTHON = "/usr/bin/python3"


def run(command, stdin_text=None, timeout=900):
    return subprocess.run(command, input=stdin_text, capture_output=True, text=True, timeout=timeout)


# ---- geometry of the "xml" member ----


class Figure:
    """Points, segments and circles of one "xml" document."""

    def __init__(self, text):
        root = ET.fromstring(text.encode("utf-8"))
        self.points = {}
        self.visible = set()
        self.segments = []
        self.circles = {}
        for element in root.iter():
            if element.tag == "point":
                name = element.get("id")
                self.points[name] = (float(element.get("x")), float(element.get("y")))
                shown = element.find("visible_properties")
                if shown is None or shown.get("visible") != "0":
                    self.visible.add(name)
            elif element.tag in ("line_segment", "vector"):
                self.segments.append((element.get("pt1"), element.get("pt2")))
            elif element.tag == "circle":
                self.circles[element.get("id")] = (element.get("center"), element.get("radius"))

    def circle(self, name):
        centre, through = self.circles[name]
        c = self.points[centre]
        return c, math.dist(c, self.points[through])


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def dot(o, a, b):
    return (a[0] - o[0]) * (b[0] - o[0]) + (a[1] - o[1]) * (b[1] - o[1])


def turns(points):
    n = len(points)
    return [cross(points[i], points[(i + 1) % n], points[(i + 2) % n]) for i in range(n)]


def segments_cross(p, q, r, s):
    return cross(p, q, r) * cross(p, q, s) < 0 and cross(r, s, p) * cross(r, s, q) < 0


def simple(points):
    n = len(points)
    for i in range(n):
        for j in range(i + 2, n):
            if i == 0 and j == n - 1:
                continue
            if segments_cross(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]):
                return False
    return True


def side(figure, p, line):
    a, b = figure.points[line[0]], figure.points[line[1]]
    return cross(a, b, figure.points[p])


def circle_relation(figure, first, second):
    (c1, r1), (c2, r2) = figure.circle(first), figure.circle(second)
    return math.dist(c1, c2), r1, r2


# Each relation takes the figure and the names that follow it in the table.
# "clockwise" is the sense the location engine calls clockwise, measured with y growing
# downwards: in the document's coordinates (y upwards) it is a left turn.
RELATIONS = {
    "clockwise": lambda f, a, b, c: cross(f.points[a], f.points[b], f.points[c]) > 0,
    "counterclockwise": lambda f, a, b, c: cross(f.points[a], f.points[b], f.points[c]) < 0,
    "sameside": lambda f, p, q, line: side(f, p, line) * side(f, q, line) > 0,
    "oppositeside": lambda f, p, q, line: side(f, p, line) * side(f, q, line) < 0,
    "insidetriangle": lambda f, p, a, b, c: all(
        cross(f.points[u], f.points[v], f.points[p]) * cross(f.points[a], f.points[b], f.points[c]) > 0
        for u, v in ((a, b), (b, c), (c, a))),
    # Between A and B: the point projects strictly inside the segment AB.
    "between": lambda f, p, a, b: 0 < dot(f.points[a], f.points[p], f.points[b]) < dot(f.points[a], f.points[b],
                                                                                          f.points[b]),
    "convex": lambda f, *names: simple([f.points[n] for n in names]) and (
        all(t > 0 for t in turns([f.points[n] for n in names])) or
        all(t < 0 for t in turns([f.points[n] for n in names]))),
    "concave": lambda f, *names: simple([f.points[n] for n in names]) and (
        any(t > 0 for t in turns([f.points[n] for n in names])) and
        any(t < 0 for t in turns([f.points[n] for n in names]))),
    "acute": lambda f, a, b, c: dot(f.points[b], f.points[a], f.points[c]) > 0,
    "obtuse": lambda f, a, b, c: dot(f.points[b], f.points[a], f.points[c]) < 0,
    "inside": lambda f, p, c: math.dist(f.points[p], f.circle(c)[0]) < f.circle(c)[1],
    "outside": lambda f, p, c: math.dist(f.points[p], f.circle(c)[0]) > f.circle(c)[1],
    "circleinside": lambda f, c1, c2: (lambda d, r1, r2: d + r1 < r2)(*circle_relation(f, c1, c2)),
    "circleoutside": lambda f, c1, c2: (lambda d, r1, r2: d > r1 + r2)(*circle_relation(f, c1, c2)),
    "circleoverlaps": lambda f, c1, c2: (lambda d, r1, r2: abs(r1 - r2) < d < r1 + r2)(*circle_relation(f, c1, c2)),
}


# ---- the checks of one example ----


class Example:

    def __init__(self, path, expect, lumbra, work):
        self.path = path
        self.name = os.path.basename(path)
        self.expect = expect
        self.lumbra = lumbra
        self.base = os.path.join(work, self.name[:-4])
        self.failures = []

    def fail(self, message):
        self.failures.append("%s: %s" % (self.name, message))

    def lumbra_run(self, program):
        r = run([self.lumbra] + OPTIONS, program)
        if r.returncode != 0:
            self.fail("exit status %d: %s" % (r.returncode, r.stderr.strip()[-400:]))
            return None
        return r.stdout

    def save(self, suffix, text):
        path = self.base + suffix
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def check(self):
        try:
            return self.check_all()
        except (OSError, ValueError, KeyError, subprocess.TimeoutExpired, ET.ParseError) as e:
            self.fail("%s: %s" % (type(e).__name__, e))
            return self.failures

    def check_all(self):
        with open(self.path, encoding="utf-8") as f:
            program = f.read()
        first = self.lumbra_run(program)
        if first is None:
            return self.failures
        again = self.lumbra_run(program)
        if again is not None and again != first:
            self.fail("the same seed gave different output")
        answer_path = self.save(".json", first)
        if run(["jq", "-e", "."], first).returncode != 0:
            self.fail("jq does not accept the output")
        answer = json.loads(first, object_pairs_hook=lambda pairs: pairs)
        if [k for k, _ in answer] != MEMBERS:
            self.fail("members are %s" % [k for k, _ in answer])
            return self.failures
        answer = json.loads(first)
        errors = answer["errors"]
        if len(errors) != self.expect.get("errors", 0):
            self.fail("%d errors: %s" % (len(errors), json.dumps(errors)[:600]))
        figure = self.check_xml(answer["xml"])
        self.check_equations(answer["equations"])
        self.check_svg(answer["svg"], answer_path, figure)
        if figure is not None:
            # Drawing the frames moves the model, and "dxf" and "lmb" are written after
            # "svg": for such an example they show the last frame, not the "xml" figure.
            mutable = self.expect.get("mutable", False)
            self.check_dxf(answer["dxf"], None if mutable else figure)
            # The listing ("lmb") runs again at seeds 1 to 5 in the round-trip test of the listings.
        return self.failures

    def check_xml(self, text):
        path = self.save(".xml", text)
        r = run(["xmllint", "--noout", path])
        if r.returncode != 0:
            self.fail("xmllint on xml: " + r.stderr[:400])
            return None
        figure = Figure(text)
        if not figure.points:
            self.fail("xml has no points")
        for name, (x, y) in figure.points.items():
            if not (math.isfinite(x) and math.isfinite(y)):
                self.fail("point %s at (%r, %r)" % (name, x, y))
        for relation in self.expect.get("location", []):
            word, names = relation[0], relation[1:]
            try:
                holds = RELATIONS[word](figure, *names)
            except KeyError as e:
                self.fail("%s %s: no object %s in xml" % (word, " ".join(names), e))
                continue
            if not holds:
                self.fail("%s %s does not hold" % (word, " ".join(names)))
        return figure

    def check_equations(self, equations):
        import sympy
        by_expression = {}
        for item in equations:
            for member in ("expression", "string", "expressionTex", "valueTex", "valueRealAsTex"):
                if member not in item:
                    self.fail("equation %s has no %s" % (json.dumps(item), member))
            by_expression[item.get("expression")] = item
        for wanted in self.expect.get("measurements", []):
            item = by_expression.get(wanted["expression"])
            if item is None:
                self.fail("no measurement %s" % wanted["expression"])
                continue
            text = item.get("string", "").replace("π", "pi").replace("^", "**")
            try:
                value = sympy.sympify(text).subs(wanted.get("symbols", {}))
                got = complex(sympy.N(value, 30))
            except (sympy.SympifyError, TypeError, ValueError) as e:
                self.fail("measurement %s = %r does not evaluate: %s" % (wanted["expression"], item.get("string"), e))
                continue
            expected = complex(sympy.N(sympy.sympify(wanted["value"]), 30))
            if abs(got - expected) > wanted.get("tol", 1e-9):
                self.fail("measurement %s = %s, expected %s" % (wanted["expression"], item.get("string"),
                                                                   wanted["value"]))

    def check_svg(self, svg, answer_path, figure):
        path = self.save(".svg", svg)
        r = run(["xmllint", "--noout", path])
        if r.returncode != 0:
            self.fail("xmllint on svg: " + r.stderr[:400])
            return
        if self.expect.get("animated", False):
            self.check_frames(svg)
        # The point markers: the drawing of the solved figure (not of the frames) is checked.
        pixels = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "output", "svg_pixels.py")
        r = run([PYTHON, pixels], json.dumps({"answer": answer_path}) + "\n")
        if r.returncode != 0:
            self.fail("svg point markers: " + (r.stdout + r.stderr)[:600])

    def check_frames(self, svg):
        starts = re.findall(r'<g id="frame([0-9]+)">', svg)
        if not starts:
            self.fail("animated drawing has no frame groups")
            return
        n = len(starts)
        if [int(i) for i in starts] != list(range(n)):
            self.fail("frame groups are numbered %s" % starts[:10])
        animations = re.findall(r'<animate attributeName="display" dur="([0-9.]+)s" repeatCount="([^"]*)" '
                                r'values="([^"]*)" fill="(freeze|remove)" />', svg)
        if len(animations) != n:
            self.fail("%d frame groups but %d display animations" % (n, len(animations)))
            return
        for i, (dur, _, values, _) in enumerate(animations):
            if float(dur) <= 0:
                self.fail("frame %d lasts %s s" % (i, dur))
            shown = [j for j, v in enumerate(values.rstrip(";").split(";")) if v == "inline"]
            if not shown or shown[0] != i or any(v not in ("inline", "none") for v in values.rstrip(";").split(";")):
                self.fail("frame %d has the value list %s" % (i, values[:200]))

    def check_dxf(self, dxf, figure):
        path = self.save(".dxf", dxf)
        r = run([PYTHON, "-m", "ezdxf", "audit", path])
        if r.returncode != 0 or "No errors found" not in r.stdout:
            self.fail("ezdxf audit: " + (r.stdout + r.stderr)[-600:])
            return
        r = run([PYTHON, "-c", DXF_ENTITIES, path])
        if r.returncode != 0:
            self.fail("ezdxf cannot read the entities: " + r.stderr[-400:])
            return
        entities = json.loads(r.stdout)
        for p in entities["POINT"] + [e for line in entities["LINE"] for e in line] + [c for c, _ in entities["CIRCLE"]]:
            if not all(math.isfinite(v) for v in p):
                self.fail("dxf coordinates %s" % (p,))
        if figure is None:
            return
        close = lambda p, q: math.dist(p, q) <= 1e-8
        xml_points = [figure.points[n] for n in sorted(figure.visible)]
        for p in entities["POINT"]:
            if not any(close(p, q) for q in figure.points.values()):
                self.fail("dxf POINT %s is no point of the xml" % (p,))
        for q in xml_points:
            if not any(close(p, q) for p in entities["POINT"]):
                self.fail("xml point at %s has no dxf POINT" % (q,))
        ends = [(figure.points[a], figure.points[b]) for a, b in figure.segments
                if a in figure.points and b in figure.points]
        for s, e in entities["LINE"]:
            if not any((close(s, a) and close(e, b)) or (close(s, b) and close(e, a)) for a, b in ends):
                self.fail("dxf LINE %s %s is no segment of the xml" % (s, e))
        circles = []
        for name in figure.circles:
            try:
                circles.append(figure.circle(name))
            except KeyError:
                self.fail("xml circle %s refers to a missing point" % name)
        for c, radius in entities["CIRCLE"]:
            if not any(close(c, d) and abs(radius - r) <= 1e-8 for d, r in circles):
                self.fail("dxf CIRCLE at %s radius %s is no circle of the xml" % (c, radius))


# Read by the system python3, where ezdxf is installed; prints the entities as JSON.
DXF_ENTITIES = """
import json, sys, ezdxf
out = {"POINT": [], "LINE": [], "CIRCLE": []}
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    t = e.dxftype()
    if t == "POINT":
        out[t].append(list(e.dxf.location)[:2])
    elif t == "LINE":
        out[t].append([list(e.dxf.start)[:2], list(e.dxf.end)[:2]])
    elif t == "CIRCLE":
        out[t].append([list(e.dxf.center)[:2], e.dxf.radius])
print(json.dumps(out))
"""


def load_expectations(here):
    expect = {}
    for path in sorted(glob.glob(os.path.join(here, "expect_*.json"))):
        with open(path, encoding="utf-8") as f:
            for name, entry in json.load(f).items():
                if name in expect:
                    raise SystemExit("%s: %s has expectations in two files" % (path, name))
                expect[name] = entry
    return expect


def main(argv):
    lumbra, source, work = argv[1], argv[2], argv[3]
    os.makedirs(work, exist_ok=True)
    expect = load_expectations(os.path.dirname(os.path.abspath(__file__)))
    chosen = set(argv[4:])
    failures = []
    paths = [p for p in sorted(glob.glob(os.path.join(source, "examples", "*.lmb")))
             if not os.path.basename(p).startswith("app_") and (not chosen or os.path.basename(p) in chosen)]
    for name in expect:
        if not os.path.exists(os.path.join(source, "examples", name)):
            failures.append("%s: expectations for a missing example" % name)
    jobs = max(1, min(4, os.cpu_count() or 1))
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = pool.map(lambda p: Example(p, expect.get(os.path.basename(p), {}), lumbra, work).check(), paths)
        for result in results:
            failures.extend(result)
    for failure in failures:
        print(failure)
    print("%d examples, %d failures" % (len(paths), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
