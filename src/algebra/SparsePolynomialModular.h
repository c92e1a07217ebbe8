#pragma once

// Modular methods for sparse integer polynomials: Brown's dense modular
// greatest common divisor and a coprimality test by one modular image.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "algebra/LongInteger.h"

class SparsePolynomial;

// The exponents of one term, one per variable.
using ExponentRow = std::vector<uint32_t>;

// The gcd of two nonzero polynomials up to sign, its content the gcd of their
// integer contents. False when the primes or evaluation points run out.
bool ModularGCD(SparsePolynomial const& a, SparsePolynomial const& b, SparsePolynomial& g);

// True when one image modulo a prime, with every variable but v replaced by a
// number, proves that the gcd of a and b has degree 0 in v. False proves
// nothing.
bool ModularCoprimeIn(SparsePolynomial const& a, SparsePolynomial const& b, int v);

// True when one image modulo a prime for each variable v, every other
// variable replaced by a number, proves that the gcd of a and b (terms given
// as exponent rows and integer coefficients over the same variables, no
// exponent row twice) has degree 0 in every variable: it is then a number.
// False proves nothing.
bool ModularCoprimeInEvery(std::vector<ExponentRow> const& a, std::vector<LongInteger> const& ca,
                           std::vector<ExponentRow> const& b, std::vector<LongInteger> const& cb, size_t variables);
