#pragma once

// The page script's shorter forms of products and sums, each the same number to the last bit as
// the fully parenthesised join it replaces.

struct PrintContext;
class SymScalarList;

// In the page's script, a product written without its factors -1 (negated when they are odd in
// number) and with a later reciprocal as a division, and a sum with a later negated term as a
// subtraction; false (nothing written) in any other notation.
bool PrintPageProduct(PrintContext const& context, SymScalarList const& operands);
bool PrintPageSum(PrintContext const& context, SymScalarList const& operands);
