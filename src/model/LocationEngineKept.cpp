// The location engine's kept count of identical pairs, and the moves told to the rules that
// keep a survey: a step that moves a few objects costs what the move reaches, not the figure.

#include <algorithm>
#include <cmath>

#include "geometry/geometry_type.h"
#include "model/LocationEngine.h"

namespace {

// Cells four times as wide as the sweep of closeness: the first slots of a close pair lie less
// than a quarter of a cell apart, in the same cell or in neighbouring ones, whatever the rounding.
double CellWidth() { return 4 * LocationEngine::CloseSweep(); }

bool Comparable(int kind) {
    return kind == kTypeCircle || kind == kTypePoint || kind == kTypeLine || kind == kTypeVector;
}

// The cell of a value by kind and first slot; false when the first slot is not a finite
// number of cells.
bool CellOf(const basic_geomobj& value, std::pair<int, long long>& key) {
    const SCReal& slot = value.slot(1);
    const double first = slot.AsDouble();
    if (!slot.IsFinite() || !std::isfinite(first)) return false;
    const double cell = std::floor(first / CellWidth());
    if (!(std::fabs(cell) < 1e15)) return false;
    key = {value.kind(), static_cast<long long>(cell)};
    return true;
}

// Whether the sorted sweep of IdenticalGeometryEnergy counts the pair: the same kind, the later
// of the two in the sweep's order less than CloseSweep past the earlier in the first slot, and
// close.
bool SweepCounts(const basic_geomobj& a, int ia, const basic_geomobj& b, int ib) {
    if (a.kind() != b.kind()) return false;
    const double fa = a.slot(1).AsDouble(), fb = b.slot(1).AsDouble();
    const bool a_first = fa < fb || (fa == fb && ia < ib);
    const double low = a_first ? fa : fb, high = a_first ? fb : fa;
    if (!(high - low < LocationEngine::CloseSweep())) return false;
    const double length = LocationEngine::CloseLength();
    return a_first ? a.is_close(b, length) : b.is_close(a, length);
}

} // namespace

template <class Visit>
void LocationEngine::VisitIdenticalNeighbours(const basic_geomobj& value, Visit visit) const {
    std::pair<int, long long> key;
    if (!Comparable(value.kind()) || !CellOf(value, key)) return;
    for (long long d = -1; d <= 1; ++d) {
        const auto at = m_identical_cells.find({key.first, key.second + d});
        if (at == m_identical_cells.end()) continue;
        for (int j : at->second) visit(j);
    }
}

bool LocationEngine::KeepIdentical() {
    if (m_identical_kept && m_identical_values.size() == objects.size()) return true;
    m_identical_kept = false;
    m_identical_cells.clear();
    bool placed = true;
    ForActiveObjects([&](int i) {
        std::pair<int, long long> key;
        if (!placed || !Comparable(objects[i].kind())) return;
        if (!CellOf(objects[i], key)) placed = false;
        else m_identical_cells[key].push_back(i);
    });
    if (!placed) {
        m_identical_cells.clear();
        return false;
    }
    // Only the active part's values are read: the others are copied once.
    if (m_identical_values.size() != objects.size()) m_identical_values = objects;
    else ForActiveObjects([this](int i) { m_identical_values[i] = objects[i]; });
    m_identical_count = IdenticalGeometryEnergy();
    if (m_in_move.size() != objects.size()) m_in_move.assign(objects.size(), 0);
    m_identical_kept = true;
    return true;
}

bool LocationEngine::IdenticalCountWith(const std::vector<int>& moved, double& count) {
    if (!m_identical_kept || m_identical_values.size() != objects.size()) return false;
    // The kept count is of the active part's objects alone: a move beyond it is counted afresh.
    if (!std::all_of(moved.begin(), moved.end(), [this](int i) { return InActivePart(i); })) return false;
    count = m_identical_count;
    for (int i : moved) m_in_move[i] = 1;
    bool placed = true;
    for (int i : moved) {
        const basic_geomobj& was = m_identical_values[i];
        // A pair of two moved objects is taken away once, from its first object.
        VisitIdenticalNeighbours(was, [&](int j) {
            if (j == i || (m_in_move[j] && j < i)) return;
            count -= SweepCounts(was, i, m_identical_values[j], j) ? 1.0 : 0.0;
        });
        const basic_geomobj& now = objects[i];
        std::pair<int, long long> key;
        if (Comparable(now.kind()) && !CellOf(now, key)) {
            placed = false;
            break;
        }
        VisitIdenticalNeighbours(now, [&](int j) {
            if (m_in_move[j]) return;
            count += SweepCounts(now, i, m_identical_values[j], j) ? 1.0 : 0.0;
        });
    }
    for (std::size_t u = 0; placed && u < moved.size(); ++u) {
        for (std::size_t v = u + 1; v < moved.size(); ++v)
            count += SweepCounts(objects[moved[u]], moved[u], objects[moved[v]], moved[v]) ? 1.0 : 0.0;
    }
    for (int i : moved) m_in_move[i] = 0;
    return placed;
}

void LocationEngine::CommitIdentical(const std::vector<int>& moved) {
    double count = 0.0;
    if (!IdenticalCountWith(moved, count)) {
        m_identical_kept = false;
        return;
    }
    std::pair<int, long long> key;
    for (int i : moved) {
        if (Comparable(m_identical_values[i].kind()) && CellOf(m_identical_values[i], key)) {
            std::vector<int>& members = m_identical_cells[key];
            members.erase(std::find(members.begin(), members.end(), i));
            if (members.empty()) m_identical_cells.erase(key);
        }
        m_identical_values[i] = objects[i];
        if (Comparable(objects[i].kind()) && CellOf(objects[i], key)) m_identical_cells[key].push_back(i);
    }
    m_identical_count = count;
}

double LocationEngine::IdenticalEnergyNow() {
    double count = 0.0;
    // Under a trial the kept values stay as they were counted: the trial's objects are not kept.
    if (!m_trial_indexes.empty()) return IdenticalCountWith(m_trial_indexes, count) ? count : IdenticalGeometryEnergy();
    return KeepIdentical() ? m_identical_count : IdenticalGeometryEnergy();
}

void LocationEngine::MovedIndexes(const LocationTransform& move, std::vector<int>& moved) const {
    moved.clear();
    for (const auto& entry : move.moves) {
        if (entry.first >= 0 && entry.first < static_cast<int>(objects.size())) moved.push_back(entry.first);
    }
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
}

void LocationEngine::TellMoved(int index) {
    IndexRules();
    if (index < 0 || index >= static_cast<int>(m_trackers_of.size())) return;
    for (std::size_t r : m_trackers_of[index]) rules[r]->ObjectMoved(index);
}

void LocationEngine::TellAllMoved() {
    for (const auto& rule : rules) rule->AllObjectsMoved();
    m_identical_kept = false;
}

int LocationEngine::ViolatedCount(std::size_t r) {
    LocationRule& rule = *rules[r];
    if (!rule.Active(phase)) return 0;
    // A local rule holds exactly when its energy is 0.
    const bool violated = rule.Local() ? RuleEnergy(r) != 0.0 : !rule.Holds(objects);
    return violated ? rule.CountAtomicRules(objects) : 0;
}

void LocationEngine::SetViolatedCount(std::size_t r, int count) {
    const long long change = static_cast<long long>(count) - m_violated_count[r];
    if (change == 0) return;
    m_violated_count[r] = count;
    m_violated_total += change;
    for (std::size_t i = r + 1; i <= m_violated_tree.size(); i += i & (~i + 1)) m_violated_tree[i - 1] += change;
}

void LocationEngine::RefreshViolatedCounts() {
    IndexRules();
    if (!m_violated_kept || m_violated_phase != phase || m_violated_count.size() != rules.size()) {
        m_violated_count.assign(rules.size(), 0);
        m_violated_tree.assign(rules.size(), 0);
        m_violated_total = 0;
        m_violated_dirty.clear();
        for (std::size_t r = 0; r < rules.size(); ++r) SetViolatedCount(r, ViolatedCount(r));
        m_violated_kept = true;
        m_violated_phase = phase;
        return;
    }
    for (std::size_t r : m_violated_dirty) SetViolatedCount(r, ViolatedCount(r));
    m_violated_dirty.clear();
    for (std::size_t r : m_nonlocal_rules) SetViolatedCount(r, ViolatedCount(r));
}

std::size_t LocationEngine::FindAtomicRule(long long k, long long& offset) const {
    // The largest prefix of rules whose atomic rules number at most k: the next rule holds the k-th.
    std::size_t at = 0, step = 1;
    while (2 * step <= m_violated_tree.size()) step *= 2;
    for (; step > 0; step /= 2) {
        if (at + step <= m_violated_tree.size() && m_violated_tree[at + step - 1] <= k) {
            at += step;
            k -= m_violated_tree[at - 1];
        }
    }
    offset = k;
    return at;
}

void LocationEngine::KeepEnergies(const std::vector<std::pair<std::size_t, double>>& energies) {
    for (const auto& [r, energy] : energies) {
        if (r >= m_local_known.size() || m_local_known[r] || m_trial[r]) continue;
        m_local_energy[r] = energy;
        m_local_known[r] = 1;
        if (m_sum_phase == phase && rules[r]->Active(phase)) m_known_sum += energy;
    }
}

void LocationEngine::UndoMove(const LocationTransform& saved) {
    const bool right_after = m_undo_change == m_changes;
    const unsigned long long version = m_version_before_move;
    const std::vector<std::pair<std::size_t, double>> energies = std::move(m_undo_energies);
    for (auto it = saved.moves.rbegin(); it != saved.moves.rend(); ++it) {
        if (it->first >= 0 && it->first < static_cast<int>(objects.size())) objects[it->first] = it->second;
    }
    OnChangedGeometry(saved);
    if (right_after) {
        KeepEnergies(energies);
        // Every value the move replaced is back: the placement is the one before the move.
        m_version = version;
    }
}

const LocationEngine::Draw* LocationEngine::KeptDraw(std::size_t rule, long long offset, double T) {
    if (m_draws_version != m_version) {
        m_draws.clear();
        m_draws_version = m_version;
    }
    for (const Draw& draw : m_draws) {
        if (draw.phase == phase && draw.rule == rule && draw.offset == offset && draw.T == T) return &draw;
    }
    return nullptr;
}

void LocationEngine::KeepDraw(std::size_t rule, long long offset, double T, const LocationTransform& move) {
    if (m_draws_version != m_version || m_draws.size() >= kDrawsKept) return;
    m_draws.push_back({phase, rule, offset, T, move,
                       m_drawn_kept ? m_drawn_energies : std::vector<std::pair<std::size_t, double>>(), m_drawn_kept});
}
