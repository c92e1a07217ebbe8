// The drivers of the code generators: they decide between inline code and a
// generated function, collect the free variables (parameters) and the
// intermediate variables (locals, one code line each) and call the language's
// frame operations in a fixed order.

#include <unordered_set>

#include "algebra/RValue.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymLookupMap.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/AddressSet.h"
#include "codegen/CodeGenerator.h"

namespace {

bool IsFreeVariable(SymScalar const& item) { return item->IsNonIntermediateVariable(); }

// The key under which the drivers tell listed items apart. Canonically,
// plain and dimension variables are equal when their names are, and
// intermediate variables when their name variables are; the key says the same.
CEString ListingKey(SymScalar const& item) {
    if (item.type() == rv_intermediate_variable) {
        return CEString("i") + As<RVIntermediateVariable>(item.GetRValue())->NameVariable()->AsString(15);
    }
    return CEString("v") + As<RVVariable>(item.GetRValue())->Name().AsString();
}

bool IsListable(SymScalar const& item) { return IsFreeVariable(item) || item.type() == rv_intermediate_variable; }

// The consolidation of one listing: a subexpression that several parents share
// is walked at its first visit alone, when its variables become the registered
// ones, so that the walk grows with the distinct nodes, not with the tree written
// out. Nothing edits the trees between the visits.
class SharedConsolidation : public VariableConsolidationFunctional {
public:
    using VariableConsolidationFunctional::VariableConsolidationFunctional;
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (node && node->Length() > 0 && node->type() != rv_intermediate_variable) {
            if (!m_walked.insert(node)) return;
            // Held, so that no later node takes a walked one's address.
            m_held.add(handle);
        }
        VariableConsolidationFunctional::ApplyRecursive(handle);
    }

private:
    // By address alone, never walked in order.
    AddressSet m_walked;
    SymScalarList m_held;
};

} // namespace

void CodeGenerator::NoteVariableIdentifiers(SymScalar const& scalar) {
    SymScalarList all;
    ListVariablesOf(scalar, all);
    SymScalarListIterator it(all);
    for (SymScalar* item = it.Head(); item; item = it.Next())
        if ((*item)->IsNonIntermediateVariable() || item->type() == rv_intermediate_variable)
            variable_identifiers.insert(CodeText(item->GetRValue()));
}

CEString CodeGenerator::GenerateFunctionOrInline(CEString const& name, SymScalar& scalar) {
    NoteVariableIdentifiers(scalar);
    CEString function_name = IdentifierName(name);
    // A list of differential equations is its own procedure, which computes
    // its intermediate variables from the state: it is never wrapped.
    if (ContainsIntermediateVariable(scalar) && scalar.type() != rv_ode_list) {
        codefragment fragment;
        GenerateFunction(function_name, scalar, fragment);
        function_definitions.Prepend(forward_declarations);
        return function_definitions.text + fragment.text;
    }
    // Printing the expression may write auxiliary functions: print it first.
    CEString inline_code = AsCode(scalar);
    function_definitions.Prepend(forward_declarations);
    return function_definitions.text + inline_code;
}

int CodeGenerator::GenerateFunctionAndInputs(CEString const& name, SymScalar& scalar, SymScalarList& inputs,
                                             codefragment& fragment) {
    parameter_indent = CEString("     ");
    SymScalarList locals;
    if (scalar->IsNonIntermediateVariable()) {
        // A function returning its one parameter (the summand of a sum that
        // is the index alone): the variable is the input, not a local.
        inputs.add(scalar);
        SymScalarList none;
        CreateFunctionHeader(name, none, inputs, locals, fragment, false);
        CreateFunctionFooter(name, scalar, fragment);
        return 0;
    }
    SymScalarList outputs;
    outputs.add(scalar);
    int status = GetInputsAndLocals(outputs, inputs, locals);
    if (status != 0) return status;
    CreateFunctionHeader(name, outputs, inputs, locals, fragment, false);
    CreateProcedureBody(locals, fragment);
    // An output that is itself an intermediate variable is declared by the
    // header but is no local: its own code line computes it before it is
    // returned.
    if (scalar.type() == rv_intermediate_variable) CreateProcedureBody(outputs, fragment);
    CreateFunctionFooter(name, scalar, fragment);
    return 0;
}

int CodeGenerator::GetInputsAndLocals(SymScalarList& outputs, SymScalarList& inputs, SymScalarList& locals) {
    // Variables of the same name share one node before they are listed.
    SymScalarLookupMap same_names;
    // Membership by key, so that long chains of locals list in linear time;
    // the lists keep the walk order.
    std::unordered_set<CEString> among_outputs;
    SymScalarListIterator outs(outputs);
    for (SymScalar* output = outs.Head(); output; output = outs.Next())
        if (IsListable(*output)) among_outputs.insert(ListingKey(*output));
    std::unordered_set<CEString> listed_keys;

    // One consolidation and one listing over all outputs: what outputs share (the
    // intermediate variables above all) is entered once, not once per output. A
    // later output's list then lacks only what an earlier one listed, which the
    // keys below would skip anyway, so the lists come out as with a walk each.
    SharedConsolidation consolidate(&same_names);
    FreeVariableListing listing;
    SymScalarListIterator out(outputs);
    for (SymScalar* output = out.Head(); output; output = out.Next()) {
        consolidate.ApplyRecursive(*output);
        SymScalarList listed;
        listing.ListOf(*output, listed);
        SymScalarListIterator it(listed);
        for (SymScalar* item = it.Head(); item; item = it.Next()) {
            if (!IsListable(*item)) continue;
            CEString key = ListingKey(*item);
            if (among_outputs.count(key) || !listed_keys.insert(key).second) continue;
            if (IsFreeVariable(*item)) inputs.add(*item);
            else locals.add(*item);
        }
    }
    inputs.Sort(CanonicalComparison());
    return 0;
}

CEString CodeGenerator::NewFunctionName() {
    CEString name = CEString("F__f") + CEString(std::to_string(function_count));
    ++function_count;
    return name;
}

int CodeGenerator::GenerateInlineCode(SymScalarList& outputs, codefragment& fragment) {
    SymScalarList inputs;
    SymScalarList locals;
    GetInputsAndLocals(outputs, inputs, locals);
    AddLocalDeclarations(inputs, fragment);
    CreateProcedureBody(locals, fragment);
    return 0;
}

void CodeGenerator::AddProcedureParametersNoOutputs(SymScalarList& inputs, codefragment& fragment) {
    // More parameters always follow: the vector result.
    int count = inputs.Count();
    SymScalarListIterator it(inputs);
    int i = 0;
    for (SymScalar* input = it.Head(); input; input = it.Next(), ++i)
        AddInputParameter(input->GetRValue(), fragment, i == count - 1, true);
}

int CodeGenerator::GenerateCode(CEString const& name, SymScalarList& outputs, codefragment& fragment,
                                codefragment& extra, bool use_member_names) {
    parameter_indent = CEString(" ");
    SymScalarList inputs;
    SymScalarList locals;
    int status = GetInputsAndLocals(outputs, inputs, locals);
    if (status != 0) return status;
    if (use_member_names) {
        UseThisOnName(outputs, true);
        UseThisOnName(inputs, true);
    }
    CreateProcedureHeader(name, outputs, inputs, locals, fragment);
    fragment.text += extra.text;
    CreateProcedureBody(locals, fragment);
    CreateProcedureFooter(name, outputs, fragment);
    fragment.Prepend(function_definitions);
    if (use_member_names) {
        UseThisOnName(outputs, false);
        UseThisOnName(inputs, false);
    }
    return 0;
}

int CodeGenerator::GenerateFunctionSingleVariable(CEString const& name, SymScalar& expression, SymScalar& variable,
                                                  codefragment& fragment, bool parameters_only, bool header_flag) {
    parameter_indent = CEString("     ");
    SymScalarList locals;
    SymScalarList extra_declarations;
    SymScalarList parameters;
    if (expression.Compare(variable, CanonicalComparison()) != 0) {
        SymScalarList outputs;
        outputs.add(expression);
        SymScalarList inputs;
        int status = GetInputsAndLocals(outputs, inputs, locals);
        if (!parameters_only) {
            SymScalarListIterator it(inputs);
            for (SymScalar* input = it.Head(); input; input = it.Next())
                if (input->Compare(variable, CanonicalComparison()) != 0) extra_declarations.add(*input);
        }
        parameters.add(variable);
        if (status != 0) return status;
        SymScalarList header_outputs;
        if (parameters_only) {
            SymScalarListIterator it(outputs);
            for (SymScalar* output = it.Head(); output; output = it.Next())
                if (output->type() != rv_variable) header_outputs.add(*output);
        } else {
            header_outputs = outputs;
        }
        CreateFunctionHeader(name, header_outputs, parameters, locals, fragment, header_flag);
    } else {
        parameters.add(expression);
        SymScalarList no_outputs;
        CreateFunctionHeader(name, no_outputs, parameters, locals, fragment, header_flag);
    }
    AddLocalDeclarations(extra_declarations, fragment);
    if (expression.type() == rv_intermediate_variable) locals.add(expression);
    CreateProcedureBody(locals, fragment);
    CreateFunctionFooter(name, expression, fragment);
    return 0;
}

void CodeGenerator::AddDefinedFunction(FunctionApplication* application) {
    SymFunction const& function = application->Function();
    if (!function || ContainsFunctionWithName(function->Name())) return;
    defined_functions.add(SymScalar(application));
}

bool CodeGenerator::ContainsFunctionWithName(SCName const& name) {
    SymScalarListIterator it(defined_functions);
    for (SymScalar* entry = it.Head(); entry; entry = it.Next()) {
        if (entry->type() != rv_function_application) continue;
        SymFunction const& function = As<FunctionApplication>(entry->GetRValue())->Function();
        if (function && function->Name() == name) return true;
    }
    return false;
}

void CodeGenerator::UseThisOnName(SymScalarList& list, bool flag) {
    SymScalarListIterator it(list);
    for (SymScalar* item = it.Head(); item; item = it.Next()) (*item)->UseThisOnName(flag);
}

void CodeGenerator::ReplaceFunctionCalls(SymScalarList& locals, SymScalarList& functions) {
    SymScalarList kept;
    SymScalarListIterator it(locals);
    for (SymScalar* local = it.Head(); local; local = it.Next()) {
        if (local->type() != rv_intermediate_variable) continue;
        auto const* shared = As<RVIntermediateVariable>(local->GetRValue());
        // A private copy: the shared node is left as it is.
        auto* copy = new RVIntermediateVariable(shared->NameVariable(), shared->Definition(), shared->Stickiness());
        SymScalar held(copy);
        SymScalarListIterator fit(functions);
        for (SymScalar* function = fit.Head(); function; function = fit.Next()) {
            if (function->type() != rv_intermediate_variable) continue;
            SymScalar call = As<RVIntermediateVariable>(function->GetRValue())->Definition();
            SymScalar plain(function->AsString(15), SCReal(0), false);
            SymScalar definition = copy->Definition();
            copy->SetDefinition(definition.EvaluateAt(call, plain, false));
        }
        kept.add(held);
    }
    locals = kept;
}
