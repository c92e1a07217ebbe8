#pragma once

// The second constraint engine: named scalar variables and the expressions in
// them that constraint quantities use, solved by the same planner as the
// figure. It also holds the registries that make every use of a variable or
// function name share one object.

#include <map>
#include <memory>
#include <unordered_map>

#include "algebra/SymLookupMap.h"
#include "geometry/conengn.h"

class FunctionDefinition;
class SCFunctionInformation;
class SCVariableInformation;
class SymExpression;
class gvariable;
class RValue;
class RVVariable;

class SCVariableAssignmentHandler {
public:
    virtual ~SCVariableAssignmentHandler() = default;
    virtual void AssignValues(SCVariableInformation& info) = 0;
};

// Gives the variables of the table the values 1, 2, 3, ... in table order.
class TestVariableAssignmentHandler : public SCVariableAssignmentHandler {
public:
    void AssignValues(SCVariableInformation& info) override;
};

class VariableEngine : public constraint_engine {
public:
    VariableEngine();
    ~VariableEngine() override;

    gobject* try_graph_rewrite() override;

    // ---- building ----
    void Clear();
    void ConsolidateVariables(SymScalar& s);
    void ConsolidateVariables(SymExpression& e);
    // As ConsolidateVariables, but a variable whose name is not registered is left alone and
    // not registered: a text read back names the figure's closed-form symbols without their
    // values, and registered at 0 they would stand for the figure's own in later expressions.
    void ConsolidateWithRegistered(SymExpression& e);
    void AddFunctionDefinition(FunctionDefinition* d);
    // false, adding nothing, when s has no variables.
    bool AddExpression(SymScalar s, SCGObject& out, bool at_head);
    SCGObject FindOrAddGVariable(SymScalar v);
    SymScalar FindOrAddVariable(SymScalar v);
    void MakeExpressionOld(SCGObject expr);

    // ---- lookup ----
    bool FindGVariable(SymScalar v, SCGObject& out);
    bool FindOldGVariable(SymScalar v, SCGObject& out);
    bool FindOldGVariableValue(SymScalar v, SCReal& value);
    bool FindVariable(CEString name, SymScalar& out);
    bool HaveDuplicateVariable(gvariable* g);
    bool HaveDuplicateVariables();
    int CountVariables(gob_list* list);
    int CountFunctions();
    int CountReferences(SymScalar v);
    SCReal RealValue(SCGObject g);
    SCReal RealValue(RVVariable* v, bool& found);
    // Whether the program fixes the variable of v's name, and at which value: a locked
    // registered variable at its own, one the program gives a value to at that value. A free
    // variable's value is the solver's to choose.
    bool FixedValue(SymScalar const& v, SCReal& value);

    // ---- values the program gives ----
    // A variable the program gives a number is that number for every solve: each vertex of
    // its name, made now or by a later rebuild, holds it locked. The table outlives Clear.
    void GiveValue(CEString const& name, SCReal value, bool ranged, SCReal low, SCReal high);
    void ForgetGivenValues();

    // ---- values and solving ----
    void SetRealValue(SCGObject g, SCReal x);
    void SetVariableValue(SymScalar v, SCReal x);
    // true when some entry's locked state changed.
    bool SetVariableValues(SCVariableInformation& info);
    bool SetOldVariableValues(SCVariableInformation& info);
    void GetVariableInformation(gob_list* list, SCVariableInformation& info);
    void GetVariableInformation(SCVariableInformation& info);
    void GetFunctionInformation(SCFunctionInformation& info);
    void SetFunctionInformation(SCFunctionInformation& info);
    void EvaluateExpressions();
    void SetRealValuesFromExpressions();
    int ResolveVariableValues();
    int ForceResolveVariableValues();

    gob_list& locked_list() { return m_locked; }
    gob_list& old_objects() { return m_old_objects; }
    SymScalarLookupMap& variable_map() { return *m_variable_map; }
    SymFunctionLookupMap& function_map() { return *m_function_map; }
    void set_assignment_handler(SCVariableAssignmentHandler* handler) { m_assignment_handler.reset(handler); }

private:
    bool set_variable_values(SCVariableInformation& info, bool old, bool ranges);
    struct GivenNumber {
        SCReal value;
        bool ranged = false;
        SCReal low, high;
    };
    void hold_given(gvariable* variable, GivenNumber const& given);

    // Emptied by Clear, keeping its table.
    std::unique_ptr<SymScalarLookupMap> m_variable_map;
    // Emptied by Clear, never renewed: name spaces hold views of it.
    std::unique_ptr<SymFunctionLookupMap> m_function_map;
    gob_list m_locked;
    std::unique_ptr<SCVariableAssignmentHandler> m_assignment_handler;
    gob_list m_old_objects;
    // The member variable of each variable node; a lookup index, never walked.
    std::unordered_map<RValue const*, gvariable*> m_variable_of_node;
    // By the variable's printed name (the identity format).
    std::map<CEString, GivenNumber> m_given;
};
