// Conic vertices: the central conic's edges and refresh, the numeric matcher,
// copies and undo, and the curve queries of a conic value.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CurveTestSupport.h"
#include "GraphTestSupport.h"
#include "geometry/conobj.h"
#include "geometry/conobjTransform.h"
#include "geometry/edge.h"
#include "geometry/edgeCurve.h"
#include "geometry/gcurve.h"
#include "geometry/gcurve_tangent.h"
#include "geometry/gtransform.h"
#include "numeric/SCFunction.h"

using namespace graph_test;
using namespace curvetest;

namespace {

constexpr double kPi = 3.141592653589793;

// Takes the two axes as offsets from the centre, while the s_ellipse constructor takes the
// absolute end points. axis_conic(1, 2, 3, 0, 0, 1, t) therefore passes (1, 2), (4, 2) and (1, 3).
s_ellipse axis_conic(double cx, double cy, double ax, double ay, double bx, double by, conic_type t) {
    return s_ellipse(pt(cx, cy), pt(cx + ax, cy + ay), pt(cx + bx, cy + by), t);
}

// Writes the value straight through the reference that ellipse() returns, so the vertex has a
// shape but no defining points or edges. A test that needs edges must add them itself.
gellipse* conic_holding(Holder& h, s_ellipse const& value) {
    auto* g = h.keep(new gellipse);
    g->ellipse() = value;
    return g;
}

// The value of the conic's equation at p, relative to its largest coefficient.
double relative_value(s_ellipse const& e, s_point const& p) {
    // Scaling an equation leaves its curve unchanged but multiplies its residual, so the division
    // makes one tolerance usable for differently scaled conics. For x^2 + y^2 - 1 at (2, 0) the
    // result is 3/1; with doubled coefficients it is 6/2, again 3. At least one coefficient must
    // be nonzero, or this divides by zero.
    double m = 0;
    for (int i = 0; i < 6; ++i) m = std::max(m, std::fabs(V(e.coefficient(i))));
    return V(e.evaluate_equation_at(p)) / m;
}

// Builds a parabola from two points and an ellipse from three, and checks the edges each gets on
// joining the engine, the resulting graph degree, and how a deletion mark on a focus spreads
// through the conic to its neighbours.
TEST(ConicVertex, CentralConicsJoinTheEngineWithFocusAndOnCurveEdges) {
    Holder h;
    constraint_engine engine;
    gpoint* focus = h.point(0, 1);
    gpoint* vertex_point = h.point(0, 0);
    gpoint* f1 = h.point(-3, 0);
    gpoint* f2 = h.point(3, 0);
    gpoint* on = h.point(0, 4);
    for (gpoint* p : {focus, vertex_point, f1, f2, on}) engine.add(p, false);

    auto* parabola = h.keep(new gcentral_conic(focus, vertex_point));
    ASSERT_TRUE(engine.add(parabola, false));
    // The constructor is given the focus and then the vertex, but the vertex point is answered as
    // first focus and the focus as second. point_on_curve() answers the focus too, although it
    // does not lie on the parabola; that is why no on-curve edge is expected and no incidence is
    // required with it.
    EXPECT_EQ(parabola->first_focus(), vertex_point);
    EXPECT_EQ(parabola->second_focus(), focus);
    EXPECT_EQ(parabola->point_on_curve(), focus);
    ASSERT_NE(parabola->first_focus_edge(), nullptr);
    ASSERT_NE(parabola->second_focus_edge(), nullptr);
    EXPECT_EQ(parabola->on_curve_edge(), nullptr);
    auto* e0 = As<gconic_focus>(parabola->first_focus_edge());
    auto* e1 = As<gconic_focus>(parabola->second_focus_edge());
    EXPECT_EQ(e0->focus_index(), 0);
    EXPECT_EQ(e0->first(), vertex_point);
    EXPECT_EQ(e1->focus_index(), 1);
    EXPECT_EQ(e1->first(), focus);
    EXPECT_FALSE(parabola->requires_incidence_with(focus));
    parabola->reset_for_constraint_solution();
    // The degrees here fit two per focus edge and one per on-curve edge: 2 + 2 = 4 for the
    // parabola, and 2 + 2 + 1 = 5 for the ellipse below. They are read after
    // reset_for_constraint_solution().
    EXPECT_EQ(parabola->graph_degree(), 4);
    EXPECT_TRUE(parabola->value_exists());
    EXPECT_EQ(parabola->ellipse().type, parabola_type);

    auto* ellipse = h.keep(new gcentral_conic(f1, f2, on, ellipse_type));
    ASSERT_TRUE(engine.add(ellipse, false));
    ASSERT_NE(ellipse->on_curve_edge(), nullptr);
    EXPECT_EQ(As<gon_curve>(ellipse->on_curve_edge())->point_kind(), 134);
    EXPECT_TRUE(ellipse->requires_incidence_with(on));
    EXPECT_FALSE(ellipse->requires_incidence_with(f1));
    // The distances from (0, 4) to the foci are 5 and 5, so the semi-major axis is 10/2 = 5. The
    // foci lie 3 from the centre, which leaves sqrt(25 - 9) = 4 for the semi-minor axis.
    EXPECT_NEAR(V(ellipse->ellipse().semi_minor_axis()), 4, 1e-12);
    EXPECT_NEAR(V(ellipse->ellipse().semi_major_axis()), 5, 1e-12);
    ellipse->reset_for_constraint_solution();
    EXPECT_EQ(ellipse->graph_degree(), 5);
    construction* step = nullptr;
    EXPECT_FALSE(ellipse->match_construction(step, true));
    EXPECT_EQ(step, nullptr);

    // Deleting a defining point marks the conic, which then marks its edges and points.
    f1->set_state_bit(gobject::kBitMarkedForDeletion, true);
    // The return value tells whether this call changed anything: the first call finds the marked
    // focus and marks the conic, while the second finds the mark already set and answers false.
    // mark_tentative_deletions() below follows the same pattern, so a caller can repeat such
    // passes until nothing changes.
    EXPECT_TRUE(ellipse->perhaps_mark_for_deletion());
    EXPECT_FALSE(ellipse->perhaps_mark_for_deletion());
    EXPECT_TRUE(ellipse->mark_tentative_deletions());
    EXPECT_TRUE(ellipse->on_curve_edge()->tentatively_marked());
    EXPECT_TRUE(on->tentatively_marked());
    EXPECT_FALSE(ellipse->mark_tentative_deletions());
}

// Each row gives a fresh conic one combination of pin and edge, then compares its degree and the
// matcher's answer. Degree alone does not decide: three rows have degree 2, and one of them must
// be refused.
TEST(ConicVertex, NumericMatcherAnswersOnlyFreeFixedDependentConics) {
    enum Setup { kFree, kPinned, kPinnedOnCurve, kDependent, kDependencyFirst, kEquationOnly };
    struct Row {
        char const* name;
        Setup setup;
        int degree;
        bool matches;
    };
    // A pin contributes 2, an on-curve edge 1, a dependency 2 and an equation edge 5, so the
    // pinned conic with a point on it reaches 2 + 1 = 3.
    Row const rows[] = {
        {"no edges", kFree, 0, true},
        {"pinned, no edges", kPinned, 2, true},
        {"pinned with a point on it", kPinnedOnCurve, 3, false},
        {"depends on another object", kDependent, 2, true},
        {"another object depends on it", kDependencyFirst, 2, false},
        {"only an equation edge", kEquationOnly, 5, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Holder h;
        constraint_engine engine;
        gellipse* conic = conic_holding(h, s_ellipse());
        engine.add(conic, false);
        gpoint* p = h.point(1, 0);
        engine.add(p, false);
        if (row.setup == kPinned || row.setup == kPinnedOnCurve) conic->set_state_bit(gobject::kBitPinned, true);
        if (row.setup == kPinnedOnCurve) engine.add(h.keep(new gon_curve(p, conic)), false);
        // The second argument is the dependent end. Here the conic depends on the point and
        // matches; the next setup exchanges the ends, which gives the same degree but no match.
        if (row.setup == kDependent) engine.add(h.keep(new gdependency(p, conic)), false);
        if (row.setup == kDependencyFirst) engine.add(h.keep(new gdependency(conic, p)), false);
        if (row.setup == kEquationOnly) engine.add(h.keep(new gellipse_equation(conic, s_ellipse())), false);
        // Has to come after the edges and the pin are in place, because the degree compared below
        // and used in matching is set up from them.
        conic->reset_for_constraint_solution();
        EXPECT_EQ(conic->graph_degree(), row.degree);
        construction* step = nullptr;
        // The first call passes false and the second true, and both must give the same answer. The
        // step is inspected after the second call, where a match has to have produced a
        // null_construction.
        EXPECT_EQ(conic->match_construction(step, false), row.matches);
        EXPECT_EQ(conic->match_construction(step, true), row.matches);
        // Takes ownership of the step so that it is deleted at the end of the row. Without a match
        // the pointer is still null, and the dynamic_cast below then also yields null, which
        // agrees with a false row.
        std::unique_ptr<construction> owned(step);
        EXPECT_EQ(dynamic_cast<null_construction*>(step) != nullptr, row.matches);
    }
}

// Moves a defining point by hand and calls refresh_coefficients() to rebuild the equation. The
// foci must keep their order along the axis, the curve must still pass through the third point,
// and a parabola must not lose its scale.
TEST(ConicVertex, RefreshFollowsTheFociAndSwapsThemWhenTheyPass) {
    Holder h;
    gpoint* f1 = h.point(-3, 0);
    gpoint* f2 = h.point(3, 0);
    gpoint* on = h.point(0, 4);
    auto* conic = h.keep(new gcentral_conic(f1, f2, on, ellipse_type));
    s_point a, b;
    conic->ellipse().get_foci(a, b);
    ASSERT_TRUE(PointNear(a, -3, 0, 1e-12));

    // Dragged without passing: the order stays.
    f1->value().set_point(pt(-4, 0));
    conic->refresh_coefficients();
    conic->ellipse().get_foci(a, b);
    EXPECT_TRUE(PointNear(a, -4, 0, 1e-12));
    EXPECT_NEAR(relative_value(conic->ellipse(), pt(0, 4)), 0, 1e-12);

    // Dragged past the second focus: the positions are exchanged.
    f1->value().set_point(pt(5, 0));
    // Clears the existence bits first, so that the value_exists() check further down shows that
    // the refresh itself restores them.
    conic->set_exists_bits(false);
    conic->refresh_coefficients();
    conic->ellipse().get_foci(a, b);
    // The first focus was dragged to x = 5 while the second stayed at x = 3. get_foci() must
    // answer 3 before 5, so the direction from first to second focus still points along +x, as it
    // did from -4 to 3.
    EXPECT_TRUE(PointNear(a, 3, 0, 1e-12));
    EXPECT_TRUE(PointNear(b, 5, 0, 1e-12));
    EXPECT_NEAR(relative_value(conic->ellipse(), pt(0, 4)), 0, 1e-12);
    EXPECT_TRUE(conic->value_exists());

    // A parabola keeps the scale its equation had.
    gpoint* focus = h.point(0, 1);
    gpoint* vertex_point = h.point(0, 0);
    auto* parabola = h.keep(new gcentral_conic(focus, vertex_point));
    // Tripling the coefficients keeps the curve but gives A a size that focus and vertex alone do
    // not determine. Reading A after the scaling and finding it unchanged after the refresh shows
    // that the old scale was carried over.
    parabola->ellipse().apply_scale_factor_to_coefficients(SCReal(3));
    double const a_before = V(parabola->ellipse().A);
    parabola->refresh_coefficients();
    EXPECT_NEAR(V(parabola->ellipse().A), a_before, 1e-12);
}

TEST(ConicVertex, CopiesUndoAndImagesCarryTheWholeValue) {
    Holder h;
    gellipse* conic = conic_holding(h, axis_conic(1, 2, 3, 0, 0, 1, ellipse_type));
    gob_list list;
    gobject* copy = conic->copy_to_list(&list);
    ASSERT_NE(copy, nullptr);
    // A repeated request must answer the copy already made. Otherwise an object reached along
    // several edges would be duplicated in the target list.
    EXPECT_EQ(conic->copy_to_list(&list), copy);
    EXPECT_EQ(copy->type(), kTypeEllipse);
    EXPECT_TRUE(As<gellipse>(copy)->ellipse().is_close_to(conic->ellipse(), SCReal(1e-12)));
    EXPECT_EQ(copy->state(), conic->state());

    // Held by value, since the vertex's own ellipse is changed by the move and the undo calls that
    // follow.
    s_ellipse const first = conic->ellipse();
    conic->save_state_for_undo();
    conic->move(pt(5, 5));
    EXPECT_TRUE(PointNear(conic->ellipse().p1, 6, 7));
    // undo() exchanges the saved and the current value, so repeated calls alternate. The point p1
    // goes from (6, 7) back to (1, 2), then to (6, 7) again, and the third call ends at the
    // starting value.
    EXPECT_EQ(conic->undo(), 0);
    EXPECT_TRUE(PointNear(conic->ellipse().p1, 1, 2));
    conic->undo();
    EXPECT_TRUE(PointNear(conic->ellipse().p1, 6, 7));
    conic->undo();
    EXPECT_TRUE(conic->ellipse().is_close_to(first, SCReal(1e-12)));

    // The inverse flag has no effect on a conic image.
    gellipse* image_a = conic_holding(h, s_ellipse());
    gellipse* image_b = conic_holding(h, s_ellipse());
    // Image a starts without existence bits, so the later value_exists() check depends on the
    // update setting them.
    image_a->set_exists_bits(false);
    transform const shift = translate(s_vector(SCReal(2), SCReal(-1)));
    conic->update_transformed_object(image_a, shift, 0, 1);
    conic->update_transformed_object(image_b, shift, 1, -1);
    EXPECT_TRUE(image_a->value_exists());
    EXPECT_TRUE(image_a->ellipse().is_close_to(image_b->ellipse(), SCReal(1e-12)));
    // The shift by (2, -1) takes the centre from (1, 2) to (3, 1). With the semi-axis 3 along x,
    // (6, 1) is the end of the first axis and must satisfy the mapped equation.
    EXPECT_NEAR(V(image_a->ellipse().evaluate_equation_at(pt(6, 1))), 0, 1e-9);
}

TEST(ConicVertex, ImagesUnderATransformationFollowTheirKind) {
    Holder h;
    constraint_engine engine;
    gpoint* centre = h.point(0, 0);
    engine.add(centre, false);
    // A quarter turn about the origin maps (x, y) to (-y, x). The expected coordinates below
    // follow from it: (5, 0) goes to (0, 5), and (2, 1) to (-1, 2).
    gtransform* quarter = engine.add_rotation(centre, SCReal(kPi / 2));
    ASSERT_NE(quarter, nullptr);

    // A plain conic gets a plain image holding the mapped value.
    gellipse* plain = conic_holding(h, s_ellipse(pt(2, 0), pt(5, 0), pt(2, 1), ellipse_type));
    engine.add(plain, false);
    gobject* image = plain->add_transformed_object(&engine, quarter, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type(), kTypeEllipse);
    EXPECT_NEAR(relative_value(As<gellipse>(image)->ellipse(), pt(0, 5)), 0, 1e-12);
    EXPECT_NEAR(relative_value(As<gellipse>(image)->ellipse(), pt(-1, 2)), 0, 1e-12);
    // At the degree of its table row, the image's one image edge places it
    // from its source.
    plain->ellipse() = s_ellipse(pt(2, 0), pt(5, 0), pt(2, 3), ellipse_type);
    image->reset_for_constraint_solution();
    // Adds whatever is missing or surplus so that the degree becomes exactly 2, the value at which
    // the image is matched to its construction.
    image->add_graph_degree(2 - image->graph_degree());
    construction* made = nullptr;
    ASSERT_TRUE(image->match_construction(made, true));
    std::unique_ptr<construction> step(made);
    ASSERT_NE(dynamic_cast<construct_transformation_image*>(made), nullptr);
    // The preparation has to precede the construction. The source was widened from semi-axis 1 to
    // 3 after the image was made, so the checks below pass only if the step recomputes the image
    // from the present source.
    step->prepare_construction();
    step->do_construction();
    EXPECT_NEAR(relative_value(As<gellipse>(image)->ellipse(), pt(0, 5)), 0, 1e-9);
    EXPECT_NEAR(relative_value(As<gellipse>(image)->ellipse(), pt(-3, 2)), 0, 1e-9);
    // (-1, 2) lay on the old image and must now be off it. The new image is the circle x^2 + y^2 -
    // 4y - 5 = 0, where the point gives -8, or -1.6 relative to the largest coefficient.
    EXPECT_GT(std::fabs(relative_value(As<gellipse>(image)->ellipse(), pt(-1, 2))), 1e-3);

    // A central conic gets a central conic on the images of its defining points.
    gpoint* f1 = h.point(-3, 1);
    gpoint* f2 = h.point(3, 1);
    gpoint* on = h.point(0, 5);
    for (gpoint* p : {f1, f2, on}) engine.add(p, false);
    auto* central = h.keep(new gcentral_conic(f1, f2, on, hyperbola_type));
    engine.add(central, false);
    image = central->add_transformed_object(&engine, quarter, nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->type(), kTypeCentralConic);
    auto* mapped = As<gcentral_conic>(image);
    EXPECT_EQ(mapped->central_type(), hyperbola_type);
    EXPECT_TRUE(PointNear(mapped->first_focus()->as_point(), -1, -3, 1e-12));
    EXPECT_TRUE(PointNear(mapped->point_on_curve()->as_point(), -5, 0, 1e-12));
    EXPECT_NE(mapped->on_curve_edge(), nullptr);
    // The first focus must be the very object the engine has registered as the image of f1, not a
    // second point at the same position, so later lookups and the mapped conic share one vertex.
    EXPECT_EQ(engine.find_transformed_object(quarter, f1), mapped->first_focus());
}

// Projects points on the curves and checks that the parameter falls in its expected range and
// evaluates back to the same point. The later part covers a point off the curve, a degenerate
// parabola and a line pair.
TEST(ConicQueries, ParametersAgreeWithEvaluationAndStayInRange) {
    Holder h;
    gellipse* ellipse = conic_holding(h, axis_conic(1, -1, 2, 0, 0, 1, ellipse_type));
    gellipse* hyperbola = conic_holding(h, axis_conic(0, 0, 1, 0, 0, 1, hyperbola_type));
    gellipse* parabola = conic_holding(h, parabola_focus_vertex(pt(1, 2), pt(1, 1)));
    struct Row {
        char const* name;
        gellipse* conic;
        s_point p;
        double low;
        double high;
    };
    double const ch = std::cosh(1.0), sh = std::sinh(1.0);
    // An ellipse angle just below the first axis must wrap to just under 2 pi instead of going
    // negative. The hyperbola behaves as (sec t, tan t), so (-cosh 1, -sinh 1) lies between pi/2
    // and pi. The parabola runs as (1 + 2t, 1 + t^2), giving (3, 2) at t = 1.
    Row const rows[] = {
        {"ellipse, just below the first axis", ellipse, pt(3, -1 - 1e-9), 2 * kPi - 1e-6, 2 * kPi},
        {"ellipse, top", ellipse, pt(1, 0), kPi / 2 - 1e-12, kPi / 2 + 1e-12},
        {"hyperbola, first-axis branch, y > 0", hyperbola, pt(ch, sh), 1e-9, kPi / 2},
        {"hyperbola, other branch, y < 0", hyperbola, pt(-ch, -sh), kPi / 2, kPi},
        {"parabola, right of the axis", parabola, pt(3, 2), 1 - 1e-12, 1 + 1e-12},
        {"parabola, left of the axis", parabola, pt(-1, 2), -1 - 1e-12, -1 + 1e-12},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts below every range in the table, so a call that left the parameter unset would
        // fail the lower bound. The result code likewise starts at a value other than the expected
        // one.
        SCReal t(-100);
        numeric_result code = numeric_result(0);
        s_point q = row.conic->project_point_on_curve(row.p, t, code);
        EXPECT_EQ(int(code), 2);
        EXPECT_GE(V(t), row.low);
        EXPECT_LT(V(t), row.high);
        // For points on the curve the parameter gives the point back.
        EXPECT_TRUE(PointNear(row.conic->evaluate(t), V(q.x), V(q.y), 1e-7));
        EXPECT_NEAR(relative_value(row.conic->ellipse(), q), 0, 1e-9);
    }
    // Off the curve the ellipse parameter comes from the given point; along the
    // ray from the centre it is that of the projection.
    SCReal t;
    numeric_result code;
    s_point q = ellipse->project_point_on_curve(pt(3, 1), t, code);
    // From the centre (1, -1) the point is offset by (2, 2). Dividing by the semi-axes 2 and 1
    // gives (1, 2), hence atan2(4, 2). The ellipse point at that angle is offset by equal amounts
    // in x and y, so it lies on the same ray.
    EXPECT_NEAR(V(t), std::atan2(2.0 * 2.0, 1.0 * 2.0), 1e-12);
    EXPECT_TRUE(PointNear(ellipse->evaluate(t), V(q.x), V(q.y), 1e-12));
    // A degenerate parabola gives 0; kinds 3 and 4 leave the parameter alone.
    gellipse* flat = conic_holding(h, parabola_focus_vertex(pt(1, 1), pt(1, 1)));
    EXPECT_NEAR(V(flat->get_parabola_parameter(pt(4, 5))), 0, 0);
    gellipse* pair =
        conic_holding(h, s_ellipse(s_line(SCReal(1), SCReal(0), SCReal(0)), s_line(SCReal(0), SCReal(1), SCReal(0))));
    // Any value would do as long as it is recognisable afterwards: the projection onto the line
    // pair must leave it unchanged.
    t = SCReal(7);
    pair->project_point_on_curve(pt(2, 3), t, code);
    EXPECT_NEAR(V(t), 7, 0);
}

TEST(ConicQueries, TangentsOsculatingCirclesInterceptsAndBoxes) {
    Holder h;
    gellipse* unit = conic_holding(h, s_ellipse());
    // Off the curve: the tangent at the projection.
    EXPECT_TRUE(LineNear(unit->tangent(pt(2, 0), SCReal(0)), 1, 0, -1, 1e-12));
    gellipse* ellipse = conic_holding(h, axis_conic(0, 0, 2, 0, 0, 1, ellipse_type));
    int status = -1;
    // The radius of curvature at the end of the long axis is b^2/a = 1/2, which puts the centre at
    // 2 - 0.5 = 1.5. At the end of the short axis it is a^2/b = 4, with the centre at 1 - 4 = -3.
    s_circle c = ellipse->osculating_circle(pt(2, 0), SCReal(0), status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(V(c.radius), 0.5, 1e-12);
    EXPECT_TRUE(PointNear(c.centre, 1.5, 0, 1e-12));
    c = ellipse->osculating_circle(pt(0, 1), SCReal(0), status);
    EXPECT_NEAR(V(c.radius), 4, 1e-12);
    EXPECT_TRUE(PointNear(c.centre, 0, -3, 1e-12));

    // A zero semi-axis: status 1 and the unit circle about the origin.
    gellipse* flat = conic_holding(h, axis_conic(1, 1, 2, 0, 0, 0, ellipse_type));
    status = 0;
    c = flat->osculating_circle(pt(3, 1), SCReal(0), status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(PointNear(c.centre, 0, 0));
    EXPECT_NEAR(V(c.radius), 1, 0);
    // The base curve answers the default circle and leaves the status alone.
    status = 5;
    // The qualified name bypasses virtual dispatch and reaches the base implementation, even
    // though the object is a conic.
    c = unit->gcurve::osculating_circle(pt(3, 1), SCReal(0), status);
    EXPECT_EQ(status, 5);
    EXPECT_TRUE(LineNear(unit->gcurve::tangent(pt(3, 1), SCReal(0)), 1, 0, 0));

    SCReal t;
    EXPECT_TRUE(PointNear(unit->y_intercept(pt(5, 3), t), 0, 1, 1e-12));
    // The expected point is (5, 3) divided by its length sqrt(34), the projection of the given
    // point onto the unit circle. maximum() is likewise expected to answer the projection of (0,
    // -3).
    EXPECT_TRUE(PointNear(unit->x_intercept(pt(5, 3), t), 5 / std::sqrt(34.0), 3 / std::sqrt(34.0), 1e-12));
    EXPECT_TRUE(PointNear(unit->maximum(pt(0, -3), t), 0, -1, 1e-12));

    s_region box;
    ASSERT_TRUE(ellipse->has_bounding_box(box));
    EXPECT_NEAR(V(box.xmin), -2, 1e-9);
    EXPECT_NEAR(V(box.xmax), 2, 1e-9);
    EXPECT_NEAR(V(box.ymin), -1, 1e-9);
    EXPECT_NEAR(V(box.ymax), 1, 1e-9);
    gellipse* parabola = conic_holding(h, parabola_focus_vertex(pt(0, 1), pt(0, 0)));
    // The corners are given as xmin, ymin, xmax, ymax. A parabola is unbounded, so the query must
    // answer false and leave the caller's region as it was.
    s_region untouched(SCReal(7), SCReal(7), SCReal(8), SCReal(8));
    EXPECT_FALSE(parabola->has_bounding_box(untouched));
    EXPECT_NEAR(V(untouched.xmin), 7, 0);
    EXPECT_NEAR(V(untouched.ymax), 8, 0);
}

TEST(ConicQueries, LimitsCoverThePartOfTheCurveInsideABox) {
    Holder h;
    gellipse* hyperbola = conic_holding(h, axis_conic(0, 0, 1, 0, 0, 1, hyperbola_type));
    // y = x^2 in its own frame, moved to the vertex (1, 1) and scaled by 4.
    gellipse* parabola = conic_holding(h, parabola_focus_vertex(pt(1, 2), pt(1, 1)));
    gellipse* unit_parabola = conic_holding(h, parabola_focus_vertex(pt(0, 0.25), pt(0, 0)));
    double const at2 = std::atan(2.0), at3 = std::atan(std::sqrt(3.0)), at8 = std::atan(std::sqrt(8.0));
    struct Row {
        char const* name;
        gellipse* conic;
        int side; // 0 for a parabola
        double x0, y0, x1, y1;
        bool found;
        double low, high;
    };
    // With (sec t, tan t), the top y = 2 gives atan(2), and x = 2 and x = 3 give y = sqrt(3) and
    // sqrt(8). The unit parabola runs as (t/2, t^2/4), so x = -1 gives -2 and y = 4 gives 4.
    // Touching the box at a single point counts as a miss.
    Row const rows[] = {
        {"hyperbola, first branch cut by y", hyperbola, 1, 0, -1, 3, 2, true, -kPi / 4, at2},
        {"hyperbola, other branch misses", hyperbola, -1, 0, -1, 3, 2, false, 0, 0},
        {"hyperbola, other branch", hyperbola, -1, -3, -1, 3, 1, true, kPi - kPi / 4, kPi + kPi / 4},
        {"hyperbola, upper piece between x = 2 and 3", hyperbola, 1, 2, 0, 3, 5, true, at3, at8},
        {"hyperbola, both pieces give their hull", hyperbola, 1, 2, -5, 3, 5, true, -at8, at8},
        {"hyperbola, box between the branches", hyperbola, 1, -0.5, -1, 0.5, 1, false, 0, 0},
        {"hyperbola, box beside the branch", hyperbola, 1, 5, 0, 6, 1, false, 0, 0},
        {"hyperbola, box touching the vertex", hyperbola, 1, 0, -1, 1, 1, false, 0, 0},
        {"parabola, cut by both ranges", unit_parabola, 0, -1, 0, 3, 4, true, -2, 4},
        {"parabola, both pieces give their hull", unit_parabola, 0, -3, 1, 3, 4, true, -4, 4},
        {"parabola, one piece", unit_parabola, 0, 0, 1, 3, 4, true, 2, 4},
        {"parabola, box below the vertex", unit_parabola, 0, 0, -2, 3, -1, false, 0, 0},
        {"parabola, moved and scaled", parabola, 0, 1, 1, 5, 5, true, 0, 2},
        {"hyperbola limits of a parabola", parabola, 1, 1, 1, 5, 5, false, 0, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        s_region const box(SCReal(row.x0), SCReal(row.y0), SCReal(row.x1), SCReal(row.y1));
        SCReal low(-100), high(-100);
        bool found = row.side != 0 ? row.conic->get_hyperbola_limits(box, row.side, low, high)
                                   : row.conic->get_parabola_limits(box, low, high);
        ASSERT_EQ(found, row.found);
        if (!found) continue;
        EXPECT_NEAR(V(low), row.low, 1e-12);
        EXPECT_NEAR(V(high), row.high, 1e-12);
        // Tests just the two end parameters. When the curve crosses the box in two pieces, the
        // limits are their hull, and the stretch between the pieces lies outside the box.
        for (SCReal const& t : {low, high}) {
            s_point p = row.conic->evaluate(t);
            EXPECT_GE(V(p.x), row.x0 - 1e-9);
            EXPECT_LE(V(p.x), row.x1 + 1e-9);
            EXPECT_GE(V(p.y), row.y0 - 1e-9);
            EXPECT_LE(V(p.y), row.y1 + 1e-9);
        }
    }
    // A box with a non-finite side gives nothing.
    SCReal low, high;
    s_region const endless(SCReal(0), SCReal(0), SCReal(nt_plus_infinity), SCReal(1));
    EXPECT_FALSE(hyperbola->get_hyperbola_limits(endless, 1, low, high));
    EXPECT_FALSE(unit_parabola->get_parabola_limits(endless, low, high));
}

TEST(ConicQueries, OffsetsRunAlongTheNormalAndTangentPointsAreFound) {
    Holder h;
    gellipse* ellipse = conic_holding(h, axis_conic(0, 0, 2, 0, 0, 1, ellipse_type));
    gellipse* hyperbola = conic_holding(h, axis_conic(0, 0, 1, 0, 0, 1, hyperbola_type));
    struct Row {
        char const* name;
        gellipse* conic;
        double t, d;
        double x, y;
    };
    Row const rows[] = {
        {"ellipse, outwards", ellipse, 0, 0.5, 2.5, 0},
        {"ellipse, inwards", ellipse, 0, -0.5, 1.5, 0},
        {"ellipse, top", ellipse, kPi / 2, 1, 0, 2},
        {"ellipse, zero offset", ellipse, kPi / 2, 0, 0, 1},
        {"hyperbola vertex, outwards", hyperbola, 0, 1, 2, 0},
        {"hyperbola vertex, inwards", hyperbola, 0, -0.25, 0.75, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(PointNear(row.conic->offset_point(SCReal(row.t), SCReal(row.d)), row.x, row.y, 1e-12));
        SCReal t(-100);
        // The inverse of offset_point(): it must recover the signed distance and a parameter for
        // the foot point. The feet are compared as points, so an equivalent parameter is accepted
        // as well.
        EXPECT_NEAR(V(row.conic->offset_distance(pt(row.x, row.y), t)), row.d, 1e-12);
        EXPECT_TRUE(PointNear(row.conic->evaluate(t), V(row.conic->evaluate(SCReal(row.t)).x),
                              V(row.conic->evaluate(SCReal(row.t)).y), 1e-12));
    }
    // A central conic turns the normal round: a positive offset of the
    // ellipse with semi-axes 5 and 4 moves towards its centre.
    gpoint* f1 = h.point(-3, 0);
    gpoint* f2 = h.point(3, 0);
    gpoint* on = h.point(0, 4);
    auto* central = h.keep(new gcentral_conic(f1, f2, on, ellipse_type));
    s_point vertex = central->evaluate(SCReal(0));
    // Compares the distance from the centre instead of coordinates, so the check holds whichever
    // end of the long axis has parameter 0.
    ASSERT_NEAR(V(distance(vertex, pt(0, 0))), 5, 1e-9);
    s_point inner = central->offset_point(SCReal(0), SCReal(1));
    EXPECT_NEAR(V(distance(inner, pt(0, 0))), 4, 1e-9);
    SCReal t;
    EXPECT_NEAR(V(central->offset_distance(inner, t)), 1, 1e-9);
    // (0, 6) lies 2 outside the curve point (0, 4). Since positive offsets of this conic go
    // inwards, the distance comes out as -2.
    EXPECT_NEAR(V(central->offset_distance(pt(0, 6), t)), -2, 1e-9);

    // Tangent points: only the point a curve-tangent relation is built at.
    constraint_engine engine;
    gellipse* conic = conic_holding(h, axis_conic(1, 1, 2, 0, 0, 1, ellipse_type));
    gpoint* at = h.point(4, 3);
    gpoint* elsewhere = h.point(0, 5);
    gline* line = h.keep(new gline);
    // The casts give the braced list one element type, without which its type could not be
    // deduced. The vertices join the engine before the tangent relation that refers to them.
    for (gobject* g : {static_cast<gobject*>(conic), static_cast<gobject*>(at), static_cast<gobject*>(elsewhere),
                       static_cast<gobject*>(line)})
        engine.add(g, false);
    EXPECT_FALSE(conic->is_tangent_point(at));
    ASSERT_TRUE(engine.add(h.keep(new gcurve_tangent(conic, at, line)), false));
    EXPECT_TRUE(conic->is_tangent_point(at));
    EXPECT_FALSE(conic->is_tangent_point(elsewhere));
    EXPECT_FALSE(conic->is_tangent_point(nullptr));
    EXPECT_FALSE(ellipse->is_tangent_point(at));
}

// Compares stored coefficients, so equal curves at different scales count as different data. A
// central conic is neither equal to nor accepted by a plain conic, even when their values agree.
TEST(ConicQueries, SameDataComparesWithoutNormalising) {
    Holder h;
    auto* circle = h.keep(new gbasic_circle(s_circle(pt(1, 2), SCReal(3))));
    gellipse* same_scale = conic_holding(h, s_circle(pt(1, 2), SCReal(3)).as_ellipse());
    s_ellipse doubled = same_scale->ellipse();
    doubled.apply_scale_factor_to_coefficients(SCReal(2));
    gellipse* other_scale = conic_holding(h, doubled);
    gpoint* f1 = h.point(-3, 0);
    gpoint* f2 = h.point(3, 0);
    gpoint* on = h.point(0, 4);
    auto* central = h.keep(new gcentral_conic(f1, f2, on, ellipse_type));
    gellipse* twin = conic_holding(h, central->ellipse());

    EXPECT_TRUE(same_scale->same_data(circle));
    EXPECT_FALSE(other_scale->same_data(circle));
    EXPECT_FALSE(twin->same_data(central));
    EXPECT_TRUE(twin->same_data(twin));
    EXPECT_FALSE(twin->same_data(f1));

    EXPECT_TRUE(twin->accepts_data(circle));
    EXPECT_TRUE(twin->accepts_data(same_scale));
    EXPECT_FALSE(twin->accepts_data(central));
    EXPECT_FALSE(twin->accepts_data(f1));

    other_scale->copy_data(circle);
    EXPECT_TRUE(other_scale->same_data(circle));
    // A central conic is not accepted as a source, so this copy must do nothing: the circle's data
    // taken over just before has to survive.
    other_scale->copy_data(central);
    EXPECT_TRUE(other_scale->same_data(circle));
}

} // namespace
