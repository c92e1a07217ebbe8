/*
 * Builds small figures of points, lines, circles, arcs and conics and checks what they answer
 * about one another and which construction steps they yield. Figure holds the objects and enters
 * them in a constraint engine, and the relations are then expressed by adding edges between them.
 * The tests query neighbours through those edges, copy and transform curves, and match or run
 * single steps without a full solve. Several checks depend on state left by earlier lines of the
 * same test, such as constructed bits, index pointers and the current value of a conic, so the
 * order of statements matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GraphTestSupport.h"
#include "geometry/conobj.h"
#include "geometry/conobjConic.h"
#include "geometry/edgeCurve.h"
#include "geometry/edgeEquation.h"
#include "geometry/gbisector.h"
#include "geometry/gcurve.h"
#include "geometry/gcurve_approximation.h"
#include "geometry/gmidpoint.h"
#include "geometry/gngon.h"
#include "geometry/gtransform.h"

using namespace graph_test;

namespace {

double x_of(s_point p) { return p.x.AsDouble(); }
double y_of(s_point p) { return p.y.AsDouble(); }

// A line equation that marks its line as a coordinate axis.
class axis_equation : public gline_equation {
public:
    using gline_equation::gline_equation;
    // The mark sits on the equation edge and not on the line itself, so a line with coefficients
    // (0, 1, 0) but no such edge does not count as an axis.
    bool IsAxis() override { return true; }
};

// An edge reporting one of the constraint codes that no edge class has.
class coded_edge : public edge {
public:
    // The same code is reported as type and as basic type. The weight is set here because the
    // matching test needs to choose how many degrees of freedom the edge takes.
    coded_edge(gobject* a, gobject* b, int code, int weight) : edge(a, b), m_code(code) { set_dof_weight(weight); }
    int ce_type() const override { return m_code; }
    int ce_basic_type() const override { return m_code; }

private:
    int m_code;
};

// The conic-focus step with its output exposed, as a symbolic subclass does.
class focus_step : public construct_c_conic_focus {
public:
    using construct_c_conic_focus::construct_c_conic_focus;
    SCGObject output() override { return SCGObject(focus_output()); }
};

// The holder is declared before the engine, so the engine is destroyed first, while its members
// are still held.
struct Figure {
    Holder h;
    constraint_engine engine;
    template <class T>
    T* add(T* g) {
        h.keep(g);
        // Ends have to be added before the edges that join them, which is why the tests make their
        // points and curves first.
        engine.add(g, false);
        return g;
    }
    gpoint* point(double x, double y) { return add(h.point(x, y)); }
};

TEST(PointServices, LinesSegmentsAndAxesThroughTwoPoints) {
    Figure f;
    gpoint* a = f.point(0, 0);
    gpoint* b = f.point(2, 0);
    gpoint* c = f.point(0, 3);
    gpoint* m = f.point(1, 0);
    gline* l = f.add(f.h.line(0, 1, 0));
    f.add(new gincidence(a, l));
    f.add(new gincidence(b, l));
    EXPECT_EQ(a->shares_line(b), l);
    EXPECT_EQ(b->shares_line(a), l);
    // No edge ties c to l at this stage. The same question gets a different answer below, once a
    // segment joins a and c.
    EXPECT_EQ(a->shares_line(c), nullptr);
    // The midpoint has no incidence of its own: its dependency leads to the line of A and B.
    f.add(new gmidpoint(a, b, m));
    EXPECT_EQ(m->shares_line(a), l);
    EXPECT_EQ(a->shares_line(m), l);
    EXPECT_EQ(c->shares_line(m), nullptr);
    // The wider query also finds a plain line, so a caller need not try the kinds one after
    // another.
    EXPECT_EQ(a->shares_line_or_arc_or_ngon(b), l);

    // A segment's two ends answer it from either end; a third point does not.
    auto* s = f.add(new gsegment(a, c));
    EXPECT_EQ(a->common_endpoint_of_segment(c), s);
    EXPECT_EQ(c->common_endpoint_of_segment(a), s);
    EXPECT_EQ(a->common_endpoint_of_segment(b), nullptr);
    // The segment counts as a shared line, although neither end has an incidence with it.
    EXPECT_EQ(a->shares_line(c), s);

    // One axis is not enough; two make the point the origin.
    gpoint* o = f.point(0, 0);
    gline* xaxis = f.add(f.h.line(0, 1, 0));
    gline* yaxis = f.add(f.h.line(1, 0, 0));
    f.add(new axis_equation(xaxis, s_line(SCReal(0), SCReal(1), SCReal(0))));
    f.add(new gincidence(o, xaxis));
    EXPECT_FALSE(o->is_on_both_axes());
    // l lies along y = 0 but carries no axis equation, so this second incidence must not turn the
    // point into the origin.
    f.add(new gincidence(o, l));
    EXPECT_FALSE(o->is_on_both_axes());
    f.add(new axis_equation(yaxis, s_line(SCReal(1), SCReal(0), SCReal(0))));
    f.add(new gincidence(o, yaxis));
    EXPECT_TRUE(o->is_on_both_axes());
}

TEST(PointServices, NeighboursOnCurveApproximationsAndNgons) {
    struct Case {
        // These are the positions of the two points along the approximation. Neighbours differ by
        // one in either order, as with 1 and 2, while 0 and 2 are too far apart. Index -1 is next
        // to 0 on a closed curve but not on an open one. In the last case the arc flag makes 0 and
        // 5, the first and last of six, neighbours as well.
        int i, j;
        bool closed, is_arc, shared;
    };
    for (Case const& k :
         {Case{1, 2, false, false, true}, Case{2, 1, false, false, true}, Case{0, 2, false, false, false},
          Case{0, -1, false, false, false}, Case{0, -1, true, false, true}, Case{-1, 0, true, false, true},
          Case{0, 5, false, true, true}}) {
        // A new figure per case keeps edges of earlier cases out of the search.
        Figure f;
        auto* curve = f.add(new gbasic_circle());
        auto* x = f.add(new gcurve_approximation(curve, 6, k.closed, k.is_arc));
        gpoint* p = f.point(1, 0);
        gpoint* q = f.point(0, 1);
        f.add(new gcurve_approximation_point(p, x, k.i));
        f.add(new gcurve_approximation_point(q, x, k.j));
        // The answer is the approximation that both points lie on, not the circle it approximates.
        EXPECT_EQ(p->shares_arc(q), k.shared ? x : nullptr) << k.i << " " << k.j;
        EXPECT_EQ(p->shares_line_or_arc(q), k.shared ? x : nullptr);
    }

    Figure f;
    gpoint* p = f.point(1, 0);
    gpoint* q = f.point(0, 1);
    gpoint* r = f.point(5, 5);
    // p and q are not placed at the n-gon's vertices. They are found through their point edges
    // with indices 1 and 2, so the query does not rest on coordinates.
    auto* ngon = f.add(new gngon(f.point(0, 0), f.point(2, 0), 5));
    f.add(new gngon_point(p, ngon, 1));
    f.add(new gngon_point(q, ngon, 2));
    EXPECT_EQ(p->shares_ngon(q), ngon);
    EXPECT_EQ(p->shares_line_or_arc_or_ngon(q), ngon);
    EXPECT_EQ(p->shares_ngon(r), nullptr);
}

TEST(PointServices, CoordinateAndAnimationEdges) {
    Figure f;
    gpoint* p = f.point(1, 2);
    // Having a position is not enough: the answer turns true once a coordinates edge is attached.
    EXPECT_FALSE(p->has_numerical_coordinate_constraint());
    EXPECT_EQ(p->get_animation(), nullptr);
    f.add(new gcoordinates(p, s_vector(SCReal(1), SCReal(2))));
    EXPECT_TRUE(p->has_numerical_coordinate_constraint());
    auto* curve = f.add(new gbasic_circle());
    auto* animation = f.add(new ganimation(p, curve, SCReal(0), SCReal(0), SCReal(1)));
    EXPECT_EQ(p->get_animation(), animation);
}

TEST(CircleServices, CopiesShareTheirDefiningPointsOnce) {
    Figure f;
    // s and e are both 5 from c, by (3, 4) and (0, 5), so the circle and the arc share a centre, a
    // point and a radius.
    gpoint* c = f.point(1, 1);
    gpoint* s = f.point(4, 5);
    gpoint* e = f.point(1, 6);
    c->name("C");
    f.engine.set_draggable(c, 1);
    auto* circle = f.add(new gcircle(c, s));
    auto* arc = f.add(new garc(s, e, c));
    auto* basic = f.add(new gbasic_circle(s_circle(pt(2, 3), SCReal(4))));
    gob_list list;
    gobject* circle_copy = circle->copy_to_list(&list);
    gobject* arc_copy = arc->copy_to_list(&list);
    gobject* basic_copy = basic->copy_to_list(&list);
    ASSERT_NE(circle_copy, nullptr);
    ASSERT_NE(arc_copy, nullptr);
    ASSERT_NE(basic_copy, nullptr);
    // Three points, each once, and the three curves.
    EXPECT_EQ(list.count(), 6);
    // Asking again for a curve that is already in the list returns the existing copy instead of
    // adding a second.
    EXPECT_EQ(circle->copy_to_list(&list), circle_copy);
    auto* cc = As<gcircle>(circle_copy);
    auto* ac = As<garc>(arc_copy);
    // After copying, an original's index pointer leads to its copy. That is how the arc finds the
    // centre and through point already made for the circle.
    EXPECT_EQ(cc->centre_point(), c->index_pointer());
    EXPECT_EQ(ac->centre_point(), cc->centre_point());
    EXPECT_EQ(ac->through_point(), cc->through_point());
    EXPECT_EQ(ac->end_point(), e->index_pointer());
    EXPECT_NEAR(cc->radius().AsDouble(), 5, 1e-12);
    EXPECT_TRUE(cc->centre_point()->get_name() == c->get_name());
    // s was given no name, so its copy must not pick up the name of the centre.
    EXPECT_FALSE(cc->through_point()->get_name() == c->get_name());
    EXPECT_EQ(cc->centre_point()->state(), c->state());
    EXPECT_TRUE(cc->centre_point()->pinned());
    EXPECT_EQ(basic_copy->type(), kTypeBasicCircle);
    EXPECT_NEAR(basic_copy->radius().AsDouble(), 4, 1e-12);
    EXPECT_NEAR(x_of(basic_copy->as_point()), 2, 1e-12);
    // The originals still point at their copies. Clearing the pointers keeps them from referring
    // to copies after the list has gone.
    f.engine.members().clear_index_pointers();
}

TEST(CircleServices, ImagesUnderSimilaritiesAndOtherMaps) {
    Figure f;
    gpoint* c = f.point(0, 0);
    gpoint* s = f.point(1, 0);
    gpoint* e = f.point(0, 1);
    auto* circle = f.add(new gcircle(c, s));
    auto* arc = f.add(new garc(s, e, c));
    auto* basic = f.add(new gbasic_circle(s_circle(pt(2, 0), SCReal(1))));

    // A reflection in the x axis: circles stay circles, the arc's ends swap.
    gtransform* mirror = f.engine.add_reflection(f.add(f.h.line(0, 1, 0)));
    ASSERT_TRUE(mirror->is_similarity());
    gobject* circle_image = circle->add_transformed_object(&f.engine, mirror, nullptr);
    ASSERT_NE(circle_image, nullptr);
    EXPECT_EQ(circle_image->type(), kTypeCircle);
    EXPECT_NEAR(circle_image->radius().AsDouble(), 1, 1e-12);
    gobject* arc_image = arc->add_transformed_object(&f.engine, mirror, nullptr);
    ASSERT_NE(arc_image, nullptr);
    auto* mirrored = As<garc>(arc_image);
    // A reflection reverses the sense of turning. With its ends exchanged the image still sweeps
    // the original angle, as checked below, and not the rest of the circle.
    EXPECT_EQ(mirrored->through_point(), f.engine.find_transformed_object(mirror, e));
    EXPECT_EQ(mirrored->end_point(), f.engine.find_transformed_object(mirror, s));
    EXPECT_NEAR(mirrored->angle().AsDouble(), arc->angle().AsDouble(), 1e-12);
    gobject* basic_image = basic->add_transformed_object(&f.engine, mirror, nullptr);
    ASSERT_NE(basic_image, nullptr);
    EXPECT_EQ(basic_image->type(), kTypeBasicCircle);

    // A rotation keeps the arc's ends in their roles.
    gtransform* turn = f.engine.add_rotation(c, SCReal(1.0));
    auto* turned = As<garc>(arc->add_transformed_object(&f.engine, turn, nullptr));
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->through_point(), f.engine.find_transformed_object(turn, s));

    // A stretch: no arc image, ellipses for circles, kept up to date.
    auto* stretch = f.add(new gtransform());
    // Doubles x and keeps y, so the circle about (2, 0) with radius 1 becomes an ellipse about (4,
    // 0) with half-axes 2 and 1.
    stretch->set_transform(scalexy(SCReal(2), SCReal(1)));
    ASSERT_FALSE(stretch->is_similarity());
    EXPECT_EQ(arc->add_transformed_object(&f.engine, stretch, nullptr), nullptr);
    gobject* oval = basic->add_transformed_object(&f.engine, stretch, nullptr);
    ASSERT_NE(oval, nullptr);
    EXPECT_EQ(oval->type(), kTypeEllipse);
    EXPECT_EQ(circle->add_transformed_object(&f.engine, stretch, nullptr)->type(), kTypeEllipse);
    s_ellipse value = As<gellipse>(oval)->ellipse();
    // The equation is zero on the curve. (6, 0) is the image of (3, 0), and (4, 1) is the image of
    // (2, 1).
    EXPECT_NEAR(value.evaluate_equation_at(pt(6, 0)).AsDouble(), 0, 1e-9);
    EXPECT_NEAR(value.evaluate_equation_at(pt(4, 1)).AsDouble(), 0, 1e-9);

    // update: the image of the moved circle, through the map or its inverse.
    basic->value().set_circle(s_circle(pt(3, 0), SCReal(1)));
    // With the inverse flag at 0 the map is applied as it stands. The moved circle reaches x = 4,
    // which goes to x = 8.
    basic->update_transformed_object(oval, stretch->get_transform(), 0, 0);
    value = As<gellipse>(oval)->ellipse();
    EXPECT_NEAR(value.evaluate_equation_at(pt(8, 0)).AsDouble(), 0, 1e-9);
    // With the flag at 1 the inverse is applied, so doubling becomes halving: centre x goes from 3
    // to 1.5 and the radius from 1 to 0.5.
    basic->update_transformed_object(basic_image, dilate(SCReal(2)), 1, 0);
    EXPECT_NEAR(basic_image->radius().AsDouble(), 0.5, 1e-12);
    EXPECT_NEAR(x_of(basic_image->as_point()), 1.5, 1e-12);
    // The update stores the old value before overwriting it. The mirror image was centred at x =
    // 2.
    EXPECT_NEAR(x_of(As<gbasic_circle>(basic_image)->previous_value().as_point()), 2, 1e-12);
    EXPECT_TRUE(basic_image->exists());
}

TEST(CircleServices, ArcWithFourEdgesMatchesTheConcentricDistanceStep) {
    Figure f;
    gpoint* c = f.point(0, 0);
    gpoint* s = f.point(2, 0);
    gpoint* e = f.point(0, 2);
    gpoint* far = f.point(5, 5);
    auto* arc = f.add(new garc(s, e, c));
    // The three defining points give the arc three edges, and this incidence is the fourth.
    f.add(new gincidence(far, arc));
    arc->reset_for_constraint_solution();
    construction* step = nullptr;
    // Radius fixed, or pinned: nothing.
    arc->set_state_bit(gobject::kBitRadiusFixed, true);
    EXPECT_FALSE(arc->match_arc4(step, true));
    arc->set_state_bit(gobject::kBitRadiusFixed, false);
    // Passing false reports the match without making a step, so the pointer must stay null.
    EXPECT_TRUE(arc->match_arc4(step, false));
    EXPECT_EQ(step, nullptr);
    ASSERT_TRUE(arc->match_arc4(step, true));
    std::unique_ptr<construction> owned(step);
    EXPECT_NE(dynamic_cast<construct_c_concentric_d*>(step), nullptr);
    f.engine.set_draggable(arc, 1);
    construction* none = nullptr;
    EXPECT_FALSE(arc->match_arc4(none, true));
    EXPECT_EQ(none, nullptr);
}

TEST(CircleServices, EllipseSpecialPointRowsAnswerTheirCodes) {
    Figure f;
    auto* conic = f.add(new gellipse());
    struct Case {
        int code;
        bool with_distance;
        bool matched;
        int which;
    };
    for (Case const& k : {Case{kCeEllipseCentre, false, true, 0}, Case{kCeEllipseCentre, true, false, 0},
                          Case{kCeEllipseSpecialPoint, false, true, 1}, Case{kCeEllipseSpecialPoint, true, true, 1}}) {
        gpoint* p = f.point(1, 1);
        p->set_state_bit(gobject::kBitTemporarilyFixed, false);
        // A point in the plane has two degrees of freedom. Weight 2 uses up both, so the centre
        // code is refused once a further edge is added, while weight 1 leaves room for one more.
        f.add(new coded_edge(p, conic, k.code, k.code == kCeEllipseCentre ? 2 : 1));
        if (k.with_distance) f.add(new gincidence(p, f.point(3, 3)));
        p->reset_for_constraint_solution();
        construction* step = nullptr;
        EXPECT_EQ(p->match_construction(step, false), k.matched) << k.code;
        ASSERT_EQ(p->match_construction(step, true), k.matched);
        std::unique_ptr<construction> owned(step);
        // A refused match has no step to inspect.
        if (!k.matched) continue;
        auto* special = dynamic_cast<construct_c_ellipse_special_point*>(step);
        ASSERT_NE(special, nullptr);
        EXPECT_EQ(special->which_point(), k.which);
    }
}

TEST(CircleServices, FocusStepFollowsTheSideItWasMadeOn) {
    Figure f;
    auto* conic = f.add(new gellipse());
    // Foci (-3, 0) and (3, 0).
    As<gellipse>(conic)->ellipse() = s_ellipse(pt(0, 0), pt(5, 0), pt(0, 4), ellipse_type);
    s_point fa, fb;
    // The order in which the foci come back is not assumed. The expected values below are taken
    // from fa and fb.
    conic->ellipse().get_foci(fa, fb);
    ASSERT_NEAR(std::abs(x_of(fa)), 3, 1e-9);
    struct Case {
        double x, y;
        int index;
        // Holds the full x coordinate of the expected focus, 3 or -3, and is compared as such.
        double expect_x_sign;
    };
    // The point's side takes precedence over the edge's index: index 0 gives fa in the last case,
    // yet the point at x = 2 with index 0 goes to fb. At x = 0 the point is equally far from both
    // foci, so the index decides.
    for (Case const& k :
         {Case{2, 0.5, 0, x_of(fb)}, Case{-2, 0.5, 1, x_of(fa)}, Case{0, 1, 1, x_of(fb)}, Case{0, 1, 0, x_of(fa)}}) {
        gpoint* p = f.point(k.x, k.y);
        SCGObject focus_edge(new gconic_focus(p, conic, k.index));
        // The step must be made while p is still at its starting position, since that is where the
        // side comes from. Running it moves p onto the focus.
        focus_step step(p, As<edge>(focus_edge.get()));
        EXPECT_TRUE(step.inputs_exist());
        step.do_construction();
        EXPECT_NEAR(x_of(p->as_point()), k.expect_x_sign, 1e-9) << k.x << " " << k.index;
        EXPECT_NEAR(y_of(p->as_point()), 0, 1e-9);
        EXPECT_TRUE(p->exists());
        // Turned half way round, the other focus lies on the remembered side.
        s_ellipse saved = conic->ellipse();
        // Negating both axis points gives the same curve with the same two foci, though they may
        // come back in the other order.
        conic->ellipse() = s_ellipse(pt(0, 0), pt(-5, 0), pt(0, -4), ellipse_type);
        step.do_construction();
        // A point that started at x = 0 has no side to remember, so nothing is checked for it
        // here.
        if (k.x != 0) {
            EXPECT_NEAR(x_of(p->as_point()), k.expect_x_sign, 1e-9);
            conic->ellipse().get_foci(fa, fb);
            // The step's index has to follow the new order: 1 if the second focus now lies at the
            // expected x, otherwise 0.
            EXPECT_EQ(step.focus_index(), std::abs(x_of(fb) - k.expect_x_sign) < 1e-9 ? 1 : 0);
        }
        // The cases share one conic, so it is put back before the next one.
        conic->ellipse() = saved;
        step.set_output_dof();
        // The focus fixes the point completely, leaving it no freedom.
        EXPECT_EQ(p->dof_weight(), 0);
        step.make_outputs_non_existant();
        EXPECT_FALSE(p->exists());
        EXPECT_FALSE(p->value_exists());
    }
}

} // namespace

namespace {

TEST(DistanceIntersection, OtherPointOnCircleByIncidenceOrAngleBisector) {
    Figure f;
    // p is one of the two points where the unit circle meets the line y = 0. The other is (-1, 0),
    // where q is placed later.
    gpoint* p = f.point(1, 0);
    auto* circle = f.add(new gbasic_circle(s_circle(pt(0, 0), SCReal(1))));
    gline* l1 = f.add(f.h.line(0, 1, 0));
    gline* l2 = f.add(f.h.line(1, -1, 0));
    auto* e1 = f.add(new gincidence(p, circle));
    auto* e2 = f.add(new gincidence(p, l1));
    construct_c_d_d step(p, e1, e2, nullptr);
    gobject* found = nullptr;
    // The step's own output never counts, constructed or not.
    p->set_state_bit(gobject::kBitConstructed, true);
    // p has both incidences and is constructed, so it would qualify if it were not the output of
    // this step.
    EXPECT_FALSE(step.have_other_point_on_circle(circle, l1, &found));
    // A point on the line and the circle counts once it is constructed.
    gpoint* q = f.point(-1, 0);
    f.add(new gincidence(q, l1));
    f.add(new gincidence(q, circle));
    // q has both incidences too, but its position cannot be relied on until its constructed bit is
    // set.
    EXPECT_FALSE(step.have_other_point_on_circle(circle, l1, &found));
    q->set_state_bit(gobject::kBitConstructed, true);
    ASSERT_TRUE(step.have_other_point_on_circle(circle, l1, &found));
    EXPECT_EQ(found, q);
    // An angle bisector of the line gives the angle's vertex.
    q->set_state_bit(gobject::kBitConstructed, false);
    gpoint* v = f.point(0, 0);
    f.add(new gincidence(v, l1));
    f.add(new gincidence(v, l2));
    f.add(new gangle_bisector(l1, l2, 1));
    // Cleared so that q, found by the earlier call, cannot be mistaken for the new answer.
    found = nullptr;
    ASSERT_TRUE(step.have_other_point_on_circle(circle, l1, &found));
    // v is the centre of the circle and has no incidence with it, so it can be found here only by
    // way of the bisector.
    EXPECT_EQ(found, v);
}

} // namespace
