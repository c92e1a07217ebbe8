#pragma once

// Literal forms shared by the Java applet and Mathematica module writers:
// text that a label or title brings in must not end a string or a name.

#include "algebra/SCPrimitiveReal.h"
#include "base/CEString.h"

class SymScalar;

namespace java_text {

// The inside of a Java string literal: backslash, quote and control
// characters escaped, anything beyond ASCII as \uXXXX.
CEString StringBody(CEString const& text);
// A Java identifier made of the title's letters, digits and underscores;
// "Applet" in front when that would be empty, start with a digit or be a
// reserved word.
CEString Identifier(CEString const& title);
// A number with up to 15 significant digits; the Double constants for
// values that are not finite.
CEString Number(SCReal const& value);
// The scalar as the Java applet's code generator names it: the canvas field
// that the recomputation reads or writes.
CEString Name(SymScalar const& scalar);

} // namespace java_text

namespace mathematica_text {

// The inside of a Mathematica string: backslash and quote escaped, line
// breaks and tabs as \n, \r, \t, other control characters left out.
CEString StringBody(CEString const& text);
// A number with up to 15 significant digits, in a form the kernel reads
// (no exponent letter); Infinity, -Infinity or Indeterminate otherwise.
CEString Number(SCReal const& value);

} // namespace mathematica_text
