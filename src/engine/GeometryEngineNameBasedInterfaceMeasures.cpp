// Measurement constraints by name: distances, angles, directions, slopes,
// radii, coordinates, vector differences and points along segments and
// curves, with values given as expression texts, and the later change of a
// constraint's value. Each adder looks its names up, parses the value, calls
// the engine and names what the engine made.

#include <cfloat>
#include <cmath>

#include "algebra/RValue.h"
#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/GeometryEngineNameBasedInterfaceSupport.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/VariableEngine.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

constexpr int kAngleConstraintType = 54;
constexpr int kDirectionConstraintType = 55;
constexpr int kCurveParameterType = 80;

double TwoPi() { return 2.0 * M_PI; }

// A bound that stays finite: doubling a huge value would reach infinity.
double Finite(double v) {
    if (std::isnan(v)) return 0.0;
    if (v > DBL_MAX) return DBL_MAX;
    if (v < -DBL_MAX) return -DBL_MAX;
    return v;
}

void Suggest(SymScalar& value, double low, double high) {
    if (value.GetRValue()) value.SuggestRealRange(SCReal(Finite(low)), SCReal(Finite(high)));
}

// The range a distance of real value v suggests, by its sign.
void SuggestDistanceRange(SymScalar& value) {
    double const v = value.GetRValue() ? value.RealValue().AsDouble() : 0.0;
    if (v > 1e-8) Suggest(value, 0.0, v < 0.5 ? 1.0 : 2.0 * v);
    else if (v < -1e-8) Suggest(value, v > -0.5 ? -1.0 : 2.0 * v, 0.0);
    else Suggest(value, -1.0, 1.0);
}

// A curve whose points are placed by an angle at its centre.
bool AngleParameter(gobject* curve) {
    if (curve->type() == kTypeCircle) return true;
    auto* conic = curve->type() == kTypeCentralConic ? dynamic_cast<gcentral_conic*>(curve) : nullptr;
    return conic && int(conic->central_type()) < 2;
}

SymScalar ScalarTrigsToRadians(SymScalar const& value) {
    SymExpression converted = const_cast<SymScalar&>(value).ConvertTrigsToRadians();
    return converted.IsEmpty() ? value : converted.GetObject()->AsScalar();
}

SymVector VectorTrigsToRadians(SymVector const& value) {
    SymExpression converted = const_cast<SymVector&>(value).ConvertTrigsToRadians();
    return converted.IsEmpty() ? value : converted.GetObject()->AsVector();
}

// The constraint's own symbolic value; the given one when it has none.
SymScalar OwnValue(SCGObject const& constraint, SymScalar const& fallback) {
    auto* edge = dynamic_cast<SymEdge*>(constraint.get());
    return edge ? edge->SymValue() : fallback;
}

// Puts in the cache of each variable leaf the value the program fixes it at;
// the nodes above are left to be refreshed from them. Notes a free variable.
class FixedLeaves : public SymScalarFunctional {
public:
    explicit FixedLeaves(VariableEngine& variables) : m_variables(variables) {}

    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (!node || node->IsCurrent()) return;
        if (node->IsNonIntermediateVariable()) {
            SCReal value;
            if (m_variables.FixedValue(handle, value)) node->SetCachedValue(value);
            else m_free = true;
            node->MarkCurrent();
            return;
        }
        node->ApplyFunctionalToChildren(this);
    }
    void Apply(SymScalar&) override {}
    bool Free() const { return m_free; }

private:
    VariableEngine& m_variables;
    bool m_free = false;
};

// Whether the value is a finite number where the constraint will stand: a
// division by zero, an indeterminate form or a number beyond the doubles is
// not. A freshly read variable holds no value yet: one the program fixes
// counts at its value, so that 1/a is judged at the program's a; a value with
// a free variable is the solver's to meet.
bool FiniteValue(GeometryEngine* engine, SymScalar const& value) {
    if (!value.GetRValue()) return false;
    SCReal real = value.RealValue();
    OrderedSymScalarSet variables;
    const_cast<SymScalar&>(value).VarList(&variables);
    if (engine && variables.Count() > 0) {
        ++RValue::m_current_evaluation;
        SymScalar walked = value;
        FixedLeaves leaves(FreshVariableEngine(*engine));
        leaves.ApplyRecursive(walked);
        if (leaves.Free()) return true;
        walked->Refresh();
        real = walked->CachedValue();
    }
    return real.IsFinite() && std::isfinite(real.AsDouble());
}

// Names a new constraint and hands its value back to the engine.
CEString NameAndHandBack(GeometryEngineNameBasedInterface& names, SCGObject const& constraint, SymScalar const& value) {
    names.SetConstraintName(constraint);
    names.GetGeometryEngine()->SetScalarConstraintValue(constraint, value);
    return nbi::NameOf(constraint);
}

// The slope and radius adders: one object, a value with its trigonometric
// functions rewritten in degree mode, named only when the graph accepts it.
template <class EngineCall>
CEString AddOnOneObject(GeometryEngineNameBasedInterface& names, CEString const& object, CEString const& value,
                        bool& added, EngineCall call) {
    added = false;
    SCGObject o;
    SymScalar v;
    if (!nbi::Lookup(names.GetGeometryEngine(), object, o) || !names.ParseScalar(value, v) ||
        !FiniteValue(names.GetGeometryEngine(), v))
        return CEString();
    if (names.DegreeMode()) v = ScalarTrigsToRadians(v);
    SCGObject constraint = call(o, v, added);
    if (!constraint || !added) return CEString();
    return NameAndHandBack(names, constraint, v);
}

// A value that is no finite number is refused like an overconstraint.
CEString Refused(bool& added) {
    added = false;
    return CEString();
}

} // namespace

SymScalar GeometryEngineNameBasedInterface::InRadians(SymScalar const& value) const {
    return m_degree_mode ? ScalarTrigsToRadians(value) : value;
}

SymVector GeometryEngineNameBasedInterface::InRadians(SymVector const& value) const {
    return m_degree_mode ? VectorTrigsToRadians(value) : value;
}

CEString GeometryEngineNameBasedInterface::AddDistance(CEString const& first, CEString const& second,
                                                       CEString const& value, bool& added) {
    SCGObject a, b;
    SymScalar v;
    if (!ParseScalar(value, v)) return CEString();
    if (!nbi::Lookup(m_engine, first, a) || !nbi::Lookup(m_engine, second, b)) return CEString();
    if (!FiniteValue(m_engine, v)) return Refused(added);
    if (m_degree_mode) v = ScalarTrigsToRadians(v);
    SCGObject constraint = m_engine->AddDistance(a, b, v, added);
    if (!constraint) return CEString();
    SymScalar own = OwnValue(constraint, v);
    SuggestDistanceRange(own);
    return NameAndHandBack(*this, constraint, own);
}

bool GeometryEngineNameBasedInterface::OkToAddDistanceOf(CEString const& first, CEString const& second,
                                                         CEString const& value) {
    SCGObject a, b;
    SymScalar v;
    if (!ParseScalar(value, v) || !FiniteValue(m_engine, v)) return true;
    if (!nbi::Lookup(m_engine, first, a) || !nbi::Lookup(m_engine, second, b)) return true;
    if (m_degree_mode) v = ScalarTrigsToRadians(v);
    return m_engine->OkToAddDistanceOf(a, b, v);
}

CEString GeometryEngineNameBasedInterface::AddAngle(CEString const& first, CEString const& second,
                                                    CEString const& value, bool& added, int sense1, int sense2,
                                                    bool flag) {
    SCGObject a, b;
    SymScalar v;
    if (!ParseScalar(value, v)) return CEString();
    if (!nbi::Lookup(m_engine, first, a) || !nbi::Lookup(m_engine, second, b)) return CEString();
    if (!FiniteValue(m_engine, v)) return Refused(added);
    // The engine takes the value as degrees; the functions inside it are read in degrees first.
    if (m_degree_mode) v = ScalarTrigsToRadians(v);
    SCGObject constraint = m_engine->AddAngle(a, b, v, added, sense1, sense2, m_degree_mode, flag);
    if (!constraint) return CEString();
    SymScalar own = OwnValue(constraint, v);
    Suggest(own, 0.0, TwoPi());
    return NameAndHandBack(*this, constraint, own);
}

CEString GeometryEngineNameBasedInterface::AddDirection(CEString const& line, CEString const& value, bool& added) {
    added = false;
    SCGObject l;
    SymScalar v;
    if (!nbi::Lookup(m_engine, line, l) || !ParseScalar(value, v) || !FiniteValue(m_engine, v)) return CEString();
    if (m_degree_mode) v = ScalarTrigsToRadians(v);
    SCGObject constraint = m_engine->AddDirection(l, v, added, m_degree_mode);
    if (!constraint || !added) return CEString();
    SymScalar own = OwnValue(constraint, v);
    Suggest(own, 0.0, TwoPi());
    return NameAndHandBack(*this, constraint, own);
}

CEString GeometryEngineNameBasedInterface::AddSlope(CEString const& line, CEString const& value, bool& added) {
    return AddOnOneObject(*this, line, value, added, [this](SCGObject const& l, SymScalar const& v, bool& ok) {
        return m_engine->AddSlope(l, v, ok);
    });
}

CEString GeometryEngineNameBasedInterface::AddRadius(CEString const& circle, CEString const& value, bool& added) {
    return AddOnOneObject(*this, circle, value, added, [this](SCGObject const& c, SymScalar const& v, bool& ok) {
        return m_engine->AddRadius(c, v, ok);
    });
}

CEString GeometryEngineNameBasedInterface::AddCoordinates(CEString const& point, CEString const& vector, bool& added) {
    added = false;
    SCGObject p;
    SymVector v(SymScalar(0), SymScalar(0), false);
    if (!nbi::Lookup(m_engine, point, p) || !ParseVector(vector, v)) return CEString();
    if (!FiniteValue(m_engine, v.x()) || !FiniteValue(m_engine, v.y())) return CEString();
    if (m_degree_mode) v = VectorTrigsToRadians(v);
    SCGObject constraint = m_engine->AddCoordinates(p, v.x(), v.y(), added);
    if (!constraint || !added) return CEString();
    SetConstraintName(constraint);
    m_engine->SetVectorConstraintValue(constraint, v);
    // Fixed coordinates supersede any tie of the point to a coordinate axis; nobody needs the removed names.
    struct IgnoreRemoved : SCGObjectNotificationHandler {
        void Notify(SCGObject) override {}
    } ignore;
    m_engine->RemoveAxisIncidences(p, &ignore);
    return nbi::NameOf(constraint);
}

CEString GeometryEngineNameBasedInterface::AddVectorDifference(CEString const& first, CEString const& second,
                                                               CEString const& vector, bool& added) {
    added = false;
    SCGObject a, b;
    SymVector v(SymScalar(0), SymScalar(0), false);
    if (!nbi::Lookup(m_engine, first, a) || !nbi::Lookup(m_engine, second, b) || !ParseVector(vector, v))
        return CEString();
    if (!FiniteValue(m_engine, v.x()) || !FiniteValue(m_engine, v.y())) return CEString();
    if (m_degree_mode) v = VectorTrigsToRadians(v);
    SCGObject constraint = m_engine->AddVectorDifference(a, b, v.x(), v.y(), added);
    if (!constraint || !added) return CEString();
    SetConstraintName(constraint);
    return nbi::NameOf(constraint);
}

CEString GeometryEngineNameBasedInterface::AddPointProportionAlongSegment(CEString const& point, CEString const& end1,
                                                                          CEString const& end2, CEString const& value,
                                                                          bool& added) {
    added = false;
    SCGObject p, a, b;
    SymScalar v;
    if (!nbi::Lookup(m_engine, point, p) || !nbi::Lookup(m_engine, end1, a) || !nbi::Lookup(m_engine, end2, b) ||
        !ParseScalar(value, v) || !FiniteValue(m_engine, v))
        return CEString();
    if (m_degree_mode) v = ScalarTrigsToRadians(v);
    SCGObject constraint = m_engine->AddPointProportionAlongSegment(p, a, b, v, added);
    if (!constraint || !added) return CEString();
    auto* quantity = dynamic_cast<QuantitativeSymEdge*>(constraint.get());
    SymScalar own = quantity ? quantity->SymbolicQuantity() : v;
    Suggest(own, 0.0, 1.0);
    return NameAndHandBack(*this, constraint, own);
}

CEString GeometryEngineNameBasedInterface::AddPointProportionAlongCurve(CEString const& point, CEString const& curve,
                                                                        CEString const& value, bool& added) {
    added = false;
    SCGObject p, c;
    SymScalar v;
    if (!nbi::Lookup(m_engine, point, p) || !nbi::Lookup(m_engine, curve, c) || !ParseScalar(value, v) ||
        !FiniteValue(m_engine, v))
        return CEString();
    if (m_degree_mode) v = ScalarTrigsToRadians(v);
    // On a circle, an ellipse or a hyperbola the parameter is an angle at the centre, in the
    // program's unit; the engine takes radians.
    SymScalar given = v;
    const bool angle = m_degree_mode && AngleParameter(c.get());
    if (angle) v = DegreesToRadians(v);
    SCGObject constraint = m_engine->AddPointProportionAlongCurve(p, c, v, added);
    if (!constraint) return CEString();
    if (added && angle) {
        Suggest(given, 0.0, 360.0);
    } else if (added) {
        if (constraint->type() == kCurveParameterType) {
            if (auto* animation = dynamic_cast<SymAnimation*>(constraint.get())) v = animation->SymT();
        } else if (auto* quantity = dynamic_cast<QuantitativeSymEdge*>(constraint.get())) {
            v = quantity->SymbolicQuantity();
        }
        double low = 0.0, high = 1.0;
        SCReal from, to;
        auto* traced = dynamic_cast<gcurve*>(c.get());
        switch (c->type()) {
        case kTypeCircle: high = TwoPi(); break;
        case kTypeFunction:
            if (traced && traced->parameter_range(from, to) && to.AsDouble() > from.AsDouble()) {
                low = from.AsDouble();
                high = to.AsDouble();
            }
            break;
        case kTypePolarFunction:
        case kTypeLocus:
        case kTypeEnvelope:
        case kTypeCircleEnvelope:
        case kTypeParametricCurve:
        case kTypeDraggableParametricCurve:
            if (traced && traced->parameter_range(from, to)) {
                low = from.AsDouble();
                high = to.AsDouble();
            }
            break;
        default: break;
        }
        Suggest(v, low, high);
    }
    return NameAndHandBack(*this, constraint, v);
}

void GeometryEngineNameBasedInterface::SetScalarConstraintValue(CEString const& constraint, CEString const& value) {
    SCGObject c;
    SymScalar v;
    if (!nbi::Lookup(m_engine, constraint, c) || !ParseScalar(value, v)) return;
    int const type = c->type();
    if (m_degree_mode) v = ScalarTrigsToRadians(v);
    if (m_degree_mode && (type == kAngleConstraintType || type == kDirectionConstraintType)) v = DegreesToRadians(v);
    m_engine->SetScalarConstraintValue(c, v);
}

void GeometryEngineNameBasedInterface::SetVectorConstraintValue(CEString const& constraint, CEString const& x,
                                                                CEString const& y) {
    SCGObject c;
    SymScalar vx, vy;
    if (!nbi::Lookup(m_engine, constraint, c) || !ParseScalar(x, vx) || !ParseScalar(y, vy)) return;
    m_engine->SetVectorConstraintValue(c, SymVector(vx, vy, false));
}

CEString GeometryEngineNameBasedInterface::AddObjectEquation(CEString const& object, CEString const& equation,
                                                             bool& added) {
    added = false;
    SCGObject o;
    SymScalar e;
    if (!nbi::Lookup(m_engine, object, o) || !ParseScalar(equation, e)) return CEString();
    if (m_degree_mode) e = ScalarTrigsToRadians(e);
    SCGObject constraint;
    switch (o->type()) {
    case kTypeLine:
    case kTypeSegment:
    case kTypeVector: constraint = m_engine->AddLineEquation(o, e, added, false); break;
    case kTypeCircle: constraint = m_engine->AddCircleEquation(o, e, added); break;
    case kTypeCentralConic: constraint = m_engine->AddEllipseEquation(o, e, added); break;
    default: break;
    }
    if (!constraint || !added) return CEString();
    SetConstraintName(constraint);
    return nbi::NameOf(constraint);
}
