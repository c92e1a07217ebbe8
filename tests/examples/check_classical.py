"""Classical figures and programs the solver once got wrong in silence.

Usage: check_classical.py LUMBRA SOURCE_DIR {classical|reproducers}

A run either meets what its program asked or says, against the program's own line and command
text, what it could not meet. Each examples/classical_*.lmb runs at seeds 1, 2 and 3; its
invariant is computed independently with sympy from the points the program fixed or the figure
chose freely, and its "errors" member must be empty exactly where the invariant holds. The
reproducers run at seeds 1 to 5, each with the figure it must give or the diagnostic it may give
instead. Prints one line per failure and exits 1 when there is any.

The test suite judges these runs through check_determined.py, which shares them with its own.
"""

import concurrent.futures
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

import sympy as sp

ENGINE_NAME = re.compile(r"\bOB\d+\b")


def run(lumbra, program, seed):
    # A budget the run reaches gives a refusal in place of the figure: the sanitizer build on a busy
    # machine takes up to half a minute on the held-constraint figures, and several times that when
    # the machine is loaded; a budget far above that keeps the result independent of the load.
    seed, *options = seed if isinstance(seed, tuple) else (seed,)
    done = subprocess.run([lumbra, f"seed={seed}", "xml", "timeout=300", *options], input=program, capture_output=True,
                          text=True, timeout=900)
    if done.returncode != 0:
        return {"failed": f"exit status {done.returncode}: {done.stderr.strip()[-600:]}"}
    return json.loads(done.stdout)


class Figure:
    """Points, circles, lines and variables of one "xml" document, as exact rationals."""

    def __init__(self, text):
        self.points, self.circles, self.lines, self.variables = {}, {}, {}, {}
        for e in ET.fromstring(text.encode("utf-8")).iter():
            if e.tag == "point":
                self.points[e.get("id")] = sp.Point(sp.Rational(e.get("x")), sp.Rational(e.get("y")))
            elif e.tag == "circle":
                self.circles[e.get("id")] = (e.get("center"), e.get("radius"))
            elif e.tag == "line_infinite":
                self.lines[e.get("id")] = tuple(sp.Rational(e.get(k)) for k in "abc")
            elif e.tag == "variable":
                self.variables[e.get("name")] = (float(e.get("value")), e.get("locked") == "1")

    def __getitem__(self, name):
        return self.points[name]

    def circle(self, name):
        centre, through = self.circles[name]
        return self.points[centre], self.points[centre].distance(self.points[through])

    def line(self, name):
        a, b, c = self.lines[name]
        return a, b, c

    def size(self):
        xs = [p.x for p in self.points.values()] or [0]
        ys = [p.y for p in self.points.values()] or [0]
        return max(1, max(xs) - min(xs), max(ys) - min(ys))


def near(got, want, scale, tolerance=1e-7):
    return abs(float(sp.N(got - want, 30))) <= tolerance * float(scale)


def same_point(f, name, want):
    p = f[name]
    return near(p.x, want.x, f.size()) and near(p.y, want.y, f.size())


def one_of(f, name, candidates):
    return any(same_point(f, name, c) for c in candidates)


def line_point_distance(f, line, point):
    a, b, c = f.line(line)
    p = f[point]
    return abs(a * p.x + b * p.y + c) / sp.sqrt(a * a + b * b)


def circles_meet(c1, r1, c2, r2):
    return [sp.Point(x, y) for x, y in sp.solve(
        [(sp.Symbol("x") - c1.x)**2 + (sp.Symbol("y") - c1.y)**2 - r1**2,
         (sp.Symbol("x") - c2.x)**2 + (sp.Symbol("y") - c2.y)**2 - r2**2], [sp.Symbol("x"), sp.Symbol("y")])]


def foot(p, a, b):
    return sp.Line(a, b).projection(p)


def excentres(a, b, c):
    la, lb, lc = b.distance(c), c.distance(a), a.distance(b)
    return [(-la * a + lb * b + lc * c) / (-la + lb + lc), (la * a - lb * b + lc * c) / (la - lb + lc),
            (la * a + lb * b - lc * c) / (la + lb - lc)]


# ---- the invariant of each classical example: true when the figure is right ----


def euler(f):
    t = sp.Triangle(f["A"], f["B"], f["C"])
    return (same_point(f, "O", t.circumcenter) and same_point(f, "G", t.centroid) and
            same_point(f, "H", t.orthocenter) and sp.Point.is_collinear(t.circumcenter, t.centroid, t.orthocenter))


def nine_point(f):
    t = sp.Triangle(f["A"], f["B"], f["C"])
    centre, radius = f.circle("n")
    want = (t.circumcenter + t.orthocenter) / 2
    return same_point(f, "N", want) and near(radius, t.circumradius / 2, f.size())


def square(f):
    a, b = sp.Point(1, 1), sp.Point(4, 2)
    turns = [sp.Point(-(b - a).y, (b - a).x), sp.Point((b - a).y, -(b - a).x)]
    return any(same_point(f, "C", b + t) and same_point(f, "D", a + t) for t in turns)


def varignon(f):
    a, b, c, d = (f[n] for n in "ABCD")
    p, q, r, s = (a + b) / 2, (b + c) / 2, (c + d) / 2, (d + a) / 2
    return all(same_point(f, n, w) for n, w in zip("PQRS", (p, q, r, s))) and near(
        (p + r - q - s).distance(sp.Point(0, 0)), 0, f.size())


def bisector_theorem(f):
    a, b, c = f["A"], f["B"], f["C"]
    ab, ac = a.distance(b), a.distance(c)
    return same_point(f, "D", (ac * b + ab * c) / (ab + ac))


def tangent_from_point(f):
    o, p = sp.Point(0, 0), sp.Point(5, 1)
    touch = [sp.Line(l).projection(o) for l in sp.Circle(o, 2).tangent_lines(p)]
    return one_of(f, "T", touch) and near(f["T"].distance(p), sp.sqrt(p.distance(o)**2 - 4), f.size())


def soddy_inner(f):
    x, y, r = sp.symbols("x y r", positive=True)
    k = sp.Point(x, y)
    solutions = sp.solve([k.distance(sp.Point(0, 0)) ** 2 - (1 + r)**2, k.distance(sp.Point(3, 0)) ** 2 - (2 + r)**2,
                          k.distance(sp.Point(0, 4)) ** 2 - (3 + r)**2], [x, y, r], dict=True)
    centre, radius = f.circle("s")
    return any(same_point(f, "K", sp.Point(s[x], s[y])) and near(radius, s[r], f.size()) for s in solutions)


def fourbar(f):
    b = sp.Point(sp.Rational(3, 4), sp.Rational(3, 4) * sp.sqrt(3))
    return same_point(f, "B", b) and one_of(f, "C", circles_meet(b, 4, sp.Point(4, 0), 3))


def ptolemy(f):
    centre, radius = f.circle("w")
    a, b, c, d = (f[n] for n in "ABCD")
    on = all(near(p.distance(centre), radius, f.size()) for p in (a, b, c, d))
    return on and near(a.distance(c) * b.distance(d), a.distance(b) * c.distance(d) + b.distance(c) * d.distance(a),
                       f.size()**2)


def simson(f):
    a, b, c, p = f["A"], f["B"], f["C"], f["P"]
    centre, radius = f.circle("u")
    feet = [foot(p, b, c), foot(p, c, a), foot(p, a, b)]
    return (same_point(f, "O", sp.Triangle(a, b, c).circumcenter) and near(p.distance(centre), radius, f.size()) and
            all(same_point(f, n, w) for n, w in zip("XYZ", feet)))


def rhombus(f):
    d = sp.Point(sp.Rational(3, 2), sp.Rational(3, 2) * sp.sqrt(3))
    return same_point(f, "D", d) and same_point(f, "C", sp.Point(3, 0) + d)


def hexagon(f):
    names = [f"P{i}" for i in range(1, 7)]
    on = all(near(f[n].distance(sp.Point(0, 0)), 2, f.size()) for n in names)
    step = lambda p, s: sp.Point(p.x / 2 - s * p.y * sp.sqrt(3) / 2, s * p.x * sp.sqrt(3) / 2 + p.y / 2)
    return on and any(all(same_point(f, names[i + 1], step(f[names[i]], s)) for i in range(5)) for s in (1, -1))


def equilateral(f):
    return one_of(f, "C", [sp.Point(1, sp.sqrt(3)), sp.Point(1, -sp.sqrt(3))])


def right_triangle(f):
    return same_point(f, "B", sp.Point(4, 0)) and one_of(f, "C", [sp.Point(0, 3), sp.Point(0, -3)]) and near(
        f["B"].distance(f["C"]), 5, f.size())


def chord_power(f):
    o, p = sp.Point(0, 0), sp.Point(1, sp.Rational(1, 2))
    power = 9 - p.distance(o)**2
    on = all(near(f[n].distance(o), 3, f.size()) for n in "ABCD")
    cross = lambda u, v: (v - u).x * (p - u).y - (v - u).y * (p - u).x
    through = near(cross(f["A"], f["B"]), 0, f.size()**2) and near(cross(f["C"], f["D"]), 0, f.size()**2)
    return on and through and near(f["A"].distance(p) * f["B"].distance(p), power, f.size()**2) and near(
        f["C"].distance(p) * f["D"].distance(p), power, f.size()**2)


def midpoint_locus(f):
    p = f["P"]
    return near(p.distance(sp.Point(0, 0)), 2, f.size()) and same_point(f, "M", (p + sp.Point(4, 0)) / 2) and near(
        f["M"].distance(sp.Point(2, 0)), 1, f.size())


def envelope_astroid(f):
    t = sp.Rational(7, 10)
    p, q = sp.Point(4 * sp.cos(t), 0), sp.Point(0, 4 * sp.sin(t))
    return (same_point(f, "P", p) and same_point(f, "Q", q) and near(line_point_distance(f, "g", "P"), 0, f.size()) and
            near(line_point_distance(f, "g", "Q"), 0, f.size()))


def thales(f):
    a, b, p = f["A"], f["B"], f["P"]
    centre, radius = f.circle("k")
    return (same_point(f, "O", (a + b) / 2) and near(p.distance(centre), radius, f.size()) and
            near((a - p).dot(b - p), 0, f.size()**2))


def triangle_centre(point, centre_of):
    return lambda f: same_point(f, point, centre_of(sp.Triangle(f["A"], f["B"], f["C"])))


def incircle(f):
    t = sp.Triangle(f["A"], f["B"], f["C"])
    return same_point(f, "I", t.incenter) and near(f.circle("i")[1], abs(t.inradius), f.size())


def excircle(f):
    a, b, c = f["A"], f["B"], f["C"]
    centre, radius = f.circle("e")
    sides = [sp.Line(a, b), sp.Line(b, c), sp.Line(c, a)]
    return one_of(f, "E", excentres(a, b, c)) and all(near(s.distance(centre), radius, f.size()) for s in sides)


CLASSICAL = {
    "circumcentre": triangle_centre("U", lambda t: t.circumcenter),
    "incentre": incircle,
    "excentre": excircle,
    "centroid": triangle_centre("G", lambda t: t.centroid),
    "orthocentre": triangle_centre("H", lambda t: t.orthocenter),
    "euler_line": euler,
    "nine_point": nine_point,
    "thales": thales,
    "square": square,
    "varignon": varignon,
    "bisector_theorem": bisector_theorem,
    "tangent_from_point": tangent_from_point,
    "fourbar": fourbar,
    "ptolemy": ptolemy,
    "simson": simson,
    "equilateral": equilateral,
    "right_triangle": right_triangle,
    "chord_power": chord_power,
    "midpoint_locus": midpoint_locus,
    "envelope_astroid": envelope_astroid,
    "soddy_inner": soddy_inner,
}

# ---- the reproducers ----

GREEK = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda", "mu", "nu",
         "xi", "omicron", "rho", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega"]
LETTERS = "αβγδεζηθικλμνξορστυφχψω"


def variable_program(name):
    return f"value {name} 0.5\npoint A\ncoordinates A {name} 0\nmeasure {name}\n"


def variable_set(letter):
    return lambda f: same_point(f, "A", sp.Point(sp.Rational(1, 2), 0)) and f.variables.get(letter) == (0.5, True)


def curve_tangent(f):
    p = f["P"]
    a, b, c = f.line("t")
    return near(p.y, p.x**2 / 4, f.size()) and near(line_point_distance(f, "t", "P"), 0, f.size()) and near(
        a + b * p.x / 2, 0, 1)


CURVE_SLOPE = 'function f "x^2/4" -4 4\nline t\npoint P\ncurvetangent f t P\n'


def curve_tangent_slope(f):
    a, b, c = f.line("t")
    return same_point(f, "P", sp.Point(2, 1)) and near(-a / b, 1, 1) and curve_tangent(f)


def parametric_tangent(f):
    """The curve (cos u, sin 2u): T on it, s through T along (-sin u, 2 cos 2u)."""
    p = f["T"]
    a, b, c = f.line("s")
    if abs(p.x) < sp.Rational(1, 1000):
        return False
    u = sp.atan2(p.y / (2 * p.x), p.x)
    return (near(sp.cos(u), p.x, 1) and near(sp.sin(2 * u), p.y, 1) and near(line_point_distance(f, "s", "T"), 0, 1) and
            near((-sp.sin(u) * a + 2 * sp.cos(2 * u) * b) / sp.sqrt(a * a + b * b), 0, 1, 1e-6))


def parametric_tangent_level(f):
    """s level: T at a highest or lowest point of the curve, (±1/√2, ±1)."""
    p = f["T"]
    a, b, c = f.line("s")
    return parametric_tangent(f) and near(a, 0, 1) and near(abs(p.y), 1, 1) and near(abs(p.x), 1 / sp.sqrt(2), 1)


RING = "\n".join(["point O", "coordinates O 0 0", "circle c O", "radius c 1"] +
                 [f"circle k{i} K{i}\nradius k{i} 1" for i in range(1, 7)] + ["coordinates K1 2 0"] +
                 [f"tangent k{i} c" for i in range(1, 7)] + [f"tangent k{i} k{i % 6 + 1}" for i in range(1, 7)]) + "\n"


def ring(f):
    centres = [f[f"K{i}"] for i in range(1, 7)]
    radii = [f.circle(f"k{i}")[1] for i in range(1, 7)]
    return (same_point(f, "K1", sp.Point(2, 0)) and all(near(r, 1, f.size()) for r in radii) and
            all(near(k.distance(sp.Point(0, 0)), 2, f.size()) for k in centres) and
            all(near(centres[i].distance(centres[(i + 1) % 6]), 2, f.size()) for i in range(6)))


# The ring open: each circle placed from the centre circle and the one before, whichever side of
# them it started on.
CHAIN = "".join(line + "\n" for line in RING.splitlines() if line not in ("tangent k1 c", "tangent k6 k1"))


def chain(f):
    centres = [f[f"K{i}"] for i in range(1, 7)]
    return (same_point(f, "K1", sp.Point(2, 0)) and all(near(f.circle(f"k{i}")[1], 1, f.size()) for i in range(1, 7))
            and all(near(k.distance(sp.Point(0, 0)), 2, f.size()) for k in centres) and
            all(near(centres[i].distance(centres[i + 1]), 2, f.size()) for i in range(5)))


# A unit circle touching the unit circle about O and another about (2, 0): two places, neither
# on a circle it touches.
TWO_TOUCHING = ("point O\ncoordinates O 0 0\ncircle c O\nradius c 1\ncircle k1 K1\nradius k1 1\ncoordinates K1 2 0\n"
                "circle k2 K2\nradius k2 1\ntangent k2 c\ntangent k2 k1\n")


def two_touching(f):
    return one_of(f, "K2", [sp.Point(1, sp.sqrt(3)), sp.Point(1, -sp.sqrt(3))]) and near(f.circle("k2")[1], 1, f.size())


def cyclic_equal_sides(n):
    names = [f"P{i}" for i in range(1, n + 1)]
    program = ("point O\ncoordinates O 0 0\ncyclicpolygon w O " + " ".join(names) + "\nradius w 1\n" + "".join(
        f"congruent {names[i]}{names[i + 1]} {names[i + 1]}{names[(i + 2) % n]}\n" for i in range(n - 1)))

    # The regular polygon: every side of its length and the corners all apart, so that the ring
    # goes round once, neither folded back onto itself nor round twice as a star.
    def regular(f):
        side = 2 * sp.sin(sp.pi / n)
        lengths = [f[names[i]].distance(f[names[(i + 1) % n]]) for i in range(n)]
        return all(near(f[p].distance(sp.Point(0, 0)), 1, f.size()) for p in names) and all(
            near(l, side, f.size(), 1e-9) for l in lengths) and all(
                f[p].distance(f[q]) > side / 2 for i, p in enumerate(names) for q in names[i + 1:])

    return program, regular


BISECTORS = """triangle A B C
coordinates B 0 0
coordinates C 4 0
anglebisector b A B C
anglebisector c A C B
point D
point E
incident D b
incident D AC
incident E c
incident E AB
congruent BD CE
"""


def bisectors(f):
    a, b, c = f["A"], f["B"], f["C"]
    ab, ac, bc = a.distance(b), a.distance(c), b.distance(c)
    d = (bc * a + ab * c) / (ab + bc)
    e = (bc * a + ac * b) / (ac + bc)
    return same_point(f, "D", d) and same_point(f, "E", e) and near(b.distance(d), c.distance(e), f.size(), 1e-9)


# A circle about the midpoint of AB through A passes through B as well: saying so asks nothing more.
DIAMETER = """point A
point B
midpoint O A B
circle k O A
incident B k
"""


def diameter(f):
    a, b = f["A"], f["B"]
    centre, radius = f.circle("k")
    return (same_point(f, "O", (a + b) / 2) and near(a.distance(centre), radius, f.size()) and
            near(b.distance(centre), radius, f.size()) and near(a.distance(b), 2 * radius, f.size()))


# Equal lengths that nothing left free can give: the run must say so against the line.
UNEQUAL = "".join(f"point {p}\ncoordinates {p} {x} {y}\n" for p, x, y in
                  (("A", 0, 0), ("B", 3, 0), ("C", 0, 1), ("D", 0, 5))) + "congruent AB CD\n"

SODDY = open(os.path.join(os.path.dirname(__file__), "..", "..", "examples", "classical_soddy_inner.lmb")).read()

LOCATION = open(os.path.join(os.path.dirname(__file__), "..", "..", "examples", "location.lmb")).read()


def location(f):
    """Every relation examples/location.lmb asks for, on the solved figure. Clockwise is the sense
    with y growing downwards, as the location engine reads it: a left turn in the document. A point
    between two others lies in the strip between the perpendiculars at their ends."""
    cross = lambda o, a, b: (a - o).x * (b - o).y - (a - o).y * (b - o).x
    side = lambda p, a, b: sp.sign(cross(a, b, p))
    (o, r), (o2, r2), (o3, r3), (o4, r4) = (f.circle(n) for n in "cdgh")
    a, b, c, i, x, m, rr = f["A"], f["B"], f["C"], f["I"], f["X"], f["M"], f["R"]
    inside_triangle = len({side(rr, a, b), side(rr, b, c), side(rr, c, a)}) == 1
    return (cross(a, b, c) < 0 and side(f["P"], a, b) * side(c, a, b) > 0 and side(f["Q"], a, b) * side(c, a, b) < 0 and
            inside_triangle and 0 < (m - a).dot(b - a) < (b - a).dot(b - a) and cross(f["W"], b, a) > 0 and i.distance(o) < r and
            x.distance(o) > r and o2.distance(o) + r2 < r and o3.distance(o) > r + r3 and
            abs(r - r4) < o4.distance(o) < r + r4)


CIRCLES = "circle c O\ncircle d O2\ncircle g O3\ncircle h O4\ncircleinside d c\ncircleoutside g c\ncircleoverlaps h c\n"


def circles(f):
    """The fit of the drawing keeps what the location search found: d inside c, g apart, h across."""
    (o, r), (o2, r2), (o3, r3), (o4, r4) = (f.circle(n) for n in "cdgh")
    return o2.distance(o) + r2 <= r and o3.distance(o) > r + r3 and abs(r - r4) < o4.distance(o) < r + r4


# name, program, seeds (a seed, or a seed with one more option), invariant, whether a diagnostic
# may stand in for the figure.
REPRODUCERS = [("variable theta", variable_program("theta"), range(1, 6), variable_set("θ"), False)]
REPRODUCERS += [(f"variable {n}", variable_program(n), [1], variable_set(l), False) for n, l in zip(GREEK, LETTERS)
                if n not in ("tau",)]
REPRODUCERS += [(f"variable {n.capitalize()}", variable_program(n.capitalize()), [1], variable_set(l.upper()), False)
                for n, l in zip(GREEK, LETTERS) if n not in ("sigma",)]
REPRODUCERS += [
    ("curve tangent", 'function f "x^2/4" -4 4\nline t\npoint P\ncurvetangent f t P\nmeasure "distance(P,t)"\n',
     range(1, 6), curve_tangent, True),
    ("parametric curve tangent", "parametriccurve f cos(t) sin(2*t) 0 6.2831853\nline s\npoint T\ncurvetangent f s T\n",
     range(1, 6), parametric_tangent, True),
    ("parametric curve tangent with slope", "parametriccurve f cos(t) sin(2*t) 0 6.2831853\nline s\npoint T\n"
     "curvetangent f s T\nslope s 0\n", range(1, 6), parametric_tangent_level, False),
    ("curve tangent with slope", CURVE_SLOPE + "slope t 1\n",
     [*range(1, 6), *((seed, "nooptimize") for seed in range(1, 6))], curve_tangent_slope, False),
    ("curve tangent with direction", CURVE_SLOPE + "direction t pi/4\n", range(1, 4), curve_tangent_slope,
     False),
    ("curve tangent with a slope out of reach", CURVE_SLOPE + "slope t 3\n", range(1, 4), curve_tangent, False),
    ("three touching circles", SODDY, range(1, 6), soddy_inner, False),
    ("three touching circles, no fit", SODDY, [(seed, "nooptimize") for seed in range(1, 6)], soddy_inner, False),
    ("ring of six circles", RING, range(1, 6), ring, False),
    ("open chain of six circles", CHAIN, [*range(1, 6), *((seed, "nooptimize") for seed in range(1, 6))],
     chain, False),
    ("bisectors of equal length", BISECTORS, range(1, 6), bisectors, False),
    ("diameter end on its circle", DIAMETER, range(1, 6), diameter, False),
    ("fixed sides of unequal length", UNEQUAL, range(1, 6), lambda f: False, True),
    ("circle touching two equal circles", TWO_TOUCHING, range(1, 6), two_touching, False),
    ("where things lie", LOCATION, range(1, 6), location, True),
    ("circles inside, outside and across", CIRCLES, range(1, 9), circles, False),
]
for name, invariant in (("rhombus", rhombus), ("hexagon", hexagon)):
    REPRODUCERS.append((name, open(os.path.join(os.path.dirname(__file__), f"{name}.lmb")).read(), range(1, 6),
                        invariant, False))
for count in (4, 5, 7):
    text, check = cyclic_equal_sides(count)
    REPRODUCERS.append((f"cyclic {count} equal sides", text, range(1, 6), check, False))


# Commands that fix a point or a radius at numbers: the redundancy removal leaves them to the last.
KEPT = {"ring of six circles": ["coordinates K1 2 0"]}

# Constraints that follow from the rest, which the redundancy removal takes out and reports as an
# overconstraint against their own lines: the figure still meets them, so the report stands beside
# a right figure. The redundancy removal takes the later in command order first; the reports
# come in line order.
REDUNDANT = {"ring of six circles": ["tangent k1 c", "tangent k6 k1"]}

# Constraints the figure cannot meet, refused against their own lines while the rest holds: the
# graph's slope never reaches 3 on its range [-4, 4].
REDUNDANT["curve tangent with a slope out of reach"] = ["slope t 3"]


def program_lines(program):
    return {i + 1: line.strip() for i, line in enumerate(program.splitlines())}


def judge(label, program, result, invariant, may_refuse):
    """The failures of one run."""
    if "failed" in result:
        return [f"{label}: {result['failed']}"]
    failures = []
    lines = program_lines(program)
    for error in result["errors"]:
        if lines.get(error["line"]) != error["command"].strip():
            failures.append(f"{label}: diagnostic not against a line of the program: {error}")
        if ENGINE_NAME.search(error["message"]):
            failures.append(f"{label}: diagnostic names an engine-made name: {error['message']}")
    name = label.rsplit(" seed ", 1)[0]
    for command in KEPT.get(name, []):
        if any(error["command"].strip() == command for error in result["errors"]):
            failures.append(f"{label}: {command} was taken as redundant")
    redundant = REDUNDANT.get(name, [])
    if redundant:
        reported = [error["command"].strip() for error in result["errors"]]
        if reported != redundant:
            failures.append(f"{label}: redundant constraints reported as {reported}, not {redundant}")
        if any(error["type"] != "overconstraint_error" or not error["message"].endswith(" causes an overconstraint.")
               for error in result["errors"]):
            failures.append(f"{label}: a redundant constraint not reported as an overconstraint: {result['errors']}")
    try:
        right = invariant(Figure(result["xml"]))
    except (KeyError, ZeroDivisionError, ValueError, TypeError) as e:
        right = False
        if not result["errors"]:
            failures.append(f"{label}: figure unreadable ({e!r}) and no diagnostic")
    if right and result["errors"] and not redundant:
        failures.append(f"{label}: figure right but diagnostics {[e['message'] for e in result['errors']]}")
    if not right and not may_refuse:
        failures.append(f"{label}: figure wrong: {[e['message'] for e in result['errors']]}")
    elif not right and not result["errors"]:
        failures.append(f"{label}: figure wrong and no diagnostic")
    return failures


def jobs_of(source, mode):
    """The runs of one mode ("classical" or "reproducers"): label, program, seed (a seed, or a seed
    with one more option), invariant, whether a diagnostic may stand in for the figure."""
    jobs = []
    if mode == "classical":
        for name, invariant in CLASSICAL.items():
            program = open(os.path.join(source, "examples", f"classical_{name}.lmb")).read()
            jobs += [(f"classical_{name} seed {seed}", program, seed, invariant, True) for seed in (1, 2, 3)]
    else:
        for name, program, seeds, invariant, may_refuse in REPRODUCERS:
            jobs += [(f"{name} seed {seed if isinstance(seed, int) else ' '.join(map(str, seed))}", program, seed,
                      invariant, may_refuse) for seed in seeds]
    return jobs


def main():
    lumbra, source, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = pool.map(lambda job: judge(job[0], job[1], run(lumbra, job[1], job[2]), job[3], job[4]),
                           jobs_of(source, mode))
        for found in results:
            failures += found
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
