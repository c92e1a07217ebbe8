/*
 * Plans the order in which the figure is constructed by taking the constraint graph apart. A
 * vertex whose remaining edges match a construction is eliminated with its edges, each edge tells
 * its other end, and an end that now matches is queued in turn. Steps go in at the head of m_plan,
 * so the plan lists them in the reverse of the order of elimination. When the queue runs dry the
 * remedies follow in a fixed order: releasing a temporarily fixed point, queueing leniently,
 * rewriting an edge, relaxing managed constraints. The eliminated and queued bits, the graph
 * degrees and m_uneliminated carry the state between these methods, so a run must begin with
 * reset_for_constraint_solution.
 */
#include <algorithm>
#include <bit>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Downcast.h"
#include "geometry/ConstraintManager.h"
#include "geometry/conengn.h"
#include "geometry/conengnWalk.h"
#include "geometry/conobj.h"
#include "geometry/conobjCurveMeeting.h"
#include "geometry/edgeConstraint.h"
#include "geometry/rewrite.h"
#include "geometry/vertex.h"

namespace {

bool relax_candidate(gobject const* g) {
    return g->is_live() && !g->eliminated() && g->temporarily_fixed() && !g->pinned();
}

} // namespace

// ---- index sets of remedy 1 ------------------------------------------------------------------------

void relax_index_set::reset(std::size_t n) {
    // Both sizes round up: n = 70 takes two words and one summary word. With n = 0 there are no
    // words, and first_from answers npos at once.
    m_bits.assign((n + 63) / 64, 0);
    m_summary.assign((m_bits.size() + 63) / 64, 0);
}

// The index must be below the n of the last reset, as nothing checks it here. Index 4200 sets bit
// 40 of word 65, and for that word bit 1 of summary word 1.
void relax_index_set::insert(std::size_t i) {
    m_bits[i / 64] |= std::uint64_t(1) << (i % 64);
    m_summary[i / 4096] |= std::uint64_t(1) << (i / 64 % 64);
}

void relax_index_set::erase(std::size_t i) {
    std::uint64_t& word = m_bits[i / 64];
    word &= ~(std::uint64_t(1) << (i % 64));
    // Other members may share the word, so its summary bit goes only with the last of them.
    // first_from relies on a set summary bit meaning a word that is not zero.
    if (word == 0) m_summary[i / 4096] &= ~(std::uint64_t(1) << (i / 64 % 64));
}

std::size_t relax_index_set::first_from(std::size_t i) const {
    std::size_t w = i / 64;
    if (w >= m_bits.size()) return npos;
    // Drops the members below i from its own word: for i = 70 the mask keeps bits 6 to 63 of word
    // 1, the indices 70 to 127.
    std::uint64_t here = m_bits[w] & (~std::uint64_t(0) << (i % 64));
    if (here) return w * 64 + std::size_t(std::countr_zero(here));
    // The next word with a member, found through the summary.
    std::size_t next = w + 1;
    for (std::size_t s = next / 64; s < m_summary.size(); ++s) {
        std::uint64_t words = m_summary[s];
        // Only the first summary word looked at can hold words before next, and they are masked
        // off. From i = 70 with 4200 as the only member, next is 2, summary word 0 is empty, and
        // bit 1 of summary word 1 gives word 65 and so 65 * 64 + 40 = 4200.
        if (s == next / 64) words &= next % 64 ? ~std::uint64_t(0) << (next % 64) : ~std::uint64_t(0);
        if (!words) continue;
        std::size_t found = s * 64 + std::size_t(std::countr_zero(words));
        return found * 64 + std::size_t(std::countr_zero(m_bits[found]));
    }
    return npos;
}

// ---- elimination queue ---------------------------------------------------------------------------

void elimination_queue::clear() {
    m_early.clear();
    // Buckets below m_lowest are empty already, so emptying starts there.
    for (int i = m_lowest; i < kBuckets; ++i) m_bucket[i].clear();
    m_lowest = kBuckets;
    m_size = 0;
}

void elimination_queue::push_early(gobject* v) {
    m_early.push_back(SCGObject(v));
    ++m_size;
}

void elimination_queue::push(gobject* v) {
    int code = v->ce_type();
    // Codes outside the range share the end buckets: -1 goes to bucket 0 and 70 to bucket 63.
    if (code < 0) code = 0;
    if (code >= kBuckets) code = kBuckets - 1;
    m_bucket[code].push_back(SCGObject(v));
    // pop searches upward from m_lowest, so it must come down for a lower code or the new entry
    // would be passed over.
    if (code < m_lowest) m_lowest = code;
    ++m_size;
}

bool elimination_queue::pop(SCGObject& out) {
    if (m_size == 0) return false;
    --m_size;
    // Early entries go out before any bucket is looked at. Once they are gone, a size above zero
    // means that some bucket at or above m_lowest holds an entry, which is what ends the search
    // below. Codes pushed as 5, 3, 3 come out as the second 3, the first 3, then 5.
    if (!m_early.empty()) {
        out = m_early.back();
        m_early.pop_back();
        return true;
    }
    while (m_bucket[m_lowest].empty()) ++m_lowest;
    out = m_bucket[m_lowest].back();
    m_bucket[m_lowest].pop_back();
    return true;
}

// ---- preparing ---------------------------------------------------------------------------------------

void constraint_engine::reset_for_constraint_solution(int build) {
    m_elimination.clear();
    m_relax_candidates_valid = false;
    std::vector<SCGObject> temporary;
    for_each_live_entry(member_array(), [&](gobject* g) {
        if (g->temporary()) temporary.push_back(SCGObject(g));
    });
    // The temporary members were gathered first because removing one changes the list that the
    // walk above runs over.
    for (SCGObject& g : temporary) {
        g->clean_for_deletion();
        m_members.remove(g.get());
    }
    // During a part trial the member list holds that part alone, so temporary edges may remain in
    // the rest of the graph and the flag has to stay.
    if (!m_part_trial_open) m_temporaries_possible = false;
    m_uneliminated = 0;
    // A member's reset touches only itself and its own edges. Only congruence
    // classes change the graph afterwards; without one the walk that asks
    // every member is left out.
    bool congruence = false;
    for_each_live_entry(member_array(), [&](gobject* g) {
        g->reset_for_constraint_solution();
        ++m_uneliminated;
        congruence = congruence || g->ce_type() == kCeCongruence;
    });
    m_managers->Reset();
    if (congruence) for_each_live(m_members, [&](gobject* g) { g->perhaps_modify_graph(this, build); });
    // Read at the end, so that the removals above are already counted in the version that
    // reset_is_current compares.
    m_reset_version = congruence ? ~std::uint64_t(0) : m_members.version();
}

bool constraint_engine::reset_is_current() const {
    return m_reset_version == m_members.version() && m_managers->count_live() == 0;
}

void constraint_engine::reset_after_adding_fixed_vertex(int build) {
    // The plan in force is dropped here for an empty one; create_construction_sequence, by
    // contrast, keeps the old one until the new one has succeeded.
    m_plan = std::make_unique<construction_list>();
    reset_for_constraint_solution(build);
}

void constraint_engine::reset_temporary_fixed_points(int value) {
    for_each_live_entry(member_array(), [&](gobject* g) {
        // Only the lowest bit of value counts: 1 sets the temporary fix and 0 clears it. Pinned
        // members, and those that may not be temporarily fixed, keep their bit as it is.
        if (g->state_bit(gobject::kBitMayBeTemporarilyFixed) && !g->pinned())
            g->set_state_bit(gobject::kBitTemporarilyFixed, (value & 1) != 0);
    });
}

void constraint_engine::remove_tfp() {
    bool any = false;
    for_each_live(m_members, [&](gobject* g) {
        // Points keep their temporary fix; live members of other types lose it.
        if (g->type() == kTypePoint) return;
        g->set_state_bit(gobject::kBitTemporarilyFixed, false);
        any = true;
    });
    if (any) m_replan = 1;
}

void constraint_engine::make_vertex_old(gobject* v) {
    if (!v) return;
    remove_tfp();
    // The handle keeps hold of the vertex while it is out of the member list. It is taken out and
    // put in again to change its place, since the order of the list stands for age.
    SCGObject hold(v);
    m_members.remove(v);
    m_members.add(v);
    // This has to follow remove_tfp, which would clear the bit again on a vertex that is not a
    // point.
    if (!v->pinned()) v->set_state_bit(gobject::kBitTemporarilyFixed, true);
    m_replan = 1;
    v->on_made_old(this);
}

void constraint_engine::save_uneliminated() {
    m_working.clear();
    for_each_live(m_members, [&](gobject* g) {
        if (!g->eliminated()) m_working.add(g);
    });
}

void constraint_engine::restore_uneliminated() {
    // Clears only the eliminated bit of the members saved, those deleted since included. Graph
    // degrees and m_uneliminated are not put back, so the count may then be below the truth.
    gob_list_iterator it(m_working);
    while (gobject* g = it.next_including_deleted_items()) g->set_state_bit(gobject::kBitEliminated, false);
}

// ---- queueing and eliminating ---------------------------------------------------------------------------

void constraint_engine::create_elim_list(bool lenient) {
    // Within one ce_type the queue gives back the latest entry first, so of two such members the
    // one visited later here is eliminated earlier.
    for_each_live(m_members, [&](gobject* g) {
        if (!g->eliminated()) perhaps_add_to_elim_list(g, lenient);
    });
}

bool constraint_engine::perhaps_add_to_elim_list(gobject* v, bool lenient) {
    // A temporarily fixed vertex counts as given, and stays out of the queue until a remedy
    // releases it.
    if (!v || v->temporarily_fixed()) return false;
    construction* made = nullptr;
    if (!v->match_construction(made, true) || !made) return false;
    // The step is made only to judge the vertex and is thrown away on return. add_construction
    // matches again when the vertex is eliminated, since more of its edges may be gone by then.
    std::unique_ptr<construction> step(made);
    step->prepare_construction();
    // A strict call refuses a step that cannot be constructed, but asks only when the vertex has a
    // value or the step is judged by its inputs; otherwise the match is enough. A lenient call
    // takes whatever matches.
    if (!lenient && (v->value_exists() || step->judged_by_inputs()) && !step->is_constructible()) return false;
    if (step->seek_early_resolution()) m_elimination.push_early(v);
    else m_elimination.push(v);
    // Keeps on_eliminated_adjacent_edge from queueing the vertex a second time.
    v->set_state_bit(gobject::kBitQueued, true);
    return true;
}

void constraint_engine::eliminate_vertex(gobject* v, int build) {
    // The step has to be matched before the elimination, which takes away the edges the match
    // reads.
    if (build) add_construction(v);
    eliminate_object(v, build);
}

void constraint_engine::add_construction(gobject* v) {
    construction* step = nullptr;
    // Eliminating C, then B, then A leaves a plan that reads A, B, C from its head: what went
    // first could depend on what was still there, so it is constructed last.
    if (v->match_construction(step, true) && step) m_plan->add_to_head(step);
}

void constraint_engine::eliminate_object(gobject* g, int build) {
    if (g->eliminated()) return;
    // Set before any neighbour is visited: the edges lead back to this object, and the bit is what
    // stops them from eliminating it again or lowering its degree.
    g->set_state_bit(gobject::kBitEliminated, true);
    --m_uneliminated;
    if (g->is_edge()) {
        auto* e = As<edge>(g);
        // For a vertex A with edges to B and C, each edge arrives here with A already eliminated,
        // so only B and C are told.
        for (gobject* end : {e->first(), e->second()})
            if (end && !end->eliminated()) on_eliminated_adjacent_edge(end, g, build, true);
    }
    gob_list* adjacent = g->adjacent_list();
    if (!adjacent) return;
    gob_list_iterator it(*adjacent);
    while (gobject* e = it.unelim_next()) {
        SCGObject hold(e);
        eliminate_object(e, build);
    }
}

// As eliminate_object, but no neighbour is queued and the neighbours' own handling is told that
// nothing is being built. Their graph degrees still fall.
void constraint_engine::eliminate_object_without_touching_elim_list(gobject* g) {
    if (g->eliminated()) return;
    g->set_state_bit(gobject::kBitEliminated, true);
    --m_uneliminated;
    if (g->is_edge()) {
        auto* e = As<edge>(g);
        for (gobject* end : {e->first(), e->second()})
            if (end && !end->eliminated()) on_eliminated_adjacent_edge(end, g, 0, false);
    }
    gob_list* adjacent = g->adjacent_list();
    if (!adjacent) return;
    gob_list_iterator it(*adjacent);
    while (gobject* e = it.unelim_next()) eliminate_object_without_touching_elim_list(e);
}

void constraint_engine::on_eliminated_adjacent_edge(gobject* v, gobject* e, int build, bool queue) {
    // The degree falls before v reacts and before it is matched, so that both see the graph
    // without the edge.
    v->add_graph_degree(-e->dof_weight());
    requeue_relax_candidate(v);
    v->on_eliminated_adjacent_edge(e, this, build);
    // Checked after v has reacted, which may have changed its bits. The call is strict even within
    // a lenient run; a vertex refused here gets another chance when the main loop fills the queue
    // leniently.
    if (queue && !v->eliminated() && !v->state_bit(gobject::kBitQueued)) perhaps_add_to_elim_list(v, false);
}

bool constraint_engine::any_uneliminated() {
    // A count above zero can be relied on, but zero cannot, since restore_uneliminated revives
    // members without counting them. The walk below settles that case.
    if (m_uneliminated > 0) return true;
    for (gobject* g : member_array())
        if (g->is_live() && !g->eliminated()) return true;
    return false;
}

// ---- the elimination loop ----------------------------------------------------------------------------------

int constraint_engine::test_or_create_construction_sequence(int build, bool lenient) {
    reset_for_constraint_solution(build);
    create_elim_list(lenient);
    SCGObject v;
    bool have = m_elimination.pop(v);
    // Each turn empties the queue, then tries the remedies in order. One that yields a vertex
    // starts the next turn, so the later remedies are reached only when the earlier ones have
    // nothing to offer.
    for (;;) {
        while (have) {
            // An entry may have been eliminated since it was queued, because eliminating an object
            // takes what is on its adjacent list with it.
            if (!v->eliminated()) eliminate_vertex(v.get(), build);
            have = m_elimination.pop(v);
        }
        if (!any_uneliminated()) return 0;
        // The released point never enters the queue: it is handed straight to the loop as the next
        // vertex, and its edges then free its neighbours.
        if (gobject* released = relax_eliminable_point(false, true)) {
            v = SCGObject(released);
            have = true;
            continue;
        }
        // Now vertices that match a step are taken even if present values do not allow it, which
        // the strict calls refused.
        create_elim_list(true);
        if ((have = m_elimination.pop(v))) continue;
        if (gobject* rewritten = try_graph_rewrite()) {
            v = SCGObject(rewritten);
            have = true;
            continue;
        }
        if (relax_managed_constraints(false) && (have = m_elimination.pop(v))) continue;
        return any_uneliminated() ? 1 : 0;
    }
}

int constraint_engine::create_construction_sequence(bool lenient) {
    // Set aside rather than destroyed, so that a failed run can put it back. After a failure
    // m_planning_result is 1 although m_plan still holds the earlier plan.
    std::unique_ptr<construction_list> previous = std::move(m_plan);
    m_plan = std::make_unique<construction_list>();
    int result = test_or_create_construction_sequence(1, lenient);
    if (result == 1) {
        m_plan = std::move(previous);
    } else {
        previous.reset();
        m_plan->set_output_dof();
    }
    m_planning_result = result;
    return result;
}

// ---- remedies -------------------------------------------------------------------------------------------------

bool constraint_engine::high_value_relax_point(gobject* p) {
    // True when the point's first two edges lead to objects tangent to each other. Further edges
    // are not looked at, and a point with fewer than two is never of high value.
    if (!p || p->type() != kTypePoint || !p->adjacent_list()) return false;
    gob_list_iterator it(*p->adjacent_list());
    gobject* first = it.next();
    gobject* second = first ? it.next() : nullptr;
    if (!second) return false;
    gobject* a = As<edge>(first)->other_vertex(p);
    gobject* b = As<edge>(second)->other_vertex(p);
    return a && b && a->is_tangent_to(b);
}

void constraint_engine::collect_relax_candidates() {
    m_relax_candidates.clear();
    m_relax_high_value.clear();
    m_relax_position.clear();
    // A point counts as made where the figure first relates it to the rest: at its oldest edge,
    // when that is newer than the point, just before the objects made after the edge. A free
    // point declared long before its first use then stands where that use does, so that where
    // its declaration stands does not choose which point the plan solves for and which it keeps
    // free; points first used together keep the order they were made in.
    std::vector<gobject*> const& all = member_array();
    std::unordered_map<gobject const*, std::size_t> made_before;
    std::size_t objects = 0;
    // Walked from the oldest member to the newest. A member that is not an edge gets its own
    // number, an edge the number of such objects made before it. Made in the order P, A, L, an
    // edge from P to L, then Q, they rank 1, 2, 3, 3 and 4, so P is keyed max(1, 3) = 3 and A, if
    // no edge uses it, 4 + 1 = 5.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        gobject* g = *it;
        if (!g->is_live()) continue;
        if (!g->is_edge()) ++objects;
        made_before.try_emplace(g, objects);
    }
    auto rank = [&made_before](gobject const* g) {
        // An edge that is not a live member ranks 0, which can never raise a point's key above its
        // own rank.
        const auto found = made_before.find(g);
        return found == made_before.end() ? std::size_t(0) : found->second;
    };
    std::vector<std::pair<std::size_t, gobject*>> keyed;
    for_each_live_entry(all, [&](gobject* g) {
        if (!relax_candidate(g)) return;
        const std::size_t made = rank(g);
        std::size_t used = 0;
        bool any = false;
        if (gob_list* adjacent = g->adjacent_list()) {
            gob_list_iterator it(*adjacent);
            while (gobject* e = it.next()) {
                used = any ? std::min(used, rank(e)) : rank(e);
                any = true;
            }
        }
        // A point the figure never relates to the rest counts as made after everything: it
        // holds nothing up, so it is the first the plan releases and never the one it keeps.
        keyed.emplace_back(any ? std::max(made, used) : objects + 1, g);
    });
    // Newest first, as the member list runs.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) { return a.first > b.first; });
    for (auto const& [key, g] : keyed) {
        m_relax_position.emplace_back(g, m_relax_candidates.size());
        m_relax_candidates.push_back(SCGObject(g));
        m_relax_high_value.push_back(high_value_relax_point(g));
    }
    // Sorted so that requeue_relax_candidate can find a vertex by binary search; the second number
    // leads back to its place in the candidate order.
    std::sort(m_relax_position.begin(), m_relax_position.end());
    std::size_t n = m_relax_candidates.size();
    for (auto& by_mode : m_relax_pending)
        for (auto& pending : by_mode) pending.reset(n);
    for (std::size_t i = 0; i < n; ++i)
        for (int lenient = 0; lenient < 2; ++lenient) {
            m_relax_pending[0][lenient].insert(i);
            // High-value points stand in both sets, so the walk over all candidates covers them
            // too.
            if (m_relax_high_value[i]) m_relax_pending[1][lenient].insert(i);
        }
    m_relax_candidates_valid = true;
}

void constraint_engine::requeue_relax_candidate(gobject* v) {
    // Nothing needs marking while the sets are invalid, since collecting them anew makes all
    // candidates pending.
    if (!m_relax_candidates_valid) return;
    // Position 0 is the least there is, so the search lands on v's own entry if it has one.
    auto found = std::lower_bound(m_relax_position.begin(), m_relax_position.end(),
                                  std::pair<gobject const*, std::size_t>(v, 0));
    if (found == m_relax_position.end() || found->first != v) return;
    // Refusals are kept apart for the strict and the lenient walk, and a changed edge may overturn
    // either, so v returns to both.
    std::size_t i = found->second;
    for (int lenient = 0; lenient < 2; ++lenient) {
        m_relax_pending[0][lenient].insert(i);
        if (m_relax_high_value[i]) m_relax_pending[1][lenient].insert(i);
    }
}

// The first pending candidate in member order that relaxes, as a walk over
// all candidates would find: those left out would fail again. A candidate that
// would be placed where a curve without closed form meets another object is
// passed over and kept in deferred (the first such): the other candidates may
// yet build that object from it, which leaves it free along the curve.
gobject* constraint_engine::relax_from(relax_index_set& pending, bool lenient, gobject*& deferred) {
    for (std::size_t i = pending.first_from(0); i != relax_index_set::npos; i = pending.first_from(i + 1)) {
        gobject* p = m_relax_candidates[i].get();
        // Candidates only stop being candidates during a planning run.
        if (!relax_candidate(p)) {
            pending.erase(i);
            continue;
        }
        bool meeting = false;
        if (gobject* released = relax_this_point(p, lenient, &meeting)) return released;
        if (meeting) {
            // It stays pending, since it was passed over and not refused.
            if (!deferred) deferred = p;
            continue;
        }
        // A point's match reads only its own edges and bits, and a change to
        // those requeues it; other kinds may read more of the graph.
        if (dynamic_cast<gpoint*>(p)) pending.erase(i);
    }
    return nullptr;
}

gobject* constraint_engine::relax_eliminable_point(bool lenient, bool high_value_only) {
    if (!m_relax_candidates_valid) collect_relax_candidates();
    // A strict request still falls back on a lenient pass; a lenient one skips the strict pass.
    // Called with (false, true), the order is strict high-value, strict all, lenient high-value,
    // lenient all.
    for (bool pass_lenient : {false, true}) {
        if (!pass_lenient && lenient) continue;
        gobject* deferred = nullptr;
        if (high_value_only)
            if (gobject* p = relax_from(m_relax_pending[1][pass_lenient], pass_lenient, deferred)) return p;
        if (gobject* p = relax_from(m_relax_pending[0][pass_lenient], pass_lenient, deferred)) return p;
        // With no other candidate left in this pass, the deferred point is tried again without the
        // meeting argument, so a numeric placement is now accepted.
        if (deferred)
            if (gobject* p = relax_this_point(deferred, pass_lenient)) return p;
    }
    return nullptr;
}

gobject* constraint_engine::relax_this_point(gobject* p, bool lenient, bool* meeting) {
    // A temporary fix counts two in the graph degree, so degree and bit change together, and both
    // before the match, which must see the point as free. A refusal puts both back; on success the
    // point stays released for the caller to eliminate.
    p->add_graph_degree(-2);
    p->set_state_bit(gobject::kBitTemporarilyFixed, false);
    auto undo = [&]() {
        p->set_state_bit(gobject::kBitTemporarilyFixed, true);
        p->add_graph_degree(2);
        return nullptr;
    };
    construction* made = nullptr;
    if (!p->match_construction(made, true) || !made) return undo();
    std::unique_ptr<construction> step(made);
    step->prepare_construction();
    if (!lenient && p->value_exists() && !step->is_constructible()) return undo();
    // Asked to, a point found only numerically where a curve meets another object is left fixed.
    if (meeting && dynamic_cast<construct_p_on_curve_meeting*>(step.get())) {
        *meeting = true;
        return undo();
    }
    return p;
}

gobject* constraint_engine::relax_managed_constraints(bool lenient) {
    if (m_managers->count_live() == 0) return nullptr;
    for (bool pass_lenient : {lenient, true}) {
        gob_list_iterator it(m_members);
        while (gobject* v = it.unelim_next()) {
            if (v->is_edge()) continue;
            SCGObject hold(v);
            if (gobject* relaxed = relax_managed_constraints(v, pass_lenient)) return relaxed;
        }
        // When the first pass was lenient already, the second would only repeat it.
        if (pass_lenient) break;
    }
    return nullptr;
}

gobject* constraint_engine::relax_managed_constraints(gobject* v, bool lenient) {
    // Remembered because v may not have been fixed at all; then only the managers' relaxation has
    // to be undone, and the degree must not be touched.
    bool was_fixed = v->temporarily_fixed();
    if (was_fixed) {
        v->add_graph_degree(-2);
        v->set_state_bit(gobject::kBitTemporarilyFixed, false);
    }
    auto undo = [&]() -> gobject* {
        m_managers->UndoLastRelaxation();
        if (was_fixed) {
            v->set_state_bit(gobject::kBitTemporarilyFixed, true);
            v->add_graph_degree(2);
        }
        return nullptr;
    };
    // When the managers refuse there is no relaxation to take back, so only the temporary fix is
    // restored.
    if (!m_managers->RelaxConstraints(v)) {
        if (was_fixed) {
            v->set_state_bit(gobject::kBitTemporarilyFixed, true);
            v->add_graph_degree(2);
        }
        return nullptr;
    }
    construction* made = nullptr;
    if (!v->match_construction(made, true) || !made) {
        // A match may answer false and still have made a step, which has no owner yet.
        delete made;
        return undo();
    }
    std::unique_ptr<construction> step(made);
    step->prepare_construction();
    if (lenient || !v->value_exists() || step->is_constructible()) {
        // The step served only to test the relaxation and goes before the commit changes the
        // edges; the vertex is matched afresh when it is eliminated.
        step.reset();
        m_managers->CommitLastRelaxation(this);
        // Edge weights may have changed anywhere: remedy 1 walks afresh.
        m_relax_candidates_valid = false;
        return v;
    }
    return undo();
}

gobject* constraint_engine::try_graph_rewrite() {
    if (!m_edge_replacer) return nullptr;
    // A rewrite that leaves nothing eliminable has moved its edge one way only (onto a midpoint,
    // say), so the rewrites that follow it end; the bound is for safety alone.
    for (int k = 0, bound = m_members.count_live(); k <= bound && m_edge_replacer->ReplaceEdge(this); ++k) {
        m_temporaries_possible = true;
        m_relax_candidates_valid = false;
        // A rewrite hides an edge and adds one without going through the count.
        m_uneliminated = 0;
        for_each_live(m_members, [&](gobject* g) {
            if (!g->eliminated()) ++m_uneliminated;
        });
        create_elim_list(true);
        SCGObject v;
        // Only the first vertex is returned. Others queued by the same rewrite stay in the queue
        // for the main loop to draw.
        if (m_elimination.pop(v)) return v.get();
    }
    return nullptr;
}
