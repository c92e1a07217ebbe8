#include "symgeometry/SymConstructCTouchesEllipse.h"

#include <algorithm>
#include <cmath>

#include "algebra/RValueKinds.h"
#include "base/Downcast.h"
#include "geometry/conobj.h"
#include "geometry/coregeom.h"
#include "geometry/edgeConstraint.h"
#include "geometry/figure_unit.h"
#include "geometry/gcurve.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

bool ConicValue(gobject* conic, SymEllipse& value) {
    SymGBasicEllipse* part = SymGeomModel::AsSymGBasicEllipse(conic);
    if (!part) return false;
    value = part->SymConic();
    return true;
}

SymScalar Named(SymGeomModel* model, SymScalar const& e) { return model->CreateIntermediateParameter(e, 0); }

} // namespace

SymTouchesEllipseStep::SymTouchesEllipseStep(SymGeometryConstructor* constructor, gbasic_geomobj* object)
    : SymConstruction(constructor), m_object(object) {}

void SymTouchesEllipseStep::make_outputs_non_existant() { m_object->set_exists_bits(false); }

void SymTouchesEllipseStep::set_output_dof() { m_object->set_dof_weight(0); }

void SymTouchesEllipseStep::StoreCentre(SymPoint const& p) {
    auto* object = As<gbasic_geomobj>(m_object.get());
    if (SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(object)) part->SetCenter(p);
    object->previous_value() = object->value();
    object->value().set_center(p.RealPoint());
    object->set_exists_bits(true);
}

// ---- at a free parameter ----

SymConstructCTouchesEllipse::SymConstructCTouchesEllipse(SymGeometryConstructor* constructor, gbasic_geomobj* object,
                                                         edge* tangency)
    : SymTouchesEllipseStep(constructor, object), m_e(tangency) {}

bool SymConstructCTouchesEllipse::inputs_exist() { return m_conic && m_conic->value_exists(); }

void SymConstructCTouchesEllipse::prepare_construction() {
    m_conic = SCGObject(As<edge>(m_e.get())->other_vertex(m_object.get()));
}

void SymConstructCTouchesEllipse::do_construction() {
    SymGeomModel* model = Model();
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(m_object.get());
    SymEllipse conic(nullptr);
    if (!model || !part || !ConicValue(m_conic.get(), conic)) {
        make_outputs_non_existant();
        return;
    }
    SymPoint const& v1 = conic.origin;
    SymVector const d = conic.axis_point - v1;
    s_vector const dn = d.RealVector();
    s_vector const from = part->AsPoint().RealPoint() - v1.RealPoint();
    SCReal const dd = dn * dn;
    if (!(dd > SCReal(0))) {
        make_outputs_non_existant();
        return;
    }
    if (conic.type == parabola_type) {
        // Vertex V1, focus V2: the point V1 + tau^2 d + 2 tau (d.y, -d.x)
        // lies at lateral distance 2 tau |d| and axial tau^2 |d| from V1.
        SCReal const t = (from * s_vector(dn.y, -dn.x)) / (SCReal(2) * dd);
        SymScalar const tau = model->CreateDistance(t);
        SymVector const across(d.y(), -d.x(), false);
        StoreCentre(SymPoint(v1 + (tau * tau) * d + (SymScalar(2) * tau) * across));
        return;
    }
    SCReal const t = (from * dn) / dd;
    // Beyond the ends of an ellipse's axis, or between a hyperbola's
    // vertices, the conic has no point above the projection.
    if (conic.size_parameter.RealValue() * (SCReal(1) - t * t) < SCReal(0)) {
        make_outputs_non_existant();
        return;
    }
    SymScalar const tau = model->CreateDistance(t);
    SymScalar const a = distance(v1, conic.axis_point);
    SymVector const n(-d.y() / a, d.x() / a, false);
    SymScalar const across = sqrt(conic.size_parameter * (SymScalar(1) - tau * tau));
    StoreCentre(SymPoint(v1 + tau * d + across * n));
}

// ---- on a line ----

SymConstructCTouchesEllipseOnLine::SymConstructCTouchesEllipseOnLine(SymGeometryConstructor* constructor,
                                                                     gbasic_geomobj* object, edge* on_curve,
                                                                     edge* incidence)
    : SymTouchesEllipseStep(constructor, object), m_e1(on_curve), m_e2(incidence) {}

bool SymConstructCTouchesEllipseOnLine::inputs_exist() {
    return m_conic && m_conic->value_exists() && m_line && m_line->value_exists();
}

int SymConstructCTouchesEllipseOnLine::discriminant(s_point const& p, s_line const& line, s_ellipse const& conic) {
    SCReal a, b, c, d, e, f;
    conic.get_coefficients_positive_lc(a, b, c, d, e, f);
    s_vector const g(a * p.x + c * p.y + d, c * p.x + b * p.y + e);
    return (g ^ line.normal) > SCReal(0) ? 1 : -1;
}

void SymConstructCTouchesEllipseOnLine::prepare_construction() {
    m_conic = SCGObject(As<edge>(m_e1.get())->other_vertex(m_object.get()));
    m_line = SCGObject(As<edge>(m_e2.get())->other_vertex(m_object.get()));
    SymBasicGeomObj* object = SymGeomModel::AsSymBasicGeomObj(m_object.get());
    auto* conic = dynamic_cast<gellipse*>(m_conic.get());
    if (!object || !conic || !m_line->value_exists()) return;
    // The side is read from where the object and the line stand now, as the conic is: a move to
    // the other meeting writes the object's value, and a figure put back writes the line's, not
    // the symbolic parts of the last run.
    s_point const at = As<gbasic_geomobj>(m_object.get())->value().as_point();
    m_sign = discriminant(at, m_line->as_line(), conic->ellipse());
}

std::vector<basic_geomobj> SymConstructCTouchesEllipseOnLine::other_solutions() {
    std::vector<basic_geomobj> found;
    auto* conic = dynamic_cast<gellipse*>(m_conic.get());
    auto* object = dynamic_cast<gbasic_geomobj*>(m_object.get());
    if (!conic || !object || !inputs_exist() || !object->exists()) return found;
    s_point const p = object->value().as_point();
    s_line const line = m_line->as_line();
    // The meetings of the line with the conic; the one apart from the point is the other.
    quadratic_form form;
    conic->ellipse().get_quadratic_form(form);
    s_vector first, second;
    int status = 0;
    const int count = form.solve_linear(line.normal.x, line.normal.y, line.c, first, second, status);
    if (status != 0 || count < 1) return found;
    s_point q(first.x, first.y);
    if (count > 1 && distance(p, s_point(second.x, second.y)) > distance(p, q)) q = s_point(second.x, second.y);
    SCReal const tolerance = SCReal(1e-9) * (fabs(p.x) + fabs(p.y) + SCReal(figure_unit()));
    if (!is_finite_value(q.x) || !is_finite_value(q.y) || !(distance(p, q) > tolerance)) return found;
    // Behind the other end of a segment given a direction, the meeting meets no direction.
    if (against_segment_direction(As<edge>(m_e2.get()), object, q)) return found;
    basic_geomobj value = object->value();
    value.set_center(q);
    found.push_back(value);
    return found;
}

bool SymConstructCTouchesEllipseOnLine::AlreadyHaveOneIntersection(SymPoint& q) {
    gobject* x = m_line->shares_incident_constructed_point(m_conic.get());
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(x);
    if (!part) return false;
    q = part->AsPoint();
    return true;
}

void SymConstructCTouchesEllipseOnLine::do_construction() {
    SymGeomModel* model = Model();
    SymBasicGeomObj* line_part = SymGeomModel::AsSymBasicGeomObj(m_line.get());
    SymEllipse conic(nullptr);
    if (!model || !line_part || !ConicValue(m_conic.get(), conic)) {
        make_outputs_non_existant();
        return;
    }
    // A touching point the tangent through a point recorded earlier in this run.
    if (gobject* x = model->FindIntersection(m_conic.get(), m_line.get())) {
        if (SymBasicGeomObj* known = SymGeomModel::AsSymBasicGeomObj(x)) {
            StoreCentre(known->AsPoint());
            model->ReplaceObjectInIntersections(x, m_object.get());
            return;
        }
    }
    SymLine const l = line_part->AsLine();
    SymScalar const nx = l.normal.x(), ny = l.normal.y();
    s_vector const nn = l.normal.RealVector();
    s_line const ln(nn.x, nn.y, l.constant.RealValue());
    s_ellipse const kn = conic.RealEllipse();

    auto sign_of = [](SymScalar const& x, bool negate) { return negate ? -x : x; };
    SymScalar const a = sign_of(conic.A, conic.negated), b = sign_of(conic.B, conic.negated),
                    c = sign_of(conic.C, conic.negated), d = sign_of(conic.D, conic.negated),
                    e = sign_of(conic.E, conic.negated);
    // The conjugate diameter of the line's direction.
    SymScalar const m1 = Named(model, ny * a - nx * c);
    SymScalar const m2 = Named(model, ny * c - nx * b);
    SymScalar const m3 = d.IsZero() && e.IsZero() ? SymScalar(0) : Named(model, ny * d - nx * e);
    SymLine const m(m1, m2, m3, false);
    // The sine of the angle between the line and that diameter: the conic's coefficients scale
    // with the figure's size (a quadratic one as its inverse square), their cross product with it.
    // The diameter's normal is brought to unit size before its length is taken, so that a large
    // figure's tiny coefficients do not read as no direction at all.
    s_vector mn = m.normal.RealVector();
    SCReal const largest = fabs(mn.x) > fabs(mn.y) ? fabs(mn.x) : fabs(mn.y);
    SCReal s(0);
    if (largest > SCReal(0) && is_finite_value(largest)) {
        mn = s_vector(mn.x / largest, mn.y / largest);
        s = (mn ^ nn) / (mn.length() * nn.length());
    }

    SymPoint result(SymScalar(0), SymScalar(0));
    if (fabs(s) >= SCReal(1e-8)) {
        SymPoint const mid = m_constructor->point_tl_tl(l, m);
        SymPoint q(SymScalar(0), SymScalar(0));
        // Of the two meetings, the one on the side read; an end of a segment given a direction
        // takes the one on the side the direction names, where only that one is.
        auto take = [&](SymPoint const& read, SymPoint const& other) {
            edge* on = As<edge>(m_e2.get());
            bool const turn = against_segment_direction(on, m_object.get(), read.RealPoint()) &&
                              !against_segment_direction(on, m_object.get(), other.RealPoint());
            result = turn ? other : read;
        };
        if (AlreadyHaveOneIntersection(q)) {
            SymPoint const across(SymScalar(2) * mid - q);
            if (discriminant(q.RealPoint(), ln, kn) * m_sign > 0) take(q, across);
            else take(across, q);
        } else if (!m_conic->is_constrained_to(m_line.get(), kTypeEllipseTangency)) {
            SymPoint t1(SymScalar(0), SymScalar(0)), t2(SymScalar(0), SymScalar(0));
            int status = 0;
            m_constructor->intersect_conic_line(conic, l, t1, t2, status);
            if (status != 0) {
                make_outputs_non_existant();
                return;
            }
            if (discriminant(t1.RealPoint(), ln, kn) * m_sign > 0) take(t1, t2);
            else take(t2, t1);
            // A meeting whose random start told its branch is the one nearer that start at every
            // value, as a solve from the start takes it, where the values carry the chord past it;
            // where a search placed the start, only a contact as made reads the search's place.
            auto const* made = dynamic_cast<SymGPoint const*>(m_object.get());
            if (made && (made->start_tells_branch() || made->contact_start())) {
                s_point const start = made->start_tells_branch() ? made->start() : *made->contact_start();
                s_point const taken = result.RealPoint();
                s_point const left = t1.RealPoint(), right = t2.RealPoint();
                s_point const other = distance(taken, left) < distance(taken, right) ? right : left;
                edge* on = As<edge>(m_e2.get());
                bool const directed = against_segment_direction(on, m_object.get(), left) ||
                                      against_segment_direction(on, m_object.get(), right);
                // Where the line touches as made, the taken meeting tells no branch: the start does.
                double const size = std::max({1.0, std::fabs(taken.x.AsDouble()), std::fabs(taken.y.AsDouble())});
                bool const touches = distance(taken, other).AsDouble() <= 1e-9 * size;
                if (!directed &&
                    (touches || (made->start_tells_branch() && distance(start, taken) < distance(start, other)))) {
                    SymVector const half = t1 - mid;
                    SymVector const to = SymPoint(SymScalar(start.x), SymScalar(start.y)) - mid;
                    result = SymPoint(mid + signum(to * half) * half);
                }
            }
        } else {
            result = mid;
        }
    } else {
        // Along a parabola's axis or a hyperbola's asymptote: one meeting at most.
        SymQuadraticForm form(m_constructor);
        conic.get_SymQuadraticForm(form);
        SymVector s1(SymScalar(0), SymScalar(0), false), s2(SymScalar(0), SymScalar(0), false);
        int status = 0;
        form.solve_linear(nx, ny, l.constant, s1, s2, status);
        if (status != 0) {
            make_outputs_non_existant();
            return;
        }
        if (conic.type == parabola_type) {
            SymPoint focus(SymScalar(0), SymScalar(0)), vertex(SymScalar(0), SymScalar(0));
            conic.get_focus_vertex(focus, vertex);
            SymScalar const p = distance(focus, vertex);
            SymVector const u = focus - vertex;
            SymPoint const w = m_constructor->point_tl_tl(l, SymLine(u, vertex));
            SymScalar const h = model->CreateIntermediateDistance(distance(w, vertex), 1);
            SymScalar const k = model->CreateIntermediateDistance(h * h / ((SymScalar(4) * p) * p), 1);
            SymPoint const z(w + u * k);
            // u is a length: un is told from zero in the figure's unit.
            SymScalar const un = u * l.normal;
            s1 = SymVector(SymScalar(new IfZeroRValue(un, z.x(), s1.x(), true, figure_unit())),
                           SymScalar(new IfZeroRValue(un, z.y(), s1.y(), true, figure_unit())), false);
        }
        result = SymPoint(s1);
    }
    StoreCentre(result);
}
