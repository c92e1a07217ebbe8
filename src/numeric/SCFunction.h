#pragma once

// The numeric function of one real variable that every one-dimensional search
// of the toolbox works on. Searches hold functions by plain pointer and never
// own them; clone hands over a new copy.

#include <memory>

#include "algebra/SCPrimitiveReal.h"

class SWInterval;

// The outcome of a numeric search.
enum numeric_result : int { numeric_not_found = 1, numeric_found = 2 };

class SCFunction {
public:
    SCFunction() = default;
    SCFunction(SCFunction const&) = default;
    SCFunction& operator=(SCFunction const&) = default;
    virtual ~SCFunction() = default;

    // The value at x; the base is the identity.
    virtual SCReal operator()(SCReal x) { return x; }
    // A two-argument form; every function of the system answers x.
    virtual SCReal operator()(SCReal x, SCReal /*y*/) { return x; }
    virtual std::unique_ptr<SCFunction> clone() const = 0;

    // [smallest, largest] finite sample at low, low + step, ... up to high;
    // [0, 0] when no sample is finite or the interval is not finite. A step
    // below 1e-8 in magnitude becomes 1/40 of the interval.
    SWInterval ApproximateRange(SWInterval const& interval, SCReal step);
    // The first of n equally spaced inner points where the value is not
    // indeterminate (result 2); otherwise result 1 and the last point probed.
    SCReal FindValidPoint(SWInterval const& interval, int n, numeric_result& result);
    // The part of the interval where the function is defined (only
    // indeterminate values count as undefined), to within tolerance.
    SWInterval ValidDomainSubset(SWInterval const& interval, SCReal tolerance);
};

// Both ends finite (kind and double): the searches refuse anything else.
bool SCFunctionFiniteInterval(SCReal const& low, SCReal const& high);
