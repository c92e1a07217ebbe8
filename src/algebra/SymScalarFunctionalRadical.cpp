/*
 * Rewrites roots and absolute values in product nodes and takes apart square roots of two-term
 * sums. The expander splits a radicand into a root term and a remainder, solves for two simpler
 * roots, and then expands the nodes visited after a success so that the new sum can merge with its
 * surroundings. The combining functionals share one pattern: they sort the factors of a product
 * into those they can merge and a remainder, and rebuild the product from the two. With fewer than
 * two mergeable factors they leave the handle untouched.
 */
#include <cmath>
#include <vector>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctionalSimplify.h"

namespace {

// Current numeric value, used here to compare magnitudes and read signs; it never enters the
// rewritten expression.
double Value(SymScalar const& x) { return x->AsSCReal().AsDouble(); }

// A power node whose exponent is a rational with an even denominator.
bool IsRoot(SymScalar const& h) { return h.type() == rv_power && h->IsSqrt(); }

// The factors of a product node, in list order.
std::vector<SymScalar> Factors(SymScalar const& product) {
    // The node must be a product, since its operands are read through a cast; callers test the
    // type first.
    std::vector<SymScalar> factors;
    SymScalarListIterator it(As<NaryRValue>(product.GetRValue())->Operands());
    for (SymScalar* f = it.Head(); f; f = it.Next()) factors.push_back(*f);
    return factors;
}

} // namespace

namespace SqrtExpander {

// Looks at the node and its direct factors, no deeper: 2*sqrt(3) qualifies, while a product whose
// factor is a sum containing sqrt(3) does not.
bool isSqrtTerm(SymScalar const& h) {
    if (h->IsSqrt()) return true;
    if (h.type() != rv_product) return false;
    for (SymScalar const& f : Factors(h))
        if (f->IsSqrt()) return true;
    return false;
}

// The first root term goes to root and later ones stay in rest, so 1 + sqrt(2) + sqrt(3) splits
// into 1 + sqrt(3) and sqrt(2). For a sum without a root term, rest has been overwritten although
// the result is false.
bool splitSum(SymScalar const& s, SymScalar& rest, SymScalar& root) {
    if (s.type() != rv_sum) return false;
    rest = SymScalar(0);
    bool found = false;
    SymScalarListIterator it(As<NaryRValue>(s.GetRValue())->Operands());
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        if (!found && isSqrtTerm(*term)) {
            root = *term;
            found = true;
        } else {
            rest = rest + *term;
        }
    }
    return found;
}

// Uses sqrt(x + y) = sqrt((x + d)/2) + sqrt((x - d)/2) with d = sqrt(x^2 - y^2). For x = 3 and y =
// 2 sqrt(2), d is 1 and the result is sqrt(2) + 1; with y = -2 sqrt(2) the sign of q flips and it
// is sqrt(2) - 1.
SymScalar rewrite(SymScalar x, SymScalar y) {
    // The larger magnitude must be x, or x^2 - y^2 would be negative. The comparison is strict, so
    // equal magnitudes do not swap forever.
    if (std::fabs(Value(x)) < std::fabs(Value(y))) return rewrite(y, x);
    bool negative = Value(y) < 0;
    SymScalar d = (x * x - y * y)->Evaluate();
    d = sqrt(d)->Evaluate();
    SymScalar two(2);
    SymScalar p = sqrt((x + d) / two)->Evaluate();
    SymScalar q = sqrt((x - d) / two)->Evaluate();
    return (negative ? p - q : p + q)->Evaluate();
}

bool perhapsExpand(SymScalar const& h, SymScalar& out) {
    if (!IsRoot(h)) return false;
    SymScalar exponent = h->Second();
    bool inverted = false;
    // Exponents 1/2 and -1/2 are handled; others such as 3/2 or 1/4 are declined. The inverse case
    // expands the plain root and takes the reciprocal at the end.
    if (exponent->IsMinusHalf()) {
        inverted = true;
    } else if (!exponent->IsHalf()) {
        return false;
    }
    SymScalar base = h->First();
    if (base.type() != rv_sum || base->Length() != 2) return false;
    SymScalar rest;
    SymScalar root;
    if (!splitSum(base, rest, root)) return false;
    out = rewrite(rest, root);
    if (inverted) out = (SymScalar(1) / out)->Evaluate();
    return true;
}

} // namespace SqrtExpander

void SqrtExpandFunctional::Apply(SymScalar& handle) {
    SymScalar result;
    if (handle->IsSqrt() && SqrtExpander::perhapsExpand(handle, result)) {
        handle = result;
        handle.OwnContents();
        handle.ExpandTop();
        m_changed = true;
    } else if (m_changed) {
        // Once m_changed is set, nodes that were not rewritten themselves are expanded too, on a
        // copy of their own.
        handle.OwnContents();
        handle = handle.ExpandTop();
    }
}

void CombineSqrtFunctional::Apply(SymScalar& handle) {
    if (handle.type() != rv_product) return;
    std::vector<SymScalar> factors = Factors(handle);
    int roots = 0;
    for (SymScalar const& f : factors) roots += IsRoot(f) ? 1 : 0;
    if (roots < 2) return;
    // A root b^e is written as sqrt(b^(2e)), so 2^(1/2) * 3^(-1/2) * x gathers the radicand 2/3
    // and the rest x. An exponent of 3/2 contributes b^3.
    SymScalar radicand(1);
    SymScalar rest(1);
    for (SymScalar const& g : factors) {
        if (!IsRoot(g)) {
            rest = rest * g;
            continue;
        }
        SymScalar b = g->First();
        SymScalar e = g->Second();
        if (e->IsHalf()) {
            radicand = radicand * b;
        } else if (e->IsMinusHalf()) {
            radicand = radicand / b;
        } else {
            radicand = radicand * pow(b, (SymScalar(2) * e)->Evaluate());
        }
    }
    radicand = radicand->Evaluate();
    // ExpandTop works on the handle itself, so the radicand is detached first. Multiplying out
    // lets conjugate factors such as (sqrt(3) - 1)(sqrt(3) + 1) collapse to 2.
    radicand.OwnContents();
    radicand.ExpandTop();
    handle = (sqrt(radicand) * rest)->Evaluate();
}

void CombineAbsoluteValuesFunctional::Apply(SymScalar& handle) {
    if (handle.type() != rv_product) return;
    std::vector<SymScalar> factors = Factors(handle);
    // Just the exponent -1 counts as a reciprocal; another power of an absolute value, such as
    // |a|^2, goes to the remainder.
    auto is_reciprocal = [](SymScalar const& f) {
        return f.type() == rv_power && f->First().type() == rv_fabs && f->Second()->IsMinusOne();
    };
    int count = 0;
    for (SymScalar const& f : factors) count += (f.type() == rv_fabs || is_reciprocal(f)) ? 1 : 0;
    if (count < 2) return;
    SymScalar inner(1);
    SymScalar rest(1);
    for (SymScalar const& f : factors) {
        if (is_reciprocal(f)) {
            inner = inner / f->First()->First();
        } else if (f.type() == rv_fabs) {
            inner = inner * f->First();
        } else {
            rest = rest * f;
        }
    }
    handle = (fabs(inner->Evaluate()) * rest)->Evaluate();
}

void CombineNegativeRootsFunctional::Apply(SymScalar& handle) {
    if (handle.type() != rv_product) return;
    std::vector<SymScalar> roots;
    SymScalar rest(1);
    for (SymScalar const& f : Factors(handle)) {
        if (f.IsSquareRootOfNegative()) {
            roots.push_back(f);
        } else {
            rest = rest * f;
        }
    }
    // An odd number of such roots would leave one factor i over, so only even counts are combined.
    if (roots.size() < 2 || roots.size() % 2 != 0) return;
    SymScalar acc(1);
    // Power of i collected so far: sqrt(-a) is i sqrt(a) and adds one, its reciprocal takes one
    // away.
    int k = 0;
    for (SymScalar const& r : roots) {
        SymScalar root = sqrt((-r->First())->Evaluate());
        if (r->Second()->IsMinusHalf()) {
            acc = acc / root;
            --k;
        } else {
            acc = acc * root;
            ++k;
        }
    }
    SymScalar result = rest * acc;
    // With an even number of roots k is even, so i^k is 1 or -1. sqrt(-2) * sqrt(-3) gives k = 2
    // and -sqrt(2) sqrt(3), while sqrt(-2) / sqrt(-3) gives k = 0 and no sign change. The
    // remainder keeps the sign of k in C++, hence the test for -2.
    if (k % 4 == 2 || k % 4 == -2) result = -result;
    result.OwnContents();
    handle = result->Evaluate();
}
