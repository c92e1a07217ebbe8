// Quantitative symbolic edges: counts, directions, directed angles and their
// reduction, copies, visitor dispatch and the numeric agreement with the
// plain numeric edges.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "SymEdgeTestSupport.h"
#include "geometry/ParallelLineCongruenceClass.h"
#include "geometry/conengn.h"
#include "geometry/vertex.h"
#include "numeric/SCFunction.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

using namespace sym_object_test;

// The double nearest to pi. The reduction test compares results bit for bit with sums of 2 * kPi,
// so a shorter literal would make it fail.
constexpr double kPi = 3.141592653589793;

// Keeps the objects of a test alive: the tests work with the raw pointers handed back by keep(),
// which stay usable as long as this Figure does. Declare it before anything that refers to those
// objects.
struct Figure {
    std::vector<SCGObject> held;
    // Hands the argument back with its own static type, so an edge can be created, stored and then
    // used through its concrete class in one statement.
    template <class T>
    T* keep(T* g) {
        held.emplace_back(g);
        return g;
    }
    gpoint* point(double x, double y) { return keep(new gpoint(s_point(SCReal(x), SCReal(y)))); }
    gline* line(double a, double b, double c) { return keep(new gline(s_line(SCReal(a), SCReal(b), SCReal(c)))); }
};

// Values below 3 are raised to 3 and fractions are dropped, so 5.7 gives 5 and 10000.5 gives
// 10000. Infinities and NaN also end at 3, not at the upper bound.
TEST(SymQuantitativeEdges, CountIsRoundedDownAndBounded) {
    double const inf = std::numeric_limits<double>::infinity();
    // clamped is expected only for the cut at kMaxCount. Raising 2 or -4.2 to 3 does not count as
    // clamping, and neither does replacing a value that is not finite.
    struct Case {
        double v;
        int count;
        bool clamped;
    } const cases[] = {{5.7, 5, false}, {2, 3, false},           {-4.2, 3, false},
                       {3, 3, false},   {10000.5, 10000, false}, {1e12, SymCount::kMaxCount, true},
                       {inf, 3, false}, {-inf, 3, false},        {std::nan(""), 3, false}};
    Figure f;
    gpoint* p = f.point(0, 0);
    auto* c = f.keep(new SymCount(p, Num(4)));
    EXPECT_EQ(c->count(), 4);
    for (Case const& k : cases) {
        SCOPED_TRACE(k.v);
        // One edge takes the cases in turn, so the flag has to describe the latest value: 1e12
        // sets it, and the infinity that follows must clear it again.
        c->SetQuantityRealValue(SCReal(k.v));
        EXPECT_EQ(c->count(), k.count);
        // The symbolic quantity must hold the corrected count, not the raw input: after 5.7 it
        // reads 5.
        EXPECT_EQ(Val(c->SymbolicQuantity()), k.count);
        EXPECT_EQ(c->MeasureQuantityRealValue().AsDouble(), k.count);
        EXPECT_EQ(c->WasClamped(), k.clamped);
    }
    // A count cannot be copied to new ends; the handle that comes back is empty.
    EXPECT_FALSE(c->copy_edge(p, nullptr));
}

// The last constructor argument chooses how the quantity is read: true makes it a slope m with
// direction (1, m) / sqrt(1 + m * m), false an angle with direction (cos, sin).
TEST(SymQuantitativeEdges, DirectionSlopeAndAngleForms) {
    double const inf = std::numeric_limits<double>::infinity();
    Figure f;
    gline* l = f.line(0, 1, 0);
    auto* slope = f.keep(new SymDirection(l, Var("m", 0), true));
    auto* angle = f.keep(new SymDirection(l, Var("a", 0), false));
    EXPECT_TRUE(slope->HaveSlope());
    EXPECT_FALSE(angle->HaveSlope());
    // Slope 1 gives sqrt(0.5) twice, and an infinite slope is the vertical (0, 1) rather than an
    // error. An angle can also point backwards, as pi does with (-1, 0); none of the slope cases
    // gives a negative x.
    struct Case {
        SymDirection* e;
        double v, x, y;
    } const cases[] = {{slope, 1, std::sqrt(0.5), std::sqrt(0.5)},
                       {slope, inf, 0, 1},
                       {slope, 0, 1, 0},
                       {angle, kPi / 2, 0, 1},
                       {angle, kPi, -1, 0}};
    for (Case const& k : cases) {
        SCOPED_TRACE(k.v);
        k.e->SetQuantityRealValue(SCReal(k.v));
        // A tolerance is needed even for the axis directions, since the cosine of the double kPi /
        // 2 is about 6e-17 and not 0.
        EXPECT_NEAR(k.e->direction().x.AsDouble(), k.x, 1e-15);
        EXPECT_NEAR(k.e->direction().y.AsDouble(), k.y, 1e-15);
        // Exact on purpose, and it holds for the infinite slope too, as infinity compares equal to
        // itself.
        EXPECT_EQ(Val(k.e->SymbolicQuantity()), k.v);
    }
    // A copy is purely numeric.
    SCGObject copy = slope->copy_edge(l, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ(dynamic_cast<SymEdge*>(copy.get()), nullptr);
    EXPECT_EQ(copy->type(), kTypeDirection);
}

// One stored angle of pi / 3 is read from either line under different flags. Swapping the lines
// turns the result x into 2 pi - x, as the pairs for flags 0 and for kTurningSense show.
TEST(SymQuantitativeEdges, DirectedAngles) {
    Figure f;
    gline* l1 = f.line(1, 0, 0);
    gline* l2 = f.line(0, 1, 0);
    auto* a = f.keep(new SymAngle(l1, l2, SymScalarAngle(Var("x", kPi / 3), false)));
    // With no flags, starting at l2 gives the stored pi / 3 and starting at l1 gives 2 pi - pi / 3
    // = 5 pi / 3. kTurningSense exchanges the two, and kSameDirection adds half a turn: pi / 3 +
    // pi = 4 pi / 3.
    struct Case {
        unsigned flags;
        gline* from;
        double expected;
    } const cases[] = {{0, l1, 5 * kPi / 3},
                       {0, l2, kPi / 3},
                       {gangle::kSameDirection, l2, 4 * kPi / 3},
                       {gangle::kTurningSense, l1, kPi / 3},
                       {gangle::kTurningSense, l2, 5 * kPi / 3}};
    for (Case const& k : cases) {
        // Builds a number that identifies the case in a failure message: the flags times ten, plus
        // 1 when the angle starts at l2.
        SCOPED_TRACE(k.flags * 10 + (k.from == l2));
        a->set_flag_bits(k.flags);
        SymScalar d = a->GetDirectedAngle(k.from, k.from == l1 ? l2 : l1);
        EXPECT_NEAR(Val(d), k.expected, 1e-12);
        // The symbolic result evaluates to its cached value.
        EXPECT_NEAR(d.GetRValue()->Evaluate().RealValue().AsDouble(), k.expected, 1e-12);
    }
    auto* dir = f.keep(new SymDirection(l1, Num(7), false));
    // A direction's angle goes through the same kind of reduction: 7 lies just over one turn, so
    // one turn is taken off and about 0.717 remains.
    EXPECT_NEAR(Val(dir->GetDirectedAngle()), 7 - 2 * kPi, 1e-12);
}

TEST(SymQuantitativeEdges, DirectedAngleReductionIsBounded) {
    double const inf = std::numeric_limits<double>::infinity();
    double const values[] = {1e300, 1e17, 1e9, -1e9, -1e300, 2 * kPi, -2 * kPi, 0, 99.5, -99.5};
    ReduceDirectedAngle(Num(-1)); // builds the constant pi once
    for (double v : values) {
        SCOPED_TRACE(v);
        // One reduction step, not one per turn: a loop of whole turns takes
        // 1e8 steps at 1e9 and never ends at 1e17, so the run would time out.
        SymScalar r = ReduceDirectedAngle(Num(v));
        // Both ends of the range are allowed. The loop further down stops at values not greater
        // than 2 pi, so 2 pi itself may stay as it is instead of becoming 0.
        EXPECT_GE(Val(r), 0);
        EXPECT_LE(Val(r), 2 * kPi);
    }
    // Below 100 the whole-turn loop's results are kept.
    for (double v = -99.0; v < 99.0; v += 0.37) {
        // The reference result, found turn by turn. For -99 it adds 16 turns (about 100.53) and
        // stops near 1.53.
        double loop = v;
        while (loop < 0) loop += 2 * kPi;
        while (loop > 2 * kPi) loop -= 2 * kPi;
        // Equality is exact, so below 100 the reduction has to round just as repeated adding or
        // subtracting does. A single multiplied step could differ in the last bits and fail here.
        EXPECT_EQ(Val(ReduceDirectedAngle(Num(v))), loop) << v;
    }
    for (double v : {inf, -inf, std::nan("")}) {
        SymScalar in = Num(v);
        SymScalar r = ReduceDirectedAngle(in);
        // Compares the expression nodes, not the numbers: a value that is not finite comes back as
        // the very same node, which also works for NaN, where comparing numbers would fail.
        EXPECT_EQ(r.GetRValue(), in.GetRValue());
    }
}

// The lines are y = 1 and y = 3. Whichever comes first, the measured value is 2, although the
// symbolic MeasuredDistance of such a pair carries a sign, as a later test shows.
TEST(SymQuantitativeEdges, MeasuredLineDistanceIsNeverNegative) {
    Figure f;
    gline* a = f.line(0, 1, -1);
    gline* b = f.line(0, 1, -3);
    // The variable starts at 0, so the 2 expected below can only come from measuring the lines,
    // not from the stored quantity.
    auto* ab = f.keep(new SymDistance(a, b, Var("d", 0), true));
    auto* ba = f.keep(new SymDistance(b, a, Var("d", 0), true));
    EXPECT_NEAR(ab->MeasureQuantityRealValue().AsDouble(), 2, 1e-12);
    EXPECT_NEAR(ba->MeasureQuantityRealValue().AsDouble(), 2, 1e-12);
}

// Objects whose symbolic value is given apart from the numeric one.
struct SymbolicFigure : Figure {
    // Hides Figure::point, which makes a plain numeric point. Tests that want the plain kind have
    // to write f.Figure::point.
    TestSymPoint* point(double x, double y) {
        auto* p = keep(new TestSymPoint(kTypePoint, s_point(SCReal(x), SCReal(y))));
        p->SetPoint(SymPoint(Num(x), Num(y)));
        return p;
    }
    // The numeric line at unit normal, the symbolic one as given.
    TestSymLine* line(double a, double b, double c) {
        // The two values describe the same line at different normal lengths. For (0, 2, -4) the
        // numeric normal has length 1 while the symbolic equation stays 2 y - 4 = 0, so code that
        // forgets to divide by the symbolic length gives a wrong distance.
        s_line numeric{SCReal(a), SCReal(b), SCReal(c)};
        numeric.normalise();
        auto* l = keep(new TestSymLine(kTypeLine, numeric));
        l->SetLine(SymLine(Num(a), Num(b), Num(c), false));
        return l;
    }
};

TEST(SymQuantitativeEdges, MeasuredOnTheSymbolicFigure) {
    SymbolicFigure f;
    gobject* low = f.line(0, 1, -1);
    gobject* high = f.line(0, 1, -3);
    gobject* slanted = f.line(0, 2, -4);
    gobject* origin = f.point(0, 0);
    gobject* p = f.point(3, 4);
    gobject* above = f.point(0, 5);
    gobject* circle = f.keep(new gcircle(f.Figure::point(0, 0), f.Figure::point(1, 0)));
    // Between parallel lines the result is the second constant minus the first: -3 - (-1) = -2
    // from low to high. Point to line is unsigned and divided by the normal's length: (0, 5) to 2
    // y - 4 = 0 gives 6 / 2 = 3. A pair with the circle, which has no symbolic value, gives 0.
    struct Case {
        gobject *a, *b;
        double expected;
    } const cases[] = {{low, high, -2},     {high, low, 2},       {origin, p, 5}, {p, origin, 5},
                       {above, slanted, 3}, {slanted, origin, 2}, {circle, p, 0}, {low, circle, 0}};
    for (Case const& k : cases) {
        SymDistance d(k.a, k.b, Var("d", 0), true);
        EXPECT_NEAR(Val(d.MeasuredDistance()), k.expected, 1e-15) << k.a->type() << " " << k.b->type();
    }
}

TEST(SymQuantitativeEdges, MeasuredOnTheSymbolicFigureAgreesWithTheNumericMeasure) {
    // A fixed seed repeats the same figures from run to run, so a failing trial can be reproduced.
    std::mt19937 rng(4747);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int trial = 0; trial < 40; ++trial) {
        SymbolicFigure f;
        double a = u(rng), b = u(rng);
        gobject* l1 = f.line(a, b, u(rng));
        // k lies between 0.5 and 5.5, away from 0, so the scaled normal of l3 never vanishes and
        // its length usually differs from that of l1.
        gobject* l2 = f.line(u(rng), u(rng), u(rng));
        // Parallel to l1, the normal scaled.
        double k = 0.5 + std::fabs(u(rng));
        gobject* l3 = f.line(k * a, k * b, u(rng));
        gobject* p = f.point(u(rng), u(rng));
        gobject* q = f.point(u(rng), u(rng));
        // The ends are declared as gobject* so that the three pairs share one type, which the
        // braced list needs. Point to line is tried in both orders.
        for (auto [x, y] : {std::pair{p, q}, std::pair{p, l2}, std::pair{l2, q}}) {
            SymDistance d(x, y, Var("d", 0), true);
            EXPECT_NEAR(Val(d.MeasuredDistance()), d.measured_distance().AsDouble(), 1e-12);
        }
        SymDistance parallel(l1, l3, Var("d", 0), true);
        // The symbolic distance of parallel lines is signed and the numeric one is not, so the
        // sign is dropped before comparing.
        EXPECT_NEAR(std::fabs(Val(parallel.MeasuredDistance())), parallel.measured_distance().AsDouble(), 1e-12);
        for (unsigned flags : {0u, unsigned(gangle::kSameDirection), unsigned(gangle::kTurningSense),
                               unsigned(gangle::kSameDirection | gangle::kTurningSense)}) {
            SymAngle angle(l1, l2, SymScalarAngle(Var("a", 0), false));
            angle.set_flag_bits(flags);
            double symbolic = Val(angle.MeasuredAngle());
            double numeric = angle.measured_angle().AsDouble();
            EXPECT_GE(symbolic, 0);
            EXPECT_LE(symbolic, 2 * kPi);
            // Equal up to a whole turn at the ends of the range.
            double gap = std::remainder(symbolic - numeric, 2 * kPi);
            EXPECT_NEAR(gap, 0, 1e-12) << flags;
        }
    }
    // Ends without a symbolic value measure the integer 0.
    Figure plain;
    // The variable holds 1, so a result of 0 shows that the missing symbolic values decide and
    // that the stored angle is not used instead.
    SymAngle angle(plain.line(1, 0, 0), plain.line(0, 1, 0), SymScalarAngle(Var("a", 1), false));
    EXPECT_EQ(Val(angle.MeasuredAngle()), 0);
}

TEST(SymQuantitativeEdges, AnimationParameterOnALineFollowsTheSymbolicNormal) {
    SymbolicFigure f;
    // y = 0 numerically at unit normal, symbolically 2 y = 0.
    TestSymLine* line = f.line(0, 2, 0);
    gpoint* point = f.Figure::point(3, 0);
    // The parameter runs along the line in units of the normal's length. As the symbolic normal is
    // twice as long as the numeric one, the same point has half the numeric parameter.
    SymAnimation animation(point, line, Var("t", 0));
    SCReal numeric_t(0);
    numeric_result status = numeric_not_found;
    line->project_point_on_curve(s_point(SCReal(3), SCReal(0)), numeric_t, status);
    ASSERT_EQ(status, numeric_found);
    // Guards the comparison below: at a parameter of 0, halving would change nothing and the test
    // would prove nothing.
    ASSERT_NE(numeric_t.AsDouble(), 0);
    EXPECT_NEAR(animation.MeasureQuantityRealValue().AsDouble(), numeric_t.AsDouble() / 2, 1e-12);

    // On the curve at the cached parameter: that parameter, unconverted.
    s_point on = line->evaluate(SCReal(1.25));
    gpoint* resting = f.Figure::point(on.x.AsDouble(), on.y.AsDouble());
    SymAnimation still(resting, line, Var("t", 1.25));
    // Halving would give 0.625 here. Since the point already lies at the cached parameter, that
    // value has to come back exactly.
    EXPECT_EQ(still.MeasureQuantityRealValue().AsDouble(), 1.25);
}

TEST(SymQuantitativeEdges, FixedDistanceAndAuxiliaryDistances) {
    EdgeFixture fx;
    gpoint* p = fx.point(0, 0);
    gpoint* q = fx.point(3, 4);
    // The points are 5 apart. A constant 5 counts as a fixed distance, while a constant 0 and a
    // variable that happens to hold 5 do not.
    auto* zero = new SymDistance(p, q, Num(0), true);
    auto* fixed = new SymDistance(p, q, Num(5), true);
    auto* free = new SymDistance(p, q, Var("d", 5), true);
    auto* aux = new SymDistance(p, q, Var("e", 5), false);
    for (gobject* g : {static_cast<gobject*>(zero), static_cast<gobject*>(fixed), static_cast<gobject*>(free),
                       static_cast<gobject*>(aux)})
        fx.held.emplace_back(g);
    EXPECT_FALSE(zero->numerically_fixed_distance());
    EXPECT_TRUE(fixed->numerically_fixed_distance());
    EXPECT_FALSE(free->numerically_fixed_distance());
    // The variable is checked only after this pass. The edge built with true then has one, and the
    // edge built with false stays without.
    fx.engine_pass();
    EXPECT_TRUE(free->HaveVariable());
    EXPECT_FALSE(aux->HaveVariable());
    // Copies keep the quantity and the engine flag.
    SCGObject copy = aux->copy_edge(q, p);
    auto* c = dynamic_cast<SymDistance*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->UseVariableEngine());
    EXPECT_EQ(c->SymbolicQuantity().GetRValue(), aux->SymbolicQuantity().GetRValue());
    EXPECT_EQ(c->first(), q);
}

TEST(SymQuantitativeEdges, TransformScalesMeasuredValue) {
    Figure f;
    gpoint* c = f.point(0, 0);
    gpoint* t = f.point(3, 4);
    auto* d = f.keep(new SymDistance(c, t, Var("d", 1), true));
    SymScalar before = d->SymbolicQuantity();
    // The result is the measured length 5 times the scale 2. The stored quantity of 1 plays no
    // part, or the value would be 2.
    d->on_geometry_transformed(scalexy(SCReal(2), SCReal(2)));
    EXPECT_NEAR(d->value().AsDouble(), 10, 1e-12);
    EXPECT_NEAR(Val(d->SymbolicQuantity()), 10, 1e-12);
    // The variable keeps its identity and only its number changes, so other expressions holding
    // this node still refer to the same variable.
    EXPECT_EQ(d->SymbolicQuantity().GetRValue(), before.GetRValue());
}

// Records which visit method each Accept call reaches, in call order, so one comparison checks the
// whole dispatch.
class RecordingVisitor : public gobjectVisitor {
public:
    void VisitOtherObject(gobject*) override { calls.push_back("other"); }
    void VisitSymDistance(gobject&) override { calls.push_back("distance"); }
    void VisitSymAngle(gobject&) override { calls.push_back("angle"); }
    void VisitSymRadius(gobject&) override { calls.push_back("radius"); }
    void VisitSymDirection(gobject&) override { calls.push_back("direction"); }
    void VisitSymAnimation(gobject&) override { calls.push_back("animation"); }
    std::vector<std::string> calls;
};

TEST(SymQuantitativeEdges, VisitorDispatchIncludesRadius) {
    Figure f;
    gpoint* p = f.point(0, 0);
    gpoint* q = f.point(1, 0);
    gline* l1 = f.line(1, 0, 0);
    gline* l2 = f.line(0, 1, 0);
    gcircle* c = f.keep(new gcircle(p, q));
    // The order matches the list of expected names below. A radius appears with a variable and
    // with a constant, as dispatch must not depend on the kind of quantity, and the count has to
    // arrive at VisitOtherObject.
    std::vector<gobject*> edges = {f.keep(new SymRadius(c, Var("r", 1))),
                                   f.keep(new SymDistance(p, q, Num(1), true)),
                                   f.keep(new SymAngle(l1, l2, SymScalarAngle(Num(1), false))),
                                   f.keep(new SymDirection(l1, Num(1), true)),
                                   f.keep(new SymAnimation(p, l1, Num(0))),
                                   f.keep(new SymCount(p, Num(5))),
                                   f.keep(new SymRadius(c, Num(2)))};
    RecordingVisitor v;
    for (gobject* e : edges) e->Accept(v);
    std::vector<std::string> expected = {"radius", "distance", "angle", "direction", "animation", "other", "radius"};
    EXPECT_EQ(v.calls, expected);
    EXPECT_FALSE(As<SymRadius>(edges[0])->copy_edge(c, nullptr));
}

// The symbolic edges measure and take values as their numeric edges do.
TEST(SymQuantitativeEdges, AgreeWithNumericEdgesOnRandomFigures) {
    std::mt19937 rng(47);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int trial = 0; trial < 30; ++trial) {
        Figure f;
        gpoint* p = f.point(u(rng), u(rng));
        gpoint* q = f.point(u(rng), u(rng));
        gline* l1 = f.line(u(rng), u(rng), u(rng));
        gline* l2 = f.line(u(rng), u(rng), u(rng));
        gcircle* c = f.keep(new gcircle(p, q));
        // Symbolic and numeric edges are built on the same ends, with a starting value of 1 where
        // the quantity is a number, so agreement has to come from measuring the figure.
        auto* sd = f.keep(new SymDistance(p, q, Var("d", 1), true));
        auto* nd = f.keep(new gdistance(p, q, SCReal(1)));
        auto* sa = f.keep(new SymAngle(l1, l2, SymScalarAngle(Var("a", 1), false)));
        auto* na = f.keep(new gangle(l1, l2, SCReal(1), false, true));
        auto* sr = f.keep(new SymRadius(c, Var("r", 1)));
        auto* nr = f.keep(new gradius(c, SCReal(1)));
        auto* sl = f.keep(new SymDirection(l1, Var("m", 1), true));
        auto* nl = f.keep(new gdirection(l1, s_vector(SCReal(1), SCReal(0)), false));
        EXPECT_NEAR(sd->MeasureQuantityRealValue().AsDouble(), nd->measured_distance().AsDouble(), 1e-12);
        EXPECT_NEAR(sa->MeasureQuantityRealValue().AsDouble(), na->measured_angle().AsDouble(), 1e-12);
        EXPECT_EQ(sa->flags(), na->flags());
        EXPECT_NEAR(sr->MeasureQuantityRealValue().AsDouble(), nr->measured_radius().AsDouble(), 1e-12);
        EXPECT_NEAR(sl->MeasureQuantityRealValue().AsDouble(), nl->measured_slope().AsDouble(), 1e-12);
        // Round trip: the measured value set back is the numeric edge's value.
        for (QuantitativeSymEdge* e : {static_cast<QuantitativeSymEdge*>(sd), static_cast<QuantitativeSymEdge*>(sa),
                                       static_cast<QuantitativeSymEdge*>(sr)}) {
            SCReal m = e->MeasureQuantityRealValue();
            e->SetQuantityRealValue(m);
            EXPECT_EQ(Val(e->SymbolicQuantity()), m.AsDouble());
            // value() belongs to the numeric side of the edge, reached by a cast across its base
            // classes. Both sides must hold exactly the number that was set.
            EXPECT_EQ(dynamic_cast<edge*>(e)->value().AsDouble(), m.AsDouble());
        }
        SCReal m = sl->MeasureQuantityRealValue();
        sl->SetQuantityRealValue(m);
        // The slope is read back from a direction vector, so it returns only approximately. The
        // tolerance grows with the slope, as nearly vertical lines have large ones: about 1e-6 is
        // allowed at 1000.
        EXPECT_NEAR(sl->measured_slope().AsDouble(), m.AsDouble(), 1e-9 * (1 + std::fabs(m.AsDouble())));
    }
}

// With the symbolic model present, parallel lines of a congruence class are
// joined by symbolic angles of exactly 0.
TEST(SymQuantitativeEdges, ParallelClassJoinsLinesBySymbolicZeroAngles) {
    // No call below receives the model; its existence alone makes the class create symbolic
    // angles. Declared first, it is also destroyed last.
    SymGeomModel model(nullptr, nullptr);
    Figure f;
    constraint_engine engine;
    ParallelLineCongruenceManager manager;
    auto* cls = As<ParallelLineCongruenceClass>(manager.AddCongruence(1).get());
    for (int i = 0; i < 2; ++i) {
        // The lines are y = 0 and y = 1: parallel but distinct.
        gline* l = f.line(0, 1, -i);
        engine.add(l, false);
        SCGObject line(l);
        f.held.push_back(cls->AddLine(line, &engine));
    }
    // The angles are created here, after both lines have joined. Two lines need a single angle, so
    // the second next() below must find nothing.
    cls->AddAngles(&engine);
    gob_list_iterator it(cls->angles());
    gobject* a = it.next();
    ASSERT_NE(a, nullptr);
    auto* s = dynamic_cast<SymAngle*>(a);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->is_exact_parallelism());
    EXPECT_FALSE(s->Angle().InDegrees());
    EXPECT_FALSE(s->Angle().IsSupplement());
    EXPECT_EQ(it.next(), nullptr);
}

} // namespace
