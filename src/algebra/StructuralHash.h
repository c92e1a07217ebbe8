#pragma once

// A hash of a node's structure that agrees with canonical equality: two nodes
// that compare 0 under CanonicalComparison have the same hash. It only ever
// tells nodes apart; it never orders them.
//
// A node's kind, a variable's name and the hashes of the operands in order
// enter it; the values of numbers do not (a number's kind does). The hash is
// cached in the node only for leaves whose compared data never changes
// (variables and numbers); the hash of a node with operands, which may be
// edited in place, is recomputed at each request.

#include <cstdint>

class RValue;

uint32_t StructuralHash(RValue const* node);

// True when the two nodes are certainly not canonically equal, found from
// cached leaf hashes alone; false when equal or when that cannot tell.
bool HashesTellApart(RValue const* a, RValue const* b);
