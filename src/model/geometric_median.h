#pragma once

#include <vector>

#include "geometry/coregeom.h"

// Weiszfeld's iteration from start: (0, 0) for no points; a point within
// tolerance of an iterate is returned; a non-finite iterate ends the
// iteration with the last finite one.
s_point geometric_median(std::vector<s_point> const& points, s_point start, SCReal tolerance, int limit);
