"""Checks the relation elements of "xml" members against the figure they describe.

Arguments: saved lumbra answers (JSON). For each, the "xml" member is parsed and every
incidence, tangency, perpendicular, parallel, midpoint, perpendicular bisector, angle
bisector and point-to-point distance element is tested on the coordinates the same
document gives its points, lines and circles (1e-6). Prints "checked TAG" once per
element tested and "FAIL ..." per relation that does not hold; exits 1 on any failure.
"""

import json
import math
import sys
import xml.etree.ElementTree as ElementTree

TOL = 1e-6
failures = []


def fail(text):
    failures.append(text)
    print("FAIL " + text)


def read(path):
    with open(path) as f:
        text = json.load(f)["xml"]
    # The query history follows the document element; only the document is read.
    return ElementTree.fromstring(text[:text.index("<query_history>")] + "</sg>")


class Figure:
    def __init__(self, root):
        self.points = {p.get("id"): (float(p.get("x")), float(p.get("y"))) for p in root.iter("point")}
        self.lines = {}
        for s in list(root.iter("line_segment")) + list(root.iter("vector")):
            a, b = self.points.get(s.get("pt1")), self.points.get(s.get("pt2"))
            if a and b:
                self.lines[s.get("id")] = ("segment", a, b)
        for line in root.iter("line_infinite"):
            a, b, c = (float(line.get(k)) for k in "abc")
            n = math.hypot(a, b)
            # A point of the line and a second one along it.
            p = (-a * c / n / n, -b * c / n / n)
            self.lines[line.get("id")] = ("line", p, (p[0] - b, p[1] + a))
        self.circles = {}
        for c in root.iter("circle"):
            centre, through = self.points.get(c.get("center")), self.points.get(c.get("radius"))
            if centre and through:
                self.circles[c.get("id")] = (centre, math.dist(centre, through))

    def direction(self, name):
        _, a, b = self.lines[name]
        d = (b[0] - a[0], b[1] - a[1])
        n = math.hypot(*d)
        return (d[0] / n, d[1] / n)

    def distance_to_line(self, p, name):
        _, a, _ = self.lines[name]
        d = self.direction(name)
        return abs((p[0] - a[0]) * d[1] - (p[1] - a[1]) * d[0])

    def on(self, p, name):
        if name in self.lines:
            # An incidence with a segment puts the point on the segment's line (a foot or
            # crossing may fall beyond an end); the layout only prefers it between them.
            return self.distance_to_line(p, name) <= TOL
        if name in self.circles:
            centre, r = self.circles[name]
            return abs(math.dist(p, centre) - r) <= TOL
        return None


def check(path):
    root = read(path)
    f = Figure(root)

    def known(*names):
        return all(n in f.lines for n in names)

    for e in root.iter("incidence"):
        result = f.on(f.points.get(e.get("point")), e.get("curve"))
        if result is not None:
            print("checked incidence")
            if not result:
                fail("%s: %s not on %s" % (path, e.get("point"), e.get("curve")))
    for e in root.iter("tangency"):
        line, circle = e.get("object1"), e.get("object2")
        if line in f.lines and circle in f.circles:
            print("checked tangency")
            centre, r = f.circles[circle]
            if abs(f.distance_to_line(centre, line) - r) > TOL:
                fail("%s: %s not tangent to %s" % (path, line, circle))
    for e in root.iter("perpendicular"):
        if known(e.get("line1"), e.get("line2")):
            print("checked perpendicular")
            d1, d2 = f.direction(e.get("line1")), f.direction(e.get("line2"))
            if abs(d1[0] * d2[0] + d1[1] * d2[1]) > TOL:
                fail("%s: %s not perpendicular to %s" % (path, e.get("line1"), e.get("line2")))
    for e in root.iter("parallel_constraint"):
        children = [c.get("id") for c in e.iter("child")]
        if known(*children):
            print("checked parallel_constraint")
            d1, d2 = f.direction(children[0]), f.direction(children[1])
            if abs(d1[0] * d2[1] - d1[1] * d2[0]) > TOL:
                fail("%s: %s not parallel to %s" % (path, children[0], children[1]))
    for e in root.iter("midpoint_constraint"):
        a, b, m = (f.points[e.get(k)] for k in ("pt1", "pt2", "midpoint"))
        print("checked midpoint_constraint")
        if math.dist(m, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)) > TOL:
            fail("%s: %s not the midpoint" % (path, e.get("midpoint")))
    for e in root.iter("perpendicular_bisector_constraint"):
        a, b, line = f.points[e.get("pt1")], f.points[e.get("pt2")], e.get("bisector")
        print("checked perpendicular_bisector_constraint")
        d = f.direction(line)
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        if f.distance_to_line(m, line) > TOL or abs(d[0] * (b[0] - a[0]) + d[1] * (b[1] - a[1])) > TOL:
            fail("%s: %s not the perpendicular bisector" % (path, line))
    for e in root.iter("angle_bisector_constraint"):
        l1, l2, bis = e.get("line1"), e.get("line2"), e.get("bisector")
        if known(l1, l2, bis):
            print("checked angle_bisector_constraint")
            d1, d2, d = f.direction(l1), f.direction(l2), f.direction(bis)
            c1, c2 = d[0] * d1[0] + d[1] * d1[1], d[0] * d2[0] + d[1] * d2[1]
            if abs(abs(c1) - abs(c2)) > TOL:
                fail("%s: %s does not bisect %s and %s" % (path, bis, l1, l2))
    for e in root.iter("distance_constraint"):
        parents = [p.get("id") for p in e.iter("parent")]
        value = e.find("symscalar").get("as_string")
        try:
            wanted = float(value)
        except ValueError:
            continue
        if all(p in f.points for p in parents):
            print("checked distance_constraint")
            if abs(math.dist(f.points[parents[0]], f.points[parents[1]]) - wanted) > TOL:
                fail("%s: distance %s is not %s" % (path, parents, value))


for answer in sys.argv[1:]:
    check(answer)
sys.exit(1 if failures else 0)
