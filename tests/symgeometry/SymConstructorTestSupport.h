#pragma once

// A constructor over its own model and names, and exact small values, shared
// by the tests of the construction primitives.

#include <memory>

#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace sym_constructor_test {

inline double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }
inline SymScalar I(int k) { return SymScalar(k); }
inline SymScalar Q(int p, int q) { return SymScalar(p) / SymScalar(q); }
inline SymPoint P(int x, int y) { return SymPoint(I(x), I(y)); }

struct Solver {
    Solver() : names(new NameSpaceArray(1)), model(names.get(), nullptr), g(&model) {}
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
    SymGeometryConstructor g;
};

} // namespace sym_constructor_test
