// Circles and conics tied to equations in X and Y, the direct setters that
// write an equation's value into a line, circle or conic, and the trial
// checks of the equation edges.

#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineVariables.h"
#include "engine/GeometryFactory.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// Turns an equation in X and Y into geometry in two ways. The Add functions read it through a
// GeometryFactory, wrap the result in an equation edge and pass that to InsertEquationEdge, which
// offers it to the constraint graph. The Set functions make no edge: they write the value they
// read straight into the object and pin it. The OkToAdd functions tell beforehand whether a line
// or circle can take an equation edge, and RecomputeConic lets an ellipse edge read its stored
// equation again.
SymCircle UnitCircle() {
    SymCircle circle;
    circle.center = SymPoint(SymScalar(0), SymScalar(0));
    circle.radius = SymScalar(1);
    circle.ComputeCoefficients();
    return circle;
}

// The equation as the edge keeps it: a private copy in X and Y.
SymScalar Kept(SymScalar equation) {
    equation.DeepOwnContents();
    return equation;
}

bool IsCircleObject(gobject* g) { return g->type() == kTypeCircle || g->type() == kTypeBasicCircle; }

bool IsLineObject(gobject* g) {
    int const t = g->type();
    return t == kTypeLine || t == kTypeSegment || t == kTypeRay || t == kTypeVector;
}

} // namespace

// The edge enters the variable engine first and the constraint graph second, with the variable
// values computed in between. The callers pass the same edge as both edge and components; the
// second view is needed to drop its expressions on refusal. OnAddedConstraint runs, and the
// variables are marked stale, whether or not the graph took the edge.
bool GeometryEngine::InsertEquationEdge(gobject* edge, VectorSymEdge* components, bool refresh) {
    if (m_regenerate_variables) RegenerateVariableEngine();
    edge->AddToVariableEngine(FreshVariableEngine(*this));
    m_variables_stale = true;
    ComputeVariableValues(false);
    m_constraint_engine.RestoreMemberList();
    if (refresh) edge->RefreshFromVariableEngine(FreshVariableEngine(*this));
    bool const ok = m_constraint_engine.add(edge, true);
    if (!ok) {
        components->RemoveExpressions();
        // The refused edge was already added to the variable engine, so this flag makes the next
        // insertion rebuild that engine before it adds anything.
        m_regenerate_variables = true;
    }
    m_variables_stale = true;
    OnAddedConstraint();
    return ok;
}

// An empty handle means the object or equation was absent, or the equation could not be read as a
// circle. A filled handle with ok false means the graph refused the edge, so callers must test ok
// and not the handle.
SCGObject GeometryEngine::AddCircleEquation(SCGObject const& object, SymScalar equation, bool& ok) {
    ok = false;
    if (!object || !equation.GetRValue()) return SCGObject();
    GeometryFactory factory(m_symbolic_constructor.get());
    SymScalar const kept = Kept(PreprocessEquation(equation));
    SymCircle circle = UnitCircle();
    if (!factory.MakeCircle(kept, circle)) return SCGObject();
    auto* edge = new SymCircleEquation(object.get(), circle, kept);
    SCGObject handle(edge);
    ok = InsertEquationEdge(edge, edge, false);
    return handle;
}

SCGObject GeometryEngine::AddEllipseEquation(SCGObject const& object, SymScalar equation, bool& ok) {
    ok = false;
    if (!object || !equation.GetRValue()) return SCGObject();
    GeometryFactory factory(m_symbolic_constructor.get());
    SymScalar const kept = Kept(PreprocessEquation(equation));
    SymEllipse conic(nullptr);
    if (!factory.MakeEllipse(kept, conic)) return SCGObject();
    auto* edge = new SymEllipseEquation(object.get(), conic, kept);
    SCGObject handle(edge);
    ok = InsertEquationEdge(edge, edge, false);
    // The object takes the equation's exact conic, of its own kind, only once
    // the graph holds the edge: a refused equation leaves it as it was.
    if (ok) {
        if (SymGBasicEllipse* part = SymGeomModel::AsSymGBasicEllipse(object.get())) {
            SymEllipse value(nullptr);
            value = edge->Conic();
            value.SetConicType(static_cast<conic_type>(part->SymConicType()));
            part->SetSymConic(value);
        }
    }
    return handle;
}

// All checks and the reading of the equation come before the first write, so a false return leaves
// the line as it was.
bool GeometryEngine::SetLineEquation(SCGObject const& object, SymScalar equation) {
    if (!object || !equation.GetRValue() || !IsLineObject(object.get())) return false;
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(object.get());
    if (!value) return false;
    GeometryFactory factory(m_symbolic_constructor.get());
    SymLine line;
    if (!factory.MakeLine(equation, line)) return false;
    s_line const current = object->as_line();
    s_line numeric(line.normal.x().RealValue(), line.normal.y().RealValue(), line.constant.RealValue());
    // An equation fixes a line only up to sign, so the sign that agrees with the line's present
    // normal is chosen. With a current normal (0, 1), a reading of normal (0, -2) and constant 6
    // has the product -2 and becomes (0, 2) and -6. A product of exactly 0 keeps the sign as read.
    if (numeric.normal * current.normal < SCReal(0)) {
        line = SymLine(SymScalar(0) - line.normal.x(), SymScalar(0) - line.normal.y(), SymScalar(0) - line.constant,
                       false);
        numeric = -numeric;
    }
    value->SetLine(line);
    // Only the numeric copy is scaled to a unit normal. An exact normal (3, 4) stays as stored
    // above while the numeric one becomes (0.6, 0.8).
    numeric.normalise();
    auto* basic = As<gbasic_geomobj>(object.get());
    basic->previous_value() = basic->value();
    basic->value().set_line(numeric);
    object->set_exists_bits(true);
    object->set_state_bit(gobject::kBitPinned, true);
    return true;
}

bool GeometryEngine::SetCircleEquation(SCGObject const& object, SymScalar equation) {
    if (!object || !equation.GetRValue() || !IsCircleObject(object.get())) return false;
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(object.get());
    if (!value) return false;
    GeometryFactory factory(m_symbolic_constructor.get());
    SymCircle circle = UnitCircle();
    if (!factory.MakeCircle(equation, circle)) return false;
    s_circle const numeric = circle.RealCircle();
    value->SetCenter(circle.center);
    auto* basic = As<gbasic_geomobj>(object.get());
    basic->previous_value() = basic->value();
    basic->value().set_center(numeric.centre);
    object->set_exists_bits(true);
    value->m_value[2] = circle.radius;
    value->m_form = 1;
    basic->previous_value() = basic->value();
    basic->value().set_slot(3, numeric.radius);
    object->set_state_bit(gobject::kBitPinned, true);
    return true;
}

bool GeometryEngine::SetEllipseEquation(SCGObject const& object, SymScalar equation) {
    if (!object || !equation.GetRValue()) return false;
    int const t = object->type();
    if (t != kTypeEllipse && t != kTypeCentralConic) return false;
    GeometryFactory factory(m_symbolic_constructor.get());
    SymEllipse conic(nullptr);
    if (!factory.MakeEllipse(equation, conic)) return false;
    // The exact conic is stored only if the object has a part to hold it, and the numeric ellipse
    // is written in either case. The line and circle setters instead refuse an object without an
    // exact value.
    if (SymGBasicEllipse* part = SymGeomModel::AsSymGBasicEllipse(object.get())) part->SetSymConic(conic);
    As<gellipse>(object.get())->ellipse() = conic.RealEllipse();
    object->set_exists_bits(true);
    object->set_state_bit(gobject::kBitPinned, true);
    return true;
}

// An object that already has an equation constraint is refused at once. Without trial that is the
// whole test; with it the constraint engine is asked about a probe edge as well.
bool GeometryEngine::OkToAddLineEquation(SCGObject const& object, bool trial) {
    if (!object || m_constraint_engine.HaveConstraint(object.get(), nullptr, kCeEquation)) return false;
    if (!trial) return true;
    // The probe carries a default line and the equation 0, since the real equation is not known
    // here. The answer therefore concerns the object and the kind of constraint, not a particular
    // equation.
    SCGObject probe(new SymLineEquation(object.get(), SymLine(), SymScalar(0), false));
    return m_constraint_engine.ok_to_add(probe.get(), true);
}

bool GeometryEngine::OkToAddCircleEquation(SCGObject const& object, bool trial) {
    if (!object || m_constraint_engine.HaveConstraint(object.get(), nullptr, kCeEquation)) return false;
    if (!trial) return true;
    SCGObject probe(new SymCircleEquation(object.get(), UnitCircle(), SymScalar(0)));
    return m_constraint_engine.ok_to_add(probe.get(), true);
}

void SymEllipseEquation::RecomputeConic() {
    SymScalar equation = m_equation;
    equation.DeepOwnContents();
    GeometryFactory factory(m_conic.constructor);
    SymEllipse read(m_conic.constructor);
    // If the equation no longer reads as an ellipse, m_conic keeps its last value.
    if (factory.MakeEllipse(equation, read)) m_conic = read;
}
