#pragma once

// The relations of the program's lines that the page judges its figure by after every slider
// move and drag step: each line's row of the audit table (its figure relation), with the names
// the row's relation reads. The page measures them as the final audit does and refuses a step
// that breaks one that held on the solved figure.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/CEString.h"
#include "model/FigureAudit.h"

class CFConstruction;
class CFConstructionList;
class CFLocationConstraintList;
class gobject;

// The constraint the figure holds for a line the plan could not build (a distance a free
// variable meets), or null.
using HeldConstraintOf = std::function<gobject*(CFConstruction*)>;

struct PageRelation {
    AuditKind kind = AuditKind::unlisted;
    // The engine's name of the constraint the line holds.
    CEString held;
    // The constraint the figure holds for the line where the plan could not build it, which has
    // no name of its own.
    gobject* held_object = nullptr;
    // The named points of the row's relation, in its order: the two ends of a distance, the
    // first point, the vertex and the third point of an angle.
    std::vector<CEString> points;
    // The line of a direction or a slope.
    CEString line;
    // The two objects of an incidence or a tangency, in the line's order; the two sides of an
    // angle between lines; the circle of a radius; the segment a point lies on; the two lines or
    // curves a meeting lies on.
    std::vector<CEString> objects;
    // The quadrant an angle takes, or -1.
    std::int32_t quadrant = -1;
    // Which way a location goes: both points on one side of the line (not opposite sides), the
    // turn clockwise, the point inside the curve, the angle obtuse (not acute), the polygon convex.
    bool sense = true;
};

// The audit rows the page measures on its own figure.
bool PageMeasures(AuditKind kind);

// One relation for every enabled line whose audit row the page measures, in program order; a
// line the plan could not build reads the constraint the figure holds for it.
std::vector<PageRelation> PageRelationsOf(CFConstructionList& constructions, HeldConstraintOf const& held = {});

// The same for the program's location lines (sides of a line, turns, inside a triangle or a
// curve, between two points, acute and obtuse angles, convex and simple polygons, two circles
// apart, one in the other or crossing), after those of its other lines: the line of a side and
// the circles in objects, the points in their row's order (the point first where the row has
// one, a polygon's corners in its order).
std::vector<PageRelation> PageRelationsOf(CFConstructionList& constructions, CFLocationConstraintList& locations,
                                          HeldConstraintOf const& held = {});
