#pragma once

// What the layout measures read of the solved geometry: the present
// coordinates of a named point. The geometry engine's name-based interface is
// the source in a run; tests give their own.

#include "geometry/coregeom.h"

class CEString;

class LayoutPointSource {
public:
    virtual ~LayoutPointSource() = default;
    // False when the source holds no object of that name or it is not a point.
    virtual bool PointCoordinates(CEString const& name, s_point& p) const = 0;
};
