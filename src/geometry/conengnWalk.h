#pragma once

// The walk over the constraint engine's member array, shared by its planning
// and running passes.

#include <cstddef>
#include <vector>

#include "geometry/geometry_type.h"
#include "geometry/goblist.h"

// Calls f on every live entry in order, asking for the entry a few places
// ahead early: a long figure's members lie far apart in memory, and each is
// used only briefly. f must not add, remove or move a member of the list the
// array was taken from.
template <class F>
void for_each_live_entry(std::vector<gobject*> const& all, F f) {
    constexpr std::size_t kReadAhead = 8;
    std::size_t n = all.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kReadAhead < n) __builtin_prefetch(all[i + kReadAhead]);
        gobject* g = all[i];
        if (g->is_live()) f(g);
    }
}

// A congruence of two segments, through a shared end or not.
inline bool is_pair_congruence(gobject const* g) {
    return g->type() == kTypeCongruence3 || g->type() == kTypeCongruence4;
}
