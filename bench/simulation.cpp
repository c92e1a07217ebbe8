// Simulation frames per second for a pendulum and a four-bar linkage (one
// integrator step of 0.01 s and a numeric resolve per frame); the energy drift
// of the pendulum over 10 and 100 periods; and the derivative evaluations per
// period of our Runge-Kutta beside GSL's rkf45 at equal accuracy on the
// pendulum's closed-form equation; and a whole program whose simulation is stuck
// (its accelerations are not numbers), drawn with every frame of its animated svg.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "frontend/ConsoleQZ.h"
#include "geometry/coregeom.h"
#include "mechanics/MechanicsIntegrator.h"
#include "numeric/RungeKutta.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>
#endif

namespace {

constexpr double kGravity = 9.80665;
constexpr double kStep = 0.01;

CEString Number(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", x);
    return CEString(text);
}

// Points and their constraints through the interface; the crank's (or rod's)
// direction is the one free coordinate, every moving point carries mass 1.
struct Mechanism {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    std::vector<CEString> names;
    std::vector<double> positions, velocities;

    CEString Fixed(double x, double y) {
        bool added = false;
        CEString const p = nbi.AddPoint(x, y);
        nbi.AddCoordinates(p, CEString("(") + Number(x) + CEString(",") + Number(y) + CEString(")"), added);
        return p;
    }
    void Link(CEString const& a, CEString const& b, double length) {
        bool added = false;
        nbi.AddDistance(a, b, Number(length), added);
        nbi.AddSegment(a, b);
    }
    void Free(CEString const& a, CEString const& b) {
        bool added = false;
        CEString const rod = nbi.AddSegment(a, b);
        s_vector const d = engine.LookupObject(rod)->as_vector();
        CEString const direction = nbi.AddDirection(rod, Number(std::atan2(d.y.AsDouble(), d.x.AsDouble())), added);
        engine.ResolveConstraints(false);
        names.push_back(nbi.AddFreeConstraint(direction));
    }
    void Start() { nbi.FreeConstraintStartValues(names, positions, velocities); }
};

void Pendulum(Mechanism& m, double theta0) {
    CEString const pivot = m.Fixed(0, 0);
    CEString const bob = m.nbi.AddPoint(std::sin(theta0), -std::cos(theta0));
    m.Link(pivot, bob, 1);
    m.Free(pivot, bob);
    m.nbi.AddMass(bob, CEString("1"));
    m.Start();
}

// Ground A-D of length 3, crank AB 1, coupler BC 3, rocker CD 2.5.
void FourBar(Mechanism& m) {
    double const q = 1.2, bx = std::cos(q), by = std::sin(q);
    double const dx = 3 - bx, dy = -by, d = std::hypot(dx, dy);
    double const a = (9 - 6.25 + d * d) / (2 * d), h = std::sqrt(9 - a * a);
    double const cx = bx + a * dx / d - h * dy / d, cy = by + a * dy / d + h * dx / d;
    CEString const A = m.Fixed(0, 0);
    CEString const D = m.Fixed(3, 0);
    CEString const B = m.nbi.AddPoint(bx, by);
    CEString const C = m.nbi.AddPoint(cx, cy);
    m.Link(A, B, 1);
    m.Link(B, C, 3);
    m.Link(C, D, 2.5);
    m.Free(A, B);
    m.nbi.AddMass(B, CEString("1"));
    m.nbi.AddMass(C, CEString("1"));
    m.Start();
}

void Frames(benchmark::State& state, void (*build)(Mechanism&)) {
    Mechanism m;
    build(m);
    MechanicsIntegrator integrator(m.nbi, m.names, m.positions, m.velocities);
    for (auto _ : state) {
        integrator.advance(kStep);
        m.nbi.NumericalResolveConstraints();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["substeps"] = integrator.Steps().steps;
}

void BM_PendulumFrames(benchmark::State& state) {
    Frames(state, [](Mechanism& m) { Pendulum(m, 1.0); });
}
BENCHMARK(BM_PendulumFrames)->Unit(benchmark::kMillisecond);

void BM_FourBarFrames(benchmark::State& state) { Frames(state, FourBar); }
BENCHMARK(BM_FourBarFrames)->Unit(benchmark::kMillisecond);

double Period(double theta0) { return 4 * std::sqrt(1 / kGravity) * std::comp_ellint_1(std::sin(theta0 / 2)); }

// Energy per unit mass relative to its start after 10 and 100 periods.
void BM_PendulumEnergyDrift(benchmark::State& state) {
    double const theta0 = 1.0;
    for (auto _ : state) {
        Mechanism m;
        Pendulum(m, theta0);
        double const equilibrium = m.positions[0] - theta0;
        MechanicsIntegrator integrator(m.nbi, m.names, m.positions, m.velocities);
        auto energy = [&] {
            double const w = integrator.Velocities()[0];
            return 0.5 * w * w - kGravity * std::cos(integrator.Positions()[0] - equilibrium);
        };
        double const e0 = energy();
        int const per_period = int(std::lround(Period(theta0) / kStep));
        for (int i = 0; i < 10 * per_period; ++i) integrator.advance(kStep);
        state.counters["drift10"] = std::fabs(energy() - e0) / std::fabs(e0);
        for (int i = 10 * per_period; i < 100 * per_period; ++i) integrator.advance(kStep);
        state.counters["drift100"] = std::fabs(energy() - e0) / std::fabs(e0);
    }
}
BENCHMARK(BM_PendulumEnergyDrift)->Iterations(1)->Unit(benchmark::kSecond);

// A crank angle whose free acceleration is not a number: the run draws 50 frames, and each
// frame's integration stays where it is.
void BM_StuckSimulationSvg(benchmark::State& state) {
    const std::string program = "point B\nangle A O B 0.8 name=crank\nmass B 2\nsimulate crank\n";
    for (auto _ : state) {
        std::istringstream in(program);
        std::ostringstream out, err;
        benchmark::DoNotOptimize(RunLumbra({"seed=" + std::to_string(state.range(0)), "svg"}, in, out, err));
    }
}
BENCHMARK(BM_StuckSimulationSvg)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

#ifdef LUMBRA_HAVE_GSL
int PendulumODE(double, const double y[], double dydt[], void* calls) {
    ++*static_cast<long*>(calls);
    dydt[0] = y[1];
    dydt[1] = -kGravity * std::sin(y[0]);
    return GSL_SUCCESS;
}

// theta after one period from release at 1 rad, to 1e-12.
double Reference(double t_end) {
    long calls = 0;
    gsl_odeiv2_system system{PendulumODE, nullptr, 2, &calls};
    gsl_odeiv2_driver* driver = gsl_odeiv2_driver_alloc_y_new(&system, gsl_odeiv2_step_rk8pd, 1e-6, 1e-13, 0);
    double t = 0, y[2] = {1.0, 0};
    gsl_odeiv2_driver_apply(driver, &t, t_end, y);
    gsl_odeiv2_driver_free(driver);
    return y[0];
}

// Evaluations per period: ours with the integrator's thresholds and 0.01 s
// steps, then rkf45 at the loosest tolerance that is at least as accurate.
void BM_EvaluationsPerPeriod(benchmark::State& state) {
    double const T = Period(1.0);
    int const steps = int(std::lround(T / kStep));
    double const t_end = steps * kStep;
    double const reference = Reference(t_end);
    for (auto _ : state) {
        long ours = 0;
        RungeKutta solver;
        RungeKutta::StepInfo info;
        std::vector<double> y{1.0, 0.0};
        RungeKutta::Derivative f = [&ours](double, std::vector<double> const& s, std::vector<double>& d) {
            ++ours;
            d[0] = s[1];
            d[1] = -kGravity * std::sin(s[0]);
        };
        for (int i = 0; i < steps; ++i) solver.solve(2, f, y, kStep, info);
        double const error = std::fabs(y[0] - reference);
        // The same steps as the simulation takes them: its derivative depends on the state alone.
        long state_only = 0;
        RungeKutta integrator;
        integrator.setAutonomous(true);
        RungeKutta::StepInfo integrator_info;
        std::vector<double> w{1.0, 0.0};
        RungeKutta::Derivative g = [&state_only](double, std::vector<double> const& s, std::vector<double>& d) {
            ++state_only;
            d[0] = s[1];
            d[1] = -kGravity * std::sin(s[0]);
        };
        for (int i = 0; i < steps; ++i) integrator.solve(2, g, w, kStep, integrator_info);
        if (w != y) state.SkipWithError("the state-only integrator took other steps");
        long theirs = 0;
        double tolerance = 1e-3;
        for (; tolerance > 1e-14; tolerance /= 2) {
            theirs = 0;
            gsl_odeiv2_system system{PendulumODE, nullptr, 2, &theirs};
            gsl_odeiv2_driver* driver =
                gsl_odeiv2_driver_alloc_y_new(&system, gsl_odeiv2_step_rkf45, 1e-3, tolerance, 0);
            double t = 0, z[2] = {1.0, 0};
            gsl_odeiv2_driver_apply(driver, &t, t_end, z);
            gsl_odeiv2_driver_free(driver);
            if (std::fabs(z[0] - reference) <= error) break;
        }
        state.counters["ours"] = double(ours);
        state.counters["rkf45"] = double(theirs);
        state.counters["ratio"] = double(ours) / double(theirs);
        state.counters["ours_state_only"] = double(state_only);
        state.counters["ratio_state_only"] = double(state_only) / double(theirs);
        state.counters["error"] = error;
        state.counters["rkf45_tol"] = tolerance;
    }
}
BENCHMARK(BM_EvaluationsPerPeriod)->Iterations(1);
#endif

} // namespace

BENCHMARK_MAIN();
