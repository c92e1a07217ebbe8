"""sympy answers for the derived-construction oracle test.

Input lines:
  T id ax ay bx by cx cy      (coordinates as exact fractions or decimals)
  L id p1 p2 q1 q2            line through p1, p2 against the line through q1, q2
  C id p1 p2 c q              line through p1, p2 against the circle about c through q
  K id c1 q1 c2 q2            two circles, each about a centre through a point
Output lines:
  T id Ix Iy r Ex Ey re Hx Hy Mx My
    (incentre, inradius, excentre and exradius opposite A, foot of the altitude
    from A, midpoint of BC)
  P id n x1 y1 [x2 y2]        the intersection points
Exit status 3 when sympy is missing.
"""
import multiprocessing
import sys

try:
    from sympy import Circle, Line, N, Point, Rational, Triangle, intersection
except ImportError:
    sys.exit(3)


def pt(x, y):
    return Point(Rational(x), Rational(y))


def num(v):
    return format(float(N(v, 30)), ".17g")


def answer(line):
    f = line.split()
    tag, ident, v = f[0], f[1], f[2:]
    if tag == "T":
        a, b, c = pt(v[0], v[1]), pt(v[2], v[3]), pt(v[4], v[5])
        t = Triangle(a, b, c)
        # The excentre opposite A from the side lengths (sympy's excenters keys its
        # centres to other sides); sympy's exradii give the radius.
        la, lb, lc = b.distance(c), c.distance(a), a.distance(b)
        excentre = (a * -la + b * lb + c * lc) / (-la + lb + lc)
        own = float(N(Line(b, c).distance(excentre), 30))
        # sympy signs its radii by the triangle's orientation.
        exradius = abs(min(t.exradii.values(), key=lambda r: abs(abs(float(N(r, 30))) - own)))
        foot = t.altitudes[a].p2
        mid = t.medians[a].p2
        values = [t.incenter.x, t.incenter.y, abs(t.inradius), excentre.x, excentre.y, exradius, foot.x, foot.y,
                  mid.x, mid.y]
        return "T " + ident + " " + " ".join(num(x) for x in values)
    p = [pt(v[i], v[i + 1]) for i in range(0, len(v), 2)]
    if tag == "L":
        first, second = Line(p[0], p[1]), Line(p[2], p[3])
    elif tag == "C":
        first, second = Line(p[0], p[1]), Circle(p[2], p[2].distance(p[3]))
    else:
        first, second = Circle(p[0], p[0].distance(p[1])), Circle(p[2], p[2].distance(p[3]))
    points = intersection(first, second)
    return "P " + ident + " " + str(len(points)) + "".join(" " + num(q.x) + " " + num(q.y) for q in points)


if __name__ == "__main__":
    lines = [line for line in sys.stdin if line.split()]
    # sympy's exact geometry is slow; three workers keep the test within seconds.
    with multiprocessing.Pool(3) as pool:
        out = pool.map(answer, lines, chunksize=16)
    sys.stdout.write("\n".join(out) + "\n")
