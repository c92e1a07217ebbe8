#pragma once

// A list of expressions beside the plain variables each one holds, the definitions of its
// intermediate variables included, so that substituting for a variable walks only the
// expressions that hold it: with independent parts of a mechanism, each freed coordinate's
// variables reach a few of the equations, not all of them.

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/SCName.h"

class SymScalarList;

class VariableOccurrences {
public:
    // A variable and the value put in its place.
    using Substitution = std::pair<SymScalar, SymScalar>;

    explicit VariableOccurrences(SymScalarList& expressions);

    // Puts each value in place of its variable, one after the other, in every expression,
    // taken in list order: the result of substituting into all of them, each expression that
    // holds none of the variables kept as it is.
    void Substitute(std::vector<Substitution> const& substitutions);
    // Hands each expression that the last substitution did not walk a fresh handle of its
    // node, as that substitution would have: called once after the substitutions.
    void Finish();
    // The substitutions walked into an expression so far.
    std::int64_t Walks() const { return m_walks; }

private:
    struct NameOrder {
        bool operator()(SCName const& a, SCName const& b) const { return a.Compare(b) == 2; }
    };
    using Names = std::set<SCName, NameOrder>;

    // Records the plain variables of the value as held by expression i.
    void Hold(int i, Names const& names);
    // Whether a substitution can leave expression i unchanged without walking it: only a
    // variable or a function application at its top is rebuilt even without the variable.
    bool Keeps(int i) const;

    SymScalarList& m_expressions;
    std::vector<Names> m_held;
    // The expressions holding each name, and those whose top is rebuilt by any substitution.
    std::map<SCName, std::set<int>, NameOrder> m_holders;
    std::set<int> m_rebuilt;
    // Substitutions made so far, and the last one that walked each expression.
    std::int64_t m_made = 0;
    std::vector<std::int64_t> m_walked;
    std::int64_t m_walks = 0;
};
