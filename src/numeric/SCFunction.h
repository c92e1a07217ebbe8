#pragma once

// The numeric function of one real variable that every one-dimensional search
// of the toolbox works on. Searches hold functions by plain pointer and never
// own them; clone hands over a new copy.

#include <memory>

#include "algebra/SCPrimitiveReal.h"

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
};
