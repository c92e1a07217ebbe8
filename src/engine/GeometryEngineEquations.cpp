#include "engine/GeometryEngine.h"
#include "engine/GeometryFactory.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"

bool GeometryEngine::EquationIsLine(SymScalar const& equation) {
    GeometryFactory factory(m_symbolic_constructor.get());
    SymLine line;
    return factory.MakeLine(equation, line);
}

bool GeometryEngine::EquationIsCircle(SymScalar const& equation) {
    GeometryFactory factory(m_symbolic_constructor.get());
    SymCircle circle;
    return factory.MakeCircle(equation, circle);
}

bool GeometryEngine::EquationIsEllipse(SymScalar const& equation) {
    GeometryFactory factory(m_symbolic_constructor.get());
    SymEllipse conic(m_symbolic_constructor.get());
    return factory.MakeEllipse(equation, conic);
}
