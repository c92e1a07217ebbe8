#!/usr/bin/env python3
# Reads one run's JSON (with "app" and the "python" and "tex" notations) and evaluates each
# closed form at the values the page gives its variables: each must be the run's own number,
# its "valueRealAsTex" (seven digits; a point's coordinates one per row). Prints "agree" when
# every form is, otherwise the first that is not.
import json, keyword, math, re, sys

run = json.load(sys.stdin)
values = {}
for m in re.finditer(r"^let ([A-Za-z_][A-Za-z_0-9]*) = (-?[0-9.]+(?:e[-+]?[0-9]+)?);", run["app"], re.M):
    values.setdefault(m.group(1), []).append(float(m.group(2)))
values = {k: v[0] for k, v in values.items() if len(v) == 1}
number = re.compile(r"-?[0-9.]+(?:e[-+]?[0-9]+)?")
if not run["equations"]:
    sys.exit("no closed forms")
for eq in run["equations"]:
    env = {"math": math}
    for name in set(re.findall(r"[A-Za-z_][A-Za-z_0-9]*", eq["python"])) - {"math", "_x", "_y"} - set(dir(math)) - set(keyword.kwlist):
        if name not in values:
            sys.exit("the page gives no single value for " + name)
        env[name] = values[name]
    try:
        if "_x=" in eq["python"]:
            exec(eq["python"], env)
            forms = (env["_x"], env["_y"])
        else:
            forms = (eval(eq["python"], env),)
    except (ValueError, ZeroDivisionError) as e:
        sys.exit("%s: %s in %s" % (eq["expression"], e, eq["python"][:300]))
    numbers = [float(t) for t in number.findall(eq["valueRealAsTex"])]
    if len(numbers) != len(forms):
        sys.exit("%s: %d numbers for %d forms in %s" % (eq["expression"], len(numbers), len(forms), eq["valueRealAsTex"]))
    for form, value in zip(forms, numbers):
        if not abs(form - value) <= 2e-6 * abs(value):
            sys.exit("%s: closed form %.10g, the run's number %.10g" % (eq["expression"], form, value))
print("agree")
