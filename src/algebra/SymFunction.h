#pragma once

// Symbolic functions as applied by function-application nodes: a counted
// handle (SymFunction) on a shared function object (SymBaseFunction). Kinds:
// a generic user function, optionally with a body in one parameter, and the
// derivative of another function.

#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "base/RefCountObject.h"
#include "base/SCName.h"

class CEString;
class MathMLWriter;
class OrderedSymScalarSet;
class SCReadFile;
class SCWriteFile;
class SymFunction;

// Kind codes of functions, written before a function in the byte stream.
enum : int { sym_function_generic = 3, sym_function_derivative = 4 };

class SymBaseFunction : public RefCountObject {
public:
    virtual int type() const = 0;
    virtual SCName Name() const = 0;
    // Adds the function's own variables; nothing by default.
    virtual void VarList(OrderedSymScalarSet* set);
    // Data shown before the argument; empty except for interpolating functions.
    virtual CEString ParameterString();
    virtual CEString AsMathML(MathMLWriter* writer);
    virtual CEString AsMaple();
    // The whole application to the argument in Maxima notation.
    virtual CEString MaximaApplyFunctionTo(SymScalar const& argument, bool index_form);
    // The value at x with time derivatives; indeterminate without a rule.
    virtual SCReal EvaluateAtReal(SCReal const& x);
    // The derivative function.
    virtual SymFunction Derivative();
    // 0 equal, 1 this after the other, 2 this before it: kind, then name.
    virtual int CanonicalCompare(SymBaseFunction* other);
    // Clears the stream indexes of the expressions the function holds.
    virtual void PrepareForWriting();
    virtual void Write(SCWriteFile& file) = 0;
    virtual void Read(SCReadFile& file) = 0;
};

// The counted handle; copying shares the function.
class SymFunction {
public:
    SymFunction() = default;
    explicit SymFunction(SymBaseFunction* function) : m_function(function) {}

    SymBaseFunction* Get() const { return static_cast<SymBaseFunction*>(m_function.GetObject()); }
    SymBaseFunction* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    int type() const { return Get() ? Get()->type() : 0; }

    void PrepareForWriting() const;
    // The kind code, then the function.
    void Write(SCWriteFile& file) const;
    // False (and the handle empty) for an unknown kind code.
    bool Read(SCReadFile& file);

private:
    PRefCountObject m_function;
};

// A named user function; with a body, its value is the body with the
// parameter variable set to the argument.
class SymGenericFunction : public SymBaseFunction {
public:
    SymGenericFunction() = default;
    explicit SymGenericFunction(SCName const& name) : m_name(name) {}
    SymGenericFunction(SCName const& name, SymScalar const& parameter, SymScalar const& body)
        : m_name(name), m_parameter(parameter), m_body(body), m_has_body(true) {}

    int type() const override { return sym_function_generic; }
    SCName Name() const override { return m_name; }
    void VarList(OrderedSymScalarSet* set) override;
    SCReal EvaluateAtReal(SCReal const& x) override;
    void PrepareForWriting() override;
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;

private:
    SCName m_name;
    SymScalar m_parameter;
    SymScalar m_body;
    bool m_has_body = false;
};

// The derivative of another function, named with a prime; its value is a
// central difference of the other function's values.
class SymDerivativeFunction : public SymBaseFunction {
public:
    SymDerivativeFunction() = default;
    explicit SymDerivativeFunction(SymFunction const& of) : m_of(of) {}

    int type() const override { return sym_function_derivative; }
    SCName Name() const override;
    void VarList(OrderedSymScalarSet* set) override;
    CEString AsMaple() override;
    SCReal EvaluateAtReal(SCReal const& x) override;
    int CanonicalCompare(SymBaseFunction* other) override;
    void PrepareForWriting() override;
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;

    SymFunction const& Of() const { return m_of; }

private:
    SymFunction m_of;
};
