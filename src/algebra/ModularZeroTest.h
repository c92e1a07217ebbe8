#pragma once

// A test of whether an expression is identically zero in its free variables,
// made by evaluating it modulo a large prime at pseudo-random points.
//
// The expression is read as an element of the field of rational functions of
// its variables, extended by the sine and cosine of each trigonometric atom
// and by a square root of each radicand. A trigonometric argument is read as
// a sum of rational multiples of atoms, each atom a whole multiple of a unit
// angle whose cosine and sine are sampled through the rational
// parametrisation of the circle (sin^2 + cos^2 = 1): sin(t), sin(t/2) and
// sin((t+u)/2) keep their relations. Atoms that are equal in value
// but differ in structure are sampled apart, which can only hide a zero, never
// make one. Each square root takes a random sign at each point: an expression
// that is zero for only one branch of a root is nonzero at about half of the
// points. So the answer "zero" errs only with a probability below 2^-40 for
// expressions of ordinary size; "not zero" is also given for any node it does
// not model (absolute values, floating-point numbers, branches, ...).

class SymScalar;

bool IsIdenticallyZeroModular(SymScalar const& x);
