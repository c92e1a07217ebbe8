"""Independent location predicates for the location-constraint oracle test.

Reads lines "id kind numbers...", writes "id 0|1" (the predicate) or "id skip"
when the configuration lies too near a threshold to decide robustly.
"""
import math
import sys

NEAR = 1e-6
FIVE_DEGREES = math.radians(5)


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def pts(values):
    return [(values[i], values[i + 1]) for i in range(0, len(values), 2)]


def side(values, same):
    a, b, c = values[0:3]
    d1 = a * values[3] + b * values[4] + c
    d2 = a * values[5] + b * values[6] + c
    if min(abs(abs(d1) - 1), abs(abs(d2) - 1), abs(d1), abs(d2)) < NEAR:
        return None
    if abs(d1) < 1 or abs(d2) < 1:
        return False
    return (d1 * d2 > 0) == same


def turn(values, clockwise):
    p = pts(values)
    u = (p[1][0] - p[0][0], p[1][1] - p[0][1])
    v = (p[2][0] - p[1][0], p[2][1] - p[1][1])
    lu, lv = math.hypot(*u), math.hypot(*v)
    if lu < 1e-3 or lv < 1e-3:
        return None
    s = (u[0] * v[1] - u[1] * v[0]) / (lu * lv)
    if abs(abs(s) - FIVE_DEGREES) < NEAR:
        return None
    return s > FIVE_DEGREES if clockwise else s < -FIVE_DEGREES


def in_circle(values, inside):
    p, c, q = pts(values)
    d, r = dist(p, c), dist(q, c)
    if abs(d - r) < NEAR:
        return None
    return (d < r) == inside


def in_triangle(values):
    p, a, b, c = pts(values)
    s = [cross(a, b, p), cross(b, c, p), cross(c, a, p)]
    if min(abs(x) for x in s) < NEAR or abs(cross(a, b, c)) < 1e-3:
        return None
    return all(x > 0 for x in s) or all(x < 0 for x in s)


def between(values):
    p, a, b = pts(values)
    ab = (b[0] - a[0], b[1] - a[1])
    n = ab[0] ** 2 + ab[1] ** 2
    if n < 1e-3:
        return None
    t = ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / n
    if min(abs(t), abs(t - 1)) < NEAR:
        return None
    return 0 < t < 1


def angle(values, obtuse):
    a, b, c = pts(values)
    dot = (a[0] - b[0]) * (c[0] - b[0]) + (a[1] - b[1]) * (c[1] - b[1])
    if abs(dot) < NEAR:
        return None
    return (dot < 0) == obtuse


def proper_crossing(a, b, c, d):
    d1, d2, d3, d4 = cross(a, b, c), cross(a, b, d), cross(c, d, a), cross(c, d, b)
    if min(abs(d1), abs(d2), abs(d3), abs(d4)) < NEAR:
        return None
    return (d1 > 0) != (d2 > 0) and (d3 > 0) != (d4 > 0)


def crossings(p):
    n, count = len(p), 0
    for i in range(n):
        for j in range(i + 2, n):
            if i == 0 and j == n - 1:
                continue
            x = proper_crossing(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])
            if x is None:
                return None
            count += x
    return count


def convex(values, want_convex):
    p = pts(values)
    n = len(p)
    turns = []
    for i in range(n):
        a, b, c = p[i - 1], p[i], p[(i + 1) % n]
        la, lb = dist(a, b), dist(b, c)
        if la < 1e-3 or lb < 1e-3:
            return None
        turns.append(cross(a, b, c) / (la * lb))
    x = crossings(p)
    if x is None or min(abs(t) for t in turns) < 1e-4:
        return None
    is_convex = x == 0 and (all(t > 0 for t in turns) or all(t < 0 for t in turns))
    return is_convex == want_convex


def circles(values, relation):
    c1, q1, c2, q2 = pts(values)
    r1, r2, d = dist(c1, q1), dist(c2, q2), dist(c1, c2)
    edges = [d - r1 - r2, r2 - d - r1, d - abs(r1 - r2), r1 + r2 - d]
    if min(abs(e) for e in edges) < NEAR:
        return None
    if relation == "inside":
        return r2 - d - r1 > 0
    if relation == "outside":
        return d - r1 - r2 > 0
    return abs(r1 - r2) < d < r1 + r2


def simple(values):
    x = crossings(pts(values))
    return None if x is None else x == 0


KINDS = {
    0: lambda v: side(v, True),
    1: lambda v: side(v, False),
    2: lambda v: turn(v, True),
    3: lambda v: turn(v, False),
    4: lambda v: in_circle(v, True),
    5: lambda v: in_circle(v, False),
    6: in_triangle,
    7: between,
    8: lambda v: angle(v, False),
    9: lambda v: angle(v, True),
    10: lambda v: convex(v, True),
    11: lambda v: convex(v, False),
    12: lambda v: circles(v, "inside"),
    13: lambda v: circles(v, "outside"),
    14: lambda v: circles(v, "overlaps"),
    15: simple,
}

out = []
for line in sys.stdin:
    fields = line.split()
    if not fields:
        continue
    ident, kind = fields[0], int(fields[1])
    result = KINDS[kind]([float(x) for x in fields[2:]])
    out.append(f"{ident} skip" if result is None else f"{ident} {int(result)}")
sys.stdout.write("\n".join(out) + "\n")
