// The equation constraint of a line, the one kind of object equation the
// coordinate axes need.

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryFactory.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEquationEdges.h"

SCGObject GeometryEngine::AddLineEquation(SCGObject const& object, SymScalar equation, bool& ok, bool axis) {
    ok = false;
    if (!object || !equation.GetRValue()) return SCGObject();
    GeometryFactory factory(m_symbolic_constructor.get());
    // The edge keeps a private copy of the equation.
    SymScalar kept = equation;
    kept.DeepOwnContents();
    SymLine line;
    if (!factory.MakeLine(kept, line)) return SCGObject();
    if (m_regenerate_variables) RegenerateVariableEngine();
    auto* edge = new SymLineEquation(object.get(), line, kept, axis);
    SCGObject handle(edge);
    edge->AddToVariableEngine(m_variable_engine);
    m_variables_stale = true;
    ComputeVariableValues(false);
    m_constraint_engine.RestoreMemberList();
    edge->RefreshFromVariableEngine(m_variable_engine);
    ok = m_constraint_engine.add(edge, true);
    m_variables_stale = true;
    OnAddedConstraint();
    return handle;
}
