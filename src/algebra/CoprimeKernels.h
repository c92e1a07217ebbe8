#pragma once

// Coprimality of polynomials in sines, cosines and inert parts, proved by
// modular images, for the greatest common divisors the subresultant route
// would otherwise work out in full.

#include <cstddef>
#include <vector>

#include "algebra/LongInteger.h"
#include "algebra/SparsePolynomialModular.h"
#include "algebra/SymScalar.h"

// The expressions as integer polynomials over one shared list of plain
// variables (at most 32), multiplied out: for each, the exponent rows of its
// terms (one entry per variable, no row twice) and their coefficients; false
// when any is not one.
bool ReadWideIntegerPolynomials(SymScalar const* expressions, size_t count, size_t& variables,
                                std::vector<std::vector<ExponentRow>>& rows,
                                std::vector<std::vector<LongInteger>>& coefficients);
// Whether a and b, read as integer polynomials with each sine, cosine and
// inert part an indeterminate of its own (as the subresultant route takes
// them), are proved coprime with coprime integer contents: then their
// greatest common divisor is 1. False proves nothing.
bool ProvedCoprimeTrigPolynomials(SymScalar const& a, SymScalar const& b);
