// The line matcher's rows, dragging a line's components, and the symbolic
// line steps' own decisions: the known distance a line at an angle through a
// segment's end adds, the flipped equation, the tangent at a point of a
// circle, and the inputs they refuse.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "SymLineTestSupport.h"
#include "geometry/vertexRay.h"
#include "symgeometry/SymConobj.h"
#include "symgeometry/SymConobjLine.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

using namespace sym_line_test;

// Exercises a symbolic line in three ways: which step match_construction picks for the edges
// joined to it, how move_to updates its components, and what single steps compute or refuse. The
// matcher test lets the line choose its step, while the later tests construct a step directly from
// &f.k, the line and its edges, then call its methods themselves. No solver runs here, so a test
// that depends on exact coordinates, known distances or the constructed bit sets them by hand
// before calling the step. Results are read back from the step, the model and the line's numeric
// and exact forms.
constexpr double kPi = 3.141592653589793;

SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), R(value), false); }

// Returns the edge with its own type rather than a base type, so a test can pass it straight to a
// step constructor that wants a SymAngle or a gincidence.
template <class T>
T* Edge(LineFigure& f, T* e) {
    return f.Keep(e);
}

// The reference object comes first and the line to be placed second; the callers below keep to
// that order. The angle is in radians.
SymAngle* Angle(LineFigure& f, gobject* a, gobject* b, double radians) {
    return Edge(f, new SymAngle(a, b, SymScalarAngle(SymScalar(R(radians)), false)));
}

TEST(SymLineMatch, RowsByDegreeAndFirstEdges) {
    struct Row {
        char const* what;
        std::function<SymGLine*(LineFigure&)> build;
        std::function<bool(construction*)> is_expected; // null: no match
    };
    // The probe is a null pointer that carries nothing but its type and is never dereferenced. The
    // cast also accepts a class derived from the probe's.
    auto is = [](auto probe) {
        return [probe](construction* c) { return dynamic_cast<decltype(probe)>(c) != nullptr; };
    };
    Row const rows[] = {
        {"free line", [](LineFigure& f) { return f.Line(0, 1, -1); }, is((SymNullLineConstruction*)nullptr)},
        {"pinned line",
         [](LineFigure& f) {
             SymGLine* l = f.Line(0, 1, -1);
             // Set on a line without edges: pinning must not change the outcome, so this row
             // expects the same null step as the free line.
             f.engine.set_draggable(l, 1);
             return l;
         },
         is((SymNullLineConstruction*)nullptr)},
        {"through a point",
         [](LineFigure& f) {
             SymGLine* l = f.Line(0, 1, -1);
             Edge(f, new gincidence(f.Point(0, 1), l));
             return l;
         },
         is((SymConstructLD*)nullptr)},
        {"one angle edge",
         [](LineFigure& f) {
             SymGLine* l = f.Line(0, 1, -1);
             // The numbers need not fit the edge: x = 0 and y = 1 meet at a right angle, yet the
             // edge says 0.5. The row tests the choice of step, not a placement.
             Angle(f, f.Line(1, 0, 0), l, 0.5);
             return l;
         },
         is((SymConstructLA*)nullptr)},
        {"one direction edge",
         [](LineFigure& f) {
             SymGLine* l = f.Line(0, 1, -1);
             Edge(f, new SymDirection(l, SymScalar(R(0.3)), false));
             return l;
         },
         is((SymConstructLDir*)nullptr)},
        {"at a distance from a line",
         [](LineFigure& f) {
             SymGLine* l = f.Line(0, 1, -1);
             Edge(f, new SymDistance(f.Line(0, 1, 1), l, SymScalar(R(2)), false));
             return l;
         },
         is((SymConstructLParallelD*)nullptr)},
        {"through two points",
         [](LineFigure& f) {
             SymGLine* l = f.Line(0, 1, -1);
             Edge(f, new gincidence(f.Point(0, 1), l));
             Edge(f, new gincidence(f.Point(3, 1), l));
             return l;
         },
         is((SymConstructLDD*)nullptr)},
        {"at distances from two points",
         [](LineFigure& f) {
             SymGLine* l = f.Line(0, 1, -1);
             // These numbers do fit: y = 1 lies 3 - 1 = 2 from (0, 3) and, on the next line, 4 - 1
             // = 3 from (4, 4).
             Edge(f, new SymDistance(f.Point(0, 3), l, SymScalar(R(2)), false));
             Edge(f, new SymDistance(f.Point(4, 4), l, SymScalar(R(3)), false));
             return l;
         },
         is((SymConstructLDD*)nullptr)},
        {"through a point at an angle",
         [](LineFigure& f) {
             SymGLine* l = f.Line(0, 1, -1);
             Edge(f, new gincidence(f.Point(0, 1), l));
             Angle(f, f.Line(1, 0, 0), l, 0.5);
             return l;
         },
         is((SymConstructLAD*)nullptr)},
        {"through a point in a direction",
         [](LineFigure& f) {
             SymGLine* l = f.Line(0, 1, -1);
             Edge(f, new gincidence(f.Point(0, 1), l));
             Edge(f, new SymDirection(l, SymScalar(R(0.3)), false));
             return l;
         },
         is((SymConstructLDirD*)nullptr)},
        {"angle and direction",
         [](LineFigure& f) {
             SymGLine* l = f.Line(0, 1, -1);
             // An angle and a direction both fix the way the line points and leave its offset
             // open, so two edges are not enough by themselves: their kinds must complement each
             // other.
             Angle(f, f.Line(1, 0, 0), l, 0.5);
             Edge(f, new SymDirection(l, SymScalar(R(0.3)), false));
             return l;
         },
         nullptr},
        {"an equation",
         [](LineFigure& f) {
             SymGLine* l = f.Line(0, 1, -1);
             SymLine eq(SymScalar(0), SymScalar(1), SymScalar(-1), false);
             Edge(f, new SymLineEquation(l, eq, SymScalar(0), false));
             return l;
         },
         is((SymConstructLEquation*)nullptr)},
        {"three incidences",
         [](LineFigure& f) {
             SymGLine* l = f.Line(0, 1, -1);
             // The three points all lie on y = 1, so the figure is consistent numerically. It must
             // still be refused, because two incidences already determine a line.
             for (double x : {0.0, 1.0, 2.0}) Edge(f, new gincidence(f.Point(x, 1), l));
             return l;
         },
         nullptr},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        LineFigure f;
        SymGLine* line = row.build(f);
        // Runs after build has added the edges and before the first match, so that the degree the
        // matcher works with takes in the whole row.
        line->set_graph_degree();
        // Both modes answer alike; only the creating one writes the step.
        construction* sentinel = reinterpret_cast<construction*>(&f);
        // The figure's address serves as a recognisable non-null value. It is compared but never
        // dereferenced, and any write to step by the matcher shows up as a difference.
        construction* step = sentinel;
        EXPECT_EQ(line->match_construction(step, false), row.is_expected != nullptr);
        EXPECT_EQ(step, sentinel);
        bool matched = line->match_construction(step, true);
        EXPECT_EQ(matched, row.is_expected != nullptr);
        // Leaves before the unique_ptr below takes step: on a refusal step still holds the
        // sentinel, which must not be deleted.
        if (!matched) {
            EXPECT_EQ(step, sentinel);
            continue;
        }
        // The caller owns a step the creating call returns. Being declared after f, the pointer
        // releases the step before the figure it refers to is destroyed.
        std::unique_ptr<construction> owned(step);
        EXPECT_TRUE(row.is_expected(step));
        EXPECT_EQ(owned->output().get(), line);
    }
}

TEST(SymLineMatch, DraggedLineKeepsItsComponentsInStep) {
    LineFigure f;
    SymGLine* line = f.Line(1, 0, 0);
    SymScalar a = Var("a", 1), b = Var("b", 0), c = Var("c", 0);
    // The variables start at the numeric line's own values, 1, 0 and 0, so the exact and numeric
    // forms agree before the drag.
    line->SetLine(SymLine(a, b, c, false));
    // The normal (3, 4) has length 5. The checks below expect 3, 4 and -5 back, so the components
    // must keep the given scale and not be normalised.
    line->move_to(s_line(R(3), R(4), R(-5)));
    SymLine cartesian = line->AsLine();
    EXPECT_DOUBLE_EQ(D(cartesian.normal.x().RealValue()), 3);
    EXPECT_DOUBLE_EQ(D(cartesian.normal.y().RealValue()), 4);
    EXPECT_DOUBLE_EQ(D(cartesian.constant.RealValue()), -5);
    // The variables behind the components follow the drag.
    EXPECT_DOUBLE_EQ(Fresh(a), 3);
    // The polar form caches the normal's length and direction angle.
    line->SymBasicGeomObj::m_form = 2;
    // The same line is given again, now to be stored as length sqrt(9 + 16) = 5, angle atan2(4, 3)
    // and constant -5, which is not divided by the length.
    line->move_to(s_line(R(3), R(4), R(-5)));
    EXPECT_DOUBLE_EQ(D(line->SymBasicGeomObj::m_value[0].RealValue()), 5);
    EXPECT_DOUBLE_EQ(D(line->SymBasicGeomObj::m_value[1].RealValue()), std::atan2(4.0, 3.0));
    EXPECT_DOUBLE_EQ(D(line->SymBasicGeomObj::m_value[2].RealValue()), -5);
    // A negative direction is cached in [0, 2 pi).
    line->move_to(s_line(R(0), R(-2), R(1)));
    // atan2(-2, 0) is -pi/2; adding 2 pi brings it into range as 3 pi/2.
    EXPECT_DOUBLE_EQ(D(line->SymBasicGeomObj::m_value[1].RealValue()), 1.5 * kPi);
}

// p at the origin, E at distance 5 along the x axis, a line through p at pi/6.
struct SegmentAngleScene {
    explicit SegmentAngleScene(double side) {
        p = f.Point(0, 0);
        far = f.Point(5, 0);
        segment = f.Keep(new gsegment(p, far));
        // The line y = x tan(pi/6) with its normal turned by side.
        double s = std::sin(kPi / 6), c = std::cos(kPi / 6);
        // Both sides describe the same set of points but opposite signs. For side 1 the normal is
        // (0.5, -0.866) and the far end (5, 0) is at signed distance 2.5; for side -1 it is at
        // -2.5.
        line = f.Line(side * s, -side * c, 0);
        angle = Angle(f, segment, line, kPi / 6);
        incidence = Edge(f, new gincidence(p, line));
        p->SetPoint(SymPoint(SymScalar(0), SymScalar(0)));
        far->SetPoint(SymPoint(SymScalar(5), SymScalar(0)));
        // The model must know the exact length of the segment, since the distance the step records
        // is that length times the sine of the angle.
        f.model.AddDistance(p, far, SymScalar(5));
        step = std::make_unique<SymConstructLAD>(&f.k, line, angle, incidence);
    }
    // Looks up the distance from the far end to the line in the model. When none is stored it
    // returns false and leaves h untouched.
    bool Recorded(double& h) {
        SymScalar value;
        if (!f.model.FindDistance(far, line, value)) return false;
        h = D(value.RealValue());
        return true;
    }
    // Declared before step, so it is destroyed after it; step was built with a pointer to f.k and
    // with objects of this figure.
    LineFigure f;
    SymGPoint* p;
    SymGPoint* far;
    gsegment* segment;
    SymGLine* line;
    SymAngle* angle;
    gincidence* incidence;
    std::unique_ptr<SymConstructLAD> step;
};

TEST(SymLineMatch, LineAtAnAngleThroughASegmentEndRecordsTheFarEndsDistance) {
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        SegmentAngleScene s(side);
        double h = 0;
        // Nothing while the far end is unconstructed.
        s.step->on_line_al_tp(SymScalar(R(kPi / 6)));
        EXPECT_FALSE(s.Recorded(h));
        // The one change between the two calls, so the distance found afterwards depends on this
        // bit.
        s.far->set_state_bit(gobject::kBitConstructed, true);
        s.step->on_line_al_tp(SymScalar(R(kPi / 6)));
        ASSERT_TRUE(s.Recorded(h));
        // 5 sin(pi/6), on E's numeric side of the line.
        double numeric_side = D(distance(s.far->as_point(), s.line->as_line()));
        EXPECT_NEAR(std::fabs(h), 2.5, 1e-12);
        // A positive product means equal signs. The check on the absolute value above would accept
        // a distance recorded on the wrong side.
        EXPECT_GT(h * numeric_side, 0);
    }
    // A plain line as reference, or p no end of the segment: nothing.
    {
        LineFigure f;
        SymGPoint* p = f.Point(0, 0);
        // The x axis again, at the same angle to the line as in the scene above, but as a line it
        // has no far end to measure from.
        SymGLine* reference = f.Line(0, 1, 0);
        SymGLine* line = f.Line(0.5, -std::sqrt(0.75), 0);
        SymAngle* angle = Angle(f, reference, line, kPi / 6);
        gincidence* incidence = Edge(f, new gincidence(p, line));
        SymConstructLAD step(&f.k, line, angle, incidence);
        step.on_line_al_tp(SymScalar(R(kPi / 6)));
        EXPECT_EQ(f.model.StoredValues().count(), 0);
    }
    {
        LineFigure f;
        SymGPoint* p = f.Point(1, 1);
        SymGPoint* a = f.Point(0, 0);
        SymGPoint* b = f.Point(5, 0);
        // With both ends constructed and their distance known, the remaining reason to record
        // nothing is that p is neither end.
        a->set_state_bit(gobject::kBitConstructed, true);
        b->set_state_bit(gobject::kBitConstructed, true);
        f.model.AddDistance(a, b, SymScalar(5));
        // Counted after AddDistance, so that the length given here is not mistaken for something
        // the step stored.
        int before = f.model.StoredValues().count();
        gsegment* segment = f.Keep(new gsegment(a, b));
        SymGLine* line = f.Line(0.5, -std::sqrt(0.75), 0);
        SymAngle* angle = Angle(f, segment, line, kPi / 6);
        gincidence* incidence = Edge(f, new gincidence(p, line));
        SymConstructLAD step(&f.k, line, angle, incidence);
        step.on_line_al_tp(SymScalar(R(kPi / 6)));
        EXPECT_EQ(f.model.StoredValues().count(), before);
    }
}

TEST(SymLineMatch, FlippedEquationNegatesTheCoefficients) {
    for (bool flipped : {true, false}) {
        LineFigure f;
        // 2x - y + 3 = 0; the line's numeric normal points one way or the other.
        double k = flipped ? -1 : 1;
        // With k = 1 the line is (2, -1, 3), matching the equation; with k = -1 it is (-2, 1, -3),
        // the same points with the normal reversed.
        SymGLine* line = f.Line(k * 2, -k, k * 3);
        SymLine eq(SymScalar(2), SymScalar(-1), SymScalar(3), false);
        auto* e = Edge(f, new SymLineEquation(line, eq, SymScalar(0), false));
        SymConstructLEquation step(&f.k, line, e);
        // Has to come before do_construction: the flip is already decided here, as the next check
        // reads it.
        step.prepare_construction();
        EXPECT_EQ(step.flipped(), flipped);
        step.do_construction();
        SymLine l = line->AsLine();
        // The three products come to 2k, -k and 3k, so the exact line is (2, -1, 3) unflipped and
        // (-2, 1, -3) flipped. The coefficients keep the equation's scale.
        EXPECT_DOUBLE_EQ(Fresh(l.normal.x()), -k * -2);
        EXPECT_DOUBLE_EQ(Fresh(l.normal.y()), -k * 1);
        EXPECT_DOUBLE_EQ(Fresh(l.constant), -k * -3);
        EXPECT_TRUE(line->state_bit(gobject::kBitConstructed));
        EXPECT_LT(LineMiss(l, line->as_line()), 1e-12);
    }
}

// A line through A on a circle, tangent to it: the tangent at A, in either
// edge order, oriented like the numeric line.
TEST(SymLineMatch, TangentThroughAPointOfTheCircle) {
    for (int order = 0; order < 2; ++order) {
        for (double side : {1.0, -1.0}) {
            SCOPED_TRACE(order * 10 + side);
            LineFigure f;
            SymGPoint* centre = f.Point(1, 2);
            SymGPoint* through = f.Point(4, 6);
            // The radius is the distance from (1, 2) to (4, 6), which is sqrt(9 + 16) = 5, the
            // third component of the exact circle set below.
            auto* circle = f.Keep(new SymGCircle(&f.k, centre, through));
            // A separate object from through, although at the same place. The edge on the next
            // line ties it to the circle; the step is handed just the two edges that touch the
            // line.
            SymGPoint* a = f.Point(4, 6);
            Edge(f, new gincidence(a, circle));
            // The tangent at (4, 6): normal (3, 4).
            SymGLine* line = f.Line(side * 3, side * 4, -side * 36);
            edge* incidence = Edge(f, new gincidence(a, line));
            edge* tangency = Edge(f, new gtangency(line, circle));
            centre->SetPoint(SymPoint(SymScalar(1), SymScalar(2)));
            a->SetPoint(SymPoint(SymScalar(4), SymScalar(6)));
            circle->SetCircle(SymCircle(SymVector3D(SymScalar(1), SymScalar(2), SymScalar(5))));
            std::unique_ptr<SymConstructLDD> step(order == 0 ? new SymConstructLDD(&f.k, line, incidence, tangency)
                                                             : new SymConstructLDD(&f.k, line, tangency, incidence));
            step->prepare_construction();
            SymLine l;
            // Status 0 means a line was found; the last test of this file expects 1 for a pair the
            // step cannot use.
            EXPECT_EQ(step->sym_find_constructed_line(l), 0);
            EXPECT_LT(LineMiss(l, line->as_line()), 1e-9);
            // Written as the normal A - centre, not through a new variable.
            EXPECT_NEAR(std::fabs(Fresh(l.normal.x())), 3, 1e-12);
        }
    }
}

// A ray, or an object of a kind a step does not handle, leaves the output
// non-existent.
TEST(SymLineMatch, RefusedInputsLeaveTheLineNonExistent) {
    {
        LineFigure f;
        SymGPoint* p = f.Point(0, 0);
        auto* ray = f.Keep(new gray(p, s_vector(R(1), R(0))));
        // y = 2 really is at distance 2 from the ray's line y = 0, so the refusal comes from the
        // ray's kind and not from numbers that disagree.
        SymGLine* line = f.Line(0, 1, -2);
        auto* d = Edge(f, new SymDistance(ray, line, SymScalar(R(2)), false));
        SymConstructLD step(&f.k, line, d);
        step.prepare_construction();
        step.do_construction();
        EXPECT_FALSE(line->exists());
        EXPECT_FALSE(line->state_bit(gobject::kBitConstructed));
    }
    {
        LineFigure f;
        SymGPoint* p = f.Point(0, 0);
        auto* ray = f.Keep(new gray(p, s_vector(R(1), R(0))));
        // The line through the origin at pi/6 to the ray, so here too the values fit the edge.
        SymGLine* line = f.Line(0.5, -std::sqrt(0.75), 0);
        SymAngle* angle = Angle(f, ray, line, kPi / 6);
        SymConstructLA step(&f.k, line, angle);
        step.prepare_construction();
        step.do_construction();
        EXPECT_FALSE(line->exists());
        EXPECT_FALSE(line->state_bit(gobject::kBitConstructed));
    }
    {
        // Two parallel lines as the ends of a two-edge line: status 1.
        LineFigure f;
        SymGLine* line = f.Line(0, 1, -1);
        auto* d1 = Edge(f, new SymDistance(f.Point(0, 3), line, SymScalar(R(2)), false));
        // The given line is y = -2, at distance 1 + 2 = 3 from y = 1, and the point (0, 3) is at
        // distance 2. Both values are met, so the status does not stem from a contradiction
        // between them.
        auto* d2 = Edge(f, new SymDistance(f.Line(0, 1, 2), line, SymScalar(R(3)), false));
        SymConstructLDD step(&f.k, line, d1, d2);
        step.prepare_construction();
        SymLine l;
        EXPECT_EQ(step.sym_find_constructed_line(l), 1);
    }
}

} // namespace
