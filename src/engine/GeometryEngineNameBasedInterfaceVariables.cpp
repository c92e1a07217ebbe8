// Variable values and user function definitions handed to the variable engine.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "algebra/RValueFunctionApplication.h"
#include "algebra/SCVariableInformation.h"
#include "algebra/SymExpression.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "base/Downcast.h"
#include "base/SCNameConverters.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/conengn.h"
#include "geometry/gvariable.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCurveState.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// How the variable engine prints a variable's name to know it.
constexpr int kVariableIdentityFormat = 15;

// The engine's variable of that name, or null.
gvariable* FindVariable(GeometryEngineNameBasedInterface& nbi, GeometryEngine* engine, CEString const& name) {
    if (!engine) return nullptr;
    SymScalar v;
    // The parser reads a spelled-out Greek name ("theta") as its letter, so the
    // engine's variable carries the letter: look for both spellings.
    const CEString letter = DeriveUnicodeConverter().AlgebraSystemToUnicode(name);
    if (!FreshVariableEngine(*engine).FindVariable(name, v) && !FreshVariableEngine(*engine).FindVariable(letter, v)) {
        if (!nbi.ParseScalar(name, v) || v.type() != rv_variable) return nullptr;
    }
    SCGObject g;
    if (!FreshVariableEngine(*engine).FindGVariable(v, g) || !g) return nullptr;
    return As<gvariable>(g.get());
}

} // namespace

void GeometryEngineNameBasedInterface::SetVariableValue(CEString const& name, double value) {
    gvariable* variable = FindVariable(*this, m_engine, name);
    if (!variable) return;
    variable->SetLocked(false);
    variable->SetRealValue(SCReal(value));
    variable->SetLocked(true);
    FreshVariableEngine(*m_engine).EvaluateExpressions();
    m_engine->RefreshFromVariableEngine();
}

bool GeometryEngineNameBasedInterface::SolveAtVariableValue(CEString const& name, double value) {
    gvariable* variable = m_engine ? FindVariable(*this, m_engine, name) : nullptr;
    if (!variable) return false;
    const bool locked = variable->IsLocked();
    variable->SetLocked(false);
    variable->SetRealValue(SCReal(value));
    variable->SetLocked(locked);
    FreshVariableEngine(*m_engine).EvaluateExpressions();
    m_engine->RefreshFromVariableEngine();
    return m_engine->ResolveConstraints(true) == 0;
}

void GeometryEngineNameBasedInterface::SetVariableValue(CEString const& name, double value, double low, double high,
                                                        bool locked) {
    gvariable* variable = FindVariable(*this, m_engine, name);
    if (!variable) return;
    variable->SetLocked(false);
    variable->SetRealValue(SCReal(value));
    variable->SetRange(SCReal(low), SCReal(high));
    variable->SetLocked(locked);
    FreshVariableEngine(*m_engine).EvaluateExpressions();
    m_engine->RefreshFromVariableEngine();
}

struct KeptFigure::Numbers {
    // The record shares the variables' nodes: their values are copied beside it.
    SCVariableInformation variables;
    std::vector<SCReal> values;
    std::vector<std::pair<SCGObject, basic_geomobj>> objects;
    // The closed forms the objects stand in: a re-solve draws the free placements anew.
    std::vector<std::pair<SCGObject, SymBasicGeomObj>> forms;
    // A re-solve may plan the figure anew: the sides' senses and the curves' trees go back too.
    std::optional<figure_state> state;
    std::optional<SymCurveState> curves;
};

KeptFigure::KeptFigure() = default;
KeptFigure::~KeptFigure() = default;

void GeometryEngineNameBasedInterface::KeepFigure(KeptFigure& kept) {
    kept.m_numbers = std::make_unique<KeptFigure::Numbers>();
    if (!m_engine) return;
    KeptFigure::Numbers& numbers = *kept.m_numbers;
    FreshVariableEngine(*m_engine).GetVariableInformation(numbers.variables);
    for (int i = 0; i < numbers.variables.Count(); ++i) numbers.values.push_back(numbers.variables.Value(i));
    gob_list_iterator walk(m_engine->ConstraintEngine().members());
    while (gobject* g = walk.next())
        if (auto* object = dynamic_cast<gbasic_geomobj*>(g))
            numbers.objects.emplace_back(SCGObject(g), object->value());
    gob_list_iterator parts(m_engine->ConstraintEngine().members());
    while (gobject* g = parts.next())
        if (SymBasicGeomObj* form = SymGeomModel::AsSymBasicGeomObj(g)) numbers.forms.emplace_back(SCGObject(g), *form);
    numbers.state.emplace(m_engine->ConstraintEngine());
    numbers.curves.emplace(m_engine->ConstraintEngine());
}

// The variables go back first: giving them back re-solves the figure, from the numbers the
// members left. The objects' own numbers then go back over that solve.
void GeometryEngineNameBasedInterface::RestoreFigure(KeptFigure& kept) {
    if (!m_engine || !kept.m_numbers) return;
    KeptFigure::Numbers& numbers = *kept.m_numbers;
    for (int i = 0; i < numbers.variables.Count(); ++i)
        numbers.variables.SetValue(i, numbers.values[static_cast<std::size_t>(i)]);
    m_engine->SetVariableValues(numbers.variables);
    for (auto& [object, value] : numbers.objects)
        if (auto* g = dynamic_cast<gbasic_geomobj*>(object.get())) g->value() = value;
    for (auto& [object, form] : numbers.forms)
        if (SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(object.get())) *part = form;
    if (numbers.state) numbers.state->restore();
    if (numbers.curves) numbers.curves->Restore();
}

void GeometryEngineNameBasedInterface::DeclareVariable(CEString const& name) {
    if (!m_engine || FindVariable(*this, m_engine, name)) return;
    SymScalar v;
    if (!ParseScalar(name, v) || v.type() != rv_variable) return;
    VariableEngine& variables = FreshVariableEngine(*m_engine);
    // The registered instance of the name, which every parsed use of it shares.
    variables.ConsolidateVariables(v);
    variables.FindOrAddGVariable(v);
}

void GeometryEngineNameBasedInterface::GiveVariableValue(CEString const& name, double value, bool ranged, double low,
                                                         double high) {
    if (!m_engine) return;
    SymScalar v;
    if (!ParseScalar(name, v) || v.type() != rv_variable) return;
    m_engine->GetVariableEngine().GiveValue(v.AsString(kVariableIdentityFormat), SCReal(value), ranged, SCReal(low),
                                            SCReal(high));
}

void GeometryEngineNameBasedInterface::ForgetGivenVariableValues() {
    if (m_engine) m_engine->GetVariableEngine().ForgetGivenValues();
}

void GeometryEngineNameBasedInterface::SetFunctionValue(CEString const& name, CEString const& variable,
                                                        CEString const& body) {
    if (!m_engine) return;
    SymScalar definition;
    if (!ParseScalar(name + CEString(L"(") + variable + CEString(L")=") + body, definition)) return;
    if (!definition.GetRValue() || definition.type() != rv_function_definition) return;
    if (m_degree_mode) {
        // The body is read in degrees as every other expression of the program: its sine of x
        // is the sine of x degrees wherever the function is applied.
        auto* given = As<FunctionDefinition>(definition.GetRValue());
        // Unevaluated, the right side applies the unnamed body function to the variable.
        SymScalar body = given->Second();
        if (body.type() == rv_function_application) {
            SymFunction const applied = As<FunctionApplication>(body.GetRValue())->Function();
            if (applied.type() == sym_function_body) body = As<SymFunctionBody>(applied.Get())->Body();
        }
        SymExpression converted = body.ConvertTrigsToRadians();
        if (!converted.IsEmpty())
            definition = SymScalar(given->CreateSameType(given->First(), converted.GetObject()->AsScalar()));
    }
    FreshVariableEngine(*m_engine).AddFunctionDefinition(As<FunctionDefinition>(definition.GetRValue()));
    m_engine->RefreshFromVariableEngine();
}
