#pragma once

// Modular methods for sparse integer polynomials: Brown's dense modular
// greatest common divisor and a coprimality test by one modular image.

class SparsePolynomial;

// The gcd of two nonzero polynomials up to sign, its content the gcd of their
// integer contents. False when the primes or evaluation points run out.
bool ModularGCD(SparsePolynomial const& a, SparsePolynomial const& b, SparsePolynomial& g);

// True when one image modulo a prime, with every variable but v replaced by a
// number, proves that the gcd of a and b has degree 0 in v. False proves
// nothing.
bool ModularCoprimeIn(SparsePolynomial const& a, SparsePolynomial const& b, int v);
