#pragma once

// Builders of raw (un-normalised) arithmetic nodes and a structural printer
// for the tests of sums, products and powers.

#include <initializer_list>
#include <string>

#include "RValueTestSupport.h"
#include "algebra/RValueArithmetic.h"

namespace arithtest {

using namespace rvtest;

inline SymScalarList ListOf(std::initializer_list<SymScalar> items) {
    SymScalarList list;
    for (SymScalar const& item : items) list.add(item);
    return list;
}

// Nodes exactly as given: no short-cut, no flattening, no normal form.
inline SymScalar Sum(std::initializer_list<SymScalar> terms) { return SymScalar(new SumRValue(ListOf(terms))); }
inline SymScalar Prod(std::initializer_list<SymScalar> factors) {
    return SymScalar(new ProductRValue(ListOf(factors)));
}
inline SymScalar Pow(SymScalar const& base, SymScalar const& exponent) {
    return SymScalar(new PowerRValue(base, exponent));
}
inline SymScalar Abs(SymScalar const& x) { return SymScalar(new FabsRValue(x)); }

inline SymScalar Eval(SymScalar const& x) { return x->Evaluate(); }

inline SymScalar Positive(char const* name, double value = 1.0) {
    SymScalar x = Var(name, value);
    x->SetSignCode(rv_sign_positive);
    return x;
}

// A prefix form that shows every node's kind and operand order:
// (+ 5 x), (* x 6), (^ x 3), |x|; leaves print as themselves.
inline std::string Shape(SymScalar const& x) {
    auto joined = [&](char const* op) {
        std::string text = std::string("(") + op;
        for (int i = 0; i < x->Length(); ++i) {
            SymScalar* operand = static_cast<SymScalar*>(As<NaryRValue>(x.GetRValue())->Operands()[i]);
            text += " " + Shape(*operand);
        }
        return text + ")";
    };
    switch (x.type()) {
    case rv_sum: return joined("+");
    case rv_product: return joined("*");
    case rv_list: return joined("list");
    case rv_power: return "(^ " + Shape(x->First()) + " " + Shape(x->Second()) + ")";
    case rv_fabs: return "|" + Shape(x->First()) + "|";
    case rv_pi: return "pi";
    case rv_error: return "error";
    default: return Text(x);
    }
}

} // namespace arithtest
