// Visual Basic and VBA: headers assembled on one text line and ended by the
// body header's newline; every value is a Double, inputs by value, outputs by
// reference; a function returns by assigning its own name.

#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "codegen/CodeGenerator.h"

namespace {

void Lower(codefragment& fragment) {
    // Stops at zero, so a close without a matching open cannot make the level negative.
    if (fragment.level > 0) --fragment.level;
}

// The blanks on both sides keep the type apart from the name before it and the comma or bracket
// after it.
CEString const kAsDouble(" As Double ");

// The quadrant-correct arc tangent of y/x that VBA lacks (its Atn takes
// one argument).
CEString const kVBAATan2Name("F__atan2");

} // namespace

void VBCodeGenerator::AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool) {
    // Without parameters the brackets are closed here, because no parameter call follows to do it;
    // otherwise the last parameter writes the closing bracket.
    fragment.text += CEString("Function ") + name + CEString(no_parameters ? "()" : "(");
}

void VBCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool) {
    fragment.text += CEString("Sub ") + name + CEString(no_parameters ? "()" : "(");
}

void VBCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) {
    // The list closes only after the last input with no outputs behind it. With more_follow set,
    // even the last input ends in a comma and AddOutputParameter closes the list.
    fragment.text += CEString("ByVal ") + CodeText(node) + kAsDouble + CEString(last && !more_follow ? " )" : ", ");
}

void VBCodeGenerator::AddOutputParameter(RValue* node, codefragment& fragment, bool last) {
    CEString name = CodeText(node);
    // The parameter bears the OutputName form, distinct from the working name that
    // CreateProcedureFooter copies into it.
    fragment.text += CEString("ByRef ") + OutputName(name) + kAsDouble + CEString(last ? " )" : " ,");
}

void VBCodeGenerator::AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) {
    // Finishes the header line with the return type, so it must run after the parameters and
    // before any declaration.
    fragment.text += CEString(" As Double\n");
    AddLocalDeclarations(outputs, fragment);
    AddLocalDeclarations(locals, fragment);
}

void VBCodeGenerator::AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) {
    // A Sub returns no value, so its header takes only the line end.
    fragment.text += L'\n';
    AddLocalDeclarations(outputs, fragment);
    AddLocalDeclarations(locals, fragment);
}

void VBCodeGenerator::AddLocalDeclarationLine(CEString const& name, codefragment& fragment) {
    fragment.Add(tab + CEString("Dim ") + name + CEString(" As Double"));
}

void VBCodeGenerator::AddLocalDeclarationLine(CEString const& name, CEString const& value, codefragment& fragment) {
    // Declaration and assignment are separate statements, since VBA accepts no initial value in a
    // Dim.
    AddLocalDeclarationLine(name, fragment);
    fragment.Add(tab + name + CEString(" = ") + value);
}

void VBCodeGenerator::AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) {
    fragment.Add(tab + variable->EquationAsCode(*this));
}

void VBCodeGenerator::AddCodeLine(CEString const& name, CEString const& value, codefragment& fragment) {
    fragment.Add(tab + name + CEString(" = ") + value);
}

void VBCodeGenerator::CreateFunctionFooter(CEString const& name, CEString const& value, codefragment& fragment) {
    // Assigning the name sets the result but does not leave the function, so this comes last
    // before the end.
    fragment.Add(tab + name + CEString(" = ") + value);
    fragment.Add(CEString("End Function"));
}

void VBCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    SymScalarListIterator it(outputs);
    for (SymScalar* output = it.Head(); output; output = it.Next()) {
        RValue* node = output->GetRValue();
        // An intermediate variable is printed through its name variable, other nodes as
        // themselves. With no outputs, only "End Sub" is written.
        RValue* named = node->type() == rv_intermediate_variable
                            ? As<RVIntermediateVariable>(node)->NameVariable().GetRValue()
                            : node;
        CEString n = CodeText(named);
        fragment.Add(tab + OutputName(n) + CEString(" = ") + n);
    }
    fragment.Add(CEString("End Sub"));
}

void VBCodeGenerator::AddForBegin(CEString const& variable, CEString const& first, CEString const& last,
                                  CEString const& step, codefragment& fragment) {
    // The bounds need no brackets even when they are sums, because the keywords separate them. The
    // last value is included.
    fragment.Add(CEString("For ") + variable + CEString(" = ") + first + CEString(" To ") + last + CEString(" Step ") +
                 step);
    ++fragment.level;
}

void VBCodeGenerator::AddForEnd(CEString const& variable, codefragment& fragment) {
    // Lowered before the line is added, so that "Next" lines up with its "For".
    Lower(fragment);
    fragment.Add(CEString("Next ") + variable);
}

// A blank before "Then": "x=0Then" does not parse.
void VBCodeGenerator::AddIfBegin(CEString const& condition, codefragment& fragment) {
    fragment.Add(CEString("If ") + condition + CEString(" Then"));
    ++fragment.level;
}

void VBCodeGenerator::AddElse(codefragment& fragment) {
    // "Else" stands at the level of its "If"; the branch after it is raised again.
    Lower(fragment);
    fragment.Add(CEString("Else"));
    ++fragment.level;
}

void VBCodeGenerator::AddIfEnd(codefragment& fragment) {
    Lower(fragment);
    fragment.Add(CEString("End If"));
}

// Visual Basic compares and assigns with the same sign.
CEString VBCodeGenerator::EqualitySymbol() { return CEString("="); }

// "Atn(y/x)" loses the quadrant for x < 0 and divides by zero at x = 0: the
// arc tangent of two arguments is a function written once, in front of the
// result.
CodeGenerator::CodeForm VBACodeGenerator::ATan2Form() {
    // The definition is written on the first request to this generator; later requests return only
    // the call's pieces.
    if (!m_atan2_written) {
        m_atan2_written = true;
        codefragment f;
        CEString const pi = Pi();
        CEString const r = tab + kVBAATan2Name + CEString(" = ");
        f.Add(CEString("Function ") + kVBAATan2Name + CEString("(ByVal y As Double , ByVal x As Double ) As Double"));
        // Both tests on x precede those on y alone, so the division is never reached with x = 0.
        f.Add(tab + CEString("If x > 0 Then"));
        f.Add(tab + r + CEString("Atn(y / x)"));
        f.Add(tab + CEString("ElseIf x < 0 And y >= 0 Then"));
        // For y = 1, x = -1, Atn gives -pi/4, and adding pi gives 3*pi/4, in the second quadrant.
        f.Add(tab + r + CEString("Atn(y / x) + ") + pi);
        f.Add(tab + CEString("ElseIf x < 0 Then"));
        // For y = -1, x = -1, Atn gives pi/4, and subtracting pi gives -3*pi/4.
        f.Add(tab + r + CEString("Atn(y / x) - ") + pi);
        f.Add(tab + CEString("ElseIf y > 0 Then"));
        f.Add(tab + r + pi + CEString(" / 2"));
        f.Add(tab + CEString("ElseIf y < 0 Then"));
        f.Add(tab + r + CEString("-") + pi + CEString(" / 2"));
        f.Add(tab + CEString("Else"));
        f.Add(tab + r + CEString("0"));
        f.Add(tab + CEString("End If"));
        f.Add(CEString("End Function"));
        f.Add(CEString());
        function_definitions.Prepend(f);
    }
    // Opening, separator and closing of a call; y goes first, matching the parameters above.
    return {kVBAATan2Name + CEString("("), CEString(","), CEString(")")};
}
