#!/usr/bin/env python3
# Reads one run's JSON (with "xml", "app" and the "python" notation) and
# checks each closed form against the figure the run drew: the form is
# evaluated at the values the page gives its variables, the measured
# quantity on the drawing's point coordinates (an area without its
# orientation, as the program measures it, a triangle's too). Prints "agree"
# when every form is within 1e-9.
import json, math, re, sys
run = json.load(sys.stdin)
points = {m.group(1): (float(m.group(2)), float(m.group(3)))
          for m in re.finditer(r"<point id='[^']*' name='([^']*)' x='([^']*)' y='([^']*)'", run["xml"])}
values = {}
for m in re.finditer(r"\b([A-Za-z_][A-Za-z_0-9]*) = (-?[0-9.]+(?:e-?[0-9]+)?);", run["app"]):
    values.setdefault(m.group(1), []).append(float(m.group(2)))
values = {k: v[0] for k, v in values.items() if len(v) == 1}
def distance(p, q):
    return math.hypot(p[0] - q[0], p[1] - q[1])
def area(*ps):
    s = sum(ps[i][0] * ps[(i + 1) % len(ps)][1] - ps[(i + 1) % len(ps)][0] * ps[i][1] for i in range(len(ps))) / 2
    return abs(s)
library = {"math", "sqrt", "pow", "cos", "sin", "tan", "atan", "atan2", "acos", "asin", "fabs", "exp", "log", "pi"}
if not run["equations"]:
    sys.exit("no closed forms")
for eq in run["equations"]:
    env = {"math": math}
    for name in set(re.findall(r"[A-Za-z_][A-Za-z_0-9]*", eq["python"])) - library:
        if name not in values:
            sys.exit("the page gives no single value for " + name)
        env[name] = values[name]
    form = eval(eq["python"], env)
    scope = dict(values, distance=distance, area=area, sin=math.sin, cos=math.cos, sqrt=math.sqrt, pi=math.pi)
    scope.update(points)
    figure = eval(eq["expression"].replace("^", "**"), scope)
    if abs(form - figure) > 1e-9 * max(1.0, abs(figure)):
        sys.exit("%s: closed form %.17g, figure %.17g" % (eq["expression"], form, figure))
print("agree")
