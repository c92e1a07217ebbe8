#!/usr/bin/env python3
"""sympy as the oracle of the page library's conic classification.

Usage: conic_oracle.py NODE

Makes 200 seeded random conics A x^2 + B y^2 + 2C xy + 2D x + 2E y + F = 0 with integer
coefficients (ellipses, hyperbolas and parabolas, none near a degenerate case), computes
their centre, vertices and foci exactly with sympy, runs findConic on all of them in one
node process and compares to 1e-9. Exits 77 when sympy is missing.
"""

import json
import os
import random
import subprocess
import sys

try:
    import sympy as sp
except ImportError:
    print("sympy is not installed")
    sys.exit(77)

COUNT = 200
TOLERANCE = 1e-9
DRIVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "conic_driver.js")


def num(x):
    return float(sp.N(x, 30))


def point(x, y):
    return (num(x), num(y))


def central(A, B, C, D, E, F):
    """Centre, major or transverse vertices, foci and minor semi-axis, or None."""
    det = A * B - C * C
    cx = sp.Rational(C * E - D * B, det)
    cy = sp.Rational(D * C - A * E, det)
    k = F + D * cx + E * cy
    r = sp.sqrt((A - B) ** 2 + 4 * C * C)
    lams = [sp.Rational(A + B, 2) + r / 2, sp.Rational(A + B, 2) - r / 2]

    def axis(lam):
        vx, vy = (C, lam - A) if (C != 0 or lam != A) else (lam - B, C)
        if vx == 0 and vy == 0:
            vx, vy = (1, 0) if lam == A else (0, 1)
        n = sp.sqrt(vx * vx + vy * vy)
        return (vx / n, vy / n)

    squares = [-k / lam for lam in lams]  # semi-axis squared along each eigenvector, signed
    if det > 0:
        if squares[0] < 0:
            return None  # no real points
        i_major = 0 if squares[0] >= squares[1] else 1
        a2, b2 = squares[i_major], squares[1 - i_major]
        e = axis(lams[i_major])
        a, c = sp.sqrt(a2), sp.sqrt(a2 - b2)
        return {
            "type": "ellipse",
            "centre": point(cx, cy),
            "vertices": [point(cx + s * a * e[0], cy + s * a * e[1]) for s in (1, -1)],
            "foci": [point(cx + s * c * e[0], cy + s * c * e[1]) for s in (1, -1)],
            "minor": num(sp.sqrt(b2)),
            "circle": bool(a2 == b2),
        }
    i_t = 0 if squares[0] > 0 else 1
    e = axis(lams[i_t])
    a = sp.sqrt(squares[i_t])
    c = sp.sqrt(squares[i_t] - squares[1 - i_t])
    return {
        "type": "hyperbola",
        "centre": point(cx, cy),
        "vertices": [point(cx + s * a * e[0], cy + s * a * e[1]) for s in (1, -1)],
        "foci": [point(cx + s * c * e[0], cy + s * c * e[1]) for s in (1, -1)],
    }


def parabola(p, q, D, E, F):
    """Vertex and focus of (p x + q y)^2 + 2D x + 2E y + F = 0, in the frame u along
    (p, q) and w across it."""
    s = sp.sqrt(p * p + q * q)
    Du = (D * p + E * q) / s
    Ew = (E * p - D * q) / s
    u0 = -Du / (s * s)
    w0 = -(s * s * u0 * u0 + 2 * Du * u0 + F) / (2 * Ew)
    f = -2 * Ew / (4 * s * s)  # (u - u0)^2 = 4 f (w - w0)

    def to_xy(u, w):
        return point((p * u - q * w) / s, (q * u + p * w) / s)

    return {"type": "parabola", "vertex": to_xy(u0, w0), "focus": to_xy(u0, w0 + f)}


def well_conditioned_central(A, B, C, D, E, F):
    u = max(abs(A), abs(B), abs(C))
    det = (A * B - C * C) / (u * u)
    if abs(det) < 0.2:
        return False
    cx = (C * E - D * B) / (A * B - C * C)
    cy = (D * C - A * E) / (A * B - C * C)
    k = (F + D * cx + E * cy) / u
    return abs(k) > 0.2 and abs(cx) < 50 and abs(cy) < 50


def make_cases(rng):
    rows, expected = [], []
    while len(rows) < COUNT:
        kind = len(rows) % 5
        if kind < 4:
            A, B, C = (rng.randint(-9, 9) for _ in range(3))
            D, E, F = rng.randint(-20, 20), rng.randint(-20, 20), rng.randint(-60, 60)
            if max(abs(A), abs(B), abs(C)) == 0 or not well_conditioned_central(A, B, C, D, E, F):
                continue
            if (A * B - C * C > 0) != (kind < 2):
                continue  # as many ellipses as hyperbolas
            oracle = central(A, B, C, D, E, F)
            if oracle is None:
                continue
            rows.append([A, B, C, D, E, F])
        else:
            p, q = rng.randint(-6, 6), rng.randint(-6, 6)
            D, E, F = rng.randint(-20, 20), rng.randint(-20, 20), rng.randint(-60, 60)
            if p == 0 and q == 0:
                continue
            s2 = p * p + q * q
            if abs(E * p - D * q) * 1.0 / s2 < 0.2:
                continue  # nearly parallel lines, not a proper parabola
            oracle = parabola(p, q, D, E, F)
            rows.append([p * p, q * q, p * q, D, E, F])
        expected.append(oracle)
    return rows, expected


def dist(a, b):
    return ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5


def check(row, oracle, got):
    """The problems found with one conic, as text."""
    if got is None or got.get("type") != oracle["type"]:
        return ["type %s, expected %s" % (got and got.get("type"), oracle["type"])]
    problems = []

    def near(what, a, b):
        if dist(a, b) > TOLERANCE:
            problems.append("%s %s, expected %s" % (what, a, b))

    def one_of(what, a, choices):
        best = min(choices, key=lambda c: dist(a, c))
        near(what, a, best)

    if oracle["type"] == "parabola":
        near("vertex", (got["vx"], got["vy"]), oracle["vertex"])
        near("focus", (got["fx"], got["fy"]), oracle["focus"])
    elif oracle["type"] == "ellipse":
        centre = (got["centerx"], got["centery"])
        near("centre", centre, oracle["centre"])
        p0 = (got["p0x"], got["p0y"])
        if oracle["circle"]:
            if abs(dist(p0, centre) - oracle["minor"]) > TOLERANCE:
                problems.append("radius %s, expected %s" % (dist(p0, centre), oracle["minor"]))
        else:
            one_of("major vertex", p0, oracle["vertices"])
            # The foci follow from the major vertex and the minor semi-axis.
            a, b = dist(p0, centre), got["minor"]
            c = max(a * a - b * b, 0) ** 0.5
            e = ((p0[0] - centre[0]) / a, (p0[1] - centre[1]) / a)
            for s in (1, -1):
                one_of("focus", (centre[0] + s * c * e[0], centre[1] + s * c * e[1]), oracle["foci"])
        if abs(got["minor"] - oracle["minor"]) > TOLERANCE:
            problems.append("minor %s, expected %s" % (got["minor"], oracle["minor"]))
    else:
        f0, f1 = (got["f0x"], got["f0y"]), (got["f1x"], got["f1y"])
        one_of("first focus", f0, oracle["foci"])
        one_of("second focus", f1, oracle["foci"])
        if dist(f0, f1) < TOLERANCE:
            problems.append("both foci at %s" % (f0,))
        p0 = (got["p0x"], got["p0y"])
        one_of("vertex", p0, oracle["vertices"])
        if not dist(p0, f1) < dist(p0, f0):
            problems.append("the vertex is not on the side of the second focus")
    return problems


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    rows, expected = make_cases(random.Random(20261215))
    run = subprocess.run([sys.argv[1], DRIVER], input=json.dumps(rows), capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        print("findConic driver failed:", run.stderr)
        return 1
    results = json.loads(run.stdout)
    failures = 0
    kinds = {}
    for row, oracle, got in zip(rows, expected, results):
        kinds[oracle["type"]] = kinds.get(oracle["type"], 0) + 1
        problems = check(row, oracle, got)
        if problems:
            failures += 1
            print("conic %s: %s" % (row, "; ".join(problems)))
    print("%d conics (%s), %d disagree" % (len(rows), ", ".join("%d %s" % (n, k) for k, n in sorted(kinds.items())),
                                          failures))
    return 1 if failures or len(results) != COUNT else 0


if __name__ == "__main__":
    sys.exit(main())
