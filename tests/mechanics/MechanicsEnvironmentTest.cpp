// The mechanics environment's defaults, forces and names, and the frame of the
// mechanics engine over a geometry engine.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "geometry/VariableEngine.h"
#include "geometry/coregeom.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "symgeometry/SymCoregeom.h"

namespace {

constexpr wchar_t kTau = 0x03C4;

// Takes a copy so that temporaries such as force.y() can be passed and refreshed before the number
// is read.
double V(SymScalar s) {
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

} // namespace

TEST(MechanicsEnvironment, Defaults) {
    MechanicsEnvironment environment;
    EXPECT_EQ(environment.G().AsString(15), CEString("g"));
    EXPECT_DOUBLE_EQ(environment.G().RealValue().AsDouble(), 9.80665);
    // The cast gives null if g is not held as a variable, so the ASSERT must precede the calls
    // through the pointer.
    auto* g = dynamic_cast<RVVariable*>(environment.G().GetRValue());
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->ConstantParameter());
    SCReal low, high;
    // ASSERT, because low and high hold no meaningful bounds unless GetRange succeeds; the same
    // two variables are used again for the time.
    ASSERT_TRUE(g->GetRange(low, high));
    EXPECT_EQ(low.AsDouble(), 0);
    EXPECT_EQ(high.AsDouble(), 200);

    EXPECT_EQ(environment.Time().AsString(15), CEString(std::wstring(1, kTau)));
    auto* t = dynamic_cast<RVVariable*>(environment.Time().GetRValue());
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->GetRange(low, high));
    EXPECT_EQ(high.AsDouble(), 60);
    EXPECT_EQ(environment.DummyTime().AsString(15), CEString("DUMMY_") + CEString(std::wstring(1, kTau)));
    EXPECT_EQ(environment.CurrentTime().AsString(15), environment.Time().AsString(15));
    // The flag only selects which of the two time variables CurrentTime returns. The dummy's name
    // is the time's own name behind DUMMY_.
    environment.SetUseDummyTime(true);
    EXPECT_EQ(environment.CurrentTime().AsString(15), environment.DummyTime().AsString(15));

    EXPECT_EQ(environment.NameStem(), CEString("w"));
    // A right angle stands for a vertical plane, where gravity acts in full; the body force tests
    // below depend on this default.
    EXPECT_NEAR(V(environment.InclineAngle()), M_PI / 2, 1e-15);
    EXPECT_FALSE(environment.MassIsWeight());
    EXPECT_EQ(environment.TimeValue().AsDouble(), 0);
}

TEST(MechanicsEnvironment, BodyForceAndInertialMass) {
    MechanicsEnvironment environment;
    // The variable has both a name and a value, so one object serves the symbolic checks, which
    // compare "m", and the numeric ones, which use 2.
    SymScalar m(CEString("m"), SCReal(2), false);
    SymVector force = environment.BodyForce(m);
    EXPECT_EQ(V(force.x()), 0);
    // The force points down y with size m * g * sin(incline): 2 * 9.80665 * 1 = 19.6133.
    EXPECT_NEAR(V(force.y()), -2 * 9.80665, 1e-12);
    s_vector numeric = environment.NumericBodyForce(SCReal(2));
    EXPECT_NEAR(numeric.y.AsDouble(), -2 * 9.80665, 1e-12);
    EXPECT_EQ(environment.InertialMass(m).AsString(15), CEString("m"));
    EXPECT_EQ(environment.NumericInertialMass(SCReal(2)).AsDouble(), 2);

    // Weight mode: the given value is the force; the mass is it over g.
    environment.SetMassIsWeight(true);
    // The same 2 is now a weight, so g drops out of the force and appears in the mass instead: 2 /
    // 9.80665 is about 0.204.
    EXPECT_NEAR(V(environment.BodyForce(m).y()), -2, 1e-12);
    EXPECT_NEAR(V(environment.InertialMass(m)), 2 / 9.80665, 1e-12);
    EXPECT_NEAR(environment.NumericInertialMass(SCReal(2)).AsDouble(), 2 / 9.80665, 1e-12);

    // A horizontal plane: no body force.
    environment.SetMassIsWeight(false);
    // Mass mode was restored first, so the value is a mass again; the zero comes from the sine of
    // the incline and not from the mode.
    environment.SetInclineAngle(SymScalar(0));
    SymVector flat = environment.BodyForce(m);
    EXPECT_EQ(V(flat.x()), 0);
    EXPECT_EQ(V(flat.y()), 0);
    environment.SetInclineAngle(SymScalar(SCReal(M_PI / 6)));
    // The sine of 30 degrees halves gravity: a mass of 1 gets about -4.903.
    EXPECT_NEAR(environment.NumericBodyForce(SCReal(1)).y.AsDouble(), -9.80665 / 2, 1e-12);
}

TEST(MechanicsEnvironment, ValidPrefixes) {
    struct Case {
        char const* text;
        char const* prefix;
    };
    // Characters that cannot continue a name are dropped, so "a-b1" becomes "ab1", and the
    // two-byte letter in the last case vanishes. The first character is not skipped in this way:
    // if it cannot start a name, the whole text gives way to the default stem "w", as "-x" shows
    // although x alone would do.
    Case const cases[] = {{"a-b1", "ab1"}, {"1abc", "w"},  {"", "w"},           {"-x", "w"},
                          {"_q 2", "_q2"}, {"Zz9", "Zz9"}, {"k\xC3\xA9z", "kz"}};
    for (Case const& c : cases)
        EXPECT_EQ(MechanicsEnvironment::GetValidPrefix(CEString(c.text)), CEString(c.prefix)) << c.text;
    EXPECT_TRUE(MechanicsEnvironment::IsValidVariableStart(L'_'));
    // A digit may continue a name but not start one, which is why "1abc" falls back while "ab1"
    // stands.
    EXPECT_FALSE(MechanicsEnvironment::IsValidVariableStart(L'1'));
    EXPECT_TRUE(MechanicsEnvironment::IsValidVariableContinuation(L'1'));
    EXPECT_FALSE(MechanicsEnvironment::IsValidVariableContinuation(L'-'));
}

TEST(MechanicsEnvironment, FullConstructorAndVariables) {
    SymScalar g(CEString("gg"), SCReal(3), false);
    SymScalar t(CEString("tt"), SCReal(0), false);
    // Every argument differs from its default, so a value that was ignored or swapped would show
    // in the checks below.
    MechanicsEnvironment environment(g, t, SymScalar(1), true, CEString("st"));
    EXPECT_EQ(environment.NameStem(), CEString("st"));
    EXPECT_TRUE(environment.MassIsWeight());
    // The dummy's name is derived from the time variable passed in, not from the default one.
    EXPECT_EQ(environment.DummyTime().AsString(15), CEString("DUMMY_tt"));
    EXPECT_EQ(environment.FrictionVelocity().AsString(15), CEString("_v"));

    // Registered, g and the time are listed as unreferenced; the constant
    // incline adds nothing.
    VariableEngine variables;
    MechanicsEnvironment defaults;
    defaults.AddToVariableEngine(variables);
    SymScalarList unreferenced;
    defaults.GetUnreferencedVariables(variables, unreferenced);
    // The count is asserted first because the next lines index both items; g comes before the
    // time.
    ASSERT_EQ(unreferenced.Count(), 2);
    EXPECT_EQ(unreferenced.Item(0)->AsString(15), CEString("g"));
    EXPECT_EQ(unreferenced.Item(1)->AsString(15), defaults.Time().AsString(15));
    // The time's value goes to the variable engine and comes back.
    defaults.SetTimeValue(SCReal(2.5));
    defaults.RefreshVariableEngine(variables);
    // Clearing the environment's own value makes the check meaningful: 2.5 can come back only from
    // the variable engine.
    defaults.SetTimeValue(SCReal(0));
    defaults.RefreshFromVariableEngine(variables);
    EXPECT_EQ(defaults.TimeValue().AsDouble(), 2.5);
}

TEST(MechanicsEngine, FrameOverTheGeometryEngine) {
    // Both engines are on the heap so that the test can destroy the mechanics engine while the
    // geometry engine is still in use.
    auto engine = std::make_unique<GeometryEngine>();
    auto mechanics = std::make_unique<MechanicsEngine>(engine.get());
    ASSERT_NE(mechanics->GetEnvironment(), nullptr);
    EXPECT_EQ(mechanics->CountFreeAccelerations(), 0);
    EXPECT_FALSE(mechanics->HaveFreeAccelerations());
    EXPECT_FALSE(mechanics->AppNeedsToRecomputeModel());
    // A new engine counts its accelerations as stale although none were ever computed; staleness
    // and having results are separate states.
    EXPECT_TRUE(mechanics->AccelerationsStale());
    EXPECT_TRUE(mechanics->NumericAccelerationsStale());
    EXPECT_FALSE(mechanics->NumericAccelerationsComputed());
    EXPECT_FALSE(mechanics->Preprocessed());
    EXPECT_EQ(MechanicsEngine::DummyVariable(CEString("0"), SCReal(1)).AsString(15), CEString("____DUMMY0"));

    // The handler puts the environment's variables into every regeneration.
    engine->RegenerateVariableEngine();
    SymScalar found;
    EXPECT_TRUE(engine->GetVariableEngine().FindVariable(CEString("g"), found));
    // A general change notice must keep the environment's variables as well, not just the direct
    // regeneration above.
    engine->OnChanged();
    EXPECT_TRUE(engine->GetVariableEngine().FindVariable(CEString("g"), found));

    // Gone before the engine: the engine keeps no handler of it.
    mechanics.reset();
    // Destroying the mechanics engine has to clear the handler, since the regeneration on the next
    // line would otherwise call into a dead object. With no handler, g no longer enters the
    // rebuilt variables.
    EXPECT_EQ(engine->RegenerateVariablesHandler(), nullptr);
    engine->RegenerateVariableEngine();
    EXPECT_FALSE(engine->GetVariableEngine().FindVariable(CEString("g"), found));
    engine.reset();
}

namespace {

// Records the order in which points and lines are visited.
class OrderVisitor : public gobjectVisitor {
public:
    // Points and lines share one list, so their relative order shows; the pointers are borrowed
    // and valid only while the engine's objects live.
    void VisitSymGPoint(gobject& object) override { order.push_back(&object); }
    void VisitSymGLine(gobject& object) override { order.push_back(&object); }
    std::vector<gobject*> order;
};

} // namespace

TEST(MechanicsEngine, AcceptVisitsMechanicsObjectsBeforeForceObjects) {
    GeometryEngine engine;
    MechanicsEngine mechanics(&engine);
    SymScalar x{SCReal(1)}, y{SCReal(2)}, a{SCReal(0)}, b{SCReal(1)}, c{SCReal(0)};
    SCGObject force = engine.AddPoint(x, y, true);
    SCGObject other = engine.AddLine(a, b, c, true);
    // The force object is added first and yet expected second, so the test tells the order of the
    // lists from the order of insertion. A point in one list and a line in the other keep the two
    // apart.
    mechanics.ForceObjects().add(force.get());
    mechanics.MechanicsObjects().add(other.get());
    OrderVisitor visitor;
    mechanics.Accept(visitor);
    // The size is asserted before indexing, and it also shows that neither object is visited
    // twice.
    ASSERT_EQ(visitor.order.size(), 2u);
    EXPECT_EQ(visitor.order[0], other.get());
    EXPECT_EQ(visitor.order[1], force.get());
    // Neither is a free constraint.
    EXPECT_EQ(mechanics.CountFreeAccelerations(), 0);
}
