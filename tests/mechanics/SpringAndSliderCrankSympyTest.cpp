// Two more mechanisms against sympy's Lagrangian mechanics at seeded random
// states: a mass hanging from a spring with both coordinates free, and a
// slider-crank whose crank a motor turns (angle q0 + w t + a t^2/2), with a
// pendulum hanging from the slider as the free coordinate. Our exact free
// accelerations, at the state, and the numeric ones must equal sympy's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/coregeom.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsObject.h"

namespace {

constexpr char const* kPython = "/usr/bin/python3";

// Rows "spring|k|L0|m|x|y|vx|vy|exact ax|exact ay|numeric ax|numeric ay" and
// "slider|r|l|L|m|sc|sb|sp|q0|w|a|p|v|exact|numeric" (sc, sb, sp: which way
// the crank, the rod and the pendulum run along their directions); a "driven"
// row is a slider row whose motor turns.
constexpr char const* kChecker = R"PY(
import sys
try:
    from sympy import symbols, Function, cos, sin, sqrt, diff, solve, Rational, Float, S
except ImportError:
    print('no-sympy')
    sys.exit(0)
t = symbols('t')
g = Rational('9.80665')
failures = []
rows = 0
def el(Lg, q):
    return [diff(diff(Lg, diff(qi, t)), t) - diff(Lg, qi) for qi in q]
def at_state(eqs, q, pos, vel, acc):
    out = []
    for e in eqs:
        for i, qi in enumerate(q):
            e = e.subs(diff(qi, t, 2), acc[i]).subs(diff(qi, t), vel[i]).subs(qi, pos[i])
        out.append(e.subs(t, 0))
    return out
for row in sys.stdin:
    f = row.rstrip('\n').split('|')
    rows += 1
    v = [Float(x, 30) for x in f[1:]]
    kind = 'slider' if f[0] == 'driven' else f[0]
    if kind == 'spring':
        k, L0, m, x0, y0, vx, vy = v[:7]
        ours = v[7:]
        X, Y = Function('X')(t), Function('Y')(t)
        T = m * (diff(X, t) ** 2 + diff(Y, t) ** 2) / 2
        V = m * g * Y + k * (sqrt(X ** 2 + Y ** 2) - L0) ** 2 / 2
        acc = symbols('ax ay')
        eqs = at_state(el(T - V, [X, Y]), [X, Y], [x0, y0], [vx, vy], acc)
    else:
        r, l, L, m, sc, sb, sp, q0, w, a, p0, p1 = v[:12]
        ours = v[12:]
        th = q0 + w * t + a * t ** 2 / 2
        ya = sc * r * sin(th)
        xb = sc * r * cos(th) + sb * sqrt(l ** 2 - ya ** 2)
        P = Function('P')(t)
        cx, cy = xb + sp * L * cos(P), sp * L * sin(P)
        T = m * (diff(cx, t) ** 2 + diff(cy, t) ** 2) / 2
        V = m * g * cy
        acc = (symbols('ap'),)
        eqs = at_state(el(T - V, [P]), [P], [p0], [p1], acc)
    solution = solve(eqs, acc, dict=True)[0]
    theirs = [solution[s] for s in acc]
    n = len(theirs)
    for i in range(n):
        exact, numeric = ours[i], ours[n + i]
        tol = 1 + abs(theirs[i])
        exact_wrong = abs(exact - theirs[i]) > 1e-9 * tol
        if exact_wrong or abs(numeric - theirs[i]) > 1e-8 * tol:
            failures.append(f'{f[0]} {i}: sympy {theirs[i]} exact {exact} numeric {numeric}')
print(f'rows {rows} failures {len(failures)}')
for line in failures[:6]:
    print(line)
)PY";

CEString Number(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", x);
    return CEString(text);
}

double Value(SymScalar s) {
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

FreeConstraint* AsFree(GeometryEngine& engine, CEString const& name) {
    SCGObject object = engine.LookupObject(name);
    return object ? dynamic_cast<FreeConstraint*>(object.get()) : nullptr;
}

// +1 when the segment from a to b points along the angle q, else -1.
double Along(s_point const& a, s_point const& b, double q) {
    double const d = (b.x.AsDouble() - a.x.AsDouble()) * std::cos(q) + (b.y.AsDouble() - a.y.AsDouble()) * std::sin(q);
    return d > 0 ? 1.0 : -1.0;
}

} // namespace

TEST(EquationsOfMotionSympy, SpringAndMotorDrivenSliderCrank) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    std::mt19937 random(95);
    std::uniform_real_distribution<double> unit(0, 1);
    auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
    std::ostringstream rows;
    rows.precision(17);
    int made = 0;
    for (int state = 0; state < 20; ++state) {
        // A mass m hanging from a spring (constant k, natural length L0) fixed at the origin.
        double const k = between(1, 8), L0 = between(0.5, 2), m = between(0.5, 3);
        double const x = between(-1, 1), y = between(-3, -1), vx = between(-1, 1), vy = between(-1, 1);
        GeometryEngine engine;
        GeometryEngineNameBasedInterface nbi{&engine};
        bool added = false;
        CEString const top = nbi.AddPoint(0, 0);
        CEString const bob = nbi.AddPoint(x, y);
        nbi.AddCoordinates(top, CEString("(0,0)"), added);
        CEString const coordinates =
            nbi.AddCoordinates(bob, CEString("(") + Number(x) + CEString(",") + Number(y) + CEString(")"), added);
        engine.ResolveConstraints(false);
        ASSERT_FALSE(
            nbi.AddSDA(top, bob, Number(k), Number(L0), CEString(), CEString(), CEString(), CEString()).empty());
        ASSERT_FALSE(nbi.AddMass(bob, Number(m)).empty());
        FreeConstraint* free = AsFree(engine, nbi.AddFreeConstraint(coordinates));
        ASSERT_NE(free, nullptr);
        MechanicsEngine& mechanics = *nbi.GetMechanicsEngine();
        ASSERT_TRUE(mechanics.ComputeFreeAccelerations());
        SymVector const a = free->VectorAcceleration();
        SymScalar wx = free->VectorVelocity(&mechanics).x(), wy = free->VectorVelocity(&mechanics).y();
        SymScalar sx = SymScalar(SCReal(vx)), sy = SymScalar(SCReal(vy));
        SymScalar ex = a.x(), ey = a.y();
        double const ax = Value(ex.EvaluateAt(wx, sx, true).EvaluateAt(wy, sy, true));
        double const ay = Value(ey.EvaluateAt(wx, sx, true).EvaluateAt(wy, sy, true));
        free->overrideFlag = true;
        free->underlyingVectorValue = s_vector(SCReal(x, vx, 0.0), SCReal(y, vy, 0.0));
        mechanics.OnChangedNumeric();
        ASSERT_TRUE(mechanics.NumericComputeFreeAccelerations());
        s_vector const n = free->NumericVectorAcceleration();
        free->overrideFlag = false;
        rows << "spring";
        for (double value : {k, L0, m, x, y, vx, vy, ax, ay, n.x.AsDouble(), n.y.AsDouble()}) rows << '|' << value;
        rows << '\n';
        ++made;
    }
    for (int state = 0; state < 24; ++state) {
        // Crank O-A of length r turned by a motor, rod A-B of length l, slider B
        // on the x axis, pendulum B-C of length L with a bob of mass m at C.
        double const r = between(0.5, 1), l = between(1.5, 2.5), L = between(0.5, 2), m = between(0.5, 3);
        double const q0 = between(-3, 3), w0 = between(-2, 2), acc0 = between(-1, 1);
        // The first rows hold the motor still; the others drive it.
        bool const driven = state >= 4;
        double const w = driven ? w0 : 0.0, acc = driven ? acc0 : 0.0;
        double const p0 = between(-2.5, -0.6), p1 = between(-1.5, 1.5);
        double const xa = r * std::cos(q0), ya = r * std::sin(q0);
        double const xb = xa + std::sqrt(l * l - ya * ya);
        double const xc = xb + L * std::cos(p0), yc = L * std::sin(p0);
        GeometryEngine engine;
        GeometryEngineNameBasedInterface nbi{&engine};
        bool added = false;
        CEString const o = nbi.AddPoint(0, 0), pa = nbi.AddPoint(xa, ya), pb = nbi.AddPoint(xb, 0),
                       pc = nbi.AddPoint(xc, yc);
        nbi.AddCoordinates(o, CEString("(0,0)"), added);
        nbi.AddDistance(o, pa, Number(r), added);
        CEString const crank = nbi.AddSegment(o, pa);
        CEString const turn = nbi.AddDirection(crank, Number(q0), added);
        nbi.AddDistance(pa, pb, Number(l), added);
        nbi.AddIncidence(pb, nbi.AddAxis(0), added);
        nbi.AddDistance(pb, pc, Number(L), added);
        CEString const rod = nbi.AddSegment(pb, pc);
        CEString const swing = nbi.AddDirection(rod, Number(p0), added);
        ASSERT_EQ(engine.ResolveConstraints(false), 0);
        s_point const A = engine.LookupObject(pa)->as_point(), B = engine.LookupObject(pb)->as_point(),
                      C = engine.LookupObject(pc)->as_point(), O = engine.LookupObject(o)->as_point();
        double const sc = Along(O, A, q0), sp = Along(B, C, p0);
        double const sb = B.x.AsDouble() > A.x.AsDouble() ? 1.0 : -1.0;
        ASSERT_FALSE(nbi.AddMass(pc, Number(m)).empty());
        ASSERT_FALSE(nbi.AddMotor(turn, Number(w), Number(acc)).empty());
        FreeConstraint* free = AsFree(engine, nbi.AddFreeConstraint(swing));
        ASSERT_NE(free, nullptr);
        MechanicsEngine& mechanics = *nbi.GetMechanicsEngine();
        ASSERT_TRUE(mechanics.ComputeFreeAccelerations());
        SymScalar velocity = free->ScalarVelocity(&mechanics), rate = SymScalar(SCReal(p1));
        // The motor's velocity variable stands for its velocity until the
        // initial values are put in.
        SymExpression with_motor(free->Acceleration());
        mechanics.SubstituteInitialValues(with_motor);
        SymScalar exact_acceleration = with_motor.GetObject()->AsScalar();
        double const exact = Value(exact_acceleration.EvaluateAt(velocity, rate, true));
        free->overrideFlag = true;
        free->underlyingValue = SCReal(p0, p1, 0.0);
        mechanics.OnChangedNumeric();
        ASSERT_TRUE(mechanics.NumericComputeFreeAccelerations());
        double const numeric = free->NumericAcceleration().AsDouble();
        free->overrideFlag = false;
        rows << (driven ? "driven" : "slider");
        for (double value : {r, l, L, m, sc, sb, sp, q0, w, acc, p0, p1, exact, numeric}) rows << '|' << value;
        rows << '\n';
        ++made;
    }
    ProcessResult result = RunProcess(kPython, {"-c", kChecker}, rows.str(), false, 600);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    if (result.out.rfind("no-sympy", 0) == 0) GTEST_SKIP() << "sympy is not installed";
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "rows " + std::to_string(made) + " failures 0")
        << result.out;
}
