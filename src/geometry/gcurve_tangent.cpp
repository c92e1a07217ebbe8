#include "geometry/gcurve_tangent.h"

#include <cmath>

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeCurve.h"
#include "geometry/gcurve.h"

namespace {

void mark(SCGObject const& g) {
    if (g) g->set_state_bit(gobject::kBitMarkedForDeletion, true);
}

} // namespace

// ---- gintersection ------------------------------------------------------------------------------------

gintersection::gintersection(gobject* first, gobject* second, gobject* point)
    : m_first(first), m_second(second), m_point(point) {}

bool gintersection::perhaps_mark_for_deletion() {
    if (marked_for_deletion() || !(is_marked(m_first) || is_marked(m_second) || is_marked(m_point))) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

void gintersection::perhaps_select() {
    if (chosen(m_first) && chosen(m_second) && chosen(m_point)) set_state_bit(kBitSelectedInConsequence, true);
}

gobject* gintersection::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list || !m_first || !m_second || !m_point) return nullptr;
    gobject* a = m_first->copy_to_list(list);
    gobject* b = m_second->copy_to_list(list);
    gobject* p = m_point->copy_to_list(list);
    if (!a || !b || !p) return nullptr;
    SCGObject copy(new gintersection(a, b, p));
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

gobject* gintersection::intersects(gobject* a, gobject* b) const {
    bool const same = (a == first_object() && b == second_object()) || (a == second_object() && b == first_object());
    return same ? point() : nullptr;
}

bool gintersection::replace_object(gobject* old_object, gobject* new_object) {
    bool replaced = false;
    for (SCGObject* h : {&m_first, &m_second, &m_point}) {
        if (h->get() != old_object) continue;
        *h = SCGObject(new_object);
        replaced = true;
    }
    return replaced;
}

// ---- gcurve_tangent -----------------------------------------------------------------------------------

gcurve_tangent::gcurve_tangent(gcurve* curve, gpoint* point, gbasic_geomobj* tangent)
    : m_curve(curve), m_point(point), m_tangent(tangent) {}

bool gcurve_tangent::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    if (!(is_marked(m_curve) || is_marked(m_point) || is_marked(m_tangent))) return false;
    // The tangent line goes with its curve or point.
    set_state_bit(kBitMarkedForDeletion, true);
    mark(m_curve_dependency);
    mark(m_point_dependency);
    mark(m_tangent_dependency);
    mark(m_tangent);
    return true;
}

void gcurve_tangent::perhaps_select() {
    if (!chosen(m_curve) || !chosen(m_tangent)) return;
    set_state_bit(kBitSelectedInConsequence, true);
    if (m_point) m_point->set_state_bit(kBitSelectedInConsequence, true);
}

void gcurve_tangent::clean_for_deletion() {
    m_curve_dependency.reset();
    m_point_dependency.reset();
    m_tangent_dependency.reset();
}

gobject* gcurve_tangent::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list || !m_curve || !m_point || !m_tangent) return nullptr;
    gobject* c = m_curve->copy_to_list(list);
    gobject* p = m_point->copy_to_list(list);
    gobject* t = m_tangent->copy_to_list(list);
    if (!c || !p || !t) return nullptr;
    SCGObject copy(new gcurve_tangent(As<gcurve>(c), As<gpoint>(p), As<gbasic_geomobj>(t)));
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

void gcurve_tangent::on_added_to_constraint_engine(constraint_engine* engine) {
    m_curve_dependency = SCGObject(new gdependency(curve(), this));
    m_point_dependency = SCGObject(new gdependency(point(), this));
    m_tangent_dependency = SCGObject(new gdependency(this, tangent()));
    if (!engine) return;
    engine->add_no_display(m_curve_dependency.get(), true, true);
    engine->add_no_display(m_point_dependency.get(), true, true);
    engine->add_no_display(m_tangent_dependency.get(), true, true);
}

bool gcurve_tangent::match_construction(construction*& step, bool make) {
    if (graph_degree() != 4) return false;
    if (make) step = create_construction();
    return true;
}

construction* gcurve_tangent::create_construction() {
    return new construct_curve_tangent(As<gcurve>(curve()), As<gpoint>(point()), As<gbasic_geomobj>(tangent()));
}

// ---- construct_curve_tangent --------------------------------------------------------------------------

construct_curve_tangent::construct_curve_tangent(gcurve* curve, gpoint* point, gbasic_geomobj* output)
    : m_curve(curve), m_point(point), m_output(output) {}

bool construct_curve_tangent::inputs_exist() {
    return m_curve && m_curve->value_exists() && m_point && m_point->value_exists();
}

void construct_curve_tangent::make_outputs_non_existant() {
    m_output->set_exists_bits(false);
    record_output_exists(false);
}

void construct_curve_tangent::do_construction() {
    auto* point = As<gbasic_geomobj>(m_point.get());
    s_line line = As<gcurve>(m_curve.get())->tangent(point->as_point(), point->value().slot(4));
    auto* out = As<gbasic_geomobj>(m_output.get());
    out->previous_value() = out->value();
    out->value().set_line(line);
    out->set_exists_bits(true);
    record_output_exists(true);
}

void construct_curve_tangent::set_output_dof() { m_output->set_dof_weight(0); }

bool gcurve_tangent::is_numerically_satisfied(SCReal tolerance) {
    auto* curve = dynamic_cast<gcurve*>(m_curve.get());
    auto* point = dynamic_cast<gbasic_geomobj*>(m_point.get());
    gobject* line = m_tangent.get();
    if (!curve || !point || !line) return true;
    if (!curve->exists() || !point->exists() || !line->exists()) return false;
    s_line const held = line->as_line();
    if (fabs(distance(point->as_point(), held)) >= tolerance) return false;
    // Only a conic's tangent is exact; a graph's or parametric curve's comes from its
    // sampled approximation, which moves with the point's parameter, and is not judged.
    if (!dynamic_cast<gellipse*>(curve)) return true;
    s_line const wanted = curve->tangent(point->as_point(), point->value().slot(4));
    // The sine of the angle between the two lines, from their normals in doubles.
    double const wx = wanted.normal.x.AsDouble(), wy = wanted.normal.y.AsDouble();
    double const hx = held.normal.x.AsDouble(), hy = held.normal.y.AsDouble();
    double const lengths = std::hypot(wx, wy) * std::hypot(hx, hy);
    if (!(lengths > 0) || !std::isfinite(lengths)) return false;
    return std::fabs((wx * hy - wy * hx) / lengths) < tolerance.AsDouble();
}
