// A simulation through the construction model: the free constraints that a
// "simulate" line lists, and the frames that advance the integrator.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/coregeom.h"
#include "mechanics/MechanicsIntegrator.h"
#include "model/CFConstructionMechanical.h"
#include "model/CFModel.h"

namespace {

CEString S(const wchar_t* text) { return CEString(text); }

// The pendulum of the examples: pivot O, bob B of mass 1 on a rod of length 1
// released 0.7 rad from the vertical; its direction "theta" runs from B to O.
void AddPendulum(CFModel& model) {
    model.AddPointWithCoordinates(S(L"O"), 0, 0);
    model.UpdateNewConstructions(1, S(L"point O"), S(L""));
    model.AddPointWithCoordinates(S(L"B"), std::sin(0.7), -std::cos(0.7));
    model.UpdateNewConstructions(2, S(L"point B"), S(L""));
    model.AddCoordinatesConstraint(S(L"O"), S(L"0"), S(L"0"), S(L""));
    model.UpdateNewConstructions(3, S(L"coordinates"), S(L""));
    model.AddDistanceConstraint(S(L"O"), S(L"B"), S(L"1"), S(L"rod"));
    model.UpdateNewConstructions(4, S(L"distance"), S(L"rod"));
    model.AddSegment(S(L"O"), S(L"B"));
    model.UpdateNewConstructions(5, S(L"segment"), S(L""));
    model.AddDirectionConstraint(S(L"BO"), S(L"2.27079632679490"), S(L"theta"));
    model.UpdateNewConstructions(6, S(L"direction"), S(L"theta"));
    model.AddConstruction(new CFConstructMass(S(L"mass_B"), S(L"B"), S(L"1")));
    model.UpdateNewConstructions(7, S(L"mass"), S(L""));
}

} // namespace

TEST(CFModelSimulation, SecondSimulateListsNothingAndFramesAdvance) {
    // The values parse through the interface's parser, as in a run.
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi(&engine);
    CFModel model(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180);
    model.SetNameBasedInterface(&nbi);
    AddPendulum(model);
    // In a vertical plane, so that gravity moves the bob.
    model.AddSimulation({S(L"theta")}, S(L"1.0"), S(L"2"), 2, S(L"0"), true);
    model.UpdateNewConstructions(8, S(L"simulate"), S(L""));
    // The second line is refused; none of its names may reach the list (its values win).
    model.AddSimulation({S(L"rod"), S(L"theta")}, S(L"1.0"), S(L"2"), 2, S(L"0"), true);
    EXPECT_TRUE(model.HasCurrentErrors());
    model.UpdateNewConstructions(9, S(L"simulate"), S(L""));
    ASSERT_EQ(model.m_animation.freeConstraints.size(), 1u);
    EXPECT_EQ(model.m_animation.freeConstraints[0], S(L"free_constraint_theta"));

    model.CreateNameBasedModel(nbi);
    model.PrepareForOutput(nbi);
    nbi.NumericalResolveConstraints();
    model.SimulationFrame(nbi, 0);
    MechanicsIntegrator* integrator = model.Integrator();
    ASSERT_NE(integrator, nullptr);
    ASSERT_EQ(integrator->Dimension(), 1);
    double const start = integrator->Positions()[0];
    EXPECT_NEAR(start, 2.27079632679490, 1e-9);
    // Each frame advances a frame's share of the simulated time (0.1 s here, in
    // adapted sub-steps); the energy holds and the figure follows.
    int const frames = 12;
    for (int i = 1; i <= frames; ++i) model.SimulationFrame(nbi, i);
    double const step = (model.m_animation.end - model.m_animation.start) / model.m_animation.frameCount;
    EXPECT_NEAR(integrator->Steps().time, frames * step, 1e-12);
    nbi.NumericalResolveConstraints();
    double const theta = integrator->Positions()[0] - (start - 0.7);
    double const w = integrator->Velocities()[0];
    EXPECT_LT(theta, 0.7);
    EXPECT_NEAR(0.5 * w * w - 9.80665 * std::cos(theta), -9.80665 * std::cos(0.7), 1e-4);
    s_point const bob = engine.LookupObject(S(L"B"))->as_point();
    EXPECT_NEAR(bob.x.AsDouble(), std::sin(theta), 1e-8);
    EXPECT_NEAR(bob.y.AsDouble(), -std::cos(theta), 1e-8);
}
