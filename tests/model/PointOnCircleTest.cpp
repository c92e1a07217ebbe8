// The point on a circle and the perpendicular bisector constraint: no command
// word creates them, so they are built here as a program's adder would.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/edge.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionDerived.h"
#include "model/CFModel.h"
#include "model/ModelFitter.h"

namespace {

CEString S(const wchar_t* text) { return CEString(text); }

struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
    int line = 0;

    Figure() { model.SetNameBasedInterface(&nbi); }
    void End(const wchar_t* text = L"") { model.UpdateNewConstructions(++line, S(text), S(L"")); }
    void Fixed(const wchar_t* name, double x, double y) {
        model.AddPointWithCoordinates(S(name), x, y);
        End();
    }
    s_point P(const wchar_t* name) {
        SCGObject o = engine.LookupObject(S(name));
        EXPECT_TRUE(o.get()) << toUTF8(S(name));
        return o.get() ? o->as_point() : s_point();
    }
};

// Circle c about O (1, 2) through R (4, 2): radius 3.
void CircleOfRadiusThree(Figure& f) {
    f.Fixed(L"O", 1, 2);
    f.Fixed(L"R", 4, 2);
    f.model.AddCircle(S(L"c"), S(L"O"), S(L"R"));
    f.End(L"circle c O R");
}

TEST(PointOnCircle, SitsAtItsAngleAndStaysOnTheCircle) {
    const struct {
        double angle, x, y;
    } cases[] = {
        {0.0, 4.0, 2.0}, {M_PI / 2, 1.0, 5.0}, {M_PI, -2.0, 2.0}, {-M_PI / 4, 1 + 3 / M_SQRT2, 2 - 3 / M_SQRT2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        Figure f;
        CircleOfRadiusThree(f);
        auto* element = new CFConstructPointOnCircle(S(L"P"), S(L"c"), c.angle);
        // Before insertion the circle is unknown to the engine.
        EXPECT_EQ(element->Location(f.nbi).x.AsDouble(), 0.0);
        EXPECT_EQ(element->Location(f.nbi).y.AsDouble(), 0.0);
        f.model.AddConstruction(element);
        f.End();
        EXPECT_EQ(element->GeneratesType(S(L"P")), 7);
        EXPECT_EQ(element->GeneratesType(S(L"c")), 0);
        EXPECT_EQ(element->ReferencedObjects(), std::vector<CEString>{S(L"c")});
        f.model.CreateNameBasedModel(f.nbi);
        EXPECT_FALSE(element->IsDisabled());
        const s_point start = element->Location(f.nbi);
        EXPECT_NEAR(start.x.AsDouble(), c.x, 1e-12);
        EXPECT_NEAR(start.y.AsDouble(), c.y, 1e-12);
        EXPECT_EQ(f.nbi.NumericalResolveConstraints(), 0);
        const s_point p = f.P(L"P");
        EXPECT_NEAR(std::hypot(p.x.AsDouble() - 1, p.y.AsDouble() - 2), 3.0, 1e-9);
        EXPECT_NEAR(p.x.AsDouble(), c.x, 1e-9);
        EXPECT_NEAR(p.y.AsDouble(), c.y, 1e-9);
    }
}

// The angle is one entry of the fitting's vector, dimensionless, written and read back.
TEST(PointOnCircle, AngleIsTheFittingParameter) {
    Figure f;
    CircleOfRadiusThree(f);
    auto* element = new CFConstructPointOnCircle(S(L"P"), S(L"c"), 0.25);
    f.model.AddConstruction(element);
    f.End();
    EXPECT_EQ(element->CountParameters(), 1);
    const std::int32_t n = f.model.CountParameters();
    DenseSCMatrix target(n, 1);
    CFModelParametersSettable out(&target);
    f.model.GetParameterValues(out);
    ASSERT_EQ(out.m_index, n);
    EXPECT_EQ(target.Element(n - 1, 0).AsDouble(), 0.25);
    EXPECT_FALSE(out.m_scale_flags.back());

    auto* values = new DenseSCMatrix(n, 1);
    for (int i = 0; i < n; ++i) values->SetElement(i, 0, target.Element(i, 0));
    values->SetElement(n - 1, 0, SCReal(1.5));
    SCMatrix vector(values);
    CFModelParameters in(vector);
    f.model.UpdateFromParameters(in);
    EXPECT_EQ(element->m_angle, 1.5);
}

// An unknown circle: the point starts at the origin and the incidence cannot be
// added, so the model disables the element and reports it.
TEST(PointOnCircle, UnknownCircleFailsItsInsertion) {
    Figure f;
    f.Fixed(L"A", 1, 1);
    auto* element = new CFConstructPointOnCircle(S(L"P"), S(L"k"), 1.0);
    f.model.AddConstruction(element);
    f.End(L"pointoncircle P k");
    f.model.CreateNameBasedModel(f.nbi);
    EXPECT_TRUE(element->IsDisabled());
    EXPECT_FALSE(f.model.GetErrors().empty());
}

TEST(PerpendicularBisectorConstraint, TurnsTheNamedLineIntoPlace) {
    Figure f;
    f.Fixed(L"A", 0, 0);
    f.Fixed(L"B", 4, 2);
    f.model.AddLineWithCoefficients(S(L"l"), 1, 0, -1);
    f.End(L"line l");
    f.model.AddPerpendicularBisectorConstraint(S(L"A"), S(L"B"), S(L"l"));
    f.End();
    CFConstrainPerpendicularBisector* element = nullptr;
    for (CFConstruction* e : f.model.GetConstructions())
        if (auto* c = dynamic_cast<CFConstrainPerpendicularBisector*>(e)) element = c;
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_first, S(L"A"));
    EXPECT_EQ(element->m_second, S(L"B"));
    EXPECT_EQ(element->m_line, S(L"l"));
    f.model.CreateNameBasedModel(f.nbi);
    EXPECT_FALSE(element->IsDisabled());
    // The element now carries the engine's name of the constraint.
    ASSERT_FALSE(element->Name().empty());
    EXPECT_TRUE(f.engine.LookupObject(element->Name()).get());
    EXPECT_EQ(f.nbi.NumericalResolveConstraints(), 0);
    const s_line l = f.engine.LookupObject(S(L"l"))->as_line();
    const double a = l.normal.x.AsDouble(), b = l.normal.y.AsDouble(), c = l.c.AsDouble();
    EXPECT_NEAR(a * 2 + b * 1 + c, 0.0, 1e-9);                // through the midpoint (2, 1)
    EXPECT_NEAR(a * 2 - b * 4, 0.0, 1e-9 * std::hypot(a, b)); // normal along AB (4, 2)
}

// Names unknown to the engine: the interface answers an empty name, and the
// insertion still answers true.
TEST(PerpendicularBisectorConstraint, UnknownNamesGiveAnEmptyName) {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi(&engine);
    CFConstrainPerpendicularBisector element(S(L"A"), S(L"B"), S(L"l"));
    element.SetConstraintName(S(L"given"));
    EXPECT_TRUE(element.AddToModel(nbi));
    EXPECT_TRUE(element.Name().empty());
}

} // namespace
