#pragma once

// Values of variables found for one purpose or another, kept by name in three
// lists that are searched in order. The visibility and measurement hooks that
// solve an expression for its single variable write into the second list.

#include "algebra/SymScalarList.h"

class SCName;

class VariableValueStore {
public:
    // Appends a new variable of v's name holding x; nothing unless v is a variable.
    static void AddValue(SymScalarList& list, SymScalar const& v, SCReal x);
    // The value of the last variable of that name in the list; false when none.
    static bool FindValue(SymScalarList& list, SCName const& name, SCReal& x);
    // v's own value; for a variable, the value stored under its name in the
    // first list, else the second, else the third.
    SCReal FindValue(SymScalar const& v);
    // Solves q = target for q's single variable by a widening bisection from
    // [0, 1] and stores the root in the second list. Nothing is stored when q
    // has no variable or several, or when no root is found.
    void RegisterRoot(SymScalar const& q, SCReal const& target);

    SymScalarList m_first;
    SymScalarList m_second;
    SymScalarList m_third;
};
