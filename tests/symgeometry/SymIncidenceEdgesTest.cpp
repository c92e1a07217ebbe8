// Incidence and tangency as symbolic edges: copies, visitor dispatch and the
// direction in which incidences and distances act on a point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SymObjectTestSupport.h"
#include "base/Downcast.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

using namespace sym_object_test;

// Holds a handle to each object for the length of a test. The raw pointers that the helpers return
// stay valid until the Figure is destroyed, so edges may refer to them freely within the test.
struct Figure {
    std::vector<SCGObject> held;
    template <class T>
    T* keep(T* g) {
        held.emplace_back(g);
        return g;
    }
    TestSymPoint* point(double x, double y) {
        // The numeric and the symbolic position are set from the same numbers. A test that needs
        // them to differ has to build its point by hand.
        auto* p = keep(new TestSymPoint(kTypePoint, s_point(SCReal(x), SCReal(y))));
        p->SetPoint(SymPoint(Num(x), Num(y)));
        return p;
    }
    // The numeric line stores a unit normal; the symbolic one keeps (a, b, c).
    TestSymLine* line(double a, double b, double c) {
        auto* l = keep(new TestSymLine(kTypeLine, s_line(SCReal(a), SCReal(b), SCReal(c))));
        l->SetLine(SymLine(Num(a), Num(b), Num(c), false));
        return l;
    }
};

// A line whose numeric value keeps the normal (3, 4) unscaled.
class UnscaledLine : public TestSymLine {
public:
    // The base receives the unit form 0.6, 0.8, -1, while as_line reports 3, 4, -5. Both describe
    // the same line, as the second is five times the first, so any difference in a result comes
    // from scaling.
    UnscaledLine() : TestSymLine(kTypeLine, s_line(SCReal(0.6), SCReal(0.8), SCReal(-1))) {
        SetLine(SymLine(Num(3), Num(4), Num(-5), false));
    }
    s_line as_line() const override { return s_line(SCReal(3), SCReal(4), SCReal(-5)); }
};

void ExpectVector(SymVector const& v, double x, double y) {
    EXPECT_NEAR(Val(v.x()), x, 1e-14);
    EXPECT_NEAR(Val(v.y()), y, 1e-14);
}

void ExpectVector(s_vector const& v, double x, double y) {
    EXPECT_NEAR(v.x.AsDouble(), x, 1e-14);
    EXPECT_NEAR(v.y.AsDouble(), y, 1e-14);
}

TEST(SymIncidenceEdges, IncidenceActsAlongTheLineNormalOnItsFirstObject) {
    Figure f;
    TestSymPoint* p = f.point(3, -1);
    TestSymLine* stored = f.line(3, 4, -5);
    TestSymLine* unit = f.line(0.6, 0.8, -1);
    UnscaledLine* unscaled = f.keep(new UnscaledLine);
    gpoint* centre = f.point(0, 0);
    gpoint* through = f.point(1, 0);
    gcircle* circle = f.keep(new gcircle(centre, through));
    // The columns sx, sy are the symbolic direction and nx, ny the numeric one. The symbolic
    // answer is always brought to unit length, so (3, 4) gives (0.6, 0.8). The numeric answer
    // repeats the normal from as_line unchanged, so the unscaled line gives (3, 4). Asking for
    // anything but the point, or pairing it with a circle, gives the zero vector.
    struct Case {
        char const* what;
        gobject* first;
        gobject* second;
        gobject* asked;
        double sx, sy, nx, ny;
    } const cases[] = {
        {"point on 3x+4y-5", p, stored, p, 0.6, 0.8, 0.6, 0.8},
        {"point on a unit-normal line", p, unit, p, 0.6, 0.8, 0.6, 0.8},
        {"point on a line storing (3, 4)", p, unscaled, p, 0.6, 0.8, 3, 4},
        {"asked for the line", p, stored, stored, 0, 0, 0, 0},
        {"asked for an object off the edge", p, stored, centre, 0, 0, 0, 0},
        {"point on a circle", p, circle, p, 0, 0, 0, 0},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.what);
        auto* e = f.keep(new SymIncidence(k.first, k.second));
        ExpectVector(e->DirectionOfAction(k.asked), k.sx, k.sy);
        ExpectVector(e->NumericDirectionOfAction(k.asked), k.nx, k.ny);
    }
}

TEST(SymIncidenceEdges, DistanceActsFromTheOtherEnd) {
    Figure f;
    TestSymPoint* a = f.point(1, 1);
    TestSymPoint* b = f.point(4, 5);
    TestSymLine* l = f.line(3, 4, -5);
    gpoint* centre = f.point(0, 0);
    gpoint* through = f.point(1, 0);
    gcircle* circle = f.keep(new gcircle(centre, through));
    // The points differ by (3, 4), a length of 5. The direction for the asked point leads away
    // from the other one: (1 - 4, 1 - 5) / 5 = (-0.6, -0.8) for a, and the opposite for b.
    auto* pp = f.keep(new SymDistance(a, b, Num(5), true));
    auto* pl = f.keep(new SymDistance(a, l, Num(2), true));
    auto* pu = f.keep(new SymDistance(a, f.keep(new UnscaledLine), Num(2), true));
    auto* pc = f.keep(new SymDistance(a, circle, Num(1), true));
    // A distance may have no second object; there is then no other end to act from, and both
    // directions are zero.
    auto* one = f.keep(new SymDistance(a, nullptr, Num(1), true));
    struct Case {
        char const* what;
        SymDistance* e;
        gobject* asked;
        double sx, sy, nx, ny;
    } const cases[] = {
        {"first point", pp, a, -0.6, -0.8, -0.6, -0.8}, {"second point", pp, b, 0.6, 0.8, 0.6, 0.8},
        {"point to line", pl, a, 0.6, 0.8, 0.6, 0.8},   {"point to a line storing (3, 4)", pu, a, 0.6, 0.8, 3, 4},
        {"point to circle", pc, a, 0, 0, 0, 0},         {"no other end", one, a, 0, 0, 0, 0},
        {"null object", pp, nullptr, 0, 0, 0, 0},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.what);
        ExpectVector(k.e->DirectionOfAction(k.asked), k.sx, k.sy);
        ExpectVector(k.e->NumericDirectionOfAction(k.asked), k.nx, k.ny);
    }
}

// Follows the numeric points, not the symbolic values, in the numeric answer.
TEST(SymIncidenceEdges, NumericDirectionUsesNumericPositions) {
    Figure f;
    TestSymPoint* a = f.point(1, 1);
    // The numeric position (1, 3) and the symbolic position (4, 5) differ on purpose. From (1, 1)
    // the numeric direction is (0, -2) / 2 = (0, -1), while the symbolic one is (-3, -4) / 5.
    auto* b = f.keep(new TestSymPoint(kTypePoint, s_point(SCReal(1), SCReal(3))));
    b->SetPoint(SymPoint(Num(4), Num(5)));
    auto* d = f.keep(new SymDistance(a, b, Num(5), true));
    ExpectVector(d->NumericDirectionOfAction(a), 0, -1);
    ExpectVector(d->DirectionOfAction(a), -0.6, -0.8);
}

// Logs which entry each edge calls. An edge that fell back to the general entry would leave
// "other" in the list and fail the comparison.
class EdgeVisitor : public gobjectVisitor {
public:
    void VisitOtherObject(gobject*) override { calls.push_back("other"); }
    void VisitSymIncidence(gobject&) override { calls.push_back("incidence"); }
    void VisitSymTangency(gobject&) override { calls.push_back("tangency"); }
    std::vector<std::string> calls;
};

TEST(SymIncidenceEdges, CopiesStaySymbolicAndDispatchToTheirEntries) {
    Figure f;
    TestSymPoint* p = f.point(0, 0);
    TestSymLine* l = f.line(1, 0, 0);
    TestSymPoint* q = f.point(2, 0);
    TestSymLine* m = f.line(0, 1, 0);
    SCGObject inc(new SymIncidence(p, l));
    // The tangency takes its ends in the opposite order to the incidence, line first. The copies
    // below therefore show that copy_edge keeps the order of its arguments and does not sort them
    // by kind.
    SCGObject tan(new SymTangency(l, p));
    SCGObject inc_copy = As<edge>(inc.get())->copy_edge(q, m);
    SCGObject tan_copy = As<edge>(tan.get())->copy_edge(m, q);
    ASSERT_TRUE(dynamic_cast<SymIncidence*>(inc_copy.get()));
    ASSERT_TRUE(dynamic_cast<SymTangency*>(tan_copy.get()));
    EXPECT_EQ(As<edge>(inc_copy.get())->first(), q);
    EXPECT_EQ(As<edge>(inc_copy.get())->second(), m);
    EXPECT_EQ(As<edge>(tan_copy.get())->first(), m);
    EXPECT_EQ(As<edge>(tan_copy.get())->second(), q);
    EXPECT_EQ(inc_copy->type(), kTypeIncidence);
    EXPECT_EQ(tan_copy->type(), kTypeTangency);
    // An incidence carries the symbolic value zero, and the copy must have it too.
    EXPECT_TRUE(dynamic_cast<SymIncidence*>(inc_copy.get())->SymValue().IsZero());
    EdgeVisitor v;
    for (SCGObject const& e : {inc, tan, inc_copy, tan_copy}) e->Accept(v);
    std::vector<std::string> expected = {"incidence", "tangency", "incidence", "tangency"};
    EXPECT_EQ(v.calls, expected);
}

} // namespace
