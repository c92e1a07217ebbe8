#!/usr/bin/env python3
# Exact answers for bisectors of two segments and for circles meeting three
# distance constraints, solved by sympy from their definitions. Protocol as
# in oracle_io. Exit status 3 when sympy is missing.

import sys

import oracle_io

try:
    import sympy as sp
except ImportError:
    sys.exit(3)


def through(p, q):
    # Unit normal a quarter turn anticlockwise from q - p, and the constant.
    d = q - p
    n = sp.Matrix([-d[1], d[0]]) / sp.sqrt(d.dot(d))
    return n, -n.dot(p)


def positive(value):
    # Signs of exact surds, decided at 50 digits.
    return sp.N(value, 50) > 0


def canonical(a, b, c):
    if positive(-a) or (sp.N(a, 50) == 0 and positive(-b)):
        return [-a, -b, -c]
    return [a, b, c]


def segment_bisector(p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y, factor):
    # The signs put the midpoint of the two seed points on the far side of
    # both oriented lines; factor -1 turns the second sign (the internal bisector).
    p1, p2 = sp.Matrix([p1x, p1y]), sp.Matrix([p2x, p2y])
    q1, q2 = sp.Matrix([q1x, q1y]), sp.Matrix([q2x, q2y])
    n1, c1 = through(p1, p2)
    n2, c2 = through(q1, q2)
    m = ((p1 + p2) / 2 + (q1 + q2) / 2) / 2
    s1 = -1 if positive(n1.dot(m) + c1) else 1
    s2 = (1 if positive(n2.dot(m) + c2) else -1) * factor
    # Where the signed distances, each times its sign, agree.
    n = s1 * n1 - s2 * n2
    c = s1 * c1 - s2 * c2
    k = sp.sqrt(n.dot(n))
    return canonical(n[0] / k, n[1] / k, c / k) + [s1, s2]


def three_points(ax, ay, bx, by, cx, cy):
    x, y, r = sp.symbols("x y r", real=True)
    eqs = [(x - px) ** 2 + (y - py) ** 2 - r**2 for px, py in ((ax, ay), (bx, by), (cx, cy))]
    for s in sp.solve(eqs, [x, y, r], dict=True):
        if s[r] >= 0:
            return [s[x], s[y], s[r]]
    raise ValueError("no circle")


def three_lines(ax, ay, bx, by, cx, cy):
    # The circle inside the triangle touching its three side lines.
    a = sp.Matrix([ax, ay])
    b = sp.Matrix([bx, by])
    c = sp.Matrix([cx, cy])
    la, lb, lc = (b - c).norm(), (c - a).norm(), (a - b).norm()
    centre = (la * a + lb * b + lc * c) / (la + lb + lc)
    area = sp.Abs((b - a)[0] * (c - a)[1] - (b - a)[1] * (c - a)[0]) / 2
    return [centre[0], centre[1], 2 * area / (la + lb + lc)]


oracle_io.run(
    sp,
    {
        "segment_bisector": segment_bisector,
        "three_points": three_points,
        "three_lines": three_lines,
    },
)
