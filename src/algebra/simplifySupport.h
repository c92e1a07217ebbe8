#pragma once

// Steps shared by the units of the simplifier.

#include <initializer_list>

#include "algebra/RValue.h"

class ExpressionMorpher;
class SymScalar;

namespace simplify_support {

// A copy whose tree is unshared (intermediate variables stay shared).
SymScalar PrivateCopy(SymScalar const& x);
// The expression renormalised after its operands changed.
SymScalar Evaluated(SymScalar const& x);
// Every node, children first, replaced by the morpher's Apply of it,
// definitions of intermediate variables included.
SymScalar ApplyEverywhere(ExpressionMorpher& morpher, SymScalar const& x);
// The same for a morpher that leaves every node of other kinds as it is: a
// tree without a node of those kinds, definitions included, is returned
// without the copy and the walk.
SymScalar ApplyEverywhere(ExpressionMorpher& morpher, SymScalar const& x, std::initializer_list<rv_type> kinds);
// Each definition met replaced by its evaluated form, once per variable.
void EvaluateEveryDefinition(SymScalar const& x);
// Each definition met replaced by the morpher's Apply of it, once per variable.
void SimplifyEveryDefinition(ExpressionMorpher& morpher, SymScalar const& x);
// Whether a node of the kind occurs outside definitions.
bool ContainsKind(SymScalar const& x, rv_type code);
int NodeCount(SymScalar const& x);
// Products and powers of sums multiplied out through polynomial operators.
SymScalar ExpandedTop(SymScalar const& x);
// Numerators and denominators expanded through polynomial operators.
SymScalar ExpandedNumDenTop(SymScalar const& x);
// The top node's rational simplification, evaluated.
SymScalar RationalSimplifiedTop(SymScalar const& x);

} // namespace simplify_support
