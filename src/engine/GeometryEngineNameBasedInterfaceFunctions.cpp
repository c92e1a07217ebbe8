// Equations of graphs by name, the tests and classification of equation
// texts, and starting equations proposed as TeX for interactive editing.

#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/GeometryEngineNameBasedInterfaceSupport.h"
#include "symgeometry/SymCoregeom.h"

namespace {

constexpr int kScalarExpression = 1;
// The Greek small letter theta, which marks an equation as polar in GetCurveEquationType.
constexpr wchar_t kTheta = 0x03B8;

// Both an empty expression and a failure while writing give an empty text, so the functions that
// propose equations need no error handling of their own.
CEString Tex(SymExpression const& e) {
    if (e.IsEmpty()) return CEString();
    try {
        return e.GetObject()->AsTexTop(nbi::TexStyle(), tex_plain);
    } catch (...) {
        return CEString();
    }
}

SymScalar Variable(CEString const& name, double value) { return SymScalar(name, SCReal(value), false); }

// The new node is handed to the SymScalar and is not deleted here.
SymScalar Equation(SymScalar const& left, SymScalar const& right) { return SymScalar(new EqualRValue(left, right)); }

// The row of the starting-equation table: the name set and the starting
// value of each of its names.
struct DefaultEquationRow {
    // Passed to GetConstraintNames; a negative number marks a kind that has no starting equation.
    int name_set;
    // At most six, the size of start and of the coefficient array in DefaultEquationConstraint.
    int count;
    // start[i] belongs to the i-th name of the set, so the order here follows the order of the
    // names.
    double start[6];
};

// The row number is the kind, and the switch in DefaultEquationConstraint relies on it. Row 4 is a
// placeholder that keeps kinds 5 and 6 in their places.
constexpr DefaultEquationRow kDefaultEquationRows[] = {
    {7, 3, {0, 0, 0}}, {6, 3, {0, 0, 0}}, {10, 2, {0, 0}}, {8, 6, {1, 1, 0, 0, 0, -1}},
    {-1, 0, {}},       {4, 2, {0, 0}},    {5, 2, {0, 0}},
};

} // namespace

CEString GeometryEngineNameBasedInterface::AddFunctionEquation(CEString const& graph, CEString const& expression,
                                                               CEString const& variable, bool& answer) {
    // A null sample array selects the engine call without a sketch.
    return AddFunctionEquationWithSketch(graph, expression, variable, answer, nullptr, 0);
}

CEString GeometryEngineNameBasedInterface::AddFunctionEquationWithSketch(CEString const& graph,
                                                                         CEString const& expression,
                                                                         CEString const& variable, bool& answer,
                                                                         double* samples, int count) {
    SCGObject g;
    SymScalar v, e;
    if (!nbi::Lookup(m_engine, graph, g) || !ParseScalar(variable, v)) return CEString();
    answer = false;
    if (!ParseScalar(expression, e)) return CEString();
    // In degree mode the parser left the functions as written, so they are converted before the
    // engine receives the equation.
    e = InRadians(e);
    SCGObject constraint = samples ? m_engine->AddFunctionEquationWithSketch(g, e, v, answer, samples, count)
                                   : m_engine->AddFunctionEquation(g, e, v, answer);
    // The constraint is named only if the engine both accepted the equation and returned an
    // object; otherwise the name comes back empty.
    if (!answer || !constraint) return CEString();
    SetConstraintName(constraint);
    return nbi::NameOf(constraint);
}

// False also means that there is no engine or that the text is not a valid scalar, so it does not
// prove the curve is something else. The line and ellipse tests answer in the same way.
bool GeometryEngineNameBasedInterface::EquationIsCircle(CEString const& equation) {
    SymScalar e;
    return m_engine && ParseScalar(equation, e) && m_engine->EquationIsCircle(e);
}

bool GeometryEngineNameBasedInterface::EquationIsLine(CEString const& equation) {
    SymScalar e;
    return m_engine && ParseScalar(equation, e) && m_engine->EquationIsLine(e);
}

bool GeometryEngineNameBasedInterface::EquationIsEllipse(CEString const& equation) {
    SymScalar e;
    return m_engine && ParseScalar(equation, e) && m_engine->EquationIsEllipse(e);
}

// Answers 0 for a text that does not parse, 3 for anything but a scalar, 2 if theta occurs, 1 if x
// occurs, and 4 if neither does. Theta wins over x: an equation holding both gives 2, while y = 3
// gives 4.
int GeometryEngineNameBasedInterface::GetCurveEquationType(CEString const& text) {
    SymExpression parsed;
    // A failed parse and a scalar error node both answer false here.
    if (!ParseExpression(text, parsed, true)) return 0;
    if (parsed.ExpressionType() != kScalarExpression) return 3;
    SymScalar s = parsed.GetObject()->AsScalar();
    OrderedSymScalarSet variables;
    s.VarList(&variables);
    bool has_x = false, has_theta = false;
    // head() and next() move a position kept in the set itself, so the set must not be walked
    // elsewhere during this loop.
    for (SymScalar* v = variables.head(); v; v = variables.next()) {
        auto* node = dynamic_cast<RVVariable*>(v->GetRValue());
        if (!node) continue;
        CEString const name = node->Name().AsString();
        // The length is tested before the first character is read, which covers an empty name.
        // Names must match exactly: neither x1 nor X counts as x.
        if (name.length() == 1 && name[0] == kTheta) has_theta = true;
        if (name == CEString("x")) has_x = true;
    }
    if (has_theta) return 2;
    return has_x ? 1 : 4;
}

CEString GeometryEngineNameBasedInterface::GetDefaultFunctionEquation(double* samples, int count) {
    if (!m_engine) return CEString();
    return Tex(SymExpression(m_engine->GetDefaultFunctionEquation(samples, count)));
}

CEString GeometryEngineNameBasedInterface::GetDefaultCurveEquation(int kind, double* samples, int count) {
    if (!m_engine) return CEString();
    return Tex(SymExpression(m_engine->GetDefaultCurveEquation(kind, samples, count)));
}

CEString GeometryEngineNameBasedInterface::GetDefaultEquationConstraint(int kind) {
    return Tex(DefaultEquationConstraint(kind));
}

SymExpression GeometryEngineNameBasedInterface::DefaultEquationConstraint(int kind) {
    constexpr int kRows = static_cast<int>(sizeof kDefaultEquationRows / sizeof kDefaultEquationRows[0]);
    // The range test has to come before the table is indexed. Kind 4 passes it and is stopped by
    // its negative name set.
    if (!m_engine || kind < 0 || kind >= kRows || kDefaultEquationRows[kind].name_set < 0) return SymExpression();
    DefaultEquationRow const& row = kDefaultEquationRows[kind];
    CEString names[9];
    GetConstraintNames(row.name_set, names);
    SymScalar c[6];
    for (int i = 0; i < row.count; ++i) {
        // One missing name abandons the whole proposal, so no equation is built with a nameless
        // coefficient.
        if (names[i].empty()) return SymExpression();
        c[i] = Variable(names[i], row.start[i]);
    }
    SymScalar const X = Variable(CEString("X"), 0), Y = Variable(CEString("Y"), 0);
    SymScalar const zero(0), two(2);
    switch (kind) {
    case 0: // X^2 + Y^2 + d X + e Y + f = 0
        return Equation(pow(X, two) + pow(Y, two) + c[0] * X + c[1] * Y + c[2], zero);
    case 1: // A X + B Y + C = 0
        return Equation(c[0] * X + c[1] * Y + c[2], zero);
    case 2: // Y = m X + b
        return Equation(Y, c[0] * X + c[1]);
    // The starting values 1, 1, 0, 0, 0, -1 go to a, b, c, d, e, f in that order, so the proposal
    // begins as the unit circle X^2 + Y^2 - 1 = 0. Note that c[1] is the factor of Y^2 and c[2]
    // that of the mixed term.
    case 3: // a X^2 + 2 c X Y + b Y^2 + 2 d X + 2 e Y + f = 0
        return Equation(
            c[0] * pow(X, two) + two * c[2] * X * Y + c[1] * pow(Y, two) + two * c[3] * X + two * c[4] * Y + c[5],
            zero);
    // Only kinds 5 and 6 arrive here, each with two names, which become the components.
    default: // the vectors (x, y) and (u, v)
        return SymExpression(SymVector(c[0], c[1], false));
    }
}
