// Meetings of a conic or a function graph with a circle, of a graph with a
// line, and of two curves. A conic meets a circle where its equation changes
// sign along the circle; a graph meets a circle or a line where the distance to
// the locus changes sign along the graph's parameter range. Each sign change is
// closed in by bisection. Two curves meet where one changes side of the other
// (a graph, a conic) or where their traces cross.

#include "geometry/conobjCurveMeeting.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "base/Downcast.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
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

// Where |f| has a minimum between the samples about t1, found as the place where f's difference
// across a small fixed step changes sign: for f near c (t - t0)^2 that difference is 4 c step
// (t - t0), so the halving closes in on t0 far below the square root of the number's precision.
template <class F>
SCReal touch_place(F const& f, SCReal lo, SCReal hi, bool positive) {
    SCReal const step = (hi - lo) * SCReal(1e-4);
    for (int k = 0; k < kBisections; ++k) {
        SCReal const mid = (lo + hi) * SCReal(0.5);
        if (mid == lo || mid == hi) break;
        SCReal const rise = f(mid + step) - f(mid - step);
        if (!is_finite_value(rise)) break;
        if ((rise > SCReal(0)) == positive) hi = mid;
        else lo = mid;
    }
    return (lo + hi) * SCReal(0.5);
}

// The roots of f where it changes sign between the samples of its parameter, which increase, or
// is naught at one. On a closed range the last sample is the first again. Where on_both is
// given, also the places where f touches naught without changing sign: a minimum of |f| between
// samples of one sign, kept where on_both says the two curves meet there.
template <class F>
void sign_changes(F const& f, std::vector<SCReal> const& samples, bool closed, std::vector<SCReal>& roots,
                  std::function<bool(SCReal const&)> const& on_both = {}) {
    if (samples.empty()) return;
    std::vector<SCReal> values;
    values.reserve(samples.size());
    for (SCReal const& t : samples) values.push_back(f(t));
    SCReal t0 = samples.front(), v0 = values.front();
    for (std::size_t i = 1; i < samples.size(); ++i) {
        SCReal t1 = samples[i];
        SCReal v1 = values[i];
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
            // Where f leaps across a pole its sign changes too, but it grows there instead of
            // vanishing: only a change where f ends below the larger of its two samples is a root.
            SCReal const root = (lo + hi) * SCReal(0.5);
            SCReal const at = fabs(f(root));
            if (is_finite_value(at) && (at < fabs(v0) || at < fabs(v1))) roots.push_back(root);
        }
        t0 = t1;
        v0 = v1;
    }
    if (!closed && is_finite_value(v0) && v0 == SCReal(0)) roots.push_back(t0);
    if (!on_both) return;
    std::size_t const n = samples.size();
    for (std::size_t i = closed ? 0 : 1; i + 1 < n; ++i) {
        // On a closed range the sample before the first is the one before the last.
        std::size_t const before = i == 0 ? n - 2 : i - 1;
        if (n < 3 || before >= n) continue;
        SCReal const a = values[before], b = values[i], c = values[i + 1];
        if (!is_finite_value(a) || !is_finite_value(b) || !is_finite_value(c) || b == SCReal(0)) continue;
        bool const positive = b > SCReal(0);
        if ((a > SCReal(0)) != positive || (c > SCReal(0)) != positive || a == SCReal(0) || c == SCReal(0)) continue;
        SCReal const ma = fabs(a), mb = fabs(b), mc = fabs(c);
        if (!(mb < ma && mb <= mc)) continue;
        // A minimum of c (t - t0)^2 sampled a step h apart lies below its rise to either side.
        if (mb > SCReal(2) * std::max(ma - mb, mc - mb)) continue;
        SCReal const lo = i == 0 ? samples[before] - (samples[n - 1] - samples[0]) : samples[before];
        SCReal const t = touch_place(f, lo, samples[i + 1], positive);
        if (is_finite_value(t) && on_both(t)) roots.push_back(t);
    }
}

// Holds a curve still for the many evaluations of one search, the figure staying put.
class held_still {
public:
    explicit held_still(gcurve* curve) : m_curve(curve) {
        if (m_curve) m_curve->hold_still(true);
    }
    ~held_still() {
        if (m_curve) m_curve->hold_still(false);
    }
    held_still(held_still const&) = delete;
    held_still& operator=(held_still const&) = delete;

private:
    gcurve* m_curve;
};

// kSamples steps from `from` to `to`.
std::vector<SCReal> even_samples(SCReal const& from, SCReal const& to) {
    std::vector<SCReal> samples;
    samples.reserve(kSamples + 1);
    SCReal const step = (to - from) / SCReal(kSamples);
    for (int i = 0; i <= kSamples; ++i) samples.push_back(i == kSamples ? to : from + step * SCReal(i));
    return samples;
}

template <class F>
void sign_changes(F const& f, SCReal const& from, SCReal const& to, bool closed, std::vector<SCReal>& roots,
                  std::function<bool(SCReal const&)> const& on_both = {}) {
    sign_changes(f, even_samples(from, to), closed, roots, on_both);
}

// Whether a gap measured as a length at p is naught in the figure's unit.
bool no_gap(SCReal const& gap, s_point const& p) {
    return is_finite_value(gap) && fabs(gap) <= SCReal(1e-9) * (fabs(p.x) + fabs(p.y) + SCReal(figure_unit()));
}

// How far p lies from a conic, to first order: its equation's value over the length of its gradient.
SCReal conic_gap(s_ellipse const& conic, s_point const& p) {
    SCReal const h = SCReal(1e-6) * (fabs(p.x) + fabs(p.y) + SCReal(figure_unit()));
    SCReal const gx =
        (conic.evaluate_equation_at(s_point(p.x + h, p.y)) - conic.evaluate_equation_at(s_point(p.x - h, p.y))) /
        (SCReal(2) * h);
    SCReal const gy =
        (conic.evaluate_equation_at(s_point(p.x, p.y + h)) - conic.evaluate_equation_at(s_point(p.x, p.y - h))) /
        (SCReal(2) * h);
    SCReal const slope = sqrt(gx * gx + gy * gy);
    if (!(slope > SCReal(0))) return SCReal(std::numeric_limits<double>::quiet_NaN());
    return conic.evaluate_equation_at(p) / slope;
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
// finer than the next, their widths in the figure's unit. An image is searched over widening spans of its source's x.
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
    double const unit = figure_unit();
    for (SCReal const& c : centres)
        for (double w = 10; w <= 1e6; w *= 10) spans.push_back({c - SCReal(w * unit), c + SCReal(w * unit)});
    return spans;
}

// A distance between a point and a line, which either side of the line meets.
bool two_sided_distance(edge* e) { return e->type() == kTypeDistance && !As<gdistance>(e)->flag(); }

// The finite places found, each once, in the order found.
std::vector<s_point> distinct(std::vector<s_point> const& found) {
    std::vector<s_point> kept;
    for (s_point const& p : found) {
        if (!is_finite_vector(p)) continue;
        SCReal const tolerance = SCReal(1e-9) * (fabs(p.x) + fabs(p.y) + SCReal(figure_unit()));
        bool seen = false;
        for (s_point const& q : kept)
            if (distance(p, q) < tolerance) seen = true;
        if (!seen) kept.push_back(p);
    }
    return kept;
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
    m_own_side = 0;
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
        if (!is_finite_vector(c) || !(r > SCReal(0))) return found;
        auto at = [&](SCReal const& t) { return s_point(c.x + r * cos(t), c.y + r * sin(t)); };
        sign_changes([&](SCReal const& t) { return value.evaluate_equation_at(at(t)); }, SCReal(0), SCReal(kTwoPi),
                     true, roots, [&](SCReal const& t) { return no_gap(conic_gap(value, at(t)), at(t)); });
        for (SCReal const& t : roots) found.push_back(at(t));
    } else {
        std::vector<std::pair<SCReal, SCReal>> spans;
        if (endless_graph(curve)) spans = endless_spans(curve, other, d, s_point(m_start_x, m_start_y));
        else if (SCReal from, to; searched_range(curve, from, to)) spans.push_back({from, to});
        if (spans.empty()) return found;
        held_still const still(curve);
        std::function<SCReal(SCReal const&)> f;
        std::size_t own_side = 0;
        auto search = [&](std::function<SCReal(SCReal const&)> const& g) {
            for (auto const& [from, to] : spans)
                if (from < to)
                    sign_changes(g, from, to, false, roots,
                                 [&](SCReal const& t) { return no_gap(g(t), curve->evaluate(t)); });
        };
        if (circle_like(other)) {
            s_point const c = other->as_point();
            SCReal const r = fabs(d);
            f = [curve, c, r](SCReal const& t) { return distance(curve->evaluate(t), c) - r; };
            search(f);
        } else {
            // A distance from a line holds on either side of it: the side the point stands on is
            // searched first, the other one after it, so that a curve reaching only the far side
            // still meets the rule there.
            s_line const line = other->as_line();
            int const sides = two_sided_distance(locus) && d != SCReal(0) ? 2 : 1;
            for (int side = 0; side < sides; ++side) {
                SCReal const offset = side == 0 ? d : -d;
                f = [curve, line, offset](SCReal const& t) { return distance(curve->evaluate(t), line) - offset; };
                search(f);
                if (side == 0) own_side = roots.size();
            }
        }
        for (SCReal const& t : roots) found.push_back(curve->evaluate(t));
        // The meetings on the point's own side stay the ones it is placed at while there are any.
        if (own_side < roots.size()) {
            std::vector<s_point> near;
            for (std::size_t k = 0; k < own_side; ++k) near.push_back(found[k]);
            m_own_side = distinct(near).size();
        }
    }
    return distinct(found);
}

double construct_p_on_curve_meeting::loci_gap(double& scale) {
    scale = 0;
    double const nan = std::numeric_limits<double>::quiet_NaN();
    auto* curve = dynamic_cast<gcurve*>(m_curve.get());
    gobject* other = m_other.get();
    auto* locus = As<edge>(m_locus.get());
    if (!curve || !other || !locus || !curve->value_exists() || !other->value_exists()) return nan;
    SCReal const d = c_distance_value(locus, c_distance_sign(locus));
    if (!is_finite_value(d)) return nan;
    // The signed gap along the curve (along the circle, for a conic), sampled.
    std::vector<double> values;
    constexpr int kGapSamples = 256;
    if (auto* conic = dynamic_cast<gellipse*>(curve)) {
        if (!circle_like(other)) return nan;
        s_ellipse const& value = conic->ellipse();
        s_point const c = other->as_point();
        SCReal const r = fabs(d);
        if (!is_finite_vector(c) || !(r > SCReal(0))) return nan;
        for (int k = 0; k < kGapSamples; ++k) {
            SCReal const t = SCReal(kTwoPi * k / kGapSamples);
            values.push_back(conic_gap(value, s_point(c.x + r * cos(t), c.y + r * sin(t))).AsDouble());
        }
        scale = r.AsDouble();
    } else {
        std::vector<std::pair<SCReal, SCReal>> spans;
        if (endless_graph(curve)) spans = endless_spans(curve, other, d, s_point(m_start_x, m_start_y));
        else if (SCReal from, to; searched_range(curve, from, to)) spans.push_back({from, to});
        if (spans.empty()) return nan;
        held_still const still(curve);
        bool const round = circle_like(other);
        s_point const c = round ? other->as_point() : s_point();
        s_line const line = round ? s_line() : other->as_line();
        for (auto const& [from, to] : spans)
            for (int k = 0; k <= kGapSamples && from < to; ++k) {
                s_point const p = curve->evaluate(from + (to - from) * SCReal(double(k) / kGapSamples));
                values.push_back(((round ? distance(p, c) - fabs(d) : distance(p, line) - d)).AsDouble());
            }
        scale = fabs(d).AsDouble();
    }
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (double v : values)
        if (std::isfinite(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    if (!(low <= high)) return nan;
    // Both apart and crossing, the depth is judged against the curve's own spread as well.
    scale = scale > 0 ? std::min(scale, 0.5 * (high - low)) : 0.5 * (high - low);
    if (low > 0) return low;
    if (high < 0) return -high;
    return -std::min(-low, high);
}

double construct_p_on_curves_meeting::loci_gap(double& scale) {
    scale = 0;
    return std::numeric_limits<double>::quiet_NaN();
}

bool construct_p_on_curve_meeting::chosen(s_point& p) {
    std::vector<s_point> all = meetings();
    if (all.empty()) return false;
    if (m_own_side > 0) all.resize(m_own_side);
    s_point const start(m_start_x, m_start_y);
    // The nearest meeting, of those on the side a segment's direction names where any is.
    auto behind = [this](s_point const& q) {
        return against_segment_direction(As<edge>(m_locus.get()), m_output.get(), q);
    };
    p = all.front();
    SCReal best = distance(p, start);
    bool best_behind = behind(p);
    for (s_point const& q : all) {
        SCReal const d = distance(q, start);
        bool const q_behind = behind(q);
        if (q_behind != best_behind ? !q_behind : d < best) {
            best = d;
            best_behind = q_behind;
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
        // Behind the other end of a segment given a direction, a meeting meets no direction.
        if (against_segment_direction(As<edge>(m_locus.get()), m_output.get(), p)) continue;
        basic_geomobj value = out->value();
        value.set_center(p);
        found.push_back(value);
    }
    return found;
}

// ---- two curves ----------------------------------------------------------------------------------

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// How a curve of a meeting is read: a graph y = f(x) has a side above and one below, a conic the
// two signs of its equation; any other curve is only traced.
enum class curve_kind { graph, conic, traced };

struct curve_view {
    gcurve* curve = nullptr;
    curve_kind kind = curve_kind::traced;
    // No ends: a graph without a range, or its image; else the parameter runs over [from, to].
    bool endless = false;
    SCReal from, to;
};

curve_view view_of(gcurve* curve) {
    curve_view v;
    v.curve = curve;
    if (dynamic_cast<gellipse*>(curve)) {
        v.kind = curve_kind::conic;
        return v;
    }
    v.kind = curve->type() == kTypeFunction ? curve_kind::graph : curve_kind::traced;
    v.endless = endless_graph(curve);
    if (!v.endless && !searched_range(curve, v.from, v.to)) v.from = v.to = SCReal(0);
    return v;
}

conic_type conic_kind(curve_view const& v) { return As<gellipse>(v.curve)->ellipse().type; }

// The side of a graph or conic p lies on: above the graph (positive) or below, or the sign of the
// conic's equation. Not a number beyond a graph's range: it has no points there.
SCReal side_of(curve_view const& v, s_point const& p) {
    if (v.kind == curve_kind::conic) return As<gellipse>(v.curve)->ellipse().evaluate_equation_at(p);
    if (!v.endless) {
        SCReal const slack = SCReal(1e-12) * (fabs(v.from) + fabs(v.to) + SCReal(figure_unit()));
        if (p.x < v.from - slack || p.x > v.to + slack) return SCReal(std::numeric_limits<double>::quiet_NaN());
    }
    return p.y - v.curve->evaluate(p.x).y;
}

// The parameter of a curve without ends, about c: evenly over c +- 10 figure units, then in steps
// that grow by a fixed share out to a million units either way.
std::vector<SCReal> endless_samples(double c) {
    double const near = 10 * figure_unit(), far = 1e6 * figure_unit();
    constexpr int kOut = kSamples / 2;
    double const grow = std::pow(far / near, 1.0 / kOut);
    std::vector<SCReal> samples;
    samples.reserve(kSamples + 2 * kOut + 1);
    for (int i = kOut; i >= 1; --i) samples.push_back(SCReal(c - near * std::pow(grow, i)));
    for (SCReal const& t : even_samples(SCReal(c - near), SCReal(c + near))) samples.push_back(t);
    for (int i = 1; i <= kOut; ++i) samples.push_back(SCReal(c + near * std::pow(grow, i)));
    return samples;
}

// A run of samples of a curve's parameter, searched from one to the next.
struct run {
    std::vector<SCReal> t;
    bool closed = false;
};

// The runs of a's parameter searched for its meetings with b. A curve with ends is searched over
// its range, an ellipse once round, a hyperbola along each branch. A graph without ends meets a
// graph with a range over that range; otherwise it, a parabola and the image of such a graph are
// searched about the origin and, for a graph, about where the point stood.
std::vector<run> runs_of(curve_view const& a, curve_view const& b, s_point const& start) {
    std::vector<run> runs;
    if (a.kind == curve_kind::conic) {
        switch (conic_kind(a)) {
        case ellipse_type: runs.push_back({even_samples(SCReal(0), SCReal(kTwoPi)), true}); break;
        case hyperbola_type: {
            // The parameter runs to an asymptote as it nears an odd multiple of pi/2.
            SCReal const in(1e-9);
            runs.push_back({even_samples(SCReal(-kHalfPi) + in, SCReal(kHalfPi) - in)});
            runs.push_back({even_samples(SCReal(kHalfPi) + in, SCReal(3 * kHalfPi) - in)});
            break;
        }
        case parabola_type: runs.push_back({endless_samples(0)}); break;
        default: break;
        }
        return runs;
    }
    SCReal from = a.from, to = a.to;
    if (a.endless && a.kind == curve_kind::graph && b.kind == curve_kind::graph && !b.endless) {
        from = b.from;
        to = b.to;
    } else if (a.endless) {
        runs.push_back({endless_samples(0)});
        double const x = start.x.AsDouble();
        if (a.kind == curve_kind::graph && std::isfinite(x) && std::fabs(x) > 10 * figure_unit())
            runs.push_back({even_samples(SCReal(x - 10 * figure_unit()), SCReal(x + 10 * figure_unit()))});
        return runs;
    }
    if (from < to) runs.push_back({even_samples(from, to)});
    return runs;
}

// Samples of a curve over a run of its parameter.
struct trace_point {
    double t, x, y;
    bool finite() const { return std::isfinite(x) && std::isfinite(y); }
};

std::vector<trace_point> trace_of(gcurve* curve, run const& r) {
    std::vector<trace_point> points;
    points.reserve(r.t.size());
    for (SCReal const& t : r.t) {
        s_point const p = curve->evaluate(t);
        points.push_back({t.AsDouble(), p.x.AsDouble(), p.y.AsDouble()});
    }
    return points;
}

struct trace_box {
    double low_x, low_y, high_x, high_y;
    bool overlaps(trace_box const& o) const {
        return low_x <= o.high_x && o.low_x <= high_x && low_y <= o.high_y && o.low_y <= high_y;
    }
};

// The box about the samples first to last; false when one of them is not finite.
bool box_of(std::vector<trace_point> const& points, std::size_t first, std::size_t last, trace_box& box) {
    box = {points[first].x, points[first].y, points[first].x, points[first].y};
    for (std::size_t i = first; i <= last; ++i) {
        if (!points[i].finite()) return false;
        box = {std::min(box.low_x, points[i].x), std::min(box.low_y, points[i].y), std::max(box.high_x, points[i].x),
               std::max(box.high_y, points[i].y)};
    }
    return true;
}

// Closes in on a crossing of a at s and b at t by Newton's method on a(s) = b(t), each parameter
// staying between the ends of its trace; false when it does not settle on one there.
bool close_in(gcurve* a, std::vector<trace_point> const& ta, gcurve* b, std::vector<trace_point> const& tb, double& s,
              double& t, s_point& p) {
    double const s0 = ta.front().t, s1 = ta.back().t, t0 = tb.front().t, t1 = tb.back().t;
    auto at = [](gcurve* c, double u) {
        s_point const q = c->evaluate(SCReal(u));
        return std::pair<double, double>(q.x.AsDouble(), q.y.AsDouble());
    };
    for (int k = 0; k < 40; ++k) {
        auto const [ax, ay] = at(a, s);
        auto const [bx, by] = at(b, t);
        double const fx = ax - bx, fy = ay - by;
        double const size = std::fabs(ax) + std::fabs(ay) + figure_unit();
        if (!std::isfinite(fx) || !std::isfinite(fy)) return false;
        if (std::hypot(fx, fy) <= 1e-13 * size) break;
        double const hs = 1e-7 * std::max(1.0, std::fabs(s)), ht = 1e-7 * std::max(1.0, std::fabs(t));
        auto const [ax1, ay1] = at(a, s + hs);
        auto const [ax0, ay0] = at(a, s - hs);
        auto const [bx1, by1] = at(b, t + ht);
        auto const [bx0, by0] = at(b, t - ht);
        // d(a - b) = (a'(s), -b'(t)) (ds, dt).
        double const j11 = (ax1 - ax0) / (2 * hs), j21 = (ay1 - ay0) / (2 * hs);
        double const j12 = -(bx1 - bx0) / (2 * ht), j22 = -(by1 - by0) / (2 * ht);
        double const det = j11 * j22 - j12 * j21;
        if (!std::isfinite(det) || det == 0) return false;
        s -= (fx * j22 - fy * j12) / det;
        t -= (j11 * fy - j21 * fx) / det;
        double const slack_s = 1e-9 * (std::fabs(s1 - s0) + 1), slack_t = 1e-9 * (std::fabs(t1 - t0) + 1);
        if (!(s >= s0 - slack_s && s <= s1 + slack_s && t >= t0 - slack_t && t <= t1 + slack_t)) return false;
    }
    s = std::clamp(s, s0, s1);
    t = std::clamp(t, t0, t1);
    auto const [ax, ay] = at(a, s);
    auto const [bx, by] = at(b, t);
    double const size = std::fabs(ax) + std::fabs(ay) + figure_unit();
    if (!(std::hypot(ax - bx, ay - by) <= 1e-9 * size)) return false;
    p = s_point(SCReal(ax), SCReal(ay));
    return true;
}

// Where two traces cross: the samples in runs of a few, the runs whose boxes overlap compared side
// by side, each crossing closed in on both curves.
void crossings(gcurve* a, std::vector<trace_point> const& pa, gcurve* b, std::vector<trace_point> const& pb,
               std::vector<s_point>& found) {
    constexpr std::size_t kRun = 16;
    if (pa.size() < 2 || pb.size() < 2) return;
    std::vector<std::pair<std::size_t, trace_box>> boxes_b;
    for (std::size_t j = 0; j + 1 < pb.size(); j += kRun) {
        trace_box box;
        if (box_of(pb, j, std::min(j + kRun, pb.size() - 1), box)) boxes_b.emplace_back(j, box);
    }
    for (std::size_t i = 0; i + 1 < pa.size(); i += kRun) {
        trace_box box_a;
        if (!box_of(pa, i, std::min(i + kRun, pa.size() - 1), box_a)) continue;
        for (auto const& [j, box_b] : boxes_b) {
            if (!box_a.overlaps(box_b)) continue;
            for (std::size_t m = i; m < std::min(i + kRun, pa.size() - 1); ++m) {
                for (std::size_t n = j; n < std::min(j + kRun, pb.size() - 1); ++n) {
                    trace_point const &p0 = pa[m], &p1 = pa[m + 1], &q0 = pb[n], &q1 = pb[n + 1];
                    double const dx = p1.x - p0.x, dy = p1.y - p0.y, ex = q1.x - q0.x, ey = q1.y - q0.y;
                    double const det = dx * ey - dy * ex;
                    if (det == 0 || !std::isfinite(det)) continue;
                    double const u = ((q0.x - p0.x) * ey - (q0.y - p0.y) * ex) / det;
                    double const v = ((q0.x - p0.x) * dy - (q0.y - p0.y) * dx) / det;
                    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) continue;
                    double s = p0.t + u * (p1.t - p0.t), t = q0.t + v * (q1.t - q0.t);
                    s_point p;
                    if (close_in(a, pa, b, pb, s, t, p)) found.push_back(p);
                }
            }
        }
    }
}

// The signed distance of p from b near b's parameter t, which is moved to p's foot on b: the
// foot's error moves b along its tangent, so the distance across the tangent errs by its square.
// Not a number where b has no tangent there.
double across(gcurve* b, double& t, double px, double py) {
    double distance = std::numeric_limits<double>::quiet_NaN();
    for (int k = 0; k < 8; ++k) {
        double const h = 1e-6 * std::max(1.0, std::fabs(t));
        s_point const q = b->evaluate(SCReal(t)), q1 = b->evaluate(SCReal(t + h)), q0 = b->evaluate(SCReal(t - h));
        double const dx = (q1.x.AsDouble() - q0.x.AsDouble()) / (2 * h),
                     dy = (q1.y.AsDouble() - q0.y.AsDouble()) / (2 * h);
        double const speed = dx * dx + dy * dy;
        double const ex = px - q.x.AsDouble(), ey = py - q.y.AsDouble();
        if (!(speed > 0) || !std::isfinite(speed) || !std::isfinite(ex) || !std::isfinite(ey))
            return std::numeric_limits<double>::quiet_NaN();
        distance = (dx * ey - dy * ex) / std::sqrt(speed);
        double const move = (ex * dx + ey * dy) / speed;
        if (std::fabs(move) <= 1e-15 * std::max(1.0, std::fabs(t))) break;
        t += move;
    }
    return distance;
}

// Where two traces touch without crossing: the samples of a nearest the trace of b, at the least
// of those distances, are closed in on along a by the distance across b, which keeps one sign
// there and reaches naught.
void touchings(gcurve* a, std::vector<trace_point> const& pa, gcurve* b, std::vector<trace_point> const& pb,
               std::vector<s_point>& found) {
    constexpr std::size_t kRun = 16;
    if (pa.size() < 3 || pb.size() < 2) return;
    std::vector<std::pair<std::size_t, trace_box>> boxes_b;
    for (std::size_t j = 0; j + 1 < pb.size(); j += kRun) {
        trace_box box;
        if (box_of(pb, j, std::min(j + kRun, pb.size() - 1), box)) boxes_b.emplace_back(j, box);
    }
    // Each sample's distance from b's trace, and the parameter of b at the nearest place.
    std::vector<double> gap(pa.size(), std::numeric_limits<double>::infinity()), foot(pa.size(), 0);
    for (std::size_t i = 0; i < pa.size(); ++i) {
        trace_point const& p = pa[i];
        if (!p.finite()) continue;
        for (auto const& [j, box] : boxes_b) {
            double const bx = std::max({box.low_x - p.x, 0.0, p.x - box.high_x});
            double const by = std::max({box.low_y - p.y, 0.0, p.y - box.high_y});
            if (std::hypot(bx, by) >= gap[i]) continue;
            for (std::size_t n = j; n < std::min(j + kRun, pb.size() - 1); ++n) {
                trace_point const &q0 = pb[n], &q1 = pb[n + 1];
                double const ex = q1.x - q0.x, ey = q1.y - q0.y, length = ex * ex + ey * ey;
                double u = length > 0 ? ((p.x - q0.x) * ex + (p.y - q0.y) * ey) / length : 0;
                u = std::clamp(u, 0.0, 1.0);
                double const d = std::hypot(p.x - q0.x - u * ex, p.y - q0.y - u * ey);
                if (d < gap[i]) {
                    gap[i] = d;
                    foot[i] = q0.t + u * (q1.t - q0.t);
                }
            }
        }
    }
    double const b0 = pb.front().t, b1 = pb.back().t, slack = 1e-9 * (std::fabs(b1 - b0) + 1);
    for (std::size_t i = 1; i + 1 < pa.size(); ++i) {
        if (!(gap[i] < gap[i - 1] && gap[i] <= gap[i + 1])) continue;
        // Within a step of b: a touch of two curves lies nearer the chords than their steps.
        double const step = std::hypot(pa[i + 1].x - pa[i - 1].x, pa[i + 1].y - pa[i - 1].y);
        if (!(gap[i] <= step)) continue;
        double t = foot[i];
        auto signed_gap = [&](SCReal const& s) {
            s_point const p = a->evaluate(s);
            return SCReal(across(b, t, p.x.AsDouble(), p.y.AsDouble()));
        };
        // The chords' own bends hide the contact among the samples nearest the chords of b; the
        // distance across b itself has its least value at the sample beside the contact.
        constexpr std::size_t kAbout = 8;
        std::size_t const first = i > kAbout ? i - kAbout : 1, last = std::min(i + kAbout, pa.size() - 2);
        std::vector<double> across_b;
        for (std::size_t k = first - 1; k <= last + 1; ++k) across_b.push_back(signed_gap(SCReal(pa[k].t)).AsDouble());
        if (!std::all_of(across_b.begin(), across_b.end(), [](double d) { return std::isfinite(d); })) continue;
        // A sample on b is a meeting as it stands.
        if (auto const on = std::find(across_b.begin() + 1, across_b.end() - 1, 0.0); on != across_b.end() - 1) {
            std::size_t const k = first + std::size_t(on - across_b.begin()) - 1;
            found.push_back(a->evaluate(SCReal(pa[k].t)));
            continue;
        }
        if (across_b.front() == 0 || across_b.back() == 0) continue;
        bool const positive = across_b.front() > 0;
        if (!std::all_of(across_b.begin(), across_b.end(), [&](double d) { return (d > 0) == positive; })) continue;
        std::size_t least = first;
        for (std::size_t k = first; k <= last; ++k)
            if (std::fabs(across_b[k - first + 1]) < std::fabs(across_b[least - first + 1])) least = k;
        if (std::fabs(across_b[least - first]) <= std::fabs(across_b[least - first + 1]) ||
            std::fabs(across_b[least - first + 2]) < std::fabs(across_b[least - first + 1]))
            continue;
        t = foot[least];
        SCReal const s = touch_place(signed_gap, SCReal(pa[least - 1].t), SCReal(pa[least + 1].t), positive);
        s_point const p = a->evaluate(s);
        double const last_gap = across(b, t, p.x.AsDouble(), p.y.AsDouble());
        if (!(t >= b0 - slack && t <= b1 + slack) || !no_gap(SCReal(last_gap), p)) continue;
        s_point const q = b->evaluate(SCReal(t));
        found.push_back(s_point((p.x + q.x) * SCReal(0.5), (p.y + q.y) * SCReal(0.5)));
    }
}

// What a search of a over its runs and b depends on: the runs, b's range, and a few points of each
// curve, which a change to the curve moves.
std::vector<double> search_key(curve_view const& a, curve_view const& b, std::vector<run> const& runs) {
    std::vector<double> key;
    for (run const& r : runs) {
        if (r.t.empty()) continue;
        key.insert(key.end(), {r.t.front().AsDouble(), r.t.back().AsDouble(), double(r.t.size())});
    }
    for (curve_view const* v : {&a, &b}) {
        key.insert(key.end(), {v->from.AsDouble(), v->to.AsDouble(), v->endless ? 1.0 : 0.0});
        for (double t : {-2.718281828, -0.3141592654, 0.5772156649, 1.414213562}) {
            s_point const p = v->curve->evaluate(SCReal(t));
            key.insert(key.end(), {p.x.AsDouble(), p.y.AsDouble()});
        }
    }
    return key;
}

// Whether the search traces the second curve and reads the sides of the first: the curve with
// sides is b, the one traced a, a graph before a conic, a conic before a traced curve; of two
// graphs, one without a range is b where the other has one; of two conics, an ellipse is a.
bool traced_second(curve_view const& a, curve_view const& b) {
    auto rank = [](curve_view const& v) {
        return v.kind == curve_kind::graph ? 2 : v.kind == curve_kind::conic ? 1 : 0;
    };
    bool swap = rank(a) > rank(b);
    if (a.kind == curve_kind::graph && b.kind == curve_kind::graph) swap = a.endless && !b.endless;
    if (a.kind == curve_kind::conic && b.kind == curve_kind::conic)
        swap = conic_kind(a) != ellipse_type && conic_kind(b) == ellipse_type;
    return swap;
}

bool on_curve_edge(edge* e) {
    auto* on = dynamic_cast<gon_curve*>(e);
    return on && e->type() == kTypeOnCurve && on->point_kind() == gon_curve::kNearest;
}

} // namespace

construct_p_on_curves_meeting::construct_p_on_curves_meeting(gbasic_geomobj* output, edge* first, edge* second)
    : construct_p_on_curve_meeting(output, first, second) {}

bool construct_p_on_curves_meeting::takes(edge* first, edge* second, gobject* output) {
    if (!output || output->type() != kTypePoint || !on_curve_edge(first) || !on_curve_edge(second)) return false;
    gcurve* a = meeting_curve(first, output);
    gcurve* b = meeting_curve(second, output);
    return a && b && a != b;
}

bool construct_p_on_curves_meeting::traced_and_sided(gcurve*& traced, gcurve*& sided) const {
    auto* first = dynamic_cast<gcurve*>(m_curve.get());
    auto* second = dynamic_cast<gcurve*>(m_other.get());
    traced = sided = nullptr;
    if (!first || !second) return false;
    curve_view a = view_of(first), b = view_of(second);
    if (traced_second(a, b)) std::swap(a, b);
    traced = a.curve;
    if (b.kind != curve_kind::traced) sided = b.curve;
    return true;
}

std::vector<s_point> construct_p_on_curves_meeting::meetings() {
    std::vector<s_point> found;
    auto* first = dynamic_cast<gcurve*>(m_curve.get());
    auto* second = dynamic_cast<gcurve*>(m_other.get());
    if (!first || !second || !first->value_exists() || !second->value_exists()) return found;
    curve_view a = view_of(first), b = view_of(second);
    s_point const start(m_start_x, m_start_y);
    if (traced_second(a, b)) std::swap(a, b);
    std::vector<run> const runs = runs_of(a, b, start);
    std::vector<double> key = search_key(a, b, runs);
    // Not a number is no key: it equals nothing.
    if (std::all_of(key.begin(), key.end(), [](double x) { return !std::isnan(x); }) && key == m_searched)
        return m_found;
    held_still const still_a(a.curve), still_b(b.curve);
    if (b.kind == curve_kind::traced) {
        std::vector<s_point> touched;
        std::vector<std::vector<trace_point>> traces_b;
        for (run const& r : runs_of(b, a, start)) traces_b.push_back(trace_of(b.curve, r));
        for (run const& r : runs) {
            std::vector<trace_point> const trace_a = trace_of(a.curve, r);
            for (std::vector<trace_point> const& trace_b : traces_b) {
                crossings(a.curve, trace_a, b.curve, trace_b, found);
                touchings(a.curve, trace_a, b.curve, trace_b, touched);
            }
        }
        // Where two curves touch, the chords of their traces may cross beside the contact, and the
        // crossing closed in there stops short: the two curves part only as the square of the
        // distance along them. The contact holds that meeting.
        auto beside_contact = [&](s_point const& p) {
            SCReal const near = SCReal(1e-5) * (fabs(p.x) + fabs(p.y) + SCReal(figure_unit()));
            return std::any_of(touched.begin(), touched.end(), [&](s_point const& q) { return distance(p, q) < near; });
        };
        found.erase(std::remove_if(found.begin(), found.end(), beside_contact), found.end());
        found.insert(found.end(), touched.begin(), touched.end());
    } else {
        std::vector<SCReal> roots;
        auto side = [&](SCReal const& t) { return side_of(b, a.curve->evaluate(t)); };
        // A graph's side is read upright, which is never nearer than the graph itself.
        auto on_both = [&](SCReal const& t) {
            s_point const p = a.curve->evaluate(t);
            if (b.kind == curve_kind::conic) return no_gap(conic_gap(As<gellipse>(b.curve)->ellipse(), p), p);
            return no_gap(side_of(b, p), p);
        };
        for (run const& r : runs) sign_changes(side, r.t, r.closed, roots, on_both);
        for (SCReal const& t : roots) found.push_back(a.curve->evaluate(t));
    }
    m_searched = std::move(key);
    m_found = distinct(found);
    return m_found;
}
