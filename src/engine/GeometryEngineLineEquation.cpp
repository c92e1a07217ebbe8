// The equation constraint of a line, segment or vector; the coordinate axes
// are lines with such an equation and the axis flag.

#include "algebra/LongInteger.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryFactory.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEquationEdges.h"

namespace {

// The coefficients read from Y = X/2 + 1 are -1/2, 1 and -1; the edge keeps
// them times the least common multiple of their numeric denominators.
SymLine WithoutDenominators(SymLine const& line) {
    SymScalar k[3] = {line.normal.x(), line.normal.y(), line.constant};
    LongInteger lcm(1);
    for (SymScalar const& x : k) lcm = LCM(lcm, x->NumericDenominatorLCM());
    lcm.ClearSign();
    if (lcm.IsOne() || lcm.IsZero()) return line;
    SymScalar const factor(new RVInteger(lcm));
    for (SymScalar& x : k) {
        x = (x * factor)->Evaluate();
        x.ExpandTop();
    }
    return SymLine(k[0], k[1], k[2], false);
}

} // namespace

SCGObject GeometryEngine::AddLineEquation(SCGObject const& object, SymScalar equation, bool& ok, bool axis) {
    ok = false;
    if (!object || !equation.GetRValue()) return SCGObject();
    GeometryFactory factory(m_symbolic_constructor.get());
    // The edge keeps a private copy of the equation in X and Y.
    SymScalar kept = PreprocessEquation(equation);
    kept.DeepOwnContents();
    SymLine line;
    if (!factory.MakeLine(kept, line)) return SCGObject();
    auto* edge = new SymLineEquation(object.get(), WithoutDenominators(line), kept, axis);
    SCGObject handle(edge);
    ok = InsertEquationEdge(edge, edge, true);
    return handle;
}
