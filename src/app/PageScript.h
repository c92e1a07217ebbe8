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

// What the page holds of the object an operand of a measurement names, as page values:
// a point's x and y; a segment's or vector's ends, in the order of its name; a line's a, b
// and c of a x + b y + c = 0; a circle's centre and radius; a polygon's corners in turn.
struct PageForm {
    // A conic's values are its coefficients A..F of A x^2 + B y^2 + 2 C xy + 2 D x + 2 E y + F.
    enum Kind { point, segment, line, circle, polygon, conic };
    Kind kind = point;
    std::vector<SymScalar> values;
};
// The page's form of the object an operand names; false for an object it holds no form of.
using PageForms = std::function<bool(SymScalar const& operand, PageForm& form)>;
// A measurement of the figure written from the page's forms of the objects it measures, and
// checked against the figure as it stands; an empty handle for one the page cannot write so.
SymScalar PageMeasurementOfObjects(SymScalar const& measurement, PageForms const& forms);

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
