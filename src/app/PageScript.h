#pragma once

// Texts the page writers put into the generated script: variable names and
// numbers, each in the one form every section of the page uses.

#include <functional>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/CEString.h"

class SCReal;
class SymScalar;

// The scalar as page script, through the page's code generator: a variable
// whose name is a script keyword or a global of the page's library is
// mangled here exactly as in the generated recalculation code.
CEString PageScriptName(SymScalar const& scalar);

// The page's x and y of the point an operand of a measurement names, or of the ends of the
// segment it names in the order of its name; false for any other object.
using PageCoordinates = std::function<bool(SymScalar const& operand, std::vector<SymScalar>& coordinates)>;
// A distance, length, slope or direction of points or of a segment, written from the given
// coordinates of them; an empty handle for any other measurement.
SymScalar PageMeasurementOfPoints(SymScalar const& measurement, PageCoordinates const& coordinates);

// A number of the script: SCReal::AsString with the format word, except that
// the special values are the script's Infinity, -Infinity and NaN.
CEString PageScriptNumber(SCReal const& value, int format = 15);

// The value a page variable starts at, which the page's script computes with: the digits
// that read back as the double (15 where they do), so that the script's figure is the run's;
// 0 for a value without a finite number.
CEString PageScriptValue(SCReal const& value);

// The value with six decimals ("%f"), whatever the locale; non-finite
// values as PageScriptNumber.
CEString PageScriptFixed(double value);

// "%." digits "f" (fixed) or "%." digits "g" of a finite value, whatever the
// locale; non-finite values as PageScriptNumber.
CEString PageScriptFormatted(double value, int digits, bool fixed);
