// Seeded random conics with outside points, directions and secants: the exact
// tangents and points, evaluated, agree with tangents and points computed
// here independently from the conic's numeric matrix, also after the inputs
// move a little and the steps run again. sympy checks the tangents from a
// point and the chord of contact of rational ellipses.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "SymConicTangentSupport.h"
#include "base/Utility.h"
#include "geometry/edge.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymConstructCTouchesEllipse.h"
#include "symgeometry/SymConstructLTangentEllipse.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymQuantitativeEdges.h"

using namespace conic_tangent_test;

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Checks the symbolic tangent and touch steps against answers worked out here in plain doubles.
// The basis is the adjugate of the conic's matrix: a line l touches the conic when l adj l = 0,
// which turns each tangent problem into a quadratic. Two tests run 300 seeded scenes each,
// starting lines and points near a known answer and measuring how far the result is off, some of
// them again after a small move. The last test sends tangents and chords of contact of integer
// ellipses to sympy.
Matrix Adjugate(s_ellipse const& e) {
    SCReal A, B, C, D, E, F;
    e.get_coefficients(A, B, C, D, E, F);
    // C, D and E each stand twice in the symmetric matrix, so the form it describes is Ax^2 + By^2
    // + 2Cxy + 2Dx + 2Ey + F.
    double const m[3][3] = {{A.AsDouble(), C.AsDouble(), D.AsDouble()},
                            {C.AsDouble(), B.AsDouble(), E.AsDouble()},
                            {D.AsDouble(), E.AsDouble(), F.AsDouble()}};
    Matrix adj{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Taking the indices cyclically gives each cofactor its sign without a separate
            // factor, and rows from j with columns from i make the transpose. For i = j = 0 the
            // entry is m[1][1] * m[2][2] - m[1][2] * m[2][1].
            int const r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            adj[i][j] = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
        }
    return adj;
}

// The unit normals of the tangents through p: l = (n, -n.p) with l adj l = 0.
int TangentNormalsThrough(s_ellipse const& e, double px, double py, double (&n)[2][2]) {
    Matrix const m = Adjugate(e);
    // Each line through p is x * (1, 0, -px) + y * (0, 1, -py). Putting these two columns on both
    // sides of the adjugate leaves a 2 by 2 form q in the normal (x, y) alone.
    double const u[3][2] = {{1, 0}, {0, 1}, {-px, -py}};
    double q[2][2] = {};
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) q[a][b] += u[i][a] * m[i][j] * u[j][b];
    double const disc = q[0][1] * q[0][1] - q[0][0] * q[1][1];
    // No real tangent goes through p. The array n is left unset, so callers must look at the count
    // before they read it.
    if (disc < 0) return 0;
    double const r = std::sqrt(disc);
    for (int k = 0; k < 2; ++k) {
        double const sign = k == 0 ? 1 : -1;
        double x, y;
        // Solves q00 x^2 + 2 q01 xy + q11 y^2 = 0 by fixing one coordinate to the larger diagonal
        // entry, which keeps the vector away from zero. With q00 = 1, q01 = 0 and q11 = -4, r is 2
        // and the solutions are (-4, 2) and (-4, -2).
        if (std::fabs(q[1][1]) > std::fabs(q[0][0])) x = q[1][1], y = -q[0][1] + sign * r;
        else x = -q[0][1] + sign * r, y = q[0][0];
        double const len = std::hypot(x, y);
        n[k][0] = x / len;
        n[k][1] = y / len;
    }
    return 2;
}

// For unit vectors this is the sine of the angle between them. Its absolute value ignores which
// way a normal points, so callers can compare lines whatever their sign.
double Cross(double ax, double ay, s_vector const& b) { return ax * b.y.AsDouble() - ay * b.x.AsDouble(); }

struct Random {
    // The seed is fixed and each test makes its own generator, so one test's draws do not shift
    // the other's.
    std::mt19937 gen{20261215};
    double operator()(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
};

// The point (cx, cy) is the centre of an ellipse or hyperbola, and (ax, ay) is the end of its
// axis. The field size is the signed square of the other half axis: positive for an ellipse,
// negative for a hyperbola, and 0 for a parabola.
struct Shape {
    conic_type type;
    double cx, cy, ax, ay, size;
};

Shape RandomShape(Random& r, int i) {
    // The types take turns with i, which relies on the enumerators having the values 0 to 2.
    conic_type const t = conic_type(i % 3);
    double const phi = r(0, 2 * M_PI), a = r(0.5, 3), b = r(0.5, 3);
    double const cx = r(-3, 3), cy = r(-3, 3);
    if (t == parabola_type) return {t, cx, cy, cx + a * 0.5 * std::cos(phi), cy + a * 0.5 * std::sin(phi), 0};
    return {t, cx, cy, cx + a * std::cos(phi), cy + a * std::sin(phi), t == ellipse_type ? b * b : -b * b};
}

TEST(SymConicTangentOracle, TangentsThroughAPointMatchTheIndependentTangents) {
    Random r;
    int placed = 0, refused = 0;
    for (int i = 0; i < 300; ++i) {
        Scene s;
        Shape const k = RandomShape(r, i);
        SymGEllipse* conic = s.conic(k.cx, k.cy, k.ax, k.ay, k.size, k.type);
        double px = k.cx + r(-8, 8), py = k.cy + r(-8, 8);
        double n[2][2];
        int const count = TangentNormalsThrough(conic->ellipse(), px, py, n);
        // Start a little off one of the tangents (or anywhere when there is none).
        int const pick = i % 2;
        double const turn = r(-0.01, 0.01);
        double sx = count ? n[pick][0] : 1, sy = count ? n[pick][1] : 0;
        double const tx = sx * std::cos(turn) - sy * std::sin(turn), ty = sx * std::sin(turn) + sy * std::cos(turn);
        SymGPoint* p = s.point(px, py);
        // The constant makes the start line pass through p exactly, so only its direction is off,
        // by at most 0.01 radians. That small turn is what tells the step which tangent to keep.
        SymGLine* line = s.line(tx, ty, -(tx * px + ty * py));
        SymConstructLTangentEllipseTP step(&s.k, line, s.link(new gellipse_tangency(line, conic)),
                                           s.link(new SymIncidence(p, line)));
        // The same step object runs twice, the second time from the line it placed itself, as in
        // dragging.
        for (int move = 0; move < 2; ++move) {
            if (move == 1) {
                px += r(-1e-3, 1e-3), py += r(-1e-3, 1e-3);
                s.move(p, px, py);
                // Cleared after the move and before the second run, so that the exact line checked
                // below belongs to the new position of p.
                s.model.ClearStoredValues();
            }
            ASSERT_TRUE(s.Run(step));
            double m[2][2];
            int const now = TangentNormalsThrough(conic->ellipse(), px, py, m);
            // The step must place a line exactly when the independent count finds tangents from
            // the present position.
            ASSERT_EQ(line->exists(), now == 2) << i;
            if (!line->exists()) {
                ++refused;
                // A refused line leaves no start from which a second run could be judged.
                break;
            }
            ++placed;
            s_line const got = Unit(line->as_line());
            // It is the tangent nearer the start, it passes through p and it touches.
            double const c0 = std::fabs(Cross(m[0][0], m[0][1], got.normal));
            double const c1 = std::fabs(Cross(m[1][0], m[1][1], got.normal));
            double const to_pick = std::fabs(Cross(m[pick][0], m[pick][1], got.normal));
            // The smaller sine shows that the line is one of the two tangents; the next check
            // shows that it is the one it started near.
            EXPECT_LT(std::min(c0, c1), 1e-9) << i;
            EXPECT_LT(to_pick, 1e-9) << i << " took the other tangent: " << k.cx << ' ' << k.cy << ' ' << k.ax << ' '
                                     << k.ay << " from " << px << ' ' << py << " start " << tx << ' ' << ty;
            EXPECT_LT(LineDistance(got, p->as_point()), 1e-9) << i;
            EXPECT_LT(TangencyDefect(conic->ellipse(), got), 1e-9) << i;
            // The exact line, evaluated afresh, is the numeric one.
            SymLine const exact = line->AsLine();
            s_vector const en = exact.normal.RealVector();
            // The exact normal need not have unit length, so the cross product is divided by its
            // length to become a sine.
            EXPECT_LT(std::fabs(Cross(en.x.AsDouble(), en.y.AsDouble(), got.normal)) / en.length().AsDouble(), 1e-12);
        }
    }
    // Guards against a test that passes by doing nothing. A scene adds up to two to placed, one
    // per run, so the most possible is 600.
    EXPECT_GT(placed, 300);
    EXPECT_GT(refused, 10);
}

TEST(SymConicTangentOracle, TangentsInADirectionAndPointsOnTheConic) {
    Random r;
    for (int i = 0; i < 300; ++i) {
        Scene s;
        Shape const k = RandomShape(r, i);
        SymGEllipse* conic = s.conic(k.cx, k.cy, k.ax, k.ay, k.size, k.type);
        s_ellipse const numeric = conic->ellipse();

        // A direction and a start line on a random side of the centre.
        double const phi = r(0, 2 * M_PI), nx = std::cos(phi), ny = std::sin(phi);
        double const offset = r(-6, 6);
        // With a unit normal, the left side of the line equation at the centre equals offset, so
        // its sign tells on which side the line starts.
        SymGLine* line = s.line(nx, ny, -(nx * k.cx + ny * k.cy) + offset);
        // The direction is the normal turned by a quarter, (-ny, nx), and the angle belongs to
        // that vector: normal (1, 0) gives direction (0, 1) and angle pi / 2.
        auto* direction = s.link(new SymDirection(line, SymScalar(R(std::atan2(nx, -ny))), false));
        direction->set_direction(s_vector(R(-ny), R(nx)));
        SymConstructLTangentEllipseDirection tangent(&s.k, line, s.link(new gellipse_tangency(line, conic)), direction);
        ASSERT_TRUE(s.Run(tangent));
        // The tangents with this normal: c from l adj l = 0.
        Matrix const m = Adjugate(numeric);
        // With l = (nx, ny, c), the condition becomes qa c^2 + qb c + qc = 0, whose roots are the
        // constants of the parallel tangents.
        double const qa = m[2][2], qb = 2 * (m[0][2] * nx + m[1][2] * ny),
                     qc = m[0][0] * nx * nx + 2 * m[0][1] * nx * ny + m[1][1] * ny * ny;
        double const disc = qb * qb - 4 * qa * qc;
        // For a parabola qa vanishes and one root remains, unless qb does too, which happens when
        // the line runs along the axis. An ellipse has tangents in every direction; a hyperbola
        // may have none.
        bool const expected = k.type == parabola_type ? std::fabs(qb) > 1e-9 * std::fabs(qc) : disc >= 0;
        ASSERT_EQ(line->exists(), expected) << i;
        if (line->exists()) {
            s_line const got = Unit(line->as_line());
            // A dot product of 1, not just of size 1, means the normal has kept its sense and was
            // not flipped.
            EXPECT_NEAR((got.normal.x * R(nx) + got.normal.y * R(ny)).AsDouble(), 1, 1e-12) << i;
            EXPECT_LT(TangencyDefect(numeric, got), 1e-9) << i;
            // The two parallel tangents lie on opposite sides of the centre, so the starting side
            // settles the choice. A parabola has only one and needs no such check.
            if (k.type != parabola_type) {
                // On the side of the centre the start line was.
                double const side = (got.normal * numeric.p1 + got.c).AsDouble();
                EXPECT_GT(side * offset, 0) << i << ' ' << side << ' ' << offset;
            }
        }

        // A point dropped near the conic lands on it; dragged by 1e-3 it stays on it.
        int err = 0;
        s_point const near = numeric.evaluate(R(r(-1.2, 1.2)), err);
        double x = near.x.AsDouble() + r(-0.1, 0.1), y = near.y.AsDouble() + r(-0.1, 0.1);
        SymGPoint* on = s.output(x, y);
        SymConstructCTouchesEllipse touch(&s.k, on, s.link(new gellipse_tangency(on, conic)));
        for (int move = 0; move < 2; ++move) {
            // The drag is measured from where the point was dropped, not from where the first run
            // put it, because x and y never take the landed position.
            if (move == 1) s.move(on, x += 1e-3, y -= 1e-3);
            ASSERT_TRUE(s.Run(touch));
            if (!on->exists()) continue; // beyond the axis ends
            EXPECT_LT(OnConicDefect(numeric, on->as_point()), 1e-9) << i;
            // Checks the exact coordinates evaluated to numbers; the line above checks the numeric
            // position the step stored.
            EXPECT_LT(OnConicDefect(numeric, on->AsPoint().RealPoint()), 1e-9) << i;
        }

        // A secant through two points of the conic: the point on both, at the end it started near.
        s_point const e1 = numeric.evaluate(R(r(-1.2, 1.2)), err);
        // The second range for an ellipse does not overlap the first, which keeps the ends apart.
        // The other types draw both from one range, so pairs closer than 0.3 are dropped below;
        // only the secant check is lost then.
        s_point const e2 = numeric.evaluate(R(k.type == ellipse_type ? r(2, 4) : r(-1.2, 1.2)), err);
        if (distance(e1, e2).AsDouble() < 0.3) continue;
        s_line const chord = line_tp_tp(e1, e2, s_line());
        SymGLine* secant = s.line(chord.normal.x.AsDouble(), chord.normal.y.AsDouble(), chord.c.AsDouble());
        // The start is about 0.014 from e1, far less than the 0.3 that separates the ends, so e1
        // is clearly the nearer one.
        SymGPoint* both = s.output(e1.x.AsDouble() + 0.01, e1.y.AsDouble() - 0.01);
        SymConstructCTouchesEllipseOnLine meet(&s.k, both, s.link(new gon_curve(both, conic)),
                                               s.link(new SymIncidence(both, secant)));
        ASSERT_TRUE(s.Run(meet));
        ASSERT_TRUE(both->exists()) << i;
        // The tolerance grows with the distance of e1 from the origin, since rounding errors grow
        // with the coordinates.
        EXPECT_LT(distance(both->as_point(), e1).AsDouble(), 1e-7 * (1 + e1.length().AsDouble())) << i;
        EXPECT_LT(OnConicDefect(numeric, both->as_point()), 1e-9) << i;
        EXPECT_LT(LineDistance(secant->as_line(), both->as_point()), 1e-9) << i;
    }
}

constexpr char const* kChecker = R"PY(
import sys
from sympy import Point, Ellipse, Line, Rational, Matrix
bad = 0
for row in sys.stdin:
    f = row.split()
    h, k, a, b, x0, y0 = (Rational(v) for v in f[:6])
    got = [float(v) for v in f[6:]]
    E = Ellipse(Point(h, k), a, b)
    P = Point(x0, y0)
    # The chord of contact is the polar (x0, y0, 1) M.
    M = Matrix([[b**2, 0, -b**2 * h], [0, a**2, -a**2 * k], [-b**2 * h, -a**2 * k, b**2 * h**2 + a**2 * k**2 - a**2 * b**2]])
    pol = Matrix([[x0, y0, 1]]) * M
    def same(l, m):
        n = max(abs(v) for v in l)
        o = max(abs(float(v)) for v in m)
        l = [v / n for v in l]
        m = [float(v) / o for v in m]
        return all(abs(u - v) < 1e-9 for u, v in zip(l, m)) or all(abs(u + v) < 1e-9 for u, v in zip(l, m))
    tangents = [t.coefficients for t in E.tangent_lines(P)]
    lines = [got[0:3], got[3:6]]
    ok = same(got[6:9], list(pol)) and all(any(same(l, t) for t in tangents) for l in lines)
    ok = ok and not same(lines[0], lines[1])
    if not ok:
        bad += 1
        print('mismatch', row.strip())
print('bad', bad)
)PY";

TEST(SymConicTangentOracle, SympyAgreesOnTheTangentsFromAPointAndTheChordOfContact) {
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";
    struct Row {
        int h, k, a, b, x0, y0;
    };
    // Each point lies outside its ellipse, so two tangents exist. The third row has its longer
    // axis upright, with a = 1 and b = 3.
    Row const rows[] = {{0, 0, 2, 1, 3, 2}, {1, -2, 3, 2, -4, 1}, {-1, 1, 1, 3, 2, 5}, {2, 2, 5, 1, 2, 4}};
    std::ostringstream input;
    for (Row const& row : rows) {
        Scene s;
        SymGEllipse* conic = s.conic(row.h, row.k, row.h + row.a, row.k, row.b * row.b, ellipse_type);
        SymGPoint* p = s.point(row.x0, row.y0);
        double n[2][2];
        ASSERT_EQ(TangentNormalsThrough(conic->ellipse(), row.x0, row.y0, n), 2);
        SymGLine* lines[2];
        for (int j = 0; j < 2; ++j) {
            // Each line starts on its own numeric tangent, so the two steps end on different ones.
            lines[j] = s.line(n[j][0], n[j][1], -(n[j][0] * row.x0 + n[j][1] * row.y0));
            SymConstructLTangentEllipseTP step(&s.k, lines[j], s.link(new gellipse_tangency(lines[j], conic)),
                                               s.link(new SymIncidence(p, lines[j])));
            ASSERT_TRUE(s.Run(step));
        }
        SymLine chord;
        // The chord is asked for after both steps have run, because it joins the points where the
        // two placed tangents meet the conic.
        ASSERT_TRUE(s.model.FindCommonLine(s.model.FindIntersection(conic, lines[1]),
                                           s.model.FindIntersection(conic, lines[0]), chord));
        input << row.h << ' ' << row.k << ' ' << row.a << ' ' << row.b << ' ' << row.x0 << ' ' << row.y0;
        // Seventeen significant digits carry a double through text without loss. The setting stays
        // on the stream for later rows and does not affect the integers.
        input.precision(17);
        for (SymGLine* l : lines) {
            SymLine const exact = l->AsLine();
            input << ' ' << Val(exact.normal.x()) << ' ' << Val(exact.normal.y()) << ' ' << Val(exact.constant);
        }
        input << ' ' << Val(chord.normal.x()) << ' ' << Val(chord.normal.y()) << ' ' << Val(chord.constant) << '\n';
    }
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, input.str(), false, 120);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The checker prints its count last, and a count above zero never begins with the digit 0, so
    // this text appears only when every row agreed.
    EXPECT_NE(result.out.find("bad 0"), std::string::npos) << result.out;
}

} // namespace
