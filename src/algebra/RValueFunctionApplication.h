#pragma once

// Applied symbolic functions: f(u) for a function kept opaque (symbolic
// evaluation keeps the application, differentiation applies the chain rule
// with the function's own derivative, numeric evaluation asks the function),
// the application of an interpolating function, and the definition node
// "f(x) = body" that stands for its left side.

#include "algebra/RValueBases.h"
#include "algebra/SymFunction.h"

class FunctionApplication : public UnaryRValue {
public:
    // Empty: for the node factory before Read.
    FunctionApplication() = default;
    FunctionApplication(SymFunction const& function, SymScalar const& argument);
    ~FunctionApplication() override;

    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    int type() const override { return rv_function_application; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    SymScalar EvaluateAt(SymScalar& x, SymScalar& value, bool into_intermediates) override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    SymScalar EvaluateNode() override { return SymScalar(this); }
    // Besides the argument, the applied function is copied through the byte
    // stream: the copy shares nothing with this node's function. (Clone keeps
    // sharing it, so that every use of a user function sees one function.)
    SymScalar DeepClone() const override;
    int CanonicalCompareNodes(RValue const* other) const override;
    void SetDependsOn(SymScalar& x) const override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& argument) const override;
    SCReal EvaluateNodeReal(SCReal const& argument) const override;
    CEString FunctionName() const override;
    CEString MathematicaFunctionName() const override;
    CEString MapleFunctionName() const override;

    // Prepares the applied function for a write pass.
    void PrepareForWriting();
    SymFunction const& Function() const { return m_function; }
    // Replaces the applied function (registry consolidation).
    void SetFunction(SymFunction const& function) { m_function = function; }
    // x is an application of a function of the same name to a canonically
    // equal argument (the kinds of the functions are not compared).
    bool Matches(SymScalar const& x) const;

protected:
    SymFunction m_function;
};

// The application of an interpolating function; prints as
// interpolate({data},argument).
class InterpolationFunction : public FunctionApplication {
public:
    InterpolationFunction() = default;
    InterpolationFunction(SymFunction const& function, SymScalar const& argument)
        : FunctionApplication(function, argument) {}
    ~InterpolationFunction() override;

    int type() const override { return rv_interpolation_function; }
    void PrintNode(PrintContext const& context) const override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& argument) const override;
    CEString MathMLTag() const override;
};

// A definition left = right of a user function. It stands for its left side
// in the algebra; the source and algebra-system notations print the right side.
class FunctionDefinition : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    ~FunctionDefinition() override;

    int type() const override { return rv_function_definition; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    SymScalar EvaluateNode() override { return SymScalar(this); }
    SymScalar EasySimplify() override { return m_operand[0]; }
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& left, SymScalar const& right) const override;
    SCReal EvaluateNodeReal(SCReal const& left, SCReal const&) const override { return left; }
    CEString MathMLTag() const override;
};
