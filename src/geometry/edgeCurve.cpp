#include "geometry/edgeCurve.h"

#include "base/Downcast.h"
#include "geometry/gcurve.h"

gdependency::gdependency(gobject* first, gobject* second) : edge(first, second) { set_dof_weight(2); }

SCGObject gdependency::copy_edge(gobject* first, gobject* second) { return SCGObject(new gdependency(first, second)); }

gon_curve::gon_curve(gobject* point, gobject* curve, int point_kind) : edge(point, curve), m_point_kind(point_kind) {}

bool gon_curve::exists() const { return first() && second() && first()->exists() && second()->exists(); }

SCGObject gon_curve::copy_edge(gobject* first, gobject* second) {
    return SCGObject(new gon_curve(first, second, m_point_kind));
}

gconic_focus::gconic_focus(gobject* focus, gobject* conic, int focus_index)
    : edge(focus, conic), m_focus_index(focus_index) {
    set_dof_weight(2);
}

SCGObject gconic_focus::copy_edge(gobject* first, gobject* second) {
    return SCGObject(new gconic_focus(first, second, m_focus_index));
}

gellipse_equation::gellipse_equation(gobject* conic, s_ellipse const& value) : edge(conic, nullptr), m_ellipse(value) {
    set_dof_weight(5);
}

bool gellipse_equation::exists() const { return first() && first()->exists(); }

SCGObject gellipse_equation::copy_edge(gobject* first, gobject*) {
    return SCGObject(new gellipse_equation(first, m_ellipse));
}

s_ellipse gellipse_equation::measured_ellipse() const {
    auto* conic = dynamic_cast<gellipse*>(first());
    return conic ? conic->ellipse() : s_ellipse();
}

gcurve_approximation_point::gcurve_approximation_point(gobject* point, gobject* approximation, int index)
    : edge(point, approximation), m_index(index) {}

SCGObject gcurve_approximation_point::copy_edge(gobject* first, gobject* second) {
    return SCGObject(new gcurve_approximation_point(first, second, m_index));
}
