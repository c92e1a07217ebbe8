// Curve approximations placed from their points: the exact start and step
// that the steps give from one or two tied points, the two-point adder of the
// engine, the indexed points, the choice of step by remaining degree, and the
// exact arcs of polar curves.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "geometry/edge.h"
#include "geometry/edgeCurve.h"
#include "symgeometry/SymConstructCurveApproximation.h"
#include "symgeometry/SymGCurveApproximation.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGPolarFunction.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

constexpr double kPi = std::numbers::pi;

double Value(SymScalar s) {
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

struct Chain {
    GeometryEngine engine;
    SCGObject circle;
    const double r = 2;

    Chain() {
        engine.SetObjectCreationHandler(std::make_unique<SCObjectCreationHandler>());
        circle = engine.AddCircle(At(0, 0), At(r, 0), false);
    }
    SCGObject At(double x, double y) {
        SymScalar sx{SCReal(x)}, sy{SCReal(y)};
        return engine.AddPoint(sx, sy, false);
    }
    // The point of the circle at parameter t.
    SCGObject OnCircle(double t) { return At(r * std::cos(t), r * std::sin(t)); }
    SymGCurveApproximation* Bare(int count, bool closed, SCGObject& keep) {
        bool added = false;
        keep = engine.AddCurveApproximation(circle, SymScalar(count), closed, added);
        return As<SymGCurveApproximation>(keep.get());
    }
    edge* Tie(SCGObject const& point, SCGObject const& chain, int index) {
        return As<edge>(engine.AddCurveApproximationPoint(point, chain, index).get());
    }
    void ExpectAt(gobject* p, double t, char const* what) {
        ASSERT_NE(p, nullptr) << what;
        s_point v = p->as_point();
        EXPECT_NEAR(v.x.AsDouble(), r * std::cos(t), 1e-12) << what;
        EXPECT_NEAR(v.y.AsDouble(), r * std::sin(t), 1e-12) << what;
        SymPoint exact = SymGeomModel::AsSymBasicGeomObj(p)->AsPoint();
        EXPECT_NEAR(Value(exact.x()), r * std::cos(t), 1e-12) << what;
        EXPECT_NEAR(Value(exact.y()), r * std::sin(t), 1e-12) << what;
    }
};

} // namespace

TEST(GeometryEngineApproximations, TwoPointAdderMakesPointsSegmentsAndOneLastSegment) {
    // One point twice: a closed chain of m points turning once around.
    {
        Chain f;
        SCGObject p = f.OnCircle(kPi / 2);
        bool added = false;
        SCGObject made = f.engine.AddCurveApproximation(f.circle, SymScalar(4), p, p, added);
        ASSERT_TRUE(added);
        auto* chain = As<SymGCurveApproximation>(made.get());
        EXPECT_TRUE(chain->closed());
        EXPECT_EQ(chain->highest_index, 3);
        EXPECT_NEAR(Value(chain->step), kPi / 2, 1e-12);
        for (int i = 1; i < 4; ++i) f.ExpectAt(chain->GetPoint(i), kPi / 2 + i * kPi / 2, "closed point");
        EXPECT_EQ(chain->GetPoint(0), p.get());
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(chain->GetPoint(i)->common_endpoint_of_segment(chain->GetPoint((i + 1) % 4)), nullptr) << i;
        // The flag follows the last segment: a resize to the same count adds nothing.
        EXPECT_FALSE(chain->closing_segment_absent);
        EXPECT_FALSE(chain->PerhapsNeedsGeometryAddedOrRemoved());
    }
    // Two points: an open chain with the end point at index -1; a count below 3 is raised to 3.
    for (int count : {4, 2}) {
        Chain f;
        SCGObject p = f.OnCircle(0), q = f.OnCircle(kPi / 2);
        bool added = false;
        SCGObject made = f.engine.AddCurveApproximation(f.circle, SymScalar(count), p, q, added);
        ASSERT_TRUE(added);
        auto* chain = As<SymGCurveApproximation>(made.get());
        const int m = std::max(count, 3);
        EXPECT_FALSE(chain->closed());
        EXPECT_EQ(chain->point_count(), m);
        EXPECT_EQ(chain->highest_index, m - 1);
        EXPECT_EQ(chain->GetPoint(-1), q.get());
        for (int i = 1; i < m; ++i) f.ExpectAt(chain->GetPoint(i), i * (kPi / 2) / m, "open point");
        for (int i = 0; i + 1 < m; ++i)
            EXPECT_NE(chain->GetPoint(i)->common_endpoint_of_segment(chain->GetPoint(i + 1)), nullptr) << i;
        EXPECT_NE(chain->GetPoint(m - 1)->common_endpoint_of_segment(As<gpoint>(q.get())), nullptr);
        EXPECT_FALSE(chain->PerhapsNeedsGeometryAddedOrRemoved());
        // The stretch to the end point is the whole quarter of chords.
        const double chord = 2 * f.r * std::sin(kPi / (4 * m));
        EXPECT_NEAR(Value(chain->PerimeterContribution(0, -1)), m * chord, 1e-9);
    }
    // Refused: no curve, a count beyond the cap.
    Chain f;
    SCGObject p = f.OnCircle(0);
    bool added = true;
    EXPECT_FALSE(f.engine.AddCurveApproximation(f.circle, SymScalar(SCReal(1e9)), p, p, added));
    EXPECT_FALSE(added);
    EXPECT_FALSE(f.engine.AddCurveApproximation(SCGObject(), SymScalar(4), p, p, added));
}

TEST(GeometryEngineApproximations, TwoGivenPointsFixStartAndStep) {
    const struct {
        int i1, i2;
        double t1, t2;
        double start, step;
        bool end_given;
    } cases[] = {
        {0, 3, 0.3, 1.2, 0.3, 0.3, false},
        // Point 0 comes first; the recorded order is turned for later runs.
        {3, 0, 1.2, 0.3, 0.3, 0.3, false},
        {0, 1, 0.5, 1.5, 0.5, 1.0, true},
        // On the circle the later index gets the turn added: the step stays positive.
        {0, 2, 5.5, 0.5, 5.5, (0.5 + 2 * kPi - 5.5) / 2, false},
        {1, 3, 1.0, 2.0, 0.5, 0.5, false},
    };
    for (auto const& c : cases) {
        Chain f;
        SCGObject keep;
        SymGCurveApproximation* chain = f.Bare(8, false, keep);
        SCGObject p1 = f.OnCircle(c.t1), p2 = f.OnCircle(c.t2);
        edge* e1 = f.Tie(p1, keep, c.i1);
        edge* e2 = f.Tie(p2, keep, c.i2);
        SymConstructCurveApproximationPP place(f.engine.SymbolicConstructor(), chain, e1, e2);
        place.prepare_construction();
        // The second run must read what the first one left.
        for (int run = 0; run < 2; ++run) {
            place.do_construction();
            EXPECT_NEAR(Value(chain->start), c.start, 1e-9) << c.i1 << "," << c.i2 << " run " << run;
            EXPECT_NEAR(Value(chain->step), c.step, 1e-9) << c.i1 << "," << c.i2 << " run " << run;
            EXPECT_EQ(chain->end_given, c.end_given);
            EXPECT_TRUE(place.output_exists());
        }
        if (c.end_given) {
            EXPECT_NEAR(Value(chain->end), c.t2, 1e-9);
        }
        // The indexed points follow start and step exactly.
        SymPoint three = chain->PointLocation(SymScalar(3));
        EXPECT_NEAR(Value(three.x()), f.r * std::cos(c.start + 3 * c.step), 1e-9);
    }
}

TEST(GeometryEngineApproximations, OnePointOrTwoOwnPointsFixStartAndStep) {
    // Closed, from one point of index k at s: step 2 pi / m, start s - k * step.
    {
        Chain f;
        SCGObject keep;
        SymGCurveApproximation* chain = f.Bare(6, true, keep);
        edge* e = f.Tie(f.OnCircle(1.0), keep, 2);
        SymConstructCurveApproximationP place(f.engine.SymbolicConstructor(), chain, e);
        place.prepare_construction();
        place.do_construction();
        EXPECT_NEAR(Value(chain->step), 2 * kPi / 6, 1e-12);
        EXPECT_NEAR(Value(chain->start), 1.0 - 2 * (2 * kPi / 6), 1e-12);
    }
    // Open, from one point and another tie; then from two own points; alone, nothing.
    {
        Chain f;
        SCGObject keep;
        SymGCurveApproximation* chain = f.Bare(6, false, keep);
        chain->start = SymScalar(7);
        SymConstructCurveApproximation own(f.engine.SymbolicConstructor(), chain);
        own.prepare_construction();
        own.do_construction();
        EXPECT_FALSE(own.output_exists());
        EXPECT_DOUBLE_EQ(Value(chain->start), 7.0);

        edge* e = f.Tie(f.OnCircle(0.4), keep, 1);
        f.Tie(f.OnCircle(1.0), keep, 4);
        SymConstructCurveApproximationP place(f.engine.SymbolicConstructor(), chain, e);
        place.prepare_construction();
        place.do_construction();
        EXPECT_NEAR(Value(chain->step), 0.2, 1e-9);
        EXPECT_NEAR(Value(chain->start), 0.2, 1e-9);

        chain->start = SymScalar(0);
        own.do_construction();
        EXPECT_TRUE(own.output_exists());
        EXPECT_NEAR(Value(chain->step), 0.2, 1e-9);
        EXPECT_NEAR(Value(chain->start), 0.2, 1e-9);
        EXPECT_FALSE(chain->end_given);
    }
}

TEST(GeometryEngineApproximations, IndexedPointAndDegreeMatch) {
    Chain f;
    SCGObject p = f.OnCircle(0), q = f.OnCircle(kPi / 2);
    bool added = false;
    SCGObject made = f.engine.AddCurveApproximation(f.circle, SymScalar(4), p, q, added);
    auto* chain = As<SymGCurveApproximation>(made.get());

    // Index -1 of an open chain of count 4 is index 4, the end; index 5 is out of range.
    SCGObject end = f.At(9, 9), outside = f.At(9, 9);
    SCGObject tie_end(new gcurve_approximation_point(end.get(), chain, -1));
    edge* e_end = As<edge>(tie_end.get());
    SCGObject tie_out(new gcurve_approximation_point(outside.get(), chain, 5));
    {
        SymConstructCCurveApproximationPoint place(f.engine.SymbolicConstructor(), As<gbasic_geomobj>(end.get()),
                                                   e_end);
        place.prepare_construction();
        place.do_construction();
        f.ExpectAt(end.get(), kPi / 2, "index -1");
        EXPECT_TRUE(end->value_exists());
    }
    {
        SymConstructCCurveApproximationPoint place(f.engine.SymbolicConstructor(), As<gbasic_geomobj>(outside.get()),
                                                   As<edge>(tie_out.get()));
        place.prepare_construction();
        place.do_construction();
        EXPECT_FALSE(outside->value_exists());
    }

    // By remaining degree: (dependency, point, point) on an open chain, and
    // never on a closed one; with a count edge the same steps.
    struct Probe {
        int degree;
        bool closed;
        bool matches;
    } const probes[] = {{4, false, true}, {4, true, false}, {0, false, false}, {1, false, false}, {6, false, false}};
    for (auto const& probe : probes) {
        Chain g;
        SCGObject keep;
        SymGCurveApproximation* c = g.Bare(4, probe.closed, keep);
        g.Tie(g.OnCircle(0), keep, 0);
        g.Tie(g.OnCircle(1), keep, probe.closed ? 2 : -1);
        c->add_graph_degree(probe.degree - c->graph_degree());
        construction* step = nullptr;
        EXPECT_EQ(c->match_construction(step, false), probe.matches) << probe.degree << probe.closed;
        EXPECT_EQ(step, nullptr);
        if (probe.matches) {
            ASSERT_TRUE(c->match_construction(step, true));
            EXPECT_NE(dynamic_cast<SymConstructCurveApproximationPP*>(step), nullptr);
            delete step;
        }
    }
}

TEST(GeometryEngineApproximations, PolarArcIsExact) {
    // r = theta from 0 to 1 in radians; r = 2 from 0 to 90 in degrees.
    GeometryEngine engine;
    SymGeometryConstructor* constructor = engine.SymbolicConstructor();
    const struct {
        bool degrees;
        double from, to;
        double length, sector;
    } cases[] = {
        {false, 0, 1, (std::sqrt(2.0) + std::asinh(1.0)) / 2, -1.0 / 6},
        {true, 0, 90, kPi, -kPi},
    };
    for (auto const& c : cases) {
        SymScalar theta(CEString("theta"), SCReal(0), false);
        SymScalar radius = c.degrees ? SymScalar(2) : theta;
        SCGObject curve(new SymGPolarFunction(constructor, radius, theta, SCReal(c.from), SCReal(c.to), c.degrees));
        SCGObject arc_object(new SymGCurveApproximation(constructor, curve.get(), SymScalar(2), false, true));
        auto* arc = As<SymGCurveApproximation>(arc_object.get());
        arc->start = SymScalar(SCReal(c.from));
        arc->end = SymScalar(SCReal(c.to));
        arc->end_given = true;
        EXPECT_NEAR(Value(arc->PerimeterContribution(0, 1)), c.length, 1e-8) << c.degrees;
        EXPECT_NEAR(Value(arc->PerimeterContribution(0, -1)), c.length, 1e-8) << c.degrees;
        // The sector term and the two straight sides through the pole.
        SymPoint a = arc->PointLocation(SymScalar(SCReal(c.from)));
        SymPoint b = arc->PointLocation(SymScalar(SCReal(c.to)));
        SymScalar ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
        SymScalar sx(ax), sy(ay), tx(bx), ty(by);
        SCGObject p = engine.AddPoint(sx, sy, false), q = engine.AddPoint(tx, ty, false);
        const double straight =
            (0 - Value(a.x())) * (0 + Value(a.y())) / 2 + (Value(b.x()) - 0) * (Value(b.y()) + 0) / 2;
        SymScalar area = arc->AreaContribution(As<gpoint>(p.get()), As<gpoint>(q.get()), 0, 1);
        EXPECT_NEAR(Value(area), c.sector + straight, 1e-8) << c.degrees;
        EXPECT_NEAR(Value(arc->AreaContribution(As<gpoint>(q.get()), As<gpoint>(p.get()), 1, 0)), -Value(area), 1e-8);
    }
}
