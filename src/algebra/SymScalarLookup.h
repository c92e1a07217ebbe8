#pragma once

// Tables of exact values: pairs of an input expression and the output that
// stands for the function at that input. An argument matches an entry when
// the argument minus the entry's input evaluates to zero.

#include <utility>
#include <vector>

#include "algebra/SymScalar.h"

class SymScalarLookup {
public:
    virtual ~SymScalarLookup() = default;
    // Sets output to the first matching entry's output; false when none matches.
    bool MatchInput(SymScalar const& u, SymScalar& output) const;

protected:
    // Stores the input negated and evaluated, ready to be added to an argument.
    void Add(SymScalar const& input, SymScalar const& output);

private:
    std::vector<std::pair<SymScalar, SymScalar>> m_pairs;
};

// Exact arcsines, arccosines and arctangents beyond the special arguments.
class ASinSymScalarLookup : public SymScalarLookup {
public:
    ASinSymScalarLookup();
};

class ACosSymScalarLookup : public SymScalarLookup {
public:
    ACosSymScalarLookup();
};

class ATanSymScalarLookup : public SymScalarLookup {
public:
    ATanSymScalarLookup();
};
