#pragma once

// Read-only name spaces over the symbolic registries, so that name generators
// skip the names of variables and functions.

#include "base/namegen.h"

class SymScalarLookupMap;
class SymFunctionLookupMap;

// A name is taken when the variable registry holds its display text. Nothing
// is registered or released through the view.
class SymScalarLookupMapNameSpace : public NameSpace {
public:
    explicit SymScalarLookupMapNameSpace(SymScalarLookupMap* map) : m_map(map) {}
    bool HasName(SCName const& name) override;
    bool MayConcern(CEString const& prefix, void* owner) override;

private:
    SymScalarLookupMap* m_map;
};

// A name is taken when the function registry holds its display text.
class SymFunctionLookupMapNameSpace : public NameSpace {
public:
    explicit SymFunctionLookupMapNameSpace(SymFunctionLookupMap* map) : m_map(map) {}
    bool HasName(SCName const& name) override;
    bool MayConcern(CEString const& prefix, void* owner) override;

private:
    SymFunctionLookupMap* m_map;
};
