#include "engine/gobjectLookupMap.h"

SCGObject gobjectLookupMap::Lookup(CEString const& name) const {
    auto found = m_map.find(name);
    return found == m_map.end() ? SCGObject() : found->second;
}

bool gobjectLookupMap::Register(SCGObject const& object) {
    if (!object) return false;
    return m_map.try_emplace(object->get_name().AsString(), object).second;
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
    released.swap(m_map);
}

bool gobjectgobjectMap::Register(gobject* key, gobject* value) { return m_map.try_emplace(key, value).second; }

gobject* gobjectgobjectMap::Lookup(gobject* key) const {
    auto found = m_map.find(key);
    return found == m_map.end() ? nullptr : found->second;
}
