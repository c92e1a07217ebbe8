#include "symgeometry/SymConstructLTangentEllipse.h"

#include <cmath>
#include <utility>
#include <vector>

#include "base/Downcast.h"
#include "geometry/conobjLine.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeCurve.h"
#include "geometry/figure_unit.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// The line's value as its symbolic part caches it.
s_line CurrentLine(gobject* line) {
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(line);
    if (!part) return line->as_line();
    SymLine const l = part->AsLine();
    s_vector const n = l.normal.RealVector();
    return s_line(n.x, n.y, l.constant.RealValue());
}

SymLine Negated(SymLine const& l) { return SymLine(-l.normal.x(), -l.normal.y(), -l.constant, false); }

s_line NumericLine(SymLine const& l) {
    s_vector const n = l.normal.RealVector();
    return s_line(n.x, n.y, l.constant.RealValue());
}

SymScalar Named(SymGeomModel* model, SymScalar const& e) {
    return model ? model->CreateIntermediateParameter(e, 0) : e;
}

SymPoint NamedPoint(SymGeomModel* model, SymPoint const& p) {
    return SymPoint(Named(model, p.x()), Named(model, p.y()));
}

// The angle of the normal a free tangent starts from. Every direction touches an ellipse, and all
// but the axis's a parabola; a hyperbola only a normal nearer its transverse axis than the
// asymptotes' normals are, (n.u)^2 > (n.v)^2 with u and v its semi-axes. A line drawn in another
// direction is turned into that cone, halfway from the axis to its bound and on the side of the
// axis it lay, so that it starts on a tangent that exists.
SCReal FreeTangentNormalAngle(SymEllipse const& conic, s_vector n) {
    if (conic.type != hyperbola_type) return angle(n);
    s_ellipse const numeric = conic.RealEllipse();
    s_vector u, v;
    numeric.principal_axes(u, v);
    double const a = std::hypot(u.x.AsDouble(), u.y.AsDouble());
    double const b = std::hypot(v.x.AsDouble(), v.y.AsDouble());
    if (!(a > 0) || !(b > 0) || !std::isfinite(a) || !std::isfinite(b)) return angle(n);
    double const along = (n * u).AsDouble() / a, across = (n * v).AsDouble() / b;
    if (a * a * along * along > b * b * across * across) return angle(n);
    double const x = along < 0 ? -1.0 : 1.0, y = (across < 0 ? -0.5 : 0.5) * a / b;
    s_vector const turned = u * SCReal(x / a) + v * SCReal(y / b);
    return angle(turned);
}

} // namespace

// ---- the common frame ----

SymTangentEllipseStep::SymTangentEllipseStep(SymGeometryConstructor* constructor, gbasic_geomobj* line, edge* tangency)
    : SymConstruction(constructor), m_e1(tangency), m_line(line) {}

bool SymTangentEllipseStep::inputs_exist() { return m_conic && m_conic->value_exists(); }

void SymTangentEllipseStep::make_outputs_non_existant() { m_line->set_exists_bits(false); }

void SymTangentEllipseStep::set_output_dof() { m_line->set_dof_weight(0); }

bool SymTangentEllipseStep::ConicValue(SymEllipse& value) const {
    SymGBasicEllipse* part = SymGeomModel::AsSymGBasicEllipse(m_conic.get());
    if (!part) return false;
    value = part->SymConic();
    return true;
}

int SymTangentEllipseStep::SideOfConic() const {
    SymEllipse conic(nullptr);
    if (!ConicValue(conic)) return 1;
    s_point const c = conic.RealEllipse().p1;
    s_line const l = CurrentLine(m_line.get());
    int side = l.c > -(l.normal * c) ? 1 : -1;
    return conic.type == hyperbola_type ? -side : side;
}

bool SymTangentEllipseStep::PlaceParallelTangent(SymEllipse& conic, SymScalar const& nx, SymScalar const& ny,
                                                 int side) {
    SymGeomModel* model = Model();
    if (!model) {
        make_outputs_non_existant();
        return false;
    }
    SymScalar const k = Named(model, m_constructor->conic_parameter(conic, nx, ny));
    SymScalar const delta = Named(model, conic.Delta());
    int status = 0;
    SymLine const tangent = m_constructor->parallel_tangent(conic, nx, ny, k, delta, side, status);
    if (status != 0) {
        // No tangent runs that way (along or between a hyperbola's asymptotes, along a parabola's
        // axis). The line is left in that direction through its own foot, as a line through a
        // point inside the conic is left through the point: the figure then misses the
        // tangency, not the direction the line was asked to run.
        s_line const now = m_line->as_line();
        SCReal const x = nx.RealValue(), y = ny.RealValue();
        SCReal const held = now.normal * now.normal, length = x * x + y * y;
        if (is_finite_value(x) && is_finite_value(y) && is_finite_value(now.c) && held > SCReal(0) &&
            length > SCReal(0) && is_finite_value(length)) {
            SCReal const unit = sqrt(length);
            s_vector const normal(x / unit, y / unit);
            s_point const foot(-now.c * now.normal.x / held, -now.c * now.normal.y / held);
            As<gbasic_geomobj>(m_line.get())->value().set_line(s_line(normal.x, normal.y, -(normal * foot)));
        }
        make_outputs_non_existant();
        return false;
    }
    StoreLine(tangent);
    return true;
}

void SymTangentEllipseStep::StoreLine(SymLine const& line) {
    auto* output = As<gbasic_geomobj>(m_line.get());
    if (SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(output)) part->SetLine(line);
    output->previous_value() = output->value();
    output->value().set_line(line.NormalisedRealLine());
    output->set_exists_bits(true);
}

// ---- through a point ----

SymConstructLTangentEllipseTP::SymConstructLTangentEllipseTP(SymGeometryConstructor* constructor, gbasic_geomobj* line,
                                                             edge* tangency, edge* incidence)
    : SymTangentEllipseStep(constructor, line, tangency), m_e2(incidence) {}

bool SymConstructLTangentEllipseTP::inputs_exist() {
    return SymTangentEllipseStep::inputs_exist() && m_point && m_point->value_exists();
}

void SymConstructLTangentEllipseTP::discriminant(s_ellipse const& conic, s_point const& p, s_line const& line, int& s1,
                                                 int& s2) {
    s_vector const v = conic.join_point_to_center(p).normal;
    s_vector const n = line.normal;
    s2 = (v * n) > SCReal(0) ? 1 : -1;
    // The two touching points lie on either side of the diameter through p
    // (the line to the centre, or along a parabola's axis); the line's pole
    // is its touching point, so its side tells the two tangents apart for
    // every kind of conic, whatever the angle between them.
    SCReal a, b, c, d, e, f;
    conic.get_coefficients(a, b, c, d, e, f);
    SCReal const x = (b * f - e * e) * line.normal.x + (d * e - c * f) * line.normal.y + (c * e - b * d) * line.c;
    SCReal const y = (d * e - c * f) * line.normal.x + (a * f - d * d) * line.normal.y + (c * d - a * e) * line.c;
    SCReal const w = (c * e - b * d) * line.normal.x + (c * d - a * e) * line.normal.y + (a * b - c * c) * line.c;
    SCReal const side = (v.x * (x - p.x * w) + v.y * (y - p.y * w)) * w;
    s1 = side > SCReal(0) ? s2 : -s2;
}

void SymConstructLTangentEllipseTP::prepare_construction() {
    if (std::exchange(m_signs_given, false)) return;
    m_conic = SCGObject(As<edge>(m_e1.get())->other_vertex(m_line.get()));
    m_point = SCGObject(As<edge>(m_e2.get())->other_vertex(m_line.get()));
    SymBasicGeomObj* point = SymGeomModel::AsSymBasicGeomObj(m_point.get());
    SymEllipse conic(nullptr);
    if (!point || !ConicValue(conic)) return;
    discriminant(conic.RealEllipse(), point->AsPoint().RealPoint(), CurrentLine(m_line.get()), m_s1, m_s2);
}

bool SymConstructLTangentEllipseTP::read_branch_from_line(s_line const& line) {
    m_conic = SCGObject(As<edge>(m_e1.get())->other_vertex(m_line.get()));
    m_point = SCGObject(As<edge>(m_e2.get())->other_vertex(m_line.get()));
    SymBasicGeomObj* point = SymGeomModel::AsSymBasicGeomObj(m_point.get());
    SymEllipse conic(nullptr);
    if (!point || !ConicValue(conic)) return false;
    discriminant(conic.RealEllipse(), point->AsPoint().RealPoint(), line, m_s1, m_s2);
    m_signs_given = true;
    return true;
}

bool SymConstructLTangentEllipseTP::PointLiesOnConic() const {
    gobject* point = m_point.get();
    gobject* conic = m_conic.get();
    if (point->is_constrained_to(conic, kTypeOnCurve) || point->is_constrained_to(conic, kTypeAnimation)) return true;
    SymEllipse value(nullptr);
    if (!ConicValue(value)) return false;
    // A point that stands on the conic, by whatever lines put it there: its polar is the tangent
    // there, which the conic meets twice over at it.
    SCReal a, b, c, d, e, f;
    value.RealEllipse().get_coefficients(a, b, c, d, e, f);
    s_point const p = point->as_point();
    SCReal const gx = a * p.x + c * p.y + d, gy = c * p.x + b * p.y + e;
    SCReal const level = (gx + d) * p.x + (gy + e) * p.y + f;
    double const slope = 2 * std::hypot(gx.AsDouble(), gy.AsDouble());
    double const scale = std::fabs(p.x.AsDouble()) + std::fabs(p.y.AsDouble()) + figure_unit();
    if (slope > 0 && std::fabs(level.AsDouble()) <= 1e-9 * scale * slope) return true;
    if (value.type != parabola_type) return false;
    // A parabola's vertex, its first point, lies on the curve.
    auto* focus = dynamic_cast<gconic_focus*>(point->get_connecting_edge(conic));
    return focus && focus->type() == kTypeConicFocus && focus->focus_index() == 0;
}

bool SymConstructLTangentEllipseTP::is_constructible() {
    if (!m_point || !m_point->value_exists() || !m_conic || !m_conic->value_exists()) return true;
    SymEllipse value(nullptr);
    if (!ConicValue(value) || PointLiesOnConic()) return true;
    // A point inside the conic has a polar that misses it: no tangent runs through the point, as
    // none runs through a point inside a circle.
    s_ellipse const conic = value.RealEllipse();
    SCReal a, b, c, d, e, f;
    conic.get_coefficients(a, b, c, d, e, f);
    s_point const p = m_point->as_point();
    quadratic_form q;
    conic.get_quadratic_form(q);
    s_vector r1, r2;
    int status = 0;
    const int n = q.solve_linear(a * p.x + c * p.y + d, c * p.x + b * p.y + e, d * p.x + e * p.y + f, r1, r2, status);
    return status == 0 && n >= 1;
}

void SymConstructLTangentEllipseTP::do_construction() {
    m_conic = SCGObject(As<edge>(m_e1.get())->other_vertex(m_line.get()));
    m_point = SCGObject(As<edge>(m_e2.get())->other_vertex(m_line.get()));
    SymGeomModel* model = Model();
    SymBasicGeomObj* point_part = SymGeomModel::AsSymBasicGeomObj(m_point.get());
    SymEllipse conic(nullptr);
    if (!model || !point_part || !ConicValue(conic)) {
        make_outputs_non_existant();
        return;
    }
    s_ellipse const kn = conic.RealEllipse();
    SymPoint const p = point_part->AsPoint();
    s_point const pn = p.RealPoint();

    // The polar line of p.
    SymScalar const a = Named(model, conic.A * p.x() + conic.C * p.y() + conic.D);
    SymScalar const b = Named(model, conic.C * p.x() + conic.B * p.y() + conic.E);
    SymScalar const c = Named(model, conic.D * p.x() + conic.E * p.y() + conic.F);
    SymLine polar(a, b, c, false);

    SymLine line;
    bool const on_conic = PointLiesOnConic();
    SymPoint touching(SymScalar(0), SymScalar(0));
    if (on_conic) {
        s_line const now = m_line->as_line();
        if (polar.normal.RealVector() * now.normal > SCReal(0)) {
            m_s2 = 1;
        } else {
            m_s2 = -1;
            polar = Negated(polar);
        }
        line = polar;
    } else {
        SymPoint t1(SymScalar(0), SymScalar(0)), t2(SymScalar(0), SymScalar(0));
        int status = 0;
        m_constructor->intersect_conic_line(conic, polar, t1, t2, status);
        if (status != 0) {
            // No tangent runs through a point inside the conic. The line is left through the
            // point in the direction it had, as a line through a point inside a circle is: the
            // figure then misses the tangency, not the point the line was asked to pass through.
            s_line const now = m_line->as_line();
            if (is_finite_value(now.normal.x) && is_finite_value(now.normal.y) && is_finite_value(pn.x) &&
                is_finite_value(pn.y))
                As<gbasic_geomobj>(m_line.get())
                    ->value()
                    .set_line(s_line(now.normal.x, now.normal.y, -(now.normal * pn)));
            make_outputs_non_existant();
            return;
        }
        touching = NamedPoint(model, t1);
        line = m_constructor->line_tp_tp(p, touching, SymLine());
        int u1 = 0, u2 = 0;
        discriminant(kn, pn, NumericLine(line), u1, u2);
        // Another line through the point touching the conic, placed already, has the one tangent:
        // this line is the other.
        const std::vector<gobject*> others =
            lines_of_same_constraints(m_line.get(), As<edge>(m_e1.get()), As<edge>(m_e2.get()));
        const bool first_taken = lies_on_any(NumericLine(line), others);
        bool second = u1 * u2 != m_s1 * m_s2;
        if (!others.empty()) {
            const SymLine other = m_constructor->line_tp_tp(p, NamedPoint(model, t2), SymLine());
            const bool second_taken = lies_on_any(NumericLine(other), others);
            if (first_taken != second_taken) second = first_taken;
        }
        if (second) {
            touching = NamedPoint(model, t2);
            line = m_constructor->line_tp_tp(p, touching, SymLine());
            discriminant(kn, pn, NumericLine(line), u1, u2);
            if (u2 != m_s2) line = Negated(line);
        }
        if (!others.empty()) {
            discriminant(kn, pn, NumericLine(line), u1, u2);
            m_s1 = u1;
            m_s2 = u2;
        }
    }
    record_output_exists(true);
    StoreLine(line);
    m_line->set_state_bit(gobject::kBitConstructed, true);
    if (on_conic) return;

    // What the model learns: the touching point, and with the other tangent
    // from the same point, the chord of contact.
    SCGObject touch(new SymGPoint(m_constructor, touching.RealPoint()));
    SymGeomModel::AsSymBasicGeomObj(touch.get())->SetPoint(touching);
    model->AddIntersection(m_conic.get(), m_line.get(), touch.get());
    gobject* other = model->FindIntersection(m_conic.get(), m_point.get());
    if (!other) {
        model->AddIntersection(m_conic.get(), m_point.get(), touch.get());
        return;
    }
    SCGObject chord(new SymGLine(m_constructor, NumericLine(polar)));
    SymGeomModel::AsSymBasicGeomObj(chord.get())->SetLine(polar);
    model->AddIntersection(touch.get(), other, chord.get());
}

// ---- at an angle to a line ----

SymConstructLTangentEllipseAngle::SymConstructLTangentEllipseAngle(SymGeometryConstructor* constructor,
                                                                   gbasic_geomobj* line, edge* tangency, edge* angle)
    : SymTangentEllipseStep(constructor, line, tangency), m_e2(angle) {}

bool SymConstructLTangentEllipseAngle::inputs_exist() {
    return SymTangentEllipseStep::inputs_exist() && m_reference_line && m_reference_line->value_exists();
}

void SymConstructLTangentEllipseAngle::prepare_construction() {
    m_conic = SCGObject(As<edge>(m_e1.get())->other_vertex(m_line.get()));
    auto* angle = As<gangle>(m_e2.get());
    m_reference_line = SCGObject(angle->other_vertex(m_line.get()));
    m_side = SideOfConic();
    bool turning = (angle->flags() & gangle::kTurningSense) != 0;
    if (angle->first() == m_line.get()) turning = !turning;
    m_orientation = turning;
}

void SymConstructLTangentEllipseAngle::do_construction() {
    SymGeomModel* model = Model();
    SymBasicGeomObj* reference = SymGeomModel::AsSymBasicGeomObj(m_reference_line.get());
    SymEllipse conic(nullptr);
    if (!model || !reference || !ConicValue(conic)) {
        make_outputs_non_existant();
        return;
    }
    auto* angle = As<gangle>(m_e2.get());
    SymScalar theta = model->SymbolicValue(angle);
    if (angle->flags() & gangle::kSameDirection) theta = theta + SymPi();
    if (!m_orientation) theta = -theta;
    SymLine const d = m_constructor->line_al_tp(reference->AsLine(), theta, conic.origin);
    PlaceParallelTangent(conic, d.normal.x(), d.normal.y(), m_side);
}

// ---- in a direction ----

SymConstructLTangentEllipseDirection::SymConstructLTangentEllipseDirection(SymGeometryConstructor* constructor,
                                                                           gbasic_geomobj* line, edge* tangency,
                                                                           edge* direction)
    : SymTangentEllipseStep(constructor, line, tangency), m_e2(direction) {}

void SymConstructLTangentEllipseDirection::prepare_construction() {
    m_conic = SCGObject(As<edge>(m_e1.get())->other_vertex(m_line.get()));
    m_side = SideOfConic();
    // The orientation matches the very vector the step turns into the
    // normal, so that the side sign keeps its meaning.
    SymGeomModel* model = Model();
    s_vector v = model ? model->SymbolicVectorValue(m_e2.get()).RealVector() : m_e2->as_vector();
    s_vector const w(-v.y, v.x);
    m_orientation = w * m_line->as_line().normal > SCReal(0) ? 1 : -1;
}

void SymConstructLTangentEllipseDirection::do_construction() {
    SymGeomModel* model = Model();
    SymEllipse conic(nullptr);
    if (!model || !ConicValue(conic)) {
        make_outputs_non_existant();
        return;
    }
    SymVector const v = SymScalar(m_orientation) * model->SymbolicVectorValue(m_e2.get());
    PlaceParallelTangent(conic, -v.y(), v.x(), m_side);
}

// ---- in a free direction ----

SymConstructLTangentEllipse::SymConstructLTangentEllipse(SymGeometryConstructor* constructor, gbasic_geomobj* line,
                                                         edge* tangency)
    : SymTangentEllipseStep(constructor, line, tangency) {}

void SymConstructLTangentEllipse::prepare_construction() {
    m_conic = SCGObject(As<edge>(m_e1.get())->other_vertex(m_line.get()));
    m_side = SideOfConic();
}

void SymConstructLTangentEllipse::do_construction() {
    SymGeomModel* model = Model();
    SymEllipse conic(nullptr);
    if (!model || !ConicValue(conic)) {
        make_outputs_non_existant();
        return;
    }
    SCReal a = FreeTangentNormalAngle(conic, CurrentLine(m_line.get()).normal);
    SymScalar const theta = model->CreateAngle(a);
    PlaceParallelTangent(conic, cos(theta), sin(theta), m_side);
}

void SymConstructLTangentEllipse::contributes_arbitrary_origin_direction(bool&, bool& direction) { direction = true; }

void SymConstructLTangentEllipse::set_output_dof() { m_line->set_dof_weight(1); }
