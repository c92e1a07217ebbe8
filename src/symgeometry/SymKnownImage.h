#pragma once

// What the symbolic curves share when they evaluate themselves or make their
// images under a transformation: the exact value of a defining point, the
// image of a defining point, and the image the graph already holds, so that
// asking twice never makes a second one.

#include <functional>

#include "symgeometry/SymCoregeom.h"

class TransformedObjectCreationHandler;
class constraint_engine;
class gobject;
class gpoint;
class gtransform;

// The existing or new image of p, tied to it by image edges; null when the
// image is not a point.
gpoint* PointImage(constraint_engine* engine, gtransform* t, gpoint* p, TransformedObjectCreationHandler* handler);

// A live object of the given type incident to p (through one of p's edges)
// for which same answers true; null when there is none.
gobject* FindObjectAt(gpoint* p, int type, std::function<bool(gobject*)> const& same);

// The exact value of p; the origin when p has no symbolic part.
SymPoint SymPointOf(gpoint* p);

// The numeric value of p's exact value with one variable set to value.
s_point EvaluatePoint(gpoint* p, SymScalar const& variable, SCReal value);
