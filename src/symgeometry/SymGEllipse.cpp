#include "symgeometry/SymGEllipse.h"

SymGEllipse::SymGEllipse(SymGeometryConstructor* constructor, s_ellipse const& value) : SymGCurve(constructor) {
    ellipse() = value;
    m_conic = SymEllipse(constructor);
}

bool SymGEllipse::match_construction(construction*& step, bool make) {
    return sym_match_construction(this, step, make) != 0;
}

bool SymGEllipse::ImplicitEquation(SymScalar& e, bool symbolic) {
    e = EquationOf(m_conic, symbolic);
    return true;
}
