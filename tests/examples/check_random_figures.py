"""Random figures with known answers: no run draws a broken line without a word.

Usage: check_random_figures.py LUMBRA [PROGRAMS]

First the generator and the judge of random_figures.py are held to each other: every line of
each of CONSISTENCY_PROGRAMS generated programs, drawn plain and drawn with the further words
(more=True), holds on the figure it was drawn from, and the judge has a relation for every word it
writes; and each is drawn with the same lines at the sizes 1/1000, 1 and 1000. Then a fixed
sample of PROGRAMS (36) generated programs, chosen so that together they write every word of
STATED_WORDS, and the few programs drawn with the further words that together write every word
of NEW_WORDS, run at seeds 1 to 3 and once with `nooptimize`; and a line through a point touching
each kind of conic (CONIC_TANGENTS) is judged on its run. Fails when a run is
silent (a line broken on the solved figure that "errors" does not name) or crashes; refusals are
printed and counted, not failed: the figures exist, so a refusal is the solver's shortfall, not a
wrong answer.
"""

import math
import os
import re
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import random_figures  # noqa: E402

CONSISTENCY_PROGRAMS = 400
# Generator seeds, beside the consistency programs, whose programs once came out otherwise at
# another size: a meeting bound reached exactly, a line through an ellipse's foci, a polygon's
# corner straight across from its centre, a length whose last digit rounded the other way.
SIZED_PROGRAMS = [3313, 8069, 8277, 10507, 47236]
# Generator seeds whose programs, drawn at a size with the further words, are run as well: a
# graph's range there once was written as an expression, which the language reads by its
# leading number.
SIZED_RUNS = {"1000": [82547], "1/1000": [82547]}
# Generator seeds, beside the consistency programs, whose drawing once asked for the direction
# between two points at one place.
DRAWN_PROGRAMS = [25083]
# The words a generated program states from its known figure.
STATED_WORDS = {
    "coordinates", "distance", "angle", "incident", "tangent", "parallel", "perpendicular", "congruent",
    "anglebisector", "perpendicularbisector", "midpoint", "pointonsegment", "incircle", "excircle", "circumcircle",
    "intersection", "altitude", "median", "rotationtransform", "reflectiontransform", "translationtransform",
    "dilationtransform", "transformimage", "radius", "slope", "direction", "coefficients", "anglemode", "value",
    "circle", "line", "segment", "vector", "point"
}
# The further words a program drawn with more=True states as well.
NEW_WORDS = {
    "sameside", "oppositeside", "clockwise", "counterclockwise", "insidetriangle", "between", "circleinside",
    "circleoutside", "circleoverlaps", "inside", "outside", "acute", "obtuse", "convex", "concave", "ellipse",
    "hyperbola", "parabola", "function", "project", "reflection", "cyclicpolygon", "transformcurve", "parametric",
    "locus"
}


def sample(count, wanted=STATED_WORDS, more=False):
    """Generator seeds from 1 on: first each seed that writes a word of those wanted the earlier
    ones did not, until every one is written, then the next seeds up to the count."""
    chosen, seen, seed = [], set(), 0
    while seen != wanted and seed < 5000:
        seed += 1
        words = {c.word for c in random_figures.Program(random_figures.generate(seed, more=more)[0]).commands}
        if (words & wanted) - seen:
            chosen.append(seed)
            seen |= words & wanted
    rest = (s for s in range(1, 10**6) if s not in chosen)
    while len(chosen) < count:
        chosen.append(next(rest))
    return sorted(chosen), wanted - seen


def consistency():
    failures = []
    for more in (False, True):
        for seed in list(range(1, CONSISTENCY_PROGRAMS + 1)) + DRAWN_PROGRAMS:
            text, truth = random_figures.generate(seed, more=more)
            program = random_figures.Program(text)
            broken, unjudged = random_figures.broken_lines(program, truth)
            label = f"generated program {seed}" + (" (more)" if more else "")
            failures += [f"{label}: line {n} broken on its own figure: {why}" for n, why in broken.items()]
            failures += [f"{label}: line {n} not judged" for n in unjudged]
            failures += [f"{label}: {c.word} has no relation" for c in program.commands
                         if c.word not in random_figures.RELATIONS]
    return failures


# Forms of a sign as the program writes them in the notations read here, with their values: the
# sign of a closed form (a product moment's, whose sign its corners' order gives).
READ_HERE = [
    ("vb", "(IIf(((Math.Sqrt(2.0)*(-1.0))+1.0)<0,-1,1)*Math.Sqrt(3.0))", -math.sqrt(3)),
    ("vb", "(IIf((0.0)<0,-1,1)*2.5)", 2.5),
    ("contentmathml", "<math><apply><times/><apply><signum/><apply><plus/><cn type = 'integer'>1</cn><apply><times/>"
     "<apply><root/><cn type = 'integer'>2</cn></apply><cn type = 'integer'>-1</cn></apply></apply></apply>"
     "<cn type = 'rational'>3<sep/>4</cn></apply></math>", -0.75),
    ("contentmathml", "<math><apply><signum/><cn type = 'integer'>0</cn></apply></math>", 1.0),
    ("derive", "(sign(((2)^(1/2)*(-1))+1)*3)", -3.0),
]


def readers():
    """The readers of the notations read here give each form of READ_HERE its value."""
    failures = []
    for notation, form, value in READ_HERE:
        try:
            got = random_figures.read_here(form, notation)
        except Exception as e:  # noqa: BLE001 - a form a reader cannot read is the failure reported
            got = f"{type(e).__name__}: {e}"
        if not isinstance(got, float) or abs(got - value) > 1e-12 * max(1.0, abs(value)):
            failures.append(f"{notation} reads {form} as {got}, not {value}")
    return failures


def words_of(text):
    """The lines of a program with their numbers left out."""
    return [[w if re.fullmatch(r"[A-Za-z][A-Za-z0-9]*|[a-z]+=\S*", w) else "#" for w in line.split()]
            for line in text.splitlines()]


DECIMAL = re.compile(r"\d+\.\d+")
NUMBER = re.compile(r"-?\d+(\.\d+)?")


def scaled_decimals(unit, text, scale):
    """The decimals of the unit-size program that the program at a size writes otherwise, where
    it does not write them as the unit size's decimal times the size: a length's decimal is its
    copy's at unit size, scaled, and a number of no size (a ratio, an angle) is the same but for
    the figure's rounding."""
    off = []
    for unit_line, line in zip(unit.splitlines(), text.splitlines()):
        for u, t in zip(unit_line.split(), line.split()):
            if not DECIMAL.fullmatch(u.lstrip("-")) or t == u:
                continue
            if t == f"{scale}*({u})" or (u.startswith("-") and t == f"-{scale}*({u[1:]})"):
                continue
            if DECIMAL.fullmatch(t.lstrip("-")) and abs(float(t) - float(u)) <= 1e-12 * abs(float(u)):
                continue
            # A number read as a number, not an expression (a graph's range): the same, written out.
            if NUMBER.fullmatch(t) and Fraction(t) == Fraction(u) * Fraction(scale):
                continue
            off.append(f"{u} as {t}")
    return off


def sizes():
    """A program drawn at the sizes 1/1000 and 1000 is the one drawn at unit size, its numbers
    scaled: its lines are the same, each decimal of a length is the unit size's times the size,
    and every line holds on the figure it was drawn from, read as the language reads it."""
    failures = []
    for more in (False, True):
        for seed in list(range(1, CONSISTENCY_PROGRAMS + 1)) + SIZED_PROGRAMS:
            label = f"generated program {seed}{' (more)' if more else ''}"
            unit_text = random_figures.generate(seed, scale="1", more=more)[0]
            unit = words_of(unit_text)
            for scale in ("1/1000", "1000"):
                text, truth = random_figures.generate(seed, scale=scale, more=more)
                if words_of(text) != unit:
                    failures.append(f"{label} at size {scale}: other lines")
                elif off := scaled_decimals(unit_text, text, scale):
                    failures.append(f"{label} at size {scale}: decimals not scaled: {', '.join(off[:3])}")
                broken = random_figures.broken_lines(random_figures.Program(text), truth)[0]
                failures += [f"{label} at size {scale}: line {n} broken on its own figure: {why}"
                             for n, why in broken.items()]
    return failures


# A line through a free point touching each kind of conic, and through a fixed point inside it,
# where only the touching is said: the judge reads the line from the model document as any other.
CONIC_TANGENTS = [
    ("coordinates F 4 0\ncoordinates G -4 0\ncoordinates V 5 0\nellipse e F G V\n", (1, 0.5)),
    ("coordinates F -5 0\ncoordinates G 5 0\ncoordinates V 3 0\nhyperbola e F G V\n", (5, 0.5)),
    ("coordinates F 0 1\ncoordinates V 0 0\nparabola e F V\n", (0.5, 2)),
]


def conic_tangents(lumbra):
    failures = []
    for conic, (x, y) in CONIC_TANGENTS:
        for point, said in ((f"point P sketch=({x},{y})\n", "right"), (f"coordinates P {x} {y}\n", "refused")):
            text = conic + point + "line t\nincident P t\ntangent t e\n"
            program = random_figures.Program(text)
            verdict = random_figures.classify(program, random_figures.run(lumbra, text, 1))
            tangent = program.commands[-1].number
            if verdict.kind != said or (said == "refused" and verdict.named != [tangent]):
                failures.append(f"a tangent to a conic:\n{text}{verdict}")
    return failures


def main():
    lumbra = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 36
    failures = readers() + consistency() + sizes() + conic_tangents(lumbra)
    jobs = int(os.environ.get("LUMBRA_CHECK_JOBS", "4"))
    modes = [((), range(1, 4)), (("nooptimize", ), range(1, 2))]
    runs = [(False, None, sample(count)), (True, None, sample(0, NEW_WORDS, more=True))]
    runs += [(True, scale, (seeds, set())) for scale, seeds in SIZED_RUNS.items()]
    for more, scale, (seeds, unwritten) in runs:
        failures += [f"no program of the sample writes {word}" for word in sorted(unwritten)]
        sweep = random_figures.Sweep(lumbra, seeds, modes, jobs, scale=scale, more=more)
        sweep.run()
        at = f" at size {scale}" if scale else ""
        print(f"sample{' with the further words' if more else ''}{at}: generator seeds {', '.join(map(str, seeds))}")
        print(sweep.report())
        for label, text, notes in sweep.faults():
            failures.append(f"{label}{' (more)' if more else ''}{at}:\n{text}{notes}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
