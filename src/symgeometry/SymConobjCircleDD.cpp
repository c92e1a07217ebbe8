#include <algorithm>
#include <cmath>

#include "base/Downcast.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymConobj.h"
#include "symgeometry/SymConobjCircle.h"
#include "symgeometry/SymConobjCircleParts.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

bool IsIncidence(edge const* e) { return e && e->type() == kTypeIncidence; }

bool CircleOrArc(gobject const* g) { return g && (g->actual_type() == kTypeCircle || g->actual_type() == kTypeArc); }

// Held as length and angle: only then is its angle a known direction.
bool PolarNormal(SymLine const& line) { return line.normal.representation()->type() == 2; }

SymBasicGeomObj* Part(gobject* g) { return SymGeomModel::AsSymBasicGeomObj(g); }

// The numeric step's test for touching circles.
constexpr double kTouching = 1e-12;

double Numeric(SymScalar const& x) { return x.RealValue().AsDouble(); }

// The radius of a circle output incident to and tangent to one circle.
bool IncidentAndTangentToSameCircle(gobject* output, edge* e1, edge* e2) {
    auto* circle = dynamic_cast<gcirc*>(output);
    return circle && circle->is_incident_and_tangent_to_same_circle(e1, e2);
}

// Whether two places lie on one side of `from` along `along`, neither of them on the
// perpendicular there.
bool OnOneSide(s_point const& a, s_point const& b, s_point const& from, double ax, double ay) {
    double const da = (a.x - from.x).AsDouble() * ax + (a.y - from.y).AsDouble() * ay;
    double const db = (b.x - from.x).AsDouble() * ax + (b.y - from.y).AsDouble() * ay;
    double const size =
        std::max({1.0, std::fabs(from.x.AsDouble()), std::fabs(from.y.AsDouble())}) * std::hypot(ax, ay);
    return std::isfinite(da) && std::isfinite(db) && std::fabs(da) > 1e-9 * size && std::fabs(db) > 1e-9 * size &&
           (da > 0) == (db > 0);
}

// Whether a place lies on the perpendicular at `from` to `along`.
bool OnPerpendicular(s_point const& a, s_point const& from, double ax, double ay) {
    double const da = (a.x - from.x).AsDouble() * ax + (a.y - from.y).AsDouble() * ay;
    double const size =
        std::max({1.0, std::fabs(from.x.AsDouble()), std::fabs(from.y.AsDouble())}) * std::hypot(ax, ay);
    return std::isfinite(da) && std::fabs(da) <= 1e-9 * size;
}

// The place whose side of `from` along `along` a meeting made from its start takes at every
// value: the start, where it and the solved meeting lie on one side. Where the curves touch as
// made, the solved meeting on the perpendicular tells no side: the start does, or where it
// stands at the contact too, the sketch it was drawn from; a solve of a value where the curves
// cross takes the crossing on that side. Where a search placed the start, which then tells no
// branch, the contact's side is the one the search's place tells. None else.
s_point const* SideTeller(SymGPoint const* made, bool by_start, s_point const& start, s_point const& solved,
                          s_point const& from, double ax, double ay) {
    if (!by_start) {
        s_point const* searched = made ? made->contact_start() : nullptr;
        if (!searched || !OnPerpendicular(solved, from, ax, ay) || !OnOneSide(*searched, *searched, from, ax, ay))
            return nullptr;
        return searched;
    }
    if (OnOneSide(start, solved, from, ax, ay)) return &start;
    if (!OnPerpendicular(solved, from, ax, ay)) return nullptr;
    if (OnOneSide(start, start, from, ax, ay)) return &start;
    s_point const& sketch = made->coincident_start();
    if (made->coincident_towards_start() && OnOneSide(sketch, sketch, from, ax, ay)) return &sketch;
    return nullptr;
}

// The side of `from` along `along` the solved meeting stands on, where a drag's re-solve keeps
// it in place of the start's side: 1 or -1, or 0 where no start told the side or the meeting
// stands on the perpendicular.
int DragKeptSide(SymGeomModel* model, bool by_start, s_point const* toward, s_point const& solved, s_point const& from,
                 double ax, double ay) {
    if (!model || !model->WritesDragSolve() || !by_start || !toward || OnPerpendicular(solved, from, ax, ay)) return 0;
    double const d = (solved.x - from.x).AsDouble() * ax + (solved.y - from.y).AsDouble() * ay;
    if (!std::isfinite(d)) return 0;
    model->NoteDragSideKept();
    return d > 0 ? 1 : -1;
}

// The line a solve at a value that makes two circles one mirrors their known meeting in: the line
// of their centres as they stood before the solve. Where the solve of the figure as made moved a
// centre from where it stood (a point at a distance along a line, whose place before the solve
// is its share of the line, not the distance), the centres stand apart before the solve at that
// value too, on the line they come together along, as solved here; where both stood as solved
// (placed by their values), they stand on one place there, and the line is the upright through
// it. The unit direction of the line; false for the upright.
bool CoincidentMirrorLine(SymGPoint const& made, s_point const& p1, s_point const& p2, double& ux, double& uy) {
    auto apart = [](s_point const& a, s_point const& b) {
        return std::hypot((a.x - b.x).AsDouble(), (a.y - b.y).AsDouble());
    };
    s_point const& q1 = made.coincident_centre(0);
    s_point const& q2 = made.coincident_centre(1);
    double const size = std::max({1.0, std::fabs(p1.x.AsDouble()), std::fabs(p1.y.AsDouble()),
                                  std::fabs(p2.x.AsDouble()), std::fabs(p2.y.AsDouble())});
    double const as_made = std::min(std::max(apart(q1, p1), apart(q2, p2)), std::max(apart(q1, p2), apart(q2, p1)));
    double const length = apart(p1, p2);
    if (!std::isfinite(as_made) || as_made <= 1e-9 * size || !std::isfinite(length) || length <= 1e-9 * size)
        return false;
    ux = (p2.x - p1.x).AsDouble() / length;
    uy = (p2.y - p1.y).AsDouble() / length;
    return true;
}

// The meeting of two circles about P with radii r1 and r2, d apart, as `meeting` gives it where
// they do not coincide; where a value makes them one circle, the place a solve there takes, as
// `made` tells it: towards its start, or the known meeting's mirror in the line CoincidentMirrorLine
// gives through P (p1 and p2 the centres as solved). Unchanged where `made` tells no such place.
SymPoint WhereCirclesCoincide(SymGPoint const& made, SymPoint const& meeting, SymPoint const& P, SymScalar const& r1,
                              SymScalar const& r2, SymScalar const& d, s_point const& p1, s_point const& p2) {
    SymBasicGeomObj* part = made.coincident_known() ? Part(made.coincident_known()) : nullptr;
    if (!part && !made.coincident_towards_start()) return meeting;
    if (part && (!made.coincident_known()->is_vertex() || !made.coincident_known()->exists())) return meeting;
    s_point const at = made.coincident_start();
    SymVector const to = SymPoint(SymScalar(at.x), SymScalar(at.y)) - P;
    double ux = 0, uy = 1;
    auto mirrored = [&](SymPoint const& known) {
        if (!CoincidentMirrorLine(made, p1, p2, ux, uy)) return SymPoint(SymScalar(2) * P.x() - known.x(), known.y());
        SymVector const from = known - P;
        SymVector const u(SymScalar(SCReal(ux)), SymScalar(SCReal(uy)), true);
        return SymPoint(P + (SymScalar(2) * (from * u)) * u - from);
    };
    SymPoint const on = part ? mirrored(part->AsPoint()) : SymPoint(P + (r1 / sqrt(to * to)) * to);
    SymScalar const apart = fabs(d) + fabs(r1 - r2);
    SymScalar const tiny(SCReal(1e-8));
    return SymPoint(ifcondition(apart, tiny, meeting.x(), on.x(), condition_greater),
                    ifcondition(apart, tiny, meeting.y(), on.y(), condition_greater));
}

} // namespace

edge* SymConstructCDD::first_edge() const { return As<edge>(m_first_edge.get()); }

edge* SymConstructCDD::second_edge() const { return As<edge>(m_second_edge.get()); }

bool SymConstructCDD::incident_to_two_tangential_circles_or_lines() {
    gobject* o1 = m_first_input.get();
    gobject* o2 = m_second_input.get();
    gobject* o = out();
    return o1 && o2 && o1->is_tangent_to(o2) && o->is_incident_to(o1) && o->is_incident_to(o2);
}

int SymConstructCDD::sym_find_constructed_point(SymPoint& point) {
    edge* e1 = first_edge();
    edge* e2 = second_edge();
    gobject* o1 = m_first_input.get();
    gobject* o2 = m_second_input.get();
    gobject* o = out();
    SymGeomModel* model = Model();
    SymBasicGeomObj* g1 = Part(o1);
    SymBasicGeomObj* g2 = Part(o2);
    if (!model || !g1 || !g2 || !Part(o)) return 1;
    int first_sign = m_first_sign, second_sign = m_second_sign, s = m_branch_sign;
    signs_for_current_lines(first_sign, second_sign, s);
    SymScalar d1 = sym_c_distance_value(e1, first_sign);
    SymScalar d2 = sym_c_distance_value(e2, second_sign);
    int status = 0;
    bool found = false;
    // The numeric solution guides the free direction of coincident centres.
    s_point guide = o->as_point();
    bool c1 = SymCircleLike(o1);
    bool c2 = SymCircleLike(o2);
    // A meeting of two curves whose branch its start told (no third object stands in for it) is
    // the one on its start's side at every value, as a solve from that start builds it, where
    // the values move the curves past the start; unless the figure as solved is on the other
    // side (another branch taken on purpose).
    auto const* made = dynamic_cast<SymGPoint const*>(o);
    bool const meets = made && !m_third_edge && IsIncidence(e1) && IsIncidence(e2);
    bool const by_start = meets && made->start_tells_branch();
    s_point const solved = o->as_point();
    s_point const start = made ? made->start() : solved;
    if (c1 && c2) {
        if (incident_to_two_tangential_circles_or_lines()) {
            point = m_constructor->point_at_circle_tangency(g1->AsCircle(), g2->AsCircle());
        } else {
            SymScalar D = model->FindOrAddIntermediateDistancePP(o1, o2, found);
            s_point const p1 = o1->as_point(), p2 = o2->as_point();
            double const ax = -(p2.y - p1.y).AsDouble(), ay = (p2.x - p1.x).AsDouble();
            s_point const* toward = SideTeller(meets ? made : nullptr, by_start, start, solved, p1, ax, ay);
            int side = -s;
            if (int const kept = DragKeptSide(model, by_start, toward, solved, p1, ax, ay)) {
                side = kept;
                toward = nullptr;
            }
            point = m_constructor->point_dp_dp(g1->AsPoint(), d1, g2->AsPoint(), d2, D, side, status, guide, toward);
            if (made && IsIncidence(e1) && IsIncidence(e2) && !m_third_edge)
                point = WhereCirclesCoincide(*made, point, g1->AsPoint(), d1, d2, D, p1, p2);
        }
        return status;
    }
    if (c1 || c2) {
        // The circle or point first; the overall side is negated only in that order.
        gobject* oc = c1 ? o1 : o2;
        gobject* ol = c1 ? o2 : o1;
        edge* ec = c1 ? e1 : e2;
        edge* el = c1 ? e2 : e1;
        SymScalar dc = c1 ? d1 : d2;
        SymScalar dl = c1 ? d2 : d1;
        int side = c1 ? -s : s;
        SymPoint centre = Part(oc)->AsPoint();
        SymLine line = Part(ol)->AsLine();
        SymScalar D = model->FindOrAddIntermediateDistancePL(oc, ol, found);
        s_line const along = ol->as_line();
        double const ax = -along.normal.y.AsDouble(), ay = along.normal.x.AsDouble();
        s_point const* start_side = SideTeller(meets ? made : nullptr, by_start, start, solved, oc->as_point(), ax, ay);
        if (!IsIncidence(el)) {
            point = m_constructor->point_dp_dl(centre, dc, line, dl, D, side, status, start_side);
            return status;
        }
        gobject* other = nullptr;
        // An angle bisector of the line offers its vertex, which is off the circle where the circle
        // touches the line (a tritangent circle's side): only a placed point of the circle ends a chord.
        if (oc->actual_type() == kTypeCircle && IsIncidence(ec) && have_other_point_on_circle(oc, ol, &other) &&
            Part(other) && other != o && other->is_incident_to(oc) && other->state_bit(gobject::kBitConstructed)) {
            // The second end of the chord through the point already built.
            SymPoint q = Part(other)->AsPoint();
            SymPoint foot = m_constructor->projectpointonline(centre, line);
            point = SymPoint(SymScalar(2) * foot - q);
            // The solve put the point at one end of the chord: the nearer one, whatever the
            // figure's size, for the ends lie a chord apart.
            const s_point at = o->as_point();
            if (distance(at, q.RealPoint()) < distance(at, point.RealPoint())) point = q;
            return status;
        }
        // On a line the circle touches, the point is the contact, the foot of the centre: the
        // chord's half-length there is the root of a difference that rounding alone keeps from
        // naught, which would set the contact off the line's foot by about its square root.
        if (oc->actual_type() == kTypeCircle && IsIncidence(ec) && incident_to_two_tangential_circles_or_lines()) {
            point = m_constructor->projectpointonline(centre, line);
            return status;
        }
        point = m_constructor->point_dp_tl(centre, dc, line, D, side, status, start_side);
        return status;
    }
    SymLine l1 = g1->AsLine();
    SymLine l2 = g2->AsLine();
    if (IsIncidence(e1) && IsIncidence(e2)) point = m_constructor->point_tl_tl(l1, l2);
    else point = m_constructor->point_dl_dl(l1, d1, l2, d2, status, Part(o)->AsPoint());
    return status;
}

void SymConstructCDD::do_construction() {
    construct_c_d_d::do_construction();
    gbasic_geomobj* o = out();
    SymBasicGeomObj* part = Part(o);
    SymGeomModel* model = Model();
    if (!o->exists() || !part || !model) return;
    SymPoint p(SymScalar(0), SymScalar(0));
    int status = sym_find_constructed_point(p);
    // Primitives do not test solvability; a point that is not finite is none.
    if (status == 0 && !SymFinite(p)) status = 1;
    if (status != 0) {
        make_outputs_non_existant();
    } else {
        model->CreateIntermediateVector(p, 0);
        part->SetCenter(p);
        gobject* o1 = m_first_input.get();
        if (part->m_type == SymBasicGeomObj::kTypeCircle && o1->actual_type() == kTypeCircle && Part(o1) &&
            IncidentAndTangentToSameCircle(o, first_edge(), second_edge())) {
            part->m_value[2] = SymScalar(2) * Part(o1)->Radius();
            part->m_form = 1;
        }
    }
    SymMarkConstructed(o);
    add_knowledge_to_model();
}

// ---- what the new point makes known ----

void SymConstructCDD::AddAngleKnowledgeToModel(gobject* other, SymLine const& line) {
    SymGeomModel* model = Model();
    if (!model || !other || !other->state_bit(gobject::kBitConstructed) || !PolarNormal(line)) return;
    gobject* from = other;
    gobject* to = out();
    if (from->type() == kTypeCircle || from->type() == kTypeArc) from = from->defining_gpoint();
    if (to->type() == kTypeCircle || to->type() == kTypeArc) to = to->defining_gpoint();
    if (!from || !to) return;
    SymScalar theta = line.normal.representation()->angle();
    model->AddAngle(from, to, model->GetCorrectNormal(from, to, theta));
}

void SymConstructCDD::AddLineAngleKnowledgeToModel(gobject* line_object, SymLine const& line) {
    if (!line_object || !PolarNormal(line) || !line_object->adjacent_list()) return;
    gobject* o = out();
    gob_list_iterator it(*line_object->adjacent_list());
    while (gobject* g = it.next()) {
        if (g->type() != kTypeIncidence) continue;
        gobject* x = As<edge>(g)->other_vertex(line_object);
        if (x && x != o) AddAngleKnowledgeToModel(x, line);
    }
}

void SymConstructCDD::add_knowledge_to_model() {
    SymGeomModel* model = Model();
    gobject* o1 = m_first_input.get();
    gobject* o2 = m_second_input.get();
    if (!model || !o1 || !o2) return;
    edge* e1 = first_edge();
    edge* e2 = second_edge();
    gobject* o = out();
    bool c1 = SymCircleLike(o1);
    bool c2 = SymCircleLike(o2);
    if (!c1 && !c2) {
        if (IsIncidence(e1) && Part(o1)) AddLineAngleKnowledgeToModel(o1, Part(o1)->AsLine());
        if (IsIncidence(e2) && Part(o2)) AddLineAngleKnowledgeToModel(o2, Part(o2)->AsLine());
        if (IsIncidence(e1) && IsIncidence(e2))
            for (gobject* x : {o1, o2})
                if (x->type() == kTypeCongruence3) model->PerhapsAddIsoscelesAngle(x);
        return;
    }
    if (!c1) {
        if (IsIncidence(e1) && Part(o1)) {
            AddLineAngleKnowledgeToModel(o1, Part(o1)->AsLine());
            if (o2->actual_type() == kTypeCircle && IsIncidence(e2)) model->PerhapsAddTangentPointAngle(o, o2, o1);
        }
        if (IsIncidence(e2) && CircleOrArc(o2)) model->PerhapsAddCirclePointAngle(o, o2->defining_gpoint());
        return;
    }
    if (!c2 && IsIncidence(e2) && Part(o2)) {
        AddLineAngleKnowledgeToModel(o2, Part(o2)->AsLine());
        if (o1->actual_type() == kTypeCircle && IsIncidence(e1)) model->PerhapsAddTangentPointAngle(o, o1, o2);
    }
    if (IsIncidence(e1) && CircleOrArc(o1)) model->PerhapsAddCirclePointAngle(o, o1->defining_gpoint());
}

// ---- with a radius edge ----

SymConstructCDDRadius::SymConstructCDDRadius(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* first,
                                             edge* second, edge* radius)
    : SymConstructCDD(constructor, output, first, second, nullptr), m_radius_edge(radius) {}

bool SymConstructCDDRadius::inputs_exist() {
    return m_radius_edge && m_radius_edge->value_exists() && SymConstructCDD::inputs_exist();
}

bool SymConstructCDDRadius::is_constructible() {
    construct_c_d_d_radius trial(out(), first_edge(), second_edge(), As<edge>(m_radius_edge.get()));
    trial.prepare_construction();
    return trial.is_constructible();
}

void SymConstructCDDRadius::do_construction() {
    SymFixedRadiusConstruction(*this, out(), m_radius_edge.get(), [this] { SymConstructCDD::do_construction(); });
}

// ---- with a free radius ----

void SymConstructCDDFreeRadius::sym_adjust_radius_dc_dl(SymScalar D, SymScalar& a, SymScalar& b, SymScalar& radius,
                                                        int k, int m) {
    SCReal dv = D.RealValue(), av = a.RealValue(), bv = b.RealValue();
    SymScalar delta(0);
    if (dv > av + bv) {
        if (k + m != 0) delta = (D - a - b) / SymScalar(k + m);
    } else if (bv > dv + av) {
        if (m != k) delta = (D - b + a) / SymScalar(m - k);
    }
    a = a + SymScalar(k) * delta;
    b = b + SymScalar(m) * delta;
    radius = radius + delta;
}

int SymConstructCDDFreeRadius::sym_find_constructed_point(SymPoint& point, SymScalar& radius) {
    edge* e1 = As<edge>(m_first_edge.get());
    edge* e2 = As<edge>(m_second_edge.get());
    gobject* o1 = m_first_input.get();
    gobject* o2 = m_second_input.get();
    gobject* o = out();
    SymGeomModel* model = Model();
    SymBasicGeomObj* g1 = Part(o1);
    SymBasicGeomObj* g2 = Part(o2);
    if (!model || !g1 || !g2 || !Part(o)) return 1;
    SymScalar d1 = sym_c_distance_value(e1, m_first_sign);
    SymScalar d2 = sym_c_distance_value(e2, m_second_sign);
    bool unused = false;
    int k1 = radius_coefficient(e1, o, m_first_sign, unused);
    int k2 = radius_coefficient(e2, o, m_second_sign, unused);
    int s = m_branch_sign;
    int status = 0;
    bool found = false;
    bool c1 = SymCircleLike(o1);
    bool c2 = SymCircleLike(o2);
    // A radius the numeric step changed makes the loci touch: their meeting
    // point is then the touching point, written without the root of a
    // difference that only rounding keeps from zero.
    bool const touching = radius_adjusted();
    if (c1 && c2) {
        SymScalar D = model->FindOrAddIntermediateDistancePP(o1, o2, found);
        if (touching) {
            // As the numeric step: beyond the first centre towards the second
            // unless the second circle holds the first.
            double dd = Numeric(D), a = Numeric(d1), b = Numeric(d2);
            bool beyond = std::fabs(dd - a - b) < kTouching || a > b;
            SymPoint c = g1->AsPoint();
            SymVector u = (g2->AsPoint() - c) / D;
            point = beyond ? SymPoint(c + d1 * u) : SymPoint(c - d1 * u);
        } else {
            point = m_constructor->point_dp_dp(g1->AsPoint(), d1, g2->AsPoint(), d2, D, -s, status, o->as_point());
        }
    } else if (c1) {
        SymScalar D = model->FindOrAddIntermediateDistancePL(o1, o2, found);
        point = touching ? m_constructor->projectpointonline(g1->AsPoint(),
                                                             m_constructor->line_offset(g2->AsLine(), d2), D - d2)
                         : m_constructor->point_dp_dl(g1->AsPoint(), d1, g2->AsLine(), d2, D, -s, status);
    } else if (c2) {
        SymScalar D = model->FindOrAddIntermediateDistancePL(o2, o1, found);
        sym_adjust_radius_dc_dl(D, d2, d1, radius, k2, -k1 * m_first_sign);
        point = touching ? m_constructor->projectpointonline(g2->AsPoint(),
                                                             m_constructor->line_offset(g1->AsLine(), d1), D - d1)
                         : m_constructor->point_dp_dl(g2->AsPoint(), d2, g1->AsLine(), d1, D, s, status);
    } else {
        point = m_constructor->point_dl_dl(g1->AsLine(), d1, g2->AsLine(), d2, status, Part(o)->AsPoint());
    }
    return status;
}

void SymConstructCDDFreeRadius::do_construction() {
    construct_c_d_d_free_radius::do_construction();
    gbasic_geomobj* o = out();
    SymBasicGeomObj* part = Part(o);
    SymGeomModel* model = Model();
    if (!o->exists() || !part || !model) return;
    edge* e1 = As<edge>(m_first_edge.get());
    edge* e2 = As<edge>(m_second_edge.get());
    SymScalar r(0);
    if (!IncidentAndTangentToSameCircle(o, e1, e2)) {
        r = model->CreateRadius(o->radius());
    } else {
        gobject* c = m_first_input->actual_type() == kTypeCircle    ? m_first_input.get()
                     : m_second_input->actual_type() == kTypeCircle ? m_second_input.get()
                                                                    : nullptr;
        if (c && Part(c)) {
            SymScalar big_r = Part(c)->Radius();
            bool through_centre = sym_is_external_incidence(e1, o) || sym_is_external_incidence(e2, o);
            r = through_centre ? big_r / SymScalar(2) : SymScalar(2) * big_r;
        }
    }
    part->m_value[2] = r;
    part->m_form = 1;
    AddedVariableNotifier* notifier = model->Notifier();
    if (notifier && notifier->WantNotified(r)) notifier->NotifyRadius(SCGObject(o), r);
    SymPoint p(SymScalar(0), SymScalar(0));
    int status = sym_find_constructed_point(p, r);
    if (status == 0 && (!SymFinite(p) || !SymFinite(r))) status = 1;
    if (status == 0) {
        part->SetCenter(p);
        part->m_value[2] = r;
        part->m_form = 1;
    } else {
        make_outputs_non_existant();
    }
    SymMarkConstructed(o);
}
