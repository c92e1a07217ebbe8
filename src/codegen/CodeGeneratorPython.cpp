// Python marks blocks by indentation: every line goes through the fragment
// at its level, no line carries CodeGenerator::tab or a semicolon, and the
// operations that open a block raise the level, those that close it lower it.

#include <algorithm>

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

RValue* NamedNode(RValue* node) {
    return node->type() == rv_intermediate_variable ? As<RVIntermediateVariable>(node)->NameVariable().GetRValue()
                                                    : node;
}

} // namespace

void PythonCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool) {
    fragment.Add(CEString("def ") + name + CEString(no_parameters ? "():" : "("));
}

void PythonCodeGenerator::AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) {
    AddProcedureName(name, fragment, no_parameters, flag);
}

void PythonCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) {
    fragment.Add(CodeText(node) + CEString(last && !more_follow ? " ):" : " ,"));
}

void PythonCodeGenerator::AddOutputParameter(RValue* node, codefragment& fragment, bool last) {
    CEString name = CodeText(node);
    fragment.Add(OutputName(name) + CEString(last ? " ):" : " ,"));
}

void PythonCodeGenerator::AddVectorOutputParameter(CEString const& result_name, codefragment& fragment) {
    fragment.Add(result_name + CEString(" ):"));
}

void PythonCodeGenerator::AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) {
    ++fragment.level;
    AddLocalDeclarations(outputs, fragment);
    AddLocalDeclarations(locals, fragment);
}

void PythonCodeGenerator::AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals,
                                                 codefragment& fragment) {
    AddFunctionBodyHeader(outputs, locals, fragment);
}

// Python declares nothing; a name comes into being when it is assigned.
void PythonCodeGenerator::AddLocalDeclarationLine(CEString const&, codefragment&) {}

void PythonCodeGenerator::AddLocalDeclarationLine(CEString const& name, CEString const& value, codefragment& fragment) {
    fragment.Add(name + CEString(" = ") + value);
}

void PythonCodeGenerator::AddCodeLine(CEString const& name, CEString const& value, codefragment& fragment) {
    fragment.Add(name + CEString(" = ") + value);
}

void PythonCodeGenerator::CreateFunctionFooter(CEString const&, CEString const& value, codefragment& fragment) {
    fragment.Add(CEString("return ") + value);
    Lower(fragment);
}

void PythonCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    SymScalarListIterator it(outputs);
    for (SymScalar* output = it.Head(); output; output = it.Next()) {
        CEString n = CodeText(NamedNode(output->GetRValue()));
        fragment.Add(OutputName(n) + CEString(" = ") + n);
    }
    Lower(fragment);
}

void PythonCodeGenerator::CreateVectorFunctionFooter(CEString const& result_name, SymScalar& x, SymScalar& y,
                                                     codefragment& fragment) {
    fragment.Add(result_name + CEString("[0] = ") + CodeText(NamedNode(x.GetRValue())));
    fragment.Add(result_name + CEString("[1] = ") + CodeText(NamedNode(y.GetRValue())));
    Lower(fragment);
}

// A hidden integer counter runs the loop: the variable takes a, a + h, ...
// up to and including b, as C's loop does. The first value and the step are
// parenthesised (they may be sums), and the count is guarded against a
// quotient that rounding leaves just below a whole number.
void PythonCodeGenerator::AddForBegin(CEString const& variable, CEString const& first, CEString const& last,
                                      CEString const& step, codefragment& fragment) {
    CEString counter = variable + CEString("__");
    fragment.Add(CEString("for ") + counter + CEString(" in range(0,math.floor((") + last + CEString("-(") + first +
                 CEString("))/(") + step + CEString(")+1e-9)+1):"));
    ++fragment.level;
    fragment.Add(variable + CEString("=") + counter + CEString("*(") + step + CEString(")+(") + first + CEString(")"));
}

void PythonCodeGenerator::AddForEnd(CEString const&, codefragment& fragment) { Lower(fragment); }

void PythonCodeGenerator::AddIfBegin(CEString const& condition, codefragment& fragment) {
    fragment.Add(CEString("if ") + condition + CEString(":"));
    ++fragment.level;
}

void PythonCodeGenerator::AddElse(codefragment& fragment) {
    Lower(fragment);
    fragment.Add(CEString("else:"));
    ++fragment.level;
}

void PythonCodeGenerator::AddIfEnd(codefragment& fragment) { Lower(fragment); }

// The body header has opened the block: one level is all a block takes.
int PythonCodeGenerator::SumBodyLevels() { return 0; }
