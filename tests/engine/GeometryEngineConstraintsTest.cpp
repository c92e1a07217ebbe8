// Unvalued constraints through the engine: which edge each pair of objects
// gets, refusals before building, and the exact angles of parallel and
// perpendicular lines.

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "EngineTestFigure.h"
#include "algebra/RValue.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcurve.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/gellipse_tangency.h"

namespace {

using Figure = EngineTestFigure;

} // namespace

// Each case builds its own figure, so the same incidence in one case can't cause a refusal in the
// next. Member pointers let the table name objects that exist only once that figure has been made.
TEST(GeometryEngineConstraints, IncidenceBuildsTheEdgeOfTheSecondObjectWithThePointFirst) {
    struct Case {
        char const* what;
        SCGObject Figure::*first;
        SCGObject Figure::*second;
        SCGObject Figure::*point;
    };
    for (Case const& c : {Case{"point, line", &Figure::p, &Figure::line, &Figure::p},
                          Case{"line, point", &Figure::line, &Figure::q, &Figure::q},
                          Case{"point, circle", &Figure::r, &Figure::circle, &Figure::r},
                          Case{"point, segment", &Figure::r, &Figure::segment, &Figure::r}}) {
        SCOPED_TRACE(c.what);
        Figure figure;
        // Starts at the opposite of the expected result, so the check fails if the call never
        // writes ok. The repeated call further down does the same with true.
        bool ok = false;
        SCGObject edge_object = figure.engine.AddIncidence(figure.*c.first, figure.*c.second, ok);
        EXPECT_TRUE(ok);
        auto* incidence = dynamic_cast<SymIncidence*>(edge_object.get());
        ASSERT_NE(incidence, nullptr);
        // In the "line, point" case the point q is passed second, yet it must come back as
        // first(). The argument order of the caller therefore doesn't decide the order inside the
        // edge.
        EXPECT_EQ(incidence->first(), (figure.*c.point).get());
        EXPECT_EQ(figure.engine.GetObjectIndex(edge_object), 0);

        // The same incidence again is refused before anything is built.
        int const members = figure.engine.ConstraintEngine().members().count();
        ok = true;
        EXPECT_FALSE(figure.engine.AddIncidence(figure.*c.first, figure.*c.second, ok));
        EXPECT_FALSE(ok);
        // Compares with the count taken just before the repeat, so an edge that was added and then
        // reported as refused would show up here.
        EXPECT_EQ(figure.engine.ConstraintEngine().members().count(), members);
    }
}

TEST(GeometryEngineConstraints, IncidenceOfTwoPointsOrMissingObjectsIsRefused) {
    Figure figure;
    bool ok = true;
    EXPECT_FALSE(figure.engine.AddIncidence(figure.p, figure.q, ok));
    EXPECT_FALSE(ok);
    // Set to true again before each call, because the false left by the previous refusal would
    // hide a call that leaves ok alone.
    ok = true;
    EXPECT_FALSE(figure.engine.AddIncidence(figure.p, SCGObject(), ok));
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_FALSE(figure.engine.AddTangency(SCGObject(), figure.circle, ok));
    EXPECT_FALSE(ok);
}

TEST(GeometryEngineConstraints, TangencyConcentricityAndFixedAngles) {
    Figure figure;
    bool ok = false;
    SCGObject tangency = figure.engine.AddTangency(figure.line, figure.circle, ok);
    EXPECT_TRUE(ok);
    EXPECT_NE(dynamic_cast<SymTangency*>(tangency.get()), nullptr);

    ok = false;
    SCGObject concentric = figure.engine.AddConcentricConstraint(figure.circle, figure.other_circle, ok);
    EXPECT_TRUE(ok);
    // The expected type code comes from a temporary edge over the same two circles. It is never
    // added to the engine and is gone at the end of this statement.
    EXPECT_EQ(concentric->type(), gconcentric(figure.circle.get(), figure.other_circle.get()).type());

    // Perpendicular holds the exact pi/2, parallel the exact 0.
    ok = false;
    SCGObject right = figure.engine.AddPerpendicularConstraint(figure.line, figure.other_line, ok);
    EXPECT_TRUE(ok);
    auto* right_angle = dynamic_cast<SymAngle*>(right.get());
    ASSERT_NE(right_angle, nullptr);
    // In the form the reader makes of "pi/2", so that a listed figure lists alike again.
    SymScalar half_pi;
    ASSERT_TRUE(figure.engine.ParseScalar(CEString(L"pi/2"), half_pi));
    // A plain floating value would pass the numeric comparison below, so the type is checked
    // separately: the right angle has to stay an exact expression.
    EXPECT_NE(right_angle->SymValue().type(), rv_real);
    EXPECT_EQ(right_angle->SymValue().AsString(15), half_pi.AsString(15));
    EXPECT_NEAR(right_angle->SymValue().RealValue().AsDouble(), std::acos(0.0), 1e-15);
    // The tangency and the concentricity went into this same figure earlier, so index 0 shows that
    // a new edge goes to the front of the order, not to the end.
    EXPECT_EQ(figure.engine.GetObjectIndex(right), 0);

    // A new figure is needed because the lines of the first one are already held perpendicular and
    // would now be asked to be parallel as well.
    Figure second;
    ok = false;
    SCGObject parallel = second.engine.AddParallelConstraint(second.line, second.other_line, ok);
    EXPECT_TRUE(ok);
    auto* zero = dynamic_cast<SymAngle*>(parallel.get());
    ASSERT_NE(zero, nullptr);
    // A real 0.0 would satisfy the numeric check on the next line, so only this one requires the
    // integer form.
    EXPECT_EQ(zero->SymValue().type(), rv_integer);
    EXPECT_EQ(zero->SymValue().RealValue().AsDouble(), 0.0);
}

TEST(GeometryEngineConstraints, ConicsTakePointOnCurveAndConicTangencyEdges) {
    Figure figure;
    SCGObject conic(new gellipse());
    // The conic goes straight to the constraint engine, which makes it a member before any edge
    // refers to it.
    figure.engine.ConstraintEngine().add(conic.get(), true);
    bool ok = false;
    SCGObject on = figure.engine.AddIncidence(conic, figure.r, ok);
    EXPECT_TRUE(ok);
    auto* on_curve = dynamic_cast<gon_curve*>(on.get());
    ASSERT_NE(on_curve, nullptr);
    // The conic was passed first and the point second, and the point must still end up as first(),
    // just as for lines and circles.
    EXPECT_EQ(on_curve->first(), figure.r.get());
    EXPECT_EQ(on_curve->point_kind(), gon_curve::kNearest);

    ok = false;
    SCGObject touch = figure.engine.AddTangency(figure.circle, conic, ok);
    EXPECT_TRUE(ok);
    // With a conic as one of the two objects the edge is of another class than the SymTangency
    // that a line and a circle get.
    EXPECT_NE(dynamic_cast<gellipse_tangency*>(touch.get()), nullptr);
}
