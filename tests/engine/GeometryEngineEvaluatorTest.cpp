// The evaluator: names to objects (reordered two-part names, point lists),
// kind checks with their error values, and measurements through the engine.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineEvaluator.h"
#include "symgeometry/SymCoregeom.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Objects are passed to the evaluator as variables, and it is the variable's name that gets looked
// up. The value 0 plays no part in finding the object.
SymScalar Name(const wchar_t* name) { return SymScalar(new RVVariable(SCName(CEString(name)), SCReal(0))); }

// An empty list is allowed and gives a list node without items, which one of the error cases below
// relies on.
SymScalar ListOf(std::initializer_list<const wchar_t*> names) {
    SymScalarList items;
    for (const wchar_t* n : names) items.add(Name(n));
    return SymScalar(new ListRValue(items));
}

// A scalar without a node counts as no error, so a test for IsError also proves that a result came
// back.
bool IsError(SymScalar const& s) { return s.GetRValue() && s.GetRValue()->type() == rv_error; }

// Recomputes the number from the expression before reading it, so the result does not depend on a
// number stored earlier.
double Value(SymScalar s) {
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

// Ties an engine to the evaluator found in the global slot. The engine must stay declared before
// the reference, because members are initialised in that order and the slot is read only once the
// engine exists. The tests install no evaluator themselves.
struct NamedFigure {
    GeometryEngine engine;
    GeometryEngineEvaluator& evaluator = *static_cast<GeometryEngineEvaluator*>(GeometryEvaluator::m_evaluator);
    SCGObject Point(const wchar_t* name, int x, int y) {
        SymScalar sx(x), sy(y);
        SCGObject p = engine.AddPoint(sx, sy, false);
        engine.SetName(p, SCName(CEString(name)));
        return p;
    }
    void Name(SCGObject const& g, const wchar_t* name) { engine.SetName(g, SCName(CEString(name))); }
};

} // namespace

// Names are registered by hand and need not match the end points: the segment named ABC runs from
// a to c. What counts is the order in which the spellings are tried.
TEST(GeometryEngineEvaluator, TwoPartNamesAreReordered) {
    NamedFigure f;
    SCGObject a = f.Point(L"A", 0, 0), b = f.Point(L"B", 3, 4), c = f.Point(L"C", 1, 0);
    SCGObject ab = f.engine.AddSegment(a, b, false);
    f.Name(ab, L"AB");
    SCGObject found;
    EXPECT_TRUE(f.evaluator.GeometryObject(Name(L"BA"), found));
    EXPECT_EQ(found.get(), ab.get());
    EXPECT_TRUE(f.evaluator.GeometryObject(Name(L"AB"), found));
    EXPECT_EQ(found.get(), ab.get());
    // CAB is tried as CAB, then ABC, then BCA: the first registered wins.
    SCGObject bca = f.engine.AddSegment(b, c, false);
    f.Name(bca, L"BCA");
    // Only BCA is registered at this point, so the lookup gets as far as the last spelling.
    EXPECT_TRUE(f.evaluator.NormalizeSegmentName(CEString(L"CAB"), found));
    EXPECT_EQ(found.get(), bca.get());
    SCGObject abc = f.engine.AddSegment(a, c, false);
    f.Name(abc, L"ABC");
    // BCA is still there, but ABC is tried before it and now wins, so adding a name can change
    // what an older spelling finds.
    EXPECT_TRUE(f.evaluator.NormalizeSegmentName(CEString(L"CAB"), found));
    EXPECT_EQ(found.get(), abc.get());
    EXPECT_FALSE(f.evaluator.NormalizeSegmentName(CEString(L"Q"), found));
    // A plain number carries no name to look up and is refused.
    EXPECT_FALSE(f.evaluator.GeometryObject(SymScalar(2), found));
}

TEST(GeometryEngineEvaluator, MeasuresAndErrorValues) {
    NamedFigure f;
    SCGObject o = f.Point(L"O", 0, 0), x = f.Point(L"X", 1, 0), y = f.Point(L"Y", 0, 1);
    f.Point(L"P", 3, 4);
    // The rim lies 3 to the right of the centre, so the circle has radius 3.
    SCGObject centre = f.Point(L"M", 1, 2), rim = f.Point(L"R", 4, 2);
    f.Name(f.engine.AddCircle(centre, rim, false), L"c");
    f.Point(L"I", 2, 2);
    f.Name(f.engine.AddSegment(o, x, false), L"s");
    f.Name(f.engine.AddSegment(o, y, false), L"t");
    GeometryEngineEvaluator& e = f.evaluator;
    struct Case {
        const char* what;
        SymScalar value;
        double expected;
    } const cases[] = {
        {"distance", e.Distance(Name(L"O"), Name(L"P")), 5},
        {"inside", e.Distance(Name(L"I"), Name(L"c")), -2},
        {"length of two points", e.Length(Name(L"OP")), 5},
        {"area", e.Area(ListOf({L"O", L"X", L"Y"})), 0.5},
        {"area reversed", e.Area(ListOf({L"Y", L"X", L"O"})), 0.5},
        {"radius", e.Radius(Name(L"c")), 3},
        {"right angle", e.Angle(Name(L"X"), Name(L"O"), Name(L"Y")), kPi / 2},
        {"slope", e.Slope(Name(L"O"), Name(L"P")), 4.0 / 3},
    };
    for (Case const& c : cases) EXPECT_NEAR(Value(c.value), c.expected, 1e-12) << c.what;
    EXPECT_NEAR(e.AngleReal(Name(L"X"), Name(L"O"), Name(L"Y")).AsDouble(), kPi / 2, 1e-12);
    EXPECT_NEAR(e.AreaReal(ListOf({L"O", L"X", L"Y"})).AsDouble(), 0.5, 1e-12);
    // The direction runs from the first point to the second: from (1, 0) to the origin it points
    // left, which is pi. Swapping the names would give 0.
    EXPECT_NEAR(e.DirectionReal(Name(L"X"), Name(L"O")).AsDouble(), kPi, 1e-12);
    const SymVector centroid = e.Centroid(ListOf({L"O", L"X", L"Y"}));
    // The mean of the x coordinates 0, 1 and 0.
    EXPECT_NEAR(Value(centroid.x()), 1.0 / 3, 1e-12);
    // Wrong kinds, unknown names, an empty list and too few points all come back as error values
    // inside the scalar, so callers must look at the node's type.
    const SymScalar errors[] = {
        e.Distance(Name(L"s"), Name(L"t")),
        e.Distance(Name(L"c"), Name(L"s")),
        e.Distance(Name(L"O"), Name(L"nope")),
        e.Length(Name(L"O")),
        e.Area(ListOf({})),
        e.Area(ListOf({L"O", L"s"})),
        e.Radius(Name(L"O")),
        e.Slope(Name(L"c")),
        e.Angle(Name(L"O"), Name(L"X")),
    };
    for (SymScalar const& s : errors) EXPECT_TRUE(IsError(s));
    // A plain real has no node to carry an error, so the numeric variant reports the same failure
    // as indeterminate.
    EXPECT_TRUE(e.DistanceReal(Name(L"s"), Name(L"t")).IsIndeterminate());
    EXPECT_EQ(Value(e.Moment(ListOf({L"O", L"X", L"Y"}), static_cast<moment_type>(7))), 0);
}

TEST(GeometryEngineEvaluator, EquationsOfObjects) {
    NamedFigure f;
    SCGObject centre = f.Point(L"M", 1, 2), rim = f.Point(L"R", 4, 2);
    SCGObject circle = f.engine.AddCircle(centre, rim, false);
    f.Name(circle, L"c");
    f.Name(f.engine.AddSegment(centre, rim, false), L"s");
    // Expanding (X-1)^2 + (Y-2)^2 - 9 gives the constant 1 + 4 - 9 = -4. The comparison is by
    // text, so it also fixes the order of the terms and the brackets.
    EXPECT_EQ(f.engine.CircleEquation(circle, true).AsString(15),
              CEString(L"((-4)+(X*(-2))+(X)^(2)+(Y*(-4))+(Y)^(2))"));
    const SymScalar equation = f.evaluator.ImplicitEquation(Name(L"c"));
    // Stops the test on an empty result, because the next line follows the pointer.
    ASSERT_TRUE(equation.GetRValue());
    EXPECT_EQ(equation.GetRValue()->type(), rv_equal);
    EXPECT_EQ(f.evaluator.ImplicitEquation(Name(L"s")).GetRValue()->type(), rv_equal);
    // A point has no equation, and an unknown name ends the same way, as an error value.
    EXPECT_TRUE(IsError(f.evaluator.ImplicitEquation(Name(L"M"))));
    EXPECT_TRUE(IsError(f.evaluator.ImplicitEquation(Name(L"nothing"))));
}

TEST(GeometryEngineEvaluator, SymbolicSettingChoosesExactOrNumericCoefficients) {
    NamedFigure f;
    SymScalar cx{SCReal(1.25)}, cy{SCReal(-0.5)};
    SCGObject centre = f.engine.AddPoint(cx, cy, false);
    f.Name(centre, L"M");
    SCGObject rim = f.Point(L"R", 4, 2);
    f.Name(f.engine.AddCircle(centre, rim, false), L"c");
    ASSERT_EQ(f.engine.ResolveConstraints(false), 0);
    // The setting is changed through the base class pointer and read through the derived
    // reference; both refer to the same evaluator.
    GeometryEvaluator* slot = GeometryEvaluator::m_evaluator;
    EXPECT_TRUE(f.evaluator.Symbolic());
    const CEString exact = f.evaluator.ImplicitEquation(Name(L"c")).AsString(15);
    // The setting lasts until it is changed again, so it is switched back below before the exact
    // form is asked for once more.
    slot->EvaluateSymbolic(false);
    EXPECT_FALSE(f.evaluator.Symbolic());
    const CEString numeric = f.evaluator.ImplicitEquation(Name(L"c")).AsString(15);
    slot->EvaluateSymbolic(true);
    EXPECT_TRUE(f.evaluator.Symbolic());
    // Going to numbers and back must lose nothing, so the text has to be identical to the first
    // one.
    EXPECT_EQ(f.evaluator.ImplicitEquation(Name(L"c")).AsString(15), exact);
    // The free centre's coordinates are variables in the exact form only.
    EXPECT_NE(exact, numeric) << toUTF8(exact);
    // Slot 47: the equations of motion are not reachable from an expression.
    EXPECT_EQ(Value(slot->DifferentialEquations()), 0.0);
}
