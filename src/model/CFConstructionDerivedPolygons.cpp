// Polygons, function graphs and curves, function definitions and variable values.

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/gcurve.h"
#include "model/CFConstructionDerived.h"

// ---- CFConstructPolygon ----

CFConstructPolygon::CFConstructPolygon(std::vector<CEString> vertices)
    : CFConstruction(CEString()), m_vertices(std::move(vertices)) {}
CFConstructPolygon::~CFConstructPolygon() = default;

// ---- CFConstructFunction ----

CFConstructFunction::CFConstructFunction(const CEString& name, const CEString& kind, const CEString& expression,
                                         bool degrees, bool domainGiven)
    : CFConstruction(name), m_kind(kind), m_expression(expression), m_degrees(degrees), m_domain_given(domainGiven) {}
CFConstructFunction::~CFConstructFunction() = default;

geometry_type CFConstructFunction::GeneratesType(const CEString& name) {
    if (name != NameField()) return 0;
    if (m_kind == L"1") return kPolarFunctionGeometryType;
    if (m_kind == L"2") return kParametricCurveGeometryType;
    return kFunctionGeometryType;
}

// The curve is made first and then tied to its expression by an equation, so
// that a graph the engine refuses reports the element as overconstrained.
bool CFConstructFunction::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    CEString made;
    if (m_kind == L"0") {
        made = nbi.AddFunction(m_expression, CEString(L"x"));
    } else if (m_kind == L"1") {
        made = nbi.AddPolarFunction(m_expression, CEString(L"theta"), m_low, m_high, m_degrees);
    } else if (m_kind == L"2") {
        made = nbi.AddParametricCurve(m_expression, CEString(L"t"), m_low, m_high);
    }
    if (NameField().empty()) SetNameField(made);
    nbi.SetName(made, NameField());
    // A graph over the range the program gave: the points put on it are kept there.
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (m_kind == L"0" && m_domain_given && engine)
        if (auto* graph = dynamic_cast<gcurve*>(engine->LookupObject(NameField()).get()))
            graph->set_held_range(SCReal(m_low), SCReal(m_high));
    if (m_expression.empty()) return false;
    bool result = false;
    if (m_kind == L"0") {
        nbi.AddFunctionEquation(NameField(), m_expression, CEString(L"x"), result);
        // The graph's name called in an expression, f(1), is the graph's function, as if a
        // definition of the same body had been given: read alone it would be a new function
        // of the program with a default sketch.
        if (result) nbi.SetFunctionValue(NameField(), CEString(L"x"), m_expression);
    } else if (m_kind == L"1") {
        nbi.AddFunctionEquation(NameField(), m_expression, CEString(L"theta"), result);
    } else if (m_kind == L"2") {
        const double range[2] = {m_low, m_high};
        nbi.AddParametricEquations(NameField(), m_expression, CEString(L"t"), range, result);
    }
    return result;
}

// ---- CFConstructFunctionDefinition ----

CFConstructFunctionDefinition::CFConstructFunctionDefinition(const CEString& name, const CEString& parameter,
                                                             const CEString& body)
    : CFConstruction(name), m_parameter(parameter), m_body(body) {}
CFConstructFunctionDefinition::~CFConstructFunctionDefinition() = default;

geometry_type CFConstructFunctionDefinition::GeneratesType(const CEString& name) {
    return name == NameField() ? kVariableGeometryType : 0;
}

bool CFConstructFunctionDefinition::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    nbi.SetFunctionValue(NameField(), m_parameter, m_body);
    return true;
}

// ---- CFConstructVariableValue ----

CFConstructVariableValue::CFConstructVariableValue(const CEString& name, double value, double low, double high,
                                                   bool rangeGiven)
    : CFConstruction(name), m_value(value), m_low(low), m_high(high), m_range_given(rangeGiven) {}
CFConstructVariableValue::~CFConstructVariableValue() = default;

geometry_type CFConstructVariableValue::GeneratesType(const CEString& name) {
    return name == NameField() ? kVariableGeometryType : 0;
}

void CFConstructVariableValue::UpdateVariable(GeometryEngineNameBasedInterface& nbi) {
    // A variable that only measurements use is the engine's too: the value reaches them.
    nbi.DeclareVariable(NameField());
    // Without a range of its own the engine keeps its default; the element keeps the one made here.
    if (m_range_given) {
        nbi.SetVariableValue(NameField(), m_value, m_low, m_high, true);
    } else {
        nbi.SetVariableValue(NameField(), m_value);
    }
}
