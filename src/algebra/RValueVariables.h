#pragma once

// Variable leaves: the named variable, whose identity is its name, and the
// intermediate variable, a name bound to a definition expression that every
// printer prints as its name.

#include <memory>

#include "algebra/RValue.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/SCName.h"

class RVVariable : public RValue {
public:
    // Empty: for the node factory before Read.
    RVVariable();
    RVVariable(SCName const& name, SCReal const& value, bool model_parameter = false);

    ~RVVariable() override;
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    int type() const override { return rv_variable; }
    int Precedence() const override { return 0; }
    SCReal AsSCReal() const override;
    void ComputeTempReal() const override;
    void SetRealValue(SCReal const& value) override { m_value = value; }
    void SetRealValueOnDrag(SCReal const& value) override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    SymScalar EvaluateAt(SymScalar& x, SymScalar& value, bool into_intermediates) override;
    SCReal EvaluateAtReal(SymScalar const& x, SCReal value) const override;
    SymScalar EvaluateNode() override;
    bool IsZero() const override;
    void MakeConstant(SymScalar const& value) override;
    void UndoMakeConstant() override;
    void ApplyFunctionalToChildren(SymScalarFunctional* functional) override;
    int CanonicalCompareNodes(RValue const* other) const override;
    bool IsVariable() const override { return true; }
    bool IsNonIntermediateVariable() const override { return true; }
    bool IsPositiveIntegerPowerOfX(SymScalar const& x) const override;
    bool IsRationalMultipleOfPi(short& numerator, short& denominator) const override;
    SymScalar DeepClone() const override;
    void SetDependsOn(SymScalar& x) const override;
    void UseThisOnName(bool flag) override { m_use_this = flag; }
    virtual bool SameVariable(RVVariable const* other) const;

    SCName const& Name() const { return m_name; }
    SCReal const& Value() const { return m_value; }
    bool IsConstant() const { return m_constant; }
    SymScalar const& ConstantValue() const;

    bool GetRange(SCReal& low, SCReal& high) const;
    void SetRange(SCReal const& low, SCReal const& high);

    // While set, ComputeTempReal copies the value into the cache; cleared while
    // a substituted number sits in the cache.
    bool CacheRefresh() const { return m_cache_refresh; }
    void SetCacheRefresh(bool flag) { m_cache_refresh = flag; }
    bool DragLocked() const { return m_drag_locked; }
    void SetDragLocked(bool flag) { m_drag_locked = flag; }
    bool ConstantParameter() const { return m_constant_parameter; }
    void SetConstantParameter(bool flag) { m_constant_parameter = flag; }
    bool ModelParameter() const { return m_model_parameter; }
    bool NonGlobal() const { return m_non_global; }
    void SetNonGlobal(bool flag) { m_non_global = flag; }
    // A global of generated code.
    bool IsGlobal() const { return !m_non_global && !m_constant_parameter; }

protected:
    // The copy of DeepClone: the this-prefix is not carried, the cache refreshes.
    RVVariable(RVVariable const& other);
    // x is this same variable.
    bool IsSameAs(RValue const* x) const;

private:
    // What few variables carry: the value a constant variable stands for and
    // a suggested range. Made when first set, so that the many plain variables
    // (the names of intermediate variables among them) stay small.
    struct Extra;
    Extra& GetExtra();

    // The value and the constant flag first: a marked sum's check reads them
    // with the node's reference count and kind.
    SCReal m_value;
    bool m_constant = false;
    bool m_drag_locked = false;
    bool m_cache_refresh = true;
    bool m_constant_parameter = false;
    bool m_model_parameter = false;
    bool m_use_this = false;
    bool m_non_global = false;
    SCName m_name;
    std::unique_ptr<Extra> m_extra;
};

// A variable whose value in generated code is a text of code computed at run
// time (a measured text width or height).
class RVStringDimensionVariable : public RVVariable {
public:
    RVStringDimensionVariable() = default;
    RVStringDimensionVariable(SCName const& name, SCReal const& value, CEString const& dimension);

    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    int type() const override { return rv_string_dimension_variable; }
    SymScalar DeepClone() const override;

    CEString const& Dimension() const { return m_dimension; }

private:
    RVStringDimensionVariable(RVStringDimensionVariable const& other) = default;

    CEString m_dimension;
};

// While one lives on the calling thread, an intermediate variable evaluated at a value of a
// variable keeps what its definition gave there, and gives it again at its next use in the
// same walk: a shared subexpression is walked once, where walking it anew at each use makes
// the walk of a deep expression exponential in its depth. Scopes nest; the values go with the
// outermost. No value of the figure may change while one lives.
class IntermediateRealMemo {
public:
    IntermediateRealMemo();
    ~IntermediateRealMemo();
    IntermediateRealMemo(IntermediateRealMemo const&) = delete;
    IntermediateRealMemo& operator=(IntermediateRealMemo const&) = delete;
};

// A named subexpression. Numeric evaluation looks through it to the
// definition; substitution and differentiation make new intermediate
// variables; simplification consults its stickiness.
class RVIntermediateVariable : public RValue {
public:
    RVIntermediateVariable();
    RVIntermediateVariable(CEString const& name, SymScalar const& definition);
    RVIntermediateVariable(SymScalar const& name_variable, SymScalar const& definition, int stickiness);

    ~RVIntermediateVariable() override;
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    int type() const override { return rv_intermediate_variable; }
    int Precedence() const override { return 0; }
    SCReal AsSCReal() const override;
    void ComputeTempReal() const override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    SymScalar EvaluateAt(SymScalar& x, SymScalar& value, bool into_intermediates) override;
    SCReal EvaluateAtReal(SymScalar const& x, SCReal value) const override;
    SymScalar EvaluateNode() override;
    bool IsZero() const override;
    bool IsSqrt() const override { return m_definition->IsSqrt(); }
    void MakeConstant(SymScalar const& value) override;
    void UndoMakeConstant() override;
    void ApplyFunctionalToChildren(SymScalarFunctional* functional) override;
    int CanonicalCompareNodes(RValue const* other) const override;
    bool IsVariable() const override { return true; }
    bool IsRationalMultipleOfPi(short& numerator, short& denominator) const override;
    SymScalar DeepClone() const override;
    void SetDependsOn(SymScalar& x) const override;
    void UseThisOnName(bool flag) override { m_name_variable->UseThisOnName(flag); }
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    // "name = definition" in code, with the generator's assignment operator.
    virtual CEString EquationAsCode(CodeGenerator& generator) const;
    // The layout row: name, "=", definition.
    virtual SCMUIObject DefinitionAsMUIObject(MathDisplayStyle const& style);

    SymScalar const& NameVariable() const { return m_name_variable; }
    void SetNameVariable(SymScalar const& name_variable) { m_name_variable = name_variable; }
    SymScalar const& Definition() const { return m_definition; }
    void SetDefinition(SymScalar const& definition) { m_definition = definition; }
    int Stickiness() const { return m_stickiness; }
    void SetStickiness(int stickiness) { m_stickiness = stickiness; }
    bool IsConstant() const { return m_constant; }
    SymScalar const& ConstantValue() const;
    void SetConstantValue(SymScalar const& value);
    bool HasCorrespondingVariable() const { return m_extra && m_extra->has_corresponding; }
    // Forgets the variable made by the last substituting EvaluateAt.
    void ClearCorrespondingVariable();

    // The equation "name separator definition" in each notation.
    CEString EquationAsMaple() const;
    CEString EquationAsMathematica() const;
    CEString EquationAsMupad() const;
    CEString EquationAsDerive() const;
    CEString EquationAsMaxima() const;
    CEString EquationAsNSpire() const;
    CEString EquationAsJava(bool index_form) const;
    CEString EquationAsC() const;
    CEString EquationAsCSharp() const;
    CEString EquationAsVB(VBStyle style) const;
    // The equation in the context's notation, appended to its buffer.
    void PrintEquation(PrintContext const& context) const;

private:
    bool IsSameAs(SymScalar const& x) const { return x.GetRValue() == this; }
    // A new name for a derived or substituted copy.
    SCName FreshName(SymScalar const* x, SymScalar const* value);
    // The name carried by the name variable.
    SCName OwnName() const;

    // What few intermediate variables carry: the value a constant one stands
    // for and the variable made by the last substituting EvaluateAt. Made
    // when first set.
    struct Extra {
        SymScalar constant_value;
        SymScalar corresponding;
        bool has_corresponding = false;
    };
    Extra& GetExtra();

    SymScalar m_name_variable;
    SymScalar m_definition;
    std::unique_ptr<Extra> m_extra;
    int m_substitution_count = 0;
    int m_stickiness = 0;
    bool m_constant = false;
};

// An intermediate variable whose definition is a function of one argument; in
// generated code its equation becomes a one-argument function. Its stream form
// and deep copy are those of a plain intermediate variable.
class RVIntermediateVariableForFunctionExport : public RVIntermediateVariable {
public:
    RVIntermediateVariableForFunctionExport(SymScalar const& name_variable, SymScalar const& definition,
                                            SymScalar const& argument);
    ~RVIntermediateVariableForFunctionExport() override;

    SymScalar const& Argument() const { return m_argument; }

private:
    SymScalar m_argument;
};

// Whether the expression is a number for a solve: numbers alone, or numbers and variables
// whose values are locked (a value the program gave). Any other leaf makes it no number.
bool IsLockedNumber(SymScalar const& s);
