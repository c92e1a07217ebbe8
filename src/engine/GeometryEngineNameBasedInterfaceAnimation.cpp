#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/gvariable.h"

void GeometryEngineNameBasedInterface::SetVariableValue(CEString const& name, double value) {
    if (!m_engine) return;
    SymScalar variable;
    if (!ParseScalar(name, variable)) return;
    VariableEngine& variables = m_engine->GetVariableEngine();
    SCGObject g;
    if (variables.FindGVariable(variable, g)) As<gvariable>(g.get())->SetLocked(true);
    variables.SetVariableValue(variable, SCReal(value));
    m_engine->RefreshFromVariableEngine();
}
