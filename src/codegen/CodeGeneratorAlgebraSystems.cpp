// The algebra-system generators: Maple, MuPAD and Maxima procedures, the
// Mathematica module and its dynamic variant, Derive and TI-Nspire programs.
// Lines go through codefragment::Add; parameters and some separators are
// appended to the text, continuing whatever it ends with.
//
// Every node is printed with this generator in its context, so that every
// name follows the identifier rule of the system.

#include <cmath>

#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "algebra/RValueVariables.h"
#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "codegen/CodeGenerator.h"
#include "codegen/MathematicaNumber.h"

namespace {

// Turns functions and procedures into source text for seven algebra-system targets, one generator
// class for each. A generated unit grows in a fixed order: name line, parameters, body header with
// the locals, one line for each intermediate variable, then a footer with the value. The steps
// share the open brackets in the fragment, so a bracket or list left open by one step is closed by
// a later one. Maple, MuPAD and Maxima forward to common helpers driven by a table of words, and
// the helpers call back into the generator for inputs and locals. Mathematica, Derive and
// TI-Nspire write their own shapes, and the dynamic Mathematica module replaces parts of the plain
// one.
CEString SystemText(RValue const* node, Notation notation, CodeGenerator* generator) {
    CEString out;
    node->Print({out, notation, 15, false, generator});
    return out;
}

// Prints the whole assignment of the variable, with the assignment sign that the notation
// supplies, while SystemText prints a node as it stands inside an expression. No terminator is
// included; each caller appends the one its system needs.
CEString Equation(RVIntermediateVariable const* variable, Notation notation, CodeGenerator* generator) {
    CEString out;
    variable->PrintEquation({out, notation, 15, false, generator});
    return out;
}

// The outputs' list, their names as in the code lines (the base's list
// writes them in plain text).
CEString OutputList(CodeGenerator& generator, Notation notation, SymScalarList& outputs) {
    // The brackets come from the generator, so Mathematica gets braces without a case here. An
    // empty list yields just the opener and closer.
    CEString text(1, generator.ListOpener());
    SymScalarListIterator it(outputs);
    for (SymScalar* item = it.Head(); item; item = it.Next()) {
        // The opener is one character, so a longer text means that an item is already there and
        // needs a separator.
        if (text.size() > 1) text += L", ";
        text += SystemText(item->GetRValue(), notation, &generator);
    }
    text += generator.ListCloser();
    return text;
}

// Visits the list's nodes with a flag telling the last one.
template <class Visit>
void ForEachNode(SymScalarList& list, Visit visit) {
    // Counted once before the walk, so the visitor must not add or remove items, or the last flag
    // would fall on the wrong node. An empty list gives no visit at all, which is why callers that
    // must close a bracket handle that case themselves.
    int count = list.Count();
    int i = 0;
    SymScalarListIterator it(list);
    for (SymScalar* item = it.Head(); item; item = it.Next(), ++i) visit(item->GetRValue(), i == count - 1);
}

// ---- Maple, MuPAD and Maxima: one shape, the words of each system ----

struct ProcedureWords {
    // Expressions are printed in this notation, so it must belong to the same system as the words
    // below.
    Notation notation;
    wchar_t const* named_open;     // after a name that is not empty
    wchar_t const* no_parameters;  // closes the name line of a procedure without inputs
    wchar_t const* last_parameter; // after the last input
    // When false, LocalDeclarations writes nothing and the variables simply appear as they are
    // assigned.
    bool declares_locals;
    wchar_t const* begin_line; // after the declarations, or null
    // Follows each assignment in the body, while value_end follows the returned value. They differ
    // where statements are separated and not terminated.
    wchar_t const* statement_end;
    wchar_t const* value_end;
    wchar_t const* end_line;
};

// A function f of x with one local u1 reads "f := proc(", "x )", "local u1;", the assignment with
// ";", then "u1;" and "end;". The value of the last statement is what the procedure returns.
ProcedureWords const kMapleWords{Notation::Maple, L" := proc(", L")", L" )", true, nullptr, L";", L";", L"end;"};
// MuPAD needs the word begin between the declarations and the statements, so it is the one entry
// here with a begin_line.
ProcedureWords const kMupadWords{Notation::Mupad, L" := proc(", L")", L" )", true, L"begin ", L";", L";", L"end_proc;"};
// The body is a parenthesised sequence whose last expression is the value. Commas stand between
// expressions, so the value has no ending: a comma before the closing parenthesis would be a
// syntax error.
ProcedureWords const kMaximaWords{Notation::Maxima, L"(", L") := (", L" ) := ( ", false, nullptr, L",", L"", L")"};

// Starts the unit and leaves the parameter list open unless no_parameters is set. For Maple, "f"
// gives "f := proc(", and with the flag "f := proc()" followed by no further parameter text.
void ProcedureName(ProcedureWords const& words, CEString const& name, codefragment& fragment, int no_parameters) {
    CEString line = name.empty() ? CEString("proc(") : name + CEString(words.named_open);
    if (no_parameters) line += words.no_parameters;
    fragment.Add(line);
}

// A procedure with outputs and no inputs had its name line left open (the
// name writer counts the outputs): it is closed here.
void ProcedureParameters(ProcedureWords const& words, CodeGenerator& generator, SymScalarList& inputs,
                         SymScalarList& outputs, codefragment& fragment) {
    // The three generators that use this helper ignore the flag: their last input closes the list
    // even when outputs exist, because outputs come back as the value and not as parameters.
    bool more_follow = outputs.Count() > 0;
    // Goes through the generator and not straight to InputParameter, so that the class's own
    // AddInputParameter does the writing.
    ForEachNode(inputs,
                [&](RValue* node, bool last) { generator.AddInputParameter(node, fragment, last, more_follow); });
    // With neither inputs nor outputs nothing is added here; the name writer must then have closed
    // the list, and a second closing would unbalance it.
    if (inputs.Count() == 0 && outputs.Count() > 0) fragment.text += words.no_parameters;
}

void InputParameter(ProcedureWords const& words, CodeGenerator& generator, RValue* node, codefragment& fragment,
                    bool last) {
    // Appended to the text instead of added as a line, so that all inputs and the closing words
    // run on together.
    fragment.text += SystemText(node, words.notation, &generator);
    fragment.text += last ? words.last_parameter : L", ";
}

void ProcedureBodyHeader(ProcedureWords const& words, CodeGenerator& generator, SymScalarList& locals,
                         codefragment& fragment) {
    // The declarations must precede the begin line, since local variables are declared between the
    // procedure head and its statements. An empty list of locals leaves no trace.
    generator.AddLocalDeclarations(locals, fragment);
    if (words.begin_line) fragment.Add(CEString(words.begin_line));
}

// "local u1," on the first line; each later name on a line of its own, the
// separator after it appended past its newline, the terminator ";" likewise.
void LocalDeclarations(ProcedureWords const& words, CodeGenerator& generator, SymScalarList& list,
                       codefragment& fragment) {
    // Maxima stops here, so its body header writes nothing at all.
    if (!words.declares_locals) return;
    int count = list.Count();
    int i = 0;
    // The visitor is told only which node is last, so a counter picks out the first, which alone
    // carries the word "local".
    ForEachNode(list, [&](RValue* node, bool last) {
        CEString name = SystemText(node, words.notation, &generator);
        if (i++ == 0) {
            // The first name is also the last when it stands alone, so the terminator is chosen by
            // the count: one local gives "local u1;", two give "local u1," and then "u2" with its
            // ";".
            fragment.Add(CodeGenerator::tab + CEString("local ") + name + CEString(count == 1 ? ";" : ","));
            return;
        }
        fragment.Add(CodeGenerator::tab + name);
        fragment.text += last ? L";" : L",";
    });
}

void ProcedureFooter(ProcedureWords const& words, CEString const& value, codefragment& fragment) {
    // The value must be the last thing before the end line, because these systems return the last
    // expression evaluated. A code line added after it would change the result.
    fragment.Add(CodeGenerator::tab + value + CEString(words.value_end));
    fragment.Add(CEString(words.end_line));
}

void ProcedureCodeLine(ProcedureWords const& words, CodeGenerator& generator, RVIntermediateVariable* variable,
                       codefragment& fragment) {
    // The tab and the terminator are added around the equation; for Maxima the terminator is a
    // comma, which relies on the footer always supplying a further expression.
    fragment.Add(CodeGenerator::tab + Equation(variable, words.notation, &generator) + CEString(words.statement_end));
}

} // namespace

// ---- Maple ----

void MapleCodeGenerator::AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) {
    ProcedureCodeLine(kMapleWords, *this, variable, fragment);
}
CEString MapleCodeGenerator::AsCode(SymScalar scalar) { return scalar->AsMapleString(true); }

// The last flag of the interface has no use in this syntax, so it is left unnamed and ignored.
void MapleCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool) {
    ProcedureName(kMapleWords, name, fragment, no_parameters);
}
void MapleCodeGenerator::AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) {
    ProcedureParameters(kMapleWords, *this, inputs, outputs, fragment);
}
void MapleCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last, bool) {
    InputParameter(kMapleWords, *this, node, fragment, last);
}
// The outputs are ignored, since they are not declared: the footer returns them as a list.
void MapleCodeGenerator::AddProcedureBodyHeader(SymScalarList&, SymScalarList& locals, codefragment& fragment) {
    ProcedureBodyHeader(kMapleWords, *this, locals, fragment);
}
// Same text as for a procedure with several outputs, because the two kinds differ only in the
// value that the footer writes.
void MapleCodeGenerator::AddFunctionBodyHeader(SymScalarList&, SymScalarList& locals, codefragment& fragment) {
    ProcedureBodyHeader(kMapleWords, *this, locals, fragment);
}
void MapleCodeGenerator::AddLocalDeclarations(SymScalarList& list, codefragment& fragment) {
    LocalDeclarations(kMapleWords, *this, list, fragment);
}
// The name is not needed again, as the closing word does not repeat it.
void MapleCodeGenerator::CreateFunctionFooter(CEString const&, SymScalar& scalar, codefragment& fragment) {
    ProcedureFooter(kMapleWords, SystemText(scalar.GetRValue(), Notation::Maple, this), fragment);
}
void MapleCodeGenerator::CreateFunctionFooter(CEString const&, SymVector& vector, codefragment& fragment) {
    ProcedureFooter(kMapleWords, AlgebraSystemVectorText(vector, Notation::Maple), fragment);
}
// Several outputs become one returned list, so the caller of the generated procedure picks the
// results out by position, in the order of the outputs.
void MapleCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    ProcedureFooter(kMapleWords, OutputList(*this, Notation::Maple, outputs), fragment);
}

// ---- MuPAD ----

void MupadCodeGenerator::AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) {
    ProcedureCodeLine(kMupadWords, *this, variable, fragment);
}
CEString MupadCodeGenerator::AsCode(SymScalar scalar) { return scalar->AsMupadString(true); }

void MupadCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool) {
    ProcedureName(kMupadWords, name, fragment, no_parameters);
}
void MupadCodeGenerator::AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) {
    ProcedureParameters(kMupadWords, *this, inputs, outputs, fragment);
}
// Reached from ProcedureParameters through the generator; the last input closes the list with the
// word from the MuPAD table.
void MupadCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last, bool) {
    InputParameter(kMupadWords, *this, node, fragment, last);
}
void MupadCodeGenerator::AddProcedureBodyHeader(SymScalarList&, SymScalarList& locals, codefragment& fragment) {
    ProcedureBodyHeader(kMupadWords, *this, locals, fragment);
}
// Writes the begin line even when there are no locals, since the statements cannot start without
// it.
void MupadCodeGenerator::AddFunctionBodyHeader(SymScalarList&, SymScalarList& locals, codefragment& fragment) {
    ProcedureBodyHeader(kMupadWords, *this, locals, fragment);
}
void MupadCodeGenerator::AddLocalDeclarations(SymScalarList& list, codefragment& fragment) {
    LocalDeclarations(kMupadWords, *this, list, fragment);
}
void MupadCodeGenerator::CreateFunctionFooter(CEString const&, SymScalar& scalar, codefragment& fragment) {
    ProcedureFooter(kMupadWords, SystemText(scalar.GetRValue(), Notation::Mupad, this), fragment);
}
void MupadCodeGenerator::CreateFunctionFooter(CEString const&, SymVector& vector, codefragment& fragment) {
    ProcedureFooter(kMupadWords, AlgebraSystemVectorText(vector, Notation::Mupad), fragment);
}
// A single output still comes back as a list with one element, unlike the scalar footer, which
// returns the bare value.
void MupadCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    ProcedureFooter(kMupadWords, OutputList(*this, Notation::Mupad, outputs), fragment);
}

// ---- Maxima ----

void MaximaCodeGenerator::AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) {
    ProcedureCodeLine(kMaximaWords, *this, variable, fragment);
}
CEString MaximaCodeGenerator::AsCode(SymScalar scalar) { return scalar->AsMaximaString(true); }

// The opening parenthesis of the body belongs to the same words that close the parameter list, so
// "f" without parameters gives "f() := (" at once. The footer's end line is its counterpart.
void MaximaCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool) {
    ProcedureName(kMaximaWords, name, fragment, no_parameters);
}
void MaximaCodeGenerator::AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs,
                                                 codefragment& fragment) {
    ProcedureParameters(kMaximaWords, *this, inputs, outputs, fragment);
}
void MaximaCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last, bool) {
    InputParameter(kMaximaWords, *this, node, fragment, last);
}
// Adds no text with the Maxima table, which has neither declarations nor a begin line; the call
// keeps the sequence of steps the same for the three systems.
void MaximaCodeGenerator::AddProcedureBodyHeader(SymScalarList&, SymScalarList& locals, codefragment& fragment) {
    ProcedureBodyHeader(kMaximaWords, *this, locals, fragment);
}
void MaximaCodeGenerator::AddFunctionBodyHeader(SymScalarList&, SymScalarList& locals, codefragment& fragment) {
    ProcedureBodyHeader(kMaximaWords, *this, locals, fragment);
}
void MaximaCodeGenerator::AddLocalDeclarations(SymScalarList& list, codefragment& fragment) {
    LocalDeclarations(kMaximaWords, *this, list, fragment);
}
void MaximaCodeGenerator::CreateFunctionFooter(CEString const&, SymScalar& scalar, codefragment& fragment) {
    ProcedureFooter(kMaximaWords, SystemText(scalar.GetRValue(), Notation::Maxima, this), fragment);
}
// The vector text is the last expression of the sequence and must stay without a trailing comma.
void MaximaCodeGenerator::CreateFunctionFooter(CEString const&, SymVector& vector, codefragment& fragment) {
    ProcedureFooter(kMaximaWords, AlgebraSystemVectorText(vector, Notation::Maxima), fragment);
}
void MaximaCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    ProcedureFooter(kMaximaWords, OutputList(*this, Notation::Maxima, outputs), fragment);
}

// ---- Mathematica ----

MathematicaCodeGenerator::MathematicaCodeGenerator() : body_indent(tab) {}

void MathematicaCodeGenerator::AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) {
    // The semicolon chains the assignments into one compound expression, which forms the body of
    // the Module.
    fragment.Add(tab + Equation(variable, Notation::Mathematica, this) + CEString(";"));
}
CEString MathematicaCodeGenerator::AsCode(SymScalar scalar) { return scalar->AsMathematicaString(true); }
wchar_t MathematicaCodeGenerator::ListOpener() { return L'{'; }
wchar_t MathematicaCodeGenerator::ListCloser() { return L'}'; }
// Closes a list of names together with the comma that separates it from what follows, the same
// text that ends the locals of a Module.
CEString MathematicaCodeGenerator::ParameterTerminator() { return CEString("},"); }

void MathematicaCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool) {
    // Remembered for AddProcedureParameters, so the name must be written first. A generator used
    // again for another unit gets the flag set afresh here.
    m_named = !name.empty();
    // An unnamed unit writes nothing, and its text starts with the Module itself. A named one
    // becomes "f[]:=" or leaves "f[" open for the patterns.
    if (m_named) fragment.Add(name + CEString(no_parameters ? "[]:=" : "["));
}

// A named module takes its inputs as patterns, which close the name line;
// the unnamed module refers to them by name and lists nothing.
void MathematicaCodeGenerator::AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs,
                                                      codefragment& fragment) {
    if (!m_named) return;
    ForEachNode(inputs, [&](RValue* node, bool last) { AddInputParameter(node, fragment, last, false); });
    // The name line stayed open because the outputs were counted as parameters; without this the
    // bracket would never be closed. With no outputs either, the name line already holds "[]:=".
    if (inputs.Count() == 0 && outputs.Count() > 0) fragment.text += L"]:=";
}

void MathematicaCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last, bool) {
    // The underscore turns the name into a pattern that matches any argument. Inputs a and b give
    // "a_, b_]:=", while the body uses the plain names.
    fragment.text += SystemText(node, Notation::Mathematica, this) + CEString("_");
    fragment.text += last ? L"]:=" : L", ";
}

// Without locals the list is closed at once: the value alone may be an
// intermediate variable, which is no local.
void MathematicaCodeGenerator::AddProcedureBodyHeader(SymScalarList&, SymScalarList& locals, codefragment& fragment) {
    fragment.Add(tab + CEString("Module[ {"));
    // The last local closes the list with "},", and its comma starts the second argument of
    // Module, the body. Locals u1 and u2 give "u1, u2},".
    ForEachNode(locals, [&](RValue* node, bool last) { AddLocalParameter(node, fragment, last); });
    if (locals.Count() == 0) fragment.text += L"},";
}

void MathematicaCodeGenerator::AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals,
                                                     codefragment& fragment) {
    AddProcedureBodyHeader(outputs, locals, fragment);
}

// The flag means that this entry ends the list. The name is written without a value, so the
// variable stays unset until its code line assigns it.
void MathematicaCodeGenerator::AddLocalParameter(RValue* node, codefragment& fragment, bool flag) {
    fragment.text += SystemText(node, Notation::Mathematica, this);
    fragment.text += flag ? L"}," : L", ";
}

void MathematicaCodeGenerator::CreateFunctionFooter(CEString const&, SymScalar& scalar, codefragment& fragment) {
    // The value has no semicolon: with one, the compound expression would return Null in place of
    // the result.
    fragment.Add(tab + SystemText(scalar.GetRValue(), Notation::Mathematica, this));
    // Closes the bracket that the body header opened with "Module[ {".
    fragment.Add(body_indent + CEString("]"));
}

void MathematicaCodeGenerator::CreateFunctionFooter(CEString const&, SymVector& vector, codefragment& fragment) {
    fragment.Add(tab + AlgebraSystemVectorText(vector, Notation::Mathematica));
    fragment.Add(body_indent + CEString("]"));
}

void MathematicaCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    // The braces of the list are Mathematica's own list syntax, so the module returns one list
    // with the outputs in order.
    fragment.Add(tab + OutputList(*this, Notation::Mathematica, outputs));
    fragment.Add(body_indent + CEString("]"));
}

// ---- Mathematica dynamic module ----

void MathematicaDynamicModuleCodeGenerator::AddProcedureParameters(SymScalarList& inputs, SymScalarList&,
                                                                   codefragment& fragment) {
    // The inputs become module variables with start values, not patterns. The flag is false for
    // the last one too, because the locals and outputs continue the same list.
    ForEachNode(inputs, [&](RValue* node, bool) { AddLocalParameter(node, fragment, false); });
}

// Writes a number in a form that Mathematica reads as a number. The letter form of the exponent
// will not do, as 1.5e+20 would be read as a product with a symbol e20 and so on.
CEString MathematicaNumberText(SCReal const& value) {
    double const v = value.AsDouble();
    // Both forms are tested because a finite SCReal can overflow when turned into a double.
    // Leaving here also keeps words out of the search for "e" below.
    if (!value.IsFinite() || !std::isfinite(v)) {
        // An overflow counts as infinite and takes its sign from either form. What is neither
        // finite nor infinite is not a number and becomes Indeterminate.
        if (value.IsInfinite() || std::isinf(v))
            return CEString(value.IsNegative() || v < 0 ? "-Infinity" : "Infinity");
        return CEString("Indeterminate");
    }
    CEString text = value.AsString(RoundTripDigits(v, 15));
    size_t const e = text.find_first_of(L"eE");
    // Without an exponent the text is already valid Mathematica input and needs no parentheses.
    if (e == CEString::npos) return text;
    CEString exponent(text.substr(e + 1));
    // Only a plus sign is dropped; a minus sign stays, as it carries the size of the number.
    if (!exponent.empty() && exponent[0] == L'+') exponent = CEString(exponent.substr(1));
    // The text 1.5e+20 splits into "1.5" and "20" and becomes "(1.5*10^20)". The parentheses keep
    // the product together if another operator stands next to it.
    return CEString("(") + CEString(text.substr(0, e)) + CEString("*10^") + exponent + CEString(")");
}

// Gives the entry a start value taken from the node, so an input a that holds 2.5 is written as
// "a=2.5".
void MathematicaDynamicModuleCodeGenerator::AddLocalParameter(RValue* node, codefragment& fragment, bool flag) {
    fragment.text +=
        SystemText(node, Notation::Mathematica, this) + CEString("=") + MathematicaNumberText(node->AsSCReal());
    fragment.text += flag ? L"}," : L", ";
}

void MathematicaDynamicModuleCodeGenerator::AddOutputParameter(RValue* node, codefragment& fragment, bool last) {
    // Names the base class on purpose: a plain call would reach the override above and give the
    // output a start value, while outputs and locals get theirs from the code lines.
    MathematicaCodeGenerator::AddLocalParameter(node, fragment, last);
}

void MathematicaDynamicModuleCodeGenerator::AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals,
                                                                   codefragment& fragment) {
    // Continues the list that the inputs began, so the parameters must be written first. No local
    // closes it, as the outputs follow.
    ForEachNode(locals, [&](RValue* node, bool) { AddOutputParameter(node, fragment, false); });
    // The last output closes the list. Input a with the value 1, local u1 and output y give "a=1,
    // u1, y},".
    ForEachNode(outputs, [&](RValue* node, bool last) { AddOutputParameter(node, fragment, last); });
}

// "Dynamic@" right after the first "=", before the blank that follows it.
void MathematicaDynamicModuleCodeGenerator::AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) {
    CEString equation = Equation(variable, Notation::Mathematica, this);
    // The first sign is the assignment, since only the variable's name stands before it; a
    // comparison on the right side comes later and is left alone.
    size_t p = equation.find(L'=');
    if (p == CEString::npos) {
        fragment.Add(tab + equation + CEString(";"));
        return;
    }
    // "u1 = a+b" becomes "u1 =Dynamic@ a+b;", so the variable holds a dynamic object that is shown
    // again whenever a or b changes.
    fragment.Add(tab + CEString(equation.substr(0, p + 1)) + CEString("Dynamic@") + CEString(equation.substr(p + 1)) +
                 CEString(";"));
}

void MathematicaDynamicModuleCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs,
                                                                  codefragment& fragment) {
    SymScalarListIterator it(outputs);
    for (SymScalar* output = it.Head(); output; output = it.Next())
        if (output->type() == rv_intermediate_variable)
            AddCodeLine(As<RVIntermediateVariable>(output->GetRValue()), fragment);
}

// ---- Derive ----

void DeriveCodeGenerator::AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) {
    // The comma separates the arguments of Prog, and the RETURN line of the footer always supplies
    // the argument after the last one.
    fragment.Add(tab + Equation(variable, Notation::Derive, this) + CEString(", "));
}
CEString DeriveCodeGenerator::AsCode(SymScalar scalar) { return scalar->AsDeriveString(true); }

void DeriveCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int, bool) {
    // The list stays open whatever the number of parameters, since the locals are still to be
    // added to it; the body header closes it.
    fragment.Add(name.empty() ? CEString("Func(") : name + CEString("("));
}

void DeriveCodeGenerator::AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs,
                                                 codefragment& fragment) {
    // Kept for AddLocalDeclarations, which runs later and must know whether a separator is due, so
    // the parameters have to be written before the body header, even when there are none.
    m_has_inputs = inputs.Count() > 0;
    bool more_follow = outputs.Count() > 0;
    ForEachNode(inputs, [&](RValue* node, bool last) { AddInputParameter(node, fragment, last, more_follow); });
}

void DeriveCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last, bool) {
    fragment.text += SystemText(node, Notation::Derive, this);
    // The last input takes no separator: the first local brings its own in front, and without
    // locals the closing parenthesis follows directly.
    if (!last) fragment.text += L", ";
}

void DeriveCodeGenerator::AddProcedureBodyHeader(SymScalarList&, SymScalarList& locals, codefragment& fragment) {
    // The locals must go in before the parenthesis, because they are part of the parameter list
    // that it closes.
    AddLocalDeclarations(locals, fragment);
    fragment.text += CEString(") := Prog(") + tab;
}

void DeriveCodeGenerator::AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) {
    AddProcedureBodyHeader(outputs, locals, fragment);
}

// The locals are further parameters with the value 0. Without inputs the
// first one opens the list and takes no ", " in front.
void DeriveCodeGenerator::AddLocalDeclarations(SymScalarList& list, codefragment& fragment) {
    int count = list.Count();
    int i = 0;
    ForEachNode(list, [&](RValue* node, bool last) {
        CEString name = SystemText(node, Notation::Derive, this);
        if (i++ == 0) {
            // Inputs x and y with locals u1 and u2 give "x, y", then ", u1 := 0," and " u2 := 0".
            // The comma at the end depends on the count, as the first local may also be the last.
            fragment.Add(tab + CEString(m_has_inputs ? ", " : "") + name + CEString(" := 0") +
                         CEString(count > 1 ? "," : ""));
            return;
        }
        fragment.Add(CEString(" ") + name + CEString(" := 0"));
        if (!last) fragment.text += L",";
    });
}

void DeriveCodeGenerator::CreateFunctionFooter(CEString const&, SymScalar& scalar, codefragment& fragment) {
    // The closing parenthesis ends the Prog that the body header opened, so nothing may be added
    // to the unit after it.
    fragment.Add(tab + CEString("RETURN ") + SystemText(scalar.GetRValue(), Notation::Derive, this) + CEString(")"));
}

void DeriveCodeGenerator::CreateFunctionFooter(CEString const&, SymVector& vector, codefragment& fragment) {
    fragment.Add(tab + CEString("RETURN ") + AlgebraSystemVectorText(vector, Notation::Derive) + CEString(")"));
}

// Returns the outputs' list and closes the Prog that the body header opened.
void DeriveCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    fragment.Add(tab + CEString("RETURN ") + OutputList(*this, Notation::Derive, outputs) + CEString(")"));
}

// ---- TI-Nspire ----

void NSpireCodeGenerator::AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) {
    fragment.Add(CEString(":") + Equation(variable, Notation::NSpire, this) + CEString(" "));
}
CEString NSpireCodeGenerator::AsCode(SymScalar scalar) { return scalar->AsNSpireString(true); }

void NSpireCodeGenerator::AddProcedureName(CEString const& name, codefragment& fragment, int, bool) {
    // Appended and not added as a line, so the name, the parameters and the ") = Func" of the body
    // header run on in one piece. The closing parenthesis comes from the body header, so an empty
    // list needs no special case.
    fragment.text += name.empty() ? CEString("define function(") : CEString("define ") + name + CEString("(");
}

void NSpireCodeGenerator::AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs,
                                                 codefragment& fragment) {
    bool more_follow = outputs.Count() > 0;
    ForEachNode(inputs, [&](RValue* node, bool last) { AddInputParameter(node, fragment, last, more_follow); });
}

void NSpireCodeGenerator::AddInputParameter(RValue* node, codefragment& fragment, bool last, bool) {
    fragment.text += SystemText(node, Notation::NSpire, this);
    if (!last) fragment.text += L", ";
}

void NSpireCodeGenerator::AddFunctionBodyHeader(SymScalarList&, SymScalarList& locals, codefragment& fragment) {
    // A function hands back its value with RETURN and must be closed by EndFunc, so this header
    // belongs with the two function footers. The newline is written by hand because the text is
    // appended.
    fragment.text += L") = Func\n";
    AddLocalDeclarations(locals, fragment);
}

void NSpireCodeGenerator::AddProcedureBodyHeader(SymScalarList&, SymScalarList& locals, codefragment& fragment) {
    // The counterpart of EndPrgm in the procedure footer; mixing the two pairs would leave the
    // block unclosed.
    fragment.text += L") = Prgm\n";
    AddLocalDeclarations(locals, fragment);
}

// One ":Local" line, then every initialisation in one line joined by "\r\n:".
void NSpireCodeGenerator::AddLocalDeclarations(SymScalarList& list, codefragment& fragment) {
    // Without locals there would be a Local statement with no names and an empty initialisation
    // line, so nothing is written.
    if (list.Count() == 0) return;
    CEString names;
    CEString zeros;
    ForEachNode(list, [&](RValue* node, bool) {
        CEString name = SystemText(node, Notation::NSpire, this);
        // Tested before the name is appended, so that the first local gets no separator in either
        // text.
        if (!names.empty()) {
            names += L",";
            zeros += L"\r\n:";
        }
        names += name;
        // Locals u1 and u2 give ":Local u1,u2", then ":u1 := 0" and ":u2 := 0" on separate lines
        // of the program.
        zeros += name + CEString(" := 0");
    });
    fragment.Add(CEString(":Local ") + names);
    fragment.Add(CEString(":") + zeros);
}

void NSpireCodeGenerator::CreateFunctionFooter(CEString const&, SymScalar& scalar, codefragment& fragment) {
    // The colon starts a statement, as on the code lines, and the value may be an expression or
    // the name of a variable assigned above.
    fragment.Add(CEString(":RETURN ") + SystemText(scalar.GetRValue(), Notation::NSpire, this));
    fragment.text += L":EndFunc";
}

void NSpireCodeGenerator::CreateFunctionFooter(CEString const&, SymVector& vector, codefragment& fragment) {
    fragment.Add(CEString(":RETURN ") + AlgebraSystemVectorText(vector, Notation::NSpire));
    fragment.text += L":EndFunc";
}

void NSpireCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    // A program has no RETURN value here: the list of outputs stands as a statement of its own
    // before the block is closed.
    fragment.Add(CEString(":") + OutputList(*this, Notation::NSpire, outputs) + CEString(";"));
    fragment.text += L":EndPrgm";
}
