// The equation constraint of a line, segment or vector; the coordinate axes
// are lines with such an equation and the axis flag.

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryFactory.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEquationEdges.h"

SCGObject GeometryEngine::AddLineEquation(SCGObject const& object, SymScalar equation, bool& ok, bool axis) {
    ok = false;
    if (!object || !equation.GetRValue()) return SCGObject();
    GeometryFactory factory(m_symbolic_constructor.get());
    // The edge keeps a private copy of the equation in X and Y.
    SymScalar kept = PreprocessEquation(equation);
    kept.DeepOwnContents();
    SymLine line;
    if (!factory.MakeLine(kept, line)) return SCGObject();
    auto* edge = new SymLineEquation(object.get(), line, kept, axis);
    SCGObject handle(edge);
    ok = InsertEquationEdge(edge, edge, true);
    return handle;
}
