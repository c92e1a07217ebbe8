#pragma once

// Edges that tie a point or a defining object to a curve: dependency,
// point on curve, conic focus, conic equation and curve-approximation point.

#include "geometry/edgeConstraint.h"

// The second object depends on the first.
class gdependency : public edge {
public:
    gdependency(gobject* first, gobject* second);
    int type() const override { return kTypeDependency; }
    int ce_type() const override { return kCeDependency; }
    SCGObject copy_edge(gobject* first, gobject* second) override;
};

// The point (first) is a point of the curve (second); kind 134 the nearest one.
class gon_curve : public edge {
public:
    static constexpr int kNearestPoint = 134;

    gon_curve(gobject* point, gobject* curve, int point_kind = kNearestPoint);
    int type() const override { return kTypeOnCurve; }
    int ce_type() const override { return kCeOnCurve; }
    bool exists() const override;
    bool is_numerically_satisfied(SCReal) override { return false; }
    SCGObject copy_edge(gobject* first, gobject* second) override;

    int point_kind() const { return m_point_kind; }

private:
    std::int32_t m_point_kind;
};

// A focus point (first) of a central conic (second): index 0 or 1.
class gconic_focus : public edge {
public:
    gconic_focus(gobject* focus, gobject* conic, int focus_index);
    int type() const override { return kTypeConicFocus; }
    int ce_type() const override { return kCeConicFocus; }
    void on_mark_constraints_for_deletion() override {}
    SCGObject copy_edge(gobject* first, gobject* second) override;

    int focus_index() const { return m_focus_index; }

private:
    std::int32_t m_focus_index;
};

// A conic fixed by a whole numeric conic value; one-ended.
class gellipse_equation : public edge {
public:
    gellipse_equation(gobject* conic, s_ellipse const& value);
    int type() const override { return kTypeEllipseEquation; }
    int ce_type() const override { return kCeEquation; }
    bool exists() const override;
    SCGObject copy_edge(gobject* first, gobject* second) override;
    virtual bool numerically_fixed_coordinates() { return true; }

    s_ellipse const& ellipse() const { return m_ellipse; }
    // The conic object's current value.
    s_ellipse measured_ellipse() const;

private:
    s_ellipse m_ellipse;
};

// A point (first) of a curve approximation (second) with its index; a
// negative index counts back from the last point.
class gcurve_approximation_point : public edge {
public:
    gcurve_approximation_point(gobject* point, gobject* approximation, int index);
    int type() const override { return kTypeCurveApproximationPoint; }
    int ce_type() const override { return kCeCurveApproximationPoint; }
    SCGObject copy_edge(gobject* first, gobject* second) override;

    int point_index() const { return m_index; }

private:
    std::int32_t m_index;
};
