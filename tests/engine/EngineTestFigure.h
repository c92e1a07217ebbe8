#pragma once

// A small figure made through the engine's adders: three points, two lines,
// a segment and two circles about the first point, none of them named.

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"

// A plain number as the adders take it.
inline SymScalar Number(double v) { return SymScalar(SCReal(v)); }

struct EngineTestFigure {
    GeometryEngine engine;
    SCGObject p, q, r, line, other_line, segment, circle, other_circle;

    EngineTestFigure() {
        p = Point(0, 0);
        q = Point(3, 0);
        r = Point(0, 4);
        SymScalar a{SCReal(0)}, b{SCReal(1)}, c{SCReal(-1)};
        line = engine.AddLine(a, b, c, false);
        SymScalar d{SCReal(1)}, e{SCReal(1)}, f{SCReal(0)};
        other_line = engine.AddLine(d, e, f, false);
        segment = engine.AddSegment(p, q, false);
        circle = engine.AddCircle(p, q, false);
        other_circle = engine.AddCircle(p, r, false);
    }
    SCGObject Point(double x, double y) {
        SymScalar sx{SCReal(x)}, sy{SCReal(y)};
        return engine.AddPoint(sx, sy, false);
    }
    int Members() { return engine.ConstraintEngine().members().count(); }
};
