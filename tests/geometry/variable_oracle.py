#!/usr/bin/env python3
# Checks solved variable systems with sympy. One system a line:
#   id|expr;expr;...|target;target;...|name=value;name=value;...
# with expressions in sympy syntax and decimal or rational numbers. Writes the
# id, the largest |expression - target| at the given values, and the distance
# (maximum norm) from the given values to the nearest real solution sympy finds
# for the system, both with 20 significant digits, or the id and "error".
# Exit status 3 when sympy is missing.

import sys

try:
    import sympy as sp
except ImportError:
    sys.exit(3)

for line in sys.stdin:
    line = line.strip()
    if not line:
        continue
    case_id, exprs, targets, values = line.split("|")
    try:
        assignment = {}
        for item in values.split(";"):
            name, value = item.split("=")
            assignment[sp.Symbol(name)] = sp.Rational(value)
        equations = [sp.sympify(e) - sp.Rational(t) for e, t in zip(exprs.split(";"), targets.split(";"))]
        residual = max(abs(eq.subs(assignment)) for eq in equations)
        names = sorted(assignment, key=lambda s: s.name)
        solutions = sp.solve(equations, names, dict=True)
        best = None
        for solution in solutions:
            if any(not v.is_real for v in solution.values()):
                continue
            if set(solution) != set(names):
                continue
            distance = max(abs(solution[s] - assignment[s]) for s in names)
            best = distance if best is None else min(best, distance)
        if best is None:
            print(case_id, "error", "no_real_solution")
        else:
            print(case_id, sp.N(residual, 20), sp.N(best, 20))
    except Exception as error:  # noqa: BLE001 - reported to the test
        print(case_id, "error", str(error).replace(" ", "_"))
    sys.stdout.flush()
