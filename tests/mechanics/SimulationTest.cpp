// The simulation of free coordinates through the name-based interface and the
// integrator: start values, held states, written-back values, the step record,
// and a pendulum and a spring against their closed forms (and GSL's rk8pd).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineEvaluator.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/coregeom.h"
#include "geometry/vertex.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsIntegrator.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymEdge.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>
#endif

namespace {

constexpr double kGravity = 9.80665;

CEString Number(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", x);
    return CEString(text);
}

using Names = std::vector<CEString>;

// A pivot held at the origin and a bob of mass 1 on a rod of length 1, whose
// direction is the free coordinate; released theta0 from hanging straight down.
struct Pendulum {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CEString pivot, bob, distance, rod, direction, free;
    double equilibrium = 0.0; // the direction in which the bob hangs at rest

    explicit Pendulum(double theta0) {
        bool added = false;
        pivot = nbi.AddPoint(0, 0);
        bob = nbi.AddPoint(std::sin(theta0), -std::cos(theta0));
        nbi.AddCoordinates(pivot, CEString("(0,0)"), added);
        distance = nbi.AddDistance(pivot, bob, CEString("1"), added);
        rod = nbi.AddSegment(pivot, bob);
        // The segment may run either way between its ends: its direction is
        // read from the figure.
        s_point const a = engine.LookupObject(pivot)->as_point();
        s_point const b = engine.LookupObject(bob)->as_point();
        double const sign = SegmentRunsFromPivot() ? 1.0 : -1.0;
        double const phi =
            std::atan2(sign * (b.y.AsDouble() - a.y.AsDouble()), sign * (b.x.AsDouble() - a.x.AsDouble()));
        direction = nbi.AddDirection(rod, Number(phi), added);
        engine.ResolveConstraints(false);
        nbi.AddMass(bob, CEString("1"));
        free = nbi.AddFreeConstraint(direction);
        // Either way the direction turns with the bob.
        std::vector<double> positions, velocities;
        nbi.FreeConstraintStartValues(Names{free}, positions, velocities);
        equilibrium = positions.empty() ? 0.0 : positions[0] - theta0;
    }
    bool SegmentRunsFromPivot() {
        SCGObject s = engine.LookupObject(rod);
        auto* e = s ? dynamic_cast<gsegment*>(s.get()) : nullptr;
        return !e || e->point1() == engine.LookupObject(pivot).get();
    }
    MechanicsEngine& mechanics() { return *nbi.GetMechanicsEngine(); }
};

// Zero crossings of x(t) - offset, linearly interpolated between samples.
std::vector<double> Crossings(std::vector<double> const& x, double offset, double h) {
    std::vector<double> times;
    for (std::size_t i = 1; i < x.size(); ++i) {
        double const a = x[i - 1] - offset, b = x[i] - offset;
        if ((a < 0) != (b < 0)) times.push_back(h * (double(i - 1) + a / (a - b)));
    }
    return times;
}

double PeriodFromCrossings(std::vector<double> const& t) {
    if (t.size() < 3) return 0;
    return 2 * (t.back() - t.front()) / double(t.size() - 1);
}

#ifdef LUMBRA_HAVE_GSL
// The largest gap between the sampled angles (less offset, h apart) and
// theta'' = -g sin(theta) from rest at theta0, integrated to 1e-12 by rk8pd;
// infinite when GSL fails.
double WorstAgainstRk8pd(std::vector<double> const& track, double offset, double theta0, double h) {
    gsl_odeiv2_system system{[](double, const double y[], double dydt[], void*) -> int {
                                 dydt[0] = y[1];
                                 dydt[1] = -kGravity * std::sin(y[0]);
                                 return GSL_SUCCESS;
                             },
                             nullptr, 2, nullptr};
    gsl_odeiv2_driver* driver = gsl_odeiv2_driver_alloc_y_new(&system, gsl_odeiv2_step_rk8pd, 1e-6, 1e-12, 0);
    double t = 0, y[2] = {theta0, 0};
    double worst = 0;
    for (std::size_t i = 1; i < track.size(); ++i) {
        if (gsl_odeiv2_driver_apply(driver, &t, h * double(i), y) != GSL_SUCCESS) {
            worst = HUGE_VAL;
            break;
        }
        worst = std::max(worst, std::fabs(track[i] - offset - y[0]));
    }
    gsl_odeiv2_driver_free(driver);
    return worst;
}
#endif

} // namespace

TEST(Simulation, InterfaceListsAndBadNames) {
    Pendulum p(0.5);
    // A vector free constraint on a second point's coordinates.
    bool added = false;
    CEString const q = p.nbi.AddPoint(3, 4);
    CEString const coordinates = p.nbi.AddCoordinates(q, CEString("(3,4)"), added);
    p.engine.ResolveConstraints(false);
    CEString const vector = p.nbi.AddFreeConstraint(coordinates);
    ASSERT_FALSE(vector.empty());
    ASSERT_FALSE(p.nbi.AddMass(q, CEString("2")).empty());
    EXPECT_FALSE(p.nbi.FreeConstraintIsVector(p.free));
    EXPECT_TRUE(p.nbi.FreeConstraintIsVector(vector));
    for (CEString const& bad : {CEString("nowhere"), p.bob, p.distance}) {
        EXPECT_FALSE(p.nbi.FreeConstraintIsVector(bad));
        EXPECT_EQ(p.nbi.FreeConstraintAccelerationReal(bad).AsDouble(), 0.0);
        s_vector const v = p.nbi.FreeConstraintVectorAccelerationReal(bad);
        EXPECT_EQ(v.x.AsDouble(), 0.0);
        EXPECT_EQ(v.y.AsDouble(), 0.0);
    }

    // Scalar, then vector x and y; a point and an unknown name append nothing.
    std::vector<double> positions{7.0}, velocities{8.0};
    p.nbi.FreeConstraintStartValues(Names{p.free, p.bob, vector, CEString("nowhere")}, positions, velocities);
    ASSERT_EQ(positions.size(), 4u);
    ASSERT_EQ(velocities.size(), 4u);
    EXPECT_EQ(positions[0], 7.0);
    EXPECT_NEAR(positions[1], p.equilibrium + 0.5, 1e-12);
    EXPECT_NEAR(positions[2], 3.0, 1e-12);
    EXPECT_NEAR(positions[3], 4.0, 1e-12);
    EXPECT_EQ(velocities[1], 0.0);

    // (a; b) <- (1, 2, 3): the scalar takes 1, the vector (2, 3).
    std::vector<double> values{1.0, 2.0, 3.0};
    p.nbi.SetFreeConstraintUnderlyingValues(Names{p.free, p.bob, vector}, values);
    p.nbi.NumericalResolveConstraints();
    s_point const moved = p.engine.LookupObject(q)->as_point();
    EXPECT_NEAR(moved.x.AsDouble(), 2.0, 1e-9);
    EXPECT_NEAR(moved.y.AsDouble(), 3.0, 1e-9);
    s_point const bob = p.engine.LookupObject(p.bob)->as_point();
    EXPECT_NEAR(std::hypot(bob.x.AsDouble(), bob.y.AsDouble()), 1.0, 1e-9);
    // Too short a list changes nothing.
    std::vector<double> shorter{0.0, 0.0};
    p.nbi.SetFreeConstraintUnderlyingValues(Names{p.free, vector}, shorter);
    p.nbi.NumericalResolveConstraints();
    EXPECT_NEAR(p.engine.LookupObject(q)->as_point().x.AsDouble(), 2.0, 1e-9);

    // Accelerations at a held state: every override is released afterwards.
    std::vector<SCReal> states{SCReal(SCPrimitiveReal(p.equilibrium + 0.5), SCPrimitiveReal(1.0), SCPrimitiveReal(0.0)),
                               SCReal(0), SCReal(0)};
    std::vector<SCReal> accelerations(3, SCReal(0));
    p.nbi.FreeConstraintAccelerationsReal(Names{p.free, vector}, states, accelerations);
    EXPECT_NEAR(accelerations[0].AsDouble(), -kGravity * std::sin(0.5), 1e-7);
    EXPECT_NEAR(accelerations[1].AsDouble(), 0.0, 1e-9);
    EXPECT_NEAR(accelerations[2].AsDouble(), -kGravity, 1e-9);
    for (gobject* g = p.mechanics().MechanicsObjects().head(); g; g = p.mechanics().MechanicsObjects().next()) {
        auto* f = static_cast<FreeConstraint*>(g);
        EXPECT_FALSE(f->overrideFlag);
        EXPECT_EQ(f->underlyingValue.AsDouble(), 0.0);
    }
    // A states list shorter than the coordinates is refused, never read past.
    std::vector<SCReal> few{SCReal(1)};
    std::vector<SCReal> out(1, SCReal(5));
    p.nbi.FreeConstraintAccelerationsReal(Names{vector}, few, out);
    EXPECT_EQ(out[0].AsDouble(), 5.0);
}

TEST(Simulation, IntegratorSteps) {
    Pendulum p(0.0);
    MechanicsIntegrator none(p.nbi);
    EXPECT_EQ(none.Dimension(), 0);
    // With no names the time still grows: k steps of h give k h.
    for (int k = 0; k < 7; ++k) none.advance(0.125);
    EXPECT_DOUBLE_EQ(none.Steps().time, 7 * 0.125);

    // A name that is not a free constraint counts 0; the lists then disagree
    // with the dimension and no step is taken.
    Names names{p.free, p.bob};
    std::vector<double> positions{p.equilibrium}, velocities{2.0};
    MechanicsIntegrator integrator(p.nbi, names, positions, velocities);
    EXPECT_EQ(integrator.Dimension(), 1);
    std::vector<double> wrong{1.0, 2.0};
    MechanicsIntegrator mismatched(p.nbi, names, wrong, wrong);
    mismatched.advance(0.1);
    EXPECT_EQ(mismatched.Positions(), wrong);
    EXPECT_EQ(mismatched.Steps().time, 0.0);

    // From the bottom with velocity 2 the bob rises: position grows, speed falls.
    integrator.advance(0.01);
    EXPECT_GT(integrator.Positions()[0], p.equilibrium + 0.019);
    EXPECT_LT(integrator.Velocities()[0], 2.0);
    // Energy of the small step agrees with the closed form of the pendulum.
    double const theta = integrator.Positions()[0] - p.equilibrium;
    double const w = integrator.Velocities()[0];
    EXPECT_NEAR(0.5 * w * w - kGravity * std::cos(theta), 0.5 * 4 - kGravity, 1e-8);
    // The figure holds the new position.
    p.nbi.NumericalResolveConstraints();
    s_point const bob = p.engine.LookupObject(p.bob)->as_point();
    EXPECT_NEAR(bob.x.AsDouble(), std::sin(theta), 1e-8);
    EXPECT_NEAR(bob.y.AsDouble(), -std::cos(theta), 1e-8);
    // Reloading the lists keeps the elapsed time.
    integrator.SetConstraintsAndValues(names, positions, velocities);
    EXPECT_DOUBLE_EQ(integrator.Steps().time, 0.01);
}

// Releases from rest cross the equilibrium a quarter and three quarters of a
// period later; two interpolated crossings give the period.
TEST(Simulation, PendulumAndSpringPeriods) {
    double const h = 0.01;
    for (double theta0 : {0.1, 0.5, 1.0, 2.0}) {
        Pendulum p(theta0);
        Names names{p.free};
        std::vector<double> positions, velocities;
        p.nbi.FreeConstraintStartValues(names, positions, velocities);
        MechanicsIntegrator integrator(p.nbi, names, positions, velocities);
        double const expected = 4 * std::sqrt(1 / kGravity) * std::comp_ellint_1(std::sin(theta0 / 2));
        std::vector<double> track{positions[0]};
        std::vector<double> crossings;
        while (crossings.size() < 2 && track.size() < 1000) {
            integrator.advance(h);
            track.push_back(integrator.Positions()[0]);
            crossings = Crossings(track, p.equilibrium, h);
        }
        ASSERT_EQ(crossings.size(), 2u) << "theta0 " << theta0;
        EXPECT_NEAR(2 * (crossings[1] - crossings[0]) / expected, 1.0, 1e-4) << "theta0 " << theta0;
        // Energy per unit mass, with the height below the pivot.
        double const theta = track.back() - p.equilibrium, w = integrator.Velocities()[0];
        double const energy = 0.5 * w * w - kGravity * std::cos(theta);
        EXPECT_NEAR(energy / (-kGravity * std::cos(theta0)), 1.0, 1e-6) << "theta0 " << theta0;
#ifdef LUMBRA_HAVE_GSL
        if (theta0 != 1.0) continue;
        // The closed-form equation, integrated to 1e-12 by rk8pd, at every sample.
        EXPECT_LT(WorstAgainstRk8pd(track, p.equilibrium, theta0, h), 1e-5);
#endif
    }

    // A mass of 1 hanging from a spring of constant 4 and natural length 1,
    // its point's coordinates freed.
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    bool added = false;
    CEString const top = nbi.AddPoint(0, 0);
    CEString const bob = nbi.AddPoint(0, -2);
    nbi.AddCoordinates(top, CEString("(0,0)"), added);
    CEString const coordinates = nbi.AddCoordinates(bob, CEString("(0,-2)"), added);
    engine.ResolveConstraints(false);
    ASSERT_FALSE(
        nbi.AddSDA(top, bob, CEString("4"), CEString("1"), CEString(), CEString(), CEString(), CEString()).empty());
    ASSERT_FALSE(nbi.AddMass(bob, CEString("1")).empty());
    Names names{nbi.AddFreeConstraint(coordinates)};
    std::vector<double> positions, velocities;
    nbi.FreeConstraintStartValues(names, positions, velocities);
    ASSERT_EQ(positions.size(), 2u);
    MechanicsIntegrator integrator(nbi, names, positions, velocities);
    EXPECT_EQ(integrator.Dimension(), 2);
    double const rest = -(1 + kGravity / 4);
    std::vector<double> track{positions[1]};
    std::vector<double> crossings;
    while (crossings.size() < 2 && track.size() < 1000) {
        integrator.advance(h);
        track.push_back(integrator.Positions()[1]);
        crossings = Crossings(track, rest, h);
    }
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_NEAR(2 * (crossings[1] - crossings[0]) / (2 * std::acos(-1.0) * std::sqrt(1.0 / 4)), 1.0, 1e-4);
    EXPECT_NEAR(integrator.Positions()[0], 0.0, 1e-9);
}

// The rod's reaction, the bob's velocity and the force the pivot exerts on the
// rod at seeded random states, against the closed forms of the pendulum.
TEST(Simulation, PendulumReactionsAndVelocities) {
    Pendulum p(0.7);
    MechanicsEngine& m = p.mechanics();
    auto* free = static_cast<FreeConstraint*>(p.engine.LookupObject(p.free).get());
    SCGObject const distance = p.engine.LookupObject(p.distance);
    SCGObject const pivot = p.engine.LookupObject(p.pivot);
    auto* edge = MechanicsEngine::AsQuantitativeSymEdge(distance.get());
    ASSERT_NE(edge, nullptr);
    std::mt19937 random(96);
    std::uniform_real_distribution<double> angle(-3, 3), rate(-2, 2);
    for (int state = 0; state < 20; ++state) {
        double const phi = p.equilibrium + angle(random), w = rate(random);
        std::vector<double> at{phi};
        p.nbi.SetFreeConstraintUnderlyingValues(Names{p.free}, at);
        p.nbi.NumericalResolveConstraints();
        free->overrideFlag = true;
        free->underlyingValue = SCReal(SCPrimitiveReal(phi), SCPrimitiveReal(w), SCPrimitiveReal(0.0));
        m.OnChangedNumeric();
        m.NumericComputeFreeAccelerations();
        CEString const before = edge->SymbolicQuantity().AsString(15);
        double const before_value = edge->SymbolicQuantity().RealValue().AsDouble();
        bool found = false;
        double const reaction = m.NumericReactionForce(distance, found).AsDouble();
        EXPECT_TRUE(found);
        double const bob = phi - p.equilibrium - std::acos(0.0);
        EXPECT_NEAR(reaction, w * w - kGravity * std::sin(bob), 1e-8) << state;
        s_vector v(SCReal(0), SCReal(0)), a(SCReal(0), SCReal(0));
        m.NumericMeasureCoordinatesVelocityAcceleration(p.engine.LookupObject(p.bob), v, a);
        EXPECT_NEAR(v.x.AsDouble(), -w * std::sin(bob), 1e-8) << state;
        EXPECT_NEAR(v.y.AsDouble(), w * std::cos(bob), 1e-8) << state;
        s_vector const pin = m.NumericForceOnPin(pivot, p.engine.LookupObject(p.rod), found);
        EXPECT_TRUE(found);
        EXPECT_NEAR(pin.x.AsDouble(), -reaction * std::cos(bob), 1e-8) << state;
        EXPECT_NEAR(pin.y.AsDouble(), -reaction * std::sin(bob), 1e-8) << state;
        // Every probed value is put back as it was.
        EXPECT_EQ(edge->SymbolicQuantity().AsString(15), before);
        EXPECT_EQ(edge->SymbolicQuantity().RealValue().AsDouble(), before_value);
        // The derivative the integrator reads is the pendulum's own equation.
        std::vector<SCReal> states{SCReal(SCPrimitiveReal(phi), SCPrimitiveReal(w), SCPrimitiveReal(0.0))};
        std::vector<SCReal> accelerations{SCReal(0)};
        p.nbi.FreeConstraintAccelerationsReal(Names{p.free}, states, accelerations);
        EXPECT_NEAR(accelerations[0].AsDouble(), -kGravity * std::cos(bob), 1e-8) << state;
    }
    free->overrideFlag = false;
    m.OnChangedNumeric();

    // The exact reaction is taken in the symbolic figure, as built, with the
    // velocity variables at their values (0 here).
    bool found = false;
    SymScalar exact = m.ReactionForce(distance, found);
    EXPECT_TRUE(found);
    exact.RefreshRealValue();
    EXPECT_NEAR(exact.RealValue().AsDouble(), kGravity * std::cos(0.7), 1e-9);
    EXPECT_EQ(edge->SymbolicQuantity().RealValue().AsDouble(), 1.0);
    // The exact force on the pivot is summed under one set of variable names,
    // and the symbolic model's clear lock is down again afterwards.
    SymVector const on_pin = m.ForceOnPin(pivot, p.engine.LookupObject(p.rod), found);
    EXPECT_TRUE(found);
    EXPECT_EQ(p.engine.SymbolicModel().HoldCount(), 0);
    SymScalar px = on_pin.x(), py = on_pin.y();
    px.RefreshRealValue();
    py.RefreshRealValue();
    // At rest as built: the rod's pull g cos(0.7) along the rod, towards the bob.
    EXPECT_NEAR(px.RealValue().AsDouble(), -kGravity * std::cos(0.7) * std::sin(0.7), 1e-9);
    EXPECT_NEAR(py.RealValue().AsDouble(), kGravity * std::cos(0.7) * std::cos(0.7), 1e-9);

    // A freed quantity exerts nothing; a pin that is not a point finds nothing.
    SCGObject const direction = p.engine.LookupObject(p.direction);
    EXPECT_EQ(m.NumericReactionForce(direction, found).AsDouble(), 0.0);
    EXPECT_TRUE(found);
    EXPECT_TRUE(m.ReactionForce(direction, found).IsZero());
    EXPECT_TRUE(found);
    s_vector const none = m.NumericForceOnPin(p.engine.LookupObject(p.rod), pivot, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(none.x.AsDouble(), 0.0);
    EXPECT_EQ(none.y.AsDouble(), 0.0);
    // A point is no constraint.
    EXPECT_EQ(m.NumericReactionForce(pivot, found).AsDouble(), 0.0);
    EXPECT_FALSE(found);
}

namespace {

SymScalar Leaf(CEString const& name) { return SymScalar(new RVVariable(SCName(name), SCReal(0))); }
bool IsError(SymScalar const& s) { return s.GetRValue() && s.GetRValue()->type() == rv_error; }
double Value(SymScalar s) {
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

} // namespace

// The mechanical functions of expressions: kinds they accept, error values,
// and the engine's answers for the pendulum at rest at its start.
TEST(Simulation, EvaluatorMechanicalFunctions) {
    {
        // No mechanics engine attached: the error values.
        GeometryEngine engine;
        auto& e = *static_cast<GeometryEngineEvaluator*>(GeometryEvaluator::m_evaluator);
        SymScalar zero(0);
        SCGObject p = engine.AddPoint(zero, zero, false);
        engine.SetName(p, SCName(CEString("P")));
        SymVector const v = e.Velocity(Leaf(CEString("P")));
        EXPECT_TRUE(IsError(v.x()) && IsError(v.y()));
        EXPECT_EQ(e.VelocityReal(Leaf(CEString("P"))).x.AsDouble(), 0.0);
        EXPECT_EQ(e.ForceOnPinReal(Leaf(CEString("P")), Leaf(CEString("P"))).y.AsDouble(), 0.0);
        EXPECT_TRUE(IsError(e.ReactionForce(Leaf(CEString("P")))));
    }
    Pendulum p(0.7);
    bool added = false;
    CEString const line = p.nbi.AddLine(0, 1, 2);
    CEString const q = p.nbi.AddPoint(5, 5);
    CEString const vector = p.nbi.AddVector(p.pivot, q);
    CEString const incidence = p.nbi.AddIncidence(q, line, added);
    p.engine.ResolveConstraints(false);
    auto& e = *static_cast<GeometryEngineEvaluator*>(GeometryEvaluator::m_evaluator);
    double const weight = kGravity * std::cos(0.7);

    // Wrong kinds and unknown names: error nodes symbolically, zeros numerically.
    for (CEString const& bad : {line, CEString("nowhere")}) {
        s_vector const v = e.VelocityReal(Leaf(bad));
        EXPECT_EQ(v.x.AsDouble(), 0.0);
        EXPECT_EQ(v.y.AsDouble(), 0.0);
        SymVector const s = e.Velocity(Leaf(bad));
        EXPECT_TRUE(IsError(s.x()) && IsError(s.y()));
    }
    EXPECT_TRUE(IsError(e.AngularVelocity(Leaf(vector))));
    EXPECT_EQ(e.AngularVelocityReal(Leaf(vector)).AsDouble(), 0.0);
    EXPECT_TRUE(IsError(e.ReactionForce(Leaf(incidence))));
    EXPECT_EQ(e.ReactionForceReal(Leaf(incidence)).AsDouble(), 0.0);
    SymVector const pinned = e.ForceOnPin(Leaf(p.rod), Leaf(p.rod));
    EXPECT_TRUE(IsError(pinned.x()) && IsError(pinned.y()));
    EXPECT_EQ(e.ResultantAccelerationReal(Leaf(p.distance)).AsDouble(), 0.0);
    EXPECT_TRUE(IsError(e.ResultantAcceleration(Leaf(p.bob))));
    SymScalar const equations = e.DifferentialEquations();
    EXPECT_TRUE(equations.IsZero());

    // The engine's answers at rest.
    EXPECT_NEAR(e.ReactionForceReal(Leaf(p.distance)).AsDouble(), weight, 1e-8);
    EXPECT_NEAR(Value(e.ReactionForce(Leaf(p.distance))), weight, 1e-9);
    s_vector const pin = e.ForceOnPinReal(Leaf(p.pivot), Leaf(p.rod));
    EXPECT_NEAR(std::hypot(pin.x.AsDouble(), pin.y.AsDouble()), weight, 1e-8);
    EXPECT_NEAR(e.ResultantAccelerationReal(Leaf(p.free)).AsDouble(), -kGravity * std::sin(0.7), 1e-8);
    EXPECT_NEAR(Value(e.ResultantAcceleration(Leaf(p.free))), -kGravity * std::sin(0.7), 1e-9);
    SymVector const velocity = e.Velocity(Leaf(p.bob));
    EXPECT_NEAR(Value(velocity.x()), 0.0, 1e-12);
    EXPECT_NEAR(Value(velocity.y()), 0.0, 1e-12);
    s_vector const a = e.AccelerationReal(Leaf(p.bob));
    // At rest the bob accelerates along the tangent only: g sin(0.7) in size.
    EXPECT_NEAR(std::hypot(a.x.AsDouble(), a.y.AsDouble()), kGravity * std::sin(0.7), 1e-8);
    EXPECT_NEAR(e.AngularVelocityReal(Leaf(p.rod)).AsDouble(), 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(e.AngularAccelerationReal(Leaf(p.rod)).AsDouble()), kGravity * std::sin(0.7), 1e-8);
    EXPECT_FALSE(IsError(e.AngularVelocity(Leaf(p.rod))));
}

// A bob on a fixed line, held at a fixed distance from a fixed point: freeing
// its distance to the line moves it along the line's normal only to first
// order, so the line carries the normal part of the weight, -m g cos(alpha)
// (positive away from the side the normal points to). The table puts the line
// through the holding point or off it, as the x axis, and with the holding
// distance freed as a coordinate of the motion.
TEST(Simulation, PointOnALineReacts) {
    struct Case {
        double alpha, mass;
        bool axis, freed;
    } const cases[] = {{0.4, 1, false, false}, {0.4, 2, false, true}, {-1.1, 0.5, false, false}, {0, 3, true, false}};
    for (Case const& c : cases) {
        GeometryEngine engine;
        GeometryEngineNameBasedInterface nbi{&engine};
        bool added = false;
        // The holding point lies on the line, or 2 above the x axis.
        double const hold_y = c.axis ? 2.0 : 0.0;
        CEString const hold = nbi.AddPoint(0, hold_y);
        nbi.AddCoordinates(hold, CEString(c.axis ? "(0,2)" : "(0,0)"), added);
        CEString line;
        if (c.axis) {
            line = nbi.AddAxis(0);
        } else {
            line = nbi.AddLine(-std::sin(c.alpha), std::cos(c.alpha), 0);
            nbi.AddIncidence(hold, line, added);
            nbi.AddDirection(line, Number(c.alpha), added);
        }
        CEString const bob = nbi.AddPoint(std::cos(c.alpha), std::sin(c.alpha));
        CEString const on = nbi.AddIncidence(bob, line, added);
        CEString const rod = nbi.AddDistance(hold, bob, CEString(c.axis ? "sqrt(5)" : "1"), added);
        engine.ResolveConstraints(false);
        ASSERT_FALSE(nbi.AddMass(bob, Number(c.mass)).empty());
        if (c.freed) {
            ASSERT_FALSE(nbi.AddFreeConstraint(rod).empty());
        }
        engine.ResolveConstraints(false);
        MechanicsEngine& m = *nbi.GetMechanicsEngine();
        SCGObject const incidence = engine.LookupObject(on);
        ASSERT_TRUE(incidence);
        double const want = -c.mass * kGravity * std::cos(c.alpha);
        s_point const before = engine.LookupObject(bob)->as_point();
        bool found = false;
        EXPECT_NEAR(m.NumericReactionForce(incidence, found).AsDouble(), want, 1e-6) << c.alpha;
        EXPECT_TRUE(found);
        found = false;
        SymScalar exact = m.ReactionForce(incidence, found);
        EXPECT_TRUE(found);
        exact.RefreshRealValue();
        EXPECT_NEAR(exact.RealValue().AsDouble(), want, 1e-9) << c.alpha;
        // The incidence is back in the graph and the bob where it was.
        EXPECT_EQ(engine.LookupObject(on).get(), incidence.get());
        s_point const after = engine.LookupObject(bob)->as_point();
        EXPECT_EQ(after.x.AsDouble(), before.x.AsDouble());
        EXPECT_EQ(after.y.AsDouble(), before.y.AsDouble());
    }
}
// A free coordinate written back is where the next full solve puts the figure,
// also for the first solve after the mechanical objects came (which loads the
// variable engine's values anew).
TEST(Simulation, WrittenBackValuesSurviveTheFirstFullSolve) {
    Pendulum p(0.7);
    SCGObject const direction = p.engine.LookupObject(p.direction);
    auto* edge = MechanicsEngine::AsQuantitativeSymEdge(direction.get());
    ASSERT_NE(edge, nullptr);
    for (double theta : {0.3, -0.4, 1.2}) {
        std::vector<double> at{p.equilibrium + theta};
        p.nbi.SetFreeConstraintUnderlyingValues(Names{p.free}, at);
        p.engine.ResolveConstraints(false);
        EXPECT_EQ(edge->SymbolicQuantity().RealValue().AsDouble(), at[0]) << theta;
        s_point const b = p.engine.LookupObject(p.bob)->as_point();
        EXPECT_NEAR(b.x.AsDouble(), std::sin(theta), 1e-9) << theta;
        EXPECT_NEAR(b.y.AsDouble(), -std::cos(theta), 1e-9) << theta;
    }
}

// The time stepping of the integrator (its Runge-Kutta with the step record
// carried from interval to interval, at the intervals of 0.01 the tests use) on
// the pendulum's own equation, over many periods: GSL's rk8pd tracks the angle,
// the interpolated crossings give the period, and the energy drifts slowly and
// no faster than linearly. The engine's accelerations equal this equation at
// random states (PendulumReactionsAndVelocities).
TEST(Simulation, TimeSteppingOverManyPeriods) {
    double const h = 0.01, theta0 = 1.0;
    double const period = 4 * std::sqrt(1 / kGravity) * std::comp_ellint_1(std::sin(theta0 / 2));
    RungeKutta solver;
    RungeKutta::StepInfo info;
    RungeKutta::Derivative f = [](double, std::vector<double> const& y, std::vector<double>& dy) {
        dy[0] = y[1];
        dy[1] = -kGravity * std::sin(y[0]);
    };
    std::vector<double> y{theta0, 0.0};
    auto energy = [](std::vector<double> const& s) { return 0.5 * s[1] * s[1] - kGravity * std::cos(s[0]); };
    double const e0 = energy(y);
    std::vector<double> track{theta0};
    double drift10 = 0, drift100 = 0;
    int const steps10 = int(std::ceil(10 * period / h)), steps100 = int(std::ceil(100 * period / h));
    for (int i = 1; i <= steps100; ++i) {
        std::vector<double> const next = solver.solve(2, f, y, h, info);
        y.assign(next.begin(), next.begin() + 2);
        double const drift = std::fabs(energy(y) / e0 - 1);
        if (i <= steps10) {
            track.push_back(y[0]);
            drift10 = std::max(drift10, drift);
        }
        drift100 = std::max(drift100, drift);
    }
    EXPECT_NEAR(info.time, steps100 * h, 1e-9);
    std::vector<double> const crossings = Crossings(track, 0.0, h);
    ASSERT_EQ(crossings.size(), 20u);
    EXPECT_NEAR(PeriodFromCrossings(crossings) / period, 1.0, 1e-4);
    RecordProperty("energy_drift_10_periods", toUTF8(Number(drift10)));
    RecordProperty("energy_drift_100_periods", toUTF8(Number(drift100)));
    EXPECT_LT(drift100, 1e-3);
    EXPECT_GT(drift10, 0.0);
    EXPECT_LE(drift100, 12 * drift10) << drift10 << " " << drift100;
#ifdef LUMBRA_HAVE_GSL
    EXPECT_LT(WorstAgainstRk8pd(track, 0.0, theta0, h), 1e-5);
#endif
}

// The complete elliptic integral the period tests take from the standard
// library, against mpmath's at 30 digits.
TEST(Simulation, EllipticIntegralAgreesWithMpmath) {
    constexpr char const* kPython = "/usr/bin/python3";
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    std::ostringstream rows;
    rows.precision(17);
    for (double theta0 : {0.1, 0.5, 1.0, 2.0, 3.0}) {
        double const k = std::sin(theta0 / 2);
        rows << k << ' ' << std::comp_ellint_1(k) << '\n';
    }
    // mpmath's ellipk takes the parameter m = k^2.
    ProcessResult r = RunProcess(kPython,
                                 {"-c",
                                  "import sys\n"
                                  "try:\n import mpmath\n"
                                  "except ImportError:\n print('no-mpmath'); sys.exit(0)\n"
                                  "mpmath.mp.dps = 30\n"
                                  "worst = 0\n"
                                  "for line in sys.stdin:\n"
                                  " k, ours = (mpmath.mpf(x) for x in line.split())\n"
                                  " worst = max(worst, abs(ours / mpmath.ellipk(k * k) - 1))\n"
                                  "print('ok' if worst < 1e-14 else 'worst %s' % worst)\n"},
                                 rows.str(), false, 60);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    if (r.out == "no-mpmath\n") GTEST_SKIP() << "mpmath is not installed";
    EXPECT_EQ(r.out, "ok\n");
}
// The pendulum's differential equations written as Python by the "python"
// notation: python3 runs the whole text, then its ODE procedure at the
// initial state, and the velocity's derivative equals our numeric
// acceleration there. Several start angles go to one python3 process.
TEST(Simulation, DifferentialEquationsRunAsPython) {
    constexpr char const* kPython = "/usr/bin/python3";
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    std::ostringstream cases;
    cases.precision(17);
    for (double theta0 : {0.1, 0.7, 2.0}) {
        Pendulum p(theta0);
        SymScalar const equations = p.mechanics().GetDifferentialEquations();
        // X' = VX and VX' = a, then X(0) and VX(0).
        ASSERT_EQ(equations->Length(), 4);
        CEString text;
        ASSERT_TRUE(GeometryEngineNameBasedInterface::ReturnAs(SymExpression(equations), text, CEString("python"), 0,
                                                               MathDisplayStyle()));
        std::string const python = toUTF8(text);
        ASSERT_NE(python.find("def ODEFunction"), std::string::npos) << python;
        std::vector<double> positions, velocities;
        p.nbi.FreeConstraintStartValues(Names{p.free}, positions, velocities);
        ASSERT_EQ(positions.size(), 1u);
        double const ours = p.nbi.FreeConstraintAccelerationReal(p.free).AsDouble();
        EXPECT_NEAR(ours, -kGravity * std::sin(theta0), 1e-8);
        cases << "#CASE " << positions[0] << ' ' << velocities[0] << ' ' << ours << '\n' << python << '\n';
    }
    ProcessResult r = RunProcess(kPython,
                                 {"-c",
                                  "import math, sys\n"
                                  "failures = 0\n"
                                  "for block in sys.stdin.read().split('#CASE ')[1:]:\n"
                                  " head, code = block.split('\\n', 1)\n"
                                  " x, v, ours = (float(s) for s in head.split())\n"
                                  " env = {'math': math}\n"
                                  " exec(compile(code, 'equations', 'exec'), env)\n"
                                  " y = [0.0, 0.0]\n"
                                  " env['ODEFunction'](0.0, [x, v], y)\n"
                                  " if abs(y[0] - v) > 1e-12 or abs(y[1] - ours) > 1e-9:\n"
                                  "  failures += 1; print(head, y)\n"
                                  "print('failures', failures)\n"},
                                 cases.str(), false, 60);
    ASSERT_EQ(r.exitStatus, 0) << r.err << cases.str().substr(0, 3000);
    EXPECT_EQ(r.out, "failures 0\n") << cases.str().substr(0, 3000);
}

// With a unit second derivative of the pendulum's angle, the forces do the
// work of the weight plus that of the bob's inertia, -m L^2 per unit angle.
TEST(Simulation, NumericWorkWithAUnitAcceleration) {
    double const length = 2, mass = 3;
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    bool added = false;
    CEString const pivot = nbi.AddPoint(0, 0);
    CEString const bob = nbi.AddPoint(length * std::sin(0.7), -length * std::cos(0.7));
    nbi.AddCoordinates(pivot, CEString("(0,0)"), added);
    nbi.AddDistance(pivot, bob, Number(length), added);
    CEString const rod = nbi.AddSegment(pivot, bob);
    CEString const direction = nbi.AddDirection(rod, CEString("theta"), added);
    ASSERT_TRUE(added);
    engine.ResolveConstraints(false);
    ASSERT_FALSE(nbi.AddMass(bob, Number(mass)).empty());
    engine.ResolveConstraints(false);
    MechanicsEngine& m = *nbi.GetMechanicsEngine();
    auto* edge = MechanicsEngine::AsQuantitativeSymEdge(engine.LookupObject(direction).get());
    ASSERT_NE(edge, nullptr);
    SymScalar theta = edge->SymbolicQuantity();
    ASSERT_EQ(theta.GetRValue()->type(), rv_variable);
    double const before = theta.RealValue().AsDouble();
    double const weight = m.NumericReactionForce(theta).AsDouble();
    double const work = m.NumericWorkFromUnitParameterAcceleration(theta, theta).AsDouble();
    EXPECT_NEAR(work - weight, -mass * length * length, 1e-8);
    // The weight's part is the torque of m g about the pivot.
    s_point const b = engine.LookupObject(bob)->as_point();
    EXPECT_NEAR(std::fabs(weight), mass * kGravity * std::fabs(b.x.AsDouble()), 1e-8);
    EXPECT_EQ(edge->SymbolicQuantity().RealValue().AsDouble(), before);
}
