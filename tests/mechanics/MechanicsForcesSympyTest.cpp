// 100 seeded figures in one coordinate q: a point on a circle, a line turning
// with q. sympy differentiates the potentials of gravity, springs and applied
// forces and torques; our symbolic virtual work of each force object must
// equal its generalised force exactly, and our numeric work its value.

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <sstream>
#include <string>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymScalar.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"

namespace {

constexpr char const* kPython = "/usr/bin/python3";

// The checker reads one row per figure from stdin, thirteen fields split at the bars, and rebuilds
// the generalised force as minus the derivative of a potential, or as force times dP/dq. Agreement
// is exact if simplify reaches 0, or if five sample angles from 0.2 to 1.4 agree within 1e-25 at
// 40 digits, since simplify may not reduce a true identity. It exits with 0 even when rows fail,
// so the caller must read the first printed line.
constexpr char const* kChecker = R"PY(
import sys
try:
    from sympy import S, Symbol, cos, sin, sqrt, simplify, diff, Rational, N
except ImportError:
    print('no-sympy')
    sys.exit(0)
q = Symbol('q')
def read(text, names):
    return S(text.replace('^', '**').replace('\u03c0', 'pi').replace('arctan', 'atan'), locals=names)
failures = []
rows = 0
for row in sys.stdin:
    f = row.rstrip('\n').split('|')
    rows += 1
    kind, g_name, incline_name = f[0], f[1], f[2]
    names = {'q': q, g_name: Symbol(g_name)}
    g, incline = names[g_name], read(incline_name, names)
    ax, ay, r, a, b, c, d, q0 = [Rational(v) for v in f[3:11]]
    ours, numeric = f[11], float(f[12])
    P = (ax + r * cos(q), ay + r * sin(q))
    if kind == 'mass':
        V = a * g * sin(incline) * P[1]
        Q = -diff(V, q)
    elif kind == 'force':
        Q = a * diff(P[0], q) + b * diff(P[1], q)
    elif kind == 'spring':
        dist = sqrt((P[0] - c) ** 2 + (P[1] - d) ** 2)
        Q = -diff(a * (dist - b) ** 2 / 2, q)
    elif kind == 'torque':
        Q = diff(a * q, q)
    elif kind == 'rotational':
        Q = -diff(a * (q - b) ** 2 / 2, q)
    mine = read(ours, names)
    # Angles come as arctangents, equal to q on the principal branch only.
    difference = mine - Q
    if difference.free_symbols - {q, g}:
        failures.append(f'{kind}: unknown names in {ours}')
        continue
    exact = simplify(difference) == 0 or all(
        abs(N(difference.subs({q: Rational(t, 10), g: Rational('9.80665')}), 40)) < 1e-25 for t in (2, 5, 8, 11, 14))
    value = N(Q.subs({q: q0, g: Rational('9.80665')}), 30)
    close = abs(float(value) - numeric) <= 1e-10 * (1 + abs(float(value)))
    if not (exact and close):
        failures.append(f'{kind}: ours {ours} theirs {Q} numeric {numeric} value {value}')
print(f'rows {rows} failures {len(failures)}')
for line in failures[:5]:
    print(line)
)PY";

SymScalar Num(int x) { return SymScalar(x); }

} // namespace

TEST(MechanicsForcesSympy, VirtualWorksAreGeneralisedForces) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    // A constant seed makes a failing figure come back on the next run.
    std::mt19937 random(9411);
    std::uniform_int_distribution<int> small(-4, 4);
    std::uniform_int_distribution<int> positive(1, 5);
    // The angles stay strictly between 0 and pi, so an angle computed through an arctangent can
    // equal q itself without a jump of a full turn.
    std::uniform_real_distribution<double> turn(0.2, 2.8);
    GeometryEngine geometry;
    SymGeomModel& model = geometry.SymbolicModel();
    MechanicsEnvironment environment;
    // The rows carry the engine's own names for gravity and the incline, so the checker can bind
    // the same names that occur in the work's text.
    std::string const g = toUTF8(environment.G().AsString(15));
    std::string const incline = toUTF8(environment.InclineAngle().AsString(15));
    char const* kinds[] = {"mass", "force", "spring", "torque", "rotational"};
    std::ostringstream rows;
    // Seventeen significant digits let a double survive the trip through text; with fewer, q0
    // itself would differ between the two sides.
    rows.precision(17);
    for (int figure = 0; figure < 100; ++figure) {
        int const ax = small(random), ay = small(random), r = positive(random);
        // The shift by 12 puts c between 8 and 16, at least 4 to the right of the circle's centre,
        // so the spring's fixed end never sits at the centre, where the length would not depend on
        // q.
        int const a = positive(random), b = small(random), c = small(random) + 12, d = small(random);
        double const q0 = turn(random);
        SymScalar q("q", SCReal(q0), true);
        // The second number in each coordinate is its rate for dq/dt = 1: ax + r cos(q) changes at
        // -r sin(q0). The numeric work relies on these rates where the symbolic work
        // differentiates by q.
        auto* point = new SymGPoint(nullptr, s_point(SCReal(ax + r * std::cos(q0), -r * std::sin(q0), 0),
                                                     SCReal(ay + r * std::sin(q0), r * std::cos(q0), 0)));
        // The symbolic place must give the numeric one at q = q0, or the two works would describe
        // different figures.
        point->SetPoint(SymPoint(Num(ax) + Num(r) * cos(q), Num(ay) + Num(r) * sin(q)));
        SCGObject p(point);
        auto* other = new SymGPoint(nullptr, s_point(SCReal(c), SCReal(d)));
        other->SetPoint(SymPoint(Num(c), Num(d)));
        SCGObject fixed(other);
        auto* turning = new SymGLine(
            nullptr, s_line(SCReal(std::cos(q0), -std::sin(q0), 0), SCReal(std::sin(q0), std::cos(q0), 0), SCReal(0)));
        // The line's coefficients (cos q, sin q) turn at unit rate with q, so a torque's work
        // along q is the torque itself.
        turning->SetLine(SymLine(cos(q), sin(q), Num(0), true));
        SCGObject line(turning);
        auto* axis = new SymGLine(nullptr, s_line(SCReal(1), SCReal(0), SCReal(0)));
        axis->SetLine(SymLine(Num(1), Num(0), Num(0), true));
        SCGObject fixedLine(axis);

        // The remainder also indexes kinds, so the case order must match that array; 100 figures
        // give 20 of each kind.
        int const which = figure % 5;
        SCGObject held;
        switch (which) {
        case 0: held = SCGObject(new MassObject(p, Num(a))); break;
        // With force (2, 1) and r = 3 the work along q is 2 * (-3 sin q) + 1 * (3 cos q).
        case 1: held = SCGObject(new AppliedForce(p, SymVector(Num(a), Num(b), false))); break;
        case 2:
            held = SCGObject(new SpringDamperActuatorForceObject(
                p, fixed, new SpringDamperActuator(new Spring(Num(a), Num(b)), nullptr, nullptr)));
            break;
        case 3: held = SCGObject(new AppliedTorque(line, Num(a))); break;
        default:
            held = SCGObject(new RotationalSpringDamperActuatorForceObject(
                fixedLine, line, new SpringDamperActuator(new Spring(Num(a), Num(b)), nullptr, nullptr)));
        }
        auto* force = static_cast<ForceObject*>(held.get());
        // Both caches are filled before either work is asked for, the symbolic one from the model
        // and the numeric one from the figure's numbers.
        force->DoCache(model);
        force->DoNumericCache();
        SymScalar work = force->VirtualWork(q, &environment);
        // The column order is a contract with the checker, which picks the fields by position:
        // eight numbers from ax to q0, then the symbolic work and the numeric one.
        rows << kinds[which] << '|' << g << '|' << incline << '|' << ax << '|' << ay << '|' << r << '|' << a << '|' << b
             << '|' << c << '|' << d << '|' << q0 << '|' << toUTF8(work.AsString(15)) << '|'
             << force->NumericVirtualWork(&environment).AsDouble() << '\n';
    }
    ProcessResult result = RunProcess(kPython, {"-c", kChecker}, rows.str(), false, 600);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // A missing sympy also ends with exit status 0, so this test has to come before the
    // comparison, which would otherwise report a failure.
    if (result.out.rfind("no-sympy", 0) == 0) GTEST_SKIP() << "sympy is not installed";
    // The row count is compared too, so input lost on the way cannot pass as success; the whole
    // output, with up to five failing rows, becomes the message.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "rows 100 failures 0") << result.out;
}
