"""Measures constraints on solved coordinates read from standard input.

Lines: "F n" starts figure n; "P name x y" gives a solved point; then one
constraint per line, "dist a b v", "angle a b c degrees" (vertex b),
"perp a b c d" (AB perpendicular to CD), "par a b c d", "inc p a b" (p on
line AB) or "coord p x y". Prints "bad n k residual" for every constraint k
of figure n whose residual exceeds the tolerance, then "checked N".
"""
import math
import sys

TOLERANCE = 1e-9


def residual(points, words):
    kind = words[0]
    p = lambda name: points[name]
    if kind == "dist":
        a, b = p(words[1]), p(words[2])
        return abs(math.dist(a, b) - float(words[3]))
    if kind == "angle":
        a, b, c = p(words[1]), p(words[2]), p(words[3])
        u = (a[0] - b[0], a[1] - b[1])
        w = (c[0] - b[0], c[1] - b[1])
        angle = math.atan2(abs(u[0] * w[1] - u[1] * w[0]), u[0] * w[0] + u[1] * w[1])
        return abs(angle - math.radians(float(words[4])))
    if kind in ("perp", "par"):
        a, b, c, d = (p(n) for n in words[1:5])
        u = (b[0] - a[0], b[1] - a[1])
        w = (d[0] - c[0], d[1] - c[1])
        scale = math.hypot(*u) * math.hypot(*w)
        if kind == "perp":
            return abs(u[0] * w[0] + u[1] * w[1]) / scale
        return abs(u[0] * w[1] - u[1] * w[0]) / scale
    if kind == "inc":
        q, a, b = (p(n) for n in words[1:4])
        u = (b[0] - a[0], b[1] - a[1])
        return abs(u[0] * (q[1] - a[1]) - u[1] * (q[0] - a[0])) / math.hypot(*u)
    if kind == "coord":
        q = p(words[1])
        return abs(q[0] - float(words[2])) + abs(q[1] - float(words[3]))
    raise ValueError(kind)


def main():
    figure, index, checked = None, 0, 0
    points = {}
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "F":
            figure, index, points = words[1], 0, {}
        elif words[0] == "P":
            points[words[1]] = (float(words[2]), float(words[3]))
        else:
            r = residual(points, words)
            checked += 1
            if not r <= TOLERANCE:
                print("bad", figure, index, r)
            index += 1
    print("checked", checked)


main()
