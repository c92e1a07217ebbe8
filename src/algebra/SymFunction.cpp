/*
 * Implements functions of one variable as counted objects behind the SymFunction handle: an
 * explicit body in a parameter, a named function with an optional sketch that supplies its values,
 * and the derivative of another function. Named and derivative functions stay symbolic when
 * applied and pass numeric evaluation on to their sketch. Since a body can apply the very function
 * it belongs to, several operations mark the function busy and stop when they meet it again.
 * Saving requires PrepareForWriting before each Write pass, and Read must take the fields in the
 * order in which Write put them.
 */
#include "algebra/SymFunction.h"

#include <unordered_set>

#include "algebra/RValueKinds.h"
#include "algebra/RValueReadFactory.h"

#include "algebra/MathMLWriter.h"
#include "algebra/RValue.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValuePrint.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymInterpolateFunction.h"
#include "algebra/SymLookupMap.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/SCFile.h"

namespace {

// Clears the stream indexes of a held expression, each node once, without
// starting an evaluation pass (this runs inside the writer's own pass).
class ClearIndexesWalk : public SymScalarFunctional {
public:
    // The walk also enters the definitions of intermediate variables, so no index set there by an
    // earlier pass survives.
    bool RecurseIntoIntermediateVariables() override { return true; }
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (!m_seen.insert(node).second) return;
        node->ApplyFunctionalToChildren(this);
        Apply(handle);
    }
    void Apply(SymScalar& handle) override {
        handle->ResetStreamIndex();
        // An application carries a function besides its argument, and that function's trees hold
        // indexes of their own.
        if (handle.type() == rv_function_application) As<FunctionApplication>(handle.GetRValue())->PrepareForWriting();
    }

private:
    // Identity only, never iterated.
    std::unordered_set<RValue const*> m_seen;
};

// Marks a function busy for the life of the guard; Entered() is false when it
// already was, which breaks the cycle of a function defined through itself.
class BusyGuard {
public:
    // m_entered reads the flag before the body sets it. With f applied inside f, the outer guard
    // enters, the inner one finds the flag set and leaves it set on destruction, and only the
    // outer one clears it.
    explicit BusyGuard(bool& busy) : m_busy(busy), m_entered(!busy) { m_busy = true; }
    ~BusyGuard() {
        if (m_entered) m_busy = false;
    }
    BusyGuard(BusyGuard const&) = delete;
    BusyGuard& operator=(BusyGuard const&) = delete;
    bool Entered() const { return m_entered; }

private:
    bool& m_busy;
    bool m_entered;
};

} // namespace

// ---- base ----

SCName SymBaseFunction::Name() const { return SCName(); }

CEString SymBaseFunction::CName() const { return Name().AsString(); }

void SymBaseFunction::VarList(OrderedSymScalarSet*) {}

CEString SymBaseFunction::ParameterString() { return CEString(); }

CEString SymBaseFunction::AsString() { return CEString(); }

CEString SymBaseFunction::AsMathML(MathMLWriter*) {
    return CEString("<ci>") + Name().GetAbstractName()->AsMathML() + CEString("</ci>");
}

CEString SymBaseFunction::AsMaple() { return Name().AsString(); }

CEString SymBaseFunction::AsMaxima() { return Name().AsString(); }

void SymBaseFunction::PrintMaximaApplication(PrintContext const& context, SymScalar const& argument) {
    context.out += Name().AsString();
    context.out += L'(';
    argument->Print(context);
    context.out += L')';
}

CEString SymBaseFunction::MaximaApplyFunctionTo(SymScalar const& argument, bool index_form) {
    CEString out;
    PrintMaximaApplication({out, Notation::Maxima, 15, index_form}, argument);
    return out;
}

SCReal SymBaseFunction::EvaluateAtReal(SCReal const&) { return SCReal(nt_indeterminate); }

SymFunction SymBaseFunction::Derivative() {
    // A handle to this function itself, sharing it.
    SymFunction of(this);
    return SymFunction(new SymDerivativeFunction(of));
}

int SymBaseFunction::CanonicalCompare(SymBaseFunction* other) {
    // The result is 2 when this function sorts first and 1 when the other does; names are looked
    // at only between functions of one kind.
    if (type() != other->type()) return type() < other->type() ? 2 : 1;
    return Name().Compare(other->Name());
}

// A function without a separate sketch serves as its own. The handle made from this adds a counted
// reference, so the object must be one that counted handles own, not a local variable.
SymFunction SymBaseFunction::Sketch() { return SymFunction(this); }

SymFunction SymBaseFunction::Consolidate(SymFunctionLookupMap*) { return SymFunction(this); }

void SymBaseFunction::PrepareForWriting() {}

// ---- handle ----

CEString SymFunction::AsMathML(MathMLWriter* writer) const { return Get() ? Get()->AsMathML(writer) : CEString(); }

// Copies by writing to memory and reading back, so the copy is built anew from the bytes. When
// either half fails the result is this same handle, sharing the original, so a caller cannot take
// a private copy for granted.
SymFunction SymFunction::DeepCopy() const {
    if (!Get()) return SymFunction();
    // Counting pass, then the writing pass, as every stream write.
    SCMemWriteFile out;
    for (int pass = 0; pass < 2; ++pass) {
        // Both passes must start from cleared indexes; marks left by the counting pass would make
        // the second one write other bytes than were counted.
        PrepareForWriting();
        Write(out);
        if (pass == 0) out.Realize();
    }
    if (out.Failed()) return *this;
    auto* bytes = As<SCBufObject>(out.Buffer().GetObject());
    RValueReadFactory factory;
    SCMemReadFile in(bytes->m_data, bytes->m_size, &factory);
    SymFunction copy;
    if (!copy.Read(in) || in.Failed()) return *this;
    return copy;
}

void SymFunction::PrepareForWriting() const {
    if (Get()) Get()->PrepareForWriting();
}

void SymFunction::Write(SCWriteFile& file) const {
    file.WriteInt(type());
    if (Get()) Get()->Write(file);
}

bool SymFunction::Read(SCReadFile& file) {
    // Functions nest functions in the stream (sketches, sources); too deep a
    // nesting reads as no function and fails the stream.
    SCReadDepthGuard guard(file, SCReadFile::nesting_function);
    m_function = PRefCountObject();
    if (!guard.Entered()) {
        file.Fail();
        return false;
    }
    SymBaseFunction* function = nullptr;
    switch (file.ReadInt()) {
    case 0: return true; // no function was written
    case sym_function_body: function = new SymFunctionBody(); break;
    case sym_function_generic: function = new SymGenericFunction(); break;
    case sym_function_derivative: function = new SymDerivativeFunction(); break;
    case sym_function_interpolate: function = new SymInterpolateFunction(); break;
    default: file.Fail(); return false;
    }
    // The handle owns the object before its fields are read, so nothing leaks on failure. After a
    // false result the handle may hold a partly read function.
    m_function = PRefCountObject(function);
    function->Read(file);
    return !file.Failed();
}

// ---- explicit body ----

void SymFunctionBody::OwnContents() {
    m_parameter.OwnContents();
    m_body.OwnContents();
}

SymFunction SymFunctionBody::clone() const { return SymFunction(new SymFunctionBody(m_body, m_parameter)); }

SymScalar SymFunctionBody::EvaluateAt(SymScalar const& x) {
    SymScalar body = m_body;
    SymScalar parameter = m_parameter;
    SymScalar value = x;
    return body.EvaluateAt(parameter, value, true);
}

CEString SymFunctionBody::AsString() { return m_body.AsString(15); }

void SymFunctionBody::VarList(OrderedSymScalarSet* set) {
    BusyGuard guard(m_busy);
    if (!guard.Entered()) return;
    VarListExceptFunctional variables(set, m_parameter);
    SymScalar body(m_body);
    variables.ApplyRecursive(body);
}

SCReal SymFunctionBody::EvaluateAtReal(SCReal const& x) {
    BusyGuard guard(m_busy);
    // Reached when the body needs the function's own value, as in f(x) = f(x) + 1; the
    // indeterminate result ends the recursion.
    if (!guard.Entered()) return SCReal(nt_indeterminate);
    // Not named again, but it has to live until the evaluation has returned; as a bare temporary
    // it would be gone before the next line.
    IntermediateRealMemo shared_subexpressions;
    return m_body->EvaluateAtReal(m_parameter, x);
}

SymFunction SymFunctionBody::Derivative() {
    BusyGuard guard(m_busy);
    // A body that reaches itself through a function it applies has no
    // derivative to offer there.
    if (!guard.Entered()) return SymFunction();
    SymScalar body = m_body;
    SymScalar parameter = m_parameter;
    ClearDependenciesFunctional clear;
    // The dependency marks sit in nodes that m_body shares, so those left from differentiating by
    // another variable are cleared before the parameter is marked. Derivative() relies on the
    // marks and has to come after both steps.
    clear.ApplyRecursive(body);
    body->SetDependsOn(parameter);
    SymScalar derivative = body->Derivative(parameter);
    derivative = derivative->Evaluate();
    return SymFunction(new SymFunctionBody(derivative, m_parameter));
}

int SymFunctionBody::CanonicalCompare(SymBaseFunction* other) {
    if (other->type() != type()) return SymBaseFunction::CanonicalCompare(other);
    return m_body.Compare(As<SymFunctionBody>(other)->m_body, CanonicalComparison());
}

void SymFunctionBody::PrepareForWriting() {
    BusyGuard guard(m_busy);
    if (!guard.Entered()) return;
    ClearIndexesWalk walk;
    walk.ApplyRecursive(m_body);
    walk.ApplyRecursive(m_parameter);
}

void SymFunctionBody::Write(SCWriteFile& file) {
    m_body.Write(file);
    m_parameter.Write(file);
}

void SymFunctionBody::Read(SCReadFile& file) {
    m_body.Read(file);
    // A stream whose second scalar is not a variable is refused here, since evaluation and
    // differentiation take the parameter as a variable.
    m_parameter.Read(file);
    // The members stay as read, so that the tree being read keeps every node
    // it refers to until the reader lets go of it.
    if (m_parameter.type() != rv_variable) file.Fail();
}

// ---- generic user function ----

SymGenericFunction::SymGenericFunction(SCName const& name, SymScalar const& parameter, SymScalar const& body)
    : m_name(name), m_sketch(new SymFunctionBody(body, parameter)), m_sketch_set(true) {}

void SymGenericFunction::OwnContents() {
    BusyGuard guard(m_busy);
    if (m_sketch && guard.Entered()) m_sketch->OwnContents();
}

SymFunction SymGenericFunction::clone() const {
    return SymFunction(new SymGenericFunction(m_name, m_sketch, m_sketch_set));
}

SymScalar SymGenericFunction::EvaluateAt(SymScalar const& x) {
    // The application stays unevaluated even when a sketch is set; numbers come from
    // EvaluateAtReal.
    return SymScalar(std::make_unique<FunctionApplication>(SymFunction(this), x));
}

CEString SymGenericFunction::AsString() { return m_name.AsString(); }

CEString SymGenericFunction::MathMLTag() const { return CEString("fn"); }

CEString SymGenericFunction::AsMathML(MathMLWriter*) {
    CEString tag = MathMLTag();
    return CEString("<") + tag + CEString("><ci>") + m_name.GetAbstractName()->AsMathML() + CEString("</ci></") + tag +
           CEString(">");
}

void SymGenericFunction::SetSketch(SymFunction const& sketch) {
    m_sketch = sketch;
    // The count tells derivatives that their cached result is out of date. A derivative made at
    // count 0 still holds 0 after this raises it to 1, and its next Sketch() differentiates the
    // new sketch.
    ++m_sketch_index;
    m_sketch_set = true;
}

void SymGenericFunction::SetBody(SymScalar const& parameter, SymScalar const& body) {
    SetSketch(SymFunction(new SymFunctionBody(body, parameter)));
}

void SymGenericFunction::RemoveBody() {
    m_sketch = SymFunction();
    m_sketch_set = false;
}

SCName SymGenericFunction::CreateDerivativeName() const { return SCName(m_name.AsString() + CEString("'")); }

// Does nothing unless the scalar is an application of a generic function. The profile goes to the
// function object, so other applications sharing that object are affected too.
void SymGenericFunction::PerhapsSetFunctionProfile(SymScalar& s, FunctionProfile const& profile) {
    if (s.type() != rv_function_application) return;
    SymFunction const& f = As<FunctionApplication>(s.GetRValue())->Function();
    if (f.type() == sym_function_generic) As<SymGenericFunction>(f.Get())->SetProfile(profile);
}

void SymGenericFunction::VarList(OrderedSymScalarSet* set) {
    BusyGuard guard(m_busy);
    if (m_sketch && guard.Entered()) m_sketch->VarList(set);
}

SCReal SymGenericFunction::EvaluateAtReal(SCReal const& x) {
    BusyGuard guard(m_busy);
    // A function defined through itself has no value.
    if (!m_sketch || !guard.Entered()) return SCReal(nt_indeterminate);
    return m_sketch->EvaluateAtReal(x);
}

// The name alone decides: of several functions with one name, the first to arrive is registered
// and the later ones are replaced by it, whatever their sketches hold.
SymFunction SymGenericFunction::Consolidate(SymFunctionLookupMap* map) {
    CEString key = m_name.AsString();
    bool found = false;
    SymFunction registered = map->Lookup(key, found);
    if (found) return registered;
    SymFunction self(this);
    map->Register(self);
    return self;
}

void SymGenericFunction::PrepareForWriting() {
    BusyGuard guard(m_busy);
    if (m_sketch && guard.Entered()) m_sketch->PrepareForWriting();
}

void SymGenericFunction::Write(SCWriteFile& file) {
    m_name.Write(file);
    m_sketch.Write(file);
    // Stored apart from the sketch because SetSketch with an empty handle sets the flag while
    // there is no sketch to show for it.
    file.WriteInt(m_sketch_set ? 1 : 0);
}

void SymGenericFunction::Read(SCReadFile& file) {
    m_name.Read(file);
    m_sketch.Read(file);
    m_sketch_set = file.ReadInt() != 0;
}

// ---- derivative function ----

SymDerivativeFunction::SymDerivativeFunction(SymFunction const& of) : m_of(of) {
    if (!m_of) return;
    SymFunction sketch = m_of->Sketch();
    if (sketch) m_sketch_derivative = sketch->Derivative();
    m_index_seen = m_of->SketchIndex();
}

void SymDerivativeFunction::OwnContents() {
    if (m_of) m_of->OwnContents();
}

SymFunction SymDerivativeFunction::clone() const { return SymFunction(new SymDerivativeFunction(m_of)); }

SymScalar SymDerivativeFunction::EvaluateAt(SymScalar const& x) {
    return SymScalar(std::make_unique<FunctionApplication>(SymFunction(this), x));
}

CEString SymDerivativeFunction::MathMLTag() const { return CEString("diff"); }

SCName SymDerivativeFunction::Name() const {
    CEString base = m_of ? m_of->Name().AsString() : CEString();
    return SCName(base + CEString("'"));
}

// An apostrophe cannot stand in a C identifier, hence a prefix; the second derivative of f gives
// D_D_f.
CEString SymDerivativeFunction::CName() const { return CEString("D_") + (m_of ? m_of->CName() : CEString()); }

CEString SymDerivativeFunction::AsMathML(MathMLWriter* writer) {
    CEString source = m_of ? m_of->AsMathML(writer) : CEString();
    return CEString("<apply><") + MathMLTag() + CEString("/>") + source + CEString("</apply>");
}

void SymDerivativeFunction::VarList(OrderedSymScalarSet* set) {
    if (m_of) m_of->VarList(set);
}

CEString SymDerivativeFunction::AsMaple() {
    return CEString("D(") + (m_of ? m_of->AsMaple() : CEString()) + CEString(")");
}

void SymDerivativeFunction::PrintMaximaApplication(PrintContext const& context, SymScalar const& argument) {
    context.out += L"'diff(";
    // The source prints its own application first: f at x gives 'diff(f(x),x), and its derivative
    // 'diff('diff(f(x),x),x). The leading quote keeps Maxima from evaluating diff.
    if (m_of) m_of->PrintMaximaApplication(context, argument);
    context.out += L',';
    argument->Print(context);
    context.out += L')';
}

SymFunction SymDerivativeFunction::Sketch() {
    BusyGuard guard(m_busy);
    if (!m_of || !guard.Entered()) return m_sketch_derivative;
    SymFunction sketch = m_of->Sketch();
    int index = m_of->SketchIndex();
    // An empty cache is tried again at each request, which is how a derivative fresh from Read
    // gets its first sketch. Otherwise only a changed index leads to a new differentiation.
    if (index != m_index_seen || !m_sketch_derivative) {
        m_sketch_derivative = sketch ? sketch->Derivative() : SymFunction();
        m_index_seen = index;
    }
    return m_sketch_derivative;
}

SCReal SymDerivativeFunction::EvaluateAtReal(SCReal const& x) {
    // Sketch() takes the same busy flag and must run before the guard; under it, Sketch() would
    // find the function busy and return the cached derivative without bringing it up to date.
    SymFunction sketch = Sketch();
    BusyGuard guard(m_busy);
    if (!sketch || !guard.Entered() || sketch.Get() == this) return SCReal(nt_indeterminate);
    return sketch->EvaluateAtReal(x);
}

int SymDerivativeFunction::CanonicalCompare(SymBaseFunction* other) {
    if (other->type() != type() || !m_of) return SymBaseFunction::CanonicalCompare(other);
    auto* derivative = As<SymDerivativeFunction>(other);
    if (!derivative->m_of) return 1;
    return m_of->CanonicalCompare(derivative->m_of.Get());
}

SymFunction SymDerivativeFunction::Consolidate(SymFunctionLookupMap* map) {
    if (!m_of) return SymFunction(this);
    // Derivatives are not registered themselves; the new object refers to the registered source,
    // so f and f' end up with one f.
    return SymFunction(new SymDerivativeFunction(m_of->Consolidate(map)));
}

void SymDerivativeFunction::PrepareForWriting() { m_of.PrepareForWriting(); }

// Only the source goes to the stream; the cached derivative can be made from it again.
void SymDerivativeFunction::Write(SCWriteFile& file) { m_of.Write(file); }

// The derivative of the source's sketch is made when first asked for: while
// reading, the tree it would differentiate is not complete.
void SymDerivativeFunction::Read(SCReadFile& file) {
    m_of.Read(file);
    m_sketch_derivative = SymFunction();
    m_index_seen = 0;
}
