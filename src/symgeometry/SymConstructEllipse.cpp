/*
 * Turns ellipse constraints into exact conics, each given by its centre, the end of its first
 * semi-axis and the squared length of its second. The relation steps let the numeric construction
 * run first, then read from its result the values of whatever the inputs leave free and make model
 * variables of them. The tangency steps have no numeric twin: they take missing points from the
 * conic's held exact value and solve for the squared second semi-axis. A free conic gets its exact
 * value straight from its numeric coefficients. In all of them the finished conic is handed over
 * through SetSymConic.
 */
#include "symgeometry/SymConstructEllipse.h"

#include "base/Downcast.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcurve.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGeomModel.h"

namespace {

SymScalar Squared(SymScalar const& x) { return x * x; }

// Turns counterclockwise and keeps the length: (1, 0) becomes (0, 1).
SymVector QuarterTurn(SymVector const& v) { return SymVector(-v.y(), v.x(), false); }

} // namespace

// ---- on the numeric twins ----

SymPoint SymEllipseRelationStep::PointAt(gobject* end) const {
    // An end without a symbolic part enters as constants at its numeric position, so the formulas
    // below need no separate case for it.
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(end);
    if (part) return part->AsPoint();
    s_point const p = end ? end->as_point() : s_point();
    return SymPoint(SymScalar(p.x), SymScalar(p.y));
}

void SymEllipseRelationStep::SymDoConstruction(construction& step, gellipse* conic) {
    // The numeric step has already run. If it found no ellipse, the exact value held from before
    // is left untouched.
    if (!conic->value_exists()) return;
    SymEllipse scratch(nullptr);
    int const status = find_constructed_ellipse(scratch);
    SymGBasicEllipse* part = SymGeomModel::AsSymGBasicEllipse(conic);
    if (status != 0) {
        step.make_outputs_non_existant();
        return;
    }
    if (part) part->SetSymConic(scratch);
}

// The centre is exact; the first axis end and the second semi-axis length become variables. With
// the centre at (0, 0), p2 = (3, 0) and p3 = (0, 2), d is 2 and the squared size passed on is 4.
int SymConstructEllipseC::find_constructed_ellipse(SymEllipse& result) {
    SymGeomModel* model = Model();
    if (!model) return 1;
    s_ellipse const& e = current();
    SymPoint const c = PointAt(m_inputs[0].get());
    SymPoint const a = model->CreatePoint(e.p2);
    SymScalar const d = model->CreateDistance(distance(e.p3, c.RealPoint()));
    result = SymEllipse(m_constructor, c, a, Squared(d), ellipse_type);
    return 0;
}

// Here the centre is the free point, so the second semi-axis is measured from the numeric centre
// p1, the same value m is created at.
int SymConstructEllipseAx::find_constructed_ellipse(SymEllipse& result) {
    SymGeomModel* model = Model();
    if (!model) return 1;
    s_ellipse const& e = current();
    SymPoint const p = PointAt(m_inputs[0].get());
    SymPoint const m = model->CreatePoint(e.p1);
    SymScalar const d = model->CreateDistance(distance(e.p3, e.p1));
    result = SymEllipse(m_constructor, m, p, Squared(d), ellipse_type);
    return 0;
}

int SymConstructEllipseCAx::find_constructed_ellipse(SymEllipse& result) {
    SymGeomModel* model = Model();
    if (!model) return 1;
    s_ellipse const& e = current();
    SymScalar const d = model->CreateDistance(distance(e.p3, e.p1));
    result =
        SymEllipse(m_constructor, PointAt(m_inputs[0].get()), PointAt(m_inputs[1].get()), Squared(d), ellipse_type);
    return 0;
}

// The semi-axes are perpendicular, so the centre sees both ends at a right angle and lies on the
// circle with them as diameter. One angle about their midpoint is therefore the only variable. For
// ends (2, 0) and (0, 2) and a numeric centre (0, 0), the midpoint is (1, 1), theta is 225 degrees
// and the radius is the root of 2, which gives back (0, 0) and a squared size of 4.
int SymConstructEllipseAxAx::find_constructed_ellipse(SymEllipse& result) {
    SymGeomModel* model = Model();
    if (!model) return 1;
    s_ellipse const& e = current();
    SymPoint const p1 = PointAt(m_inputs[0].get()), p2 = PointAt(m_inputs[1].get());
    SymVector const m = (p1 + p2) / SymScalar(2);
    SymScalar const theta = model->CreateAngle(angle(e.p1 - SCReal(0.5) * (e.p2 + e.p3)));
    SymVector const u(new SymPolarVector(SymScalar(1), theta));
    SymPoint const b(m + u * (distance(p1, p2) / SymScalar(2)));
    result = SymEllipse(m_constructor, b, p1, Squared(distance(b, p2)), ellipse_type);
    return 0;
}

void SymConstructEllipseAxAx::contributes_arbitrary_origin_direction(bool&, bool& direction) { direction = true; }

int SymConstructEllipseCAxAx::find_constructed_ellipse(SymEllipse& result) {
    SymPoint const c = PointAt(m_inputs[0].get());
    SymPoint const a1 = PointAt(m_inputs[1].get()), a2 = PointAt(m_inputs[2].get());
    // The squared distance of A2 from the first axis: equal to |A2 - C|^2
    // when the two ends are perpendicular, and an ellipse through A2 otherwise.
    SymVector const u = a1 - c, v = a2 - c;
    // Dividing the squared cross product by |u|^2 leaves the squared height of A2 over the first
    // axis. With C = (0, 0), A1 = (2, 0) and A2 = (0, 3), cross is 6 and the size 36 / 4 = 9.
    // Nothing is free here, so no variable is created.
    SymScalar const cross = u.x() * v.y() - u.y() * v.x();
    result = SymEllipse(m_constructor, c, a1, Squared(cross) / (u * u), ellipse_type);
    return 0;
}

// ---- with tangency ----

SymEllipseTangencyStep::SymEllipseTangencyStep(SymGeometryConstructor* constructor, gellipse* conic, bool centre,
                                               bool axis, std::initializer_list<edge*> edges)
    : SymConstruction(constructor), m_output(conic), m_centre_given(centre), m_axis_given(axis) {
    // The order matters: centre if given, axis end if given, tangency last.
    // find_constructed_ellipse picks the ends by these positions, and the arrays hold three at
    // most.
    for (edge* e : edges) m_edges[m_count++] = SCGObject(e);
}

void SymEllipseTangencyStep::prepare_construction() {
    // Until this has run the ends are null, and inputs_exist answers false.
    for (int i = 0; i < m_count; ++i) m_ends[i] = SCGObject(As<edge>(m_edges[i].get())->other_vertex(m_output.get()));
}

bool SymEllipseTangencyStep::inputs_exist() {
    for (int i = 0; i < m_count; ++i)
        if (!m_edges[i]->value_exists() || !m_ends[i] || !m_ends[i]->value_exists()) return false;
    return true;
}

void SymEllipseTangencyStep::make_outputs_non_existant() { m_output->set_exists_bits(false); }

void SymEllipseTangencyStep::set_output_dof() { m_output->set_dof_weight(0); }

void SymEllipseTangencyStep::do_construction() {
    SymEllipse scratch(nullptr);
    int const status = find_constructed_ellipse(scratch);
    SymGBasicEllipse* part = SymGeomModel::AsSymGBasicEllipse(m_output.get());
    if (status != 0) {
        make_outputs_non_existant();
        return;
    }
    if (part) part->SetSymConic(scratch);
}

int SymEllipseTangencyStep::find_constructed_ellipse(SymEllipse& result) {
    SymGeomModel* model = Model();
    SymGBasicEllipse* own = SymGeomModel::AsSymGBasicEllipse(m_output.get());
    if (!model || !own) return 1;
    // The index moves on only past ends that are given: the axis end sits at 1 after a centre, but
    // at 0 without one.
    int index = 0;
    gobject* centre_object = m_centre_given ? m_ends[index++].get() : nullptr;
    gobject* axis_object = m_axis_given ? m_ends[index++].get() : nullptr;
    gobject* tangent = m_ends[m_count - 1].get();
    SymBasicGeomObj* tangent_part = SymGeomModel::AsSymBasicGeomObj(tangent);
    SymBasicGeomObj* centre_part = SymGeomModel::AsSymBasicGeomObj(centre_object);
    SymBasicGeomObj* axis_part = SymGeomModel::AsSymBasicGeomObj(axis_object);
    // Unlike PointAt, this has no numeric fallback: an input without a symbolic part fails the
    // step.
    if (!tangent_part || (m_centre_given && !centre_part) || (m_axis_given && !axis_part)) return 1;

    // The missing centre first, then the missing axis end, at the current value.
    s_ellipse current(SCReal(0), SCReal(0), SCReal(0), SCReal(0), SCReal(0), SCReal(0));
    // Read before do_construction replaces the held conic, so the free points start from where the
    // ellipse stands.
    if (!m_centre_given || !m_axis_given) current = own->SymConic().RealEllipse();
    SymPoint const c = m_centre_given ? centre_part->AsPoint() : model->CreatePoint(current.p1);
    SymPoint const a = m_axis_given ? axis_part->AsPoint() : model->CreatePoint(current.p2);

    bool found = false;
    SymScalar length;
    // With both points given, their distance belongs to two model objects and can be looked up and
    // shared. A newly created point has no such object, so the distance is formed from the
    // coordinates.
    if (m_centre_given && m_axis_given)
        length = model->FindOrAddIntermediateDistancePP(centre_object, axis_object, found);
    else if (m_centre_given) length = distance(a, c);
    else length = model->CreateIntermediateDistance(distance(c, a), 1);

    SymScalar size;
    if (m_edges[m_count - 1]->type() == kTypeEllipseTangency) {
        // (n.C + c)^2 = p^2 + b^2 q^2 / a^2, solved for b^2.
        SymLine const l = tangent_part->AsLine();
        SymVector const u = a - c;
        SymScalar const p = l.normal * u, q = l.normal * QuarterTurn(u);
        // Here u keeps its full length a, so k is a|n|, and h * k is a|n.C + c| even when the
        // normal is not of unit length. For C = (0, 0), A = (2, 0) and the line x + 2y - 4 = 0: p
        // = 2, q = 4, r = 8, and the size is (64 - 4 * 4) / 16 = 3.
        SymScalar const k = model->CreateIntermediateParameter(sqrt(p * p + q * q), 0);
        SymScalar const h = m_centre_given ? model->FindOrAddIntermediateDistancePL(centre_object, tangent, found)
                                           : model->CreateIntermediateDistance(distance(c, l), 1);
        SymScalar const r = h * k;
        size = (r * r - Squared(length) * (p * p)) / (q * q);
    } else {
        // p^2 / a^2 + q^2 / b^2 = 1, solved for b^2.
        SymVector u = a - c;
        // In this branch u must be a unit vector, so that p and q are the point's coordinates
        // along and across the first axis. With a = 5 and the point at p = 3, q = 2, the size is
        // 25 * 4 / (25 - 9) = 6.25.
        u = u / distance(a, c);
        SymVector const v = tangent_part->AsPoint() - c;
        SymScalar const p = v * u, q = v * QuarterTurn(u);
        size = Squared(length) * (q * q) / (Squared(length) - p * p);
    }
    result = SymEllipse(m_constructor, c, a, size, ellipse_type);
    return 0;
}

// ---- free ----

SymNullConicConstruction::SymNullConicConstruction(SymGeometryConstructor* constructor, gellipse* conic)
    : null_construction(conic), SymConstruction(constructor) {}

void SymNullConicConstruction::do_construction() {
    SymGeomModel* model = Model();
    gobject* conic = output().get();
    SymGBasicEllipse* part = SymGeomModel::AsSymGBasicEllipse(conic);
    // Without a model or a symbolic part nothing is stored and the conic is not marked
    // constructed.
    if (!model || !part) return;
    s_ellipse const& numeric = As<gellipse>(conic)->ellipse();
    SymEllipse value = model->CreateEllipse(m_constructor, numeric);
    // The coefficients leave the axis either way round: the exact conic runs as the numeric one
    // does, so that a parameter names the same point on both.
    s_vector numeric_u, numeric_v, exact_u, exact_v;
    numeric.principal_axes(numeric_u, numeric_v);
    value.RealEllipse().principal_axes(exact_u, exact_v);
    // A negative product means the two first axes point opposite ways, as (3, 0) and (-3, 0) do.
    // This has to be settled before the value is stored.
    if (numeric_u * exact_u < SCReal(0)) value.flip_foci();
    part->SetSymConic(value);
    conic->set_state_bit(gobject::kBitConstructed, true);
}
