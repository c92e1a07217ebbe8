/*
 * Keeps two tables keyed by name text, in which the first registration of a name wins, and applies
 * them to expressions one handle at a time. The function and variable functionals change the
 * visited expression, while the definition functional leaves it alone and passes its sketch to the
 * registered function. That one finds only names already in the table, so functions have to be
 * registered before it runs. The functionals hold plain pointers to the maps, which must outlive
 * them.
 */
#include "algebra/SymLookupMap.h"

#include "algebra/RValueFunctionApplication.h"

// ---- function registry ----

bool SymFunctionLookupMap::Register(SymFunction const& f) {
    if (!f) return false;
    OnAddFunction(f);
    CEString key = f->Name().AsString();
    return m_map.emplace(key, f).second;
}

void SymFunctionLookupMap::OnAddFunction(SymFunction const& f) {
    if (f.type() != sym_function_generic) return;
    auto* generic = As<SymGenericFunction>(f.Get());
    if (generic->SketchIsSet()) return;
    // Register calls this before inserting, so the count leaves f out: the first function gets
    // shape 0, the second 1. Shapes can repeat after a Drop: with three registered and one
    // dropped, the next gets 2 again.
    int shape = Count();
    CEString name = generic->Name().AsString();
    FunctionProfile const& profile = generic->Profile();
    SymFunction sketch =
        profile.kind == 2 ? SymGenericFunction::CreateSketchForParametric(name, shape, profile.x_range, profile.y_range)
                          : SymGenericFunction::CreateSketch(name, shape, profile.x_range, profile.y_range);
    generic->SetSketch(sketch);
}

SymFunction SymFunctionLookupMap::Lookup(CEString const& name, bool& found) const {
    auto it = m_map.find(name);
    found = it != m_map.end();
    return found ? it->second : SymFunction();
}

bool SymFunctionLookupMap::Drop(CEString const& name) { return m_map.erase(name) != 0; }

bool SymFunctionLookupMap::HasNameStartingWith(CEString const& prefix) const {
    // Keys are sorted, so if any key has the prefix, the first key not less than the prefix has it
    // too.
    auto const at = m_map.lower_bound(prefix);
    return at != m_map.end() && at->first.compare(0, prefix.size(), prefix) == 0;
}

void SymFunctionLookupMap::GetGenericFunctions(SymFunction* out) const {
    for (auto const& entry : m_map) *out++ = entry.second;
}

// ---- variable registry ----

bool SymScalarLookupMap::Register(SymScalar const& s) { return m_map.emplace(s->AsString(15), s).second; }

SymScalar SymScalarLookupMap::Lookup(CEString const& name, bool& found) const {
    auto it = m_map.find(name);
    found = it != m_map.end();
    return found ? it->second : SymScalar(0);
}

bool SymScalarLookupMap::Drop(CEString const& name) { return m_map.erase(name) != 0; }

bool SymScalarLookupMap::HasNameStartingWith(CEString const& prefix) const {
    // Hashed keys have no useful order, so a miss costs a full scan.
    for (auto const& [name, scalar] : m_map)
        if (name.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

// ---- consolidation ----

void FunctionConsolidationFunctional::Apply(SymScalar& s) {
    if (s.type() != rv_function_application) return;
    auto* application = As<FunctionApplication>(s.GetRValue());
    SymFunction const& function = application->Function();
    if (!function) return;
    application->SetFunction(function->Consolidate(m_map));
}

void FunctionDefinitionConsolidationFunctional::Apply(SymScalar& s) {
    if (s.type() != rv_function_definition) return;
    SymScalar left = s->First();
    if (left.type() != rv_function_application) return;
    SymFunction const& g = As<FunctionApplication>(left.GetRValue())->Function();
    if (!g) return;
    SymFunction sketch = g->Sketch();
    bool found = false;
    SymFunction registered = m_map->Lookup(g->Name().AsString(), found);
    if (found) registered->SetSketch(sketch);
}

void VariableConsolidationFunctional::Apply(SymScalar& s) {
    if (!s->IsNonIntermediateVariable()) return;
    // Must use the same format as Register, or the lookup would miss.
    CEString key = s->AsString(15);
    bool found = false;
    SymScalar registered = m_map->Lookup(key, found);
    if (!found) {
        if (m_register_new) m_map->Register(s);
        return;
    }
    // Lookup returns a copy of the stored handle, whose cached value may lag behind the shared
    // node.
    registered.SetRealValue(registered->AsSCReal());
    // A nonzero registered sign is kept even when s disagrees.
    if (registered->Sign() == 0 && s->Sign() != 0) registered->SetSignCode(s->Sign());
    s = registered;
}
