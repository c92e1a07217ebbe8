/*
 * Keeps the two halves of a point in step: its numeric position and the two symbolic coordinates,
 * each with a cached real value. Depending on the operation, a change goes to both halves or is
 * read back from the numeric one into the cache. Copies and images are made at the real value of a
 * symbolic point and then given that point itself.
 */
#include "symgeometry/SymGPoint.h"

#include "algebra/RValue.h"
#include "algebra/RValueVariables.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymTransform.h"

// The qualified call bypasses virtual dispatch; a plain self->copy_data(other) would come back
// here through the override and never end. A source without a symbolic part leaves part as it was.
void SymCopyData(gbasic_geomobj* self, SymBasicGeomObj* part, gobject* other) {
    self->gbasic_geomobj::copy_data(other);
    if (auto* from = dynamic_cast<SymBasicGeomObj*>(other)) part->CopyData(*from);
}

SymGPoint::SymGPoint(SymGeometryConstructor* constructor, s_point const& position)
    : gpoint(position), SymGCirc(constructor, SymBasicGeomObj::kTypePoint), m_start(position) {}

void SymGPoint::move(s_point v) {
    s_point p = as_point();
    value().set_point(s_point(p.x + v.x, p.y + v.y));
    SymScalar* c = SymBasicGeomObj::m_value.data();
    // Each component is advanced from its own cached value, not set from p: a cached 1 dragged by
    // 3 becomes 4.
    c[0].SetRealValueOnDrag(c[0].RealValue() + v.x);
    c[1].SetRealValueOnDrag(c[1].RealValue() + v.y);
}

void SymGPoint::NumericValuesChanged() {
    s_point p = as_point();
    SymBasicGeomObj::m_value[0].SetRealValue(p.x);
    SymBasicGeomObj::m_value[1].SetRealValue(p.y);
}

void SymGPoint::ApplyTransform(SymTransform const& t) {
    ApplySymTransform(t);
    apply_transform(t.RealTransform());
}

SCGObject SymGPoint::create_same_type() {
    SymPoint p = AsPoint();
    auto* copy = new SymGPoint(m_constructor, p.RealPoint());
    SCGObject handle(copy);
    copy->SetPoint(p);
    return handle;
}

SCGObject SymGPoint::create_transformed_point(gtransform* t) {
    SymGTransform* st = SymGeomModel::AsSymGTransform(t);
    // A transform without a symbolic form can only give a numeric image, so the base class makes
    // it.
    if (!st) return gpoint::create_transformed_point(t);
    SymPoint image = st->m_transform * AsPoint();
    auto* copy = new SymGPoint(m_constructor, image.RealPoint());
    SCGObject handle(copy);
    copy->SetPoint(image);
    return handle;
}

bool SymGPoint::is_numerically_fixed_point() {
    return pinned() && IsLockedNumber(SymBasicGeomObj::m_value[0]) && IsLockedNumber(SymBasicGeomObj::m_value[1]);
}

bool SymGPoint::EvaluatePointAt(SymScalar const& variable, SCReal value, s_point& out) {
    SymPoint p = AsPoint();
    SymScalar x = p.x();
    SymScalar y = p.y();
    out = s_point(x.EvaluateAtReal(variable, value), y.EvaluateAtReal(variable, value));
    return is_finite_value(out.x) && is_finite_value(out.y);
}

void SymGPoint::copy_data(gobject* other) {
    SymCopyData(this, this, other);
    // A source of another kind has no starts to give, so this point keeps its own.
    if (auto* from = dynamic_cast<SymGPoint*>(other)) {
        m_start = from->m_start;
        m_start_tells_branch = from->m_start_tells_branch;
        m_contact_start = from->m_contact_start;
        m_contact_told = from->m_contact_told;
        m_coincident = from->m_coincident;
        m_coincident_start = from->m_coincident_start;
        m_coincident_known = from->m_coincident_known;
        m_coincident_centres[0] = from->m_coincident_centres[0];
        m_coincident_centres[1] = from->m_coincident_centres[1];
        m_meeting_start = from->m_meeting_start;
        m_meeting_start_kept = from->m_meeting_start_kept;
        m_sketched_start = from->m_sketched_start;
        m_sketched_start_kept = from->m_sketched_start_kept;
        m_meeting_later_starts = from->m_meeting_later_starts;
        m_meeting_clearance = from->m_meeting_clearance;
    }
}
