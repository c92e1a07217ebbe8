#pragma once

// Derivative-free minimisers of a cost over n real parameters: forward-difference gradients,
// backtracking steps that must decrease the cost sufficiently and keep the point feasible.

#include <vector>

// Polak-Ribiere conjugate directions, restarted every tenth iteration, with outlying
// gradient components clipped to ten times the median magnitude.
class ConjugateGradientOptimizer {
public:
    ConjugateGradientOptimizer(int n, double initialStep, double gradTolerance, double relTolerance, int maxIterations);
    virtual ~ConjugateGradientOptimizer() = default;

    virtual double Cost(const double* x) = 0;
    // The caller sets feasible to true; an infeasible point clears it.
    virtual double CostAndFeasibility(const double* x, bool& feasible) = 0;
    // Receives every accepted point.
    virtual void CommitToModel(std::vector<double> const& x);
    // True ends the minimisation at the last accepted point; the entries of a gradient not yet
    // evaluated count as flat.
    virtual bool OutOfTime() { return false; }

    // Minimises from the n values at x, which end at the last accepted point. False when the
    // gradient fails its sanity check or the final point is infeasible.
    bool Optimize(double* x);

    // out = -(forward-difference gradient) at x, whose cost is fx.
    virtual void ComputeGradient(const double* x, double fx, double* out);
    // Every component finite and at most 10000 in magnitude.
    bool GradientSanityCheck(const double* gradient) const;
    void ClipGradient(double* gradient) const;
    double ComputeBetaPR() const;
    void UpdateDirection(double beta, bool restart);
    bool BacktrackingLineSearch(const double* x, const double* direction, double fx, double& stepOut, double& costOut);

    int n;
    int maxIterations;
    double gradTolerance;
    double previousCost;
    double relTolerance;
    double initialStep;
    double step;
    double gradientEpsilon;
    std::vector<double> g; // negated gradient: the steepest-descent direction
    std::vector<double> gPrev;
    std::vector<double> d;
    std::vector<double> xTrial;
    std::vector<double> work;
    bool havePrevious;
};

// The simpler predecessor: always along the negated gradient, no clipping, every line
// search from initialStep with at most 20 trial steps.
class SteepestDescentOptimizer {
public:
    SteepestDescentOptimizer(int n, double initialStep, double gradTolerance, double relTolerance, int maxIterations);
    virtual ~SteepestDescentOptimizer() = default;

    virtual double Cost(const double* x) = 0;
    virtual double CostAndFeasibility(const double* x, bool& feasible) = 0;

    bool Optimize(double* x);
    // out = -(forward-difference gradient) at x; returns the cost at x.
    double ComputeGradient(const double* x, double* out);

    static constexpr int kLineSearchTrials = 20;

    int n;
    double initialStep;
    double gradTolerance;
    int maxIterations;
    double gradientEpsilon;
    double previousCost;
    double relTolerance;
    std::vector<double> g;
    std::vector<double> xTrial;
    std::vector<double> work;
};
