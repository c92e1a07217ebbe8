/*
 * Solves named variables so that expressions built from them take given target values. Dependency
 * edges join the two, and their direction says which end may be computed from the other; an
 * undirected edge leaves both open. The match_construction methods read live edges, degrees and
 * locks to decide whether a vertex can be eliminated now and, if asked, make its step. When a
 * solving step runs, the variable comes from the expression's target, directly for a linear edge
 * and by root search otherwise, and the expression is evaluated again.
 */
#include "geometry/gvariable.h"

#include <algorithm>
#include <cmath>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "mathlayout/SWInterval.h"
#include "numeric/RootFinder.h"
#include "numeric/SymScalarFunction.h"

namespace {

// Serves both as the error in the expression's value that counts as already solved and as the
// smallest slope a linear solve will divide by.
constexpr double kCloseness = 1e-8;

RVVariable* variable_node(SymScalar const& s) {
    RValue* node = s.GetRValue();
    return node && node->type() == rv_variable ? As<RVVariable>(node) : nullptr;
}

// The dependency class keeps the type it inherits, kTypeGObject, so the type test sorts out other
// edges before the cast. Giving that class a type of its own without changing this test would make
// the walks below find nothing.
variable_expression_dependency* as_dependency(gobject* g) {
    return g && g->is_edge() && g->type() == kTypeGObject ? dynamic_cast<variable_expression_dependency*>(g) : nullptr;
}

// Visits live dependencies only, and none when there is no adjacency list. The callback cannot
// stop the walk, so a caller that wants the first match must remember that it has one.
template <class F>
void for_each_unelim_dependency(gobject* v, F f) {
    gob_list* adjacent = v->adjacent_list();
    if (!adjacent) return;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.unelim_next())
        if (auto* d = as_dependency(g)) f(d);
}

// G at x as a double; NaN where it is not finite.
double value_at(SymScalar& g, SymScalar const& x, double at) {
    const SCReal v = g.EvaluateAtReal(x, SCReal(at));
    return v.IsFinite() && std::isfinite(v.AsDouble()) ? v.AsDouble() : std::nan("");
}

// Whether G nearly vanishes at x, against the size of the target: a bisection narrows onto any
// change of sign, and one across a pole (1/(d-1) about d = 1) is no root.
bool near_root(SymScalar& g, SymScalar const& x, double at, double target) {
    // The tolerance grows with the target: 0.001 for a target of 0, 0.1 for a target of 99.
    const double v = value_at(g, x, at);
    return std::isfinite(at) && std::isfinite(v) && std::fabs(v) <= 1e-3 * (1.0 + std::fabs(target));
}

// Damped Newton steps on G from the start, the slope taken across a small step; false where they
// do not settle on a root.
bool newton_root(SymScalar& g, SymScalar const& x, double start, double target, double& root) {
    double at = start;
    for (int k = 0; k < 60; ++k) {
        const double v = value_at(g, x, at);
        if (!std::isfinite(v)) return false;
        // Much tighter than near_root. If the 60 steps run out before this is met, the looser test
        // after the loop still decides whether the point is good enough.
        if (std::fabs(v) <= 1e-12 * (1.0 + std::fabs(target))) break;
        const double h = 1e-7 * (1.0 + std::fabs(at));
        const double slope = (value_at(g, x, at + h) - value_at(g, x, at - h)) / (2 * h);
        if (!std::isfinite(slope) || slope == 0) return false;
        // Halved until it brings G nearer nothing: a full step may leap a pole.
        double step = v / slope, next = at - step, there = value_at(g, x, next);
        // The comparison is negated so that a NaN counts as no improvement and is halved too. For
        // x*x - 9 from 0.5 the full step lands on 9.25, where G is about 76.6; two halvings give
        // 2.6875, where G is about -1.78, nearer zero than the starting -8.75.
        for (int half = 0; half < 40 && !(std::fabs(there) < std::fabs(v)); ++half) {
            step *= 0.5;
            next = at - step;
            there = value_at(g, x, next);
        }
        if (!(std::fabs(there) < std::fabs(v))) return false;
        at = next;
    }
    if (!near_root(g, x, at, target)) return false;
    // Written only on success, so a failed start leaves the caller's value alone.
    root = at;
    return true;
}

// x with G(x) = 0 near the last value, by widening bisection; false when none was found. Where
// the bisection ends on no root (a pole), Newton steps find one: from the last value, from where
// the bisection ended, or else from a few numbers about 1.
bool find_expression_root(SymScalar const& g, SymScalar const& x, SCReal& root, double target) {
    using step = construct_gvariable_from_expression;
    SymScalarFunction f(g, x);
    UnknownDomainBisectionRootFinder finder(&f, SWInterval(SCReal(0), SCReal(100)), SCReal(step::kInitialXTol),
                                            SCReal(step::kInitialYTol), step::kNumberOfExpansions,
                                            SCReal(step::kExpansionFactor), 0);
    const double last = root.AsDouble();
    SCReal found = root;
    // Only a result of 2 is taken as a bracketed root; with other results the Newton starts are
    // tried straight away.
    const bool bracketed = finder.FindRoot(found) == 2;
    SymScalar walked = g;
    if (bracketed && near_root(walked, x, found.AsDouble(), target)) {
        root = found;
        return true;
    }
    double polished = 0;
    for (double start : {last, found.AsDouble(), last + 1, 2.0, 0.5, 3.0, -1.0, 10.0})
        if (std::isfinite(start) && newton_root(walked, x, start, target, polished)) {
            root = SCReal(polished);
            return true;
        }
    // With no Newton root either, a bracketed point is still handed back and reported as found,
    // though it failed near_root.
    if (bracketed) root = found;
    return bracketed;
}

} // namespace

// ---- gSymScalar ----------------------------------------------------------------------------------

gSymScalar::gSymScalar(SymScalar const& scalar) : m_scalar(scalar), m_real_value(scalar.RealValue()) {}

void gSymScalar::SetRealValue(SCReal x) {
    m_scalar.SetRealValue(x);
    m_real_value = x;
}

// ---- gvariable ----------------------------------------------------------------------------------------

gvariable::gvariable(SymScalar const& v) : gSymScalar(v) {
    if (RVVariable* node = variable_node(v)) m_locked = node->DragLocked();
}

// The lock is kept on the node as well, because the constructor reads it from there: a new vertex
// made on the same node starts out locked.
void gvariable::SetLocked(bool locked) {
    m_locked = locked;
    if (RVVariable* node = variable_node(m_scalar)) node->SetDragLocked(locked);
}

void gvariable::SetRealValue(SCReal x) {
    if (!m_locked) gSymScalar::SetRealValue(x);
}

void gvariable::SetRange(SCReal low, SCReal high) {
    if (RVVariable* node = variable_node(m_scalar)) node->SetRange(low, high);
}

// A variable of degree 0 keeps its value. Otherwise it must be unlocked, have degree 1, and its
// first live dependency must allow the variable as sink, which an edge directed to the expression
// does not.
bool gvariable::match_construction(construction*& step, bool make) {
    int d = graph_degree();
    if (d == 0) {
        if (make) step = new null_variable_construction(this);
        return true;
    }
    if (d != 1 || m_locked) return false;
    variable_expression_dependency* first = nullptr;
    for_each_unelim_dependency(this, [&](variable_expression_dependency* e) {
        if (!first) first = e;
    });
    if (!first || !first->is_sink(this)) return false;
    if (make) step = new construct_gvariable_from_expression(this, first->expression(), first->linear());
    return true;
}

// ---- gexpression -----------------------------------------------------------------------------------

gexpression::gexpression(SymScalar const& s) : gSymScalar(s) { set_state_bit(kBitMayBeTemporarilyFixed, true); }

void gexpression::SetRealValue(SCReal x) {
    m_scalar.SetRealValueShallow(x);
    m_real_value = x;
}

// Leaves m_real_value alone, so the target survives however often the scalar is recomputed.
void gexpression::Evaluate() {
    SCRealReevaluateFunctional reevaluate;
    reevaluate.ApplyRecursive(m_scalar);
}

// The fixed flag is lifted only for the trial match and then put back, so asking for a score does
// not change the vertex. The score is the degree, or -1 when the vertex is not temporarily fixed
// or would not match even when released.
int gexpression::relaxation_score() {
    if (!temporarily_fixed()) return -1;
    set_state_bit(kBitTemporarilyFixed, false);
    construction* unused = nullptr;
    bool matched = match_construction(unused, false);
    set_state_bit(kBitTemporarilyFixed, true);
    return matched ? graph_degree() : -1;
}

bool gexpression::match_construction(construction*& step, bool make) {
    int d = graph_degree();
    bool fixed = pinned() || temporarily_fixed();
    bool ready = false;
    if (m_edge_eliminated || d < 2) {
        ready = true;
    } else if (!fixed) {
        int free_variables = 0;
        for_each_unelim_dependency(this, [&](variable_expression_dependency* e) {
            gvariable* v = e->variable();
            // Locked variables and those with degree 2 or more are not counted. With two free
            // variables the expression is not ready by this test; lock one and the count falls to
            // 1, which is enough.
            if (v && !v->IsLocked() && v->graph_degree() < 2) ++free_variables;
        });
        ready = free_variables < 2;
    }
    bool all_sinks = true;
    for_each_unelim_dependency(this, [&](variable_expression_dependency* e) {
        if (!e->is_sink(this)) all_sinks = false;
        else if (!e->is_source(this)) ready = true;
    });
    // One live edge directed to a variable blocks the match even when the expression is otherwise
    // ready, because that variable still has to be computed from it.
    if (!all_sinks) return false;
    if (ready) {
        if (make)
            step = d == 0 ? static_cast<construction*>(new null_construction(this)) : new construct_gexpression(this);
        return true;
    }
    // Being temporarily fixed adds 2 to the degree, so a fixed expression at exactly 2 can simply
    // keep its value.
    if (d == 2 && fixed) {
        if (make) step = new null_construction(this);
        return true;
    }
    return false;
}

// Once one edge is gone, the remaining ones are turned towards the expression, so no further
// variable can be solved from it. Only the current direction changes; the saved one comes back at
// the next reset. The 2 taken off the degree is the share added by temporary fixing.
void gexpression::on_eliminated_adjacent_edge(gobject*, constraint_engine*, int) {
    m_edge_eliminated = true;
    for_each_unelim_dependency(this, [](variable_expression_dependency* e) {
        e->set_direction(variable_expression_dependency::kToExpression);
    });
    if (temporarily_fixed()) {
        set_state_bit(kBitTemporarilyFixed, false);
        add_graph_degree(-2);
    }
}

void gexpression::reset_for_constraint_solution() {
    gobject::reset_for_constraint_solution();
    m_edge_eliminated = false;
    gob_list* adjacent = adjacent_list();
    if (!adjacent) return;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next())
        if (auto* d = as_dependency(g)) d->restore_direction();
}

// A linear edge is preferred because its variable follows from two samples, without a root search.
gvariable* gexpression::best_variable_to_compute() {
    gvariable* last = nullptr;
    gvariable* linear = nullptr;
    for_each_unelim_dependency(this, [&](variable_expression_dependency* e) {
        gvariable* v = e->variable();
        if (linear || !v || v->IsLocked()) return;
        if (e->linear()) linear = v;
        else last = v;
    });
    return linear ? linear : last;
}

// Variables that were locked before are not listed, so a caller that unlocks the list does not
// release them. Nothing is locked when no variable can be computed.
void gexpression::LockVariables(gob_list* list) {
    gvariable* best = best_variable_to_compute();
    if (!best) return;
    for_each_unelim_dependency(this, [&](variable_expression_dependency* e) {
        gvariable* v = e->variable();
        if (!v || v == best || v->IsLocked()) return;
        v->SetLocked(true);
        if (list) list->add(v);
    });
}

void gexpression::LockAllVariables() {
    for_each_unelim_dependency(this, [](variable_expression_dependency* e) {
        if (gvariable* v = e->variable()) v->SetLocked(true);
    });
}

// Sets the saved direction too, so the choice outlasts a reset. While such an edge is live, the
// expression itself cannot match.
void gexpression::make_source() {
    for_each_unelim_dependency(this, [](variable_expression_dependency* e) {
        e->set_directions(variable_expression_dependency::kToVariable);
    });
}

void gexpression::make_sink() {
    for_each_unelim_dependency(this, [](variable_expression_dependency* e) {
        e->set_directions(variable_expression_dependency::kToExpression);
    });
}

// ---- variable_expression_dependency ----------------------------------------------------------------

variable_expression_dependency::variable_expression_dependency(gvariable* variable, gexpression* expression,
                                                               bool linear)
    : edge(variable, expression), m_linear(linear) {}

gvariable* variable_expression_dependency::variable() const { return dynamic_cast<gvariable*>(first()); }

gexpression* variable_expression_dependency::expression() const { return dynamic_cast<gexpression*>(second()); }

// An undirected edge answers true for both ends, here and in is_sink, so code that needs a settled
// direction must test both, as gexpression::match_construction does.
bool variable_expression_dependency::is_source(gobject* g) const {
    switch (m_direction) {
    case kToVariable: return g == second();
    case kToExpression: return g == first();
    default: return g == first() || g == second();
    }
}

bool variable_expression_dependency::is_sink(gobject* g) const {
    switch (m_direction) {
    case kToVariable: return g == first();
    case kToExpression: return g == second();
    default: return g == first() || g == second();
    }
}

// ---- constructions ------------------------------------------------------------------------------------

bool construct_gexpression::seek_early_resolution() {
    auto* e = As<gexpression>(m_output.get());
    return !variable_node(e->scalar());
}

void construct_gexpression::do_construction() { As<gexpression>(m_output.get())->Evaluate(); }

construct_gvariable_from_expression::construct_gvariable_from_expression(gvariable* variable, gexpression* expression,
                                                                         bool linear)
    : m_output(variable), m_expression(expression), m_linear(linear) {}

// Returns without touching the variable when it is locked or when the expression already meets its
// target at the present value.
void construct_gvariable_from_expression::do_construction() {
    auto* variable = As<gvariable>(m_output.get());
    auto* expression = As<gexpression>(m_expression.get());
    if (variable->IsLocked()) return;
    SymScalar& E = expression->scalar();
    SymScalar& X = variable->scalar();
    SCReal x0 = X.RealValue();
    SCReal target = expression->RealValue();
    SCReal f0 = E.EvaluateAtReal(X, x0);
    if (fabs(target - f0) < SCReal(kCloseness)) return;

    SCReal x = x0;
    bool have_range = false;
    SCReal low, high;
    // Two samples give the line. For 3x + 2 with target 11, e0 is 2, e1 is 5 and h is 3, so x is
    // (11 - 2) / 3 = 3.
    if (m_linear) {
        SCReal e0 = E.EvaluateAtReal(X, SCReal(0));
        SCReal e1 = E.EvaluateAtReal(X, SCReal(1));
        SCReal h = e1 - e0;
        if (!h.IsAcceptableNumber() || !e0.IsAcceptableNumber() || fabs(h) < SCReal(kCloseness)) {
            // The last sample was taken at 1, so the expression is evaluated at the old value
            // again before giving up on a flat or unusable slope.
            E.EvaluateAtReal(X, x0);
            return;
        }
        x = (target - e0) * h.inverse();
        SCReal L, H;
        if (E.SuggestedRealRange(L, H)) {
            // Ordered, since a negative slope turns the mapped ends round.
            SCReal a = (L - e0) * h.inverse();
            // For -2x + 6 with a suggested range of 0 to 10, a is 3 and b is -2, so the variable's
            // range becomes -2 to 3.
            SCReal b = (H - e0) * h.inverse();
            low = a < b ? a : b;
            high = a < b ? b : a;
            have_range = true;
        }
    } else {
        SymScalar G = E - SymScalar(target);
        G = G.EvaluateAt(X, X, true);
        SCReal root = x0;
        // A failed search leaves x at the old value, and the steps below still run with it.
        if (find_expression_root(G, X, root, target.AsDouble())) x = root;
    }
    if (RVVariable* node = variable_node(X)) node->SetRealValue(x);
    variable->SetRealValue(x);
    if (have_range) {
        if (RVVariable* node = variable_node(X)) node->SetRange(low, high);
        variable->SetRange(low, high);
    }
    expression->Evaluate();
}
