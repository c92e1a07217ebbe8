#pragma once

// Advances the free coordinates of a mechanical figure in time through the
// name-based interface: positions and velocities live here, the figure holds
// the positions written back after each step.

#include <vector>

#include "base/CEString.h"
#include "numeric/RungeKutta.h"

class GeometryEngineNameBasedInterface;

class MechanicsIntegrator {
public:
    explicit MechanicsIntegrator(GeometryEngineNameBasedInterface& nbi);
    MechanicsIntegrator(GeometryEngineNameBasedInterface& nbi, std::vector<CEString>& names,
                        std::vector<double>& positions, std::vector<double>& velocities);

    // Keeps the elapsed time and the adapted sub-step count.
    void SetConstraintsAndValues(std::vector<CEString>& names, std::vector<double>& positions,
                                 std::vector<double>& velocities);
    // Coordinates of the names: 2 per vector free constraint, 1 per scalar
    // one, 0 for a name that is no free constraint.
    int Dimension();
    // One step of length h. No step is taken when the lists do not hold one
    // entry per coordinate; a step that ends in a non-finite state is not
    // applied, so the figure keeps its last state.
    void advance(double h);
    // The derivative handed to the solver is advance's own function object.
    void computeDerivatives(double, std::vector<double> const&, std::vector<double>&) {}

    std::vector<double> const& Positions() const { return positions; }
    std::vector<double> const& Velocities() const { return velocities; }
    RungeKutta::StepInfo const& Steps() const { return stepInfo; }
    // Whether the last advance found a non-finite state and kept the old one.
    bool Stopped() const { return stopped; }

private:
    RungeKutta solver;
    RungeKutta::StepInfo stepInfo;
    GeometryEngineNameBasedInterface& nbi;
    std::vector<CEString> names;
    std::vector<double> positions;
    std::vector<double> velocities;
    bool stopped = false;
    // Whether motors drive quantities of the figure: the derivative then depends on the time.
    bool motors = false;
    // The figure's stiffest rate, which divides each interval into pieces.
    double stiffestRate = 0.0;
    void StartMotors();
};
