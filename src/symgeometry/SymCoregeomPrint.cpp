// Vectors and points in every output notation. Source code comes from a
// generator of the language made for the one call; the algebra systems get
// a bracket form, or their generated procedure when a component uses
// intermediate variables.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// One component with an intermediate variable is enough to switch the whole vector to a generated
// procedure.
bool UsesIntermediateVariables(SymVector const& v) {
    return v.x().Contains(rv_intermediate_variable) || v.y().Contains(rv_intermediate_variable);
}

// The two components as one list expression, sharing their trees.
SymScalar ComponentList(SymVector const& v) {
    // The order x, then y is the order in which a walk over the list meets the components.
    SymScalarList elements;
    elements.add(v.x());
    elements.add(v.y());
    return SymScalar(new ListRValue(elements));
}

// open x separator y close, both components printed into one buffer with
// the notation and options of the context made for it.
struct ComponentsForm {
    wchar_t const* open;
    wchar_t const* separator;
    wchar_t const* close;
};

// The context is made from out after the opening text is in it, so both prints and the direct
// appends land in the same buffer in sequence. For components a and b with braces and a comma, out
// grows as "{", "{a", "{a,", "{a,b", "{a,b}". The buffer must outlive the context, which is why
// both are locals of this function.
template <class MakeContext>
CEString Components(SymVector const& v, ComponentsForm const& form, MakeContext make_context) {
    CEString out(form.open);
    PrintContext context = make_context(out);
    v.x()->Print(context);
    out += form.separator;
    v.y()->Print(context);
    out += form.close;
    return out;
}

// The algebra systems differ here just in brackets and notation; the comma is common to them.
CEString Bracketed(SymVector const& v, wchar_t const* open, wchar_t const* close, Notation notation, bool index_form) {
    return Components(v, {open, L",", close}, [&](CEString& out) {
        return PrintContext{out, notation, 15, index_form};
    });
}

// The member pointer lets one template serve every algebra system: the caller pairs a generator
// type with the bracket form of the same system. The two must match, since the components decide
// at run time which of them is used.
template <class Generator>
CEString AlgebraSystemText(SymVector& v, CEString (SymVector::*bracket_form)(bool) const) {
    // Callers of this path have no say in index_form: it is passed as true, while the public
    // bracket forms take it from their caller.
    if (!UsesIntermediateVariables(v)) return (v.*bracket_form)(true);
    Generator generator;
    codefragment fragment;
    generator.GenerateFunction(CEString(), v, fragment);
    return fragment.text;
}

// A new generator for each call keeps settings and collected state from leaking between calls.
// Whether the text becomes a function or an inline expression is left to the generator.
template <class Generator>
CEString SourceText(SymVector& v, CEString const& name) {
    Generator generator;
    return generator.GenerateFunctionOrInline(name, v);
}

} // namespace

// ---- algebra systems ----

CEString SymVector::AsMathematicaString(bool index_form) const {
    // Mathematica writes lists in braces; the other systems below take square brackets.
    return Bracketed(*this, L"{", L"}", Notation::Mathematica, index_form);
}

CEString SymVector::AsMapleString(bool index_form) const {
    return Bracketed(*this, L"[", L"]", Notation::Maple, index_form);
}

CEString SymVector::AsMupadString(bool index_form) const {
    return Bracketed(*this, L"[", L"]", Notation::Mupad, index_form);
}

CEString SymVector::AsDeriveString(bool index_form) const {
    return Bracketed(*this, L"[", L"]", Notation::Derive, index_form);
}

CEString SymVector::AsMaximaString(bool index_form) const {
    return Bracketed(*this, L"[", L"]", Notation::Maxima, index_form);
}

CEString SymVector::AsNSpireString(bool index_form) const {
    return Bracketed(*this, L"[", L"]", Notation::NSpire, index_form);
}

// These six are not const because the generator takes the vector by non-const reference.
CEString SymVector::AsMathematica() {
    return AlgebraSystemText<MathematicaCodeGenerator>(*this, &SymVector::AsMathematicaString);
}

CEString SymVector::AsMaple() { return AlgebraSystemText<MapleCodeGenerator>(*this, &SymVector::AsMapleString); }
CEString SymVector::AsMupad() { return AlgebraSystemText<MupadCodeGenerator>(*this, &SymVector::AsMupadString); }
CEString SymVector::AsDerive() { return AlgebraSystemText<DeriveCodeGenerator>(*this, &SymVector::AsDeriveString); }
CEString SymVector::AsMaxima() { return AlgebraSystemText<MaximaCodeGenerator>(*this, &SymVector::AsMaximaString); }
CEString SymVector::AsNSpire() { return AlgebraSystemText<NSpireCodeGenerator>(*this, &SymVector::AsNSpireString); }

// ---- source languages ----

CEString SymVector::AsCString() { return AsCString(CEString()); }
// The forms without a name hand a default-constructed one to the overload below, so both follow
// the same path.
CEString SymVector::AsJavaString() { return AsJavaString(CEString()); }
CEString SymVector::AsCString(CEString const& name) { return SourceText<CCodeGenerator>(*this, name); }
CEString SymVector::AsCppString(CEString const& name) { return SourceText<CppCodeGenerator>(*this, name); }
CEString SymVector::AsJavaString(CEString const& name) { return SourceText<JavaCodeGenerator>(*this, name); }
CEString SymVector::AsCSharpString(CEString const& name) { return SourceText<CSharpCodeGenerator>(*this, name); }

// SourceText builds its generator internally and offers no place to set an option, so the steps
// are repeated here with the flag set before anything is generated.
CEString SymVector::AsLuaString(CEString const& name) {
    LuaCodeGenerator generator;
    generator.math_library = true;
    return generator.GenerateFunctionOrInline(name, *this);
}

CEString SymVector::AsVBString(CEString const& name, VBStyle style) {
    // The style with value 1 selects the VBA generator; every other value goes to the VB one.
    if (static_cast<int>(style) == 1) return SourceText<VBACodeGenerator>(*this, name);
    return SourceText<VBCodeGenerator>(*this, name);
}

CEString SymVector::AsJavaScriptString(CEString const& name) {
    return SourceText<JavaScriptCodeGenerator>(*this, name);
}

CEString SymVector::AsPythonString(CEString const& name) { return SourceText<PythonCodeGenerator>(*this, name); }

CEString SymVector::AsActionScriptString(CEString const& name) {
    return SourceText<ActionScriptCodeGenerator>(*this, name);
}

CEString SymVector::AsMatlabString(CEString const& name) { return SourceText<MatlabCodeGenerator>(*this, name); }

// ---- content MathML ----

CEString SymVector::AsMathML(MathMLWriter* writer) {
    return Components(*this, {L"<vector>", L"", L"</vector>"},
                      [&](CEString& out) { return PrintContext{out, Notation::MathML, 15, false, nullptr, writer}; });
}

// A point is written as a matrix of one row, where a vector gets a vector element; the components
// are printed the same way in both.
CEString SymPoint::AsMathML(MathMLWriter* writer) {
    return Components(*this, {L"<matrix><matrixrow>", L"", L"</matrixrow></matrix>"},
                      [&](CEString& out) { return PrintContext{out, Notation::MathML, 15, false, nullptr, writer}; });
}

CEString SymVector::AddMathMLForIVs(CEString& text, MathMLWriter* writer) {
    // One list lets a single call handle the variables of both components.
    SymScalar list = ComponentList(*this);
    return list.AddMathMLForIVs(text, writer);
}

// ---- layout ----

SCMUIObject SymVector::AddIVsToMUIObject(SCMUIObject const& object, MathDisplayStyle const& style) const {
    // The collector walks x and y in one pass and fills variables, which it reaches by pointer;
    // the list must therefore live until the count and the layout below are done.
    SymScalar list = ComponentList(*this);
    SymScalarList variables;
    IntermediateVarListNoDupsFunctional collect(&variables);
    collect.ApplyRecursive(list);
    // Without intermediate variables the layout goes back as it came, not wrapped in an array of
    // one used row.
    if (variables.Count() == 0) return object;
    auto* grid = new MUIArray(2, 1);
    // The handle is what the caller receives; the raw pointer serves just to fill the cells, the
    // given layout above and the variables below.
    SCMUIObject handle(grid);
    grid->Cell(0, 0) = object;
    grid->Cell(1, 0) = variables.IVsAsMUIObjectArray(style);
    return handle;
}

SCMUIObject SymVector::ComponentsAsMUIObject(MathDisplayStyle const& style, bool as_column) const {
    // The vector lists the intermediate variables once, below itself.
    MathDisplayStyle component_style = style;
    // The flag is cleared in a copy. The caller's style keeps it, and that one decides further
    // down whether the variables are listed.
    component_style.show_intermediate_variables = false;
    SCMUIObject layout;
    if (as_column) {
        auto* grid = new MUIArray(2, 1);
        layout = SCMUIObject(grid);
        grid->Cell(0, 0) = x().AsMUIObject(component_style);
        grid->Cell(1, 0) = y().AsMUIObject(component_style);
    } else {
        // The row form reads x, comma, y; the column form above stacks the components without a
        // comma.
        layout = x().AsMUIObject(component_style) + SCMUIObject(CEString(",")) + y().AsMUIObject(component_style);
    }
    // The parentheses go on before the variables are added, so they enclose the components alone
    // and the definitions stay outside, underneath.
    SCMUIObject result = layout->Parenthesize();
    if (style.show_intermediate_variables) result = AddIVsToMUIObject(result, style);
    return result;
}

// Vectors follow the style's choice of row or column; points are always laid out as a row,
// whatever the style says.
SCMUIObject SymVector::AsMUIObject(MathDisplayStyle const& style) {
    return ComponentsAsMUIObject(style, style.vectors_as_columns);
}

SCMUIObject SymPoint::AsMUIObject(MathDisplayStyle const& style) { return ComponentsAsMUIObject(style, false); }

// ---- plain text ----

CEString SymVector::as_string(int format) const {
    // Components a and b give "(a,b)". The format reaches the printing of each component unchanged
    // and does not affect the parentheses or the comma.
    return Components(*this, {L"(", L",", L")"}, [&](CEString& out) {
        return PrintContext{out, Notation::Text, format};
    });
}

// Same text as as_string, under a second name.
CEString SymVector::AsString(int format) const { return as_string(format); }
