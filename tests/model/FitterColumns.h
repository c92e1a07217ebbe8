#pragma once

// Parameter vectors of fitters as plain lists of numbers, both ways.

#include <vector>

#include "numeric/SCMatrix.h"

inline SCMatrix Column(std::vector<double> const& values) {
    auto* m = new DenseSCMatrix(static_cast<int>(values.size()), 1);
    for (std::size_t i = 0; i < values.size(); ++i) m->SetElement(static_cast<int>(i), 0, SCReal(values[i]));
    return SCMatrix(m);
}

inline std::vector<double> Values(SCMatrix const& m) {
    std::vector<double> out;
    for (int i = 0; i < m->NRows(); ++i) out.push_back(m->Element(i, 0).AsDouble());
    return out;
}
