// Mechanical objects: the engine's lists, phases and queries, the force laws,
// pins and deletion marks, and the agreement of every force object's symbolic
// and numeric virtual work.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

// Refreshing first makes the expression take up the present values of its symbols instead of a
// number stored earlier.
double V(SymScalar s) {
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

SymScalar Num(double x) { return SymScalar(SCReal(x)); }

// A point whose symbolic value is its numeric one.
SCGObject Point(double x, double y) {
    // The numeric and the symbolic place are set separately, so both are given the same x and y
    // here.
    auto* p = new SymGPoint(nullptr, s_point(SCReal(x), SCReal(y)));
    p->SetPoint(SymPoint(Num(x), Num(y)));
    return SCGObject(p);
}

// Records the order in which a visitor meets the objects.
class OrderVisitor : public gobjectVisitor {
public:
    // Each override appends to the same list, so codes holds the visiting order across kinds. A
    // moment object has no override of its own here, yet its code is expected in the list, so it
    // must arrive through one of these.
    void VisitOtherObject(gobject* object) override { codes.push_back(object->type()); }
    void VisitMassObject(gobject& object) override { codes.push_back(object.type()); }
    void VisitMotor(gobject& object) override { codes.push_back(object.type()); }
    void VisitFreeConstraint(gobject& object) override { codes.push_back(object.type()); }
    std::vector<int> codes;
};

// A body to which every point is rigidly attached.
class RigidBody : public gobject {
public:
    // The answer is true for both ends of a spring, which makes the spring internal to this body.
    bool is_rigidly_attached(gobject*) override { return true; }
};

class Recorder : public SCGObjectNotificationHandler {
public:
    // Keeps the type codes in the order of the notices, so a test can check the order as well as
    // the set.
    void Notify(SCGObject g) override { notified.push_back(g->type()); }
    std::vector<int> notified;
};

} // namespace

TEST(MechanicsObjects, EnginePhasesListsAndQueries) {
    GeometryEngine geometry;
    MechanicsEngine mechanics(&geometry);
    // With no objects nothing changes; the preprocessed bit is a single bit.
    EXPECT_FALSE(mechanics.Postprocess());
    // False means that nothing changed, not that the call failed: the preprocessed state is set
    // all the same.
    EXPECT_FALSE(mechanics.Preprocess(false));
    EXPECT_TRUE(mechanics.Preprocessed());
    EXPECT_FALSE(mechanics.Preprocess(false));
    // One Postprocess undoes two Preprocess calls, because the state is a flag and not a nesting
    // count.
    EXPECT_FALSE(mechanics.Postprocess());
    EXPECT_FALSE(mechanics.Preprocessed());
    EXPECT_FALSE(mechanics.Postprocess());
    EXPECT_FALSE(mechanics.MakeTimeDependent());
    EXPECT_FALSE(mechanics.NumericEvaluateModel());
    EXPECT_EQ(mechanics.CountFreeAccelerations(), 0);
    EXPECT_FALSE(mechanics.HaveFreeAccelerations());
    EXPECT_EQ(MechanicsEngine::DummyVariable("0", SCReal(0)).AsString(15), CEString("____DUMMY0"));

    SCGObject a = Point(0, 0);
    SCGObject b = Point(1, 0);
    SCGObject distance(new SymDistance(a.get(), b.get(), Num(1), false));
    SCGObject coordinates(new SymCoordinates(b.get(), SymVector(Num(1), Num(0), false)));
    // The force objects are added first on purpose for the order check below: the visit must
    // follow the kind of list, not the order of adding.
    mechanics.AddForceObject(new MassObject(a, Num(2)));
    mechanics.AddForceObject(new MomentObject(SCGObject(new SymGLine(nullptr, s_line())), Num(3)));
    mechanics.AddMechanicsObject(new Motor(&mechanics, distance, Num(1), Num(0)));
    mechanics.AddMechanicsObject(new FreeConstraint(coordinates, &mechanics));
    mechanics.AddMechanicsObject(new FreeConstraint(distance, &mechanics));

    // The mass counts 2, for its two directions of motion, and the moment on the line counts 1.
    EXPECT_EQ(mechanics.CountMassDOF(), 3);
    // Freed coordinates count 2, one per component, and the freed distance counts 1.
    EXPECT_EQ(mechanics.CountFreeAccelerations(), 3);
    EXPECT_TRUE(mechanics.HaveFreeAccelerations());
    EXPECT_TRUE(mechanics.HaveVelocityObject());
    EXPECT_NE(mechanics.AsMotor(distance), nullptr);
    EXPECT_EQ(mechanics.AsMotor(coordinates), nullptr);
    EXPECT_TRUE(mechanics.HasMotorOrAppliedVelocity(distance));
    EXPECT_FALSE(mechanics.HasMotorOrAppliedVelocity(coordinates));
    ASSERT_NE(mechanics.AsFreeConstraint(coordinates), nullptr);
    EXPECT_TRUE(mechanics.AsFreeConstraint(coordinates)->IsVector());
    EXPECT_FALSE(mechanics.AsFreeConstraint(distance)->IsVector());
    // The distance carries a motor, so the combined query above is true while this narrower one
    // still finds nothing.
    EXPECT_EQ(mechanics.AsAppliedVelocity(distance), nullptr);

    // Mechanics objects are visited before force objects.
    OrderVisitor order;
    mechanics.Accept(order);
    EXPECT_EQ(order.codes, (std::vector<int>{107, 132, 132, 129, 130}));

    // Deleting the geometry removes what stands on it, and reports it.
    Recorder recorder;
    // The motor and one free constraint stand on the distance, so both go. The mass and the moment
    // do not, so the mass count stays 3, while the free accelerations drop from 3 to the 2 of the
    // coordinates.
    EXPECT_TRUE(mechanics.OnGeometryObjectDeleted(distance, &recorder));
    EXPECT_EQ(recorder.notified, (std::vector<int>{107, 132}));
    EXPECT_EQ(mechanics.CountMassDOF(), 3);
    EXPECT_EQ(mechanics.CountFreeAccelerations(), 2);
}

TEST(MechanicsObjects, PinsAndDeletionMarks) {
    MechanicsEnvironment environment;
    SCGObject p = Point(0, 0);
    SCGObject q = Point(3, 4);
    SCGObject elsewhere = Point(9, 9);

    AppliedForce applied(p, SymVector(Num(1), Num(2), false));
    // The value 7 is a marker: a call that returns false must leave the output as it was.
    s_vector untouched(SCReal(7), SCReal(7));
    EXPECT_FALSE(applied.NumericForceOnPinContribution(&environment, elsewhere, SCGObject(), untouched));
    EXPECT_EQ(untouched.x.AsDouble(), 7);
    ASSERT_TRUE(applied.NumericForceOnPinContribution(&environment, p, SCGObject(), untouched));
    // The result replaces the old content; adding to it would give 7 + 2 = 9.
    EXPECT_EQ(untouched.y.AsDouble(), 2);

    // A stretched spring (k 2, L 3, length 5) pulls the pin towards the other end.
    auto* combination = new SpringDamperActuator(new Spring(Num(2), Num(3)), nullptr, nullptr);
    SpringDamperActuatorForceObject spring(p, q, combination);
    // The numeric cache has to be filled before the pin is asked for its force, since the force
    // depends on the current length and direction.
    spring.DoNumericCache();
    s_vector onPin;
    ASSERT_TRUE(spring.NumericForceOnPinContribution(&environment, q, SCGObject(), onPin));
    // From (0, 0) to (3, 4) the length is 5, so the force is -2 * (5 - 3) = -4. Along the unit
    // vector (0.6, 0.8) the end at q receives (-2.4, -3.2), back towards p.
    EXPECT_NEAR(onPin.x.AsDouble(), -4 * 0.6, 1e-12);
    EXPECT_NEAR(onPin.y.AsDouble(), -4 * 0.8, 1e-12);
    SCGObject body(new RigidBody);
    // With both ends fixed to one body the spring's two pulls cancel within it, so there is no
    // contribution to the pin.
    EXPECT_FALSE(spring.NumericForceOnPinContribution(&environment, q, body, onPin));
    EXPECT_EQ(spring.WorkFromUnitParameterAcceleration(&environment, Num(0), Num(0)).AsString(15), CEString("0"));

    // Either end's deletion mark marks a two-point force; a point force only its own point.
    EXPECT_FALSE(spring.perhaps_mark_for_deletion());
    q->set_state_bit(gobject::kBitMarkedForDeletion, true);
    // The call both reports the mark and sets it on the force, which the next line reads back.
    EXPECT_TRUE(spring.perhaps_mark_for_deletion());
    EXPECT_TRUE(spring.marked_for_deletion());
    // This check must come before p is marked: it shows that a mark on q alone does not reach a
    // force that stands on p.
    EXPECT_FALSE(applied.perhaps_mark_for_deletion());
    p->set_state_bit(gobject::kBitMarkedForDeletion, true);
    EXPECT_TRUE(applied.perhaps_mark_for_deletion());
}

TEST(MechanicsObjects, ForceLaws) {
    MechanicsEnvironment environment;
    // A null part means that the combination lacks it; expected is the force worked out by hand at
    // length x and rate v.
    struct Case {
        char const* what;
        Spring* spring;
        Damper* damper;
        Actuator* actuator;
        double x, v, expected;
    };
    // Both symbols hold the value 0, so an actuator that used their stored values instead of the
    // length and rate passed in would give 0 for x*v, not 5 * 3 = 15.
    SymScalar x("x", SCReal(0), true);
    SymScalar v("v", SCReal(0), true);
    // A negative force pulls the ends together. The damper gives -4 * 0.5 = -2, and all three
    // together give -(3 - 1) - 1 + 1 = -2. The actuator built on plain numbers has no symbols to
    // replace and keeps its constant 8.
    Case const cases[] = {
        {"spring k 2 L 3 at 5", new Spring(Num(2), Num(3)), nullptr, nullptr, 5, 0, -4},
        {"spring without natural length", new Spring(Num(2)), nullptr, nullptr, 5, 0, -10},
        {"damper at constant length", nullptr, new Damper(Num(4)), nullptr, 5, 0, 0},
        {"damper while stretching", nullptr, new Damper(Num(4)), nullptr, 5, 0.5, -2},
        {"actuator constant 7", nullptr, nullptr, new Actuator(Num(7), x, v), 5, 3, 7},
        {"actuator x*v", nullptr, nullptr, new Actuator(x * v, x, v), 5, 3, 15},
        {"actuator on numbers", nullptr, nullptr, new Actuator(Num(7) + Num(1), Num(1), Num(2)), 5, 3, 8},
        {"all three", new Spring(Num(1), Num(1)), new Damper(Num(1)), new Actuator(Num(1), x, v), 3, 1, -2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        SCGObject hold(new SpringDamperActuator(c.spring, c.damper, c.actuator));
        auto* combination = static_cast<SpringDamperActuator*>(hold.get());
        EXPECT_NEAR(combination->NumericForce(SCReal(c.x), SCReal(c.v)).AsDouble(), c.expected, 1e-12);
        EXPECT_NEAR(V(combination->Force(Num(c.x), Num(c.v))), c.expected, 1e-12);
    }

    // A spring constant that changed since the last refresh is seen at once.
    auto* spring = new Spring(x, Num(0));
    SCGObject hold(new SpringDamperActuator(spring, nullptr, nullptr));
    x.SetRealValue(SCReal(3));
    EXPECT_NEAR(static_cast<SpringDamperActuator*>(hold.get())->NumericForce(SCReal(2), SCReal(0)).AsDouble(), -6,
                1e-12);

    // Friction against the velocity, none at rest.
    SymScalar speed("s", SCReal(0), true);
    // The friction has the fixed size 5 whatever the speed. The velocity (3, 4) has length 5 and
    // direction (0.6, 0.8), so the force is (-3, -4).
    FrictionForce friction(nullptr, Num(5), speed);
    s_vector f = friction.NumericForce(s_vector(SCReal(3), SCReal(4)));
    EXPECT_NEAR(f.x.AsDouble(), -3, 1e-12);
    EXPECT_NEAR(f.y.AsDouble(), -4, 1e-12);
    // A zero velocity has no direction, and dividing by its length would give an indeterminate
    // number, so exact zeros are expected.
    f = friction.NumericForce(s_vector(SCReal(0), SCReal(0)));
    EXPECT_EQ(f.x.AsDouble(), 0);
    EXPECT_EQ(f.y.AsDouble(), 0);

    // Setters take the value of a plain number only.
    MassObject mass(Point(0, 0), Num(2));
    EXPECT_EQ(mass.MassDOF(), 2);
    mass.SetMass(Num(5));
    EXPECT_EQ(mass.MassValue().AsDouble(), 5);
    // The symbol x has the value 3 by now, yet the mass stays 5, because a symbol is not a plain
    // number.
    mass.SetMass(x);
    EXPECT_EQ(mass.MassValue().AsDouble(), 5);
}

TEST(MechanicsObjects, AppliedForceAlongVectorActsAtTheSecondPoint) {
    SCGObject first = Point(0, 0);
    SCGObject second = Point(2, 4);
    SCGObject vector(
        new SymGVector(nullptr, static_cast<SymGPoint*>(first.get()), static_cast<SymGPoint*>(second.get())));
    AppliedForceAlongVector force(static_cast<SymGVector*>(vector.get()), Num(10));
    EXPECT_EQ(force.Point().get(), second.get());
    // The centre is the middle of the vector from (0, 0) to (2, 4); it is separate from the point
    // where the force acts.
    s_point const centre = force.NumericVectorCenter();
    EXPECT_EQ(centre.x.AsDouble(), 1);
    EXPECT_EQ(centre.y.AsDouble(), 2);
}

// Every force object's symbolic work along q, evaluated, equals its numeric
// work when the numbers carry the rates of a motion with dq/dt = 1.
TEST(MechanicsObjects, SymbolicAndNumericWorksAgree) {
    // The constant seed repeats the same trials, so the trial number in a failure message is
    // enough to find the case again.
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> u(-2, 2);
    MechanicsEnvironment environment;
    GeometryEngine geometry;
    SymGeomModel& model = geometry.SymbolicModel();
    // Turning angles stay below pi, so the angle from the fixed line to the turning one can be
    // read as q without wrapping.
    std::uniform_real_distribution<double> turn(0.1, 3);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        double const q0 = turn(random);
        // The radius is at least 1, so the point really moves with q and its rates do not vanish
        // together.
        double const ax = u(random), ay = u(random), r = 1 + std::fabs(u(random));
        SymScalar q("q", SCReal(q0), true);
        // P moves on a circle, R stays; the line turns with q.
        SymPoint symbolicP(Num(ax) + Num(r) * cos(q), Num(ay) + Num(r) * sin(q));
        // Each coordinate carries its value and its rate for dq/dt = 1, which is the same as its
        // derivative by q. That is why a numeric force times a rate can be compared with symbolic
        // virtual work.
        s_point numericP(SCReal(ax + r * std::cos(q0), -r * std::sin(q0), 0),
                         SCReal(ay + r * std::sin(q0), r * std::cos(q0), 0));
        SCGObject p(new SymGPoint(nullptr, numericP));
        static_cast<SymGPoint*>(p.get())->SetPoint(symbolicP);
        SCGObject fixed = Point(u(random) + 5, u(random));
        // The offset c does not depend on q, so the line's direction is the only thing that turns.
        SymScalar const c = Num(u(random));
        SCGObject line(new SymGLine(nullptr, s_line(SCReal(std::cos(q0), -std::sin(q0), 0),
                                                    SCReal(std::sin(q0), std::cos(q0), 0), SCReal(c.RealValue()))));
        static_cast<SymGLine*>(line.get())->SetLine(SymLine(cos(q), sin(q), c, true));
        SCGObject fixedLine(new SymGLine(nullptr, s_line(SCReal(1), SCReal(0), SCReal(0))));
        static_cast<SymGLine*>(fixedLine.get())->SetLine(SymLine(Num(1), Num(0), Num(0), true));

        std::vector<SCGObject> forces;
        // The mass lies between 1 and 3 and so is never zero, which would make both works agree
        // trivially.
        forces.emplace_back(new MassObject(p, Num(1 + std::fabs(u(random)))));
        forces.emplace_back(new AppliedForce(p, SymVector(Num(u(random)), Num(u(random)), false)));
        forces.emplace_back(new AppliedTorque(line, Num(u(random))));
        forces.emplace_back(new SpringDamperActuatorForceObject(
            p, fixed, new SpringDamperActuator(new Spring(Num(2), Num(1)), nullptr, nullptr)));
        // The angle between the lines is q, so the work along q is -3 * (q - 0.5); at q0 = 1.5 it
        // would be -3.
        forces.emplace_back(new RotationalSpringDamperActuatorForceObject(
            fixedLine, line, new SpringDamperActuator(new Spring(Num(3), Num(0.5)), nullptr, nullptr)));
        for (SCGObject const& g : forces) {
            auto* f = static_cast<ForceObject*>(g.get());
            SCOPED_TRACE(f->type());
            // The symbolic and the numeric work draw on separate caches, so both are filled for
            // each force before the comparison.
            f->DoCache(model);
            f->DoNumericCache();
            double const symbolic = V(f->VirtualWork(q, &environment));
            double const numeric = f->NumericVirtualWork(&environment).AsDouble();
            // The bound is absolute near zero and relative for large works, so one constant serves
            // both.
            EXPECT_NEAR(symbolic, numeric, 1e-10 * (1 + std::fabs(numeric)));
        }
    }
}

// A point whose coordinates are free falls with g; a pendulum's one
// coordinate accelerates with g cos(theta) / L. Exact and numeric agree.
TEST(MechanicsObjects, FreeAccelerations) {
    {
        GeometryEngine geometry;
        MechanicsEngine mechanics(&geometry);
        // The mechanics engine already points to the geometry; this sets the link the other way,
        // and it is made before any figure is built.
        geometry.SetMechanicsEngine(&mechanics);
        SymScalar x0 = Num(1), y0 = Num(2);
        SCGObject p = geometry.AddPoint(x0, y0, true);
        bool ok = false;
        SCGObject coordinates = geometry.AddCoordinates(p, Num(1), Num(2), ok);
        ASSERT_TRUE(ok);
        // The figure is solved once all its constraints are in and before any acceleration is
        // asked for.
        geometry.ResolveConstraints(false);
        mechanics.AddForceObject(new MassObject(p, Num(3)));
        auto* free = new FreeConstraint(coordinates, &mechanics);
        mechanics.AddMechanicsObject(free);
        ASSERT_TRUE(free->IsVector());
        EXPECT_TRUE(mechanics.ComputeFreeAccelerations());
        EXPECT_EQ(free->ReplacementVariable().AsString(15), CEString("____DUMMY0x"));
        EXPECT_NEAR(V(free->VectorAcceleration().x()), 0, 1e-12);
        // Gravity acts along negative y. The mass of 3 cancels, so the acceleration is -9.80665
        // whatever the mass.
        EXPECT_NEAR(V(free->VectorAcceleration().y()), -9.80665, 1e-12);
        EXPECT_TRUE(mechanics.NumericComputeFreeAccelerations());
        EXPECT_NEAR(free->NumericVectorAcceleration().x.AsDouble(), 0, 1e-9);
        EXPECT_NEAR(free->NumericVectorAcceleration().y.AsDouble(), -9.80665, 1e-9);
        // Two equations and two initial conditions per component.
        SymScalar equations = mechanics.GetDifferentialEquations();
        EXPECT_EQ(equations->Length(), 8);
    }
    {
        // Without a mass nothing resists: J is singular, the numbers indeterminate.
        GeometryEngine geometry;
        MechanicsEngine mechanics(&geometry);
        geometry.SetMechanicsEngine(&mechanics);
        SymScalar x0 = Num(1), y0 = Num(2);
        SCGObject p = geometry.AddPoint(x0, y0, true);
        bool ok = false;
        SCGObject coordinates = geometry.AddCoordinates(p, Num(1), Num(2), ok);
        geometry.ResolveConstraints(false);
        auto* free = new FreeConstraint(coordinates, &mechanics);
        mechanics.AddMechanicsObject(free);
        // Failure is reported twice: the call returns false, and the stored acceleration becomes
        // indeterminate, so it cannot be mistaken for a real value such as 0.
        EXPECT_FALSE(mechanics.NumericComputeFreeAccelerations());
        EXPECT_TRUE(free->NumericVectorAcceleration().y.IsNotANumber());
    }
}

TEST(MechanicsObjects, PendulumAcceleration) {
    GeometryEngine geometry;
    MechanicsEngine mechanics(&geometry);
    geometry.SetMechanicsEngine(&mechanics);
    // The bob's start at (1, -1) is only a first guess: it lies about 1.414 from the pivot, and
    // the solver has to move it to distance 2 along the given direction.
    SymScalar ox = Num(0), oy = Num(0), px = Num(1), py = Num(-1);
    SCGObject o = geometry.AddPoint(ox, oy, true);
    SCGObject p = geometry.AddPoint(px, py, true);
    bool ok = false;
    geometry.AddCoordinates(o, Num(0), Num(0), ok);
    geometry.AddDistance(o, p, Num(2), ok);
    SCGObject rod = geometry.AddSegment(o, p, true);
    double const theta = -1.0;
    // The direction holds the pendulum's angle from the horizontal and is the one quantity freed
    // later; the pivot and the length stay constrained.
    SCGObject direction = geometry.AddDirection(rod, SymScalar(SCReal(theta)), ok, false);
    ASSERT_TRUE(ok);
    geometry.ResolveConstraints(false);
    mechanics.AddForceObject(new MassObject(p, Num(5)));
    auto* free = new FreeConstraint(direction, &mechanics);
    mechanics.AddMechanicsObject(free);
    // A direction is a single number, so the scalar accessors are used below and not the vector
    // ones.
    ASSERT_FALSE(free->IsVector());
    ASSERT_TRUE(mechanics.ComputeFreeAccelerations());
    ASSERT_TRUE(mechanics.NumericComputeFreeAccelerations());
    double const symbolic = V(free->Acceleration());
    double const numeric = free->NumericAcceleration().AsDouble();
    EXPECT_NEAR(symbolic, numeric, 1e-9);
    // The mass hangs at distance 2: |acceleration| = g |cos(theta)| / 2.
    EXPECT_NEAR(std::fabs(numeric), 9.80665 * std::fabs(std::cos(theta)) / 2, 1e-9);
}
