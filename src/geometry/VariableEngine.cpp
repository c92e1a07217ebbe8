/*
 * Keeps named variables and the expressions in them as vertices of a constraint graph and solves
 * them with the base engine. Names are consolidated first, so that equal names share one node;
 * AddExpression then adds an expression vertex, finds or makes a vertex for each of its variables
 * and joins them by dependencies. Numbers the program gives stay in a table by printed name and
 * are put on a vertex when it is made or when the number is given. Clear sets the members aside
 * instead of dropping them, so a rebuild can start from their last values. A solve that gets stuck
 * locks the variables of one expression, and ResolveVariableValues then assigns those and solves
 * again.
 */
#include "geometry/VariableEngine.h"

#include <algorithm>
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

// Names are compared as text printed in this format and the keys of m_given are such text, so a
// lookup printing with another format would miss them.
constexpr int kIdentityFormat = 15;

// A return inside f ends the call for one object only; the walk goes on to the next.
template <class F>
void for_each_of_type(gob_list const& list, int type, F f) {
    gob_list_iterator it(list);
    while (gobject* g = it.next())
        if (g->type() == type) f(g);
}

// The first match in list order wins, and null means that none matched.
template <class F>
gobject* first_of_type(gob_list const& list, int type, F matches) {
    gob_list_iterator it(list);
    while (gobject* g = it.next())
        if (g->type() == type && matches(g)) return g;
    return nullptr;
}

gvariable* as_gvariable(gobject* g) { return As<gvariable>(g); }
gexpression* as_gexpression(gobject* g) { return As<gexpression>(g); }

// Compares form, not node identity, so a node made before a rebuild can equal its successor.
bool canonically_equal(SymScalar const& a, SymScalar const& b) {
    CanonicalComparison comparison;
    return a.Compare(b, comparison) == 0;
}

// The variables of a function body become the registered ones of their names, or are
// registered; the body's parameter is the function's own and stays as it is.
class BodyVariableConsolidation : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
public:
    // The parameter is held as printed text, so each node that prints the same counts as the
    // parameter, whichever node it is.
    BodyVariableConsolidation(SymScalarLookupMap* map, SymScalar const& parameter)
        : m_variables(map), m_parameter(parameter.AsString(kIdentityFormat)) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return false; }
    void Apply(SymScalar& s) override {
        // In f(x) = x + a, a becomes the program's a while x is passed over; otherwise the
        // parameter would be tied to a program variable that happens to be called x.
        if (s->IsNonIntermediateVariable() && s->AsString(kIdentityFormat) == m_parameter) return;
        m_variables.Apply(s);
    }

private:
    VariableConsolidationFunctional m_variables;
    CEString m_parameter;
};

// The functions an expression applies, in the order met.
class AppliedFunctions : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return false; }
    void Apply(SymScalar& s) override {
        // A function applied twice is listed twice; the seen list in Reaches keeps it from being
        // walked again.
        if (s.type() == rv_function_application) found.push_back(As<FunctionApplication>(s.GetRValue())->Function());
    }
    std::vector<SymFunction> found;
};

// Whether applying the function reaches a function of the name, through the bodies of the
// functions it applies.
bool Reaches(SymFunction const& function, CEString const& name, std::vector<SymBaseFunction const*>& seen) {
    if (!function || function.type() != sym_function_generic) return false;
    // Tested before the seen list and before the body is opened, so a function of the wanted name
    // counts even when it has no body yet.
    if (function->Name().AsString() == name) return true;
    // The list is shared by the whole search, which ends it on cycles that miss the name: looking
    // for f where g applies h and h applies g visits g, then h, and stops at the second g.
    if (std::find(seen.begin(), seen.end(), function.Get()) != seen.end()) return false;
    seen.push_back(function.Get());
    SymFunction const sketch = function->Sketch();
    // A function without a body applies nothing, so nothing is reached through it.
    if (sketch.type() != sym_function_body) return false;
    SymScalar body = As<SymFunctionBody>(sketch.Get())->Body();
    AppliedFunctions applied;
    applied.ApplyRecursive(body);
    for (SymFunction const& f : applied.found)
        if (Reaches(f, name, seen)) return true;
    return false;
}

// An application's function becomes the registered function of its name, or is registered,
// unless that function leads back to the body's own: a definition through itself keeps such
// a call to a function of its own, and no body is ever entered again from within itself.
class BodyFunctionConsolidation : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
public:
    BodyFunctionConsolidation(SymFunctionLookupMap* map, CEString const& own) : m_map(map), m_own(own) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return false; }
    void Apply(SymScalar& s) override {
        if (s.type() != rv_function_application) return;
        auto* application = As<FunctionApplication>(s.GetRValue());
        SymFunction const& function = application->Function();
        if (!function || function.type() != sym_function_generic) return;
        bool found = false;
        // When the name is registered, it is the registered function's body that the application
        // would lead to, so that one is searched, not the one at hand.
        SymFunction const registered = m_map->Lookup(function->Name().AsString(), found);
        std::vector<SymBaseFunction const*> seen;
        // With g(x) = f(x) + 1 known, consolidating the body of f(x) = g(x) finds that g leads
        // back to f, and the application keeps the function it has.
        if (Reaches(found ? registered : function, m_own, seen)) return;
        application->SetFunction(function->Consolidate(m_map));
    }

private:
    SymFunctionLookupMap* m_map;
    CEString m_own;
};

// A body reads the program's variables and the program's functions, whichever line defines
// them: its variables and the functions it applies become the registered ones.
void ConsolidateBody(SymFunction const& function, SymScalarLookupMap* variables, SymFunctionLookupMap* functions) {
    if (function.type() != sym_function_generic) return;
    SymFunction const sketch = function->Sketch();
    // A named function that has no body yet is left as it is.
    if (sketch.type() != sym_function_body) return;
    auto* body = As<SymFunctionBody>(sketch.Get());
    SymScalar expression = body->Body();
    BodyVariableConsolidation own(variables, body->Parameter());
    own.ApplyRecursive(expression);
    BodyFunctionConsolidation applied(functions, function->Name().AsString());
    applied.ApplyRecursive(expression);
    // The walks change a private copy: the function takes it as its body.
    As<SymGenericFunction>(function.Get())->SetBody(body->Parameter(), expression);
}

} // namespace

void TestVariableAssignmentHandler::AssignValues(SCVariableInformation& info) {
    for (int i = 0; i < info.Count(); ++i) info.SetValue(i, SCReal(i + 1));
}

VariableEngine::VariableEngine()
    : m_variable_map(std::make_unique<SymScalarLookupMap>()),
      m_function_map(std::make_unique<SymFunctionLookupMap>()) {}

VariableEngine::~VariableEngine() {
    // Clear comes first because it moves the remaining members into m_old_objects, so that one
    // cleanup covers both the present and the earlier objects.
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
    // Called after the move, so the old variables keep their last values in m_old_objects, where
    // FindOldGVariableValue reads them during the rebuild.
    clear();
    m_variable_map->Clear();
    // A definition f(x) = ... reaches the engine once and through no object, so the
    // rebuild that follows a change must keep the functions whose sketch is set.
    std::vector<SymFunction> functions(static_cast<std::size_t>(m_function_map->Count()));
    // Copied out before the map is emptied: the handles in the vector carry the functions over to
    // the loops below.
    m_function_map->GetGenericFunctions(functions.data());
    m_function_map->Clear();
    // All kept functions are registered before any body is consolidated. With f(x) = g(x) and g(x)
    // = x + 1, a single loop could reach the body of f while g is still missing from the map.
    for (SymFunction const& f : functions)
        if (f.type() == sym_function_generic && As<SymGenericFunction>(f.Get())->SketchIsSet())
            m_function_map->Register(f);
    // Their bodies keep sharing the program's variables with what is registered next.
    for (SymFunction const& f : functions)
        if (f.type() == sym_function_generic && As<SymGenericFunction>(f.Get())->SketchIsSet())
            ConsolidateBody(f, m_variable_map.get(), m_function_map.get());
    m_locked.clear();
    // The entries point at vertices that are no longer members, and the rebuild fills the index
    // again.
    m_variable_of_node.clear();
}

// Changes s in place in three walks: variables, applied functions, then function definitions. A
// variable name not met before is registered by the first walk. Expressions need this before they
// are added, since vertices are later found by node.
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

// The false passed here is what keeps unknown variable names out of the map; functions and
// definitions go through the same walks as in ConsolidateVariables.
void VariableEngine::ConsolidateWithRegistered(SymExpression& e) {
    VariableConsolidationFunctional variables(m_variable_map.get(), false);
    e.ApplyFunctional(variables);
    FunctionConsolidationFunctional functions(m_function_map.get());
    e.ApplyFunctional(functions);
    FunctionDefinitionConsolidationFunctional definitions(m_function_map.get());
    e.ApplyFunctional(definitions);
}

// For f(x) = x + a the left side supplies the function f and the parameter x, and the right side
// the body x + a. A definition whose left side is not the application of a named function is
// ignored without a report.
void VariableEngine::AddFunctionDefinition(FunctionDefinition* d) {
    if (!d) return;
    SymScalar left = d->First();
    if (!left.GetRValue() || left.type() != rv_function_application) return;
    auto* application = As<FunctionApplication>(left.GetRValue());
    SymFunction f = application->Function();
    if (f.type() != sym_function_generic) return;
    // Unevaluated, the right side applies the unnamed body function to the variable: the
    // function takes that body itself.
    SymScalar body = d->Second();
    if (body.type() == rv_function_application) {
        SymFunction const applied = As<FunctionApplication>(body.GetRValue())->Function();
        if (applied.type() == sym_function_body) body = As<SymFunctionBody>(applied.Get())->Body();
    }
    SymFunction sketch(new SymFunctionBody(body, application->First()));
    f->SetSketch(sketch);
    // A body applied before its definition was read applies the registered function of
    // its name, which takes the body too.
    bool found = false;
    SymFunction registered = m_function_map->Lookup(f->Name().AsString(), found);
    // The same sketch goes to both functions, so applications that already hold the registered one
    // see the definition without being rewritten.
    if (found && registered.Get() != f.Get() && registered.type() == sym_function_generic)
        registered->SetSketch(sketch);
    if (!found) m_function_map->Register(f);
    ConsolidateBody(f, m_variable_map.get(), m_function_map.get());
}

bool VariableEngine::AddExpression(SymScalar s, SCGObject& out, bool at_head) {
    OrderedSymScalarSet variables;
    s.VarList(&variables);
    // Without variables there is nothing to solve for; out is left untouched.
    if (variables.Count() == 0) return false;
    SCGObject expression(new gexpression(s));
    // The expression becomes a member before its dependencies do, so both ends of each edge are in
    // the graph when the edge is added. at_head places only the expression; variables and edges go
    // to the head in either case.
    add(expression.get(), at_head);
    auto* e = as_gexpression(expression.get());
    SymScalar v;
    while (variables.pop(v)) {
        SCGObject variable = FindOrAddGVariable(v);
        // Linearity is judged for each variable by itself: in 3x + y^2 the edge to x is linear and
        // the edge to y is not.
        bool linear = s.IsLinear(v);
        SCGObject dependency(new variable_expression_dependency(as_gvariable(variable.get()), e, linear));
        add(dependency.get(), true);
    }
    out = expression;
    return true;
}

SCGObject VariableEngine::FindOrAddGVariable(SymScalar v) {
    SCGObject found;
    // The lookup is by node, so v must be consolidated already; a second node of the same name
    // would get a second vertex.
    if (FindGVariable(v, found)) return found;
    SymScalar copy = v;
    // A finite 0 is taken as no value yet. If the variable stood at 2.5 before the rebuild it
    // starts at 2.5, if it is new it starts at 1, and one that arrives with 3 keeps 3.
    if (copy.RealValue() == SCReal(0) && copy.RealValue().IsFinite()) {
        SCReal previous;
        copy.SetRealValue(FindOldGVariableValue(v, previous) ? previous : SCReal(1));
    }
    auto* variable = new gvariable(copy);
    SCGObject hold(variable);
    add(variable, true);
    // Keyed by the node the vertex was made from, because FindGVariable rejects an entry whose
    // vertex holds a different node.
    m_variable_of_node[copy.GetRValue()] = variable;
    // Applied last, so a number given by the program overrides the starting value chosen above.
    auto const given = m_given.find(copy.AsString(kIdentityFormat));
    if (given != m_given.end()) hold_given(variable, given->second);
    return hold;
}

SymScalar VariableEngine::FindOrAddVariable(SymScalar v) { return as_gvariable(FindOrAddGVariable(v).get())->scalar(); }

void VariableEngine::MakeExpressionOld(SCGObject expr) {
    // A plan that includes this vertex no longer fits, so a new one is requested along with the
    // change.
    make_vertex_old(expr.get());
    set_replan(true);
}

// ---- values the program gives ----------------------------------------------------------------------

void VariableEngine::hold_given(gvariable* variable, GivenNumber const& given) {
    // The writes are made unlocked and the variable ends locked, whatever its state before, so a
    // new number can replace one that is already held.
    variable->SetLocked(false);
    variable->SetRealValue(given.value);
    if (given.ranged) variable->SetRange(given.low, given.high);
    variable->SetLocked(true);
}

void VariableEngine::GiveValue(CEString const& name, SCReal value, bool ranged, SCReal low, SCReal high) {
    // Makes the entry or overwrites it whole, so giving a value without a range also drops the
    // range stored earlier. The bounds of the entry are read only when ranged is set.
    GivenNumber& given = m_given[name];
    given.value = value;
    given.ranged = ranged;
    given.low = low;
    given.high = high;
    // Covers each member of the name, not just the first. With no such member the entry waits for
    // FindOrAddGVariable.
    for_each_of_type(members(), kTypeVariable, [&](gobject* g) {
        if (as_gvariable(g)->scalar().AsString(kIdentityFormat) == name) hold_given(as_gvariable(g), given);
    });
    EvaluateExpressions();
}

// Empties the table only: variables already held stay locked at their numbers until something else
// changes them or they are rebuilt.
void VariableEngine::ForgetGivenValues() { m_given.clear(); }

// ---- lookup -----------------------------------------------------------------------------------------

bool VariableEngine::FindGVariable(SymScalar v, SCGObject& out) {
    // Matches the node itself; a different node of the same name is not found here.
    auto it = m_variable_of_node.find(v.GetRValue());
    if (it == m_variable_of_node.end()) return false;
    gvariable* g = it->second;
    // Deleted through the base engine: the index entry is stale.
    if (!g->is_live() || !members().contains(g) || g->scalar().GetRValue() != v.GetRValue()) {
        // With the entry gone, FindOrAddGVariable can make and index a new vertex for the node.
        m_variable_of_node.erase(it);
        return false;
    }
    out = SCGObject(g);
    return true;
}

// Searches the present members, not m_old_objects, but by canonical form, so a node kept from
// before a rebuild can still find its vertex.
bool VariableEngine::FindOldGVariable(SymScalar v, SCGObject& out) {
    gobject* g = first_of_type(members(), kTypeVariable,
                               [&](gobject* x) { return canonically_equal(as_gvariable(x)->scalar(), v); });
    if (!g) return false;
    out = SCGObject(g);
    return true;
}

bool VariableEngine::FindOldGVariableValue(SymScalar v, SCReal& value) {
    gob_list_iterator it(m_old_objects);
    // Clear has cleaned these objects for deletion, so the walk has to include deleted items. The
    // first match in list order gives the value.
    while (gobject* g = it.next_including_deleted_items()) {
        if (g->type() != kTypeVariable || !canonically_equal(as_gvariable(g)->scalar(), v)) continue;
        value = as_gvariable(g)->scalar().RealValue();
        return true;
    }
    return false;
}

// For callers that have only the printed name; out is written only on success.
bool VariableEngine::FindVariable(CEString name, SymScalar& out) {
    gobject* g = first_of_type(members(), kTypeVariable,
                               [&](gobject* x) { return as_gvariable(x)->scalar().AsString(kIdentityFormat) == name; });
    if (!g) return false;
    out = as_gvariable(g)->scalar();
    return true;
}

bool VariableEngine::HaveDuplicateVariable(gvariable* g) {
    return first_of_type(members(), kTypeVariable, [&](gobject* x) {
               // g itself is excluded, as it would match its own form.
               return x != g && canonically_equal(as_gvariable(x)->scalar(), g->scalar());
           }) != nullptr;
}

bool VariableEngine::HaveDuplicateVariables() {
    // Compares the variables pairwise, so the cost grows with the square of their number.
    return first_of_type(members(), kTypeVariable,
                         [&](gobject* x) { return HaveDuplicateVariable(as_gvariable(x)); }) != nullptr;
}

int VariableEngine::CountVariables(gob_list* list) {
    int n = 0;
    if (list) for_each_of_type(*list, kTypeVariable, [&](gobject*) { ++n; });
    return n;
}

int VariableEngine::CountFunctions() { return m_function_map->Count(); }

// Counts expressions, not occurrences: x + x^2 adds one. Anything but a plain variable gives 0.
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
                // Leaves this expression only; the remaining ones are still counted.
                return;
            }
        }
    });
    return n;
}

// A locked member decides first, at its present value. On false, value is left untouched.
bool VariableEngine::FixedValue(SymScalar const& v, SCReal& value) {
    CEString const name = v.AsString(kIdentityFormat);
    gobject* g = first_of_type(members(), kTypeVariable,
                               [&](gobject* x) { return as_gvariable(x)->scalar().AsString(kIdentityFormat) == name; });
    if (g && as_gvariable(g)->IsLocked()) {
        value = as_gvariable(g)->scalar().RealValue();
        return true;
    }
    // Reached when the name has no member or an unlocked one; the table can still answer for a
    // variable that is not in the graph.
    auto const given = m_given.find(name);
    if (given == m_given.end()) return false;
    value = given->second.value;
    return true;
}

SCReal VariableEngine::RealValue(SCGObject g) { return As<gSymScalar>(g.get())->scalar().RealValue(); }

// Returns 0 both for a missing variable and for one whose value is 0, so the caller has to look at
// found.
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

// Unlike SetRealValue, this brings the expressions up to date. A variable that is not in the graph
// is passed over, and the lock is left as it is.
void VariableEngine::SetVariableValue(SymScalar v, SCReal x) {
    SCGObject g;
    if (FindGVariable(v, g)) as_gvariable(g.get())->SetRealValue(x);
    EvaluateExpressions();
}

bool VariableEngine::set_variable_values(SCVariableInformation& info, bool old, bool ranges) {
    bool changed = false;
    for (int i = 0; i < info.Count(); ++i) {
        SCGObject g;
        // old selects the search by form instead of by node. Table entries without a member are
        // skipped, so a table from an earlier build may hold variables that are gone.
        if (!(old ? FindOldGVariable(info.Variable(i), g) : FindGVariable(info.Variable(i), g))) continue;
        gvariable* variable = as_gvariable(g.get());
        bool was_locked = variable->IsLocked();
        // Unlocked for the write; the lock the table asks for is set afterwards.
        variable->SetLocked(false);
        variable->SetRealValue(info.Value(i));
        variable->SetLocked(info.Locked(i));
        if (ranges) {
            SCReal low, high;
            if (info.GetRange(i, low, high)) variable->SetRange(low, high);
        }
        // Only a change of lock counts, not a change of value.
        if (was_locked != info.Locked(i)) changed = true;
    }
    EvaluateExpressions();
    return changed;
}

bool VariableEngine::SetVariableValues(SCVariableInformation& info) { return set_variable_values(info, false, false); }

// Meant for tables whose nodes may predate the present members: entries are matched by form and
// their ranges restored too, which SetVariableValues does not do.
bool VariableEngine::SetOldVariableValues(SCVariableInformation& info) { return set_variable_values(info, true, true); }

void VariableEngine::GetVariableInformation(gob_list* list, SCVariableInformation& info) {
    // Sized before filling, by a count that uses the same type test as the loop, so i stays within
    // the table. A null list gives an empty table.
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
    // The table needs its room first, since the map writes the functions straight into its array.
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
            // Looked up again so that the sketch is set on the function the map hands out for this
            // name.
            registered = m_function_map->Lookup(name, found);
        }
        if (found && registered) registered->SetSketch(info.Sketch(i));
    }
}

void VariableEngine::EvaluateExpressions() {
    for_each_of_type(members(), kTypeExpression, [](gobject* g) {
        gexpression* e = as_gexpression(g);
        // Evaluates the expression first and then copies the result to the vertex; in the other
        // order the vertex would keep the previous value.
        e->Evaluate();
        e->SetRealValue(e->scalar().RealValue());
    });
}

void VariableEngine::SetRealValuesFromExpressions() {
    for_each_of_type(members(), kTypeExpression, [](gobject* g) { as_gexpression(g)->SetRealValueFromExpression(); });
}

int VariableEngine::ResolveVariableValues() {
    // Emptied first, so that afterwards the list holds just the variables that try_graph_rewrite
    // locked during this solve.
    m_locked.clear();
    int result = resolve_constraints();
    // Nothing had to be locked, so the first solve stands.
    if (m_locked.count() == 0) return result;
    SCVariableInformation info;
    GetVariableInformation(&m_locked, info);
    // With the test handler, two locked variables a and b get 1 and 2 in table order. Without a
    // handler they keep their present values.
    if (m_assignment_handler) m_assignment_handler->AssignValues(info);
    SetVariableValues(info);
    // Solves again because the other variables must follow the values just assigned.
    return resolve_constraints();
}

// Solves twice, whether or not anything was locked: the values and locks left by the first solve
// are written back for all variables, and the second solve starts from them. The result returned
// is that of the second.
int VariableEngine::ForceResolveVariableValues() {
    resolve_constraints();
    SCVariableInformation info;
    GetVariableInformation(info);
    SetVariableValues(info);
    int result = resolve_constraints();
    EvaluateExpressions();
    return result;
}

// Frees a stuck elimination by giving up one expression: its variables are locked so that the
// planner has less left to determine. Null means that no expression is left or that locking freed
// no vertex.
gobject* VariableEngine::try_graph_rewrite() {
    gexpression* chosen = nullptr;
    gob_list_iterator it(members());
    while (gobject* g = it.unelim_next()) {
        if (g->type() != kTypeExpression) continue;
        // The lowest degree wins and a tie keeps the earlier one: among degrees 3, 2, 2 the second
        // is chosen.
        if (!chosen || g->graph_degree() < chosen->graph_degree()) chosen = as_gexpression(g);
    }
    if (!chosen) return nullptr;
    if (chosen->temporarily_fixed()) {
        // The mark and its share of the degree are taken back together, or the degree would no
        // longer agree with the state.
        chosen->set_state_bit(gobject::kBitTemporarilyFixed, false);
        chosen->add_graph_degree(-2);
    }
    // The list records what was locked, which is how ResolveVariableValues knows which variables
    // to assign.
    chosen->LockVariables(&m_locked);
    // Locking changes which vertices can be eliminated, so the candidates are collected again
    // before one is taken.
    create_elim_list(false);
    SCGObject v;
    return elimination_list().pop(v) ? v.get() : nullptr;
}
