// Curve tracing for the drawings: a graph of the named curve walked onto a
// target that hands each clipped piece to the caller.

#include <cmath>

#include "algebra/RValue.h"
#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/GeometryEngineNameBasedInterfaceSupport.h"
#include "engine/Graph.h"
#include "geometry/geometry_type.h"
#include "numeric/SymScalarFunction.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGParametricCurve.h"

namespace {

bool IsParametricKind(int type) {
    return type == kTypePolarFunction || (type >= 22 && type <= kTypeDraggableParametricCurve);
}

// A curve is sampled on copies of x(t) and y(t) whose intermediate variables are new ones. They
// are named by a generator of their own while the guard stands, so that a drawing leaves the
// run's names where they were: what is named after it (the page's variables) is named alike
// whichever drawings came before. The copies' names reach no output.
class SampleNames {
public:
    SampleNames() : m_run(RValue::m_name_generator) { RValue::m_name_generator = &m_own; }
    ~SampleNames() { RValue::m_name_generator = m_run; }
    SampleNames(SampleNames const&) = delete;
    SampleNames& operator=(SampleNames const&) = delete;

private:
    SimpleNameGenerator m_own{nullptr, CEString("sample")};
    NameGenerator* m_run;
};

} // namespace

std::unique_ptr<Graph> GeometryEngineNameBasedInterface::CreateGraph(SCGObject const& curve, double start, double end) {
    auto* parametric = dynamic_cast<SymGAbstractParametricCurve*>(curve.get());
    if (!parametric) return nullptr;
    const SymScalar t = parametric->T();
    if (curve->type() == kTypeFunction)
        return std::make_unique<SimpleGraph>(std::make_unique<SymScalarFunction>(parametric->Y(), t));
    if (!IsParametricKind(curve->type())) return nullptr;
    auto x = std::make_unique<SymScalarFunction>(parametric->X(), t);
    auto y = std::make_unique<SymScalarFunction>(parametric->Y(), t);
    const SWInterval whole{SCReal(start), SCReal(end)};
    const SCReal resolution(5e-4 * (end - start));
    const SWInterval domain =
        Intersection(x->ValidDomainSubset(whole, resolution), y->ValidDomainSubset(whole, resolution));
    return std::make_unique<ParametricGraph>(std::move(x), std::move(y), domain);
}

void GeometryEngineNameBasedInterface::DrawCurve(CEString const& name, double left, double bottom, double width,
                                                 double height, double pixel,
                                                 void (*callback)(double, double, double, double, double, double),
                                                 double t0, double t1) {
    if (!m_engine || !callback || !std::isfinite(t0) || !std::isfinite(t1)) return;
    SampleNames const names;
    const SCGObject object = m_engine->LookupObject(name);
    if (!object) return;
    if (object->type() != kTypeFunction)
        if (auto* parametric = dynamic_cast<SymGAbstractParametricCurve*>(object.get()))
            parametric->SetDomain(SCReal(t0), SCReal(t1));
    std::unique_ptr<Graph> graph = CreateGraph(object, t0, t1);
    if (!graph) return;
    NBICurveDrawTarget target(callback, left, bottom, width, height, pixel);
    graph->DrawGraph(target);
}

// ---- curves from expression texts ----

namespace {

// x and y of a vector text, neither an error.
bool ParseComponents(GeometryEngineNameBasedInterface& names, CEString const& text, SymScalar& x, SymScalar& y) {
    SymVector v(SymScalar(0), SymScalar(0), false);
    if (!names.ParseVector(text, v)) return false;
    v = names.InRadians(v);
    x = v.x();
    y = v.y();
    return x.type() != rv_error && y.type() != rv_error;
}

} // namespace

CEString GeometryEngineNameBasedInterface::AddFunction(CEString const& expression, CEString const& variable) {
    SymScalar v, e;
    if (!m_engine || !ParseScalar(variable, v) || !ParseScalar(expression, e)) return CEString();
    return nbi::NameOf(m_engine->AddFunction(InRadians(e), v, true));
}

CEString GeometryEngineNameBasedInterface::AddFunction(CEString const& expression, CEString const& variable, double x,
                                                       double y) {
    SymScalar v, e;
    if (!m_engine || !ParseScalar(variable, v) || !ParseScalar(expression, e)) return CEString();
    return nbi::NameOf(m_engine->AddFunction(InRadians(e), v, SCReal(x), SCReal(y), true));
}

CEString GeometryEngineNameBasedInterface::AddFunctionRestrictedDomain(CEString const& expression,
                                                                       CEString const& variable, double start,
                                                                       double end) {
    SymScalar v, e;
    if (!m_engine || !ParseScalar(variable, v) || !ParseScalar(expression, e)) return CEString();
    return nbi::NameOf(m_engine->AddFunctionRestrictedDomain(InRadians(e), v, SCReal(start), SCReal(end), true));
}

CEString GeometryEngineNameBasedInterface::AddPolarFunction(CEString const& expression, CEString const& variable,
                                                            double start, double end, bool) {
    SymScalar v, e;
    if (!m_engine || !ParseScalar(variable, v) || !ParseScalar(expression, e)) return CEString();
    return nbi::NameOf(m_engine->AddPolarFunction(InRadians(e), v, SCReal(start), SCReal(end), m_degree_mode, true));
}

CEString GeometryEngineNameBasedInterface::AddParametricCurve(CEString const& vector, CEString const& parameter,
                                                              double start, double end) {
    SymScalar t, x, y;
    if (!m_engine || !ParseScalar(parameter, t) || !ParseComponents(*this, vector, x, y)) return CEString();
    return nbi::NameOf(m_engine->AddParametricCurve(x, y, t, SCReal(start), SCReal(end), true));
}

CEString GeometryEngineNameBasedInterface::AddLocus(CEString const& point, CEString const& parameter, double start,
                                                    double end) {
    SCGObject p;
    SymScalar t;
    if (!nbi::Lookup(m_engine, point, p) || !ParseScalar(parameter, t)) return CEString();
    return nbi::NameOf(m_engine->AddLocus(p, t, SCReal(start), SCReal(end), true));
}

CEString GeometryEngineNameBasedInterface::AddEnvelope(CEString const& object, CEString const& parameter, double start,
                                                       double end) {
    SCGObject o;
    SymScalar t;
    if (!nbi::Lookup(m_engine, object, o) || !ParseScalar(parameter, t)) return CEString();
    return nbi::NameOf(m_engine->AddEnvelope(o, t, SCReal(start), SCReal(end), true));
}

CEString GeometryEngineNameBasedInterface::AddCircleEnvelope(CEString const& circle, CEString const& parameter,
                                                             int position, double start, double end) {
    SCGObject c;
    SymScalar t;
    if (!nbi::Lookup(m_engine, circle, c) || !ParseScalar(parameter, t)) return CEString();
    return nbi::NameOf(m_engine->AddCircleEnvelope(c, t, position, SCReal(start), SCReal(end), true));
}

void GeometryEngineNameBasedInterface::AddCircleEnvelopes(CEString const& circle, CEString const& parameter,
                                                          double start, double end, CEString& first, CEString& second) {
    SCGObject c;
    SymScalar t;
    if (!nbi::Lookup(m_engine, circle, c) || !ParseScalar(parameter, t)) return;
    SCGObject positive, negative;
    m_engine->AddCircleEnvelopes(c, t, SCReal(start), SCReal(end), positive, negative, true);
    first = nbi::NameOf(positive);
    second = nbi::NameOf(negative);
}

void GeometryEngineNameBasedInterface::ChangeLocusParameter(CEString const& locus, CEString const& parameter,
                                                            double start, double end) {
    SCGObject l;
    SymScalar t;
    if (!nbi::Lookup(m_engine, locus, l) || !ParseScalar(parameter, t)) return;
    m_engine->ChangeLocusParameter(l, t, SCReal(start), SCReal(end));
}

CEString GeometryEngineNameBasedInterface::AddParametricEquations(CEString const& curve, CEString const& vector,
                                                                  CEString const& parameter, double const* range,
                                                                  bool& answer) {
    SCGObject c;
    if (!nbi::Lookup(m_engine, curve, c)) return CEString();
    answer = false;
    SymScalar t, x, y;
    if (!ParseScalar(parameter, t) || !ParseComponents(*this, vector, x, y)) return CEString();
    SCGObject constraint = m_engine->AddParametricEquations(c, x, y, t, answer);
    if (!answer || !constraint) return CEString();
    SetConstraintName(constraint);
    if (range)
        if (auto* parametric = dynamic_cast<SymGAbstractParametricCurve*>(c.get()))
            parametric->SetDomain(SCReal(range[0]), SCReal(range[1]));
    return nbi::NameOf(constraint);
}

CEString GeometryEngineNameBasedInterface::AddParametricEquationsWithSketch(CEString const& curve,
                                                                            CEString const& vector,
                                                                            CEString const& parameter, bool& answer,
                                                                            double const* samples, int count,
                                                                            double* range) {
    SCGObject c;
    SymScalar t, x, y;
    if (!nbi::Lookup(m_engine, curve, c) || !ParseScalar(parameter, t)) return CEString();
    answer = false;
    if (!ParseComponents(*this, vector, x, y)) return CEString();
    SCGObject constraint = m_engine->AddParametricEquationsWithSketch(c, x, y, t, answer, samples, count, range);
    if (!answer || !constraint) return CEString();
    SetConstraintName(constraint);
    return nbi::NameOf(constraint);
}
