/*
 * Maps names to counted object handles without ever replacing an entry, and lists the additional
 * names apart so that one object's can be withdrawn together.
 */
#include "engine/gobjectLookupMap.h"

#include <utility>

SCGObject gobjectLookupMap::Lookup(CEString const& name) const {
    auto found = m_map.find(name);
    return found == m_map.end() ? SCGObject() : found->second;
}

bool gobjectLookupMap::Register(SCGObject const& object) {
    if (!object) return false;
    return m_map.try_emplace(object->get_name().AsString(), object).second;
}

bool gobjectLookupMap::RegisterAlso(CEString const& name, SCGObject const& object) {
    if (!object || !m_map.try_emplace(name, object).second) return false;
    m_further.push_back(name);
    return true;
}

void gobjectLookupMap::DropFurtherNames(gobject const* object) {
    std::vector<CEString> kept;
    for (CEString const& name : m_further) {
        auto found = m_map.find(name);
        // Drop leaves this list alone, so a listed name may have lost its entry; it is forgotten
        // here.
        if (found == m_map.end()) continue;
        // The object is read only once an entry is seen to hold it. With further names B and C and
        // a rename to B, C goes and B stays.
        if (found->second.get() == object && object->get_name().AsString() != name) {
            Drop(name);
            continue;
        }
        kept.push_back(name);
    }
    m_further = std::move(kept);
}

bool gobjectLookupMap::Drop(CEString const& name) {
    auto found = m_map.find(name);
    if (found == m_map.end()) return false;
    // The entry leaves the map before its reference goes: the object's
    // destructor may reach this registry again.
    SCGObject released = std::move(found->second);
    m_map.erase(found);
    return true;
}

void gobjectLookupMap::Clear() {
    std::unordered_map<CEString, SCGObject> released;
    // The handles are released at the closing brace, after both members are emptied, so a
    // destructor reaching back finds no entries.
    released.swap(m_map);
    m_further.clear();
}

bool gobjectgobjectMap::Register(gobject* key, gobject* value) { return m_map.try_emplace(key, value).second; }

gobject* gobjectgobjectMap::Lookup(gobject* key) const {
    auto found = m_map.find(key);
    return found == m_map.end() ? nullptr : found->second;
}
