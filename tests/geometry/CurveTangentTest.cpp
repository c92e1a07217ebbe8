// Intersection records and the tangent-line relation vertex of a curve.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CurveTestSupport.h"
#include "GraphTestSupport.h"
#include "geometry/edgeCurve.h"
#include "geometry/gcurve.h"
#include "geometry/gcurve_tangent.h"

using namespace graph_test;
using namespace curvetest;

namespace {

// Line a is x = 1 and b is y = 1, so p at (1, 1) lies on both, while c, x + y = 0, misses it. The
// record answers for the pair in either order and gives null for a pair it does not hold,
// including one object given twice.
TEST(IntersectionRecord, AnswersItsPointForItsTwoObjectsAndFollowsReplacements) {
    Holder h;
    gpoint* p = h.point(1, 1);
    gline* a = h.line(1, 0, -1);
    gline* b = h.line(0, 1, -1);
    gline* c = h.line(1, 1, 0);
    auto* record = h.keep(new gintersection(a, b, p));
    EXPECT_EQ(record->type(), kTypeIntersection);
    EXPECT_EQ(record->ce_type(), kCeIntersection);
    EXPECT_EQ(record->intersects(a, b), p);
    EXPECT_EQ(record->intersects(b, a), p);
    EXPECT_EQ(record->intersects(a, c), nullptr);
    EXPECT_EQ(record->intersects(a, a), nullptr);
    construction* step = nullptr;
    // A record offers no construction even when asked to make one, and leaves the caller's pointer
    // null.
    EXPECT_FALSE(record->match_construction(step, true));
    EXPECT_EQ(step, nullptr);

    // a2 has the same equation as a, so the lookups after the swap show that the record compares
    // objects, not geometry.
    gline* a2 = h.line(1, 0, -1);
    EXPECT_TRUE(record->replace_object(a, a2));
    EXPECT_EQ(record->intersects(a2, b), p);
    EXPECT_EQ(record->intersects(a, b), nullptr);
    gpoint* d = h.point(5, 5);
    // c is not one of the two recorded objects, so the call is refused and the pair and point stay
    // as they were.
    EXPECT_FALSE(record->replace_object(c, d));
    EXPECT_EQ(record->first_object(), a2);
    EXPECT_EQ(record->point(), p);

    // The record goes only once its point is marked, and true means newly marked by this call: a
    // repeated call answers false.
    EXPECT_FALSE(record->perhaps_mark_for_deletion());
    p->set_state_bit(gobject::kBitMarkedForDeletion, true);
    EXPECT_TRUE(record->perhaps_mark_for_deletion());
    EXPECT_FALSE(record->perhaps_mark_for_deletion());
}

// The ellipse has centre (1, 1) and semi-axes 2 and 1. The point (4, 3) lies outside it, since
// (3/2)^2 + (2/1)^2 = 6.25 exceeds 1, so the point and its projection are well apart.
TEST(CurveTangent, TouchesAConicAtTheProjectionOfItsPoint) {
    Holder h;
    constraint_engine engine;
    auto* conic = h.keep(new gellipse);
    conic->ellipse() = s_ellipse(pt(1, 1), pt(3, 1), pt(1, 2), ellipse_type);
    gpoint* p = h.point(4, 3);
    gline* line = h.keep(new gline);
    for (gobject* g : {static_cast<gobject*>(conic), static_cast<gobject*>(p), static_cast<gobject*>(line)})
        engine.add(g, false);
    auto* relation = h.keep(new gcurve_tangent(conic, p, line));
    ASSERT_TRUE(engine.add(relation, false));
    relation->reset_for_constraint_solution();
    EXPECT_EQ(relation->graph_degree(), 6);
    EXPECT_EQ(relation->ce_basic_type(), kCeRelation);

    // The relation starts at degree 6 and offers its step at exactly 4; higher and lower degrees
    // are both refused.
    for (int degree : {6, 5, 4, 3, 2}) {
        relation->set_graph_degree_value(degree);
        construction* step = nullptr;
        EXPECT_EQ(relation->match_construction(step, false), degree == 4) << degree;
    }
    relation->set_graph_degree_value(4);
    construction* made = nullptr;
    ASSERT_TRUE(relation->match_construction(made, true));
    // With true the match hands over a new step that the caller must delete.
    std::unique_ptr<construction> step(made);
    ASSERT_NE(dynamic_cast<construct_curve_tangent*>(made), nullptr);
    EXPECT_EQ(step->output().get(), line);
    // Clearing the bits first means that the existence seen below can only come from running the
    // step.
    line->set_exists_bits(false);
    step->prepare_construction();
    step->perhaps_do_construction();
    EXPECT_TRUE(line->value_exists());
    EXPECT_TRUE(step->output_exists());
    step->set_output_dof();
    // The step fixes the line completely, leaving it no freedom.
    EXPECT_EQ(line->dof_weight(), 0);

    // Through the projection, along the curve there.
    s_point q = conic->project_point_on_curve(pt(4, 3));
    s_line touching = line->as_line();
    EXPECT_NEAR(V(distance(q, touching)), 0, 1e-12);
    // The line touches at the foot of the projection, so it must miss the point itself; a tangent
    // drawn from the point to the curve would fail here.
    EXPECT_GT(std::fabs(V(distance(pt(4, 3), touching))), 1e-3);
    SCReal A, B, C, D, E, F;
    conic->ellipse().get_coefficients(A, B, C, D, E, F);
    // This is half the gradient of Ax^2 + By^2 + 2Cxy + 2Dx + 2Ey + F at q. It is perpendicular to
    // the curve there, so a zero cross product with the line's normal means that the line is
    // tangent.
    s_vector gradient(A * q.x + C * q.y + D, C * q.x + B * q.y + E);
    EXPECT_NEAR(V(gradient ^ touching.normal), 0, 1e-12);

    // Without the point the line does not exist.
    p->set_state_bit(gobject::kBitValueExists, false);
    // The prepared step is run again as it stands, and must withdraw the result of its earlier
    // run.
    step->perhaps_do_construction();
    EXPECT_FALSE(line->value_exists());
    EXPECT_FALSE(step->output_exists());
}

TEST(CurveTangent, DeletingTheCurveOrPointDeletesTheLine) {
    // 0 dooms the curve, 1 the point and 2 the line itself; the outcome is the same for each.
    for (int doomed = 0; doomed < 3; ++doomed) {
        SCOPED_TRACE(doomed);
        Holder h;
        constraint_engine engine;
        auto* conic = h.keep(new gellipse);
        gpoint* p = h.point(2, 0);
        gline* line = h.keep(new gline);
        auto* relation = h.keep(new gcurve_tangent(conic, p, line));
        for (gobject* g : {static_cast<gobject*>(conic), static_cast<gobject*>(p), static_cast<gobject*>(line),
                           static_cast<gobject*>(relation)})
            engine.add(g, false);
        // With no end marked yet, the relation has no reason to go.
        EXPECT_FALSE(relation->perhaps_mark_for_deletion());
        gobject* target = doomed == 0 ? static_cast<gobject*>(conic) : doomed == 1 ? static_cast<gobject*>(p) : line;
        target->set_state_bit(gobject::kBitMarkedForDeletion, true);
        EXPECT_TRUE(relation->perhaps_mark_for_deletion());
        EXPECT_TRUE(line->marked_for_deletion());
        EXPECT_TRUE(relation->marked_for_deletion());
        EXPECT_FALSE(relation->perhaps_mark_for_deletion());
        // Its three dependency edges go too.
        int marked_edges = 0;
        // Marking does not unlink, so the edges can still be found in the relation's list.
        gob_list_iterator it(*relation->adjacent_list());
        while (gobject* e = it.next()) marked_edges += e->type() == kTypeDependency && e->marked_for_deletion();
        EXPECT_EQ(marked_edges, 3);
    }
}

// The parameters where an ellipse runs along a direction: both of a whole turn, each where the
// curve's own points run that way, one in a window about either, none between them.
TEST(CurveSlopePoint, FindsEveryParameterWhereTheCurveRunsAlongADirection) {
    Holder h;
    auto* conic = h.keep(new gellipse);
    conic->ellipse() = s_ellipse(pt(1, 1), pt(3, 1), pt(1, 2), ellipse_type);
    double const turn = 2 * M_PI;
    // Both directions have unit length, so the cross product below is the sine of an angle once it
    // is divided by the chord's length.
    for (s_vector const& d : {s_vector(SCReal(1), SCReal(0)), s_vector(SCReal(0.6), SCReal(0.8))}) {
        std::vector<SCReal> const found = construct_p_curve_slope::parameters_along(conic, d, SCReal(0), SCReal(turn));
        // Running along the direction counts either way round, so opposite sides of the ellipse
        // give one parameter each.
        ASSERT_EQ(found.size(), 2u);
        for (SCReal const& t : found) {
            // A short chord centred on t stands in for the derivative, which keeps the check
            // independent of the formula used to find t.
            s_point const a = conic->evaluate(t - SCReal(1e-6)), b = conic->evaluate(t + SCReal(1e-6));
            double const vx = (b.x - a.x).AsDouble(), vy = (b.y - a.y).AsDouble();
            EXPECT_NEAR((vx * d.y.AsDouble() - vy * d.x.AsDouble()) / std::hypot(vx, vy), 0, 1e-8);
        }
        double const first = found[0].AsDouble(), second = found[1].AsDouble();
        // A gap above 0.2 keeps the second parameter out of both windows below, which reach at
        // most 0.15 past the first.
        ASSERT_GT(second - first, 0.2);
        EXPECT_EQ(construct_p_curve_slope::parameters_along(conic, d, SCReal(first - 0.1), SCReal(first + 0.1)).size(),
                  1u);
        EXPECT_TRUE(
            construct_p_curve_slope::parameters_along(conic, d, SCReal(first + 0.05), SCReal(first + 0.15)).empty());
        // A window of no width yields no parameters.
        EXPECT_TRUE(construct_p_curve_slope::parameters_along(conic, d, SCReal(1), SCReal(1)).empty());
    }
}

} // namespace
