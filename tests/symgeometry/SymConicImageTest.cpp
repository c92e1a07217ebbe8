// Images of conics under transformations with their exact values, the
// secondary services of a conic (the rational parameter, the projection of a
// point, the defining points at a variable's value) and the refresh of the
// cached numbers of a central conic's exact value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "SymConicTangentSupport.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymConstructTransform.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymTransform.h"

using namespace conic_tangent_test;

namespace {

constexpr double kPi = std::numbers::pi;

SymPoint Num(double x, double y) { return SymPoint(SymScalar(R(x)), SymScalar(R(y))); }

int ImageWeight(gtransform* t, gobject* image) {
    gob_list_iterator it(*t->adjacent_list());
    while (gobject* x = it.next()) {
        auto* edge = dynamic_cast<gimage*>(x);
        if (edge && !edge->is_source() && edge->other_vertex(t) == image) return edge->dof_weight();
    }
    return -1;
}

struct Recorder : TransformedObjectCreationHandler {
    void Notify(SCGObject source, SCGObject image, bool created) override {
        sources.push_back(source.get());
        images.push_back(image.get());
        flags.push_back(created);
    }
    std::vector<gobject*> sources, images;
    std::vector<bool> flags;
};

// A transformation of the scene of each of the four kinds, drawn at random.
gtransform* RandomTransform(Scene& s, std::mt19937& rng, int kind) {
    std::uniform_real_distribution<double> u(-3, 3);
    switch (kind) {
    case 0: {
        SymVector shift(SymScalar(R(u(rng))), SymScalar(R(u(rng))), false);
        return s.add(new SymGTranslation(&s.k, shift));
    }
    case 1: return s.add(new SymGRotation(&s.k, Num(u(rng), u(rng)), SymScalar(R(u(rng)))));
    case 2: return s.add(new SymGDilatation(&s.k, Num(u(rng), u(rng)), SymScalar(R(0.5 + std::fabs(u(rng))))));
    default: {
        double const a = u(rng);
        return s.add(new SymGReflection(
            &s.k, SymLine(SymScalar(R(std::cos(a))), SymScalar(R(std::sin(a))), SymScalar(R(u(rng))), false)));
    }
    }
}

} // namespace

TEST(SymConicImage, GeneralConicImageIsExactOncePerTransformAndTiedByWeightTwo) {
    Scene s;
    Recorder recorder;
    SymGEllipse* conic = s.conic(1, 2, 4, 2, 4, ellipse_type);
    auto* turn = s.add(new SymGRotation(&s.k, Num(0, 0), SymScalar(R(kPi / 2))));
    int const before = s.engine.count();
    gobject* image = conic->add_transformed_object(&s.engine, turn, &recorder);
    ASSERT_NE(image, nullptr);
    auto* exact = dynamic_cast<SymGEllipse*>(image);
    ASSERT_NE(exact, nullptr);
    // The quarter turn of (x-1)^2/9 + (y-2)^2/4 = 1 is (x+2)^2/4 + (y-1)^2/9 = 1.
    s_ellipse const want(R(1.0 / 4), R(1.0 / 9), R(0), R(2.0 / 4), R(-1.0 / 9), R(4.0 / 4 + 1.0 / 9 - 1));
    EXPECT_LT(CoefficientGap(exact->SymConic().RealEllipse(), want), 1e-12);
    EXPECT_LT(CoefficientGap(exact->ellipse(), want), 1e-12);
    EXPECT_EQ(ImageWeight(turn, image), 2);
    ASSERT_EQ(recorder.images.size(), 1u);
    EXPECT_EQ(recorder.sources[0], conic);
    EXPECT_EQ(recorder.images[0], image);
    EXPECT_TRUE(recorder.flags[0]);
    int const after = s.engine.count();
    EXPECT_GT(after, before);
    // Asked again: the same image, nothing added, nothing reported.
    EXPECT_EQ(conic->add_transformed_object(&s.engine, turn, &recorder), image);
    EXPECT_EQ(s.engine.count(), after);
    EXPECT_EQ(recorder.images.size(), 1u);
    // The image's value keeps the figure's variables.
    EXPECT_FALSE(exact->SymConic().origin.x()->IsNumeric());
}

TEST(SymConicImage, CentralConicImageStandsOnTheImagesOfItsPointsWithWeightZero) {
    Scene s;
    for (conic_type type : {ellipse_type, hyperbola_type, parabola_type}) {
        SymGPoint* a = s.point(0, 0);
        SymGPoint* b = s.point(4, 0);
        SymGPoint* p = s.point(type == hyperbola_type ? 5 : 2, 3);
        auto* conic = type == parabola_type ? s.add(new SymGCentralConic(&s.k, b, a))
                                            : s.add(new SymGCentralConic(&s.k, a, b, p, type));
        auto* mirror = s.add(new SymGReflection(&s.k, SymLine(SymScalar(1), SymScalar(1), SymScalar(-1), false)));
        gobject* image = conic->add_transformed_object(&s.engine, mirror, nullptr);
        ASSERT_NE(image, nullptr) << type;
        auto* exact = dynamic_cast<SymGCentralConic*>(image);
        ASSERT_NE(exact, nullptr) << type;
        EXPECT_EQ(exact->central_type(), type);
        EXPECT_EQ(exact->SymConicType(), type);
        EXPECT_EQ(ImageWeight(mirror, image), 0) << type;
        EXPECT_EQ(s.engine.find_transformed_object(mirror, conic->first_focus()), exact->first_focus());
        // The exact value from the mirrored points equals the mirrored numeric conic.
        s_ellipse const mirrored = mirror->get_transform() * conic->ellipse();
        EXPECT_LT(CoefficientGap(exact->SymConic().RealEllipse(), mirrored), 1e-9) << type;
        int const count = s.engine.count();
        EXPECT_EQ(conic->add_transformed_object(&s.engine, mirror, nullptr), image) << type;
        EXPECT_EQ(s.engine.count(), count) << type;
    }
}

// Solved again after the source changed, the image takes the source's new
// exact value through the transformation.
TEST(SymConicImage, ImageStepCarriesTheSourcesExactValue) {
    Scene s;
    SymGEllipse* conic = s.conic(1, 2, 4, 2, 4, ellipse_type);
    auto* turn = s.add(new SymGRotation(&s.k, Num(0, 0), SymScalar(R(kPi / 2))));
    auto* image = dynamic_cast<SymGEllipse*>(conic->add_transformed_object(&s.engine, turn, nullptr));
    ASSERT_NE(image, nullptr);
    image->reset_for_constraint_solution();
    construction* raw = nullptr;
    ASSERT_TRUE(image->match_construction(raw, true));
    std::unique_ptr<construction> step(raw);
    ASSERT_NE(dynamic_cast<SymConstructTransformationImage*>(step.get()), nullptr);
    // The source becomes the hyperbola about (3, -1) with first axis end (5, -1).
    SymGEllipse* other = s.conic(3, -1, 5, -1, -9, hyperbola_type);
    conic->SetSymConic(other->SymConic());
    conic->ellipse() = other->ellipse();
    ASSERT_TRUE(s.Run(*step));
    s_ellipse const want = turn->get_transform() * other->ellipse();
    EXPECT_LT(CoefficientGap(image->SymConic().RealEllipse(), want), 1e-12);
    EXPECT_EQ(image->SymConicType(), hyperbola_type);
}

// Seeded oracle: the image's exact value, evaluated, is the numeric image.
TEST(SymConicImage, ImagesAgreeWithTheNumericTransformOfTheSource) {
    std::mt19937 rng(84);
    std::uniform_real_distribution<double> u(-4, 4), size(0.5, 3);
    Scene s;
    for (int i = 0; i < 120; ++i) {
        conic_type const type = conic_type(i % 3);
        double const cx = u(rng), cy = u(rng), angle = u(rng), a = size(rng), b = size(rng);
        double const sz = type == hyperbola_type ? -b * b : b * b;
        SymGEllipse* conic = s.conic(cx, cy, cx + a * std::cos(angle), cy + a * std::sin(angle), sz, type);
        gtransform* t = RandomTransform(s, rng, i % 4);
        gobject* image = conic->add_transformed_object(&s.engine, t, nullptr);
        ASSERT_NE(image, nullptr) << i;
        s_ellipse const numeric = t->get_transform() * conic->SymConic().RealEllipse();
        EXPECT_LT(CoefficientGap(As<gellipse>(image)->ellipse(), numeric), 1e-9) << i;
        EXPECT_LT(CoefficientGap(dynamic_cast<SymGEllipse*>(image)->SymConic().RealEllipse(), numeric), 1e-9) << i;
    }
}

TEST(SymConicImage, RationalParameterAndProjectionOfAPoint) {
    Scene s;
    SymGEllipse* circle = s.conic(1, 2, 3, 2, 4, ellipse_type); // centre (1, 2), radius 2
    EXPECT_NEAR(circle->SimpleParameterValue(R(0.25)).AsDouble(), 1, 1e-12);
    EXPECT_NEAR(circle->SimpleParameterValue(R(0)).AsDouble(), 0, 1e-12);
    SymGEllipse* hyperbola = s.conic(0, 0, 1, 0, -1, hyperbola_type);
    EXPECT_DOUBLE_EQ(hyperbola->SimpleParameterValue(R(0.25)).AsDouble(), 0.25);
    // The rational points lie on their conic.
    for (double t : {-2.0, -0.5, 0.0, 0.3, 1.0, 4.0}) {
        SymPoint const on = circle->SymEvaluateSimpleParameter(SymScalar(R(t)));
        EXPECT_LT(OnConicDefect(circle->ellipse(), on.RealPoint()), 1e-12) << t;
        SymPoint const hon = hyperbola->SymEvaluateSimpleParameter(SymScalar(R(t)));
        EXPECT_LT(OnConicDefect(hyperbola->ellipse(), hon.RealPoint()), 1e-12) << t;
    }
    // Projection along the ray from the centre: (1, 2) + 2 (cos, sin) of the
    // point's polar angle, held by a new angle variable of the model.
    for (double angle : {0.3, 2.0, -1.2}) {
        SymPoint const p = Num(1 + 5 * std::cos(angle), 2 + 5 * std::sin(angle));
        SymPoint const q = circle->ProjectPointOnCurve(p);
        EXPECT_NEAR(q.RealPoint().x.AsDouble(), 1 + 2 * std::cos(angle), 1e-12) << angle;
        EXPECT_NEAR(q.RealPoint().y.AsDouble(), 2 + 2 * std::sin(angle), 1e-12) << angle;
        EXPECT_FALSE(q.x()->IsNumeric()) << angle;
    }
}

TEST(SymConicImage, DefiningPointsAtAVariableValue) {
    Scene s;
    SymScalar const v = Var("v", 1);
    auto* a = s.point(0, 0);
    a->SetPoint(SymPoint(v, SymScalar(R(0))));
    auto* b = s.point(4, 0);
    b->SetPoint(SymPoint(SymScalar(R(4)) * v, SymScalar(R(1))));
    auto* p = s.point(2, 3);
    p->SetPoint(SymPoint(SymScalar(R(2)), SymScalar(R(3)) / v));
    auto* conic = s.add(new SymGCentralConic(&s.k, a, b, p, ellipse_type));
    s_point p1, p2, p3;
    ASSERT_TRUE(conic->EvaluateConicAt(v, R(2), p1, p2, p3));
    EXPECT_DOUBLE_EQ(p1.x.AsDouble(), 2);
    EXPECT_DOUBLE_EQ(p2.x.AsDouble(), 8);
    EXPECT_DOUBLE_EQ(p2.y.AsDouble(), 1);
    EXPECT_DOUBLE_EQ(p3.y.AsDouble(), 1.5);
    // 3 / v at 0 is not finite.
    EXPECT_FALSE(conic->EvaluateConicAt(v, R(0), p1, p2, p3));

    // A parabola's third point is the origin; its focus may be anything.
    auto* parabola = s.add(new SymGCentralConic(&s.k, p, a));
    ASSERT_TRUE(parabola->EvaluateConicAt(v, R(1), p1, p2, p3));
    EXPECT_DOUBLE_EQ(p3.x.AsDouble(), 0);
    EXPECT_DOUBLE_EQ(p3.y.AsDouble(), 0);
    EXPECT_FALSE(parabola->EvaluateConicAt(v, R(0), p1, p2, p3));
}

TEST(SymConicImage, RefreshBringsTheCachedNumbersToTheNumericConicKeepingTheScale) {
    Scene s;
    auto* a = s.point(0, 0);
    auto* b = s.point(4, 0);
    auto* p = s.point(2, 3);
    auto* conic = s.add(new SymGCentralConic(&s.k, a, b, p, ellipse_type));
    conic->SetSymConic(conic->SymConic());
    double const old_a = Val(conic->SymConic().A);
    // A drag moves a focus numerically: the numeric conic follows first.
    a->value().set_center(s_point(R(-1), R(1)));
    conic->refresh_coefficients();
    conic->refresh_symbolic_coefficients();
    SymEllipse const& value = conic->SymConic();
    double const cached[6] = {Val(value.A), Val(value.B), Val(value.C), Val(value.D), Val(value.E), Val(value.F)};
    SCReal k[6];
    conic->ellipse().get_coefficients(k[0], k[1], k[2], k[3], k[4], k[5]);
    // A keeps its value; the others follow in proportion.
    EXPECT_DOUBLE_EQ(cached[0], old_a);
    double const scale = old_a / k[0].AsDouble();
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(cached[i], k[i].AsDouble() * scale, 1e-12) << i;
    EXPECT_NEAR(Val(value.origin.x()), conic->ellipse().p1.x.AsDouble(), 1e-12);
}
