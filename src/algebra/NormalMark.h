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

#include <cstdint>
#include <new>

#include "algebra/SCPrimitiveReal.h"

class RValue;
class SymScalar;
class SymScalarList;

// Marks a node just built in normal form whose nested powers and products
// carry their marks already: only its own operands are read. A node that
// does not qualify is left unmarked.
void MarkBuiltNode(RValue const* node);
// Marks a node in normal form only when its nested powers and products carry
// marks that still match; otherwise the node is left unmarked.
void MarkCheckedNode(RValue const* node);
// Whether the node carries a mark that still matches it.
bool IsMarkedNormal(RValue const* node);

// The powers one walk has found to evaluate to themselves with a matching
// mark, with their values, by address. Nothing changes during a walk, so a
// power shared by many terms is looked at once.
class CurrentPowers {
public:
    SCReal const* Find(RValue const* node) const {
        int slot = Slot(node);
        return m_nodes[slot] == node ? &m_values[slot].value : nullptr;
    }
    SCReal const* Add(RValue const* node, SCReal const& value) {
        int slot = Slot(node);
        m_nodes[slot] = node;
        return new (&m_values[slot].value) SCReal(value);
    }

private:
    static int Slot(RValue const* node) {
        return static_cast<int>(reinterpret_cast<uintptr_t>(node) * 0x9E3779B97F4A7C15ull >> (64 - kSlotBits));
    }
    static constexpr int kSlotBits = 6;
    static constexpr int kSlots = 1 << kSlotBits;
    // A value is written only with its node: the table costs one cleared row
    // of pointers to set up.
    union Value {
        Value() {}
        SCReal value;
    };
    RValue const* m_nodes[kSlots] = {};
    Value m_values[kSlots];
};

// Whether evaluating the marked sum or product gives it back: its mark still
// matches and every handle in it evaluates to itself (the same node, no range
// of its own, its cached value the one its node gives from the handles below
// it, variables' values current). A mark says nothing of values. One walk; a
// power shared by many terms is looked at once. When true, value is the
// node's own value from its operands, as AsSCReal gives it.
bool EvaluatesToItselfMarked(RValue const* node, SCReal& value);

// One operand added to a marked sum or product: a single walk over copies of
// its operands, in order, checks the old mark and the copies' values and
// makes the mark of the node with the operand added.
class MarkInsertionWalk {
public:
    explicit MarkInsertionWalk(RValue const* marked);
    // The next count copies of a marked sum's terms, in order: each must be
    // the same node as the sum's term at its place, evaluate to itself and
    // qualify. Each is appended to out and its value added to value; false
    // at the first that fails, which ends the walk.
    bool HeldTerms(SymScalar const* copies, SymScalar const* terms, int count, SymScalarList& out, SCReal& value);
    // The added operand, at its place among the copies; a fresh result of
    // evaluation, so only its qualification is checked.
    void Added(RValue const* node);
    // The marked node's mark matches the copies walked.
    bool OldMarkMatches() const;
    // Marks the node built with the added operand (unmarked when the added
    // operand does not qualify).
    void MarkBuilt(RValue const* built) const;

private:
    uint64_t m_mark;
    uint64_t m_old;
    uint64_t m_new;
    bool m_sum;
    bool m_added_qualifies = true;
    CurrentPowers m_powers;
};
