// The base of the symbolic constructions: the distances that incidence,
// tangency and distance edges impose, the free point, circle and line steps,
// the circle of given radius and the fixed-radius frame.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "base/Downcast.h"
#include "base/namegen.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertexRay.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymConobj.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

SCReal R(double x) { return SCReal(x); }
s_point Pt(double x, double y) { return s_point(R(x), R(y)); }
SymScalar Num(double x) { return SymScalar(R(x)); }
double Val(SymScalar const& s) { return s.RealValue().AsDouble(); }
bool IsVariable(SymScalar const& s) { return s->IsVariable(); }

// Counts what the free steps report.
struct Counter : AddedVariableNotifier {
    int coordinates = 0, radii = 0, equations = 0;
    void NotifyCoordinates(SCGObject const&, SymVector const&) override { ++coordinates; }
    void NotifyRadius(SCGObject const&, SymScalar const&) override { ++radii; }
    void NotifyEquation(SCGObject const&, SymScalar const&) override { ++equations; }
};

// Members are built in declaration order, and each of model, k and base takes a pointer to the one
// before it, so that order must stay. The list keep comes last and is therefore released first,
// while the model and constructor its objects were built with still exist.
struct Figure {
    Figure() : names(new NameSpaceArray(2)), model(names.get(), nullptr), k(&model), base(&k) {
        counter = new Counter;
        model.SetAddedVariableNotifier(counter);
    }
    // Holds a reference for the life of the figure and hands back the same pointer, so objects can
    // be created inline in a call. The order of insertion is also the index order used when states
    // are compared in the last test.
    gobject* Keep(gobject* g) {
        keep.emplace_back(g);
        return g;
    }
    SymGPoint* Point(double x, double y) {
        auto* p = new SymGPoint(&k, Pt(x, y));
        p->SetPoint(SymPoint(Num(x), Num(y)));
        Keep(p);
        return p;
    }
    // The radius is not passed on but follows from two points: Circle(10, 0, 5) gets centre (10,
    // 0) and a point at (15, 0). Both points land in keep ahead of the circle.
    SymGCircle* Circle(double x, double y, double r) {
        auto* c = new SymGCircle(&k, Point(x, y), Point(x + r, y));
        Keep(c);
        return c;
    }
    // y = y0.
    SymGLine* Line(double y0) { return As<SymGLine>(Keep(new SymGLine(&k, s_line(R(0), R(1), R(-y0))))); }
    edge* Edge(edge* e) { return As<edge>(Keep(e)); }
    edge* Distance(gobject* a, gobject* b, double d) { return Edge(new SymDistance(a, b, Num(d), false)); }

    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
    SymGeometryConstructor k;
    SymConstruction base;
    Counter* counter;
    std::vector<SCGObject> keep;
};

// The expected values are what an edge demands, not what the figure measures: the centres are 10
// apart, yet tangency asks for 7 or 3. Side -1 places the circles outside each other and adds the
// radii, 2 + 5 = 7; side 1 places one inside the other and subtracts, 5 - 2 = 3. The order of the
// two ends makes no difference.
TEST(SymConstructionBase, DistancesBetweenCentres) {
    Figure f;
    SymGCircle* small = f.Circle(0, 0, 2);
    SymGCircle* large = f.Circle(10, 0, 5);
    SymGPoint* p = f.Point(1, 1);
    struct Row {
        char const* what;
        edge* e;
        int side;
        double expected;
    };
    edge* tangency = f.Edge(new gtangency(small, large));
    edge* reversed = f.Edge(new gtangency(large, small));
    // A distance edge keeps a gap of 1 between the circles: outside it widens the sum, 2 + 5 + 1 =
    // 8, and inside it narrows the difference, 5 - 2 - 1 = 2.
    edge* distance = f.Distance(small, large, 1);
    // A point acts like a circle of radius 0, so both sides and both orders of the ends give the
    // plain radius 5.
    edge* on_circle = f.Edge(new gincidence(p, large));
    edge* circle_first = f.Edge(new gincidence(large, p));
    Row rows[] = {
        {"tangent outside", tangency, -1, 7},  {"tangent inside", tangency, 1, 3},
        {"reversed outside", reversed, -1, 7}, {"reversed inside", reversed, 1, 3},
        {"distance outside", distance, -1, 8}, {"distance inside", distance, 1, 2},
        {"point on circle", on_circle, 1, 5},  {"circle first", circle_first, -1, 5},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        int status = 0;
        EXPECT_NEAR(Val(f.base.sym_c_distance_value(row.e, row.side, &status)), row.expected, 1e-12);
        EXPECT_EQ(status, 0);
    }
}

// Distances from a line carry a sign: side 1 gives the negative value, side -1 the positive one.
// Only the radius and the edge's own distance enter, so the circle's centre at height 5 plays no
// part: tangency gives 3, and a distance of 2 gives 3 + 2 = 5.
TEST(SymConstructionBase, DistancesFromLines) {
    Figure f;
    SymGCircle* c = f.Circle(0, 5, 3);
    SymGLine* l = f.Line(0);
    SymGLine* m = f.Line(4);
    SymGPoint* p = f.Point(2, 0);
    struct Row {
        char const* what;
        edge* e;
        int side;
        double expected;
    };
    edge* tangent = f.Edge(new gtangency(c, l));
    // Naming the line first leaves the sign alone. Between two lines the order does count: in the
    // last two rows, swapping l and m and also flipping the side gives -4 both times.
    edge* line_first = f.Edge(new gtangency(l, c));
    Row rows[] = {
        {"tangent, side +1", tangent, 1, -3},
        {"tangent, side -1", tangent, -1, 3},
        {"line first, side +1", line_first, 1, -3},
        {"distance to circle", f.Distance(c, l, 2), 1, -5},
        {"point on line", f.Edge(new gincidence(p, l)), 1, 0},
        {"two lines, side +1", f.Distance(l, m, 4), 1, -4},
        {"two lines, side -1", f.Distance(m, l, 4), -1, -4},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        int status = 0;
        EXPECT_NEAR(Val(f.base.sym_c_distance_value(row.e, row.side, &status)), row.expected, 1e-12);
        EXPECT_EQ(status, 0);
    }
}

// Ends of kinds the helpers do not cover report status 1 instead of reading
// a part that is not there.
TEST(SymConstructionBase, UncoveredEndsReportFailure) {
    Figure f;
    SymGLine* l = f.Line(0);
    SymGPoint* p = f.Point(0, 1);
    gobject* ray = f.Keep(new gray(p, s_vector(R(1), R(0))));
    SymGPoint* q = f.Point(3, 3);
    gobject* vector = f.Keep(new SymGVector(&f.k, p, q));
    std::vector<edge*> bad = {f.Edge(new gincidence(l, ray)), f.Edge(new gincidence(ray, p)),
                              f.Edge(new gincidence(p, nullptr)), nullptr};
    // A vector is a segment with an order: its carrier line covers its ends, at distance 0.
    for (edge* e : {f.Edge(new gincidence(vector, q)), f.Edge(new gtangency(vector, p))}) {
        int status = 0;
        // Zero is a genuine result here, and the failing edges below return zero too, so a caller
        // can tell the two apart only by the status.
        EXPECT_EQ(Val(f.base.sym_c_distance_value(e, 1, &status)), 0);
        EXPECT_EQ(status, 0);
    }
    for (edge* e : bad) {
        int status = 0;
        EXPECT_EQ(Val(f.base.sym_c_distance_value(e, 1, &status)), 0);
        EXPECT_EQ(status, 1);
    }
    for (gobject* other : {ray, static_cast<gobject*>(nullptr)}) {
        int status = 0;
        // Here the edge is itself unusable and the other end is a ray or null, so the call has to
        // report failure without relying on either.
        f.base.sym_c_exterior_distance_value(bad[0], p, other, 1, &status);
        EXPECT_EQ(status, 1);
    }
    // Without a model the edge's value is unknown.
    SymConstruction unbound(nullptr);
    int status = 0;
    unbound.sym_c_distance_value(f.Distance(l, f.Line(2), 2), 1, &status);
    EXPECT_EQ(status, 1);
}

// The side now refers to the gap and not to the sum of radii: from a circle of radius 4, a
// distance of 1 gives 4 - 1 = 3 on side 1 and 4 + 1 = 5 on side -1. Tangency has no gap and leaves
// 4.
TEST(SymConstructionBase, ExteriorDistances) {
    Figure f;
    SymGCircle* c = f.Circle(0, 0, 4);
    SymGPoint* p = f.Point(9, 0);
    SymGLine* l = f.Line(-7);
    edge* tangency = f.Edge(new gtangency(p, c));
    edge* distance = f.Distance(p, c, 1);
    edge* incidence = f.Edge(new gincidence(p, c));
    EXPECT_NEAR(Val(f.base.sym_adjust_for_exterior_distance(tangency, c, 1)), 4, 1e-12);
    EXPECT_NEAR(Val(f.base.sym_adjust_for_exterior_distance(distance, c, 1)), 3, 1e-12);
    EXPECT_NEAR(Val(f.base.sym_adjust_for_exterior_distance(distance, c, -1)), 5, 1e-12);
    // Neither end has a radius, so the edge's own 2 comes back unchanged, although the point
    // really lies 7 from the line.
    EXPECT_NEAR(Val(f.base.sym_c_exterior_distance_value(f.Distance(p, l, 2), p, l, 1)), 2, 1e-12);
    // Both the kind of edge and its ends matter: a point on the circle qualifies, a tangency
    // between the same two objects does not, and neither does an incidence between a line and the
    // circle.
    EXPECT_TRUE(f.base.sym_is_external_incidence(incidence, c));
    EXPECT_FALSE(f.base.sym_is_external_incidence(tangency, c));
    EXPECT_FALSE(f.base.sym_is_external_incidence(f.Edge(new gincidence(l, c)), c));
}

TEST(SymConstructionBase, FreeObjectsReceiveVariables) {
    Figure f;
    SymGPoint* origin = f.Point(1, 1);
    SymNullPointConstruction first(&f.k, origin);
    first.prepare_construction();
    first.do_construction();
    EXPECT_TRUE(origin->state_bit(gobject::kBitConstructed));
    EXPECT_TRUE(origin->value_exists());

    struct Row {
        bool fixed;
        int coordinates, radii;
    };
    for (Row row : {Row{true, 1, 0}, Row{false, 1, 1}}) {
        SCOPED_TRACE(row.fixed);
        SymGCircle* c = f.Circle(3, 4, 2);
        SymScalar before = c->Radius();
        c->set_state_bit(gobject::kBitRadiusFixed, row.fixed);
        // Earlier steps have already reported to the same counter, so it is cleared to count this
        // step alone.
        f.counter->coordinates = f.counter->radii = 0;
        SymNullPointConstruction step(&f.k, c);
        step.do_construction();
        // Freeing a circle's centre does not mark the circle as constructed, unlike the point and
        // the line in this test. In the fixed-radius test further down, the same step run inside
        // the frame does end with the bit set.
        EXPECT_FALSE(c->state_bit(gobject::kBitConstructed));
        EXPECT_EQ(f.counter->coordinates, row.coordinates);
        EXPECT_EQ(f.counter->radii, row.radii);
        EXPECT_TRUE(IsVariable(c->AsCircle().center.x()));
        EXPECT_TRUE(IsVariable(c->AsCircle().center.y()));
        // The radius becomes a variable only when its bit leaves it free; a fixed radius keeps its
        // value, so only the centre is reported.
        EXPECT_EQ(IsVariable(c->Radius()), !row.fixed);
        if (row.fixed) {
            EXPECT_EQ(c->Radius().GetRValue(), before.GetRValue());
        }
        // The new variables take over the old numeric values, so the circle stays at (3, 4) with
        // radius 2 although its coordinates are now symbolic.
        EXPECT_NEAR(Val(c->AsCircle().center.x()), 3, 1e-12);
        EXPECT_NEAR(Val(c->Radius()), 2, 1e-12);
    }

    SymGLine* l = f.Line(2);
    SymNullLineConstruction line_step(&f.k, l);
    line_step.do_construction();
    EXPECT_TRUE(l->state_bit(gobject::kBitConstructed));
    // Once when the model gives the line its frame variables (the figure has
    // an origin already), once for the line kept.
    EXPECT_EQ(f.counter->equations, 2);
    EXPECT_TRUE(l->Verify(l->as_line()));

    bool origin_claimed = false, direction = false;
    // The flags are both input and output. With nothing claimed the point takes the origin; called
    // again with the origin already claimed, it takes the direction. The line step claims both in
    // a single call.
    first.contributes_arbitrary_origin_direction(origin_claimed, direction);
    EXPECT_TRUE(origin_claimed);
    EXPECT_FALSE(direction);
    first.contributes_arbitrary_origin_direction(origin_claimed, direction);
    EXPECT_TRUE(direction);
    origin_claimed = direction = false;
    line_step.contributes_arbitrary_origin_direction(origin_claimed, direction);
    EXPECT_TRUE(origin_claimed && direction);
}

double Infinity() { return std::numeric_limits<double>::infinity(); }
double NotANumber() { return std::numeric_limits<double>::quiet_NaN(); }

// A step that places a free circle inside the fixed-radius frame.
class FramedFreeCircle : public SymNullPointConstruction {
public:
    FramedFreeCircle(SymGeometryConstructor* k, gobject* circle, gobject* radius)
        : SymNullPointConstruction(k, circle), m_radius(radius) {}
    void make_outputs_non_existant() override {
        output()->set_exists_bits(false);
        SymNullPointConstruction::make_outputs_non_existant();
    }
    // The frame receives the ordinary free step as a callback. The callback notes the radius bit
    // first, which shows whether the frame had fixed the radius by the time the inner step ran.
    void do_construction() override {
        SymFixedRadiusConstruction(*this, output().get(), m_radius.get(), [&] {
            fixed_while_running = output()->state_bit(gobject::kBitRadiusFixed);
            SymNullPointConstruction::do_construction();
        });
    }
    bool fixed_while_running = false;
    SCGObject m_radius;
};

TEST(SymConstructionBase, FixedRadiusFrame) {
    struct Row {
        bool fixed_before;
        double radius;
        bool exists;
    };
    // Combines both initial states of the radius bit with usable and unusable radii, so that
    // restoring the bit is checked on the successful path and on the failing one.
    Row rows[] = {{false, 3, true}, {true, 3, true}, {false, Infinity(), false}, {true, NotANumber(), false}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.radius);
        Figure f;
        SymGCircle* c = f.Circle(1, 1, 2);
        // Form 2 and the exists bits are set on purpose, so that the later form 1, or the missing
        // value, must come from the step and cannot be left over from the setup.
        c->m_form = 2;
        c->set_exists_bits(true);
        c->set_state_bit(gobject::kBitRadiusFixed, row.fixed_before);
        gobject* radius = f.Keep(new SymRadius(c, Num(row.radius)));
        FramedFreeCircle step(&f.k, c, radius);
        step.do_construction();
        EXPECT_EQ(c->state_bit(gobject::kBitRadiusFixed), row.fixed_before);
        EXPECT_EQ(c->value_exists(), row.exists);
        EXPECT_EQ(step.output_exists(), row.exists);
        // No radius is reported even when the bit was clear before, since the free step sees it
        // set while running inside the frame.
        EXPECT_EQ(f.counter->radii, 0);
        if (row.exists) {
            EXPECT_TRUE(step.fixed_while_running);
            EXPECT_EQ(c->m_form, 1);
            EXPECT_EQ(Val(c->Radius()), 3);
            EXPECT_EQ(c->radius().AsDouble(), 3);
            // Slot 3 of the previous value still holds the old radius 2, while the current radius
            // is already 3.
            EXPECT_EQ(c->previous_value().slot(3).AsDouble(), 2);
            EXPECT_TRUE(c->state_bit(gobject::kBitConstructed));
        } else {
            // No NaN reaches the numeric radius.
            EXPECT_EQ(c->radius().AsDouble(), 2);
            EXPECT_FALSE(c->state_bit(gobject::kBitConstructed));
        }
    }
}

TEST(SymConstructionBase, CircleOfGivenRadius) {
    for (double r : {2.5, Infinity(), NotANumber()}) {
        SCOPED_TRACE(r);
        Figure f;
        SymGCircle* c = f.Circle(1, 1, 2);
        gobject* radius = f.Keep(new SymRadius(c, Num(r)));
        SymConstructCRadius step(&f.k, c, radius);
        step.prepare_construction();
        // An infinite or NaN radius still counts as an existing input; it is the construction
        // itself that turns it down and leaves the circle without a value.
        EXPECT_TRUE(step.inputs_exist());
        step.do_construction();
        bool finite = std::isfinite(r);
        EXPECT_EQ(c->value_exists(), finite);
        EXPECT_EQ(c->state_bit(gobject::kBitConstructed), finite);
        if (finite) {
            EXPECT_EQ(Val(c->Radius()), r);
            EXPECT_EQ(c->radius().AsDouble(), r);
            EXPECT_EQ(c->m_form, 1);
        } else {
            EXPECT_TRUE(std::isfinite(c->radius().AsDouble()));
        }
    }
}

TEST(SymConstructionBase, PostConstructionChangesNoState) {
    Figure f;
    SymGPoint* p = f.Point(1, 2);
    SymGLine* l = f.Line(3);
    SymGCircle* c = f.Circle(0, 0, 1);
    SymNullPointConstruction point_step(&f.k, p);
    SymNullLineConstruction line_step(&f.k, l);
    // The radius object joins keep here, before any snapshot, so the list has its final length
    // when states are recorded and compared by index.
    SymConstructCRadius radius_step(&f.k, c, f.Keep(new SymRadius(c, Num(2))));
    for (construction* step : std::vector<construction*>{&point_step, &line_step, &radius_step}) {
        step->prepare_construction();
        step->do_construction();
        // The snapshot is taken after the construction has run, so changes made by that step are
        // allowed and only those of the post step would show. It covers each kept object,
        // including the circle's defining points, not just the output.
        std::vector<std::uint64_t> before;
        for (SCGObject const& g : f.keep) before.push_back(g->state());
        step->do_post_construction();
        for (size_t i = 0; i < f.keep.size(); ++i) EXPECT_EQ(f.keep[i]->state(), before[i]);
    }
}

} // namespace
