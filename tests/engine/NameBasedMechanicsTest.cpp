// Mechanical objects put on named geometry: the kinds each operation accepts,
// the value texts it parses, degree mode, names, and what a failure leaves.

#include <gtest/gtest.h>

#include <vector>

#include "algebra/SymScalar.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsObject.h"

namespace {

struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CEString a, b, line, distance, coordinates;

    Figure() {
        a = nbi.AddPoint(0, 0);
        b = nbi.AddPoint(3, 4);
        line = nbi.AddLine(0, 1, 0);
        bool ok = false;
        SCGObject d = engine.AddDistance(engine.LookupObject(a), engine.LookupObject(b), SymScalar(5), ok);
        engine.SetName(d, SCName(CEString("dAB")));
        distance = d->get_name().AsString();
        SCGObject c = engine.AddCoordinates(engine.LookupObject(a), SymScalar(0), SymScalar(0), ok);
        engine.SetName(c, SCName(CEString("cA")));
        coordinates = c->get_name().AsString();
        engine.ResolveConstraints(false);
    }
    MechanicsEngine& mechanics() { return *nbi.GetMechanicsEngine(); }
    int forces() { return mechanics().ForceObjects().count(); }
    int others() { return mechanics().MechanicsObjects().count(); }
    template <class T>
    T* Object(CEString const& name) {
        return dynamic_cast<T*>(engine.LookupObject(name).get());
    }
};

} // namespace

TEST(NameBasedMechanics, KindsTextsAndNames) {
    Figure f;
    // A mass needs a point and a value that parses; a moment takes any object.
    EXPECT_EQ(f.nbi.AddMass(f.line, CEString("2")), CEString());
    EXPECT_EQ(f.nbi.AddMass(f.a, CEString("2+")), CEString());
    EXPECT_EQ(f.nbi.AddMass(CEString("nowhere"), CEString("2")), CEString());
    EXPECT_EQ(f.forces(), 0);
    CEString const mass = f.nbi.AddMass(f.a, CEString("2"));
    CEString const moment = f.nbi.AddMoment(f.a, CEString("3"));
    ASSERT_FALSE(mass.empty());
    ASSERT_FALSE(moment.empty());
    EXPECT_EQ(f.forces(), 2);
    // Consecutive names of the shared "OB" sequence.
    ASSERT_EQ(mass.substr(0, 2), CEString("OB"));
    EXPECT_EQ(std::stoi(toUTF8(moment.substr(2))), std::stoi(toUTF8(mass.substr(2))) + 1);

    // Motors on quantities, prescribed velocities on two components, free
    // coordinates on either; anything else adds nothing.
    EXPECT_EQ(f.nbi.AddMotor(f.distance, CEString("1"), CEString("2+")), CEString());
    EXPECT_EQ(f.nbi.AddMotor(f.a, CEString("1"), CEString("0")), CEString());
    EXPECT_EQ(f.nbi.AddFreeConstraint(f.a), CEString());
    EXPECT_EQ(f.nbi.AddAppliedVelocity(f.distance, CEString("(1,0)"), CEString("(0,0)")), CEString());
    EXPECT_EQ(f.others(), 0);
    EXPECT_FALSE(f.nbi.AddMotor(f.distance, CEString("1"), CEString("0")).empty());
    EXPECT_EQ(f.nbi.FreeConstraintOf(f.coordinates), CEString());
    CEString const freed = f.nbi.AddFreeConstraint(f.coordinates);
    EXPECT_FALSE(freed.empty());
    EXPECT_FALSE(f.nbi.AddAppliedVelocity(f.coordinates, CEString("(1,0)"), CEString("(0,0)")).empty());
    EXPECT_EQ(f.others(), 3);
    // Freed again, a constraint keeps its one free constraint, which a further name also finds.
    EXPECT_EQ(f.nbi.FreeConstraintOf(f.coordinates), freed);
    EXPECT_EQ(f.nbi.AddFreeConstraint(f.coordinates), freed);
    EXPECT_EQ(f.others(), 3);
    EXPECT_TRUE(f.nbi.AddName(freed, CEString("again")));
    EXPECT_FALSE(f.nbi.AddName(freed, f.a));
    EXPECT_EQ(f.engine.LookupObject(CEString("again")), f.engine.LookupObject(freed));
    EXPECT_EQ(f.nbi.FreeConstraintNames(), std::vector<CEString>{freed});

    // A friction force's number text without digits reads as 0.
    EXPECT_FALSE(f.nbi.AddFrictionForce(f.b, CEString("1"), CEString("none")).empty());
    EXPECT_FALSE(f.nbi.AddAppliedForce(f.b, CEString("(1,2)")).empty());
    EXPECT_EQ(f.nbi.AddAppliedForce(f.b, CEString("1")), CEString());
}

TEST(NameBasedMechanics, DegreeModeAndSpringDamperActuators) {
    Figure f;
    f.nbi.SetDegreeMode(true);
    CEString const mass = f.nbi.AddMass(f.a, CEString("sin(30)"));
    ASSERT_FALSE(mass.empty());
    auto* m = f.Object<MassObject>(mass);
    ASSERT_NE(m, nullptr);
    SymScalar value = m->Mass();
    value.RefreshRealValue();
    EXPECT_NEAR(value.RealValue().AsDouble(), 0.5, 1e-12);
    f.nbi.SetDegreeMode(false);

    // Nothing that parses: nothing added.
    EXPECT_EQ(f.nbi.AddSDA(f.a, f.b, CEString(), CEString(), CEString(), CEString("1+"), CEString(), CEString()),
              CEString());
    EXPECT_EQ(f.others(), 0);
    // Only a damper: the damper and the force object.
    CEString const damped =
        f.nbi.AddSDA(f.a, f.b, CEString(), CEString(), CEString("4"), CEString(), CEString(), CEString());
    ASSERT_FALSE(damped.empty());
    EXPECT_EQ(f.others(), 1);
    EXPECT_EQ(f.mechanics().MechanicsObjects().head()->type(), 109);
    // A spring without natural length pulls with k times the distance.
    CEString const spring =
        f.nbi.AddSDA(f.a, f.b, CEString("2"), CEString(), CEString(), CEString(), CEString(), CEString());
    auto* force = f.Object<SpringDamperActuatorForceObject>(spring);
    ASSERT_NE(force, nullptr);
    force->DoNumericCache();
    EXPECT_NEAR(force->NumericForce(nullptr).AsDouble(), -10, 1e-12);
    EXPECT_EQ(f.nbi.AddSDA(f.a, f.line, CEString("2"), CEString(), CEString(), CEString(), CEString(), CEString()),
              CEString());
}
