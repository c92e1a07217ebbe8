/*
 * Builds expression nodes from handles and supplies the Recorder that turns a traversal policy
 * into a log of visited nodes. Builders wrap a newly allocated node in a SymScalar and do not
 * evaluate or simplify it, so a test knows the exact shape of its tree. Passing the same handle
 * twice gives a tree with a shared node, which the walk tests rely on.
 */
#pragma once

// Builders and recording functionals shared by the functional tests.

#include <string>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalarFunctional.h"

namespace fntest {

using rvtest::Int;
using rvtest::Var;

inline SymScalar Sum(std::vector<SymScalar> const& operands) {
    SymScalarList list;
    for (SymScalar const& operand : operands) list.add(operand);
    return SymScalar(new SumRValue(list));
}

inline SymScalar Product(std::vector<SymScalar> const& operands) {
    SymScalarList list;
    for (SymScalar const& operand : operands) list.add(operand);
    return SymScalar(new ProductRValue(list));
}

inline SymScalar Sin(SymScalar const& a) { return SymScalar(new SinRValue(a)); }
inline SymScalar Cos(SymScalar const& a) { return SymScalar(new CosRValue(a)); }

inline SymScalar IV(char const* name, SymScalar const& definition, int stickiness = 0) {
    // The name variable starts with the definition's present value, so a definition worth 2.0
    // gives a name worth 2.0.
    SymScalar name_variable = Var(name, definition.RealValue().AsDouble());
    return SymScalar(new RVIntermediateVariable(name_variable, definition, stickiness));
}

inline RVIntermediateVariable* AsIV(SymScalar const& handle) { return As<RVIntermediateVariable>(handle.GetRValue()); }

inline SymFunction UserFunction(char const* name) {
    return SymFunction(new SymGenericFunction(SCName(CEString(name))));
}

inline SymScalar Apply(SymFunction const& f, SymScalar const& argument) {
    return SymScalar(new FunctionApplication(f, argument));
}

// A sum that counts as a polynomial operator whatever the arithmetic layer says.
class PolySumRValue : public SumRValue {
public:
    using SumRValue::SumRValue;
    bool IsPolynomialOperator() const override { return true; }
};

inline SymScalar PolySum(std::vector<SymScalar> const& operands) {
    SymScalarList list;
    for (SymScalar const& operand : operands) list.add(operand);
    return SymScalar(new PolySumRValue(list));
}

// Records the nodes it is applied to, in order.
template <class Policy>
class Recorder : public Policy {
public:
    // Stores bare pointers that keep no node alive, so compare them with held handles and do not
    // dereference them.
    void Apply(SymScalar& handle) override { applied.push_back(handle.GetRValue()); }
    int Applied(SymScalar const& node) const {
        int n = 0;
        // The comparison adds 0 or 1. It is by identity: an equal node built separately does not
        // count.
        for (RValue* seen : applied) n += seen == node.GetRValue();
        return n;
    }
    std::vector<RValue*> applied;
};

} // namespace fntest
