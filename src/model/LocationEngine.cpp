/*
 * Keeps a figure's objects and rules and measures how far a placement is from satisfying them, as
 * an energy summed from the rules and from pairs of objects that nearly coincide. The energies of
 * local rules are kept between calls and indexed by the objects they name, so a move makes only
 * the local rules it reaches be evaluated again. MarkTrial sets those rules apart while Energy
 * weighs a move, and OnChangedGeometry must follow a real change, or the sum goes on using old
 * energies.
 */
#include "model/LocationEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/figure_unit.h"
#include "geometry/geometry_type.h"
#include "model/FigureAudit.h"

// ---- CEStringIntMap ----

void CEStringIntMap::add(const CEString& name, int index) {
    // The two maps stay mirror images with one name per index: with A at 1 and B at 2, adding A at
    // 2 removes index 1 and name B and leaves only A at 2.
    const std::wstring key = static_cast<const std::wstring&>(name);
    // A name moved to a new index no longer names its old one.
    if (auto old = m_index.find(key); old != m_index.end()) m_name.erase(old->second);
    if (auto it = m_name.find(index); it != m_name.end()) m_index.erase(static_cast<const std::wstring&>(it->second));
    m_index[key] = index;
    m_name[index] = name;
}

int CEStringIntMap::lookup(const CEString& name) const {
    const auto it = m_index.find(static_cast<const std::wstring&>(name));
    return it == m_index.end() ? -1 : it->second;
}

CEString CEStringIntMap::name(int index) const {
    const auto it = m_name.find(index);
    return it == m_name.end() ? CEString() : it->second;
}

// ---- LocationEngine ----

int LocationEngine::AddObject(const basic_geomobj& value, bool isFixed) {
    NewVersion();
    objects.push_back(value);
    // Objects put in without a flag count as movable: with 3 objects and 1 flag, adding a fourth
    // object first fills the flags up to 3, then appends its own.
    fixed.resize(objects.size() - 1, false);
    fixed.push_back(isFixed);
    return static_cast<int>(objects.size()) - 1;
}

// Takes ownership of the rule, so the caller must not delete it; null is ignored. The rule is
// handed the flags of the objects present now, so the objects it names should be added first.
void LocationEngine::AddRule(LocationRule* rule) {
    if (!rule) return;
    std::unique_ptr<LocationRule> owned(rule);
    owned->SetFixedFlags(fixed);
    owned->SetExactFlags(ExactFlags(pins_used));
    owned->budget = &budget;
    NewVersion();
    rules.push_back(std::move(owned));
    atomic_rules = CountAtomicRules();
}

// A fixed object is exact unless IsFollowed holds for it; a pinned object is exact whenever pins
// are in use, fixed or not.
std::vector<bool> LocationEngine::ExactFlags(bool pins) const {
    std::vector<bool> exact(fixed.size(), false);
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        const int index = static_cast<int>(i);
        exact[i] = (fixed[i] && !IsFollowed(index)) || (pins && IsPinned(index));
    }
    return exact;
}

// The kept energies were computed under the old flags, so all of them are dropped here.
void LocationEngine::SetRuleExactFlags(bool pins) {
    pins_used = pins;
    const std::vector<bool> exact = ExactFlags(pins);
    for (const auto& rule : rules) rule->SetExactFlags(exact);
    OnChangedGeometry();
}

bool LocationEngine::FoldedPolygon() const {
    if (polygon_corners.empty()) return false;
    // One length that counts as one place, at the scale of the placement.
    const double length = PlacementScale().length();
    for (const std::vector<int>& corners : polygon_corners) {
        std::vector<std::pair<double, double>> at;
        bool points = true;
        for (int i : corners) {
            if (i < 0 || i >= static_cast<int>(objects.size()) || objects[i].kind() != kTypePoint) {
                // A corner that is not a point rules out the one-line test, but the remaining
                // corners are still compared for falling together.
                points = false;
                continue;
            }
            const s_point p = objects[i].as_point();
            at.emplace_back(p.x.AsDouble(), p.y.AsDouble());
        }
        if (CornersAtOnePlace(at, length)) return true;
        if (points && CornersOnOneLine(at, kFlatCornersBand * length)) return true;
    }
    return false;
}

FigureScale LocationEngine::PlacementScale() const {
    FigureBox box;
    for (const basic_geomobj& object : objects) {
        const s_point p = object.as_point();
        if (object.kind() == kTypePoint) box.Extend(p.x.AsDouble(), p.y.AsDouble());
        else if (const double r = object.slot(3).AsDouble(); object.kind() == kTypeCircle && r >= 0)
            box.Extend(p.x.AsDouble(), p.y.AsDouble(), r);
    }
    return box.Scale();
}

void LocationEngine::AddDistinctPointsRule() {
    std::vector<int> points;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].kind() == 7) points.push_back(static_cast<int>(i));
    }
    AddRule(new DistinctPoints(std::move(points)));
}

// Touches only rules in [first, last) whose objects are all fixed and at least one of them
// followed. Such a rule is dropped when none of its objects follows a movable one; otherwise it is
// put off until after the plain phases. With 3 plain phases, a rule of phase 1 moves to 4 and one
// of phase 6 stays at 6. The order of the remaining rules is unchanged.
void LocationEngine::SettleFollowedRules(std::size_t first, std::size_t last) {
    auto is_fixed = [this](int index) { return index >= 0 && index < static_cast<int>(fixed.size()) && fixed[index]; };
    std::vector<std::unique_ptr<LocationRule>> kept;
    for (std::size_t r = 0; r < rules.size(); ++r) {
        LocationRule& rule = *rules[r];
        const auto& ix = rule.Indexes();
        const bool followed = std::any_of(ix.begin(), ix.end(), [this](int index) { return IsFollowed(index); });
        if (r < first || r >= last || !followed || !std::all_of(ix.begin(), ix.end(), is_fixed)) {
            kept.push_back(std::move(rules[r]));
            continue;
        }
        if (std::none_of(ix.begin(), ix.end(), [this](int index) { return FollowsMovable(index); })) continue;
        rule.SetPhase(std::max(rule.GetPhase(), plain_phases + 1));
        kept.push_back(std::move(rules[r]));
    }
    // IndexRules compares counts alone, and rules added after a drop could bring back the old
    // count, so the stored one is set to a value the rules cannot reach.
    rules = std::move(kept);
    // The rules are indexed afresh, whatever their number.
    m_indexed_rules = static_cast<std::size_t>(-1);
    NewVersion();
    atomic_rules = CountAtomicRules();
}

// Searches the object's own group for a member that is not fixed; a negative group number means it
// has no group.
bool LocationEngine::FollowsMovable(int index) const {
    if (!IsFollowed(index) || index >= static_cast<int>(group.size()) || group[index] < 0) return false;
    for (std::size_t j = 0; j < group.size() && j < objects.size(); ++j)
        if (group[j] == group[index] && !(j < fixed.size() && fixed[j])) return true;
    return false;
}

// Gives false when nothing is missed, which keeps a satisfied placement apart from one that misses
// only rules on following objects.
bool LocationEngine::MissesOnlyFollowing() {
    const std::vector<LocationRule*> missed = ViolatedRules();
    return !missed.empty() && std::all_of(missed.begin(), missed.end(), [this](const LocationRule* rule) {
        const auto& ix = rule->Indexes();
        return std::any_of(ix.begin(), ix.end(), [this](int index) { return FollowsMovable(index); });
    });
}

int LocationEngine::CountActiveRules() const {
    int n = 0;
    for (const auto& rule : rules) n += rule->Active(phase) ? 1 : 0;
    return n;
}

int LocationEngine::CountAtomicRules() {
    int n = 0;
    for (const auto& rule : rules) {
        if (rule->Active(phase)) n += rule->CountAtomicRules(objects);
    }
    return n;
}

int LocationEngine::EstimateAtomicRules() const {
    int n = 0;
    for (const auto& rule : rules) {
        if (rule->Active(phase)) n += rule->EstimateAtomicRules();
    }
    return n;
}

bool LocationEngine::HasViolatedRule() {
    for (std::size_t r = 0; r < rules.size(); ++r) {
        if (!rules[r]->Active(phase)) continue;
        // A local rule is judged by its kept energy, so asking again needs no new evaluation until
        // one of its objects moves; the other rules are asked each time.
        if (rules[r]->Local() ? RuleEnergy(r) != 0.0 : !rules[r]->Holds(objects)) return true;
    }
    return false;
}

std::vector<LocationRule*> LocationEngine::ViolatedRules() {
    std::vector<LocationRule*> violated;
    for (std::size_t r = 0; r < rules.size(); ++r) {
        if (!rules[r]->Active(phase)) continue;
        // A local rule holds exactly when its energy is 0.
        if (rules[r]->Local() ? RuleEnergy(r) != 0.0 : !rules[r]->Holds(objects)) violated.push_back(rules[r].get());
    }
    return violated;
}

// Counts misses as if every object were exact, then puts the real flags back. Kept energies are
// dropped at both changes, because those computed under one set of flags do not hold under the
// other.
int LocationEngine::FigureMisses() {
    for (const auto& rule : rules) rule->SetExactFlags(std::vector<bool>(objects.size(), true));
    OnChangedGeometry();
    int misses = static_cast<int>(ViolatedRules().size());
    SetRuleExactFlags(pins_used);
    // The level is 1 at phase plain_phases: with 3 plain phases, phase 4 is level 2. Below
    // last_resolve_level the unmade count is left out.
    if (phase - plain_phases + 1 >= last_resolve_level) misses += unmade;
    return misses;
}

// Part numbers start at 0, so the highest plus one is the count: 0, 2, 2 gives 3, and a negative
// number adds nothing.
int LocationEngine::CountParts() const {
    int parts = 0;
    for (int p : part) parts = std::max(parts, p + 1);
    return parts;
}

bool LocationEngine::HaveFixedObjects() const {
    for (bool f : fixed) {
        if (f) return true;
    }
    return false;
}

bool LocationEngine::HaveMovableObjects() const {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i >= fixed.size() || !fixed[i]) return true;
    }
    return false;
}

double LocationEngine::CloseLength() { return 1e-8 * figure_unit(); }

// Never narrower than CloseLength: a figure unit of 0.5 gives a length of 5e-9 and a sweep of
// 1e-8, a unit of 100 gives 1e-6 for both.
double LocationEngine::CloseSweep() { return std::max(1e-8, CloseLength()); }

namespace {

// The close pairs among objects sorted by kind and first slot: each object meets the run that
// follows it with its kind and a first slot less than the sweep away.
template <class First>
double SweptClosePairs(const LocationObjects& objects, const std::vector<int>& order, First first) {
    const double sweep = LocationEngine::CloseSweep(), length = LocationEngine::CloseLength();
    double pairs = 0.0;
    for (std::size_t u = 0; u < order.size(); ++u) {
        const basic_geomobj& value = objects[order[u]];
        for (std::size_t v = u + 1; v < order.size(); ++v) {
            const basic_geomobj& other = objects[order[v]];
            // First slots ascend within a kind, so the first object of another kind or too far
            // away ends the run. With first slots at 0, 0.4, 0.9 and 1.2 sweeps, five of the six
            // pairs reach is_close, each of them once.
            if (other.kind() != value.kind() || !(first(order[v]) - first(order[u]) < sweep)) break;
            pairs += value.is_close(other, length) ? 1.0 : 0.0;
        }
    }
    return pairs;
}

} // namespace

double LocationEngine::IdenticalGeometryEnergy() const {
    if (active_part >= 0 && active_part < static_cast<int>(part_members.size()))
        return PartIdenticalEnergy(part_members[static_cast<std::size_t>(active_part)]);
    // Close values have the same kind and first slots less than CloseSweep apart: sorted by kind
    // and first slot, each object meets the run that follows it within that distance. Objects
    // whose first slot is not a finite number cannot be ordered and meet every other object.
    auto comparable = [](int kind) {
        return kind == kTypeCircle || kind == kTypePoint || kind == kTypeLine || kind == kTypeVector;
    };
    const int n = static_cast<int>(objects.size());
    std::vector<int> unordered;
    std::vector<char> ordered(n, 0);
    std::vector<int> kinds(n);
    std::vector<double> firsts(n);
    for (int i = 0; i < n; ++i) {
        kinds[i] = objects[i].kind();
        if (!comparable(kinds[i])) continue;
        const SCReal& slot = objects[i].slot(1);
        firsts[i] = slot.AsDouble();
        if (slot.IsFinite() && std::isfinite(firsts[i])) ordered[i] = 1;
        else unordered.push_back(i);
    }
    auto first = [&](int i) { return firsts[i]; };
    // A step moves few objects: the last call's order is nearly right.
    SortFromKept(m_identical_order, ordered, [&](int u, int v) {
        if (kinds[u] != kinds[v]) return kinds[u] < kinds[v];
        return firsts[u] < firsts[v] || (firsts[u] == firsts[v] && u < v);
    });
    const std::vector<int>& order = m_identical_order;
    const double length = CloseLength();
    double pairs = SweptClosePairs(objects, order, first);
    std::vector<char> is_unordered(n, 0);
    for (int i : unordered) is_unordered[i] = 1;
    for (int i : unordered) {
        for (int j = 0; j < n; ++j) {
            // Two unordered objects meet twice and count the first time: for 2 and 5 the pair is
            // taken at i = 2 and skipped at i = 5. An ordered partner is always taken, because the
            // sweep did not see this pair.
            if (j == i || (is_unordered[j] && j < i)) continue;
            pairs += objects[i].is_close(objects[j], length) ? 1.0 : 0.0;
        }
    }
    return pairs;
}

// Sorts afresh on each call and leaves m_identical_order alone, which holds the order of the whole
// figure.
double LocationEngine::PartIdenticalEnergy(const std::vector<int>& members) const {
    // As the whole figure's count, over the part's objects alone.
    auto comparable = [](int kind) {
        return kind == kTypeCircle || kind == kTypePoint || kind == kTypeLine || kind == kTypeVector;
    };
    std::vector<int> order, unordered;
    for (int i : members) {
        if (!comparable(objects[i].kind())) continue;
        const SCReal& slot = objects[i].slot(1);
        if (slot.IsFinite() && std::isfinite(slot.AsDouble())) order.push_back(i);
        else unordered.push_back(i);
    }
    auto first = [this](int i) { return objects[i].slot(1).AsDouble(); };
    std::sort(order.begin(), order.end(), [&](int u, int v) {
        if (objects[u].kind() != objects[v].kind()) return objects[u].kind() < objects[v].kind();
        return first(u) < first(v) || (first(u) == first(v) && u < v);
    });
    const double length = CloseLength();
    double pairs = SweptClosePairs(objects, order, first);
    for (std::size_t u = 0; u < unordered.size(); ++u) {
        const int i = unordered[u];
        for (int j : members) {
            const bool earlier_unordered =
                std::find(unordered.begin(), unordered.begin() + static_cast<std::ptrdiff_t>(u), j) !=
                unordered.begin() + static_cast<std::ptrdiff_t>(u);
            if (j == i || earlier_unordered) continue;
            pairs += objects[i].is_close(objects[j], length) ? 1.0 : 0.0;
        }
    }
    return pairs;
}

// Adds up the close pairs, the active rules that are not local and the kept local energies, then
// corrects for a trial move. If the local sum is 10 and holds 2 for a trial rule whose energy is
// now 5, the local share becomes 10 - 2 + 5 = 13. A trial rule without a kept energy is not in the
// sum, so nothing is taken off for it.
double LocationEngine::Energy() {
    IndexRules();
    CountLayoutWork(kLayoutStepsPerRule * (1 + m_nonlocal_rules.size() + m_trial_rules.size()) + objects.size());
    double e = IdenticalEnergyNow();
    for (std::size_t r : m_nonlocal_rules) {
        if (rules[r]->Active(phase)) e += rules[r]->Energy(objects);
    }
    e += LocalEnergySum();
    // A rule a trial move reaches answers for the moved objects, not with its kept energy.
    m_trial_energies.clear();
    for (std::size_t r : m_trial_rules) {
        if (!rules[r]->Active(phase)) continue;
        if (m_local_known[r]) e -= m_local_energy[r];
        const double energy = rules[r]->Energy(objects);
        m_trial_energies.emplace_back(r, energy);
        e += energy;
    }
    return e;
}

// m_known_sum covers the active local rules only. Energies of inactive local rules are computed
// and kept as well, so a later phase can add them without evaluating the rule again.
double LocationEngine::LocalEnergySum() {
    if (m_sum_phase != phase) {
        // Another phase activates other rules: the sum is taken afresh.
        m_sum_phase = phase;
        m_known_sum = 0.0;
        m_unknown_rules.clear();
        for (std::size_t r = 0; r < rules.size(); ++r) {
            if (!rules[r]->Local()) continue;
            if (m_local_known[r]) {
                if (rules[r]->Active(phase)) m_known_sum += m_local_energy[r];
            } else {
                m_unknown_rules.push_back(r);
            }
        }
    }
    // The list is compacted in place: out never passes the read position, and only rules under a
    // trial move stay on it.
    std::size_t out = 0;
    for (std::size_t r : m_unknown_rules) {
        // RuleEnergy can fill in an energy without taking the rule off this list.
        if (m_local_known[r]) continue;
        // Under a trial move the rule's objects are not where they stand: its energy waits.
        if (m_trial[r]) {
            m_unknown_rules[out++] = r;
            continue;
        }
        m_local_energy[r] = rules[r]->Energy(objects);
        CountLayoutWork(kLayoutStepsPerRule);
        m_local_known[r] = 1;
        if (rules[r]->Active(phase)) m_known_sum += m_local_energy[r];
    }
    m_unknown_rules.resize(out);
    return m_known_sum;
}

void LocationEngine::ForgetLocalEnergy(std::size_t r) {
    // A rule that names two moved objects comes here twice; the second call stops, so its energy
    // is subtracted once.
    if (!m_local_known[r]) return;
    m_local_known[r] = 0;
    if (m_violated_kept) {
        m_violated_dirty.push_back(r);
        // Steps without a draw between them: counting every rule afresh costs less.
        if (m_violated_dirty.size() > rules.size()) m_violated_kept = false;
    }
    if (m_sum_phase == phase && rules[r]->Active(phase)) m_known_sum -= m_local_energy[r];
    m_unknown_rules.push_back(r);
}

double LocationEngine::RuleEnergy(std::size_t r) {
    LocationRule& rule = *rules[r];
    if (!rule.Local()) return rule.Energy(objects);
    IndexRules();
    // During a trial move the rule's objects are not at their settled places, so this energy is
    // returned but not kept.
    if (m_trial[r]) return rule.Energy(objects);
    if (!m_local_known[r]) {
        m_local_energy[r] = rule.Energy(objects);
        m_local_known[r] = 1;
        if (m_sum_phase == phase && rule.Active(phase)) m_known_sum += m_local_energy[r];
    }
    return m_local_energy[r];
}

void LocationEngine::IndexRules() {
    // Only the two counts show that the index is out of date. Replacing rules without changing
    // their number needs m_indexed_rules reset, as SettleFollowedRules does.
    if (m_indexed_rules == rules.size() && m_indexed_objects == objects.size()) return;
    m_indexed_rules = rules.size();
    m_indexed_objects = objects.size();
    // The lists of the objects the rules last named are emptied, so that a part's rules cost
    // what they reach.
    if (m_rules_of.size() != objects.size() || m_trackers_of.size() != objects.size()) {
        m_rules_of.assign(objects.size(), {});
        m_trackers_of.assign(objects.size(), {});
    } else {
        for (int index : m_indexed_objects_named) {
            m_rules_of[index].clear();
            m_trackers_of[index].clear();
        }
    }
    m_indexed_objects_named.clear();
    m_nonlocal_rules.clear();
    for (std::size_t r = 0; r < rules.size(); ++r) {
        if (!rules[r]->Local()) {
            m_nonlocal_rules.push_back(r);
            rules[r]->TrackMoves();
            for (int index : rules[r]->Indexes()) {
                if (index < 0 || index >= static_cast<int>(objects.size())) continue;
                m_trackers_of[index].push_back(r);
                m_indexed_objects_named.push_back(index);
            }
            continue;
        }
        for (int index : rules[r]->Indexes()) {
            if (index < 0 || index >= static_cast<int>(objects.size())) continue;
            m_rules_of[index].push_back(r);
            m_indexed_objects_named.push_back(index);
        }
    }
    // A rule number may now stand for another rule, so everything stored by rule number is
    // cleared, the undo energies included.
    m_local_energy.assign(rules.size(), 0.0);
    m_local_known.assign(rules.size(), 0);
    m_trial.assign(rules.size(), 0);
    m_trial_rules.clear();
    m_unknown_rules.clear();
    m_sum_phase = -1;
    m_violated_kept = false;
    m_drawn_kept = false;
    m_undo_energies.clear();
}

// A nonzero value marks the local rules the move reaches, and 0 clears the marks. Clear one move
// before marking the next: a rule still marked is not listed again in m_trial_rules, and Energy
// would count its kept energy instead of a new one.
void LocationEngine::MarkTrial(const LocationTransform& move, char value) {
    IndexRules();
    m_trial_rules.clear();
    m_trial_indexes.clear();
    if (value) MovedIndexes(move, m_trial_indexes);
    for (const auto& entry : move.moves) {
        TellMoved(entry.first);
        if (entry.first < 0 || entry.first >= static_cast<int>(objects.size())) continue;
        for (std::size_t r : m_rules_of[entry.first]) {
            if (value && !m_trial[r]) m_trial_rules.push_back(r);
            m_trial[r] = value;
        }
    }
}

void LocationEngine::ForgetLocalEnergies() {
    NewVersion();
    ++m_changes;
    m_drawn_kept = false;
    TellAllMoved();
    m_violated_kept = false;
    std::fill(m_local_known.begin(), m_local_known.end(), 0);
    // No rule is put on the unknown list here; the reset phase makes LocalEnergySum rebuild both
    // the list and the sum.
    m_sum_phase = -1;
}

void LocationEngine::OnChangedGeometry() {
    ForgetLocalEnergies();
    for (const auto& rule : rules) {
        if (rule->Active(phase)) rule->OnGeometryChanged();
    }
}

void LocationEngine::OnChangedGeometry(const LocationTransform& move) {
    IndexRules();
    MovedIndexes(move, m_moved_indexes);
    CommitIdentical(m_moved_indexes);
    m_undo_energies.clear();
    for (const auto& entry : move.moves) {
        TellMoved(entry.first);
        if (entry.first < 0 || entry.first >= static_cast<int>(objects.size())) continue;
        for (std::size_t r : m_rules_of[entry.first]) {
            // Saved before ForgetLocalEnergy clears the known flag. A rule reached through two
            // moved objects is saved once, the first time.
            if (m_local_known[r]) m_undo_energies.emplace_back(r, m_local_energy[r]);
            ForgetLocalEnergy(r);
        }
    }
    // Ties the saved energies to this change; a later one reported through either
    // OnChangedGeometry raises m_changes past the number.
    m_undo_change = ++m_changes;
    m_version_before_move = m_version;
    NewVersion();
    // The drawn move made as drawn: its trial took the energies of the rules it reaches.
    if (m_drawn_kept && m_drawn_move.moves.size() == move.moves.size()) {
        bool same = true;
        for (std::size_t m = 0; same && m < move.moves.size(); ++m) {
            same = m_drawn_move.moves[m].first == move.moves[m].first &&
                   m_drawn_move.moves[m].second == move.moves[m].second;
        }
        // Has to come after the loop that forgets, which would drop these energies again. The
        // moves must agree exactly and in the same order; otherwise the reached rules stay unknown
        // until their energy is next needed.
        if (same) KeepEnergies(m_drawn_energies);
    }
    m_drawn_kept = false;
    // A local rule keeps no state to forget.
    for (std::size_t r : m_nonlocal_rules) {
        if (rules[r]->Active(phase)) rules[r]->OnGeometryChanged();
    }
}
