// Java, JavaScript and ActionScript, and the page generators of the family.
// In page mode (applet_style, outside auxiliary functions) a procedure takes
// no parameter list: its inputs and outputs are variables of the page.

#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "codegen/CodeGenerator.h"

namespace {

// A list of parameters is written as one piece per parameter, and each piece carries its own
// separator. Two parameters a and b give "a ," and then "b )", so exactly one call per list may
// pass true, or the header ends up unclosed or closed twice.
CEString Ending(bool last) { return CEString(last ? " )" : " ,"); }

// The name variable of an output (the drivers hand intermediate variables).
RValue* NamedNode(RValue* node) {
    // The type test guards the cast. A node of another kind is already printable and is handed
    // back unchanged, so callers need not distinguish the two.
    return node->type() == rv_intermediate_variable ? As<RVIntermediateVariable>(node)->NameVariable().GetRValue()
                                                    : node;
}

} // namespace

// ---- Java ----

void JavaCodeGenerator::AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) {
    // AddProcedureName leaves the parenthesis open in page mode even when there are no parameters,
    // so this step must add the closing one whatever the lists hold. For a procedure f the two
    // steps give "void f(" and then ")".
    if (InPageMode()) {
        fragment.text += L')';
        return;
    }
    CCodeGenerator::AddProcedureParameters(inputs, outputs, fragment);
}

void JavaCodeGenerator::AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) {
    fragment.Add(CEString("{"));
    // Outside the page style an output exists twice: as a parameter under OutputName and as a
    // local under its plain name, which the body computes. With applet_style the outputs are page
    // variables, and a local of the same name would hide them. The test is on applet_style rather
    // than InPageMode(), so it also holds inside auxiliary functions.
    if (!applet_style) AddLocalDeclarations(outputs, fragment);
    AddLocalDeclarations(locals, fragment);
}

// The parameter takes the name from OutputName because the plain name is used by the local that
// AddProcedureBodyHeader declares. CreateProcedureFooter joins the two.
void JavaCodeGenerator::AddOutputParameter(RValue* node, codefragment& fragment, bool last) {
    CEString name = CodeText(node);
    fragment.Add(parameter_indent + CEString("double ") + OutputName(name) + Ending(last));
}

void JavaCodeGenerator::AddVectorOutputParameter(CEString const& result_name, codefragment& fragment) {
    // The closing parenthesis is part of this text, so the result array has to be the last
    // parameter written.
    fragment.Add(parameter_indent + CEString("double[] ") + result_name + CEString(" )"));
}

void JavaCodeGenerator::AddVectorFunctionName(CEString const& name, codefragment& fragment, int close) {
    // A nonzero close means that no parameter follows and the header is complete with "()".
    // Otherwise the parenthesis stays open for the parameter writers.
    fragment.Add(CEString("void ") + name + CEString(close ? "()" : "("));
}

void JavaCodeGenerator::AddLocalDeclarationLine(CEString const& name, codefragment& fragment) {
    // Java refuses to compile a read of a local that may be unassigned, so each declaration
    // carries a starting value.
    fragment.Add(tab + CEString("double ") + name + CEString(" = 0;"));
}

void JavaCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    // Copies each computed local into its output parameter; an output y gives OutputName(y), " = "
    // and "y;". With applet_style there is no such pair, and only the brace opened by the body
    // header is closed.
    if (!applet_style) {
        SymScalarListIterator it(outputs);
        for (SymScalar* output = it.Head(); output; output = it.Next()) {
            CEString n = CodeText(NamedNode(output->GetRValue()));
            fragment.Add(tab + OutputName(n) + CEString(" = ") + n + CEString(";"));
        }
    }
    fragment.Add(CEString("}"));
}

// The two results leave through the array parameter, x in element 0 and y in element 1, so the
// array passed in needs at least two elements. The names are written, not the definitions, which
// means the body must have computed both before this point.
void JavaCodeGenerator::CreateVectorFunctionFooter(CEString const& result_name, SymScalar& x, SymScalar& y,
                                                   codefragment& fragment) {
    fragment.Add(tab + result_name + CEString("[0] = ") + CodeText(NamedNode(x.GetRValue())) + CEString(";"));
    fragment.Add(tab + result_name + CEString("[1] = ") + CodeText(NamedNode(y.GetRValue())) + CEString(";"));
    fragment.Add(CEString("}"));
}

// ---- JavaScript ----

// Outside page mode a header without parameters is closed at once; a page
// procedure's parameter step closes it.
void JavaScriptCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters,
                                               bool flag) {
    // Without parameters, the assigned form (flag set) is closed at once in either mode, while the
    // named form stays open in page mode. So f gives "function f()" outside a page and "function
    // f(" on one, where the parameter step supplies the rest.
    bool close = no_parameters && (flag || !InPageMode());
    if (flag) fragment.Add(name + CEString(close ? "=function ()" : "=function ("));
    else fragment.Add(CEString("function ") + name + CEString(close ? "()" : "("));
}

void JavaScriptCodeGenerator::AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters,
                                              bool flag) {
    // JavaScript headers state no return type, so functions and procedures can share one writer
    // and one closing rule.
    AddProcedureName(name, fragment, no_parameters, flag);
}

void JavaScriptCodeGenerator::AddVectorFunctionName(CEString const& name, codefragment& fragment, int close) {
    fragment.Add(CEString("function ") + name + CEString(close ? "()" : "("));
}

void JavaScriptCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) {
    // The last input closes the list only if no output comes after it. With input x and output y
    // the pieces are "x ," and "y )".
    fragment.Add(parameter_indent + CodeText(node) + Ending(last && !more_follow));
}

void JavaScriptCodeGenerator::AddOutputParameter(RValue* node, codefragment& fragment, bool last) {
    // Outputs end the list, so nothing can follow the last one and more_follow is false.
    AddInputParameter(node, fragment, last, false);
}

void JavaScriptCodeGenerator::AddVectorOutputParameter(CEString const& result_name, codefragment& fragment) {
    fragment.Add(parameter_indent + result_name + CEString(" )"));
}

void JavaScriptCodeGenerator::AddLocalDeclarationLine(CEString const& name, codefragment& fragment) {
    // A bare "let" would leave the variable undefined, and adding to it would give NaN; the zero
    // makes it usable as a running sum.
    fragment.Add(tab + CEString("let ") + name + CEString(" = 0;"));
}

void JavaScriptCodeGenerator::AddLocalDeclarationLine(CEString const& name, CEString const& value,
                                                      codefragment& fragment) {
    fragment.Add(tab + CEString("let ") + name + CEString(" = ") + value + CEString(";"));
}

// ---- ActionScript ----

void ActionScriptCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters,
                                                 bool) {
    // Unlike the JavaScript writer, this one ignores both the flag and the page mode:
    // no_parameters alone decides whether the header is closed here.
    fragment.Add(CEString("public function ") + name + CEString(no_parameters ? "()" : "("));
}

void ActionScriptCodeGenerator::AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters,
                                                bool flag) {
    AddProcedureName(name, fragment, no_parameters, flag);
}

void ActionScriptCodeGenerator::AddVectorFunctionName(CEString const& name, codefragment& fragment, int close) {
    fragment.Add(CEString("public function ") + name + CEString(close ? "()" : "("));
}

void ActionScriptCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) {
    // ActionScript puts the type after the name, so it has to come between the name and the
    // separator, as in "x:Number ,".
    fragment.Add(parameter_indent + CodeText(node) + CEString(":Number") + Ending(last && !more_follow));
}

void ActionScriptCodeGenerator::AddOutputParameter(RValue* node, codefragment& fragment, bool last) {
    AddInputParameter(node, fragment, last, false);
}

void ActionScriptCodeGenerator::AddVectorOutputParameter(CEString const& result_name, codefragment& fragment) {
    fragment.Add(parameter_indent + result_name + CEString(":Array)"));
}

void ActionScriptCodeGenerator::AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals,
                                                       codefragment& fragment) {
    // The return type belongs between the parameter list and the opening brace. The Java body
    // header writes that brace first, so the type must be added before the call.
    fragment.Add(CEString(":void"));
    JavaCodeGenerator::AddProcedureBodyHeader(outputs, locals, fragment);
}

void ActionScriptCodeGenerator::AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals,
                                                      codefragment& fragment) {
    fragment.Add(tab + CEString(":Number"));
    CCodeGenerator::AddFunctionBodyHeader(outputs, locals, fragment);
}

void ActionScriptCodeGenerator::AddVectorFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals,
                                                            codefragment& fragment) {
    // A vector function returns nothing itself, as its results go into the Array parameter; it
    // therefore takes the procedure's ":void" header.
    AddProcedureBodyHeader(outputs, locals, fragment);
}

void ActionScriptCodeGenerator::AddLocalDeclarationLine(CEString const& name, codefragment& fragment) {
    // An unassigned Number holds NaN in ActionScript, so a variable declared this way must be
    // assigned before it is read.
    fragment.Add(tab + CEString("var ") + name + CEString(":Number;"));
}

void ActionScriptCodeGenerator::AddLocalDeclarationLine(CEString const& name, CEString const& value,
                                                        codefragment& fragment) {
    fragment.Add(tab + CEString("var ") + name + CEString(":Number = ") + value + CEString(";"));
}

// ---- page generators ----

namespace {

// The page procedure's footer computes the outputs, which are page variables.
void WriteOutputEquations(CodeGenerator& generator, SymScalarList& outputs, codefragment& fragment) {
    SymScalarListIterator it(outputs);
    for (SymScalar* output = it.Head(); output; output = it.Next()) {
        // Only an intermediate variable carries a definition to print as an equation; other
        // outputs add no line. The test also protects the cast below.
        if (output->type() != rv_intermediate_variable) continue;
        fragment.Add(CodeGenerator::tab + As<RVIntermediateVariable>(output->GetRValue())->EquationAsCode(generator) +
                     CEString(";"));
    }
    fragment.Add(CEString("}"));
}

} // namespace

// The flag steers the header, the declarations and the footer alike, so it is set at construction,
// before any text can be written.
JavaScriptAppletCodeGenerator::JavaScriptAppletCodeGenerator() { applet_style = true; }

// The outputs' lines are written as the locals' are, evaluated and with their repeated parts shared.
void JavaScriptAppletCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs,
                                                          codefragment& fragment) {
    SymScalarListIterator it(outputs);
    for (SymScalar* output = it.Head(); output; output = it.Next())
        if (output->type() == rv_intermediate_variable)
            AddCodeLine(As<RVIntermediateVariable>(output->GetRValue()), fragment);
    fragment.Add(CEString("}"));
}

// The parameter types differ from those of the RValue overload, so this is a separate function. It
// names no output and only closes the list.
void JavaScriptAppletCodeGenerator::AddOutputParameter(SymScalar*, codefragment& fragment, int) {
    fragment.Add(CEString(")"));
}

JavaAppletCodeGenerator::JavaAppletCodeGenerator() { applet_style = true; }

void JavaAppletCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    WriteOutputEquations(*this, outputs, fragment);
}

void JavaAppletCodeGenerator::AddOutputParameter(SymScalar*, codefragment& fragment, int) {
    fragment.Add(CEString(")"));
}

// A page procedure's parameter step closes its header.
void JavaCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool) {
    // Only one of two steps may close an empty list. Outside page mode it is this one, giving
    // "void f()"; in page mode the parenthesis stays open for AddProcedureParameters, as closing
    // it in both would give "void f())".
    fragment.Add(CEString("void ") + name + CEString(no_parameters && !InPageMode() ? "()" : "("));
}
