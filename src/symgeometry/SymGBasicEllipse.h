#pragma once

// The symbolic part of a conic object of the figure, as the model asks it for
// the parameter of a point on the conic.

#include "symgeometry/SymCoregeom.h"

class SymGBasicEllipse {
public:
    virtual ~SymGBasicEllipse() = default;
    // In the conic's own parametrisation, from its principal-axis data.
    virtual SymScalar SymParameter(SymPoint const& p) = 0;
};
