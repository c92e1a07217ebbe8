#pragma once

// A placeholder vertex whose only symbolic content is its visibility.

#include "geometry/vertex.h"
#include "symgeometry/ControlledVisibilityVertex.h"

class SymGNullObject : public gnull_gobject, public ControlledVisibilityVertex {
public:
    LUMBRA_SYM_VISIBILITY_FAMILY
};
