#!/usr/bin/env python3
"""A sweep of a circle whose centre lies on a curve, with two further lines, each built from its answer.

Usage: sweep_circle_pairs.py [LUMBRA] [--seeds N] [--nooptimize-seeds N] [--size S] [-j JOBS]
                             [--out FOLDER]

The circle k about Q has its centre on a curve (a line, a circle, an ellipse, a hyperbola, a
parabola, a function graph) and two further lines from: through a given point (two such points),
tangent to a given line (two such lines), touching a given circle from outside or from inside, and
a given radius. Every pair of them is written with the incidence first and last, at three places
on the curve; each given object is placed from the circle chosen there, so every figure exists. A
run is refused when it reports an error and silent when it reports none but leaves a line unmet
(the centre off its curve, the circle off a point, a line or a circle it is to touch). Prints the
count of each and one line a program with its failing runs; with --out, writes those programs.
Exits 1 when any run is silent or crashed.
"""

import itertools
import json
import math
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sweep_curve_pairs import curves, run_sweep  # noqa: E402

RADIUS = 1.3


def further_lines(o, size):
    """(name, lines before the circle's, the further line, its test on centre and radius), at unit size."""

    def n(v):
        return repr(v * size)

    def at(angle, length):
        return (o[0] + length * math.cos(angle), o[1] + length * math.sin(angle))

    for name, angle in (("A", 0.4), ("B", 2.3)):
        p = at(angle, RADIUS)
        yield ("through %s" % name, "coordinates %s %s %s\n" % (name, n(p[0]), n(p[1])), "incident %s k\n" % name,
               lambda c, r, p=p: abs(math.dist(c, p) - r))
    for name, angle in (("m", -1.2), ("n", 2.0)):
        a, b = math.cos(angle), math.sin(angle)
        offset = -(a * o[0] + b * o[1] + RADIUS)
        yield ("tangent to %s" % name, "line %s\ncoefficients %s %r %r %s\n" % (name, name, a, b, n(offset)),
               "tangent k %s\n" % name, lambda c, r, a=a, b=b, offset=offset: abs(abs(a * c[0] + b * c[1] + offset) - r))
    for name, angle, radius, outside in (("u", -2.5, 0.6, True), ("w", 1.1, RADIUS + 1.1, False)):
        centre = at(angle, RADIUS + radius if outside else radius - RADIUS)
        yield ("touching %s from %s" % (name, "outside" if outside else "inside"),
               "coordinates %s %s %s\ncircle %s %s\nradius %s %s\n" %
               (name.upper(), n(centre[0]), n(centre[1]), name, name.upper(), name, n(radius)),
               "tangent k %s\n" % name,
               lambda c, r, centre=centre, radius=radius: min(abs(math.dist(c, centre) - r - radius),
                                                              abs(math.dist(c, centre) - abs(r - radius))))
    yield "radius", "", "radius k %s\n" % n(RADIUS), lambda c, r: abs(r - RADIUS)


def programs(size):
    found = []
    for (curve, text, place, gap), t, last in itertools.product(list(curves(size)), (0.7, -1.3, 2.2), (False, True)):
        o = place(t)
        lines = list(further_lines(o, size))
        for first, second in itertools.combinations(lines, 2):
            given = first[1] + second[1]
            circle = "circle k Q\n"
            further = first[2] + second[2]
            body = text + given + circle + ("point Q\n" + further + "incident Q X\n" if last else
                                            "point Q\nincident Q X\n" + further)
            name = "%s, %s and %s, t=%g, incidence %s" % (curve, first[0], second[0], t, "last" if last else "first")
            tests = [lambda c, r, x=gap: x(c[0], c[1]), first[3], second[3]]
            found.append((name, body, tests))
    return found


def judge(lumbra, body, tests, size, seed, fitted):
    args = [lumbra, "xml", "seed=%d" % seed] + ([] if fitted else ["nooptimize"])
    try:
        run = subprocess.run(args, input=body.encode(), capture_output=True, timeout=300)
        answer = json.loads(run.stdout)
    except (subprocess.TimeoutExpired, ValueError) as error:
        return "crashed", str(error)[:80]
    errors = answer.get("errors", [])
    if errors:
        return "refused", errors[0].get("message", "")
    xml = answer.get("xml", "")
    points = {m.group(1): (float(m.group(2)) / size, float(m.group(3)) / size)
              for m in re.finditer(r"<point id='([^']*)' name='[^']*' x='([^']*)' y='([^']*)'", xml)}
    circle = re.search(r"<circle id='k' center='([^']*)' radius='([^']*)'", xml)
    if not circle or circle.group(1) not in points or circle.group(2) not in points:
        return "silent", "no circle k"
    centre = points[circle.group(1)]
    radius = math.dist(centre, points[circle.group(2)])
    scale = max(1.0, abs(centre[0]), abs(centre[1]), radius)
    for k, test in enumerate(tests):
        off = test(centre, radius)
        if not off <= 1e-6 * scale:
            return "silent", "line %d of the sweep's lines misses by %g (centre (%g, %g), radius %g)" % (
                k, off, centre[0], centre[1], radius)
    return "right", ""


def main():
    return run_sweep(__doc__.splitlines()[0], programs, judge, "circle")


if __name__ == "__main__":
    sys.exit(main())
