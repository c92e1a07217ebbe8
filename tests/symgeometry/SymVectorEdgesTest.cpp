// Coordinate and vector-difference edges: components, measures, written-back
// values, numeric fixing, copies and visitor dispatch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SymObjectTestSupport.h"
#include "base/Downcast.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

using namespace sym_object_test;

SymVector Vec(SymScalar const& x, SymScalar const& y) { return SymVector(x, y, false); }

// Reading and writing treat a bad index differently. A read with any tested index other than 1
// falls back to the first component, while a write with a bad index is dropped.
TEST(SymVectorEdges, ComponentsAndMeasures) {
    SCGObject a(new gpoint(s_point(SCReal(1), SCReal(2))));
    SCGObject b(new gpoint(s_point(SCReal(4), SCReal(6))));
    SymCoordinates c(a.get(), Vec(Var("u", 1), Var("v", 2)));
    // The points are placed to agree with the symbolic values: b - a = (4 - 1, 6 - 2) = (3, 4),
    // the values of p and q. In the same way c sits on a = (1, 2), the values of u and v.
    SymVectorDifference d(a.get(), b.get(), Vec(Var("p", 3), Var("q", 4)));
    struct Case {
        VectorSymEdge* e;
        int i;
        char const* name;
        double measured;
    } const cases[] = {{&c, 0, "u", 1}, {&c, 1, "v", 2}, {&c, 5, "u", 1}, {&c, -1, "u", 1},
                       {&d, 0, "p", 3}, {&d, 1, "q", 4}, {&d, 5, "p", 3}};
    for (Case const& k : cases) {
        SCOPED_TRACE(k.i);
        EXPECT_EQ(k.e->SymbolicComponentValue(k.i).AsString(0), CEString(k.name));
        EXPECT_EQ(dynamic_cast<VectorSymEdge*>(k.e)->ComponentCount(), 2);
    }
    EXPECT_EQ(c.MeasureComponentRealValue(0).AsDouble(), 1);
    EXPECT_EQ(c.MeasureComponentRealValue(1).AsDouble(), 2);
    EXPECT_EQ(d.MeasureComponentRealValue(0).AsDouble(), 3);
    EXPECT_EQ(d.MeasureComponentRealValue(1).AsDouble(), 4);
    // Out-of-range indices leave the vector alone.
    for (VectorSymEdge* e : {static_cast<VectorSymEdge*>(&c), static_cast<VectorSymEdge*>(&d)}) {
        // Both components are copied before the writes, so the comparisons below are against the
        // earlier state. A 9 that landed in either slot would change its text.
        SymScalar x = e->SymbolicComponentValue(0);
        SymScalar y = e->SymbolicComponentValue(1);
        e->SetSymbolicComponent(2, Num(9));
        e->SetSymbolicComponent(-1, Num(9));
        EXPECT_EQ(e->SymbolicComponentValue(0).AsString(0), x.AsString(0));
        EXPECT_EQ(e->SymbolicComponentValue(1).AsString(0), y.AsString(0));
        // A valid write must replace its own component and leave the other alone, so y becomes 7
        // while x still prints as before.
        e->SetSymbolicComponent(1, Num(7));
        EXPECT_EQ(Val(e->SymbolicComponentValue(1)), 7);
        EXPECT_EQ(e->SymbolicComponentValue(0).AsString(0), x.AsString(0));
    }
}

TEST(SymVectorEdges, ValuesReachTheNumericEdgeAndTheCache) {
    SCGObject a(new gpoint(s_point(SCReal(0), SCReal(0))));
    SCGObject b(new gpoint(s_point(SCReal(1), SCReal(1))));
    SymScalar u = Var("u", 1);
    // The second component is a plain number here, and SetRealValue must still replace it: y goes
    // from 2 to -3.
    SymCoordinates c(a.get(), Vec(u, Num(2)));
    SymVectorDifference d(a.get(), b.get(), Vec(Var("p", 0), Var("q", 0)));
    // Construction alone already carries the symbolic values into the numeric edge, before any
    // setter runs.
    EXPECT_EQ(c.as_vector().x.AsDouble(), 1);
    EXPECT_EQ(c.as_vector().y.AsDouble(), 2);

    // One entry per component, x first. The two values differ in size and sign, so swapped
    // components would be noticed.
    SCReal values[2] = {SCReal(5), SCReal(-3)};
    c.SetRealValue(values);
    d.SetRealValue(values);
    for (edge* e : {static_cast<edge*>(&c), static_cast<edge*>(&d)}) {
        EXPECT_EQ(e->as_vector().x.AsDouble(), 5);
        EXPECT_EQ(e->as_vector().y.AsDouble(), -3);
    }
    // The symbolic side must follow as well, since ResetRealValues further down restores the
    // numbers from it.
    EXPECT_EQ(Val(c.Coordinates().x()), 5);
    EXPECT_EQ(Val(c.Coordinates().y()), -3);
    EXPECT_EQ(Val(d.Difference().x()), 5);
    EXPECT_EQ(Val(d.Difference().y()), -3);

    // The numeric value returns to the cached symbolic one.
    c.set_coordinates(s_vector(SCReal(0), SCReal(0)));
    // This setter changes the numeric side alone. If it also reached the symbolic vector, the
    // reset would bring back 0 instead of -3.
    d.set_vector(s_vector(SCReal(0), SCReal(0)));
    c.ResetRealValues();
    d.ResetRealValues();
    EXPECT_EQ(c.as_vector().x.AsDouble(), 5);
    EXPECT_EQ(d.as_vector().y.AsDouble(), -3);
}

TEST(SymVectorEdges, NumericallyFixedWhenAComponentIsANumber) {
    SCGObject a(new gpoint(s_point(SCReal(0), SCReal(0))));
    SCGObject b(new gpoint(s_point(SCReal(1), SCReal(1))));
    // The field one is true when at least one component is a number, and both when the two are.
    // Thus (3, y) gives true and false, and (3, 4) gives true twice.
    struct Case {
        SymScalar x, y;
        bool one, both;
    } const cases[] = {{Num(3), Var("y", 1), true, false},
                       {Var("x", 1), Num(3), true, false},
                       {Num(3), Num(4), true, true},
                       {Var("x", 1), Var("y", 1), false, false}};
    for (Case const& k : cases) {
        SymCoordinates c(a.get(), Vec(k.x, k.y));
        SymVectorDifference d(a.get(), b.get(), Vec(k.x, k.y));
        EXPECT_EQ(c.numerically_fixed_coordinates(), k.one);
        EXPECT_EQ(c.numerically_fixed_both_coordinates(), k.both);
        EXPECT_EQ(d.numerically_fixed_coordinates(), k.one);
    }
}

// Records which entry point each edge picks. The fallback is recorded too, so an edge that landed
// there would show up as "other" instead of going unnoticed.
class VectorEdgeVisitor : public gobjectVisitor {
public:
    void VisitOtherObject(gobject*) override { calls.push_back("other"); }
    void VisitSymCoordinates(gobject&) override { calls.push_back("coordinates"); }
    void VisitSymVectorDifference(gobject&) override { calls.push_back("difference"); }
    std::vector<std::string> calls;
};

TEST(SymVectorEdges, VisitorEntriesAndNumericCopies) {
    SCGObject a(new gpoint(s_point(SCReal(0), SCReal(0))));
    SCGObject b(new gpoint(s_point(SCReal(1), SCReal(1))));
    SCGObject c(new SymCoordinates(a.get(), Vec(Var("x", 1), Num(2))));
    SCGObject d(new SymVectorDifference(a.get(), b.get(), Vec(Num(1), Var("y", 1))));
    VectorEdgeVisitor v;
    c->Accept(v);
    d->Accept(v);
    std::vector<std::string> expected = {"coordinates", "difference"};
    EXPECT_EQ(v.calls, expected);
    // Copies are the plain numeric edges with the cached values.
    SCGObject cc = As<edge>(c.get())->copy_edge(b.get(), nullptr);
    // The end points are passed in reverse order on purpose. Measured from b to a, the y
    // difference would be 0 - 1 = -1, so the 1 expected below shows that the cached value was
    // used.
    SCGObject dc = As<edge>(d.get())->copy_edge(b.get(), a.get());
    // An assertion rather than an expectation, because the lines below dereference both copies.
    ASSERT_TRUE(cc && dc);
    EXPECT_FALSE(dynamic_cast<SymEdge*>(cc.get()));
    EXPECT_FALSE(dynamic_cast<SymEdge*>(dc.get()));
    EXPECT_EQ(cc->type(), kTypeCoordinates);
    EXPECT_EQ(dc->type(), kTypeVectorDifference);
    EXPECT_EQ(cc->as_vector().x.AsDouble(), 1);
    EXPECT_EQ(dc->as_vector().y.AsDouble(), 1);
}

} // namespace
