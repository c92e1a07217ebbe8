// Central conics tied to an equation in X and Y: the conic takes the
// equation's exact value of its own kind once the graph holds the edge, a
// refused equation leaves it as it was, the setter writes both values, and
// the edge reads its conic again from the equation it keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../symgeometry/SymConicTangentSupport.h"
#include "algebra/SymExpression.h"
#include "engine/GeometryEngine.h"
#include "geometry/gcurve.h"
#include "parser/MathParser.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymGConic.h"

using conic_tangent_test::CoefficientGap;

namespace {

SymScalar Parse(char const* text) {
    MathParser parser(true, false, false);
    SymExpression e = parser.Parse(CEString(text), true);
    EXPECT_EQ(parser.ErrorCode(), 0) << text;
    return e.GetObject()->AsScalar();
}

SCGObject Point(GeometryEngine& engine, double x, double y) {
    SymScalar sx{SCReal(x)}, sy{SCReal(y)};
    return engine.AddPoint(sx, sy, false);
}

SymGCentralConic* AsConic(SCGObject const& object) { return dynamic_cast<SymGCentralConic*>(object.get()); }

struct ConicFigure {
    GeometryEngine engine;
    SCGObject conic;
    explicit ConicFigure(conic_type type) {
        conic = engine.AddCentralConic(Point(engine, 0, 0), Point(engine, 4, 0),
                                       Point(engine, type == hyperbola_type ? 5 : 2, 3), type, false, nullptr);
    }
};

} // namespace

TEST(GeometryEngineConicEquation, ConicTakesTheEquationsValueOfItsOwnKind) {
    // x^2/9 + y^2/4 = 1, read as 4X^2 + 9Y^2 - 36 = 0.
    s_ellipse const want(SCReal(4), SCReal(9), SCReal(0), SCReal(0), SCReal(0), SCReal(-36));
    for (conic_type type : {ellipse_type, hyperbola_type}) {
        ConicFigure f(type);
        ASSERT_TRUE(AsConic(f.conic));
        bool ok = false;
        SCGObject edge = f.engine.AddEllipseEquation(f.conic, Parse("X^2/9+Y^2/4=1"), ok);
        ASSERT_TRUE(ok) << type;
        ASSERT_TRUE(edge) << type;
        SymGCentralConic* conic = AsConic(f.conic);
        // The value is the equation's conic, of the object's kind.
        EXPECT_EQ(conic->SymConicType(), type);
        EXPECT_LT(CoefficientGap(conic->SymConic().RealEllipse(), want), 1e-12) << type;
        if (type != ellipse_type) continue;
        // Solved, the numeric conic is the equation's, and so is the exact one.
        f.engine.ResolveConstraints(false);
        EXPECT_TRUE(conic->exists());
        EXPECT_LT(CoefficientGap(conic->ellipse(), want), 1e-9);
        EXPECT_LT(CoefficientGap(conic->SymConic().RealEllipse(), want), 1e-9);
    }
}

TEST(GeometryEngineConicEquation, RefusedEquationLeavesTheConicAsItWas) {
    ConicFigure f(ellipse_type);
    bool ok = false;
    f.engine.AddEllipseEquation(f.conic, Parse("X^2/9+Y^2/4=1"), ok);
    ASSERT_TRUE(ok);
    s_ellipse const before = AsConic(f.conic)->SymConic().RealEllipse();
    SCGObject second = f.engine.AddEllipseEquation(f.conic, Parse("X^2+Y^2/25=1"), ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(second);
    EXPECT_LT(CoefficientGap(AsConic(f.conic)->SymConic().RealEllipse(), before), 1e-15);
}

TEST(GeometryEngineConicEquation, SetterWritesTheExactAndNumericValues) {
    ConicFigure f(ellipse_type);
    ASSERT_TRUE(f.engine.SetEllipseEquation(f.conic, Parse("X^2-Y^2=1")));
    SymGCentralConic* conic = AsConic(f.conic);
    s_ellipse const want(SCReal(1), SCReal(-1), SCReal(0), SCReal(0), SCReal(0), SCReal(-1));
    EXPECT_LT(CoefficientGap(conic->ellipse(), want), 1e-12);
    EXPECT_LT(CoefficientGap(conic->SymConic().RealEllipse(), want), 1e-12);
    EXPECT_EQ(conic->SymConicType(), hyperbola_type);
    EXPECT_TRUE(conic->pinned());
}

TEST(GeometryEngineConicEquation, EdgeReadsItsConicAgainFromTheKeptEquation) {
    ConicFigure f(ellipse_type);
    bool ok = false;
    SCGObject edge = f.engine.AddEllipseEquation(f.conic, Parse("X^2+2Y^2-4X=5"), ok);
    ASSERT_TRUE(ok);
    auto* equation = dynamic_cast<SymEllipseEquation*>(edge.get());
    ASSERT_NE(equation, nullptr);
    s_ellipse const kept = equation->Conic().RealEllipse();
    // The cached numbers drift, as after a solve; reading again restores them.
    SCReal drifted[6] = {SCReal(1), SCReal(1), SCReal(0), SCReal(0), SCReal(0), SCReal(-1)};
    equation->SetRealValue(drifted);
    EXPECT_GT(CoefficientGap(equation->Conic().RealEllipse(), kept), 0.1);
    equation->RecomputeConic();
    EXPECT_LT(CoefficientGap(equation->Conic().RealEllipse(), kept), 1e-12);
    s_ellipse const want(SCReal(1), SCReal(2), SCReal(0), SCReal(-2), SCReal(0), SCReal(-5));
    EXPECT_LT(CoefficientGap(equation->Conic().RealEllipse(), want), 1e-12);
}
