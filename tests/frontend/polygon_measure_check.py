#!/usr/bin/env python3
# Reads a program of fixed points (`coordinates P x y`, decimals) and `measure` lines over
# polygons, then that program's run (JSON with the "python" notation), given as its first
# argument and standard input. Each closed form must be the measure of the points the decimals
# stand for, worked in exact fractions. Prints "agree" when every form is, otherwise the first
# that is not.
import json, math, re, sys
from fractions import Fraction

program = open(sys.argv[1]).read()
run = json.load(sys.stdin)
points = {m.group(1): (Fraction(float(m.group(2))), Fraction(float(m.group(3))))
          for m in re.finditer(r"^coordinates (\w+) (\S+) (\S+)$", program, re.M)}


def measures(names):
    p = [points[n] for n in names]
    a = cx = cy = ix = iy = ixy = Fraction(0)
    for (x1, y1), (x2, y2) in zip(p, p[1:] + p[:1]):
        c = x1 * y2 - x2 * y1
        a += c
        cx += (x1 + x2) * c
        cy += (y1 + y2) * c
        ix += (y1 * y1 + y1 * y2 + y2 * y2) * c
        iy += (x1 * x1 + x1 * x2 + x2 * x2) * c
        ixy += (x1 * y2 + 2 * x1 * y1 + 2 * x2 * y2 + x2 * y1) * c
    a /= 2
    cx, cy = cx / (6 * a), cy / (6 * a)
    ix, iy, ixy = ix / 12 - a * cy * cy, iy / 12 - a * cx * cx, ixy / 24 - a * cx * cy
    turn = 1 if a > 0 else -1
    return {"area": (abs(a),), "centroid": (cx, cy), "Ix": (abs(ix),), "Iy": (abs(iy),), "Ixy": (turn * ixy,)}


if run.get("errors"):
    sys.exit("the run says: " + run["errors"][0].get("message", ""))
if not run.get("equations"):
    sys.exit("no closed forms")
for eq in run["equations"]:
    kind, names = re.fullmatch(r"(\w+)\((.*)\)", eq["expression"]).groups()
    want = measures(names.split(","))[kind]
    env = {"math": math}
    try:
        if "_x=" in eq["python"]:
            exec(eq["python"], env)
            got = (env["_x"], env["_y"])
        else:
            got = (eval(eq["python"], env),)
    except Exception as e:
        sys.exit("%s: %s in %s" % (eq["expression"], e, eq["python"][:200]))
    # A point is judged against its size and the polygon's; a number against its own size.
    size = max(abs(w) for w in want) if kind != "centroid" else max(max(abs(w) for w in want), 1e-300)
    for g, w in zip(got, want):
        if not abs(Fraction(g) - w) <= Fraction(1, 10**8) * size:
            sys.exit("%s: closed form %.12g, the points' measure %.12g" % (eq["expression"], g, float(w)))
print("agree")
