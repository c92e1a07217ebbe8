// The closed-form primitives of the symbolic construction solver: the edge
// cases of each primitive, naming of intermediates, and the solver without a
// model.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "algebra/RValue.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "geometry/goblist.h"
#include "geometry/vertex.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Evaluates an expression to a plain number. Two expressions of different form but equal value
// look the same here, so tests that care about form check type(), Intermediates() or VarList() as
// well.
double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }
SymScalar I(int k) { return SymScalar(k); }
SymPoint Pt(int x, int y) { return SymPoint(I(x), I(y)); }
// The last argument leaves the normal unflagged, even when its length happens to be 1 as in Ln(0,
// 1, 0). Tests that need the unit flag build a SymLine with true instead.
SymLine Ln(int a, int b, int c) { return SymLine(I(a), I(b), I(c), false); }

// The intermediate variables reached from the expressions, each node once.
std::vector<RVIntermediateVariable*> Intermediates(std::vector<SymScalar> expressions) {
    std::vector<RVIntermediateVariable*> found;
    for (SymScalar& e : expressions) {
        SymScalarList list;
        // This call removes duplicates within one expression only. The loop below removes those
        // shared between expressions, so a determinant used by both x and y of a point is counted
        // once.
        e.IntermediateVarListNoDups(&list);
        for (SymScalar* item = list.head(); item; item = list.next()) {
            auto* iv = As<RVIntermediateVariable>(item->GetRValue());
            bool seen = false;
            // Nodes are compared by address, not by value: two intermediates with equal
            // definitions would count as two. That is what lets the tests tell a shared name from
            // a repeated one.
            for (RVIntermediateVariable* f : found) seen = seen || f == iv;
            if (!seen) found.push_back(iv);
        }
    }
    return found;
}

// The line's normal and constant by value, and whether the normal is flagged unit.
struct LineValues {
    double a, b, c;
    bool unit;
};
LineValues Values(SymLine const& l) {
    // Type 1 is the representation with the unit flag. A polar normal has type 2, so it reports
    // unit as false even when its length is 1.
    return {Value(l.normal.x()), Value(l.normal.y()), Value(l.constant), l.normal.representation()->type() == 1};
}
// The numbers are compared with a tolerance, the unit flag exactly. Scale and sign matter too: {0,
// 2, -2} and {0, 1, -1} describe the same line but do not match.
void ExpectLine(SymLine const& l, LineValues want, char const* what) {
    LineValues got = Values(l);
    EXPECT_NEAR(got.a, want.a, 1e-12) << what;
    EXPECT_NEAR(got.b, want.b, 1e-12) << what;
    EXPECT_NEAR(got.c, want.c, 1e-12) << what;
    EXPECT_EQ(got.unit, want.unit) << what;
}
void ExpectPoint(SymPoint const& p, double x, double y, char const* what) {
    EXPECT_NEAR(Value(p.x()), x, 1e-12) << what;
    EXPECT_NEAR(Value(p.y()), y, 1e-12) << what;
}

// The third component of the vector is the radius, so MakeCircleFor(7, 8, 9) has centre (7, 8) and
// radius 9.
SymCircle MakeCircleFor(int x, int y, int r) { return SymCircle(SymVector3D(I(x), I(y), I(r))); }

// Member order matters. Members are built in declaration order and destroyed in reverse, so the
// name space exists before the model that receives its pointer, and the model before the solver
// that points to it.
struct Solver {
    Solver() : names(new NameSpaceArray(1)), model(names.get(), nullptr), solver(&model) {}
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
    SymGeometryConstructor solver;
};

TEST(SymGeometryConstructor, PointOnTwoLines) {
    Solver s;
    SymPoint axes = s.solver.point_tl_tl(Ln(1, 0, 0), Ln(0, 1, 0));
    EXPECT_EQ(Value(axes.x()), 0);
    EXPECT_EQ(Value(axes.y()), 0);
    EXPECT_TRUE(Intermediates({axes.x(), axes.y()}).empty()) << "the determinant 1 is used directly";

    // 2x + y - 5 = 0 and x + 3y - 5 = 0 meet at (2, 1); D = 5 is named once.
    SymPoint p = s.solver.point_tl_tl(Ln(2, 1, -5), Ln(1, 3, -5));
    // By Cramer's rule D = 2 * 3 - 1 * 1 = 5, x = (1 * -5 - 3 * -5) / 5 = 2 and y = (-5 * 1 + 5 *
    // 2) / 5 = 1.
    EXPECT_NEAR(Value(p.x()), 2, 1e-15);
    EXPECT_NEAR(Value(p.y()), 1, 1e-15);
    auto named = Intermediates({p.x(), p.y()});
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(Value(named[0]->Definition()), 5);
    EXPECT_EQ(named[0]->Stickiness(), 0);
    // One intermediate in x, one in y and one in both together means the two coordinates share the
    // same node for D.
    EXPECT_EQ(Intermediates({p.x()}).size(), 1u);
    EXPECT_EQ(Intermediates({p.y()}).size(), 1u);
}

TEST(SymGeometryConstructor, WithoutModelNamesNothing) {
    SymGeometryConstructor bare(nullptr);
    // The same lines as in the previous test, where D = 5 got a name. The point must come out
    // equal, with the division left inside the expressions.
    SymPoint p = bare.point_tl_tl(Ln(2, 1, -5), Ln(1, 3, -5));
    EXPECT_NEAR(Value(p.x()), 2, 1e-15);
    EXPECT_NEAR(Value(p.y()), 1, 1e-15);
    EXPECT_TRUE(Intermediates({p.x(), p.y()}).empty());

    // A value without a constructor, or with a bare one, has no model and
    // hands back what it is given.
    SymPoint q = Pt(1, 2);
    EXPECT_EQ(q.Model(), nullptr);
    SymScalar e = I(7) * SymScalar(CEString("w"), SCReal(2), false);
    // Comparing the nodes themselves is stricter than comparing values: the very same expression
    // must come back, not an equal copy.
    EXPECT_EQ(q.CreateIntermediateParameter(e).GetRValue(), e.GetRValue());
    q.constructor = &bare;
    EXPECT_EQ(q.Model(), nullptr);
    EXPECT_EQ(q.CreateIntermediateParameter(e).GetRValue(), e.GetRValue());
}

TEST(SymGeometryConstructor, ValueReachesModelThroughConstructor) {
    Solver s;
    SymPoint q = Pt(1, 2);
    // The point has no link to the model of its own; it finds it through the constructor pointer.
    // Setting that pointer is enough to turn naming on.
    q.constructor = &s.solver;
    EXPECT_EQ(q.Model(), &s.model);
    SymScalar e = I(7) * SymScalar(CEString("w"), SCReal(2), false);
    SymScalar named = q.CreateIntermediateParameter(e);
    // This must stop the test on failure, because the next line downcasts the node to an
    // intermediate variable.
    ASSERT_EQ(named.type(), rv_intermediate_variable);
    EXPECT_EQ(As<RVIntermediateVariable>(named.GetRValue())->Stickiness(), 0);
    EXPECT_EQ(Value(named), 14);
    // Constants 1 and 0 must stay recognisable after the call, so that later code can still
    // simplify with IsOne() and IsZero().
    EXPECT_TRUE(q.CreateIntermediateParameter(I(1)).IsOne());
    EXPECT_TRUE(q.CreateIntermediateParameter(I(0)).IsZero());
}

TEST(SymGeometryConstructor, LinesThroughTwoPoints) {
    Solver s;
    SymGeometryConstructor& g = s.solver;
    // Filler for a length or angle whose flag is false. The long form takes side, then length with
    // its flag, then angle with its flag.
    SymScalar no(0);
    SymScalar zero_angle = s.model.CreateParameter(SCReal(0));
    struct Case {
        char const* what;
        SymLine line;
        LineValues want;
    };
    // The normal is the direction from the first point to the second, turned a quarter
    // counter-clockwise, and the constant puts the first point on the line. For (1, 1) to (3, 1)
    // the direction (2, 0) gives normal (0, 2) and constant -2. A known length 2 divides that down
    // to a unit normal. Side 0 is not treated alike: it acts as -1 with a length but as +1 with an
    // angle.
    Case cases[] = {
        {"x axis", g.line_tp_tp(Pt(0, 0), Pt(1, 0), SymLine()), {0, 1, 0, false}},
        {"swapped", g.line_tp_tp(Pt(1, 0), Pt(0, 0), SymLine()), {0, -1, 0, false}},
        {"not normalised", g.line_tp_tp(Pt(1, 1), Pt(3, 1), SymLine()), {0, 2, -2, false}},
        {"length, side +1", g.line_tp_tp(Pt(0, 0), Pt(2, 0), 1, I(2), true, no, false), {0, 1, 0, true}},
        {"length, side -1", g.line_tp_tp(Pt(0, 0), Pt(2, 0), -1, I(2), true, no, false), {0, -1, 0, true}},
        {"length, side 0 as -1", g.line_tp_tp(Pt(0, 0), Pt(2, 0), 0, I(2), true, no, false), {0, -1, 0, true}},
        {"no length, side +1", g.line_tp_tp(Pt(0, 1), Pt(2, 1), 1, no, false, no, false), {0, 2, -2, false}},
        {"angle, side +1", g.line_tp_tp(Pt(0, 1), Pt(2, 1), 1, no, false, zero_angle, true), {0, 1, -1, false}},
        {"angle, side 0 as +1", g.line_tp_tp(Pt(0, 1), Pt(2, 1), 0, no, false, zero_angle, true), {0, 1, -1, false}},
        {"angle, side -1", g.line_tp_tp(Pt(0, 1), Pt(2, 1), -1, no, false, zero_angle, true), {0, -1, 1, false}},
    };
    for (Case const& c : cases) ExpectLine(c.line, c.want, c.what);
    // Index 7 is the row "angle, side +1". Rows added before it would shift the index.
    EXPECT_EQ(cases[7].line.normal.representation()->type(), 2) << "the angle gives a polar normal";
}

TEST(SymGeometryConstructor, FeetMirrorsBisectorsAndOffsets) {
    Solver s;
    SymGeometryConstructor& g = s.solver;
    SymLine y2 = Ln(0, 2, -4); // y = 2 with a normal of length 2
    // The signed distance of (3, 5) is (2 * 5 - 4) / 2 = 3, so the foot lies 3 back along the unit
    // normal (0, 1), at (3, 2).
    ExpectPoint(g.projectpointonline(Pt(3, 5), y2), 3, 2, "foot");
    ExpectPoint(g.projectpointonline(Pt(3, 5), y2, I(3)), 3, 2, "foot from the known distance");
    // The known distance carries a sign: (3, -1) lies on the negative side, at (2 * -1 - 4) / 2 =
    // -3. Passing +3 would move the point away from the line, to y = -4.
    ExpectPoint(g.projectpointonline(Pt(3, -1), y2, I(-3)), 3, 2, "foot from below");
    ExpectPoint(g.reflect_point_in_line(Pt(3, 5), y2), 3, -1, "mirror");
    ExpectPoint(g.reflect_point_in_line(Pt(0, 0), Ln(1, 1, -2)), 2, 2, "mirror in x + y = 2");
    // The normal is P2 - P1 = (4, 2), not normalised. The midpoint (2, 1) fixes the constant: 4 *
    // 2 + 2 * 1 - 10 = 0.
    ExpectLine(g.perpendicular_bisector(Pt(0, 0), Pt(4, 2)), {4, 2, -10, false}, "perpendicular bisector");
    // The offset is a true distance, so it is scaled by the normal's length before it reaches the
    // constant: 0 - 1 * 2 = -2, and 2y - 2 = 0 is y = 1.
    ExpectLine(g.line_offset(Ln(0, 2, 0), I(1)), {0, 2, -2, false}, "offset up: y = 1");
    ExpectLine(g.line_offset(Ln(0, 2, 0), I(-1)), {0, 2, 2, false}, "offset down: y = -1");
    ExpectLine(g.line_al_tp(Ln(1, 0, 0), SymPi() / I(2), Pt(1, 1)), {0, 1, -1, false}, "turned a quarter");
}

TEST(SymGeometryConstructor, BisectingDirectionsAndAngles) {
    Solver s;
    SymGeometryConstructor& g = s.solver;
    struct Case {
        double a, b, want;
    };
    // The mean of the two angles is right only while they differ by less than pi. For 3 and -3 the
    // mean 0 points the opposite way, so half a turn is added, giving pi in either order. For 0.5
    // and 3.5 the difference 3 is still below pi and the mean 2 stands.
    for (Case c : {Case{3, -3, M_PI}, Case{1, 2, 1.5}, Case{-3, 3, M_PI}, Case{0.5, 3.5, 2}}) {
        SymVector u(new SymPolarVector(I(1), s.model.CreateParameter(SCReal(c.a))));
        // The second vector has length 2 against 1 for the first, which must affect neither the
        // direction nor the length 1 of the result.
        SymVector v(new SymPolarVector(I(2), s.model.CreateParameter(SCReal(c.b))));
        SymVector w = g.bisector_vector(u, v);
        ASSERT_EQ(w.representation()->type(), 2);
        EXPECT_NEAR(Value(w.representation()->angle()), c.want, 1e-12) << c.a << " " << c.b;
        EXPECT_EQ(Value(w.representation()->length()), 1);
    }
    // Without polar forms the result is the sum of the two unit vectors, (1, 0) + (0, 1). It is
    // not normalised again, so its length is sqrt(2).
    SymVector sum = g.bisector_vector(SymVector(I(3), I(0), false), SymVector(I(0), I(5), false));
    EXPECT_EQ(Value(sum.x()), 1);
    EXPECT_EQ(Value(sum.y()), 1);

    SymLine x_axis = Ln(0, 1, 0), y_axis = Ln(1, 0, 0);
    // The expected normal is the sum of the two unit normals turned a quarter counter-clockwise:
    // (0, 1) + (1, 0) = (1, 1) becomes (-1, 1). With -1 for the first line the sum is (1, -1),
    // which becomes (1, 1).
    ExpectLine(g.angle_bisector(x_axis, 1, y_axis, 1), {-1, 1, 0, false}, "y = x");
    ExpectLine(g.angle_bisector(x_axis, -1, y_axis, 1), {1, 1, 0, false}, "y = -x");
    ExpectLine(g.angle_bisector(x_axis, 0, y_axis, 2), {-1, 1, 0, false}, "only -1 flips");
    // The given point replaces the intersection of the lines when the constant is set: -(-1 * 0 +
    // 1 * 3) = -3.
    ExpectLine(g.angle_bisector(x_axis, 1, y_axis, 1, Pt(0, 3), true), {-1, 1, -3, false}, "through a point");
}

// Records the proportion notifications.
class ProportionRecorder : public AddedVariableNotifier {
public:
    void NotifyPointProportionAlongCurve(SCGObject const& point, SCGObject const& curve,
                                         SymScalar const& value) override {
        // Plain pointers are stored, for comparing identity. They keep nothing alive, so the
        // objects must outlast the checks.
        points.push_back(point.get());
        curves.push_back(curve.get());
        values.push_back(Value(value));
    }
    std::vector<gobject*> points, curves;
    std::vector<double> values;
};

TEST(SymGeometryConstructor, FreeVariablesOnLines) {
    Solver s;
    SymGeometryConstructor& g = s.solver;
    // The pointer is kept so that the recorded lists can still be read after the model has been
    // given the recorder.
    auto* recorder = new ProportionRecorder;
    s.model.SetAddedVariableNotifier(recorder);
    // These two handles must stay in scope for the whole test, since the plain pointers taken from
    // them are passed to the solver and compared with the recorded ones.
    SCGObject line(new gline(s_line(SCReal(0), SCReal(1), SCReal(-2))));
    SCGObject point(new gpoint(s_point(SCReal(5), SCReal(7))));
    auto* numeric_line = As<gline>(line.get());
    auto* numeric_point = As<gpoint>(point.get());

    // The numeric point (5, 7) is not on y = 2; it serves as a seed. Its projection (5, 2) fixes
    // the starting value of the free position, 5 along the direction (1, 0).
    SymPoint p = g.point_tl(Ln(0, 1, -2), s_point(SCReal(5), SCReal(7)), numeric_line, numeric_point);
    ExpectPoint(p, 5, 2, "on y = 2 at x = 5");
    OrderedSymScalarSet variables;
    SymScalar px = p.x();
    px.VarList(&variables);
    ASSERT_EQ(variables.Count(), 1);
    EXPECT_EQ(variables.first()->type(), rv_variable) << "one new distance variable";
    EXPECT_EQ(Value(*variables.first()), 5);
    ASSERT_EQ(recorder->values.size(), 1u);
    EXPECT_EQ(recorder->points[0], numeric_point);
    EXPECT_EQ(recorder->curves[0], numeric_line);
    EXPECT_EQ(recorder->values[0], 5);
    g.point_tl(Ln(0, 1, -2), s_point(SCReal(5), SCReal(7)), numeric_line, nullptr);
    EXPECT_EQ(recorder->values.size(), 1u) << "no notification without both numeric objects";

    // A normal of length 5: normalised first, so the position is measured in length units.
    ExpectPoint(g.point_tl(Ln(3, 4, -25), s_point(SCReal(7), SCReal(1)), nullptr, nullptr), 7, 1, "on 3x + 4y = 25");

    // The numeric counterpart returns the nearest point of the line: the origin moves along (3, 4)
    // by 25 / 25 and lands on (3, 4).
    s_point foot = g.numeric_point_tl(s_line(SCReal(3), SCReal(4), SCReal(-25)), s_point(SCReal(0), SCReal(0)));
    EXPECT_NEAR(foot.x.AsDouble(), 3, 1e-15);
    EXPECT_NEAR(foot.y.AsDouble(), 4, 1e-15);

    // Normal (0, 2) turned a quarter is (-2, 0). The given value 3 counts in length units, so the
    // new variable starts at 2 * 3 = 6.
    SymLine turned = g.line_al(Ln(0, 2, 0), SymPi() / I(2), SCReal(3));
    EXPECT_EQ(turned.constant.type(), rv_variable);
    EXPECT_NEAR(Value(turned.constant), 6, 1e-12) << "|n| times the value";
    EXPECT_NEAR(Value(turned.normal.x()), -2, 1e-12);
    // The direction (3, 4) turned a quarter gives the normal (-4, 3) of length 5, hence the
    // constant 5 * 2 = 10.
    SymLine directed = g.line_direction(SymVector(I(3), I(4), false), SCReal(2));
    ExpectLine(directed, {-4, 3, 10, false}, "direction (3, 4)");
    EXPECT_EQ(directed.constant.type(), rv_variable);

    SymGeometryConstructor bare(nullptr);
    SymPoint q = bare.point_tl(Ln(0, 1, -2), s_point(SCReal(5), SCReal(7)), numeric_line, numeric_point);
    ExpectPoint(q, 5, 2, "without a model");
    OrderedSymScalarSet none;
    SymScalar qx = q.x();
    qx.VarList(&none);
    EXPECT_EQ(none.Count(), 0) << "a number, not a variable";
}

TEST(SymGeometryConstructor, PointsAtDistances) {
    Solver s;
    SymGeometryConstructor& g = s.solver;
    s_point q(SCReal(0), SCReal(0));
    // A start value that is neither success nor failure, so the check for 0 proves that the call
    // writes the status.
    int status = 7;
    // Half the centre distance is 4 and the height sqrt(25 - 16) = 3. Side +1 lies to the left
    // when going from the first centre to the second.
    ExpectPoint(g.point_dp_dp(Pt(0, 0), I(5), Pt(8, 0), I(5), I(8), 1, status, q), 4, 3, "equal radii, side +1");
    EXPECT_EQ(status, 0);
    ExpectPoint(g.point_dp_dp(Pt(0, 0), I(5), Pt(8, 0), I(5), I(8), -1, status, q), 4, -3, "equal radii, side -1");
    ExpectPoint(g.point_dp_dp(Pt(0, 0), I(5), Pt(8, 0), I(5), I(8), 0, status, q), 4, 3, "side 0 as +1");

    // With unequal radii the foot is at (9 + 25 - 16) / (2 * 5) = 1.8. The height is H / (2 * 5),
    // where H is four times the area of the 3-4-5 triangle: 24 / 10 = 2.4.
    SymPoint p = g.point_dp_dp(Pt(0, 0), I(3), Pt(5, 0), I(4), I(5), 1, status, q);
    ExpectPoint(p, 1.8, 2.4, "radii 3 and 4");
    bool heron = false;
    for (RVIntermediateVariable* iv : Intermediates({p.x(), p.y()}))
        if (iv->Stickiness() == 1) {
            heron = true;
            EXPECT_NEAR(Value(iv->Definition()), 24, 1e-12);
        }
    EXPECT_TRUE(heron) << "H is a distance of stickiness 1";
    ExpectPoint(g.point_dp_dp(Pt(0, 0), I(3), Pt(5, 0), I(4), I(5), -1, status, q), 1.8, -2.4, "radii 3 and 4, below");

    // Coincident centres with equal radii: any point of the circle, in a new
    // free direction seeded from q.
    SymPoint free = g.point_dp_dp(Pt(1, 1), I(2), Pt(1, 1), I(2), I(0), 1, status, s_point(SCReal(1), SCReal(5)));
    ExpectPoint(free, 1, 3, "free direction");
    OrderedSymScalarSet variables;
    SymScalar fy = free.y();
    fy.VarList(&variables);
    EXPECT_EQ(variables.Count(), 1) << "one new angle variable";
    SymScalar theta;
    // The seed (-1, 1) lies in direction pi from the centre (1, 1). The new angle variable starts
    // there and is handed back through theta.
    ExpectPoint(g.point_dp(Pt(1, 1), I(2), s_point(SCReal(-1), SCReal(1)), theta), -1, 1, "point_dp");
    EXPECT_EQ(theta.type(), rv_variable);
    EXPECT_NEAR(Value(theta), M_PI, 1e-15);

    SymLine y0 = Ln(0, 2, 0);
    // The fourth argument is the distance of the centre from the line. At 0 the offset along the
    // line is the radius itself, so no root needs a name. Side +1 goes along the normal turned a
    // quarter counter-clockwise, here towards negative x.
    ExpectPoint(g.point_dp_tl(Pt(0, 0), I(3), y0, I(0), 1, status), -3, 0, "on the line, side +1");
    EXPECT_TRUE(Intermediates({g.point_dp_tl(Pt(0, 0), I(3), y0, I(0), 1, status).x()}).empty());
    ExpectPoint(g.point_dp_tl(Pt(0, 0), I(3), y0, I(0), -1, status), 3, 0, "on the line, side -1");
    // The offset from the foot is sqrt(25 - 16) = 3, and the foot of (0, 4) is the origin.
    ExpectPoint(g.point_dp_tl(Pt(0, 4), I(5), y0, I(4), 1, status), -3, 0, "above the line");
    ExpectPoint(g.point_dp_tl(Pt(0, 4), I(5), y0, I(4), -1, status), 3, 0, "above the line, side -1");
    // The point sits at distance 1 from the line and the centre at 4, so they are 3 apart across
    // it and sqrt(25 - 9) = 4 along it.
    ExpectPoint(g.point_dp_dl(Pt(0, 4), I(5), y0, I(1), I(4), 1, status), -4, 1, "at distance 1 from y = 0");
    int untouched = 7;
    // Distances are signed and measured in length units: the normal (0, 3) with distance -3 gives
    // y = -3, not -1. The status argument is left alone by this primitive.
    ExpectPoint(g.point_dl_dl(Ln(1, 0, 0), I(2), Ln(0, 3, 0), I(-3), untouched, Pt(9, 9)), 2, -3, "two lines");
    EXPECT_EQ(untouched, 7);

    SymCircle small = MakeCircleFor(0, 0, 1), large = MakeCircleFor(3, 0, 2);
    ExpectPoint(g.point_at_circle_tangency(small, large), 1, 0, "tangency, larger second");
    ExpectPoint(g.point_at_circle_tangency(large, small), 1, 0, "tangency, larger first");
    // When one circle touches the other from inside, the point lies beyond the smaller centre: 3
    // from (0, 0) and 2 from (1, 0), at (3, 0).
    ExpectPoint(g.point_at_circle_tangency(MakeCircleFor(0, 0, 3), MakeCircleFor(1, 0, 2)), 3, 0, "inner touching");

    ExpectPoint(g.point_dl(Ln(0, 1, 0), I(2), s_point(SCReal(4), SCReal(9))), 4, 2, "free at a distance");
}

TEST(SymGeometryConstructor, LinesAtDistances) {
    Solver s;
    SymGeometryConstructor& g = s.solver;
    int status = 7;
    // Both solutions have the centres on their positive side: y + 1 and -y + 1 are each 1 at the
    // centres. The last number before the status picks the tangent.
    ExpectLine(g.line_dp_dp(Pt(0, 0), I(1), Pt(4, 0), I(1), 1, status), {0, 1, 1, true}, "y = -1");
    EXPECT_EQ(status, 0);
    ExpectLine(g.line_dp_dp(Pt(0, 0), I(1), Pt(4, 0), I(1), 2, status), {0, -1, 1, true}, "y = 1");
    // Radii 1 and 3 three apart... centres 5 apart: the outer tangents.
    for (int which : {1, 2}) {
        SymLine l = g.line_dp_dp(Pt(1, 2), I(1), Pt(4, 6), I(3), which, status);
        // The distance is checked without taking its absolute value, so the sign of the normal is
        // part of the test as well.
        EXPECT_NEAR(Value(distance(Pt(1, 2), l)), 1, 1e-12) << which;
        EXPECT_NEAR(Value(distance(Pt(4, 6), l)), 3, 1e-12) << which;
        SymLine through = g.line_dp_dp(Pt(1, 2), I(1), Pt(4, 6), I(0), which, status);
        // Exact equality with 0 leaves no room for rounding: with radius 0 the constant has to
        // cancel against P2 itself.
        EXPECT_EQ(Value(Pt(4, 6) * through.normal + through.constant), 0) << "through P2 exactly";
    }

    // From the seed line only the direction of the normal is taken, as the start value of a new
    // angle variable. Its constant 5 is dropped, since the distance 2 from the origin determines
    // the constant.
    SymLine l = g.line_dp(Pt(0, 0), I(2), s_line(SCReal(0), SCReal(1), SCReal(5)), nullptr);
    ExpectLine(l, {0, 1, 2, false}, "y = -2");
    ASSERT_EQ(l.normal.representation()->type(), 2);
    EXPECT_EQ(l.normal.representation()->angle().type(), rv_variable);
    EXPECT_NEAR(Value(l.normal.representation()->angle()), M_PI / 2, 1e-15);
    ExpectLine(g.line_tp(Pt(0, 3), I(0), s_line(SCReal(0), SCReal(-1), SCReal(5)), nullptr), {0, -1, 3, false},
               "through (0, 3)");
    ExpectLine(g.line_al_dp(Ln(0, 1, 0), I(0), Pt(0, 0), I(2)), {0, 1, 2, false}, "at an angle, distance 2");
    // Direction (1, 0) gives the normal (0, 1), and the signed distance at (0, 1) must be 2, so
    // the constant is 2 - 1 = 1.
    ExpectLine(g.line_direction_dp(SymVector(I(1), I(0), false), Pt(0, 1), I(2)), {0, 1, 1, false},
               "direction, distance 2");
}

TEST(SymGeometryConstructor, CirclesTangentToThreeLines) {
    Solver s;
    SymGeometryConstructor& g = s.solver;
    // The triangle (0, 0), (4, 0), (0, 3).
    SymLine bottom = Ln(0, 1, 0), left = Ln(1, 0, 0), slant = Ln(3, 4, -12);
    struct Case {
        char const* what;
        int s1, s2, s3;
        double x, y, r;
    };
    // Each line gives one equation linear in x, y and r: n * centre + c = side * |n| * (distance +
    // flag * r). For the incircle y = r, x = r and 3x + 4y - 12 = -5r, so 12r = 12 and r = 1.
    // Turning the last side to +1 gives 7r - 12 = 5r and r = 6.
    Case cases[] = {
        {"incircle", 1, 1, -1, 1, 1, 1},
        {"excircle beyond the slant side", 1, 1, 1, 6, 6, 6},
        {"excircle beyond the bottom", -1, 1, -1, 3, -3, 3},
        {"excircle beyond the left", 1, -1, -1, -2, 2, 2},
        {"no positive radius: returned as solved", -1, -1, 1, 1, 1, -1},
    };
    for (Case const& c : cases) {
        int status = 0;
        SymCircle k = g.circle_dl_dl_dl(bottom, I(0), 1, c.s1, left, I(0), 1, c.s2, slant, I(0), 1, c.s3, status);
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_NEAR(Value(k.center.x()), c.x, 1e-12) << c.what;
        EXPECT_NEAR(Value(k.center.y()), c.y, 1e-12) << c.what;
        EXPECT_NEAR(Value(k.radius), c.r, 1e-12) << c.what;
        // D and F are the coefficients of x^2 + y^2 + Dx + Ey + F = 0 and have to agree with the
        // centre and radius. This also holds for the row with radius -1.
        EXPECT_NEAR(Value(k.D), -2 * c.x, 1e-12) << c.what;
        EXPECT_NEAR(Value(k.F), c.x * c.x + c.y * c.y - c.r * c.r, 1e-12) << c.what;
    }

    SymVector3D A;
    SymScalar h;
    // With the unknowns on the left, the right side is side * |n| * distance - c = 1 * 5 * 2 + 12
    // = 22. The coefficient of r is -flag * side * |n|, which vanishes for flag 0.
    g.linear_coefficients_circle_dl(slant, I(2), 0, 1, A, h);
    EXPECT_TRUE(A.z.IsZero()) << "radius flag 0";
    EXPECT_NEAR(Value(h), 2 * 5 + 12, 1e-12);
    g.linear_coefficients_circle_dl(SymLine(I(0), I(1), I(-2), true), I(3), 1, -1, A, h);
    EXPECT_EQ(Value(A.z), 1) << "a unit normal contributes length 1";
    // The flag must spare the square root of the normal's length altogether; a root that merely
    // evaluates to 1 would fail here.
    EXPECT_FALSE(A.z.Contains(rv_power));
    EXPECT_EQ(Value(h), -3 + 2);

    // x = 2, y = 3 for the centre and y = 0 from below: determinant exactly 1.
    SymLine ux(I(1), I(0), I(0), true), uy(I(0), I(1), I(0), true);
    int status = 0;
    SymCircle k = g.circle_dl_dl_dl(ux, I(2), 0, 1, uy, I(3), 0, 1, uy, I(0), 1, -1, status);
    EXPECT_NEAR(Value(k.center.x()), 2, 1e-15);
    // The third equation reads y = -r with y = 3, so r = -3. As above, a negative radius is
    // returned and not treated as an error.
    EXPECT_NEAR(Value(k.radius), -3, 1e-15);
    EXPECT_TRUE(Intermediates({k.center.x(), k.center.y(), k.radius}).empty());
}

TEST(SymGeometryConstructor, SingularThreeLineSystemFails) {
    Solver s;
    SymGeometryConstructor& g = s.solver;
    SymLine y0 = Ln(0, 1, 0), y1 = Ln(0, 2, -2), x0 = Ln(1, 0, 0);
    struct Case {
        char const* what;
        int f1, s1, f2, s2, f3, s3;
    };
    // Same sides of y = 0 and y = 1 ask for y = r and y = r + 1 at once, a contradiction. Without
    // a radius flag the column of r is zero, so r is undetermined. Both make the determinant 0,
    // and the call then reports 1 and returns the unit circle about the origin, whose F is -1.
    for (Case c : {Case{"parallel lines, same sides", 1, 1, 1, 1, 1, 1}, Case{"no radius flag", 0, 1, 0, -1, 0, 1}}) {
        int status = 0;
        SymCircle k = g.circle_dl_dl_dl(y0, I(0), c.f1, c.s1, y1, I(0), c.f2, c.s2, x0, I(0), c.f3, c.s3, status);
        EXPECT_EQ(status, 1) << c.what;
        EXPECT_EQ(Value(k.center.x()), 0) << c.what;
        EXPECT_EQ(Value(k.center.y()), 0) << c.what;
        EXPECT_EQ(Value(k.radius), 1) << c.what;
        EXPECT_EQ(Value(k.F), -1) << c.what;
    }
    // Opposite sides of parallel lines do hold a circle between them.
    int status = 0;
    SymCircle between = g.circle_dl_dl_dl(y0, I(0), 1, 1, y1, I(0), 1, -1, x0, I(0), 1, 1, status);
    EXPECT_EQ(status, 0);
    // Here y = r and y = 1 - r, so r = 0.5.
    EXPECT_NEAR(Value(between.radius), 0.5, 1e-12);
}

TEST(SymGeometryConstructor, CirclesThroughPointOfLine) {
    Solver s;
    SymGeometryConstructor& g = s.solver;
    // P lies on line1, which circles_tpl_tl is tested with throughout. The boolean after each side
    // says whether the circle touches that line (true) or has its centre on it (false).
    SymPoint P = Pt(1, 0);
    SymLine line1 = Ln(0, 1, 0), line2 = Ln(1, 2, -7);
    // The distance to a line is signed, so its absolute value is taken. The radius is used as it
    // is, and a negative one would therefore fail.
    auto touches = [](SymCircle const& c, SymLine const& l) {
        return std::fabs(std::fabs(Value(distance(c.center, l))) - Value(c.radius)) < 1e-12;
    };
    auto through = [&P](SymCircle const& c) {
        return std::fabs(Value(distance(c.center, P)) - Value(c.radius)) < 1e-12;
    };

    SymCircle a1, a2;
    int status = 0;
    g.circles_tpl_tl(P, line1, 1, true, line2, 1, true, a1, a2, status);
    EXPECT_EQ(status, 0);
    for (SymCircle const* c : {&a1, &a2}) {
        EXPECT_GE(Value(c->radius), 0);
        EXPECT_TRUE(touches(*c, line1) && touches(*c, line2) && through(*c));
        // A circle touching y = 0 at (1, 0) has its centre on x = 1. Touching line2 as well leaves
        // two centres, one above P with radius about 1.42 and one below with radius about 25.4.
        EXPECT_NEAR(Value(c->center.x()), 1, 1e-12) << "touches line1 at P";
    }
    EXPECT_GT(std::fabs(Value(a1.radius) - Value(a2.radius)), 0.1) << "two different circles";

    SymCircle b1, b2;
    g.circles_tpl_tl(P, line1, 1, true, line2, 1, false, b1, b2, status);
    EXPECT_EQ(status, 0);
    ExpectPoint(b1.center, 1, 3, "case B: centre on line2 above P");
    EXPECT_NEAR(Value(b1.radius), 3, 1e-12);
    // The normal of line1 at P meets line2 in one point, 1 + 2 * 3 - 7 = 0, so there is a single
    // solution and it is written to both outputs.
    EXPECT_EQ(Value(b2.radius), Value(b1.radius));
    EXPECT_EQ(Value(b2.center.x()), Value(b1.center.x()));
    EXPECT_EQ(Value(b2.center.y()), Value(b1.center.y()));

    // Case C: centred on line1 through P, touching line2; h = -6/sqrt(5), S = 1/sqrt(5).
    double h = 6 / std::sqrt(5.0), S = 1 / std::sqrt(5.0);
    // Neither the sides nor the second flag may change the result or its order here: c1 has radius
    // about 4.85 and c2 about 1.85 in all four combinations.
    for (int side : {1, -1}) {
        for (bool flag2 : {true, false}) {
            SymCircle c1, c2;
            g.circles_tpl_tl(P, line1, side, false, line2, -side, flag2, c1, c2, status);
            EXPECT_EQ(status, 0);
            EXPECT_NEAR(Value(c1.radius), h / (1 - S), 1e-12);
            EXPECT_NEAR(Value(c2.radius), h / (1 + S), 1e-12);
            for (SymCircle const* c : {&c1, &c2}) {
                EXPECT_NEAR(Value(c->center.y()), 0, 1e-12) << "centred on line1";
                EXPECT_TRUE(touches(*c, line2) && through(*c));
            }
        }
    }

    // Failures leave both circles as they were.
    struct Failure {
        char const* what;
        SymLine l1, l2;
        bool t1, t2;
    };
    // The first row shows that parallelism is judged with a tolerance: a tilt of 1e-7 still counts
    // as parallel. In the third row S is 1, so the 1 - S of case C would be zero.
    Failure failures[] = {
        {"parallel normals", Ln(1, 0, -1), SymLine(I(2), SymScalar(SCReal(1e-7)), I(-5), false), true, true},
        {"parallel, centre on line1", Ln(0, 1, 0), Ln(0, 3, -3), false, true},
        {"perpendicular, centre on line1", Ln(0, 1, 0), Ln(1, 0, -3), false, true},
        {"perpendicular, both centred", Ln(0, 1, 0), Ln(1, 0, -3), false, false},
    };
    for (Failure const& f : failures) {
        // Distinct start values make it visible if a failing call writes to either output.
        SymCircle c1 = MakeCircleFor(7, 8, 9), c2 = MakeCircleFor(-7, -8, 2);
        int failed = 0;
        g.circles_tpl_tl(P, f.l1, 1, f.t1, f.l2, 1, f.t2, c1, c2, failed);
        EXPECT_EQ(failed, 1) << f.what;
        EXPECT_EQ(Value(c1.radius), 9) << f.what;
        EXPECT_EQ(Value(c1.center.x()), 7) << f.what;
        EXPECT_EQ(Value(c2.radius), 2) << f.what;
        EXPECT_EQ(Value(c2.center.y()), -8) << f.what;
    }
}

TEST(SymGeometryConstructor, CirclesThroughPoints) {
    Solver s;
    SymGeometryConstructor& g = s.solver;
    struct Area {
        SymPoint a, b, c;
        double want;
    };
    // The orientation of the points must not show in the result. For (1, 1), (5, 2), (2, 7) the
    // cross product is 4 * 6 - 1 * 1 = 23, and swapping two points gives 23 again instead of -23.
    for (Area t : {Area{Pt(0, 0), Pt(1, 0), Pt(0, 1), 1}, Area{Pt(0, 0), Pt(0, 1), Pt(1, 0), 1},
                   Area{Pt(1, 1), Pt(5, 2), Pt(2, 7), 23}, Area{Pt(1, 1), Pt(2, 7), Pt(5, 2), 23},
                   Area{Pt(0, 0), Pt(1, 1), Pt(2, 2), 0}})
        EXPECT_EQ(Value(g.AreaTimes2(t.a, t.b, t.c)), t.want);
    // With variables the sign is taken by value: counter-clockwise points give
    // the negated expression, clockwise the expression itself.
    SymScalar u = s.model.CreateParameter(SCReal(1));
    SymPoint A(I(0), I(0)), B(u, I(0)), C(I(0), u);
    EXPECT_EQ(Value(g.AreaTimes2(A, B, C)), 1);
    EXPECT_EQ(Value(g.AreaTimes2(A, C, B)), 1);

    SymCircle k = g.circle_tp_tp_tp(Pt(0, 0), Pt(4, 0), Pt(0, 3));
    ExpectPoint(k.center, 2, 1.5, "circumcentre");
    EXPECT_NEAR(Value(k.radius), 2.5, 1e-12);
    auto named = Intermediates({k.radius});
    bool has_k = false;
    // The radius is the product of the sides over four times the area: 3 * 4 * 5 / 24 = 2.5.
    for (RVIntermediateVariable* iv : named) has_k = has_k || Value(iv->Definition()) == 24;
    EXPECT_TRUE(has_k) << "4 times the area is named";
    EXPECT_NEAR(Value(k.F), 2 * 2 + 1.5 * 1.5 - 2.5 * 2.5, 1e-12);

    SymScalar right_angle = SymPi() / I(2);
    // The radius is also a side over twice the sine of the angle opposite it: 5 / (2 * 1) = 2.5.
    // The side may come in with either sign, and the radius must stay positive.
    for (int d : {5, -5}) {
        SymCircle m = g.circle_tp_tp_tp(Pt(0, 0), Pt(4, 0), Pt(0, 3), I(d), right_angle);
        ExpectPoint(m.center, 2, 1.5, "sine form centre");
        EXPECT_NEAR(Value(m.radius), 2.5, 1e-12) << d;
    }

    int status = 5;
    // P1 lies on the line and is the point of contact. The radius equals |P1P2|^2 over twice the
    // distance of P2 from the line: 16 / (2 * 4) = 2.
    SymCircle t = g.special_circle_tp_tp_tl(Pt(0, 0), Pt(0, 4), Ln(0, 1, 0), status);
    EXPECT_EQ(status, 0);
    ExpectPoint(t.center, 0, 2, "diameter P1 P2");
    EXPECT_NEAR(Value(t.radius), 2, 1e-12);
    ASSERT_EQ(t.radius.type(), rv_intermediate_variable);
    EXPECT_EQ(As<RVIntermediateVariable>(t.radius.GetRValue())->Stickiness(), 1);
    // A chord that is not perpendicular to the tangent, so it is no diameter: the centre is (-4,
    // 6) and the radius sqrt(50). The checks confirm that the circle passes through P2 and touches
    // the line.
    SymCircle tilted = g.special_circle_tp_tp_tl(Pt(1, 1), Pt(3, 5), Ln(1, -1, 0), status);
    EXPECT_NEAR(Value(distance(tilted.center, Pt(3, 5))), Value(tilted.radius), 1e-12);
    EXPECT_NEAR(std::fabs(Value(distance(tilted.center, Ln(1, -1, 0)))), Value(tilted.radius), 1e-12);
}

} // namespace
