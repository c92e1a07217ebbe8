/*
 * Builds explicit body functions that can stand as a user function's sketch. A shape number and an
 * x and y window are first reduced to a few sizes, those sizes give the starting values of new
 * named variables, and an expression over these variables and a new X becomes the function body.
 * The same shape and window give the same starting values, but each call makes its own variables.
 */
#include <cmath>

#include "algebra/RValueLeaves.h"
#include "algebra/SymFunction.h"
#include "base/CEString.h"

namespace {

// The parameter X of a new sketch, its own variable each time.
SymScalar NewParameter() { return SymScalar(CEString("X"), SCReal(0), false); }

// A sketch parameter: a new variable name[letter] with the given value.
SymScalar SketchParameter(CEString const& name, wchar_t letter, SCReal const& value) {
    return SymScalar(SCName(name, CEString(1, letter)), value, false);
}

// The numbers a sketch of the given shape is sized from.
struct SketchWindow {
    // For x from -6 to 6 and y from 0 to 5: w = 3 (a quarter of the width), h = 2.5 (half the
    // height), m = 2.5 and cx = 0 (the centres).
    SCReal r, t, w, h, m, cx;
    SketchWindow(int shape, SWInterval const& x_range, SWInterval const& y_range)
        : r(SCReal(1.2 * static_cast<double>(shape))),
          t(SCReal(0.7 * static_cast<double>(shape) - 2.0)),
          w(SCReal(0.25) * (x_range.High() - x_range.Low())),
          h(SCReal(0.5) * (y_range.High() - y_range.Low())),
          m(SCReal(0.5) * (y_range.High() + y_range.Low())),
          cx(SCReal(0.5) * (x_range.High() + x_range.Low())) {}
};

} // namespace

SymFunction SymGenericFunction::CreateSketch(CEString const& name, int shape, SWInterval const& x_range,
                                             SWInterval const& y_range) {
    SketchWindow s(shape, x_range, y_range);
    // The cosine term runs from -2 to 0, so a stays between the left edge of the x window and its
    // centre; shape 0 gives exactly cx.
    SymScalar a = SketchParameter(name, L'a', s.cx + s.w * (cos(s.r) - SCReal(1)));
    SymScalar b = SketchParameter(name, L'b', s.m + s.h * sin(s.r));
    // Needs an x window of positive width, since w is rooted and inverted.
    SymScalar k = SketchParameter(name, L'k', SCReal(0.5) * sqrt(s.w).inverse());
    SymScalar u = SketchParameter(name, L'u', cos(SCReal(2) * s.r - SCReal(1)));
    SymScalar v = SketchParameter(name, L'v', s.h * sin(SCReal(2) * s.t - SCReal(1)));
    SymScalar x = NewParameter();

    // s ((X - a)^2 / 4 + b) exp(-(k X)^2) + u X + v, s = -1 for odd shapes.
    SymScalar body = pow(x - a, SymScalar(2));
    body = body / SymScalar(4);
    body = body + b;
    if (shape % 2 != 0) body = -body;
    body = body * exp(-pow(x * k, SymScalar(2)));
    body = body + u * x;
    body = body + v;
    // Must be the same x the body was built with; another NewParameter() would be a different
    // variable and leave the body's X unbound.
    return SymFunction(new SymFunctionBody(body, x));
}

SymFunction SymGenericFunction::CreateSketchForParametric(CEString const& name, int shape, SWInterval const& x_range,
                                                          SWInterval const& y_range) {
    SketchWindow s(shape, x_range, y_range);
    // The factor lies between 0.5 and 1, so the wave keeps at least half of the amplitude h.
    SymScalar a = SketchParameter(name, L'a', s.h * (SCReal(0.25) * cos(s.r) + SCReal(0.75)));
    SymScalar b = SketchParameter(name, L'b', (sin(s.t) + SCReal(2)) * s.w.inverse());
    SymScalar c = SketchParameter(name, L'c', s.t);
    SymScalar d = SketchParameter(name, L'd', s.m + s.h * sin(s.t));
    SymScalar x = NewParameter();

    SymScalar body = a * sin(b * x + c, false) + d;
    return SymFunction(new SymFunctionBody(body, x));
}

SymFunction SymGenericFunction::CreateConstantFunction(SCReal const& c) {
    return SymFunction(new SymFunctionBody(SymScalar(c), NewParameter()));
}
