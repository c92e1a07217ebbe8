// A list of differential equations as the right-hand-side function of a
// numeric integrator: one function that receives the time, the state array
// and the derivative array, and fills the derivative array from the state.

#include "algebra/RValue.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/SCName.h"
#include "codegen/CodeGenerator.h"

namespace {

// The inputs other than the time.
void RemoveTime(SymScalarList& inputs, SymScalar const& time) {
    // The time stays empty when no equation names one; the inputs are then left as they are.
    if (!time.GetRValue() || !time->IsVariable()) return;
    // The remaining inputs are gathered in a new list, in their old order, so nothing is removed
    // from a list while it is being walked.
    SymScalarList kept;
    SymScalarListIterator it(inputs);
    for (SymScalar* input = it.Head(); input; input = it.Next())
        if (input->Compare(time, CanonicalComparison()) != 0) kept.add(*input);
    inputs = kept;
}

// The state elements are the generator's own names: written as they are.
void KeepStateNames(CodeGenerator& generator, SymScalarList& states) {
    SymScalarListIterator it(states);
    for (SymScalar* state = it.Head(); state; state = it.Next()) {
        CEString name = As<RVIntermediateVariable>(state->GetRValue())->NameVariable()->AsString(15);
        CEString c_name = CodeGenerator::IdentifierSource(SCName(name).GetAbstractName());
        generator.verbatim_names.emplace_back(c_name, name);
    }
}

// What the two writers share: the intermediate variables of the equations,
// the free parameters and the locals, with every state read from the array.
struct ODEParts {
    // The derivatives and states run in parallel: entries at the same position come from the same
    // equation.
    SymScalarList derivatives;
    SymScalarList states;
    SymScalarList inputs;
    SymScalarList locals;
    // Stays empty if no equation has a function of a variable on its left side; TimeText then
    // supplies a name.
    SymScalar time;
};

// The order matters. The equations must be split before their inputs and locals can be found, and
// the locals must exist before state calls are replaced in them. On false the callers have written
// nothing yet and return empty text.
bool CollectODEParts(CCodeGenerator& generator, ODEListRValue const* equations, CEString const& derivative_name,
                     CEString const& state_name, ODEParts& parts) {
    generator.ODEsAsIVs(equations, derivative_name, state_name, parts.derivatives, parts.states, parts.time);
    if (generator.GetInputsAndLocals(parts.derivatives, parts.inputs, parts.locals) != 0) return false;
    // The time is already a parameter of the generated function, so keeping it among the inputs
    // would declare or assign it a second time.
    RemoveTime(parts.inputs, parts.time);
    generator.ReplaceFunctionCalls(parts.derivatives, parts.states);
    // The locals' definitions may read a state too.
    generator.ReplaceFunctionCalls(parts.locals, parts.states);
    KeepStateNames(generator, parts.states);
    return true;
}

// The derivatives at the positions of their equations in the list, a
// placeholder for every other entry: each derivative goes to the element of
// its own state.
SymScalarList OutputSlots(ODEListRValue const* equations, SymScalarList& derivatives) {
    SymScalarList slots;
    SymScalarListIterator next(derivatives);
    SymScalar* derivative = next.Head();
    SymScalarListIterator it(equations->Operands());
    for (SymScalar* entry = it.Head(); entry; entry = it.Next()) {
        bool is_derivative = false;
        if (entry->type() == rv_equal) {
            SymScalar left = (*entry)->First();
            // The type is tested first because only a function application has the argument and
            // function examined next.
            if (left.type() == rv_function_application && left->First()->IsVariable()) {
                SymFunction const& function = As<FunctionApplication>(left.GetRValue())->Function();
                is_derivative = function && function.type() == sym_function_derivative;
            }
        }
        // If the derivatives run out early, the entry gets the placeholder instead of a null
        // pointer being followed.
        if (is_derivative && derivative) {
            slots.add(*derivative);
            derivative = next.Next();
        } else {
            slots.add(SymScalar(0));
        }
    }
    return slots;
}

CEString TimeText(CodeGenerator& generator, SymScalar const& time) {
    // A list without differential equations names no time.
    bool named = time.GetRValue() && time->IsVariable();
    return named ? generator.CodeText(time.GetRValue()) : CEString("t");
}

} // namespace

// Turns each equation of the form y'(t) = expression into two intermediate variables: a state,
// whose name is an array element and whose definition is y(t), and a derivative, whose definition
// is the right side. ReplaceFunctionCalls later uses the states to put the element where y(t)
// stood. Other entries are skipped, and the result is always 0.
int CCodeGenerator::ODEsAsIVs(ODEListRValue const* equations, CEString const& derivative_name,
                              CEString const& state_name, SymScalarList& derivatives, SymScalarList& states,
                              SymScalar& time) {
    int i = ArrayIndexStart();
    SymScalarListIterator it(equations->Operands());
    // The index advances for skipped entries too, so it follows the position in the list and not
    // the number of derivatives. With a start of 0, differential equations at the first and third
    // place get the indices 0 and 2.
    for (SymScalar* entry = it.Head(); entry; entry = it.Next(), ++i) {
        if (entry->type() != rv_equal) continue;
        SymScalar left = (*entry)->First();
        if (left.type() != rv_function_application || !left->First()->IsVariable()) continue;
        // Set before the derivative test, so an equation for a plain function of a variable also
        // supplies the time. If several equations qualify, the last one decides.
        time = left->First();
        SymFunction const& function = As<FunctionApplication>(left.GetRValue())->Function();
        if (!function || function.type() != sym_function_derivative) continue;
        // The state is the function that was differentiated: for y' on the left, this is y.
        SymFunction const& base = As<SymDerivativeFunction>(function.Get())->Of();
        CEString index = CEString::FromInt(i);
        SymScalar state(
            new RVIntermediateVariable(ArrayAccess(state_name, index), SymScalar(new FunctionApplication(base, time))));
        // The derivative is a scalar of its own, with the index joined to the name, and not an
        // array element. The array is filled from these scalars at the end.
        SymScalar derivative(new RVIntermediateVariable(derivative_name + index, (*entry)->Second()));
        states.add(state);
        derivatives.add(derivative);
    }
    return 0;
}

// Writes the header, the declarations, the calculations and last the array output. The locals are
// computed before the derivatives because the derivatives may read them, and the array output
// needs every derivative finished.
CEString CCodeGenerator::GenerateDifferentialEquations(ODEListRValue const* equations, CEString const& function_name,
                                                       CEString const& derivative_name, CEString const& state_name) {
    codefragment fragment;
    ODEParts parts;
    if (!CollectODEParts(*this, equations, derivative_name, state_name, parts)) return fragment.text;
    CreateODEFunctionHeader(derivative_name, function_name, state_name, TimeText(*this, parts.time), fragment);
    // An integrator passes only the time and the two arrays, so the free parameters cannot be
    // arguments and are declared in the body.
    AddLocalDeclarations(parts.inputs, fragment);
    // Every value the body assigns is declared in the languages that need it.
    AddLocalDeclarations(parts.locals, fragment);
    AddLocalDeclarations(parts.derivatives, fragment);
    CreateProcedureBody(parts.locals, fragment);
    CreateProcedureBody(parts.derivatives, fragment);
    SymScalarList slots = OutputSlots(equations, parts.derivatives);
    CreateVectorOutput(derivative_name, slots, CEString(";"), fragment);
    return fragment.text;
}

void CCodeGenerator::CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                             CEString const& state_name, CEString const& time, codefragment& fragment) {
    // The argument order is time, state, derivative. The JavaScript, ActionScript, Python, Lua and
    // VB headers keep it, so a calling integrator can rely on the same positions.
    fragment.Add(CEString("void ") + function_name + CEString(" (") + ScalarType() + time + CEString(",") +
                 ArrayType() + state_name + CEString(",") + ArrayType() + derivative_name + CEString(")"));
    AddFunctionBodyStartDelimeter(fragment);
}

CEString MatlabCodeGenerator::GenerateDifferentialEquations(ODEListRValue const* equations,
                                                            CEString const& function_name,
                                                            CEString const& derivative_name,
                                                            CEString const& state_name) {
    codefragment fragment;
    ODEParts parts;
    if (!CollectODEParts(*this, equations, derivative_name, state_name, parts)) return fragment.text;
    CreateODEFunctionHeader(derivative_name, function_name, state_name, TimeText(*this, parts.time), fragment);
    // A Matlab function sees only its arguments and its own variables, so the free parameters
    // receive their current values before the calculations read them. AddAssignments writes plain
    // variables only. Locals and derivatives need no declaration and come into being when
    // assigned.
    AddAssignments(parts.inputs, fragment);
    CreateProcedureBody(parts.locals, fragment);
    CreateProcedureBody(parts.derivatives, fragment);
    // In a Matlab matrix a semicolon starts a new row, so this separator makes the result a
    // column.
    CreateVectorOutput(derivative_name, parts.derivatives, CEString(";"), fragment);
    return fragment.text;
}

// Matlab returns the derivative column by assigning its result variable.
void MatlabCodeGenerator::CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                                  CEString const& state_name, CEString const& time,
                                                  codefragment& fragment) {
    // The derivative stands on the left as the result and is therefore missing from the arguments,
    // which are just the time and the state.
    fragment.Add(CEString("function ") + derivative_name + CEString(" = ") + function_name + CEString("(") + time +
                 CEString(",") + state_name + CEString(")"));
}

void VBCodeGenerator::CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                              CEString const& state_name, CEString const& time,
                                              codefragment& fragment) {
    // The derivative array is passed ByRef so that the elements filled by the body are the
    // caller's own. The time is ByVal, so the caller's variable cannot change.
    fragment.Add(CEString("Sub ") + function_name + CEString(" (ByVal ") + time + CEString(" As Double, ByRef ") +
                 state_name + CEString("() As Double, ByRef ") + derivative_name + CEString("() As Double)"));
    AddFunctionBodyStartDelimeter(fragment);
}

// The C header would read "void", an operator in JavaScript and a syntax
// error in Python, Lua and ActionScript: each of these has its own.
void JavaScriptCodeGenerator::CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                                      CEString const& state_name, CEString const& time,
                                                      codefragment& fragment) {
    // JavaScript passes a reference to the array, so elements assigned in the body are visible to
    // the caller and no return value is needed.
    fragment.Add(CEString("function ") + function_name + CEString(" (") + time + CEString(",") + state_name +
                 CEString(",") + derivative_name + CEString(")"));
    AddFunctionBodyStartDelimeter(fragment);
}

void ActionScriptCodeGenerator::CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                                        CEString const& state_name, CEString const& time,
                                                        codefragment& fragment) {
    // The return type is written here as part of the header, before the delimiter that opens the
    // body.
    fragment.Add(CEString("public function ") + function_name + CEString(" (") + time + CEString(":Number,") +
                 state_name + CEString(":Array,") + derivative_name + CEString(":Array):void"));
    AddFunctionBodyStartDelimeter(fragment);
}

void PythonCodeGenerator::CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                                  CEString const& state_name, CEString const& time,
                                                  codefragment& fragment) {
    // The colon is part of the header because Python needs it to open the block. A list argument
    // is shared with the caller, so filling its elements delivers the result.
    fragment.Add(CEString("def ") + function_name + CEString(" (") + time + CEString(",") + state_name + CEString(",") +
                 derivative_name + CEString("):"));
    AddFunctionBodyStartDelimeter(fragment);
}

void LuaCodeGenerator::CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                               CEString const& state_name, CEString const& time,
                                               codefragment& fragment) {
    // Unlike an ordinary Lua procedure, this one takes its output as a parameter: a table is
    // passed by reference, and its filled elements reach the caller without a return. The header
    // is complete in one Add and does not go through the name and parameter writers.
    fragment.Add(CEString("function ") + function_name + CEString(" (") + time + CEString(",") + state_name +
                 CEString(",") + derivative_name + CEString(")"));
    AddFunctionBodyStartDelimeter(fragment);
}
