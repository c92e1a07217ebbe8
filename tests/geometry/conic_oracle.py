#!/usr/bin/env python3
# Exact answers for circles and conics, by sympy. Reads one case per line: a
# kind, an id and its parameters; writes the id and the answer's numbers with
# 20 significant digits. Exit status 3 when sympy is missing.
#
#   circle_dp_dp_dp id p1x p1y d1 k1 p2x p2y d2 k2 p3x p3y d3 k3
#   circle_dp_dl_dl id px py d k a1 b1 c1 dl1 t1 a2 b2 c2 dl2 t2
#   circle_dl_dl_dl id (a b c dl t) x 3
#       every circle (x, y, r) with r > 0 meeting the conditions, flattened
#       (a point: |C - p|^2 = (r + k d)^2; a line of unit normal:
#       a x + b y + c = t (r + dl));
#   equation id text x1 y1 x2 y2 ...
#       the value of the equation text at each point, divided by the largest
#       coefficient magnitude times max(1, x^2 + y^2).

import sys

import oracle_io

try:
    import sympy as sp
except ImportError:
    sys.exit(3)

x, y, r = sp.symbols("x y r", real=True)


def point_condition(px, py, d, k):
    return (x - px) ** 2 + (y - py) ** 2 - (r + k * d) ** 2


def line_condition(a, b, c, dl, t):
    return a * x + b * y + c - t * (r + dl)


def positive_circles(equations):
    # Differences of the quadrics are linear; sympy eliminates them exactly.
    solutions = sp.solve(equations, [x, y, r], dict=True)
    out = []
    for s in solutions:
        values = [s.get(v) for v in (x, y, r)]
        if any(v is None for v in values):
            raise ValueError("a family of solutions")
        numeric = [sp.N(v, 30) for v in values]
        if any(abs(sp.im(v)) > 1e-25 for v in numeric):
            continue
        numeric = [sp.re(v) for v in numeric]
        if numeric[2] > 0:
            out.extend(numeric)
    return out


def circle_dp_dp_dp(p1x, p1y, d1, k1, p2x, p2y, d2, k2, p3x, p3y, d3, k3):
    e1 = point_condition(p1x, p1y, d1, k1)
    e2 = point_condition(p2x, p2y, d2, k2)
    e3 = point_condition(p3x, p3y, d3, k3)
    return positive_circles([sp.expand(e1 - e2), sp.expand(e2 - e3), e2])


def circle_dp_dl_dl(px, py, d, k, a1, b1, c1, dl1, t1, a2, b2, c2, dl2, t2):
    return positive_circles(
        [line_condition(a1, b1, c1, dl1, t1), line_condition(a2, b2, c2, dl2, t2), point_condition(px, py, d, k)]
    )


def circle_dl_dl_dl(*args):
    s = sp.solve([line_condition(*args[5 * i : 5 * i + 5]) for i in range(3)], [x, y, r], dict=True)
    if len(s) != 1:
        raise ValueError("no unique solution")
    return [s[0][x], s[0][y], s[0][r]]


def equation(text, *coordinates):
    expression = sp.expand(sp.sympify(text.replace("^", "**").replace("=0", ""), locals={"x": x, "y": y}))
    scale = max(abs(c) for c in sp.Poly(expression, x, y).coeffs())
    out = []
    for i in range(0, len(coordinates), 2):
        px, py = coordinates[i], coordinates[i + 1]
        value = expression.subs({x: px, y: py})
        out.append(value / (scale * max(1, px**2 + py**2)))
    return out


KINDS = {
    "circle_dp_dp_dp": circle_dp_dp_dp,
    "circle_dp_dl_dl": circle_dp_dl_dl,
    "circle_dl_dl_dl": circle_dl_dl_dl,
    "equation": equation,
}

oracle_io.run(sp, KINDS, texts=("equation",))
