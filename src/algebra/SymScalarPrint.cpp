// The symbolic scalar's printers: each chooses the notation's generator,
// sets it up and frames its output; the text itself comes from the nodes.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarDegrees.h"
#include "algebra/SymScalarFunctional.h"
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

// The functions of the program that a tree applies, each once, every one after
// those its body applies: what a text of an algebra system has to define before
// it can compute the tree.
class AppliedProgramFunctions : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override {
        if (handle.type() != rv_function_application) return;
        Add(As<FunctionApplication>(handle.GetRValue())->Function());
    }
    std::vector<SymFunction> functions;

private:
    void Add(SymFunction const& function) {
        if (!function) return;
        if (function.type() == sym_function_derivative) {
            Add(As<SymDerivativeFunction>(function.Get())->Of());
            return;
        }
        SymFunction sketch = function->Sketch();
        if (sketch.type() != sym_function_body) return;
        SymScalar body = As<SymFunctionBody>(sketch.Get())->Body();
        // The unnamed right side of a definition has no name to define: it stands inline.
        if (function.type() == sym_function_body) {
            ApplyRecursive(body);
            return;
        }
        std::wstring const name = function->Name().AsString().c_str();
        if (!m_names.insert(name).second) return;
        ApplyRecursive(body);
        functions.push_back(function);
    }
    std::set<std::wstring> m_names;
};

// What a function of the program computes at its parameter: the body, with the unnamed
// right side of its definition written out.
SymScalar DefiningExpression(SymFunctionBody const& body) {
    SymScalar expression = body.Body();
    if (expression.type() != rv_function_application) return expression;
    auto const* application = As<FunctionApplication>(expression.GetRValue());
    SymFunction const& right = application->Function();
    if (!right || right.type() != sym_function_body) return expression;
    return right->EvaluateAt(application->Operand(0));
}

// The definitions of the functions of the program that x applies, each written by define
// (name, parameter, defining expression), in front of text. Every function a body applies is
// defined before that body, so a body is written without definitions of its own.
template <class Define>
CEString DefinitionsInFront(SymScalar const& x, CEString const& text, Define define) {
    AppliedProgramFunctions applied;
    SymScalar walked(x);
    applied.ApplyRecursive(walked);
    CEString out;
    for (SymFunction const& function : applied.functions) {
        auto const* body = As<SymFunctionBody>(function->Sketch().Get());
        SymScalar parameter = body->Parameter();
        SymScalar expression = DefiningExpression(*body);
        out += define(function->Name().AsString(), parameter, expression);
    }
    return out + text;
}

// The definitions and the expression as one compound expression whose value is the
// expression's, "(definitions text)"; the text alone where x applies no function of the program.
template <class Define>
CEString DefinitionsInCompound(SymScalar const& x, CEString const& text, Define define) {
    CEString const definitions = DefinitionsInFront(x, CEString(), define);
    if (definitions.empty()) return text;
    return CEString(L"(") + definitions + text + CEString(")");
}

template <class Generator>
CEString SourceText(SymScalar& x, CEString const& name) {
    Generator generator;
    return generator.GenerateFunctionOrInline(name, x);
}

} // namespace

// A function of the program is defined in front of the expression, inside one compound
// expression whose value is the expression's: "(g[x_] := x^2/4; g[6])".
CEString SymScalar::AsMathematica() {
    CEString const text =
        AlgebraSystemText<MathematicaCodeGenerator>(*this, [](RValue* n) { return n->AsMathematicaString(true); });
    return DefinitionsInCompound(*this, text, [](CEString const& name, SymScalar& parameter, SymScalar& expression) {
        return name + CEString("[") + parameter.AsMathematica() + CEString("_] := ") +
               AlgebraSystemText<MathematicaCodeGenerator>(expression,
                                                           [](RValue* n) { return n->AsMathematicaString(true); }) +
               CEString("; ");
    });
}

// Maple and MuPAD define each function of the program as a procedure of the system, in
// its own words, on the lines in front of the expression: "g := proc(x )", the body, "end;".
CEString SymScalar::AsMaple() {
    CEString const text =
        AlgebraSystemText<MapleCodeGenerator>(*this, [](RValue* n) { return n->AsMapleString(true); });
    return DefinitionsInFront(*this, text, [](CEString const& name, SymScalar& parameter, SymScalar& expression) {
        return name + CEString(" := proc(") + parameter.AsMaple() + CEString(" )\n    ") +
               AlgebraSystemText<MapleCodeGenerator>(expression, [](RValue* n) { return n->AsMapleString(true); }) +
               CEString(";\nend;\n");
    });
}

CEString SymScalar::AsMupad() {
    CEString const text =
        AlgebraSystemText<MupadCodeGenerator>(*this, [](RValue* n) { return n->AsMupadString(true); });
    return DefinitionsInFront(*this, text, [](CEString const& name, SymScalar& parameter, SymScalar& expression) {
        return name + CEString(" := proc(") + parameter.AsMupad() + CEString(" )\nbegin \n    ") +
               AlgebraSystemText<MupadCodeGenerator>(expression, [](RValue* n) { return n->AsMupadString(true); }) +
               CEString(";\nend_proc;\n");
    });
}

CEString SymScalar::AsDerive() {
    return AlgebraSystemText<DeriveCodeGenerator>(*this, [](RValue* n) { return n->AsDeriveString(true); });
}

// A function of the program is defined in front of the expression, inside one
// parenthesised sequence whose value is the expression's: "(g(x) := x^2/4, g(6))".
CEString SymScalar::AsMaxima() {
    CEString const text =
        AlgebraSystemText<MaximaCodeGenerator>(*this, [](RValue* n) { return n->AsMaximaString(true); });
    return DefinitionsInCompound(*this, text, [](CEString const& name, SymScalar& parameter, SymScalar& expression) {
        return name + CEString("(") + parameter.AsMaxima() + CEString(") := ") +
               AlgebraSystemText<MaximaCodeGenerator>(expression, [](RValue* n) { return n->AsMaximaString(true); }) +
               CEString(", ");
    });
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

// The kinds a number can be written with: numbers, pi, arithmetic and the elementary functions.
bool IsNumberKind(int kind) {
    switch (kind) {
    case rv_integer:
    case rv_rational:
    case rv_real:
    case rv_pi:
    case rv_sum:
    case rv_product:
    case rv_difference:
    case rv_power:
    case rv_divide:
    case rv_binary_sum:
    case rv_binary_product:
    case rv_uminus:
    case rv_log:
    case rv_exp:
    case rv_sin:
    case rv_cos:
    case rv_tan:
    case rv_sinh:
    case rv_cosh:
    case rv_tanh:
    case rv_asin:
    case rv_acos:
    case rv_atan:
    case rv_asinh:
    case rv_acosh:
    case rv_atanh:
    case rv_fabs:
    case rv_signum:
    case rv_sqrt:
    case rv_atan2:
    case rv_floor:
    case rv_ceil: return true;
    default: return false;
    }
}

constexpr rv_type kAllKinds[] = {
#define LUMBRA_RV_KIND(code, name, Class) rv_##name,
#include "algebra/RValueKindList.h"
#undef LUMBRA_RV_KIND
};

// A number written with a decimal.
bool IsDecimalNumber(SymScalar x) {
    if (!x.GetRValue() || !x.Contains(rv_real)) return false;
    for (rv_type kind : kAllKinds)
        if (!IsNumberKind(kind) && x.Contains(kind)) return false;
    return std::isfinite(x->AsSCReal().AsDouble());
}

// A number of radians that holds a decimal has no exact number of degrees: multiplied by
// 180/pi it would keep pi beside the decimal in every notation, so it is folded to the
// decimal number of degrees, the run's own value.
bool FoldsToDecimalDegrees(SymScalar const& x, SCReal const& radians, SCReal& degrees) {
    if (!IsDecimalNumber(x)) return false;
    degrees = radians_to_degrees(radians);
    return std::isfinite(degrees.AsDouble());
}

bool IsInverseTrig(int kind) { return kind == rv_asin || kind == rv_acos || kind == rv_atan || kind == rv_atan2; }

// Each inverse trigonometric function of a tree already written in degrees, as the number of
// degrees it reads: its node still gives radians.
class InverseTrigsAsDegrees : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override {
        if (IsInverseTrig(handle.type())) {
            Apply(handle);
            return;
        }
        handle.GetRValue()->ApplyFunctionalToChildren(this);
    }
    void Apply(SymScalar& handle) override { handle = SymScalar(radians_to_degrees(handle->AsSCReal())); }
};

// The radians a number already written in degrees stands for: its inverse trigonometric
// functions read degrees, which their nodes' own values are not.
SCReal RadiansOfConverted(SymScalar x) {
    if (!x.Contains(rv_asin) && !x.Contains(rv_acos) && !x.Contains(rv_atan) && !x.Contains(rv_atan2))
        return x->AsSCReal();
    SymScalar copy = x;
    copy.DeepOwnContents();
    InverseTrigsAsDegrees read;
    read.ApplyRecursive(copy);
    ++RValue::m_current_evaluation;
    copy->Refresh();
    return copy->CachedValue();
}

SymScalar ToDegrees(SymScalar const& x, SCReal const& radians) {
    SCReal degrees;
    if (FoldsToDecimalDegrees(x, radians, degrees)) return SymScalar(degrees);
    return SymScalar(180) * x / SymPi();
}

SymScalar ToDegrees(SymScalar const& x) { return ToDegrees(x, IsDecimalNumber(x) ? x->AsSCReal() : SCReal(0)); }

} // namespace

SymScalar FoldDecimalBesidePi(SymScalar const& x) {
    if (!x.GetRValue() || !const_cast<SymScalar&>(x).Contains(rv_pi) || !IsDecimalNumber(x)) return x;
    return SymScalar(x->AsSCReal());
}

SymScalar FoldDecimalBesidePi(SymScalar const& x, SymScalar const& radian_reading) {
    // Written in degrees and evaluated, a decimal form has already lost its pi: it is folded too.
    if (!x.GetRValue() || !IsDecimalNumber(x)) return x;
    if (!radian_reading.GetRValue() || !IsDecimalNumber(radian_reading)) return x;
    return SymScalar(radian_reading->AsSCReal());
}

SymScalar RadiansToDegrees(SymScalar const& x) {
    if (x.type() == rv_expression_with_assumptions) {
        auto* node = As<RVExpressionWithAssumptions>(x.GetRValue());
        return SymScalar(node->CreateSameType(ToDegrees(node->First())));
    }
    return ToDegrees(x);
}

SymScalar ConvertedRadiansToDegrees(SymScalar const& x) {
    if (!IsDecimalNumber(x)) return ToDegrees(x);
    return ToDegrees(x, RadiansOfConverted(x));
}
