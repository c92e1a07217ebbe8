// Tritangent circles and intersection points: each places its new objects where
// the wanted solution lies before the constraints are added, so the solve finds it.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "geometry/figure_unit.h"
#include "geometry/vertex.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionDerivedSupport.h"
#include "model/CFModel.h"
#include "symgeometry/SymGPoint.h"

using derived::Adopt;
using derived::Find;
using derived::UnderCategory;

// ---- CFConstructTritangentCircle ----

CFConstructTritangentCircle::CFConstructTritangentCircle(const CEString& circle, const CEString& a, const CEString& b,
                                                         const CEString& c, const CEString& centre,
                                                         const CEString& touching, bool incircle)
    : CFConstruction(circle),
      m_b(b),
      m_a(a),
      m_c(c),
      m_centre(centre),
      m_touching(touching),
      m_circle(circle),
      m_incircle(incircle) {
    m_answers_for_other_names = true;
}
CFConstructTritangentCircle::~CFConstructTritangentCircle() = default;

geometry_type CFConstructTritangentCircle::GeneratesType(const CEString& name) {
    if (name == m_circle) return kCircleGeometryType;
    if (name == m_centre || name == m_touching) return kPointGeometryType;
    return 0;
}

bool CFConstructTritangentCircle::DefinesObject(const CEString& name) {
    return name == m_circle || name == m_centre || name == m_touching;
}

bool CFConstructTritangentCircle::GeneratesCircle(const CEString& name, CEString& centre, CEString& point) {
    if (name != m_circle) return false;
    centre = m_centre;
    point = m_touching;
    return true;
}

void CFConstructTritangentCircle::ApplyOver(const CEString& name, const CFStyle& style) {
    const bool all = name == L"all";
    if (all || name == m_circle) Style().ApplyOver(style);
    if (all || name == m_centre) m_centre_style.ApplyOver(style);
    if (all || name == m_touching) m_touching_style.ApplyOver(style);
}

void CFConstructTritangentCircle::ApplyDefaults(const CFStyleMap& defaults, CFModel&) {
    UnderCategory(defaults, CFStyleCategory::circle, Style());
    UnderCategory(defaults, CFStyleCategory::point, m_centre_style);
    UnderCategory(defaults, CFStyleCategory::point, m_touching_style);
}

bool CFConstructTritangentCircle::DrawnFrom(s_point const& pa, s_point const& pb, s_point const& pc, s_point& centre,
                                            s_point& touch) const {
    // The centre is the incentre the three side lengths give, or the excentre opposite A (from a
    // rougher start the solve lands on another excircle in about one triangle in eight), and the
    // contact its foot on BC: the solve then starts where it ends, and a later line that reads a
    // turn from the centre or the contact (an angle at either) reads it from the circle's place.
    const double la = distance(pb, pc).AsDouble(), lb = distance(pc, pa).AsDouble(), lc = distance(pa, pb).AsDouble();
    const double w = (m_incircle ? la : -la) + lb + lc;
    // The weights' sum is told from naught against the sides, not in any unit of length: a flat
    // triangle's excentre is far, and its sum is as small a share of the sides at every size.
    if (!(std::fabs(w) > 1e-12 * (la + lb + lc)) || !std::isfinite(w)) return false;
    const s_point at = SCReal(1.0 / w) * (SCReal(m_incircle ? la : -la) * pa + SCReal(lb) * pb + SCReal(lc) * pc);
    const s_line bc = line_tp_tp(pb, pc, s_line(SCReal(1), SCReal(0), SCReal(0)));
    const s_point foot = SCReal(0.5) * (at + reflect_point_in_line(at, bc));
    if (!(has_finite_doubles(at) && has_finite_doubles(foot))) return false;
    centre = at;
    touch = foot;
    return true;
}

bool CFConstructTritangentCircle::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    SCGObject a = Find(nbi, m_a), b = Find(nbi, m_b), c = Find(nbi, m_c);
    if (!a.get() || !b.get() || !c.get()) return true;
    std::int32_t orientation = 0;
    m_side_ab = CFModel::FindOrAddSegment(nbi, m_a, m_b, orientation);
    m_side_bc = CFModel::FindOrAddSegment(nbi, m_b, m_c, orientation);
    m_side_ca = CFModel::FindOrAddSegment(nbi, m_c, m_a, orientation);
    const s_point pa = a->as_point(), pb = b->as_point(), pc = c->as_point();
    s_point start = derived::Point(0.0, 0.0);
    s_point touch = SCReal(0.5) * (pb + pc);
    if (!DrawnFrom(pa, pb, pc, start, touch)) {
        if (m_incircle) {
            start = SCReal(0.3333) * (pa + pb + pc);
        } else if (SCGObject side = Find(nbi, m_side_bc); side.get()) {
            // The escribed circle lies beyond BC: start near the mirrored triangle's centroid.
            const s_point mirrored = reflect_point_in_line(pa, side->as_line());
            start = SCReal(0.3333) * (mirrored + pb + pc);
        }
    }
    const bool centre_named = !m_centre.empty();
    const CEString centre = nbi.AddPoint(derived::X(start), derived::Y(start));
    if (centre_named) {
        nbi.SetName(centre, m_centre);
    } else {
        m_centre = centre;
    }
    Adopt(nbi, nbi.AddPoint(derived::X(touch), derived::Y(touch)), m_touching);
    Adopt(nbi, nbi.AddCircle(m_centre, m_touching), m_circle);
    SetNameField(m_circle);
    bool t1 = false, t2 = false, t3 = false, t4 = false;
    const CEString touching_ab = nbi.AddTangency(m_side_ab, m_circle, t1);
    const CEString touching_bc = nbi.AddTangency(m_side_bc, m_circle, t2);
    const CEString touching_ca = nbi.AddTangency(m_side_ca, m_circle, t3);
    nbi.AddIncidence(m_touching, m_side_bc, t4);
    // Which of the four circles touching the three lines is meant is said outright:
    // the start above is only a sketch, and the triangle may be elsewhere once solved.
    nbi.SetTangencyTriangleSide(touching_ab, 1);
    nbi.SetTangencyTriangleSide(touching_bc, m_incircle ? 1 : -1);
    nbi.SetTangencyTriangleSide(touching_ca, 1);
    return t1 && t2 && t3 && t4;
}

// ---- CFConstructIntersection ----

namespace {

double Apart(const s_point& a, const s_point& b) {
    return std::hypot(a.x.AsDouble() - b.x.AsDouble(), a.y.AsDouble() - b.y.AsDouble());
}

// Where two curves as they stand meet: two lines (or the lines of segments) at their one
// crossing, or the foot of a given point on the first; a line and a circle, or two circles, at
// the crossing nearer the sketch, which says which of the two the point is, of those on the
// segments where `on_segments` tells: a sketch a search moved nearer the crossing off a segment
// does not take the point off it. A circle is read from its definition (`circles`, in the order
// of the curves) where one is given. False where they stand apart or are of other kinds.
bool MeetingAsTheyStand(const SCGObject& first, const SCGObject& second, const SCGObject& foot_of,
                        const s_point& sketch, const std::optional<s_circle> (&circles)[2], s_point& at,
                        const std::function<bool(const s_point&)>& on_segments = nullptr) {
    if (!first || !second) return false;
    const bool circle1 = first->type() == kTypeCircle, circle2 = second->type() == kTypeCircle;
    if (first->is_line() && foot_of && foot_of->type() == kTypePoint) {
        at = projectpointonline(foot_of->as_point(), first->as_line());
        return has_finite_doubles(at);
    }
    if (first->is_line() && second->is_line()) {
        // Normals scaled to unit length: a segment short for the figure's size has a short one,
        // and the lines meet alike at every size.
        s_line l1 = first->as_line(), l2 = second->as_line();
        for (s_line* l : {&l1, &l2}) {
            const double n = std::hypot(l->normal.x.AsDouble(), l->normal.y.AsDouble());
            if (!(n > 0.0) || !std::isfinite(n)) return false;
            *l = s_line(l->normal.x / SCReal(n), l->normal.y / SCReal(n), l->c / SCReal(n));
        }
        int status = 0;
        at = point_tl_tl(l1, l2, status, sketch);
        return status == 0 && has_finite_doubles(at);
    }
    if (!(circle1 || circle2) || !(circle1 || first->is_line()) || !(circle2 || second->is_line())) return false;
    bool have = false, at_on = false;
    for (int side : {1, -1}) {
        int status = 0;
        s_point p;
        if (circle1 && circle2) {
            const s_circle a = circles[0].value_or(first->as_circle()), b = circles[1].value_or(second->as_circle());
            p = point_dp_dp(a.centre, a.radius, b.centre, b.radius, side, status, sketch);
        } else {
            const s_circle c = circles[circle1 ? 0 : 1].value_or((circle1 ? first : second)->as_circle());
            p = point_dp_tl(c.centre, c.radius, (circle1 ? second : first)->as_line(), side, status);
        }
        if (status != 0 || !has_finite_doubles(p)) return false;
        const bool on = !on_segments || on_segments(p);
        if (!have || (on && !at_on) || (on == at_on && Apart(p, sketch) < Apart(at, sketch))) {
            at = p;
            at_on = on;
        }
        have = true;
    }
    return have;
}

} // namespace

CFConstructIntersection::CFConstructIntersection(const CEString& name, const CEString& first, const CEString& second,
                                                 const s_point& sketch)
    : CFConstructionAndConstraint(name), m_first(first), m_second(second), m_sketch(sketch) {}
CFConstructIntersection::~CFConstructIntersection() = default;

geometry_type CFConstructIntersection::GeneratesType(const CEString& name) {
    return name == NameField() ? kPointGeometryType : 0;
}

std::vector<CEString> CFConstructIntersection::ReferencedObjects() { return {m_first, m_second}; }

void CFConstructIntersection::ApplyOver(const CEString& name, const CFStyle& style) {
    const bool all = name == L"all";
    if (all || name == NameField()) Style().ApplyOver(style);
    if (all) {
        m_constraint_style.ApplyOver(style);
        m_second_mark_style.ApplyOver(style);
    }
}

void CFConstructIntersection::ApplyDefaults(const CFStyleMap& defaults, CFModel& model) {
    ApplyCategoryDefault(defaults, CFStyleCategory::point);
    const auto it = defaults.find(CFStyleCategory::constraint);
    CFStyle c = it == defaults.end() ? CFStyle() : it->second;
    if (c.visible) {
        m_constraint_style.ApplyUnder(c);
        m_second_mark_style.ApplyUnder(c);
        return;
    }
    // Hidden constraint marks still show the incidences of a shown point on a shown object.
    c.visible_set = true;
    c.visible = Style().visible && model.IsVisibleAndExists(m_first);
    m_constraint_style.ApplyUnder(c);
    c.visible = Style().visible && model.IsVisibleAndExists(m_second);
    m_second_mark_style.ApplyUnder(c);
}

void CFConstructIntersection::CreateSketchPoint(GeometryEngineNameBasedInterface& nbi) {
    // Two placed lines' meeting that an angle reads starts where they meet as they stand, so that
    // the angle reads its sides from there before the figure is solved; a random start elsewhere
    // on either line may turn the run along it round.
    const SCGObject first = Find(nbi, m_first), second = Find(nbi, m_second);
    s_point at;
    if (m_lines_placed && m_read_by_angle && first && second && first->exists() && second->exists() &&
        first->is_line() && second->is_line() && MeetingAsTheyStand(first, second, SCGObject(), m_sketch, {}, at))
        m_sketch = at;
    CEString name = NameField();
    // Curves that given points place stand already where they meet: the point starts there (at
    // the crossing nearer the sketch, of two), where a side of an angle or a line drawn through it
    // reads its run before the figure is solved; a start elsewhere may turn the run round.
    s_point start = m_sketch;
    const bool first_placed = !m_first_free_line || derived::PlacedByItsPoints(first, m_first_turned ? 1 : 2);
    const bool second_placed = !m_second_free_line || derived::PlacedByItsPoints(second, m_second_turned ? 1 : 2);
    // A foot is read off the first line alone.
    const bool placed = m_given && (m_foot_of.empty() ? !m_unplaced && first_placed && second_placed : first_placed);
    // A sketch already at the meeting (as the solved place is, when the figure is made again) is
    // kept to the bit.
    const double size = std::max({figure_unit(), std::fabs(derived::X(m_sketch)), std::fabs(derived::Y(m_sketch))});
    // A circle as its centre and its point stand, at the radius a line gives it where one does:
    // the circle's own value is read off them only as the figure is solved.
    std::optional<s_circle> circles[2];
    for (int k : {0, 1}) {
        const auto& [centre, point] = m_circle_points[k];
        const SCGObject c = centre.empty() ? SCGObject() : Find(nbi, centre), p = Find(nbi, point);
        if (!c || c->type() != kTypePoint) continue;
        const double given = k == 0 ? m_first_radius : m_second_radius;
        if (std::isfinite(given)) circles[k] = s_circle(c->as_point(), SCReal(given));
        else if (p && p->type() == kTypePoint)
            circles[k] = s_circle(c->as_point(), SCReal(Apart(c->as_point(), p->as_point())));
    }
    if (placed &&
        MeetingAsTheyStand(first, second, Find(nbi, m_foot_of), m_sketch, circles, at,
                           [&](const s_point& p) { return OnTheSegments(nbi, p); }) &&
        OnTheSegments(nbi, at) && Apart(at, m_sketch) > 1e-9 * size)
        start = at;
    Adopt(nbi, nbi.AddPoint(derived::X(start), derived::Y(start)), name);
    SetNameField(name);
    // The page builds each value on the meeting a solve from this start takes: the one nearer the
    // sketch, where the start is put on the meeting as the curves stand at that value.
    GeometryEngine const* engine = nbi.GetGeometryEngine();
    if (auto* point = dynamic_cast<SymGPoint*>(Find(nbi, name).get())) {
        point->set_start(m_sketch);
        point->set_start_tells_branch(engine && engine->WritesPage() && !m_sketch_searched);
        // Where the values make two circles one, a solve there starts the point at the sketch.
        if (engine && engine->WritesPage() && !m_sketch_searched) point->set_coincident_start(m_sketch);
        // Where a search placed the start and the curves touch as solved, the first search's
        // place tells the side a run at another value takes.
        if (engine && engine->WritesPage() && m_sketch_searched) point->set_contact_start(m_first_searched);
    }
}

bool CFConstructIntersection::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    CreateSketchPoint(nbi);
    bool ok1 = false, ok2 = false;
    nbi.AddIncidence(NameField(), m_first, ok1);
    nbi.AddIncidence(NameField(), m_second, ok2);
    return ok1 && ok2;
}

bool CFConstructIntersection::OnTheSegments(GeometryEngineNameBasedInterface& nbi, const s_point& at) {
    for (const auto& [a, b] : m_segment_ends) {
        const SCGObject p = Find(nbi, a), q = Find(nbi, b);
        if (!p || !q) return false;
        const double x0 = p->as_point().x.AsDouble(), y0 = p->as_point().y.AsDouble();
        const double dx = q->as_point().x.AsDouble() - x0, dy = q->as_point().y.AsDouble() - y0;
        const double ax = at.x.AsDouble() - x0, ay = at.y.AsDouble() - y0;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 > 0.0 ? std::clamp((ax * dx + ay * dy) / length2, 0.0, 1.0) : 0.0;
        const double largest = std::max({std::fabs(x0), std::fabs(y0), std::fabs(x0 + dx), std::fabs(y0 + dy)});
        if (!(std::hypot(ax - t * dx, ay - t * dy) <= meeting_slack(largest))) return false;
    }
    return true;
}

s_point CFConstructIntersection::Location(GeometryEngineNameBasedInterface& nbi) {
    SCGObject point = Find(nbi, NameField());
    if (!point.get() || point->type() != kPointGeometryType) return derived::Point(0.0, 0.0);
    return point->as_point();
}

// ---- CFConstructOtherIntersection ----

CFConstructOtherIntersection::CFConstructOtherIntersection(const CEString& name, const CEString& first,
                                                           const CEString& second, const s_point& sketch,
                                                           const CEString& excluded)
    : CFConstructIntersection(name, first, second, sketch), m_excluded(excluded) {}
CFConstructOtherIntersection::~CFConstructOtherIntersection() = default;

namespace {

// The other intersection's mirror of the known point: in the line through the circle's centre
// perpendicular to a line partner, or in the line of the two centres of a circle partner. False
// when the curves make no mirror the other intersection.
bool MirrorOfKnownPoint(const SCGObject& first, const SCGObject& second, const SCGObject& known, s_point& mirror) {
    if (!first.get() || !second.get() || !known.get()) return false;
    const bool second_is_line = second->is_line();
    const SCGObject& curve = second_is_line ? first : second;
    const SCGObject& partner = second_is_line ? second : first;
    if (curve->is_line() || curve->type() != kCircleGeometryType) return false;
    const s_point centre = curve->as_circle().centre;
    if (partner->is_line()) {
        mirror = reflect_point_in_line(known->as_point(), line_al_tp(partner->as_line(), SCReal(M_PI / 2), centre));
        return true;
    }
    if (partner->type() != kCircleGeometryType) return false;
    const s_line m = line_tp_tp(partner->as_circle().centre, centre, s_line(SCReal(1), SCReal(0), SCReal(0)));
    mirror = reflect_point_in_line(known->as_point(), m);
    return true;
}

double Distance(const s_point& a, const s_point& b) {
    return std::hypot(a.x.AsDouble() - b.x.AsDouble(), a.y.AsDouble() - b.y.AsDouble());
}

// Of the other places the steps that put the point offer (the second root of a line and a conic,
// another crossing of a graph), the nearest one at least apart from the known point; false where
// none is.
bool OtherMeetingOffered(GeometryEngineNameBasedInterface& nbi, const SCGObject& point, const s_point& known,
                         double apart, s_point& found) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    construction_list* plan = engine ? engine->ConstraintEngine().current_plan() : nullptr;
    if (!plan) return false;
    bool have = false;
    double best = 0.0;
    for (construction* step : plan->steps_in_order()) {
        if (step->output().get() != point.get()) continue;
        for (const basic_geomobj& value : step->other_solutions()) {
            if (value.kind() != 7) continue;
            const s_point p = value.as_point();
            const double d = Distance(p, known);
            if (!std::isfinite(d) || d < apart || (have && d >= best)) continue;
            have = true;
            best = d;
            found = p;
        }
    }
    return have;
}

} // namespace

void CFConstructOtherIntersection::CreateSketchPoint(GeometryEngineNameBasedInterface& nbi) {
    s_point mirror;
    if (MirrorOfKnownPoint(Find(nbi, m_first), Find(nbi, m_second), Find(nbi, m_excluded), mirror)) m_sketch = mirror;
    const CEString returned = nbi.AddPoint(derived::X(m_sketch), derived::Y(m_sketch));
    nbi.SetName(returned, NameField());
    // Where the values make the two circles one, a solve there mirrors the known meeting in the
    // line of the centres as they stand before it, as MirrorOfKnownPoint does here: the page
    // builds those values so, from the centres as they stand now.
    GeometryEngine const* engine = nbi.GetGeometryEngine();
    if (auto* point = dynamic_cast<SymGPoint*>(Find(nbi, NameField()).get()); point && engine && engine->WritesPage()) {
        const SCGObject first = Find(nbi, m_first), second = Find(nbi, m_second);
        const bool circles =
            first && second && first->type() == kCircleGeometryType && second->type() == kCircleGeometryType;
        const s_point nowhere = derived::Point(std::nan(""), std::nan(""));
        point->set_coincident_mirror(Find(nbi, m_excluded), circles ? first->as_circle().centre : nowhere,
                                     circles ? second->as_circle().centre : nowhere);
    }
}

bool CFConstructOtherIntersection::RestoreSketch(GeometryEngineNameBasedInterface& nbi) {
    // The sketch is taken where the curves stood before the figure was solved; the solve may
    // still bring the point onto the known one. Where the solved curves meet at two distinct
    // points, the point starts again from the known point's mirror on the solved figure.
    SCGObject point = Find(nbi, NameField()), known = Find(nbi, m_excluded);
    if (!point.get() || !known.get() || point->type() != kPointGeometryType || !point->exists() || !known->exists())
        return false;
    const s_point at = point->as_point(), was = known->as_point();
    const double size = std::max({figure_unit(), std::fabs(was.x.AsDouble()), std::fabs(was.y.AsDouble())});
    if (Distance(at, was) > 1e-9 * size) return false;
    // Two curves that make no mirror (a line and a conic or a graph) start from the other
    // meeting their solved figure offers.
    s_point mirror;
    const bool mirrored = MirrorOfKnownPoint(Find(nbi, m_first), Find(nbi, m_second), known, mirror);
    if (!mirrored && !OtherMeetingOffered(nbi, point, was, 1e-6 * size, mirror)) return false;
    const double apart = Distance(mirror, was);
    if (!std::isfinite(apart) || apart < 1e-6 * size) return false;
    auto* value = dynamic_cast<gbasic_geomobj*>(point.get());
    if (!value) return false;
    value->value().set_point(mirror);
    m_offered = !mirrored;
    return true;
}
