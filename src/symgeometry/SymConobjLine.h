#pragma once

// The symbolic steps that place a line from distance-type constraints, from
// an angle to another line, from a direction, or from its equation. Each runs
// its numeric twin first; the twin's recorded branch, side and orientation
// signs then choose among the exact solutions.

#include "geometry/conobjLine.h"
#include "symgeometry/SymConstruction.h"

class SymBasicGeomObj;
class SymLine;
class SymScalar;

// Meets one distance-type edge to a point, circle, line or segment; next to a
// point or circle its direction is a new angle variable.
class SymConstructLD : public construct_l_d, public SymConstruction {
public:
    SymConstructLD(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* e)
        : construct_l_d(output, e), SymConstruction(constructor) {}
    void do_construction() override;
    // Claims the arbitrary direction next to a circle or point.
    void contributes_arbitrary_origin_direction(bool& origin, bool& direction) override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// Meets two distance-type edges to points or circles.
class SymConstructLDD : public construct_l_d_d, public SymConstruction {
public:
    SymConstructLDD(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* first, edge* second)
        : construct_l_d_d(output, first, second), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION

    // 0 with line filled; 1 when an end is not a circle or point, else the
    // status of the common-tangent solver.
    int sym_find_constructed_line(SymLine& line);
    // The tangent to the circle b at its point a, when the model records the
    // line touching b and a lying on b; false leaves line untouched.
    bool perhaps_find_tangent(gobject* a, SymBasicGeomObj* ga, gobject* b, SymBasicGeomObj* gb, SymLine& line);
};

// Parallel to another line at the distance edge's value.
class SymConstructLParallelD : public construct_l_parallel_d, public SymConstruction {
public:
    SymConstructLParallelD(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* e)
        : construct_l_parallel_d(output, e), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// At an angle to another line; its constant is a new distance variable
// unless the arbitrary origin lies on the line carrying the arbitrary direction.
class SymConstructLA : public construct_l_a, public SymConstruction {
public:
    SymConstructLA(SymGeometryConstructor* constructor, gbasic_geomobj* output, gangle* angle)
        : construct_l_a(output, angle), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// At an angle to another line and meeting one distance-type edge.
class SymConstructLAD : public construct_l_a_d, public SymConstruction {
public:
    SymConstructLAD(SymGeometryConstructor* constructor, gbasic_geomobj* output, gangle* angle, edge* distance)
        : construct_l_a_d(output, angle, distance), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION

    // Records the distance of the reference segment's far end from the output
    // when the line passes through the segment's other end at the plain angle.
    void on_line_al_tp(SymScalar angle);
};

// In a given direction; its constant is a new distance variable.
class SymConstructLDir : public construct_l_dir, public SymConstruction {
public:
    SymConstructLDir(SymGeometryConstructor* constructor, gline* output, gdirection* direction)
        : construct_l_dir(output, direction), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// In a given direction and meeting one distance-type edge to a point or circle.
class SymConstructLDirD : public construct_l_dir_d, public SymConstruction {
public:
    SymConstructLDirD(SymGeometryConstructor* constructor, gbasic_geomobj* output, gdirection* direction,
                      edge* distance)
        : construct_l_dir_d(output, direction, distance), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// The coefficients of a line-equation edge, negated when the numeric step
// found its line oriented against them.
class SymConstructLEquation : public construct_l_equation, public SymConstruction {
public:
    SymConstructLEquation(SymGeometryConstructor* constructor, gbasic_geomobj* output, gline_equation* equation)
        : construct_l_equation(output, equation), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};
