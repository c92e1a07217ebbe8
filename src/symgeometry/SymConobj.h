#pragma once

// The symbolic constructions of free objects (a free point or a circle with a
// free centre, a free line), of a circle with a free centre and a given
// radius, and the wrapper shared by the steps that place a circle of given
// radius.

#include <functional>

#include "geometry/conobj.h"
#include "symgeometry/SymConstruction.h"

// Gives a free point its coordinates from the model's frame, or a circle with
// a free centre new centre variables and, unless its radius is fixed, a new
// radius variable; all hold the current numeric values.
class SymNullPointConstruction : public null_construction, public SymConstruction {
public:
    SymNullPointConstruction(SymGeometryConstructor* constructor, gobject* output)
        : null_construction(output), SymConstruction(constructor) {}
    void do_construction() override;
    // Claims the origin first, then the direction when free points are placed polar.
    void contributes_arbitrary_origin_direction(bool& origin, bool& direction) override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// Gives a free line a new angle and a new constant variable, and offers its
// slope-intercept equation to the model's notifier.
class SymNullLineConstruction : public null_construction, public SymConstruction {
public:
    SymNullLineConstruction(SymGeometryConstructor* constructor, gobject* output)
        : null_construction(output), SymConstruction(constructor) {}
    void do_construction() override;
    void contributes_arbitrary_origin_direction(bool& origin, bool& direction) override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// A circle with a free centre whose radius is the value of a radius edge; a
// radius that is not finite leaves the circle non-existent.
class SymConstructCRadius : public SymNullPointConstruction {
public:
    SymConstructCRadius(SymGeometryConstructor* constructor, gobject* output, gobject* radius_edge)
        : SymNullPointConstruction(constructor, output), m_radius_edge(radius_edge) {}
    // The radius edge alone decides.
    bool inputs_exist() override;
    // The circle is marked not existing too, so no stale radius is drawn.
    void make_outputs_non_existant() override;
    void do_construction() override;

private:
    SCGObject m_radius_edge;
};

// The frame of a step that places a circle of the radius edge's value: the
// radius term and the numeric radius are set from the edge, and parent runs
// with the circle's radius marked fixed, so it creates no radius variable.
// The fixed mark is restored afterwards. A radius that is not finite makes
// the output non-existent and parent does not run.
void SymFixedRadiusConstruction(construction& step, gobject* output, gobject* radius_edge,
                                std::function<void()> const& parent);
