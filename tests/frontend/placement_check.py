#!/usr/bin/env python3
# Reads one run's JSON (with "xml", "app" and the "python" notation) and
# checks each closed form against the figure the run drew: the form is
# evaluated at the values the page gives its variables, the measured
# quantity on the drawing's point coordinates (an area without its
# orientation, as the program measures it, a triangle's too; an angle from 0
# to pi, a segment running from its first end point to its second; a point's
# coordinates component by component). Prints "agree" when every form is
# within 1e-9.
import json, math, re, sys
run = json.load(sys.stdin)
points = {m.group(1): (float(m.group(2)), float(m.group(3)))
          for m in re.finditer(r"<point id='[^']*' name='([^']*)' x='([^']*)' y='([^']*)'", run["xml"])}
segments = {m.group(1): (points[m.group(2)], points[m.group(3)])
            for m in re.finditer(r"<line_segment id='([^']*)' pt1='([^']*)' pt2='([^']*)'", run["xml"])
            if m.group(2) in points and m.group(3) in points}
values = {}
for m in re.finditer(r"\b([A-Za-z_][A-Za-z_0-9]*) = (-?[0-9.]+(?:e-?[0-9]+)?);", run["app"]):
    values.setdefault(m.group(1), []).append(float(m.group(2)))
values = {k: v[0] for k, v in values.items() if len(v) == 1}
def distance(p, q):
    return math.hypot(p[0] - q[0], p[1] - q[1])
def area(*ps):
    s = sum(ps[i][0] * ps[(i + 1) % len(ps)][1] - ps[(i + 1) % len(ps)][0] * ps[i][1] for i in range(len(ps))) / 2
    return abs(s)
def between(u, v):
    return abs(math.atan2(u[0] * v[1] - u[1] * v[0], u[0] * v[0] + u[1] * v[1]))
def angle(*args):
    if len(args) == 3:
        a, b, c = args
        return between((a[0] - b[0], a[1] - b[1]), (c[0] - b[0], c[1] - b[1]))
    (p, q), (r, s) = args
    return between((q[0] - p[0], q[1] - p[1]), (s[0] - r[0], s[1] - r[1]))
def coordinates(p):
    return p
library = {"math", "sqrt", "pow", "cos", "sin", "tan", "atan", "atan2", "acos", "asin", "fabs", "exp", "log", "pi"}
if not run["equations"]:
    sys.exit("no closed forms")
for eq in run["equations"]:
    env = {"math": math}
    for name in set(re.findall(r"[A-Za-z_][A-Za-z_0-9]*", eq["python"])) - library - {"_x", "_y"}:
        if name not in values:
            sys.exit("the page gives no single value for " + name)
        env[name] = values[name]
    if "_x=" in eq["python"]:
        exec(eq["python"], env)
        forms = (env["_x"], env["_y"])
    else:
        forms = (eval(eq["python"], env),)
    scope = dict(values, distance=distance, area=area, angle=angle, coordinates=coordinates, sin=math.sin,
                 cos=math.cos, sqrt=math.sqrt, pi=math.pi)
    scope.update(points)
    scope.update(segments)
    figure = eval(eq["expression"].replace("^", "**"), scope)
    figures = figure if isinstance(figure, tuple) else (figure,)
    for form, figure in zip(forms, figures):
        if abs(form - figure) > 1e-9 * max(1.0, abs(figure)):
            sys.exit("%s: closed form %.17g, figure %.17g" % (eq["expression"], form, figure))
print("agree")
