/*
 * Draws random figures with rational coordinates, solves them with the geometry classes and
 * compares the results with those of an external script. Each test collects its cases first,
 * keeping the exact inputs beside the computed doubles, and then hands the whole batch to compare,
 * which runs the script once. Figures close to degenerate are drawn again, because rounding could
 * decide their outcome. Answers are matched to cases by position, so the order of cases and of the
 * components within each must agree with the script.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GraphTestSupport.h"
#include "SympyOracle.h"
#include "geometry/conobjThreeDistance.h"
#include "geometry/edge.h"
#include "geometry/gbisector.h"

using namespace graph_test;
using namespace oracletest;

namespace {

// Up to orientation: a > 0, or a = 0 and b > 0.
std::vector<double> canonical(s_line l) {
    // Normalises the by-value copy. A line and its negation are the same line, so (-0.6, 0.8, 2)
    // becomes (0.6, -0.8, -2); an a within 1e-12 of zero leaves the sign to b.
    l.normalise();
    double a = l.normal.x.AsDouble(), b = l.normal.y.AsDouble(), c = l.c.AsDouble();
    if (a < -1e-12 || (std::fabs(a) <= 1e-12 && b < 0)) return {-a, -b, -c};
    return {a, b, c};
}

struct Case {
    std::string kind;
    std::vector<Rat> args;
    std::vector<double> ours;
};

void compare(std::vector<Case> const& cases) {
    std::vector<OracleCase> lines;
    for (Case const& c : cases) lines.push_back({c.kind, c.args, ""});
    OracleAnswers answers;
    std::string skip;
    // GTEST_SKIP returns from this helper only, so compare has to stay the last call in a test.
    if (!RunOracle("relation_oracle.py", lines, answers, skip)) GTEST_SKIP() << skip;
    for (size_t k = 0; k < cases.size(); ++k) {
        std::vector<std::string> const& exact = answers[k];
        std::string label = cases[k].kind + " #" + std::to_string(k);
        // Must stop on a length mismatch, since the loop below indexes both vectors by the same i.
        ASSERT_EQ(exact.size(), cases[k].ours.size()) << label << ": " << (exact.empty() ? "no answer" : exact[0]);
        for (size_t i = 0; i < exact.size(); ++i)
            EXPECT_NEAR(cases[k].ours[i], std::stod(exact[i]), 1e-9) << label << " component " << i;
    }
}

TEST(RelationSympy, AngleBisectorsOfRandomSegments) {
    CaseMaker make(37);
    std::vector<Case> cases;
    Holder h;
    while (cases.size() < 40) {
        std::vector<Rat> r;
        for (int i = 0; i < 8; ++i) r.push_back(make.Any(6));
        int factor = make.Side();
        gsegment* s1 = h.keep(new gsegment(h.point(r[0].value(), r[1].value()), h.point(r[2].value(), r[3].value())));
        gsegment* s2 = h.keep(new gsegment(h.point(r[4].value(), r[5].value()), h.point(r[6].value(), r[7].value())));
        // The cross product over the lengths is the sine of the angle, so sides within about 3
        // degrees of parallel are drawn again.
        s_vector u = s1->vector_along_line(), v = s2->vector_along_line();
        // Nearly parallel or nearly coincident sides leave the choice to rounding.
        if (std::fabs((u ^ v).AsDouble()) < 0.05 * std::sqrt((u * u).AsDouble() * (v * v).AsDouble())) continue;
        s_point m = (s1->seed_point() + s2->seed_point()) * SCReal(0.5);
        if (std::fabs(distance(m, s1->as_line()).AsDouble()) < 1e-6 ||
            std::fabs(distance(m, s2->as_line()).AsDouble()) < 1e-6)
            continue;
        constraint_engine engine;
        gangle_bisector* b = h.keep(new gangle_bisector(s1, s2, factor));
        engine.add(b, false);
        std::vector<double> ours = canonical(b->bisector()->as_line());
        // The two signs follow a, b and c, making five components to compare.
        ours.push_back(b->first_sign());
        ours.push_back(b->second_sign());
        r.push_back({factor, 1});
        cases.push_back({"segment_bisector", r, ours});
    }
    compare(cases);
}

TEST(RelationSympy, CirclesMeetingThreeDistanceConstraints) {
    CaseMaker make(117);
    std::vector<Case> cases;
    Holder h;
    while (cases.size() < 30) {
        std::vector<Rat> r;
        for (int i = 0; i < 6; ++i) r.push_back(make.Any(8));
        s_point a = pt(r[0].value(), r[1].value()), b = pt(r[2].value(), r[3].value()),
                c = pt(r[4].value(), r[5].value());
        // Twice the signed area; a small value means nearly collinear points.
        double area2 = ((b - a) ^ (c - a)).AsDouble();
        if (std::fabs(area2) < 1) continue;
        // The centroid lies inside the triangle, on the same side of each line as the incircle's
        // centre.
        s_point centroid = (a + b + c) * SCReal(1.0 / 3);
        // The size grows only when a case is kept, so points and lines alternate strictly, 15 of
        // each.
        bool lines = cases.size() % 2 == 1;
        gcircle* k = h.keep(new gcircle(h.point(centroid.x.AsDouble(), centroid.y.AsDouble()),
                                        h.point(centroid.x.AsDouble() + 0.01, centroid.y.AsDouble())));
        std::vector<edge*> edges;
        if (lines) {
            for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
                gline* l = h.keep(new gline(line_tp_tp(p, q, s_line())));
                edges.push_back(h.keep(new gtangency(l, k)));
            }
        } else {
            for (s_point p : {a, b, c})
                edges.push_back(h.keep(new gincidence(h.point(p.x.AsDouble(), p.y.AsDouble()), k)));
        }
        construct_c_d_d_d step(k, edges[0], edges[1], edges[2]);
        s_circle found;
        ASSERT_EQ(step.find_constructed_circle(found), 0) << cases.size();
        cases.push_back({lines ? "three_lines" : "three_points",
                         r,
                         {found.centre.x.AsDouble(), found.centre.y.AsDouble(), found.radius.AsDouble()}});
    }
    compare(cases);
}

} // namespace
