#pragma once

// Interval searchers over an SCFunction whose decisions (found, failed,
// which part to keep) come from interchangeable evaluator objects. After
// Search returns 2 the position found is the bisection's middle or the
// golden section's first inner point x1.

#include "algebra/SCPrimitiveReal.h"

class SCFunction;
class BisectionSearcher;
class GoldenSectionSearcher;

// Evaluate: 0 continue (side set: 1 keep the upper part, 0 the lower), 1
// failure, 2 found. Every evaluator fails at once on a tolerance that is not
// positive and finite, which could never end the search.
class BisectionEvaluator {
public:
    virtual int Evaluate(BisectionSearcher* searcher, int& side) = 0;

protected:
    ~BisectionEvaluator() = default;
};

class GoldenSectionEvaluator {
public:
    virtual int Evaluate(GoldenSectionSearcher* searcher, int& side) = 0;

protected:
    ~GoldenSectionEvaluator() = default;
};

class BisectionSearcher {
public:
    BisectionSearcher(SCReal low, SCReal high, SCFunction* f, BisectionEvaluator* e);
    BisectionSearcher(SCReal low, SCReal high, SCReal low_value, SCReal high_value, SCFunction* f,
                      BisectionEvaluator* e);

    int Refine();
    // Refine until non-zero; 1 at once for ends that are not finite, and 1
    // after a number of halvings no finite interval of doubles needs.
    int Search();

    SCReal m_low, m_middle, m_high;
    SCReal m_low_value, m_middle_value, m_high_value;
    SCFunction* m_function;
    BisectionEvaluator* m_evaluator;
};

class GoldenSectionSearcher {
public:
    GoldenSectionSearcher(SCReal a, SCReal b, SCFunction* f, GoldenSectionEvaluator* e);
    GoldenSectionSearcher(SCReal a, SCReal m, SCReal b, SCFunction* f, GoldenSectionEvaluator* e);
    GoldenSectionSearcher(SCReal a, SCReal m, SCReal b, SCReal fa, SCReal fm, SCReal fb, SCFunction* f,
                          GoldenSectionEvaluator* e);

    int Refine();
    // As BisectionSearcher::Search.
    int Search();

    SCReal m_x[4];
    SCReal m_f[4];
    SCFunction* m_function;
    GoldenSectionEvaluator* m_evaluator;
};

// The boundary between a defined and an undefined (indeterminate) part.
class DomainBoundaryEvaluator : public BisectionEvaluator {
public:
    int Evaluate(BisectionSearcher* s, int& side) override;
    SCReal m_tolerance;
};

// A sign change, or a midpoint value below the value tolerance.
class RootEvaluator : public BisectionEvaluator {
public:
    int Evaluate(BisectionSearcher* s, int& side) override;
    SCReal m_x_tolerance;
    SCReal m_value_tolerance;
};

// A value jump through infinity; sign +1 when the function rises across the
// interval, -1 otherwise; the jump must keep growing as the bracket closes.
class TwoSidedAsymptoteEvaluator : public BisectionEvaluator {
public:
    int Evaluate(BisectionSearcher* s, int& side) override;
    SCReal m_last_slope;
    SCReal m_tolerance;
    SCReal m_sign;
};

// The larger of sign * f wins.
class OptimumEvaluator : public GoldenSectionEvaluator {
public:
    int Evaluate(GoldenSectionSearcher* s, int& side) override;
    SCReal m_tolerance;
    SCReal m_sign;
};

// A dip of the values in direction sign that reaches zero.
class SignChangeEvaluator : public GoldenSectionEvaluator {
public:
    int Evaluate(GoldenSectionSearcher* s, int& side) override;
    virtual bool PossibleSignChange(GoldenSectionSearcher* /*s*/) { return true; }
    SCReal m_tolerance;
    SCReal m_sign;
};

// Values growing without bound towards one side: the curvature must grow.
class OneSidedAsymptoteEvaluator : public GoldenSectionEvaluator {
public:
    int Evaluate(GoldenSectionSearcher* s, int& side) override;
    SCReal m_tolerance;
    SCReal m_last_curvature;
    SCReal m_sign;
};

// More refinements than any finite interval of doubles allows.
constexpr int kSCFunctionSearchMaxSteps = 10000;
