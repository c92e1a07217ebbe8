#pragma once

#include "algebra/SymScalar.h"

// A number that holds both pi and a decimal, such as an angle measured in radians and then
// written in degrees, as its decimal value: pi beside a decimal is no exact form. Any other
// scalar is returned unchanged.
SymScalar FoldDecimalBesidePi(SymScalar const& x);
// The same, with the number read from the quantity as written before its conversion to degrees,
// for any decimal x, pi beside it or not: converted, an inverse trigonometric function keeps its
// node, which gives radians until the text is read back in degrees, so that x's own value (and a
// decimal the conversion folded it to) would be another number.
SymScalar FoldDecimalBesidePi(SymScalar const& x, SymScalar const& radian_reading);
