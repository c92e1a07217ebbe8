#pragma once

// Registries that make every use of a name share one object: one variable
// node per variable name, one symbolic function per function name. Keys are
// name texts ordered code point by code point, so listings are deterministic.
// The consolidation functionals replace the variables, function uses and
// function definitions of an expression by the registered ones.

#include <map>
#include <unordered_map>

#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctional.h"
#include "base/CEString.h"

class SymFunctionLookupMap {
public:
    SymFunctionLookupMap() = default;
    SymFunctionLookupMap(SymFunctionLookupMap const&) = delete;
    SymFunctionLookupMap& operator=(SymFunctionLookupMap const&) = delete;
    virtual ~SymFunctionLookupMap() = default;

    // Stores f under its name unless the name is taken; true when stored.
    // A generic function without a set sketch gets its default sketch first,
    // stored or not.
    bool Register(SymFunction const& f);
    void OnAddFunction(SymFunction const& f);
    SymFunction Lookup(CEString const& name, bool& found) const;
    bool Drop(CEString const& name);
    bool HasNameStartingWith(CEString const& prefix) const;
    // Every function goes; the map object stays, so views of it stay valid.
    void Clear() { m_map.clear(); }
    // Copies every function, in key order, to out[0], out[1], ...; out has
    // room for Count() handles.
    void GetGenericFunctions(SymFunction* out) const;
    int Count() const { return static_cast<int>(m_map.size()); }

private:
    std::map<CEString, SymFunction> m_map;
};

class SymScalarLookupMap {
public:
    SymScalarLookupMap() = default;
    SymScalarLookupMap(SymScalarLookupMap const&) = delete;
    SymScalarLookupMap& operator=(SymScalarLookupMap const&) = delete;
    virtual ~SymScalarLookupMap() = default;

    // Stores s under its plain text unless the key is taken; true when stored.
    bool Register(SymScalar const& s);
    // The registered scalar, or the integer 0 with found false.
    SymScalar Lookup(CEString const& name, bool& found) const;
    bool Drop(CEString const& name);
    bool Has(CEString const& name) const { return m_map.count(name) != 0; }
    bool HasNameStartingWith(CEString const& prefix) const;
    int Count() const { return static_cast<int>(m_map.size()); }
    // Keeps the table's buckets for the next filling.
    void Clear() { m_map.clear(); }

private:
    // Walked only to answer whether a key is there, so hashing cannot reach any output.
    std::unordered_map<CEString, SymScalar> m_map;
};

// Children first, entering each intermediate variable's definition once and
// never its name.
class FunctionConsolidationFunctional : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
public:
    explicit FunctionConsolidationFunctional(SymFunctionLookupMap* map) : m_map(map) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return false; }
    // An application's function becomes the registered function of its name.
    void Apply(SymScalar& s) override;

private:
    SymFunctionLookupMap* m_map;
};

class FunctionDefinitionConsolidationFunctional : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
public:
    explicit FunctionDefinitionConsolidationFunctional(SymFunctionLookupMap* map) : m_map(map) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return false; }
    // The registered function of a definition's name takes the sketch of the
    // defined function.
    void Apply(SymScalar& s) override;

private:
    SymFunctionLookupMap* m_map;
};

class VariableConsolidationFunctional : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
public:
    // Without register_new a variable whose name is not registered stays as it is.
    explicit VariableConsolidationFunctional(SymScalarLookupMap* map, bool register_new = true)
        : m_map(map), m_register_new(register_new) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return false; }
    // A variable becomes the registered variable of its name, or is registered.
    void Apply(SymScalar& s) override;

private:
    SymScalarLookupMap* m_map;
    bool m_register_new;
};
