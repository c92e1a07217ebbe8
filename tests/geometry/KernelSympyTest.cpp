// Random rational constructions solved exactly by sympy from their defining
// equations (tests/geometry/kernel_oracle.py); our closed-form solvers and
// transform builders must agree at 1e-9.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "SympyOracle.h"
#include "geometry/edge.h"

using namespace kerneltest;
using namespace oracletest;

namespace {

// One case: its line for the oracle and our own numbers.
struct Case {
    // Sent to the oracle with the arguments to say which construction to solve.
    std::string kind;
    // Kept as exact rationals so that the oracle solves the very problem that was drawn. The order
    // is fixed per kind, and signs such as a side travel as side/1.
    std::vector<Rat> args;
    // Must hold as many numbers as the oracle answers, in the same order, because they are
    // compared by index.
    std::vector<double> ours;
};

std::vector<double> Numbers(s_vector const& v) { return {V(v.x), V(v.y)}; }
std::vector<double> Numbers(s_line const& l) { return {V(l.normal.x), V(l.normal.y), V(l.c)}; }

// Draws random inputs and discards ill-conditioned ones. The loops raise n only for an accepted
// draw, so continue means draw again, and each loop ends after exactly 30 accepted draws. In total
// this gives 330 to 360 cases, since one kind is conditional.
std::vector<Case> MakeCases() {
    CaseMaker make(29);
    std::vector<Case> cases;
    // The rationals become doubles only on the way into our solvers, so the rounding of the inputs
    // is part of what the tolerance has to absorb.
    auto d = [](Rat const& r) { return SCReal(r.value()); };
    auto pt = [](Rat const& px, Rat const& py) { return s_point(px.value(), py.value()); };
    int const per_kind = 30;

    for (int n = 0; n < per_kind;) {
        Rat p1x = make.Any(), p1y = make.Any(), p2x = make.Any(), p2y = make.Any();
        Rat d1 = make.Positive(), d2 = make.Positive();
        double dist = std::hypot(p2x.value() - p1x.value(), p2y.value() - p1y.value());
        // Two well separated crossings.
        if (dist < 0.5 || dist > d1.value() + d2.value() - 0.1 || dist < std::fabs(d1.value() - d2.value()) + 0.1)
            continue;
        // Both sides are asked for, so a solver that swaps its two crossings is caught.
        for (int side : {1, -1}) {
            int status = 0;
            s_point p = point_dp_dp(pt(p1x, p1y), d(d1), pt(p2x, p2y), d(d2), side, status, s_point());
            cases.push_back({"point_dp_dp", {p1x, p1y, d1, p2x, p2y, d2, {side, 1}}, Numbers(p)});
            EXPECT_EQ(status, 0);
        }
        ++n;
    }
    for (int n = 0; n < per_kind;) {
        Rat px = make.Any(), py = make.Any(), la, lb, lc = make.Any(), dl = make.Any(4), dd = make.Positive();
        make.UnitNormal(la, lb);
        // The distance from the centre to the wanted line, as the normal has unit length. The
        // crossings lie sqrt(dd * dd - e * e) to either side, which loses accuracy near tangency;
        // hence the margin of 0.1.
        double e = std::fabs(la.value() * px.value() + lb.value() * py.value() + lc.value() - dl.value());
        if (dd.value() < e + 0.1) continue;
        int side = make.Side(), status = 0;
        s_point p = point_dp_dl(pt(px, py), d(dd), s_line(d(la), d(lb), d(lc)), d(dl), side, status);
        EXPECT_EQ(status, 0);
        cases.push_back({"point_dp_dl", {px, py, dd, la, lb, lc, dl, {side, 1}}, Numbers(p)});
        ++n;
    }
    for (int n = 0; n < per_kind;) {
        Rat p1x = make.Any(), p1y = make.Any(), p2x = make.Any(), p2y = make.Any(), d1 = make.Any(4), d2 = make.Any(4);
        double dist = std::hypot(p2x.value() - p1x.value(), p2y.value() - p1y.value());
        // A unit normal cannot turn an offset of length dist into a difference of distances larger
        // than dist. For distances 3 and -1 the points must be at least 4.1 apart here.
        if (dist < std::fabs(d1.value() - d2.value()) + 0.1) continue;
        // With both distances zero this is the line through the two points, which the next loop
        // covers.
        if (std::fabs(d1.value()) < 1e-9 && std::fabs(d2.value()) < 1e-9) continue;
        int side = make.Side(), status = 0;
        s_line l = line_dp_dp(pt(p1x, p1y), d(d1), pt(p2x, p2y), d(d2), side, status, s_line());
        EXPECT_EQ(status, 0);
        cases.push_back({"line_dp_dp", {p1x, p1y, d1, p2x, p2y, d2, {side, 1}}, Numbers(l)});
        ++n;
    }
    for (int n = 0; n < per_kind;) {
        Rat p1x = make.Any(), p1y = make.Any(), p2x = make.Any(), p2y = make.Any();
        // Close points give a poorly defined direction, and coincident ones would bring the
        // fallback line into play.
        if (std::hypot(p2x.value() - p1x.value(), p2y.value() - p1y.value()) < 0.1) continue;
        s_line l = line_tp_tp(pt(p1x, p1y), pt(p2x, p2y), s_line());
        cases.push_back({"line_tp_tp", {p1x, p1y, p2x, p2y}, Numbers(l)});
        ++n;
    }
    for (int n = 0; n < per_kind;) {
        Rat a1, b1, a2, b2, c1 = make.Any(), c2 = make.Any();
        make.UnitNormal(a1, b1);
        make.UnitNormal(a2, b2);
        int s1 = make.Side(), s2 = make.Side();
        // The flipped normals must neither cancel nor coincide.
        double f1 = s1, f2 = s2;
        // With unit normals, a zero sum or a zero difference means that the lines are parallel and
        // have no crossing for a bisector to pass through.
        double sum = std::hypot(f1 * a1.value() + f2 * a2.value(), f1 * b1.value() + f2 * b2.value());
        double difference = std::hypot(f1 * a1.value() - f2 * a2.value(), f1 * b1.value() - f2 * b2.value());
        if (sum < 0.1 || difference < 0.1) continue;
        s_line l = angle_bisector(s_line(d(a1), d(b1), d(c1)), s1, s_line(d(a2), d(b2), d(c2)), s2);
        cases.push_back({"angle_bisector", {a1, b1, c1, {s1, 1}, a2, b2, c2, {s2, 1}}, Numbers(l)});
        ++n;
    }
    for (int n = 0; n < per_kind;) {
        Rat p1x = make.Any(), p1y = make.Any(), p2x = make.Any(), p2y = make.Any();
        Rat q1x = make.Any(), q1y = make.Any(), q2x = make.Any(), q2y = make.Any(), tx = make.Any(), ty = make.Any();
        s_point p1 = pt(p1x, p1y), p2 = pt(p2x, p2y), q1 = pt(q1x, q1y), q2 = pt(q2x, q2y), t = pt(tx, ty);
        double const dx1 = p2x.value() - p1x.value(), dy1 = p2y.value() - p1y.value();
        double const dx2 = q2x.value() - q1x.value(), dy2 = q2y.value() - q1y.value();
        // Rules out coincident points and also pairs that share an x or a y, in both the source
        // and the target pair.
        if (std::fabs(dx1) < 0.1 || std::fabs(dy1) < 0.1 || std::fabs(dx2) < 0.1 || std::fabs(dy2) < 0.1) continue;
        std::vector<Rat> args = {p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y, tx, ty};
        int flag = 0;
        // The builders are checked by what they do to the point t, so no assumption is made about
        // how a transform stores its coefficients.
        cases.push_back({"similarity", args, Numbers(similarity(p1, p2, q1, q2, flag) * t)});
        cases.push_back({"alignpointpairs", args, Numbers(alignpointpairs(p1, p2, q1, q2) * t)});
        cases.push_back({"affine", args, Numbers(affine(p1, p2, q1, q2, flag) * t)});
        EXPECT_EQ(flag, 0);
        Rat la, lb, lc = make.Any();
        make.UnitNormal(la, lb);
        cases.push_back({"reflect", {la, lb, lc, tx, ty}, Numbers(reflect(s_line(d(la), d(lb), d(lc))) * t)});
        Rat angle = make.Any(3);
        cases.push_back({"rotate_about", {angle, q1x, q1y, tx, ty}, Numbers(rotate(d(angle), q1) * t)});
        // The determinant of the matrix with columns p1 and q1, which must not vanish for an
        // inverse to exist: p1 = (1, 2) and q1 = (2, 4) give 4 - 4 = 0. A small value only leaves
        // this case out; the draw still counts.
        double det = p1x.value() * q1y.value() - p1y.value() * q1x.value();
        if (std::fabs(det) > 0.1) {
            transform m =
                createtransform(s_vector(d(p1x), d(p1y)), s_vector(d(q1x), d(q1y)), s_vector(d(p2x), d(p2y)), flag);
            EXPECT_EQ(flag, 0);
            cases.push_back(
                {"createtransform_inverse", {p1x, p1y, q1x, q1y, p2x, p2y, tx, ty}, Numbers(m.inverse() * t)});
        }
        ++n;
    }
    return cases;
}

TEST(KernelSympy, SolversAndBuildersMatchExactSolutions) {
    std::vector<Case> cases = MakeCases();
    std::vector<OracleCase> lines;
    // Keeps the order of cases, since the answers are matched to them by index alone.
    for (Case const& c : cases) lines.push_back({c.kind, c.args, ""});
    OracleAnswers answers;
    std::string skip;
    // Without an oracle run the test is skipped, not failed. The status checks in MakeCases have
    // already been made by then.
    if (!RunOracle("kernel_oracle.py", lines, answers, skip)) GTEST_SKIP() << skip;
    for (size_t k = 0; k < cases.size(); ++k) {
        Case const& c = cases[k];
        std::vector<std::string> const& exact = answers[k];
        std::string label = c.kind + " #" + std::to_string(k);
        // Guards the indexing of ours below. On a mismatch the first answer string is printed, as
        // it may explain why no solution came back.
        ASSERT_EQ(exact.size(), c.ours.size()) << label << ": " << (exact.empty() ? "no answer" : exact[0]);
        for (size_t i = 0; i < exact.size(); ++i)
            EXPECT_NEAR(c.ours[i], std::stod(exact[i]), 1e-9) << label << " component " << i;
    }
}

} // namespace
