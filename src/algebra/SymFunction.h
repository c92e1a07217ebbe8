#pragma once

// Symbolic functions as applied by function-application nodes: a counted
// handle (SymFunction) on a shared function object (SymBaseFunction). Kinds:
// an explicit body in one parameter, a generic user function known by its
// name whose values come from its sketch (an explicit stand-in), the
// derivative of another function, and a function interpolated through data
// points (SymInterpolateFunction.h).

#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "base/RefCountObject.h"
#include "base/SCName.h"
#include "mathlayout/SWInterval.h"

class CEString;
class MathMLWriter;
class OrderedSymScalarSet;
class SCReadFile;
class SCWriteFile;
class SymFunction;
class SymFunctionLookupMap;
struct PrintContext;

// Kind codes of functions, written before a function in the byte stream.
enum : int {
    sym_function_body = 1,
    sym_function_generic = 3,
    sym_function_derivative = 4,
    sym_function_interpolate = 5
};

class SymBaseFunction : public RefCountObject {
public:
    // Makes the expressions the function holds private before they change.
    virtual void OwnContents() = 0;
    // A new function of the same kind; what it shares is the kind's choice.
    virtual SymFunction clone() const = 0;
    virtual int type() const = 0;
    // The function applied to x as an expression.
    virtual SymScalar EvaluateAt(SymScalar const& x) = 0;
    virtual SCName Name() const;
    // The name used by generated code.
    virtual CEString CName() const;
    // Adds the function's own variables; nothing by default.
    virtual void VarList(OrderedSymScalarSet* set);
    // Data shown before the argument; empty except for interpolating functions.
    virtual CEString ParameterString();
    virtual CEString AsString();
    virtual CEString AsMathML(MathMLWriter* writer);
    virtual CEString AsMaple();
    virtual CEString AsMaxima();
    // The whole application to the argument in Maxima notation, appended to
    // the context's buffer.
    virtual void PrintMaximaApplication(PrintContext const& context, SymScalar const& argument);
    CEString MaximaApplyFunctionTo(SymScalar const& argument, bool index_form);
    // The value at x with time derivatives; indeterminate without a rule.
    virtual SCReal EvaluateAtReal(SCReal const& x);
    // The derivative function.
    virtual SymFunction Derivative();
    // 0 equal, 1 this after the other, 2 this before it: kind, then name.
    virtual int CanonicalCompare(SymBaseFunction* other);
    // The explicit function that gives this one its values: itself by default.
    virtual SymFunction Sketch();
    virtual int SketchIndex() { return 0; }
    virtual void SetSketch(SymFunction const&) {}
    // The function every use of this one's name shares in the registry.
    virtual SymFunction Consolidate(SymFunctionLookupMap* map);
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

    SymBaseFunction* Get() const { return As<SymBaseFunction>(m_function.GetObject()); }
    SymBaseFunction* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    int type() const { return Get() ? Get()->type() : 0; }
    CEString AsMathML(MathMLWriter* writer) const;
    // A copy that shares nothing with this function: written to a memory
    // stream and read back. Empty for an empty handle.
    SymFunction DeepCopy() const;

    void PrepareForWriting() const;
    // The kind code, then the function.
    void Write(SCWriteFile& file) const;
    // False when the stream failed: an unknown kind code (the handle is then
    // empty), functions nested deeper than any real function would be, or a
    // damaged function record.
    bool Read(SCReadFile& file);

private:
    PRefCountObject m_function;
};

// An explicit function: an expression in one parameter variable.
class SymFunctionBody : public SymBaseFunction {
public:
    SymFunctionBody() = default;
    SymFunctionBody(SymScalar const& body, SymScalar const& parameter) : m_body(body), m_parameter(parameter) {}

    void OwnContents() override;
    SymFunction clone() const override;
    int type() const override { return sym_function_body; }
    SymScalar EvaluateAt(SymScalar const& x) override;
    CEString AsString() override;
    void VarList(OrderedSymScalarSet* set) override;
    SCReal EvaluateAtReal(SCReal const& x) override;
    SymFunction Derivative() override;
    int CanonicalCompare(SymBaseFunction* other) override;
    void PrepareForWriting() override;
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;

    SymScalar const& Body() const { return m_body; }
    SymScalar const& Parameter() const { return m_parameter; }

private:
    SymScalar m_body;
    SymScalar m_parameter;
    // Set while the body is walked: a body that applies a function whose
    // sketch is this body is not entered again.
    bool m_busy = false;
};

// Kind and window of a user function's default sketch (kind 2: parametric).
struct FunctionProfile {
    int32_t kind = 0;
    SWInterval x_range{SCReal(-6), SCReal(6)};
    SWInterval y_range{SCReal(0), SCReal(5)};
};

// A named user function; its values are those of its sketch.
class SymGenericFunction : public SymBaseFunction {
public:
    SymGenericFunction() = default;
    SymGenericFunction(SCName const& name, SymFunction const& sketch, bool sketch_set)
        : m_name(name), m_sketch(sketch), m_sketch_set(sketch_set) {}
    // A function without a sketch: it has no values until one is set.
    explicit SymGenericFunction(SCName const& name) : m_name(name) {}
    // A function whose sketch is the body in the parameter variable.
    SymGenericFunction(SCName const& name, SymScalar const& parameter, SymScalar const& body);

    void OwnContents() override;
    SymFunction clone() const override;
    int type() const override { return sym_function_generic; }
    SymScalar EvaluateAt(SymScalar const& x) override;
    SCName Name() const override { return m_name; }
    CEString AsString() override;
    CEString AsMathML(MathMLWriter* writer) override;
    CEString MathMLTag() const;
    void VarList(OrderedSymScalarSet* set) override;
    SCReal EvaluateAtReal(SCReal const& x) override;
    SymFunction Sketch() override { return m_sketch; }
    int SketchIndex() override { return m_sketch_index; }
    void SetSketch(SymFunction const& sketch) override;
    SymFunction Consolidate(SymFunctionLookupMap* map) override;
    void PrepareForWriting() override;
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;

    // Sets the sketch to the body in the parameter variable.
    void SetBody(SymScalar const& parameter, SymScalar const& body);
    // Drops the sketch (also breaks a cycle of a function defined through itself).
    void RemoveBody();
    bool SketchIsSet() const { return m_sketch_set; }
    FunctionProfile const& Profile() const { return m_profile; }
    void SetProfile(FunctionProfile const& profile) { m_profile = profile; }
    SCName CreateDerivativeName() const;
    // When s applies a generic function, gives that function the profile.
    static void PerhapsSetFunctionProfile(SymScalar& s, FunctionProfile const& profile);

    // Default sketches: a new body function in a new variable X whose
    // parameters are new variables named name[a], name[b], ...
    static SymFunction CreateSketch(CEString const& name, int shape, SWInterval const& x_range,
                                    SWInterval const& y_range);
    static SymFunction CreateSketchForParametric(CEString const& name, int shape, SWInterval const& x_range,
                                                 SWInterval const& y_range);
    static SymFunction CreateConstantFunction(SCReal const& c);

private:
    SCName m_name;
    SymFunction m_sketch;
    bool m_sketch_set = false;
    int32_t m_sketch_index = 0;
    FunctionProfile m_profile;
    // Set while the sketch is walked: a sketch that applies this function
    // (directly or through others) is not entered again.
    bool m_busy = false;
};

// The derivative of another function (its source), named with a prime; its
// values are those of the derivative of the source's sketch.
class SymDerivativeFunction : public SymBaseFunction {
public:
    SymDerivativeFunction() = default;
    explicit SymDerivativeFunction(SymFunction const& of);

    void OwnContents() override;
    SymFunction clone() const override;
    int type() const override { return sym_function_derivative; }
    SymScalar EvaluateAt(SymScalar const& x) override;
    SCName Name() const override;
    CEString CName() const override;
    CEString AsMathML(MathMLWriter* writer) override;
    CEString MathMLTag() const;
    void VarList(OrderedSymScalarSet* set) override;
    CEString AsMaple() override;
    void PrintMaximaApplication(PrintContext const& context, SymScalar const& argument) override;
    SCReal EvaluateAtReal(SCReal const& x) override;
    int CanonicalCompare(SymBaseFunction* other) override;
    // The derivative of the source's sketch, made again whenever the source's
    // sketch has been replaced since.
    SymFunction Sketch() override;
    int SketchIndex() override { return m_index_seen; }
    SymFunction Consolidate(SymFunctionLookupMap* map) override;
    void PrepareForWriting() override;
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;

    SymFunction const& Of() const { return m_of; }

private:
    SymFunction m_of;
    SymFunction m_sketch_derivative;
    int32_t m_index_seen = 0;
    bool m_busy = false;
};
