// Time derivatives: the givens move with a velocity and an acceleration, and
// the first and second derivatives that the results carry must match central
// differences of the results computed at nearby times.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "geometry/edge.h"

using namespace kerneltest;

namespace {

// Makes a moving given x0 + v*t + a*t^2/2: at t = 0 with its derivatives, or
// as a plain value at time t.
class Mover {
public:
    // The time matters only when carry is false; a carrying Mover describes the motion at t = 0.
    explicit Mover(double t, bool carry) : m_t(t), m_carry(carry) {}
    // The factor 0.5 makes the second derivative a itself, so both branches describe one motion.
    // For (5, 0.5, -0.3) at t = 0.001 the plain value is 5 + 0.0005 - 0.00000015 = 5.00049985.
    SCReal operator()(double x0, double v, double a) const {
        if (m_carry) return SCReal(SCPrimitiveReal(x0), SCPrimitiveReal(v), SCPrimitiveReal(a));
        return SCReal(x0 + v * m_t + 0.5 * a * m_t * m_t);
    }
    // Arguments go in pairs: position, velocity, acceleration. P(8, 0, -0.1, 0.2, 0.3, 0) has x =
    // 8 with velocity -0.1 and acceleration 0.3, and y = 0 with velocity 0.2 and none.
    s_point P(double x, double y, double vx, double vy, double ax, double ay) const {
        return s_point((*this)(x, vx, ax), (*this)(y, vy, ay));
    }

private:
    double m_t;
    bool m_carry;
};

using Scenario = std::function<std::vector<SCReal>(Mover const&)>;

// Results are flattened into scalars, and failure messages give the index into that flat list, so
// the order of the Add calls tells which quantity failed.
void Add(std::vector<SCReal>& out, s_vector const& v) {
    out.push_back(v.x);
    out.push_back(v.y);
}

// Takes three entries: the two parts of the normal, then c.
void Add(std::vector<SCReal>& out, s_line const& l) {
    Add(out, l.normal);
    out.push_back(l.c);
}

struct DerivativeCase {
    std::string name;
    // Must push the same number of outputs in the same order for every Mover, since outputs are
    // compared by index across four runs.
    Scenario run;
};

void ExpectDerivativesMatchDifferences(DerivativeCase const& c) {
    // The step balances two errors. Truncation shrinks with h * h, but rounding in the second
    // difference grows as 1 / (h * h): near 1e-10 here for values around 1, but 1e-6, the whole
    // tolerance, at h = 1e-5.
    double const h = 1e-3;
    std::vector<SCReal> carried = c.run(Mover(0, true));
    std::vector<SCReal> before = c.run(Mover(-h, false)), now = c.run(Mover(0, false)), after = c.run(Mover(h, false));
    // A fatal assertion, because the loop below indexes the other runs by the size of carried.
    ASSERT_EQ(carried.size(), now.size()) << c.name;
    for (size_t k = 0; k < carried.size(); ++k) {
        double f0 = V(now[k]), fm = V(before[k]), fp = V(after[k]);
        // Both formulas are exact, up to rounding, for a quadratic: x0 + v*t + a*t*t/2 gives back
        // v and a. Results that depend on the givens in other ways leave an error of order h * h.
        double first = (fp - fm) / (2 * h);
        double second = (fp - 2 * f0 + fm) / (h * h);
        // The floor of 1 keeps the tolerance absolute for small derivatives; larger ones loosen it
        // in proportion, so a second derivative of 50 allows 5e-5 for both comparisons.
        double scale = std::max({1.0, std::fabs(first), std::fabs(second)});
        // The value involves no differencing, so it is held to 1e-12: carrying derivatives must
        // not alter the result itself.
        EXPECT_NEAR(V(carried[k]), f0, 1e-12 * std::max(1.0, std::fabs(f0))) << c.name << " output " << k;
        EXPECT_NEAR(carried[k].FirstDerivative().Value(), first, 1e-6 * scale) << c.name << " output " << k;
        EXPECT_NEAR(carried[k].SecondDerivative().Value(), second, 1e-6 * scale) << c.name << " output " << k;
    }
}

// The givens are kept away from degenerate positions. If a solution vanished or changed branch
// between -h and h, the differences would no longer approximate a derivative.
TEST(KernelDerivatives, SolversMatchCentralDifferences) {
    std::vector<DerivativeCase> const cases = {
        {"point_dp_dp +1",
         [](Mover const& m) {
             int status = 0;
             std::vector<SCReal> out;
             // Circles of radius 5 about (0, 0) and (8, 0) cross at (4, 3) and (4, -3), far from
             // touching, so the small steps in time keep both crossings.
             Add(out, point_dp_dp(m.P(0, 0, 0.3, -0.2, 0.1, 0.4), m(5, 0.5, -0.3), m.P(8, 0, -0.1, 0.2, 0.3, 0),
                                  m(5, -0.2, 0.6), 1, status, s_point()));
             return out;
         }},
        {"point_dp_dp -1",
         [](Mover const& m) {
             int status = 0;
             std::vector<SCReal> out;
             Add(out, point_dp_dp(m.P(1, 2, -0.3, 0.2, 0, 0.4), m(3, 0.1, 0.2), m.P(3, 5, 0.2, 0.1, -0.5, 0),
                                  m(2.5, 0.3, 0), -1, status, s_point()));
             return out;
         }},
        {"point_dp_tl",
         [](Mover const& m) {
             int status = 0;
             s_line l(m(0.6, 0.1, 0), m(0.8, -0.05, 0.02), m(-1, 0.2, 0.3));
             // The normal (0.6, 0.8) has unit length only at t = 0, as its parts move at different
             // rates; normalising in each run restores the length and carries its change into the
             // derivatives.
             l.normalise();
             std::vector<SCReal> out;
             Add(out, point_dp_tl(m.P(2, 3, 0.1, 0.4, -0.2, 0), m(4, 0.2, 0.1), l, 1, status));
             return out;
         }},
        {"point_dp_dl",
         [](Mover const& m) {
             int status = 0;
             std::vector<SCReal> out;
             // The normal (0, 1) is constant and already unit, so only the offset moves and no
             // normalising is needed.
             Add(out, point_dp_dl(m.P(0, 0, 0.1, 0, 0, 0.2), m(3, 0.3, 0),
                                  s_line(SCReal(0), SCReal(1), m(0.5, 0.1, 0.1)), m(1, 0.2, -0.1), -1, status));
             return out;
         }},
        {"point_tl_tl",
         [](Mover const& m) {
             int status = 0;
             std::vector<SCReal> out;
             // These lines are not normalised, as scaling a line does not move a crossing. At t =
             // 0 they meet at (4/3, 5/6).
             Add(out, point_tl_tl(s_line(m(1, 0.1, 0), m(2, 0, 0.3), m(-3, 0.5, 0)),
                                  s_line(m(-1, 0.2, 0.1), m(1, 0, 0), m(0.5, 0, 0.2)), status, s_point()));
             return out;
         }},
        {"line_dp_dp",
         [](Mover const& m) {
             int status = 0;
             std::vector<SCReal> out;
             Add(out, line_dp_dp(m.P(0, 0, 0.2, 0.1, 0, -0.3), m(1, 0.1, 0.2), m.P(4, 1, -0.1, 0.3, 0.2, 0),
                                 m(-0.5, 0.3, 0), 1, status, s_line()));
             return out;
         }},
        {"line_tp_tp and perpendicular_bisector",
         [](Mover const& m) {
             std::vector<SCReal> out;
             s_point p = m.P(1, 2, 0.3, -0.1, 0.2, 0.2), q = m.P(-2, 4, 0.1, 0.5, 0, -0.4);
             // Outputs 0 to 2 belong to line_tp_tp and 3 to 5 to the bisector.
             Add(out, line_tp_tp(p, q, s_line()));
             Add(out, perpendicular_bisector(p, q, s_line()));
             return out;
         }},
        {"angle_bisector",
         [](Mover const& m) {
             s_line a(m(1, 0.1, 0.2), m(0.5, -0.3, 0), m(-2, 0, 0.4)), b(m(-0.2, 0.2, 0), m(1, 0.1, 0.1), m(1, 0.3, 0));
             a.normalise();
             b.normalise();
             std::vector<SCReal> out;
             Add(out, angle_bisector(a, 1, b, -1));
             return out;
         }},
        {"reflect_point_in_line and line_al_dp",
         [](Mover const& m) {
             // Only c moves here, so the normal stays (0.6, 0.8) at each time and keeps its unit
             // length.
             s_line l(m(0.6, 0, 0), m(0.8, 0, 0), m(-1, 0.4, 0.1));
             std::vector<SCReal> out;
             Add(out, reflect_point_in_line(m.P(3, 1, 0.2, 0.1, 0, 0.3), l));
             Add(out, line_al_dp(l, m(0.7, 0.3, -0.2), m.P(1, 1, 0.1, 0, 0.2, 0), m(0.5, 0.1, 0)));
             return out;
         }},
    };
    // A fatal assertion in the helper leaves only the helper, so the remaining cases still run.
    for (auto const& c : cases) ExpectDerivativesMatchDifferences(c);
}

TEST(KernelDerivatives, MeasurementsAndTransformsMatchCentralDifferences) {
    std::vector<DerivativeCase> const cases = {
        {"distances and angles",
         [](Mover const& m) {
             // The points are well apart, as lengths and angles have no derivative at zero length.
             // The direction p - q is (-3, 3), far from the axis where an angle could jump by a
             // full turn.
             s_point p = m.P(1, 2, 0.2, -0.1, 0.3, 0), q = m.P(4, -1, -0.3, 0.2, 0, 0.1),
                     r = m.P(-2, 0, 0.1, 0.4, 0.2, -0.2);
             s_circle c1(q, m(2, 0.3, 0.1)), c2(r, m(1, 0.1, -0.2));
             // Outputs 0 and 7 are the same length, sqrt(18) at t = 0, reached by two routes.
             return std::vector<SCReal>{distance(p, q), distance(p, c1),     distance(r, p, q), distance(c1, c2),
                                        angle(p - q),   angle(p - r, q - r), angle(p, q, r),    (p - q).length()};
         }},
        {"segment and circle",
         [](Mover const& m) {
             s_point first, second;
             // Both ends lie outside the circle of radius 2 and the segment passes close to its
             // centre, so there are two crossings; they must come in the same order in each run.
             intersects(m.P(-3, 0.5, 0.1, 0.2, 0, 0.3), m.P(3, -0.2, -0.2, 0.1, 0.1, 0),
                        s_circle(m.P(0, 0, 0.1, 0, 0, 0.1), m(2, 0.2, 0)), first, second);
             std::vector<SCReal> out;
             Add(out, first);
             Add(out, second);
             return out;
         }},
        {"normalised line",
         [](Mover const& m) {
             // At t = 0 the length of (3, 4) is 5, giving (0.6, 0.8, -2). The length moves too, so
             // the derivatives of the division are tested.
             s_line l(m(3, 0.2, 0.1), m(4, -0.3, 0.2), m(-10, 1, 0));
             l.normalise();
             std::vector<SCReal> out;
             Add(out, l);
             return out;
         }},
        {"similarity and affine",
         [](Mover const& m) {
             int flag = 0;
             s_point p1 = m.P(0, 0, 0.1, 0.2, 0, 0), p2 = m.P(1, 0.5, 0.3, 0, 0.2, 0.1), q1 = m.P(2, 1, 0, 0.1, 0.1, 0),
                     q2 = m.P(1, 3, -0.2, 0.3, 0, 0.2);
             transform s = similarity(p1, p2, q1, q2, flag);
             transform a = affine(p1, p2, q1, q2, flag);
             transform r = rotate(m(0.7, 0.5, -0.3), m.P(1, 1, 0.2, 0, 0, 0.1));
             std::vector<SCReal> out;
             s_point x = m.P(0.5, -2, 0.1, 0.1, 0.2, 0);
             // The point moves along with the transforms, so the second derivatives include the
             // cross term of both velocities, which a fixed point would hide.
             Add(out, s * x);
             Add(out, a * x);
             Add(out, r * x);
             Add(out, s.inverse() * x);
             Add(out, s * s_line(SCReal(0), SCReal(1), m(-1, 0.2, 0)));
             // The centre is left out because s * x is already compared. The pairs are sqrt(1.25)
             // and sqrt(5) long, so the similarity doubles the radius to 2 at t = 0.
             out.push_back((s * s_circle(x, m(1, 0.3, 0))).radius);
             return out;
         }},
        {"alignpointpairs and reflect",
         [](Mover const& m) {
             s_point p1 = m.P(0, 0, 0.1, 0.2, 0, 0), p2 = m.P(2, 0.5, 0.3, 0, 0.2, 0.1), q1 = m.P(2, 1, 0, 0.1, 0.1, 0),
                     q2 = m.P(1, 3, -0.2, 0.3, 0, 0.2);
             s_line l(m(1, 0.2, 0), m(2, 0, 0.1), m(-1, 0.3, 0));
             // The mirror formula x - 2 (n.x + c) n holds for a unit n, and (1, 2) has length
             // sqrt(5).
             l.normalise();
             std::vector<SCReal> out;
             s_point x = m.P(0.5, -2, 0.1, 0.1, 0.2, 0);
             Add(out, alignpointpairs(p1, p2, q1, q2) * x);
             Add(out, reflect(l) * x);
             return out;
         }},
    };
    for (auto const& c : cases) ExpectDerivativesMatchDifferences(c);
}

} // namespace
