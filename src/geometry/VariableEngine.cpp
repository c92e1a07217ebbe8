#include "geometry/VariableEngine.h"

#include <vector>

#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueVariables.h"
#include "algebra/SCVariableInformation.h"
#include "algebra/SymExpression.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "geometry/gvariable.h"

namespace {

constexpr int kIdentityFormat = 15;

template <class F>
void for_each_of_type(gob_list const& list, int type, F f) {
    gob_list_iterator it(list);
    while (gobject* g = it.next())
        if (g->type() == type) f(g);
}

template <class F>
gobject* first_of_type(gob_list const& list, int type, F matches) {
    gob_list_iterator it(list);
    while (gobject* g = it.next())
        if (g->type() == type && matches(g)) return g;
    return nullptr;
}

gvariable* as_gvariable(gobject* g) { return As<gvariable>(g); }
gexpression* as_gexpression(gobject* g) { return As<gexpression>(g); }

bool canonically_equal(SymScalar const& a, SymScalar const& b) {
    CanonicalComparison comparison;
    return a.Compare(b, comparison) == 0;
}

} // namespace

void TestVariableAssignmentHandler::AssignValues(SCVariableInformation& info) {
    for (int i = 0; i < info.Count(); ++i) info.SetValue(i, SCReal(i + 1));
}

VariableEngine::VariableEngine()
    : m_variable_map(std::make_unique<SymScalarLookupMap>()),
      m_function_map(std::make_unique<SymFunctionLookupMap>()) {}

VariableEngine::~VariableEngine() {
    Clear();
    m_old_objects.clean_for_deletion();
    m_old_objects.clear();
}

// ---- building ------------------------------------------------------------------------------------

void VariableEngine::Clear() {
    // The members become the old objects in their order, unhooked from each
    // other as the base engine's clear() unhooks them.
    members().move_entries_to(m_old_objects);
    gob_list_iterator it(m_old_objects);
    while (gobject* g = it.next_including_deleted_items()) {
        SCGObject hold(g);
        g->clean_for_deletion();
    }
    clear();
    m_variable_map->Clear();
    // A definition f(x) = ... reaches the engine once and through no object, so the
    // rebuild that follows a change must keep the functions whose sketch is set.
    std::vector<SymFunction> functions(static_cast<std::size_t>(m_function_map->Count()));
    m_function_map->GetGenericFunctions(functions.data());
    m_function_map->Clear();
    for (SymFunction const& f : functions)
        if (f.type() == sym_function_generic && As<SymGenericFunction>(f.Get())->SketchIsSet())
            m_function_map->Register(f);
    m_locked.clear();
    m_variable_of_node.clear();
}

void VariableEngine::ConsolidateVariables(SymScalar& s) {
    VariableConsolidationFunctional variables(m_variable_map.get());
    variables.ApplyRecursive(s);
    FunctionConsolidationFunctional functions(m_function_map.get());
    functions.ApplyRecursive(s);
    FunctionDefinitionConsolidationFunctional definitions(m_function_map.get());
    definitions.ApplyRecursive(s);
}

void VariableEngine::ConsolidateVariables(SymExpression& e) {
    VariableConsolidationFunctional variables(m_variable_map.get());
    e.ApplyFunctional(variables);
    FunctionConsolidationFunctional functions(m_function_map.get());
    e.ApplyFunctional(functions);
    FunctionDefinitionConsolidationFunctional definitions(m_function_map.get());
    e.ApplyFunctional(definitions);
}

void VariableEngine::ConsolidateWithRegistered(SymExpression& e) {
    VariableConsolidationFunctional variables(m_variable_map.get(), false);
    e.ApplyFunctional(variables);
    FunctionConsolidationFunctional functions(m_function_map.get());
    e.ApplyFunctional(functions);
    FunctionDefinitionConsolidationFunctional definitions(m_function_map.get());
    e.ApplyFunctional(definitions);
}

void VariableEngine::AddFunctionDefinition(FunctionDefinition* d) {
    if (!d) return;
    SymScalar left = d->First();
    if (!left.GetRValue() || left.type() != rv_function_application) return;
    auto* application = As<FunctionApplication>(left.GetRValue());
    SymFunction f = application->Function();
    if (f.type() != sym_function_generic) return;
    SymFunction sketch(new SymFunctionBody(d->Second(), application->First()));
    f->SetSketch(sketch);
    m_function_map->Register(f);
}

bool VariableEngine::AddExpression(SymScalar s, SCGObject& out, bool at_head) {
    OrderedSymScalarSet variables;
    s.VarList(&variables);
    if (variables.Count() == 0) return false;
    SCGObject expression(new gexpression(s));
    add(expression.get(), at_head);
    auto* e = as_gexpression(expression.get());
    SymScalar v;
    while (variables.pop(v)) {
        SCGObject variable = FindOrAddGVariable(v);
        bool linear = s.IsLinear(v);
        SCGObject dependency(new variable_expression_dependency(as_gvariable(variable.get()), e, linear));
        add(dependency.get(), true);
    }
    out = expression;
    return true;
}

SCGObject VariableEngine::FindOrAddGVariable(SymScalar v) {
    SCGObject found;
    if (FindGVariable(v, found)) return found;
    SymScalar copy = v;
    if (copy.RealValue() == SCReal(0) && copy.RealValue().IsFinite()) {
        SCReal previous;
        copy.SetRealValue(FindOldGVariableValue(v, previous) ? previous : SCReal(1));
    }
    auto* variable = new gvariable(copy);
    SCGObject hold(variable);
    add(variable, true);
    m_variable_of_node[copy.GetRValue()] = variable;
    return hold;
}

SymScalar VariableEngine::FindOrAddVariable(SymScalar v) { return as_gvariable(FindOrAddGVariable(v).get())->scalar(); }

void VariableEngine::MakeExpressionOld(SCGObject expr) {
    make_vertex_old(expr.get());
    set_replan(true);
}

// ---- lookup -----------------------------------------------------------------------------------------

bool VariableEngine::FindGVariable(SymScalar v, SCGObject& out) {
    auto it = m_variable_of_node.find(v.GetRValue());
    if (it == m_variable_of_node.end()) return false;
    gvariable* g = it->second;
    // Deleted through the base engine: the index entry is stale.
    if (!g->is_live() || !members().contains(g) || g->scalar().GetRValue() != v.GetRValue()) {
        m_variable_of_node.erase(it);
        return false;
    }
    out = SCGObject(g);
    return true;
}

bool VariableEngine::FindOldGVariable(SymScalar v, SCGObject& out) {
    gobject* g = first_of_type(members(), kTypeVariable,
                               [&](gobject* x) { return canonically_equal(as_gvariable(x)->scalar(), v); });
    if (!g) return false;
    out = SCGObject(g);
    return true;
}

bool VariableEngine::FindOldGVariableValue(SymScalar v, SCReal& value) {
    gob_list_iterator it(m_old_objects);
    while (gobject* g = it.next_including_deleted_items()) {
        if (g->type() != kTypeVariable || !canonically_equal(as_gvariable(g)->scalar(), v)) continue;
        value = as_gvariable(g)->scalar().RealValue();
        return true;
    }
    return false;
}

bool VariableEngine::FindVariable(CEString name, SymScalar& out) {
    gobject* g = first_of_type(members(), kTypeVariable,
                               [&](gobject* x) { return as_gvariable(x)->scalar().AsString(kIdentityFormat) == name; });
    if (!g) return false;
    out = as_gvariable(g)->scalar();
    return true;
}

bool VariableEngine::HaveDuplicateVariable(gvariable* g) {
    return first_of_type(members(), kTypeVariable, [&](gobject* x) {
               return x != g && canonically_equal(as_gvariable(x)->scalar(), g->scalar());
           }) != nullptr;
}

bool VariableEngine::HaveDuplicateVariables() {
    return first_of_type(members(), kTypeVariable,
                         [&](gobject* x) { return HaveDuplicateVariable(as_gvariable(x)); }) != nullptr;
}

int VariableEngine::CountVariables(gob_list* list) {
    int n = 0;
    if (list) for_each_of_type(*list, kTypeVariable, [&](gobject*) { ++n; });
    return n;
}

int VariableEngine::CountFunctions() { return m_function_map->Count(); }

int VariableEngine::CountReferences(SymScalar v) {
    if (!v.GetRValue() || v.type() != rv_variable) return 0;
    CEString name = v.AsString(kIdentityFormat);
    int n = 0;
    for_each_of_type(members(), kTypeExpression, [&](gobject* g) {
        OrderedSymScalarSet variables;
        as_gexpression(g)->scalar().VarList(&variables);
        SymScalar x;
        while (variables.pop(x)) {
            if (x.AsString(kIdentityFormat) == name) {
                ++n;
                return;
            }
        }
    });
    return n;
}

SCReal VariableEngine::RealValue(SCGObject g) { return As<gSymScalar>(g.get())->scalar().RealValue(); }

SCReal VariableEngine::RealValue(RVVariable* v, bool& found) {
    found = false;
    if (!v) return SCReal(0);
    gobject* g = first_of_type(members(), kTypeVariable, [&](gobject* x) {
        RValue* node = as_gvariable(x)->scalar().GetRValue();
        return node && node->type() == rv_variable && As<RVVariable>(node)->SameVariable(v);
    });
    if (!g) return SCReal(0);
    found = true;
    return as_gvariable(g)->RealValue();
}

// ---- values and solving ---------------------------------------------------------------------------

void VariableEngine::SetRealValue(SCGObject g, SCReal x) { As<gSymScalar>(g.get())->SetRealValue(x); }

void VariableEngine::SetVariableValue(SymScalar v, SCReal x) {
    SCGObject g;
    if (FindGVariable(v, g)) as_gvariable(g.get())->SetRealValue(x);
    EvaluateExpressions();
}

bool VariableEngine::set_variable_values(SCVariableInformation& info, bool old, bool ranges) {
    bool changed = false;
    for (int i = 0; i < info.Count(); ++i) {
        SCGObject g;
        if (!(old ? FindOldGVariable(info.Variable(i), g) : FindGVariable(info.Variable(i), g))) continue;
        gvariable* variable = as_gvariable(g.get());
        bool was_locked = variable->IsLocked();
        variable->SetLocked(false);
        variable->SetRealValue(info.Value(i));
        variable->SetLocked(info.Locked(i));
        if (ranges) {
            SCReal low, high;
            if (info.GetRange(i, low, high)) variable->SetRange(low, high);
        }
        if (was_locked != info.Locked(i)) changed = true;
    }
    EvaluateExpressions();
    return changed;
}

bool VariableEngine::SetVariableValues(SCVariableInformation& info) { return set_variable_values(info, false, false); }

bool VariableEngine::SetOldVariableValues(SCVariableInformation& info) { return set_variable_values(info, true, true); }

void VariableEngine::GetVariableInformation(gob_list* list, SCVariableInformation& info) {
    info.SetN(CountVariables(list));
    if (!list) return;
    int i = 0;
    for_each_of_type(*list, kTypeVariable, [&](gobject* g) {
        info.Variable(i) = as_gvariable(g)->scalar();
        info.SetLocked(i, as_gvariable(g)->IsLocked());
        ++i;
    });
}

void VariableEngine::GetVariableInformation(SCVariableInformation& info) { GetVariableInformation(&members(), info); }

void VariableEngine::GetFunctionInformation(SCFunctionInformation& info) {
    info.SetN(CountFunctions());
    m_function_map->GetGenericFunctions(info.Functions());
}

void VariableEngine::SetFunctionInformation(SCFunctionInformation& info) {
    for (int i = 0; i < info.Count(); ++i) {
        CEString name = info.Name(i).AsString();
        bool found = false;
        SymFunction registered = m_function_map->Lookup(name, found);
        if (!found) {
            m_function_map->Register(info.Function(i));
            registered = m_function_map->Lookup(name, found);
        }
        if (found && registered) registered->SetSketch(info.Sketch(i));
    }
}

void VariableEngine::EvaluateExpressions() {
    for_each_of_type(members(), kTypeExpression, [](gobject* g) {
        gexpression* e = as_gexpression(g);
        e->Evaluate();
        e->SetRealValue(e->scalar().RealValue());
    });
}

void VariableEngine::SetRealValuesFromExpressions() {
    for_each_of_type(members(), kTypeExpression, [](gobject* g) { as_gexpression(g)->SetRealValueFromExpression(); });
}

int VariableEngine::ResolveVariableValues() {
    m_locked.clear();
    int result = resolve_constraints();
    if (m_locked.count() == 0) return result;
    SCVariableInformation info;
    GetVariableInformation(&m_locked, info);
    if (m_assignment_handler) m_assignment_handler->AssignValues(info);
    SetVariableValues(info);
    return resolve_constraints();
}

int VariableEngine::ForceResolveVariableValues() {
    resolve_constraints();
    SCVariableInformation info;
    GetVariableInformation(info);
    SetVariableValues(info);
    int result = resolve_constraints();
    EvaluateExpressions();
    return result;
}

gobject* VariableEngine::try_graph_rewrite() {
    gexpression* chosen = nullptr;
    gob_list_iterator it(members());
    while (gobject* g = it.unelim_next()) {
        if (g->type() != kTypeExpression) continue;
        if (!chosen || g->graph_degree() < chosen->graph_degree()) chosen = as_gexpression(g);
    }
    if (!chosen) return nullptr;
    if (chosen->temporarily_fixed()) {
        chosen->set_state_bit(gobject::kBitTemporarilyFixed, false);
        chosen->add_graph_degree(-2);
    }
    chosen->LockVariables(&m_locked);
    create_elim_list(false);
    SCGObject v;
    return elimination_list().pop(v) ? v.get() : nullptr;
}
