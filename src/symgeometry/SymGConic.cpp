/*
 * Keeps the exact value of a conic given by its foci and a point, or by focus and vertex, beside
 * the numeric conic. SymConic is the centre: until a value has been set it rebuilds m_conic from
 * the defining points at each call, and most queries go through it. The static functions of
 * SymGBasicEllipse then work on a conic value handed to them, so they serve other conics too.
 * EvaluateOn and ParameterOn must keep to the same parameter, since one undoes the other.
 */
#include "symgeometry/SymGConic.h"

#include <cmath>

#include "algebra/SymScalar.h"
#include "geometry/conengn.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymKnownImage.h"
#include "symgeometry/SymTransform.h"

namespace {

SymScalar TwoPi() { return SymScalar(2) * SymPi(); }

} // namespace

SymGCentralConic::SymGCentralConic(SymGeometryConstructor* constructor, SymGPoint* f1, SymGPoint* f2, SymGPoint* p,
                                   conic_type t)
    : gcentral_conic(f1, f2, p, t), SymGCurve(constructor) {
    // m_conic gets its constructor before the first SymConic call, which hands m_conic back as it
    // stands when a defining point or the constructor is missing.
    m_conic = SymEllipse(constructor);
    SymConic();
}

// The focus comes first here although the vertex fills the first slot of the conic;
// create_same_type therefore passes its points as (b, a).
SymGCentralConic::SymGCentralConic(SymGeometryConstructor* constructor, SymGPoint* focus, SymGPoint* vertex)
    : gcentral_conic(focus, vertex), SymGCurve(constructor) {
    m_conic = SymEllipse(constructor);
    m_conic.SetConicType(parabola_type);
    SymConic();
}

bool SymGCentralConic::match_construction(construction*& step, bool make) {
    return sym_match_construction(this, step, make) != 0;
}

// The result refers to m_conic itself, and a later call may rewrite it. Code that changes the
// value, or needs it across another call, takes a copy.
SymEllipse const& SymGCentralConic::SymConic() {
    if (m_value_set) return m_conic;
    SymGeometryConstructor* solver = m_constructor;
    auto* a = dynamic_cast<gpoint*>(first_focus());
    auto* b = dynamic_cast<gpoint*>(second_focus());
    auto* p = dynamic_cast<gpoint*>(point_on_curve());
    if (!solver || !a || !b || !p) return m_conic;
    SymPoint const A = SymPointOf(a);
    SymPoint const B = SymPointOf(b);
    if (central_type() == parabola_type) {
        // The vertex is held first, the focus second.
        m_conic = solver->parabola_focus_vertex(B, A);
        return m_conic;
    }
    // The numeric conic's axis decides which focus comes first.
    s_point n1, n2;
    ellipse().get_foci(n1, n2);
    // A negative dot product means that the points are held against the numeric axis. With numeric
    // foci (-1, 0) and (1, 0) and a at (1, 0), b at (-1, 0), the product is 2 * -2 = -4, so b
    // becomes F1. Coinciding foci give 0 and keep their order.
    bool const swap = (n2 - n1) * (b->as_point() - a->as_point()) < SCReal(0);
    SymPoint const F1 = swap ? B : A;
    SymPoint const F2 = swap ? A : B;
    SymPoint const P = SymPointOf(p);
    // The distances of P are given in the order of F1 and F2, so a swap reaches them as well.
    m_conic = solver->ellipse_foci_point(F1, F2, distance(F1, F2), distance(P, F1), distance(P, F2), P, central_type());
    return m_conic;
}

gobject* SymGCentralConic::add_transformed_object(constraint_engine* engine, gtransform* t,
                                                  TransformedObjectCreationHandler* handler) {
    if (!engine || !t) return nullptr;
    // Looking first keeps a second request for the same image from building a duplicate.
    if (gobject* known = engine->find_transformed_object(t, this)) return known;
    return gcentral_conic::add_transformed_object(engine, t, handler);
}

gcentral_conic* SymGCentralConic::create_same_type(gobject* f1, gobject* f2, gobject* p) {
    auto* a = dynamic_cast<SymGPoint*>(f1);
    auto* b = dynamic_cast<SymGPoint*>(f2);
    auto* on = dynamic_cast<SymGPoint*>(p);
    // Points without an exact part cannot carry an exact conic, so the base class makes the
    // object.
    if (!a || !b || !on) return gcentral_conic::create_same_type(f1, f2, p);
    // A parabola holds its vertex first and its focus in both other slots.
    if (central_type() == parabola_type) return new SymGCentralConic(m_constructor, b, a);
    return new SymGCentralConic(m_constructor, a, b, on, central_type());
}

void SymGCentralConic::refresh_symbolic_coefficients() {
    s_ellipse numeric = ellipse();
    m_conic.SetRealEllipse(numeric, true);
}

bool SymGCentralConic::EvaluateConicAt(SymScalar const& v, SCReal value, s_point& p1, s_point& p2, s_point& p3) {
    auto* a = dynamic_cast<gpoint*>(first_focus());
    auto* b = dynamic_cast<gpoint*>(second_focus());
    auto* on = dynamic_cast<gpoint*>(point_on_curve());
    if (!a || !b || !on) return false;
    p1 = EvaluatePoint(a, v, value);
    p2 = EvaluatePoint(b, v, value);
    p3 = central_type() == parabola_type ? s_point(SCReal(0), SCReal(0)) : EvaluatePoint(on, v, value);
    // Testing the double as well rejects a number that is finite as SCReal but leaves the range of
    // double. The outputs are already written at this point, so they mean nothing when the result
    // is false.
    for (s_point const* q : {&p1, &p2, &p3})
        if (!q->x.IsFinite() || !q->y.IsFinite() || !std::isfinite(q->x.AsDouble()) || !std::isfinite(q->y.AsDouble()))
            return false;
    return true;
}

// Being const, this cannot call SymConic; it reads the value that the last call or construction
// left in m_conic.
SymPoint SymGCentralConic::SymEvaluate(SymScalar t) const { return EvaluateOn(m_conic, t); }

SymScalar SymGCentralConic::SymParameter(SymPoint const& p) { return ParameterOn(SymConic(), p); }

SymLine SymGCentralConic::Tangent(SymPoint p) { return TangentOn(SymConic(), p); }

bool SymGCentralConic::ParametricEquations(SymScalar& x, SymScalar& y, bool) {
    // The flag is ignored: x and y come back as expressions in the symbol T.
    SymScalar T(CEString("T"), SCReal(1), false);
    SymPoint const at = EvaluateOn(SymConic(), T);
    x = at.x();
    y = at.y();
    return true;
}

bool SymGCentralConic::ImplicitEquation(SymScalar& e, bool symbolic) {
    e = EquationOf(SymConic(), symbolic);
    return true;
}

// ---- services on a conic value ----

SymPoint SymGBasicEllipse::EvaluateOn(SymEllipse const& conic, SymScalar const& t) {
    SymScalar x, y;
    conic.ParametricEquations(t, x, y);
    return SymPoint(x, y);
}

SymScalar SymGBasicEllipse::ParameterOn(SymEllipse const& conic, SymPoint const& p) {
    // The inverse transform takes p to the standard frame, where the parameter can be read from
    // the coordinates.
    SymPoint const q = conic.get_SymTransform().inverse() * p;
    switch (conic.type) {
    case ellipse_type: {
        SymScalar t = atan2(q.y(), q.x());
        // atan2 ends at pi, so the lower half needs a turn: (0, -1) gives -pi/2 and becomes 3pi/2.
        if (t.RealValue() < SCReal(0)) t = t + TwoPi();
        return t;
    }
    // The abscissa plays no part, so (x, y) and (-x, y) in the frame share one parameter.
    case hyperbola_type: return atan(q.y());
    // The standard parabola is (t / 2, t^2 / 4).
    default: return SymScalar(2) * q.x();
    }
}

SymLine SymGBasicEllipse::TangentOn(SymEllipse const& conic, SymPoint const& p) {
    // On x^2 + 4y^2 - 4 at (0, 1) the normal is (0, 4), which gives the horizontal tangent. At the
    // centre of a conic the gradient vanishes and leaves no direction.
    SymScalar a, b, c, d, e, f;
    conic.get_coefficients(a, b, c, d, e, f);
    // The gradient of a x^2 + b y^2 + 2c xy + 2d x + 2e y + f, halved.
    SymVector normal(a * p.x() + c * p.y() + d, c * p.x() + b * p.y() + e, false);
    return SymLine(normal, p);
}

SymScalar SymGBasicEllipse::EquationOf(SymEllipse conic, bool symbolic) {
    if (!symbolic) {
        SymScalar a, b, c, d, ee, f;
        conic.get_coefficients(a, b, c, d, ee, f);
        conic.set_coefficients(SymScalar(a.RealValue()), SymScalar(b.RealValue()), SymScalar(c.RealValue()),
                               SymScalar(d.RealValue()), SymScalar(ee.RealValue()), SymScalar(f.RealValue()));
        // The copy is now described by its rounded coefficients, no longer by points.
        conic.defined_by_points = false;
    }
    return conic.equation_as_symscalar();
}

// ---- axis data, coefficients and images of the exact value ----

void SymGBasicEllipse::GetPrincipalAxisData(SymScalar& a, SymScalar& b, SymScalar& c, SymScalar& s) {
    SymConic().GetPrincipalAxisData(a, b, c, s);
}

void SymGBasicEllipse::GetCoefficients(SymScalar& A, SymScalar& B, SymScalar& C, SymScalar& D, SymScalar& E,
                                       SymScalar& F) {
    // A copy is needed because GetPrincipalAxisData below calls SymConic again.
    SymEllipse const value = SymConic();
    // A parabola has no centre to expand about, so its stored coefficients are used.
    if (!value.defined_by_points || value.type == parabola_type) {
        value.get_coefficients(A, B, C, D, E, F);
        return;
    }
    // u^2 / a^2 + v^2 / sigma = 1 about the centre, u along (c, s).
    SymScalar a, b, c, s;
    GetPrincipalAxisData(a, b, c, s);
    // The sign of sigma turns the sum into the difference a hyperbola needs. For an ellipse with a
    // = 2, b = 1, axis (1, 0) and centre (1, 0), the results are A = 1/4, B = 1, C = 0, D = -1/4,
    // E = 0, F = -3/4. C, D and E are half the factors of xy, x and y: at (3, 0), 9/4 - 6/4 - 3/4
    // = 0.
    SymScalar const sigma = value.type == hyperbola_type ? -(b * b) : b * b;
    SymScalar const a2 = a * a, x0 = value.origin.x(), y0 = value.origin.y();
    A = c * c / a2 + s * s / sigma;
    B = s * s / a2 + c * c / sigma;
    C = c * s * (SymScalar(1) / a2 - SymScalar(1) / sigma);
    D = -(A * x0 + C * y0);
    E = -(C * x0 + B * y0);
    F = A * x0 * x0 + SymScalar(2) * C * x0 * y0 + B * y0 * y0 - SymScalar(1);
}

SCReal SymGBasicEllipse::SimpleParameterValue(SCReal t) {
    if (SymConicType() != ellipse_type) return t;
    // For example 0.25 becomes 1, and t and t + 1 give the same value up to rounding. At 0.5 the
    // rounded pi/2 yields a very large number, not infinity.
    return SCReal(std::tan(M_PI * t.AsDouble()));
}

SymPoint SymGBasicEllipse::SymEvaluateSimpleParameter(SymScalar t) {
    int status = 0;
    return SymConic().evaluate(t, status);
}

SymPoint SymGBasicEllipse::ProjectPointOnCurve(SymPoint p) {
    SymEllipse const& value = SymConic();
    s_point const centre = value.origin.RealPoint();
    s_point const at = p.RealPoint();
    SCReal const polar(std::atan2((at.y - centre.y).AsDouble(), (at.x - centre.x).AsDouble()));
    SymGeomModel* model = value.Model();
    SymScalar const angle = model ? model->CreateAngle(polar) : SymScalar(polar);
    return EvaluateOn(value, angle);
}

void SymGBasicEllipse::UpdateTransformedObject(SymGBasicEllipse* image, SymTransform const& transform, int inverse,
                                               int) {
    if (!image) return;
    // The transformation works on a copy, so the source conic keeps its value.
    SymEllipse value = SymConic();
    value.apply_transform(inverse ? transform.inverse() : transform);
    image->SetSymConic(value);
}
