#!/usr/bin/env python3
# Exact shape measures of polygons by sympy. Reads one polygon a line: an id
# and the vertices as rational x y pairs; writes the id, the area, the number
# of crossing pairs of non-adjacent sides and the hull's corners
# counterclockwise from the smallest (x, y). Exit status 3 when sympy is missing.

import sys

try:
    from sympy import Point, Polygon, Rational, Segment, convex_hull
except ImportError:
    sys.exit(3)


def crossings(points):
    n = len(points)
    count = 0
    for i in range(n - 1):
        for j in range(i + 1, n):
            nxt = (j + 1) % n
            if j == i + 1 or nxt == i:
                continue
            a, b, c, d = points[i], points[i + 1], points[j], points[nxt]
            # Disjoint boxes cannot meet; sympy decides the rest exactly.
            if max(a.x, b.x) < min(c.x, d.x) or max(c.x, d.x) < min(a.x, b.x):
                continue
            if max(a.y, b.y) < min(c.y, d.y) or max(c.y, d.y) < min(a.y, b.y):
                continue
            if Segment(a, b).intersection(Segment(c, d)):
                count += 1
    return count


def hull_corners(points):
    upper, lower = convex_hull(*points, polygon=False)
    corners = list(lower) + list(reversed(upper))[1:-1]
    area2 = sum(p.x * q.y - q.x * p.y for p, q in zip(corners, corners[1:] + corners[:1]))
    if area2 < 0:
        corners.reverse()
    start = min(range(len(corners)), key=lambda k: (corners[k].x, corners[k].y))
    return corners[start:] + corners[:start]


def main():
    for line in sys.stdin:
        fields = line.split()
        if not fields:
            continue
        values = [Rational(f) for f in fields[1:]]
        points = [Point(values[k], values[k + 1]) for k in range(0, len(values), 2)]
        # A list that sympy reduces to a segment or a point has no area.
        polygon = Polygon(*points)
        area = abs(polygon.area) if isinstance(polygon, Polygon) else 0
        corners = hull_corners(points)
        out = [fields[0], "%.17g" % float(area), str(crossings(points)), str(len(corners))]
        out += ["%.17g %.17g" % (float(p.x), float(p.y)) for p in corners]
        print(" ".join(out))


main()
