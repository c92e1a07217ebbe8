/*
 * Builds the exact value of a conic from points on it, from its foci, from a transformed copy or
 * from an equation. Apart from the equation step, each solver fills a SymEllipse and returns a
 * status, and the shared step stores the value or marks the outputs as non-existent. What the
 * inputs leave open is taken from the current numeric conic and entered in the model as new
 * points, angles or distances, so that conic must hold a usable value before a solver runs.
 * Parabolas are handled apart from ellipses and hyperbolas, since they are given by focus and
 * vertex.
 */
#include "symgeometry/SymConstructCentralConic.h"

#include <cmath>

#include "base/Downcast.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcurve.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Plain Cartesian, not marked as a unit vector.
SymVector Direction(SymScalar const& theta) { return SymVector(cos(theta), sin(theta), false); }

} // namespace

// ---- the shared steps ----

SymPoint SymCentralConicStep::PointOf(gobject* end) {
    // An end without a symbolic part enters as constants at its numeric position, and a null end
    // as a default s_point.
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(end);
    if (part) return part->AsPoint();
    s_point const p = end ? end->as_point() : s_point();
    return SymPoint(SymScalar(p.x), SymScalar(p.y));
}

int SymCentralConicStep::CurrentType(gobject* conic) { return static_cast<int>(As<gellipse>(conic)->ellipse().type); }

// The solver writes to a scratch value, so on a non-zero status the conic's previous symbolic
// value is not overwritten. The solver runs even when the conic has no symbolic part; only the
// storing is skipped then.
void SymCentralConicStep::SymDoConstruction(construction& step, gobject* conic) {
    SymEllipse scratch(nullptr);
    int const status = find_constructed_ellipse(scratch);
    SymGBasicEllipse* part = SymGeomModel::AsSymGBasicEllipse(conic);
    if (status != 0) {
        step.make_outputs_non_existant();
        return;
    }
    if (part) part->SetSymConic(scratch);
}

void SymFociConicStep::SetImageEdge(edge* image) { m_image = SCGObject(image); }

// A conic that is the image of an already constructed one takes its value through the
// transformation. The solver is then not run, so it adds no variables to the model for a conic
// that is already determined. Every refusal falls back to the solver.
void SymFociConicStep::SymDoImageFirst(construction& step, gobject* conic) {
    SymGBasicEllipse* part = SymGeomModel::AsSymGBasicEllipse(conic);
    if (m_image && part) {
        SymEllipse transformed(nullptr);
        if (perhaps_get_transformed_conic(dynamic_cast<gimage*>(m_image.get()), transformed)) {
            part->SetSymConic(transformed);
            return;
        }
    }
    SymDoConstruction(step, conic);
}

// The image edge leads to the transformation, and its partner edge leads from there to the other
// conic, which must be constructed already. The caller's conic is written only on success.
bool SymConstruction::perhaps_get_transformed_conic(gimage* image, SymEllipse& conic) const {
    if (!image || !image->partner()) return false;
    gobject* transformation = image->first();
    gobject* source = image->partner()->other_vertex(transformation);
    if (!source || !source->state_bit(gobject::kBitConstructed)) return false;
    SymGBasicEllipse* part = SymGeomModel::AsSymGBasicEllipse(source);
    auto* numeric = dynamic_cast<gtransform*>(transformation);
    SymGTransform* map = numeric ? SymGeomModel::AsSymGTransform(numeric) : nullptr;
    if (!part || !map) return false;
    SymEllipse value = part->SymConic();
    if (value.defined_by_points) return false;
    // When this edge is the source side, the conic already known is the image, so the map is
    // undone: under a translation by (3, 0) the known conic moves by (-3, 0).
    value.apply_transform(image->is_source() ? map->m_transform.inverse() : map->m_transform);
    conic = value;
    return true;
}

// ---- through points ----

int SymConstructCentralConicOncurve::find_constructed_ellipse(SymEllipse& result) {
    SymGeomModel* model = Model();
    if (!model) return 1;
    SymPoint const P = PointOf(m_inputs[0].get());
    s_ellipse const now = current();
    // Two foci carry four of a conic's five degrees of freedom, and P fixes the last: the sum of
    // its focal distances gives the major axis of an ellipse, their difference that of a
    // hyperbola.
    if (now.type == ellipse_type || now.type == hyperbola_type) {
        s_point N1, N2;
        now.get_foci(N1, N2);
        SymPoint const f1 = model->CreatePoint(N1);
        SymPoint const f2 = model->CreatePoint(N2);
        SymScalar const c = model->CreateIntermediateDistance(distance(f1, f2), 1);
        SymScalar const d1 = model->CreateIntermediateDistance(distance(f1, P), 1);
        SymScalar const d2 = model->CreateIntermediateDistance(distance(f2, P), 1);
        result = m_constructor->ellipse_foci_point(f1, f2, c, d1, d2, P, m_type);
    } else if (now.type == parabola_type) {
        s_point F, V;
        now.get_focus_vertex(F, V);
        SymPoint const f = model->CreatePoint(F);
        SymVector const u = Direction(model->CreateAngle(angle(F - V)));
        // The directrix 2h behind the focus puts P on the parabola whatever
        // its direction from the focus: |fP| = (P - f).u + 2h.
        SymScalar const h = (distance(f, P) - (P - f) * u) / SymScalar(2);
        // The vertex lies h behind the focus against u, which points from vertex to focus. With f
        // = (0, 0), u = (1, 0) and P = (0, 2), h is 1 and the vertex (-1, 0), and P satisfies y^2
        // = 4(x + 1).
        result = m_constructor->parabola_focus_vertex(f, SymPoint(f - h * u));
    }
    return 0;
}

// Of the two branches of the solver only the parabola's creates an angle variable, so only then is
// the arbitrary direction claimed.
void SymConstructCentralConicOncurve::contributes_arbitrary_origin_direction(bool&, bool& direction) {
    if (CurrentType(m_output.get()) == parabola_type) direction = true;
}

int SymConstructCentralConicOncurve2::find_constructed_ellipse(SymEllipse& result) {
    SymGeomModel* model = Model();
    if (!model) return 1;
    s_ellipse now = current();
    if (now.type == parabola_type) {
        // As the numeric step: the axis's direction and the focal length stay.
        s_ellipse numeric;
        // Only the status counts; the numeric conic found here is dropped. Asking before the angle
        // and distance are created means a failure leaves no new variables behind.
        if (construct_central_conic_oncurve2::find_constructed_ellipse(numeric) != 0) return 1;
        s_point F, V;
        now.get_focus_vertex(F, V);
        SymPoint const P = PointOf(m_inputs[0].get()), Q = PointOf(m_inputs[1].get());
        SymVector const u = Direction(model->CreateAngle(angle(F - V)));
        SymScalar const p = model->CreateDistance(distance(F, V));
        // In the frame of the axis the parabola reads along = s + (across - t)^2 / 4p, with its
        // vertex at (s, t). Subtracting the equations of P and Q removes s and gives t, which
        // needs the two points to differ in their across value. For u = (1, 0), p = 1, P = (1, 2)
        // and Q = (4, -4), the across values are -2 and 4, so t = 1 - 1 = 0 and s = 1 - 1 = 0: the
        // vertex is the origin.
        auto along = [&](SymPoint const& X) { return X.x() * u.x() + X.y() * u.y(); };
        auto across = [&](SymPoint const& X) { return X.x() * u.y() - X.y() * u.x(); };
        SymScalar const t =
            (across(P) + across(Q)) / SymScalar(2) - SymScalar(2) * p * (along(P) - along(Q)) / (across(P) - across(Q));
        SymScalar const s = along(P) - (across(P) - t) * (across(P) - t) / (SymScalar(4) * p);
        SymScalar const vx = s * u.x() + t * u.y(), vy = s * u.y() - t * u.x();
        result = m_constructor->parabola_focus_vertex(SymPoint(vx + p * u.x(), vy + p * u.y()), SymPoint(vx, vy));
        return 0;
    }
    SymPoint const c = model->CreatePoint(now.p1);
    result = m_constructor->conic_center_two_points(c, PointOf(m_inputs[0].get()), PointOf(m_inputs[1].get()), now);
    return 0;
}

int SymConstructCentralConicOncurve3::find_constructed_ellipse(SymEllipse& result) {
    SymGeomModel* model = Model();
    if (!model) return 1;
    s_ellipse now = current();
    if (now.type == parabola_type) {
        // As the numeric step: the axis's direction stays.
        s_ellipse numeric;
        if (construct_central_conic_oncurve3::find_constructed_ellipse(numeric) != 0) return 1;
        s_point F, V;
        now.get_focus_vertex(F, V);
        SymVector const u = Direction(model->CreateAngle(angle(F - V)));
        SymScalar a[3], c[3];
        for (int i = 0; i < 3; ++i) {
            SymPoint const X = PointOf(m_inputs[i].get());
            a[i] = X.x() * u.x() + X.y() * u.y();
            c[i] = X.x() * u.y() - X.y() * u.x();
        }
        // Divided differences fit along = k across^2 + m across + n through the three points. The
        // across values must differ pairwise, and k must not be zero, which it is for collinear
        // points. Along values 1, 0, 4 at across values 2, 0, -4 give d1 = 1/2, d2 = -1/2, k =
        // 1/4, m = 0 and n = 0.
        SymScalar const d1 = (a[1] - a[0]) / (c[1] - c[0]), d2 = (a[2] - a[0]) / (c[2] - c[0]);
        SymScalar const k = (d2 - d1) / (c[2] - c[1]);
        SymScalar const m = d1 - k * (c[0] + c[1]), n = a[0] - k * c[0] * c[0] - m * c[0];
        SymScalar const t = -m / (SymScalar(2) * k), s = n - m * m / (SymScalar(4) * k);
        // p keeps the sign of k, so points that bend against u put the focus on the other side of
        // the vertex. Here k = 1/4 gives p = 1.
        SymScalar const vx = s * u.x() + t * u.y(), vy = s * u.y() - t * u.x(), p = SymScalar(1) / (SymScalar(4) * k);
        result = m_constructor->parabola_focus_vertex(SymPoint(vx + p * u.x(), vy + p * u.y()), SymPoint(vx, vy));
        return 0;
    }
    SymPoint const c = model->CreatePoint(now.p1);
    result = m_constructor->conic_center_three_points(c, PointOf(m_inputs[0].get()), PointOf(m_inputs[1].get()),
                                                      PointOf(m_inputs[2].get()), now);
    return 0;
}

int SymConstructCentralConicOncurve4::find_constructed_ellipse(SymEllipse& result) {
    if (!m_constructor) return 1;
    quadratic_form q;
    // Four points leave a one-parameter family of conics, so the form of the current conic goes to
    // the solver with them.
    current().get_quadratic_form(q);
    result = m_constructor->conic_four_points(PointOf(m_inputs[0].get()), PointOf(m_inputs[1].get()),
                                              PointOf(m_inputs[2].get()), PointOf(m_inputs[3].get()), q);
    return 0;
}

int SymConstructCentralConicOncurve5::find_constructed_ellipse(SymEllipse& result) {
    if (!m_constructor) return 1;
    // Five points in general position determine the conic, so neither the current value nor a new
    // variable is needed.
    result = m_constructor->conic_five_points(PointOf(m_inputs[0].get()), PointOf(m_inputs[1].get()),
                                              PointOf(m_inputs[2].get()), PointOf(m_inputs[3].get()),
                                              PointOf(m_inputs[4].get()));
    return 0;
}

// ---- from foci ----

int SymConstructCentralConicFocus::find_constructed_ellipse(SymEllipse& result) {
    SymGeomModel* model = Model();
    if (!model) return 1;
    SymPoint const F = PointOf(m_inputs[0].get());
    s_ellipse const now = current();
    if (now.type == ellipse_type || now.type == hyperbola_type) {
        s_point N1, N2;
        now.get_foci(N1, N2);
        // The numeric step put the given focus first, so the other one is N2
        // whatever the index: N1 would give a zero focal distance.
        SymPoint const O = model->CreatePoint(N2);
        SymScalar const a = model->CreateDistance(now.semi_major_axis());
        SymScalar const c = model->CreateIntermediateDistance(distance(F, O), 1);
        result = m_constructor->ellipse_foci_semi_major_axis(F, O, c, a, m_type);
    } else if (now.type == parabola_type) {
        s_point Fn, Vn;
        now.get_focus_vertex(Fn, Vn);
        // For a parabola index 0 means that the given point is the vertex and any other index that
        // it is the focus; the missing one of the two is created from the numeric conic.
        if (focus_index(0) == 0) result = m_constructor->parabola_focus_vertex(model->CreatePoint(Fn), F);
        else result = m_constructor->parabola_focus_vertex(F, model->CreatePoint(Vn));
    }
    return 0;
}

int SymConstructCentralConicFocusFocus::find_constructed_ellipse(SymEllipse& result) {
    SymGeomModel* model = Model();
    if (!model) return 1;
    SymPoint const Fa = PointOf(m_inputs[0].get()), Fb = PointOf(m_inputs[1].get());
    int const i = focus_index(0);
    s_ellipse const now = current();
    if (now.type == ellipse_type || now.type == hyperbola_type) {
        bool found = false;
        // The distance between the two given foci is looked up in the model by its end points and
        // added only if missing. An ellipse or hyperbola then has just its semi-major axis left
        // open, while a parabola with focus and vertex given needs no new variable.
        SymScalar const c = model->FindOrAddIntermediateDistancePP(m_inputs[0].get(), m_inputs[1].get(), found);
        SymScalar const a = model->CreateDistance(now.semi_major_axis());
        if (i == 0) result = m_constructor->ellipse_foci_semi_major_axis(Fa, Fb, c, a, m_type);
        else result = m_constructor->ellipse_foci_semi_major_axis(Fb, Fa, c, a, m_type);
    } else if (now.type == parabola_type) {
        result = i == 1 ? m_constructor->parabola_focus_vertex(Fa, Fb) : m_constructor->parabola_focus_vertex(Fb, Fa);
    }
    return 0;
}

int SymConstructCentralConicOncurveFocus::find_constructed_ellipse(SymEllipse& result) {
    SymGeomModel* model = Model();
    if (!model) return 1;
    SymPoint const P = PointOf(m_inputs[0].get()), F = PointOf(m_inputs[1].get());
    // Input 0 is the point on the curve and input 1 the focus, hence the index of input 1. The
    // free focus is the numeric one at the other index, and each distance is passed in the place
    // of its own focus.
    int const i = focus_index(1);
    bool found = false;
    SymScalar const dFP = model->FindOrAddIntermediateDistancePP(m_inputs[1].get(), m_inputs[0].get(), found);
    s_ellipse const now = current();
    if (now.type == ellipse_type || now.type == hyperbola_type) {
        s_point N1, N2;
        now.get_foci(N1, N2);
        SymPoint const O = model->CreatePoint(i == 1 ? N1 : N2);
        SymScalar const c = model->CreateIntermediateDistance(distance(O, F), 1);
        SymScalar const dOP = model->CreateIntermediateDistance(distance(P, O), 1);
        if (i == 1) result = m_constructor->ellipse_foci_point(O, F, c, dOP, dFP, P, m_type);
        else result = m_constructor->ellipse_foci_point(F, O, c, dFP, dOP, P, m_type);
    } else if (now.type == parabola_type) {
        s_point Fn, Vn;
        now.get_focus_vertex(Fn, Vn);
        if (i == 0) {
            // F is the vertex: the focal length t^2 / 4s puts P on the parabola.
            SymVector const u = Direction(model->CreateAngle(angle(Fn - F.RealPoint())));
            SymVector const D = P - F;
            SymScalar const s = D * u, t = D ^ u;
            // From t^2 = 4fs, with s along the axis and t across it; both must be non-zero. P - F
            // = (1, 2) with u = (1, 0) gives s = 1, t^2 = 4 and f = 1. A negative s makes f
            // negative and turns the focus to P's side.
            SymScalar const f = SymScalar(1) / (SymScalar(4) * (s / (t * t)));
            result = m_constructor->parabola_focus_vertex(SymPoint(F + f * u), F);
        } else {
            // F is the focus: the vertex halfway to the directrix that P fixes.
            SymVector const u = Direction(model->CreateAngle(angle(Vn - F.RealPoint())));
            SymVector const D = P - F;
            SymScalar const r = distance(P, F), t = D ^ u;
            SymScalar const q = sqrt(r * r - t * t);
            // Here u points from focus to vertex, and P is as far from the directrix as from F, so
            // the directrix lies r + D.u from F. The root supplies the size of D.u and the current
            // numeric value its sign, which stays fixed in the expression. D = (3, 4) with u =
            // (-1, 0) gives r = 5, q = 3 and along = 2, hence a vertex at distance 1.
            SymScalar const along = r + ((D * u).RealValue() > SCReal(0) ? q : -q);
            result = m_constructor->parabola_focus_vertex(F, SymPoint(F + u * (along / SymScalar(2))));
        }
    }
    return 0;
}

void SymConstructCentralConicOncurveFocus::contributes_arbitrary_origin_direction(bool&, bool& direction) {
    if (CurrentType(m_output.get()) == parabola_type) direction = true;
}

int SymConstructCentralConicOncurveFocusFocus::find_constructed_ellipse(SymEllipse& result) {
    SymGeomModel* model = Model();
    if (!model) return 1;
    gobject* on = m_inputs[0].get();
    gobject* a = m_inputs[1].get();
    gobject* b = m_inputs[2].get();
    SymPoint const P = PointOf(on), Fa = PointOf(a), Fb = PointOf(b);
    bool found = false;
    SymScalar const c = model->FindOrAddIntermediateDistancePP(a, b, found);
    SymScalar const dA = model->FindOrAddIntermediateDistancePP(a, on, found);
    SymScalar const dB = model->FindOrAddIntermediateDistancePP(on, b, found);
    // The distances change places together with the foci; otherwise dA would be measured against
    // b. Foci and curve point leave nothing free, so only intermediate distances are used.
    if (focus_index(1) == 0) result = m_constructor->ellipse_foci_point(Fa, Fb, c, dA, dB, P, m_type);
    else result = m_constructor->ellipse_foci_point(Fb, Fa, c, dB, dA, P, m_type);
    return 0;
}

// ---- from an equation ----

SymConstructConicEquation::SymConstructConicEquation(SymGeometryConstructor* constructor, gellipse* conic,
                                                     gellipse_equation* equation)
    : construct_ellipse_equation(conic, equation),
      SymConstruction(constructor),
      m_equation_edge(equation),
      m_conic(conic) {}

// The numeric step decides type and orientation, and the exact conic of the equation is fitted to
// both before it is stored. If the edge or the conic has no symbolic counterpart, the numeric
// result stands as it is.
void SymConstructConicEquation::do_construction() {
    construct_ellipse_equation::do_construction();
    auto* equation = dynamic_cast<SymEllipseEquation*>(m_equation_edge.get());
    auto* conic = As<gellipse>(m_conic.get());
    SymGBasicEllipse* part = SymGeomModel::AsSymGBasicEllipse(conic);
    if (!equation || !part) return;
    SymEllipse value = equation->Conic();
    value.SetConicType(conic->ellipse().type);
    s_vector numeric_u, numeric_v, exact_u, exact_v;
    conic->ellipse().principal_axes(numeric_u, numeric_v);
    value.RealEllipse().principal_axes(exact_u, exact_v);
    // Only the first axes are compared: (1, 0) against (-1, 0) has product -1, so the foci are
    // exchanged and the order of the numeric step is kept.
    if (numeric_u * exact_u < SCReal(0)) value.flip_foci();
    part->SetSymConic(value);
    // The numeric conic becomes the exact one's value, orientation included.
    conic->ellipse() = value.RealEllipse();
    conic->set_exists_bits(true);
    conic->set_state_bit(gobject::kBitConstructed, true);
}
