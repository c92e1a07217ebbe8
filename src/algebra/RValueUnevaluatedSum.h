#pragma once

// The symbolic sum of a summand over an integer index between two limits,
// both included. Inert under evaluation: DoSum (called by the integral
// morpher of the simplifier and by Expand) sums short ranges term by term and
// otherwise looks for an indefinite sum F, F(k+1) - F(k) = f(k), giving
// F(upper + 1) - F(lower). What cannot be summed stays a sum node.

#include "algebra/RValueBases.h"

class UnevaluatedSumRValue : public QuaternaryRValue {
public:
    // The indefinite sum of g(a*k + b) for one function g.
    class TranscendentalIndefiniteSumGenerator;
    class ExpIndefiniteSumGenerator;
    class PowerIndefiniteSumGenerator;
    class SinIndefiniteSumGenerator;
    class CosIndefiniteSumGenerator;
    class SinhIndefiniteSumGenerator;
    class CoshIndefiniteSumGenerator;

    // Ranges of at most this many terms are summed term by term.
    static constexpr int kTermByTermLimit = 15;
    // The numeric value adds at most this many terms; a longer range has an
    // indeterminate value.
    static constexpr int64_t kMaxNumericTerms = 1000000;

    using QuaternaryRValue::QuaternaryRValue;
    int type() const override { return rv_unevaluated_sum; }
    int Precedence() const override { return 0; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b, SymScalar const& c,
                                           SymScalar const& d) const override {
        return std::make_unique<UnevaluatedSumRValue>(a, b, c, d);
    }
    CEString MathMLTag() const override;
    void PrintNode(PrintContext const& context) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    SymScalar EvaluateNode() override { return SymScalar(this); }
    SCReal EvaluateNodeReal(SCReal const& summand, SCReal const& index, SCReal const& lower,
                            SCReal const& upper) const override;
    SymScalar Derivative(SymScalar& x) override;
    bool CanExpand() const override;
    bool IsFullyExpanded() const override;
    SymScalar Expand() override { return DistributeSum(); }

    // ---- the driver ----
    SymScalar DoSum();
    // f(l) + f(l+1) + ... + f(l+n-1), evaluated; 0 for n <= 0.
    SymScalar DoSum(int n);
    // F(u+1) - F(l), evaluated.
    SymScalar DefiniteSum(SymScalar const& F);
    SymScalar DistributeSum();

    // ---- closed forms ----
    SymScalar SumOfProduct();
    SymScalar SumOfPower();
    SymScalar SumOfIntegerPower(int d);
    SymScalar SumOfTranscendental(TranscendentalIndefiniteSumGenerator& generator);
    // The indefinite sum of k^d: B_(d+1)(k) / (d+1), expanded.
    SymScalar InverseDifference(int d);
    // B_n(k), expanded, in this node's index variable.
    SymScalar BernoulliPolynomial(int n);

private:
    // e contains the index, also inside intermediate variables.
    bool HasIndex(SymScalar const& e) const;
};
