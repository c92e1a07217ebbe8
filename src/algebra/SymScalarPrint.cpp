// The symbolic scalar's printers: each chooses the notation's generator,
// sets it up and frames its output; the text itself comes from the nodes.

#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "algebra/SymScalarList.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

namespace {

// The intermediate variables of the tree, each once, those used by another
// one's definition first.
SymScalarList IntermediateVariablesOf(SymScalar const& x) {
    SymScalarList all;
    ListVariablesOf(x, all);
    SymScalarList result;
    SymScalarListIterator it(all);
    for (SymScalar* item = it.Head(); item; item = it.Next())
        if (item->type() == rv_intermediate_variable) result.add(*item);
    return result;
}

// With intermediate variables: the system's function with an empty name,
// and nothing in front of it. Without: the node's printer in index form.
template <class Generator, class NodePrinter>
CEString AlgebraSystemText(SymScalar& x, NodePrinter node_text) {
    if (!ContainsIntermediateVariable(x)) return node_text(x.GetRValue());
    Generator generator;
    codefragment fragment;
    generator.CodeGenerator::GenerateFunction(CEString(), x, fragment);
    return fragment.text;
}

template <class Generator>
CEString SourceText(SymScalar& x, CEString const& name) {
    Generator generator;
    return generator.GenerateFunctionOrInline(name, x);
}

} // namespace

CEString SymScalar::AsMathematica() {
    return AlgebraSystemText<MathematicaCodeGenerator>(*this, [](RValue* n) { return n->AsMathematicaString(true); });
}

CEString SymScalar::AsMaple() {
    return AlgebraSystemText<MapleCodeGenerator>(*this, [](RValue* n) { return n->AsMapleString(true); });
}

CEString SymScalar::AsMupad() {
    return AlgebraSystemText<MupadCodeGenerator>(*this, [](RValue* n) { return n->AsMupadString(true); });
}

CEString SymScalar::AsDerive() {
    return AlgebraSystemText<DeriveCodeGenerator>(*this, [](RValue* n) { return n->AsDeriveString(true); });
}

CEString SymScalar::AsMaxima() {
    return AlgebraSystemText<MaximaCodeGenerator>(*this, [](RValue* n) { return n->AsMaximaString(true); });
}

CEString SymScalar::AsNSpire() {
    return AlgebraSystemText<NSpireCodeGenerator>(*this, [](RValue* n) { return n->AsNSpireString(true); });
}

CEString SymScalar::AsCString(CEString const& name) { return SourceText<CCodeGenerator>(*this, name); }
CEString SymScalar::AsCString() { return AsCString(CEString()); }
CEString SymScalar::AsCppString(CEString const& name) { return AsCString(name); }
CEString SymScalar::AsJavaString(CEString const& name) { return SourceText<JavaCodeGenerator>(*this, name); }
CEString SymScalar::AsJavaString() { return AsJavaString(CEString()); }

CEString SymScalar::AsVBString(CEString const& name, VBStyle style) {
    if (static_cast<int>(style) == 1) return SourceText<VBACodeGenerator>(*this, name);
    return SourceText<VBCodeGenerator>(*this, name);
}

CEString SymScalar::AsMatlabString(CEString const& name) { return SourceText<MatlabCodeGenerator>(*this, name); }
CEString SymScalar::AsPythonString(CEString const& name) { return SourceText<PythonCodeGenerator>(*this, name); }
CEString SymScalar::AsCSharpString(CEString const& name) { return SourceText<CSharpCodeGenerator>(*this, name); }
CEString SymScalar::AsLuaString(CEString const& name) { return SourceText<LuaCodeGenerator>(*this, name); }

CEString SymScalar::AsActionScriptString(CEString const& name) {
    return SourceText<ActionScriptCodeGenerator>(*this, name);
}

CEString SymScalar::AsJavaScriptString(CEString const& name) {
    return SourceText<JavaScriptCodeGenerator>(*this, name);
}

CEString SymScalar::AddMathMLForIVs(CEString& text, MathMLWriter* writer) {
    SymScalarList variables = IntermediateVariablesOf(*this);
    if (variables.Count() == 0) return text;
    SymScalarListIterator it(variables);
    for (SymScalar* item = it.Head(); item; item = it.Next()) {
        auto* variable = As<RVIntermediateVariable>(item->GetRValue());
        text += CEString("<apply>") + MathMLWriter::SingleTag(CEString("eq"));
        text += variable->NameVariable()->AsMathML(writer);
        text += variable->Definition()->AsMathML(writer);
        text += CEString("</apply>");
    }
    text = CEString("<list>") + text + CEString("</list>");
    return text;
}

namespace {

// Rewrites every sine, cosine and tangent of a radian argument, anywhere in a
// private copy of the tree, into its degree form.
class DegreeTrigRewriter : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        int code = node->type();
        if (code != rv_variable && code != rv_string_dimension_variable) node->ApplyFunctionalToChildren(this);
        Apply(handle);
    }
    void Apply(SymScalar& handle) override {
        int code = handle.type();
        if ((code == rv_sin || code == rv_cos || code == rv_tan) && !As<TrigRValue>(handle.GetRValue())->InDegrees())
            handle = handle->RadianTrigToDegreeTrig();
    }
};

SymScalar WithDegreeTrigs(SymScalar const& x) {
    SymScalar copy = x;
    copy.DeepOwnContents();
    DegreeTrigRewriter rewriter;
    rewriter.ApplyRecursive(copy);
    return copy;
}

} // namespace

SCMUIObject SymScalar::AsMUIObject(MathDisplayStyle const& style) {
    SymScalar shown = style.degrees ? WithDegreeTrigs(*this) : *this;
    if (style.show_intermediate_variables) return shown.AsMUIObjectWithIV(style);
    return shown->AsMUIObject(style);
}

SCMUIObject SymScalar::AsMUIObjectWithIV(MathDisplayStyle const& style) {
    SymScalarList variables = IntermediateVariablesOf(*this);
    if (variables.Count() == 0) return m_rvalue->AsMUIObject(style);
    auto* grid = new MUIArray(2, 1);
    SCMUIObject handle(grid);
    grid->Cell(0, 0) = m_rvalue->AsMUIObject(style);
    grid->Cell(1, 0) = variables.IVsAsMUIObjectArray(style);
    return handle;
}

SCMUIObject SymScalarList::IVsAsMUIObjectArray(MathDisplayStyle const& style) {
    int n = Count();
    if (n == 0) return SCMUIObject();
    auto* grid = new MUIArray(n, 1);
    SCMUIObject handle(grid);
    SymScalarListIterator it(*this);
    int row = 0;
    for (SymScalar* item = it.Head(); item; item = it.Next(), ++row) {
        // Only intermediate variables have an equation to show.
        if (item->type() == rv_intermediate_variable)
            grid->Cell(row, 0) = As<RVIntermediateVariable>(item->GetRValue())->DefinitionAsMUIObject(style);
        else grid->Cell(row, 0) = (*item)->AsMUIObject(style);
    }
    return handle;
}

namespace {
SymScalar ToDegrees(SymScalar const& x) { return SymScalar(180) * x / SymPi(); }
} // namespace

SymScalar RadiansToDegrees(SymScalar const& x) {
    if (x.type() == rv_expression_with_assumptions) {
        auto* node = As<RVExpressionWithAssumptions>(x.GetRValue());
        return SymScalar(node->CreateSameType(ToDegrees(node->First())));
    }
    return ToDegrees(x);
}
