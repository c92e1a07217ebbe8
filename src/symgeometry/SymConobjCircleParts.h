#pragma once

// Small pieces shared by the point and circle steps.

#include "algebra/SymScalar.h"
#include "symgeometry/SymCoregeom.h"

class SymBasicGeomObj;
class SymGeomModel;
class gobject;

// A circle or a point by its actual kind: the objects placed by centre distances.
bool SymCircleLike(gobject const* g);
// By the cached numeric values.
bool SymFinite(SymScalar const& s);
bool SymFinite(SymVector const& v);
void SymMarkConstructed(gobject* g);
// The circle about centre with a new radius variable holding the output's
// numeric radius; the notifier hears of the radius.
void SymStoreFreeRadiusCircle(SymGeomModel* model, gobject* output, SymBasicGeomObj* part, SymPoint const& centre);
// The same with the radius variable given.
void SymStoreFreeRadiusCircle(SymGeomModel* model, gobject* output, SymBasicGeomObj* part, SymPoint const& centre,
                              SymScalar const& r);
