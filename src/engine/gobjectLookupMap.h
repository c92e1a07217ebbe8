#pragma once

// The engine's name registry: each named object is found again by the exact
// code points of its name's plain text (letter case counts, no blank is
// trimmed). An entry holds one counted reference to its object. The map
// between objects holds none.

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

#include "base/CEString.h"
#include "geometry/goblist.h"

class gobjectLookupMap {
public:
    gobjectLookupMap() = default;
    gobjectLookupMap(gobjectLookupMap const&) = delete;
    gobjectLookupMap& operator=(gobjectLookupMap const&) = delete;
    virtual ~gobjectLookupMap() = default;

    // A null handle when nothing is registered under exactly that name.
    SCGObject Lookup(CEString const& name) const;
    // Under the object's current name; false, changing nothing, when that
    // name is taken (by this object or another) or the handle is null.
    bool Register(SCGObject const& object);
    // Under a further name beside its own, which the object keeps; false,
    // changing nothing, when that name is taken or the handle is null.
    bool RegisterAlso(CEString const& name, SCGObject const& object);
    // False when there is no such entry.
    bool Drop(CEString const& name);
    // The object's further names are found no more; its own name stays.
    void DropFurtherNames(gobject const* object);
    bool HasFurtherNames() const { return !m_further.empty(); }
    // Every entry goes, each releasing its reference.
    void Clear();

    std::size_t Count() const { return m_map.size(); }

private:
    // Hashed: a lookup costs the same among a hundred names as among 10^5.
    // Nothing walks the entries in an order that reaches any output.
    std::unordered_map<CEString, SCGObject> m_map;
    // The names given by RegisterAlso, in the order they were given.
    std::vector<CEString> m_further;
};

class gobjectgobjectMap {
public:
    // False, keeping the stored value, when the key is present.
    bool Register(gobject* key, gobject* value);
    // Null when the key is absent.
    gobject* Lookup(gobject* key) const;

private:
    // Keyed by address for look-ups only; nothing walks it.
    std::map<gobject*, gobject*> m_map;
};
