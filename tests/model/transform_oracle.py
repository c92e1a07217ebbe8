"""Images of points, lines and circles under plane affine maps, for the
transformation oracle test.

Input lines, one case each:
  id map object
  map:    R cx cy angle | D cx cy factor | F a b c (mirror a*x+b*y+c=0) | T dx dy
  object: P x y | L a b c | C cx cy r
Output lines: id followed by the image: P x y, L a b c (a*a+b*b = 1, a > 0 or
a = 0 and b > 0), C cx cy r.
"""
import math
import sys


def affine(kind, p):
    if kind == "R":
        cx, cy, t = p
        c, s = math.cos(t), math.sin(t)
        return (c, -s, cx - c * cx + s * cy, s, c, cy - s * cx - c * cy)
    if kind == "D":
        cx, cy, k = p
        return (k, 0.0, cx - k * cx, 0.0, k, cy - k * cy)
    if kind == "F":
        a, b, c = p
        n = a * a + b * b
        return (1 - 2 * a * a / n, -2 * a * b / n, -2 * a * c / n, -2 * a * b / n, 1 - 2 * b * b / n, -2 * b * c / n)
    dx, dy = p
    return (1.0, 0.0, dx, 0.0, 1.0, dy)


def apply(m, x, y):
    return (m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5])


def main():
    for line in sys.stdin:
        f = line.split()
        if not f:
            continue
        case, kind = f[0], f[1]
        n = 2 if kind == "T" else 3
        m = affine(kind, [float(v) for v in f[2:2 + n]])
        obj = f[2 + n]
        v = [float(x) for x in f[3 + n:]]
        if obj == "P":
            x, y = apply(m, *v)
            print(case, "P", repr(x), repr(y))
        elif obj == "C":
            x, y = apply(m, v[0], v[1])
            scale = math.sqrt(abs(m[0] * m[4] - m[1] * m[3]))
            print(case, "C", repr(x), repr(y), repr(v[2] * scale))
        else:
            a, b, c = v
            # Two points of the line, mapped, give the image line.
            n2 = a * a + b * b
            p0 = (-a * c / n2, -b * c / n2)
            p1 = (p0[0] - b, p0[1] + a)
            q0, q1 = apply(m, *p0), apply(m, *p1)
            na, nb = -(q1[1] - q0[1]), q1[0] - q0[0]
            norm = math.hypot(na, nb)
            na, nb = na / norm, nb / norm
            nc = -(na * q0[0] + nb * q0[1])
            if na < 0 or (na == 0 and nb < 0):
                na, nb, nc = -na, -nb, -nc
            print(case, "L", repr(na), repr(nb), repr(nc))


main()
