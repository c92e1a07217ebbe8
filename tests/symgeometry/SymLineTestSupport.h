#pragma once

// A symbolic figure run through the constraint engine: free and constrained
// points and lines with their symbolic parts, one model and one solver, and
// the engine's hooks into the model installed for the figure's life.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "algebra/RValue.h"
#include "base/Downcast.h"
#include "base/namegen.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace sym_line_test {

inline SCReal R(double x) { return SCReal(x); }
inline double D(SCReal const& x) { return x.AsDouble(); }

// The value of s recomputed from its variables, not the cached one.
inline double Fresh(SymScalar s) {
    ++RValue::m_current_evaluation;
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

// The model forgets its run state as the engine asks.
class ModelHooks : public SymbolicModelHooks {
public:
    void ClearAddedVariables(SymGeomModel& model) override { model.ClearAddedVariables(); }
    void Clear(SymGeomModel& model) override { model.Clear(); }
    void ClaimDirection(SymGeomModel&) override {}
};

struct LineFigure {
    LineFigure() : names(new NameSpaceArray(2)), model(names.get(), &engine), k(&model) {
        SymbolicModelHooks::Install(&hooks);
        engine.set_symbolic_model(&model);
    }
    ~LineFigure() {
        engine.set_symbolic_model(nullptr);
        SymbolicModelHooks::Install(nullptr);
        engine.clear();
    }
    template <class T>
    T* Keep(T* g) {
        SCGObject handle(g);
        objects.push_back(handle);
        EXPECT_TRUE(engine.add(g, false));
        return g;
    }
    SymGPoint* Point(double x, double y) { return Keep(new SymGPoint(&k, s_point(R(x), R(y)))); }
    // a x + b y + c = 0, stored with a unit normal.
    SymGLine* Line(double a, double b, double c) { return Keep(new SymGLine(&k, s_line(R(a), R(b), R(c)))); }
    // Plans afresh and runs; 0 on success.
    int Solve() {
        engine.set_replan(true);
        return engine.resolve_constraints();
    }

    ModelHooks hooks;
    constraint_engine engine;
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
    SymGeometryConstructor k;
    std::vector<SCGObject> objects;
};

// The largest difference between the symbolic line, evaluated afresh and
// normalised, and the numeric line; infinite when the normal vanishes.
inline double LineMiss(SymLine const& exact, s_line const& numeric) {
    double a = Fresh(exact.normal.x()), b = Fresh(exact.normal.y()), c = Fresh(exact.constant);
    double length = std::hypot(a, b);
    double scale = std::hypot(D(numeric.normal.x), D(numeric.normal.y));
    if (!(length > 0) || !(scale > 0)) return INFINITY;
    return std::max({std::fabs(a / length - D(numeric.normal.x) / scale),
                     std::fabs(b / length - D(numeric.normal.y) / scale),
                     std::fabs(c / length - D(numeric.c) / scale)});
}

inline double PointMiss(SymPoint const& exact, s_point const& numeric) {
    return std::max(std::fabs(Fresh(exact.x()) - D(numeric.x)), std::fabs(Fresh(exact.y()) - D(numeric.y)));
}

} // namespace sym_line_test
