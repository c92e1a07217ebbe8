// Midpoints, proportional points, bisectors and curve tangents: the degree
// gate, the output chosen by the eliminated dependency edge, the proportion
// as a quantity, and the exact values their steps give.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SymLineTestSupport.h"
#include "geometry/edge.h"
#include "geometry/gcurve.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGCurve.h"
#include "symgeometry/SymGRelation.h"

namespace {

using namespace sym_line_test;

// Converts the stored value to double before the test, so infinity and NaN both give false. It
// reads the value as it stands and does not recompute it from the variables the way Fresh does.
bool IsFinite(SymScalar const& s) { return std::isfinite(D(s.RealValue())); }

// The circle about (1, 2) of radius 5 as a parametric curve, t in radians.
class TestCircleCurve : public gcurve, public SymGCurve {
public:
    TestCircleCurve() : SymGCurve(nullptr) {}
    int type() const override { return kTypeParametricCurve; }
    s_point project_point_on_curve(s_point p) override { return p; }
    // Numerically the normal points inwards, against the symbolic one.
    s_line tangent(s_point p, SCReal) override {
        // The constant is chosen so that p itself satisfies the line equation. For p = (6, 2) the
        // normal is (-5, 0) and the constant 30, and -5 * 6 + 30 = 0.
        s_vector n = s_point(R(1), R(2)) - p;
        return s_line(n.x, n.y, -(n * (p - s_point(R(0), R(0)))));
    }
    // The numeric and symbolic tangents of this circle do not use t; a point on it is built from
    // the same formula in the tangent test, with t = 0.6.
    SymPoint SymEvaluate(SymScalar t) const override {
        return SymPoint(SymScalar(1) + SymScalar(5) * cos(t), SymScalar(2) + SymScalar(5) * sin(t));
    }
    // The normal runs from the centre to p, so it points outwards. At (6, 2) it is (5, 0) where
    // the numeric tangent has (-5, 0), and that difference lets a test see whether a step turns
    // the symbolic line round.
    SymLine Tangent(SymPoint p) override { return SymLine(SymVector(p - SymPoint(SymScalar(1), SymScalar(2))), p); }
    using SymGCurve::Tangent;
};

// A locus-like curve for the mechanics case.
class TestLocus : public gcurve, public SymGCurve {
public:
    TestLocus() : SymGCurve(nullptr) {}
    // The mechanics case depends on this type; the circle above reports a parametric curve
    // instead.
    int type() const override { return kTypeLocus; }
    int SymType() const override { return 23; }
    s_point project_point_on_curve(s_point p) override { return p; }
    // The curve is the x-axis with t as the x-coordinate.
    SymPoint SymEvaluate(SymScalar t) const override { return SymPoint(t, SymScalar(0)); }
};

// The step of the plan that places g; null when there is none.
template <class T>
T* StepPlacing(LineFigure& f, gobject* g) {
    // Before a plan exists there is nothing to search, so the answer is the same null as for a
    // missing step. A returned step still belongs to the plan, and callers must not delete it.
    construction_list* plan = f.engine.current_plan();
    if (!plan) return nullptr;
    // Both the output object and the step's class must match. A step that places g but has another
    // class does not end the search.
    for (construction* c = plan->head(); c; c = plan->next())
        if (c->output().get() == g)
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

// The relations are asked directly with degrees set by hand. No plan is made, so the answers
// depend on the relation and its degree alone.
TEST(SymLineRelation, MatchOnlyAtGraphDegreeFour) {
    LineFigure f;
    SymGPoint* a = f.Point(0, 0);
    SymGPoint* b = f.Point(2, 0);
    SymGPoint* m = f.Point(1, 0);
    SymGLine* l1 = f.Line(1, 0, 0);
    SymGLine* l2 = f.Line(0, 1, 0);
    SymGLine* out = f.Line(1, 1, 0);
    auto* circle = f.Keep(new TestLocus);
    // Each relation is given its output object here, so none of them has to create one. Keep also
    // checks that the engine accepts the relation.
    gobject* relations[] = {
        f.Keep(new SymGMidpoint(&f.k, a, b, m)),
        f.Keep(new SymGProportionalpoint(&f.k, a, b, m, R(0.5), SymScalar(R(0.5)))),
        f.Keep(new SymGPerpendicularBisector(&f.k, a, b, out)),
        f.Keep(new SymGAngleBisector(&f.k, l1, l2, out, 1, 1)),
        f.Keep(new SymGCurveTangent(&f.k, circle, b, out)),
    };
    for (gobject* r : relations) {
        SCOPED_TRACE(r->type());
        EXPECT_EQ(r->ce_basic_type(), 4);
        // These degrees lie on both sides of 4, so a rule such as "4 or more" or "4 or less" would
        // fail as well.
        for (int degree : {6, 2, 0, 5}) {
            r->set_graph_degree_value(degree);
            // The pointer starts at null for each degree, so a step written despite a false answer
            // would show up in the check below.
            construction* step = nullptr;
            EXPECT_FALSE(r->match_construction(step, true));
            EXPECT_FALSE(r->match_construction(step, false));
            EXPECT_EQ(step, nullptr);
        }
        r->set_graph_degree_value(4);
        construction* step = nullptr;
        // Asking without creation has to come first. It answers true and leaves the pointer null,
        // which could no longer be checked once the creating call has filled it.
        EXPECT_TRUE(r->match_construction(step, false));
        EXPECT_EQ(step, nullptr);
        EXPECT_TRUE(r->match_construction(step, true));
        // The created step belongs to no plan, so the test has to own it and delete it.
        std::unique_ptr<construction> owned(step);
        EXPECT_NE(owned, nullptr);
    }
}

// The two given points are pinned, so only the third point's dependency edge
// can be eliminated first; the relation then computes that point. The given
// points keep the variable coordinates they were given.
TEST(SymLineRelation, EliminatedEdgeChoosesWhichPointTheMidpointPlaces) {
    struct Row {
        char const* what;
        // Index of the point left for the relation to compute; the other two are given.
        int free_last; // 0: A, 1: B, 2: M
    } const rows[] = {{"A from M and B", 0}, {"B from M and A", 1}, {"M from A and B", 2}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        LineFigure f;
        // The three positions already form a midpoint figure: (1 + 7) / 2 = 4 and (2 - 3) / 2 =
        // -0.5. Whichever point is left out, the other two determine it uniquely.
        double xy[3][2] = {{1, 2}, {7, -3}, {4, -0.5}};
        SymGPoint* p[3] = {nullptr, nullptr, nullptr};
        char const* names[3][2] = {{"ax", "ay"}, {"bx", "by"}, {"mx", "my"}};
        for (int i = 0; i < 3; ++i) {
            if (i == row.free_last) continue;
            p[i] = f.Point(xy[i][0], xy[i][1]);
            // Each given point gets its own pair of named variables, so the computed point has to
            // come out as an expression in them and not just as a number.
            p[i]->SetPoint(SymPoint(SymScalar(CEString(names[i][0]), R(xy[i][0]), false),
                                    SymScalar(CEString(names[i][1]), R(xy[i][1]), false)));
            // The computed point does not get this call, and that is what makes the engine choose
            // its edge.
            f.engine.set_draggable(p[i], 1);
        }
        // The computed point starts away from its place.
        p[row.free_last] = f.Point(20, 20);
        // The argument order is A, B, M in all three rows. Which of them is the output is left to
        // the plan.
        auto* relation = f.Keep(new SymGMidpoint(&f.k, p[0], p[1], p[2]));
        ASSERT_EQ(f.Solve(), 0);
        auto* step = StepPlacing<SymConstructMidpoint>(f, p[row.free_last]);
        ASSERT_NE(step, nullptr);
        // Mode 1 places M. Both ends share mode 0 because the formula is the same for either: the
        // computed end is 2M minus the other end. For A that gives 2 * 4 - 7 = 1 and 2 * -0.5 + 3
        // = 2.
        EXPECT_EQ(step->mode(), row.free_last == 2 ? 1 : 0);
        SymPoint a = p[0]->AsPoint(), b = p[1]->AsPoint(), m = p[2]->AsPoint();
        // M = (A + B) / 2 holds exactly, and numerically at the computed point.
        EXPECT_NEAR(Fresh(a.x()) + Fresh(b.x()) - 2 * Fresh(m.x()), 0, 1e-12);
        EXPECT_NEAR(Fresh(a.y()) + Fresh(b.y()) - 2 * Fresh(m.y()), 0, 1e-12);
        // The symbolic and numeric values must agree at the given points too, not just at the
        // computed one.
        for (SymGPoint* q : p) EXPECT_LT(PointMiss(q->AsPoint(), q->as_point()), 1e-12);
        EXPECT_TRUE(p[row.free_last]->state_bit(gobject::kBitConstructed));
        EXPECT_TRUE(relation->is_live());
    }
}

struct ProportionScene {
    // P starts at a quarter of the way from A to B: 1 + 0.25 * 4 = 2 and 1 + 0.25 * 2 = 1.5. The
    // start therefore fits t = 0.25, and for other proportions the step has to change its output.
    explicit ProportionScene(SymScalar const& t) {
        a = f.Point(1, 1);
        b = f.Point(5, 3);
        p = f.Point(2, 1.5);
        a->SetPoint(SymPoint(SymScalar(1), SymScalar(1)));
        b->SetPoint(SymPoint(SymScalar(5), SymScalar(3)));
        p->SetPoint(SymPoint(SymScalar(2), SymScalar(R(1.5))));
        // The number and the symbolic proportion both come from t, so they agree when the relation
        // is made.
        relation = f.Keep(new SymGProportionalpoint(&f.k, a, b, p, t.RealValue(), t));
    }
    // Runs the step of the given case and returns its output.
    SymGPoint* Run(int role) {
        // The role names the point to place: 2 for P, 1 for B, 0 for A. The constructor takes the
        // two given points first and the output third, so the order of the points changes with the
        // role.
        std::unique_ptr<SymConstructProportionalpoint> step;
        switch (role) {
        case 2: step = std::make_unique<SymConstructProportionalpoint>(&f.k, a, b, p, relation, 2); break;
        case 1: step = std::make_unique<SymConstructProportionalpoint>(&f.k, p, a, b, relation, 1); break;
        default: step = std::make_unique<SymConstructProportionalpoint>(&f.k, p, b, a, relation, 0); break;
        }
        // The step runs outside a plan, so the scene makes the three calls itself, in this order.
        step->prepare_construction();
        step->do_construction();
        step->do_post_construction();
        // The step is destroyed on return. The point outlives it because the figure holds a handle
        // to it.
        return As<SymGPoint>(step->output().get());
    }
    // Declared first, so the figure exists before the constructor body uses it. The pointers below
    // stay valid as long as it lives.
    LineFigure f;
    SymGPoint* a;
    SymGPoint* b;
    SymGPoint* p;
    SymGProportionalpoint* relation;
};

// From P = (1 - t)A + tB follow B = (P - (1 - t)A) / t and A = (P - tB) / (1 - t). Placing B
// therefore fails at t = 0 and placing A at t = 1, while placing P divides by nothing.
TEST(SymLineRelation, ProportionsThatDivideByZeroLeaveTheOutputNonExistent) {
    {
        // t = 0 places P at A.
        ProportionScene s(SymScalar(0));
        SymGPoint* out = s.Run(2);
        EXPECT_TRUE(out->exists());
        EXPECT_DOUBLE_EQ(Fresh(out->AsPoint().x()), 1);
        EXPECT_DOUBLE_EQ(Fresh(out->AsPoint().y()), 1);
    }
    struct Row {
        char const* what;
        int t;
        int role;
    } const rows[] = {{"B from t = 0", 0, 1}, {"A from t = 1", 1, 0}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        ProportionScene s{SymScalar(row.t)};
        SymGPoint* target = row.role == 1 ? s.b : s.a;
        // Read before the step runs, since the step works on this same point. It is 5 for B and 1
        // for A.
        double x_before = D(target->AsPoint().x().RealValue());
        SymGPoint* out = s.Run(row.role);
        // The step reports the scene's own point as its output, not a new one.
        EXPECT_EQ(out, target);
        EXPECT_FALSE(out->exists());
        // A failed step still marks its output as constructed. The bit says that the step has run,
        // and exists() says whether the point has a place.
        EXPECT_TRUE(out->state_bit(gobject::kBitConstructed));
        // The previous value stays: no division by zero was stored.
        EXPECT_TRUE(IsFinite(out->AsPoint().x()) && IsFinite(out->AsPoint().y()));
        EXPECT_DOUBLE_EQ(D(out->AsPoint().x().RealValue()), x_before);
    }
    {
        // t = 1 is no division for B: B = P.
        ProportionScene s(SymScalar(1));
        // With t = 1 the formula for B gives (P - 0 * A) / 1, which is (2, 1.5).
        SymGPoint* out = s.Run(1);
        EXPECT_TRUE(out->exists());
        EXPECT_DOUBLE_EQ(Fresh(out->AsPoint().x()), 2);
        EXPECT_DOUBLE_EQ(Fresh(out->AsPoint().y()), 1.5);
    }
    {
        // A variable proportion: each case inverts the others.
        SymScalar t(CEString("t"), R(0.25), false);
        // A new scene for each role keeps one role's output from becoming the next one's input. At
        // t = 0.25 each role gives back its starting position, for example B.x = (2 - 0.75 * 1) /
        // 0.25 = 5.
        for (int role : {2, 1, 0}) {
            ProportionScene s(t);
            SymGPoint* out = s.Run(role);
            SymPoint a = s.a->AsPoint(), b = s.b->AsPoint(), p = s.p->AsPoint();
            EXPECT_TRUE(out->exists());
            // The weights are 1 - t and t. With the scene's numbers, 0.75 * 1 + 0.25 * 5 - 2 = 0.
            EXPECT_NEAR(0.75 * Fresh(a.x()) + 0.25 * Fresh(b.x()) - Fresh(p.x()), 0, 1e-12) << role;
            EXPECT_NEAR(0.75 * Fresh(a.y()) + 0.25 * Fresh(b.y()) - Fresh(p.y()), 0, 1e-12) << role;
            EXPECT_LT(PointMiss(out->AsPoint(), out->as_point()), 1e-12) << role;
        }
    }
}

TEST(SymLineRelation, ProportionIsMeasuredAndSetAsAQuantity) {
    ProportionScene s(SymScalar(CEString("t"), R(0.5), false));
    // Taken before the change so that the identity of its value object can be compared afterwards.
    SymScalar before = s.relation->SymbolicQuantity();
    s.relation->SetQuantityRealValue(R(0.25));
    EXPECT_DOUBLE_EQ(D(s.relation->proportion()), 0.25);
    EXPECT_DOUBLE_EQ(D(s.relation->SymbolicQuantity().RealValue()), 0.25);
    // Setting the quantity changes the number inside the same value object. Expressions that
    // already refer to t therefore see 0.25 without being rebuilt.
    EXPECT_EQ(s.relation->SymbolicQuantity().GetRValue(), before.GetRValue());
    EXPECT_TRUE(s.relation->is_scalar());
    // The measure projects P onto AB: (P - A) · (B - A) / |B - A|², with B - A = (4, 2) and a
    // squared length of 20. (9, 5) gives (8 * 4 + 4 * 2) / 20 = 2. (3, 10) lies off the line and
    // still gives (2 * 4 + 9 * 2) / 20 = 1.3.
    struct Row {
        double px, py, expected;
    } const rows[] = {{5, 3, 1}, {1, 1, 0}, {9, 5, 2}, {3, 2, 0.5}, {3, 10, 1.3}};
    for (Row const& row : rows) {
        // This moves the numeric point alone; the symbolic one stays at (2, 1.5). The results show
        // that the measure reads numeric positions.
        s.p->value().set_point(s_point(R(row.px), R(row.py)));
        EXPECT_NEAR(D(s.relation->MeasureQuantityRealValue()), row.expected, 1e-12);
    }
    // Coincident ends measure 0, never 0 / 0.
    s.b->value().set_point(s_point(R(1), R(1)));
    // P is moved away from A so that the zero comes from the coincident ends and not from P lying
    // on A.
    s.p->value().set_point(s_point(R(4), R(4)));
    EXPECT_EQ(D(s.relation->MeasureQuantityRealValue()), 0);
    // The same call through the base class must reach the relation's own measurement.
    QuantitativeSymEdge* quantity = s.relation;
    EXPECT_EQ(D(quantity->MeasureQuantityRealValue()), 0);
}

TEST(SymLineRelation, PerpendicularBisectorMakesItsLineAndPlacesItExactly) {
    LineFigure f;
    SymGPoint* a = f.Point(0, 0);
    SymGPoint* b = f.Point(2, 0);
    // With a null output the relation creates the line itself.
    auto* relation = f.Keep(new SymGPerpendicularBisector(&f.k, a, b, nullptr));
    auto* line = dynamic_cast<SymGLine*>(relation->bisector());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->is_live());
    // The new line has its numeric place before any solve: x - 1 = 0, through the midpoint (1, 0)
    // and perpendicular to AB.
    EXPECT_NEAR(D(line->as_line().normal.x), 1, 1e-15);
    EXPECT_NEAR(D(line->as_line().c), -1, 1e-15);
    ASSERT_EQ(f.Solve(), 0);
    ASSERT_NE(StepPlacing<SymConstructPerpendicularBisector>(f, line), nullptr);
    SymLine l = line->AsLine();
    // The symbolic normal is B - A = (2, 0) and is not scaled to unit length, so the exact line is
    // 2x - 2 = 0. LineMiss normalises both lines before it compares them.
    EXPECT_NEAR(Fresh(l.normal.x()), 2, 1e-12);
    EXPECT_NEAR(Fresh(l.normal.y()), 0, 1e-12);
    EXPECT_NEAR(Fresh(l.constant) + Fresh(l.normal.x()) * 1, 0, 1e-12);
    EXPECT_LT(LineMiss(l, line->as_line()), 1e-12);
}

// The lines are y = 0 and y = x + 2. The selector changes the second sign and leaves the first, so
// the two bisectors combine the same lines with opposite relative signs.
TEST(SymLineRelation, AngleBisectorSignsAndOrientation) {
    LineFigure f;
    SymGLine* l1 = f.Line(0, 1, 0);
    SymGLine* l2 = f.Line(-1, 1, -2);
    SymGAngleBisector internal(&f.k, l1, l2, 1);
    SymGAngleBisector external(&f.k, l1, l2, -1);
    EXPECT_EQ(internal.first_sign(), external.first_sign());
    EXPECT_EQ(internal.second_sign(), -external.second_sign());
    // The step's line follows the output's orientation, and the numeric line
    // becomes its normalised value.
    s_line b = angle_bisector(l1->as_line(), 1, l2->as_line(), 1);
    // Filled in the pass with side 1 and compared in the pass with side -1, so the positive side
    // has to run first.
    SymLine first;
    for (double side : {1.0, -1.0}) {
        // The output starts parallel to the bisector, in one of its two directions, with its
        // constant off by 0.5. The direction tells the step which orientation to keep, and the
        // offset proves that it really moves the line.
        SymGLine* out = f.Line(side * D(b.normal.x), side * D(b.normal.y), side * D(b.c) + 0.5);
        // No engine run has marked the input lines as constructed, so the test sets the bits
        // itself before the step.
        l1->set_state_bit(gobject::kBitConstructed, true);
        l2->set_state_bit(gobject::kBitConstructed, true);
        SymConstructAngleBisectorMidLine step(&f.k, l1, l2, 1, 1, out);
        step.do_construction();
        EXPECT_EQ(step.orientation(), side > 0 ? 1 : -1);
        SymLine l = out->AsLine();
        EXPECT_LT(LineMiss(l, out->as_line()), 1e-12);
        // The offset of 0.5 is gone and the sign still follows the side.
        EXPECT_NEAR(D(out->as_line().c), side * D(b.c), 1e-12);
        if (side > 0) first = l;
        else EXPECT_NEAR(Fresh(l.normal.x()), -Fresh(first.normal.x()), 1e-12);
    }
}

TEST(SymLineRelation, AngleBisectorInTheEngineThroughASharedCorner) {
    LineFigure f;
    SymGPoint* corner = f.Point(1, 1);
    SymGPoint* p = f.Point(5, 2);
    SymGPoint* q = f.Point(0, 6);
    auto* s1 = f.Keep(new SymGSegment(&f.k, corner, p));
    auto* s2 = f.Keep(new SymGSegment(&f.k, corner, q));
    // No output line is passed, so the relation supplies its own, which is fetched after the
    // solve.
    auto* relation = f.Keep(new SymGAngleBisector(&f.k, s1, s2, 1));
    ASSERT_EQ(f.Solve(), 0);
    auto* line = dynamic_cast<SymGLine*>(relation->bisector());
    ASSERT_NE(line, nullptr);
    ASSERT_NE(StepPlacing<SymConstructAngleBisectorMidLine>(f, line), nullptr);
    SymLine l = line->AsLine();
    EXPECT_LT(LineMiss(l, line->as_line()), 1e-12);
    // Through the corner's symbolic point, equally inclined to both sides.
    SymPoint c = corner->AsPoint();
    EXPECT_NEAR(Fresh(l.normal.x()) * Fresh(c.x()) + Fresh(l.normal.y()) * Fresh(c.y()) + Fresh(l.constant), 0, 1e-12);
    s_line n = line->as_line();
    // The normals have unit length, so each product is the cosine of the angle between the
    // bisector and a side. The absolute value removes the effect of the sides' own orientations.
    SCReal d1 = fabs(n.normal * s1->as_line().normal);
    SCReal d2 = fabs(n.normal * s2->as_line().normal);
    EXPECT_NEAR(D(d1), D(d2), 1e-12);
}

TEST(SymLineRelation, CurveTangentFollowsTheOutputsOrientation) {
    {
        LineFigure f;
        auto* circle = f.Keep(new TestCircleCurve);
        // Q at angle 0.6 on the circle.
        double t = 0.6;
        SymGPoint* q = f.Point(1 + 5 * std::cos(t), 2 + 5 * std::sin(t));
        // The point carries its curve parameter in both its symbolic and its numeric value, in
        // slots with different indices. Both are set here because no step has placed Q on the
        // curve.
        q->SymBasicGeomObj::m_value[3] = SymScalar(R(t));
        q->value().set_slot(4, R(t));
        // The output starts with the outward normal and passes through the origin, so the inward
        // normal checked below cannot be left over from the start.
        SymGLine* out = f.Line(std::cos(t), std::sin(t), 0);
        SymConstructCurveTangent step(&f.k, circle, q, out);
        step.do_construction();
        SymLine l = out->AsLine();
        EXPECT_TRUE(out->exists());
        EXPECT_TRUE(out->state_bit(gobject::kBitConstructed));
        // Reversed to the numeric step's inward normal.
        EXPECT_LT(Fresh(l.normal.x()) * std::cos(t) + Fresh(l.normal.y()) * std::sin(t), 0);
        EXPECT_LT(LineMiss(l, out->as_line()), 1e-12);
        // It touches at Q.
        EXPECT_NEAR(D(distance(q->as_point(), out->as_line())), 0, 1e-12);
    }
    {
        // During a mechanics resolve the tangent of a locus keeps its value.
        LineFigure f;
        auto* locus = f.Keep(new TestLocus);
        SymGPoint* q = f.Point(1, 0);
        SymGLine* out = f.Line(0, 1, -3);
        SymLine before(SymScalar(0), SymScalar(1), SymScalar(-3), false);
        out->SetLine(before);
        // The flag is read when the step runs, not when it is built: the same step object gives a
        // different result below once the flag is cleared.
        f.model.m_mechanics_resolve = true;
        SymConstructCurveTangent step(&f.k, locus, q, out);
        step.do_construction();
        EXPECT_TRUE(out->state_bit(gobject::kBitConstructed));
        EXPECT_DOUBLE_EQ(D(out->as_line().c), -3);
        // Comparing the value objects shows that the symbolic line was left alone and not replaced
        // by one with an equal value.
        EXPECT_EQ(out->AsLine().constant.GetRValue(), before.constant.GetRValue());
        // Outside a resolve it is computed: here the curve's default tangent x = 0.
        f.model.m_mechanics_resolve = false;
        step.do_construction();
        EXPECT_LT(LineMiss(out->AsLine(), out->as_line()), 1e-12);
    }
}

} // namespace
