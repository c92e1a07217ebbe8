#pragma once

// Sorting of operand lists for the normal forms: one stable merge sort over
// the item pointers, so that lists made of several sorted runs (the terms of
// distributed sums) sort in n log n comparisons.

class SymScalarComparison;
class SymScalarList;

// Sorts in place, moving an item only before one it compares as belonging
// before (2); equal items keep their order.
void SortOperandList(SymScalarList& list, SymScalarComparison const& comparison);
