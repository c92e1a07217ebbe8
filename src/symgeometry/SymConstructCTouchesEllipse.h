#pragma once

// A point (or a circle's centre) on a conic of the figure: at a free
// parameter, or where a line meets the conic. The position is computed here,
// numerically as the value of the exact one.

#include <vector>

#include "geometry/conobj.h"
#include "symgeometry/SymConstruction.h"

class SymPoint;
class gbasic_geomobj;
class s_ellipse;
class s_line;
class s_point;

// The common frame: the output object and its existence marks.
class SymTouchesEllipseStep : public construction, public SymConstruction {
public:
    // Clears both existence marks of the object and nothing else.
    void make_outputs_non_existant() override;
    void set_output_dof() override;
    SCGObject output() override { return m_object; }
    LUMBRA_SYM_POST_CONSTRUCTION

protected:
    SymTouchesEllipseStep(SymGeometryConstructor* constructor, gbasic_geomobj* object);
    // Stores p as the object's centre, symbolic and numeric.
    void StoreCentre(SymPoint const& p);

    SCGObject m_conic;
    SCGObject m_object;
};

// On the conic at a new free parameter seeded from the object's position; on
// an ellipse or hyperbola on the side of the first axis its normal points to.
class SymConstructCTouchesEllipse : public SymTouchesEllipseStep {
public:
    SymConstructCTouchesEllipse(SymGeometryConstructor* constructor, gbasic_geomobj* object, edge* tangency);
    bool inputs_exist() override;
    void prepare_construction() override;
    void do_construction() override;

private:
    SCGObject m_e;
};

// Where the line meets the conic, on the recorded side.
class SymConstructCTouchesEllipseOnLine : public SymTouchesEllipseStep {
public:
    SymConstructCTouchesEllipseOnLine(SymGeometryConstructor* constructor, gbasic_geomobj* object, edge* on_curve,
                                      edge* incidence);
    bool inputs_exist() override;
    void prepare_construction() override;
    void do_construction() override;

    // +1 or -1; the two intersections of a line with a conic differ.
    static int discriminant(s_point const& p, s_line const& line, s_ellipse const& conic);
    // A constructed point on both the line and the conic.
    bool AlreadyHaveOneIntersection(SymPoint& q);
    // The line's other meeting with the conic, where it has one.
    std::vector<basic_geomobj> other_solutions() override;
    int sign() const { return m_sign; }

private:
    SCGObject m_e1;
    SCGObject m_e2;
    SCGObject m_line;
    int m_sign = 1;
};
