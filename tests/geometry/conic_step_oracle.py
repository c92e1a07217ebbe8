#!/usr/bin/env python3
# Exact checks of conics given by their coefficients A B C D E F of
# A x^2 + B y^2 + 2 C x y + 2 D x + 2 E y + F = 0, by sympy. Reads one case a
# line (a kind, an id, decimal or rational numbers); writes the id and the
# answer with 20 significant digits. Exit status 3 when sympy is missing.
#
#   values id A..F x1 y1 x2 y2 ...
#       the equation's value at each point over the largest coefficient
#       magnitude times max(1, x^2 + y^2);
#   foci id A..F
#       the two foci of an ellipse or hyperbola, (x1 y1 x2 y2), ordered by x then y;
#   tangent id A..F a b c
#       the discriminant of the conic on the line a x + b y + c = 0, over the
#       square of its largest coefficient: 0 for a touching line;
#   curvature id A..F x y
#       the radius of curvature of the curve at the point.

import sys

import oracle_io

try:
    import sympy as sp
except ImportError:
    sys.exit(3)


def form(A, B, C, D, E, F, px, py):
    return A * px**2 + B * py**2 + 2 * C * px * py + 2 * D * px + 2 * E * py + F


def values(A, B, C, D, E, F, *coordinates):
    scale = max(abs(v) for v in (A, B, C, D, E, F))
    out = []
    for i in range(0, len(coordinates), 2):
        px, py = coordinates[i], coordinates[i + 1]
        out.append(form(A, B, C, D, E, F, px, py) / (scale * max(1, px**2 + py**2)))
    return out


def foci(A, B, C, D, E, F):
    M = sp.Matrix([[A, C], [C, B]])
    centre = M.solve(-sp.Matrix([D, E]))
    F0 = F + D * centre[0] + E * centre[1]
    if F0 == 0:
        raise ValueError("degenerate conic")
    axes = []
    root = sp.sqrt(((A - B) / 2) ** 2 + C**2)
    for lam in ((A + B) / 2 + root, (A + B) / 2 - root):
        v1, v2 = sp.Matrix([C, lam - A]), sp.Matrix([lam - B, C])
        v = v1 if sp.N(v1.norm()) >= sp.N(v2.norm()) else v2
        if sp.N(v.norm()) == 0:
            v = sp.Matrix([1, 0]) if lam == (A + B) / 2 + root else sp.Matrix([0, 1])
        axes.append((-F0 / lam, v / v.norm()))
    (s1, v1), (s2, v2) = axes
    if sp.N(s1) > 0 and sp.N(s2) > 0:
        big, small = (axes[0], axes[1]) if sp.N(s1) >= sp.N(s2) else (axes[1], axes[0])
        c, direction = sp.sqrt(big[0] - small[0]), big[1]
    elif sp.N(s1) * sp.N(s2) < 0:
        pos, neg = (axes[0], axes[1]) if sp.N(s1) > 0 else (axes[1], axes[0])
        c, direction = sp.sqrt(pos[0] - neg[0]), pos[1]
    else:
        raise ValueError("no real central conic")
    points = [centre + c * direction, centre - c * direction]
    points = sorted(([sp.N(p[0], 30), sp.N(p[1], 30)] for p in points), key=lambda p: (p[0], p[1]))
    return points[0] + points[1]


def tangent(A, B, C, D, E, F, a, b, c):
    s = sp.symbols("s")
    n2 = a**2 + b**2
    px, py = -c * a / n2, -c * b / n2
    q = sp.Poly(sp.expand(form(A, B, C, D, E, F, px - b * s, py + a * s)), s)
    alpha, beta, gamma = (q.coeff_monomial(s**k) for k in (2, 1, 0))
    size = max(abs(alpha), abs(beta), abs(gamma)) ** 2
    if size == 0:
        raise ValueError("the line lies in the conic")
    return [(beta**2 - 4 * alpha * gamma) / size]


def curvature(A, B, C, D, E, F, px, py):
    fx, fy = 2 * (A * px + C * py + D), 2 * (C * px + B * py + E)
    fxx, fyy, fxy = 2 * A, 2 * B, 2 * C
    kappa = abs(fy**2 * fxx - 2 * fx * fy * fxy + fx**2 * fyy) / sp.sqrt(fx**2 + fy**2) ** 3
    if kappa == 0:
        raise ValueError("no curvature")
    return [1 / kappa]


KINDS = {"values": values, "foci": foci, "tangent": tangent, "curvature": curvature}

oracle_io.run(sp, KINDS)
