#pragma once

// Edges that tie an object to a fixed value or to one other object without a
// distance or an angle: coordinates, equations, vector differences, points on
// curves and their animation, counts, definitions, dependencies and foci.

#include "geometry/coregeom.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

class CEString;

// A point's coordinates; one-ended.
class gcoordinates : public edge {
public:
    gcoordinates(gobject* point, s_vector const& coordinates);
    int type() const override { return kTypeCoordinates; }
    int ce_type() const override { return kCeCoordinates; }
    bool exists() const override;
    bool is_scalar() const override { return false; }
    s_vector as_vector() const override { return m_coordinates; }
    bool is_numerically_satisfied(SCReal tolerance) override;
    SCGObject copy_edge(gobject* first, gobject* second) override;
    virtual bool numerically_fixed_coordinates() { return true; }
    virtual bool numerically_fixed_both_coordinates() { return true; }
    void set_coordinates(s_vector const& coordinates) { m_coordinates = coordinates; }

private:
    s_vector m_coordinates;
};

// A line's equation, coefficients as given (not normalised); one-ended.
class gline_equation : public edge {
public:
    gline_equation(gobject* line, s_line const& equation);
    int type() const override { return kTypeLineEquation; }
    int ce_type() const override { return kCeEquation; }
    bool exists() const override;
    bool is_scalar() const override { return false; }
    s_line as_line() const override { return m_equation; }
    bool is_numerically_satisfied(SCReal tolerance) override;
    SCGObject copy_edge(gobject* first, gobject* second) override;
    virtual bool numerically_fixed_coordinates() { return true; }
    virtual bool IsAxis() { return false; }
    void set_line(s_line const& equation) { m_equation = equation; }

private:
    s_line m_equation;
};

class gcircle_equation : public edge {
public:
    gcircle_equation(gobject* circle, s_circle const& value);
    int type() const override { return kTypeCircleEquation; }
    int ce_type() const override { return kCeEquation; }
    bool exists() const override;
    bool is_scalar() const override { return false; }
    s_circle as_circle() const override { return m_circle; }
    bool is_numerically_satisfied(SCReal tolerance) override;
    SCGObject copy_edge(gobject* first, gobject* second) override;
    virtual bool numerically_fixed_coordinates() { return true; }
    void set_circle(s_circle const& circle) { m_circle = circle; }

private:
    s_circle m_circle;
};

class gellipse_equation : public edge {
public:
    gellipse_equation(gobject* conic, s_ellipse const& value);
    int type() const override { return kTypeEllipseEquation; }
    int ce_type() const override { return kCeEquation; }
    bool exists() const override;
    bool is_scalar() const override { return false; }
    SCGObject copy_edge(gobject* first, gobject* second) override;
    virtual bool numerically_fixed_coordinates() { return true; }

    s_ellipse const& conic() const { return m_conic; }
    void set_conic(s_ellipse const& conic) { m_conic = conic; }
    // The conic the constrained object has now; the stored one when the
    // object is not a conic.
    s_ellipse measured_ellipse() const;

private:
    s_ellipse m_conic;
};

// second = first + vector.
class gvector_difference : public edge {
public:
    gvector_difference(gobject* first, gobject* second, s_vector const& vector);
    int type() const override { return kTypeVectorDifference; }
    int ce_type() const override { return kCeVectorDifference; }
    bool is_scalar() const override { return false; }
    s_vector as_vector() const override { return m_vector; }
    bool perhaps_mark_for_deletion() override;
    bool is_numerically_satisfied(SCReal tolerance) override;
    SCGObject copy_edge(gobject* first, gobject* second) override;
    virtual bool numerically_fixed_coordinates() { return true; }
    void set_vector(s_vector const& vector) { m_vector = vector; }

private:
    s_vector m_vector;
};

// The point (first end) lies on the curve (second end).
class gon_curve : public edge {
public:
    static constexpr int kNearest = 134;
    static constexpr int kMaximum = 135;
    static constexpr int kMinimum = 136;
    static constexpr int kXIntercept = 137;
    static constexpr int kYIntercept = 138;

    gon_curve(gobject* point, gobject* curve);
    int type() const override { return kTypeOnCurve; }
    int ce_type() const override { return kCeOnCurve; }
    bool exists() const override;
    bool is_scalar() const override { return false; }
    bool is_numerically_satisfied(SCReal) override { return false; }
    SCGObject copy_edge(gobject* first, gobject* second) override;

    int point_kind() const { return m_point_kind; }
    void set_point_kind(int kind) { m_point_kind = kind; }

private:
    std::int32_t m_point_kind = kNearest;
};

// The point moves along the curve with the parameter t in [t0, t1].
class ganimation : public gon_curve {
public:
    ganimation(gobject* point, gobject* curve, SCReal t, SCReal t0, SCReal t1);
    int type() const override { return kTypeAnimation; }
    int ce_type() const override { return kCeAnimation; }
    bool is_scalar() const override { return true; }
    void set_scalar(SCReal value) override { set_t(value); }
    gobject* copy_to_list(gob_list*) override { return nullptr; }
    SCGObject copy_edge(gobject* first, gobject* second) override;
    virtual void set_t(SCReal t) { m_t = t; }
    virtual CEString t0_display(int format);
    virtual CEString t1_display(int format);
    // Numbers only; false for a text that is not a finite number. Bounds of
    // magnitude 1e6 or more are ignored.
    virtual bool set_bounds(CEString const& text0, CEString const& text1);

    void set_t_from_point_position();
    void set_t_relative(SCReal r);
    SCReal initial_t_relative() const;
    void replace_needed_incidences(constraint_engine* engine);
    SCReal t() const { return m_t; }
    SCReal projected_t() const { return m_projected_t; }
    SCReal t0() const { return m_t0; }
    SCReal t1() const { return m_t1; }

private:
    SCReal m_t;
    SCReal m_projected_t;
    SCReal m_t0;
    SCReal m_t1;
};

// Fixes an integer count of its object (the side count of a regular polygon).
class gcount : public edge {
public:
    gcount(gobject* object, int n);
    int type() const override { return kTypeCount; }
    int ce_type() const override { return kCeCount; }
    bool exists() const override;
    bool is_scalar() const override { return true; }
    // The floor of the value.
    void set_scalar(SCReal value) override;
    SCReal as_scalar() const override { return SCReal(m_count); }
    SCReal value() const override { return SCReal(m_count); }

    int count() const { return m_count; }

private:
    std::int32_t m_count;
};

// The numeric value the object is to take.
class gdefinition : public edge {
public:
    gdefinition(gobject* object, basic_geomobj const& value);
    int type() const override { return kTypeDefinition; }
    int ce_type() const override { return kCeDefinition; }
    bool exists() const override;
    bool is_scalar() const override { return false; }
    SCGObject copy_edge(gobject* first, gobject* second) override;

    basic_geomobj const& definition() const { return m_value; }

private:
    basic_geomobj m_value;
};

// The second end depends on the first.
class gdependency : public edge {
public:
    gdependency(gobject* first, gobject* second);
    int type() const override { return kTypeDependency; }
    int ce_type() const override { return kCeDependency; }
    bool is_scalar() const override { return false; }
    SCGObject copy_edge(gobject* first, gobject* second) override;
};

// The focus point (first end) of the central conic (second end).
class gconic_focus : public edge {
public:
    gconic_focus(gobject* focus, gobject* conic, int index);
    int type() const override { return kTypeConicFocus; }
    int ce_type() const override { return kCeConicFocus; }
    bool is_scalar() const override { return false; }
    // Never takes a tentative mark.
    void on_mark_constraints_for_deletion() override {}
    SCGObject copy_edge(gobject* first, gobject* second) override;

    int focus_index() const { return m_index; }

private:
    std::int32_t m_index;
};
