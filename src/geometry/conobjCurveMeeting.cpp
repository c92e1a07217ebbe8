// Meetings of a conic or a function graph with a circle, and of a graph with a
// line. A conic meets a circle where its equation changes sign along the
// circle; a graph meets a circle or a line where the distance to the locus
// changes sign along the graph's parameter range. Each sign change is closed
// in by bisection.

#include "geometry/conobjCurveMeeting.h"

#include <cmath>
#include <functional>

#include "base/Downcast.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/figure_unit.h"
#include "geometry/gcongruence.h"
#include "geometry/gcurve.h"
#include "geometry/vertex.h"

namespace {

constexpr int kSamples = 1024;
constexpr int kBisections = 80;
constexpr double kTwoPi = 6.283185307179586;

bool circle_kind(int kind) { return kind == kTypeCircle || kind == kTypePoint; }
bool line_kind(int kind) {
    return kind == kTypeLine || kind == kTypeSegment || kind == kTypeVector || kind == kTypeRay;
}
bool circle_like(gobject const* g) { return g && circle_kind(g->actual_type()); }

bool finite_point(s_point const& p) { return is_finite_value(p.x) && is_finite_value(p.y); }

// The roots of f on [from, to] where it changes sign between samples, in increasing order. On a
// closed range the end is the start again.
template <class F>
void sign_changes(F const& f, SCReal const& from, SCReal const& to, bool closed, std::vector<SCReal>& roots) {
    SCReal const step = (to - from) / SCReal(kSamples);
    SCReal t0 = from, v0 = f(t0);
    for (int i = 1; i <= kSamples; ++i) {
        SCReal t1 = i == kSamples ? to : from + step * SCReal(i);
        SCReal v1 = f(t1);
        if (is_finite_value(v0) && v0 == SCReal(0)) {
            roots.push_back(t0);
        } else if (is_finite_value(v0) && is_finite_value(v1) && v1 != SCReal(0) &&
                   ((v0 < SCReal(0)) != (v1 < SCReal(0)))) {
            SCReal lo = t0, hi = t1, vlo = v0;
            for (int k = 0; k < kBisections; ++k) {
                SCReal mid = (lo + hi) * SCReal(0.5);
                // Ends a double apart: further halvings would land on an end and keep both.
                if (mid == lo || mid == hi) break;
                SCReal vm = f(mid);
                if (!is_finite_value(vm)) break;
                if ((vm < SCReal(0)) == (vlo < SCReal(0))) {
                    lo = mid;
                    vlo = vm;
                } else {
                    hi = mid;
                }
            }
            roots.push_back((lo + hi) * SCReal(0.5));
        }
        t0 = t1;
        v0 = v1;
    }
    if (!closed && is_finite_value(v0) && v0 == SCReal(0)) roots.push_back(t0);
}

// The interval of a graph's parameter searched: the range the program gave it, else the
// curve's own; false when neither is a proper interval.
bool searched_range(gcurve const* curve, SCReal& from, SCReal& to) {
    if (curve->held_range(from, to) && from < to) return true;
    return curve->parameter_range(from, to) && from < to;
}

// A graph y = f(x) given no range has no ends: its parameter is x over the whole line.
// So is its image turned or reflected, whose parameter is the graph's x.
bool endless_graph(gcurve const* curve) {
    SCReal from, to;
    return curve->endless() || (curve->type() == kTypeFunction && !searched_range(curve, from, to));
}

// The intervals of the parameter searched on an endless curve. A graph meets a circle of centre c
// and radius r where |x - c.x| <= r; a line anywhere, so it is searched over widening spans about
// the origin, about the line's own nearest point to it and about where the point stood, each
// finer than the next. An image is searched over widening spans of its source's x.
std::vector<std::pair<SCReal, SCReal>> endless_spans(gcurve const* curve, gobject* other, SCReal const& d,
                                                     s_point const& start) {
    std::vector<std::pair<SCReal, SCReal>> spans;
    if (curve->type() == kTypeFunction && circle_like(other)) {
        s_point const c = other->as_point();
        SCReal const r = fabs(d);
        spans.push_back({c.x - r, c.x + r});
        return spans;
    }
    std::vector<SCReal> centres{SCReal(0)};
    if (curve->type() == kTypeFunction && !circle_like(other)) {
        s_line const line = other->as_line();
        SCReal const norm = line.normal.x * line.normal.x + line.normal.y * line.normal.y;
        SCReal const foot = -line.c * line.normal.x / norm;
        if (norm > SCReal(0) && is_finite_value(foot)) centres.push_back(foot);
        if (is_finite_value(start.x)) centres.push_back(start.x);
    }
    for (SCReal const& c : centres)
        for (double w = 10; w <= 1e6; w *= 10) spans.push_back({c - SCReal(w), c + SCReal(w)});
    return spans;
}

} // namespace

construct_p_on_curve_meeting::construct_p_on_curve_meeting(gbasic_geomobj* output, edge* on_curve, edge* locus)
    : m_on_curve(on_curve), m_locus(locus), m_output(output), m_start_x(0), m_start_y(0) {}

gcurve* construct_p_on_curve_meeting::meeting_curve(edge* e, gobject* output) {
    if (!e || (e->type() != kTypeIncidence && code_of(e) != kCeOnCurve)) return nullptr;
    auto* curve = dynamic_cast<gcurve*>(e->other_vertex(output));
    if (!curve) return nullptr;
    if (dynamic_cast<gellipse*>(curve)) return curve;
    SCReal from, to;
    return searched_range(curve, from, to) || endless_graph(curve) ? curve : nullptr;
}

bool construct_p_on_curve_meeting::takes(edge* on_curve, edge* locus, gobject* output) {
    if (!output || output->type() != kTypePoint || !locus || code_of(locus) != kCeDistance) return false;
    gcurve* curve = meeting_curve(on_curve, output);
    gobject* other = locus->other_vertex(output);
    if (!curve || !other || other == curve) return false;
    // An equal length's vertex has the kind its step will give it, not the one a last run left.
    auto const* congruence = dynamic_cast<gcongruence const*>(other);
    const int kind = congruence ? congruence->kind_along(locus) : other->actual_type();
    if (circle_kind(kind)) return true;
    // A line meets a conic in the step of its own.
    return line_kind(kind) && !dynamic_cast<gellipse*>(curve);
}

bool construct_p_on_curve_meeting::inputs_exist() {
    return m_curve && m_curve->value_exists() && m_other && m_other->value_exists() && m_locus->value_exists();
}

void construct_p_on_curve_meeting::make_outputs_non_existant() {
    m_output->set_exists_bits(false);
    record_output_exists(false);
}

void construct_p_on_curve_meeting::prepare_construction() {
    m_curve = SCGObject(As<edge>(m_on_curve.get())->other_vertex(m_output.get()));
    m_other = SCGObject(As<edge>(m_locus.get())->other_vertex(m_output.get()));
    s_point const at = m_output->as_point();
    m_start_x = at.x;
    m_start_y = at.y;
}

std::vector<s_point> construct_p_on_curve_meeting::meetings() {
    std::vector<s_point> found;
    auto* curve = dynamic_cast<gcurve*>(m_curve.get());
    gobject* other = m_other.get();
    auto* locus = As<edge>(m_locus.get());
    if (!curve || !other || !curve->value_exists() || !other->value_exists()) return found;
    SCReal const d = c_distance_value(locus, c_distance_sign(locus));
    if (!is_finite_value(d)) return found;
    std::vector<SCReal> roots;
    if (auto* conic = dynamic_cast<gellipse*>(curve)) {
        if (!circle_like(other)) return found;
        s_ellipse const& value = conic->ellipse();
        s_point const c = other->as_point();
        SCReal const r = fabs(d);
        if (!finite_point(c) || !(r > SCReal(0))) return found;
        auto at = [&](SCReal const& t) { return s_point(c.x + r * cos(t), c.y + r * sin(t)); };
        sign_changes([&](SCReal const& t) { return value.evaluate_equation_at(at(t)); }, SCReal(0), SCReal(kTwoPi),
                     true, roots);
        for (SCReal const& t : roots) found.push_back(at(t));
    } else {
        std::vector<std::pair<SCReal, SCReal>> spans;
        if (endless_graph(curve)) spans = endless_spans(curve, other, d, s_point(m_start_x, m_start_y));
        else if (SCReal from, to; searched_range(curve, from, to)) spans.push_back({from, to});
        if (spans.empty()) return found;
        std::function<SCReal(SCReal const&)> f;
        if (circle_like(other)) {
            s_point const c = other->as_point();
            SCReal const r = fabs(d);
            f = [curve, c, r](SCReal const& t) { return distance(curve->evaluate(t), c) - r; };
        } else {
            s_line const line = other->as_line();
            f = [curve, line, d](SCReal const& t) { return distance(curve->evaluate(t), line) - d; };
        }
        for (auto const& [from, to] : spans)
            if (from < to) sign_changes(f, from, to, false, roots);
        for (SCReal const& t : roots) found.push_back(curve->evaluate(t));
    }
    std::vector<s_point> kept;
    for (s_point const& p : found) {
        if (!finite_point(p)) continue;
        SCReal const tolerance = SCReal(1e-9) * (fabs(p.x) + fabs(p.y) + SCReal(figure_unit()));
        bool seen = false;
        for (s_point const& q : kept)
            if (distance(p, q) < tolerance) seen = true;
        if (!seen) kept.push_back(p);
    }
    return kept;
}

bool construct_p_on_curve_meeting::chosen(s_point& p) {
    std::vector<s_point> const all = meetings();
    if (all.empty()) return false;
    s_point const start(m_start_x, m_start_y);
    p = all.front();
    SCReal best = distance(p, start);
    for (s_point const& q : all) {
        SCReal const d = distance(q, start);
        if (d < best) {
            best = d;
            p = q;
        }
    }
    return true;
}

void construct_p_on_curve_meeting::store(s_point const& p) {
    auto* point = As<gbasic_geomobj>(m_output.get());
    point->previous_value() = point->value();
    point->set_point(p);
    point->set_exists_bits(true);
    record_output_exists(true);
}

void construct_p_on_curve_meeting::do_construction() {
    s_point p;
    if (!chosen(p)) {
        make_outputs_non_existant();
        return;
    }
    store(p);
}

void construct_p_on_curve_meeting::set_output_dof() { m_output->set_dof_weight(0); }

std::vector<basic_geomobj> construct_p_on_curve_meeting::other_solutions() {
    std::vector<basic_geomobj> found;
    if (!inputs_exist() || !m_output->exists()) return found;
    auto* out = As<gbasic_geomobj>(m_output.get());
    s_point const here = out->as_point();
    SCReal const tolerance = SCReal(1e-9) * (fabs(here.x) + fabs(here.y) + SCReal(figure_unit()));
    for (s_point const& p : meetings()) {
        if (distance(p, here) < tolerance) continue;
        basic_geomobj value = out->value();
        value.set_center(p);
        found.push_back(value);
    }
    return found;
}
