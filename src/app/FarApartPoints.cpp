/*
 * Sorts points into groups whose members' surroundings in the constraint graph share no object. A
 * bounded breadth-first walk collects the objects around each point, and a greedy pass then fills
 * one group after another from those sets. Results are positions in the input vector; points whose
 * walk grows too large go to the crowded list instead.
 */
#include "app/FarApartPoints.h"

#include <algorithm>
#include <unordered_set>

#include "base/Downcast.h"
#include "geometry/edgeConstraint.h"
#include "geometry/goblist.h"
#include "geometry/vertex.h"

namespace {

// Engine objects within two constraint steps of a point; false when there are more than a
// handful.
bool Neighbourhood(gobject* start, std::unordered_set<gobject const*>& near) {
    constexpr int kSteps = 2;
    constexpr std::size_t kMost = 64;
    std::vector<gobject*> frontier{start};
    near.insert(start);
    for (int step = 0; step < kSteps; ++step) {
        std::vector<gobject*> next;
        for (gobject* vertex : frontier) {
            gob_list* adjacent = vertex->adjacent_list();
            if (!adjacent) continue;
            gob_list_iterator it(*adjacent);
            while (gobject* g = it.next()) {
                near.insert(g);
                gobject* other = g->is_edge() ? As<edge>(g)->other_vertex(vertex) : nullptr;
                // Only a vertex seen for the first time is expanded, so cycles do not repeat work.
                if (other && near.insert(other).second) next.push_back(other);
                // The start and the edges count too: the 65th object ends the walk, leaving the
                // set partial.
                if (near.size() > kMost) return false;
            }
        }
        frontier.swap(next);
    }
    return true;
}

} // namespace

std::vector<std::vector<std::size_t>> FarApartGroups(std::vector<gobject*> const& points,
                                                     std::vector<std::size_t>& crowded) {
    // Identity only, never iterated in an order that reaches the groups.
    std::vector<std::unordered_set<gobject const*>> near(points.size());
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (Neighbourhood(points[i], near[i])) pending.push_back(i);
        else crowded.push_back(i);
    }
    std::vector<std::vector<std::size_t>> groups;
    // The first pending point always joins, since taken starts empty, so each round shrinks
    // pending. If A meets B and C meets neither, the rounds give {A, C}, then {B}.
    while (!pending.empty()) {
        std::vector<std::size_t> group, rest;
        std::unordered_set<gobject const*> taken;
        for (std::size_t i : pending) {
            bool const meets =
                std::any_of(near[i].begin(), near[i].end(), [&](gobject const* g) { return taken.count(g) != 0; });
            if (meets) {
                rest.push_back(i);
                continue;
            }
            taken.insert(near[i].begin(), near[i].end());
            group.push_back(i);
        }
        groups.push_back(std::move(group));
        pending.swap(rest);
    }
    return groups;
}
