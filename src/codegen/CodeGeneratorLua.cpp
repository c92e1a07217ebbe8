// Lua: the header is assembled on one text line and ended by the body
// header's newline; outputs are never parameters, a procedure returns them
// as multiple results. Statement lines carry CodeGenerator::tab.

#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "codegen/CodeGenerator.h"

namespace {

void Lower(codefragment& fragment) {
    // The level stops at zero, so a closing line without a matching opening one cannot make it
    // negative.
    if (fragment.level > 0) --fragment.level;
}

RValue* NamedNode(RValue* node) {
    return node->type() == rv_intermediate_variable ? As<RVIntermediateVariable>(node)->NameVariable().GetRValue()
                                                    : node;
}

} // namespace

void LuaCodeGenerator::AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool) {
    // The text is appended directly rather than through Add, so that the parameters continue on
    // the same line.
    fragment.text += CEString("function ") + name + CEString("(");
    if (no_parameters) fragment.text += L')';
}

void LuaCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) {
    AddFunctionName(name, fragment, no_parameters, flag);
}

// The name writer counts outputs as parameters, which Lua never writes: a
// procedure with outputs and no inputs is closed here.
void LuaCodeGenerator::AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) {
    CCodeGenerator::AddProcedureParameters(inputs, outputs, fragment);
    // The other cases are closed elsewhere: with inputs, the last one writes " )"; with neither
    // inputs nor outputs, AddFunctionName has already written it. A procedure f with the single
    // output y gets "function f(" there and ")" here.
    if (inputs.Count() == 0 && outputs.Count() > 0) fragment.text += L')';
}

void LuaCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last, bool) {
    // The flag for following outputs is ignored, because no output is ever written after the
    // inputs. Inputs a and b give "a, b )".
    fragment.text += CodeText(node) + CEString(last ? " )" : ", ");
}

// Deliberately empty: an output adds nothing to the header and reaches the caller through the
// return line of CreateProcedureFooter.
void LuaCodeGenerator::AddOutputParameter(RValue*, codefragment&, bool) {}

void LuaCodeGenerator::AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) {
    // This newline ends the header line, so it must precede the first declaration.
    fragment.text += L'\n';
    AddLocalDeclarations(outputs, fragment);
    AddLocalDeclarations(locals, fragment);
}

void LuaCodeGenerator::AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) {
    AddFunctionBodyHeader(outputs, locals, fragment);
}

void LuaCodeGenerator::AddLocalDeclarationLine(CEString const& name, codefragment& fragment) {
    // The variable is nil until assigned. Without "local" an assignment would create or overwrite
    // a global.
    fragment.Add(tab + CEString("local ") + name);
}

void LuaCodeGenerator::AddLocalDeclarationLine(CEString const& name, CEString const& value, codefragment& fragment) {
    fragment.Add(tab + CEString("local ") + name + CEString(" = ") + value);
}

// The line computes the evaluated definition. It is printed from a private
// copy of the variable: printing never changes the tree it prints.
void LuaCodeGenerator::AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) {
    SymScalar definition = variable->Definition();
    // A variable without a definition has nothing to evaluate, so its equation is printed as it
    // stands.
    if (!definition.GetRValue()) {
        fragment.Add(tab + variable->EquationAsCode(*this));
        return;
    }
    // The copy keeps the name and stickiness and takes the evaluated definition, while the
    // original keeps its own definition for later readers.
    SymScalar copy(
        new RVIntermediateVariable(variable->NameVariable(), definition->Evaluate(), variable->Stickiness()));
    fragment.Add(tab + As<RVIntermediateVariable>(copy.GetRValue())->EquationAsCode(*this));
}

void LuaCodeGenerator::AddCodeLine(CEString const& name, CEString const& value, codefragment& fragment) {
    fragment.Add(tab + name + CEString(" = ") + value);
}

void LuaCodeGenerator::CreateFunctionFooter(CEString const&, CEString const& value, codefragment& fragment) {
    // Lua accepts a return only as the last statement of a block, so "end" has to follow directly.
    fragment.Add(tab + CEString("return ") + value);
    fragment.Add(CEString("end"));
}

void LuaCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    CEString names;
    SymScalarListIterator it(outputs);
    for (SymScalar* output = it.Head(); output; output = it.Next()) {
        // The separator goes in front of every name but the first, which is recognised by the text
        // still being empty. Outputs u and v give "return u , v"; an empty list gives a bare
        // return, which is valid Lua.
        if (!names.empty()) names += CEString(" , ");
        names += CodeText(NamedNode(output->GetRValue()));
    }
    fragment.Add(tab + CEString("return ") + names);
    fragment.Add(CEString("end"));
}

void LuaCodeGenerator::AddForBegin(CEString const& variable, CEString const& first, CEString const& last,
                                   CEString const& step, codefragment& fragment) {
    // Lua takes the bounds before the step and includes the last value: "for i = 1 , 10 , 1 do"
    // runs ten times. The level rises only after this line, so that just the body is nested.
    fragment.Add(CEString("for ") + variable + CEString(" = ") + first + CEString(" , ") + last + CEString(" , ") +
                 step + CEString(" do"));
    ++fragment.level;
}

void LuaCodeGenerator::AddForEnd(CEString const&, codefragment& fragment) {
    // The level drops before the line is added, which puts "end" at the level of its "for".
    Lower(fragment);
    fragment.Add(CEString("end "));
}

void LuaCodeGenerator::AddIfBegin(CEString const& condition, codefragment& fragment) {
    fragment.Add(CEString("if ") + condition + CEString(" then"));
    ++fragment.level;
}

void LuaCodeGenerator::AddElse(codefragment& fragment) {
    // "else" stands at the level of its "if", so the level is lowered for this one line and raised
    // again for the second branch.
    Lower(fragment);
    fragment.Add(CEString("else"));
    ++fragment.level;
}

void LuaCodeGenerator::AddIfEnd(codefragment& fragment) {
    Lower(fragment);
    fragment.Add(CEString("end"));
}

// ---- the page variant ----

// The name writer closed a header with neither inputs nor outputs already.
void LuaAppletCodeGenerator::AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs,
                                                    codefragment& fragment) {
    // An auxiliary function takes real parameters even on a page, so it follows the ordinary Lua
    // rules.
    if (in_auxiliary_function) {
        LuaCodeGenerator::AddProcedureParameters(inputs, outputs, fragment);
        return;
    }
    if (inputs.Count() > 0 || outputs.Count() > 0) fragment.text += L')';
}

// The outputs are left undeclared on purpose: a "local" of the same name would hide the page's
// variable, and the footer's assignment would never reach it.
void LuaAppletCodeGenerator::AddProcedureBodyHeader(SymScalarList&, SymScalarList& locals, codefragment& fragment) {
    AddLocalDeclarations(locals, fragment);
}

// Nothing is returned here. The equations assign the outputs directly, and outputs that are not
// intermediate variables have no equation and are passed over.
void LuaAppletCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    SymScalarListIterator it(outputs);
    for (SymScalar* output = it.Head(); output; output = it.Next()) {
        if (output->type() != rv_intermediate_variable) continue;
        fragment.Add(tab + As<RVIntermediateVariable>(output->GetRValue())->EquationAsCode(*this));
    }
    fragment.Add(CEString("end"));
}

void LuaAppletCodeGenerator::AddOutputParameter(SymScalar*, codefragment& fragment, int) {
    fragment.Add(CEString(")"));
}
