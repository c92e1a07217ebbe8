#pragma once

// The node kinds with operands: their type codes, precedences, the members
// their stream form carries, and how each makes a node of its own kind over
// new operands. The algebra and printing of most kinds come with their own
// subsystems; here every kind can be built, copied, compared, evaluated
// numerically where its rule is plain, and written and read back.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueBases.h"
#include "algebra/RValueFunctions.h"
#include "base/SCFile.h"

// The un-normalised builders a + b, a * b and base ^ exponent: the symbolic
// scalar operators under the names the leaves use.
SymScalar MakeSum(SymScalar const& a, SymScalar const& b);
SymScalar MakeProduct(SymScalar const& a, SymScalar const& b);
SymScalar MakePower(SymScalar const& base, SymScalar const& exponent);

// ---- n-ary kinds ----

class PiecewiseRValue : public NaryRValue {
public:
    using NaryRValue::NaryRValue;
    int type() const override { return rv_piecewise; }
    int Precedence() const override { return 0; }
    // Code goes through the generator.
    void PrintNode(PrintContext const& context) const override;
    std::unique_ptr<NaryRValue> CreateSameType(SymScalarList const& operands) const override {
        return std::make_unique<PiecewiseRValue>(operands);
    }
    CEString MathMLTag() const override;
    SymScalar UnitOperand() const override { return SymScalar(0); }
    SymScalar CoefficientOfLast() const override { return SymScalar(1); }
    SymScalar PolynomialDerivative(SymScalar& x) override { return RValue::PolynomialDerivative(x); }
};

// ---- one-operand kinds with members of their own ----

// An assumption about its operand; the code says which.
class RVAssumption : public UnaryRValue {
public:
    RVAssumption() = default;
    RVAssumption(SymScalar const& argument, int code) : UnaryRValue(argument), m_code(code) {}
    int type() const override { return rv_assumption; }
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<RVAssumption>(a, m_code);
    }
    CEString MathMLTag() const override;
    int CanonicalCompareNodes(RValue const* other) const override;
    int Code() const { return m_code; }

private:
    int m_code = 0;
};

// An expression with the assumptions that hold for it.
class RVExpressionWithAssumptions : public UnaryRValue {
public:
    RVExpressionWithAssumptions() = default;
    RVExpressionWithAssumptions(SymScalar const& expression, SymScalarList const& assumptions)
        : UnaryRValue(expression), m_assumptions(assumptions) {}
    int type() const override { return rv_expression_with_assumptions; }
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<RVExpressionWithAssumptions>(a, m_assumptions);
    }
    SCReal EvaluateNodeReal(SCReal const& a) const override { return a; }
    CEString MathMLTag() const override;
    SymScalar Clone() const override;
    void ApplyFunctionalToChildren(SymScalarFunctional* functional) override;
    SymScalarList const& Assumptions() const { return m_assumptions; }

private:
    SymScalarList m_assumptions;
};

// The entry node of a list with use counts: the operand and how often it was added.
class RVScalarPlusCount : public UnaryRValue {
public:
    RVScalarPlusCount() = default;
    RVScalarPlusCount(SymScalar const& expression, int count) : UnaryRValue(expression), m_count(count) {}
    int type() const override { return rv_scalar_plus_count; }
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<RVScalarPlusCount>(a, m_count);
    }
    SCReal EvaluateNodeReal(SCReal const& a) const override { return a; }
    // No function name and no brackets: its text is its operand's.
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override { return m_operand[0]->Derivative(x); }
    SymScalar Negative() const override { return m_operand[0]->Negative(); }
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }

private:
    int m_count = 0;
};

// A measurement of geometry or mechanics: its operands name the measured
// objects; the last measured numbers travel with the node.
template <class Base, int Values>
class MeasurementRValue : public Base {
public:
    using Base::Base;
    void Write(SCWriteFile& file) override {
        Base::Write(file);
        for (SCReal& value : m_measured) value.Write(file);
    }
    void Read(SCReadFile& file) override {
        Base::Read(file);
        for (SCReal& value : m_measured) value.Read(file);
    }
    SCReal const& Measured(int i) const { return m_measured[i]; }
    void SetMeasured(int i, SCReal const& value) { m_measured[i] = value; }

protected:
    SCReal m_measured[Values];
};

#define LUMBRA_MEASUREMENT_KIND(Class, Base, Values, Code)                                        \
    class Class : public MeasurementRValue<Base, Values> {                                        \
    public:                                                                                       \
        using MeasurementRValue<Base, Values>::MeasurementRValue;                                 \
        int type() const override { return Code; }                                                \
        std::unique_ptr<RValue> CreateSameType(LUMBRA_MEASUREMENT_PARAMS_##Base) const override { \
            auto node = std::make_unique<Class>(LUMBRA_MEASUREMENT_ARGS_##Base);                  \
            for (int i = 0; i < Values; ++i) node->m_measured[i] = m_measured[i];                 \
            return node;                                                                          \
        }                                                                                         \
    }
#define LUMBRA_MEASUREMENT_PARAMS_UnaryRValue SymScalar const& a
#define LUMBRA_MEASUREMENT_ARGS_UnaryRValue a
#define LUMBRA_MEASUREMENT_PARAMS_BinaryRValue SymScalar const &a, SymScalar const &b
#define LUMBRA_MEASUREMENT_ARGS_BinaryRValue a, b
#define LUMBRA_MEASUREMENT_PARAMS_TernaryRValue SymScalar const &a, SymScalar const &b, SymScalar const &c
#define LUMBRA_MEASUREMENT_ARGS_TernaryRValue a, b, c

LUMBRA_MEASUREMENT_KIND(DistanceRValue, BinaryRValue, 1, rv_distance);
LUMBRA_MEASUREMENT_KIND(BinarySlopeRValue, BinaryRValue, 1, rv_binary_slope);
LUMBRA_MEASUREMENT_KIND(BinaryDirectionRValue, BinaryRValue, 1, rv_binary_direction);
LUMBRA_MEASUREMENT_KIND(BinaryAngleRValue, BinaryRValue, 1, rv_binary_angle);
LUMBRA_MEASUREMENT_KIND(TernaryAngleRValue, TernaryRValue, 1, rv_ternary_angle);
LUMBRA_MEASUREMENT_KIND(UnarySlopeRValue, UnaryRValue, 1, rv_unary_slope);
LUMBRA_MEASUREMENT_KIND(UnaryDirectionRValue, UnaryRValue, 1, rv_unary_direction);
LUMBRA_MEASUREMENT_KIND(LengthRValue, UnaryRValue, 1, rv_length);
LUMBRA_MEASUREMENT_KIND(RadiusRValue, UnaryRValue, 1, rv_radius);
LUMBRA_MEASUREMENT_KIND(AreaRValue, UnaryRValue, 1, rv_area);
LUMBRA_MEASUREMENT_KIND(PerimeterRValue, UnaryRValue, 1, rv_perimeter);
LUMBRA_MEASUREMENT_KIND(CoordinatesRValue, UnaryRValue, 2, rv_coordinates);
LUMBRA_MEASUREMENT_KIND(CoefficientsRValue, UnaryRValue, 2, rv_coefficients);
LUMBRA_MEASUREMENT_KIND(CentroidRValue, UnaryRValue, 2, rv_centroid);
LUMBRA_MEASUREMENT_KIND(VelocityRValue, UnaryRValue, 2, rv_velocity);
LUMBRA_MEASUREMENT_KIND(AccelerationRValue, UnaryRValue, 2, rv_acceleration);
LUMBRA_MEASUREMENT_KIND(AngularVelocityRValue, UnaryRValue, 1, rv_angular_velocity);
LUMBRA_MEASUREMENT_KIND(AngularAccelerationRValue, UnaryRValue, 1, rv_angular_acceleration);
LUMBRA_MEASUREMENT_KIND(ReactionForceRValue, UnaryRValue, 1, rv_reaction_force);
LUMBRA_MEASUREMENT_KIND(ResultantAccelerationRValue, UnaryRValue, 1, rv_resultant_acceleration);
LUMBRA_MEASUREMENT_KIND(ForceOnPinRValue, BinaryRValue, 2, rv_force_on_pin);

// A moment of a given kind.
class MomentRValue : public MeasurementRValue<UnaryRValue, 1> {
public:
    MomentRValue() = default;
    MomentRValue(SymScalar const& a, int kind) : MeasurementRValue(a), m_kind(kind) {}
    int type() const override { return rv_moment; }
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    int Kind() const { return m_kind; }

private:
    int m_kind = 0;
};

// ---- two- and three-operand kinds with members of their own ----

// An equation; the two flags are options of its simplification.
class EqualRValue : public BinaryRValue {
public:
    EqualRValue() = default;
    EqualRValue(SymScalar const& a, SymScalar const& b, bool first_flag = false, bool second_flag = true)
        : BinaryRValue(a, b), m_first_flag(first_flag), m_second_flag(second_flag) {}
    int type() const override { return rv_equal; }
    bool IsCondition() const override { return true; }
    int Precedence() const override { return 6; }
    // Code goes through the generator.
    void PrintNode(PrintContext const& context) const override;
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<EqualRValue>(a, b, m_first_flag, m_second_flag);
    }
    // 1 when the two values are equal, else 0 (no derivatives).
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override { return SCReal(a == b ? 1.0 : 0.0); }
    CEString MathMLTag() const override;
    bool FirstFlag() const { return m_first_flag; }
    bool SecondFlag() const { return m_second_flag; }

private:
    bool m_first_flag = false;
    bool m_second_flag = true;
};

// A relation: 0 less than, 1 at most, 2 at least, 3 greater than.
class InequalityRValue : public BinaryRValue {
public:
    InequalityRValue() = default;
    InequalityRValue(SymScalar const& a, SymScalar const& b, int relation) : BinaryRValue(a, b), m_relation(relation) {}
    int type() const override { return rv_inequality; }
    bool IsCondition() const override { return true; }
    int Precedence() const override { return 5; }
    // Code goes through the generator.
    void PrintNode(PrintContext const& context) const override;
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<InequalityRValue>(a, b, m_relation);
    }
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override;
    CEString MathMLTag() const override;
    int Relation() const { return m_relation; }
    // The relation of an operator text: "<" 0, "<=" or U+2264 1, ">=" or
    // U+2265 2, ">" 3 (and 0 for any other text).
    static int InequalityType(CEString const& text);

private:
    int m_relation = 0;
};

class DerivativeRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_derivative; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<DerivativeRValue>(a, b);
    }
    CEString MathMLTag() const override;
};

// Written as, and read back as, a plain derivative.
class InertDerivativeRValue : public DerivativeRValue {
public:
    using DerivativeRValue::DerivativeRValue;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<InertDerivativeRValue>(a, b);
    }
};

// Stays unevaluated until DoEvaluation.
class DelayedEvaluationDerivativeRValue : public DerivativeRValue {
public:
    using DerivativeRValue::DerivativeRValue;
    int type() const override { return rv_delayed_derivative; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<DelayedEvaluationDerivativeRValue>(a, b);
    }
    SymScalar EvaluateNode() override { return SymScalar(this); }
    // Not entered: wrapped in an evaluate-at node at variable = value.
    SymScalar EvaluateAt(SymScalar& x, SymScalar& value, bool into_intermediates) override;
};

// A solve; its numeric evaluation reads the value stored by SetRealValue.
class SolveRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_solve; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<SolveRValue>(a, b);
    }
    void SetRealValue(SCReal const& value) override { m_value = value; }
    CEString MathMLTag() const override;
    SCReal const& StoredValue() const { return m_value; }

private:
    SCReal m_value;
};

// The second operand when the first is zero (exactly, or within 1e-8 when
// the exact-test flag is clear), else the third.
class IfZeroRValue : public TernaryRValue {
public:
    IfZeroRValue() = default;
    IfZeroRValue(SymScalar const& a, SymScalar const& b, SymScalar const& c, bool exact)
        : TernaryRValue(a, b, c), m_exact(exact) {}
    int type() const override { return rv_if_zero; }
    int Precedence() const override { return 0; }
    // Code goes through the generator.
    void PrintNode(PrintContext const& context) const override;
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b, SymScalar const& c) const override {
        return std::make_unique<IfZeroRValue>(a, b, c, m_exact);
    }
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b, SCReal const& c) const override;
    CEString MathMLTag() const override;
    bool Exact() const { return m_exact; }

private:
    bool m_exact = false;
};

// ---- the factory ----

// Recreates nodes from their type codes for the byte-stream reader.
class RValueFactory : public SCObjectFactory {
public:
    // A new, empty node of the kind with that code, or null for a code
    // without a kind. Code 6 makes a minus-infinity leaf.
    SCSequenceableObject* CreateObjectOfType(int code) override;
};

// ---- kinds without members of their own ----

// An opaque wrapper that polynomial and rational algorithms see as one atom,
// tagged with the number of the marking pass that made it. The pass number is
// not written to the byte stream: wrappers live only between a marking pass
// and its removal.
class InertRValue : public UnaryRValue {
public:
    InertRValue() = default;
    explicit InertRValue(SymScalar const& a, int32_t index = 0) : UnaryRValue(a), m_index(index) {}
    int type() const override { return rv_inert; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<InertRValue>(a, m_index);
    }
    SCReal EvaluateNodeReal(SCReal const& a) const override { return a; }
    CEString FunctionName() const override;
    int32_t Index() const { return m_index; }

private:
    int32_t m_index = 0;
};

class ExpandRValue : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;
    int type() const override { return rv_expand; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<ExpandRValue>(a);
    }
    SCReal EvaluateNodeReal(SCReal const& a) const override { return a; }
    CEString MathMLTag() const override;
};

class LogicalNotRValue : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;
    int type() const override { return rv_logical_not; }
    bool IsCondition() const override { return true; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<LogicalNotRValue>(a);
    }
    CEString MathMLTag() const override;
};

class OtherwiseRValue : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;
    int type() const override { return rv_otherwise; }
    // Code goes through the generator.
    void PrintNode(PrintContext const& context) const override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<OtherwiseRValue>(a);
    }
    CEString MathMLTag() const override;
};

class ParametricEquationsRValue : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;
    int type() const override { return rv_parametric_equations; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<ParametricEquationsRValue>(a);
    }
};

class ImplicitEquationRValue : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;
    int type() const override { return rv_implicit_equation; }
    // Its equation is produced by DoEvaluation.
    bool HaveEvaluationTransform() const override { return true; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<ImplicitEquationRValue>(a);
    }
};

class EvaluateAtRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_evaluate_at; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<EvaluateAtRValue>(a, b);
    }
};

class EitherOrRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_either_or; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<EitherOrRValue>(a, b);
    }
};

class IndefiniteIntegralRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_indefinite_integral; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<IndefiniteIntegralRValue>(a, b);
    }
    CEString MathMLTag() const override;
};

class LogicalAndRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_logical_and; }
    bool IsCondition() const override { return true; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<LogicalAndRValue>(a, b);
    }
    CEString MathMLTag() const override;
};

class LogicalOrRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_logical_or; }
    bool IsCondition() const override { return true; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<LogicalOrRValue>(a, b);
    }
    CEString MathMLTag() const override;
};

class PieceRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_piece; }
    // Code goes through the generator.
    void PrintNode(PrintContext const& context) const override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<PieceRValue>(a, b);
    }
    CEString MathMLTag() const override;
};

class CartesianVectorRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_cartesian_vector; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<CartesianVectorRValue>(a, b);
    }
};

class ImplicitizeRValue : public TernaryRValue {
public:
    using TernaryRValue::TernaryRValue;
    int type() const override { return rv_implicitize; }
    int Precedence() const override { return 0; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b, SymScalar const& c) const override {
        return std::make_unique<ImplicitizeRValue>(a, b, c);
    }
    CEString MathMLTag() const override;
};

class UnevaluatedSumRValue : public QuaternaryRValue {
public:
    using QuaternaryRValue::QuaternaryRValue;
    int type() const override { return rv_unevaluated_sum; }
    int Precedence() const override { return 0; }
    // Code goes through the generator.
    void PrintNode(PrintContext const& context) const override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b, SymScalar const& c,
                                           SymScalar const& d) const override {
        return std::make_unique<UnevaluatedSumRValue>(a, b, c, d);
    }
    CEString MathMLTag() const override;
};

class IntegralRValue : public QuaternaryRValue {
public:
    using QuaternaryRValue::QuaternaryRValue;
    int type() const override { return rv_integral; }
    int Precedence() const override { return 0; }
    // Code goes through the generator.
    void PrintNode(PrintContext const& context) const override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b, SymScalar const& c,
                                           SymScalar const& d) const override {
        return std::make_unique<IntegralRValue>(a, b, c, d);
    }
    CEString MathMLTag() const override;
};
