#include "algebra/SymLookupMapNameSpace.h"

#include "algebra/SymLookupMap.h"

bool SymScalarLookupMapNameSpace::HasName(SCName const& name) {
    // A fresh name is asked of every space in turn: an empty registry answers without its text.
    return m_map != nullptr && m_map->Count() != 0 && m_map->Has(name.AsString());
}

bool SymFunctionLookupMapNameSpace::HasName(SCName const& name) {
    if (m_map == nullptr || m_map->Count() == 0) return false;
    bool found = false;
    m_map->Lookup(name.AsString(), found);
    return found;
}

// Nothing is kept here for an owner: only the registry's names concern a generator.
bool SymScalarLookupMapNameSpace::MayConcern(CEString const& prefix, void*) {
    return m_map != nullptr && m_map->HasNameStartingWith(prefix);
}

bool SymFunctionLookupMapNameSpace::MayConcern(CEString const& prefix, void*) {
    return m_map != nullptr && m_map->HasNameStartingWith(prefix);
}
