#include "geometry/coregeom.h"

SCReal s_vector::component(int index) const {
    if (index == 0) return x;
    if (index == 1) return y;
    return SCReal(0);
}

SCReal s_vector::length() const {
    SCReal squared = x * x + y * y;
    if (squared > SCReal(1e-12)) return sqrt(squared);
    return SCReal(0);
}
