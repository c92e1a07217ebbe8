// The expansion with keys of room for 32 variables, compiled apart from
// the narrow keys that the common case takes.

#include "algebra/PolynomialExpander.h"

namespace polynomial_expansion {

template bool ExpandWith<kWideVariables>(SymScalar const& expression, SymScalar& expanded, bool& too_many);

} // namespace polynomial_expansion
