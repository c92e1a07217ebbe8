#pragma once

#include "algebra/SymScalar.h"

// A number that holds both pi and a decimal, such as an angle measured in radians and then
// written in degrees, as its decimal value: pi beside a decimal is no exact form. Any other
// scalar is returned unchanged.
SymScalar FoldDecimalBesidePi(SymScalar const& x);
