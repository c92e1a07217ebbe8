// Conics through points and from foci: each exact step, run after its numeric
// twin, gives a conic equal to the numeric one, through the given points,
// also after an input moves and the step runs again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SymConicTangentSupport.h"
#include "geometry/edge.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymConstructCConicFocus.h"
#include "symgeometry/SymConstructCentralConic.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymTransform.h"

using namespace conic_tangent_test;

namespace {

s_point Real(SymPoint const& p) { return p.RealPoint(); }

struct Figure {
    Scene s;
    SymGEllipse* conic = nullptr;
    std::vector<SymGPoint*> on;   // points on the conic, in edge order
    std::vector<SymGPoint*> foci; // focus points, in edge order
    std::vector<edge*> on_edges, focus_edges;
    std::unique_ptr<construction> step;

    SymPoint At(double t) const { return SymGBasicEllipse::EvaluateOn(conic->SymConic(), SymScalar(R(t))); }
    void AddOn(double t) {
        s_point const p = Real(At(t));
        on.push_back(s.point(p.x.AsDouble(), p.y.AsDouble()));
        on_edges.push_back(s.link(new gon_curve(on.back(), conic)));
    }
    void AddFocus(s_point p, int index) {
        foci.push_back(s.point(p.x.AsDouble(), p.y.AsDouble()));
        focus_edges.push_back(s.link(new gconic_focus(foci.back(), conic, index)));
    }
    conic_type Type() const { return conic->ellipse().type; }
    s_ellipse Exact() { return conic->SymConic().RealEllipse(); }
    bool Run() { return s.Run(*step); }
    // Largest coefficient gap and largest defect of a given point.
    double Gap() { return CoefficientGap(conic->ellipse(), Exact()); }
    double PointDefect() {
        double worst = 0;
        for (SymGPoint* p : on) worst = std::max(worst, OnConicDefect(Exact(), p->as_point()));
        return worst;
    }
};

// Centre, axis angle and semi-axes, or vertex, axis angle and focal length.
void MakeConic(Figure& f, std::mt19937& rng, conic_type t) {
    std::uniform_real_distribution<double> pos(-3, 3), ang(0, 6.283185307179586), len(1, 3);
    double const cx = pos(rng), cy = pos(rng), phi = ang(rng), a = len(rng);
    double const b = t == ellipse_type ? a * std::uniform_real_distribution<double>(0.3, 0.9)(rng) : len(rng);
    double const ax = cx + a * std::cos(phi), ay = cy + a * std::sin(phi);
    if (t == parabola_type)
        f.conic = f.s.conic(cx, cy, cx + 0.5 * a * std::cos(phi), cy + 0.5 * a * std::sin(phi), 0, t);
    else f.conic = f.s.conic(cx, cy, ax, ay, t == ellipse_type ? b * b : -b * b, t);
}

// Parameters spread over the conic: around an ellipse, along a branch otherwise.
double Param(std::mt19937& rng, conic_type t, int i, int n) {
    std::uniform_real_distribution<double> jitter(-0.15, 0.15);
    // n + 1 sectors: two points never face each other across the centre,
    // which would leave the conic through them and their mirrors undecided.
    if (t == ellipse_type) return (i + 0.5 + jitter(rng)) * 6.283185307179586 / (n + 1);
    if (t == hyperbola_type) return -1.2 + 2.4 * (i + 0.5 + jitter(rng)) / n;
    return -3 + 6 * (i + 0.5 + jitter(rng)) / n;
}

struct StepClass {
    char const* name;
    int points;
    int focus_edges; // 0, 1 or 2; with 1 the focus index is drawn
    std::vector<conic_type> types;
};

void Build(Figure& f, StepClass const& c, std::mt19937& rng, conic_type t) {
    MakeConic(f, rng, t);
    for (int i = 0; i < c.points; ++i) f.AddOn(Param(rng, t, i, c.points));
    s_point f1, f2;
    if (t == parabola_type) f.conic->ellipse().get_focus_vertex(f2, f1); // index 0 the vertex
    else f.conic->ellipse().get_foci(f1, f2);
    int const first = c.focus_edges == 1 ? static_cast<int>(rng() % 2) : 0;
    if (c.focus_edges >= 1) f.AddFocus(first == 0 ? f1 : f2, first);
    if (c.focus_edges == 2) f.AddFocus(f2, 1);
    gellipse* g = f.conic;
    SymGeometryConstructor* k = &f.s.k;
    auto& on = f.on_edges;
    auto& fo = f.focus_edges;
    std::string const n = c.name;
    if (n == "oncurve") f.step = std::make_unique<SymConstructCentralConicOncurve>(k, g, on[0], t);
    else if (n == "oncurve2") f.step = std::make_unique<SymConstructCentralConicOncurve2>(k, g, on[0], on[1]);
    else if (n == "oncurve3") f.step = std::make_unique<SymConstructCentralConicOncurve3>(k, g, on[0], on[1], on[2]);
    else if (n == "oncurve4")
        f.step = std::make_unique<SymConstructCentralConicOncurve4>(k, g, on[0], on[1], on[2], on[3]);
    else if (n == "oncurve5")
        f.step = std::make_unique<SymConstructCentralConicOncurve5>(k, g, on[0], on[1], on[2], on[3], on[4]);
    else if (n == "focus") f.step = std::make_unique<SymConstructCentralConicFocus>(k, g, fo[0], t);
    else if (n == "focus_focus") f.step = std::make_unique<SymConstructCentralConicFocusFocus>(k, g, fo[0], fo[1], t);
    else if (n == "oncurve_focus")
        f.step = std::make_unique<SymConstructCentralConicOncurveFocus>(k, g, on[0], fo[0], t);
    else f.step = std::make_unique<SymConstructCentralConicOncurveFocusFocus>(k, g, on[0], fo[0], fo[1], t);
}

TEST(SymConicThroughPoints, SeededFiguresEqualTheNumericConic) {
    std::vector<StepClass> classes = {
        {"oncurve", 1, 0, {ellipse_type, hyperbola_type, parabola_type}},
        {"oncurve2", 2, 0, {ellipse_type, hyperbola_type}},
        {"oncurve3", 3, 0, {ellipse_type, hyperbola_type}},
        {"oncurve4", 4, 0, {ellipse_type, hyperbola_type, parabola_type}},
        {"oncurve5", 5, 0, {ellipse_type, hyperbola_type, parabola_type}},
        {"focus", 0, 1, {ellipse_type, hyperbola_type, parabola_type}},
        {"focus_focus", 0, 2, {ellipse_type, hyperbola_type, parabola_type}},
        {"oncurve_focus", 1, 1, {ellipse_type, hyperbola_type, parabola_type}},
        {"oncurve_focus_focus", 1, 2, {ellipse_type, hyperbola_type}},
    };
    std::mt19937 rng(84);
    for (StepClass const& c : classes) {
        int checked = 0, moved = 0;
        for (int i = 0; i < 300; ++i) {
            conic_type const t = c.types[i % c.types.size()];
            Figure f;
            Build(f, c, rng, t);
            std::string const what =
                std::string(c.name) + " figure " + std::to_string(i) + " type " + std::to_string(static_cast<int>(t));
            ASSERT_TRUE(f.Run()) << what;
            if (!f.conic->value_exists()) continue;
            ++checked;
            EXPECT_LT(f.Gap(), 1e-9) << what;
            EXPECT_LT(f.PointDefect(), 1e-9) << what;
            // Drag one input a little and solve again.
            std::uniform_real_distribution<double> nudge(-1e-3, 1e-3);
            SymGPoint* p = !f.on.empty() ? f.on[0] : f.foci[0];
            s_point const q = p->as_point();
            f.s.move(p, q.x.AsDouble() + nudge(rng), q.y.AsDouble() + nudge(rng));
            f.s.model.ClearStoredValues(); // a new run knows no distances yet
            ASSERT_TRUE(f.Run()) << what;
            if (!f.conic->value_exists()) continue;
            ++moved;
            EXPECT_LT(f.Gap(), 1e-9) << what << " after a move";
            EXPECT_LT(f.PointDefect(), 1e-9) << what << " after a move";
        }
        // Nearly every figure is a proper conic of its kind.
        EXPECT_GT(checked, 270) << c.name;
        EXPECT_GT(moved, 250) << c.name;
    }
}

TEST(SymConicThroughPoints, OnePointParabolaPassesThroughItsPointWhereverItLies) {
    // Focus (0, 1), vertex (0, 0); P off the perpendicular through the focus.
    for (double px : {3.0, -2.0, 0.5}) {
        Figure f;
        f.conic = f.s.conic(0, 0, 0, 1, 0, parabola_type);
        f.on.push_back(f.s.point(px, 5));
        f.on_edges.push_back(f.s.link(new gon_curve(f.on.back(), f.conic)));
        f.step = std::make_unique<SymConstructCentralConicOncurve>(&f.s.k, f.conic, f.on_edges[0], parabola_type);
        ASSERT_TRUE(f.Run());
        ASSERT_TRUE(f.conic->value_exists()) << px;
        EXPECT_LT(f.PointDefect(), 1e-12) << px;
        EXPECT_LT(f.Gap(), 1e-12) << px;
        bool origin = false, direction = false;
        f.step->contributes_arbitrary_origin_direction(origin, direction);
        EXPECT_TRUE(direction);
        EXPECT_FALSE(origin);
    }
    // A point straight ahead of the focus on the axis has no parabola with
    // this focus and axis: the directrix would pass through the focus.
    Figure f;
    f.conic = f.s.conic(0, 0, 0, 1, 0, parabola_type);
    f.on.push_back(f.s.point(0, 6));
    f.on_edges.push_back(f.s.link(new gon_curve(f.on.back(), f.conic)));
    f.step = std::make_unique<SymConstructCentralConicOncurve>(&f.s.k, f.conic, f.on_edges[0], parabola_type);
    f.Run();
    EXPECT_FALSE(f.conic->value_exists());
}

TEST(SymConicThroughPoints, FociAndPointFixTheSize) {
    // Foci (0,0), (4,0), P (2,3): a^2 = 13, c = 2, b^2 = 9.
    Figure f;
    f.conic = f.s.conic(2, 0, 5, 0, 4, ellipse_type);
    f.on.push_back(f.s.point(2, 3));
    f.on_edges.push_back(f.s.link(new gon_curve(f.on.back(), f.conic)));
    f.AddFocus(s_point(R(0), R(0)), 0);
    f.AddFocus(s_point(R(4), R(0)), 1);
    f.step = std::make_unique<SymConstructCentralConicOncurveFocusFocus>(
        &f.s.k, f.conic, f.on_edges[0], f.focus_edges[0], f.focus_edges[1], ellipse_type);
    ASSERT_TRUE(f.Run());
    SymEllipse const value = f.conic->SymConic();
    EXPECT_NEAR(Val(value.size_parameter), 9, 1e-12);
    EXPECT_LT(f.PointDefect(), 1e-12);
    EXPECT_LT(f.Gap(), 1e-12);
    bool origin = false, direction = false;
    f.step->contributes_arbitrary_origin_direction(origin, direction);
    EXPECT_FALSE(direction);
}

TEST(SymConicThroughPoints, OneFocusOfIndexOneKeepsTheOtherFocus) {
    // An ellipse whose given focus is its second: the free focus is the other.
    for (int index : {0, 1}) {
        Figure f;
        f.conic = f.s.conic(0, 0, 3, 0, 4, ellipse_type);
        s_point f1, f2;
        f.conic->ellipse().get_foci(f1, f2);
        f.AddFocus(index == 0 ? f1 : f2, index);
        f.step = std::make_unique<SymConstructCentralConicFocus>(&f.s.k, f.conic, f.focus_edges[0], ellipse_type);
        ASSERT_TRUE(f.Run());
        EXPECT_LT(f.Gap(), 1e-12) << index;
        s_point e1, e2;
        f.Exact().get_foci(e1, e2);
        EXPECT_GT(distance(e1, e2).AsDouble(), 1) << index;
    }
}

TEST(SymConicThroughPoints, PointAtAFocusTakesTheExactFocus) {
    struct Case {
        char const* what;
        conic_type type;
        int index;
    };
    std::vector<Case> cases = {{"ellipse, first focus", ellipse_type, 0},
                               {"ellipse, second focus", ellipse_type, 1},
                               {"hyperbola, second focus", hyperbola_type, 1},
                               {"parabola, vertex", parabola_type, 0},
                               {"parabola, focus", parabola_type, 1}};
    for (Case const& c : cases) {
        Scene s;
        SymGEllipse* conic = s.conic(1, 2, 4, 6, c.type == ellipse_type ? 9 : -9, c.type);
        s_point n1, n2;
        if (c.type == parabola_type) conic->ellipse().get_focus_vertex(n2, n1);
        else conic->ellipse().get_foci(n1, n2);
        s_point const want = c.index == 0 ? n1 : n2;
        // Starts near the focus it should take, as a dragged point would.
        SymGPoint* p = s.output(want.x.AsDouble() + 0.01, want.y.AsDouble());
        edge* e = s.link(new gconic_focus(p, conic, c.index));
        SymConstructCConicFocus step(&s.k, p, e);
        ASSERT_TRUE(s.Run(step)) << c.what;
        EXPECT_TRUE(p->state_bit(gobject::kBitConstructed)) << c.what;
        s_point const exact = p->AsPoint().RealPoint();
        EXPECT_NEAR(exact.x.AsDouble(), want.x.AsDouble(), 1e-12) << c.what;
        EXPECT_NEAR(exact.y.AsDouble(), want.y.AsDouble(), 1e-12) << c.what;
        EXPECT_NEAR(p->as_point().x.AsDouble(), want.x.AsDouble(), 1e-12) << c.what;
        SymPoint held(SymScalar(7), SymScalar(7));
        EXPECT_FALSE(step.AlreadyHaveOneFocus(held)) << c.what << ": a general conic has no defining points";
    }
}

TEST(SymConicThroughPoints, AlreadyHaveOneFocusReadsTheConstructedDefiningPoint) {
    Scene s;
    SymGPoint* f1 = s.output(0, 0);
    SymGPoint* f2 = s.point(4, 0);
    SymGPoint* on = s.point(2, 3);
    auto* conic = s.add(new SymGCentralConic(&s.k, f1, f2, on, ellipse_type));
    SymGPoint* p = s.output(0, 0);
    SymConstructCConicFocus step(&s.k, p, s.link(new gconic_focus(p, conic, 0)));
    SymPoint found(SymScalar(7), SymScalar(7));
    ASSERT_TRUE(step.AlreadyHaveOneFocus(found));
    EXPECT_NEAR(Val(found.x()), 4, 1e-12); // the first is not constructed yet
    f2->set_state_bit(gobject::kBitConstructed, false);
    EXPECT_FALSE(step.AlreadyHaveOneFocus(found));
    f1->set_state_bit(gobject::kBitConstructed, true);
    ASSERT_TRUE(step.AlreadyHaveOneFocus(found));
    EXPECT_NEAR(Val(found.x()), 0, 1e-12);
}

TEST(SymConicThroughPoints, CoefficientsAxisDataAndImagesOfTheExactValue) {
    Scene s;
    // Centre (1, 2), first axis end (4, 2), b^2 = 4: (x-1)^2/9 + (y-2)^2/4 = 1.
    SymGEllipse* conic = s.conic(1, 2, 4, 2, 4, ellipse_type);
    SymScalar a, b, c, sn;
    conic->GetPrincipalAxisData(a, b, c, sn);
    EXPECT_NEAR(Val(a), 3, 1e-12);
    EXPECT_NEAR(Val(b), 2, 1e-12);
    EXPECT_NEAR(Val(c), 1, 1e-12);
    EXPECT_NEAR(Val(sn), 0, 1e-12);
    SymScalar k[6];
    conic->GetCoefficients(k[0], k[1], k[2], k[3], k[4], k[5]);
    double const want[6] = {1.0 / 9, 1.0 / 4, 0, -1.0 / 9, -2.0 / 4, 1.0 / 9 + 1 - 1};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(Val(k[i]), want[i], 1e-12) << i;

    // A turn by a quarter and back through the inverse restores the value.
    SymGEllipse* image = s.conic(0, 0, 1, 0, 1, ellipse_type);
    // (x, y) -> (3 - y, x - 2) and its inverse, row-major.
    SymScalar fwd[9] = {SymScalar(0),  SymScalar(-1), SymScalar(3), SymScalar(1), SymScalar(0),
                        SymScalar(-2), SymScalar(0),  SymScalar(0), SymScalar(1)};
    SymScalar inv[9] = {SymScalar(0), SymScalar(1), SymScalar(2), SymScalar(-1), SymScalar(0),
                        SymScalar(3), SymScalar(0), SymScalar(0), SymScalar(1)};
    SymTransform turn(fwd, inv, SymScalar(1), SymScalar(1));
    conic->UpdateTransformedObject(image, turn, 0, 0);
    s_ellipse const moved = image->SymConic().RealEllipse();
    // (4, 2) lies on the source; its image (1, 2) on the image, and (1, -4),
    // the image of the other axis end (-2, 2), as well.
    EXPECT_LT(OnConicDefect(moved, s_point(R(1), R(2))), 1e-12);
    EXPECT_LT(OnConicDefect(moved, s_point(R(1), R(-4))), 1e-12);
    SymGEllipse* back = s.conic(0, 0, 1, 0, 1, ellipse_type);
    image->UpdateTransformedObject(back, turn, 1, 0);
    EXPECT_LT(CoefficientGap(back->SymConic().RealEllipse(), conic->ellipse()), 1e-12);

    // The unit circle's tangent at (1, 0) has normal along (1, 0).
    SymGEllipse* circle = s.conic(0, 0, 1, 0, 1, ellipse_type);
    SymLine const t = circle->Tangent(SymPoint(SymScalar(1), SymScalar(0)));
    EXPECT_NEAR(Val(t.normal.y()), 0, 1e-12);
    EXPECT_GT(Val(t.normal.x()), 0);
}

TEST(SymConicThroughPoints, PencilFitDoesNotDependOnTheConicsScale) {
    // x^2 + 2y^2 - 3 = 0 in the pencil of (x^2 - 1) and (y^2 - 1): t = 2.
    quadratic_form q1(R(1), R(0), R(0), R(0), R(0), R(-1)), q2(R(0), R(1), R(0), R(0), R(0), R(-1));
    for (double scale : {1.0, 1e-5, 1e5}) {
        quadratic_form q3(R(scale), R(2 * scale), R(0), R(0), R(0), R(-3 * scale));
        EXPECT_NEAR(best_fit_pencil_member(q1, q2, q3).AsDouble(), 2, 1e-9) << scale;
    }
}

} // namespace
