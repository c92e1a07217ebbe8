#!/usr/bin/env python3
"""sympy as the oracle of the page's adaptive Runge-Kutta integrator.

Usage: mechanics_rk_oracle.py NODE

sympy's dsolve solves y' = y^2 with y(0) = y0 in closed form (1/(1/y0 - t)); the page's
RungeKutta integrates the same equation in one node process, and the two agree to 1e-6.
Exits 77 when sympy is missing.
"""

import json
import os
import subprocess
import sys

try:
    import sympy as sp
except ImportError:
    print("sympy is not installed")
    sys.exit(77)

TOLERANCE = 1e-6
DRIVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "mechanics_rk_driver.js")
# (y0, t1, frames): the last end is 0.1 before the pole of the solution.
CASES = [(1, 0.9, 90), (1, 0.5, 30), (0.5, 1.5, 60), (-1, 3.0, 50)]


def main():
    t = sp.symbols("t")
    y = sp.Function("y")
    expected = []
    for y0, t1, _ in CASES:
        solution = sp.dsolve(sp.Eq(y(t).diff(t), y(t) ** 2), y(t), ics={y(0): sp.nsimplify(y0)})
        closed = sp.simplify(solution.rhs - 1 / (1 / sp.nsimplify(y0) - t))
        if closed != 0:
            print(f"dsolve gives {solution.rhs}, not the closed form 1/(1/y0 - t)")
            return 1
        expected.append(float(solution.rhs.subs(t, sp.nsimplify(t1)).evalf(30)))
    cases = [{"y0": y0, "t1": t1, "frames": frames} for y0, t1, frames in CASES]
    run = subprocess.run([sys.argv[1], DRIVER], input=json.dumps({"cases": cases}), capture_output=True, text=True,
                         timeout=60)
    if run.returncode != 0:
        print(run.stderr)
        return 1
    got = json.loads(run.stdout)
    failed = 0
    for (y0, t1, _), want, have in zip(CASES, expected, got):
        if not abs(have - want) <= TOLERANCE:
            print(f"y0={y0} t={t1}: RungeKutta {have!r}, closed form {want!r}")
            failed += 1
    print(f"{len(CASES) - failed} of {len(CASES)} cases agree to {TOLERANCE}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
