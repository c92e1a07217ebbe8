#pragma once

// A number as Mathematica reads it: up to 15 significant digits, a power of
// ten instead of an exponent letter, and Infinity, -Infinity or
// Indeterminate for values that are not finite.

#include "algebra/SCPrimitiveReal.h"
#include "base/CEString.h"

CEString MathematicaNumberText(SCReal const& value);
