#pragma once

// Exact ellipses fixed by their centre, semi-axis ends and a tangent line or
// a point on them. The first five run their numeric twin first; whatever the
// relations leave free becomes a new variable at the numeric value.

#include "geometry/construct_ellipse.h"
#include "symgeometry/SymConstruction.h"

class SymEllipse;
class SymPoint;

// The shared exact step of the five: after the numeric step, unless it left
// the ellipse non-existent, the scratch conic replaces the held value.
class SymEllipseRelationStep : public SymConstruction {
public:
    explicit SymEllipseRelationStep(SymGeometryConstructor* constructor) : SymConstruction(constructor) {}
    virtual int find_constructed_ellipse(SymEllipse& result) = 0;

protected:
    void SymDoConstruction(construction& step, gellipse* conic);
    SymPoint PointAt(gobject* end) const;
};

// Centre given.
class SymConstructEllipseC : public construct_ellipse_c, public SymEllipseRelationStep {
public:
    SymConstructEllipseC(SymGeometryConstructor* constructor, gellipse* conic, edge* centre)
        : construct_ellipse_c(conic, centre), SymEllipseRelationStep(constructor) {}
    using construct_ellipse_c::find_constructed_ellipse;
    int find_constructed_ellipse(SymEllipse& result) override;
    void do_construction() override {
        construct_ellipse_c::do_construction();
        SymDoConstruction(*this, conic());
    }
    LUMBRA_SYM_POST_CONSTRUCTION
};

// One axis end given.
class SymConstructEllipseAx : public construct_ellipse_ax, public SymEllipseRelationStep {
public:
    SymConstructEllipseAx(SymGeometryConstructor* constructor, gellipse* conic, edge* axis)
        : construct_ellipse_ax(conic, axis), SymEllipseRelationStep(constructor) {}
    using construct_ellipse_ax::find_constructed_ellipse;
    int find_constructed_ellipse(SymEllipse& result) override;
    void do_construction() override {
        construct_ellipse_ax::do_construction();
        SymDoConstruction(*this, conic());
    }
    LUMBRA_SYM_POST_CONSTRUCTION
};

// Centre and one axis end given.
class SymConstructEllipseCAx : public construct_ellipse_c_ax, public SymEllipseRelationStep {
public:
    SymConstructEllipseCAx(SymGeometryConstructor* constructor, gellipse* conic, edge* centre, edge* axis)
        : construct_ellipse_c_ax(conic, centre, axis), SymEllipseRelationStep(constructor) {}
    using construct_ellipse_c_ax::find_constructed_ellipse;
    int find_constructed_ellipse(SymEllipse& result) override;
    void do_construction() override {
        construct_ellipse_c_ax::do_construction();
        SymDoConstruction(*this, conic());
    }
    LUMBRA_SYM_POST_CONSTRUCTION
};

// Both axis ends given; the centre turns about them.
class SymConstructEllipseAxAx : public construct_ellipse_ax_ax, public SymEllipseRelationStep {
public:
    SymConstructEllipseAxAx(SymGeometryConstructor* constructor, gellipse* conic, edge* first_axis, edge* second_axis)
        : construct_ellipse_ax_ax(conic, first_axis, second_axis), SymEllipseRelationStep(constructor) {}
    using construct_ellipse_ax_ax::find_constructed_ellipse;
    int find_constructed_ellipse(SymEllipse& result) override;
    void do_construction() override {
        construct_ellipse_ax_ax::do_construction();
        SymDoConstruction(*this, conic());
    }
    // Claims the figure's arbitrary direction.
    void contributes_arbitrary_origin_direction(bool& origin, bool& direction) override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// Centre and both axis ends given.
class SymConstructEllipseCAxAx : public construct_ellipse_c_ax_ax, public SymEllipseRelationStep {
public:
    SymConstructEllipseCAxAx(SymGeometryConstructor* constructor, gellipse* conic, edge* centre, edge* first_axis,
                             edge* second_axis)
        : construct_ellipse_c_ax_ax(conic, centre, first_axis, second_axis), SymEllipseRelationStep(constructor) {}
    using construct_ellipse_c_ax_ax::find_constructed_ellipse;
    int find_constructed_ellipse(SymEllipse& result) override;
    void do_construction() override {
        construct_ellipse_c_ax_ax::do_construction();
        SymDoConstruction(*this, conic());
    }
    LUMBRA_SYM_POST_CONSTRUCTION
};

// The ellipse touches a line, or passes through a point, with its centre and
// first semi-axis end given or new free points. Only the exact value is set.
class SymEllipseTangencyStep : public construction, public SymConstruction {
public:
    bool inputs_exist() override;
    // Clears the ellipse's existence marks; the recorded existence stays.
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;
    SCGObject output() override { return m_output; }
    LUMBRA_SYM_POST_CONSTRUCTION

    int find_constructed_ellipse(SymEllipse& result);

protected:
    SymEllipseTangencyStep(SymGeometryConstructor* constructor, gellipse* conic, bool centre, bool axis,
                           std::initializer_list<edge*> edges);

    SCGObject m_edges[3];
    SCGObject m_ends[3];
    int m_count = 0;
    SCGObject m_output;

private:
    bool m_centre_given;
    bool m_axis_given;
};

class SymConstructEllipseT : public SymEllipseTangencyStep {
public:
    SymConstructEllipseT(SymGeometryConstructor* constructor, gellipse* conic, edge* tangency)
        : SymEllipseTangencyStep(constructor, conic, false, false, {tangency}) {}
};

class SymConstructEllipseCT : public SymEllipseTangencyStep {
public:
    SymConstructEllipseCT(SymGeometryConstructor* constructor, gellipse* conic, edge* centre, edge* tangency)
        : SymEllipseTangencyStep(constructor, conic, true, false, {centre, tangency}) {}
};

class SymConstructEllipseAxT : public SymEllipseTangencyStep {
public:
    SymConstructEllipseAxT(SymGeometryConstructor* constructor, gellipse* conic, edge* axis, edge* tangency)
        : SymEllipseTangencyStep(constructor, conic, false, true, {axis, tangency}) {}
};

class SymConstructEllipseCAxT : public SymEllipseTangencyStep {
public:
    SymConstructEllipseCAxT(SymGeometryConstructor* constructor, gellipse* conic, edge* centre, edge* axis,
                            edge* tangency)
        : SymEllipseTangencyStep(constructor, conic, true, true, {centre, axis, tangency}) {}
};

// A conic no constraint fixes: its six coefficients become new variables at
// the numeric ones.
class SymNullConicConstruction : public null_construction, public SymConstruction {
public:
    SymNullConicConstruction(SymGeometryConstructor* constructor, gellipse* conic);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};
