// Transformation vertices: their measured scalars, matching, the image pair,
// and the steps that compute transformations and images.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "GraphTestSupport.h"
#include "geometry/conobjTransform.h"
#include "geometry/gtransform.h"

using namespace graph_test;

namespace {

// Exercises transformation vertices both through a constraint engine, wrapped in Figure, and
// through construction steps built by hand over objects that a Holder keeps. The engine tests pair
// sources with images, then measure an angle or factor from the pairs or ask a vertex which step
// it matches. The tests built by hand run a step and read the geometry back, including for
// infinite, indeterminate, coincident or vanished input. A step that outputs a line is prepared
// before it is run, because the direction the line had beforehand decides the sign of the result.
// The last test compares steps with the kernel's own transforms on random input.
double const kPi = std::numbers::pi;

double d(SCReal const& x) { return x.AsDouble(); }

// A vector-difference edge as far as its step reads it.
class DifferenceEdge : public edge {
public:
    DifferenceEdge(gobject* first, gobject* second, s_vector v) : edge(first, second), m_vector(v) {
        // A vector difference settles both coordinates of one end once the other end is known,
        // hence the weight of 2.
        set_dof_weight(2);
    }
    int ce_type() const override { return kCeVectorDifference; }
    s_vector as_vector() const override { return m_vector; }

private:
    s_vector m_vector;
};

// A vector vertex as far as a translation reads it.
class VectorVertex : public vertex {
public:
    explicit VectorVertex(s_vector v) : m_vector(v) {}
    s_vector as_vector() const override { return m_vector; }

private:
    s_vector m_vector;
};

// A constraint engine with one centre at (1, 1), shared by the rotations and dilatations made
// here. The holder has to stay declared before centre, whose initialiser calls it. Members are
// destroyed in reverse order, so the engine goes before the holder.
struct Figure {
    Holder h;
    constraint_engine engine;
    gpoint* centre = h.point(1, 1);

    Figure() { engine.add(centre, true); }
    gcentral_transform* rotation(double angle) {
        return As<gcentral_transform>(engine.add_rotation(centre, SCReal(angle)));
    }
    gcentral_transform* dilatation(double factor) {
        return As<gcentral_transform>(engine.add_dilatation(centre, SCReal(factor)));
    }
    // Adds the object to the engine and hands it back with its own type, so that a new point can
    // be written directly as an argument of pair.
    template <class T>
    T* member(T* g) {
        engine.add(g, true);
        return g;
    }
    void pair(gtransform* t, gobject* source, gobject* image) { engine.add_transformation_image(t, source, image, 2); }
};

TEST(TransformationVertex, MeasuredValueOfCentralTransforms) {
    struct Case {
        char const* name;
        bool rotation;
        double stored;
        // Offsets are taken from the centre (1, 1). Source (2, 1) with image (1, 0) turns the
        // offset (1, 0) into (0, -1), a turn of -pi/2 that is reported as 3pi/2.
        double sx, sy, ix, iy; // one point pair, source and image; NaN for none
        double expected;
    };
    double const none = std::numeric_limits<double>::quiet_NaN();
    // A usable pair overrides the stored value; without pairs the stored value is the answer.
    // Dilatation by three compares the offsets 1 and 3. A source at the centre has offset 0 and
    // gives no ratio, so the answer is 1 and not the stored 5.
    Case const cases[] = {
        {"rotation without pairs keeps its angle", true, 0.7, none, none, none, none, 0.7},
        {"quarter turn clockwise", true, 0.7, 2, 1, 1, 0, 3 * kPi / 2},
        {"quarter turn anticlockwise", true, 0.7, 2, 1, 1, 2, kPi / 2},
        {"dilatation by three", false, 1, 2, 1, 4, 1, 3},
        {"dilatation measured at its centre", false, 5, 1, 1, 3, 3, 1},
        {"dilatation without pairs keeps its factor", false, 5, none, none, none, none, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Figure f;
        gcentral_transform* t = c.rotation ? f.rotation(c.stored) : f.dilatation(c.stored);
        ASSERT_NE(t, nullptr);
        // A NaN source marks a row without a pair, which leaves the transform with its centre
        // alone.
        if (!std::isnan(c.sx)) f.pair(t, f.member(f.h.point(c.sx, c.sy)), f.member(f.h.point(c.ix, c.iy)));
        EXPECT_NEAR(d(t->measured_value()), c.expected, 1e-12);
    }
}

TEST(TransformationVertex, MeasuredValueIsTheMeanOfTheUsablePairs) {
    Figure f;
    gcentral_transform* r = f.rotation(0);
    // A quarter turn and a half turn about (1, 1), and a point paired with a line, which says nothing.
    f.pair(r, f.member(f.h.point(2, 1)), f.member(f.h.point(1, 2)));
    f.pair(r, f.member(f.h.point(1, 3)), f.member(f.h.point(1, -1)));
    f.pair(r, f.member(f.h.point(3, 1)), f.member(f.h.line(1, 0, -1)));
    // The two turns average to 3pi/4. The point and line pair must be left out of the count as
    // well as the sum, since dividing by three would give pi/2.
    EXPECT_NEAR(d(r->measured_value()), (kPi / 2 + kPi) / 2, 1e-12);
    bool ok = true;
    // An unusable pair clears ok and answers the neutral value of its kind: 0 for a rotation, 1
    // for a dilatation further down.
    EXPECT_EQ(d(r->measure_value(f.h.point(3, 1), f.h.line(1, 0, -1), ok)), 0.0);
    EXPECT_FALSE(ok);

    // Lines: the turn of the normal, brought into [0, 2pi); dilatations by the feet of the centre.
    EXPECT_NEAR(d(r->measure_value(f.h.line(0, 1, 0), f.h.line(1, 0, 0), ok)), 3 * kPi / 2, 1e-12);
    // ok was false before this call, so a usable pair has to set it to true and not merely leave
    // it.
    EXPECT_TRUE(ok);
    gcentral_transform* k = f.dilatation(1);
    // The lines x = 2 and x = 4 lie 1 and 3 from the centre's x = 1, so the factor is 3.
    EXPECT_NEAR(d(k->measure_value(f.h.line(1, 0, -2), f.h.line(1, 0, -4), ok)), 3.0, 1e-12);
    EXPECT_TRUE(ok);
    EXPECT_EQ(d(k->measure_value(f.h.point(2, 2), f.h.line(1, 0, -4), ok)), 1.0);
    EXPECT_FALSE(ok);
}

TEST(TransformationVertex, TransformWithoutAFiniteDeterminantHasNoValue) {
    Holder h;
    auto* t = h.keep(new gdilatation(pt(0, 0), SCReal(2)));
    EXPECT_TRUE(t->value_exists());
    EXPECT_TRUE(t->exists());
    // Existence and having a value are separate bits: an infinite factor takes away the value
    // only.
    t->set_transform(dilate(SCReal(nt_plus_infinity)));
    EXPECT_TRUE(t->exists());
    EXPECT_FALSE(t->value_exists());

    // The same through a step: the centre moves to a point with an infinite coordinate.
    auto* k = h.keep(new gdilatation(pt(0, 0), SCReal(nt_plus_infinity)));
    // The constructor has to make the same check as set_transform.
    EXPECT_FALSE(k->value_exists());
    auto* r = h.keep(new grotation(pt(0, 0), SCReal(1)));
    gpoint* far = h.keep(new gpoint(s_point(SCReal(nt_plus_infinity), SCReal(0))));
    // The step takes the centre first and the transform it updates second.
    construct_central_transform_p step(far, r);
    step.perhaps_do_construction();
    EXPECT_TRUE(r->exists());
    EXPECT_FALSE(r->value_exists());
}

TEST(TransformationVertex, ReflectionWithoutALineIsTheIdentity) {
    Holder h;
    auto* r = h.keep(new greflection());
    s_point p = r->get_transform() * pt(3, -2);
    EXPECT_EQ(d(p.x), 3.0);
    EXPECT_EQ(d(p.y), -2.0);
    // The default mirror reads as x = 0, yet it is not applied: reflecting in it would send (3,
    // -2) to (-3, -2).
    EXPECT_EQ(d(r->mirror().normal.x), 1.0);
    EXPECT_EQ(d(r->mirror().c), 0.0);
    gline* mirror = h.line(0, 1, -1); // y = 1
    construct_reflection_l step(mirror, r);
    step.perhaps_do_construction();
    // The height -2 is 3 below y = 1, so the image lies 3 above it, at 4.
    p = r->get_transform() * pt(3, -2);
    EXPECT_NEAR(d(p.x), 3.0, 1e-15);
    EXPECT_NEAR(d(p.y), 4.0, 1e-15);
}

// A pair is stored as two image edges, one at the source and one at the image, which are partners
// and also stand in each other's adjacent lists. Cleaning either must undo the links on both
// sides, or the survivor would keep pointing at a removed edge.
TEST(TransformationVertex, CleaningOneImageEdgeUnlinksBoth) {
    Figure f;
    gcentral_transform* r = f.rotation(1);
    gpoint* p = f.member(f.h.point(2, 1));
    gpoint* q = f.member(f.h.point(1, 2));
    f.pair(r, p, q);
    gimage* to_source = nullptr;
    // The edge is found by its type among the neighbours of p, which has just one pair here.
    gob_list_iterator it(*p->adjacent_list());
    while (gobject* g = it.next())
        if (g->type() == kTypeImage) to_source = As<gimage>(g);
    ASSERT_NE(to_source, nullptr);
    gimage* to_image = to_source->partner();
    ASSERT_NE(to_image, nullptr);
    EXPECT_EQ(to_image->partner(), to_source);
    EXPECT_TRUE(to_source->adjacent_list()->contains(to_image));
    EXPECT_TRUE(to_image->adjacent_list()->contains(to_source));
    EXPECT_EQ(f.engine.find_transformed_object(r, p), q);

    // The handle keeps the edge alive while cleaning removes it from the lists, since it is read
    // again below.
    SCGObject hold(to_source);
    to_source->clean_for_deletion();
    EXPECT_EQ(to_source->partner(), nullptr);
    EXPECT_EQ(to_image->partner(), nullptr);
    EXPECT_FALSE(to_image->adjacent_list()->contains(to_source));
    // The cleaned edge may have no adjacent list left, so the pointer is tested before use.
    EXPECT_FALSE(to_source->adjacent_list() && to_source->adjacent_list()->contains(to_image));
}

// The step each transformation makes at a degree, by the class of the step.
TEST(TransformationVertex, MatchingByDegree) {
    Figure f;
    construction* step = nullptr;
    // Resets the vertex so that its degree is counted from the edges it has now, asks it for a
    // step and passes ownership of that step to the caller. Null means that nothing matched.
    auto made = [&](gobject* v) -> std::unique_ptr<construction> {
        // Without this, a match that wrote no step would wrap the previous pointer a second time
        // and delete it twice.
        step = nullptr;
        v->reset_for_constraint_solution();
        if (!v->match_construction(step, true)) return nullptr;
        return std::unique_ptr<construction>(step);
    };
    gcentral_transform* r = f.rotation(1);
    auto s = made(r);
    ASSERT_TRUE(s);
    EXPECT_NE(dynamic_cast<construct_central_transform_p*>(s.get()), nullptr);
    EXPECT_EQ(s->output().get(), r);
    // Here the call only asks whether a step would match; no step is taken over from it.
    EXPECT_TRUE(r->match_construction(step, false));
    // The centre counts 2 and the source-image pair 4, so the rotation is now at degree 6 and no
    // step fits.
    f.pair(r, f.member(f.h.point(2, 1)), f.member(f.h.point(1, 2)));
    EXPECT_FALSE(made(r)) << "degree 6";

    // With no edges at all there is nothing to compute from, and the match still succeeds with a
    // step that does nothing.
    auto* t = f.h.keep(new gtranslation(s_vector(SCReal(1), SCReal(2))));
    EXPECT_NE(dynamic_cast<null_construction*>(made(t).get()), nullptr) << "degree 0";
    auto* v = f.member(f.h.keep(new VectorVertex(s_vector(SCReal(3), SCReal(4)))));
    f.member(t);
    SCGObject definition(new gtransform_definition(t, v));
    // The definition edge carries the two coordinates of the vector and lifts the translation from
    // degree 0 to 2.
    definition->set_dof_weight(2);
    f.engine.add_no_display(definition.get(), true, true);
    s = made(t);
    ASSERT_NE(dynamic_cast<construct_translation_v*>(s.get()), nullptr);
    // The vector (3, 4) replaces the (1, 2) the translation was built with, so the origin now maps
    // to (3, 4).
    s->perhaps_do_construction();
    EXPECT_EQ(d(t->as_vector().x), 3.0);
    EXPECT_EQ(d((t->get_transform() * pt(0, 0)).y), 4.0);

    // A reflection: by its mirror line at degree 2, by a source-image pair of points at degree 4.
    gline* mirror = f.member(f.h.line(1, 0, 0));
    gtransform* m = f.engine.add_reflection(mirror);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(dynamic_cast<construct_reflection_l*>(made(m).get()), nullptr);
    auto* free_mirror = f.member(f.h.keep(new greflection()));
    gpoint* a = f.member(f.h.point(0, 0));
    gpoint* b = f.member(f.h.point(4, 2));
    // The source is b = (4, 2) and the image a = (0, 0). The mirror is their perpendicular
    // bisector, through (2, 1), so reflecting b must land on the origin.
    f.pair(free_mirror, b, a);
    s = made(free_mirror);
    ASSERT_NE(dynamic_cast<construct_reflection_p_p*>(s.get()), nullptr);
    s->perhaps_do_construction();
    s_point image = free_mirror->get_transform() * b->as_point();
    EXPECT_NEAR(d(image.x), 0.0, 1e-12);
    EXPECT_NEAR(d(image.y), 0.0, 1e-12);

    auto* plain = f.member(f.h.keep(new greflection()));
    f.pair(plain, a, f.member(f.h.line(0, 1, 0)));
    EXPECT_FALSE(made(plain)) << "a point paired with a line does not define a mirror";
}

TEST(TransformationVertex, PointsPlacedThroughTheirOneTransformationEdge) {
    Figure f;
    gcentral_transform* r = f.rotation(kPi / 2);
    gpoint* p = f.member(f.h.point(3, 1));
    gpoint* q = f.member(f.h.point(0, 0));
    f.pair(r, p, q);
    // Frees the point and sets its degree to 2 by hand, so that it can be matched without a full
    // solve. It then prepares and runs the step and tells whether there was one.
    auto place = [&](gpoint* v) {
        v->set_state_bit(gobject::kBitTemporarilyFixed, false);
        v->set_graph_degree_value(2);
        construction* step = nullptr;
        EXPECT_TRUE(v->match_construction(step, true));
        std::unique_ptr<construction> owned(step);
        if (owned) {
            owned->prepare_construction();
            owned->perhaps_do_construction();
        }
        return owned != nullptr;
    };
    // The image forwards; the source backwards from the image.
    ASSERT_TRUE(place(q));
    EXPECT_NEAR(d(q->as_point().x), 1.0, 1e-12);
    EXPECT_NEAR(d(q->as_point().y), 3.0, 1e-12);
    // The image now has offset (-2, 0) from the centre (1, 1). Turning that back by a quarter
    // gives (0, 2), so the source belongs at (1, 3).
    q->set_point(pt(-1, 1));
    ASSERT_TRUE(place(p));
    EXPECT_NEAR(d(p->as_point().x), 1.0, 1e-12);
    EXPECT_NEAR(d(p->as_point().y), 3.0, 1e-12);

    // The centre from its rotation, through the definition edge alone.
    gpoint* c = f.centre;
    // Only the rotation moves; the point c still stands at (1, 1), so reading (5, 6) from it later
    // shows that the step placed it.
    r->set_centre(pt(5, 6));
    // Edges other than the definition are marked eliminated, which leaves the match nothing else
    // to place the centre by.
    gob_list_iterator it(*c->adjacent_list());
    while (gobject* g = it.next())
        if (g->type() != kTypeTransformDefinition) g->set_state_bit(gobject::kBitEliminated, true);
    ASSERT_TRUE(place(c));
    EXPECT_EQ(d(c->as_point().x), 5.0);
    EXPECT_EQ(d(c->as_point().y), 6.0);

    // A point defining a translation is not placed by it: only centres are.
    auto* t = f.member(f.h.keep(new gtranslation(s_vector(SCReal(1), SCReal(0)))));
    gpoint* end = f.member(f.h.point(2, 2));
    SCGObject definition(new gtransform_definition(t, end));
    definition->set_dof_weight(2);
    f.engine.add_no_display(definition.get(), true, true);
    end->set_state_bit(gobject::kBitTemporarilyFixed, false);
    end->set_graph_degree_value(2);
    // Starts as null so that the check below also shows that a failed match writes no step.
    construction* step = nullptr;
    EXPECT_FALSE(end->match_construction(step, true));
    EXPECT_EQ(step, nullptr);
}

TEST(TransformationVertex, ReflectedLinesKeepTheOutputsOrientation) {
    Holder h;
    gline* mirror = h.line(1, -1, 0); // y = x
    gline* source = h.line(1, 0, -2); // x = 2, normal (1, 0)
    // The reflection y = 2 with normal (0, 1); the output currently points the other way.
    gline* output = h.line(0, -1, 2);
    construct_reflection step(source, mirror, output);
    // The old direction of the output has to be read here, before the run overwrites it. The plain
    // image has normal (0, 1) and the output (0, -1), so the sign is -1 and the result is (0, -1,
    // 2).
    step.prepare_construction();
    EXPECT_EQ(step.orientation_sign(), -1);
    step.perhaps_do_construction();
    s_line l = output->as_line();
    EXPECT_NEAR(d(l.normal.x), 0.0, 1e-15);
    EXPECT_NEAR(d(l.normal.y), -1.0, 1e-15);
    EXPECT_NEAR(d(l.c), 2.0, 1e-15);

    gpoint* p = h.point(3, 1);
    gpoint* mirrored = h.point(0, 0);
    construct_reflection point_step(p, mirror, mirrored);
    // A point has no orientation, so this step is run without being prepared. Reflecting in y = x
    // swaps the coordinates of (3, 1).
    point_step.perhaps_do_construction();
    EXPECT_NEAR(d(mirrored->as_point().x), 1.0, 1e-15);
    EXPECT_NEAR(d(mirrored->as_point().y), 3.0, 1e-15);

    // An image line computed backwards through a translation keeps its orientation too.
    auto* t = h.keep(new gtranslation(s_vector(SCReal(0), SCReal(1))));
    gline* image = h.line(0, 1, -3); // y = 3
    gline* back = h.line(0, -1, 1);  // y = 1, reversed
    // The last argument 1 asks for the inverse map: y = 3 moves down by the translation (0, 1) to
    // y = 2. With the normal of back kept at (0, -1), the constant becomes 2.
    construct_transformation_image inverse(t, image, back, 1);
    inverse.prepare_construction();
    EXPECT_EQ(inverse.orientation_sign(), -1);
    inverse.perhaps_do_construction();
    EXPECT_NEAR(d(back->as_line().normal.y), -1.0, 1e-15);
    EXPECT_NEAR(d(back->as_line().c), 2.0, 1e-15);
    EXPECT_TRUE(back->value_exists());
}

TEST(TransformationVertex, MirrorFromCoincidentPointsKeepsThePreviousLine) {
    Holder h;
    auto* r = h.keep(new greflection(s_line(SCReal(0), SCReal(1), SCReal(-1))));
    // Equal points have no perpendicular bisector. The mirror keeps its old normal (0, 1) and is
    // shifted to pass through (2, 2), which changes c from -1 to -2.
    construct_reflection_p_p step(h.point(2, 2), h.point(2, 2), r);
    step.perhaps_do_construction();
    EXPECT_EQ(d(r->mirror().normal.x), 0.0);
    EXPECT_EQ(d(r->mirror().normal.y), 1.0);
    EXPECT_NEAR(d(r->mirror().c), -2.0, 1e-15) << "through the points' midpoint";
    EXPECT_TRUE(r->value_exists());
}

TEST(TransformationVertex, VectorDifferencePlacesEitherEnd) {
    Holder h;
    gpoint* first = h.point(1, 1);
    gpoint* second = h.point(10, 10);
    auto* e = h.keep(new DifferenceEdge(first, second, s_vector(SCReal(2), SCReal(-3))));
    // The edge holds second minus first, so second becomes (1, 1) + (2, -3) = (3, -2). Its start
    // at (10, 10) is far from that, which makes the write visible.
    construct_p_vector_difference to_second(second, e);
    to_second.perhaps_do_construction();
    EXPECT_EQ(d(second->as_point().x), 3.0);
    EXPECT_EQ(d(second->as_point().y), -2.0);
    second->set_point(pt(0, 0));
    // The same edge is now used the other way: first = (0, 0) - (2, -3) = (-2, 3). The step tells
    // the direction from which end it is given.
    construct_p_vector_difference to_first(first, e);
    to_first.perhaps_do_construction();
    EXPECT_EQ(d(first->as_point().x), -2.0);
    EXPECT_EQ(d(first->as_point().y), 3.0);
    EXPECT_TRUE(to_first.output_exists());

    auto* broken = h.keep(new DifferenceEdge(first, second, s_vector(SCReal(nt_indeterminate), SCReal(0))));
    // An indeterminate component must not leave a stale point behind: the output loses both its
    // existence and its value.
    construct_p_vector_difference fails(second, broken);
    fails.perhaps_do_construction();
    EXPECT_FALSE(second->exists());
    EXPECT_FALSE(second->value_exists());
    EXPECT_FALSE(fails.output_exists());
}

TEST(TransformationVertex, RotationWhoseCentreIsGoneLosesItsBitsOnly) {
    Holder h;
    gpoint* c = h.point(1, 2);
    auto* r = h.keep(new grotation(pt(0, 0), SCReal(1)));
    construct_central_transform_p step(c, r);
    step.perhaps_do_construction();
    EXPECT_EQ(d(r->centre().y), 2.0);
    c->set_exists_bits(false);
    // The same step is run again after its input has gone, and it has to withdraw the bits that
    // its first run left set.
    step.perhaps_do_construction();
    EXPECT_FALSE(r->exists());
    EXPECT_FALSE(r->value_exists());
    // The answer of this step does not follow the rotation's own bit, unlike the vector difference
    // step, whose output_exists turns false with its point.
    EXPECT_TRUE(step.output_exists());
}

// Images of random points, lines and circles, forwards and backwards, match the kernel's transform.
TEST(TransformationVertex, ImagesMatchTheKernelTransform) {
    // The seed is fixed, so a failing trial number can be reproduced.
    std::mt19937 random(38);
    std::uniform_real_distribution<double> u(-5, 5);
    Holder h;
    for (int trial = 0; trial < 200; ++trial) {
        gtransform* t = nullptr;
        // The kind follows trial modulo 4 and the direction trial modulo 3. As 3 and 4 share no
        // factor, every 12 trials in a row cover each kind both ways.
        switch (trial % 4) {
        case 0: t = h.keep(new grotation(pt(u(random), u(random)), SCReal(u(random)))); break;
        case 1: t = h.keep(new gdilatation(pt(u(random), u(random)), SCReal(u(random)))); break;
        case 2: t = h.keep(new greflection(s_line(SCReal(u(random)), SCReal(u(random)), SCReal(u(random))))); break;
        default: t = h.keep(new gtranslation(s_vector(SCReal(u(random)), SCReal(u(random))))); break;
        }
        // Nearly singular maps are skipped because their inverse magnifies rounding beyond the
        // 1e-12 tolerance. This concerns dilatations, whose determinant is the squared factor:
        // 0.03 gives 0.0009 and is left out.
        if (std::fabs(d(t->get_transform().determinant())) < 1e-3) continue;
        int inverse = trial % 3 == 0 ? 1 : 0;
        transform M = inverse ? t->get_transform().inverse() : t->get_transform();
        std::string label = "trial " + std::to_string(trial);

        gpoint* p = h.point(u(random), u(random));
        gpoint* pi = h.point(0, 0);
        construct_transformation_image point_step(t, p, pi, inverse);
        point_step.prepare_construction();
        point_step.perhaps_do_construction();
        s_point expected = M * p->as_point();
        EXPECT_NEAR(d(pi->as_point().x), d(expected.x), 1e-12) << label;
        EXPECT_NEAR(d(pi->as_point().y), d(expected.y), 1e-12) << label;

        gline* l = h.line(u(random), u(random), u(random));
        s_line le = M * l->as_line();
        // The output starts out as the expected image because the step keeps the orientation it
        // finds. A start pointing the other way would give the same line with all three
        // coefficients negated.
        gline* li = h.line(d(le.normal.x), d(le.normal.y), d(le.c));
        construct_transformation_image line_step(t, l, li, inverse);
        line_step.prepare_construction();
        line_step.perhaps_do_construction();
        EXPECT_NEAR(d(li->as_line().normal.x), d(le.normal.x), 1e-12) << label;
        EXPECT_NEAR(d(li->as_line().normal.y), d(le.normal.y), 1e-12) << label;
        EXPECT_NEAR(d(li->as_line().c), d(le.c), 1e-12) << label;

        // Adding 0.1 keeps the radius away from zero, where a wrong scale would hardly show.
        auto* c = h.keep(new gbasic_circle(s_circle(pt(u(random), u(random)), SCReal(std::fabs(u(random)) + 0.1))));
        auto* ci = h.keep(new gbasic_circle());
        construct_transformation_image circle_step(t, c, ci, inverse);
        circle_step.prepare_construction();
        circle_step.perhaps_do_construction();
        s_circle ce = M * c->as_circle();
        EXPECT_NEAR(d(ci->as_circle().centre.x), d(ce.centre.x), 1e-12) << label;
        EXPECT_NEAR(d(ci->as_circle().centre.y), d(ce.centre.y), 1e-12) << label;
        EXPECT_NEAR(d(ci->as_circle().radius), d(ce.radius), 1e-12) << label;
        // The output began as a default circle, so the run also has to leave it marked as existing
        // and as having a value.
        EXPECT_TRUE(ci->value_exists() && ci->exists()) << label;
    }
}

} // namespace
