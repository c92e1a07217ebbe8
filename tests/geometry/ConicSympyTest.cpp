// Circles tangent to three givens, solved exactly by sympy from their
// tangency equations, and the equation texts of random conics read back by
// sympy (tests/geometry/conic_oracle.py).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "SympyOracle.h"
#include "base/CEString.h"
#include "geometry/edge.h"

using namespace kerneltest;
using namespace oracletest;

namespace {

// The kernel gets the rounded value while the oracle gets the fraction itself, so both work on the
// same problem and differ only by rounding.
SCReal R(Rat const& r) { return SCReal(r.value()); }
s_point P(Rat const& x, Rat const& y) { return s_point(R(x), R(y)); }

// A circle case: ours for sign +1 and -1 (one circle when there is no sign).
struct CircleCase {
    OracleCase line;
    // The number of circles also selects the comparison: one must equal the single exact solution,
    // two are matched as a pair.
    std::vector<s_circle> ours;
};

// Draws random givens, discards those that are unsuitable and keeps up to ten cases of each kind.
// The arguments sent to the oracle are the same rationals that the kernel received as reals.
std::vector<CircleCase> MakeCircleCases() {
    CaseMaker make(32);
    std::vector<CircleCase> cases;
    int const per_kind = 10;
    // Tells whether the two signs gave different circles. Centre distance and radius difference
    // are added, so concentric circles of radius 1 and 2 count as different. Nearly equal circles
    // could not be assigned to separate exact solutions.
    auto two_branches = [](s_circle const& a, s_circle const& b) {
        return V((a.centre - b.centre).length()) + std::fabs(V(a.radius - b.radius)) > 1e-3;
    };
    // n advances only when a case is accepted, while tries advances on each draw, so the loop ends
    // even if suitable givens are rare.
    for (int n = 0, tries = 0; n < per_kind && tries < 5000; ++tries) {
        Rat p[3][2], d[3];
        int s[3];
        for (int i = 0; i < 3; ++i) {
            p[i][0] = make.Any(6);
            p[i][1] = make.Any(6);
            d[i] = make.Positive(3);
            s[i] = make.Side();
        }
        int st1 = 0, st2 = 0;
        s_circle plus = circle_dp_dp_dp(P(p[0][0], p[0][1]), R(d[0]), s[0], P(p[1][0], p[1][1]), R(d[1]), s[1],
                                        P(p[2][0], p[2][1]), R(d[2]), s[2], 1, 0, st1);
        s_circle minus = circle_dp_dp_dp(P(p[0][0], p[0][1]), R(d[0]), s[0], P(p[1][0], p[1][1]), R(d[1]), s[1],
                                         P(p[2][0], p[2][1]), R(d[2]), s[2], -1, 0, st2);
        // The test later expects exactly two solutions of positive radius. A case is dropped if
        // either sign fails, if the two circles coincide, or if a radius is negative or below
        // 0.05.
        if (st1 != 0 || st2 != 0 || !two_branches(plus, minus) || V(plus.radius) < 0.05 || V(minus.radius) < 0.05)
            continue;
        std::vector<Rat> args;
        // Each given contributes four numbers: centre, distance and side. The side is passed with
        // the opposite sign from the one the kernel call takes, and both must be kept in agreement
        // if either convention changes.
        for (int i = 0; i < 3; ++i) args.insert(args.end(), {p[i][0], p[i][1], d[i], {-s[i], 1}});
        cases.push_back({{"circle_dp_dp_dp", args, ""}, {plus, minus}});
        ++n;
    }
    for (int n = 0, tries = 0; n < per_kind && tries < 5000; ++tries) {
        Rat px = make.Any(6), py = make.Any(6), dd = make.Positive(3), a1, b1, a2, b2;
        Rat c1 = make.Any(6), c2 = make.Any(6), dl1 = make.Any(2), dl2 = make.Any(2);
        make.UnitNormal(a1, b1);
        make.UnitNormal(a2, b2);
        int k = make.Side(), t1 = make.Side(), t2 = make.Side();
        s_line l1(R(a1), R(b1), R(c1)), l2(R(a2), R(b2), R(c2));
        int st1 = 0, st2 = 0;
        // The two calls differ only in the sign argument, so any difference between the circles
        // comes from the choice of branch.
        s_circle plus = circle_dp_dl_dl(P(px, py), R(dd), k, l1, R(dl1), 1, t1, l2, R(dl2), 1, t2, 1, st1);
        s_circle minus = circle_dp_dl_dl(P(px, py), R(dd), k, l1, R(dl1), 1, t1, l2, R(dl2), 1, t2, -1, st2);
        if (st1 != 0 || st2 != 0 || !two_branches(plus, minus) || V(plus.radius) < 0.05 || V(minus.radius) < 0.05)
            continue;
        // The argument order is fixed: four values for the point, then five for each line, namely
        // normal, constant, distance and side. Integers are written as fractions over 1.
        cases.push_back(
            {{"circle_dp_dl_dl", {px, py, dd, {k, 1}, a1, b1, c1, dl1, {t1, 1}, a2, b2, c2, dl2, {t2, 1}}, ""},
             {plus, minus}});
        ++n;
    }
    for (int n = 0, tries = 0; n < per_kind && tries < 5000; ++tries) {
        Rat a[3], b[3], c[3], dl[3];
        int t[3];
        for (int i = 0; i < 3; ++i) {
            make.UnitNormal(a[i], b[i]);
            c[i] = make.Any(6);
            dl[i] = make.Any(2);
            t[i] = make.Side();
        }
        // Normals well apart, so the system is far from singular.
        double det = a[0].value() * (b[1].value() * -t[2] + b[2].value() * t[1]) -
                     b[0].value() * (a[1].value() * -t[2] + a[2].value() * t[1]) +
                     -t[0] * (a[1].value() * b[2].value() - a[2].value() * b[1].value());
        // det belongs to the linear system with rows (a, b, -t) for centre and radius. Normals (1,
        // 0), (0, 1), (-1, 0) with t = 1 give -2 and are kept. Two lines with the same normal and
        // the same t give equal rows, so 0, and are rejected.
        if (std::fabs(det) < 0.2) continue;
        int status = 0;
        s_circle circle =
            circle_dl_dl_dl(s_line(R(a[0]), R(b[0]), R(c[0])), R(dl[0]), 1, t[0], s_line(R(a[1]), R(b[1]), R(c[1])),
                            R(dl[1]), 1, t[1], s_line(R(a[2]), R(b[2]), R(c[2])), R(dl[2]), 1, t[2], status);
        // A fatal ASSERT needs a function returning void, so this function, which returns the
        // cases, uses EXPECT and goes on.
        EXPECT_EQ(status, 0);
        std::vector<Rat> args;
        for (int i = 0; i < 3; ++i) args.insert(args.end(), {a[i], b[i], c[i], dl[i], {t[i], 1}});
        // The system for three lines is linear and has one solution, so there is no sign to choose
        // and one circle is stored.
        cases.push_back({{"circle_dl_dl_dl", args, ""}, {circle}});
        ++n;
    }
    return cases;
}

// exact is a flat list of centre x, centre y and radius, and at is the start of one triple, 0 or
// 3. The caller must have checked the size, because the elements are read without a bounds check.
bool Matches(s_circle const& c, std::vector<double> const& exact, size_t at) {
    return std::fabs(V(c.centre.x) - exact[at]) < 1e-9 && std::fabs(V(c.centre.y) - exact[at + 1]) < 1e-9 &&
           std::fabs(V(c.radius) - exact[at + 2]) < 1e-9;
}

TEST(ConicSympy, TangentCirclesAreTheExactSolutionsOfEachSign) {
    std::vector<CircleCase> cases = MakeCircleCases();
    // Two kinds can supply at most 20 cases together, so 24 guarantees at least four of the third.
    ASSERT_GE(cases.size(), 24u) << "the random cases ran dry";
    std::vector<OracleCase> lines;
    for (CircleCase const& c : cases) lines.push_back(c.line);
    OracleAnswers answers;
    std::string skip;
    if (!RunOracle("conic_oracle.py", lines, answers, skip)) GTEST_SKIP() << skip;
    for (size_t k = 0; k < cases.size(); ++k) {
        CircleCase const& c = cases[k];
        std::string label = c.line.kind + " #" + std::to_string(k);
        std::vector<double> exact;
        for (std::string const& field : answers[k]) exact.push_back(std::stod(field));
        if (c.ours.size() == 1) {
            ASSERT_EQ(exact.size(), 3u) << label;
            EXPECT_TRUE(Matches(c.ours[0], exact, 0)) << label;
            continue;
        }
        // Exactly two circles of positive radius, one for each sign.
        ASSERT_EQ(exact.size(), 6u) << label;
        // The oracle's order of solutions is not tied to the sign, so either pairing is accepted.
        // Both of our circles must still match different exact ones; finding the same solution
        // twice fails.
        bool direct = Matches(c.ours[0], exact, 0) && Matches(c.ours[1], exact, 3);
        bool swapped = Matches(c.ours[0], exact, 3) && Matches(c.ours[1], exact, 0);
        EXPECT_TRUE(direct || swapped) << label << ": ours (" << V(c.ours[0].centre.x) << ", " << V(c.ours[0].centre.y)
                                       << ", " << V(c.ours[0].radius) << ") and (" << V(c.ours[1].centre.x) << ", "
                                       << V(c.ours[1].centre.y) << ", " << V(c.ours[1].radius) << ")";
    }
}

// Eight rounds add five conics each, in a constant order, so k % 5 tells which way of building the
// conic a failing label belongs to.
TEST(ConicSympy, EquationTextVanishesOnTheCurve) {
    CaseMaker make(320);
    std::vector<OracleCase> lines;
    std::vector<std::string> names;
    // Takes the points and the printed text from the same conic. This shows whether evaluation and
    // printing agree after each way of building or changing it.
    auto add = [&](std::string const& name, s_ellipse const& e) {
        int err = 0;
        std::vector<Rat> points;
        for (double t : {0.3, 1.2, 2.5, -0.7}) {
            s_point p = e.evaluate(SCReal(t), err);
            // Exact rationals of the doubles' leading digits are enough at 1e-9.
            for (double v : {V(p.x), V(p.y)}) points.push_back({std::lround(v * 1e12), 1000000000000L});
        }
        lines.push_back({"equation", points, toUTF8(e.equation_as_string(17))});
        names.push_back(name);
    };
    for (int n = 0; n < 8; ++n) {
        s_point c(make.Uniform(-4, 4), make.Uniform(-4, 4));
        // a and b are drawn independently, so the first axis given to an ellipse may also be the
        // shorter one.
        double angle = make.Uniform(0, 6.2), a = make.Uniform(0.5, 4), b = make.Uniform(0.5, 4);
        s_vector u(std::cos(angle), std::sin(angle)), v(-std::sin(angle), std::cos(angle));
        conic_type type = n % 2 ? hyperbola_type : ellipse_type;
        s_ellipse from_points(c, c + SCReal(a) * u, c + SCReal(b) * v, type);
        add("from points", from_points);
        s_ellipse from_coefficients = translate(s_vector(make.Uniform(-2, 2), 1)) * from_points;
        // The factor may be negative. That reverses the sign of each coefficient but leaves the
        // set of points where the equation vanishes as it was.
        from_coefficients.apply_scale_factor_to_coefficients(SCReal(make.Uniform(-3, 3)));
        add("from coefficients", from_coefficients);
        // Rounds 0, 3 and 6 move the conic that came from coefficients, the others the one built
        // from points, so move() is exercised on both.
        s_ellipse moved = n % 3 ? from_points : from_coefficients;
        moved.move(s_point(make.Uniform(-3, 3), make.Uniform(-3, 3)));
        add("moved", moved);
        s_ellipse mapped = from_coefficients;
        // The scale differs in x and y, so the shape itself changes and not just its size. This
        // changes the conic in place, where the translation above produced a new one.
        mapped.apply_transform(rotate(SCReal(make.Uniform(0, 6))) * scalexy(SCReal(1.5), SCReal(0.8)));
        add("transformed in place", mapped);
        // This constructor takes the focus first and the vertex second, so c, the centre of the
        // other conics in the round, is the vertex here.
        s_ellipse parabola(s_point(make.Uniform(-3, 3), make.Uniform(-3, 3)), c);
        parabola.move(s_point(1, -1));
        add("parabola", parabola);
    }
    OracleAnswers answers;
    std::string skip;
    if (!RunOracle("conic_oracle.py", lines, answers, skip)) GTEST_SKIP() << skip;
    for (size_t k = 0; k < lines.size(); ++k) {
        std::string label = names[k] + " #" + std::to_string(k) + " " + lines[k].text;
        ASSERT_EQ(answers[k].size(), 4u) << label;
        // Four sample points were sent with each text, and the printed equation must vanish at
        // each of them.
        for (std::string const& value : answers[k]) EXPECT_LT(std::fabs(std::stod(value)), 1e-9) << label;
    }
}

} // namespace
