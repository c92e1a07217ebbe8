// Degree tests of SymScalar.

#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"

namespace {

// The expression is a polynomial in x alone among its polynomial variables
// that contain x, of the degree the test accepts.
template <class DegreeTest>
bool IsPolynomialInOnly(SymScalar& e, SymScalar const& x, DegreeTest accept) {
    OrderedSymScalarSet set;
    e.PolyVarListContaining(&set, x);
    if (set.Count() != 1) return false;
    if (set.first()->Compare(x, CanonicalComparison()) != 0) return false;
    return accept(e->PolynomialDegree(x));
}

} // namespace

bool SymScalar::IsLinear(SymScalar const& x) {
    return IsPolynomialInOnly(*this, x, [](unsigned short d) { return d == 1; });
}

bool SymScalar::IsPolynomialSpecificDegree(SymScalar const& x, unsigned short n) {
    return IsPolynomialInOnly(*this, x, [n](unsigned short d) { return d == n; });
}
