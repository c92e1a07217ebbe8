#pragma once

// The smallest (or largest) value of an SCFunction over an interval: a walk
// over the defined part finds triples whose middle value is an extremum,
// golden-section searches refine them, and the best is compared with the
// ends. And an approximate scan of a function's smallest and largest value.

#include "algebra/SCPrimitiveReal.h"
#include "numeric/FunctionWalker.h"

class SCFunction;
class SWInterval;

class MinFinder {
public:
    MinFinder() = default;
    MinFinder(MinFinder const&) = default;
    MinFinder& operator=(MinFinder const&) = default;

    // x and value receive the best point and its value; 2 when a bracket
    // was refined, 1 when only the ends were compared. A domain that is not
    // finite or a tolerance that is not positive gives 1 with both
    // indeterminate.
    int FindMin(SCReal& x, SCReal& value);
    virtual int FindBracketedMin(SCReal a, SCReal b, SCReal c, SCReal& x, SCReal& value) = 0;

    SCFunction* m_function = nullptr;
    SCReal m_tolerance = SCReal(0);
    SCReal m_domain_low = SCReal(0);
    SCReal m_domain_high = SCReal(1);
    // -1 seeks a minimum, +1 a maximum in the brackets and refinements.
    int m_sign = -1;

protected:
    ~MinFinder() = default;
};

class GoldenSectionMinFinder : public MinFinder {
public:
    int FindBracketedMin(SCReal a, SCReal b, SCReal c, SCReal& x, SCReal& value) override;
};

// Shifts by one point; the step follows the curvature of the values.
class MinBracketFinder : public FunctionWalker {
public:
    MinBracketFinder(SCFunction* f, SWInterval const& interval, int sign, SCReal step, SCReal doubling_ratio,
                     SCReal halving_ratio, SCReal tolerance);

    int ScaleChangeDirection() override;
    // 2 when the middle value is an extremum in the direction of the sign.
    int BracketMin();

    SCReal m_tolerance;
    SCReal m_doubling_ratio;
    SCReal m_halving_ratio;
    int m_sign;
};

class ApproximateMaxMinFinder : public FunctionWalker {
public:
    ApproximateMaxMinFinder(SCFunction* f, SWInterval const& interval, SCReal step, SCReal doubling_ratio,
                            SCReal halving_ratio, SCReal tolerance);

    int ScaleChangeDirection() override;
    // False on coinciding points and on slopes steeper than 100.
    bool AcceptableSlope();
    // Outputs untouched for a tolerance below 1e-8 in magnitude, an interval
    // that is not finite, or no acceptable finite sample.
    void FindMaxMin(SCReal& smallest, SCReal& largest);

    SCReal m_tolerance;
    SCReal m_doubling_ratio;
    SCReal m_halving_ratio;
};
