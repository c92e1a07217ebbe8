#pragma once

// What a refused rewrite must leave exactly as it found it.

#include <cstdint>
#include <vector>

#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"

namespace rewrite_test {

// Every member's state word, degree and live adjacent edges, and the members themselves.
struct Snapshot {
    std::vector<gobject*> members;
    std::vector<std::uint64_t> states;
    std::vector<int> degrees;
    std::vector<int> adjacent;

    explicit Snapshot(constraint_engine& engine) {
        gob_list_iterator it(engine.members());
        while (gobject* g = it.next_including_deleted_items()) {
            members.push_back(g);
            states.push_back(g->state());
            degrees.push_back(g->graph_degree());
            int n = 0;
            for (edge* e = g->adjacent_head(); e; e = g->adjacent_next()) ++n;
            adjacent.push_back(n);
        }
    }
    bool operator==(Snapshot const& o) const {
        return members == o.members && states == o.states && degrees == o.degrees && adjacent == o.adjacent;
    }
};

} // namespace rewrite_test
