// The symbolic parts of graph objects by kind code, the visitor over graph
// objects, and the placeholder and structural edges.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "SymEdgeTestSupport.h"
#include "geometry/VariableValueStore.h"
#include "geometry/conengn.h"
#include "geometry/edgeCurve.h"
#include "geometry/gcurve.h"
#include "geometry/gngon.h"
#include "symgeometry/SymGNullObject.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymVectorEdges.h"
#include "symgeometry/gellipse_tangency.h"

namespace {

using namespace sym_object_test;

// A direction held as a slope or an angle.
class TestSymDirection : public gdirection, public QuantitativeSymEdge {
public:
    // The numeric vector and the symbolic quantity are set independently. A slope alone cannot
    // tell (1, 2) from (-1, -2), so the vector supplies the sense in which the direction points.
    TestSymDirection(gobject* line, s_vector numeric, SymScalar q, bool slope)
        : gdirection(line, numeric, false), m_quantity(q), m_slope(slope) {}
    bool HaveSlope() override { return m_slope; }
    SymScalar SymValue() override { return m_quantity; }
    // Hands out the member itself, while SymValue returns a copy, so a caller can change the held
    // expression through this reference.
    SymScalar& SymbolicQuantity() override { return m_quantity; }
    void SetQuantityRealValue(SCReal const& v) override { m_quantity.SetRealValue(v); }
    SCReal MeasureQuantityRealValue() override { return measured_angle(); }
    bool Exists() override { return exists(); }

private:
    SymScalar m_quantity;
    bool m_slope;
};

class TestSymRadius : public gradius, public QuantitativeSymEdge {
public:
    // The numeric radius starts from the quantity's own real value, so both sides of the edge
    // agree at the outset.
    TestSymRadius(gobject* circle, SymScalar q) : gradius(circle, q.RealValue()), m_quantity(q) {}
    SymScalar SymValue() override { return m_quantity; }
    SymScalar& SymbolicQuantity() override { return m_quantity; }
    void SetQuantityRealValue(SCReal const& v) override { m_quantity.SetRealValue(v); }
    SCReal MeasureQuantityRealValue() override { return measured_radius(); }
    bool Exists() override { return exists(); }

private:
    SymScalar m_quantity;
};

// A symbolic point kind that dispatches to its own visitor operation.
class VisitedSymPoint : public SymObject<gpoint> {
public:
    VisitedSymPoint() : SymObject<gpoint>(7, s_point(SCReal(0), SCReal(0))) {}
    // Its type code is still that of a point, so only this override sets it apart from a plain
    // point during a visit.
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGPoint(*this); }
};

// Keeps a handle on every object a test creates, so the raw pointers handed out stay usable while
// the Graph lives.
struct Graph {
    std::vector<SCGObject> held;
    template <class T>
    T* keep(T* object) {
        // The handle is stored first and the pointer comes back with its concrete type, so a test
        // can create an object and call its own methods in one expression.
        held.emplace_back(object);
        return object;
    }
    gpoint* point(double x, double y) { return keep(new gpoint(s_point(SCReal(x), SCReal(y)))); }
};

TEST(SymGraphParts, SymbolicValuePartByKind) {
    SymGeomModel model(nullptr, nullptr);
    Graph g;
    gpoint* a = g.point(0, 0);
    gpoint* b = g.point(1, 0);
    auto* sym_point = g.keep(new SymObject<gpoint>(7, s_point(SCReal(1), SCReal(2))));
    auto* sym_line = g.keep(new SymObject<gline>(8, s_line(SCReal(0), SCReal(1), SCReal(0))));
    auto* sym_segment = g.keep(new SymObject<gsegment>(8, a, b));
    auto* sym_ray = g.keep(new SymObject<gray>(8, a, s_vector(SCReal(1), SCReal(0))));
    auto* sym_basic_circle = g.keep(new SymObject<gbasic_circle>(6));
    struct Row {
        char const* what;
        gobject* object;
        SymBasicGeomObj* expected;
    };
    // A null expectation means that the model finds no symbolic part. The ray and the basic circle
    // expect it although they are built from the same SymObject template as the point, line and
    // segment.
    Row const rows[] = {
        {"point", sym_point, sym_point},
        {"line", sym_line, sym_line},
        {"segment gives its line part", sym_segment, sym_segment},
        {"ray", sym_ray, nullptr},
        {"basic circle", sym_basic_circle, nullptr},
        {"a numeric point carries no part", a, nullptr},
        {"null", nullptr, nullptr},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        // Compares addresses, so the part must belong to the very object asked about, not to an
        // equal one.
        EXPECT_EQ(model.AsSymBasicGeomObj(r.object), r.expected);
    }
    // The segment and the ray get different answers above; these checks make sure that they also
    // report different kinds.
    ASSERT_EQ(sym_segment->type(), kTypeSegment);
    ASSERT_EQ(sym_ray->type(), kTypeRay);
}

TEST(SymGraphParts, SymbolicValueOfMeasurements) {
    SymGeomModel model(nullptr, nullptr);
    Graph g;
    gpoint* a = g.point(0, 0);
    gpoint* b = g.point(3, 4);
    auto* line = g.keep(new gline(s_line(SCReal(2), SCReal(-1), SCReal(0))));
    // The circle passes through (3, 4) around the origin, so its radius is 5, the same value the
    // variable r carries.
    auto* circle = g.keep(new gcircle(a, b));
    SymScalar d = Var("d", 5), m = Var("m", 2), r = Var("r", 5), theta = Var("theta", 0.4);
    auto* distance = g.keep(new TestSymDistance(a, b, d));
    auto* radius = g.keep(new TestSymRadius(circle, r));
    auto* slope = g.keep(new TestSymDirection(line, s_vector(SCReal(1), SCReal(2)), m, true));
    auto* angle = g.keep(new TestSymDirection(line, s_vector(SCReal(1), SCReal(0)), theta, false));

    // Comparing the underlying values by identity shows that the variable itself comes back; a
    // constant 5 would not pass.
    EXPECT_EQ(model.SymbolicValue(distance).GetRValue(), d.GetRValue());
    SymScalar of_radius = model.SymbolicValue(radius);
    // The radius does hold a symbolic quantity, yet the model answers zero for it, unlike for a
    // distance or a direction. The check pins that difference.
    EXPECT_TRUE(of_radius.IsZero());
    EXPECT_EQ(model.SymbolicValue(slope).GetRValue(), m.GetRValue());
    EXPECT_EQ(model.SymbolicValue(angle).GetRValue(), theta.GetRValue());
    EXPECT_TRUE(model.SymbolicValue(a).IsZero());
    EXPECT_TRUE(model.SymbolicValue(nullptr).IsZero());
    // A numeric distance without a symbolic part.
    EXPECT_TRUE(model.SymbolicValue(g.keep(new gdistance(a, b, SCReal(5)))).IsZero());
}

TEST(SymGraphParts, SymbolicVectorValuePointsTheNumericWay) {
    SymGeomModel model(nullptr, nullptr);
    Graph g;
    auto* line = g.keep(new gline(s_line(SCReal(2), SCReal(-1), SCReal(0))));
    SymScalar m = Var("m", 2), theta = Var("theta", 0.4), u = Var("u", 3), v = Var("v", 4);
    struct Row {
        char const* what;
        gobject* direction;
        int representation;
        double x, y;
    };
    // The two slope rows share m = 2 and differ only in the numeric vector: the result is (1, m)
    // in one and its negative in the other. The angle row gives the cosine and sine of 0.4. Kinds
    // without a symbolic direction give the zero vector, the purely numeric difference among them.
    // Rows 0 and 3 are used again by index after the loop, so their places matter.
    Row const rows[] = {
        {"slope pointing to positive x", g.keep(new TestSymDirection(line, s_vector(SCReal(1), SCReal(2)), m, true)), 0,
         1, 2},
        {"slope pointing to negative x", g.keep(new TestSymDirection(line, s_vector(SCReal(-1), SCReal(-2)), m, true)),
         0, -1, -2},
        {"angle", g.keep(new TestSymDirection(line, s_vector(SCReal(1), SCReal(0)), theta, false)), 2, std::cos(0.4),
         std::sin(0.4)},
        {"vector difference", g.keep(new SymVectorDifference(g.point(1, 2), g.point(4, 6), SymVector(u, v, false))), 0,
         3, 4},
        {"other kind", line, 0, 0, 0},
        {"numeric vector difference",
         g.keep(new gvector_difference(g.point(0, 0), g.point(1, 1), s_vector(SCReal(1), SCReal(1)))), 0, 0, 0},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        SymVector v = model.SymbolicVectorValue(r.direction);
        // The representation is checked beside the coordinates because a vector given by an angle
        // has the same x and y as one given by components.
        EXPECT_EQ(v.representation()->type(), r.representation);
        EXPECT_NEAR(Val(v.x()), r.x, 1e-12);
        EXPECT_NEAR(Val(v.y()), r.y, 1e-12);
    }
    // The slope stays the expression of its variable.
    SymVector up = model.SymbolicVectorValue(rows[0].direction);
    // With x equal to 1 the y component is m itself, not a product or a number computed from it.
    EXPECT_EQ(up.y().GetRValue(), m.GetRValue());
    // A vector difference gives its own symbolic components, not their values.
    SymVector difference = model.SymbolicVectorValue(rows[3].direction);
    EXPECT_EQ(difference.x().GetRValue(), u.GetRValue());
    EXPECT_EQ(difference.y().GetRValue(), v.GetRValue());
}

TEST(SymGraphParts, StoredCoordinatesReplaceAPointsCentre) {
    SymGeomModel model(nullptr, nullptr);
    Graph g;
    auto* point = g.keep(new SymObject<gpoint>(7, s_point(SCReal(1), SCReal(2))));
    auto* other = g.keep(new SymObject<gpoint>(7, s_point(SCReal(5), SCReal(5))));
    auto* line = g.keep(new SymObject<gline>(8, s_line(SCReal(0), SCReal(1), SCReal(-2))));
    gpoint* numeric = g.point(0, 0);
    // The symbolic centres start as constants equal to the numeric positions, so any later change
    // can come only from a record.
    point->SetCenter(SymPoint(Num(1), Num(2)));
    other->SetCenter(SymPoint(Num(5), Num(5)));
    line->SetLine(SymLine(SymVector(Num(0), Num(1), false), Num(-2)));
    // Taken before any record exists, so the check at the end can compare the very same constant
    // expression.
    SymLine line_before = line->AsLine();

    // Before any record the point keeps its value.
    model.PerhapsReplaceWithStoredDefinition(point);
    // With nothing stored, the call must leave the centre alone and not reset it.
    EXPECT_EQ(Val(point->AsPoint().x()), 1);

    // The four values differ from each other and from the starting coordinates, so a mix-up of
    // records or axes would show.
    SymScalar x1 = Var("x1", 7), y1 = Var("y1", 8), x2 = Var("x2", 9), y2 = Var("y2", 10);
    // Builds a coordinate record on the given object and adds it to the model's constraints, while
    // the Graph holds it for the length of the test.
    auto record = [&](gobject* on, SymVector v) { model.AddConstraint(g.keep(new SymCoordinates(on, v))); };
    record(point, SymVector(x1, y1, false));
    // The intersection and the record on the other point lie between the two records on this one,
    // so the search has to pass over entries that do not concern it.
    model.AddIntersection(point, other, numeric);
    record(other, SymVector(Num(-1), Num(-1), false));
    record(point, SymVector(x2, y2, false));
    // These two records sit on objects that cannot take them: a line, and a point without a
    // symbolic part. Asking for either must do no harm, and the same goes for null.
    record(line, SymVector(Num(3), Num(3), false));
    record(numeric, SymVector(Num(4), Num(4), false));

    model.PerhapsReplaceWithStoredDefinition(point);
    model.PerhapsReplaceWithStoredDefinition(line);
    model.PerhapsReplaceWithStoredDefinition(numeric);
    model.PerhapsReplaceWithStoredDefinition(nullptr);
    // The last record on the point wins; its expressions are taken, not values.
    EXPECT_EQ(point->AsPoint().x().GetRValue(), x2.GetRValue());
    EXPECT_EQ(point->AsPoint().y().GetRValue(), y2.GetRValue());
    // A record on another point is not applied until that point is asked.
    EXPECT_EQ(Val(other->AsPoint().x()), 5);
    model.PerhapsReplaceWithStoredDefinition(other);
    // The record was there all along; it takes effect only with the request just made.
    EXPECT_EQ(Val(other->AsPoint().x()), -1);
    // A line is left unchanged even with a record on it.
    EXPECT_EQ(line->AsLine().constant.GetRValue(), line_before.constant.GetRValue());
    // The record on the line held (3, 3), so a normal still at 1 shows that nothing was written
    // into it.
    EXPECT_EQ(Val(line->AsLine().normal.y()), 1);
}

// Counts what reaches each operation.
class CountingVisitor : public gobjectVisitor {
public:
    // Counts by type code. The two overrides below do not touch this map, so an object that
    // reaches one of them is absent from it.
    void VisitOtherObject(gobject* object) override { ++seen[object->type()]; }
    void VisitSymGPoint(gobject&) override { ++points; }
    void VisitGEllipseTangency(gobject&) override { ++tangencies; }
    std::map<int, int> seen;
    int points = 0;
    int tangencies = 0;
};

TEST(SymGraphParts, VisitorDispatchesByKind) {
    Graph g;
    gob_list list;
    gpoint* a = g.point(0, 0);
    gpoint* b = g.point(3, 4);
    auto* circle = g.keep(new gcircle(a, b));
    // A third point besides a and b. It has the point's type code but its own Accept, which
    // separates the two kinds of walk below.
    auto* sym_point = g.keep(new VisitedSymPoint);
    auto* radius = g.keep(new TestSymRadius(circle, Num(5)));
    auto* tangency = g.keep(new gellipse_tangency(a, circle));
    for (gobject* o :
         {(gobject*)a, (gobject*)b, (gobject*)circle, (gobject*)sym_point, (gobject*)radius, (gobject*)tangency})
        list.add(o);

    // Overriding nothing: the walk has no effect.
    gobjectVisitor nothing;
    // The base visitor's operations are used as they are; the list must still hold six objects and
    // b must still be at x = 3 afterwards.
    list.Accept(nothing);
    list.AcceptGeneric(nothing);
    EXPECT_EQ(list.count(), 6);
    EXPECT_DOUBLE_EQ(b->as_point().x.AsDouble(), 3);

    CountingVisitor counting;
    // Here each object picks the operation through its own Accept, so the symbolic point and the
    // ellipse tangency leave the general count.
    list.Accept(counting);
    EXPECT_EQ(counting.seen[kTypePoint], 2) << "plain points only";
    EXPECT_EQ(counting.seen[kTypeCircle], 1);
    EXPECT_EQ(counting.seen[kTypeRadius], 1) << "a radius reaches VisitOtherObject";
    // Asks with count because indexing a map adds the missing key and could show only a zero, not
    // that the key was never there.
    EXPECT_EQ(counting.seen.count(kTypeEllipseTangency), 0u);
    EXPECT_EQ(counting.points, 1);
    EXPECT_EQ(counting.tangencies, 1);

    CountingVisitor generic;
    list.AcceptGeneric(generic);
    // The generic walk sends every object to VisitOtherObject, so the symbolic point joins the two
    // plain ones under the same type code and the specialised counters stay at 0.
    EXPECT_EQ(generic.seen[kTypePoint], 3);
    EXPECT_EQ(generic.seen[kTypeEllipseTangency], 1);
    EXPECT_EQ(generic.points, 0);
}

TEST(SymGraphParts, StructuralEdgesCopyRules) {
    Graph g;
    gpoint* a = g.point(0, 0);
    gpoint* b = g.point(1, 0);
    gpoint* c = g.point(0, 2);
    gpoint* d = g.point(5, 5);
    auto* ngon = g.keep(new gngon(a, b, 5));

    // The edges to be copied live on the stack, while each copy is held by its handle. The index 3
    // is no default, so finding it in the copy shows that it was carried over.
    gngon_point vertex(b, ngon, 3);
    SCGObject vertex_copy = vertex.copy_edge(d, ngon);
    ASSERT_TRUE(vertex_copy);
    ASSERT_EQ(vertex_copy->type(), kTypeNgonPoint);
    EXPECT_EQ(static_cast<gngon_point*>(vertex_copy.get())->vertex_index(), 3);
    EXPECT_EQ(vertex_copy->dof_weight(), 2);
    // The copy must hang on the new end d and not on b, the point of the edge it came from.
    EXPECT_EQ(static_cast<edge*>(vertex_copy.get())->first(), d);

    gngon_center centre(a, ngon);
    SCGObject centre_copy = centre.copy_edge(c, ngon);
    ASSERT_TRUE(centre_copy);
    EXPECT_EQ(centre_copy->type(), kTypeNgonCenter);
    EXPECT_EQ(centre_copy->dof_weight(), 2);

    // A negative index is used to show that the copy keeps the sign too.
    gcurve_approximation_point on_curve(c, d, -2);
    SCGObject curve_copy = on_curve.copy_edge(a, d);
    ASSERT_TRUE(curve_copy);
    EXPECT_EQ(static_cast<gcurve_approximation_point*>(curve_copy.get())->point_index(), -2);
    // Compared with the source edge and not with a fixed number, so the check holds whatever
    // weight this kind has.
    EXPECT_EQ(curve_copy->dof_weight(), on_curve.dof_weight());

    gellipse_tangency tangency(a, ngon);
    EXPECT_EQ(tangency.type(), kTypeEllipseTangency);
    // An edge answers to two separate codes, its object type and its constraint type, and both
    // must name the ellipse tangency.
    EXPECT_EQ(tangency.ce_type(), kCeEllipseTangency);
    SCGObject plain = tangency.copy_edge(c, d);
    ASSERT_TRUE(plain);
    // This edge does not keep its kind: its copy is an ordinary tangency. Code that relies on the
    // ellipse kind after copying would not find it.
    EXPECT_EQ(plain->type(), kTypeTangency);
}

TEST(SymGraphParts, ClearingConstraintsKeepsStructuralEdges) {
    Graph g;
    constraint_engine engine;
    gpoint* c = g.point(1, 1);
    gpoint* v0 = g.point(1, 3);
    gpoint* p = g.point(4, 4);
    auto* ngon = g.keep(new gngon(c, v0, 5));
    // The end objects enter the engine before the edges that join them.
    for (gobject* o : {(gobject*)c, (gobject*)v0, (gobject*)p, (gobject*)ngon}) engine.add(o, false);
    auto* centre = g.keep(new gngon_center(c, ngon));
    auto* vertex = g.keep(new gngon_point(v0, ngon, 0));
    auto* on_curve = g.keep(new gcurve_approximation_point(p, ngon, 1));
    auto* tangency = g.keep(new gellipse_tangency(p, ngon));
    auto* distance = g.keep(new gdistance(c, p, SCReal(2)));
    // Three edges tie points to the pentagon's structure, and the tangency and the distance are
    // ordinary constraints. All five go through the same call, so only their kinds can make the
    // outcome differ.
    for (gobject* e : {(gobject*)centre, (gobject*)vertex, (gobject*)on_curve, (gobject*)tangency, (gobject*)distance})
        engine.add(e, false);
    // Clearing marks the edges for deletion; the Graph still holds them, so their flags can be
    // read afterwards.
    engine.clear_constraints();
    EXPECT_FALSE(centre->marked_for_deletion());
    EXPECT_FALSE(vertex->marked_for_deletion());
    EXPECT_FALSE(on_curve->marked_for_deletion());
    EXPECT_TRUE(tangency->marked_for_deletion()) << "the edge default";
    EXPECT_TRUE(distance->marked_for_deletion());
}

TEST(SymGraphParts, NullObjectForwardsToItsVisibility) {
    VariableEngine engine;
    SymGNullObject placeholder;
    EXPECT_EQ(placeholder.ce_basic_type(), kCeNullObject);
    SymScalar t = Var("t", 0.25);
    // The visibility is 4t - 1, which is 0 at the starting value t = 0.25, so the placeholder
    // begins hidden.
    SymScalar visibility = Num(4) * t - Num(1);
    placeholder.SetVisibility(visibility);
    EXPECT_FALSE(placeholder.IsVisible());
    // The steps build on each other: the placeholder announces its variable to the engine, offers
    // a value to the store, and after the engine has resolved its values takes the result back.
    placeholder.AddToVariableEngine(engine);
    EXPECT_TRUE(placeholder.HaveVariable());
    VariableValueStore store;
    placeholder.RegisterVariableValues(store);
    // The lookup goes by name, since a second t with the value 9 finds the entry. The stored 0.5
    // is neither that 9 nor the starting 0.25; it gives a visibility of 4 * 0.5 - 1 = 1.
    EXPECT_NEAR(store.FindValue(Var("t", 9)).AsDouble(), 0.5, 1e-4);
    engine.ResolveVariableValues();
    // The engine holds the resolved value, and this call brings it into the placeholder, whose
    // visibility expression then turns it visible.
    placeholder.RefreshFromVariableEngine(engine);
    EXPECT_TRUE(placeholder.IsVisible());
    placeholder.ClearVisibility();
    // With no expression left the placeholder counts as visible, so clearing is not a way to hide
    // it.
    EXPECT_TRUE(placeholder.IsVisible());
}

} // namespace
