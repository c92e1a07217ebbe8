#pragma once

// Lines tangent to a conic of the figure: through a point, at an angle to a
// line, in a direction, or in a free direction. They have no numeric twin:
// each computes the exact tangent and gives the line its numeric value. The
// branch among the two tangents is recorded from the line's value before
// every run, so a dragged figure keeps the same geometric tangent.

#include "geometry/conobj.h"
#include "symgeometry/SymConstruction.h"

class SymEllipse;
class SymLine;
class gbasic_geomobj;
class s_ellipse;
class s_line;
class s_point;

// The common frame: the tangency edge, the conic at its far end and the
// output line.
class SymTangentEllipseStep : public construction, public SymConstruction {
public:
    bool inputs_exist() override;
    // Clears both existence marks of the line and nothing else.
    void make_outputs_non_existant() override;
    void set_output_dof() override;
    SCGObject output() override { return m_line; }
    LUMBRA_SYM_POST_CONSTRUCTION

    gobject* conic() const { return m_conic.get(); }

protected:
    SymTangentEllipseStep(SymGeometryConstructor* constructor, gbasic_geomobj* line, edge* tangency);
    // The conic's exact value; false without a conic part.
    bool ConicValue(SymEllipse& value) const;
    // +1 when the conic's centre lies strictly on the positive side of the
    // line's current value, inverted for a hyperbola.
    int SideOfConic() const;
    // The tangent with normal (nx, ny) on the recorded side through the
    // conic parameter and determinant; false leaves the line non-existent.
    bool PlaceParallelTangent(SymEllipse& conic, SymScalar const& nx, SymScalar const& ny, int side);
    // Stores the line's symbolic value and its normalised numeric value.
    void StoreLine(SymLine const& line);

    SCGObject m_e1;
    SCGObject m_conic;
    SCGObject m_line;
};

class SymConstructLTangentEllipseTP : public SymTangentEllipseStep {
public:
    SymConstructLTangentEllipseTP(SymGeometryConstructor* constructor, gbasic_geomobj* line, edge* tangency,
                                  edge* incidence);
    bool inputs_exist() override;
    void prepare_construction() override;
    void do_construction() override;
    bool is_constructible() override;
    bool read_branch_from_line(s_line const& line) override;

    // s1 * s2 tells which of the two tangents from p the line is, s2 its
    // orientation; negating the line negates both.
    static void discriminant(s_ellipse const& conic, s_point const& p, s_line const& line, int& s1, int& s2);
    int s1() const { return m_s1; }
    int s2() const { return m_s2; }

private:
    bool PointLiesOnConic() const;

    SCGObject m_e2;
    SCGObject m_point;
    int m_s1 = 1;
    int m_s2 = 1;
    // The signs were read from a line given for the next run, not from the line as it stands.
    bool m_signs_given = false;
};

class SymConstructLTangentEllipseAngle : public SymTangentEllipseStep {
public:
    SymConstructLTangentEllipseAngle(SymGeometryConstructor* constructor, gbasic_geomobj* line, edge* tangency,
                                     edge* angle);
    bool inputs_exist() override;
    void prepare_construction() override;
    void do_construction() override;
    int side() const { return m_side; }
    gobject* reference_line() const { return m_reference_line.get(); }

private:
    SCGObject m_e2;
    SCGObject m_reference_line;
    int m_side = 1;
    bool m_orientation = true;
};

class SymConstructLTangentEllipseDirection : public SymTangentEllipseStep {
public:
    SymConstructLTangentEllipseDirection(SymGeometryConstructor* constructor, gbasic_geomobj* line, edge* tangency,
                                         edge* direction);
    void prepare_construction() override;
    void do_construction() override;
    int side() const { return m_side; }
    int orientation() const { return m_orientation; }

private:
    SCGObject m_e2;
    int m_side = 1;
    int m_orientation = 1;
};

// The direction is a new angle variable seeded from the line's value; the
// line keeps that one degree of freedom.
class SymConstructLTangentEllipse : public SymTangentEllipseStep {
public:
    SymConstructLTangentEllipse(SymGeometryConstructor* constructor, gbasic_geomobj* line, edge* tangency);
    void prepare_construction() override;
    void do_construction() override;
    void contributes_arbitrary_origin_direction(bool& origin, bool& direction) override;
    void set_output_dof() override;
    int side() const { return m_side; }

private:
    int m_side = 1;
};
