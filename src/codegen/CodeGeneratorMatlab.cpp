// Matlab: a function names its results in its header and returns them by
// assigning them; nothing is declared. The header is assembled on one text
// line and ended by an empty line. The expression's own function is left
// open; the auxiliary functions written ahead of it end with "end", after a
// first statement "1;" that makes the whole text a script.
//
// Auxiliary functions (sums, integrals, user functions) have no intermediate
// variable to name their result: it is the variable name + "_out", assigned
// by the footer. Their blocks are Matlab's ("for v = a:h:b", "if", "end"),
// and inside them a declaration with a value is an assignment.

#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "codegen/CodeGenerator.h"

namespace {

void Lower(codefragment& fragment) {
    if (fragment.level > 0) --fragment.level;
}

CEString ResultName(CEString const& name) { return name + CEString("_out"); }

bool HasNamedOutput(SymScalarList& outputs) { return outputs.ContainsType(rv_intermediate_variable); }

} // namespace

int MatlabCodeGenerator::GenerateFunction(CEString const& name, SymScalar& scalar, codefragment& fragment) {
    parameter_indent = CEString("     ");
    SymScalar result(new RVIntermediateVariable(ResultName(name), scalar));
    SymScalarList outputs;
    outputs.add(result);
    SymScalarList inputs;
    SymScalarList locals;
    int status = GetInputsAndLocals(outputs, inputs, locals);
    if (status != 0) return status;
    CreateFunctionHeader(name, outputs, inputs, locals, fragment, false);
    CreateProcedureBody(locals, fragment);
    CreateFunctionFooter(name, result, fragment);
    return 0;
}

void MatlabCodeGenerator::CreateFunctionHeader(CEString const& name, SymScalarList& outputs, SymScalarList& inputs,
                                               SymScalarList& locals, codefragment& fragment, bool) {
    fragment.text += CEString("function [");
    if (HasNamedOutput(outputs)) AddProcedureOutputParameters(outputs, fragment);
    else fragment.text += ResultName(name) + CEString("]");
    fragment.text += CEString(" = ") + name + CEString("(");
    AddProcedureInputParameters(inputs, fragment);
    // The input list closes with its last input; without inputs, here.
    if (inputs.Count() == 0) fragment.text += L')';
    fragment.Add(CEString());
    AddFunctionBodyHeader(outputs, locals, fragment);
}

void MatlabCodeGenerator::AddProcedureOutputParameters(SymScalarList& outputs, codefragment& fragment) {
    SymScalar* last = outputs.tail();
    SymScalarListIterator it(outputs);
    for (SymScalar* output = it.Head(); output; output = it.Next())
        AddOutputParameter(output->GetRValue(), fragment, output == last);
}

void MatlabCodeGenerator::AddOutputParameter(RValue* node, codefragment& fragment, bool last) {
    fragment.text += CodeText(node) + CEString(last ? "]" : " ,");
}

void MatlabCodeGenerator::AddProcedureInputParameters(SymScalarList& inputs, codefragment& fragment) {
    SymScalar* last = inputs.tail();
    SymScalarListIterator it(inputs);
    for (SymScalar* input = it.Head(); input; input = it.Next())
        AddInputParameter(input->GetRValue(), fragment, input == last);
}

void MatlabCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last) {
    fragment.text += CodeText(node) + CEString(last ? " )" : " ,");
}

// Only an auxiliary function's locals need their starting values (a
// declaration with a value is an assignment there).
void MatlabCodeGenerator::AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) {
    if (!in_auxiliary_function) return;
    AddLocalDeclarations(outputs, fragment);
    AddLocalDeclarations(locals, fragment);
}

// Nothing is declared; but a file whose first statement is a function is a function file, which
// runs none of the text after it. A statement in front makes the text a script that defines its
// functions and then computes the expression.
void MatlabCodeGenerator::AddForwardDeclaration(CEString, CEString) {
    if (forward_declarations.text.empty()) forward_declarations.Add(CEString("1;"));
}

void MatlabCodeGenerator::AddLocalDeclarationLine(CEString const&, codefragment&) {}

void MatlabCodeGenerator::AddLocalDeclarationLine(CEString const& name, CEString const& value, codefragment& fragment) {
    if (in_auxiliary_function) AddAssignmentLine(name, value, fragment);
}

void MatlabCodeGenerator::CreateFunctionFooter(CEString const& name, SymScalar& scalar, codefragment& fragment) {
    if (scalar.type() == rv_intermediate_variable) {
        AddCodeLine(As<RVIntermediateVariable>(scalar.GetRValue()), fragment);
        CloseAuxiliaryFunction(fragment);
        return;
    }
    // An auxiliary function's result.
    fragment.Add(tab + ResultName(name) + CEString("=") + CodeText(scalar.GetRValue()) + CEString(";"));
    CloseAuxiliaryFunction(fragment);
}

void MatlabCodeGenerator::CreateFunctionFooter(CEString const& name, CEString const& value, codefragment& fragment) {
    AddAssignmentLine(ResultName(name), value, fragment);
    CloseAuxiliaryFunction(fragment);
}

// An auxiliary function stands ahead of the expression that calls it: unclosed, it would take
// that expression into its body.
void MatlabCodeGenerator::CloseAuxiliaryFunction(codefragment& fragment) {
    if (in_auxiliary_function) fragment.Add(CEString("end"));
}

void MatlabCodeGenerator::AddForBegin(CEString const& variable, CEString const& first, CEString const& last,
                                      CEString const& step, codefragment& fragment) {
    fragment.Add(CEString("for ") + variable + CEString(" = (") + first + CEString("):(") + step + CEString("):(") +
                 last + CEString(")"));
    ++fragment.level;
}

void MatlabCodeGenerator::AddForEnd(CEString const&, codefragment& fragment) {
    Lower(fragment);
    fragment.Add(CEString("end"));
}

void MatlabCodeGenerator::AddIfBegin(CEString const& condition, codefragment& fragment) {
    fragment.Add(CEString("if ") + condition);
    ++fragment.level;
}

void MatlabCodeGenerator::AddElse(codefragment& fragment) {
    Lower(fragment);
    fragment.Add(CEString("else"));
    ++fragment.level;
}

void MatlabCodeGenerator::AddIfEnd(codefragment& fragment) {
    Lower(fragment);
    fragment.Add(CEString("end"));
}

void MatlabCodeGenerator::AddAssignmentLine(CEString const& name, CEString const& value, codefragment& fragment) {
    fragment.Add(tab + name + CEString(" = ") + value + CEString(";"));
}

void MatlabCodeGenerator::AddAssignmentLine(RVVariable* variable, codefragment& fragment) {
    AddAssignmentLine(CodeText(variable), variable->AsSCReal().AsString(8), fragment);
}

void MatlabCodeGenerator::AddAssignments(SymScalarList& list, codefragment& fragment) {
    SymScalarListIterator it(list);
    for (SymScalar* item = it.Head(); item; item = it.Next())
        if (item->type() == rv_variable) AddAssignmentLine(As<RVVariable>(item->GetRValue()), fragment);
}

void MatlabCodeGenerator::CreateVectorOutput(CEString const& name, SymScalarList& values, CEString const& separator,
                                             codefragment& fragment) {
    ++fragment.level;
    CEString line = name + CEString("=[");
    bool first = true;
    SymScalarListIterator it(values);
    for (SymScalar* value = it.Head(); value; value = it.Next()) {
        if (!first) line += separator;
        first = false;
        if (value->type() == rv_intermediate_variable)
            line += CodeText(As<RVIntermediateVariable>(value->GetRValue())->NameVariable().GetRValue());
    }
    fragment.Add(line + CEString("];"));
    Lower(fragment);
}
