#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/Downcast.h"
#include "geometry/ConstraintManager.h"
#include "geometry/SegmentEnds.h"
#include "geometry/conengn.h"
#include "geometry/conengnWalk.h"
#include "geometry/conobj.h"
#include "geometry/conobjCurveMeeting.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/figure_unit.h"
#include "geometry/gcongruence.h"
#include "geometry/gcurve.h"
#include "geometry/gcurve_tangent.h"
#include "geometry/vertex.h"
#include "numeric/LayoutWork.h"
#include "numeric/SCFunction.h"
#include "numeric/SCMatrix.h"

namespace {

SymbolicModelHooks* g_symbolic_model_hooks = nullptr;

// Whether the members that are not among added stand in saved's order, none missing.
bool stand_in_saved_order(gob_list const& members, gob_list const& saved, std::vector<SCGObject> const& added) {
    auto is_added = [&added](gobject* g) {
        return std::any_of(added.begin(), added.end(), [g](SCGObject const& a) { return a.get() == g; });
    };
    gob_list_iterator now(members);
    gob_list_iterator before(saved);
    gobject* expected = before.next_including_deleted_items();
    while (gobject* g = now.next_including_deleted_items()) {
        if (is_added(g)) continue;
        if (g != expected) return false;
        expected = before.next_including_deleted_items();
    }
    return expected == nullptr;
}

// The other numbers a free variable of the held search is tried from where the search stops
// short of meeting the held constraints from where the variable stood: a map's free angle or
// factor that only its own line reads starts at a fixed number, which may be a flat spot of that
// line's reading (a turn that carries its point straight along the line it is held on, a
// distance at its least), where no step leads anywhere. The multiples of the start turn an angle
// by eighths and quarters of a turn in radians or degrees alike, and take a factor above and
// below it and through the centre; a variable at naught is tried about the figure's size.
std::vector<double> other_number_starts(double at, double size) {
    const double from = std::fabs(at) > 1e-9 * size ? at : size;
    std::vector<double> tries;
    for (double multiple : {1.5, 0.5, 2.5, -0.5, -1.0, 3.0}) tries.push_back(from * multiple);
    return tries;
}

// The points a search may move (made and not pinned) in member order, their coordinates in turn
// into at, and the size of the box about them, at least the figure's unit.
double free_points(std::vector<gobject*> const& members, std::vector<gpoint*>& points, std::vector<double>& at) {
    for_each_live_entry(members, [&](gobject* g) {
        if (g->type() == kTypePoint && !g->pinned() && g->exists()) points.push_back(As<gpoint>(g));
    });
    at.assign(points.size() * 2, 0);
    double low[2] = {0, 0}, high[2] = {0, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const s_point p = points[i]->as_point();
        at[2 * i] = p.x.AsDouble();
        at[2 * i + 1] = p.y.AsDouble();
        for (int k = 0; k < 2; ++k) {
            low[k] = i == 0 ? at[2 * i + k] : std::min(low[k], at[2 * i + k]);
            high[k] = i == 0 ? at[2 * i + k] : std::max(high[k], at[2 * i + k]);
        }
    }
    return std::max({figure_unit(), high[0] - low[0], high[1] - low[1]});
}

} // namespace

SymbolicModelHooks* SymbolicModelHooks::Installed() { return g_symbolic_model_hooks; }
void SymbolicModelHooks::Install(SymbolicModelHooks* hooks) { g_symbolic_model_hooks = hooks; }

// ---- running ------------------------------------------------------------------------------------------

// A circle's radius may come from elsewhere than its through-point (three tangencies): a
// through-point that a numeric step left off the circle by more than rounding is put back on
// it, nearest where it was, so that the drawing's circle through it is the circle solved.
void constraint_engine::keep_through_points_on_circles() {
    for_each_live_entry(member_array(), [&](gobject* g) {
        if (g->type() != kTypeCircle || !g->exists()) return;
        gpoint* p = As<gcircle>(g)->through_point();
        if (!p || !p->exists()) return;
        const s_point c = g->as_point(), last = p->as_point();
        const SCReal r = g->radius();
        const double off = std::fabs((distance(c, last) - r).AsDouble());
        const double scale = std::max(figure_unit(), std::fabs(r.AsDouble()));
        if (!std::isfinite(off) || off <= 1e-12 * scale || off > 1e-6 * scale) return;
        s_vector u = last - c;
        u.normalise();
        p->value().set_center(c + r * u);
    });
}

int constraint_engine::resolve_constraints() {
    if (m_replan) {
        // Planning begins with the same reset: this one matters only where it
        // changes the graph (temporary members, congruence classes, managed
        // constraints) before the temporary fixes are set.
        if (!reset_is_current()) reset_for_constraint_solution(1);
        reset_temporary_fixed_points(1);
        create_construction_sequence(false);
        if (m_symbolic_model && g_symbolic_model_hooks) g_symbolic_model_hooks->ClearAddedVariables(*m_symbolic_model);
        m_replan = 0;
    }
    m_held_doubled = m_held_cut_short = false;
    if (m_planning_result != 0) return m_planning_result;
    do_constructions(true);
    if (!m_held.empty() && !m_trial_open) meet_held_constraints();
    keep_through_points_on_circles();
    return 0;
}

void constraint_engine::do_constructions(bool clear_model) {
    m_plan->prepare_constructions();
    if (m_symbolic_model && g_symbolic_model_hooks) {
        if (clear_model) g_symbolic_model_hooks->Clear(*m_symbolic_model);
        g_symbolic_model_hooks->ClaimDirection(*m_symbolic_model);
    }
    clear_constructed_flags();
    m_plan->do_constructions();
    post_construction_step();
}

std::vector<gobject*> const& constraint_engine::member_array() {
    if (m_member_array_version != m_members.version()) {
        m_member_array.clear();
        gob_list_iterator it(m_members);
        while (gobject* g = it.next_including_deleted_items()) m_member_array.push_back(g);
        m_member_array_version = m_members.version();
    }
    return m_member_array;
}

// This pass and the repairs add or remove no member: they walk the member array,
// without holding each entry.
void constraint_engine::clear_constructed_flags() {
    // Only a set bit is written: most members never have it, and an object left
    // unwritten need not go back to memory.
    for_each_live_entry(member_array(), [](gobject* g) {
        if (g->state_bit(gobject::kBitConstructed)) g->set_state_bit(gobject::kBitConstructed, false);
    });
}

void constraint_engine::post_construction_step() {
    // The count of missing outputs rides on the repairs' pass: a second walk of a
    // long member list costs as much as the repairs.
    int missing = 0;
    for_each_live_entry(member_array(), [&](gobject* g) {
        if (g->is_vertex() && !g->exists()) {
            ++missing;
            return;
        }
        if (g->type() == kTypeCircle && g->exists()) {
            // A through-point that could not be placed is left on the circle, nearest where it was.
            gpoint* p = As<gcircle>(g)->through_point();
            if (!p || p->exists()) return;
            s_point last = p->as_point();
            SCReal r = g->radius();
            if (!is_finite_value(last.x) || !is_finite_value(last.y) || !is_finite_value(r)) return;
            s_point c = g->as_point();
            s_vector u = last - c;
            u.normalise();
            p->value().set_center(c + r * u);
        } else if (g->type() == kTypeSegment && g->exists()) {
            auto* s = As<gsegment>(g);
            s_vector d = s->point2()->as_point() - s->point1()->as_point();
            s_vector left(-d.y, d.x);
            if (s->as_line().normal * left < SCReal(0)) s->reverse_direction();
        }
    });
    m_missing_outputs = missing;
}

bool constraint_engine::has_newly_inconstructible_member() {
    constexpr int kExistsInDisplayHalf = gobject::kBitExists - 32;
    gob_list_iterator it(m_members);
    while (gobject* g = it.next())
        if (!g->state_bit(gobject::kBitExists) && ((g->old_ui_properties() >> kExistsInDisplayHalf) & 1u)) return true;
    return false;
}

// ---- trial solves ----------------------------------------------------------------------------------------

bool constraint_engine::SaveMemberList() {
    if (m_trial_open) return false;
    reset_for_constraint_solution(0);
    m_trial_open = true;
    m_saved_members.clear();
    m_saved_edit_states.clear();
    gob_list_iterator it(m_members);
    while (gobject* g = it.next_including_deleted_items()) {
        m_saved_members.add(g);
        m_saved_edit_states.emplace_back(g, g->edit_state());
    }
    m_saved_plan = std::move(m_plan);
    m_saved_planning_result = m_planning_result;
    m_plan = std::make_unique<construction_list>();
    return true;
}

bool constraint_engine::RestoreMemberList() {
    if (!m_trial_open) return false;
    m_trial_open = false;
    // Objects the trial added leave the graph altogether: their edges are
    // unhooked from both ends before the member list lets them go.
    std::vector<SCGObject> added;
    gob_list_iterator it(m_members);
    while (gobject* g = it.next_including_deleted_items())
        if (!m_saved_members.contains(g)) added.push_back(SCGObject(g));
    for (SCGObject& g : added) g->clean_for_deletion();
    if (stand_in_saved_order(m_members, m_saved_members, added)) {
        // Taking out the few the trial added leaves the saved list: rebuilding it entry by
        // entry would cost a whole figure's worth of links at every trial.
        for (SCGObject& g : added) m_members.remove(g.get());
    } else {
        m_members.clear();
        gob_list_iterator saved(m_saved_members);
        while (gobject* g = saved.next_including_deleted_items()) m_members.add(g);
    }
    for (auto const& [g, state] : m_saved_edit_states) {
        g->set_edit_state(state);
        g->set_state_bit(gobject::kBitMarkedForDeletion, false);
        g->set_state_bit(gobject::kBitTentativelyMarked, false);
    }
    m_saved_edit_states.clear();
    m_saved_members.clear();
    if (m_fixed_length_hint && !m_members.contains(m_fixed_length_hint.get())) m_fixed_length_hint.reset();
    reset_for_constraint_solution(0);
    m_plan = std::move(m_saved_plan);
    m_planning_result = m_saved_planning_result;
    return true;
}

bool constraint_engine::ok_to_add(gobject* g, bool trial) {
    if (!g || is_duplicate(g) || !g->ok_to_add()) return false;
    if (!trial || m_trial_open) return true;
    // The caller's object may have no other owner: it must outlive the restore.
    SCGObject hold(g);
    held_constraint candidate{hold, SCGObject(), SCGObject()};
    if (g->is_edge()) {
        auto* e = As<edge>(g);
        candidate.first = SCGObject(e->first());
        candidate.second = SCGObject(e->second());
    }
    m_last_refused = held_constraint();
    const int result = plan_trial(g);
    if (result != 0) m_last_refused = std::move(candidate);
    return result == 0;
}

bool constraint_engine::plans_as_a_whole() {
    if (!SaveMemberList()) return true;
    const int result = test_or_create_construction_sequence(1, false);
    RestoreMemberList();
    return result == 0;
}

namespace {

// The objects the given ones reach through edges, adjacency, segments' ends, circles' points and
// congruences' segments, themselves among them.
std::unordered_set<gobject*> linked_members(std::vector<gobject*> const& from) {
    std::unordered_set<gobject*> reached(from.begin(), from.end());
    std::vector<gobject*> pending(from.begin(), from.end());
    auto reach = [&](gobject* x) {
        if (x && reached.insert(x).second) pending.push_back(x);
    };
    while (!pending.empty()) {
        gobject* x = pending.back();
        pending.pop_back();
        if (x->is_edge()) {
            auto* e = As<edge>(x);
            reach(e->first());
            reach(e->second());
        }
        if (gob_list* adjacent = x->adjacent_list()) {
            gob_list_iterator it(*adjacent);
            while (gobject* y = it.next_including_deleted_items()) reach(y);
        }
        // Links a step may read without an edge of its own.
        const int type = x->type();
        if (type == kTypeSegment || type == kTypeVector) {
            if (auto* segment = dynamic_cast<gsegment*>(x)) {
                reach(segment->point1());
                reach(segment->point2());
            }
        } else if (type == kTypeCircle) {
            if (auto* circle = dynamic_cast<gcircle*>(x)) {
                reach(circle->centre_point());
                reach(circle->through_point());
            }
        } else if (type >= kTypeCongruence && type <= kTypeCongruenceAngle) {
            if (auto* congruence = dynamic_cast<gcongruence*>(x)) {
                reach(congruence->l0());
                reach(congruence->l1());
            }
        }
    }
    return reached;
}

} // namespace

std::vector<gobject*> constraint_engine::trial_part(gobject* g) {
    // Only a graph whose last plan succeeded is known to plan apart from g's part. Managed
    // constraints relax anywhere, and a rewrite's temporary edges wait for a reset of the whole
    // graph to take them out.
    if (m_planning_result != 0 || m_managers->count_live() != 0 || m_temporaries_possible) return {};
    if (!g->is_edge() && !is_pair_congruence(g)) return {};
    std::unordered_set<gobject*> const reached = linked_members({g});
    std::vector<gobject*> const& all = member_array();
    // The first live entry left out settles that the part is not the whole graph; it comes
    // early, as the entries of the figure's other parts are not far.
    const bool all_in =
        std::all_of(all.begin(), all.end(), [&](gobject* x) { return !x->is_live() || reached.count(x); });
    if (all_in) return {};
    std::vector<gobject*> part;
    member_index const& index = members_indexed();
    if (index.repeats) {
        // An entry twice in the list is in the part twice, as often as the array holds it.
        for_each_live_entry(all, [&](gobject* x) {
            if (reached.count(x)) part.push_back(x);
        });
        return part;
    }
    // The reached members in member order, by their keys: no walk of the rest of the graph.
    std::vector<std::pair<std::int64_t, gobject*>> keyed;
    keyed.reserve(reached.size());
    for (gobject* x : reached) {
        const auto at = index.order.find(x);
        if (at != index.order.end() && x->is_live()) keyed.emplace_back(at->second, x);
    }
    std::sort(keyed.begin(), keyed.end());
    part.reserve(keyed.size());
    for (auto const& [key, x] : keyed) part.push_back(x);
    return part;
}

int constraint_engine::plan_trial(gobject* g) {
    std::vector<gobject*> const part = trial_part(g);
    if (part.empty()) {
        SaveMemberList();
        add_no_display(g, false, false);
        const int result = test_or_create_construction_sequence(1, false);
        delete_object(g);
        RestoreMemberList();
        return result;
    }
    // The trial runs on a member list of g's part alone, in member order: the rest of the graph
    // is neither planned nor touched, and takes the whole list back untouched.
    const int result = plan_part_trial(part, [this, g] {
        add_no_display(g, false, false);
        const int planned = test_or_create_construction_sequence(1, false);
        delete_object(g);
        return planned;
    });
    // As on the whole graph, the candidate's classes are left numbered with it counted last.
    if (is_pair_congruence(g)) compute_congruence_classes(g);
    return result;
}

// ---- constraints held outside the graph ------------------------------------------------------------------

SCGObject constraint_engine::hold_last_refused() {
    held_constraint held = std::exchange(m_last_refused, held_constraint());
    // Measured by its kinds, not by the figure as it stands: in a graph just built again the
    // steps have not run, and a curve made by a step (the image of a conic) has no form yet.
    if (!held.object || !(std::isfinite(held_residual(held)) || held_kinds_measured(held))) return SCGObject();
    m_held.push_back(held);
    return held.object;
}

SCGObject constraint_engine::hold_instead(SCGObject const& constraint) {
    auto* joined = dynamic_cast<edge*>(constraint.get());
    if (!joined || !m_members.contains(constraint.get())) return SCGObject();
    held_constraint held{constraint, SCGObject(joined->first()), SCGObject(joined->second())};
    if (!(std::isfinite(held_residual(held)) || held_kinds_measured(held))) return SCGObject();
    delete_object(constraint.get());
    m_held.push_back(held);
    return constraint;
}

std::vector<constraint_engine::held_view> constraint_engine::held_constraints() const {
    std::vector<held_view> views;
    for (held_constraint const& held : m_held)
        views.push_back({held.object.get(), held.first.get(), held.second.get()});
    return views;
}

bool constraint_engine::held_constraint_met(gobject* object, SCReal const& tolerance) {
    for (held_constraint const& held : m_held) {
        if (held.object.get() != object) continue;
        if (auto* congruence = dynamic_cast<gcongruence*>(object))
            return congruence->is_numerically_satisfied(tolerance);
        if (auto* angle = dynamic_cast<gangle*>(object); angle && object->type() == kTypeAngle)
            return std::isfinite(held_residual(held)) &&
                   angle->is_met_by(held.first->as_line(), held.second->as_line(), tolerance);
        const double residual = held_residual(held);
        return std::fabs(residual) < tolerance.AsDouble();
    }
    return true;
}

namespace {

bool is_straight(gobject const* g) {
    if (!g) return false;
    const int type = g->actual_type();
    return type == kTypeLine || type == kTypeSegment || type == kTypeVector;
}

} // namespace

// Whether held_residual has a measure for the held constraint's kinds, once its objects are made.
bool constraint_engine::held_kinds_measured(held_constraint const& held) {
    gobject* g = held.object.get();
    if (!g) return false;
    if (auto* congruence = dynamic_cast<gcongruence*>(g))
        return dynamic_cast<gsegment*>(congruence->l0()) && dynamic_cast<gsegment*>(congruence->l1());
    gobject* a = held.first.get();
    gobject* b = held.second.get();
    if (g->type() == kTypeAngle && dynamic_cast<gangle*>(g)) return is_straight(a) && is_straight(b);
    if (g->type() == kTypeDirection && dynamic_cast<gdirection*>(g)) return is_straight(a);
    if ((g->type() == kTypeEllipseTangency || g->type() == kTypeTangency) && a && b &&
        (dynamic_cast<gellipse*>(a) || dynamic_cast<gellipse*>(b))) {
        if (dynamic_cast<gellipse*>(a)) std::swap(a, b);
        const int type = a->actual_type();
        return (type == kTypeLine || type == kTypeSegment || type == kTypeVector) && dynamic_cast<gellipse*>(b);
    }
    if (g->type() == kTypeTangency && a && b) {
        if (a->actual_type() == kTypeCircle) std::swap(a, b);
        return is_straight(a) && b->actual_type() == kTypeCircle;
    }
    if (g->type() != kTypeDistance || !a || !b) return false;
    if (b->actual_type() == kTypePoint) std::swap(a, b);
    if (a->actual_type() != kTypePoint) return false;
    switch (b->actual_type()) {
    case kTypeCircle:
    case kTypeArc:
    case kTypeLine:
    case kTypeSegment:
    case kTypePoint: return true;
    default: return dynamic_cast<gellipse*>(b) || dynamic_cast<gcurve*>(b);
    }
}

// How far a line is from touching a conic, as a length that vanishes only where it touches: the
// lines of the line's direction that touch the conic are the roots of f(c) = L^T D L, D the
// conic's dual and L = (n, c) the line of unit normal n, and f(c) over f's slope at a root is, to
// first order, how far the line is from the nearer of them. A parabola's f is linear in c, its
// one root the tangent of that direction; where the conic has no tangent in the line's direction
// (between a hyperbola's asymptotes) the measure keeps one sign and never vanishes. Not a number
// when it cannot be measured.
double line_conic_tangency_residual(s_line const& line, s_ellipse const& conic) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double length = std::hypot(line.normal.x.AsDouble(), line.normal.y.AsDouble());
    if (!(length > 0)) return nan;
    const double nx = line.normal.x.AsDouble() / length, ny = line.normal.y.AsDouble() / length;
    const double c = line.c.AsDouble() / length;
    quadratic_form form, dual;
    conic.get_quadratic_form(form);
    form.dual(dual);
    auto entry = [&dual](int i, int j) { return dual.matrix[i][j].AsDouble(); };
    const double square = entry(2, 2), half = entry(0, 2) * nx + entry(1, 2) * ny;
    const double constant = entry(0, 0) * nx * nx + 2 * entry(0, 1) * nx * ny + entry(1, 1) * ny * ny;
    const double disc = half * half - square * constant;
    if (!(disc != 0) || !std::isfinite(disc)) return nan;
    const double value = square * c * c + 2 * half * c + constant;
    const double d = value / (2 * std::sqrt(std::fabs(disc)));
    return std::isfinite(d) ? d : nan;
}

namespace {

double line_conic_tangency_residual(gobject* a, gobject* b) {
    if (!a || !b) return std::numeric_limits<double>::quiet_NaN();
    if (dynamic_cast<gellipse*>(a)) std::swap(a, b);
    auto* conic = dynamic_cast<gellipse*>(b);
    const int type = a->actual_type();
    if (!conic || (type != kTypeLine && type != kTypeSegment && type != kTypeVector) || !a->exists() || !b->exists())
        return std::numeric_limits<double>::quiet_NaN();
    return ::line_conic_tangency_residual(a->as_line(), conic->ellipse());
}

} // namespace

bool constraint_engine::held_coincidence(held_constraint const& held, double& dx, double& dy) {
    auto* given = dynamic_cast<gdistance*>(held.object.get());
    gobject* a = held.first.get();
    gobject* b = held.second.get();
    if (!given || given->type() != kTypeDistance || given->value() != SCReal(0) || !a || !b ||
        a->actual_type() != kTypePoint || b->actual_type() != kTypePoint)
        return false;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    dx = dy = nan;
    if (!a->exists() || !b->exists()) return true;
    const s_point p = a->as_point(), q = b->as_point();
    dx = p.x.AsDouble() - q.x.AsDouble();
    dy = p.y.AsDouble() - q.y.AsDouble();
    return true;
}

// How far the figure is from the held constraint, as a number that vanishes
// only where it is met: for equal lengths their difference over their sum, so
// that the figure does not meet it by shrinking to a point; for an incidence
// the distance, on a conic or a graph to first order. Not a number when it cannot be measured.
double constraint_engine::held_residual(held_constraint const& held) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    gobject* g = held.object.get();
    if (!g) return nan;
    if (auto* congruence = dynamic_cast<gcongruence*>(g)) {
        auto* first = dynamic_cast<gsegment*>(congruence->l0());
        auto* second = dynamic_cast<gsegment*>(congruence->l1());
        if (!first || !second || !first->exists() || !second->exists()) return nan;
        const double a = first->as_vector().length().AsDouble(), b = second->as_vector().length().AsDouble();
        if (!(a + b > 0) || !std::isfinite(a + b)) return nan;
        return (a - b) / (a + b);
    }
    if (g->type() == kTypeEllipseTangency || g->type() == kTypeTangency) {
        gobject* a = held.first.get();
        gobject* b = held.second.get();
        if (dynamic_cast<gellipse*>(a) || dynamic_cast<gellipse*>(b)) return line_conic_tangency_residual(a, b);
        // A line and a circle: how far the line is from the circle's centre beyond its radius.
        if (a && b && a->actual_type() == kTypeCircle) std::swap(a, b);
        if (!is_straight(a) || !b || b->actual_type() != kTypeCircle || !a->exists() || !b->exists()) return nan;
        const s_circle circle = b->as_circle();
        const double d = (fabs(distance(circle.centre, a->as_line())) - fabs(circle.radius)).AsDouble();
        return std::isfinite(d) ? d : nan;
    }
    // An angle of two lines: how far the angle they make, in the sense the edge reads it, is
    // from its value, the way round that is shorter; a number of radians, not a length. A parallel
    // or a right angle is met either way round, so from the nearer of the two.
    if (auto* angle = dynamic_cast<gangle*>(g); angle && g->type() == kTypeAngle) {
        if (!is_straight(held.first.get()) || !is_straight(held.second.get()) || !held.first->exists() ||
            !held.second->exists())
            return nan;
        const double off = std::remainder(
            (angle->measured_angle(held.first->as_line(), held.second->as_line()) - angle->value()).AsDouble(),
            angle->either_way() ? std::numbers::pi : 2 * std::numbers::pi);
        return std::isfinite(off) ? off : nan;
    }
    // A direction or a slope of a line: how far its direction is from the one asked, the way round
    // that is shorter (a slope's up to a half turn); radians too.
    if (auto* direction = dynamic_cast<gdirection*>(g); direction && g->type() == kTypeDirection) {
        if (!is_straight(held.first.get()) || !held.first->exists()) return nan;
        // A segment or a vector runs from the end its name gives first.
        double measured = direction->measured_angle().AsDouble();
        if (has_two_ends(held.first.get()))
            if (auto* segment = dynamic_cast<gsegment*>(held.first.get())) {
                gpoint* from = segment_named_first(segment);
                gpoint* to = segment_named_second(segment);
                if (!from || !to || !from->exists() || !to->exists()) return nan;
                const s_vector along = to->as_point() - from->as_point();
                measured = atan2(along.y, along.x).AsDouble();
            }
        const s_vector asked = direction->direction();
        const double off = std::remainder(measured - atan2(asked.y, asked.x).AsDouble(),
                                          direction->HaveSlope() ? std::numbers::pi : 2 * std::numbers::pi);
        return std::isfinite(off) ? off : nan;
    }
    if (g->type() != kTypeDistance) return nan;
    gobject* a = held.first.get();
    gobject* b = held.second.get();
    if (!a || !b) return nan;
    if (b->actual_type() == kTypePoint) std::swap(a, b);
    if (a->actual_type() != kTypePoint || !a->exists() || !b->exists()) return nan;
    const s_point p = a->as_point();
    const int type = b->actual_type();
    double d = nan;
    if (type == kTypeCircle || type == kTypeArc) {
        const s_circle circle = b->as_circle();
        d = (distance(p, circle.centre) - fabs(circle.radius)).AsDouble();
    } else if (type == kTypeLine || type == kTypeSegment) {
        d = distance(p, b->as_line()).AsDouble();
    } else if (type == kTypePoint) {
        // Read to the last digit: a length's reading below the figure's least length is nothing,
        // which would end the search short of the place.
        const s_point q = b->as_point();
        d = std::hypot(p.x.AsDouble() - q.x.AsDouble(), p.y.AsDouble() - q.y.AsDouble());
    } else if (auto* conic = dynamic_cast<gellipse*>(b)) {
        // The conic's form over the length of its gradient: to first order the signed distance,
        // and naught exactly on the conic.
        quadratic_form form;
        conic->ellipse().get_quadratic_form(form);
        const double x = p.x.AsDouble(), y = p.y.AsDouble();
        auto entry = [&form](int i, int j) { return form.matrix[i][j].AsDouble(); };
        const double gx = 2 * (entry(0, 0) * x + entry(0, 1) * y + entry(0, 2));
        const double gy = 2 * (entry(1, 0) * x + entry(1, 1) * y + entry(1, 2));
        const double slope = std::hypot(gx, gy);
        if (slope > 0) d = form.evaluate(p).AsDouble() / slope;
    } else if (auto* curve = dynamic_cast<gcurve*>(b); curve && type == kTypeFunction) {
        // A graph's foot lies straight above or below the point, so the offset along the normal
        // there vanishes exactly on the graph (a traced curve's foot is only searched for). A foot
        // beyond the range the program gave the graph is no point of it: the distance is then to
        // the nearer end.
        SCReal t;
        d = curve->offset_distance(p, t).AsDouble();
        if (curve->clamp_to_held_range(t)) d = distance(p, curve->evaluate(t)).AsDouble();
    } else if (auto* traced = dynamic_cast<gcurve*>(b)) {
        // A traced curve (polar, parametric, a locus or an envelope) has no form to measure by:
        // the distance to the foot its search finds, signed by the side of the normal there, which
        // vanishes only on the curve, also where the foot is an end of the curve's range.
        SCReal t;
        numeric_result found = numeric_not_found;
        const s_point q = traced->project_point_on_curve(p, t, found);
        const double dx = p.x.AsDouble() - q.x.AsDouble(), dy = p.y.AsDouble() - q.y.AsDouble();
        const s_vector normal = traced->tangent(q, t).normal;
        const double gap = std::hypot(dx, dy);
        d = dx * normal.x.AsDouble() + dy * normal.y.AsDouble() < 0 ? -gap : gap;
    }
    // A held distance of a length: the distance's excess over it, which vanishes where it is met.
    if (auto* given = dynamic_cast<gdistance*>(g); given && given->value() != SCReal(0) && std::isfinite(d))
        d = std::fabs(d) - std::fabs(given->value().AsDouble());
    return std::isfinite(d) ? d : nan;
}

// Gauss-Newton on the positions of the points that are not pinned, each run of
// the plan placing the rest: the step of least length that meets the held
// constraints to first order, halved until it brings the figure nearer. A point
// the plan places by itself has no say, its column of the Jacobian is zero. When
// the held constraints cannot all be met the points go back where they were; when
// they are met only by putting two points at one place, a search in short steps
// from the start is tried too.
void constraint_engine::meet_held_constraints() {
    gobject* const pulled = m_pulled;
    const s_point pulled_to = m_pulled_to;
    m_pulled = nullptr;
    std::vector<gpoint*> points;
    std::vector<double> start;
    const double size = free_points(member_array(), points, start);
    // A conic with free foci held on the points that fix it (an ellipse or hyperbola on five, its
    // own point and those of held incidences; a parabola with free focus and vertex on four), each
    // placed by the run apart from the conic, has its foci fixed by all of them at once, which no
    // step makes and a search from anywhere may miss: the search starts from the foci of the conic
    // through those points where they stand, each focus taking the nearer where the points leave
    // two, and of two parabolas the one through a fifth point, or else the nearer. Lines that
    // touch the conic count with its points (four points and a line, three and two lines; a
    // parabola touches the line at infinity too): each line as the run places it apart from the
    // conic, or through two of its points that the run places so; a line's point of contact that
    // the run places apart from the conic is one of those points and one of the conic's; of the
    // conics they leave, the one that best meets the further points and lines, or else the nearer.
    // What the run places from free foci: what moves when the foci move.
    std::unordered_set<gobject*> follows_foci;
    bool followers_found = false;
    auto find_followers = [&](std::size_t f1, std::size_t f2) {
        if (followers_found) return;
        followers_found = true;
        auto value_of = [](gobject* g) {
            std::vector<double> v;
            if (!g->exists()) return v;
            if (g->type() == kTypePoint) {
                const s_point p = g->as_point();
                v = {p.x.AsDouble(), p.y.AsDouble()};
            } else if (g->type() == kTypeLine || g->type() == kTypeSegment || g->type() == kTypeVector) {
                s_line l = g->as_line();
                l.normalise();
                v = {l.normal.x.AsDouble(), l.normal.y.AsDouble(), l.c.AsDouble()};
            }
            return v;
        };
        std::vector<std::pair<gobject*, std::vector<double>>> before;
        for_each_live_entry(member_array(), [&](gobject* g) { before.emplace_back(g, value_of(g)); });
        const s_point a = points[f1]->as_point(), b = points[f2]->as_point();
        points[f1]->value().set_center(a + s_vector(SCReal(0.013 * size), SCReal(0.007 * size)));
        points[f2]->value().set_center(b + s_vector(SCReal(-0.011 * size), SCReal(0.017 * size)));
        do_constructions(true);
        for (auto const& [g, was] : before) {
            const std::vector<double> now = value_of(g);
            bool same = now.size() == was.size();
            for (std::size_t k = 0; same && k < now.size(); ++k) same = std::fabs(now[k] - was[k]) <= 1e-9 * size;
            if (!same) follows_foci.insert(g);
        }
        points[f1]->value().set_center(a);
        points[f2]->value().set_center(b);
        do_constructions(true);
    };
    for_each_live_entry(member_array(), [&](gobject* g) {
        auto* conic = dynamic_cast<gcentral_conic*>(g);
        if (!conic) return;
        const conic_type kind = conic->central_type();
        if (kind != ellipse_type && kind != hyperbola_type && kind != parabola_type) return;
        auto index_of = [&](gobject* p) {
            const auto found = std::find(points.begin(), points.end(), p);
            return found == points.end() ? points.size() : static_cast<std::size_t>(found - points.begin());
        };
        // A parabola's first focus is its vertex and its second its focus.
        const std::size_t f1 = index_of(conic->first_focus()), f2 = index_of(conic->second_focus());
        if (f1 == points.size() || f2 == points.size()) return;
        std::vector<s_point> on;
        // Points the plan leaves free (the conic's own point where nothing places it): where more
        // points than fix the conic are held on it, these come after the rest, for the conic
        // the others fix is where the search takes them.
        std::vector<s_point> free_on;
        bool sorting = true;
        auto left_free = [&](gobject* p) {
            for (construction* step : m_plan->steps_in_order())
                if (step->output().get() == p) return step->dof() > 0;
            return false;
        };
        auto add = [&](gobject* p) {
            if (!p || p->type() != kTypePoint || !p->exists() || p == conic->first_focus() ||
                p == conic->second_focus())
                return;
            const s_point q = p->as_point();
            for (s_point const& seen : on)
                if (distance(seen, q) < SCReal(1e-9 * size)) return;
            for (s_point const& seen : free_on)
                if (distance(seen, q) < SCReal(1e-9 * size)) return;
            (sorting && left_free(p) ? free_on : on).push_back(q);
        };
        add(conic->point_on_curve());
        for (held_constraint const& held : m_held) {
            // An incidence is held as a distance of nothing from the curve.
            auto* distance = dynamic_cast<gdistance*>(held.object.get());
            if (!distance || distance->type() != kTypeDistance || distance->value() != SCReal(0)) continue;
            if (held.second.get() == g) add(held.first.get());
            else if (held.first.get() == g) add(held.second.get());
        }
        on.insert(on.end(), free_on.begin(), free_on.end());
        free_on.clear();
        sorting = false;
        auto apart = [&](std::size_t i, s_point const& p) {
            return std::hypot(start[2 * i] - p.x.AsDouble(), start[2 * i + 1] - p.y.AsDouble());
        };
        s_point a, b; // the places of the first and second focus
        // The lines that touch the conic, by the plan or held.
        std::vector<gobject*> touching_lines;
        auto add_touching = [&](gobject* e) {
            auto* tangency = dynamic_cast<edge*>(e);
            if (!tangency || (tangency->type() != kTypeEllipseTangency && tangency->type() != kTypeTangency)) return;
            gobject* line = tangency->first() == g ? tangency->second() : tangency->first();
            if (!line || tangency->first() == tangency->second() ||
                std::find(touching_lines.begin(), touching_lines.end(), line) != touching_lines.end())
                return;
            const int type = line->actual_type();
            if (type == kTypeLine || type == kTypeSegment || type == kTypeVector) touching_lines.push_back(line);
        };
        if (gob_list* adjacent = g->adjacent_list()) for_each_live(*adjacent, add_touching);
        // A line made to touch the conic at a point of it, and that point, which is a point of the
        // conic where the run places it apart from the conic.
        std::vector<std::pair<gobject*, gobject*>> contacts;
        for_each_live_entry(member_array(), [&](gobject* x) {
            auto* relation = dynamic_cast<gcurve_tangent*>(x);
            if (!relation || relation->curve() != g || !relation->tangent()) return;
            gobject* line = relation->tangent();
            const int type = line->actual_type();
            if (type != kTypeLine && type != kTypeSegment && type != kTypeVector) return;
            if (std::find(touching_lines.begin(), touching_lines.end(), line) == touching_lines.end())
                touching_lines.push_back(line);
            if (relation->point()) contacts.emplace_back(line, relation->point());
        });
        for (held_constraint const& held : m_held)
            if (held.first.get() == g || held.second.get() == g) add_touching(held.object.get());
        const bool enough_points = on.size() >= (kind == parabola_type ? 4u : 5u);
        // A parabola with free focus and vertex on three points alone keeps one freedom, the
        // direction of its axis: the search starts from the parabola through them whose axis runs
        // as the start's vertex to focus does, which meets them all at once; none where the
        // points lie on a line across that axis.
        auto axis_start = [&]() {
            const double ux = start[2 * f2] - start[2 * f1], uy = start[2 * f2 + 1] - start[2 * f1 + 1];
            const double length = std::hypot(ux, uy);
            if (!(length > 1e-9 * size) || !std::isfinite(length)) return;
            const double cx = ux / length, cy = uy / length;
            // Across the axis (s) and along it (t), t = al s^2 + be s + ga through the points.
            double s3[3], t3[3];
            for (int i = 0; i < 3; ++i) {
                const double x = on[i].x.AsDouble(), y = on[i].y.AsDouble();
                s3[i] = -cy * x + cx * y;
                t3[i] = cx * x + cy * y;
            }
            const double d01 = s3[0] - s3[1], d02 = s3[0] - s3[2], d12 = s3[1] - s3[2];
            if (!(std::fabs(d01 * d02 * d12) > 1e-12 * size * size * size)) return;
            const double al = t3[0] / (d01 * d02) - t3[1] / (d01 * d12) + t3[2] / (d02 * d12);
            const double be = (t3[0] - t3[1]) / d01 - al * (s3[0] + s3[1]);
            const double ga = t3[0] - al * s3[0] * s3[0] - be * s3[0];
            if (!(std::fabs(al) * size > 1e-6) || !std::isfinite(al) || !std::isfinite(be) || !std::isfinite(ga))
                return;
            const double sv = -be / (2 * al), tv = ga - be * be / (4 * al), tf = tv + 1 / (4 * al);
            const double vertex[2] = {cx * tv - cy * sv, cy * tv + cx * sv};
            const double focus[2] = {cx * tf - cy * sv, cy * tf + cx * sv};
            for (double v : {vertex[0], vertex[1], focus[0], focus[1]})
                if (!std::isfinite(v)) return;
            start[2 * f1] = vertex[0];
            start[2 * f1 + 1] = vertex[1];
            start[2 * f2] = focus[0];
            start[2 * f2 + 1] = focus[1];
        };
        if (kind == parabola_type && on.size() == 3 && touching_lines.empty()) return axis_start();
        if (!enough_points && (touching_lines.empty() || on.size() + contacts.size() < 3 ||
                               on.size() + contacts.size() + touching_lines.size() < (kind == parabola_type ? 4u : 5u)))
            return;
        std::vector<s_line> lines;
        // Lines a step makes touching the conic, and where their points put them.
        std::vector<std::pair<gobject*, s_line>> placed_lines;
        if (!enough_points) {
            find_followers(f1, f2);
            for (auto const& [line, contact] : contacts)
                if (!follows_foci.count(contact)) add(contact);
            if (on.size() < 3) return;
            for (gobject* line : touching_lines) {
                std::vector<s_point> through;
                auto add_through = [&](gobject* p) {
                    if (!p || p == line || p->type() != kTypePoint || !p->exists() || follows_foci.count(p)) return;
                    const s_point q = p->as_point();
                    for (s_point const& seen : through)
                        if (distance(seen, q) < SCReal(1e-9 * size)) return;
                    through.push_back(q);
                };
                for (auto const& [touching, contact] : contacts)
                    if (touching == line) add_through(contact);
                if (gob_list* adjacent = line->adjacent_list())
                    for_each_live(*adjacent, [&](gobject* e) {
                        if (e->type() != kTypeIncidence) return;
                        auto* incidence = As<edge>(e);
                        add_through(incidence->first() == line ? incidence->second() : incidence->first());
                    });
                for (held_constraint const& held : m_held) {
                    auto* distance = dynamic_cast<gdistance*>(held.object.get());
                    if (!distance || distance->type() != kTypeDistance || distance->value() != SCReal(0)) continue;
                    if (held.second.get() == line) add_through(held.first.get());
                    else if (held.first.get() == line) add_through(held.second.get());
                }
                if (through.size() >= 2) {
                    lines.push_back(line_tp_tp(through[0], through[1], s_line()));
                    if (follows_foci.count(line) && line->type() == kTypeLine)
                        placed_lines.emplace_back(line, lines.back());
                } else if (line->exists() && !follows_foci.count(line)) lines.push_back(line->as_line());
            }
        }
        if (!enough_points) {
            // Lines the foci place (a tangent at a point the parabola carries) leave it the freedom
            // of three points alone.
            if (kind == parabola_type && on.size() == 3 && lines.empty()) return axis_start();
            if (on.size() + lines.size() < (kind == parabola_type ? 4u : 5u)) return;
            std::vector<s_vector3D> touching;
            // A parabola touches the line at infinity.
            if (kind == parabola_type) touching.emplace_back(SCReal(0), SCReal(0), SCReal(1));
            for (s_line const& l : lines) touching.emplace_back(l.normal.x, l.normal.y, l.c);
            s_ellipse found[4];
            const int count = conics_points_touching(on, touching, found);
            const std::size_t points_used = on.size() >= 4 ? 4 : 3;
            const std::size_t lines_used = (points_used == 4 ? 1 : 2) - (kind == parabola_type ? 1 : 0);
            double best = std::numeric_limits<double>::infinity();
            bool any = false;
            for (int k = 0; k < count; ++k) {
                if (found[k].type != kind) continue;
                s_point first, second;
                if (kind == parabola_type) found[k].get_focus_vertex(second, first);
                else found[k].get_foci(first, second);
                double miss = 0;
                const bool further = on.size() > points_used || lines.size() > lines_used;
                for (std::size_t i = points_used; i < on.size(); ++i) {
                    quadratic_form form;
                    found[k].get_quadratic_form(form);
                    const double x = on[i].x.AsDouble(), y = on[i].y.AsDouble();
                    auto entry = [&form](int r, int c) { return form.matrix[r][c].AsDouble(); };
                    const double gx = 2 * (entry(0, 0) * x + entry(0, 1) * y + entry(0, 2));
                    const double gy = 2 * (entry(1, 0) * x + entry(1, 1) * y + entry(1, 2));
                    miss += std::fabs(form.evaluate(on[i]).AsDouble()) / std::max(std::hypot(gx, gy), 1e-300);
                }
                for (std::size_t i = lines_used; i < lines.size(); ++i)
                    miss += std::fabs(line_conic_tangency_residual(lines[i], found[k]));
                if (!further)
                    miss = kind == parabola_type
                               ? apart(f1, first) + apart(f2, second)
                               : std::min(apart(f1, first) + apart(f2, second), apart(f1, second) + apart(f2, first));
                if (!(miss < best)) continue;
                best = miss;
                a = first;
                b = second;
                any = true;
            }
            if (!any) return;
            if (kind != parabola_type && apart(f1, b) + apart(f2, a) < apart(f1, a) + apart(f2, b)) std::swap(a, b);
            // A step that makes a touching line reads which of its tangents it takes from the
            // line and the conic as they stood: both stand as the search starts, the conic on its
            // start's foci and the line where its points put it.
            if (!placed_lines.empty()) {
                points[f1]->value().set_center(a);
                points[f2]->value().set_center(b);
                do_constructions(true);
            }
            for (auto const& [line, place] : placed_lines) {
                s_line now = place;
                if (line->as_line().normal * now.normal < SCReal(0)) now = -now;
                for (construction* step : m_plan->steps_in_order())
                    if (step->output().get() == line) step->read_branch_from_line(now);
            }
        } else if (kind == parabola_type) {
            if (on.size() < 4) return;
            s_ellipse found[2];
            const int count = parabolas_four_points(on[0], on[1], on[2], on[3], found);
            if (count == 0) return;
            double best = std::numeric_limits<double>::infinity();
            for (int k = 0; k < count; ++k) {
                s_point focus, vertex;
                found[k].get_focus_vertex(focus, vertex);
                const double miss = on.size() > 4 ? std::fabs(found[k].evaluate_equation_at(on[4]).AsDouble())
                                                  : apart(f1, vertex) + apart(f2, focus);
                if (miss < best) {
                    best = miss;
                    a = vertex;
                    b = focus;
                }
            }
        } else {
            if (on.size() < 5) return;
            const s_ellipse through = conic_five_points(on[0], on[1], on[2], on[3], on[4]);
            if (through.type != kind) return;
            through.get_foci(a, b);
            if (apart(f1, b) + apart(f2, a) < apart(f1, a) + apart(f2, b)) std::swap(a, b);
        }
        for (s_point const& p : {a, b})
            if (!std::isfinite(p.x.AsDouble()) || !std::isfinite(p.y.AsDouble())) return;
        start[2 * f1] = a.x.AsDouble();
        start[2 * f1 + 1] = a.y.AsDouble();
        start[2 * f2] = b.x.AsDouble();
        start[2 * f2 + 1] = b.y.AsDouble();
    });
    // A line or a circle whose step keeps a freedom of it (a line through a point in the direction
    // it had, a line turned about its crossing or its seed, a circle at given distances from two
    // objects with the radius it had, a circle of given radius about the centre it had, a free
    // line or circle) holds that freedom in its own numbers, not in a point's: those numbers are
    // moved too, each where the step keeps it, a line's turn counted in the figure's size.
    struct free_object {
        gbasic_geomobj* object;
        construction* step;
        std::size_t turn, offset, centre, radius; // entries (the centre's x, then y), or npos
    };
    constexpr std::size_t npos = static_cast<std::size_t>(-1);
    const std::size_t point_entries = points.size() * 2;
    std::vector<free_object> free_objects;
    for (construction* step : m_plan->steps_in_order()) {
        gobject* out = step->output().get();
        const unsigned kept = step->kept_numbers();
        const int type = out ? out->type() : 0;
        if (kept == 0 || (type != kTypeLine && type != kTypeSegment && type != kTypeCircle) || out->pinned() ||
            !out->exists())
            continue;
        if (std::any_of(free_objects.begin(), free_objects.end(),
                        [out](free_object const& l) { return l.object == out; }))
            continue;
        auto* object = As<gbasic_geomobj>(out);
        free_object entry{object, step, npos, npos, npos, npos};
        if (type == kTypeCircle) {
            const s_circle c = object->as_circle();
            if (kept & construction::kKeepsCentre) {
                entry.centre = start.size();
                start.push_back(c.centre.x.AsDouble());
                start.push_back(c.centre.y.AsDouble());
            }
            if (kept & construction::kKeepsRadius) {
                entry.radius = start.size();
                start.push_back(c.radius.AsDouble());
            }
        } else {
            const s_line l = object->as_line();
            if (kept & construction::kKeepsTurn) {
                entry.turn = start.size();
                start.push_back(std::atan2(l.normal.y.AsDouble(), l.normal.x.AsDouble()) * size);
            }
            if (kept & construction::kKeepsOffset) {
                entry.offset = start.size();
                start.push_back(l.c.AsDouble());
            }
        }
        if (entry.turn != npos || entry.offset != npos || entry.centre != npos || entry.radius != npos)
            free_objects.push_back(entry);
    }
    const bool any_scanned = std::any_of(free_objects.begin(), free_objects.end(), [](free_object const& l) {
        return l.turn != npos || l.radius != npos || l.centre != npos;
    });
    // The free variables several values read, each counted in the figure's size as a line's turn is.
    const std::size_t numbers_at = start.size();
    const std::vector<double> numbers = m_held_numbers ? m_held_numbers->values() : std::vector<double>();
    for (double value : numbers) start.push_back(value * size);
    // A held constraint that puts two points at one place counts as its two offsets, each
    // smooth where it is met: the search steps onto the place, where the distance, kinked
    // there, leaves the slopes no sign to step by.
    std::size_t rows = 0;
    for (held_constraint const& held : m_held) {
        double dx = 0, dy = 0;
        rows += held_coincidence(held, dx, dy) ? 2 : 1;
    }
    // A point drawn toward a place counts its two offsets from it, till the first search ends.
    bool pulling = pulled && pulled->type() == kTypePoint && m_members.contains(pulled);
    const std::size_t n = start.size();
    std::size_t m = rows + (pulling ? 2 : 0);
    std::vector<double> x(n);
    // Runs of the plan are the work: a large figure gives up before it costs much more than a few solves.
    constexpr int kRunAllowance = 4000;
    int runs = 0;
    // What each run draws from the symbolic model; a run left out draws what the run at x drew.
    SymbolicModelHooks* hooks = m_symbolic_model ? g_symbolic_model_hooks : nullptr;
    auto tally = [&]() { return hooks ? hooks->RunTally(*m_symbolic_model) : std::vector<std::int64_t>(); };
    std::vector<std::int64_t> drawn;
    auto place = [&](std::vector<double> const& at) {
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i]->value().set_center(s_point(SCReal(at[2 * i]), SCReal(at[2 * i + 1])));
        for (free_object const& free : free_objects) {
            if (free.object->type() == kTypeCircle) {
                s_circle c = free.object->as_circle();
                if (free.centre != npos) c.centre = s_point(SCReal(at[free.centre]), SCReal(at[free.centre + 1]));
                if (free.radius != npos) c.radius = SCReal(at[free.radius]);
                free.object->value().set_circle(c);
                continue;
            }
            s_line l = free.object->as_line();
            if (free.turn != npos) {
                const double turn = at[free.turn] / size;
                l.normal = s_vector(SCReal(std::cos(turn)), SCReal(std::sin(turn)));
            }
            if (free.offset != npos) l.c = SCReal(at[free.offset]);
            free.object->value().set_line(l);
        }
        if (!numbers.empty()) {
            std::vector<double> values(at.begin() + std::ptrdiff_t(numbers_at), at.end());
            for (double& value : values) value /= size;
            m_held_numbers->set_values(values);
        }
    };
    auto measure = [&](std::vector<double> const& at, std::vector<double>& r) {
        ++runs;
        ++m_held_runs;
        // A spent budget leaves no run to any search: each ends where it stands.
        if (m_budget && m_budget->Spent()) runs = std::max(runs, kRunAllowance);
        struct Tally {
            ~Tally() {
                std::vector<std::int64_t> after = count();
                if (after.size() != before.size()) after.clear();
                for (std::size_t i = 0; i < after.size(); ++i) after[i] -= before[i];
                out = std::move(after);
            }
            decltype(tally)& count;
            std::vector<std::int64_t>& out;
            std::vector<std::int64_t> before = count();
        } tallied{tally, drawn};
        place(at);
        do_constructions(true);
        r.assign(m, 0);
        double worst = 0;
        for (std::size_t k = 0, row = 0; k < m_held.size(); ++k, ++row) {
            double dx = 0, dy = 0;
            if (held_coincidence(m_held[k], dx, dy)) {
                const double d = std::hypot(dx, dy) / size;
                if (!std::isfinite(d)) return std::numeric_limits<double>::infinity();
                r[row++] = dx / size;
                r[row] = dy / size;
                worst = std::max(worst, d);
                continue;
            }
            // Distances count in the figure's size, as the ratios of lengths and angles do in units.
            r[row] = held_residual(m_held[k]);
            gobject* held = m_held[k].object.get();
            if (!dynamic_cast<gcongruence*>(held) && !(dynamic_cast<gangle*>(held) && held->type() == kTypeAngle) &&
                !(dynamic_cast<gdirection*>(held) && held->type() == kTypeDirection))
                r[row] /= size;
            if (!std::isfinite(r[row])) return std::numeric_limits<double>::infinity();
            worst = std::max(worst, std::fabs(r[row]));
        }
        if (pulling) {
            if (!pulled->exists()) return std::numeric_limits<double>::infinity();
            const s_point p = pulled->as_point();
            r[rows] = (p.x - pulled_to.x).AsDouble() / size;
            r[rows + 1] = (p.y - pulled_to.y).AsDouble() / size;
            worst = std::max(worst, std::hypot(r[rows], r[rows + 1]));
        }
        // A circle whose radius the search took below nothing is no figure.
        for (free_object const& free : free_objects)
            if (free.radius != npos && !(at[free.radius] > 0)) return std::numeric_limits<double>::infinity();
        return worst;
    };
    // Whether a step of the last run could not keep the numbers it was given (a free radius too
    // small for its loci to meet, which then follows the loci): the run's output no longer moves
    // with those numbers, and a search that steps there has no slope to leave by.
    auto kept_numbers_changed = [&]() {
        return std::any_of(free_objects.begin(), free_objects.end(),
                           [](free_object const& free) { return free.step->kept_numbers_changed(); });
    };
    std::vector<double> r, trial_r;
    x = start;
    double worst = measure(x, r);
    bool changed_at_x = kept_numbers_changed();
    constexpr double kMet = 1e-14;
    const double h = 1e-7 * size;
    // Each point's step in the plan, if any.
    std::vector<construction*> step_of(points.size(), nullptr);
    {
        std::unordered_map<gobject*, std::size_t> index;
        for (std::size_t i = 0; i < points.size(); ++i) index.emplace(points[i], i);
        for (construction* step : m_plan->steps_in_order()) {
            const auto at = index.find(step->output().get());
            if (at != index.end() && !step_of[at->second]) step_of[at->second] = step;
        }
    }
    // The points whose step keeps one number of them, sliding along a locus (a curve, a line, a
    // circle about a point): like a line's turn, the search may end where the locus only comes near.
    // Where lines or circles keep numbers too, those are what the search is made again from.
    std::vector<std::size_t> sliding;
    for (std::size_t i = 0; i < points.size() && !any_scanned; ++i)
        if (step_of[i] && step_of[i]->dof() == 1) sliding.push_back(i);
    // What a run leaves that a later run reads: every object's value, the values before the run
    // of all but the points (each run sets those anew), existence, the order of a segment's ends,
    // and whether each step's output exists now and did before.
    auto engine_state = [&]() {
        std::vector<std::uint64_t> state;
        auto add = [&state](basic_geomobj const& v) {
            state.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.kind())));
            for (int k = 1; k <= 4; ++k) state.push_back(std::bit_cast<std::uint64_t>(v.slot(k).AsDouble()));
        };
        for_each_live_entry(member_array(), [&](gobject* g) {
            state.push_back(g->exists() ? 1 : 0);
            if (auto* object = dynamic_cast<gbasic_geomobj*>(g)) {
                add(object->value());
                if (g->type() != kTypePoint) add(object->previous_value());
            }
            if (g->type() == kTypeSegment) state.push_back(reinterpret_cast<std::uintptr_t>(As<gsegment>(g)->point1()));
        });
        for (construction* step : m_plan->steps_in_order())
            state.push_back((step->output_exists() ? 1 : 0) | (step->output_existed() ? 2 : 0));
        return state;
    };
    // Whether a run with point i moved by h from x would repeat the run at x, which the engine now
    // holds: its step places it from the same inputs and no step reads another branch sign from
    // it. Its column of the Jacobian is then zero, and no run is needed to find so.
    std::vector<char> still(points.size(), 0);
    // Whether entry j belongs to a still point; a line's entries never do.
    auto still_entry = [&](std::size_t j) { return j < point_entries && still[j / 2] != 0; };
    auto find_still_points = [&]() {
        still.assign(points.size(), 0);
        if (!s_leave_out_still_runs) return;
        // A run left out must draw what it would have: without a tally of the runs, none is.
        if (hooks && tally().empty()) return;
        if (std::none_of(step_of.begin(), step_of.end(), [](construction* s) { return s != nullptr; })) return;
        std::vector<s_point> solved(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) solved[i] = points[i]->as_point();
        // The signs as the run at x read them, from where the points stood before it.
        place(x);
        m_plan->prepare_constructions();
        for (std::size_t i = 0; i < points.size(); ++i) points[i]->value().set_center(solved[i]);
        bool any = false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            still[i] = step_of[i] && step_of[i]->output_follows_inputs();
            any |= still[i] != 0;
        }
        if (!any) return;
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (std::size_t axis = 0; axis < 2 && still[i]; ++axis) {
                std::vector<double> moved = x;
                moved[2 * i + axis] += h;
                place(moved);
                m_plan->prepare_constructions();
                if (m_plan->have_sign_change()) still[i] = 0;
                place(x);
                m_plan->prepare_constructions();
            }
        }
        for (std::size_t i = 0; i < points.size(); ++i) points[i]->value().set_center(solved[i]);
    };
    // The least step: dx = -J^T (J J^T + mu I)^-1 r; false when there is none. A point drawn
    // toward a place counts more offsets than the figure may have freedoms: the step is damped.
    double damping = pulling ? 1e-6 : 1e-14;
    auto least_step = [&](std::vector<std::vector<double>> const& jacobian, std::vector<double> const& residual,
                          std::vector<double>& step) {
        auto* normal = new DenseSCMatrix(static_cast<int>(m), static_cast<int>(m));
        SCMatrix normal_matrix(normal);
        auto* rhs = new DenseSCMatrix(static_cast<int>(m), 1);
        SCMatrix rhs_matrix(rhs);
        std::vector<double> sums(m * m, 0.0);
        double trace = 0;
        for (std::size_t a = 0; a < m; ++a) {
            for (std::size_t b = 0; b < m; ++b)
                for (std::size_t j = 0; j < n; ++j) sums[a * m + b] += jacobian[a][j] * jacobian[b][j];
            trace += sums[a * m + a];
        }
        if (!(trace > 0) || !std::isfinite(trace)) return false;
        // Solved over the trace, which leaves the multipliers as they are: the pivots are then
        // weighed against the matrix's own size, not against a fixed number. A variable counted in
        // a large figure's size gives a column of slopes over the size squared, and a row no unknown
        // moves, damped, would fall below any fixed pivot however far the variable stands.
        for (std::size_t a = 0; a < m; ++a) {
            for (std::size_t b = 0; b < m; ++b)
                normal->SetElement(static_cast<int>(a), static_cast<int>(b), SCReal(sums[a * m + b] / trace));
            rhs->SetElement(static_cast<int>(a), 0, SCReal(-residual[a] / trace));
        }
        trace = 1;
        // Rows that one unknown alone moves (the two offsets of a coincidence met by one
        // variable) leave the normal matrix singular but for the damping: damped more, they
        // still give the least step.
        std::vector<double> diagonal(m);
        for (std::size_t a = 0; a < m; ++a)
            diagonal[a] = normal->Element(static_cast<int>(a), static_cast<int>(a)).AsDouble();
        SCMatrix multipliers;
        int singular = 1;
        for (double tried : {damping, 1e-9, 1e-5}) {
            if (tried < damping) continue;
            for (std::size_t a = 0; a < m; ++a) {
                const int i = static_cast<int>(a);
                normal->SetElement(i, i, SCReal(diagonal[a] + tried * trace));
            }
            singular = 0;
            multipliers = normal_matrix.Solve(rhs_matrix, singular);
            if (singular == 0) break;
        }
        if (singular != 0) return false;
        step.assign(n, 0);
        for (std::size_t a = 0; a < m; ++a) {
            const double y = multipliers->Element(static_cast<int>(a), 0).AsDouble();
            for (std::size_t j = 0; j < n; ++j) step[j] += jacobian[a][j] * y;
        }
        return true;
    };
    // Two points the search found at one place that stood apart before it: a held equal length met by
    // its far ends meeting, or a step that put its output on the far end of the equal side it
    // measures from (a ring folded back on itself). Such a figure shows less than was drawn.
    const double apart = 1e-9 * size;
    auto doubles = [&](std::size_t i) {
        const s_point p = points[i]->as_point();
        for (std::size_t j = 0; j < points.size(); ++j) {
            if (j == i || !(distance(p, points[j]->as_point()).AsDouble() < apart)) continue;
            if (std::hypot(start[2 * i] - start[2 * j], start[2 * i + 1] - start[2 * j + 1]) >= apart) return true;
        }
        return false;
    };
    auto doubles_a_point = [&]() {
        for (std::size_t i = 0; i < points.size(); ++i)
            if (doubles(i)) return true;
        return false;
    };
    // A run of a still point left out.
    auto leave_out = [&](std::vector<std::int64_t> const& as_drawn) {
        // Counted as run, so that the allowance ends the search where it always did, and as the
        // layout's work, so that its budget runs out where it always did.
        ++runs;
        CountLayoutWork(kLayoutStepsPerRebuiltElement * m_plan->size());
        if (hooks) hooks->DrawAsRun(*m_symbolic_model, as_drawn);
    };
    // A search that met the held constraints on a doubled figure is made again from the start in
    // steps no point follows far, each run reading its branches from the figure the last step
    // left, so that it reaches the nearest figure the constraints allow; a step whose output
    // lands on another point is first moved to its other meeting, and no step may double a point.
    // Its figure replaces the first only when it meets them without doubling one.
    auto meet_stepwise = [&]() {
        std::vector<double> y = start, y_r, moved_r;
        auto settle = [&]() {
            for (std::size_t i = 0; i < points.size(); ++i) {
                const s_point p = points[i]->as_point();
                y[2 * i] = p.x.AsDouble();
                y[2 * i + 1] = p.y.AsDouble();
            }
            // A line's turn is read back the whole turns nearest where it was.
            for (free_object const& free : free_objects) {
                if (free.object->type() == kTypeCircle) {
                    const s_circle c = free.object->as_circle();
                    if (free.centre != npos) {
                        y[free.centre] = c.centre.x.AsDouble();
                        y[free.centre + 1] = c.centre.y.AsDouble();
                    }
                    if (free.radius != npos) y[free.radius] = c.radius.AsDouble();
                    continue;
                }
                const s_line l = free.object->as_line();
                if (free.turn != npos) {
                    double& turn = y[free.turn];
                    const double read = std::atan2(l.normal.y.AsDouble(), l.normal.x.AsDouble());
                    turn = (read + 2 * std::numbers::pi * std::round((turn / size - read) / (2 * std::numbers::pi))) *
                           size;
                }
                if (free.offset != npos) y[free.offset] = l.c.AsDouble();
            }
        };
        double y_worst = measure(y, y_r);
        settle();
        std::unordered_map<gobject*, std::size_t> index;
        for (std::size_t i = 0; i < points.size(); ++i) index.emplace(points[i], i);
        for (construction* step : m_plan->steps_in_order()) {
            auto* two_loci = dynamic_cast<construct_c_d_d*>(step);
            const auto at = two_loci ? index.find(step->output().get()) : index.end();
            if (at == index.end() || !doubles(at->second) || !two_loci->move_to_other_branch()) continue;
            settle();
            y_worst = measure(y, y_r);
            settle();
        }
        if (doubles_a_point()) return;
        const double reach = 0.1 * size;
        for (int iteration = 0; iteration < 60 && y_worst > kMet && std::isfinite(y_worst) &&
                                runs + static_cast<int>(n) + 16 <= kRunAllowance;
             ++iteration) {
            // A still point has no say, as in the first search: its runs are left out, drawing
            // what the run at y drew.
            const std::vector<std::int64_t> drawn_at_y = drawn;
            std::swap(x, y);
            find_still_points();
            std::swap(x, y);
            std::vector<std::vector<double>> jacobian(m, std::vector<double>(n, 0));
            for (std::size_t j = 0; j < n; ++j) {
                if (still_entry(j)) {
                    leave_out(drawn_at_y);
                    continue;
                }
                std::vector<double> moved = y;
                moved[j] += h;
                if (!std::isfinite(measure(moved, moved_r))) continue;
                for (std::size_t k = 0; k < m; ++k) jacobian[k][j] = (moved_r[k] - y_r[k]) / h;
            }
            std::vector<double> step;
            if (!least_step(jacobian, y_r, step)) break;
            double longest = 0;
            for (double d : step) longest = std::max(longest, std::fabs(d));
            const double first = longest > reach ? reach / longest : 1;
            bool better = false;
            for (double scale = first; scale > 1e-4 * first; scale /= 2) {
                std::vector<double> moved = y;
                for (std::size_t j = 0; j < n; ++j) moved[j] += scale * step[j];
                double now = measure(moved, moved_r);
                if (doubles_a_point()) now = std::numeric_limits<double>::infinity();
                if (now < y_worst) {
                    settle();
                    y_r = moved_r;
                    y_worst = now;
                    better = true;
                    break;
                }
            }
            if (!better) break;
        }
        if (!(y_worst <= 1e-11)) return;
        x = std::move(y);
        r = std::move(y_r);
        worst = y_worst;
    };
    // The entries a search moves; empty for all.
    std::vector<char> active;
    // Gauss-Newton from x.
    auto search = [&]() {
        for (int iteration = 0;
             iteration < 60 && worst > kMet && std::isfinite(worst) && runs + static_cast<int>(n) + 16 <= kRunAllowance;
             ++iteration) {
            // The Jacobian by forward differences, one column per coordinate.
            std::vector<std::vector<double>> jacobian(m, std::vector<double>(n, 0));
            find_still_points();
            // A still point's column is run till the runs at x show how they leave the engine: as they
            // found it, or (a segment whose line turns at each run) as two runs ago. The next still
            // points' runs would go on so, and are left out: one at a time in the first case, two at a
            // time in the second, the last of an odd stretch being run.
            std::vector<std::vector<std::uint64_t>> states;
            std::vector<std::vector<std::int64_t>> draws;
            std::size_t period = 0;
            for (std::size_t j = 0; j < n; ++j) {
                if (!active.empty() && !active[j]) continue;
                const bool is_still = still_entry(j);
                if (is_still && period == 1) {
                    leave_out(draws.back());
                    continue;
                }
                if (is_still && period == 2 && j + 1 < n && still_entry(j + 1)) {
                    leave_out(draws[draws.size() - 2]);
                    leave_out(draws.back());
                    ++j;
                    continue;
                }
                if (is_still && states.empty()) states.push_back(engine_state());
                std::vector<double> moved = x;
                moved[j] += h;
                const bool finite = std::isfinite(measure(moved, trial_r));
                if (is_still) {
                    states.push_back(engine_state());
                    draws.push_back(drawn);
                    const std::size_t k = states.size() - 1;
                    period = states[k] == states[k - 1] ? 1 : k >= 2 && states[k] == states[k - 2] ? 2 : 0;
                } else {
                    states.clear();
                    draws.clear();
                    period = 0;
                }
                if (!finite) continue;
                for (std::size_t k = 0; k < m; ++k) jacobian[k][j] = (trial_r[k] - r[k]) / h;
            }
            // Where the relations' slopes leave fewer directions than rows (an image that a mirror
            // about a fixed point turns round, whose two offsets one turn moves), the least step
            // barely damped follows the rounding of the slopes and carries the points far off: a
            // step that moves a point further than the figure is wide, or finds no better, is
            // sought again more damped, which keeps it to the directions the slopes do give.
            const double given_damping = damping;
            bool better = false;
            for (; !better && damping < 1e-1; damping = std::max(damping * 1e4, 1e-10)) {
                std::vector<double> step;
                if (!least_step(jacobian, r, step)) break;
                double farthest = 0;
                for (std::size_t i = 0; i < points.size(); ++i)
                    farthest = std::max(farthest, std::hypot(step[2 * i], step[2 * i + 1]));
                if (farthest > size && damping * 1e4 < 1e-1) continue;
                for (double scale = 1; scale > 1e-4; scale /= 2) {
                    std::vector<double> moved = x;
                    for (std::size_t j = 0; j < n; ++j) moved[j] += scale * step[j];
                    const double now = measure(moved, trial_r);
                    // A step onto numbers a step cannot keep, from numbers it kept, is shortened; so
                    // is one that gains only in the last digits, where the search has come to rest
                    // short of meeting them and would crawl on till its iterations run out.
                    if (now < worst * (1 - 1e-9) && !(kept_numbers_changed() && !changed_at_x)) {
                        changed_at_x = kept_numbers_changed();
                        x = std::move(moved);
                        r = trial_r;
                        worst = now;
                        better = true;
                        break;
                    }
                }
                if (runs + 16 > kRunAllowance) break;
            }
            damping = given_damping;
            if (!better) break;
        }
    };
    // An angle the plan makes between two lines holds on the lines at either crossing of them, but
    // on its sides (the rays from its vertex) at one only: moving a line's turn carries the vertex
    // round the whole circle of the crossings, and the search may end where the sides make the
    // angle's supplement; or it may stop where the held constraints come nearest without being
    // met, the curves passing close; a circle's free radius likewise, where the step's circle
    // keeps a least radius, and a centre or a point sliding on its locus. It is then made again
    // from the free lines turned by each eighth of a half turn (a line's turn repeats after a half
    // turn), the free radii scaled and the centres and sliding points moved round, and the first
    // figure that meets the held constraints with its angles holding on their sides is kept.
    auto angles_hold_on_sides = [&]() {
        bool hold = true;
        for_each_live_entry(member_array(), [&](gobject* g) {
            auto* angle = dynamic_cast<gangle*>(g);
            if (!hold || !angle || g->type() != kTypeAngle || !angle->first() || !angle->second() ||
                !angle->first()->exists() || !angle->second()->exists())
                return;
            const double off =
                std::remainder((angle->value() - angle->measured_angle_on_sides()).AsDouble(), 2 * std::numbers::pi);
            hold = !(std::fabs(off) > std::numbers::pi / 2);
        });
        return hold;
    };
    if (pulling) {
        // The steps read their branches from where their outputs stood: the point drawn is read
        // from the place, so that a step that makes it where a line meets a curve takes the
        // meeting there once the line passes through it.
        const auto drawn_at = std::find(points.begin(), points.end(), pulled);
        const std::size_t drawn_entry =
            drawn_at == points.end() ? npos : 2 * static_cast<std::size_t>(drawn_at - points.begin());
        auto seed_place = [&](std::vector<double>& at) {
            if (drawn_entry == npos) return;
            at[drawn_entry] = pulled_to.x.AsDouble();
            at[drawn_entry + 1] = pulled_to.y.AsDouble();
        };
        seed_place(x);
        worst = measure(x, r);
        changed_at_x = kept_numbers_changed();
        // A point a step makes from others, where the line through a point and one sliding on its
        // locus meets a curve, comes to the place from a start with the sliding point at the place
        // too, which its step takes to the nearest place of its locus: the line then runs through
        // the place on the side of the sliding point the place is on, where from the start as it
        // stood the search may bring the line through the place turned half round, its point on
        // the other side. Each start is run twice: the meeting is read against the line as the
        // run before left it.
        if (drawn_entry != npos && step_of[drawn_entry / 2] && step_of[drawn_entry / 2]->dof() == 0 &&
            !sliding.empty()) {
            const placement kept = save_placement();
            const std::vector<double> kept_r = r;
            std::vector<double> best;
            double least = worst;
            for (std::size_t i : sliding) {
                if (2 * i == drawn_entry) continue;
                std::vector<double> at = x;
                at[2 * i] = pulled_to.x.AsDouble();
                at[2 * i + 1] = pulled_to.y.AsDouble();
                measure(at, r);
                const double off = measure(at, r);
                if (off < least) {
                    least = off;
                    best = std::move(at);
                }
            }
            if (best.empty()) {
                restore_placement(kept);
                r = kept_r;
            } else {
                x = std::move(best);
                measure(x, r);
                worst = measure(x, r);
                changed_at_x = kept_numbers_changed();
            }
        }
        search();
        // The point's way to the place may pass where its step has no output (a hyperbola's
        // meeting runs off to infinity between its branches): the search is then made again from
        // the nearest of the figures with a sliding point or a free centre moved round where it
        // started, from a quarter of the figure's size to twice it in each sixteenth of a turn.
        if (!(worst <= 1e-9)) {
            std::vector<std::size_t> moved_round;
            for (std::size_t i : sliding) moved_round.push_back(2 * i);
            for (free_object const& free : free_objects)
                if (free.centre != npos) moved_round.push_back(free.centre);
            std::vector<double> nearest = x;
            double least = worst;
            for (std::size_t i : moved_round) {
                for (double reach : {0.25, 0.5, 1.0, 2.0}) {
                    for (int k = 0; k < 16 && runs + static_cast<int>(n) + 16 <= kRunAllowance; ++k) {
                        std::vector<double> at = start;
                        at[i] += reach * size * std::cos(k * std::numbers::pi / 8);
                        at[i + 1] += reach * size * std::sin(k * std::numbers::pi / 8);
                        seed_place(at);
                        const double off = measure(at, r);
                        if (off < least) {
                            least = off;
                            nearest = std::move(at);
                        }
                    }
                }
            }
            x = std::move(nearest);
            worst = measure(x, r);
            changed_at_x = kept_numbers_changed();
            search();
        }
        pulling = false;
        damping = 1e-14;
        m = rows;
        worst = measure(x, r);
        changed_at_x = kept_numbers_changed();
    }
    search();
    const bool restart = (any_scanned || !sliding.empty()) && !(worst <= 1e-11 && angles_hold_on_sides());
    m_held_cut_short = restart && m_layout_fit;
    if (restart && !m_layout_fit) {
        const std::vector<double> first_x = x, first_r = r;
        const double first_worst = worst;
        // A figure the restarts find is no better for holding the angles on their sides where it
        // leaves out a point or a curve the first figure made.
        auto missing = [&]() {
            int count = 0;
            for_each_live_entry(member_array(), [&](gobject* g) { count += g->is_vertex() && !g->exists() ? 1 : 0; });
            return count;
        };
        const int first_missing = missing();
        bool found = false;
        // A sketch laid out far larger than its figure keeps radii the figure's own never come near:
        // a radius is tried at half the figure's unit up to four times it too, the rest as it started.
        constexpr double kRadiusScale[8] = {1, 0.25, 0.5, 0.75, 1.5, 2, 3, 4};
        const bool any_radius = std::any_of(free_objects.begin(), free_objects.end(),
                                            [](free_object const& l) { return l.radius != npos; });
        // A circle of free radius whose loci touch (its radius the least they meet at, as where the
        // sketch's radius is too small) goes on from there along the branch read before, the place
        // telling none: every free radius is tried on the other branch too.
        std::vector<std::pair<construct_c_d_d_free_radius*, int>> touching;
        for (free_object const& free : free_objects) {
            auto* step = dynamic_cast<construct_c_d_d_free_radius*>(free.step);
            if (step && free.radius != npos) touching.emplace_back(step, -step->branch_sign());
        }
        // The numbers a restart moves alone first: the free lines' and circles' own, and the sliding
        // points.
        auto activate_free_numbers = [&]() {
            active.assign(n, 0);
            for (free_object const& free : free_objects) {
                if (free.turn != npos) active[free.turn] = 1;
                if (free.radius != npos) active[free.radius] = 1;
                if (free.centre != npos) active[free.centre] = active[free.centre + 1] = 1;
            }
            for (std::size_t i : sliding) active[2 * i] = active[2 * i + 1] = 1;
        };
        const int restarts = any_radius ? 12 : 8, other_branch = touching.empty() ? 0 : 8;
        for (int eighth = 1;
             eighth < restarts + other_branch && !found && runs + static_cast<int>(n) + 16 <= kRunAllowance; ++eighth) {
            x = start;
            const bool in_units = eighth >= 8 && eighth < restarts;
            if (eighth >= restarts) {
                // The scaled radii again, from the first, on the other branch.
                for (auto [step, branch] : touching) step->take_branch_next_run(branch);
                for (free_object const& free : free_objects)
                    if (free.radius != npos)
                        x[free.radius] = kRadiusScale[eighth - restarts] * std::max(x[free.radius], size / 4);
            }
            // A radius is tried at a quarter of it up to four times it, and a radius small beside the
            // figure as a quarter of the figure's size. A centre is moved by the figure's size in each
            // eighth of a turn: its step takes from there the place on its locus it keeps (the
            // direction from a point, the foot on a line).
            const double heading = eighth * std::numbers::pi / 4;
            for (free_object const& free : free_objects) {
                if (eighth >= restarts) break;
                if (in_units) {
                    if (free.radius != npos) x[free.radius] = figure_unit() * std::ldexp(1.0, eighth - 9);
                    continue;
                }
                if (free.turn != npos) x[free.turn] += eighth * std::numbers::pi / 8 * size;
                if (free.radius != npos) x[free.radius] = kRadiusScale[eighth] * std::max(x[free.radius], size / 4);
                if (free.centre != npos) {
                    x[free.centre] += size * std::cos(heading);
                    x[free.centre + 1] += size * std::sin(heading);
                }
            }
            for (std::size_t i : sliding) {
                if (in_units || eighth >= restarts) break;
                x[2 * i] += size * std::cos(heading);
                x[2 * i + 1] += size * std::sin(heading);
            }
            worst = measure(x, r);
            changed_at_x = kept_numbers_changed();
            // The numbers moved alone first, a search of a few numbers; the rest too where that comes
            // nearer than the first search did without meeting them.
            activate_free_numbers();
            search();
            active.clear();
            if (worst < first_worst && worst > 1e-11) search();
            found = worst <= 1e-11 && angles_hold_on_sides() && missing() <= first_missing;
        }
        // A point sliding on its locus, or a centre its step keeps, may have to come near a small
        // object to meet them (the centre of a circle through a point touching a given circle from
        // inside lies within that circle), a place no restart by the figure's size comes near: each
        // in turn is put at places round where it started, from an eighth of the figure's size to
        // twice it in each sixteenth of a turn (its step takes the place on its locus from there),
        // and every figure so made is measured. A circle or a line whose step reads its branch from
        // where it stood (a circle touching another beside it, inside it or about it, by its radius)
        // keeps the branch the figure started with through every run, which no place changes: where
        // its step offers other solutions as the figure starts, at each place each other solution
        // it offers there is measured too. One held constraint changes its sign where it is met: of
        // two places on either side of it, the nearest pairs first, the way between them is halved
        // till it is met there; then the search is made again from the figures the halving came to
        // and from the nearest figures measured. Not found, each such circle and line goes back to
        // the value it started with.
        // A free radius likewise: the circle's step reads from the circle as it stood which of the
        // places at that radius it takes (the centre on one side of a line or the other, which of
        // two meetings), so every radius keeps the sketch's choice, and where the figure's radius is
        // far from the sketch's, or its circle is another of them, no restart comes near it. Each
        // free radius in turn is tried from a sixteenth of the figure's unit up to twice its size,
        // forty radii in even ratios, each with every other place its step offers there, and
        // measured, halved and searched from as the places are.
        std::vector<std::size_t> places; // the entry of each one's x, its y the next
        for (std::size_t i : sliding) places.push_back(2 * i);
        for (free_object const& free : free_objects)
            if (free.centre != npos) places.push_back(free.centre);
        std::vector<free_object const*> radii;
        for (free_object const& free : free_objects)
            if (free.radius != npos) radii.push_back(&free);
        // Where the last run put the one whose x is entry i.
        auto placed = [&](std::size_t i) {
            if (i < point_entries) return points[i / 2]->as_point();
            for (free_object const& free : free_objects)
                if (free.centre == i) return free.object->as_circle().centre;
            return s_point();
        };
        if (!found && (!places.empty() || !radii.empty())) {
            struct Branched {
                construction* step;
                gbasic_geomobj* object;
            };
            std::vector<Branched> branched;
            std::vector<basic_geomobj> started;
            measure(start, r);
            for (construction* step : m_plan->steps_in_order()) {
                gobject* out = step->output().get();
                if (!out || (out->type() != kTypeCircle && out->type() != kTypeLine)) continue;
                if (std::any_of(free_objects.begin(), free_objects.end(),
                                [out](free_object const& free) { return free.object == out; }) ||
                    std::any_of(branched.begin(), branched.end(),
                                [out](Branched const& b) { return b.object == out; }) ||
                    step->other_solutions().empty())
                    continue;
                branched.push_back(Branched{step, As<gbasic_geomobj>(out)});
                started.push_back(As<gbasic_geomobj>(out)->value());
            }
            // The free radii's circles as the figure started.
            std::vector<basic_geomobj> started_radii;
            for (free_object const* free : radii) started_radii.push_back(free->object->value());
            auto branches = [&]() {
                std::vector<basic_geomobj> values;
                for (Branched const& b : branched) values.push_back(b.object->value());
                return values;
            };
            auto take_branches = [&](std::vector<basic_geomobj> const& values) {
                for (std::size_t b = 0; b < branched.size(); ++b) branched[b].object->value() = values[b];
            };
            // A circle given the place its next run reads its choice from.
            auto set_value = [](gbasic_geomobj* object, basic_geomobj const& value) {
                object->previous_value() = object->value();
                object->value() = value;
            };
            // A figure to measure or to search from: the numbers, the branches the other circles and
            // lines read, and for a free radius its circle, whose place tells its own.
            struct Figure {
                std::vector<double> at;
                std::vector<basic_geomobj> branches;
                gbasic_geomobj* own = nullptr;
                basic_geomobj own_value;
            };
            auto take_figure = [&](Figure const& figure) {
                take_branches(figure.branches);
                if (figure.own) set_value(figure.own, figure.own_value);
            };
            struct Candidate {
                double worst, held;
                std::size_t place;
                int variant;   // which of the places its step offered a free radius's circle took
                double x, y;   // where its step put it; a radius, and naught
                Figure figure; // as the run left it
            };
            std::vector<Candidate> candidates;
            constexpr double kReach[] = {0.125, 0.25, 0.5, 1, 2};
            constexpr std::size_t kMostScanned = 4, kMostOthers = 3, kMostOwn = 7;
            constexpr int kTried = 6, kHalvings = 48, kRadii = 40;
            auto affordable = [&]() { return runs + static_cast<int>(n) + 16 <= kRunAllowance; };
            auto add_candidate = [&](std::size_t i, std::vector<double> const& at, gbasic_geomobj* own, int variant) {
                const double off = measure(at, r);
                if (!std::isfinite(off)) return;
                const s_point p = own ? s_point(SCReal(at[i]), SCReal(0)) : placed(i);
                candidates.push_back(Candidate{off, m == 1 ? r[0] : 0, i, variant, p.x.AsDouble(), p.y.AsDouble(),
                                               Figure{at, branches(), own, own ? own->value() : basic_geomobj()}});
            };
            for (std::size_t s = 0; s < places.size() && s < kMostScanned; ++s) {
                const std::size_t i = places[s];
                for (double reach : kReach) {
                    for (int k = 0; k < 16 && affordable(); ++k) {
                        std::vector<double> at = start;
                        at[i] += reach * size * std::cos(k * std::numbers::pi / 8);
                        at[i + 1] += reach * size * std::sin(k * std::numbers::pi / 8);
                        take_branches(started);
                        add_candidate(i, at, nullptr, 0);
                        const std::vector<basic_geomobj> read = branches();
                        std::vector<std::pair<std::size_t, basic_geomobj>> others;
                        for (std::size_t b = 0; b < branched.size(); ++b)
                            for (basic_geomobj const& value : branched[b].step->other_solutions())
                                if (others.size() < kMostOthers) others.emplace_back(b, value);
                        for (auto const& [b, value] : others) {
                            if (!affordable()) break;
                            take_branches(read);
                            set_value(branched[b].object, value);
                            add_candidate(i, at, nullptr, 0);
                        }
                    }
                }
            }
            const double least_radius = figure_unit() / 16, most_radius = 2 * size;
            for (std::size_t s = 0; s < radii.size() && places.size() + s < kMostScanned; ++s) {
                free_object const& free = *radii[s];
                for (int k = 0; k < kRadii && affordable(); ++k) {
                    std::vector<double> at = start;
                    at[free.radius] = least_radius * std::pow(most_radius / least_radius, k / (kRadii - 1.0));
                    take_branches(started);
                    for (std::size_t t = 0; t < radii.size(); ++t) set_value(radii[t]->object, started_radii[t]);
                    add_candidate(free.radius, at, free.object, 0);
                    const basic_geomobj read = free.object->value();
                    const std::vector<basic_geomobj> others = free.step->other_solutions();
                    for (std::size_t o = 0; o < others.size() && o < kMostOwn && affordable(); ++o) {
                        take_branches(started);
                        free.object->value() = read;
                        set_value(free.object, others[o]);
                        add_candidate(free.radius, at, free.object, static_cast<int>(o) + 1);
                    }
                }
            }
            // The figures the search is made again from.
            std::vector<Figure> from;
            struct Across {
                double apart;
                std::size_t a, b;
            };
            // The nearest pairs only, the first found first among equals.
            std::vector<Across> across;
            const double apart = 1e-9 * size;
            for (std::size_t a = 0; a < candidates.size(); ++a) {
                for (std::size_t b = a + 1; b < candidates.size(); ++b) {
                    Candidate const& p = candidates[a];
                    Candidate const& q = candidates[b];
                    const double between = std::hypot(p.x - q.x, p.y - q.y);
                    if (p.place != q.place || p.variant != q.variant || !(p.held * q.held < 0) || !(between > apart))
                        continue;
                    const auto at = std::upper_bound(across.begin(), across.end(), between,
                                                     [](double d, Across const& pair) { return d < pair.apart; });
                    if (at - across.begin() >= kTried) continue;
                    across.insert(at, Across{between, a, b});
                    if (across.size() > static_cast<std::size_t>(kTried)) across.pop_back();
                }
            }
            for (std::size_t c = 0; c < across.size() && affordable(); ++c) {
                Candidate const& low = candidates[across[c].a];
                Candidate const& high = candidates[across[c].b];
                const std::size_t i = low.place;
                // A place moves in the plane, a radius along its number alone.
                const bool plane = !low.figure.own;
                double lx = low.x, ly = low.y, hx = high.x, hy = high.y;
                double low_off = low.worst, high_off = high.worst;
                Figure mid = low.figure;
                mid.at = start;
                take_figure(low.figure);
                for (int halving = 0; halving < kHalvings && affordable(); ++halving) {
                    mid.at[i] = (lx + hx) / 2;
                    if (plane) mid.at[i + 1] = (ly + hy) / 2;
                    const double off = measure(mid.at, r);
                    if (!std::isfinite(off)) break;
                    const s_point p = plane ? placed(i) : s_point(SCReal(mid.at[i]), SCReal(0));
                    if (r[0] * low.held > 0) {
                        lx = p.x.AsDouble(), ly = p.y.AsDouble(), low_off = off;
                    } else {
                        hx = p.x.AsDouble(), hy = p.y.AsDouble(), high_off = off;
                    }
                    if (off <= kMet) break;
                }
                mid.at[i] = low_off < high_off ? lx : hx;
                if (plane) mid.at[i + 1] = low_off < high_off ? ly : hy;
                from.push_back(mid);
            }
            std::vector<std::size_t> nearest(candidates.size());
            for (std::size_t c = 0; c < nearest.size(); ++c) nearest[c] = c;
            std::stable_sort(nearest.begin(), nearest.end(),
                             [&](std::size_t a, std::size_t b) { return candidates[a].worst < candidates[b].worst; });
            for (std::size_t c = 0; c < nearest.size() && c < kTried; ++c)
                from.push_back(candidates[nearest[c]].figure);
            for (std::size_t c = 0; c < from.size() && !found && affordable(); ++c) {
                x = from[c].at;
                take_figure(from[c]);
                worst = measure(x, r);
                changed_at_x = kept_numbers_changed();
                activate_free_numbers();
                search();
                active.clear();
                if (worst > 1e-11) search();
                found = worst <= 1e-11 && angles_hold_on_sides() && missing() <= first_missing;
            }
            if (!found) {
                take_branches(started);
                for (std::size_t t = 0; t < radii.size(); ++t) set_value(radii[t]->object, started_radii[t]);
            }
        }
        // Not found, the figure goes back to the branch the first search ended on.
        if (!found)
            for (auto [step, branch] : touching) step->take_branch_next_run(-branch);
        if (!found && first_worst <= 1e-11) {
            x = first_x;
            r = first_r;
            worst = first_worst;
        }
    }
    // Unmet still, the free variables are tried from other numbers in turn, the rest as they
    // started; the first figure that meets the held constraints with its angles on their sides
    // is kept.
    if (!(worst <= 1e-11) && !m_layout_fit) {
        bool met = false;
        for (std::size_t i = numbers_at; i < n && !met; ++i) {
            for (double tried : other_number_starts(start[i], size)) {
                if (met || runs + static_cast<int>(n) + 16 > kRunAllowance) break;
                x = start;
                x[i] = tried;
                worst = measure(x, r);
                changed_at_x = kept_numbers_changed();
                search();
                met = worst <= 1e-11 && angles_hold_on_sides();
            }
        }
        if (!met) worst = std::numeric_limits<double>::infinity();
    }
    if (!(worst <= 1e-11)) x = start;
    measure(x, r);
    if (worst <= 1e-11 && doubles_a_point()) {
        meet_stepwise();
        measure(x, r);
    }
    m_held_doubled = worst <= 1e-11 && doubles_a_point();
}

constraint_engine::placement constraint_engine::save_placement() {
    placement kept;
    for_each_live_entry(member_array(), [&](gobject* g) {
        auto* object = dynamic_cast<gbasic_geomobj*>(g);
        if (!object) return;
        kept.objects.emplace_back(g);
        kept.values.push_back(object->value());
        kept.previous.push_back(object->previous_value());
    });
    return kept;
}

void constraint_engine::restore_placement(placement const& kept) {
    for (std::size_t i = 0; i < kept.objects.size(); ++i) {
        if (!m_members.contains(kept.objects[i].get())) continue;
        auto* object = As<gbasic_geomobj>(kept.objects[i].get());
        object->value() = kept.values[i];
        object->previous_value() = kept.previous[i];
    }
}

bool constraint_engine::scale_free_figure(double factor) {
    std::vector<gpoint*> points;
    std::vector<double> at;
    free_points(member_array(), points, at);
    if (points.empty() || !std::isfinite(factor) || !(factor > 0)) return false;
    double low[2] = {at[0], at[1]}, high[2] = {at[0], at[1]};
    for (std::size_t i = 0; i < at.size(); ++i) {
        low[i % 2] = std::min(low[i % 2], at[i]);
        high[i % 2] = std::max(high[i % 2], at[i]);
    }
    const transform t = dilate(SCReal(factor), s_point(SCReal((low[0] + high[0]) / 2), SCReal((low[1] + high[1]) / 2)));
    for_each_live_entry(member_array(), [&t](gobject* g) {
        auto* object = dynamic_cast<gbasic_geomobj*>(g);
        if (!object || g->pinned()) return;
        object->value().apply_transform(t);
        object->previous_value().apply_transform(t);
    });
    return true;
}

double constraint_engine::free_points_extent() {
    std::vector<gpoint*> points;
    std::vector<double> at;
    return free_points(member_array(), points, at);
}

std::vector<gpoint*> constraint_engine::free_points_linked(std::vector<gobject*> const& from) {
    std::vector<gpoint*> points, linked;
    std::vector<double> at;
    free_points(member_array(), points, at);
    std::vector<gobject*> live;
    for (gobject* g : from)
        if (g && g->is_live() && m_members.contains(g)) live.push_back(g);
    const std::unordered_set<gobject*> reached = linked_members(live);
    for (gpoint* p : points)
        if (reached.count(p)) linked.push_back(p);
    return linked;
}

bool constraint_engine::meet_missing_loci() {
    if (m_planning_result != 0 || !m_plan || m_trial_open) return false;
    std::vector<gpoint*> points;
    std::vector<double> start;
    const double size = free_points(member_array(), points, start);
    const std::size_t n = points.size() * 2;
    // The meetings of two loci, and of a circle or a line with a curve.
    std::vector<construction*> meetings;
    for (construction* step : m_plan->steps_in_order())
        if (dynamic_cast<construct_c_d_d*>(step) || dynamic_cast<construct_p_on_curve_meeting*>(step))
            meetings.push_back(step);
    auto gap_of = [](construction* step, double& scale) {
        if (auto* two_loci = dynamic_cast<construct_c_d_d*>(step)) return two_loci->loci_gap(scale);
        return static_cast<construct_p_on_curve_meeting*>(step)->loci_gap(scale);
    };
    auto place = [&](std::vector<double> const& at) {
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i]->value().set_center(s_point(SCReal(at[2 * i]), SCReal(at[2 * i + 1])));
    };
    // A run at x: how many outputs it leaves missing, and the first meeting of loci that it
    // finds apart with its inputs made, with the gap between them.
    struct Reading {
        int missing = 0;
        construction* step = nullptr;
        double gap = 0;
        double scale = 0;
    };
    constexpr int kRunAllowance = 600;
    int runs = 0;
    // Each run starts from what the run at the current placement left, so that the branches it
    // reads, and so its figure, follow from where it places the points alone.
    const placement first = save_placement();
    placement base = first;
    auto read = [&](std::vector<double> const& at, construction* watched) {
        ++runs;
        if (m_budget && m_budget->Spent()) runs = std::max(runs, kRunAllowance);
        restore_placement(base);
        place(at);
        do_constructions(true);
        Reading r;
        r.missing = m_missing_outputs;
        for (construction* step : meetings) {
            if (watched ? step != watched : step->output()->exists()) continue;
            double scale = 0;
            const double gap = gap_of(step, scale);
            if (!std::isfinite(gap)) continue;
            r.step = step;
            r.gap = gap;
            r.scale = scale;
            break;
        }
        return r;
    };
    std::vector<double> x = start;
    Reading now = read(x, nullptr);
    if (now.missing == 0) return true;
    // The gap's differences over a hundred-thousandth of the figure: the gap carries the rounding
    // of the coordinates, some units in their last place, which a copy of the figure at another
    // size rounds otherwise; over a ten-millionth it turned the push in its eighth digit, and the
    // point pushed along its locus landed that share of the way apart at each size. The push
    // needs a direction, not a slope to the last digit.
    const double h = 1e-5 * size;
    for (int iteration = 0;
         iteration < 60 && now.missing > 0 && now.step && runs + static_cast<int>(n) + 16 <= kRunAllowance;
         ++iteration) {
        // The loci are pushed past touching, into a crossing a fifth of the smaller deep, so
        // that the point is found clear of the tangent case.
        const double wanted = -0.2 * std::max(now.scale, 1e-6 * size);
        std::vector<double> gradient(n, 0);
        double squared = 0;
        for (std::size_t j = 0; j < n; ++j) {
            std::vector<double> moved = x;
            moved[j] += h;
            const Reading r = read(moved, now.step);
            if (r.step != now.step) continue;
            gradient[j] = (r.gap - now.gap) / h;
            squared += gradient[j] * gradient[j];
        }
        if (!(squared > 0) || !std::isfinite(squared)) break;
        // A locus that hardly follows the points would throw them far off: no point moves
        // further than the figure is wide, so that the loci meet near where they were.
        double factor = (wanted - now.gap) / squared;
        double longest = 0;
        for (double g : gradient) longest = std::max(longest, std::fabs(factor * g));
        if (longest > size) factor *= size / longest;
        bool better = false;
        for (double scale = 1; scale > 1e-4; scale /= 2) {
            std::vector<double> moved = x;
            for (std::size_t j = 0; j < n; ++j) moved[j] += scale * factor * gradient[j];
            Reading r = read(moved, nullptr);
            // Fewer outputs missing, or the same first meeting nearer.
            const bool nearer =
                r.missing < now.missing || (r.missing == now.missing && r.step == now.step && r.gap < now.gap);
            if (!nearer) continue;
            x = std::move(moved);
            now = r;
            base = save_placement();
            better = true;
            break;
        }
        if (!better) break;
    }
    if (now.missing == 0) return true;
    restore_placement(first);
    place(start);
    do_constructions(true);
    return false;
}

std::vector<gobject*> constraint_engine::fix_trial_part(gobject* g) {
    gob_list* adjacent = g ? g->adjacent_list() : nullptr;
    if (!adjacent) return {};
    gob_list_iterator it(*adjacent);
    gobject* at = nullptr;
    while (gobject* y = it.next())
        if (y->is_edge() && y->is_live() && m_members.contains(y)) {
            at = y;
            break;
        }
    if (!at) return {};
    std::vector<gobject*> part = trial_part(at);
    if (std::find(part.begin(), part.end(), g) == part.end()) return {};
    return part;
}

template <class Trial>
int constraint_engine::plan_part_trial(std::vector<gobject*> const& part, Trial trial) {
    SCGObject const length_hint = m_fixed_length_hint;
    // The whole list comes back with the entries it left with: its array stays valid.
    member_array();
    std::vector<gobject*> whole_array = std::exchange(m_member_array, {});
    const bool index_current = m_member_index.version == m_members.version();
    member_index whole_index = std::exchange(m_member_index, {});
    gob_list whole;
    m_members.move_entries_to(whole);
    for (gobject* x : part) m_members.add(x);
    m_part_trial_open = true;
    SaveMemberList();
    const int result = trial();
    RestoreMemberList();
    m_part_trial_open = false;
    m_members.clear();
    whole.move_entries_to(m_members);
    m_member_array = std::move(whole_array);
    m_member_array_version = m_members.version();
    if (index_current) {
        m_member_index = std::move(whole_index);
        m_member_index.version = m_members.version();
    }
    if (!m_fixed_length_hint && length_hint && m_members.contains(length_hint.get())) m_fixed_length_hint = length_hint;
    return result;
}

bool constraint_engine::ok_to_fix(gobject* g) { return g && ok_to_fix_all({g}); }

bool constraint_engine::ok_to_fix_all(std::vector<gobject*> const& points) {
    if (points.empty()) return false;
    if (m_trial_open) return true;
    std::vector<SCGObject> const hold(points.begin(), points.end());
    auto pinned = [this, &points] {
        for (gobject* g : points) {
            g->set_state_bit(gobject::kBitPinned, true);
            g->set_state_bit(gobject::kBitTemporarilyFixed, false);
        }
        int const result = test_or_create_construction_sequence(1, false);
        for (gobject* g : points) {
            g->set_state_bit(gobject::kBitPinned, false);
            if (g->type() == kTypePoint) g->set_state_bit(gobject::kBitTemporarilyFixed, true);
        }
        return result;
    };
    // Pinning points changes the plan of their own part only, as an edge added there would.
    std::vector<gobject*> part = fix_trial_part(points.front());
    if (!part.empty() && points.size() > 1) {
        std::unordered_set<gobject const*> const in(part.begin(), part.end());
        if (!std::all_of(points.begin(), points.end(), [&](gobject* g) { return in.count(g) != 0; })) part.clear();
    }
    if (!part.empty()) return plan_part_trial(part, pinned) == 0;
    SaveMemberList();
    int const result = pinned();
    RestoreMemberList();
    return result == 0;
}

// ---- translating on a changed position -------------------------------------------------------------------

void constraint_engine::perhaps_translate_geometry(s_vector target, s_vector current, bool adding,
                                                   gobject* constraint) {
    int anchors = 0;
    int fixed_lengths = 0;
    get_scaling_information(anchors, fixed_lengths, adding ? 0 : 1);
    if (adding ? anchors != 0 : anchors != 1) return;
    s_vector d = target - current;
    if (d.infinitynorm() < SCReal(1e-8 * figure_unit())) return;
    m_figure_transform = translate(d);
    stop_change_log();
    // The first place given moves the part it is given in: a part that shares no object with it
    // keeps the places the sketch or the search gave it, as it keeps its size when a length is
    // given elsewhere.
    std::vector<gobject*> const part = adding ? part_joined_by(constraint) : std::vector<gobject*>();
    if (part.empty()) m_members.on_geometry_transformed(m_figure_transform);
    else
        for (gobject* g : part) g->on_geometry_transformed(m_figure_transform);
    notify_transform(m_figure_transform);
    m_geometry_transformed = 1;
}

void constraint_engine::translate_if_possible(s_vector d) {
    gob_list_iterator it(m_members);
    while (gobject* g = it.next())
        if (g->pinned() || g->type() == kTypeOnCurve) return;
    stop_change_log();
    m_members.apply_transform(translate(d));
}
