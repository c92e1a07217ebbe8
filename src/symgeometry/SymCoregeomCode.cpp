// The code generator's drivers that write a vector: its two components become
// intermediate variables named after the function, which are the outputs.
// Members of the code generator, defined here with the vector types they use.

#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "codegen/CodeGenerator.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// The vector's components, or their right-hand sides when both are
// equations; then as the variables name + "_x" and name + "_y".
struct ComponentOutputs {
    ComponentOutputs(CEString const& name, SymVector const& vector) {
        SymScalar x = vector.x();
        SymScalar y = vector.y();
        // Right-hand sides are taken only as a pair. If just one component is an equation, both go
        // into the variables as they stand.
        if (x.type() == rv_equal && y.type() == rv_equal) {
            x = x->Second();
            y = y->Second();
        }
        x_variable = SymScalar(new RVIntermediateVariable(name + CEString("_x"), x));
        y_variable = SymScalar(new RVIntermediateVariable(name + CEString("_y"), y));
        // x is added before y, and this order is the one in which headers, bodies and footers
        // receive the outputs.
        outputs.add(x_variable);
        outputs.add(y_variable);
    }

    SymScalar x_variable;
    SymScalar y_variable;
    SymScalarList outputs;
};

// One component with an intermediate variable is enough, because that variable has to be computed
// before either output can use it.
bool UsesIntermediateVariables(SymVector const& vector) {
    return vector.x().Contains(rv_intermediate_variable) || vector.y().Contains(rv_intermediate_variable);
}

} // namespace

// Returns the collected function definitions followed by the fragment. The name goes through
// IdentifierName first, since it becomes the stem of the variable names in the generated code.
CEString CodeGenerator::GenerateFunctionOrInline(CEString const& name, SymVector& vector) {
    codefragment fragment;
    CEString function_name = IdentifierName(name);
    // The inline form writes two assignments and has no place for locals, so a vector that depends
    // on intermediate variables must become a function.
    if (UsesIntermediateVariables(vector)) GenerateFunction(function_name, vector, fragment);
    else GenerateInlineCode(function_name, vector, fragment);
    // The declarations have to be in front before the text is read on the next line.
    function_definitions.Prepend(forward_declarations);
    return function_definitions.text + fragment.text;
}

int CodeGenerator::GenerateFunction(CEString const& name, SymVector& vector, codefragment& fragment) {
    // The choice is made before any output variables are built, because the pure form builds its
    // own set.
    if (ShouldUsePureFunction()) return GeneratePureFunction(name, vector, fragment);
    parameter_indent = CEString("     ");
    ComponentOutputs components(name, vector);
    SymScalarList inputs;
    SymScalarList locals;
    // Sorts what the outputs depend on into inputs, which become parameters, and locals, which are
    // computed in the body. Both lists must be filled before the header is written.
    GetInputsAndLocals(components.outputs, inputs, locals);
    CreateProcedureHeader(name, components.outputs, inputs, locals, fragment);
    // Locals go first, because the right-hand sides of the outputs may refer to them.
    CreateProcedureBody(locals, fragment);
    CreateProcedureBody(components.outputs, fragment);
    CreateProcedureFooter(name, components.outputs, fragment);
    return 0;
}

int CodeGenerator::GeneratePureFunction(CEString const& name, SymVector& vector, codefragment& fragment) {
    ComponentOutputs components(name, vector);
    SymScalarList inputs;
    SymScalarList locals;
    GetInputsAndLocals(components.outputs, inputs, locals);
    // For a function f the result is f_v, while its components are the variables f_x and f_y.
    CEString result_name = name + CEString("_v");
    CreateVectorFunctionHeader(name, result_name, components.outputs, inputs, locals, fragment);
    CreateProcedureBody(locals, fragment);
    CreateProcedureBody(components.outputs, fragment);
    // The footer takes the two component variables as well as the result name, since they have to
    // be gathered into one vector result.
    CreateVectorFunctionFooter(result_name, components.x_variable, components.y_variable, fragment);
    return 0;
}

// Writes just the two assignments, x then y, with no header, footer or locals. For the name p
// these assign p_x and p_y. Intermediate variables inside the components are not written out here,
// so the caller must rule them out first.
void CodeGenerator::GenerateInlineCode(CEString const& name, SymVector& vector, codefragment& fragment) {
    ComponentOutputs components(name, vector);
    AddCodeLine(As<RVIntermediateVariable>(components.x_variable.GetRValue()), fragment);
    AddCodeLine(As<RVIntermediateVariable>(components.y_variable.GetRValue()), fragment);
}

void CCodeGenerator::CreateFunctionFooter(CEString const&, SymVector& vector, codefragment& fragment) {
    fragment.Add(tab + CEString("return ") + vector.AsCString() + CEString(";"));
    fragment.Add(CEString("}"));
}

// ---- the other source languages ----

void CSharpCodeGenerator::CreateFunctionFooter(CEString const&, SymVector& vector, codefragment& fragment) {
    fragment.Add(tab + CEString("return ") + vector.AsCSharpString(CEString()) + CEString(";"));
    fragment.Add(CEString("}"));
}

void JavaCodeGenerator::CreateFunctionFooter(CEString const&, SymVector& vector, codefragment& fragment) {
    fragment.Add(tab + CEString("return ") + vector.AsJavaString(CEString()) + CEString(";"));
    fragment.Add(CEString("}"));
}

void PythonCodeGenerator::CreateFunctionFooter(CEString const&, SymVector& vector, codefragment& fragment) {
    // Python has no closing brace, so the end of the function is marked by stepping the
    // indentation back one level, and never below zero.
    fragment.Add(CEString("return ") + vector.AsCString());
    if (fragment.level > 0) --fragment.level;
}

// The vector is written into the result array name + "_v".
int JavaCodeGenerator::GenerateFunction(CEString const& name, SymVector& vector, codefragment& fragment) {
    // GeneratePureFunction does not set the indent itself, so it has to be in place before the
    // call.
    parameter_indent = CEString("     ");
    return GeneratePureFunction(name, vector, fragment);
}

// Both components are results named in the header.
int MatlabCodeGenerator::GenerateFunction(CEString const& name, SymVector& vector, codefragment& fragment) {
    parameter_indent = CEString("     ");
    ComponentOutputs components(name, vector);
    SymScalarList inputs;
    SymScalarList locals;
    int status = GetInputsAndLocals(components.outputs, inputs, locals);
    // A failed analysis leaves before this method has written anything to the fragment.
    if (status != 0) return status;
    CreateFunctionHeader(name, components.outputs, inputs, locals, fragment, true);
    CreateProcedureBody(locals, fragment);
    // The footer receives the output variables themselves, not their right-hand sides, because it
    // writes an assignment only for a component that is an intermediate variable.
    SymVector results(components.x_variable, components.y_variable, false);
    CreateFunctionFooter(name, results, fragment);
    return 0;
}

// Writes the assignments of the outputs. GenerateFunction passes only the locals to
// CreateProcedureBody, so writing the outputs there too would repeat them.
void MatlabCodeGenerator::CreateFunctionFooter(CEString const&, SymVector& vector, codefragment& fragment) {
    SymScalar x = vector.x();
    SymScalar y = vector.y();
    if (x.type() == rv_equal && y.type() == rv_equal) {
        x = x->Second();
        y = y->Second();
    }
    // The type test guards the cast, and a component of another kind adds no line.
    if (x.type() == rv_intermediate_variable) AddCodeLine(As<RVIntermediateVariable>(x.GetRValue()), fragment);
    if (y.type() == rv_intermediate_variable) AddCodeLine(As<RVIntermediateVariable>(y.GetRValue()), fragment);
}
