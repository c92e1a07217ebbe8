// Free objects and the arbitrary frame of the symbolic model: placement of
// free points and lines, points on lines, and the binding of origin and
// direction by measurements.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SymObjectTestSupport.h"
#include "algebra/RValue.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/namegen.h"
#include "geometry/conengn.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "geometry/edgeEquation.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

using sym_object_test::Num;
using sym_object_test::TestSymLine;

// Checks how a SymGeomModel gives symbolic positions to free objects: the first one placed fixes
// an origin with new variables, and later points are written relative to it. The tests build a
// Frame, place objects in a chosen order, then compare the printed variable names inside the
// coordinates and the numeric values that the expressions carry. Placement order matters, because
// it decides which object becomes the origin and which numbers the variables get. The measurement
// tests bind frame variables with ZeroArbitraryConstants, evaluate the nodes to see which became
// constants, and release them with UndoZeroArbitraryConstants before the next measurement.
double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }
SCReal R(double x) { return SCReal(x); }
s_point Pt(double x, double y) { return s_point(R(x), R(y)); }

// Turns wide text into plain ASCII so that names can be compared and printed as std::string. A
// character from 0x80 up becomes its decimal code in angle brackets: θ, code 0x03B8, gives
// "<952>".
std::string Utf8(CEString const& text) {
    std::string out;
    for (wchar_t c : text) {
        if (c < 0x80) out += static_cast<char>(c);
        else out += "<" + std::to_string(static_cast<unsigned>(c)) + ">";
    }
    return out;
}
// The expected text is produced by SCName itself, so the tests do not spell out how a subscript is
// printed.
std::string Sub(char const* stem, char const* subscript) {
    return Utf8(SCName(CEString(stem), CEString(subscript)).AsString());
}
// The stem is given by its code point rather than as a literal, so the test does not depend on the
// encoding of the source file.
std::string ThetaSub(char const* subscript) {
    return Utf8(SCName(CEString(std::wstring{0x03B8}), CEString(subscript)).AsString());
}
std::string Name(SymScalar const& x) { return Utf8(x.AsString(15)); }
// A variable with that name occurs in e.
bool Mentions(SymScalar e, std::string const& name) { return Utf8(e.AsString(15)).find(name) != std::string::npos; }
// The variable's node evaluates to a constant: it is bound.
bool Bound(SymScalar x) { return !x->Evaluate()->IsVariable(); }

// The model is built from the raw pointer names.get(), so names must stay declared before model:
// members are constructed in declaration order and destroyed in reverse. The engine is null, so no
// constraints take part unless a test calls SetEngine.
struct Frame {
    Frame() : names(new NameSpaceArray(2)), model(names.get(), nullptr) {}
    // The point starts from its numeric position, and CreateArbitraryPoint then supplies the
    // symbolic one that Sym reads back. On a fresh Frame the first call takes the origin.
    SCGObject Point(double x, double y) {
        SCGObject p(new SymGPoint(nullptr, Pt(x, y)));
        model.CreateArbitraryPoint(p);
        return p;
    }
    // Only for objects made as SymGPoint; a plain gpoint has no symbolic position to read.
    static SymPoint Sym(SCGObject const& p) { return As<SymGPoint>(p.get())->AsPoint(); }
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
};

// Seen from a, b lies at offset (3, 4), that is distance 5 at angle atan2(4, 3), and c lies at
// offset (0, 3), that is distance 3 at angle π/2. Both placement modes must reproduce the same
// numeric positions and differ only in the variables used.
TEST(SymGeomFrame, FreePointsTakeTheOriginAndArePlacedFromIt) {
    struct Row {
        bool polar;
        char const* b_stem; // the first name in B's offset
    };
    for (Row row : {Row{true, "d"}, Row{false, "u"}}) {
        SCOPED_TRACE(row.polar);
        Frame f;
        // Set before the first point so that all three are placed in the same mode.
        f.model.m_polar_arbitrary_points = row.polar;
        SCGObject a = f.Point(1, 2);
        SCGObject b = f.Point(4, 6);
        SCGObject c = f.Point(1, 5);
        EXPECT_TRUE(f.model.m_have_origin);
        EXPECT_EQ(f.model.Origin().get(), a.get());
        // The origin counts as constructed at once, while b, placed from it, does not yet. The
        // arbitrary-point bit is set on all three, so the two bits must not be taken as opposites.
        EXPECT_TRUE(a->state_bit(gobject::kBitConstructed));
        EXPECT_FALSE(b->state_bit(gobject::kBitConstructed));
        for (gobject* g : {a.get(), b.get(), c.get()}) EXPECT_TRUE(g->state_bit(gobject::kBitArbitraryPoint));
        SymPoint pa = Frame::Sym(a);
        EXPECT_EQ(Name(pa.x()), Sub("u", "0"));
        EXPECT_EQ(Name(pa.y()), Sub("v", "0"));
        SymPoint pb = Frame::Sym(b);
        SymPoint pc = Frame::Sym(c);
        // The cached values are the numeric positions.
        EXPECT_NEAR(Value(pb.x()), 4, 1e-12);
        EXPECT_NEAR(Value(pb.y()), 6, 1e-12);
        EXPECT_NEAR(Value(pc.x()), 1, 1e-12);
        EXPECT_NEAR(Value(pc.y()), 5, 1e-12);
        // Later points contain the origin's own variables, so binding u0 and v0 moves the whole
        // figure with them.
        for (SymPoint const& p : {pb, pc}) {
            EXPECT_TRUE(Mentions(p.x(), Sub("u", "0")));
            EXPECT_TRUE(Mentions(p.y(), Sub("v", "0")));
        }
        // The subscript differs by mode because the counters are separate per stem: the origin has
        // used u0, so a cartesian offset starts at u1, while the first distance is still d0.
        EXPECT_TRUE(Mentions(pb.x(), Sub(row.b_stem, row.polar ? "0" : "1")));
        if (row.polar) {
            EXPECT_TRUE(Mentions(pb.x(), ThetaSub("0")));
            // c is checked through y because it lies straight above the origin: its x offset has
            // the value 0 and y carries the whole distance of 3.
            EXPECT_TRUE(Mentions(pc.y(), Sub("d", "1")));
            EXPECT_TRUE(Mentions(pc.y(), ThetaSub("1")));
            // The angle of the first polar placement doubles as the direction of the frame.
            // Cartesian offsets introduce no angle, so that mode leaves the direction open.
            EXPECT_EQ(Name(f.model.DirectionVariable()), ThetaSub("0"));
        } else {
            EXPECT_FALSE(f.model.HaveDirection());
        }
        // The origin's coordinates are recorded; so are B's and C's when they
        // are placed by a coordinate offset, but not when placed by polar
        // distance and angle.
        SymPoint found(Num(-1), Num(-1));
        ASSERT_TRUE(f.model.FindCoordinates(a.get(), found));
        EXPECT_EQ(Name(found.x()), Name(pa.x()));
        EXPECT_EQ(Name(found.y()), Name(pa.y()));
        for (SCGObject const& g : {b, c}) {
            // Reset to -1 before each lookup, so that a failed one can be seen to leave its output
            // alone: in polar mode x must still be -1 afterwards.
            found = SymPoint(Num(-1), Num(-1));
            EXPECT_EQ(f.model.FindCoordinates(g.get(), found), !row.polar);
            EXPECT_NEAR(Value(found.x()), row.polar ? -1 : Value(Frame::Sym(g).x()), 1e-12);
        }
        if (!row.polar) {
            // The loop ends with c, so found still holds c's recorded coordinates here.
            EXPECT_EQ(Name(found.y()), Name(pc.y()));
        }
    }
}

// b is only 1e-10 away from the origin, too close for an offset to give a meaningful direction. It
// therefore gets independent variables u1 and v1, which are recorded as its coordinates, and the
// direction of the frame stays free.
TEST(SymGeomFrame, PointAtTheOriginGetsItsOwnCoordinates) {
    Frame f;
    SCGObject a = f.Point(3, -1);
    SCGObject b = f.Point(3, -1 + 1e-10);
    SymPoint pb = Frame::Sym(b);
    EXPECT_EQ(Name(pb.x()), Sub("u", "1"));
    EXPECT_EQ(Name(pb.y()), Sub("v", "1"));
    EXPECT_FALSE(f.model.HaveDirection());
    SymPoint found(Num(0), Num(0));
    ASSERT_TRUE(f.model.FindCoordinates(b.get(), found));
    EXPECT_EQ(Name(found.x()), Sub("u", "1"));
    // A point without a symbolic part of its own still takes the frame.
    Frame g;
    // A plain gpoint can hold the origin flag but offers no symbolic coordinates, which is why the
    // next point cannot be written as an offset from it.
    SCGObject plain(new gpoint(Pt(1, 1)));
    g.model.CreateArbitraryPoint(plain);
    EXPECT_TRUE(g.model.m_have_origin);
    // Its later points have no symbolic origin to refer to: cartesian.
    SCGObject q = g.Point(5, 5);
    EXPECT_EQ(Name(Frame::Sym(q).x()), Sub("u", "1"));
    SCGObject null_object;
    // An empty holder must be accepted without a crash; nothing else is asserted about it.
    g.model.CreateArbitraryPoint(null_object);
}

TEST(SymGeomFrame, FreeLineTakesOriginAndDirectionTogether) {
    Frame f;
    // 3x + 4y - 10 = 0: the foot of the perpendicular from (0, 0) is (1.2, 1.6).
    SCGObject line(new TestSymLine(SymBasicGeomObj::kTypeLine, s_line(R(0.6), R(0.8), R(-2))));
    f.model.CreateArbitraryLine(nullptr, line);
    EXPECT_TRUE(f.model.m_have_origin);
    EXPECT_TRUE(f.model.m_have_direction_line);
    EXPECT_EQ(f.model.DirectionLine().get(), line.get());
    ASSERT_TRUE(f.model.Origin());
    // The line cannot serve as origin itself, so the model makes a separate point for it at the
    // foot of the perpendicular.
    EXPECT_NE(f.model.Origin().get(), line.get());
    SymPoint o = Frame::Sym(f.model.Origin());
    EXPECT_EQ(Name(o.x()), Sub("u", "1"));
    EXPECT_EQ(Name(o.y()), Sub("v", "1"));
    EXPECT_NEAR(Value(o.x()), 1.2, 1e-12);
    EXPECT_NEAR(Value(o.y()), 1.6, 1e-12);
    EXPECT_EQ(Name(f.model.DirectionVariable()), ThetaSub("0"));
    SymLine s = As<TestSymLine>(line.get())->AsLine();
    // The constant follows from the origin lying on the line: -(0.6 · 1.2 + 0.8 · 1.6) = -(0.72 +
    // 1.28) = -2. That is why it mentions u1, the origin's variable, and not a free constant of
    // its own.
    EXPECT_NEAR(Value(s.constant), -2, 1e-12);
    EXPECT_TRUE(Mentions(s.constant, Sub("u", "1")));
    EXPECT_FALSE(Mentions(s.constant, Sub("u", "0")));
    s_line numeric = line->as_line();
    EXPECT_NEAR(numeric.normal.x.AsDouble(), 0.6, 1e-12);
    EXPECT_NEAR(numeric.c.AsDouble(), -2, 1e-12);
    EXPECT_TRUE(line->state_bit(gobject::kBitConstructed));

    // A second line is simply free, with its own angle and constant.
    SCGObject second(new TestSymLine(SymBasicGeomObj::kTypeLine, s_line(R(1), R(0), R(-5))));
    f.model.CreateArbitraryLine(nullptr, second);
    SymLine s2 = As<TestSymLine>(second.get())->AsLine();
    EXPECT_EQ(Name(s2.constant), Sub("c", "0"));
    EXPECT_EQ(f.model.Angles().Count(), 2);
}

TEST(SymGeomFrame, PointsOnLines) {
    // Without an origin: the projection of new u, v.
    {
        Frame f;
        SymScalar constant, angle;
        // The line y = 2, so the hint (5, 7) drops to (5, 2).
        s_line l(R(0), R(1), R(-2));
        SymLine L = f.model.CreateLine(l, constant, angle);
        SymPoint p = f.model.CreatePointOnLine(nullptr, L, Pt(5, 7), nullptr, nullptr);
        EXPECT_NEAR(Value(p.x()), 5, 1e-12);
        EXPECT_NEAR(Value(p.y()), 2, 1e-12);
        EXPECT_TRUE(Mentions(p.x(), Sub("u", "0")));
        // The foot from (0, 0) on 0.6x + 0.8y = 5 is 5 times the unit normal, that is (3, 4).
        s_point q = f.model.CreateNumericPointOnLine(s_line(R(0.6), R(0.8), R(-5)), Pt(0, 0));
        EXPECT_NEAR(q.x.AsDouble(), 3, 1e-12);
        EXPECT_NEAR(q.y.AsDouble(), 4, 1e-12);
    }
    // With an origin: one distance along the line from the origin's foot.
    struct Row {
        double nx, ny, c, hx, hy;
    };
    // A horizontal line, a slanted one, and a vertical one whose normal points towards negative x.
    // In the first row the origin (1, -1) has its foot at (1, 2) and the hint projects to (5, 2),
    // a distance of 4 along the line. The third row is x = 4, where (0, 0) projects to (4, 0).
    for (Row row : {Row{0, 1, -2, 5, 7}, Row{0.6, 0.8, -2, -3, 9}, Row{-1, 0, 4, 0, 0}}) {
        Frame f;
        SCGObject origin = f.Point(1, -1);
        SymGeometryConstructor k(&f.model);
        SymScalar constant, angle;
        s_line l(R(row.nx), R(row.ny), R(row.c));
        SymLine L = f.model.CreateLine(l, constant, angle);
        SymPoint p = k.point_tl(L, Pt(row.hx, row.hy), nullptr, nullptr);
        s_point expected = projectpointonline(Pt(row.hx, row.hy), l);
        EXPECT_NEAR(Value(p.x()), expected.x.AsDouble(), 1e-12);
        EXPECT_NEAR(Value(p.y()), expected.y.AsDouble(), 1e-12);
        EXPECT_TRUE(Mentions(p.x(), Sub("u", "0")));
        // The sum is searched so that d0 is found whichever coordinate carries it.
        EXPECT_TRUE(Mentions(p.x() + p.y(), Sub("d", "0")));
        s_point q = k.numeric_point_tl(l, Pt(row.hx, row.hy));
        EXPECT_NEAR(q.x.AsDouble(), expected.x.AsDouble(), 1e-12);
        EXPECT_NEAR(q.y.AsDouble(), expected.y.AsDouble(), 1e-12);
    }
}

TEST(SymGeomFrame, MeasurementsBindAndReleaseTheFrame) {
    Frame f;
    SCGObject a = f.Point(1, 2);
    SCGObject b = f.Point(4, 6);
    SCGObject c = f.Point(-2, 3);
    SymPoint pa = Frame::Sym(a), pb = Frame::Sym(b), pc = Frame::Sym(c);
    SymScalar u0 = pa.x(), v0 = pa.y();
    SymScalar theta0 = f.model.DirectionVariable();

    // θ0 and θ1: the origin only.
    SymScalar both = (pb.x() - pc.x()) + (pb.y() - pc.y());
    f.model.ZeroArbitraryConstants(both);
    EXPECT_TRUE(Bound(u0));
    EXPECT_TRUE(Bound(v0));
    EXPECT_FALSE(Bound(theta0));
    EXPECT_FALSE(f.model.HaveDirection());
    // Each measurement is undone before the next, so that the checks below see only the bindings
    // of their own call.
    f.model.UndoZeroArbitraryConstants();
    EXPECT_FALSE(Bound(u0));

    // No angle variable: no direction.
    SymScalar none = pa.x() * pa.y();
    f.model.ZeroArbitraryConstants(none);
    EXPECT_FALSE(f.model.HaveDirection());
    EXPECT_FALSE(Bound(theta0));
    f.model.UndoZeroArbitraryConstants();

    // θ0 alone: bound to the nearest quarter turn (atan2(4, 3) is nearest π/2).
    SymScalar one = pb.x() - pa.x();
    f.model.ZeroArbitraryConstants(one);
    EXPECT_TRUE(f.model.HaveDirection());
    SymScalar bound = theta0->Evaluate();
    ASSERT_FALSE(bound->IsVariable());
    EXPECT_NEAR(Value(bound), M_PI / 2, 1e-15);
    f.model.UndoZeroArbitraryConstants();
    EXPECT_FALSE(Bound(theta0));
    EXPECT_FALSE(Bound(u0));
}

// The frame belongs to one run: clearing it releases what the last measurement bound, and the
// next run's first free point takes the origin with coordinates of its own instead of being
// placed from the earlier origin. A held model keeps its frame.
TEST(SymGeomFrame, EachRunTakesTheFrameAfresh) {
    Frame f;
    SCGObject a = f.Point(1, 2);
    SCGObject b = f.Point(4, 6);
    SymPoint pa = Frame::Sym(a), pb = Frame::Sym(b);
    // These copies keep the variable nodes at hand, so their binding can still be examined after
    // the model has dropped its frame.
    SymScalar u0 = pa.x(), v0 = pa.y(), theta0 = f.model.DirectionVariable();
    SymScalar one = pb.x() - pa.x();
    // Left without an undo on purpose: ClearFrame has to find bindings that it must release.
    f.model.ZeroArbitraryConstants(one);
    ASSERT_TRUE(Bound(u0) && Bound(v0) && Bound(theta0));

    // While the model is held, ClearFrame changes nothing; the same call after Release takes
    // effect.
    f.model.Hold();
    f.model.ClearFrame();
    EXPECT_TRUE(Bound(u0) && Bound(theta0));
    EXPECT_TRUE(f.model.HaveArbitraryOrigin());
    f.model.Release();

    f.model.ClearFrame();
    EXPECT_FALSE(Bound(u0) || Bound(v0) || Bound(theta0));
    EXPECT_FALSE(f.model.HaveArbitraryOrigin());
    EXPECT_FALSE(f.model.HaveDirection());
    // The next run places b first: b is the origin now, with u and v of its own, and a is placed
    // from b by a new distance and angle, which takes the direction.
    SCGObject b2 = f.Point(4, 6);
    SCGObject a2 = f.Point(1, 2);
    EXPECT_EQ(f.model.Origin().get(), b2.get());
    SymPoint qb = Frame::Sym(b2), qa = Frame::Sym(a2);
    EXPECT_FALSE(Mentions(qb.x(), "d") || Mentions(qb.x(), Name(u0)));
    EXPECT_TRUE(Mentions(qa.x(), Name(qb.x())));
    EXPECT_FALSE(Mentions(qa.x(), Name(u0)));
    // The new direction variable has a name of its own, so expressions kept from the earlier run
    // cannot be confused with those of this one.
    EXPECT_NE(Name(f.model.DirectionVariable()), Name(theta0));
    EXPECT_NEAR(Value(qa.x()), 1, 1e-12);
    EXPECT_NEAR(Value(qa.y()), 2, 1e-12);
}

TEST(SymGeomFrame, ConstraintsTieTheFrame) {
    Frame f;
    constraint_engine engine;
    f.model.SetEngine(&engine);
    SCGObject a = f.Point(1, 2);
    SCGObject b = f.Point(4, 6);
    ASSERT_TRUE(engine.add(a.get(), false));
    ASSERT_TRUE(engine.add(b.get(), false));
    SymPoint p(SymScalar(0), SymScalar(0));
    SymScalar s;
    // With no measured coordinates or directions in the engine, both parts of the frame are still
    // free to choose.
    EXPECT_TRUE(f.model.HaveOrigin(p));
    EXPECT_TRUE(f.model.HaveDirection(s));
    EXPECT_EQ(f.model.CalculateNCoordinates(), 0);

    // Measured coordinates for b fix where the figure lies, so the origin may no longer be chosen.
    // The figure can still turn about b, so the direction remains free: the measurement below
    // binds θ0 and leaves the origin's x a variable.
    SCGObject coordinates(new gcoordinates(b.get(), s_vector(R(4), R(6))));
    ASSERT_TRUE(engine.add(coordinates.get(), false));
    EXPECT_EQ(f.model.CalculateNCoordinates(), 1);
    EXPECT_EQ(f.model.CalculateNDirections(), 0);
    EXPECT_FALSE(f.model.HaveOrigin(p));
    SymPoint pa = Frame::Sym(a), pb = Frame::Sym(b);
    SymScalar theta0 = f.model.DirectionVariable();
    SymScalar m = pb.x() - pa.x();
    f.model.ZeroArbitraryConstants(m);
    EXPECT_FALSE(Bound(pa.x()));
    EXPECT_TRUE(Bound(theta0));
    f.model.UndoZeroArbitraryConstants();
    EXPECT_FALSE(Bound(theta0));
    // The engine is declared after f and is destroyed first, so the model must let go of the
    // pointer here.
    f.model.SetEngine(nullptr);
}

// Rigid-motion oracle: random figures of free points and lines.
TEST(SymGeomFrame, RandomFiguresKeepTheirPositionsAndMeasurements) {
    // A fixed seed repeats the same figures on every run with the same library.
    std::mt19937 rng(48);
    std::uniform_real_distribution<double> coordinate(-10, 10);
    for (int figure = 0; figure < 40; ++figure) {
        Frame f;
        // Every third figure uses cartesian offsets. Every fourth starts with a line, which then
        // takes the frame in place of the first point. The two cycles overlap, for example at
        // figure 5, so line-first figures occur in both modes.
        f.model.m_polar_arbitrary_points = figure % 3 != 2;
        int count = 5 + int(rng() % 26);
        bool line_first = figure % 4 == 1;
        std::vector<SCGObject> points;
        std::vector<s_point> numeric;
        if (line_first) {
            // The coordinate is used as an angle in radians; its cosine and sine give the unit
            // normal that the line needs.
            double angle = coordinate(rng);
            SCGObject line(new TestSymLine(SymBasicGeomObj::kTypeLine,
                                           s_line(R(std::cos(angle)), R(std::sin(angle)), R(coordinate(rng)))));
            f.model.CreateArbitraryLine(nullptr, line);
        }
        for (int i = 0; i < count; ++i) {
            double x = coordinate(rng), y = coordinate(rng);
            points.push_back(f.Point(x, y));
            numeric.push_back(Pt(x, y));
        }
        std::vector<SymPoint> sym;
        for (std::size_t i = 0; i < points.size(); ++i) {
            sym.push_back(Frame::Sym(points[i]));
            ASSERT_NEAR(Value(sym[i].x()), numeric[i].x.AsDouble(), 1e-12);
            ASSERT_NEAR(Value(sym[i].y()), numeric[i].y.AsDouble(), 1e-12);
        }
        for (int trial = 0; trial < 5; ++trial) {
            std::size_t i = rng() % sym.size(), j = rng() % sym.size(), k = rng() % sym.size();
            // Repeated picks would give a zero vector, whose angle is undefined, or compare a
            // vector with itself. The trial is dropped and not redrawn, so a figure may check
            // fewer than five triples.
            if (i == j || j == k || i == k) continue;
            SymVector u = sym[j] - sym[i], w = sym[k] - sym[i];
            // The distance and the signed turn from u to w do not change when the figure is moved
            // or rotated, so binding origin and direction must leave them as they were. Here u * w
            // is the dot product and u ^ w the cross product.
            SymScalar dist = sqrt(u * u);
            SymScalar turn = atan2(u ^ w, u * w);
            for (SymScalar m : {dist, turn}) {
                double before = Value(m);
                // Starts each measurement from an unbound frame, even when nothing was bound
                // before.
                f.model.UndoZeroArbitraryConstants();
                f.model.ZeroArbitraryConstants(m);
                SymScalar after = m->Evaluate();
                // The tolerance grows with the size of the value: a distance of 9 may differ by
                // 1e-8.
                EXPECT_NEAR(Value(after), before, 1e-9 * (1 + std::fabs(before)));
                f.model.UndoZeroArbitraryConstants();
            }
        }
    }
}

} // namespace
