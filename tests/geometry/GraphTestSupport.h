#pragma once

// Small builders for graph tests: every object is created through a held
// handle, so a refused add or a failing assertion leaks nothing.

#include <vector>

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

namespace graph_test {

inline s_point pt(double x, double y) { return s_point(SCReal(x), SCReal(y)); }

// Owns the objects a test made, whether or not the engine took them.
struct Holder {
    std::vector<SCGObject> held;

    template <class T>
    T* keep(T* object) {
        held.push_back(SCGObject(object));
        return object;
    }
    gpoint* point(double x, double y) { return keep(new gpoint(pt(x, y))); }
    // The line a*x + b*y + c = 0.
    gline* line(double a, double b, double c) { return keep(new gline(s_line(SCReal(a), SCReal(b), SCReal(c)))); }
};

} // namespace graph_test
