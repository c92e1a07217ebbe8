// Which equations in X and Y describe a line, a circle or a conic, the
// rewriting of lower-case coordinates, and whether an object may still take
// an equation. Nothing here changes the figure.

#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryFactory.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"

namespace {

SymScalar Coordinate(char const* name) { return SymScalar(CEString(name), SCReal(0), false); }

// The caller's nodes stay untouched by what the readers do to theirs.
SymScalar Private(SymScalar equation) {
    if (equation.GetRValue()) equation.OwnContents();
    return equation;
}

} // namespace

SymScalar GeometryEngine::PreprocessEquation(SymScalar equation) {
    if (!equation.GetRValue()) return equation;
    SymScalar lower_x = Coordinate("x"), upper_x = Coordinate("X");
    SymScalar lower_y = Coordinate("y"), upper_y = Coordinate("Y");
    equation = equation.EvaluateAt(lower_x, upper_x, true);
    return equation.EvaluateAt(lower_y, upper_y, true);
}

bool GeometryEngine::EquationIsLine(SymScalar const& equation) {
    if (!equation.GetRValue()) return false;
    GeometryFactory factory(m_symbolic_constructor.get());
    SymLine line;
    return factory.MakeLine(PreprocessEquation(Private(equation)), line);
}

// The reader refuses an equation whose X² and Y² coefficients are both
// zero: X = 1 is no circle, and there is no factor to divide by.
bool GeometryEngine::EquationIsCircle(SymScalar const& equation) {
    if (!equation.GetRValue()) return false;
    GeometryFactory factory(m_symbolic_constructor.get());
    SymCircle circle;
    return factory.MakeCircle(PreprocessEquation(Private(equation)), circle);
}

bool GeometryEngine::EquationIsEllipse(SymScalar const& equation) {
    if (!equation.GetRValue()) return false;
    GeometryFactory factory(m_symbolic_constructor.get());
    SymEllipse conic(nullptr);
    return factory.MakeEllipse(PreprocessEquation(Private(equation)), conic);
}

bool GeometryEngine::IsGenericFunctionApplication(SymScalar& expression, SymScalar argument, CEString& name) {
    if (!expression.GetRValue() || expression.type() != rv_function_application) return false;
    auto* application = As<FunctionApplication>(expression.GetRValue());
    CanonicalComparison canonical;
    if (!argument.GetRValue() || expression->First().Compare(argument, canonical) != 0) return false;
    SymFunction const& function = application->Function();
    if (function.type() != sym_function_generic) return false;
    name = function->Name().AsString();
    return true;
}

bool GeometryEngine::OkToAddEquation(SCGObject const& object, bool ask_fix) {
    if (!object) return false;
    if (m_constraint_engine.HaveConstraint(object.get(), nullptr, kCeDirection)) return false;
    if (m_constraint_engine.HaveConstraint(object.get(), nullptr, kCeEquation)) return false;
    return ask_fix ? m_constraint_engine.ok_to_fix(object.get()) : true;
}

bool GeometryEngine::OkToAddEllipseEquation(SCGObject const& object, bool) {
    return object && !m_constraint_engine.HaveConstraint(object.get(), nullptr, kCeEquation);
}
