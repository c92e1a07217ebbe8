#!/usr/bin/env python3
# Exact answers to elementary constructions, solved by sympy from their
# defining equations. Reads one case per line: a kind, an id and rational
# parameters; writes the id and the answer's numbers, 20 significant digits.
# Exit status 3 when sympy is missing.

import sys

import oracle_io

try:
    import sympy as sp
except ImportError:
    sys.exit(3)

x, y, a, b, c = sp.symbols("x y a b c", real=True)


def cross(u, v):
    return u[0] * v[1] - u[1] * v[0]


def rot(v):
    return (-v[1], v[0])


def pick(solutions, key):
    chosen = [s for s in solutions if key(s) > 0]
    if len(chosen) != 1:
        raise ValueError("no unique solution")
    return chosen[0]


def point_dp_dp(p1x, p1y, d1, p2x, p2y, d2, side):
    sols = sp.solve([(x - p1x) ** 2 + (y - p1y) ** 2 - d1**2, (x - p2x) ** 2 + (y - p2y) ** 2 - d2**2], [x, y], dict=True)
    # side +1: left of the direction from p1 to p2.
    s = pick(sols, lambda s: side * cross((p2x - p1x, p2y - p1y), (s[x] - p1x, s[y] - p1y)))
    return [s[x], s[y]]


def point_dp_dl(px, py, d, la, lb, lc, dl, side):
    # On the line at signed distance dl (unit normal), at distance d from p;
    # side +1 lies a quarter turn anticlockwise from the normal.
    sols = sp.solve([la * x + lb * y + lc - dl, (x - px) ** 2 + (y - py) ** 2 - d**2], [x, y], dict=True)
    s = pick(sols, lambda s: side * ((s[x] - px) * rot((la, lb))[0] + (s[y] - py) * rot((la, lb))[1]))
    return [s[x], s[y]]


def line_dp_dp(p1x, p1y, d1, p2x, p2y, d2, side):
    sols = sp.solve([a**2 + b**2 - 1, a * p1x + b * p1y + c - d1, a * p2x + b * p2y + c - d2], [a, b, c], dict=True)
    r = rot((p2x - p1x, p2y - p1y))
    # side 1: the normal's component along the quarter turn of p2 - p1 is positive.
    s = pick(sols, lambda s: (1 if side == 1 else -1) * (s[a] * r[0] + s[b] * r[1]))
    return [s[a], s[b], s[c]]


def line_tp_tp(p1x, p1y, p2x, p2y):
    sols = sp.solve([a**2 + b**2 - 1, a * p1x + b * p1y + c, a * p2x + b * p2y + c], [a, b, c], dict=True)
    s = pick(sols, lambda s: cross((p2x - p1x, p2y - p1y), (s[a], s[b])))
    return [s[a], s[b], s[c]]


def angle_bisector(a1, b1, c1, s1, a2, b2, c2, s2):
    f1 = -1 if s1 == -1 else 1
    f2 = -1 if s2 == -1 else 1
    # Where the (flipped) signed distances agree; the normal points a quarter
    # turn from the sum of the flipped normals.
    na, nb, nc = f1 * a1 - f2 * a2, f1 * b1 - f2 * b2, f1 * c1 - f2 * c2
    length = sp.sqrt(na**2 + nb**2)
    na, nb, nc = na / length, nb / length, nc / length
    r = rot((f1 * a1 + f2 * a2, f1 * b1 + f2 * b2))
    if sp.simplify(na * r[0] + nb * r[1]) < 0:
        na, nb, nc = -na, -nb, -nc
    return [na, nb, nc]


def complex_map(p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y, rigid):
    # z -> m z + t with p1 -> q1 and the direction (or the vector) p1p2 -> q1q2.
    p1, p2 = p1x + sp.I * p1y, p2x + sp.I * p2y
    q1, q2 = q1x + sp.I * q1y, q2x + sp.I * q2y
    m = (q2 - q1) / (p2 - p1)
    if rigid:
        m = m / sp.Abs(m)
    return m, q1 - m * p1


def similarity(p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y, tx, ty):
    m, t = complex_map(p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y, False)
    z = sp.expand(m * (tx + sp.I * ty) + t)
    return [sp.re(z), sp.im(z)]


def alignpointpairs(p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y, tx, ty):
    m, t = complex_map(p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y, True)
    z = sp.expand(m * (tx + sp.I * ty) + t)
    return [sp.re(z), sp.im(z)]


def affine(p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y, tx, ty):
    sx, sy, ux, uy = sp.symbols("sx sy ux uy")
    s = sp.solve([sx * p1x + ux - q1x, sx * p2x + ux - q2x, sy * p1y + uy - q1y, sy * p2y + uy - q2y], [sx, sy, ux, uy], dict=True)[0]
    return [s[sx] * tx + s[ux], s[sy] * ty + s[uy]]


def reflect(la, lb, lc, tx, ty):
    # The mirror image: the midpoint lies on the line, the segment is along the normal.
    s = sp.solve([la * (x + tx) / 2 + lb * (y + ty) / 2 + lc, (x - tx) * lb - (y - ty) * la], [x, y], dict=True)[0]
    return [s[x], s[y]]


def rotate_about(angle, cx, cy, tx, ty):
    z = sp.exp(sp.I * angle) * ((tx - cx) + sp.I * (ty - cy)) + (cx + sp.I * cy)
    return [sp.re(z), sp.im(z)]


def createtransform_inverse(r1x, r1y, r2x, r2y, tx, ty, qx, qy):
    # The point that the map sends to q.
    s = sp.solve([r1x * x + r1y * y + tx - qx, r2x * x + r2y * y + ty - qy], [x, y], dict=True)[0]
    return [s[x], s[y]]


KINDS = {
    "point_dp_dp": point_dp_dp,
    "point_dp_dl": point_dp_dl,
    "line_dp_dp": line_dp_dp,
    "line_tp_tp": line_tp_tp,
    "angle_bisector": angle_bisector,
    "similarity": similarity,
    "alignpointpairs": alignpointpairs,
    "affine": affine,
    "reflect": reflect,
    "rotate_about": rotate_about,
    "createtransform_inverse": createtransform_inverse,
}


oracle_io.run(sp, KINDS)
