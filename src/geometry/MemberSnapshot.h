#pragma once

// A copy of a graph list's entries for passes that neither add nor remove
// entries. In a large figure the linked entries lie far apart in memory; the
// copy lies together, so that a pass waits for one object at a time at most.

#include <cstddef>
#include <vector>

#include "geometry/goblist.h"

class member_snapshot {
public:
    // Every entry, deleted ones included, in list order.
    explicit member_snapshot(gob_list const& members) { take(members); }

    void take(gob_list const& members) {
        m_entries.clear();
        m_entries.reserve(std::size_t(members.count()));
        gob_list_iterator it(members);
        while (gobject* g = it.next_including_deleted_items()) m_entries.push_back(g);
    }
    std::size_t size() const { return m_entries.size(); }

    // f on every entry not in the deleted edit state at its turn, in list
    // order, as a walk of the list calls it.
    template <class F>
    void for_each_live(F f) const {
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (i + kAhead < m_entries.size()) __builtin_prefetch(m_entries[i + kAhead]);
            if (m_entries[i]->is_live()) f(m_entries[i]);
        }
    }

private:
    std::vector<gobject*> m_entries;
};
