#pragma once

// Polynomial trees built in normal form carry a mark so that evaluating them
// again hands them back at once instead of walking and re-sorting them. The
// mark is a structural fingerprint of the node (kinds, integer values, the
// variables and the marks of the nested nodes, in operand order), checked
// again at every use: a tree changed in place in any way, or holding a
// variable since made constant, no longer matches its mark.
//
// Only polynomial trees are marked: sums and products whose operands are
// integers, variables, integer powers of a variable and (in a sum) such
// products. Variables are told apart by identity; their names never change.

class RValue;
class SymScalar;

// Marks a node just built in normal form whose nested powers and products
// carry their marks already: only its own operands are read. A node that
// does not qualify is left unmarked.
void MarkBuiltNode(RValue const* node);
// Marks a node in normal form only when its nested powers and products carry
// marks that still match; otherwise the node is left unmarked.
void MarkCheckedNode(RValue const* node);
// Checks the mark of a marked sum or product and, in the same walk, marks a
// node built from its operands with one more operand at a position (none
// when built is null). False, with nothing marked, when the mark no longer
// matches.
bool MarkWithInsertedOperand(RValue const* marked, RValue const* built, int position);
// Whether the node carries a mark that still matches it.
bool IsMarkedNormal(RValue const* node);

// Whether evaluating the handle gives it back: the same node, no range of its
// own and the cached values of the variables it holds still current. A mark
// says nothing of values; a marked tree is handed back only while this holds.
// For the operands of marked trees: integers, variables, powers, sums and
// products.
bool EvaluatesToItself(SymScalar const& handle);
// The same for every operand of a sum or product.
bool OperandsEvaluateToThemselves(RValue const* node);
