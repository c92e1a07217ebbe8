#pragma once

// The fixed-arity node bases (one to four operands) and the n-ary base. They
// implement once the structural operations of every kind with operands:
// copying, ordering, substitution, evaluation, visiting and the stream form.
// A concrete kind supplies its type code, its precedence, CreateSameType and
// EvaluateNodeReal, plus whatever algebra and printing it overrides.

#include <memory>
#include <utility>

#include "algebra/RValue.h"
#include "algebra/RValuePrint.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"

class TermDecomposer;

// The common machinery of the fixed-arity bases over N operand handles.
template <int N>
class FixedArityRValue : public RValue {
public:
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    SCReal AsSCReal() const override;
    void ComputeTempReal() const override;
    SymScalar EvaluateAt(SymScalar& x, SymScalar& value, bool into_intermediates) override;
    SCReal EvaluateAtReal(SymScalar const& x, SCReal value) const override;
    SymScalar EvaluateChildren() override;
    SymScalar Evaluate() override;
    void ApplyFunctionalToChildren(SymScalarFunctional* functional) override;
    int CompareChildren(RValue const* other, SymScalarComparison const& comparison) const override;
    SymScalar First() const override { return m_operand[0]; }
    SymScalar* FirstPtr() override { return &m_operand[0]; }
    SymScalar* SecondPtr() override;
    int Length() const override { return N; }
    SymScalar Clone() const override;
    SymScalar DeepClone() const override;
    bool IsNumeric() const override;
    void SetDependsOn(SymScalar& x) const override;
    bool CheckArguments() const override;

    // Direct access to an operand handle, for kinds and tests.
    SymScalar const& Operand(int i) const { return m_operand[i]; }

protected:
    // Every operand an integer 0 (the node factory's empty node).
    FixedArityRValue() = default;
    template <class... Operands>
    explicit FixedArityRValue(Operands const&... operands) : m_operand{operands...} {}
    // Calls the kind's EvaluateNodeReal with the N values in operand order.
    virtual SCReal EvaluateFromValues(SCReal const* values) const = 0;
    // Calls the kind's CreateSameType with the N operands in operand order.
    virtual std::unique_ptr<RValue> CreateFromOperands(SymScalar const* operands) const = 0;
    // Evaluates the operands. When every evaluated handle is the stored one,
    // kept is set and null is answered; otherwise a new node of this kind on
    // the evaluated operands.
    std::unique_ptr<RValue> EvaluateOperands(bool& kept);

    // Destroyed last operand first, as array members are.
    SymScalar m_operand[N];

private:
    // Evaluate, for a node met for the first time.
    SymScalar EvaluateOnce();
};

extern template class FixedArityRValue<1>;
extern template class FixedArityRValue<2>;
extern template class FixedArityRValue<3>;
extern template class FixedArityRValue<4>;

// One operand (the argument): elementary functions and the other one-argument
// kinds. Printed as the notation's function name and the argument in brackets.
class UnaryRValue : public FixedArityRValue<1> {
public:
    UnaryRValue() = default;
    explicit UnaryRValue(SymScalar const& argument);

    void PrintNode(PrintContext const& context) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    bool CheckArguments() const override;

    // A new node of this kind, with this node's own members, over the operand.
    virtual std::unique_ptr<RValue> CreateSameType(SymScalar const& argument) const = 0;
    // The kind's function of a number; indeterminate for a kind without a
    // numeric rule.
    virtual SCReal EvaluateNodeReal(SCReal const& argument) const;
    // The function's name in each notation; the defaults derive from the
    // plain name (C#, VB and VBA from the C name).
    virtual CEString FunctionName() const;
    virtual CEString MathematicaFunctionName() const;
    virtual CEString CSharpFunctionName() const;
    virtual CEString VBFunctionName(VBStyle style) const;
    virtual CEString JavaFunctionName() const;
    virtual CEString LuaFunctionName() const;
    virtual CEString PythonFunctionName() const;
    virtual CEString CFunctionName() const;
    virtual CEString MapleFunctionName() const;
    virtual CEString MupadFunctionName() const;
    virtual CEString DeriveFunctionName() const;
    virtual CEString MaximaFunctionName() const;
    virtual CEString NSpireFunctionName() const;
    virtual CEString MathMLTag() const;
    // The name of the column's notation, through the functions above.
    CEString FunctionNameIn(FunctionNameColumn column) const;
    // The default name of a column from the plain name, or from the C name
    // for the columns that derive from it (UsesCName).
    static CEString DerivedName(FunctionNameColumn column, CEString const& base);
    static bool UsesCName(FunctionNameColumn column);

protected:
    SCReal EvaluateFromValues(SCReal const* values) const override { return EvaluateNodeReal(values[0]); }
    std::unique_ptr<RValue> CreateFromOperands(SymScalar const* operands) const override {
        return CreateSameType(operands[0]);
    }
};

class BinaryRValue : public FixedArityRValue<2> {
public:
    BinaryRValue() = default;
    BinaryRValue(SymScalar const& first, SymScalar const& second);

    void PrintNode(PrintContext const& context) const override;

    SymScalar Second() const override { return m_operand[1]; }

    virtual std::unique_ptr<RValue> CreateSameType(SymScalar const& first, SymScalar const& second) const = 0;
    virtual SCReal EvaluateNodeReal(SCReal const& first, SCReal const& second) const;
    virtual CEString MathMLTag() const;

protected:
    SCReal EvaluateFromValues(SCReal const* v) const override { return EvaluateNodeReal(v[0], v[1]); }
    std::unique_ptr<RValue> CreateFromOperands(SymScalar const* o) const override { return CreateSameType(o[0], o[1]); }
};

class TernaryRValue : public FixedArityRValue<3> {
public:
    TernaryRValue() = default;
    TernaryRValue(SymScalar const& first, SymScalar const& second, SymScalar const& third);

    void PrintNode(PrintContext const& context) const override;

    SymScalar Second() const override { return m_operand[1]; }
    SymScalar Third() const override { return m_operand[2]; }

    virtual std::unique_ptr<RValue> CreateSameType(SymScalar const& first, SymScalar const& second,
                                                   SymScalar const& third) const = 0;
    virtual SCReal EvaluateNodeReal(SCReal const& first, SCReal const& second, SCReal const& third) const;
    virtual CEString MathMLTag() const;

protected:
    SCReal EvaluateFromValues(SCReal const* v) const override { return EvaluateNodeReal(v[0], v[1], v[2]); }
    std::unique_ptr<RValue> CreateFromOperands(SymScalar const* o) const override {
        return CreateSameType(o[0], o[1], o[2]);
    }
};

class QuaternaryRValue : public FixedArityRValue<4> {
public:
    QuaternaryRValue() = default;
    QuaternaryRValue(SymScalar const& first, SymScalar const& second, SymScalar const& third, SymScalar const& fourth);

    void PrintNode(PrintContext const& context) const override;
    SymScalar Second() const override { return m_operand[1]; }
    SymScalar Third() const override { return m_operand[2]; }
    SymScalar Fourth() const override { return m_operand[3]; }

    virtual std::unique_ptr<RValue> CreateSameType(SymScalar const& first, SymScalar const& second,
                                                   SymScalar const& third, SymScalar const& fourth) const = 0;
    virtual SCReal EvaluateNodeReal(SCReal const& first, SCReal const& second, SCReal const& third,
                                    SCReal const& fourth) const;
    virtual CEString MathMLTag() const;

protected:
    SCReal EvaluateFromValues(SCReal const* v) const override { return EvaluateNodeReal(v[0], v[1], v[2], v[3]); }
    std::unique_ptr<RValue> CreateFromOperands(SymScalar const* o) const override {
        return CreateSameType(o[0], o[1], o[2], o[3]);
    }
};

// Any number of operands, held in an owned operand list: sums, products,
// lists and piecewise definitions.
class NaryRValue : public RValue {
public:
    NaryRValue() = default;
    explicit NaryRValue(SymScalarList const& operands);
    // Real number leaves from a comma-separated text of numbers, in text order.
    explicit NaryRValue(CEString const& numbers);

    void PrintNode(PrintContext const& context) const override;

    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    SymScalar EvaluateAt(SymScalar& x, SymScalar& value, bool into_intermediates) override;
    SCReal EvaluateAtReal(SymScalar const& x, SCReal value) const override;
    SymScalar EvaluateChildren() override;
    SymScalar Evaluate() override;
    SymScalar Derivative(SymScalar& x) override;
    SymScalar PolynomialDerivative(SymScalar& x) override;
    void ApplyFunctionalToChildren(SymScalarFunctional* functional) override;
    // Operands in step: the first unequal pair decides, and the sequence that
    // ends first (a proper prefix) sorts first.
    static int CompareOperands(SymScalarListIterator& mine, SymScalarListIterator& theirs,
                               SymScalarComparison const& comparison);
    int CompareChildren(RValue const* other, SymScalarComparison const& comparison) const override;
    SymScalar First() const override { return Operand(0); }
    SymScalar Second() const override { return Operand(1); }
    SymScalar Third() const override { return Operand(2); }
    SymScalar Fourth() const override { return Operand(3); }
    SymScalar* FirstPtr() override { return OperandPtr(0); }
    SymScalar* SecondPtr() override { return OperandPtr(1); }
    SymScalar Last() const override { return Operand(Length() - 1); }
    SymScalar* LastPtr() override { return OperandPtr(Length() - 1); }
    int Length() const override { return m_operands.Count(); }
    SymScalar CoefficientOfLast() const override;
    void Sort(SymScalarComparison const& comparison) override;
    SymScalar Clone() const override;
    SymScalar DeepClone() const override;
    bool IsNumeric() const override;
    void SetDependsOn(SymScalar& x) const override;
    bool CheckArguments() const override { return true; }

    virtual SCReal ApplyOperatorToReals(SCReal const& a, SCReal const& b) const;
    // A new node of this kind, with this node's own members, over the operands.
    virtual std::unique_ptr<NaryRValue> CreateSameType(SymScalarList const& operands) const = 0;
    // Two numeric operands folded exactly (the base leaves a unchanged).
    virtual SymScalar NumericCombine(SymScalar const& a, SymScalar const& b);
    // One operand from a merged coefficient and the common part of a run.
    virtual SymScalar MakeCombinedTerm(SymScalar& coefficient, SymScalar& common);
    virtual CEString MathMLTag() const;
    virtual bool IsUnitOperand(SymScalar const& operand) const;
    virtual bool IsZeroOperand(SymScalar const& operand) const;
    virtual bool NumbersInFront() const;
    virtual SymScalar UnitOperand() const = 0;

    SymScalarList const& Operands() const { return m_operands; }
    // Appends an operand to a node being built, before any other handle holds it.
    void AppendOperand(SymScalar const& operand) { m_operands.add(operand); }
    void AppendOperand(SymScalar&& operand) { m_operands.add(std::move(operand)); }
    // Room for count operands on a node being built.
    void ReserveOperands(int count) { m_operands.Reserve(count); }
    // Puts an operand first, on a node no other handle holds.
    void PrependOperand(SymScalar const& operand) { m_operands.prepend(operand); }
    // True when EvaluateNode leaves this node's own operand list as it is, so
    // that a node whose operands evaluate to themselves may be evaluated in
    // place. The kinds whose normal form only flattens and sorts answer
    // FlatAndInCanonicalOrder().
    virtual bool NormalFormKeepsOperands() const;
    bool FlatAndInCanonicalOrder() const;
    // EvaluateNode of a node that is already flat and in canonical order.
    virtual SymScalar EvaluateOrderedNode();
    // The normal form reached without the general path, when the node knows
    // a quicker way that gives the same; false otherwise.
    virtual bool EvaluateSplice(SymScalar& result);
    // The normal form of a node whose operands evaluate to themselves,
    // reached by copying them once, straight into canonical order, when the
    // kind knows how; false otherwise. Gives what the general path gives.
    virtual bool EvaluateOrderedCopy(SymScalar& result);
    // Evaluates the operands in order. When every evaluated handle is the
    // stored one, kept is set and nothing is made; otherwise the result is a
    // new node of this kind on the evaluated operands.
    SymScalar EvaluateOperands(bool& kept);
    // EvaluateOperands of a two-operand sum or product, except that two exact
    // numbers, or one times the power -1 of another, give their leaf (folded).
    SymScalar EvaluatePairOperands(bool& kept, bool& folded);

    // ---- term combining ----
    // In place: operands of the receiver's own kind are replaced by their
    // operands, appended at the end. Only on a node the caller owns alone.
    void Flatten();
    // All numeric operands folded into one (a new node or a single operand).
    SymScalar CombineNumerics();
    // Runs of neighbouring like operands merged; the operands must be sorted
    // so that like ones are neighbours. changed says whether a run merged.
    SymScalar CombineTerms(TermDecomposer* decomposer, bool& changed);
    // The operand at a 0-based index; the rest goes to the second argument.
    SymScalar ExtractMember(int index, SymScalar& rest) const;
    int CountVectors() const;
    // In place: the operand at a 0-based index moves to the end as its
    // derivative. Only on a node the caller owns alone.
    void DifferentiateElement(int index, SymScalar& x);
    void PolynomialDifferentiateElement(int index, SymScalar& x);
    // Compares as CompareChildren, but numbers in the two operand lists are
    // skipped when both nodes are of one kind: 2*x*y equals 3*x*y.
    int CompareIgnoringNumbers(RValue const* other, SymScalarComparison const& comparison) const;

    // open, the operands in the context's notation with the separator
    // between, close.
    void PrintJoined(PrintContext const& context, wchar_t const* open, wchar_t const* separator,
                     wchar_t const* close) const;

protected:
    // The operand at a 0-based index, or the integer 0 past the end.
    SymScalar Operand(int index) const;
    SymScalar* OperandPtr(int index);
    SymScalar const* OperandPtr(int index) const;
    // Folds the operand handles' cached values into start with
    // ApplyOperatorToReals (start is the value of the unit operand).
    SCReal FoldOperandValues(SCReal start) const;
    // Refreshes stale operands, then folds their nodes' cached values.
    SCReal FoldRefreshedOperands(SCReal start) const;

    SymScalarList m_operands;
    // The marked node of the receiver's own kind whose operands Flatten
    // appended after the one other operand: a hint for EvaluateSplice,
    // checked again there.
    std::unique_ptr<SymScalar> m_spliced;

private:
    // Evaluate, for a node met for the first time.
    SymScalar EvaluateOnce();
};
