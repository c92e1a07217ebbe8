#include "mechanics/MechanicsIntegrator.h"

#include <cmath>

#include "algebra/SCPrimitiveReal.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "mechanics/MechanicsEngine.h"
#include "numeric/LayoutWork.h"

// Without motors the accelerations depend on the positions and velocities only; a motor moves
// its quantity with the time, which the accelerations of the free coordinates then see. The
// motors are placed at the start of the run here.
MechanicsIntegrator::MechanicsIntegrator(GeometryEngineNameBasedInterface& nbi) : nbi(nbi) { StartMotors(); }

MechanicsIntegrator::MechanicsIntegrator(GeometryEngineNameBasedInterface& nbi, std::vector<CEString>& names,
                                         std::vector<double>& positions, std::vector<double>& velocities)
    : nbi(nbi), names(names), positions(positions), velocities(velocities) {
    StartMotors();
}

void MechanicsIntegrator::StartMotors() {
    motors = nbi.DriveMotorsAt(0.0) > 0;
    solver.setAutonomous(!motors);
    MechanicsEngine* mechanics = nbi.GetMechanicsEngine();
    stiffestRate = mechanics ? mechanics->StiffestRate() : 0.0;
}

void MechanicsIntegrator::SetConstraintsAndValues(std::vector<CEString>& new_names, std::vector<double>& new_positions,
                                                  std::vector<double>& new_velocities) {
    if (&new_names != &names) names = new_names;
    if (&new_positions != &positions) positions = new_positions;
    if (&new_velocities != &velocities) velocities = new_velocities;
}

int MechanicsIntegrator::Dimension() { return nbi.FreeCoordinateCount(names); }

void MechanicsIntegrator::advance(double h) {
    std::size_t const n = static_cast<std::size_t>(Dimension());
    if (positions.size() != n || velocities.size() != n) return;
    std::vector<double> y(2 * n);
    for (std::size_t c = 0; c < n; ++c) {
        y[2 * c] = positions[c];
        y[2 * c + 1] = velocities[c];
    }
    std::vector<SCReal> states(n, SCReal(0));
    std::vector<SCReal> accelerations(n, SCReal(0));
    RungeKutta::Derivative f = [&](double t, std::vector<double> const& state, std::vector<double>& dy) {
        // Each derivative solves the figure once per free coordinate.
        CountLayoutWork(kLayoutStepsPerRebuiltElement * (n + 1));
        for (std::size_t c = 0; c < n; ++c) {
            states[c] = SCReal(SCPrimitiveReal(state[2 * c]), SCPrimitiveReal(state[2 * c + 1]), SCPrimitiveReal(0.0));
            accelerations[c] = SCReal(0);
        }
        if (motors) nbi.DriveMotorsAt(t);
        nbi.FreeConstraintAccelerationsReal(names, states, accelerations);
        for (std::size_t c = 0; c < n; ++c) {
            dy[2 * c] = state[2 * c + 1];
            dy[2 * c + 1] = accelerations[c].IsFinite() ? accelerations[c].AsDouble() : std::nan("");
        }
    };
    // The adaptive step alone: the derivative at the end state, which a whole solve would add,
    // is the first one the next interval computes, and each costs several solves of the figure.
    // A stiff spring is followed in equal pieces of the interval, each a small part of its period,
    // which the adaptive sub-steps alone would not keep to at a small amplitude.
    std::vector<double> result = y;
    if (std::isfinite(h)) {
        int const pieces = MechanicsEngine::StiffPieces(stiffestRate, h);
        double const piece = h / pieces;
        for (int k = 0; k < pieces; ++k) {
            if (n > 0) result = solver.rungeKuttaAdaptiveStep(static_cast<int>(2 * n), f, result, piece, stepInfo);
            stepInfo.time += piece;
        }
    }
    // The driven quantities stand where the time has brought them, whatever the free ones do.
    if (motors) nbi.DriveMotorsAt(stepInfo.time);
    stopped = false;
    if (result.size() < 2 * n) return;
    for (std::size_t i = 0; i < 2 * n; ++i) {
        if (!std::isfinite(result[i])) {
            stopped = true;
            return;
        }
    }
    for (std::size_t c = 0; c < n; ++c) {
        positions[c] = result[2 * c];
        velocities[c] = result[2 * c + 1];
    }
    nbi.SetFreeConstraintUnderlyingValues(names, positions);
}
