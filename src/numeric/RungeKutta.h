#pragma once

// Classical fourth-order Runge-Kutta over one interval, divided into sub-steps whose number
// adapts by comparing one full step with two half steps and carries over between intervals.
// A semi-implicit Euler step on (position, velocity) pairs replaces a step that yields
// not-a-number values once the sub-steps cannot shrink further.

#include <functional>
#include <vector>

class RungeKutta {
public:
    // Kept by the caller between intervals.
    struct StepInfo {
        double time = 0.0; // start of the next interval
        int steps = 1;     // sub-steps the next interval is divided into
        int maxSteps = 64; // largest value steps may be raised to
    };

    // The progress through one interval.
    struct State {
        int dimension = 0;
        std::vector<double> values;
        double time = 0.0;
        int remaining = 0; // sub-steps left
        double stepSize = 0.0;
    };

    // Fills all n entries of dydt with f(t, y). Within one step the same dydt is handed to
    // every evaluation and still holds the previous evaluation's values.
    using Derivative = std::function<void(double t, std::vector<double> const& y, std::vector<double>& dydt)>;

    // Doubling steps or remaining beyond this would overflow an int.
    static constexpr int kStepLimit = 1 << 30;

    RungeKutta() = default;

    void setAccuracyThresholds(double fine, double coarse);
    // Declares f a function of y alone: the same y gives the same derivative whatever t, so
    // a derivative is reused where the state has not moved, and a sub-step that leaves the
    // state unchanged ends the interval, since every later one would repeat it.
    void setAutonomous(bool autonomous) { m_autonomous = autonomous; }

    // Advances y over an interval of length H and adds H to info.time. Returns the new state
    // followed by f(t, new state) at t = info.time on entry. A non-finite H leaves y and info
    // unchanged.
    std::vector<double> solve(int n, Derivative f, std::vector<double>& y, double H, StepInfo& info);
    // The state after H from y; adapts info.steps.
    std::vector<double> rungeKuttaAdaptiveStep(int n, Derivative const& f, std::vector<double> const& y, double H,
                                               StepInfo& info);
    // One classical step of size h from (t, y), or one pairwise semi-implicit Euler step.
    std::vector<double> rungeKuttaStep(int n, Derivative const& f, std::vector<double> const& y, double t, double h,
                                       bool pairEuler);
    // -2 when b holds not-a-number; else -1 when an entry differs by more than the coarse
    // threshold, 1 when all are within the fine one, 0 otherwise.
    int rungeKuttaTest(int n, std::vector<double> const& a, std::vector<double> const& b) const;
    // Accepts v as the next sub-step; not-a-number entries keep the previous values.
    void rungeKuttaAdvance(State& s, std::vector<double> const& v) const;

private:
    void ClassicalStepInto(int n, Derivative const& f, std::vector<double> const& y, double t, double h,
                           std::vector<double>& out);
    // The same step with f(t, y) already known as first.
    void ClassicalStepFrom(int n, Derivative const& f, std::vector<double> const& y, std::vector<double> const& first,
                           double t, double h, std::vector<double>& out);
    void PairEulerStepInto(int n, Derivative const& f, std::vector<double> const& y, double t, double h,
                           std::vector<double>& out);
    static void PairEulerStepFrom(std::vector<double> const& y, std::vector<double> const& d, double h,
                                  std::vector<double>& out);

    double m_fine = 1e-7;
    double m_coarse = 0.001;
    bool m_autonomous = false;
    // Scratch of one step: the derivative and the argument of the next evaluation.
    std::vector<double> m_dydt;
    std::vector<double> m_arg;
    std::vector<double> m_sum;
    std::vector<double> m_first;
};
