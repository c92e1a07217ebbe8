#!/usr/bin/env python3
# Sympy's own account of the measures of a textbook figure. Each model builds
# the figure from coordinates in its own parameters, derives every measure and
# lets sympy simplify it; a measure from FIRST_ZERO on must simplify to 0.
# Then, for each run of lumbra on the figure (a JSON list on stdin, one run
# per seed, each with "xml", "app" and the "python" notation), the model's
# parameters are read off the drawn points and sympy's form, evaluated there,
# is compared with the run's closed form at the page's values (1e-9,
# relative). Prints "agree", or each disagreement with both numbers.
#
# Usage: measure_figures_oracle.py MODEL FIRST_ZERO < runs.json
# Exit status 3 when sympy is missing.

import json
import math
import re
import signal
import sys

try:
    import mpmath as mp
    from sympy import (Abs, I, Matrix, Poly, Rational, cancel, cos, expand, factor, fraction, pi, simplify, sin, sqrt,
                       symbols)
except ImportError:
    sys.exit(3)

# Generous, but a model that sympy cannot simplify must not hang the test.
SYMPY_SECONDS = 600
mp.mp.dps = 30


def cross(p, q):
    return p[0] * q[1] - p[1] * q[0]


def sq(p):
    return p.dot(p)


def foot(p, a, b):
    d = b - a
    return a + d * ((p - a).dot(d)) / d.dot(d)


def meet(p1, d1, p2, d2):
    return p1 + d1 * (cross(p2 - p1, d2) / cross(d1, d2))


def centre(a, b, c):
    b, c = b - a, c - a
    return a + Matrix([c[1] * sq(b) - b[1] * sq(c), b[0] * sq(c) - c[0] * sq(b)]) / (2 * cross(b, c))


def cancelled(m):
    return m.applyfunc(cancel)


def on_circle(u, v, r, s):
    # The point at the polar angle 2*atan(s) from the centre (u, v).
    return Matrix([u + r * (1 - s**2) / (1 + s**2), v + r * 2 * s / (1 + s**2)])


# Reading parameters off the drawing, at 30 digits.
def vec(points, name):
    return [mp.mpf(c) for c in points[name]]


def half_angle_tangent(points, name, about):
    p, o = vec(points, name), vec(points, about)
    return mp.tan(mp.atan2(p[1] - o[1], p[0] - o[0]) / 2)


def ratio_along(points, name, start, end):
    p, a, b = vec(points, name), vec(points, start), vec(points, end)
    d = [b[0] - a[0], b[1] - a[1]]
    return ((p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1]) / (d[0]**2 + d[1]**2)


def circumcircle_parameters(points, names):
    o = vec(points, "O")
    a = vec(points, "A")
    values = {"u": o[0], "v": o[1], "r": mp.sqrt((a[0] - o[0])**2 + (a[1] - o[1])**2)}
    for name, symbol in names:
        values[symbol] = half_angle_tangent(points, name, "O")
    return values


# A free triangle ABC on the circle about (u, v) of radius r; P on the same
# circle; every point by the tangent of half its polar angle.
def circumcircle_figure():
    u, v = symbols("u v", real=True)
    r = symbols("r", positive=True)
    a, b, c, t = symbols("a b c t", real=True)
    return [on_circle(u, v, r, s) for s in (a, b, c, t)]


def foot_model():
    A, B, C, P = circumcircle_figure()
    px2 = factor(sq(P - foot(P, B, C)))
    measures = [sqrt(px2), factor(cross(B - P, C - P)**2 / sq(C - B)) - px2]
    return measures, lambda pts: circumcircle_parameters(pts, (("A", "a"), ("B", "b"), ("C", "c"), ("P", "t")))


def simson_model():
    A, B, C, P = circumcircle_figure()
    X, Y, Z = (cancelled(foot(P, B, C)), cancelled(foot(P, C, A)), cancelled(foot(P, A, B)))
    return [Abs(cancel(cross(Y - X, Z - X) / 2))], None


# The triangle A = (0, 0), B = (1, 0), C = (p, q); D, E, F at the fractions d,
# e, f along AB, BC and CA; M is D reflected in the line of the centres O1, O2.
def miquel_model():
    p, q, d, e, f = symbols("p q d e f", real=True)
    A, B, C = Matrix([0, 0]), Matrix([1, 0]), Matrix([p, q])
    D, E, F = A + d * (B - A), B + e * (C - B), C + f * (A - C)
    O1, O2, O3 = cancelled(centre(A, D, F)), cancelled(centre(B, D, E)), cancelled(centre(C, E, F))
    M = cancelled(2 * foot(D, O1, O2) - D)

    def read(pts):
        c = vec(pts, "C")
        return {"p": c[0], "q": c[1], "d": ratio_along(pts, "D", "A", "B"), "e": ratio_along(pts, "E", "B", "C"),
                "f": ratio_along(pts, "F", "C", "A")}

    return [sqrt(factor(sq(M - O3)))], read


# In the frame of the butterfly: the circle of radius r about the origin, the
# chord PQ on the line y = h with its midpoint M = (0, h); A and C on the
# circle, B and D the other ends of the chords through M, X and Y where AD and
# BC meet the line of PQ. Distances do not depend on the frame.
def butterfly_model():
    r, h = symbols("r h", positive=True)
    a, c = symbols("a c", real=True)
    A, C = on_circle(0, 0, r, a), on_circle(0, 0, r, c)
    M = Matrix([0, h])

    def other_end(S):
        return cancelled(S - (M - S) * (2 * S.dot(M - S) / sq(M - S)))

    def on_chord_line(S, T):
        return Matrix([cancel(S[0] + (h - S[1]) * (T[0] - S[0]) / (T[1] - S[1])), h])

    B, D = other_end(A), other_end(C)
    X, Y = on_chord_line(A, D), on_chord_line(B, C)
    return [sqrt(factor(sq(X - M))) - sqrt(factor(sq(Y - M)))], None


# The ellipse with semi-axes a and b about the origin, along the axes (an
# area does not depend on where the ellipse lies); six points on it by the
# tangent of half their eccentric anomaly.
def pascal_model():
    a, b = symbols("a b", positive=True)
    s = symbols("s1:7", real=True)
    P = [Matrix([a * (1 - t**2) / (1 + t**2), b * 2 * t / (1 + t**2)]) for t in s]

    def meeting(i, j, k, l):
        return cancelled(meet(P[i], P[j] - P[i], P[k], P[l] - P[k]))

    X, Y, Z = meeting(0, 1, 3, 4), meeting(1, 2, 4, 5), meeting(2, 3, 5, 0)
    return [Abs(cancel(cross(Y - X, Z - X) / 2))], None


# A from (u, v), each side s long and turned by pi/3 from the one before.
# A clockwise hexagon is the mirror image of one of these: the same distances.
def hexagon_model():
    u, v, theta = symbols("u v theta", real=True)
    s = symbols("s", positive=True)
    corners = [Matrix([u, v])]
    for k in range(5):
        corners.append(corners[-1] + s * Matrix([cos(theta + k * pi / 3), sin(theta + k * pi / 3)]))
    A, B, C, D, E, F = corners

    def dist(p, q):
        return sqrt(sq(p - q))

    measures = [simplify(dist(A, D)), simplify(dist(A, D) - 2 * dist(A, B)), simplify(dist(A, C) - sqrt(3) * dist(E, F))]

    def read(pts):
        a, b = vec(pts, "A"), vec(pts, "B")
        return {"u": a[0], "v": a[1], "s": mp.sqrt((b[0] - a[0])**2 + (b[1] - a[1])**2),
                "theta": mp.atan2(b[1] - a[1], b[0] - a[0])}

    return measures, read


# B = (0, 0), C = (1, 0), the angles 3b at B and 3c at C. Every direction is
# the complex number e^(i*angle) up to a positive factor, a product of
# (1 + i*beta)^2, (1 + i*gamma)^2 (beta = tan(b/2), gamma = tan(c/2)) and
# w = e^(i*pi/3), so the figure is rational in beta and gamma over Q(sqrt(3)).
def morley_model():
    beta, gamma = symbols("beta gamma", positive=True)
    zb, zc, w = (1 + I * beta)**2, (1 + I * gamma)**2, Rational(1, 2) + I * sqrt(3) / 2

    def direction(z):
        re_part, im_part = expand(z).as_real_imag()
        return Matrix([re_part, im_part])

    B, C = Matrix([0, 0]), Matrix([1, 0])
    zbar_b, zbar_c = (1 - I * beta)**2, (1 - I * gamma)**2
    A = meet(B, direction(zb**3), C, direction(-(zbar_c**3)))
    X = cancelled(meet(B, direction(zb), C, direction(-zbar_c)))
    # The directions 5*pi/3 + b - 2c and 4*pi/3 + 2b - c.
    Y = cancelled(meet(C, direction(-(zbar_c**2)), A, direction(w**5 * zb * zbar_c**2)))
    Z = cancelled(meet(B, direction(zb**2), A, direction(w**4 * zb**2 * zbar_c)))
    xy2, yz2, zx2 = cancel(sq(X - Y)), cancel(sq(Y - Z)), cancel(sq(Z - X))

    def difference(f, g):
        # f - g over Q(sqrt(3)): cross-multiplied numerators as polynomials
        # with coefficients there, where sqrt(3)^2 is 3 (cancel alone keeps
        # sqrt(3) as one more variable and leaves equal quotients apart).
        (nf, df), (ng, dg) = fraction(f), fraction(g)
        top = Poly(nf * dg - ng * df, beta, gamma, extension=sqrt(3))
        return 0 if top.is_zero else cancel(f - g)

    def sine(z, norm):
        return cancel(expand(z).as_real_imag()[1] / norm)

    nb, nc = 1 + beta**2, 1 + gamma**2
    sin_b, sin_c = sine(zb, nb), sine(zc, nc)
    sin_third = sine(w * zbar_b * zbar_c, nb * nc)
    sin_3bc = sine(zb**3 * zc**3, nb**3 * nc**3)
    expected = 4 * sin_b * sin_c * sin_third / sin_3bc
    measures = [sqrt(xy2), difference(xy2, expected**2)]
    measures += [0 if difference(p, q) == 0 else sqrt(p) - sqrt(q) for p, q in ((xy2, yz2), (yz2, zx2))]

    def read(pts):
        x = vec(pts, "X")
        b = mp.atan2(x[1], x[0])
        c = mp.pi - mp.atan2(x[1], x[0] - 1)
        return {"beta": mp.tan(b / 2), "gamma": mp.tan(c / 2)}

    return measures, read


MODELS = {"foot": foot_model, "simson": simson_model, "miquel": miquel_model, "butterfly": butterfly_model,
          "pascal": pascal_model, "hexagon": hexagon_model, "morley": morley_model}


def points_of(run):
    return {m.group(1): (m.group(2), m.group(3))
            for m in re.finditer(r"<point id='[^']*' name='([^']*)' x='([^']*)' y='([^']*)'", run["xml"])}


def page_values(run):
    values = {}
    for m in re.finditer(r"\b([A-Za-z_][A-Za-z_0-9]*) = (-?[0-9.]+(?:e-?[0-9]+)?);", run["app"]):
        values.setdefault(m.group(1), []).append(float(m.group(2)))
    return {k: v[0] for k, v in values.items() if len(v) == 1}


LIBRARY = {"math", "sqrt", "pow", "cos", "sin", "tan", "atan", "atan2", "acos", "asin", "fabs", "exp", "log", "pi"}


def ours(run, form):
    values = page_values(run)
    env = {"math": math}
    for name in set(re.findall(r"[A-Za-z_][A-Za-z_0-9]*", form)) - LIBRARY:
        if name not in values:
            raise KeyError("the page gives no single value for " + name)
        env[name] = values[name]
    return eval(form, env)


def main():
    model, first_zero = sys.argv[1], int(sys.argv[2])
    runs = json.load(sys.stdin)

    def out_of_time(signum, frame):
        sys.exit("%s: sympy did not finish within %d s" % (model, SYMPY_SECONDS))

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(SYMPY_SECONDS)
    measures, read = MODELS[model]()
    signal.alarm(0)

    failures = []
    zero_from = first_zero if first_zero >= 0 else len(measures)
    for i, form in enumerate(measures[zero_from:], zero_from):
        if form != 0:
            failures.append("%s: measure %d does not simplify to 0 in sympy: %s" % (model, i, form))
    for run in runs:
        if len(run["equations"]) != len(measures):
            failures.append("%s: %d closed forms, the model has %d" % (model, len(run["equations"]), len(measures)))
            continue
        parameters = read(points_of(run)) if read else {}
        for i, (eq, form) in enumerate(zip(run["equations"], measures)):
            theirs = 0 if i >= zero_from else form.evalf(30, subs={x: parameters[x.name] for x in form.free_symbols})
            try:
                mine = ours(run, eq["python"])
            except (KeyError, ValueError, ZeroDivisionError, SyntaxError) as error:
                failures.append("%s seed %s: %s: %s" % (model, run["seed"], eq["expression"], error))
                continue
            theirs = complex(theirs)
            if abs(theirs.imag) > 1e-9 * max(1.0, abs(theirs.real)):
                failures.append("%s seed %s: %s: sympy's form is not real there: %r" % (model, run["seed"],
                                                                                         eq["expression"], theirs))
                continue
            if abs(mine - theirs.real) > 1e-9 * max(1.0, abs(theirs.real)):
                failures.append("%s seed %s: %s: closed form %.17g, sympy %.17g" % (model, run["seed"],
                                                                                  eq["expression"], mine, theirs.real))
    if failures:
        sys.exit("\n".join(failures))
    print("agree")


if __name__ == "__main__":
    main()
