// The C generator's frame: function and procedure headers, parameter lines,
// declarations, footers and array output. Statement lines carry
// CodeGenerator::tab in their own text on top of the fragment's indentation;
// header, parameter and block lines do not.

#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "codegen/CodeGenerator.h"

namespace {

// Writes the C lines around a generated body, appending them to the caller's fragment in call
// order. The drivers ask for a header first, then the body's code lines, then a footer. The body
// header opens a brace that the procedure footer closes, so the two belong together. A procedure
// computes each output in a plain local and copies it to the output parameter only at the end.
CEString const kDouble("double ");

// "(" after the name, closed at once when there are no parameters.
CEString NameLine(CEString const& type, CEString const& name, int no_parameters) {
    return type + name + CEString(no_parameters ? "()" : "(");
}

} // namespace

// C's abs takes an int and would turn 0.4 into 0; fabs keeps the fraction, which a test against
// zero needs.
CEString CCodeGenerator::ZeroTestAbsName() { return CEString("fabs"); }

void CCodeGenerator::AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool) {
    fragment.Add(NameLine(kDouble, name, no_parameters));
}

void CCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool) {
    fragment.Add(NameLine(CEString("void "), name, no_parameters));
}

void CCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) {
    // The list closes only when nothing comes after this parameter. With inputs x and y and
    // more_follow set, both lines end in a comma, and whoever adds the later parameters must close
    // the list.
    fragment.Add(parameter_indent + kDouble + CodeText(node) + CEString(last && !more_follow ? " )" : " ,"));
}

void CCodeGenerator::AddOutputParameter(RValue* node, codefragment& fragment, bool last) {
    CEString name = CodeText(node);
    fragment.Add(parameter_indent + kDouble + OutputName(name) + CEString(last ? " )" : " ,"));
}

// Outputs are declared beside the locals, so a variable in both lists would be declared twice;
// GetInputsAndLocals keeps outputs out of locals. A function that returns its own parameter passes
// no outputs, since a local of that name would clash with the parameter.
void CCodeGenerator::AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) {
    fragment.Add(CEString("{"));
    AddLocalDeclarations(outputs, fragment);
    AddLocalDeclarations(locals, fragment);
}

void CCodeGenerator::AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) {
    AddFunctionBodyHeader(outputs, locals, fragment);
}

void CCodeGenerator::AddLocalDeclarationLine(RVIntermediateVariable* variable, codefragment& fragment) {
    AddLocalDeclarationLine(CodeText(variable->NameVariable().GetRValue()), fragment);
}

void CCodeGenerator::AddLocalDeclarationLine(RVVariable* variable, codefragment& fragment) {
    // The variable's value at generation time goes into the text, so a later change to it does not
    // reach code already written.
    AddLocalDeclarationLine(CodeText(variable), variable->AsSCReal().AsString(8), fragment);
}

void CCodeGenerator::AddLocalDeclarationLine(RVStringDimensionVariable* variable, codefragment& fragment) {
    AddLocalDeclarationLine(CodeText(variable), variable->Dimension(), fragment);
}

void CCodeGenerator::CreateFunctionFooter(CEString const& name, SymScalar& scalar, codefragment& fragment) {
    CreateFunctionFooter(name, CodeText(scalar.GetRValue()), fragment);
}

void CCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    SymScalarListIterator it(outputs);
    for (SymScalar* output = it.Head(); output; output = it.Next()) {
        RValue* node = output->GetRValue();
        // Outputs are intermediate variables; their name variables are written.
        RValue* named = node->type() == rv_intermediate_variable
                            ? As<RVIntermediateVariable>(node)->NameVariable().GetRValue()
                            : node;
        CEString n = CodeText(named);
        // Must follow the body lines, which give the local on the right its value. OutputName also
        // spells the parameter in AddOutputParameter, so both sides agree on the name.
        fragment.Add(tab + OutputName(n) + CEString(" = ") + n + CEString(";"));
    }
    fragment.Add(CEString("}"));
}

void CCodeGenerator::CreateVectorOutput(CEString const& array_name, SymScalarList& values, CEString const&,
                                        codefragment& fragment) {
    int index = ArrayIndexStart();
    SymScalarListIterator it(values);
    // The index advances for skipped values too, so each result keeps its position in the list:
    // from a start of 0, if the second of three values is skipped, elements 0 and 2 are written.
    for (SymScalar* value = it.Head(); value; value = it.Next(), ++index) {
        if (value->type() != rv_intermediate_variable) continue;
        auto* variable = As<RVIntermediateVariable>(value->GetRValue());
        AddCodeLine(ArrayAccess(array_name, CEString::FromInt(index)), CodeText(variable->NameVariable().GetRValue()),
                    fragment);
    }
    AddFunctionBodyEndDelimeter(fragment);
}

CEString CCodeGenerator::EqualitySymbol() { return CEString("=="); }
int CCodeGenerator::SumBodyLevels() { return 1; }
