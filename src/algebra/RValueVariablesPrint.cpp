// Printing of variables: a variable prints its name in the notation's
// spelling (a constant one, in plain text, its value); an intermediate
// variable prints as its name variable, and its equation as the name, the
// notation's separator and the definition.

#include "algebra/MathMLWriter.h"
#include "algebra/RValuePrint.h"
#include "algebra/RValueVariables.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

// ---- variables ----

namespace {
// The name in an algebra system's notation, by the identifier rule of the
// system's generator (the context's, or the rule alone outside procedures).
// An index form is kept while the flat form is an identifier of the system;
// otherwise the flat form is written by the rule.
CEString SystemName(PrintContext const& context, AbstractName const* name, CEString (AbstractName::*text)(bool) const) {
    CEString flat = (name->*text)(false);
    CEString identifier = context.generator ? context.generator->IdentifierName(flat)
                                            : AlgebraSystemIdentifierName(context.notation, flat);
    if (!context.index_form || identifier != flat) return identifier;
    return (name->*text)(true);
}
} // namespace

void RVVariable::PrintNode(PrintContext const& context) const {
    AbstractName const* name = m_name.GetAbstractName();
    CEString& out = context.out;
    switch (context.notation) {
    case Notation::Text:
        if (m_constant) ConstantValue()->Print(context);
        else name->AppendString(out);
        return;
    case Notation::Mathematica: out += SystemName(context, name, &AbstractName::AsMathematicaString); return;
    case Notation::Java:
        if (m_use_this) {
            out += L"this.";
            out += name->AsJavaString();
        } else {
            name->AppendCString(out);
        }
        return;
    case Notation::C:
        if (m_use_this) out += L"this.";
        name->AppendCString(out);
        return;
    case Notation::Code:
        // The generator's identifier rule keeps the name valid in its language.
        if (m_use_this) out += L"this.";
        out += context.generator->IdentifierName(CodeGenerator::IdentifierSource(name));
        return;
    // The identifier rule of the system keeps the name a valid, unreserved
    // name of it, in procedures and outside them.
    case Notation::Maple: out += SystemName(context, name, &AbstractName::AsMapleString); return;
    case Notation::Mupad: out += SystemName(context, name, &AbstractName::AsMupadString); return;
    case Notation::Derive: out += SystemName(context, name, &AbstractName::AsDeriveString); return;
    case Notation::Maxima: out += SystemName(context, name, &AbstractName::AsMaximaString); return;
    case Notation::NSpire: out += SystemName(context, name, &AbstractName::AsNSpireString); return;
    case Notation::MathML:
        out += L"<ci";
        if (context.writer && context.writer->VariableValues()) {
            out += L" variable-value = \"";
            out += AsSCReal().AsString(15);
            out += L"\">";
        } else {
            out += L'>';
        }
        // The name's MathML escapes the markup characters of the text.
        out += name->AsMathML();
        out += L"</ci>";
        return;
    default: RValue::PrintNode(context);
    }
}

// ---- intermediate variables ----

void RVIntermediateVariable::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    case Notation::Text: (m_constant ? ConstantValue() : m_name_variable)->Print(context); return;
    case Notation::Mathematica:
    case Notation::Java:
    case Notation::C:
    case Notation::Maple:
    case Notation::Mupad:
    case Notation::Derive:
    case Notation::Maxima:
    case Notation::NSpire:
    case Notation::Code:
    case Notation::MathML: m_name_variable->Print(context); return;
    default: RValue::PrintNode(context);
    }
}

void RVIntermediateVariable::PrintEquation(PrintContext const& context) const {
    if (context.notation == Notation::Code) {
        // Code takes the name variable's own code, with the generator's operator.
        m_name_variable->Print(context);
        context.out += context.generator->AssignmentOperator();
    } else {
        Print(context);
        if (wchar_t const* separator = WordsOf(context.notation).equation) context.out += separator;
    }
    m_definition->Print(context);
}

namespace {
CEString Equation(RVIntermediateVariable const& variable, Notation notation, bool index_form = false) {
    CEString out;
    variable.PrintEquation({out, notation, 15, index_form});
    return out;
}
} // namespace

CEString RVIntermediateVariable::EquationAsMaple() const { return Equation(*this, Notation::Maple); }
CEString RVIntermediateVariable::EquationAsMathematica() const { return Equation(*this, Notation::Mathematica); }
CEString RVIntermediateVariable::EquationAsMupad() const { return Equation(*this, Notation::Mupad); }
CEString RVIntermediateVariable::EquationAsDerive() const { return Equation(*this, Notation::Derive); }
CEString RVIntermediateVariable::EquationAsMaxima() const { return Equation(*this, Notation::Maxima); }
CEString RVIntermediateVariable::EquationAsNSpire() const { return Equation(*this, Notation::NSpire); }

CEString RVIntermediateVariable::EquationAsJava(bool index_form) const {
    return Equation(*this, Notation::Java, index_form);
}

CEString RVIntermediateVariable::EquationAsC() const { return Equation(*this, Notation::C); }
CEString RVIntermediateVariable::EquationAsCSharp() const { return Equation(*this, Notation::CSharp); }

CEString RVIntermediateVariable::EquationAsVB(VBStyle style) const {
    return Equation(*this, static_cast<int>(style) == 1 ? Notation::VBA : Notation::VB);
}

CEString RVIntermediateVariable::EquationAsCode(CodeGenerator& generator) const {
    CEString out;
    PrintEquation({out, Notation::Code, 15, false, &generator});
    return out;
}
