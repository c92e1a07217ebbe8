// Square factors taken out of even roots: the radicand brought to one
// fraction over its atoms, numerator and denominator factored square-free,
// and every factor repeated at least as often as the root's index taken out
// as an absolute value. (f^2 g)^(1/2) is |f| g^(1/2) on every branch where
// f is real; f^2 is never written f.

#include <vector>

#include "algebra/AlgebraWork.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/simplify.h"
#include "algebra/simplifySupport.h"

namespace {

struct Factor {
    SymScalar base;
    long exponent;
};

bool IsShortInteger(SymScalar const& x) {
    return x.type() == rv_integer && As<RVInteger>(x.GetRValue())->Value().IsShort();
}

// The factors of a product of integer powers, with their exponents times the
// multiplier; anything else is one factor.
void Flatten(SymScalar const& x, long multiplier, std::vector<Factor>& out) {
    if (x.type() == rv_product) {
        SymScalarListIterator it(As<NaryRValue>(x.GetRValue())->Operands());
        for (SymScalar* f = it.Head(); f; f = it.Next()) Flatten(*f, multiplier, out);
        return;
    }
    if (x.type() == rv_power && IsShortInteger(x->Second())) {
        long const e = As<RVInteger>(x->Second().GetRValue())->Value().AsShort();
        Flatten(x->First(), multiplier * e, out);
        return;
    }
    out.push_back({x, multiplier});
}

// Every sum factor of a product expanded and factored square-free in its own
// variables (the non-polynomial parts held inert).
SymScalar SquareFreeFactors(SymScalar const& x) {
    std::vector<Factor> factors;
    Flatten(x, 1, factors);
    SymScalar product(1);
    for (Factor& f : factors) {
        SymScalar b = f.base;
        if (b.type() == rv_sum) {
            b.OwnContents();
            b.ExpandTop();
            if (b.type() == rv_sum) b = b.SquareFreeFactor(true, false);
        }
        product = product * pow(b, SymScalar(static_cast<int>(f.exponent)));
    }
    return product->Evaluate();
}

// Counts the even roots of a tree.
class CountRootsFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override {
        if (handle.type() == rv_power && handle->IsSqrt()) ++m_count;
    }
    int m_count = 0;
};

// The index q of a root b^(p/q) with q even, and p; false for other nodes and
// exponents too large to take apart.
bool RootExponent(SymScalar const& h, long& p, long& q) {
    if (h.type() != rv_power || !h->IsSqrt()) return false;
    Rational const& r = As<RVRational>(h->Second().GetRValue())->Value();
    if (!r.Numerator().IsShort() || !r.Denominator().IsShort()) return false;
    p = r.Numerator().AsShort();
    q = r.Denominator().AsShort();
    return q > 0;
}

// A term c X^2 with c a positive number: X and c.
bool SquareTerm(SymScalar const& term, SymScalar& x, SymScalar& c) {
    SymScalar rest;
    c = term->SplitNumericMultiplier(rest);
    rest = rest->Evaluate();
    if (!c->IsNumericType() || !c->IsPositive()) return false;
    if (rest.type() != rv_power || !IsShortInteger(rest->Second())) return false;
    if (As<RVInteger>(rest->Second().GetRValue())->Value().AsShort() != 2) return false;
    x = rest->First();
    return true;
}

// sqrt(a X^2 + b Y^2) as |Y| sqrt(a u^2 + b v^2) / |v| where X/Y reduces to
// u/v: the common factor of two long differences (the coordinates of one
// vector) leaves the root without being multiplied out.
bool TakeRatioOutOfSumOfSquares(SymScalar const& base, SymScalar& out) {
    if (base.type() != rv_sum || base->Length() != 2) return false;
    SymScalar x, a, y, b;
    if (!SquareTerm(base->First(), x, a) || !SquareTerm(base->Last(), y, b)) return false;
    // X/Y = (nx dy) / (ny dx), each over its common denominator, with the
    // divisors the numerators and the denominators share taken out.
    SymScalar nx, dx, ny, dy;
    SymScalar xc = x;
    SymScalar yc = y;
    xc.OwnContents();
    yc.OwnContents();
    xc->ExtractNumeratorDenominator(nx, dx, true);
    yc->ExtractNumeratorDenominator(ny, dy, true);
    // A difference that is 0 once over its denominator (the two ends share that coordinate)
    // has no ratio to the other: the root is the other's magnitude.
    if (nx.IsZero() || ny.IsZero()) {
        out = nx.IsZero() ? (sqrt(b) * fabs(y))->Evaluate() : (sqrt(a) * fabs(x))->Evaluate();
        return true;
    }
    SymScalar numerators;
    SymScalar denominators;
    SymScalar u = nx->RemoveGCD(ny, numerators, false);
    SymScalar v = ny;
    SymScalar dy_reduced = dy->RemoveGCD(dx, denominators, false);
    u = (u * dy_reduced)->Evaluate();
    v = (v * dx)->Evaluate();
    SymScalar ratio = (u / v)->Evaluate();
    // No shorter ratio: nothing shared to take out.
    if (ratio.Complexity() >= x.Complexity()) return false;
    SymScalar radicand = (a * pow(u, SymScalar(2)) + b * pow(v, SymScalar(2)))->Evaluate();
    // Y / v is the shared numerator over the denominators: the shorter of
    // the two is kept outside.
    SymScalar kept = (fabs(y) / fabs(v))->Evaluate();
    SymScalar shared = (fabs(numerators) / fabs(denominators * dx * dy_reduced))->Evaluate();
    if (shared.Complexity() < kept.Complexity()) kept = shared;
    out = (kept * sqrt(radicand))->Evaluate();
    return true;
}

} // namespace

bool TakeSquaresOutOfRoot(SymScalar const& root, SymScalar& out) {
    long p = 0;
    long q = 0;
    if (!RootExponent(root, p, q)) return false;
    SymScalar base = root->First();
    if (p == 1 && q == 2 && TakeRatioOutOfSumOfSquares(base, out)) return true;
    // A leaf, or a number the evaluator takes apart itself.
    if (base.type() != rv_sum && base.type() != rv_product && base.type() != rv_power) return false;
    if (base->IsNumericType()) return false;
    base.OwnContents();
    SymScalar numerator;
    SymScalar denominator;
    base->ExtractNumeratorDenominator(numerator, denominator, true);
    SymScalar common;
    numerator = numerator->RemoveGCD(denominator, common, false);
    SymScalar radicand = (SquareFreeFactors(numerator) / SquareFreeFactors(denominator))->Evaluate();

    std::vector<Factor> factors;
    Flatten(radicand, 1, factors);
    SymScalar outside(1);
    SymScalar inside(1);
    bool taken = false;
    for (Factor const& f : factors) {
        // Truncated toward zero, so that a denominator's factor stays in the
        // denominator: f^-3 is |f|^-1 (f^-1)^(1/2).
        long const k = f.exponent / q;
        long const r = f.exponent - k * q;
        if (k != 0 && !f.base->IsNumericType()) {
            outside = outside * pow(f.base, SymScalar(static_cast<int>(k)));
            taken = true;
            if (r != 0) inside = inside * pow(f.base, SymScalar(static_cast<int>(r)));
        } else {
            inside = inside * pow(f.base, SymScalar(static_cast<int>(f.exponent)));
        }
    }
    if (!taken) return false;
    SymScalar magnitude = fabs(outside->Evaluate());
    SymScalar exponent(new RVRational(static_cast<short>(p), static_cast<short>(q)));
    out = (pow(magnitude, SymScalar(static_cast<int>(p))) * pow(inside->Evaluate(), exponent))->Evaluate();
    return true;
}

void RootSquaresFunctional::Apply(SymScalar& handle) {
    if (handle.type() != rv_power || !handle->IsSqrt()) return;
    // Each root on its own allowance: a radicand too large to factor keeps
    // its root, and the walk goes on to the next.
    AlgebraWorkScope work(kTrialWorkAllowance);
    try {
        SymScalar rewritten;
        if (!TakeSquaresOutOfRoot(handle, rewritten)) return;
        if (rewritten.Complexity() >= handle.Complexity()) return;
        handle = rewritten;
    } catch (AlgebraException const&) {
    }
}

SymScalar RootSquaresMorpher::Apply(SymScalar const& x) {
    SymScalar copy = simplify_support::PrivateCopy(x);
    RootSquaresFunctional walk;
    walk.ApplyRecursive(copy);
    return simplify_support::Evaluated(copy);
}

bool RootSquaresMorpher::IsApplicable(SymScalar const& x) {
    SymScalar walked(x);
    CountRootsFunctional roots;
    roots.ApplyRecursive(walked);
    return roots.m_count > 0;
}
