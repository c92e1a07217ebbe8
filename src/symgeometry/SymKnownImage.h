#pragma once

// What the symbolic objects share when they make their images under a
// transformation: the image of a defining point, and the image the graph
// already holds, so that asking twice never makes a second one.

#include <functional>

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
