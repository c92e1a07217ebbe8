/*
 * Carries out operations that an expression holds as nodes, such as integrals, derivatives, solves
 * and sums. The morphers look at the kind of the top node only; reaching nodes deeper in a tree is
 * left to the caller's walk. IsApplicable lets a trial skip other kinds, and Apply repeats the
 * kind test where it depends on it, because it can also be called directly. Results are built from
 * private copies, so the argument's own tree stays as it was.
 */
#include "algebra/RValueIntegral.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "algebra/Solver.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "algebra/simplify.h"
#include "algebra/simplifySupport.h"
#include "base/Downcast.h"

using namespace simplify_support;

namespace {

// The integrand (first operand) of an integral node rewritten with the
// trigonometric and exponential combinations; the other operands kept.
SymScalar WithCombinedIntegrand(SymScalar const& node) {
    SymScalar integrand = node->First();
    integrand = TrigCombineMorpher().Apply(integrand);
    integrand = ExpCombineMorpher().Apply(integrand);
    // Only the two integral kinds may be passed in: whatever is not rv_integral is rebuilt as an
    // indefinite integral from its first two operands.
    if (node.type() == rv_integral)
        return SymScalar(new IntegralRValue(integrand, node->Second(), node->Third(), node->Fourth()));
    return SymScalar(new IndefiniteIntegralRValue(integrand, node->Second()));
}

// Expands each handle it is given (no recursion of its own).
class ExpandOperandFunctional : public SymScalarFunctional {
public:
    void Apply(SymScalar& handle) override { handle = ExpandedTop(handle); }
};

} // namespace

SymScalar DoSimplifyMorpher::Apply(SymScalar const& x) { return x->EasySimplify(); }

SymScalar DoEvaluationMorpher::Apply(SymScalar const& x) { return x->DoEvaluation(); }

bool DoEvaluationMorpher::IsApplicable(SymScalar const& x) { return x->HaveEvaluationTransform(); }

SymScalar DoIntegralMorpher::Apply(SymScalar const& x) {
    switch (x.type()) {
    case rv_integral: {
        SymScalar integral = WithCombinedIntegrand(PrivateCopy(x));
        return As<IntegralRValue>(integral.GetRValue())->DoIntegral();
    }
    case rv_indefinite_integral: {
        SymScalar integral = WithCombinedIntegrand(PrivateCopy(x));
        return As<IndefiniteIntegralRValue>(integral.GetRValue())->DoIntegral(0);
    }
    // A sum goes to DoSum with its operands as they are; the trigonometric and exponential
    // combinations are made for integrands only.
    case rv_unevaluated_sum: {
        SymScalar sum = PrivateCopy(x);
        return As<UnevaluatedSumRValue>(sum.GetRValue())->DoSum();
    }
    default: return x;
    }
}

bool DoIntegralMorpher::IsApplicable(SymScalar const& x) {
    int code = x.type();
    return code == rv_integral || code == rv_indefinite_integral || code == rv_unevaluated_sum;
}

SymScalar DoDerivativeMorpher::Apply(SymScalar const& x) {
    if (x.type() != rv_delayed_derivative) return x;
    SymScalar copy = PrivateCopy(x);
    SymScalar variable = copy->Second();
    // The first operand is differentiated by the second: a node holding x^2 and x gives 2x once
    // evaluated.
    SymScalar derivative = copy->First()->Derivative(variable);
    return Evaluated(derivative);
}

bool DoDerivativeMorpher::IsApplicable(SymScalar const& x) { return x.type() == rv_delayed_derivative; }

SymScalar DoEvaluateAtMorpher::Apply(SymScalar const& x) {
    if (x.type() != rv_evaluate_at) return x;
    SymScalar copy = PrivateCopy(x);
    SymScalar equation = copy->Second();
    // The point must be given as an equation, variable on the left and value on the right: x^2
    // with x = 3 gives 9. With any other second operand the node comes back as an unevaluated
    // copy.
    if (equation.type() != rv_equal) return copy;
    SymScalar variable = equation->First();
    SymScalar value = equation->Second();
    SymScalar expression = copy->First();
    return expression.EvaluateAt(variable, value, true);
}

bool DoEvaluateAtMorpher::IsApplicable(SymScalar const& x) { return x.type() == rv_evaluate_at; }

SymScalar SimplifyEquationMorpher::Apply(SymScalar const& x0) {
    if (x0.type() != rv_equal) return x0;
    SymScalar x = PrivateCopy(x0);
    // A numeric factor can be dropped only against zero: 2x = 0 and x = 0 have the same solution,
    // 2x = 4 and x = 4 do not.
    if (!x->Second().IsZero()) return x;
    SymScalar left = x->First().FactorContent();
    // Without a product at the top there is no separate factor to drop, and the copy is returned
    // without the factoring. For a left side factored as 2 * (3x + 2y), the loop below skips the 2
    // and leaves 3x + 2y = 0.
    if (left.type() != rv_product) return x;
    SymScalar product(1);
    SymScalarListIterator it(As<ProductRValue>(left.GetRValue())->Operands());
    for (SymScalar* factor = it.Head(); factor; factor = it.Next())
        if (!(*factor)->IsNumeric()) product = product * *factor;
    return SymScalar(new EqualRValue(product, SymScalar(0), false, true));
}

bool SimplifyEquationMorpher::IsApplicable(SymScalar const& x) { return x.type() == rv_equal; }

// The exact root nearest the node's last numeric root, or a new solve node.
SymScalar PerformSolveMorpher::Apply(SymScalar const& x0) {
    if (x0.type() != rv_solve) return x0;
    // Copies of the node start again from 1: the last root is read here.
    SCReal last = As<SolveRValue>(x0.GetRValue())->StoredValue();
    SymScalar x = PrivateCopy(x0);
    Solver solver(x->First(), x->Second());
    solver.Solve();
    // The last numeric root selects among the exact ones: for roots 2 and -2 and a last root of
    // 1.5, the result is 2.
    return solver.GetBestSolution(last);
}

bool PerformSolveMorpher::IsApplicable(SymScalar const& x) { return x.type() == rv_solve; }

SymScalar PerformImplicitizationMorpher::Apply(SymScalar const& x) {
    if (x.type() != rv_implicitize) return x;
    SymScalar copy = PrivateCopy(x);
    FullSubstituteAndSimplifyMorpher simplify;
    SymScalar first = simplify.Apply(copy->First(), m_assumptions);
    SymScalar second = simplify.Apply(copy->Second(), m_assumptions);
    OrderedSymScalarSet assumptions;
    // Simplifying can wrap a coordinate in assumptions. Both are stripped into one set, so the
    // search for the equation sees bare expressions and the conditions of both coordinates are
    // kept together.
    first = first.RemoveAssumptions(assumptions);
    second = second.RemoveAssumptions(assumptions);
    SymScalar equation;
    // On failure the original node is returned, and the simplified coordinates and their
    // assumptions are dropped with the copy.
    if (!ImplicitEquationOfCurve(first, second, copy->Third(), equation)) return x;
    if (assumptions.Count() == 0) return equation;
    // The equation was derived from the stripped coordinates, so it holds under their assumptions
    // and has to carry them along.
    return SymScalar(new RVExpressionWithAssumptions(equation, assumptions));
}

bool PerformImplicitizationMorpher::IsApplicable(SymScalar const& x) { return x.type() == rv_implicitize; }

SymScalar EvaluateSumsMorpher::Apply(SymScalar const& x) {
    if (x.type() != rv_unevaluated_sum) return x;
    SymScalar copy = PrivateCopy(x);
    ExpandOperandFunctional expand;
    // The operands are expanded in place before the sum itself, which is possible because the copy
    // is private.
    copy->ApplyFunctionalToChildren(&expand);
    SymScalar result = Evaluated(copy->Expand());
    // All or nothing: if a sum is left anywhere in the result, even a nested one, the whole
    // expansion is discarded for the original node.
    if (ContainsKind(result, rv_unevaluated_sum)) return x;
    return result;
}

bool EvaluateSumsMorpher::IsApplicable(SymScalar const& x) { return x.type() == rv_unevaluated_sum; }
