#pragma once

// What the drawings sample of the symbolic figure: each parametric curve's x(t), y(t) and
// parameter. A re-solve that plans the figure anew builds them again over new variables from
// the figure it starts at; put back, the curves are sampled as they stood when the state was
// taken, whatever was solved in between.

#include <vector>

#include "geometry/goblist.h"
#include "symgeometry/SymParametricCurve.h"

class SymGParametricCurve;
class constraint_engine;

class SymCurveState {
public:
    explicit SymCurveState(constraint_engine& graph);

    void Restore() const;

private:
    struct Kept {
        SCGObject hold;
        SymGParametricCurve* curve;
        // Shares the curve's trees: a re-solve replaces them and leaves these whole.
        SymParametricCurve value;
    };
    std::vector<Kept> m_curves;
};
