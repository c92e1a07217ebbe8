// Auxiliary functions of the C family. Generated source cannot call a
// symbolic sum, a definite integral or a user function: each becomes a
// function written into function_definitions, and the node prints a call of
// it. Sums and integrals are appended; user functions and their derivatives
// go in front, with forward declarations. Names derive from "F__f" and the
// generator's counter.

#include <algorithm>

#include "algebra/RValue.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymFunction.h"
#include "algebra/SymLookupMap.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "codegen/CodeGenerator.h"

namespace {

// Raises the flag for its lifetime and gives it back the value it found, on
// every way out.
class AuxiliaryFunctionScope {
public:
    explicit AuxiliaryFunctionScope(bool& flag) : m_flag(flag), m_saved(flag) { flag = true; }
    ~AuxiliaryFunctionScope() { m_flag = m_saved; }
    AuxiliaryFunctionScope(AuxiliaryFunctionScope const&) = delete;
    AuxiliaryFunctionScope& operator=(AuxiliaryFunctionScope const&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

// Marks a user function as being written for the lifetime of the object.
class InProgressScope {
public:
    InProgressScope(std::vector<CEString>& names, CEString const& name) : m_names(names) { names.push_back(name); }
    ~InProgressScope() { m_names.pop_back(); }
    InProgressScope(InProgressScope const&) = delete;
    InProgressScope& operator=(InProgressScope const&) = delete;

private:
    std::vector<CEString>& m_names;
};

SymScalar Variable(CEString const& name, double value) { return SymScalar(name, SCReal(value), false); }

// The name of a variable the generator makes, which IdentifierName writes as
// the text: it begins with a private-use character, which no input name has.
CEString MadeName(CodeGenerator& generator, CEString const& text) {
    CEString key = CEString(1, L'\uE000') + text;
    generator.verbatim_names.emplace_back(key, text);
    return key;
}

// The inputs that differ canonically from the variable, in input order.
SymScalarList OthersThan(SymScalarList& inputs, SymScalar const& variable) {
    SymScalarList others;
    SymScalarListIterator it(inputs);
    for (SymScalar* input = it.Head(); input; input = it.Next())
        if (input->Compare(variable, CanonicalComparison()) != 0) others.add(*input);
    return others;
}

} // namespace

// A derivative is named "D_" and its base function's identifier: user names
// of that shape are mangled, so no user function takes its name.
CEString CCodeGenerator::FunctionCName(SymBaseFunction const* function) {
    if (function->type() == sym_function_derivative) {
        SymFunction const& base = As<SymDerivativeFunction>(function)->Of();
        if (base) return CEString("D_") + FunctionCName(base.Get());
    }
    return FunctionIdentifierName(function->CName());
}

bool CCodeGenerator::InProgress(CEString const& c_name) const {
    return std::find(m_functions_in_progress.begin(), m_functions_in_progress.end(), c_name) !=
           m_functions_in_progress.end();
}

void CCodeGenerator::NoteUndefined(SymFunction const& function) {
    CEString c_name = FunctionCName(function.Get());
    if (ContainsFunctionWithName(function->Name()) || InProgress(c_name)) return;
    if (std::find(undefined_functions.begin(), undefined_functions.end(), c_name) == undefined_functions.end())
        undefined_functions.push_back(c_name);
}

// ---- sums and integrals ----

namespace {

// The function of the expression's free variables, named name, appended to
// the generator's definitions with an empty line. Written aside first, so
// that the auxiliary functions its own printing writes come before it.
void AppendFunctionOf(CCodeGenerator& generator, CEString const& name, SymScalar& expression, SymScalarList& inputs) {
    codefragment written;
    generator.GenerateFunctionAndInputs(name, expression, inputs, written);
    written.Add(CEString());
    generator.function_definitions.text += written.text;
}

} // namespace

void CCodeGenerator::Sum(PrintContext const& context, UnevaluatedSumRValue const& sum) {
    AuxiliaryFunctionScope scope(in_auxiliary_function);
    CEString name = NewFunctionName();
    SymScalar summand = sum.Operand(0);
    SymScalar index = sum.Operand(1);
    SymScalarList inputs;
    AppendFunctionOf(*this, name, summand, inputs);
    CEString lower = CodeText(sum.Operand(2).GetRValue());
    CEString upper = CodeText(sum.Operand(3).GetRValue());
    context.out += CreateSum(name, inputs, index, lower, upper, function_definitions);
}

CEString CCodeGenerator::CreateSum(CEString const& name, SymScalarList& inputs, SymScalar& index, CEString const& lower,
                                   CEString const& upper, codefragment& fragment) {
    CEString result = name + CEString("Ret");
    CEString sum_name = name + CEString("Sum");
    CEString n = CodeText(index.GetRValue());
    SymScalarList others = OthersThan(inputs, index);
    SymScalarList none;
    CreateFunctionHeader(sum_name, none, others, none, fragment, false);
    AddLocalDeclarationLine(n, fragment);
    AddLocalDeclarationLine(result, fragment);
    int const levels = SumBodyLevels();
    fragment.level += levels;
    AddCodeLine(result, CEString("0"), fragment);
    AddForBegin(n, lower, upper, CEString("1.0"), fragment);
    AddCodeLine(result, result + CEString("+") + FunctionInvocation(name, inputs), fragment);
    AddForEnd(n, fragment);
    fragment.level = std::max(0, fragment.level - levels);
    CreateFunctionFooter(sum_name, result, fragment);
    fragment.Add(CEString());
    return FunctionInvocation(sum_name, others);
}

void CCodeGenerator::Integral(PrintContext const& context, IntegralRValue const& integral) {
    AuxiliaryFunctionScope scope(in_auxiliary_function);
    CEString name = NewFunctionName();
    SymScalar integrand = integral.Operand(0);
    SymScalar variable = integral.Operand(1);
    SymScalar lower = integral.Operand(2);
    SymScalar upper = integral.Operand(3);
    SymScalarList inputs;
    AppendFunctionOf(*this, name, integrand, inputs);
    context.out += CreateIntegral(name, inputs, variable, lower, upper, function_definitions);
}

// The composite Simpson rule with 40 subintervals. Bounds in falling order
// are swapped and the result negated; equal bounds give 0.
CEString CCodeGenerator::CreateIntegral(CEString const& name, SymScalarList& inputs, SymScalar& variable,
                                        SymScalar& lower, SymScalar& upper, codefragment& fragment) {
    CEString const result = name + CEString("Ret");
    CEString const integral_name = name + CEString("Integral");
    CEString const delta = name + CEString("Delta");
    CEString const direction = name + CEString("Direction");
    CEString const swap = name + CEString("uu");
    CEString const double_delta = delta + CEString("2");
    CEString const x = CodeText(variable.GetRValue());
    // The bounds and the iterator are written from the variable's identifier
    // and never by the rule for input names, which mangles names of their
    // shape. The bounds' parameter variables carry a name no input has (it
    // begins with a private-use character), which the rule writes as the text.
    CEString const x0 = GeneratedName(variable.GetRValue(), L"_start");
    CEString const x1 = GeneratedName(variable.GetRValue(), L"_end");
    CEString const iterator = GeneratedName(variable.GetRValue(), L"Iter");
    SymScalar start = Variable(MadeName(*this, x0), 0);
    SymScalar end = Variable(MadeName(*this, x1), 0);
    CEString const call = FunctionInvocation(name, inputs);

    SymScalarList others = OthersThan(inputs, variable);
    SymScalarList parameters = others;
    parameters.add(start);
    parameters.add(end);
    SymScalarList arguments = others;
    arguments.add(lower);
    arguments.add(upper);

    SymScalarList none;
    CreateFunctionHeader(integral_name, none, parameters, none, fragment, false);
    AddLocalDeclarationLine(x, fragment);
    AddLocalDeclarationLine(delta, fragment);
    // Equal bounds leave the direction unset on their path, and 0 times an
    // unset double need not be 0: it starts as 1.
    AddLocalDeclarationLine(direction, CEString("1"), fragment);
    AddLocalDeclarationLine(result, fragment);
    AddLocalDeclarationLine(iterator, fragment);
    AddLocalDeclarationLine(double_delta, fragment);
    AddCodeLine(result, CEString("0"), fragment);
    SymScalar step(new RVIntermediateVariable(MadeName(*this, delta), (end - start) / SymScalar(40)));
    AddCodeLine(As<RVIntermediateVariable>(step.GetRValue()), fragment);
    // A real zero: it prints as "0" in every language.
    SymScalar no_width(new EqualRValue(step, SymScalar(SCReal(0.0)), false, true));
    AddIfBegin(CodeText(no_width.GetRValue()), fragment);
    AddCodeLine(result, CEString("0"), fragment);
    AddElse(fragment);
    AddIfBegin(delta + CEString("<") + CEString("0"), fragment);
    AddLocalDeclarationLine(swap, fragment);
    AddCodeLine(swap, x0, fragment);
    AddCodeLine(x0, x1, fragment);
    AddCodeLine(x1, swap, fragment);
    AddCodeLine(direction, CEString("-1"), fragment);
    AddCodeLine(delta, CEString("-") + delta, fragment);
    AddElse(fragment);
    AddCodeLine(direction, CEString("1"), fragment);
    AddIfEnd(fragment);
    AddCodeLine(x, x0, fragment);
    AddCodeLine(result, call, fragment);
    AddCodeLine(double_delta, delta + CEString("*2"), fragment);
    AddForBegin(iterator, x0 + CEString("+") + delta, x1, double_delta, fragment);
    AddCodeLine(x, iterator, fragment);
    AddCodeLine(result, result + CEString("+4*") + call, fragment);
    AddCodeLine(x, x + CEString("+") + delta, fragment);
    AddCodeLine(result, result + CEString("+2*") + call, fragment);
    AddForEnd(iterator, fragment);
    AddCodeLine(x, x1, fragment);
    AddCodeLine(result, result + CEString("-") + call, fragment);
    AddCodeLine(result, result + CEString("*") + delta + CEString("/3.0"), fragment);
    AddIfEnd(fragment);
    AddCodeLine(result, result + CEString("*") + direction, fragment);
    CreateFunctionFooter(integral_name, result, fragment);
    fragment.Add(CEString());
    return FunctionInvocation(integral_name, arguments);
}

// ---- user functions ----

void CCodeGenerator::ApplyFunction(PrintContext const& context, FunctionApplication const& application) {
    SymFunction const& function = application.Function();
    if (!function) {
        CodeGenerator::ApplyFunction(context, application);
        return;
    }
    // The right side of a definition g(x) = body is the unnamed body function applied to x:
    // it has no name to call, so its body stands in the code, in the argument.
    if (function.type() == sym_function_body) {
        SymScalar const inlined = function->EvaluateAt(application.Operand(0));
        context.out += L'(';
        inlined->Print(context);
        context.out += L')';
        return;
    }
    AuxiliaryFunctionScope scope(in_auxiliary_function);
    CEString name = FunctionCName(function.Get());
    if (!AddFunction(function, false)) NoteUndefined(function);
    context.out += name;
    context.out += L'(';
    application.Operand(0)->Print(context);
    context.out += L')';
}

bool CCodeGenerator::AddFunction(SymFunction const& function, bool parameters_only) {
    AuxiliaryFunctionScope scope(in_auxiliary_function);
    if (!function) return false;
    CEString c_name = FunctionCName(function.Get());
    if (ContainsFunctionWithName(function->Name()) || InProgress(c_name)) return false;
    codefragment written;
    if (function.type() == sym_function_derivative) {
        InProgressScope in_progress(m_functions_in_progress, c_name);
        AddDerivativeFunction(function, written);
        function_definitions.Prepend(written);
    } else {
        SymFunction sketch = function->Sketch();
        if (sketch.type() != sym_function_body) return false;
        auto const* body = As<SymFunctionBody>(sketch.Get());
        SymScalar expression = body->Body();
        SymScalar parameter = body->Parameter();
        // What the body's printing writes (sums and integrals it holds, other
        // user functions) is collected aside and goes in front of it.
        CEString before = function_definitions.text;
        function_definitions.text.clear();
        {
            InProgressScope in_progress(m_functions_in_progress, c_name);
            GenerateFunctionSingleVariable(c_name, expression, parameter, written, parameters_only, false);
        }
        written.Add(CEString());
        written.text = function_definitions.text + written.text;
        function_definitions.text = before;
        function_definitions.Prepend(written);
    }
    SymScalar application(new FunctionApplication(function, Variable(CEString("x"), 0)));
    AddDefinedFunction(As<FunctionApplication>(application.GetRValue()));
    AddForwardDeclaration(c_name, CEString("double"));
    return true;
}

bool CCodeGenerator::AddDerivativeFunction(SymFunction const& derivative, codefragment& fragment) {
    SymFunction const& base = As<SymDerivativeFunction>(derivative.Get())->Of();
    if (!base) return true;
    if (!AddFunction(base, false)) NoteUndefined(base);
    CreateDerivative(FunctionCName(derivative.Get()), FunctionCName(base.Get()), CEString("x"), fragment);
    return true;
}

// The central difference of the base function with step 1e-05.
void CCodeGenerator::CreateDerivative(CEString const& name, CEString const& base_name, CEString const& variable_name,
                                      codefragment& fragment) {
    SymScalarList outputs;
    outputs.add(Variable(CEString("ret"), 0));
    SymScalarList inputs;
    inputs.add(Variable(variable_name, 0));
    SymScalarList locals;
    locals.add(Variable(CEString("h"), 1e-05));
    CreateFunctionHeader(name, outputs, inputs, locals, fragment, false);
    CEString const ret("ret");
    AddCodeLine(ret, base_name + CEString("(") + variable_name + CEString(" + h)"), fragment);
    AddCodeLine(ret, CEString("ret - ") + base_name + CEString("(") + variable_name + CEString(" - h)"), fragment);
    AddCodeLine(ret, CEString("ret / (2*h) "), fragment);
    CreateFunctionFooter(name, ret, fragment);
    fragment.Add(CEString());
}

void CCodeGenerator::GenerateFunctionClosureSingleVariable(CEString const& name, SymScalar& expression,
                                                           SymScalar& variable, codefragment& fragment) {
    AuxiliaryFunctionScope scope(in_auxiliary_function);
    SymScalarList inputs;
    SymScalarList locals;
    if (expression.Compare(variable, CanonicalComparison()) == 0) {
        inputs.add(expression);
    } else {
        inputs.add(variable);
        SymScalarLookupMap same_names;
        VariableConsolidationFunctional consolidate(&same_names);
        consolidate.ApplyRecursive(expression);
        SymScalarList listed;
        ListFreeVariablesOf(expression, listed);
        SymScalarListIterator it(listed);
        for (SymScalar* item = it.Head(); item; item = it.Next()) {
            if (item->Compare(variable, CanonicalComparison()) != 0 && item->Contains(variable, true))
                locals.add(*item);
        }
    }
    SymScalarList none;
    CreateFunctionHeader(name, none, inputs, locals, fragment, true);
    CreateProcedureBody(locals, fragment);
    CreateFunctionFooter(name, expression, fragment);
}
