#!/usr/bin/env python3
# Reads one run's JSON (with "app", "xml" and every notation) of a program that draws the conic
# e (argument: ellipse, hyperbola or parabola) from the points F1, F2, P or F, V and measures
# equation(e). The equation must be short in every text notation, and its python form, at the
# values the page gives its variables, must vanish on the conic drawn from the run's points:
# at P, at points of the conic found from the foci, and with the six coefficients of the conic
# found from the points alone. Prints "agree", otherwise the first fault.
import json, math, re, sys

LIMIT = 2048
MARKUP = {"svg", "displaymathml", "contentmathml"}

kind = sys.argv[1]
run = json.load(sys.stdin)
if run["errors"]:
    sys.exit("diagnostics: %s" % [e["type"] for e in run["errors"]])
eq = run["equations"][0]
for notation, text in eq.items():
    if notation in MARKUP or notation in ("expression", "expressionTex", "valueRealAsTex"):
        continue
    if len(text) >= LIMIT:
        sys.exit("%s: %d characters" % (notation, len(text)))

values = {}
for m in re.finditer(r"^let ([A-Za-z_][A-Za-z_0-9]*) = (-?[0-9.]+(?:e[-+]?[0-9]+)?);", run["app"], re.M):
    values.setdefault(m.group(1), []).append(float(m.group(2)))
points = {m.group(1): (float(m.group(2)), float(m.group(3)))
          for m in re.finditer(r"<point id='(\w+)' name='\w+' x='([-0-9.e]+)' y='([-0-9.e]+)'", run["xml"])}

left, right = eq["python"].split("==")
form = "(%s)-(%s)" % (left, right)
env = {"math": math}
for name in set(re.findall(r"[A-Za-z_][A-Za-z_0-9]*", form)) - {"math", "X", "Y"} - set(dir(math)):
    if len(values.get(name, [])) != 1:
        sys.exit("the page gives no single value for " + name)
    env[name] = values[name][0]
code = compile(form, "equation", "eval")


def f(x, y):
    return eval(code, dict(env, X=x, Y=y))


def coefficients(g):
    # A quadratic's A, B, C, D, E, F of A x^2 + B y^2 + C xy + D x + E y + F, from seven values.
    c = g(0, 0)
    a = (g(1, 0) + g(-1, 0)) / 2 - c
    d = (g(1, 0) - g(-1, 0)) / 2
    b = (g(0, 1) + g(0, -1)) / 2 - c
    e = (g(0, 1) - g(0, -1)) / 2
    return [a, b, g(1, 1) - a - b - d - e - c, d, e, c]


if kind == "parabola":
    F, V = points["F"], points["V"]
    p = math.dist(F, V)
    u = ((F[0] - V[0]) / p, (F[1] - V[1]) / p)

    def reference(x, y):
        t = (x - V[0]) * u[0] + (y - V[1]) * u[1]
        w = -(x - V[0]) * u[1] + (y - V[1]) * u[0]
        return w * w - 4 * p * t

    on = [(V[0] + t * t / (4 * p) * u[0] - t * u[1], V[1] + t * t / (4 * p) * u[1] + t * u[0]) for t in (-3, -1, 2)]
else:
    F1, F2, P = points["F1"], points["F2"], points["P"]
    r1, r2 = math.dist(P, F1), math.dist(P, F2)
    c = math.dist(F1, F2) / 2
    M = ((F1[0] + F2[0]) / 2, (F1[1] + F2[1]) / 2)
    u = ((F2[0] - F1[0]) / (2 * c), (F2[1] - F1[1]) / (2 * c))
    a = (r1 + r2) / 2 if kind == "ellipse" else abs(r1 - r2) / 2
    b2 = a * a - c * c if kind == "ellipse" else c * c - a * a
    sign = 1 if kind == "ellipse" else -1

    def reference(x, y):
        s = (x - M[0]) * u[0] + (y - M[1]) * u[1]
        t = -(x - M[0]) * u[1] + (y - M[1]) * u[0]
        return s * s / (a * a) + sign * t * t / b2 - 1

    b = math.sqrt(b2)
    if kind == "ellipse":
        axes = [(a * math.cos(t), b * math.sin(t)) for t in (0.3, 1.7, 4.4)]
    else:
        axes = [(k * a * math.cosh(t), b * math.sinh(t)) for k, t in ((1, 0.4), (-1, -0.9), (1, -1.5))]
    on = [(M[0] + s * u[0] - t * u[1], M[1] + s * u[1] + t * u[0]) for s, t in axes] + [P]

mine, theirs = coefficients(f), coefficients(reference)
k = max(range(6), key=lambda i: abs(theirs[i]))
scale = mine[k] / theirs[k]
size = max(abs(x) for x in theirs)
for i in range(6):
    if not abs(mine[i] / scale - theirs[i]) <= 1e-7 * size:
        sys.exit("coefficients %s, from the points %s" % (mine, theirs))
for x, y in on:
    if not abs(f(x, y)) <= 1e-8 * abs(scale) * size * (1 + x * x + y * y):
        sys.exit("%.10g at (%.10g, %.10g) on the conic" % (f(x, y), x, y))
print("agree")
