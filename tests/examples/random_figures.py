"""Random figures with known answers, and the judge of the runs of their programs.

The generator draws a figure (points, lines, circles) one step at a time, each new object placed
from objects already drawn, and writes the lines that state the step: so every line of the
program holds on the figure drawn, and the figure exists. Where a step has two solutions (two
circles meeting, a tangent from a point) the drawn figure takes one; the program does not say
which, and any figure that meets every line is right. Drawn with more=True, a figure also gets, now
and then, lines of location (a side of a line, a sense of turn, inside or outside, convex or
concave), often on a point a step placed at one of its solutions, which the line then picks;
conics and function graphs with points on them; projections, reflections and cyclic polygons.
These draw from a random stream of their own, so that a seed's figure without them is the same;
a point inside or outside a conic drawn so draws from another.

The judge reads the figure a run solved from its "xml", checks every line of the program on it
with the figure's own numbers, and classifies the run: right (every line holds and "errors" is
empty), refused (a diagnostic, and every broken line is one it names), silent (a broken line
that "errors" does not name) or crashed (no result, or no result in time).

check_random_figures.py runs a fixed sample of them; scripts/sweep_figures.py a long sweep.
"""

import ast
import collections
import concurrent.futures
import copy
import functools
import itertools
import json
import math
import os
import random
import re
import resource
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_classical  # noqa: E402
from check_determined import POINT_NAME, TWO_POINTS, angle_at, line_through, signed, turn_apart  # noqa: E402

# A line holds when its residual is below this share of the figure's size (lengths) or below
# ANGLE_TOLERANCE (angles, turns). The solved figure is written to 15 significant digits.
TOLERANCE = 1e-7
ANGLE_TOLERANCE = 1e-6

# ---- expressions ----

_FUNCTIONS = {"sin": math.sin, "cos": math.cos, "tan": math.tan, "arcsin": math.asin, "arccos": math.acos,
              "arctan": math.atan, "sqrt": math.sqrt, "abs": abs, "exp": math.exp, "ln": math.log, "log": math.log}
_TRIGONOMETRIC = {"sin", "cos", "tan"}
_INVERSE = {"arcsin", "arccos", "arctan"}
_OPERATORS = {ast.Add: lambda a, b: a + b, ast.Sub: lambda a, b: a - b, ast.Mult: lambda a, b: a * b,
              ast.Div: lambda a, b: a / b, ast.Pow: lambda a, b: a**b}


class Unknown(Exception):
    """A value the judge cannot know: a name or function that is not the language's own."""


def evaluate(text, values, degrees):
    """The number of an expression of the language: numbers, + - * / ^, pi, e, the functions of
    the language (their angles in degrees when the program says so) and the given values."""

    def walk(node):
        if isinstance(node, ast.Constant) and isinstance(node.value, (int, float)):
            return float(node.value)
        if isinstance(node, ast.BinOp) and type(node.op) in _OPERATORS:
            return _OPERATORS[type(node.op)](walk(node.left), walk(node.right))
        if isinstance(node, ast.UnaryOp) and isinstance(node.op, (ast.USub, ast.UAdd)):
            return -walk(node.operand) if isinstance(node.op, ast.USub) else walk(node.operand)
        if isinstance(node, ast.Name):
            if node.id in values:
                return values[node.id]
            if node.id in ("pi", "e"):
                return math.pi if node.id == "pi" else math.e
            raise Unknown(node.id)
        if isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id in _FUNCTIONS:
            name, args = node.func.id, [walk(a) for a in node.args]
            if degrees and name in _TRIGONOMETRIC:
                args = [math.radians(a) for a in args]
            value = _FUNCTIONS[name](*args)
            return math.degrees(value) if degrees and name in _INVERSE else value
        raise Unknown(ast.dump(node))

    try:
        return walk(ast.parse(text.replace("^", "**"), mode="eval").body)
    except (SyntaxError, ValueError, ZeroDivisionError, OverflowError, TypeError) as e:
        raise Unknown(text) from e


# ---- plane geometry on pairs ----


def sub(p, q):
    return (p[0] - q[0], p[1] - q[1])


def add(p, q):
    return (p[0] + q[0], p[1] + q[1])


def scaled(p, k):
    return (p[0] * k, p[1] * k)


def dot(u, v):
    return u[0] * v[0] + u[1] * v[1]


def cross(u, v):
    return u[0] * v[1] - u[1] * v[0]


def unit(u):
    n = math.hypot(*u)
    # Two points at one place have no direction between them: the step that asks for one does
    # not suit the drawing.
    if n == 0:
        raise Unsuited("a direction between two points at one place")
    return (u[0] / n, u[1] / n)


def turned(u, a):
    c, s = math.cos(a), math.sin(a)
    return (c * u[0] - s * u[1], s * u[0] + c * u[1])


def midway(p, q):
    return ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2)


def foot_on(p, origin, direction):
    return add(origin, scaled(direction, dot(sub(p, origin), direction)))


def mirrored(p, origin, direction):
    return sub(scaled(foot_on(p, origin, direction), 2), p)


def line_meets_line(p, u, q, v):
    det = cross(u, v)
    if abs(det) < 1e-12:
        return None
    return add(p, scaled(u, cross(sub(q, p), v) / det))


def line_meets_circle(p, u, centre, r):
    """The points of the line through p along the unit u on the circle, nearer one first."""
    f = foot_on(centre, p, u)
    h2 = r * r - math.dist(f, centre)**2
    if h2 < 0:
        return []
    h = math.sqrt(h2)
    return [add(f, scaled(u, -h)), add(f, scaled(u, h))]


def circles_meet(c1, r1, c2, r2):
    d = math.dist(c1, c2)
    if d < 1e-12 or d > r1 + r2 or d < abs(r1 - r2):
        return []
    a = (d * d + r1 * r1 - r2 * r2) / (2 * d)
    h = math.sqrt(max(r1 * r1 - a * a, 0.0))
    u = unit(sub(c2, c1))
    base = add(c1, scaled(u, a))
    n = (-u[1], u[0])
    return [add(base, scaled(n, h)), add(base, scaled(n, -h))]


# ---- the figure of a run ----


class Missing(Exception):
    """An object a line names is not in the figure."""


class Figure:
    """Points, lines (a, b, c with a unit normal), circles (centre name, radius), vectors (two
    point names), conics (the word and its point names) and function graphs (names) of a figure:
    a solved one read from "xml", or one drawn by the generator."""

    def __init__(self):
        self.points, self.lines, self.circles, self.vectors = {}, {}, {}, {}
        self.conics, self.functions = {}, set()
        # The generator's curves (conics and graphs) as arcs, and whether the program fixes them.
        self.arcs = {}

    @classmethod
    def from_xml(cls, text):
        f, through = cls(), {}
        number = lambda e, k: float(e.get(k)) if re.fullmatch(r"[-+0-9.eE]+", e.get(k) or "") else math.nan
        for e in ET.fromstring(text.encode("utf-8")).iter():
            if e.tag == "point":
                f.points[e.get("id")] = (number(e, "x"), number(e, "y"))
            elif e.tag == "line_infinite":
                a, b, c = (number(e, k) for k in "abc")
                n = math.hypot(a, b)
                f.lines[e.get("id")] = (a / n, b / n, c / n) if n > 0 else (math.nan, ) * 3
            elif e.tag == "circle":
                through[e.get("id")] = (e.get("center"), e.get("radius"))
            elif e.tag == "vector":
                f.vectors[e.get("id")] = (e.get("pt1"), e.get("pt2"))
            elif e.tag == "conic" and e.get("type") in ("0", "1"):
                word = "ellipse" if e.get("type") == "0" else "hyperbola"
                f.conics[e.get("id")] = (word, (e.get("focus0"), e.get("focus1"), e.get("perimeter0")))
            elif e.tag == "conic" and e.get("type") == "2":
                f.conics[e.get("id")] = ("parabola", (e.get("parabola_focus"), e.get("vertex")))
            elif e.tag == "function":
                f.functions.add(e.get("id"))
        for name, (centre, on) in through.items():
            if centre in f.points and on in f.points:
                f.circles[name] = (centre, math.dist(f.points[centre], f.points[on]))
        return f

    def size(self):
        """The extent of the points, or their distance from the origin where that is larger: the
        places are written to a number of digits relative to their coordinates."""
        finite = [p for p in self.points.values() if all(map(math.isfinite, p))] or [(0.0, 0.0)]
        xs, ys = [p[0] for p in finite], [p[1] for p in finite]
        return max(max(xs) - min(xs), max(ys) - min(ys), *map(abs, xs + ys), 1e-300)

    def point(self, name):
        if name not in self.points:
            raise Missing(name)
        return self.points[name]

    def circle(self, name):
        """The centre and radius of a circle."""
        if name not in self.circles:
            raise Missing(name)
        centre, r = self.circles[name]
        return self.point(centre), r

    def linear(self, name):
        """A point of a line, segment or vector, its unit direction, and whether that direction is
        the object's own: a segment runs from the end whose name sorts first, a vector from its
        first point; a line has no direction of its own."""
        if name in self.lines:
            a, b, c = self.lines[name]
            return (-a * c, -b * c), (-b, a), False
        ends = self.vectors.get(name) or (TWO_POINTS.match(name) and sorted(TWO_POINTS.match(name).groups()))
        if not ends:
            raise Missing(name)
        p, q = self.point(ends[0]), self.point(ends[1])
        if math.dist(p, q) == 0:
            return p, (math.nan, math.nan), True
        return p, unit(sub(q, p)), True


def off_line(figure, point, name):
    origin, u, _ = figure.linear(name)
    return abs(cross(u, sub(point, origin)))


def line_angle(u, v):
    """The angle between two undirected lines, 0 to pi/2."""
    return math.atan2(abs(cross(u, v)), abs(dot(u, v)))


# ---- the program ----


class Command:
    def __init__(self, number, text):
        self.number, self.text = number, text
        words = text.split()
        self.word = words[0].lower()
        self.args = [w for w in words[1:] if "=" not in w]
        self.options = dict(w.split("=", 1) for w in words[1:] if "=" in w)


class Program:
    """The commands of a program, its values and its angle unit."""

    def __init__(self, text):
        self.text = text
        self.commands = []
        for number, line in enumerate(text.splitlines(), 1):
            stripped = line.strip()
            if stripped and not stripped.startswith(("#", "`", "@")):
                self.commands.append(Command(number, stripped))
        modes = [c.args[0] for c in self.commands if c.word == "anglemode" and c.args]
        self.degrees = bool(modes) and modes[-1].startswith("degree")
        self.values = {}
        for c in self.commands:
            if c.word == "value" and len(c.args) >= 2:
                try:
                    self.values[c.args[0]] = evaluate(c.args[1], self.values, self.degrees)
                except Unknown:
                    pass
        self.circles = {c.args[0] for c in self.commands
                        if c.word in ("circle", "circumcircle", "incircle", "excircle", "cyclicpolygon") and c.args}
        self.functions = {c.args[0]: c for c in self.commands if c.word == "function" and len(c.args) >= 2}
        self.transforms = {c.args[0]: c for c in self.commands
                           if c.word.endswith("transform") and c.word != "transformimage" and c.args}
        # Curves the judge traces from their making: a curve's image under a transformation
        # (image: the transformation and the source), and the locus of the midpoint of a point
        # running round a circle and a point (locus: the circle and the point).
        curves = set(self.functions) | {c.args[0] for c in self.commands
                                        if c.word in ("ellipse", "hyperbola", "parabola") and c.args}
        on_circle = {c.args[0]: (c.args[1], c.args[2]) for c in self.commands
                     if c.word == "parametric" and len(c.args) >= 3 and c.args[1] in self.circles}
        midpoints = {c.args[0]: c.args[1:3] for c in self.commands if c.word == "midpoint" and len(c.args) >= 3}
        self.images, self.loci = {}, {}
        for c in self.commands:
            if c.word in ("transformimage", "transformcurve") and len(c.args) >= 3 and c.args[2] in curves:
                self.images[c.args[0]] = (c.args[1], c.args[2])
                curves.add(c.args[0])
            if c.word != "locus" or len(c.args) < 3 or c.args[0] in curves or c.args[1] not in midpoints:
                continue
            ends = midpoints[c.args[1]]
            for moving, still in (ends, tuple(reversed(ends))):
                if moving in on_circle and on_circle[moving][1] == c.args[2]:
                    # The range of the parameter, the angle at the circle's centre, in radians:
                    # the arc of the halved circle the locus runs over.
                    arc = (self.angle(c.args[3]), self.angle(c.args[4])) if len(c.args) >= 5 else None
                    self.loci[c.args[0]] = (on_circle[moving][0], still, arc)
                    curves.add(c.args[0])

    def number(self, text):
        return evaluate(text, self.values, self.degrees)

    def angle(self, text):
        """An angle value in radians."""
        value = self.number(text)
        return math.radians(value) if self.degrees else value

    def word_of(self, line):
        for c in self.commands:
            if c.number == line:
                return c.word
        return "(line 0)" if line == 0 else "(no command)"


# ---- the relation each line asks of the figure ----
# Each function returns (residual, kind): kind "length" is compared with TOLERANCE times the
# figure's size, "angle" with ANGLE_TOLERANCE, and "wrong" always fails (the residual then says
# what is wrong). A word whose lines only make objects has no relation.


def _coordinates(p, f, c):
    return math.dist(f.point(c.args[0]), (p.number(c.args[1]), p.number(c.args[2]))), "length"


def _distance(p, f, c):
    if len(c.args) == 2:  # the length of a segment
        a, b = TWO_POINTS.match(c.args[0]).groups()
        return abs(math.dist(f.point(a), f.point(b)) - p.number(c.args[1])), "length"
    x, y, value = c.args[0], c.args[1], p.number(c.args[2])
    if x in p.circles or y in p.circles:
        return _circle_distance(p, f, x, y, value), "length"
    if POINT_NAME.match(x) and POINT_NAME.match(y):
        return abs(math.dist(f.point(x), f.point(y)) - value), "length"
    point, line = (x, y) if POINT_NAME.match(x) else (y, x)
    return abs(off_line(f, f.point(point), line) - value), "length"


def _circle_distance(p, f, x, y, value):
    """The distance from a circle is the gap to its circumference: from a point or a circle
    outside it or within it; a line's offset from the centre is the radius and the gap."""
    circle, other = (x, y) if x in p.circles else (y, x)
    centre, r = f.circle(circle)
    if other in p.circles:
        c2, r2 = f.circle(other)
        d = math.dist(centre, c2)
        return min(abs(d - r - r2 - value), abs(abs(r - r2) - d - value))
    if POINT_NAME.match(other):
        return abs(abs(math.dist(f.point(other), centre) - r) - value)
    return abs(off_line(f, centre, other) - (r + value))


def _angle(p, f, c):
    value = p.angle(c.args[-1])
    if len(c.args) == 4:
        return abs(angle_at(*(f.point(n) for n in c.args[:3])) - value), "angle"
    (_, u, own_u), (_, v, own_v) = f.linear(c.args[0]), f.linear(c.args[1])
    quadrant = c.options.get("quadrant")
    if own_u and own_v and quadrant in ("0", "1", "2", "3"):
        # Sides with runs of their own, the quadrant named: directions d apart make the angle
        # pi - d in quadrants 0 and 3, and d in 1 and 2; a value is read as a turn.
        apart = math.atan2(abs(cross(u, v)), dot(u, v))
        measured = apart if quadrant in ("1", "2") else math.pi - apart
        return abs(measured - abs(math.remainder(value, 2 * math.pi))), "angle"
    between = line_angle(u, v)
    return min(abs(between - value), abs(math.pi - between - value)), "angle"


def preimage_of(p, f, name, point):
    """The point a named transformation maps onto the given one, and the factor by which it
    stretches lengths, on the figure."""
    t = p.transforms.get(name)
    if t is None:
        raise Missing(name)
    if t.word == "rotationtransform":
        centre = f.point(t.args[1])
        return add(centre, turned(sub(point, centre), -p.angle(t.args[2]))), 1.0
    if t.word == "dilationtransform":
        centre, k = f.point(t.args[1]), p.number(t.args[2])
        return add(centre, scaled(sub(point, centre), 1 / k)), abs(k)
    if t.word == "translationtransform":
        a, b = (f.point(n) for n in f.vectors[t.args[1]])
        return sub(point, sub(b, a)), 1.0
    origin, u, _ = f.linear(t.args[1])
    return mirrored(point, origin, u), 1.0


def _on(p, f, point, curve):
    # An image is judged through its source: the point mapped back lies on it.
    if curve in p.images:
        name, source = p.images[curve]
        back, stretch = preimage_of(p, f, name, point)
        return stretch * _on(p, f, back, source)
    # The midpoint of a point round a circle and a point runs round the circle halved about the
    # midpoint of its centre and that point.
    if curve in p.loci:
        circle, still, arc = p.loci[curve]
        centre, r = f.circle(circle)
        middle = midway(centre, f.point(still))
        gap = abs(math.dist(point, middle) - r / 2)
        # Over less than a whole turn the locus is an arc: a point beyond it is as far off as the
        # nearer end.
        if arc and arc[1] - arc[0] < 2 * math.pi - 1e-6:
            low, high = arc
            turn = math.atan2(point[1] - middle[1], point[0] - middle[0])
            if (turn - low) % (2 * math.pi) > high - low:
                ends = [add(middle, scaled((math.cos(a), math.sin(a)), r / 2)) for a in (low, high)]
                gap = max(gap, min(math.dist(point, e) for e in ends))
        return gap
    if curve in f.circles:
        centre, r = f.circle(curve)
        return abs(math.dist(point, centre) - r)
    if curve in f.conics:
        return _on_conic(f, point, curve)
    if curve in p.functions:
        return _on_function(p, f, point, curve)
    return off_line(f, point, curve)


def _on_conic(f, point, name):
    """The gap of a point from a conic as its focal definition reads it: the sum (ellipse) or the
    difference (hyperbola) of the distances to the foci against those of the point it passes
    through, or the distance to the focus against that to the directrix (parabola), which is
    perpendicular to the axis through the focus mirrored in the vertex."""
    word, names = f.conics[name]
    if word == "parabola":
        focus, vertex = (f.point(n) for n in names)
        w = unit(sub(focus, vertex))
        return abs(math.dist(point, focus) - abs(dot(sub(point, sub(scaled(vertex, 2), focus)), w)))
    a, b, through = (f.point(n) for n in names)
    if word == "ellipse":
        return abs(math.dist(point, a) + math.dist(point, b) - math.dist(through, a) - math.dist(through, b))
    return abs(abs(math.dist(point, a) - math.dist(point, b)) - abs(math.dist(through, a) - math.dist(through, b)))


def conic_side(f, point, name):
    """The focal gap of _on_conic with its sign: below zero on the side of the centre (between a
    hyperbola's branches) or of a parabola's focus, the side the system calls inside."""
    word, names = f.conics[name]
    if word == "parabola":
        focus, vertex = (f.point(n) for n in names)
        w = unit(sub(focus, vertex))
        return math.dist(point, focus) - dot(sub(point, sub(scaled(vertex, 2), focus)), w)
    a, b, through = (f.point(n) for n in names)
    if word == "ellipse":
        return math.dist(point, a) + math.dist(point, b) - math.dist(through, a) - math.dist(through, b)
    return abs(math.dist(point, a) - math.dist(point, b)) - abs(math.dist(through, a) - math.dist(through, b))


LEADING_NUMBER = re.compile(r"\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


def leading_number(text):
    """A bound of a graph's range as the language reads it: the number the text begins with, the
    rest left unread (1000*(-3.7) is 1000), and 0 where it begins with none."""
    m = LEADING_NUMBER.match(text)
    return float(m.group(0)) if m else 0.0


def function_of(p, name):
    """The function of a graph and its range (infinite where the line gives none)."""
    c = p.functions[name]
    low = leading_number(c.args[2]) if len(c.args) > 2 else -math.inf
    high = leading_number(c.args[3]) if len(c.args) > 3 else math.inf
    if low > high:
        low, high = high, low
    return (lambda x: evaluate(c.args[1], {**p.values, "x": x}, p.degrees)), low, high


def _on_function(p, f, point, name):
    """The gap of a point from a graph: across it, or beyond an end of its range."""
    if name not in f.functions:
        raise Missing(name)
    g, low, high = function_of(p, name)
    beyond = max(low - point[0], point[0] - high, 0.0)
    return max(beyond, abs(point[1] - g(min(max(point[0], low), high))))


def _parametric(p, f, c):
    """A point at a parameter of a circle lies on it; where along it is the parameter's own."""
    if len(c.args) < 3 or c.args[1] not in p.circles:
        raise Unknown(c.word)
    return _on(p, f, f.point(c.args[0]), c.args[1]), "length"


def _incident(p, f, c):
    x, y = c.args[:2]
    # A curve's name may read as a point's (L1, g2): the point is the one the figure has.
    point, curve = (x, y) if POINT_NAME.match(x) and (x in f.points or y not in f.points) else (y, x)
    return _on(p, f, f.point(point), curve), "length"


def _tangent(p, f, c):
    x, y = c.args[:2]
    if x in f.circles and y in f.circles:
        (c1, r1), (c2, r2) = f.circle(x), f.circle(y)
        d = math.dist(c1, c2)
        return min(abs(d - r1 - r2), abs(d - abs(r1 - r2))), "length"
    if x in f.conics or y in f.conics:
        line, conic = (x, y) if y in f.conics else (y, x)
        return _off_touching_conic(f, line, conic), "length"
    line, circle = (x, y) if y in f.circles else (y, x)
    centre, r = f.circle(circle)
    return abs(off_line(f, centre, line) - r), "length"


def _off_touching_conic(f, line, name):
    """How far a line is from touching a conic, along its normal. A line touches a parabola where
    the foot of the focus on it lies on the tangent at the vertex; it touches an ellipse or a
    hyperbola where the signed distances of the foci from it multiply to a^2 - c^2 (the semi-axis
    a and half the foci's distance c), both foci on one side for an ellipse, on either side for a
    hyperbola. Moved along its normal by d, the product changes by d times the sum of the
    distances: the gap is the product's miss over that sum."""
    origin, u, _ = f.linear(line)
    normal = (-u[1], u[0])
    side = lambda point: dot(sub(point, origin), normal)
    word, names = f.conics[name]
    if word == "parabola":
        focus, vertex = (f.point(n) for n in names)
        foot = sub(focus, scaled(normal, side(focus)))
        return abs(dot(sub(foot, vertex), unit(sub(focus, vertex))))
    a, b, through = (f.point(n) for n in names)
    focal = math.dist(through, a) + math.dist(through, b) if word == "ellipse" else \
        abs(math.dist(through, a) - math.dist(through, b))
    wanted = (focal / 2) ** 2 - (math.dist(a, b) / 2) ** 2
    sa, sb = side(a), side(b)
    spread = abs(sa) + abs(sb)
    return abs(sa * sb - wanted) / spread if spread > 0 else math.inf


def _parallel(p, f, c):
    return abs(cross(f.linear(c.args[0])[1], f.linear(c.args[1])[1])), "angle"


def _perpendicular(p, f, c):
    return abs(dot(f.linear(c.args[0])[1], f.linear(c.args[1])[1])), "angle"


def _segment_ends(c):
    if len(c.args) >= 4:
        return c.args[:2], c.args[2:4]
    return TWO_POINTS.match(c.args[0]).groups(), TWO_POINTS.match(c.args[1]).groups()


def _congruent(p, f, c):
    (a, b), (d, e) = _segment_ends(c)
    return abs(math.dist(f.point(a), f.point(b)) - math.dist(f.point(d), f.point(e))), "length"


def _anglebisector(p, f, c):
    line = c.args[0]
    if len(c.args) == 3:  # the bisector of two lines passes through their meeting and halves their angle
        (p1, u1, _), (p2, u2, _) = f.linear(c.args[1]), f.linear(c.args[2])
        meeting = line_meets_line(p1, u1, p2, u2)
        if meeting is None:
            return "the two lines do not meet", "wrong"
        u = f.linear(line)[1]
        return max(off_line(f, meeting, line) / f.size(), abs(line_angle(u, u1) - line_angle(u, u2))), "angle"
    a, b, d = (f.point(n) for n in c.args[1:4])
    ua, ud = unit(sub(a, b)), unit(sub(d, b))
    external = c.options.get("external") == "true"
    halving, other = (sub(ua, ud), add(ua, ud)) if external else (add(ua, ud), sub(ua, ud))
    # Arms that run (nearly) straight apart or together leave the halving sum as rounding noise:
    # the bisector is then across the other sum.
    if math.hypot(*halving) < 1e-6 * math.hypot(*other):
        halving = (-other[1], other[0])
    u = f.linear(line)[1]
    if math.hypot(*other) > 0 and abs(dot(u, unit(other))) > 1 - ANGLE_TOLERANCE:
        return f"it is the {'internal' if external else 'external'} bisector", "wrong"
    return max(off_line(f, b, line) / f.size(), abs(cross(u, unit(halving)))), "angle"


def _perpendicularbisector(p, f, c):
    a, b = f.point(c.args[1]), f.point(c.args[2])
    u = f.linear(c.args[0])[1]
    return max(off_line(f, midway(a, b), c.args[0]), abs(dot(u, sub(b, a)))), "length"


def _midpoint(p, f, c):
    return math.dist(f.point(c.args[0]), midway(f.point(c.args[1]), f.point(c.args[2]))), "length"


def _pointonsegment(p, f, c):
    point = f.point(c.args[0])
    a, b = (f.point(n) for n in TWO_POINTS.match(c.args[1]).groups())
    along = dot(sub(point, a), sub(b, a)) / max(dot(sub(b, a), sub(b, a)), 1e-300)
    beyond = max(-along, along - 1, 0.0) * math.dist(a, b)
    if beyond > TOLERANCE * f.size():
        return f"it is beyond an end of the segment by {beyond:.3g} (figure size {f.size():.3g})", "wrong"
    return off_line(f, point, c.args[1]), "length"


def _triangle_circle(p, f, c):
    """An incircle or excircle: its centre is the named point, it touches the three side lines on
    the side the word names, and touches BC at the named point."""
    centre, r = f.circle(c.args[0])
    if f.circles[c.args[0]][0] != c.args[1]:
        return "its centre is not the named point", "wrong"
    a, b, d = (f.point(n) for n in c.args[3:6])
    sides = [line_through(a, b), line_through(b, d), line_through(d, a)]
    far = [d, a, b]
    residual = max(abs(abs(signed(s, centre)) - r) for s in sides)
    inside = [signed(s, v) * signed(s, centre) > 0 for s, v in zip(sides, far)]
    if inside != ([True, True, True] if c.word == "incircle" else [True, False, True]):
        return "its centre is on the wrong side of a side line", "wrong"
    touch = f.point(c.args[2])
    return max(residual, abs(signed(sides[1], touch)), abs(math.dist(touch, centre) - r)), "length"


def _circumcircle(p, f, c):
    centre, r = f.circle(c.args[0])
    if f.circles[c.args[0]][0] != c.args[1]:
        return "its centre is not the named point", "wrong"
    return max(abs(math.dist(f.point(n), centre) - r) for n in c.args[2:]), "length"


def _circle(p, f, c):
    centre, r = f.circle(c.args[0])
    if f.circles[c.args[0]][0] != c.args[1]:
        return "its centre is not the named point", "wrong"
    return (abs(math.dist(f.point(c.args[2]), centre) - r) if len(c.args) > 2 else 0.0), "length"


def _intersection(p, f, c):
    point = f.point(c.args[0])
    residual = max(_on(p, f, point, c.args[1]), _on(p, f, point, c.args[2]))
    other = c.options.get("other")
    # Measured against the two points' own size: a point placed far off elsewhere (free on an
    # unbounded curve) makes the figure large, not these two points close.
    if other:
        near = f.point(other)
        radii = [f.circle(n)[1] for n in c.args[1:3] if n in f.circles]
        if math.dist(point, near) <= TOLERANCE * max(*map(abs, point + near), *radii, 1e-300):
            return "it is the point other= names", "wrong"
    return residual, "length"


def _altitude(p, f, c):
    h, a = f.point(c.args[0]), f.point(c.args[1])
    side = c.args[2] + c.args[3]
    return max(off_line(f, h, side), abs(dot(sub(a, h), f.linear(side)[1]))), "length"


def _median(p, f, c):
    return math.dist(f.point(c.args[0]), midway(f.point(c.args[2]), f.point(c.args[3]))), "length"


def image_of(p, f, name, point):
    """The image of a point under a named transformation, on the figure."""
    t = p.transforms.get(name)
    if t is None:
        raise Missing(name)
    if t.word == "rotationtransform":
        centre = f.point(t.args[1])
        return add(centre, turned(sub(point, centre), p.angle(t.args[2])))
    if t.word == "dilationtransform":
        centre = f.point(t.args[1])
        return add(centre, scaled(sub(point, centre), p.number(t.args[2])))
    if t.word == "translationtransform":
        a, b = (f.point(n) for n in f.vectors[t.args[1]])
        return add(point, sub(b, a))
    origin, u, _ = f.linear(t.args[1])
    return mirrored(point, origin, u)


def _transformimage(p, f, c):
    image, name, source = c.args[:3]
    # A curve's image is judged where its points are: on the lines that put points on it.
    if image in p.images:
        return 0.0, "length"
    return math.dist(f.point(image), image_of(p, f, name, f.point(source))), "length"


def _radius(p, f, c):
    return abs(f.circle(c.args[0])[1] - p.number(c.args[1])), "length"


def _slope(p, f, c):
    return abs(cross(f.linear(c.args[0])[1], unit((1.0, p.number(c.args[1]))))), "angle"


def _direction(p, f, c):
    _, u, own = f.linear(c.args[0])
    apart = turn_apart(math.atan2(u[1], u[0]), p.angle(c.args[1]))
    return (apart if own else min(apart, math.pi - apart)), "angle"


def _coefficients(p, f, c):
    a, b, d = (p.number(t) for t in c.args[1:4])
    n = math.hypot(a, b)
    u = (b / n, -a / n)
    origin = (-a * d / n / n, -b * d / n / n)
    return max(off_line(f, origin, c.args[0]) / f.size(), abs(cross(f.linear(c.args[0])[1], u))), "angle"


def _polygon(p, f, c):
    corners = [f.point(n) for n in c.args]
    area = sum(cross(corners[i], corners[(i + 1) % len(corners)]) for i in range(len(corners))) / 2
    if len(corners) == 3 and abs(area) <= TOLERANCE * f.size()**2:
        return "its corners are on one line", "wrong"
    return 0.0, "length"


def _conic(p, f, c):
    if c.args[0] not in f.conics:
        raise Missing(c.args[0])
    if f.conics[c.args[0]] != (c.word, tuple(c.args[1:3 if c.word == "parabola" else 4])):
        return "its points are not the named ones", "wrong"
    return 0.0, "length"


def _function(p, f, c):
    if c.args[0] not in f.functions:
        raise Missing(c.args[0])
    return 0.0, "length"


def _project(p, f, c):
    h, point = f.point(c.args[0]), f.point(c.args[1])
    return max(off_line(f, h, c.args[2]), abs(dot(sub(point, h), f.linear(c.args[2])[1]))), "length"


def _reflection(p, f, c):
    a, b, mirror = c.args[:3]
    if POINT_NAME.match(mirror):
        return math.dist(f.point(b), sub(scaled(f.point(mirror), 2), f.point(a))), "length"
    origin, u, _ = f.linear(mirror)
    return math.dist(f.point(b), mirrored(f.point(a), origin, u)), "length"


def _cyclicpolygon(p, f, c):
    return _circumcircle(p, f, c)


# Location lines: each holds unless the figure breaks it by more than the tolerance, so that a
# point on the line (or circles that touch) counts as meeting either side.


def _side(p, f, c):
    origin, u, _ = f.linear(c.args[2])
    sp, sq = (cross(u, sub(f.point(n), origin)) for n in c.args[:2])
    if (sp * sq > 0) == (c.word == "sameside"):
        return 0.0, "length"
    return min(abs(sp), abs(sq)), "length"


def _orientation(p, f, c):
    a, b, d = (f.point(n) for n in c.args[:3])
    turn = cross(sub(b, a), sub(d, a))
    # clockwise on a screen whose y axis points down: to the left in the figure's coordinates
    if (turn > 0) == (c.word == "clockwise"):
        return 0.0, "length"
    return abs(turn) / max(math.dist(a, b), math.dist(b, d), math.dist(d, a), 1e-300), "length"


def _insidetriangle(p, f, c):
    point, a, b, d = (f.point(n) for n in c.args[:4])
    wrong = 0.0
    for e1, e2, far in ((a, b, d), (b, d, a), (d, a, b)):
        side = line_through(e1, e2)
        wrong = max(wrong, -signed(side, point) * math.copysign(1.0, signed(side, far)))
    return wrong, "length"


def _between(p, f, c):
    point, a, b = (f.point(n) for n in c.args[:3])
    along = dot(sub(point, a), unit(sub(b, a)))
    return max(-along, along - math.dist(a, b), 0.0), "length"


def _circles(p, f, c):
    (c1, r1), (c2, r2) = f.circle(c.args[0]), f.circle(c.args[1])
    d = math.dist(c1, c2)
    if c.word == "circleinside":
        return max(d + r1 - r2, 0.0), "length"
    if c.word == "circleoutside":
        return max(r1 + r2 - d, 0.0), "length"
    return max(d - r1 - r2, abs(r1 - r2) - d, 0.0), "length"


def _inside(p, f, c):
    if c.args[1] in f.conics:
        out = conic_side(f, f.point(c.args[0]), c.args[1])
    else:
        centre, r = f.circle(c.args[1])
        out = math.dist(f.point(c.args[0]), centre) - r
    return max(out if c.word == "inside" else -out, 0.0), "length"


def _acute(p, f, c):
    at = angle_at(*(f.point(n) for n in c.args[:3]))
    return max(at - math.pi / 2 if c.word == "acute" else math.pi / 2 - at, 0.0), "angle"


def convexity(corners):
    """How far a polygon is convex: the least distance of a corner inside the line of a side it
    does not end, turned the way that makes it largest; below zero, how far it is not."""
    n, best = len(corners), -math.inf
    for sense in (1, -1):
        least = math.inf
        for i in range(n):
            side = line_through(corners[i], corners[(i + 1) % n])
            for j in range(n):
                if j not in (i, (i + 1) % n):
                    least = min(least, sense * signed(side, corners[j]))
        best = max(best, least)
    return best


def _convex(p, f, c):
    margin = convexity([f.point(n) for n in c.args])
    return max(-margin if c.word == "convex" else margin, 0.0), "length"


RELATIONS = {
    "coordinates": _coordinates, "distance": _distance, "angle": _angle, "incident": _incident,
    "tangent": _tangent, "parallel": _parallel, "perpendicular": _perpendicular, "congruent": _congruent,
    "anglebisector": _anglebisector, "perpendicularbisector": _perpendicularbisector, "midpoint": _midpoint,
    "pointonsegment": _pointonsegment, "incircle": _triangle_circle, "excircle": _triangle_circle,
    "circumcircle": _circumcircle, "circle": _circle, "intersection": _intersection, "altitude": _altitude,
    "median": _median, "transformimage": _transformimage, "transformcurve": _transformimage, "parametric": _parametric, "radius": _radius, "slope": _slope,
    "direction": _direction, "coefficients": _coefficients, "triangle": _polygon, "polygon": _polygon,
    "ellipse": _conic, "hyperbola": _conic, "parabola": _conic, "function": _function, "project": _project,
    "reflection": _reflection, "cyclicpolygon": _cyclicpolygon, "sameside": _side, "oppositeside": _side,
    "clockwise": _orientation, "counterclockwise": _orientation, "insidetriangle": _insidetriangle,
    "between": _between, "circleinside": _circles, "circleoutside": _circles, "circleoverlaps": _circles,
    "inside": _inside, "outside": _inside, "acute": _acute, "obtuse": _acute, "convex": _convex, "concave": _convex,
    # Lines that only make objects or name things: nothing of the figure to check.
    "point": None, "line": None, "segment": None, "vector": None, "value": None, "anglemode": None,
    "rotationtransform": None, "reflectiontransform": None, "locus": None, "translationtransform": None,
    "dilationtransform": None,
}


def broken_lines(program, figure):
    """{line: what is wrong} for the lines the figure does not meet. A line of a word the judge
    does not know, or whose values it cannot read, is left unjudged (listed in the second result)."""
    broken, unjudged = {}, []
    size = figure.size()
    for c in program.commands:
        relation = RELATIONS.get(c.word, False)
        if relation is None:
            continue
        if relation is False:
            unjudged.append(c.number)
            continue
        try:
            residual, kind = relation(program, figure, c)
        except Missing as e:
            broken[c.number] = f"{e.args[0]} is not in the figure"
            continue
        except Unknown:
            unjudged.append(c.number)
            continue
        except ZeroDivisionError:
            broken[c.number] = "its points coincide"
            continue
        except (IndexError, AttributeError, KeyError):
            unjudged.append(c.number)
            continue
        if kind == "wrong":
            broken[c.number] = residual
        elif not residual <= (TOLERANCE * size if kind == "length" else ANGLE_TOLERANCE):
            broken[c.number] = f"off by {residual:.3g}" + (f" (figure size {size:.3g})" if kind == "length" else "")
    return broken, unjudged


# ---- runs ----


def run(lumbra, program, seed, options=()):
    """The JSON result of one run, or {"failed": why}."""
    try:
        return check_classical.run(lumbra, program, (seed, *options))
    except subprocess.TimeoutExpired as e:
        return {"failed": f"no result in {e.timeout} s"}
    except json.JSONDecodeError as e:
        return {"failed": f"no JSON object: {e}"}


class Verdict:
    """The class of one run: "right", "refused", "silent" or "crashed", with the words the
    diagnostics name (refused) or the broken lines no diagnostic names (silent)."""

    def __init__(self, kind, words=(), broken=None, detail="", named=()):
        self.kind, self.words, self.broken, self.detail = kind, sorted(set(words)), broken or {}, detail
        self.named = sorted(named)  # the lines "errors" names

    def __repr__(self):
        broken = "; ".join(f"line {n} {why}" for n, why in sorted(self.broken.items()))
        named = f"errors name lines {', '.join(map(str, self.named))}" if self.named else ""
        if self.kind == "refused":
            named += f" ({', '.join(self.words)})"
        return ": ".join(t for t in (self.kind, self.detail, named, broken) if t)


def classify(program, result):
    if "failed" in result:
        return Verdict("crashed", detail=result["failed"])
    try:
        figure = Figure.from_xml(result["xml"])
    except (ET.ParseError, KeyError, ValueError) as e:
        return Verdict("crashed", detail=f"unreadable xml: {e!r}")
    broken, _ = broken_lines(program, figure)
    named = {e.get("line") for e in result.get("errors", [])}
    # A search the time budget cut names the lines its figure had not yet met in its message (four
    # by name, then how many more): those lines are said.
    for e in result.get("errors", []):
        if e.get("type") == "budget_error":
            message = e.get("message", "")
            named |= {int(n) for n in re.findall(r"\(line (\d+)\)", message)}
            if re.search(r"or \d+ more lines", message):
                named |= set(broken)
    unnamed = {line: why for line, why in broken.items() if line not in named}
    words = [program.word_of(line) for line in named]
    if unnamed:
        return Verdict("silent", [program.word_of(line) for line in unnamed], unnamed, named=named)
    if named:
        return Verdict("refused", words, named=named)
    return Verdict("right")


# ---- the generator ----


def inside_by(p, a, b, c):
    """How far a point lies inside a triangle: its least distance from a side line, below zero
    outside."""
    least = math.inf
    for e1, e2, far in ((a, b, c), (b, c, a), (c, a, b)):
        side = line_through(e1, e2)
        if abs(signed(side, far)) < 1e-12:
            return -math.inf
        least = min(least, signed(side, p) * math.copysign(1.0, signed(side, far)))
    return least


def segment_gap(p, a, b):
    along = max(0.0, min(1.0, dot(sub(p, a), sub(b, a)) / max(dot(sub(b, a), sub(b, a)), 1e-300)))
    return math.dist(p, add(a, scaled(sub(b, a), along)))


def curve_meets(at, low, high, gap, size, count=400):
    """The points of a curve (at a parameter from low to high) where gap changes sign. A gap
    within rounding of the figure's size is 0, and a sample where it is 0 between samples of
    opposite sign is such a point too (a line through the foci meets an ellipse at samples), so
    that a curve meets at the same points at every size of the figure."""
    found, ts = [], [low + (high - low) * i / count for i in range(count + 1)]
    values = [gap(at(t)) for t in ts]
    values = [0.0 if abs(v) <= 1e-12 * size else v for v in values]
    closed = math.dist(at(low), at(high)) <= 1e-12 * size
    for i, (t0, t1, v0, v1) in enumerate(zip(ts, ts[1:], values, values[1:])):
        if v1 == 0 and v0 != 0:
            # past the end of a closed curve, its start
            after = values[i + 2] if i + 2 <= count else values[1] if closed else 0.0
            if v0 * after < 0:
                found.append(at(t1))
        if v0 * v1 >= 0:
            continue
        for _ in range(60):
            mid = (t0 + t1) / 2
            vm = gap(at(mid))
            t0, v0, t1 = (mid, vm, t1) if vm * v0 > 0 else (t0, v0, mid)
        found.append(at((t0 + t1) / 2))
    return found

class Unsuited(Exception):
    """A step finds too few drawn objects of the kind it needs, or none that suit it."""


POINT_NAMES = [c for c in "ABCDEFGHIJKLMNPQRSUVWXYZ"] + [f"{c}{i}" for i in range(1, 10) for c in "PQRSTUVW"]
SCALES = [Fraction(1, 1000), Fraction(1), Fraction(1), Fraction(1000)]


def plain_decimal(v, digits):
    text = f"{v:.{digits}g}"
    return format(Decimal(text), "f") if "e" in text else text


def exact_decimal(f):
    """The decimal text of a fraction whose denominator has no prime but 2 and 5."""
    text = format((Decimal(f.numerator) / Decimal(f.denominator)).normalize(), "f")
    assert Fraction(text) == f, f
    return text


def fraction_text(f):
    return str(f.numerator) if f.denominator == 1 else f"{f.numerator}/{f.denominator}"


class Drawing:
    """A figure drawn step by step and the program that states it.

    Every step places its new objects from objects already drawn and writes the lines that fix
    them; `fixed` holds the objects the program determines (up to the choice between the
    solutions of a step). A step whose solvability depends on where its inputs lie takes only
    fixed inputs, so that the figure exists wherever a run puts the free ones.
    """

    def __init__(self, seed, scale=None, more=False, unit_decimals=None):
        self.rng = random.Random(seed)
        self.extra = random.Random(f"circle distances {seed}")
        # The words of MORE_STEPS draw from a stream of their own, and only when asked for.
        self.more = random.Random(f"more words {seed}") if more else None
        self.conic_sides = random.Random(f"conic sides {seed}") if more else None
        self.branched = set()  # objects a step places at one of its solutions
        # Points a parameter's present value places (the running point of a locus): drawn, but
        # taken by no later step, which would move the parameter.
        self.hidden = set()
        self.scale = self.rng.choice(SCALES)
        # A scale given draws the same figure at that size: the draws that follow are the same.
        if scale is not None:
            self.scale = Fraction(scale)
        self.scale_given = scale is not None
        self.s = float(self.scale)
        # The decimals of lengths as written, in order; at a size given, those the drawing at unit
        # size wrote, which it takes in turn.
        self.decimals = []
        self.unit_decimals = list(unit_decimals) if unit_decimals is not None else None
        self.degrees = self.rng.random() < 0.2
        self.truth = Figure()
        self.fixed = set()
        self.out = ["anglemode degrees"] if self.degrees else []
        self.tail = []  # coordinates written after the other lines
        self.defer = self.rng.random() < 0.25
        self.values = {}
        self.transforms = {}  # name: (the map of a point, whether the program fixes it)
        self.count = 0
        self.names = list(POINT_NAMES)
        self.rng.shuffle(self.names)

    # -- names and numbers --

    def new_point_name(self):
        return self.names.pop()

    def new_name(self, prefix):
        self.count += 1
        return f"{prefix}{self.count}"

    def written(self, text, value):
        """The text as written, through a `value` now and then."""
        if value > 0 and self.rng.random() < 0.15:
            name = self.new_name("s")
            self.out.append(f"value {name} {text}")
            self.values[name] = value
            return name
        return text

    def decimal(self, v, digits):
        """The text of a length v of the figure to the digits: at a size given, the text its copy
        at unit size wrote, times the size, so that the figure at that size is the one at unit size
        scaled and not another rounding of it (v at that size, divided by it, may round its last
        digit the other way, or further where it is drawn from the figure's rounding). A unit text
        further from v's than a step of its last digit or a trillionth of it is another length: the
        drawings went apart, and the texts are v's own from there."""
        own = plain_decimal(v / self.s, digits)
        if not self.scale_given or self.scale == 1:
            self.decimals.append(own)
            return plain_decimal(v, digits)
        text = own
        if self.unit_decimals:
            unit = self.unit_decimals.pop(0)
            step = 10.0 ** (math.floor(math.log10(abs(float(own)))) - digits + 1) if float(own) != 0 else 0.0
            if abs(float(unit) - float(own)) <= max(1.5 * step, 1e-12 * abs(float(own))):
                text = unit
            else:
                self.unit_decimals = None
        return f"{fraction_text(self.scale)}*({text})"

    def number_text(self, text):
        """A decimal `decimal` wrote, as the plain decimal it stands for: the size times the unit
        size's decimal, exactly."""
        if "*(" not in text:
            return text
        return exact_decimal(self.scale * Fraction(text[text.index("*(") + 2:-1]))

    def length(self, v):
        """(text, value) of a length near v > 0: a fraction, a decimal or a multiple of a root."""
        form = self.rng.choice(["fraction", "fraction", "decimal", "decimal", "root"])
        s = self.scale
        if form == "fraction":
            f = Fraction(v / self.s).limit_denominator(self.rng.choice([1, 2, 4, 8])) or Fraction(1, 4)
            text = fraction_text(f * s)
        elif form == "decimal":
            text = self.decimal(v, self.rng.choice([3, 6, 16]))
        else:
            k = self.rng.choice([2, 3, 5, 7])
            f = (Fraction(v / self.s / math.sqrt(k)).limit_denominator(4) or Fraction(1, 2)) * s
            text = f"sqrt({k})" if f == 1 else f"{fraction_text(f)}*sqrt({k})"
        value = evaluate(text, {}, self.degrees)
        return self.written(text, value), value

    def coordinate(self, v):
        if self.size(abs(v)) < 0.05 and self.rng.random() < 0.5:
            return "0", 0.0
        text, value = self.length(abs(v))
        if text in self.values:
            return text, value
        return ("-" + text, -value) if v < 0 else (text, value)

    def angle(self, v):
        """(text, radians) of an angle near v, in the program's unit: a fraction of pi (or of
        180), a decimal, a fraction, an arc cosine."""
        form = self.rng.choice(["pi", "pi", "decimal", "fraction", "arccos"])
        unit_v = math.degrees(v) if self.degrees else v
        if form == "pi":
            f = Fraction(v / math.pi).limit_denominator(12)
            if self.degrees:
                text = fraction_text(f * 180)
            else:
                p, q = f.numerator, f.denominator
                text = "0" if p == 0 else (("-" if p < 0 else "") + ("pi" if abs(p) == 1 else f"{abs(p)}*pi") +
                                           (f"/{q}" if q > 1 else ""))
        elif form == "decimal":
            text = plain_decimal(unit_v, self.rng.choice([4, 8, 16]))
        elif form == "fraction":
            text = fraction_text(Fraction(unit_v).limit_denominator(8))
        else:
            cosine = Fraction(math.cos(v)).limit_denominator(9)
            text = f"arccos({fraction_text(cosine)})"
            if v < 0:
                text = "-" + text
        value = evaluate(text, {}, self.degrees)
        radians = math.radians(value) if self.degrees else value
        if text.startswith("-") or radians <= 0:
            return text, radians
        return self.written(text, value), radians

    def ratio(self, v):
        """(text, value) of a plain number near v (a slope, a factor)."""
        form = self.rng.choice(["fraction", "fraction", "decimal", "root"])
        if form == "fraction":
            text = fraction_text(Fraction(v).limit_denominator(self.rng.choice([1, 2, 4])))
        elif form == "decimal":
            text = plain_decimal(v, self.rng.choice([3, 16]))
        else:
            k = self.rng.choice([2, 3])
            f = Fraction(abs(v) / math.sqrt(k)).limit_denominator(3) or Fraction(1, 3)
            text = ("-" if v < 0 else "") + (f"sqrt({k})" if f == 1 else f"{fraction_text(f)}*sqrt({k})")
        return text, evaluate(text, {}, self.degrees)

    # -- the figure --

    def roomy(self, p):
        """A new point that keeps away from the others and stays within the figure's frame."""
        return (all(map(math.isfinite, p)) and self.size(math.hypot(*p)) <= 8 and
                all(self.size(math.dist(p, q)) >= 0.2 for q in self.truth.points.values()))

    def size(self, v):
        """A length of the figure in its unit, to nine places: a comparison of it with a bound
        goes the same way at every size of the figure, a tie included (and a rounded 0 has no sign)."""
        return round(v / self.s, 9) + 0.0

    def somewhere(self):
        return (self.rng.uniform(-3, 3) * self.s, self.rng.uniform(-3, 3) * self.s)

    def pick(self, kind="point", fixed=False, count=1, also=None):
        """count distinct names of drawn objects of a kind (fixed ones only when asked, and those
        `also` takes), or Unsuited."""
        pool = {"point": self.truth.points, "line": self.truth.lines, "circle": self.truth.circles}[kind]
        names = [n for n in pool if (not fixed or n in self.fixed) and n not in self.hidden]
        if also:
            names = [n for n in names if also(n)]
        if len(names) < count:
            raise Unsuited(kind)
        return self.rng.sample(sorted(names), count)

    def linear_names(self, fixed=False):
        """Lines, and segments between drawn points, as names a line may refer to."""
        names = [n for n in self.truth.lines if not fixed or n in self.fixed]
        points = [n for n in self.truth.points if (not fixed or n in self.fixed) and n not in self.hidden]
        if len(points) >= 2:
            for _ in range(2):
                a, b = self.rng.sample(sorted(points), 2)
                names.append("".join(sorted((a, b))) if self.rng.random() < 0.5 else a + b)
        return names

    def direction_of(self, name):
        return self.truth.linear(name)[1]

    def place(self, name, p, fixed):
        self.truth.points[name] = p
        if fixed:
            self.fixed.add(name)

    def put_line(self, name, origin, u, fixed):
        """Draws a line unless it is one drawn already (the program would then repeat itself)."""
        a, b = -u[1], u[0]
        if any(abs(cross(u, v)) < 1e-9 and off_line(self.truth, origin, n) < 1e-9 * self.s
               for n, (_, v, _) in ((n, self.truth.linear(n)) for n in self.truth.lines)):
            return False
        self.truth.lines[name] = (a, b, -(a * origin[0] + b * origin[1]))
        if fixed:
            self.fixed.add(name)
        return True

    def new_circle(self, centre, r):
        return not any(math.dist(self.truth.circle(n)[0], centre) < 1e-9 * self.s and abs(self.truth.circle(n)[1] - r) <
                       1e-9 * self.s for n in self.truth.circles)

    def declare(self, name):
        self.out.append(f"point {name}")

    # -- steps: each returns False when its draw does not suit (the drawing is then restored) --

    def settle(self, name, p, lines, fixed, declare=True):
        """Draws the new point with the lines that state it, unless it comes too near another
        point or leaves the frame."""
        if p is None or not self.roomy(p):
            return False
        if declare:
            self.declare(name)
        self.out += lines
        self.place(name, p, fixed)
        return True

    def step_coordinates(self):
        name = self.new_point_name()
        target = self.somewhere()
        if self.rng.random() < 0.2:  # a turned place: r cos(a), r sin(a)
            r, _ = self.length(math.hypot(*target))
            a, _ = self.angle(math.atan2(target[1], target[0]))
            x, y = f"{r}*cos({a})", f"{r}*sin({a})"
            p = (evaluate(x, self.values, self.degrees), evaluate(y, self.values, self.degrees))
        else:
            (x, px), (y, py) = self.coordinate(target[0]), self.coordinate(target[1])
            p = (px, py)
        line = f"coordinates {name} {x} {y}"
        if self.defer:
            self.tail.append(line)
            return self.settle(name, p, [], True)
        return self.settle(name, p, [line], True, declare=self.rng.random() < 0.3)

    def step_polar(self):
        """A point at a distance from another, along a direction or a slope."""
        found = self.pick()
        a, name = found[0], self.new_point_name()
        d, dv = self.length(self.rng.uniform(0.5, 3) * self.s)
        first = min(a, name)
        if self.rng.random() < 0.6:
            t, tv = self.angle(self.rng.uniform(-math.pi, math.pi))
            u = (math.cos(tv), math.sin(tv))
            if first != a:
                u = scaled(u, -1)
            how = f"direction {a}{name} {t}"
        else:
            m, mv = self.ratio(self.rng.uniform(-2, 2))
            u = scaled(unit((1.0, mv)), self.rng.choice([1, -1]))
            how = f"slope {name}{a} {m}"
        p = add(self.truth.points[a], scaled(u, dv))
        if self.rng.random() < 0.3:
            lines = [f"segment {a} {name}", f"distance {''.join(sorted((a, name)))} {d}", how]
        else:
            lines = [f"distance {a} {name} {d}", how]
        return self.settle(name, p, lines, a in self.fixed)

    def step_two_distances(self):
        a, b = self.pick(fixed=True, count=2)
        pa, pb = self.truth.points[a], self.truth.points[b]
        target = add(midway(pa, pb), scaled(self.somewhere(), 0.7))
        d1, v1 = self.length(math.dist(pa, target))
        d2, v2 = self.length(math.dist(pb, target))
        meet = circles_meet(pa, v1, pb, v2)
        gap = math.dist(pa, pb)
        if not meet or self.size(min(v1 + v2 - gap, gap - abs(v1 - v2))) < 0.05:
            return False
        name = self.new_point_name()
        self.branched.add(name)
        return self.settle(name, self.rng.choice(meet), [f"distance {a} {name} {d1}", f"distance {name} {b} {d2}"],
                           True)

    def step_angle(self):
        """A point at a distance from a vertex, its sides making an angle (acute or obtuse)."""
        a, b = self.pick(count=2)
        t, tv = self.angle(self.rng.uniform(0.25, math.pi - 0.25))
        d, dv = self.length(self.rng.uniform(0.5, 3) * self.s)
        pa, pb = self.truth.points[a], self.truth.points[b]
        name = self.new_point_name()
        p = add(pb, scaled(turned(unit(sub(pa, pb)), self.rng.choice([1, -1]) * tv), dv))
        if not 0.2 < tv < math.pi - 0.2:
            return False
        first = f"angle {a} {b} {name} {t}" if self.rng.random() < 0.5 else f"angle {name} {b} {a} {t}"
        self.branched.add(name)
        return self.settle(name, p, [first, f"distance {b} {name} {d}"], a in self.fixed and b in self.fixed)

    def step_two_angles(self):
        """The third corner of a triangle from the angles at the two others."""
        a, b = self.pick(count=2)
        t1, v1 = self.angle(self.rng.uniform(0.3, 1.8))
        t2, v2 = self.angle(self.rng.uniform(0.3, 1.8))
        if not (0.25 < v1 and 0.25 < v2 and v1 + v2 < math.pi - 0.3):
            return False
        pa, pb = self.truth.points[a], self.truth.points[b]
        side = self.rng.choice([1, -1])
        u = turned(unit(sub(pb, pa)), side * v1)
        v = turned(unit(sub(pa, pb)), -side * v2)
        name = self.new_point_name()
        self.branched.add(name)
        return self.settle(name, line_meets_line(pa, u, pb, v), [f"angle {name} {a} {b} {t1}",
                                                                 f"angle {a} {b} {name} {t2}"],
                           a in self.fixed and b in self.fixed)

    def step_free(self):
        """A point the program leaves free, or free to turn about another."""
        name = self.new_point_name()
        p = self.somewhere()
        found = self.pick()
        lines = []
        if found and self.rng.random() < 0.5:
            d, dv = self.length(math.dist(p, self.truth.points[found[0]]))
            p = add(self.truth.points[found[0]], scaled(unit(sub(p, self.truth.points[found[0]])), dv))
            lines.append(f"distance {found[0]} {name} {d}")
        return self.settle(name, p, lines, False)

    def step_on_curve(self):
        """A point on a line or circle at a distance from a point."""
        kind = self.rng.choice(["line", "circle"])
        found, near = self.pick(kind, fixed=True), self.pick(fixed=True)
        curve, a = found[0], near[0]
        pa = self.truth.points[a]
        if kind == "line":
            origin, u, _ = self.truth.linear(curve)
            reach = off_line(self.truth, pa, curve)
            d, dv = self.length(reach + self.rng.uniform(0.3, 2) * self.s)
            meet = line_meets_circle(origin, u, pa, dv)
        else:
            centre, r = self.truth.circle(curve)
            d, dv = self.length(self.rng.uniform(0.3, 3) * self.s)
            meet = circles_meet(centre, r, pa, dv)
            if meet and self.size(min(r + dv - math.dist(centre, pa), math.dist(centre, pa) - abs(r - dv))) < 0.05:
                meet = []
        name = self.new_point_name()
        if not meet or self.size(math.dist(*meet)) < 0.1:
            return False
        p = self.rng.choice(meet)
        on = f"incident {name} {curve}" if self.rng.random() < 0.7 else f"incident {curve} {name}"
        self.branched.add(name)
        return self.settle(name, p, [on, f"distance {a} {name} {d}"], True)

    def step_on_circle_free(self):
        found = self.pick("circle")
        centre, r = self.truth.circle(found[0])
        name = self.new_point_name()
        p = add(centre, turned((r, 0.0), self.rng.uniform(0, 2 * math.pi)))
        return self.settle(name, p, [f"incident {name} {found[0]}"], False)

    def step_point_line_distance(self):
        """A point on a line at a distance from another line."""
        lines = self.truth.lines
        if len(lines) < 2:
            return False
        m, l = self.rng.sample(sorted(lines), 2)
        (pm, um, _), (pl, ul, _) = self.truth.linear(m), self.truth.linear(l)
        if line_angle(um, ul) < 0.3:
            return False
        d, dv = self.length(self.rng.uniform(0.3, 2) * self.s)
        n = (-ul[1], ul[0])
        p = line_meets_line(pm, um, add(pl, scaled(n, self.rng.choice([1, -1]) * dv)), ul)
        name = self.new_point_name()
        self.branched.add(name)
        return self.settle(name, p, [f"incident {name} {m}", f"distance {name} {l} {d}"],
                           m in self.fixed and l in self.fixed)

    def step_congruent(self):
        """A segment as long as another, from a drawn point along a direction."""
        a, b, c = found = self.pick(count=3)
        name = self.new_point_name()
        t, tv = self.angle(self.rng.uniform(-math.pi, math.pi))
        u = (math.cos(tv), math.sin(tv))
        if min(c, name) != c:
            u = scaled(u, -1)
        p = add(self.truth.points[c], scaled(u, math.dist(self.truth.points[a], self.truth.points[b])))
        same = f"congruent {a}{b} {c}{name}" if self.rng.random() < 0.5 else f"congruent {a} {b} {c} {name}"
        return self.settle(name, p, [same, f"direction {c}{name} {t}"], all(n in self.fixed for n in found))

    def step_midpoint(self):
        a, b = self.pick(count=2)
        name = self.new_point_name()
        p = midway(self.truth.points[a], self.truth.points[b])
        return self.settle(name, p, [f"midpoint {name} {a} {b}"], a in self.fixed and b in self.fixed, False)

    def step_pointonsegment(self):
        """A point on a segment: at a distance from an end, or free to slide."""
        a, b = self.pick(count=2)
        pa, pb = self.truth.points[a], self.truth.points[b]
        name = self.new_point_name()
        lines = [f"pointonsegment {name} {a}{b}"]
        if a in self.fixed and b in self.fixed and self.rng.random() < 0.6:
            d, dv = self.length(self.rng.uniform(0.2, 0.8) * math.dist(pa, pb))
            if not 0.05 < dv / math.dist(pa, pb) < 0.95:
                return False
            lines.append(f"distance {a} {name} {d}")
            return self.settle(name, add(pa, scaled(unit(sub(pb, pa)), dv)), lines, True, False)
        return self.settle(name, add(pa, scaled(sub(pb, pa), self.rng.uniform(0.2, 0.8))), lines, False, False)

    def step_foot(self):
        """The foot of an altitude, or of a median."""
        a, b, c = found = self.pick(count=3)
        pa, pb, pc = (self.truth.points[n] for n in found)
        if self.size(abs(cross(unit(sub(pc, pb)), sub(pa, pb)))) < 0.3:
            return False
        name = self.new_point_name()
        word = self.rng.choice(["altitude", "median"])
        p = foot_on(pa, pb, unit(sub(pc, pb))) if word == "altitude" else midway(pb, pc)
        return self.settle(name, p, [f"{word} {name} {a} {b} {c}"], all(n in self.fixed for n in found), False)

    def step_line(self):
        """A line through a point: through another, parallel, perpendicular, at a slope, a
        direction or an angle to a line, or tangent to a circle."""
        found = self.pick()
        a = found[0]
        pa = self.truth.points[a]
        name = self.new_name("l")
        how = self.rng.choice(["through", "parallel", "perpendicular", "slope", "direction", "angle", "tangent"])
        others = [n for n in self.linear_names() if a not in (TWO_POINTS.match(n).groups() if TWO_POINTS.match(n)
                                                              else ())]
        through = f"incident {a} {name}" if self.rng.random() < 0.5 else f"incident {name} {a}"
        fixed = a in self.fixed
        if how == "through":
            b = self.pick(also=lambda n: n != a)
            u, lines = unit(sub(self.truth.points[b[0]], pa)), [through, f"incident {b[0]} {name}"]
            fixed = fixed and b[0] in self.fixed
        elif how in ("parallel", "perpendicular", "angle"):
            if not others:
                return False
            m = self.rng.choice(others)
            um = self.direction_of(m)
            if how == "angle":
                t, tv = self.angle(self.rng.uniform(0.3, math.pi - 0.3))
                u, lines = turned(um, self.rng.choice([1, -1]) * tv), [through, f"angle {name} {m} {t}"]
                self.branched.add(name)
            else:
                u = um if how == "parallel" else (-um[1], um[0])
                lines = [through, f"{how} {name} {m}" if self.rng.random() < 0.5 else f"{how} {m} {name}"]
            if TWO_POINTS.match(m) and not all(n in self.truth.points for n in TWO_POINTS.match(m).groups()):
                return False
            fixed = fixed and (m in self.fixed or (TWO_POINTS.match(m) and all(
                n in self.fixed for n in TWO_POINTS.match(m).groups())))
        elif how == "slope":
            m, mv = self.ratio(self.rng.uniform(-2, 2))
            u, lines = unit((1.0, mv)), [through, f"slope {name} {m}"]
        elif how == "direction":
            t, tv = self.angle(self.rng.uniform(-math.pi, math.pi))
            u, lines = (math.cos(tv), math.sin(tv)), [through, f"direction {name} {t}"]
        else:
            circle = self.pick("circle", fixed=True)
            if a not in self.fixed:
                return False
            centre, r = self.truth.circle(circle[0])
            d = math.dist(centre, pa)
            if d < r * 1.2:
                return False
            side = self.rng.choice([1, -1])
            u = turned(unit(sub(centre, pa)), side * math.asin(r / d))
            self.branched.add(name)
            lines = [through, f"tangent {name} {circle[0]}" if self.rng.random() < 0.5 else
                     f"tangent {circle[0]} {name}"]
        self.out.append(f"line {name}")
        self.out += lines
        return self.put_line(name, pa, u, fixed)

    def step_coefficients(self):
        name = self.new_name("l")
        a, av = self.ratio(self.rng.choice([1, -1]) * self.rng.uniform(0.3, 2))
        b, bv = self.ratio(self.rng.choice([1, -1]) * self.rng.uniform(0.3, 2))
        c, cv = self.coordinate(self.rng.uniform(-2, 2) * self.s * math.hypot(av, bv))
        n = math.hypot(av, bv)
        if n == 0:
            return False
        self.out += [f"line {name}", f"coefficients {name} {a} {b} {c}"]
        self.truth.lines[name] = (av / n, bv / n, cv / n)
        self.fixed.add(name)
        return True

    def step_bisector(self):
        name = self.new_name("b")
        if self.rng.random() < 0.25 and len(self.truth.lines) >= 2:
            l, m = self.rng.sample(sorted(self.truth.lines), 2)
            (pl, ul, _), (pm, um, _) = self.truth.linear(l), self.truth.linear(m)
            meet = line_meets_line(pl, ul, pm, um)
            if meet is None or line_angle(ul, um) < 0.3 or self.size(math.hypot(*meet)) > 8:
                return False
            self.out.append(f"anglebisector {name} {l} {m}")
            return self.put_line(name, meet, unit(add(ul, um)), l in self.fixed and m in self.fixed)
        a, b, c = found = self.pick(count=3)
        pa, pb, pc = (self.truth.points[n] for n in found)
        ua, uc = unit(sub(pa, pb)), unit(sub(pc, pb))
        external = self.rng.random() < 0.4
        halving = sub(ua, uc) if external else add(ua, uc)
        if not 0.3 < angle_at(pa, pb, pc) < math.pi - 0.3:
            return False
        self.out.append(f"anglebisector {name} {a} {b} {c}" + (" external=true" if external else ""))
        return self.put_line(name, pb, unit(halving), all(n in self.fixed for n in found))

    def step_perpendicularbisector(self):
        a, b = self.pick(count=2)
        pa, pb = self.truth.points[a], self.truth.points[b]
        name = self.new_name("m")
        self.out.append(f"perpendicularbisector {name} {a} {b}")
        u = unit(sub(pb, pa))
        return self.put_line(name, midway(pa, pb), (-u[1], u[0]), a in self.fixed and b in self.fixed)

    def step_circle(self):
        """A circle about a point: through a point, of a radius, or touching a line or circle."""
        found = self.pick()
        o = found[0]
        po = self.truth.points[o]
        name = self.new_name("k")
        how = self.rng.choice(["through", "radius", "radius", "tangent line", "tangent circle"])
        fixed = o in self.fixed
        if how == "through":
            a = self.pick(also=lambda n: n != o)
            r, lines = math.dist(po, self.truth.points[a[0]]), [f"circle {name} {o} {a[0]}"]
            fixed = fixed and a[0] in self.fixed
        elif how == "radius":
            text, r = self.length(self.rng.uniform(0.4, 2.5) * self.s)
            lines = [f"circle {name} {o}", f"radius {name} {text}"]
        elif how == "tangent line":
            line = self.pick("line")
            r = off_line(self.truth, po, line[0])
            lines = [f"circle {name} {o}", f"tangent {name} {line[0]}"]
            fixed = fixed and line[0] in self.fixed
        else:
            other = self.pick("circle")
            if self.truth.circles[other[0]][0] == o:
                return False
            centre, r2 = self.truth.circle(other[0])
            d = math.dist(centre, po)
            r = abs(d - r2) if self.rng.random() < 0.6 else d + r2
            lines = [f"circle {name} {o}", f"tangent {name} {other[0]}"]
            self.branched.add(name)
            fixed = fixed and other[0] in self.fixed
        if not 0.2 < self.size(r) < 6:
            return False
        if not self.new_circle(po, r):
            return False
        self.out += lines
        self.truth.circles[name] = (o, r)
        if fixed:
            self.fixed.add(name)
        return True

    def step_triangle_circle(self):
        """The circumcircle, incircle or an excircle of three drawn points."""
        a, b, c = found = self.pick(count=3)
        pa, pb, pc = (self.truth.points[n] for n in found)
        area = cross(sub(pb, pa), sub(pc, pa)) / 2
        la, lb, lc = math.dist(pb, pc), math.dist(pc, pa), math.dist(pa, pb)
        if abs(area) < 0.15 * max(la, lb, lc)**2:
            return False
        word = self.rng.choice(["circumcircle", "incircle", "excircle"])
        name, centre_name = self.new_name("k"), self.new_point_name()
        if word == "circumcircle":
            d = 2 * cross(sub(pb, pa), sub(pc, pa))
            b2, c2 = dot(sub(pb, pa), sub(pb, pa)), dot(sub(pc, pa), sub(pc, pa))
            centre = add(pa, ((sub(pc, pa)[1] * b2 - sub(pb, pa)[1] * c2) / d,
                              (sub(pb, pa)[0] * c2 - sub(pc, pa)[0] * b2) / d))
            lines, r = [f"circumcircle {name} {centre_name} {a} {b} {c}"], math.dist(centre, pa)
            new = {centre_name: centre}
        else:
            wa = -la if word == "excircle" else la
            total = wa + lb + lc
            centre = ((wa * pa[0] + lb * pb[0] + lc * pc[0]) / total, (wa * pa[1] + lb * pb[1] + lc * pc[1]) / total)
            touch = foot_on(centre, pb, unit(sub(pc, pb)))
            r = math.dist(centre, touch)
            touch_name = self.new_point_name()
            lines = [f"{word} {name} {centre_name} {touch_name} {a} {b} {c}"]
            new = {centre_name: centre, touch_name: touch}
        if not all(self.roomy(p) for p in new.values()) or self.size(r) > 6 or not self.new_circle(centre, r):
            return False
        self.out += lines
        for n, p in new.items():
            self.place(n, p, all(x in self.fixed for x in found))
        self.truth.circles[name] = (centre_name, r)
        if all(x in self.fixed for x in found):
            self.fixed.add(name)
        return True

    def step_intersection(self):
        """Where two lines meet, a line meets a circle or two circles meet (other= the meeting
        point drawn already, where there is one)."""
        kind = self.rng.choice(["lines", "line circle", "circles"])
        name = self.new_point_name()
        option = ""
        if kind == "lines":
            names = self.linear_names()
            if len(names) < 2:
                return False
            l, m = self.rng.sample(names, 2)
            (pl, ul, _), (pm, um, _) = self.truth.linear(l), self.truth.linear(m)
            if line_angle(ul, um) < 0.3:
                return False
            p = line_meets_line(pl, ul, pm, um)
            fixed = all(self.fixed_linear(n) for n in (l, m))
            first, second = l, m
        else:
            circles = self.pick("circle", fixed=True, count=2 if kind == "circles" else 1)
            lines = [n for n in self.linear_names(fixed=True)]
            if kind == "line circle" and not lines:
                return False
            centre, r = self.truth.circle(circles[0])
            if kind == "circles":
                other_centre, r2 = self.truth.circle(circles[1])
                meet = circles_meet(centre, r, other_centre, r2)
                first, second = circles
            else:
                first, second = self.rng.choice(lines), circles[0]
                origin, u, _ = self.truth.linear(first)
                meet = line_meets_circle(origin, u, centre, r)
            if len(meet) < 2 or self.size(math.dist(*meet)) < 0.2:
                return False
            p = self.rng.choice(meet)
            q = meet[1] if p is meet[0] else meet[0]
            self.branched.add(name)
            drawn = [n for n, x in self.truth.points.items() if math.dist(x, q) < 1e-9 * self.s]
            if drawn:
                option = f" other={drawn[0]}"
            fixed = True
        if self.rng.random() < 0.5:
            first, second = second, first
        return self.settle(name, p, [f"intersection {name} {first} {second}{option}"], fixed, False)

    def fixed_linear(self, name):
        two = TWO_POINTS.match(name)
        return name in self.fixed or bool(two and all(n in self.fixed for n in two.groups()))

    def step_circle_through_two(self):
        """Two circles through a drawn point, so that where they meet again is other= that point."""
        q, o1, o2 = found = self.pick(fixed=True, count=3)
        pq, p1, p2 = (self.truth.points[n] for n in found)
        if self.size(abs(cross(unit(sub(p1, pq)), sub(p2, pq)))) < 0.3:
            return False
        k1, k2 = self.new_name("k"), self.new_name("k")
        u = unit(sub(p2, p1))
        p = mirrored(pq, p1, u)
        name = self.new_point_name()
        if not self.new_circle(p1, math.dist(p1, pq)) or not self.new_circle(p2, math.dist(p2, pq)):
            return False
        self.truth.circles[k1], self.truth.circles[k2] = (o1, math.dist(p1, pq)), (o2, math.dist(p2, pq))
        self.fixed |= {k1, k2}
        return self.settle(name, p, [f"circle {k1} {o1} {q}", f"circle {k2} {o2} {q}",
                                     f"intersection {name} {k1} {k2} other={q}"], True, False)

    def step_circle_distance(self):
        """A point or a circle at a distance from a drawn circle: the gap to its circumference."""
        k = self.pick("circle", fixed=True)[0]
        ck, rk = self.truth.circle(k)
        how = self.rng.choice(["point", "point on line", "circle", "circle", "line"])
        order = lambda a, b: (a, b) if self.rng.random() < 0.5 else (b, a)
        if how.startswith("point"):
            gap, v = self.length(self.rng.uniform(0.2, 1.5) * self.s)
            outside = self.rng.random() < 0.6 or self.size(v - rk) > -0.2
            reach = rk + v if outside else rk - v
            name = self.new_point_name()
            if how == "point":
                a = self.pick(fixed=True)[0]
                pa = self.truth.points[a]
                d, dv = self.length(self.rng.uniform(0.3, 3) * self.s)
                meet = circles_meet(ck, reach, pa, dv)
                if meet and self.size(min(reach + dv - math.dist(ck, pa), math.dist(ck, pa) - abs(reach - dv))) < 0.05:
                    meet = []
                lines = [f"distance {a} {name} {d}"]
            else:
                line = self.pick("line", fixed=True)[0]
                origin, u, _ = self.truth.linear(line)
                meet = line_meets_circle(origin, u, ck, reach)
                lines = [f"incident {name} {line}"]
            if not meet or self.size(math.dist(*meet)) < 0.1:
                return False
            lines.append("distance {} {} {}".format(*order(name, k), gap))
            self.branched.add(name)
            return self.settle(name, self.rng.choice(meet), lines, True)
        o = self.pick(fixed=True)[0]
        po = self.truth.points[o]
        name = self.new_name("k")
        if how == "circle":
            centre_gap = math.dist(po, ck)
            r = self.rng.uniform(0.3, 3) * self.s
            # The radius that meets a gap v: apart, within k, or about k.
            if centre_gap > r + rk:
                radius_of = lambda v: centre_gap - rk - v
            elif rk > centre_gap + r:
                radius_of = lambda v: rk - centre_gap - v
            elif r > centre_gap + rk:
                radius_of = lambda v: centre_gap + rk + v
            else:
                return False
            v = abs(r - radius_of(0))
            other = k
        else:
            other = self.pick("line", fixed=True)[0]
            r = self.rng.uniform(0.3, 2) * self.s
            v = off_line(self.truth, po, other) - r
        if self.size(v) < 0.1 or not 0.2 < self.size(r) < 6:
            return False
        gap, v = self.length(v)
        # The radius follows from the gap as written, which may be rounded.
        r = radius_of(v) if how == "circle" else off_line(self.truth, po, other) - v
        if not 0.2 < self.size(r) < 6 or not self.new_circle(po, r):
            return False
        self.out += [f"circle {name} {o}", "distance {} {} {}".format(*order(name, other), gap)]
        self.truth.circles[name] = (o, r)
        self.fixed.add(name)
        return True

    def step_transform(self):
        """The image of a drawn point under a rotation, reflection, translation or dilation."""
        found = self.pick()
        source = found[0]
        ps = self.truth.points[source]
        if self.transforms and self.rng.random() < 0.3:
            name = self.rng.choice(sorted(self.transforms))
        else:
            name = self.make_transform()
            if name is None:
                return False
        image, fixed = self.transforms[name]
        target = self.new_point_name()
        return self.settle(target, image(ps), [f"transformimage {target} {name} {source}"],
                           fixed and source in self.fixed, False)

    def make_transform(self):
        """A new rotation, reflection, translation or dilation about drawn objects, written and
        kept with its map of a point: its name, or None where the draw does not suit."""
        kind = self.rng.choice(["rotation", "reflection", "translation", "dilation"])
        name = self.new_name(kind[0])
        centre = self.pick()[0]
        pc = self.truth.points[centre]
        fixed = centre in self.fixed
        if kind == "rotation":
            t, tv = self.angle(self.rng.choice([1, -1]) * self.rng.uniform(0.3, 3))
            line = f"rotationtransform {name} {centre} {t}"
            image = lambda p, pc=pc, tv=tv: add(pc, turned(sub(p, pc), tv))
        elif kind == "dilation":
            k, kv = self.ratio(self.rng.choice([1, -1]) * self.rng.uniform(0.4, 2))
            if abs(kv) < 0.2 or abs(kv - 1) < 0.2:
                return None
            line = f"dilationtransform {name} {centre} {k}"
            image = lambda p, pc=pc, kv=kv: add(pc, scaled(sub(p, pc), kv))
        elif kind == "reflection":
            mirrors = self.linear_names()
            if not mirrors:
                return None
            mirror = self.rng.choice(mirrors)
            origin, u, _ = self.truth.linear(mirror)
            line = f"reflectiontransform {name} {mirror}"
            image = lambda p, origin=origin, u=u: mirrored(p, origin, u)
            fixed = self.fixed_linear(mirror)
        else:
            other = self.pick(also=lambda n: n != centre)
            vector = self.new_name("u")
            shift = sub(self.truth.points[other[0]], pc)
            self.out.append(f"vector {vector} {centre} {other[0]}")
            self.truth.vectors[vector] = (centre, other[0])
            line = f"translationtransform {name} {vector}"
            image = lambda p, shift=shift: add(p, shift)
            fixed = fixed and other[0] in self.fixed
        self.out.append(line)
        self.transforms[name] = (image, fixed)
        return name

    STEPS = [("coordinates", 3), ("polar", 3), ("two_distances", 3), ("angle", 3), ("two_angles", 1), ("free", 1),
             ("on_curve", 2), ("on_circle_free", 1), ("point_line_distance", 1), ("congruent", 2), ("midpoint", 1),
             ("pointonsegment", 2), ("foot", 2), ("line", 4), ("coefficients", 1), ("bisector", 2),
             ("perpendicularbisector", 1), ("circle", 3), ("triangle_circle", 3), ("intersection", 3),
             ("circle_through_two", 1), ("transform", 3)]

    # -- steps of the further words: location lines, conics, function graphs and derived points --

    def subject(self, kind="point", also=None):
        """A drawn object, more often one a step placed at one of its solutions: the lines of
        location then pick that solution."""
        pool = {"point": self.truth.points, "line": self.truth.lines, "circle": self.truth.circles}[kind]
        names = [n for n in sorted(pool) if not also or also(n)]
        if not names:
            raise Unsuited(kind)
        branched = [n for n in names if n in self.branched]
        return self.rng.choice(branched if branched and self.rng.random() < 0.7 else names)

    def step_location(self):
        """A line of location that the figure meets with room to spare: a side of a line, a sense
        of turn, inside a triangle or between two points, two circles' places, inside or outside a
        circle, an acute or obtuse angle, a convex or concave polygon."""
        how = self.rng.choice(["side", "side", "turn", "turn", "triangle", "between", "circles", "circle", "circle",
                               "angle", "polygon"])
        room = 0.1
        points = self.truth.points
        if how == "circles":
            c1 = self.subject("circle")
            c2 = self.pick("circle", also=lambda n: n != c1)[0]
            (o1, r1), (o2, r2) = self.truth.circle(c1), self.truth.circle(c2)
            d = math.dist(o1, o2)
            if self.size(r2 - d - r1) >= room:
                line = f"circleinside {c1} {c2}"
            elif self.size(r1 - d - r2) >= room:
                line = f"circleinside {c2} {c1}"
            elif self.size(d - r1 - r2) >= room or self.size(min(r1 + r2 - d, d - abs(r1 - r2))) >= room:
                word = "circleoutside" if d > r1 + r2 else "circleoverlaps"
                line = f"{word} {c1} {c2}" if self.rng.random() < 0.5 else f"{word} {c2} {c1}"
            else:
                return False
            self.out.append(line)
            return True
        subject = self.subject()
        ps = points[subject]
        others = [n for n in sorted(points) if n != subject]
        if how == "side":
            lines = [n for n in self.linear_names() if subject not in (TWO_POINTS.match(n).groups() if
                                                                        TWO_POINTS.match(n) else ())]
            if not lines or not others:
                return False
            line = self.rng.choice(lines)
            origin, u, _ = self.truth.linear(line)
            ends = TWO_POINTS.match(line).groups() if TWO_POINTS.match(line) else ()
            side = lambda n: cross(u, sub(points[n], origin))
            partners = [n for n in others if n not in ends and self.size(abs(side(n))) >= room]
            if self.size(abs(side(subject))) < room or not partners:
                return False
            other = self.rng.choice(partners)
            word = "sameside" if side(subject) * side(other) > 0 else "oppositeside"
            pair = (subject, other) if self.rng.random() < 0.5 else (other, subject)
            self.out.append(f"{word} {pair[0]} {pair[1]} {line}")
            return True
        if how == "turn":
            if len(others) < 2:
                return False
            corners = [subject] + self.rng.sample(others, 2)
            self.rng.shuffle(corners)
            a, b, c = (points[n] for n in corners)
            nearest = min(abs(signed(line_through(p, q), r)) for p, q, r in ((a, b, c), (b, c, a), (c, a, b)))
            if self.size(nearest) < room:
                return False
            # clockwise on a screen whose y axis points down: to the left in the figure's coordinates
            word = "clockwise" if cross(sub(b, a), sub(c, a)) > 0 else "counterclockwise"
            self.out.append(f"{word} {' '.join(corners)}")
            return True
        if how == "triangle":
            found = [t for t in itertools.combinations(others, 3)
                     if self.size(inside_by(ps, *(points[n] for n in t))) >= room]
            if not found:
                return False
            corners = list(self.rng.choice(found))
            self.rng.shuffle(corners)
            self.out.append(f"insidetriangle {subject} {' '.join(corners)}")
            return True
        if how == "between":
            found = [(a, b) for a, b in itertools.combinations(others, 2)
                     if room <= self.size(dot(sub(ps, points[a]), unit(sub(points[b], points[a])))) <=
                     self.size(math.dist(points[a], points[b])) - room]
            if not found:
                return False
            a, b = self.rng.choice(found)
            self.out.append(f"between {subject} {a} {b}" if self.rng.random() < 0.5 else f"between {subject} {b} {a}")
            return True
        if how == "circle":
            circle = self.pick("circle")[0]
            centre, r = self.truth.circle(circle)
            gap = math.dist(ps, centre) - r
            if self.size(abs(gap)) < room:
                return False
            self.out.append(f"{'outside' if gap > 0 else 'inside'} {subject} {circle}")
            return True
        if how == "angle":
            if len(others) < 2:
                return False
            corners = [subject] + self.rng.sample(others, 2)
            self.rng.shuffle(corners)
            at = angle_at(*(points[n] for n in corners))
            if abs(at - math.pi / 2) < 0.1:
                return False
            self.out.append(f"{'acute' if at < math.pi / 2 else 'obtuse'} {' '.join(corners)}")
            return True
        count = self.rng.choice([4, 4, 5])
        if len(others) < count - 1:
            return False
        names = [subject] + self.rng.sample(others, count - 1)
        centre = scaled(functools.reduce(add, (points[n] for n in names)), 1 / count)
        # in the figure's unit, so that a corner straight across from the centre sorts alike at every size
        names.sort(key=lambda n: math.atan2(*reversed([self.size(v) for v in sub(points[n], centre)])))
        corners = [points[n] for n in names]
        # The sides keep away from the corners they do not end, so that the polygon is simple.
        for i in range(count):
            a, b = corners[i], corners[(i + 1) % count]
            for j in range(count):
                if j not in (i, (i + 1) % count) and self.size(segment_gap(corners[j], a, b)) < room:
                    return False
        margin = convexity(corners)
        if self.size(abs(margin)) < room:
            return False
        start = self.rng.randrange(count)
        names = names[start:] + names[:start]
        if self.rng.random() < 0.5:
            names.reverse()
        self.out.append(f"{'convex' if margin > 0 else 'concave'} {' '.join(names)}")
        return True

    def step_conic_side(self):
        """A point inside or outside a conic drawn before, clear of it."""
        conic = self.rng.choice(sorted(self.truth.conics))
        subject = self.subject()
        gap = conic_side(self.truth, self.truth.points[subject], conic)
        # A focal gap of 0.1 is a distance of at least 0.05 from the curve.
        if self.size(abs(gap)) < 0.1:
            return False
        self.out.append(f"{'outside' if gap > 0 else 'inside'} {subject} {conic}")
        return True

    def step_conic(self):
        """An ellipse or hyperbola about two foci through a point, or a parabola of a focus and a
        vertex; with a new point on it at a distance from a point or on a line, or free on it."""
        word = self.rng.choice(["ellipse", "hyperbola", "parabola"])
        name = self.new_name(word[0])
        found = self.pick(count=2 if word == "parabola" else 3)
        f, g = (self.truth.points[n] for n in found[:2])
        if self.size(math.dist(f, g)) < 0.3:
            return False
        if word == "parabola":
            w, focal = unit(sub(f, g)), math.dist(f, g)
            normal = (-w[1], w[0])
            # the point at parameter t: the vertex, along the axis t^2 / (4 focal), across it t
            arcs = [(lambda t: add(g, add(scaled(w, t * t / (4 * focal)), scaled(normal, t))), -8 * self.s,
                     8 * self.s)]
        else:
            through = self.truth.points[found[2]]
            c, centre = math.dist(f, g) / 2, midway(f, g)
            u = unit(sub(g, f))
            normal = (-u[1], u[0])
            if word == "ellipse":
                a = (math.dist(through, f) + math.dist(through, g)) / 2
                if self.size(a - c) < 0.1 or self.size(a) > 6:
                    return False
                b = math.sqrt(a * a - c * c)
                arcs = [(lambda t: add(centre, add(scaled(u, a * math.cos(t)), scaled(normal, b * math.sin(t)))), 0,
                         2 * math.pi)]
            else:
                a = abs(math.dist(through, f) - math.dist(through, g)) / 2
                if self.size(a) < 0.1 or self.size(c - a) < 0.1:
                    return False
                b = math.sqrt(c * c - a * a)
                arcs = [(lambda t, k=k: add(centre, add(scaled(u, k * a * math.cosh(t)), scaled(normal, b * math.sinh(
                    t)))), -4, 4) for k in (1, -1)]
        self.out.append(f"{word} {name} {' '.join(found)}")
        self.truth.conics[name] = (word, tuple(found))
        self.truth.arcs[name] = (arcs, all(n in self.fixed for n in found))
        return self.on_drawn_curve(name, arcs, all(n in self.fixed for n in found))

    def on_drawn_curve(self, curve, arcs, fixed):
        """A new point on a curve drawn along arcs (a map of a parameter, its least and greatest
        values): at a distance from a fixed point or on a fixed line where the curve is fixed,
        else free on it."""
        how = self.rng.choice(["distance", "line", "free"] if fixed else ["free"])
        name = self.new_point_name()
        lines = [f"incident {name} {curve}" if self.rng.random() < 0.7 else f"incident {curve} {name}"]
        if how == "free":
            at, low, high = self.rng.choice(arcs)
            return self.settle(name, at(self.rng.uniform(low, high)), lines, False)
        if how == "line":
            line = self.pick("line", fixed=True)[0]
            origin, u, _ = self.truth.linear(line)
            gap = lambda p: cross(u, sub(p, origin))
            lines.append(f"incident {name} {line}")
        else:
            a = self.pick(fixed=True)[0]
            pa = self.truth.points[a]
            at, low, high = self.rng.choice(arcs)
            d, dv = self.length(math.dist(pa, at(self.rng.uniform(low, high))))
            if self.size(dv) < 0.2:
                return False
            gap = lambda p: math.dist(p, pa) - dv
            lines.append(f"distance {a} {name} {d}")
        meet = [p for arc in arcs for p in curve_meets(*arc, gap, self.s)]
        # Meetings that lie close together are near a touch: the figure would hang on rounding.
        if not meet or any(self.size(math.dist(p, q)) < 0.1 for p, q in itertools.combinations(meet, 2)):
            return False
        self.branched.add(name)
        return self.settle(name, self.rng.choice(meet), lines, True)

    def step_function(self):
        """The graph of a polynomial or a wave over a range, with a point on it."""
        s, k = self.scale, self.rng.choice([Fraction(1, 4), Fraction(1, 2), Fraction(1), Fraction(3, 2)])
        # x at the figure's size, and a length of it
        x_text = "x" if s == 1 else f"(x/{fraction_text(s)})" if s > 1 else f"(x*{fraction_text(1 / s)})"
        times = "" if s == 1 else f"*{fraction_text(s)}" if s > 1 else f"/{fraction_text(1 / s)}"
        term = lambda q, body: ("-" if q < 0 else "+") + fraction_text(abs(q)) + body
        pick_q = lambda: self.rng.choice([1, -1]) * Fraction(self.rng.randint(1, 8), self.rng.choice([1, 2, 4]))
        if self.degrees or self.rng.random() < 0.6:
            body = term(k * self.rng.choice([1, -1]) / 2, f"*{x_text}^2{times}") + term(pick_q(), "*x")
        else:
            wave = self.rng.choice(["sin", "cos"])
            body = term(pick_q() / 2, f"*{wave}({fraction_text(k)}*{x_text}){times}")
        body += term(pick_q() / 2, times)
        text = body.lstrip("+")
        centre = self.rng.uniform(-3, 3) * self.s
        # The range's bounds are read as numbers, not expressions: at a size they are written out.
        low = self.number_text(self.decimal(centre - self.rng.uniform(0.5, 3) * self.s, 4))
        high = self.number_text(self.decimal(centre + self.rng.uniform(0.5, 3) * self.s, 4))
        lv, hv = evaluate(low, {}, False), evaluate(high, {}, False)
        g = lambda x: evaluate(text, {"x": x}, self.degrees)
        if any(self.size(abs(g(x))) > 8 for x in (lv, (lv + hv) / 2, hv)):
            return False
        name = self.new_name("f")
        self.out.append(f"function {name} {text} {low} {high}")
        self.truth.functions.add(name)
        # The point keeps off the ends of the range, where a solve might take the end.
        margin = 0.1 * self.s
        arcs = [(lambda x: (x, g(x)), lv + margin, hv - margin)]
        self.truth.arcs[name] = (arcs, True)
        return self.on_drawn_curve(name, arcs, True)

    def step_project(self):
        """The foot of the perpendicular from a point to a line or segment."""
        a = self.pick()[0]
        mirrors = [n for n in self.linear_names() if a not in (TWO_POINTS.match(n).groups() if TWO_POINTS.match(n)
                                                               else ())]
        if not mirrors:
            return False
        line = self.rng.choice(mirrors)
        origin, u, _ = self.truth.linear(line)
        name = self.new_point_name()
        return self.settle(name, foot_on(self.truth.points[a], origin, u), [f"project {name} {a} {line}"],
                           a in self.fixed and self.fixed_linear(line), False)

    def step_reflection(self):
        """A point mirrored in a line or segment, or about a point."""
        a = self.pick()[0]
        pa = self.truth.points[a]
        name = self.new_point_name()
        if self.rng.random() < 0.5:
            mirrors = self.linear_names()
            if not mirrors:
                return False
            mirror = self.rng.choice(mirrors)
            origin, u, _ = self.truth.linear(mirror)
            p, fixed = mirrored(pa, origin, u), self.fixed_linear(mirror)
        else:
            mirror = self.pick(also=lambda n: n != a)[0]
            p, fixed = sub(scaled(self.truth.points[mirror], 2), pa), mirror in self.fixed
        # A mirror is an object drawn already: a segment is made first, and named by its ends sorted.
        ends = TWO_POINTS.match(mirror)
        lines = []
        if ends:
            mirror = "".join(sorted(ends.groups()))
            lines.append(f"segment {' '.join(sorted(ends.groups()))}")
        return self.settle(name, p, lines + [f"reflection {a} {name} {mirror}"], fixed and a in self.fixed, False)

    def step_cyclicpolygon(self):
        """A polygon inscribed in a circle about a drawn centre: of a radius, of a free radius, or
        through a drawn point; its other corners are free on the circle."""
        o = self.pick()[0]
        po = self.truth.points[o]
        how = self.rng.choice(["radius", "radius", "free", "through"])
        lines, corners = [], []
        if how == "through":
            first = self.pick(also=lambda n: n != o)[0]
            r, corners = math.dist(po, self.truth.points[first]), [first]
            fixed = o in self.fixed and first in self.fixed
        elif how == "radius":
            text, r = self.length(self.rng.uniform(0.5, 2.5) * self.s)
            fixed = o in self.fixed
        else:
            r, fixed = self.rng.uniform(0.5, 2.5) * self.s, False
        if not 0.2 < self.size(r) < 6 or not self.new_circle(po, r):
            return False
        count = self.rng.choice([3, 3, 4])
        start = math.atan2(*reversed(sub(self.truth.points[corners[0]], po))) if corners else 0.0
        turns = sorted(self.rng.uniform(0.3, 2 * math.pi - 0.3) for _ in range(count - len(corners)))
        if any(b - a < 0.3 for a, b in zip(turns, turns[1:])):
            return False
        sense = self.rng.choice([1, -1])
        name = self.new_name("k")
        for t in turns:
            turn = start + sense * t
            corner, p = self.new_point_name(), add(po, scaled((math.cos(turn), math.sin(turn)), r))
            if not self.roomy(p):
                return False
            self.place(corner, p, False)
            corners.append(corner)
        if how == "radius":
            lines.append(f"radius {name} {text}")
        self.out += [f"cyclicpolygon {name} {o} {' '.join(corners)}"] + lines
        self.truth.circles[name] = (o, r)
        if fixed:
            self.fixed.add(name)
        return True

    def step_curve_meetings(self):
        """Where a fixed line meets a fixed conic or graph more than once: one meeting, and another
        named as the other one (other=)."""
        curves = sorted(n for n, (_, fixed) in self.truth.arcs.items() if fixed)
        if not curves:
            return False
        curve = self.rng.choice(curves)
        lines = sorted(n for n in self.truth.lines if n in self.fixed)
        if not lines or self.rng.random() < 0.7:
            # A new line through two points of the curve, by its coefficients.
            arcs = self.truth.arcs[curve][0]
            ends = [(lambda at, low, high: at(self.rng.uniform(low, high)))(*self.rng.choice(arcs)) for _ in range(2)]
            if self.size(math.dist(*ends)) < 0.5:
                return False
            u = unit(sub(ends[1], ends[0]))
            a, b = plain_decimal(-u[1], 6), plain_decimal(u[0], 6)
            av, bv = float(a), float(b)
            c = self.decimal(-(av * ends[0][0] + bv * ends[0][1]), 8)
            n = math.hypot(av, bv)
            if n == 0:
                return False
            line = self.new_name("l")
            self.out += [f"line {line}", f"coefficients {line} {a} {b} {c}"]
            self.truth.lines[line] = (av / n, bv / n, evaluate(c, {}, False) / n)
            self.fixed.add(line)
        else:
            line = self.rng.choice(lines)
        origin, u, _ = self.truth.linear(line)
        meet = [p for arc in self.truth.arcs[curve][0]
                for p in curve_meets(*arc, lambda p: cross(u, sub(p, origin)), self.s)]
        # Meetings close together are near a touch: the figure would hang on rounding.
        if len(meet) < 2 or any(self.size(math.dist(p, q)) < 0.2 for p, q in itertools.combinations(meet, 2)):
            return False
        first, second = self.new_point_name(), self.new_point_name()
        p, q = self.rng.sample(meet, 2)
        order = (curve, line) if self.rng.random() < 0.5 else (line, curve)
        self.branched |= {first, second}
        return (self.settle(first, p, [f"intersection {first} {order[0]} {order[1]}"], True, False) and
                self.settle(second, q, [f"intersection {second} {order[1]} {order[0]} other={first}"], True, False))

    def step_segment_angle(self):
        """A point at a distance from a vertex, the angle between the segments from the vertex
        given in a quadrant of the four: each segment runs from the end whose name sorts first."""
        a, b = self.pick(count=2)
        pa, pb = self.truth.points[a], self.truth.points[b]
        d, dv = self.length(self.rng.uniform(0.5, 3) * self.s)
        name = self.new_point_name()
        p = add(pa, scaled(turned(unit(sub(pb, pa)), self.rng.choice([1, -1]) * self.rng.uniform(0.3, math.pi - 0.3)),
                           dv))
        run = lambda x, y: sub(self.truth.points.get(y, p), self.truth.points.get(x, p)) if x < y else \
            sub(self.truth.points.get(x, p), self.truth.points.get(y, p))
        u, v = run(a, b), run(a, name)
        apart = math.atan2(abs(cross(u, v)), dot(u, v))
        quadrant = self.rng.randrange(4)
        t, tv = self.angle(apart if quadrant in (1, 2) else math.pi - apart)
        if not 0.2 < tv < math.pi - 0.2:
            return False
        # The value as written differs from the drawn angle by its rounding: the point turns to it.
        wanted = tv if quadrant in (1, 2) else math.pi - tv
        turn = math.atan2(cross(u, v), dot(u, v))
        v = turned(unit(u), math.copysign(wanted, turn))
        p = add(pa, scaled(v if a < name else scaled(v, -1), dv))
        sides = ["".join(sorted((a, b))), "".join(sorted((a, name)))]
        if self.rng.random() < 0.5:
            sides.reverse()
        self.branched.add(name)
        return self.settle(name, p, [f"angle {sides[0]} {sides[1]} {t} quadrant={quadrant}", f"distance {a} {name} {d}"],
                           a in self.fixed and b in self.fixed)

    def step_curve_image(self):
        """The image of a drawn conic, graph, locus or image under a transformation, with a point
        on it; lines meet it, once and again with other=, in the steps of curve meetings."""
        if not self.truth.arcs:
            return False
        source = self.rng.choice(sorted(self.truth.arcs))
        arcs, fixed = self.truth.arcs[source]
        kept = sorted(n for n, (_, fixed_map) in self.transforms.items() if fixed_map)
        if kept and self.rng.random() < 0.3:
            name = self.rng.choice(kept)
        else:
            name = self.make_transform()
            if name is None:
                return False
        image, fixed_map = self.transforms[name]
        target = self.new_name("g")
        self.out.append(f"{self.rng.choice(['transformimage', 'transformcurve'])} {target} {name} {source}")
        mapped = [(lambda t, at=at: image(at(t)), low, high) for at, low, high in arcs]
        self.truth.arcs[target] = (mapped, fixed and fixed_map)
        return self.on_drawn_curve(target, mapped, fixed and fixed_map)

    def step_locus(self):
        """The locus of the midpoint of a point running round a fixed circle and a fixed point: the
        circle halved about the midpoint of its centre and the point, with a point on it. The
        running point and the midpoint stand where the parameter's present value puts them, which
        the figure's other steps do not take."""
        circles = sorted(n for n in self.truth.circles if n in self.fixed)
        if not circles:
            return False
        k = self.rng.choice(circles)
        centre, r = self.truth.circle(k)
        q = self.pick(fixed=True, also=lambda n: n != self.truth.circles[k][0])[0]
        middle_of = midway(centre, self.truth.points[q])
        if self.size(math.hypot(*middle_of) + r / 2) > 8:
            return False
        t, name = self.new_name("t"), self.new_name("L")
        moving, middle = self.new_point_name(), self.new_point_name()
        # The parameter is the angle at the centre, in the program's angle unit: its range is a
        # whole turn in either.
        self.out += [f"parametric {moving} {k} {t}", f"midpoint {middle} {moving} {q}",
                     f"locus {name} {middle} {t} 0 {360 if self.degrees else 6.2831853}"]
        # The parameter stands at the middle of its range, the running point half a turn round.
        at = 6.2831853 / 2
        running = add(centre, scaled((math.cos(at), math.sin(at)), r))
        self.truth.points[moving], self.truth.points[middle] = running, midway(running, self.truth.points[q])
        self.hidden |= {moving, middle}
        arcs = [(lambda a: add(middle_of, scaled((math.cos(a), math.sin(a)), r / 2)), 0, 2 * math.pi)]
        self.truth.arcs[name] = (arcs, True)
        return self.on_drawn_curve(name, arcs, True)

    MORE_STEPS = [("location", 6), ("conic", 2), ("function", 1), ("project", 1), ("reflection", 1),
                  ("cyclicpolygon", 1), ("curve_meetings", 4), ("segment_angle", 2), ("curve_image", 2),
                  ("locus", 1)]

    def attempt(self, step):
        """Takes a step; where it does not suit, the drawing is left as it was."""
        saved = copy.deepcopy((self.truth, self.fixed, self.out, self.tail, self.values, self.count, self.names,
                               self.branched, self.hidden))
        kept = dict(self.transforms)
        try:
            if step():
                return True
        except Unsuited:
            pass
        (self.truth, self.fixed, self.out, self.tail, self.values, self.count, self.names, self.branched,
         self.hidden) = saved
        self.transforms = kept
        return False

    def draw(self, steps):
        while len(self.truth.points) < 2:
            self.attempt(self.rng.choice([self.step_coordinates, self.step_polar]))
        names, weights = zip(*self.STEPS)
        done, tries = 0, 0
        while done < steps and tries < 20 * steps:
            tries += 1
            done += self.attempt(getattr(self, "step_" + self.rng.choices(names, weights)[0]))
            # Distances from circles draw from a stream of their own: a figure without a circle
            # is drawn as it always was.
            if self.truth.circles and self.extra.random() < 0.3:
                self.rng, self.extra = self.extra, self.rng
                self.attempt(self.step_circle_distance)
                self.rng, self.extra = self.extra, self.rng
            # So do the sides of conics: a figure without a conic is drawn as it always was.
            if self.conic_sides is not None and self.truth.conics and self.conic_sides.random() < 0.3:
                self.rng, self.conic_sides = self.conic_sides, self.rng
                self.attempt(self.step_conic_side)
                self.rng, self.conic_sides = self.conic_sides, self.rng
            if self.more is not None and self.more.random() < 0.4:
                self.rng, self.more = self.more, self.rng
                more_names, more_weights = zip(*self.MORE_STEPS)
                self.attempt(getattr(self, "step_" + self.rng.choices(more_names, more_weights)[0]))
                self.rng, self.more = self.more, self.rng
        return "".join(line + "\n" for line in self.out + self.tail)


def drawn(seed, steps, scale, more, degrees):
    """The drawing of a seed, drawn; in degrees where asked. At a size given other than 1, its
    decimals of lengths are those of its copy at unit size, scaled."""
    unit_decimals = None
    if scale is not None and Fraction(scale) != 1:
        unit_decimals = drawn(seed, steps, "1", more, degrees).decimals
    drawing = Drawing(seed, scale, more, unit_decimals)
    if degrees and not drawing.degrees:
        drawing.degrees = True
        drawing.out.insert(0, "anglemode degrees")
    drawing.text = drawing.draw(steps or drawing.rng.randint(4, 10))
    return drawing


def generate(seed, steps=None, scale=None, more=False):
    """The program of the figure drawn from a seed (at the given scale, or at the seed's own), and
    the figure; with more, the steps of MORE_STEPS are taken too, now and then."""
    drawing = drawn(seed, steps, scale, more, False)
    return drawing.text, drawing.truth


# ---- sweeps ----


def mode_name(options):
    return " ".join(options) or "plain"


def object_kind(program, name):
    """The kind of the object a line names: a conic by its word, a graph, a circle, a line, a
    segment (two point names) or a point; a curve's image by its source's kind, and a locus."""
    if name in program.images:
        return "image of " + object_kind(program, program.images[name][1])
    if name in program.loci:
        return "locus"
    for c in program.commands:
        if c.args and c.args[0] == name and c.word in ("ellipse", "hyperbola", "parabola", "line", "vector"):
            return c.word
    if name in program.functions:
        return "graph"
    if name in program.circles:
        return "circle"
    if POINT_NAME.fullmatch(name):
        return "point"
    # Two point names, or a line another word made (a bisector, a tangent).
    return "segment" if TWO_POINTS.fullmatch(name) else "line"


def kind_label(program, c):
    """The word of a line that names objects of several kinds, with the kinds it names and the
    options that pick a solution; None for another word."""
    named = {"intersection": c.args[1:3], "incident": c.args[:2], "tangent": c.args[:2],
             "angle": c.args[:2] if len(c.args) == 3 else None}.get(c.word)
    if not named:
        return None
    label = f"{c.word} {'/'.join(sorted(object_kind(program, n) for n in named))}"
    if "other" in c.options:
        label += " other="
    if c.word == "angle":
        label += f" quadrant={c.options.get('quadrant', 'none')}"
    return label


class Sweep:
    """Generated programs run at several seeds in several modes, each run judged."""

    def __init__(self, lumbra, generator_seeds, modes, jobs=4, scale=None, more=False, steps=None):
        self.lumbra, self.modes, self.jobs = lumbra, modes, jobs
        self.programs = {g: generate(g, steps, scale=scale, more=more)[0] for g in generator_seeds}
        self.parsed = {g: Program(text) for g, text in self.programs.items()}
        # The size each figure is drawn at: the scale given, or its seed's own.
        self.sizes = {g: Drawing(g, scale, more).scale for g in generator_seeds}
        self.verdicts = {}  # (generator seed, options, seed): Verdict
        self.cpu = 0.0

    def run(self):
        tasks = [(g, tuple(options), seed) for g in self.programs for options, seeds in self.modes for seed in seeds]
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        with concurrent.futures.ThreadPoolExecutor(max_workers=self.jobs) as pool:
            for task, verdict in zip(tasks, pool.map(self._judge_task, tasks)):
                self.verdicts[task] = verdict
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        self.cpu += after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime

    def _judge_task(self, task):
        g, options, seed = task
        return classify(self.parsed[g], run(self.lumbra, self.programs[g], seed, options))

    def report(self):
        out = [f"programs: {len(self.programs)}, runs: {len(self.verdicts)} (" +
               ", ".join(f"{mode_name(o)} seeds {min(s)}-{max(s)}" for o, s in self.modes if len(s)) + ")"]
        out.append(f"{'':12}{'runs':>8}{'right':>8}{'refused':>9}{'silent':>8}{'crashed':>9}")
        for options, _ in self.modes:
            kinds = collections.Counter(v.kind for (g, o, s), v in self.verdicts.items() if o == tuple(options))
            total = sum(kinds.values())
            if total:
                out.append(f"{mode_name(options):12}{total:8}" +
                           "".join(f"{kinds[k]:{w}}" for k, w in (("right", 8), ("refused", 9), ("silent", 8),
                                                                   ("crashed", 9))))
        quiet = sum(v.kind == "silent" and not v.named for v in self.verdicts.values())
        out.append(f"silent runs with \"errors\" empty: {quiet}")
        for kind in ("refused", "silent"):
            words = collections.Counter(w for v in self.verdicts.values() if v.kind == kind for w in v.words)
            out.append(f"{kind} runs by word (a run counts under each word it names): " +
                       (", ".join(f"{w} {n}" for w, n in words.most_common()) or "none"))
        runs, refused = collections.Counter(), collections.Counter()
        for (g, options, seed), v in self.verdicts.items():
            runs[self.sizes[g]] += 1
            refused[self.sizes[g]] += v.kind == "refused"
        out.append("refused runs by size of figure (refused of runs): " +
                   ", ".join(f"{fraction_text(size)} {refused[size]} of {runs[size]}" for size in sorted(runs)))
        # Each mode's refusals of each word at each size: a word refused only in one mode, or
        # only at one end of the sizes, shows where its search or its numbers fall short.
        out.append("refused runs by mode, word and size of figure:")
        for options, seeds in self.modes:
            if not len(seeds):
                continue
            table = collections.defaultdict(collections.Counter)
            for (g, o, seed), v in self.verdicts.items():
                if o == tuple(options) and v.kind == "refused":
                    for w in v.words:
                        table[w][self.sizes[g]] += 1
            ranked = sorted(table, key=lambda w: (-sum(table[w].values()), w))
            out.append(f"  {mode_name(options)}: " + ("; ".join(
                f"{w} " + ", ".join(f"{fraction_text(size)} {n}" for size, n in sorted(table[w].items()))
                for w in ranked) or "none"))
        out.append("seed independence (of the programs some seed builds, the share of their seeds that build them):")
        for options, seeds in self.modes:
            if not len(seeds):
                continue
            shares = []
            for g in self.programs:
                built = sum(self.verdicts[(g, tuple(options), s)].kind == "right" for s in seeds)
                if built:
                    shares.append(built / len(seeds))
            if shares:
                out.append(f"  {mode_name(options)}: {len(shares)} of {len(self.programs)} programs built at some "
                           f"seed, {100 * sum(shares) / len(shares):.1f}% of their seeds build them, "
                           f"{sum(s == 1 for s in shares)} built at every seed")
        out.append("lines by word and kind of object (runs: held, said, silent):")
        tally = collections.defaultdict(collections.Counter)
        for (g, options, seed), v in self.verdicts.items():
            if v.kind == "crashed":
                continue
            named = {str(n) for n in v.named}
            for c in self.parsed[g].commands:
                label = kind_label(self.parsed[g], c)
                if label:
                    state = "silent" if c.number in v.broken else "said" if str(c.number) in named else "held"
                    tally[label][state] += 1
        for label in sorted(tally):
            t = tally[label]
            out.append(f"  {label}: {sum(t.values())} ({t['held']}, {t['said']}, {t['silent']})")
        for (g, options, seed), v in sorted(self.verdicts.items()):
            if v.kind in ("silent", "crashed"):
                out.append(f"  figure{g} seed {seed} {mode_name(options)}: {self.describe(g, v)}")
        refusals = self.refusals()
        out.append(f"programs refused at some seed: {len(refusals)}")
        out += [f"  {line}" for line in refusals]
        return "\n".join(out)

    def refusals(self):
        """A line for each program that some run refused: its size, the seeds of each mode that
        refused it and the lines the diagnostics named, with their words."""
        found = collections.defaultdict(lambda: (collections.defaultdict(list), set()))
        for (g, options, seed), v in sorted(self.verdicts.items()):
            if v.kind == "refused":
                seeds, named = found[g]
                seeds[mode_name(options)].append(seed)
                named.update(int(n) for n in v.named if str(n).isdigit())
        lines = []
        for g, (seeds, named) in sorted(found.items()):
            texts = {c.number: c.text for c in self.parsed[g].commands}
            every = all(len(seeds.get(mode_name(o), ())) == len(s) for o, s in self.modes if len(s))
            said = "; ".join(f"line {n} `{texts.get(n, '?')}`" for n in sorted(named))
            lines.append(f"figure{g} (size {fraction_text(self.sizes[g])}) refused at " +
                         ("every seed" if every else ", ".join(f"{m} seeds {' '.join(map(str, s))}"
                                                              for m, s in seeds.items())) + f": {said}")
        return lines

    def describe(self, g, verdict):
        if verdict.kind == "crashed":
            return f"crashed: {verdict.detail}"
        lines = {c.number: c.text for c in self.parsed[g].commands}
        return "silent: " + "; ".join(f"line {n} `{lines.get(n)}` {why}" for n, why in sorted(verdict.broken.items()))

    def faults(self):
        """(label, program, notes) for each program with a silent or crashed run."""
        found = collections.defaultdict(list)
        for (g, options, seed), v in sorted(self.verdicts.items()):
            if v.kind in ("silent", "crashed"):
                found[g].append(f"seed {seed} {mode_name(options)}: {self.describe(g, v)}")
        return [(f"figure{g}", self.programs[g], "\n".join(notes)) for g, notes in sorted(found.items())]

    def first_fault(self, text):
        for (g, options, seed), v in sorted(self.verdicts.items()):
            if self.programs[g] == text and v.kind in ("silent", "crashed"):
                return options, seed, v
        return None

    def reduce(self, text):
        """The program reduced to the lines its first fault outlives, with that run as a comment."""
        options, seed, verdict = self.first_fault(text)
        return reduce(self.lumbra, text, seed, options, verdict) + f"# seed {seed} {mode_name(options)}\n"


def known(program, command):
    """Whether every value the line names is the program's own."""
    if command.word not in ("distance", "angle", "radius", "slope", "direction", "coordinates"):
        return True
    texts = command.args[-2:] if command.word == "coordinates" else command.args[-1:]
    names = re.findall(r"\b[a-z][A-Za-z0-9_]*\b(?!\s*\()", " ".join(texts))
    return all(n in program.values or n in ("pi", "e") for n in names)


def reduce(lumbra, text, seed, options, verdict, word=None):
    """The program with every line dropped that the fault of its run outlives: the same class at
    the same seed and mode and, for a silent run, an unnamed broken line of the word (by default
    the word of its first)."""
    if word is None and verdict.kind == "silent":
        word = Program(text).word_of(min(verdict.broken))

    def keeps(candidate):
        program = Program(candidate)
        # A line whose value names a dropped `value` would ask for something else.
        if any(not known(program, c) for c in program.commands):
            return False
        v = classify(program, run(lumbra, candidate, seed, options))
        return v.kind == verdict.kind and (v.kind == "crashed" or word in v.words)

    lines = text.splitlines()
    changed = True
    while changed:
        changed = False
        for i in reversed(range(len(lines))):
            candidate = lines[:i] + lines[i + 1:]
            if candidate and keeps("".join(line + "\n" for line in candidate)):
                lines, changed = candidate, True
    return "".join(line + "\n" for line in lines)


# ---- programs in degrees ----


def generate_in_degrees(seed, steps=None, scale=None, more=False):
    """The program of generate(seed, ...) written in degrees: the same figure, drawn from the same
    draws, with "anglemode degrees" first and every angle and trigonometric argument in degrees."""
    drawing = drawn(seed, steps, scale, more, True)
    return drawing.text, drawing.truth


# ---- closed forms ----

# The kinds of measure a closed-form program names, each by the function it calls.
CLOSED_FORM_KINDS = ("distance", "angle", "area", "perimeter", "direction", "ratio", "coordinates", "radius",
                     "slope", "equation")


def closed_form_program(seed, scale=None, more=False, degrees=False):
    """The program of a generator seed (in degrees, where asked, as generate_in_degrees writes
    it) with measures of its drawn objects appended: distances, angles at three points, areas and
    perimeters of triangles, directions, ratios of distances, coordinates of points, distances of
    points from lines, the radii, areas, perimeters and equations of circles, the slopes and
    equations of lines and the equations of conics, the angles in the program's own unit; whether
    they read in degrees, and the program's values, which a closed form may name."""
    text, truth = (generate_in_degrees if degrees else generate)(seed, scale=scale, more=more)
    rng = random.Random(f"closed forms {seed}")
    names = sorted(truth.points)
    lines = []
    for _ in range(min(4, len(names) * (len(names) - 1) // 2)):
        a, b = rng.sample(names, 2)
        lines.append(f"measure distance({a},{b})")
    for _ in range(min(4, len(names) // 3 * 2)):
        a, b, c = rng.sample(names, 3)
        lines.append(f"measure angle({a},{b},{c})")
    # The further kinds draw from a stream of their own, so that the measures above stay those
    # of earlier sweeps.
    more_rng = random.Random(f"more closed forms {seed}")
    if len(names) >= 3:
        for word in ("area", "perimeter"):
            lines.append(f"measure {word}({','.join(more_rng.sample(names, 3))})")
    if len(names) >= 2:
        lines.append("measure direction({},{})".format(*more_rng.sample(names, 2)))
        lines.append("measure coordinates({})".format(more_rng.choice(names)))
    if len(names) >= 4:
        lines.append("measure distance({},{})/distance({},{})".format(*more_rng.sample(names, 4)))
    for name in sorted(truth.circles)[:2]:
        for word in ("radius", "area", "perimeter", "equation"):
            lines.append(f"measure {word}({name})")
    for name in sorted(truth.lines)[:2]:
        lines.append(f"measure slope({name})")
        lines.append(f"measure equation({name})")
        if names:
            lines.append(f"measure distance({more_rng.choice(names)},{name})")
    for name in sorted(truth.conics)[:2]:
        lines.append(f"measure equation({name})")
    # The moments and the centroid of a triangle and a point's distance from a circle come after
    # the kinds above, from a stream of their own.
    kinds_rng = random.Random(f"further closed forms {seed}")
    if len(names) >= 3:
        corners = ",".join(kinds_rng.sample(names, 3))
        lines += [f"measure {word}({corners})" for word in ("centroid", "Ix", "Iy", "Ixy")]
    for name in sorted(truth.circles)[:2]:
        if names:
            lines.append(f"measure distance({kinds_rng.choice(names)},{name})")
    text += "".join(line + "\n" for line in lines)
    return text, Program(text).degrees, Program(text).values


def _triangle_moments(ps):
    """The centroid and the second moments Ix, Iy and the product moment Ixy about it of the
    triangle of the points, whichever way it turns; None where it has no area."""
    (x0, y0), (x1, y1), (x2, y2) = ps
    area = ((x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)) / 2
    if abs(area) <= 1e-12 * max(1e-300, max(abs(v) for p in ps for v in p) ** 2):
        return None
    cx, cy = (x0 + x1 + x2) / 3, (y0 + y1 + y2) / 3
    # About the centroid, a triangle's moments are those of three point masses of a third of its
    # area at its sides' midpoints.
    mids = [((ps[i][0] + ps[(i + 1) % 3][0]) / 2 - cx, (ps[i][1] + ps[(i + 1) % 3][1]) / 2 - cy) for i in range(3)]
    third = abs(area) / 3
    return ((cx, cy), third * sum(m[1] ** 2 for m in mids), third * sum(m[0] ** 2 for m in mids),
            third * sum(m[0] * m[1] for m in mids))


def _conic_point(document, points, name):
    """A point the conic of the "xml" passes through: the point it was drawn through, or its
    vertex."""
    for e in document.iter("conic"):
        if e.get("id") == name:
            for key in ("perimeter0", "vertex"):
                if e.get(key) in points:
                    return points[e.get(key)]
    return None


def _closed_form_truth(expression, document, points, circles, lines, degrees, figure_size):
    """The figure's value of a measure of closed_form_program, from the solved "xml": a number, a
    pair, ("zero", points, scale) for an equation (its left side vanishes at the points and is
    that large a figure's size away), ("size", v) where only the size is the figure's (an area,
    whose closed form is the signed sum for free points), or None where the measure is none the
    sweep judges."""
    call = re.fullmatch(r"(\w+)\(([\w,]+)\)", expression)
    ratio = re.fullmatch(r"distance\((\w+),(\w+)\)/distance\((\w+),(\w+)\)", expression)
    if ratio:
        a, b, c, d = ratio.groups()
        if not all(n in points for n in (a, b, c, d)):
            return None
        below = math.dist(points[c], points[d])
        return math.dist(points[a], points[b]) / below if below > 0 else None
    if not call:
        return None
    word, args = call.group(1), call.group(2).split(",")
    unit = (lambda v: math.degrees(v)) if degrees else (lambda v: v)
    if all(n in points for n in args):
        ps = [points[n] for n in args]
        if word == "distance" and len(ps) == 2:
            return math.dist(*ps)
        if word == "angle" and len(ps) == 3:
            a, b, c = ps
            u, w = sub(a, b), sub(c, b)
            if math.hypot(*u) == 0 or math.hypot(*w) == 0:
                return None
            return unit(abs(math.atan2(cross(u, w), dot(u, w))))
        if word == "area" and len(ps) >= 3:
            return ("size", abs(sum(cross(ps[i], ps[(i + 1) % len(ps)]) for i in range(len(ps)))) / 2)
        if word == "perimeter" and len(ps) >= 3:
            return sum(math.dist(ps[i], ps[(i + 1) % len(ps)]) for i in range(len(ps)))
        if word == "direction" and len(ps) == 2:
            d = sub(ps[1], ps[0])
            if math.hypot(*d) == 0:
                return None
            return unit(math.atan2(d[1], d[0]) % (2 * math.pi))
        if word == "coordinates" and len(ps) == 1:
            return ps[0]
        if word in ("centroid", "Ix", "Iy", "Ixy") and len(ps) == 3:
            moments = _triangle_moments(ps)
            return moments and moments[("centroid", "Ix", "Iy", "Ixy").index(word)]
        return None
    if len(args) == 2 and args[0] in points and args[1] in circles:
        centre, r = circles[args[1]]
        return math.dist(points[args[0]], centre) - r if word == "distance" else None
    if len(args) == 2 and args[0] in points and args[1] in lines:
        a, b, c = lines[args[1]]
        p = points[args[0]]
        return abs(a * p[0] + b * p[1] + c) if word == "distance" else None
    if len(args) != 1:
        return None
    name = args[0]
    if name in circles:
        centre, r = circles[name]
        if word == "radius":
            return r
        if word == "area":
            return math.pi * r * r
        if word == "perimeter":
            return 2 * math.pi * r
        if word == "equation" and r > 0:
            on = [(centre[0] + r * math.cos(k), centre[1] + r * math.sin(k)) for k in (0.3, 1.9, 4.1)]
            return ("zero", on, [centre])
        return None
    if name in lines:
        a, b, c = lines[name]
        if word == "slope":
            return -a / b if abs(b) > 1e-12 else None
        if word == "equation":
            # The points on the line and off it stand a figure's size apart, whatever that size.
            foot, away = (-a * c, -b * c), max(figure_size, 1e-300)
            on = [add(foot, scaled((-b, a), k * away)) for k in (-1.0, 2.0)]
            return ("zero", on, [add(foot, scaled((a, b), away)), add(foot, scaled((a, b), -away))])
        return None
    if word == "equation":
        p = _conic_point(document, points, name)
        return ("zero", [p], None) if p else None
    return None


def _equation_side(form):
    """The python form of an equation as the difference of its two sides."""
    if "==" not in form:
        return None
    left, right = form.split("==", 1)
    return f"({left})-({right})"


# The power of the figure's size each kind of measure scales with; a kind not named is a number
# of no size (an angle, a direction, a slope, a ratio).
SIZE_POWER = {"area": 2, "distance": 1, "perimeter": 1, "radius": 1, "coordinates": 1, "centroid": 1, "Ix": 4,
              "Iy": 4, "Ixy": 4}


def judged_floor(kind, size):
    """The least magnitude a measure of the kind is judged against: the points of the "xml" hold
    15 digits of the figure's size, so a length is judged to a billionth of that size, an area to
    a billionth of its square, at every size of the figure; a number of no size to a billionth."""
    power = SIZE_POWER.get(kind, 0)
    return size**power if power else 1.0


def judge_closed_forms(output, degrees, values):
    """The measures of a run, each (kind, verdict, expression, what is wrong): the verdict
    "right", "said" (the run says on its line that the form is not its number, or that it names
    a variable the figure fixes), "silent" (a closed form written, nothing said on its line, and
    not the solved figure's value to a billionth of its size), "free" (a form in the figure's
    free placement variables, which the output gives no values for: the run judges those itself)
    or "unjudged". The value is computed from the objects of the "xml". A run without a result
    is one ("run", "silent", ...)."""
    if "failed" in output or "xml" not in output:
        return [("run", "silent", "run", output.get("failed", "no xml"))]
    document = ET.fromstring(output["xml"].encode("utf-8"))
    figure = Figure.from_xml(output["xml"])
    points = figure.points
    circles = {n: (points[c], r) for n, (c, r) in figure.circles.items()}
    errors = output.get("errors", [])
    said = {e.get("received"): e.get("message", "") for e in errors if e.get("type") == "unevaluated_function_error"}
    # A budget that ran out cuts the closed forms where they stood, and says so.
    cut = any(e.get("type") == "budget_error" for e in errors)
    verdicts = []
    for q in output.get("equations", []):
        expression, form = q["expression"], q.get("python", "error")
        kind = "ratio" if "/" in expression else expression.split("(")[0]
        if expression in said:
            # "said" where the run found its form off its number; "fixed" where the form names a
            # variable the figure fixes, or another cause.
            off = "its closed form gives" in said[expression]
            verdicts.append((kind, "said" if off else "fixed", expression, said[expression]))
            continue
        if form == "error" or (cut and not form):
            verdicts.append((kind, "unjudged", expression, "error"))
            continue
        truth = _closed_form_truth(expression, document, points, circles, figure.lines, degrees, figure.size())
        if truth is None:
            verdicts.append((kind, "unjudged", expression, ""))
            continue
        scope = dict(vars(math), math=math, **values)
        try:
            if isinstance(truth, tuple) and truth[0] == "zero":
                side = _equation_side(form)
                if side is None:
                    verdicts.append((kind, "silent", expression, f"no equation: {form}"))
                    continue
                at = lambda p: float(eval(side, dict(scope, X=p[0], Y=p[1])))
                on = [abs(at(p)) for p in truth[1]]
                # The left side's size: its value a figure's size off the curve, or its gradient's
                # where the sweep knows no point off it.
                off = [abs(at(p)) for p in truth[2]] if truth[2] else []
                if not off:
                    h = 1e-4 * max(figure.size(), 1e-300)
                    p = truth[1][0]
                    off = [abs(at((p[0] + h, p[1])) - at((p[0] - h, p[1]))) / 2e-4,
                           abs(at((p[0], p[1] + h)) - at((p[0], p[1] - h))) / 2e-4]
                scale = max(off + [1e-300])
                if all(v <= 1e-8 * scale for v in on):
                    verdicts.append((kind, "right", expression, ""))
                else:
                    verdicts.append((kind, "silent", expression, f"equation {max(on) / scale:.3g} of its size off"))
                continue
            if isinstance(truth, tuple) and len(truth) == 2 and not isinstance(truth[0], str):
                local = dict(scope)
                exec(form, local)
                value, wanted = (float(local["_x"]), float(local["_y"])), truth
            else:
                value = float(eval(form, scope))
                wanted = truth
                if isinstance(truth, tuple):
                    value, wanted = abs(value), truth[1]
                value, wanted = (value, ), (wanted, )
        except NameError as e:
            verdicts.append((kind, "free", expression, f"names a variable ({e})"))
            continue
        except (ArithmeticError, ValueError, TypeError, SyntaxError, KeyError) as e:
            verdicts.append((kind, "silent", expression, f"does not evaluate ({e})"))
            continue
        floor = judged_floor(kind, figure.size())
        if all(abs(v - t) <= 1e-9 * max(abs(v), abs(t), floor) for v, t in zip(value, wanted)):
            verdicts.append((kind, "right", expression, ""))
        else:
            shown = value[0] if len(value) == 1 else value
            verdicts.append((kind, "silent", expression, f"closed form {shown!r}, figure {truth!r}"))
    return verdicts


def sweep_closed_forms(lumbra, generator_seeds, seeds, jobs=4, scale=None, more=False, degrees=False, outputs=None):
    """Runs the closed-form programs of the generator seeds at the seeds (plain and nooptimize
    pairs (options, seed)); returns the verdicts, each (generator seed, options, seed, kind,
    verdict, expression, what is wrong). Given a dict as outputs, the runs write every notation
    and their outputs are kept there by (generator seed, options, seed), with the program."""
    programs = {g: closed_form_program(g, scale=scale, more=more, degrees=degrees) for g in generator_seeds}
    tasks = [(g, options, seed) for g in programs for options, seed in seeds]

    def judge(task):
        g, options, seed = task
        text, in_degrees, values = programs[g]
        try:
            formats = "allformats" if outputs is not None else "equationformats=python"
            done = subprocess.run([lumbra, f"seed={seed}", "xml", formats, *options], input=text, capture_output=True,
                                  text=True, timeout=900)
            output = json.loads(done.stdout) if done.returncode == 0 else {"failed": f"exit {done.returncode}"}
        except (subprocess.TimeoutExpired, json.JSONDecodeError) as e:
            output = {"failed": str(e)}
        if outputs is not None:
            output.pop("xml_kept", None)
            size = Figure.from_xml(output["xml"]).size() if "xml" in output else 1.0
            outputs[(g, options, seed)] = dict(equations=output.get("equations", []), errors=output.get("errors", []),
                                               _program=text, _size=size)
        return [(g, options, seed, *v) for v in judge_closed_forms(output, in_degrees, values)]

    found = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for verdicts in pool.map(judge, tasks):
            found += verdicts
    return found


# ---- the notations of closed forms, read back ----

# The notations a reader here evaluates, each by the program that prints one value a line.
def _c_family(header, line, footer):
    def build(members):
        return header + "".join(line.format(m) for m in members) + footer
    return build


def _java(members):
    # A method's code is at most 64 KB: each holds members of some thousands of characters in all.
    methods, calls, parts = [], [], [[]]
    for m in members:
        if parts[-1] and sum(len(x) for x in parts[-1]) + len(m) > 4000:
            parts.append([])
        parts[-1].append(m)
    for k, part in enumerate(parts):
        body = "".join(f"        System.out.println(Double.toString({m}));\n" for m in part)
        methods.append(f"    static void part{k}() {{\n{body}    }}\n")
        calls.append(f"        part{k}();\n")
    return ("public class Forms {\n" + "".join(methods) + "    public static void main(String[] args) {\n" +
            "".join(calls) + "    }\n}\n")


def _mathematica(members):
    # sympy's reader leaves Abs, Floor and Ceiling unknown functions; a member it cannot read
    # prints no number, and the members after it are still read.
    return ("from sympy.parsing.mathematica import parse_mathematica\n"
            "from sympy import Abs, Function, ceiling, floor\n"
            "def value(m):\n"
            "    e = parse_mathematica(m).replace(Function('Abs'), Abs)\n"
            "    e = e.replace(Function('Floor'), floor).replace(Function('Ceiling'), ceiling)\n"
            "    try:\n"
            "        return repr(float(e.evalf(30)))\n"
            "    except TypeError:\n"
            "        return 'unread'\n" +
            "".join(f"print(value({m!r}))\n" for m in members))


def _giac(mode):
    def build(members):
        return f"maple_mode({mode});\nDigits:=30;\n" + "".join(f"\"V\";\nevalf({m});\n" for m in members)
    return build


# A complex number as giac prints it, a+b*I.
_GIAC_COMPLEX = re.compile(r"^([-+]?[0-9.]+(?:e[-+]?[0-9]+)?)([-+][0-9.]+(?:e[-+]?[0-9]+)?)\*I$")


def _giac_real(text):
    """The real number giac printed: evalf takes a power of a negative float times a float
    ((cos(16/7))^(2)*(-0.5)) through complex logarithms, and gives a real value an imaginary part
    of rounding, some 1e-17 of its size. Such a part is dropped; a larger one is kept, and reads as
    no number."""
    m = _GIAC_COMPLEX.match(text.strip())
    if not m:
        return text
    real, imaginary = float(m.group(1)), float(m.group(2))
    return m.group(1) if abs(imaginary) <= 1e-12 * max(abs(real), 1.0) else text


def _giac_values(out):
    # Each value follows a "V" marker, past giac's timing comments.
    lines, values = out.splitlines(), []
    for i, line in enumerate(lines):
        if not line.startswith('"V"'):
            continue
        k = i + 1
        while k < len(lines) and lines[k].startswith("//"):
            k += 1
        values.append(_giac_real(lines[k].rstrip(", ")) if k < len(lines) else "")
    return values


def _giac_in_floats(text, pi):
    """A Maple or MuPAD text with pi and every whole number written as floats, the same numbers:
    giac's evalf of exact sums of cosines of multiples of pi, or of exact roots beside decimals,
    inside an arctangent fails ("Unable to convert to real"), where it evaluates the floats."""
    text = re.sub(rf"\b{pi}\b", f"evalf({pi})", text)
    return re.sub(r"(?<![\w.])[0-9]+(?:\.[0-9]*)?(?:e[-+]?[0-9]+)?(?![\w.])",
                  lambda m: m.group(0) + ".0" if m.group(0).isdigit() else m.group(0), text)


def _maxima_values(out):
    return [line for line in out.splitlines() if line.strip() and not line.startswith("batchload")]


NOTATION_READERS = {
    "c": (_c_family("#include <math.h>\n#include <stdio.h>\nint main(void)\n{\n", '    printf("%.17g\\n", (double)({}));\n',
                    "    return 0;\n}\n"), ".c", [["gcc", "-w", "-o", "{f}.exe", "{f}", "-lm"], ["{f}.exe"]], None),
    "cpp": (_c_family("#include <cmath>\n#include <cstdio>\nusing namespace std;\nint main()\n{\n",
                      '    printf("%.17g\\n", (double)({}));\n', "    return 0;\n}\n"), ".cpp",
            [["g++", "-w", "-o", "{f}.exe", "{f}"], ["{f}.exe"]], None),
    "javascript": (_c_family("", "console.log(String({}));\n", ""), ".js", [["node", "{f}"]], None),
    "actionscript": (_c_family("", "console.log(String({}));\n", ""), ".js", [["node", "{f}"]], None),
    "java": (_java, "/Forms.java", [["javac", "-nowarn", "{f}"], ["java", "-cp", "{d}", "Forms"]], None),
    "csharp": (_c_family("using System;\npublic class Forms {\n    public static void Main() {\n",
                         '        Console.WriteLine(((double)({})).ToString("R", '
                         'System.Globalization.CultureInfo.InvariantCulture));\n', "    }\n}\n"), ".cs",
               [["mcs", "-nowarn:162,219", "-out:{f}.exe", "{f}"], ["mono", "{f}.exe"]], None),
    "lua": (_c_family("math.pow = math.pow or function(a, b) return a ^ b end\n",
                      "print(string.format('%.17g', {}))\n", ""), ".lua", [["lua5.4", "{f}"]], None),
    "matlab": (_c_family("", "printf('%.17g\\n', {});\n", ""), ".m",
               [["octave", "--no-gui", "--quiet", "--no-init-file", "{f}"]], None),
    "maxima": (_c_family("display2d: false$\nfpprintprec: 17$\n", "print(float({}))$\n", ""), ".mac",
               [["maxima", "--very-quiet", "--batch-string=batchload(\"{f}\")$"]], _maxima_values),
    "maple": (_giac(1), ".giac", [["giac", "{f}"]], _giac_values),
    "mupad": (_giac(2), ".giac", [["giac", "{f}"]], _giac_values),
    "mathematica": (_mathematica, ".py", [[sys.executable, "{f}"]], None),
}


# The longest form each reader takes: a Java method's code is at most 64 KB, and the parser of
# Mathematica's notation in sympy takes minutes over forms some tens of thousands long.
READER_LONGEST = {"java": 20000, "mathematica": 20000, "maxima": 100000, "maple": 100000, "mupad": 100000}
# How many forms one run of a reader reads: a whole sweep's in one Java class passes its limit of
# constants, and giac fails on a file of some thousands.
READER_CHUNK = {"java": 200, "maple": 100, "mupad": 100, "mathematica": 50, "maxima": 200}


def _read_in_chunks(notation, members, folder, jobs=1):
    """_read_with over chunks of the members the reader takes at once, jobs readers side by side."""
    size = READER_CHUNK.get(notation, len(members) or 1)
    chunks = [members[k:k + size] for k in range(0, len(members), size)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        parts = list(pool.map(lambda k: _read_with(notation, chunks[k], os.path.join(folder, f"part{k}")),
                              range(len(chunks))))
    values, why = [], ""
    for v, w in parts:
        values += v
        why = why or w
    return values, why


def _read_with(notation, members, folder):
    """The values the reader of the notation prints for the members, one a member (None where it
    printed none), and what went wrong."""
    build, extension, commands, values_of = NOTATION_READERS[notation]
    os.makedirs(os.path.join(folder, notation), exist_ok=True)
    path = os.path.join(folder, notation, "forms" + extension)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(build(members))
    out = ""
    for command in commands:
        args = [a.format(f=path, d=os.path.dirname(path)) for a in command]
        try:
            # In the reader's own folder: giac leaves a file of its session where it runs.
            done = subprocess.run(args, capture_output=True, text=True, timeout=900, cwd=os.path.dirname(path))
        except (OSError, subprocess.TimeoutExpired) as e:
            return [None] * len(members), str(e)
        if done.returncode != 0:
            return [None] * len(members), (done.stderr or done.stdout)[-400:]
        out = done.stdout
    texts = values_of(out) if values_of else [line for line in out.splitlines() if line.strip()]
    values = []
    for text in texts[:len(members)]:
        try:
            values.append(float(text))
        except ValueError:
            values.append(None)
    return values + [None] * (len(members) - len(values)), ""


def _content_mathml(text):
    """The value of a content MathML document, for the elements the closed forms use."""
    functions = {"sin": math.sin, "cos": math.cos, "tan": math.tan, "arcsin": math.asin, "arccos": math.acos,
                 "arctan": math.atan, "ln": math.log, "exp": math.exp, "abs": abs, "sinh": math.sinh,
                 "cosh": math.cosh, "tanh": math.tanh, "arcsinh": math.asinh, "arccosh": math.acosh,
                 "arctanh": math.atanh, "floor": math.floor, "ceiling": math.ceil,
                 # The program's own sign element: 1 at 0, as its numbers take it.
                 "signum": lambda v: -1.0 if v < 0 else 1.0}

    def value(e):
        tag = e.tag
        if tag == "math":
            return value(e[0])
        if tag == "cn":
            kind = e.get("type")
            if kind == "constant":
                return {"\u03c0": math.pi, "&pi;": math.pi, "e": math.e}[e.text.strip()]
            if kind == "rational":
                return float(e.text) / float(e[0].tail)
            return float(e.text)
        if tag == "pi":
            return math.pi
        if tag != "apply":
            raise ValueError(f"element {tag}")
        op, args = e[0].tag, [value(a) for a in e[1:]]
        if op == "plus":
            return sum(args)
        if op == "times":
            return math.prod(args)
        if op == "minus":
            return -args[0] if len(args) == 1 else args[0] - args[1]
        if op == "divide":
            return args[0] / args[1]
        if op == "power":
            return args[0] ** args[1]
        if op == "root":
            return math.sqrt(args[0])
        if op in functions:
            return functions[op](args[0])
        raise ValueError(f"operator {op}")

    return value(ET.fromstring(text))


def _translated(form, notation):
    """The Python text of a form of a notation whose syntax is Python's but for its names."""
    if notation == "vb":
        # Math.Abs is python's own abs: the math module has only fabs.
        vb_names = {"ceiling": "math.ceil", "abs": "abs"}
        form = re.sub(r"\bMath\.(\w+)",
                      lambda m: vb_names.get(m.group(1).lower(), "math." + m.group(1).lower()), form)
        return form.replace("math.pow", "math.pow")
    names = {"PI": "math.pi", "pi": "math.pi", "\u03c0": "math.pi", "sqrt": "math.sqrt", "sin": "math.sin",
             "cos": "math.cos", "tan": "math.tan", "arcsin": "math.asin", "arccos": "math.acos", "arctan": "math.atan",
             "ln": "math.log", "exp": "math.exp", "abs": "abs", "SQRT": "math.sqrt", "ABS": "abs", "sinh": "math.sinh",
             "cosh": "math.cosh", "tanh": "math.tanh", "arcsinh": "math.asinh", "arccosh": "math.acosh",
             "arctanh": "math.atanh", "floor": "math.floor", "ceiling": "math.ceil"}
    # The plain text and Derive read log as the natural logarithm; TI-Nspire as the common one.
    names["log"] = "math.log10" if notation == "nspire" else "math.log"
    # TI-Nspire writes an inverse function with its marker after the name.
    form = re.sub("(sinh|cosh|tanh|sin|cos|tan)\uf005", r"arc\1", form)
    form = re.sub(r"[A-Za-z_\u03c0][A-Za-z_0-9]*", lambda m: names.get(m.group(0), m.group(0)), form)
    return form.replace("^", "**")


def read_here(form, notation):
    """The value of a form of Visual Basic, Derive, TI-Nspire or content MathML, read here."""
    if notation == "contentmathml":
        return _content_mathml(form)
    # TI-Nspire's sign of 0 is the pair +1 and -1, no number; its when chooses, as Visual Basic's
    # IIf does.
    sign = ((lambda v: float((v > 0) - (v < 0)) if v != 0 else math.nan) if notation == "nspire" else
            (lambda v: float((v > 0) - (v < 0))))
    choose = lambda test, yes, no: yes if test else no  # noqa: E731
    return float(eval(_translated(form, notation), dict(math=math, abs=abs, sign=sign, when=choose, IIf=choose)))


def _read_plain_texts(lumbra, texts, degrees):
    """The values the program itself gives its own plain texts, read back as measures (in degrees
    where the program was), one a text, None where one reads as none."""
    program = ("anglemode degrees\n" if degrees else "") + "".join(f'measure "{t}"\n' for t in texts)
    try:
        done = subprocess.run([lumbra, "seed=1", "equationformats=python", "timeout=600"], input=program,
                              capture_output=True, text=True, timeout=900)
        equations = json.loads(done.stdout).get("equations", [])
    except (subprocess.TimeoutExpired, json.JSONDecodeError):
        return [None] * len(texts)
    values = []
    for q in equations:
        try:
            values.append(float(eval(q.get("python", "error"), dict(vars(math), math=math))))
        except Exception:
            values.append(None)
    return values + [None] * (len(texts) - len(values))


def judge_notations(found, outputs, folder, lumbra=None, jobs=1):
    """Reads back every notation of the closed forms the sweep judged right and that name no
    variable: each must be the number Python gives. The formulas a reader looks at (the drawn
    formula and presentation MathML) must be documents XML reads; TeX is typeset, not read. Returns, by notation, (read, agreeing, faults)
    with faults (generator seed, options, seed, expression, what is wrong)."""
    cases = []  # (label, python value, equation, whether the program reads degrees, least magnitude judged)
    for (g, options, seed), output in outputs.items():
        right = {f[5]: f[3] for f in found if f[:3] == (g, options, seed) and f[4] == "right"}
        # A notation left out for its length is said on its line and reads "error": nothing to read.
        cut = {(e.get("line"), n) for e in output.get("errors", []) if e.get("type") == "notation_length_error"
               for n in e.get("notations", "").split(", ")}
        lines = {e.get("command", "")[len("measure "):]: e.get("line") for e in output.get("errors", [])}
        for q in output.get("equations", []):
            if q["expression"] not in right or q.get("python", "error") == "error" or "\n" in q["python"]:
                continue
            try:
                v = float(eval(q["python"], dict(vars(math), math=math)))
            except Exception:
                continue  # a form in variables, or a point's
            q = {n: t for n, t in q.items() if not (t == "error" and (lines.get(q["expression"]), n) in cut)}
            floor = judged_floor(right[q["expression"]], output.get("_size", 1.0))
            cases.append(((g, options, seed, q["expression"]), v, q, "anglemode degrees" in output.get("_program", ""),
                          floor))
    table = {}

    def note(notation, case, got, why=""):
        read, agree, faults = table.setdefault(notation, [0, 0, []])
        label, v = case[0], case[1]
        ok = got is not None and abs(got - v) <= 1e-9 * max(abs(v), case[4])
        table[notation] = [read + 1, agree + ok, faults + ([(*label, f"{got!r} for {v!r} {why}".strip())]
                                                           if not ok else [])]

    for notation in sorted(NOTATION_READERS):
        if not shutil.which(NOTATION_READERS[notation][2][0][0]):
            continue
        # The notations that show the angle mode read trigonometric functions in degrees.
        chosen = [c for c in cases if len(c[2].get(notation, "")) <= READER_LONGEST.get(notation, 1 << 62)
                  and notation in c[2]]
        members = [c[2][notation] for c in chosen]
        values, why = _read_in_chunks(notation, members, os.path.join(folder, notation), jobs) if members else ([], "")
        if notation in ("maple", "mupad"):
            # Where giac's evalf fails on exact numbers ("Unable to convert to real"), the text is
            # read again with its numbers as floats.
            again = [k for k, v in enumerate(values) if v is None]
            if again:
                pi = "Pi" if notation == "maple" else "PI"
                texts = [_giac_in_floats(members[k], pi) for k in again]
                read, _ = _read_in_chunks(notation, texts, os.path.join(folder, notation + "_pi"), jobs)
                for k, v in zip(again, read):
                    values[k] = v
        for c, got in zip(chosen, values):
            note(notation, c, got, why)
    # The plain text is the program's own: read back by the program, in its angle unit, it is the number.
    if lumbra:
        for degrees in (False, True):
            chosen = [c for c in cases if "string" in c[2] and c[3] == degrees]
            # Each read back shares the run's time: a part holds some hundred thousand characters.
            parts, size = [[]], 0
            for c in chosen:
                if parts[-1] and (len(parts[-1]) >= 200 or size + len(c[2]["string"]) > 100000):
                    parts.append([])
                    size = 0
                parts[-1].append(c)
                size += len(c[2]["string"])
            with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
                read = list(pool.map(lambda part: _read_plain_texts(lumbra, [c[2]["string"] for c in part], degrees),
                                     parts))
            for part, got_part in zip(parts, read):
                for c, got in zip(part, got_part):
                    note("string", c, got)
    for c in cases:
        for notation in ("svg", "displaymathml"):
            if notation in c[2]:
                try:
                    ET.fromstring(c[2][notation])
                    note(notation, c, c[1])
                except ET.ParseError as e:
                    note(notation, c, None, f"(not XML: {e})")
        for notation in ("vb", "derive", "nspire", "contentmathml"):
            if notation not in c[2]:
                continue
            try:
                got, why = read_here(c[2][notation], notation), ""
            except Exception as e:
                got, why = None, f"({type(e).__name__}: {e}) {c[2][notation][:120]}"
            note(notation, c, got, why)
    return table
