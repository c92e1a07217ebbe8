// Parametric curve objects: evaluation, projection, tangents, equations,
// matching and images.

#include "symgeometry/SymGParametricCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "algebra/ExpressionMorpher.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gtransform.h"
#include "numeric/Minimize.h"
#include "symgeometry/SymConstructTransform.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymTransform.h"

// Keeps every expression as it is: intermediate variables are put back
// without being simplified.
class NullMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& expression) override { return expression; }
};

namespace {

bool FinitePoint(s_point const& p) { return p.x.IsFinite() && p.y.IsFinite(); }

} // namespace

// ---- SymGAbstractParametricCurve ----

bool SymGAbstractParametricCurve::match_construction(construction*& step, bool make) {
    switch (graph_degree()) {
    case 0:
        if (make) step = new null_construction(this);
        return true;
    case 2: {
        edge* e[3];
        first_edges(this, e);
        if (code_of(e[0]) != kCeImage) return false;
        auto* image_edge = As<gimage>(e[0]);
        gimage* partner = image_edge->partner();
        auto* t = dynamic_cast<gtransform*>(e[0]->first());
        if (!partner || !t) return false;
        if (make)
            step = new SymConstructTransformationImage(m_constructor, t, partner->other_vertex(t), this,
                                                       image_edge->is_source() ? 1 : 0);
        return true;
    }
    default: return false;
    }
}

s_point SymGAbstractParametricCurve::project_point_on_curve(s_point p, SCReal& t, numeric_result& result) {
    if (!endless()) return ProjectOver(p, t, result, domain_start, domain_end);
    // A curve without ends is searched over widening spans of its parameter, until the nearest
    // point lies inside one.
    s_point q = p;
    for (double w = 10; w <= 1e6; w *= 10) {
        q = ProjectOver(p, t, result, SCReal(-w), SCReal(w));
        if (std::fabs(t.AsDouble()) < w * (1 - 1e-3)) break;
    }
    return q;
}

s_point SymGAbstractParametricCurve::ProjectOver(s_point p, SCReal& t, numeric_result& result, SCReal const& from,
                                                 SCReal const& to) {
    SymScalar x = X(), y = Y(), u = T();
    result = numeric_not_found;
    SCReal width = to - from;
    // No interval to search: the start is the only candidate.
    if (!(width.AsDouble() != 0) || !width.IsFinite()) {
        s_point q(x.EvaluateAtReal(u, from), y.EvaluateAtReal(u, from));
        if (!FinitePoint(q)) return p;
        t = from;
        return q;
    }
    DistanceFromParametricCurveFunction f(SymPoint(x, y), u, p);
    GoldenSectionMinFinder finder;
    finder.m_function = &f;
    // A reversed domain is searched in increasing order.
    finder.m_domain_low = std::min(from.AsDouble(), to.AsDouble());
    finder.m_domain_high = std::max(from.AsDouble(), to.AsDouble());
    finder.m_tolerance = fabs(width) * SCReal(0.0005);
    finder.m_sign = -1;
    SCReal best, fmin;
    int found = finder.FindMin(best, fmin);
    // Undefined on the whole domain: nothing to project onto.
    if (!best.IsFinite() || !fmin.IsFinite()) return p;
    // A refinement may step past an end of the domain; the end then is the
    // nearest point the domain holds.
    if (best < finder.m_domain_low || best > finder.m_domain_high) {
        best = best < finder.m_domain_low ? finder.m_domain_low : finder.m_domain_high;
        found = numeric_not_found;
    }
    auto at = [&](double v) { return s_point(x.EvaluateAtReal(u, SCReal(v)), y.EvaluateAtReal(u, SCReal(v))); };
    auto gap = [&](s_point const& c) {
        return (c.x - p.x).AsDouble() * (c.x - p.x).AsDouble() + (c.y - p.y).AsDouble() * (c.y - p.y).AsDouble();
    };
    double const low = finder.m_domain_low.AsDouble(), high = finder.m_domain_high.AsDouble();
    // The search compares distances, which read as 0 within a millionth of the curve: on a small
    // curve that is a stretch of its parameter where no dip is found, and the search answered an
    // end. The nearest of evenly spread parameters, by the squared distance, is taken then.
    double reach = finder.m_tolerance.AsDouble(); // how far a refining step may go
    if (found != numeric_found) {
        double nearest = best.AsDouble(), nearest_gap = gap(at(nearest));
        if (!std::isfinite(nearest_gap)) nearest_gap = std::numeric_limits<double>::infinity();
        constexpr int kSamples = 256;
        for (int k = 0; k <= kSamples; ++k) {
            double const v = low + (high - low) * k / kSamples;
            s_point const c = at(v);
            if (!FinitePoint(c)) continue;
            double const c_gap = gap(c);
            if (c_gap < nearest_gap) {
                nearest = v;
                nearest_gap = c_gap;
            }
        }
        best = SCReal(nearest);
        reach = std::max(reach, (high - low) / kSamples);
    }
    s_point q(x.EvaluateAtReal(u, best), y.EvaluateAtReal(u, best));
    if (!FinitePoint(q)) return p;
    // The section search stops within its tolerance of the foot of the perpendicular: Newton
    // steps on the parameter take it to the precision of the doubles, so that a point written
    // back at its place is found at the same parameter, and a point sketched away from the curve
    // goes where the page puts it. The steps count the curve's bend under the point, without
    // which they close in on the foot by only a share of the way at each step; a step that does
    // not bring the point nearer is halved, and they go on until the parameter no longer moves.
    double v = best.AsDouble();
    double v_gap = gap(q);
    // Half the squared distance's rate of change along the curve at v (where the curve stands at
    // c), its own rate of change in bend, and the curve's squared speed in speed.
    auto slope_at = [&](double at_v, s_point const& c, double& speed, double& bend) {
        double const h = 1e-6 * std::max(1.0, std::fabs(at_v));
        s_point const ahead = at(at_v + h), behind = at(at_v - h);
        double const dx = (ahead.x - behind.x).AsDouble() / (2 * h), dy = (ahead.y - behind.y).AsDouble() / (2 * h);
        speed = dx * dx + dy * dy;
        double const wide = 1e-4 * std::max(1.0, std::fabs(at_v));
        s_point const far_ahead = at(at_v + wide), far_behind = at(at_v - wide);
        double const ddx = (far_ahead.x - 2 * c.x + far_behind.x).AsDouble() / (wide * wide);
        double const ddy = (far_ahead.y - 2 * c.y + far_behind.y).AsDouble() / (wide * wide);
        bend = speed + (c.x - p.x).AsDouble() * ddx + (c.y - p.y).AsDouble() * ddy;
        return (c.x - p.x).AsDouble() * dx + (c.y - p.y).AsDouble() * dy;
    };
    for (int k = 0; k < 40 && v_gap > 0; ++k) {
        double speed = 0, bend = 0;
        double const slope = slope_at(v, q, speed, bend);
        if (!(speed > 0) || !std::isfinite(speed)) break;
        double step = -slope / (bend > 0 && std::isfinite(bend) ? bend : speed);
        if (!std::isfinite(step)) break;
        if (std::fabs(step) > reach) step = step < 0 ? -reach : reach;
        bool taken = false;
        for (int halve = 0; halve < 30 && !taken; ++halve, step /= 2) {
            double const next = std::min(high, std::max(low, v + step));
            if (next == v) break;
            s_point const c = at(next);
            if (!FinitePoint(c)) continue;
            double const c_gap = gap(c);
            if (c_gap < v_gap) {
                v = next;
                v_gap = c_gap;
                q = c;
                taken = true;
            }
        }
        if (!taken || std::fabs(step) <= 1e-15 * std::max(1.0, std::fabs(v))) break;
    }
    // Away from the curve the squared distance is so flat about the foot that near it the gaps
    // no longer compare in the last places of the doubles: the steps above stop up to a
    // millionth of the parameter short, wherever the figure's size happens to round them. The
    // foot is where the distance's rate of change along the curve vanishes, which the doubles
    // hold to their last places: Newton steps on that rate take the parameter there, each kept
    // while the rate shrinks and the gap stays within its rounding.
    if (v_gap > 0) {
        auto fine_slope_at = [&](double at_v, s_point const& c) {
            double const h = 1e-3 * std::max(1.0, std::fabs(at_v));
            s_point const a1 = at(at_v + h), b1 = at(at_v - h), a2 = at(at_v + 2 * h), b2 = at(at_v - 2 * h);
            double const dx = (8 * (a1.x - b1.x) - (a2.x - b2.x)).AsDouble() / (12 * h);
            double const dy = (8 * (a1.y - b1.y) - (a2.y - b2.y)).AsDouble() / (12 * h);
            return (c.x - p.x).AsDouble() * dx + (c.y - p.y).AsDouble() * dy;
        };
        double speed = 0, bend = 0;
        slope_at(v, q, speed, bend);
        double slope = fine_slope_at(v, q);
        for (int k = 0; k < 8 && std::isfinite(slope) && slope != 0 && bend > 0 && std::isfinite(bend); ++k) {
            double step = -slope / bend;
            if (std::fabs(step) > reach) step = step < 0 ? -reach : reach;
            double const next = std::min(high, std::max(low, v + step));
            if (next == v) break;
            s_point const c = at(next);
            if (!FinitePoint(c)) break;
            double const c_gap = gap(c);
            double next_speed = 0, next_bend = 0;
            slope_at(next, c, next_speed, next_bend);
            double const next_slope = fine_slope_at(next, c);
            if (!(std::fabs(next_slope) < std::fabs(slope)) || !(c_gap <= v_gap * (1 + 1e-12))) break;
            v = next;
            v_gap = c_gap;
            q = c;
            slope = next_slope;
            bend = next_bend;
        }
    }
    t = SCReal(v);
    result = found == numeric_found ? numeric_found : numeric_not_found;
    return q;
}

s_point SymGAbstractParametricCurve::project_point_on_curve(s_point p) {
    SCReal t(0);
    numeric_result result = numeric_not_found;
    return project_point_on_curve(p, t, result);
}

bool SymGAbstractParametricCurve::parameter_range(SCReal& from, SCReal& to) const {
    from = domain_start;
    to = domain_end;
    return true;
}

SymLine SymGAbstractParametricCurve::Tangent(SymPoint q) {
    SCReal t0(0);
    numeric_result result = numeric_not_found;
    project_point_on_curve(q.RealPoint(), t0, result);
    return Tangent(SymScalar(t0));
}

void SymGAbstractParametricCurve::EquationCopies(SymScalar& x, SymScalar& y, bool symbolic) {
    x = X();
    y = Y();
    if (symbolic) {
        x.OwnContents();
        y.OwnContents();
        return;
    }
    x.DeepOwnContents();
    y.DeepOwnContents();
    SCReplaceVariablesExceptFunctional numbers(T());
    x.ApplyFunctional(numbers);
    y.ApplyFunctional(numbers);
}

bool SymGAbstractParametricCurve::ParametricEquations(SymScalar& x, SymScalar& y, bool symbolic) {
    EquationCopies(x, y, symbolic);
    if (symbolic) return true;
    NullMorpher unchanged;
    SimplifyAndSubstituteIVFunctional definitions(&unchanged);
    x.ApplyFunctional(definitions);
    y.ApplyFunctional(definitions);
    x = x->Evaluate();
    y = y->Evaluate();
    return true;
}

// ---- SymGParametricCurve ----

SymGParametricCurve::SymGParametricCurve(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to,
                                         SymScalar const& x, SymScalar const& y, SymScalar const& t)
    : SymGAbstractParametricCurve(constructor, from, to) {
    value.x_expression = x;
    value.y_expression = y;
    value.parameter = t;
}

bool SymGParametricCurve::match_construction(construction*& step, bool make) {
    return SymGAbstractParametricCurve::match_construction(step, make);
}

gobject* SymGParametricCurve::add_transformed_object(constraint_engine* engine, gtransform* g,
                                                     TransformedObjectCreationHandler* handler) {
    SymGTransform* s = SymGeomModel::AsSymGTransform(g);
    if (!engine || !g || !s) return nullptr;
    SymParametricCurve mapped = value.ApplyTransform(s->m_transform);
    SCGObject image(new SymGParametricCurve(m_constructor, domain_start, domain_end, mapped.x_expression,
                                            mapped.y_expression, T()));
    image->copy_properties(this);
    engine->add(image.get(), true);
    engine->add_transformation_image(g, this, image.get(), 2);
    if (handler) handler->Notify(SCGObject(this), image, true);
    return image.get();
}

s_point SymGParametricCurve::evaluate(SCReal t) {
    SCReal px, py;
    if (m_held) {
        m_held_x.EvaluatePairHoldingParts(m_held_y, m_held_t, m_held_parts, t, px, py);
        return s_point(px, py);
    }
    SymScalar x = X(), y = Y(), u = T();
    x.EvaluatePairAtRealPreservingVelocity(y, u, t, px, py);
    return s_point(px, py);
}

void SymGParametricCurve::hold_still(bool held) {
    m_held = false;
    m_held_parts.clear();
    m_held_x = m_held_y = m_held_t = SymScalar();
    if (!held) return;
    SymScalar x = X(), y = Y(), u = T();
    std::vector<RValue const*> parts = x.PartsWithout(y, u);
    if (parts.empty()) return;
    // Two full evaluations leave every part's value current; the kept ones must give the same
    // points, else some node reads the parameter where its children do not show it.
    SCReal const a = domain_start, b = domain_end > domain_start ? domain_end : domain_start + SCReal(1);
    SCReal const ts[2] = {a + (b - a) * SCReal(0.25), a + (b - a) * SCReal(0.75)};
    SCReal full[4], kept[4];
    x.EvaluatePairAtRealPreservingVelocity(y, u, ts[0], full[0], full[1]);
    x.EvaluatePairAtRealPreservingVelocity(y, u, ts[1], full[2], full[3]);
    x.EvaluatePairHoldingParts(y, u, parts, ts[0], kept[0], kept[1]);
    x.EvaluatePairHoldingParts(y, u, parts, ts[1], kept[2], kept[3]);
    for (int k = 0; k < 4; ++k) {
        bool const same = (full[k] == kept[k]) || (!is_finite_value(full[k]) && !is_finite_value(kept[k]));
        if (!same) return;
    }
    m_held = true;
    m_held_x = x;
    m_held_y = y;
    m_held_t = u;
    m_held_parts = std::move(parts);
}

s_line SymGParametricCurve::tangent(s_point, SCReal t) { return ApproximateTangent(t); }

bool SymGParametricCurve::ImplicitEquation(SymScalar& e, bool symbolic) {
    SymScalar x, y;
    EquationCopies(x, y, symbolic);
    e = SymScalar(new ImplicitizeRValue(x, y, value.parameter));
    return true;
}

s_line SymGParametricCurve::ApproximateTangent(SCReal t) {
    SCReal h = (domain_end - domain_start) * SCReal(0.001);
    SymScalar x = X(), y = Y(), u = T();
    s_point p0(x.EvaluateAtReal(u, t), y.EvaluateAtReal(u, t));
    s_point p1(x.EvaluateAtReal(u, t + h), y.EvaluateAtReal(u, t + h));
    return line_tp_tp(p0, p1, s_line(SCReal(1), SCReal(0), SCReal(0)));
}

std::shared_ptr<kept_object_value const> SymGParametricCurve::keep_value() {
    struct kept final : kept_object_value {
        explicit kept(SymGParametricCurve* c) : curve(c), value(c->value), from(c->domain_start), to(c->domain_end) {}
        void put_back() const override {
            auto* c = As<SymGParametricCurve>(curve.get());
            c->value = value;
            c->domain_start = from;
            c->domain_end = to;
        }
        SCGObject curve;
        SymParametricCurve value;
        SCReal from, to;
    };
    return std::make_shared<kept>(this);
}

void SymGParametricCurve::UpdateTransformedObject(SymGParametricCurve* image, SymTransform const& s, int inverse) {
    if (!image) return;
    image->value = inverse ? value.ApplyTransform(s.inverse()) : value.ApplyTransform(s);
    image->domain_start = domain_start;
    image->domain_end = domain_end;
}

// ---- DistanceFromParametricCurveFunction ----

DistanceFromParametricCurveFunction::DistanceFromParametricCurveFunction(SymPoint const& point,
                                                                         SymScalar const& parameter,
                                                                         s_point const& target)
    : m_point(point), m_parameter(parameter), m_target(target) {}

SCReal DistanceFromParametricCurveFunction::operator()(SCReal t) {
    SymScalar xe = m_point.x();
    SCReal x = xe.EvaluateAtReal(m_parameter, t);
    if (x.IsNotANumber()) return x;
    SymScalar ye = m_point.y();
    SCReal y = ye.EvaluateAtReal(m_parameter, t);
    if (y.IsNotANumber()) return y;
    return distance(s_point(x, y), m_target);
}

std::unique_ptr<SCFunction> DistanceFromParametricCurveFunction::clone() const {
    return std::make_unique<DistanceFromParametricCurveFunction>(m_point, m_parameter, m_target);
}
