#include "algebra/SymLookupMapNameSpace.h"

#include "algebra/SymLookupMap.h"

bool SymScalarLookupMapNameSpace::HasName(SCName const& name) {
    return m_map != nullptr && m_map->Has(name.AsString());
}

bool SymFunctionLookupMapNameSpace::HasName(SCName const& name) {
    if (m_map == nullptr) return false;
    bool found = false;
    m_map->Lookup(name.AsString(), found);
    return found;
}
