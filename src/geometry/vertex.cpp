/*
 * Stores, moves and compares the numeric value of a graph vertex. A value is a kind code plus
 * slots, and the kind decides which slots a transform changes and which a comparison reads, so
 * both switch on it. The vertex layer wraps that record: a transform, a copy or an image update
 * first moves the current value into the previous one, while undo exchanges the current value with
 * a separately held copy. Comparisons and copies between vertices check the other object's class
 * first and do nothing, or answer false, when it holds no such value.
 */
#include "geometry/vertex.h"

#include <cmath>

#include "base/Downcast.h"
#include "geometry/conobj.h"

namespace {

SCReal without_derivatives(SCReal const& v) { return SCReal(v.Value()); }

} // namespace

// ---- basic_geomobj ----------------------------------------------------------------------------

void basic_geomobj::set_point(s_point p) {
    // The remaining slots keep what they held before; compare never reads them for a point.
    m_slot[0] = p.x;
    m_slot[1] = p.y;
    m_kind = kTypePoint;
    assert_real();
}

void basic_geomobj::set_vector(s_vector v) {
    m_slot[0] = v.x;
    m_slot[1] = v.y;
    m_slot[2] = SCReal(0);
    m_kind = kTypeVector;
    assert_real();
}

void basic_geomobj::set_vector3D(s_vector3D v) {
    m_slot[0] = v.x;
    m_slot[1] = v.y;
    m_slot[2] = v.z;
    m_kind = kTypeVector3D;
    assert_real();
}

// The normal is stored as given, without scaling to unit length, so a caller that needs a unit
// normal must pass one.
void basic_geomobj::set_line(s_line l) {
    m_slot[0] = l.normal.x;
    m_slot[1] = l.normal.y;
    m_slot[2] = l.c;
    m_kind = kTypeLine;
    assert_real();
}

void basic_geomobj::set_circle(s_circle c) {
    m_slot[0] = c.centre.x;
    m_slot[1] = c.centre.y;
    m_slot[2] = c.radius;
    m_kind = kTypeCircle;
    assert_real();
}

// Leaves the kind and the third slot alone, so a circle keeps its radius when its centre moves.
void basic_geomobj::set_center(s_point p) {
    m_slot[0] = p.x;
    m_slot[1] = p.y;
    assert_real();
}

void basic_geomobj::set_point_nearest_origin(s_point p) {
    m_kind = kTypeLine;
    SCReal length = p.length();
    // A point this close to the origin gives no usable direction, and inverting its length could
    // divide by zero, so the stored normal stays and only the offset becomes 0.
    if (length < SCReal(1e-8)) {
        m_slot[2] = SCReal(0);
    } else {
        s_vector previous_normal(m_slot[0], m_slot[1]);
        bool flip = previous_normal * p < SCReal(1);
        s_vector normal = p * length.inverse();
        m_slot[0] = normal.x;
        m_slot[1] = normal.y;
        m_slot[2] = flip ? -length : length;
    }
    assert_real();
}

void basic_geomobj::reset_for_constraint_solution() {
    for (SCReal& slot : m_slot) slot = without_derivatives(slot);
}

void basic_geomobj::apply_transform(transform const& t) {
    switch (m_kind) {
    case kTypeCircle: {
        // Computed in full before either slot is written, since as_point reads the same two slots.
        s_point centre = t * as_point();
        m_slot[0] = centre.x;
        m_slot[1] = centre.y;
        m_slot[2] = m_slot[2] * t.scale();
        break;
    }
    case kTypePoint: set_center(t * as_point()); break;
    case kTypeLine: set_line(t * s_line(m_slot[0], m_slot[1], m_slot[2])); break;
    case kTypeVector: {
        s_vector v = t * s_vector(m_slot[0], m_slot[1]);
        m_slot[0] = v.x;
        m_slot[1] = v.y;
        break;
    }
    // A 3D vector or an empty value passes through unchanged.
    default: break;
    }
    assert_real();
}

// Lines compare by their stored numbers, not as sets of points: (1, 0, -2) and (-1, 0, 2) both
// describe x = 2 yet differ here. Kinds without a case, such as a 3D vector or the empty value,
// are unequal even to themselves.
bool basic_geomobj::compare(basic_geomobj const& other, double normal, double length) const {
    if (m_kind != other.m_kind) return false;
    auto same = [&](int i, double tolerance) {
        // Zero needs its own test because the strict comparison below could not succeed with it,
        // even for identical slots.
        if (tolerance <= 0) return m_slot[i] == other.m_slot[i];
        return fabs(m_slot[i] - other.m_slot[i]) < SCReal(tolerance);
    };
    switch (m_kind) {
    case kTypeCircle: return same(2, length) && same(0, length) && same(1, length);
    case kTypeLine: return same(2, length) && same(0, normal) && same(1, normal);
    case kTypePoint:
    case kTypeVector: return same(0, length) && same(1, length);
    default: return false;
    }
}

bool basic_geomobj::operator==(basic_geomobj const& other) const { return compare(other, 0, 0); }

bool basic_geomobj::is_close(basic_geomobj const& other) const { return compare(other, 1e-8, 1e-8); }

bool basic_geomobj::is_close(basic_geomobj const& other, double length) const { return compare(other, 1e-8, length); }

// ---- gbasic_geomobj ------------------------------------------------------------------------------

void gbasic_geomobj::save_state_for_undo() {
    if (m_undo) *m_undo = m_value;
    else m_undo = std::make_unique<basic_geomobj>(m_value);
    set_old_ui_properties();
}

int gbasic_geomobj::undo() {
    if (!m_undo) m_undo = std::make_unique<basic_geomobj>();
    // Swapping rather than copying makes a second undo bring back the value the first one
    // replaced. With nothing saved beforehand, the current value becomes the empty one.
    std::swap(m_value, *m_undo);
    swap_old_and_new_ui_properties();
    return 0;
}

basic_geomobj const& gbasic_geomobj::undo_value() const {
    // Shared by every vertex without an undo state, so reading one allocates nothing.
    static basic_geomobj const empty;
    return m_undo ? *m_undo : empty;
}

void gbasic_geomobj::reset_for_constraint_solution() {
    m_value.reset_for_constraint_solution();
    gobject::reset_for_constraint_solution();
}

void gbasic_geomobj::apply_transform(transform const& t) {
    m_previous = m_value;
    m_value.apply_transform(t);
    NumericValuesChanged();
}

void gbasic_geomobj::update_transformed_object(gobject* image, transform const& t, int inverse, int orientation) {
    auto* target = dynamic_cast<gbasic_geomobj*>(image);
    if (!target) return;
    // Works on a copy, so the source vertex keeps its value while its image is updated.
    basic_geomobj moved = m_value;
    moved.apply_transform(inverse ? t.inverse() : t);
    target->m_previous = target->m_value;
    if (orientation != -1) {
        target->m_value = moved;
        return;
    }
    // A transformation that reverses the line's orientation: same line, normal turned round.
    s_line l(moved.slot(1), moved.slot(2), moved.slot(3));
    target->m_value.set_line(-l);
    target->set_exists_bits(true);
}

bool gbasic_geomobj::same_data(gobject* other) {
    auto* o = dynamic_cast<gbasic_geomobj*>(other);
    return o && m_value.is_close(o->m_value);
}

void gbasic_geomobj::copy_data(gobject* other) {
    auto* o = dynamic_cast<gbasic_geomobj*>(other);
    if (!o) return;
    m_previous = m_value;
    m_value = o->m_value;
}

void gbasic_geomobj::set_point(s_point p) {
    m_value.set_point(p);
    set_exists_bits(true);
}

void gbasic_geomobj::set_point_if_different(s_point p) {
    s_point current = m_value.as_point();
    // Both coordinates must be within the tolerance; the early return then leaves the value and
    // the exists bits untouched.
    if (fabs(current.x - p.x) < SCReal(1e-8) && fabs(current.y - p.y) < SCReal(1e-8)) return;
    set_point(p);
}

// ---- gnull_gobject ----------------------------------------------------------------------------------

bool gnull_gobject::match_construction(construction*& step, bool make) {
    if (graph_degree() != 0) return false;
    if (make) step = new null_construction(this);
    return true;
}
