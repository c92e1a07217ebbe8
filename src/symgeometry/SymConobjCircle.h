#pragma once

// The symbolic steps that place a point or a circle from distance-type
// edges (incidence, tangency, distance), from a concentricity, from given
// coordinates or from a circle equation. Each runs its numeric twin first;
// the numeric solution and its recorded signs choose the symbolic root.

#include "geometry/conobj.h"
#include "geometry/conobjEquation.h"
#include "geometry/conobjThreeDistance.h"
#include "symgeometry/SymConstruction.h"

class SymCircle;
class SymLine;
class SymPoint;

// On the locus of one distance-type edge: a new angle about a circle or
// point, or a new position along a line; a free radius gets a new variable.
class SymConstructCD : public construct_c_d, public SymConstruction {
public:
    SymConstructCD(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* e)
        : construct_c_d(output, e), SymConstruction(constructor) {}
    void do_construction() override;
    // The direction, when the other object is a circle or a point.
    void contributes_arbitrary_origin_direction(bool& origin, bool& direction) override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// The same with the radius given by a radius edge.
class SymConstructCDRadius : public SymConstructCD {
public:
    SymConstructCDRadius(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* e, edge* radius);
    // The radius edge and the base's inputs: a circle is never built from half its inputs.
    bool inputs_exist() override;
    void do_construction() override;

private:
    SCGObject m_radius_edge;
};

// The intersection of the loci of two distance-type edges.
class SymConstructCDD : public construct_c_d_d, public SymConstruction {
public:
    SymConstructCDD(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* first, edge* second, edge* third)
        : construct_c_d_d(output, first, second, third), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION

    // 0 with point filled; nonzero when there is no such point.
    int sym_find_constructed_point(SymPoint& point);
    bool incident_to_two_tangential_circles_or_lines();
    // The angles the new point makes known, whatever the solve gave.
    void add_knowledge_to_model();
    void AddLineAngleKnowledgeToModel(gobject* line_object, SymLine const& line);
    void AddAngleKnowledgeToModel(gobject* other, SymLine const& line);

    edge* first_edge() const;
    edge* second_edge() const;
    gobject* first_input() const { return m_first_input.get(); }
    gobject* second_input() const { return m_second_input.get(); }
    int first_sign() const { return m_first_sign; }
    int second_sign() const { return m_second_sign; }
};

// The same with the radius given by a radius edge.
class SymConstructCDDRadius : public SymConstructCDD {
public:
    SymConstructCDDRadius(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* first, edge* second,
                          edge* radius);
    bool inputs_exist() override;
    // Tried with the radius of the radius edge.
    bool is_constructible() override;
    void do_construction() override;

private:
    SCGObject m_radius_edge;
};

// A circle of free radius on two loci: the radius is a new variable, or half
// or twice the radius of the circle it is incident and tangent to.
class SymConstructCDDFreeRadius : public construct_c_d_d_free_radius, public SymConstruction {
public:
    SymConstructCDDFreeRadius(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* first, edge* second)
        : construct_c_d_d_free_radius(output, first, second), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION

    int sym_find_constructed_point(SymPoint& point, SymScalar& radius);
    // Changes radius by the amount that makes a centre's and a line's loci
    // touch when they miss each other at the current radius.
    void sym_adjust_radius_dc_dl(SymScalar D, SymScalar& a, SymScalar& b, SymScalar& radius, int k, int m);
};

// A circle meeting three distance-type edges (the Apollonius family).
class SymConstructCDDD : public construct_c_d_d_d, public SymConstruction {
public:
    SymConstructCDDD(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* first, edge* second,
                     edge* third)
        : construct_c_d_d_d(output, first, second, third), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION

    int sym_find_constructed_circle(SymCircle& circle);
    // A circle through two points touching a line through one of them; false
    // leaves the general route to the caller.
    bool special_find_circle_tp_tp_tl(SCGObject a, SCGObject b, SCGObject l, SymCircle& circle, int& status);
    bool tangent_to_three_tangential_circles();
    bool tangent_to_a_circle_and_two_tangential_lines(gobject* c, gobject* l1, gobject* l2);
    bool tangent_and_distance_to_tangent_point(edge* a, edge* b);
    bool degenerate_dp_dp_dp();

private:
    // The circle through the three points, in the simplest form the model's knowledge allows.
    SymCircle circle_through_three_points();
};

// The centre of another object, the radius a new variable (or kept when fixed).
class SymConstructCConcentric : public construct_c_concentric, public SymConstruction {
public:
    SymConstructCConcentric(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* concentric)
        : construct_c_concentric(output, concentric), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructCConcentricRadius : public SymConstructCConcentric {
public:
    SymConstructCConcentricRadius(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* concentric,
                                  edge* radius);
    bool inputs_exist() override;
    void do_construction() override;

private:
    SCGObject m_radius_edge;
};

// Concentric with one object, the radius fixed by a distance-type edge to another.
class SymConstructCConcentricD : public construct_c_concentric_d, public SymConstruction {
public:
    SymConstructCConcentricD(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* concentric,
                             edge* distance)
        : construct_c_concentric_d(output, concentric, distance), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// The centre is the coordinates edge's vector.
class SymConstructCCoordinates : public construct_c_coordinates, public SymConstruction {
public:
    SymConstructCCoordinates(SymGeometryConstructor* constructor, gbasic_geomobj* output, gcoordinates* coordinates)
        : construct_c_coordinates(output, coordinates), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// The circle is the circle-equation edge's circle.
class SymConstructCEquation : public construct_c_equation, public SymConstruction {
public:
    SymConstructCEquation(SymGeometryConstructor* constructor, gbasic_geomobj* output, gcircle_equation* equation)
        : construct_c_equation(output, equation), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};
