// Lines, segments, vectors, circles, circle values and arcs evaluated at their
// parameters and at a variable's value, and their images under
// transformations: one image per object and transformation, arcs kept
// anticlockwise, and a seeded oracle against the numeric transform.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "../geometry/GraphTestSupport.h"
#include "SymObjectTestSupport.h"
#include "geometry/conengn.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymConstructTransform.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymTransform.h"

using namespace sym_object_test;

namespace {

// ASCII text of an expression, pi spelt out.
std::string Text(SymScalar const& x) {
    std::string out;
    // Each character below 0x80 is copied, U+03C0 becomes "pi", and any other character becomes
    // "?", so the result is plain ASCII and can be searched with ordinary string functions.
    for (wchar_t c : x.AsString(15)) {
        if (c < 0x80) out += char(c);
        else out += c == 0x3c0 ? "pi" : "?";
    }
    return out;
}

constexpr double kPi = std::numbers::pi;

// The refresh comes before the read, so a test compares a number recomputed from the expression,
// not one stored when the expression was built. The parameter is a by-value handle, which lets
// results such as circle->Angle() be passed directly.
double Fresh(SymScalar x) {
    x.RefreshRealValue();
    return Val(x);
}

SymPoint P(double x, double y) { return SymPoint(Num(x), Num(y)); }

::testing::AssertionResult Near(SymVector const& p, double x, double y, double tolerance = 1e-12) {
    // The tolerance is absolute and applies to x and y separately. A NaN coordinate makes its <=
    // comparison false, so a non-finite result is reported as a failure and can't slip through.
    double px = Fresh(p.x()), py = Fresh(p.y());
    if (std::fabs(px - x) <= tolerance && std::fabs(py - y) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << px << ", " << py << ") instead of (" << x << ", " << y << ")";
}

// Records what the images report.
struct Recorder : TransformedObjectCreationHandler {
    // Reports hold raw pointers that own nothing: the handles passed to Notify end with the call.
    // The pointers stay usable as long as the scene keeps the objects, so a Recorder should not be
    // read after its Scene is gone.
    struct Report {
        gobject* source;
        gobject* image;
        bool created;
    };
    void Notify(SCGObject source, SCGObject image, bool created) override {
        reports.push_back({source.get(), image.get(), created});
    }
    std::vector<Report> reports;
};

// Member order matters here. The model takes the engine's address and the constructor takes the
// model's, so each must be declared after what it points to. Destruction runs in reverse, which
// leaves the holder h until last, after the engine, the model and the constructor have gone.
struct Scene {
    graph_test::Holder h;
    constraint_engine engine;
    SymGeomModel model{nullptr, &engine};
    SymGeometryConstructor k{&model};

    // A destructor body runs before any member is destroyed, so the engine lets go of its objects
    // while the model, the constructor and the holder still exist.
    ~Scene() { engine.clear(); }

    // Hands a freshly allocated object to both the holder and the engine, then returns the same
    // pointer with its concrete type, so that a figure can be built in one nested expression.
    template <class T>
    T* add(T* g) {
        h.keep(g);
        engine.add(g, true);
        return g;
    }
    // Sets the numeric position and the symbolic one separately from the same two expressions.
    // With u = 1.5 and x = 2u + 1, the numeric point is created at x = 4 while SetPoint keeps the
    // expression in u, so the point can later be evaluated at other values of u.
    SymGPoint* point(SymScalar x, SymScalar y) {
        auto* p = new SymGPoint(&k, s_point(x.RealValue(), y.RealValue()));
        p->SetPoint(SymPoint(x, y));
        return add(p);
    }
    SymGPoint* point(double x, double y) { return point(Num(x), Num(y)); }
    // The coefficients describe the line ax + by + c = 0: (1, 0, -1) is x = 1 and (0, 1, -2) is y
    // = 2. As with points, the numeric line and the symbolic one are both set.
    SymGLine* line(double a, double b, double c) {
        auto* l = new SymGLine(&k, s_line(SCReal(a), SCReal(b), SCReal(c)));
        l->SetLine(SymLine(Num(a), Num(b), Num(c), false));
        return add(l);
    }
    SymGReflection* reflection(double a, double b, double c) {
        return add(new SymGReflection(&k, SymLine(Num(a), Num(b), Num(c), false)));
    }
    // The angle is in radians and turns anticlockwise for positive values.
    SymGRotation* rotation(double cx, double cy, double angle) {
        return add(new SymGRotation(&k, P(cx, cy), Num(angle)));
    }
    SymGDilatation* dilatation(double cx, double cy, double factor) {
        return add(new SymGDilatation(&k, P(cx, cy), Num(factor)));
    }
    SymGTranslation* translation(double dx, double dy) {
        SymVector v(Num(dx), Num(dy), false);
        return add(new SymGTranslation(&k, v));
    }
    // Tests take this count before repeating a request; an unchanged count afterwards shows that
    // no further object entered the engine.
    int members() const { return engine.count(); }
};

// ---- parameters and evaluation ----

TEST(SymImage, CircleCircleValueAndArcParametersFollowTheirConventions) {
    Scene s;
    // Centre (0, 0) and a point (3, 4) on the circle give radius 5. This kind of circle takes its
    // parameter as an angle in radians, so pi/2 evaluates to (0, 5), and SymParameter inverts
    // that.
    auto* circle = s.add(new SymGCircle(&s.k, s.point(0, 0), s.point(3, 4)));
    EXPECT_DOUBLE_EQ(Fresh(circle->AsCircle().radius), 5.0);
    EXPECT_TRUE(Near(circle->SymEvaluate(Num(0)), 5, 0));
    EXPECT_TRUE(Near(circle->SymEvaluate(Num(kPi / 2)), 0, 5));
    EXPECT_NEAR(Fresh(circle->SymParameter(P(0, 5))), kPi / 2, 1e-12);

    // The three components are centre x, centre y and radius. A circle value takes its parameter
    // as a fraction of a turn, not as radians: 0.25 from centre (1, 1) with radius 2 is (1, 3),
    // and (1, -1) lies at 0.75.
    SymCircle value(SymVector3D(Num(1), Num(1), Num(2)));
    auto* basic = s.add(new SymGBasicCircle(&s.k, value));
    EXPECT_TRUE(Near(basic->SymEvaluate(Num(0.25)), 1, 3));
    EXPECT_NEAR(Fresh(basic->SymParameter(P(1, 3))), 0.25, 1e-12);
    EXPECT_NEAR(Fresh(basic->SymParameter(P(1, -1))), 0.75, 1e-12);

    // From 3pi/2 to pi/2: the start angle is brought a turn below the end.
    auto* arc = s.add(new SymGArc(&s.k, s.point(0, -1), s.point(0, 1), s.point(0, 0)));
    SymScalar a1, a2;
    arc->EndPointAngles(a1, a2);
    EXPECT_NEAR(Fresh(a1), -kPi / 2, 1e-12);
    EXPECT_NEAR(Fresh(a2), kPi / 2, 1e-12);
    EXPECT_NEAR(Fresh(arc->Angle()), kPi, 1e-12);
    // An arc parameter runs from 0 to 1 along the arc; a circle parameter is a fraction of a turn.
    // This arc starts at -0.25 turns and sweeps 0.5, so arc 0 is circle 0.75 and arc 0.5 is circle
    // 0. Going back, circle 0.8 is 0.05 turns past the start, and 0.05 / 0.5 = 0.1. Circle 0.75,
    // the start itself, counts as a whole turn ahead and gives 1 / 0.5 = 2, not 0.
    struct Row {
        double t, expected;
        bool to_circle;
    } const rows[] = {{0, 0.75, true}, {1, 0.25, true}, {0.5, 0, true},     {0.25, 1, false},
                      {0.8, 0.1, false}, {0.75, 2, false}, {0, 0.5, false}};
    for (Row const& r : rows) {
        SymScalar got = r.to_circle ? arc->AdjustTToCircle(Num(r.t)) : arc->AdjustTToArc(Num(r.t));
        EXPECT_NEAR(Fresh(got), r.expected, 1e-12) << r.t << (r.to_circle ? " to circle" : " to arc");
    }
    EXPECT_TRUE(Near(arc->SymEvaluate(Num(0)), 0, -1));
    EXPECT_TRUE(Near(arc->SymEvaluate(Num(1)), 0, 1));
    EXPECT_TRUE(Near(arc->SymEvaluate(Num(0.5)), 1, 0));

    // A degenerate arc maps every circle parameter to its start.
    auto* degenerate = s.add(new SymGArc(&s.k, s.point(2, 0), s.point(2, 0), s.point(0, 0)));
    // The sweep is zero here, so the usual division by it has no meaning; the expected answer is a
    // finite 0.
    EXPECT_NEAR(Fresh(degenerate->AdjustTToArc(Num(0.3))), 0, 1e-12);
}

TEST(SymImage, SegmentsVectorsAndLinesEvaluateAndMeasure) {
    Scene s;
    // With u = 1.5 the second point is (2 * 1.5 + 1, 6) = (4, 6), which makes the displacement
    // from (1, 2) equal to (3, 4).
    SymScalar u = Var("u", 1.5);
    auto* a = s.point(Num(1), Num(2));
    auto* b = s.point(u * Num(2) + Num(1), Num(6));
    auto* segment = s.add(new SymGSegment(&s.k, a, b));
    auto* vector = s.add(new SymGVector(&s.k, a, b));
    // At the two ends the segment must reproduce its end points exactly, hence EXPECT_EQ; the
    // vector is held to the tolerance of Near.
    for (double t : {0.0, 1.0}) {
        SymPoint expected = t == 0 ? a->AsPoint() : b->AsPoint();
        SymPoint got = segment->SymEvaluate(Num(t));
        EXPECT_EQ(Fresh(got.x()), Fresh(expected.x())) << t;
        EXPECT_EQ(Fresh(got.y()), Fresh(expected.y())) << t;
        EXPECT_TRUE(Near(vector->SymEvaluate(Num(t)), Fresh(expected.x()), Fresh(expected.y())));
    }
    EXPECT_TRUE(Near(vector->DisplacementAsVector(), 3, 4));

    s_point from, to;
    // Evaluating at u = 0.5 instead of the stored 1.5 moves the second end to 2 * 0.5 + 1 = 2. The
    // first end does not contain u and stays at x = 1.
    EXPECT_TRUE(segment->EvaluateSegmentAt(u, SCReal(0.5), from, to));
    EXPECT_EQ(from.x.AsDouble(), 1.0);
    EXPECT_EQ(to.x.AsDouble(), 2.0);
    EXPECT_EQ(to.y.AsDouble(), 6.0);

    // A line whose constant is 1/(u - 1): at u = 1 the constant is not finite,
    // and all three coefficients are still written.
    auto* line = s.line(0, 1, 0);
    line->SetLine(SymLine(u, Num(1), SymScalar(1) / (u - SymScalar(1)), false));
    s_line out;
    // At u = 3 the coefficients are 3, 1 and 1 / (3 - 1) = 0.5. The normal is written as it
    // stands, not scaled to unit length.
    EXPECT_TRUE(line->EvaluateLineAt(u, SCReal(3), out));
    EXPECT_DOUBLE_EQ(out.normal.x.AsDouble(), 3.0);
    EXPECT_DOUBLE_EQ(out.c.AsDouble(), 0.5);
    // A false result does not mean that the output was left alone. The x component was 3 after the
    // previous call, so reading 1 below proves that it was overwritten.
    EXPECT_FALSE(line->EvaluateLineAt(u, SCReal(1), out));
    EXPECT_DOUBLE_EQ(out.normal.x.AsDouble(), 1.0);
    EXPECT_DOUBLE_EQ(out.normal.y.AsDouble(), 1.0);

    // At t = 0 the point nearest the origin, then along (b, -a).
    auto* horizontal = s.line(0, 1, -2);
    EXPECT_TRUE(Near(horizontal->SymEvaluate(Num(0)), 0, 2));
    // The line is y = 2, so its direction (b, -a) is (1, 0), and t = 3 moves three units along it
    // from (0, 2).
    EXPECT_TRUE(Near(horizontal->SymEvaluate(Num(3)), 3, 2));
}

TEST(SymImage, CircleTangentEquationsAndFixedRadius) {
    Scene s;
    auto* circle = s.add(new SymGCircle(&s.k, s.point(1, 1), s.point(4, 5)));
    SymLine tangent = circle->Tangent(P(4, 5));
    // Normal along P - C and through P.
    EXPECT_TRUE(Near(tangent.normal, 3, 4));
    // The constant is minus the dot product of the normal (3, 4) and the point (4, 5), which is
    // -32. The normal keeps the radius as its length, so the constant is not a distance from the
    // origin.
    EXPECT_NEAR(Fresh(tangent.constant), -(3 * 4 + 4 * 5), 1e-12);
    SymScalar x, y;
    EXPECT_TRUE(circle->ParametricEquations(x, y, true));
    EXPECT_NE(Text(x).find('T'), std::string::npos);
    // The curve part's own answer leaves the outputs alone.
    SymScalar untouched = Num(7);
    // The qualified name turns off virtual dispatch, so the SymGCurve version runs even though the
    // object is a circle. The 7 is a marker that would reveal any write to the output.
    EXPECT_FALSE(circle->SymGCurve::ImplicitEquation(untouched, true));
    EXPECT_EQ(Fresh(untouched), 7.0);

    // The state bit alone does not decide the answer. It is false without the bit and true once
    // the bit is set over a numeric radius, then false again when SetCircle brings in a radius
    // that depends on the variable r.
    EXPECT_FALSE(circle->numerically_fixed_distance());
    circle->set_state_bit(gobject::kBitRadiusFixed, true);
    EXPECT_TRUE(circle->numerically_fixed_distance());
    circle->SetCircle(SymCircle(SymVector3D(Num(1), Num(1), Var("r", 5))));
    EXPECT_FALSE(circle->numerically_fixed_distance());

    s_point c, p;
    // The variable v occurs nowhere in this circle, so giving it the value 2 must leave the second
    // point at x = 4.
    SymScalar v = Var("v", 0);
    EXPECT_TRUE(circle->EvaluateCircleAt(v, SCReal(2), c, p));
    EXPECT_EQ(p.x.AsDouble(), 4.0);
}

// ---- images ----

TEST(SymImage, OneImagePerObjectAndTransformation) {
    Scene s;
    Recorder recorder;
    // The mirror is the line x = 1, so (2, 0) goes to (0, 0) and (3, 1) goes to (-1, 1).
    auto* mirror = s.reflection(1, 0, -1);
    auto* segment = s.add(new SymGSegment(&s.k, s.point(2, 0), s.point(3, 1)));
    gobject* first = segment->add_transformed_object(&s.engine, mirror, &recorder);
    ASSERT_NE(first, nullptr);
    // Counted after the first image exists, because making that image also brings in the images of
    // the two end points.
    int count = s.members();
    EXPECT_EQ(segment->add_transformed_object(&s.engine, mirror, &recorder), first);
    EXPECT_EQ(s.members(), count);
    // Points are registered images (created); the segment is reported with false.
    ASSERT_EQ(recorder.reports.size(), 3u);
    EXPECT_TRUE(recorder.reports[0].created);
    EXPECT_EQ(recorder.reports[2].image, first);
    EXPECT_FALSE(recorder.reports[2].created);
    EXPECT_TRUE(Near(As<SymGSegment>(first)->SymEvaluate(Num(1)), -1, 1));

    // A line is registered and reported with true; asked again, the same image.
    auto* line = s.line(0, 1, -2);
    // Emptied so that the size checked below counts the line's reports alone. It must be 1 after
    // two requests, which shows that finding an existing image reports nothing.
    recorder.reports.clear();
    gobject* line_image = line->add_transformed_object(&s.engine, mirror, &recorder);
    ASSERT_NE(line_image, nullptr);
    EXPECT_EQ(s.engine.find_transformed_object(mirror, line), line_image);
    EXPECT_EQ(line->add_transformed_object(&s.engine, mirror, &recorder), line_image);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_TRUE(recorder.reports[0].created);

    // Circles, circle values and arcs likewise.
    auto* rotation = s.rotation(0, 0, kPi / 2);
    auto* circle = s.add(new SymGCircle(&s.k, s.point(1, 0), s.point(2, 0)));
    SymCircle value(SymVector3D(Num(1), Num(1), Num(2)));
    auto* basic = s.add(new SymGBasicCircle(&s.k, value));
    auto* arc = s.add(new SymGArc(&s.k, s.point(5, 0), s.point(4, 1), s.point(4, 0)));
    // The element type has to be spelt out: the three pointers have different types, and a bare
    // braced list would give the compiler nothing to deduce a common one from.
    for (gobject* g : std::initializer_list<gobject*>{circle, basic, arc}) {
        gobject* image = g->add_transformed_object(&s.engine, rotation, nullptr);
        ASSERT_NE(image, nullptr) << g->type();
        EXPECT_EQ(image->type(), g->type());
        int before = s.members();
        EXPECT_EQ(g->add_transformed_object(&s.engine, rotation, nullptr), image) << g->type();
        EXPECT_EQ(s.members(), before);
    }
}

TEST(SymImage, ThreeChainedReflectionsReturnTheKnownImages) {
    Scene s;
    // The mirrors are x = 1, y = 2 and x + y = 7. The segment (0, 0)-(1, 3) goes to (2, 0)-(1, 3),
    // then to (2, 4)-(1, 1), then to (3, 5)-(6, 6).
    SymGReflection* mirrors[] = {s.reflection(1, 0, -1), s.reflection(0, 1, -2), s.reflection(1, 1, -7)};
    auto* source = s.add(new SymGSegment(&s.k, s.point(0, 0), s.point(1, 3)));
    // The chain keeps one rule that both loops below use: chain[i + 1] is the image of chain[i]
    // under mirrors[i].
    std::vector<gobject*> chain{source};
    for (auto* m : mirrors) chain.push_back(chain.back()->add_transformed_object(&s.engine, m, nullptr));
    for (gobject* g : chain) ASSERT_NE(g, nullptr);
    int count = s.members();
    // Walking back through the mirrors finds every earlier image; walking
    // forward again finds the later ones: nothing new is made.
    for (int round = 0; round < 3; ++round) {
        // A reflection is its own inverse, so mirrors[i - 1] must take chain[i] back to chain[i -
        // 1]. Pointers are compared, so an equal but newly made segment would fail.
        for (int i = 3; i > 0; --i)
            EXPECT_EQ(chain[i]->add_transformed_object(&s.engine, mirrors[i - 1], nullptr), chain[i - 1]) << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(chain[i]->add_transformed_object(&s.engine, mirrors[i], nullptr), chain[i + 1]) << i;
    }
    EXPECT_EQ(s.members(), count);
}

TEST(SymImage, CircleValueNeedsASimilarityAndAReflectedArcSwapsItsEnds) {
    Scene s;
    SymCircle value(SymVector3D(Num(1), Num(1), Num(2)));
    auto* basic = s.add(new SymGBasicCircle(&s.k, value));
    auto* general = s.add(new SymGGeneralTransform(&s.k));
    // The matrix is that of a dilatation by 2, which does carry circles to circles, yet null is
    // expected below. The answer depends on the kind of transformation object and not on the
    // numbers in its matrix. The dilatation joins the engine here, before the count is taken.
    general->set_transform(s.dilatation(0, 0, 2)->get_transform());
    int count = s.members();
    EXPECT_EQ(basic->add_transformed_object(&s.engine, general, nullptr), nullptr);
    EXPECT_EQ(s.members(), count);
    gobject* mirrored = basic->add_transformed_object(&s.engine, s.reflection(0, 1, 0), nullptr);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(mirrored->type(), basic->type());
    EXPECT_TRUE(Near(As<SymGBasicCircle>(mirrored)->AsCircle().center, 1, -1));

    // The quarter arc from (1, 0) to (0, 1), mirrored in the x axis: its
    // image runs anticlockwise from (0, -1) to (1, 0).
    auto* arc = s.add(new SymGArc(&s.k, s.point(1, 0), s.point(0, 1), s.point(0, 0)));
    // A null image stays null through dynamic_cast, so the assertion below catches both a missing
    // image and one of another kind.
    auto* image = dynamic_cast<SymGArc*>(arc->add_transformed_object(&s.engine, s.reflection(0, 1, 0), nullptr));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(Near(image->SymEvaluate(Num(0)), 0, -1));
    EXPECT_TRUE(Near(image->SymEvaluate(Num(1)), 1, 0));
    EXPECT_NEAR(Fresh(image->Angle()), kPi / 2, 1e-12);
}

// Seeded figures under seeded transformations: every symbolic image,
// evaluated, is the numeric transform of the source's points.
TEST(SymImage, SymbolicImagesAgreeWithTheNumericTransform) {
    // The fixed seed makes the generator yield the same number sequence on every run, so a failing
    // round can be repeated.
    std::mt19937 random(76);
    // Gives quarter steps from -5 to 5: a remainder of 3 becomes (3 - 20) / 4 = -4.25. The
    // conversion to int must come before the subtraction, since the generator's type is unsigned
    // and would wrap below zero.
    auto coordinate = [&random] { return double(int(random() % 41) - 20) / 4; };
    constexpr double kTolerance = 1e-9;
    for (int round = 0; round < 40; ++round) {
        Scene s;
        gtransform* t = nullptr;
        // Ten rounds go to each kind of transformation. The ranges avoid degenerate cases:
        // dilatation factors run from 0.5 to 3.4, and the first coefficient of a mirror is at
        // least 1, so its normal is never zero.
        switch (round % 4) {
        case 0: t = s.translation(coordinate(), coordinate()); break;
        case 1: t = s.rotation(coordinate(), coordinate(), double(random() % 628) / 100); break;
        case 2: t = s.dilatation(coordinate(), coordinate(), 0.5 + double(random() % 30) / 10); break;
        default: t = s.reflection(1 + double(random() % 5), coordinate(), coordinate()); break;
        }
        transform const m = t->get_transform();
        // A negative determinant means that orientation is reversed. Here that is the reflections;
        // rotations and translations have determinant 1, and a dilatation has its factor squared.
        bool reverses = m.determinant() <= SCReal(0);
        double cx = coordinate(), cy = coordinate(), r = 1 + double(random() % 8) / 2;
        // The sweep lies between 0.3 and 5.29 radians, short of a full turn, so the arc neither
        // collapses to a point nor closes up.
        double a0 = double(random() % 628) / 100, a1 = a0 + 0.3 + double(random() % 500) / 100;
        auto* centre = s.point(cx, cy);
        auto* start = s.point(cx + r * std::cos(a0), cy + r * std::sin(a0));
        auto* end = s.point(cx + r * std::cos(a1), cy + r * std::sin(a1));
        SymCircle value(SymVector3D(Num(cx), Num(cy), Num(r)));
        std::vector<gobject*> sources{s.add(new SymGSegment(&s.k, start, end)),
                                         s.add(new SymGVector(&s.k, centre, end)),
                                         s.add(new SymGCircle(&s.k, centre, start)),
                                         s.add(new SymGArc(&s.k, start, end, centre)),
                                         s.add(new SymGBasicCircle(&s.k, value))};
        for (gobject* g : sources) {
            auto* source = dynamic_cast<SymBasicGeomObj*>(g);
            auto* image = dynamic_cast<SymBasicGeomObj*>(g->add_transformed_object(&s.engine, t, nullptr));
            ASSERT_NE(image, nullptr) << round << " kind " << g->type();
            bool whole_circle = g->type() == kTypeCircle || g->type() == kTypeBasicCircle;
            // The same four numbers mean different things by kind: fractions of the way for
            // segments, vectors and arcs, radians for a circle, and fractions of a turn for a
            // circle value.
            for (double u : {0.0, 0.25, 0.5, 1.0}) {
                // An arc's image runs backwards along the source under a reflection.
                double from = g->type() == kTypeArc && reverses ? 1 - u : u;
                // This is the numeric side of the comparison: the source is evaluated first and
                // the matrix applied to the resulting plain point, so no symbolic transformation
                // takes part in the expected value.
                s_point expected = m * source->SymEvaluate(Num(from)).RealPoint();
                if (whole_circle) {
                    // The parameters of a whole circle start afresh: the mapped
                    // point lies on the image, at its radius from its centre.
                    SymCircle c = image->AsCircle();
                    double d = std::hypot(expected.x.AsDouble() - Fresh(c.center.x()),
                                          expected.y.AsDouble() - Fresh(c.center.y()));
                    EXPECT_NEAR(d, Fresh(c.radius), kTolerance) << "round " << round << " kind " << g->type();
                } else {
                    SymPoint got = image->SymEvaluate(Num(u));
                    EXPECT_TRUE(Near(got, expected.x.AsDouble(), expected.y.AsDouble(), kTolerance))
                        << "round " << round << " kind " << g->type() << " at " << u;
                }
            }
        }
    }
}

} // namespace
