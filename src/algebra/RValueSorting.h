#pragma once

// Sorting of operand lists for the normal forms: one stable merge sort over
// the item pointers, so that lists made of several sorted runs (the terms of
// distributed sums) sort in n log n comparisons.

class SCReal;
class SymScalarComparison;
class SymScalarList;

// Sorts in place, moving an item only before one it compares as belonging
// before (2); equal items keep their order.
void SortOperandList(SymScalarList& list, SymScalarComparison const& comparison);

// Whether every item is a plain variable whose handle evaluates to itself (no
// constant, no range of its own, the variable's value cached) and whose name
// the quick ordering reads. If so and the items are not in canonical order
// already, out receives copies of them in that order (equal items in list
// order) and their cached values are added to sum in that order; copied tells
// which. Nothing is moved: list may belong to a node other handles hold.
bool CopyVariablesInCanonicalOrder(SymScalarList const& list, SymScalarList& out, SCReal& sum, bool& copied);
