#include "engine/Graph.h"

#include <cmath>

#include "numeric/SCFunctionSearch.h"

namespace {

bool FiniteReal(SCReal const& v) { return v.IsFinite() && std::isfinite(v.AsDouble()); }

SWInterval DefaultInterval() { return SWInterval(SCReal(-10.0), SCReal(10.0)); }

} // namespace

// ---- graphs ----

Graph::Graph() : m_domain(DefaultInterval()), m_range(DefaultInterval()) {}

SCReal Graph::X(SCReal t) { return t; }
SCReal Graph::Y(SCReal t) { return t; }
SWInterval Graph::Range() { return m_range; }
SWInterval Graph::Domain() { return m_domain; }
SWInterval Graph::ParameterDomain() { return Domain(); }
int Graph::XLinear() { return 1; }
void Graph::SetParameterDomain(SWInterval const& domain) { m_domain = domain; }
void Graph::FindValidDomain() {}

void Graph::CopyAttributes(Graph const* other) {
    if (!other) return;
    m_domain = other->m_domain;
    m_range = other->m_range;
    m_flags = other->m_flags;
    m_attribute1 = other->m_attribute1;
    m_attribute2 = other->m_attribute2;
    m_attribute_point = other->m_attribute_point;
    m_attribute3 = other->m_attribute3;
    m_step = other->m_step;
}

void Graph::AdjustMapping(GraphDrawTarget& target) {
    m_domain = target.WorldRect().XInterval();
    m_range = target.WorldRect().YInterval();
}

void Graph::DrawGraph(GraphDrawTarget& target) {
    AdjustMapping(target);
    FindValidDomain();
    DrawGraphNoAdornments(target);
}

void Graph::DrawGraphNoAdornments(GraphDrawTarget& target) {
    m_evaluations = 0;
    m_pixel_width = target.PixelWidth();
    // A pixel of no width, or intervals that are not finite, draw nothing.
    if (!FiniteReal(m_pixel_width) || std::fabs(m_pixel_width.AsDouble()) < 1e-8) return;
    const SWInterval p = ParameterDomain();
    if (!FiniteReal(p.Low()) || !FiniteReal(p.High()) || !(p.High() > p.Low())) return;
    const s_region rect = target.WorldRect();
    if (!FiniteReal(rect.xmin) || !FiniteReal(rect.xmax) || !FiniteReal(rect.ymin) || !FiniteReal(rect.ymax)) return;
    m_step = (p.High() - p.Low()) / SCReal(250.0);
    GraphWalker walker(this, ParameterDomain(), m_step, SCReal(0.5) * target.PixelWidth(), target);
    if (XLinear() == 1) walker.m_minimum_step = target.PixelWidth();
    while (!walker.Exhausted() && walker.Advance()) walker.Draw(target);
    m_evaluations = walker.Evaluations();
}

SCReal SimpleGraph::Y(SCReal t) { return (*m_function)(t); }

std::unique_ptr<Graph> SimpleGraph::clone() {
    auto copy = std::make_unique<SimpleGraph>(m_function->clone());
    copy->CopyAttributes(this);
    return copy;
}

void SimpleGraph::FindValidDomain() {
    const SCReal width = m_domain.High() - m_domain.Low();
    if (!FiniteReal(width)) return;
    m_domain = m_function->ValidDomainSubset(m_domain, SCReal(5e-4) * width);
}

ParametricGraph::ParametricGraph(std::unique_ptr<SCFunction> x, std::unique_ptr<SCFunction> y, SWInterval const& domain)
    : m_y(std::move(y)), m_x(std::move(x)), m_parameter_domain(domain) {
    m_flags |= 1u << 4;
}

SCReal ParametricGraph::X(SCReal t) { return (*m_x)(t); }
SCReal ParametricGraph::Y(SCReal t) { return (*m_y)(t); }
SWInterval ParametricGraph::ParameterDomain() { return m_parameter_domain; }

std::unique_ptr<Graph> ParametricGraph::clone() {
    return std::make_unique<ParametricGraph>(m_x->clone(), m_y->clone(), m_parameter_domain);
}

// ---- poles and domain ends ----

bool AsymptoteFinder::DomainBoundary(SCReal const& f0, SCReal const& f2) {
    return f0.IsIndeterminate() != f2.IsIndeterminate();
}

bool AsymptoteFinder::PossibleAsymptote(SCReal const t[3], SCReal const f[3], int& side, SCReal& size) const {
    const SCReal s1 = (f[1] - f[0]) / (t[1] - t[0]);
    const SCReal s2 = (f[2] - f[1]) / (t[2] - t[1]);
    SCReal c = (s2 - s1) / SCReal(2.0);
    SCReal m = (fabs(f[0]) + fabs(f[1]) + fabs(f[2])) / SCReal(3.0);
    if (m < SCReal(1.0)) m = SCReal(1.0);
    if (fabs(c) < factor * m) return false;
    if (s1 * s2 > SCReal(0.0)) return false;
    side = c < SCReal(0.0) ? 1 : -1;
    size = fabs(c);
    return true;
}

int AsymptoteFinder::FindAsymptote(SCReal const t[3], SCReal const f[3], SCReal& s) const {
    if (DomainBoundary(f[0], f[2])) {
        DomainBoundaryEvaluator evaluator;
        evaluator.m_tolerance = tolerance;
        BisectionSearcher search(t[0], t[2], f[0], f[2], function, &evaluator);
        if (search.Search() != numeric_found) return 0;
        s = search.m_middle;
        return 2;
    }
    int side = 0;
    SCReal size;
    if (!PossibleAsymptote(t, f, side, size)) return 0;
    if (f[0].IsInfinite()) {
        s = t[0];
        return 1;
    }
    if (f[2].IsInfinite()) {
        s = t[2];
        return 1;
    }
    TwoSidedAsymptoteEvaluator evaluator;
    evaluator.m_last_slope = f[2] - f[1];
    evaluator.m_tolerance = tolerance;
    evaluator.m_sign = f[2] > f[0] ? SCReal(1.0) : SCReal(-1.0);
    BisectionSearcher search(t[0], t[2], f[0], f[2], function, &evaluator);
    if (search.Search() != numeric_found) return 0;
    s = search.m_middle;
    return 1;
}

// ---- the walker ----

GraphWalker::GraphWalker(Graph* graph, SWInterval const& interval, SCReal first_step, SCReal edge_offset,
                         GraphDrawTarget& target)
    : VariableStepWalker(interval, first_step, true),
      m_graph(graph),
      m_x_function(graph),
      m_y_function(graph),
      m_parametric(graph->XLinear() == 0 ? 1 : 0),
      m_asymptote_tolerance(SCReal(0.3) * edge_offset),
      m_edge_offset(edge_offset),
      m_clip(target.WorldRect()) {
    const SCReal width = m_clip.xmax - m_clip.xmin;
    const SCReal aspect = width > SCReal(0.0) ? (m_clip.ymax - m_clip.ymin) / width : SCReal(1.0);
    m_fine_threshold = SCReal(0.5) * aspect * target.PixelWidth();
    m_coarse_threshold = SCReal(2.5) * aspect * target.PixelWidth();
    SetValues(2, m_low);
}

void GraphWalker::SetValues(int i, SCReal t) {
    m_points[i] = t;
    m_x[i] = m_graph->X(t);
    m_y[i] = m_graph->Y(t);
    ++m_evaluations;
}

void GraphWalker::MoveValues(int from, int to) {
    m_points[to] = m_points[from];
    m_x[to] = m_x[from];
    m_y[to] = m_y[from];
}

void GraphWalker::SaveState() {
    VariableStepWalker::SaveState();
    for (int i = 0; i < 3; ++i) {
        m_saved_x[i] = m_x[i];
        m_saved_y[i] = m_y[i];
    }
}

void GraphWalker::RestoreState() {
    VariableStepWalker::RestoreState();
    for (int i = 0; i < 3; ++i) {
        m_x[i] = m_saved_x[i];
        m_y[i] = m_saved_y[i];
    }
}

int GraphWalker::NumberOfRealValues() const {
    int n = 0;
    for (int i = 0; i < 3; ++i)
        if (m_x[i].IsFinite() && m_y[i].IsFinite()) ++n;
    return n;
}

int GraphWalker::DirectionFromIndeterminate() const {
    const int n = NumberOfRealValues();
    return n == 0 ? 1 : n < 3 ? -1 : 0;
}

int GraphWalker::ScaleChangeDirection() {
    if (const int r = DirectionFromIndeterminate(); r != 0) return r;
    SCReal dev = fabs(m_y[1] - (m_y[0] + m_y[2]) / SCReal(2.0));
    if (m_parametric) {
        const SCReal devx = fabs(m_x[1] - (m_x[0] + m_x[2]) / SCReal(2.0));
        if (devx > dev) dev = devx;
    }
    if (dev < m_fine_threshold) return 1;
    if (dev > m_coarse_threshold) return -1;
    return 0;
}

int GraphWalker::HasAsymptote(SCReal& s) {
    const AsymptoteFinder on_y{&m_y_function, m_asymptote_tolerance, SCReal(10.0)};
    const int k = on_y.FindAsymptote(m_points, m_y, s);
    if (k != 0 || !m_parametric) return k;
    const AsymptoteFinder on_x{&m_x_function, m_asymptote_tolerance, SCReal(10.0)};
    return on_x.FindAsymptote(m_points, m_x, s);
}

void GraphWalker::Draw(GraphDrawTarget& target) {
    if (!InDomain()) return;
    SCReal s;
    if (const int k = HasAsymptote(s); k != 0) {
        DrawWithAsymptote(target, s, k);
        return;
    }
    if (m_points[1] > m_high) SetValues(1, m_high);
    DrawLine(target, m_points[0], m_x[0], m_y[0], m_points[1], m_x[1], m_y[1]);
    m_mode = 1;
}

void GraphWalker::DrawWithAsymptote(GraphDrawTarget& target, SCReal s, int kind) {
    if (kind == 2) {
        if (s > m_high) s = m_high;
        DrawLine(target, m_points[0], m_x[0], m_y[0], s, m_graph->X(s), m_graph->Y(s));
        return;
    }
    const SCReal e = m_edge_offset;
    if (s - e > m_points[0]) DrawLine(target, m_points[0], m_x[0], m_y[0], s, m_graph->X(s - e), m_graph->Y(s - e));
    if (s + e < m_points[2]) DrawLine(target, s, m_graph->X(s + e), m_graph->Y(s + e), m_points[2], m_x[2], m_y[2]);
    m_mode = 2;
}

void GraphWalker::DrawLine(GraphDrawTarget& target, SCReal ta, SCReal xa, SCReal ya, SCReal tb, SCReal xb, SCReal yb) {
    if (!xa.IsFinite() || !ya.IsFinite()) {
        ta = ta + m_edge_offset;
        xa = m_graph->X(ta);
        ya = m_graph->Y(ta);
    }
    if (!xb.IsFinite() || !yb.IsFinite()) {
        tb = tb - m_edge_offset;
        xb = m_graph->X(tb);
        yb = m_graph->Y(tb);
    }
    if (xa.IsIndeterminate() || ya.IsIndeterminate() || xb.IsIndeterminate() || yb.IsIndeterminate()) return;
    bool visible = false;
    const s_line_segment piece = s_line_segment(xa, ya, xb, yb).Clip(target.WorldRect(), visible);
    if (visible) target.DrawLine(piece.start, piece.end, ta, tb);
}

// ---- the interface's target ----

void NBICurveDrawTarget::DrawLine(s_point const& from, s_point const& to, SCReal const& t_from, SCReal const& t_to) {
    if (m_callback)
        m_callback(from.x.AsDouble(), from.y.AsDouble(), to.x.AsDouble(), to.y.AsDouble(), t_from.AsDouble(),
                   t_to.AsDouble());
}

s_region NBICurveDrawTarget::WorldRect() {
    return s_region(SCReal(m_left), SCReal(m_bottom), SCReal(m_left + m_width), SCReal(m_bottom + m_height));
}
