// Products as angles (integer multiples) and the pairwise combination of
// their sine, cosine and exponential factors.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarFunctionalTrig.h"
#include "algebra/TrigExpansion.h"

namespace {

bool IsSineOrCosine(SymScalar const& h) { return h.type() == rv_sin || h.type() == rv_cos; }
bool IsExponential(SymScalar const& h) { return h.type() == rv_exp; }

bool InDegrees(SymScalar const& h) { return As<TrigRValue>(h.GetRValue())->InDegrees(); }

// What a product's combination pairs, and how.
struct Combination {
    bool (*is_member)(SymScalar const&);
    SymScalar (*pair)(SymScalar const&, SymScalar const&);
    SymScalar (RValue::*own)();
};

// Pairs the first two members among the factors, then lets the functional
// pair what is left in the expanded result.
template <class Functional>
SymScalar CombineFactors(ProductRValue* product, Combination const& how) {
    SymScalarList const& factors = product->Operands();
    int members = 0;
    SymScalarListIterator count(factors);
    for (SymScalar* f = count.Head(); f; f = count.Next()) {
        AlgebraCancel::Check();
        if (how.is_member(*f)) ++members;
    }
    if (members < 2) return SymScalar(product);

    // Factors before the first member go in unchanged; the first two members
    // become s and t; every other factor goes in after its own combination.
    SymScalar rest(1);
    SymScalar s;
    SymScalar t;
    int taken = 0;
    SymScalarListIterator it(factors);
    for (SymScalar* f = it.Head(); f; f = it.Next()) {
        if (taken < 2 && how.is_member(*f)) {
            (taken == 0 ? s : t) = *f;
            ++taken;
        } else if (taken == 0) {
            rest *= *f;
        } else {
            rest *= (f->GetRValue()->*how.own)();
        }
    }
    rest *= how.pair(s, t);
    rest = rest.ExpandTop();
    Functional functional;
    functional.ApplyRecursive(rest);
    return rest->Evaluate();
}

SymScalar PairTrigs(SymScalar const& s, SymScalar const& t) { return ProductRValue::TrigCombine(s, t); }
SymScalar PairExps(SymScalar const& s, SymScalar const& t) { return ProductRValue::ExpCombine(s, t); }

} // namespace

SymScalar ProductRValue::TrigExpand(TrigExpander& expander) {
    if (Length() > 0) {
        SymScalar last = Last();
        if (last.type() == rv_integer && last->IsShort()) {
            // A short integer lies in [-32767, 32767], so its negation fits too.
            int n = As<RVInteger>(last.GetRValue())->Value().AsShort();
            SymScalar rest = CoefficientOfLast();
            if (n < 0) {
                n = -n;
                rest = -rest;
            }
            return expander.ApplyToAngleMultiple(rest, n);
        }
    }
    return expander.ApplyToAngle(SymScalar(this));
}

SymScalar ProductRValue::TrigCombine(SymScalar const& s, SymScalar const& t) {
    if (!IsSineOrCosine(s) || !IsSineOrCosine(t)) return SymScalar(0);
    SymScalar a = s->First();
    SymScalar b = t->First();
    // The identities hold in any angle unit: two angles in degrees combine
    // into functions in degrees; otherwise a degree angle is converted.
    bool degrees = InDegrees(s) && InDegrees(t);
    if (!degrees) {
        if (InDegrees(s)) a = DegreesToRadians(a);
        if (InDegrees(t)) b = DegreesToRadians(b);
    }
    SymScalar two(2);
    SymScalar combined;
    if (s.type() == rv_sin && t.type() == rv_sin) combined = cos(a - b, degrees) / two - cos(a + b, degrees) / two;
    else if (s.type() == rv_sin) combined = sin(a + b, degrees) / two + sin(a - b, degrees) / two;
    else if (t.type() == rv_sin) combined = sin(b + a, degrees) / two + sin(b - a, degrees) / two;
    else combined = cos(a - b, degrees) / two + cos(a + b, degrees) / two;
    return combined->Evaluate();
}

SymScalar ProductRValue::ExpCombine(SymScalar const& s, SymScalar const& t) {
    if (IsExponential(s) && IsExponential(t)) return exp(s->First() + t->First())->Evaluate();
    return (s * t)->Evaluate();
}

SymScalar ProductRValue::TrigCombine() {
    static Combination const how{IsSineOrCosine, PairTrigs, &RValue::TrigCombine};
    return CombineFactors<TrigCombineFunctional>(this, how);
}

SymScalar ProductRValue::ExpCombine() {
    static Combination const how{IsExponential, PairExps, &RValue::ExpCombine};
    return CombineFactors<ExpCombineFunctional>(this, how);
}
