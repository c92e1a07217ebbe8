// The expansion with keys of room for 32 variables, compiled apart from
// the narrow keys that the common case takes.

#include "algebra/CoprimeKernels.h"
#include "algebra/PolynomialExpander.h"

namespace polynomial_expansion {

// Emits the code for this key width in this translation unit; ExpandIntegerPolynomial turns to it
// when the narrow keys have too few variables.
template bool ExpandWith<kWideVariables>(SymScalar const& expression, SymScalar& expanded, bool& too_many);

} // namespace polynomial_expansion

bool ReadWideIntegerPolynomials(SymScalar const* expressions, size_t count, size_t& variables,
                                std::vector<std::vector<ExponentRow>>& rows,
                                std::vector<std::vector<LongInteger>>& coefficients) {
    using namespace polynomial_expansion;
    // A single expander for all expressions gives their rows a common column order.
    Expander<kWideVariables> expander;
    std::vector<SparseOf<kWideVariables>> read(count);
    for (size_t i = 0; i < count; ++i)
        if (!expander.Run(expressions[i], read[i])) return false;
    // The count is read after the last expression, so that all rows get the same length.
    variables = expander.Variables().size();
    rows.assign(count, {});
    coefficients.assign(count, {});
    for (size_t i = 0; i < count; ++i) {
        rows[i].reserve(read[i].size());
        coefficients[i].reserve(read[i].size());
        for (auto& t : read[i]) {
            // Only the used front of the key is copied: with 3 variables a row has 3 exponents.
            // Row and coefficient are added together, so equal positions belong to the same term.
            rows[i].emplace_back(t.key.begin(), t.key.begin() + static_cast<long>(variables));
            coefficients[i].push_back(std::move(t.coefficient));
        }
    }
    return true;
}
