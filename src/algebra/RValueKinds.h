#pragma once

// The node kinds with operands: their type codes, precedences, the members
// their stream form carries, and how each makes a node of its own kind over
// new operands. The algebra and printing of most kinds come with their own
// subsystems; here every kind can be built, copied, compared, evaluated
// numerically where its rule is plain, and written and read back.

#include "algebra/GeometryRValue.h"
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

// The value of the first branch whose condition holds: pieces (PieceRValue)
// in order, normally ended by a final branch (OtherwiseRValue). Items of
// other kinds are passed over.
class PiecewiseRValue : public NaryRValue {
public:
    using NaryRValue::NaryRValue;
    int type() const override { return rv_piecewise; }
    int Precedence() const override { return 0; }
    // The first piece whose condition is above 0, or the final branch;
    // indeterminate when none applies (0 in EvaluateAtReal).
    SCReal AsSCReal() const override;
    void ComputeTempReal() const override;
    SCReal EvaluateAtReal(SymScalar const& x, SCReal value) const override;
    // The branch the exact tests of the conditions decide, else the node.
    SymScalar EvaluateNode() override;
    void PrintNode(PrintContext const& context) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    // The branch that holds at the current values, with the condition under
    // which it applies (for the final branch: not the disjunction of the
    // conditions passed over); false, both untouched, when none applies.
    bool EvaluateWithAssumption(SymScalar& value, SymScalar& condition) const;
    std::unique_ptr<NaryRValue> CreateSameType(SymScalarList const& operands) const override;
    CEString MathMLTag() const override;
    SymScalar UnitOperand() const override { return SymScalar(0); }
    SymScalar CoefficientOfLast() const override { return SymScalar(1); }
    SymScalar PolynomialDerivative(SymScalar& x) override { return RValue::PolynomialDerivative(x); }
};

// ---- one-operand kinds with members of their own ----

// The statement e > 0 (sense 0) or e < 0 (sense 1) about its operand e.
// Numerically 0; the algebra systems print it as the relation to 0.
class RVAssumption : public UnaryRValue {
public:
    RVAssumption() = default;
    RVAssumption(SymScalar const& argument, int code) : UnaryRValue(argument), m_code(code) {}
    int type() const override { return rv_assumption; }
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    void PrintNode(PrintContext const& context) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const&) const override { return SCReal(0); }
    CEString MathMLTag() const override;
    int CanonicalCompareNodes(RValue const* other) const override;
    int Code() const { return m_code; }

    // In place, on a node held privately: the expression shrunk while the
    // statement stays equivalent for the current signs (SimplifyStep until it
    // changes nothing).
    void Simplify();
    bool SimplifyStep();
    bool SimplifySum();
    bool SimplifyProduct();
    bool SimplifyPower();
    // > becomes < and < becomes >.
    void ReverseAssumption();

private:
    int m_code = 0;
};

// An expression with the assumptions under which it was simplified.
// Numerically and in source code it is its expression; the algebra systems,
// MathML and the layout also show the assumptions.
class RVExpressionWithAssumptions : public UnaryRValue {
public:
    RVExpressionWithAssumptions() = default;
    RVExpressionWithAssumptions(SymScalar const& expression, SymScalarList const& assumptions)
        : UnaryRValue(expression), m_assumptions(assumptions) {}
    int type() const override { return rv_expression_with_assumptions; }
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    void PrintNode(PrintContext const& context) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return a; }
    CEString MathMLTag() const override;
    // Copies of the expression and of every assumption, as the other kinds
    // copy their operands.
    SymScalar Clone() const override;
    SymScalar DeepClone() const override;
    // The expression and every assumption evaluated.
    SymScalar EvaluateChildren() override;
    SymScalar Evaluate() override;
    // The expression rationally simplified; the assumptions are not.
    SymScalar RationalSimplify() override;
    void ApplyFunctionalToChildren(SymScalarFunctional* functional) override;
    SymScalarList const& Assumptions() const { return m_assumptions; }

private:
    SymScalar CloneWithAssumptions(bool deep) const;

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
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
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

// ---- two- and three-operand kinds with members of their own ----

// left = right. With whole_equation set the equation may be rearranged as a
// whole (fractions cleared across both sides); with it clear each side is
// treated on its own. ellipse_flag marks the implicit equation of an ellipse
// and is only carried along.
class EqualRValue : public BinaryRValue {
public:
    EqualRValue() = default;
    EqualRValue(SymScalar const& a, SymScalar const& b, bool ellipse_flag = false, bool whole_equation = true)
        : BinaryRValue(a, b), m_ellipse_flag(ellipse_flag), m_whole_equation(whole_equation) {}
    int type() const override { return rv_equal; }
    bool IsCondition() const override { return true; }
    int Precedence() const override { return 6; }
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    int IsExactlySatisfied() const override;
    // Fractions cleared across both sides; unchanged without whole_equation.
    SymScalar RationalSimplify() override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    // 1 when the two values are equal, else 0 (no derivatives).
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override { return SCReal(a == b ? 1.0 : 0.0); }
    CEString MathMLTag() const override;
    bool EllipseFlag() const { return m_ellipse_flag; }
    bool WholeEquation() const { return m_whole_equation; }

private:
    bool m_ellipse_flag = false;
    bool m_whole_equation = true;
};

// A relation: 0 less than, 1 at most, 2 at least, 3 greater than. Any other
// code (only from a stream) relates nothing: no operator, value 0, undecided.
class InequalityRValue : public BinaryRValue {
public:
    InequalityRValue() = default;
    InequalityRValue(SymScalar const& a, SymScalar const& b, int relation) : BinaryRValue(a, b), m_relation(relation) {}
    int type() const override { return rv_inequality; }
    bool IsCondition() const override { return true; }
    int Precedence() const override { return 5; }
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    int IsExactlySatisfied() const override;
    // Fractions cleared across both sides; the relation is kept as it is.
    SymScalar RationalSimplify() override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override;
    CEString MathMLTag() const override;
    int Relation() const { return m_relation; }
    // The relation of an operator text: "<" 0, "<=" or U+2264 1, ">=" or
    // U+2265 2, ">" 3 (and 0 for any other text).
    static int InequalityType(CEString const& text);
    // The operator of plain text and the layout (U+2264, U+2265 for the
    // non-strict ones), and of every other notation ("<=", ">="); empty for
    // a code without a relation.
    CEString InequalitySymbol() const;
    CEString CInequalitySymbol() const;

private:
    int m_relation = 0;
};

// The numeric first derivative of f by the variable x at the value at (the
// limit of chord gradients). Defined with the numeric toolbox.
SCReal ApproximateDerivativeAt(SymScalar const& f, SymScalar const& x, SCReal const& at);

// d f / d x held as a node: the expression f, then the variable x. Symbolic
// evaluation differentiates; the numeric value is a numerically approximated
// derivative at the value of x.
class DerivativeRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_derivative; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    // The evaluated symbolic derivative. An expression that answers its
    // derivative with this very derivative node again leaves the node as it
    // is, so that evaluation ends.
    SymScalar EvaluateNode() override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& f, SCReal const& x) const override;
    CEString MathMLTag() const override;
};

// Written as, and read back as, a plain derivative. Evaluation leaves it as
// it is; its text is Diff(f,x).
class InertDerivativeRValue : public DerivativeRValue {
public:
    using DerivativeRValue::DerivativeRValue;
    void PrintNode(PrintContext const& context) const override;
    SymScalar EvaluateNode() override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
};

// A derivative that stays a node under evaluation (only its operands are
// evaluated).
class DelayedEvaluationDerivativeRValue : public DerivativeRValue {
public:
    using DerivativeRValue::DerivativeRValue;
    int type() const override { return rv_delayed_derivative; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SymScalar EvaluateNode() override { return SymScalar(this); }
    // Not entered: wrapped in an evaluate-at node at variable = value.
    SymScalar EvaluateAt(SymScalar& x, SymScalar& value, bool into_intermediates) override;
};

// A root of the equation (or of the expression = 0) in the solve variable,
// found numerically from the root of the previous evaluation.
class SolveRValue : public BinaryRValue {
public:
    // Read back from a stream, the node starts from 0.
    SolveRValue() = default;
    SolveRValue(SymScalar const& equation, SymScalar const& variable, SCReal start = SCReal(1))
        : BinaryRValue(equation, variable), m_value(start) {}
    int type() const override { return rv_solve; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    // A value that is not finite is not kept: a search could not start there.
    void SetRealValue(SCReal const& value) override;
    void PrintNode(PrintContext const& context) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    // An unevaluated derivative node, not an implicit derivative.
    SymScalar Derivative(SymScalar& x) override;
    // A root near the stored value, which it replaces; indeterminate when the
    // search fails, the stored value unchanged.
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override;
    // The exact root nearest the stored value, where the symbolic solver finds
    // one; else the node itself, still solved numerically.
    SymScalar DoEvaluation() override;
    bool HaveEvaluationTransform() const override { return true; }
    CEString MathMLTag() const override;
    SCReal const& StoredValue() const { return m_value; }
    // Left side minus right side of an equation, else the first operand.
    SymScalar ObjectiveFunction() const;

private:
    mutable SCReal m_value;
};

// A root of objective in variable searched from start outwards (defined by
// the numeric toolbox); false when none was found.
bool SolveRootNear(SymScalar const& objective, SymScalar const& variable, SCReal const& start, int sign_type,
                   SCReal& root);

// The second operand (the zero value) when the first (the test) is zero,
// else the third (the otherwise value). Numerically the test is zero below
// 1e-8; symbolic evaluation picks the zero value only when the test is
// exactly zero (exact_zero_test set) or tiny (clear), and never the otherwise
// value. Generated code compares against 1.0e-7 of the zero's size.
class IfZeroRValue : public TernaryRValue {
public:
    IfZeroRValue() = default;
    // Numerically a is zero below 1e-8 of zero_size: 1 for a pure number, the figure's unit for
    // a length.
    IfZeroRValue(SymScalar const& a, SymScalar const& b, SymScalar const& c, bool exact_zero_test,
                 double zero_size = 1.0)
        : TernaryRValue(a, b, c), m_exact_zero_test(exact_zero_test), m_zero_size(zero_size) {}
    int type() const override { return rv_if_zero; }
    int Precedence() const override { return 0; }
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    SymScalar EvaluateNode() override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b, SymScalar const& c) const override;
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b, SCReal const& c) const override;
    CEString MathMLTag() const override;
    bool ExactZeroTest() const { return m_exact_zero_test; }
    double ZeroSize() const { return m_zero_size; }

private:
    bool m_exact_zero_test = false;
    double m_zero_size = 1.0;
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
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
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
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return a; }
    // The operand with its products and powers of sums multiplied out.
    SymScalar EvaluateNode() override;
    CEString FunctionName() const override;
    CEString MathMLTag() const override;
};

// The negation of a condition: 1 exactly when the operand's value is 0.
class LogicalNotRValue : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;
    int type() const override { return rv_logical_not; }
    bool IsCondition() const override { return true; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    int IsExactlySatisfied() const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override;
    CEString MathMLTag() const override;
};

// The final branch of a piecewise expression: its value applies when no
// piece before it does.
class OtherwiseRValue : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;
    int type() const override { return rv_otherwise; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return a; }
    CEString MathMLTag() const override;
};

// An expression E to be evaluated at the equation x = value; numerically E.
class EvaluateAtRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_evaluate_at; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& e, SCReal const&) const override { return e; }
};

// Two expressions for one quantity. Its value is the first's; wherever it is
// shown it is its alternative with fewer nodes (the second on a tie).
class EitherOrRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_either_or; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const&) const override { return a; }
    SymScalar SimplestTerm() const;
};

// The conjunction and the disjunction of two conditions. An operand counts
// as true only at the value 1 exactly.
class LogicalAndRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_logical_and; }
    bool IsCondition() const override { return true; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    int IsExactlySatisfied() const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override;
    CEString MathMLTag() const override;
};

class LogicalOrRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_logical_or; }
    bool IsCondition() const override { return true; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    int IsExactlySatisfied() const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override;
    CEString MathMLTag() const override;
};

// One branch of a piecewise expression: the value, then its condition.
class PieceRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_piece; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& value, SCReal const&) const override { return value; }
    CEString MathMLTag() const override;
};

// A request to eliminate the parameter t of the curve (x(t), y(t)); a pass
// of the simplifier replaces it. Until then it prints as a call and has the
// value of x(t).
class ImplicitizeRValue : public TernaryRValue {
public:
    using TernaryRValue::TernaryRValue;
    int type() const override { return rv_implicitize; }
    int Precedence() const override { return 0; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b, SymScalar const& c) const override;
    SCReal EvaluateNodeReal(SCReal const& x, SCReal const&, SCReal const&) const override { return x; }
    CEString MathMLTag() const override;
};
