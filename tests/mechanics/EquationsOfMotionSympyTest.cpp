// Chains of pendulums (one and two links) at seeded random states: sympy derives the accelerations from the Lagrangian;
// our exact free accelerations, evaluated at the state, and our numeric ones
// must both equal them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsObject.h"

namespace {

constexpr char const* kPython = "/usr/bin/python3";

// Each input row is kind|k followed by k lengths, masses, signs, angles and rates, then k exact
// and k numeric accelerations. The script substitutes second derivatives first, then first
// derivatives, then the angles; replacing an angle earlier would turn its derivatives into zero.
// For one link the result is -s * g * cos(q) / L: with L = 2, s = 1 and q = -1 it is about -2.649.
// Errors are scaled by 1 + |expected|, with 1e-9 allowed for exact values and 1e-8 for numeric
// ones. The first output line holds the totals, and at most six failures follow.
constexpr char const* kChecker = R"PY(
import sys
try:
    from sympy import symbols, Function, cos, sin, diff, solve, Rational, Float, Matrix, S
except ImportError:
    print('no-sympy')
    sys.exit(0)
t = symbols('t')
g = Rational('9.80665')
failures = []
rows = 0
for row in sys.stdin:
    f = row.rstrip('\n').split('|')
    rows += 1
    kind = f[0]
    v = [Float(x, 30) for x in f[1:]]
    k = int(v[0])
    L, m, s, q0, w0 = v[1:1 + k], v[1 + k:1 + 2 * k], v[1 + 2 * k:1 + 3 * k], v[1 + 3 * k:1 + 4 * k], v[1 + 4 * k:1 + 5 * k]
    ours = v[1 + 5 * k:]
    q = [Function(f'q{i}')(t) for i in range(k)]
    x = y = S(0)
    T = V = S(0)
    for i in range(k):
        x = x + s[i] * L[i] * cos(q[i])
        y = y + s[i] * L[i] * sin(q[i])
        T += m[i] * (diff(x, t) ** 2 + diff(y, t) ** 2) / 2
        V += m[i] * g * y
    Lg = T - V
    eqs = [diff(diff(Lg, diff(qi, t)), t) - diff(Lg, qi) for qi in q]
    acc = symbols(f'a0:{k}')
    vel = symbols(f'w0:{k}')
    pos = symbols(f'p0:{k}')
    subs = {}
    for i in range(k):
        subs[diff(q[i], t, 2)] = acc[i]
    eqs = [e.subs(subs) for e in eqs]
    subs = {}
    for i in range(k):
        subs[diff(q[i], t)] = vel[i]
    eqs = [e.subs(subs) for e in eqs]
    subs = {}
    for i in range(k):
        subs[q[i]] = pos[i]
    eqs = [e.subs(subs) for e in eqs]
    state = {pos[i]: q0[i] for i in range(k)}
    state.update({vel[i]: w0[i] for i in range(k)})
    solution = solve([e.subs(state) for e in eqs], acc, dict=True)[0]
    theirs = [solution[a] for a in acc]
    for i in range(k):
        exact, numeric = ours[i], ours[k + i]
        if abs(exact - theirs[i]) > 1e-9 * (1 + abs(theirs[i])) or abs(numeric - theirs[i]) > 1e-8 * (1 + abs(theirs[i])):
            failures.append(f'{kind} {k} coordinate {i}: sympy {theirs[i]} exact {exact} numeric {numeric}')
print(f'rows {rows} failures {len(failures)}')
for line in failures[:6]:
    print(line)
)PY";

SymScalar Num(double x) { return SymScalar(SCReal(x)); }

// Both lists follow the order of the free constraints, so index i is the angle of link i, as the
// checker expects.
struct Results {
    std::vector<double> exact, numeric;
};

// Evaluates every free constraint's exact acceleration with its velocity
// variables at the state, and computes the numeric ones there.
Results Accelerations(MechanicsEngine& mechanics, std::vector<FreeConstraint*> const& free,
                      std::vector<double> const& values, std::vector<double> const& rates) {
    Results r;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(mechanics.ComputeFreeAccelerations());
    // Substitution matches the velocity variables by name.
    for (FreeConstraint* f : free) {
        SymScalar a = f->Acceleration();
        // Every velocity goes into every acceleration, since in a double pendulum the motion of
        // one link enters the equation of the other.
        for (std::size_t i = 0; i < free.size(); ++i) {
            SymScalar variable = free[i]->ScalarVelocity(&mechanics);
            SymScalar value = Num(rates[i]);
            a = a.EvaluateAt(variable, value, true);
        }
        // The number stored with an expression is brought up to date before it is read.
        a.RefreshRealValue();
        r.exact.push_back(a.RealValue().AsDouble());
    }
    // The exact values are already collected, so these overrides cannot affect them. All
    // constraints get their angle and rate before OnChangedNumeric, so that the numeric pass
    // starts from one complete state.
    for (std::size_t i = 0; i < free.size(); ++i) {
        free[i]->overrideFlag = true;
        free[i]->underlyingValue = SCReal(values[i], rates[i], 0.0);
    }
    mechanics.OnChangedNumeric();
    EXPECT_TRUE(mechanics.NumericComputeFreeAccelerations());
    for (FreeConstraint* f : free) r.numeric.push_back(f->NumericAcceleration().AsDouble());
    return r;
}

} // namespace

TEST(EquationsOfMotionSympy, ChainsOfPendulums) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    // The fixed seed repeats the same states on each run with the same standard library, so a
    // reported row can be reproduced.
    std::mt19937 random(20261215);
    // The sine is negative over this whole range, so each link hangs below its pivot.
    std::uniform_real_distribution<double> angle(-2.5, -0.6);
    std::uniform_real_distribution<double> rate(-1.5, 1.5);
    std::uniform_real_distribution<double> size(0.5, 3);
    std::ostringstream rows;
    // Seventeen significant digits carry a double through text unchanged; the default six would
    // swamp the checker's tolerances.
    rows.precision(17);
    // Twenty states of the pendulum and twenty of the double pendulum.
    for (int state = 0; state < 40; ++state) {
        // Even states have one link and odd states two.
        int const k = 1 + state % 2;
        GeometryEngine geometry;
        MechanicsEngine mechanics(&geometry);
        geometry.SetMechanicsEngine(&mechanics);
        bool ok = false;
        SymScalar zero = Num(0);
        SCGObject previous = geometry.AddPoint(zero, zero, true);
        geometry.AddCoordinates(previous, Num(0), Num(0), ok);
        std::vector<double> lengths, masses, angles, rates;
        std::vector<SCGObject> points, directions;
        double px = 0, py = 0;
        for (int i = 0; i < k; ++i) {
            double const l = size(random), m = size(random), q = angle(random);
            // The running sum places each point where its constraints want it: a first link with l
            // = 2 and q = -1 ends near (1.081, -1.683). The solver thus starts from a solution.
            px += l * std::cos(q);
            py += l * std::sin(q);
            SymScalar x = Num(px), y = Num(py);
            SCGObject p = geometry.AddPoint(x, y, true);
            geometry.AddDistance(previous, p, Num(l), ok);
            SCGObject rod = geometry.AddSegment(previous, p, true);
            directions.push_back(geometry.AddDirection(rod, Num(q), ok, false));
            ASSERT_TRUE(ok);
            points.push_back(p);
            lengths.push_back(l);
            masses.push_back(m);
            angles.push_back(q);
            rates.push_back(rate(random));
            previous = p;
        }
        ASSERT_EQ(geometry.ResolveConstraints(false), 0);
        std::vector<FreeConstraint*> free;
        for (int i = 0; i < k; ++i)
            mechanics.AddForceObject(new MassObject(points[std::size_t(i)], Num(masses[std::size_t(i)])));
        for (int i = 0; i < k; ++i) {
            // The free coordinate is the rod's direction, the same angle that the checker uses as
            // q; the masses sit at the lower ends of the rods.
            free.push_back(new FreeConstraint(directions[std::size_t(i)], &mechanics));
            mechanics.AddMechanicsObject(free.back());
        }
        // Which way along its direction each rod points from its pivot.
        std::vector<double> signs;
        s_point pivot(SCReal(0), SCReal(0));
        for (int i = 0; i < k; ++i) {
            s_point const p = points[std::size_t(i)]->as_point();
            // Projecting the rod on (cos q, sin q) gives about +l or -l, because a line's
            // direction alone does not say which end comes first. The checker multiplies the
            // length by this sign, so it describes the configuration that was actually solved.
            double const along = (p.x.AsDouble() - pivot.x.AsDouble()) * std::cos(angles[std::size_t(i)]) +
                                 (p.y.AsDouble() - pivot.y.AsDouble()) * std::sin(angles[std::size_t(i)]);
            signs.push_back(along > 0 ? 1 : -1);
            // The next rod is measured from this joint, not from the origin.
            pivot = p;
        }
        Results const r = Accelerations(mechanics, free, angles, rates);
        // The order of the lists below must match the slices taken in the checker. One link gives
        // 1 + 5 + 2 = 8 numbers after the kind, two links give 15.
        rows << "chain|" << k;
        for (std::vector<double> const* list : std::initializer_list<std::vector<double> const*>{
                 &lengths, &masses, &signs, &angles, &rates, &r.exact, &r.numeric})
            for (double value : *list) rows << '|' << value;
        rows << '\n';
    }
    // All rows go to a single process, so sympy is loaded once for the forty states.
    ProcessResult result = RunProcess(kPython, {"-c", kChecker}, rows.str(), false, 600);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // A missing sympy also exits with status 0, so this check has to come before the totals are
    // compared.
    if (result.out.rfind("no-sympy", 0) == 0) GTEST_SKIP() << "sympy is not installed";
    // The row count matters as much as the failures: it shows that the checker read every state.
    // The full output is printed on a mismatch.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "rows 40 failures 0") << result.out;
}
