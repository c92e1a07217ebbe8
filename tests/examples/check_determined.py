"""A figure the program determines is the same at every seed, and every figure meets what it asked.

Usage: check_determined.py LUMBRA SOURCE_DIR [GROUP [SEEDS [OTHER_SEEDS]]]
       check_determined.py --programs SOURCE_DIR   (writes every program's name and text, each
                                                    followed by a NUL byte, and checks nothing)

The programs (GROUP picks some: "rows", "examples", "reproducers"; "all" or none for every one):
every examples/*.lmb, every program of the reproducer rows of check_classical.py, every small
fuzz reproducer of fuzz/reproducers/program that runs without a diagnostic, and the rows below. A measure of the coordinates of every point its lines name is appended, and the program
runs at seed 1; a row below runs at seeds 2 to SEEDS (20) too, and another program that
determines a point at seeds 2 to OTHER_SEEDS (3: under the sanitizers a run of an example takes
up to a minute, and the whole matrix at 20 seeds would take hours; give 20 to run it whole); the
later seeds measure only the points that seed 1 determined. A point whose closed form ("string") holds nothing but
numbers and the program's fixed values is determined by the program: at every seed its "xml"
place must be the value of its closed form to 1e-9 of the figure's size, and seeds that gave it
one closed form must give it one place (where a construction meets twice, the reference leaves
the meeting to the seed, and the closed form shows which was taken). At every seed the figure
must meet, to 1e-9 of its size, each constraint and construction of the kinds judged here
(coordinates, distance, radius, tangent, incident, angle, direction, midpoint, circumcircle,
incircle, excircle), unless a diagnostic names the command's line. A program all of whose points
have one closed form at every seed gives the same diagnostics at every seed.

The runs of check_classical.py for the same programs (its classical figures with "examples",
its reproducer rows with "reproducers") are judged here too: a run at a plain seed is this
check's own run at that seed, which then also runs where check_classical.py asks; a run with a
further option runs as check_classical.py makes it. Prints one line per failure and exits 1 when
there is any.
"""

import concurrent.futures
import json
import math
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

import sympy as sp

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_classical  # noqa: E402  (its reproducer rows)

POINT_NAME = re.compile(r"^[A-Z\u0391-\u03a9][a-z0-9_]*$")
TWO_POINTS = re.compile(r"^([A-Z\u0391-\u03a9][a-z0-9_]*)([A-Z\u0391-\u03a9][a-z0-9_]*)$")
# A figure with more points than this is checked at seed 1 without closed forms: the
# simplification of every point would outlast the check.
MOST_MEASURED_POINTS = 40
TOLERANCE = 1e-9


def _arctan(*args):
    # Two arguments make the two-argument arc tangent, ordinate first.
    return sp.atan(args[0]) if len(args) == 1 else sp.atan2(args[0], args[1])


# The functions of the expression language, under the names it knows them by. Any other name
# before "(" is a function of the program's own, whose value this check cannot know: sympy's
# own names (atan, asin, gamma, ...) must not stand in for them.
FUNCTIONS = {"sin": sp.sin, "cos": sp.cos, "tan": sp.tan, "arcsin": sp.asin, "arccos": sp.acos, "arctan": _arctan,
             "sinh": sp.sinh, "cosh": sp.cosh, "tanh": sp.tanh, "arcsinh": sp.asinh, "arccosh": sp.acosh,
             "arctanh": sp.atanh, "sqrt": sp.sqrt, "abs": sp.Abs, "signum": sp.sign, "exp": sp.exp, "ln": sp.log,
             "log": sp.log, "floor": sp.floor, "ceil": sp.ceiling, "pow": sp.Pow}
# A program in degrees reads the trigonometric functions' arguments, and gives their inverses'
# results, in degrees.
DEGREE_FUNCTIONS = {"sin": lambda x: sp.sin(x * sp.pi / 180), "cos": lambda x: sp.cos(x * sp.pi / 180),
                    "tan": lambda x: sp.tan(x * sp.pi / 180), "arcsin": lambda x: sp.asin(x) * 180 / sp.pi,
                    "arccos": lambda x: sp.acos(x) * 180 / sp.pi,
                    "arctan": lambda *x: _arctan(*x) * 180 / sp.pi}
IDENTIFIER = re.compile(r"[A-Za-z_\u0391-\u03c9][A-Za-z0-9_\u0391-\u03c9]*(?=\s*(\()?)")


def lumbra_sympify(text, values, degrees=False):
    """The expression text read as the expression language reads it (in degrees when asked): its
    functions, pi and e, the given values; every other name a symbol or an unknown function."""
    names = {}
    for m in IDENTIFIER.finditer(text):
        name, called = m.group(0), m.group(1)
        if name in values:
            names[name] = values[name]
        elif called:
            names[name] = (degrees and DEGREE_FUNCTIONS.get(name)) or FUNCTIONS.get(name) or sp.Function(name)
        elif name in ("pi", "e"):
            names[name] = sp.pi if name == "pi" else sp.E
        else:
            names[name] = sp.Symbol(name)
    return sp.sympify(text.replace("π", "pi").replace("^", "**"), locals=names)


def ring(n):
    """n unit circles about a centre circle of the radius that closes their ring, the first
    fixed, every one touching the centre circle and the next, the last of free radius."""
    lines = ["point O", "coordinates O 0 0", "circle c O", f"radius c 1/sin(pi/{n})-1"]
    for i in range(1, n + 1):
        lines.append(f"circle k{i} K{i}")
        if i < n:
            lines.append(f"radius k{i} 1")
    lines.append(f"coordinates K1 1/sin(pi/{n}) 0")
    lines += [f"tangent k{i} c" for i in range(1, n + 1)]
    lines += [f"tangent k{i} k{i % n + 1}" for i in range(1, n + 1)]
    return "\n".join(lines) + "\n"


NAGEL = """value p 5
value q 12
coordinates A 0 0
coordinates B 14 0
coordinates C p q
excircle ea Ea Ta A B C
excircle eb Eb Tb B C A
excircle ec Ec Tc C A B
segment A Ta
segment B Tb
intersection N ATa BTb
measure coordinates(N)
"""

# name, program. The figures asked for by construction whose choice was once left to the seed.
ROWS = [
    ("incircle, irrational vertex", "coordinates A 0 0\ncoordinates B 4 0\ncoordinates C 1 sqrt(8)\n"
     "incircle i I T A B C\nmeasure radius(i)\n"),
    ("incircle, vertex by variables", "value p 5\nvalue q 12\ncoordinates A 0 0\ncoordinates B 14 0\n"
     "coordinates C p q\nincircle i I T A B C\nmeasure radius(i)\n"),
    ("excircle, vertex by variables", "value p 5\nvalue q 12\ncoordinates A 0 0\ncoordinates B 14 0\n"
     "coordinates C p q\nexcircle e E T A B C\nmeasure radius(e)\n"),
    ("obtuse angle 2", "point A\npoint B\npoint C\nangle A B C 2\nmeasure angle(A,B,C)\n"),
    ("obtuse angle 2.8", "point A\npoint B\npoint C\nangle A B C 2.8\nmeasure angle(A,B,C)\n"),
    ("Nagel point", NAGEL),
    ("direction against the sketch", "point O\npoint Q sketch=(-0.5,0)\ncoordinates O 0 0\ndistance O Q 0.5\n"
     "direction OQ 0\nmeasure direction(OQ)\n"),
    *((f"ring of {n} circles, the last free", ring(n)) for n in (4, 5, 6, 8)),
]

ROW_LABELS = {label for label, _ in ROWS}
# Rows judged on their constraints alone: the closed forms of a ring's every centre would take
# minutes a run, and its circles are placed by tangencies the check reads off the figure.
UNMEASURED = {label for label, _ in ROWS if label.startswith("ring of ")}
# The larger fuzz reproducers are inputs of a size that tests the budget; their replay runs them.
LARGEST_FUZZ_PROGRAM = 1000

# Rows known to fail: remove a row here once it passes.
EXPECTED_FAILURES = {}


def programs(source, group="all"):
    found = []
    if group == "rows":
        return list(ROWS)
    for name in sorted(os.listdir(os.path.join(source, "examples"))):
        if name.endswith(".lmb"):
            with open(os.path.join(source, "examples", name), encoding="utf-8") as f:
                found.append((f"examples/{name}", f.read()))
    if group == "examples":
        return found
    if group == "reproducers":
        found = []
    seen = set()
    for name, program, *_ in check_classical.REPRODUCERS:
        if program not in seen:
            seen.add(program)
            found.append((f"reproducer {name}", program))
    folder = os.path.join(source, "fuzz", "reproducers", "program")
    for name in sorted(os.listdir(folder)):
        if os.path.getsize(os.path.join(folder, name)) > LARGEST_FUZZ_PROGRAM:
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            found.append((f"fuzz {name}", f.read()))
    if group == "all":
        found += ROWS
    return found


def classical_jobs(source, group):
    """The runs of check_classical.py for the programs of a group: the classical figures with the
    examples, its reproducer rows with the reproducers."""
    modes = {"examples": ["classical"], "reproducers": ["reproducers"], "all": ["classical", "reproducers"]}
    return [job for mode in modes.get(group, []) for job in check_classical.jobs_of(source, mode)]


def run(lumbra, program, seed):
    # The budget is far above what the sanitizer build takes on a loaded machine, so that
    # the result never depends on the load.
    done = subprocess.run([lumbra, f"seed={seed}", "xml", "equationformats=string", "timeout=600"], input=program,
                          capture_output=True, text=True, timeout=1200)
    if done.returncode != 0:
        return {"failed": f"exit status {done.returncode}: {done.stderr.strip()[-400:]}"}
    try:
        return json.loads(done.stdout)
    except json.JSONDecodeError as e:
        return {"failed": f"no JSON object: {e}"}


# ---- the figure ----


class Figure:
    def __init__(self, text):
        self.points, self.circles, self.lines, self.locked = {}, {}, {}, {}
        for e in ET.fromstring(text.encode("utf-8")).iter():
            if e.tag == "point":
                self.points[e.get("id")] = (float(e.get("x")), float(e.get("y")))
            elif e.tag == "circle":
                self.circles[e.get("id")] = (e.get("center"), e.get("radius"))
            elif e.tag == "line_infinite":
                self.lines[e.get("id")] = tuple(float(e.get(k)) for k in "abc")
        finite = [p for p in self.points.values() if all(math.isfinite(v) for v in p)]
        xs = [p[0] for p in finite] or [0]
        ys = [p[1] for p in finite] or [0]
        self.size = max(1.0, max(xs) - min(xs), max(ys) - min(ys))

    def circle(self, name):
        centre, through = self.circles[name]
        c = self.points[centre]
        return c, math.dist(c, self.points[through])


def line_through(a, b):
    """(a, b, c) with a unit normal."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    return (-dy / n, dx / n, (dy * a[0] - dx * a[1]) / n)


def signed(line, p):
    return line[0] * p[0] + line[1] * p[1] + line[2]


def angle_at(a, b, c):
    u = (a[0] - b[0], a[1] - b[1])
    v = (c[0] - b[0], c[1] - b[1])
    return math.atan2(abs(u[0] * v[1] - u[1] * v[0]), u[0] * v[0] + u[1] * v[1])


def turn_apart(a, b):
    """The angle between two directions, modulo 2 pi."""
    d = (a - b) % (2 * math.pi)
    return min(d, 2 * math.pi - d)


class Program:
    """The commands of a program this check can judge, and its fixed values."""

    def __init__(self, text):
        self.values = {}
        self.commands = []
        self.plain = not any(line.lstrip().startswith("@") for line in text.splitlines())
        self.degrees = False
        for number, line in enumerate(text.splitlines(), 1):
            words = [w for w in line.split() if "=" not in w]
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "anglemode":
                self.degrees = len(words) > 1 and words[1].startswith("degree")
            if words[0] == "value" and len(words) == 3:
                value = self.number(words[2])
                if value is not None:
                    self.values[words[1]] = value
            self.commands.append((number, words))

    def number(self, text):
        try:
            value = lumbra_sympify(text, {k: sp.Float(v, 30) for k, v in self.values.items()}, self.degrees)
            number = complex(sp.N(value, 30))
        except (sp.SympifyError, TypeError, ValueError, SyntaxError, AttributeError, ZeroDivisionError):
            return None
        return number.real if abs(number.imag) < 1e-12 and math.isfinite(number.real) else None


def unmet(program, figure, reported_lines):
    """The commands the figure does not meet, each with what is wrong."""
    found = []
    tolerance = TOLERANCE * figure.size
    p, c = figure.points, figure.circles

    def point(name):
        return p[name]

    for line, words in program.commands:
        if line in reported_lines:
            continue
        word, args = words[0], words[1:]
        try:
            wrong = judge_command(program, figure, word, args, tolerance, point)
        except (KeyError, IndexError, ValueError, ZeroDivisionError):
            continue
        if wrong:
            found.append(f"line {line} '{' '.join(words)}': {wrong}")
    return found


def judge_command(program, figure, word, args, tolerance, point):
    """What is wrong with one command on the figure, or None (also when it is not judged here)."""
    segment = lambda name: TWO_POINTS.match(name).groups()
    if word == "coordinates" and len(args) >= 3:
        x, y = program.number(args[1]), program.number(args[2])
        if x is not None and y is not None and math.dist(point(args[0]), (x, y)) > tolerance:
            return f"at {point(args[0])}"
    elif word == "distance" and len(args) >= 3 and args[0] in figure.points and args[1] in figure.points:
        d = program.number(args[2])
        if d is not None and abs(math.dist(point(args[0]), point(args[1])) - d) > tolerance:
            return f"distance {math.dist(point(args[0]), point(args[1]))}"
    elif word == "radius" and len(args) >= 2 and args[0] in figure.circles:
        r = program.number(args[1])
        if r is not None and abs(figure.circle(args[0])[1] - r) > tolerance:
            return f"radius {figure.circle(args[0])[1]}"
    elif word == "tangent" and len(args) >= 2 and args[0] in figure.circles and args[1] in figure.circles:
        (c1, r1), (c2, r2) = figure.circle(args[0]), figure.circle(args[1])
        d = math.dist(c1, c2)
        gap = min(abs(d - (r1 + r2)), abs(d - abs(r1 - r2)))
        if gap > tolerance:
            return f"circles apart by {gap:.3g}"
    elif word == "incident" and len(args) >= 2 and args[0] in figure.points:
        q = point(args[0])
        if args[1] in figure.circles:
            centre, r = figure.circle(args[1])
            if abs(math.dist(q, centre) - r) > tolerance:
                return f"off the circle by {abs(math.dist(q, centre) - r):.3g}"
        elif TWO_POINTS.match(args[1]):
            a, b = (point(n) for n in segment(args[1]))
            if abs(signed(line_through(a, b), q)) > tolerance:
                return "off the line"
    elif word == "angle" and len(args) == 4 and not program.degrees and all(n in figure.points for n in args[:3]):
        v = program.number(args[3])
        if v is not None and 0 <= v <= math.pi:
            got = angle_at(point(args[0]), point(args[1]), point(args[2]))
            if abs(got - v) > tolerance:
                return f"angle {got}"
    elif word == "direction" and len(args) >= 2 and not program.degrees and TWO_POINTS.match(args[0]):
        v = program.number(args[1])
        # A segment runs from the end point whose name comes first in code point order.
        first, second = sorted(segment(args[0]))
        if v is not None:
            a, b = point(first), point(second)
            got = math.atan2(b[1] - a[1], b[0] - a[0])
            if turn_apart(got, v) > tolerance / max(math.dist(a, b), tolerance):
                return f"runs at {got}"
    elif word == "midpoint" and len(args) >= 3:
        a, b = point(args[1]), point(args[2])
        if math.dist(point(args[0]), ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)) > tolerance:
            return "not halfway"
    elif word in ("circumcircle", "incircle", "excircle") and len(args) >= 5:
        return judge_triangle_circle(figure, word, args, tolerance, point)
    return None


def judge_triangle_circle(figure, word, args, tolerance, point):
    centre, r = figure.circle(args[0])
    if math.dist(centre, point(args[1])) > tolerance:
        return "centre not the named point"
    a, b, c = (point(n) for n in args[-3:])
    if word == "circumcircle":
        gaps = [abs(math.dist(centre, v) - r) for v in (a, b, c)]
        return f"off a vertex by {max(gaps):.3g}" if max(gaps) > tolerance else None
    sides = [line_through(a, b), line_through(b, c), line_through(c, a)]
    gaps = [abs(abs(signed(s, centre)) - r) for s in sides]
    if max(gaps) > tolerance:
        return f"radius {r}, apart from a side line by {max(gaps):.3g}"
    # Each side's far vertex: the incentre lies on its side of every side line; the
    # excentre beyond BC (the side opposite the first vertex) and on the first vertex's
    # side of the two others.
    inside = [signed(sides[0], c) * signed(sides[0], centre) > 0, signed(sides[1], a) * signed(sides[1], centre) > 0,
              signed(sides[2], b) * signed(sides[2], centre) > 0]
    wanted = [True, True, True] if word == "incircle" else [True, False, True]
    if inside != wanted:
        return f"centre on the wrong side of a side line (radius {r})"
    return None


# ---- closed forms ----


def point_names(program):
    """The point names the program's lines write (those of segments split), in first use."""
    names = []
    if len(program) > 20000:
        return names
    for line in program.splitlines():
        words = line.split()
        if not words or words[0].startswith(("#", "@")):
            continue
        for word in words[1:]:
            if "=" in word:
                continue
            two = TWO_POINTS.match(word)
            for name in two.groups() if two else [word]:
                if POINT_NAME.match(name) and name not in names:
                    names.append(name)
    return names[:MOST_MEASURED_POINTS]


def with_measures(program, names):
    return program + ("" if program.endswith("\n") else "\n") + "".join(f"measure coordinates({n})\n" for n in names)


def closed_forms(result, names, program):
    """Each named point's closed form as a pair of floats, or None where it holds a free parameter."""
    forms = {}
    by_expression = {item.get("expression"): item.get("string") for item in result.get("equations", [])}
    known = {k: sp.Float(v, 30) for k, v in program.values.items()}
    for name in names:
        text = by_expression.get(f"coordinates({name})")
        forms[name] = None
        if not text or text == "error":
            continue
        try:
            value = lumbra_sympify(text, known, program.degrees)
            if not isinstance(value, (tuple, sp.Tuple)) or len(value) != 2:
                continue
            value = [sp.sympify(v) for v in value]
            if any(v.free_symbols for v in value):
                continue
            pair = tuple(complex(sp.N(v, 30)) for v in value)
        except (sp.SympifyError, TypeError, ValueError, SyntaxError, AttributeError, ZeroDivisionError):
            continue
        if all(abs(v.imag) < 1e-12 and math.isfinite(v.real) for v in pair):
            forms[name] = (pair[0].real, pair[1].real)
    return forms


# ---- judging ----


def judge(label, runs, program, names):
    """The failures of one program over its seeds: runs is a list of (seed, result)."""
    failures = []
    parsed = Program(program)
    figures = {}
    for seed, result in runs:
        if "failed" in result:
            failures.append(f"{label} seed {seed}: {result['failed']}")
            continue
        try:
            figures[seed] = Figure(result["xml"])
        except (ET.ParseError, KeyError, ValueError) as e:
            failures.append(f"{label} seed {seed}: unreadable xml ({e!r})")
            continue
        reported = {e.get("line") for e in result["errors"]}
        if parsed.plain:
            failures += [f"{label} seed {seed}: {w}" for w in unmet(parsed, figures[seed], reported)]
    if not figures:
        return failures
    forms = {}
    for seed, result in runs:
        if seed in figures:
            forms[seed] = closed_forms(result, names, parsed)
    determined = [n for n in names if all(forms[s].get(n) for s in forms)]
    # Where a construction meets twice the run may take either meeting (the reference leaves
    # that to the seed), and the closed form then differs: places are compared between the
    # seeds that gave one closed form.
    texts = {seed: {item.get("expression"): item.get("string") for item in result.get("equations", [])}
             for seed, result in runs if seed in figures}
    for name in determined:
        groups = {}
        for seed, figure in sorted(figures.items()):
            place, form = figure.points.get(name), forms[seed][name]
            if place is None:
                failures.append(f"{label} seed {seed}: determined point {name} missing from the figure")
                continue
            if math.dist(place, form) > TOLERANCE * figure.size:
                failures.append(f"{label} seed {seed}: {name} at {place}, its closed form gives {form}")
            groups.setdefault(texts[seed].get(f"coordinates({name})"), []).append((seed, place, figure.size))
        for group in groups.values():
            first, p0, s0 = group[0]
            for seed, place, size in group[1:]:
                if math.dist(place, p0) > TOLERANCE * max(size, s0):
                    failures.append(f"{label} seed {seed}: {name} at {place}, at seed {first} {p0}")
    # A program whose every point has one closed form at every seed gives one set of diagnostics.
    if determined and len(determined) == len(names) and all(t == texts[min(texts)] for t in texts.values()):
        diagnostics = {seed: sorted((e["line"], e["message"]) for e in result["errors"]) for seed, result in runs
                       if seed in figures}
        first = min(diagnostics)
        for seed, found in sorted(diagnostics.items()):
            if found != diagnostics[first]:
                failures.append(f"{label} seed {seed}: diagnostics {found}, at seed {first} {diagnostics[first]}")
    return failures


def main():
    if sys.argv[1] == "--programs":
        for label, program in programs(sys.argv[2]):
            sys.stdout.write(f"{label}\0{program}\0")
        return 0
    lumbra, source = sys.argv[1], sys.argv[2]
    group = sys.argv[3] if len(sys.argv) > 3 else "all"
    seeds = int(sys.argv[4]) if len(sys.argv) > 4 else 20
    other_seeds = int(sys.argv[5]) if len(sys.argv) > 5 else 3
    rows = programs(source, group)
    # A pattern narrows the rows, to look into one by hand.
    only = os.environ.get("LUMBRA_CHECK_ONLY")
    if only:
        rows = [row for row in rows if re.search(only, row[0])]
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=int(os.environ.get("LUMBRA_CHECK_JOBS", "4")))
    jobs = [(label, program, point_names(program)) for label, program in rows]

    def seed_runs(job, seed_list):
        label, program, names = job
        if label not in UNMEASURED:
            program = with_measures(program, names)
        runs = [(seed, run(lumbra, program, seed)) for seed in seed_list]
        # A name the scan took for a point may name a locus or nothing: the measure
        # appended for it says so on its own line, which is no line of the program.
        for _, result in runs:
            if result.get("errors"):
                result["errors"] = [e for e in result["errors"]
                                    if not (e.get("received", "").startswith("coordinates(")
                                            and (", which coordinates does not measure" in e.get("message", "")
                                                 or " names nothing the program makes" in e.get("message", "")))]
        return runs

    measured = {}
    kept = []
    # The later seeds of each program, with the points they measure.
    later_seeds, later_names = {}, {}
    for job, runs in zip(jobs, pool.map(lambda job: seed_runs(job, [1]), jobs)):
        label, program, names = job
        result = runs[0][1]
        if label.startswith("fuzz ") and ("failed" in result or result.get("errors")):
            continue  # not a valid program
        kept.append(job)
        measured[label] = runs
        forms = closed_forms(result, names, Program(program)) if "failed" not in result else {}
        # A program with no determined point has nothing to compare across seeds; the
        # rows of this file run at every seed all the same. A point is judged determined only
        # where it is at every seed, so the later seeds measure only the points seed 1
        # determined: the closed forms of the free ones are the dearest, and nothing reads them.
        later_names[label] = [n for n in names if forms.get(n)]
        if later_names[label] or label in ROW_LABELS:
            later_seeds[label] = set(range(2, (seeds if label in ROW_LABELS else other_seeds) + 1))
    # The classical checks of the same programs judge these runs: the measures appended leave
    # the figure and its diagnostics as they are, so each program runs once a seed for both.
    # A run with a further option is the classical check's own.
    label_of = {program: label for label, program, _ in kept}
    shared, alone = [], []
    for job in classical_jobs(source, group):
        if only and not re.search(only, job[0]):
            continue
        label = label_of.get(job[1])
        if label is not None and isinstance(job[2], int):
            shared.append((job, label))
            if job[2] > 1:
                later_seeds.setdefault(label, set()).add(job[2])
        else:
            alone.append(job)
    # One task a run, so that the pool stays full to the end.
    tasks = [((label, program, later_names[label]), seed) for label, program, _ in kept
             for seed in sorted(later_seeds.get(label, ()))]
    tasks += [(job, None) for job in alone]

    def task_run(task):
        job, seed = task
        return seed_runs(job, [seed]) if seed is not None else check_classical.run(lumbra, job[1], job[2])

    classical_failures = []
    for (job, seed), runs in zip(tasks, pool.map(task_run, tasks)):
        if seed is not None:
            measured[job[0]] += runs
        else:
            classical_failures += check_classical.judge(job[0], job[1], runs, job[3], job[4])
    for job, label in shared:
        result = dict(measured[label])[job[2]]
        classical_failures += check_classical.judge(job[0], job[1], result, job[3], job[4])
    pool.shutdown()
    jobs = kept
    failures, unexpected = classical_failures, []
    for label, program, names in jobs:
        found = judge(label, measured[label], program, names)
        if label in EXPECTED_FAILURES:
            if not found:
                unexpected.append(f"{label}: passes now; take it out of EXPECTED_FAILURES")
            continue
        failures += found
    for failure in failures + unexpected:
        print(failure)
    return 1 if failures or unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
