// The standard-position transform, the foci and the points of a conic.

#include "algebra/SymScalarList.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymTransform.h"

namespace {

// Read only to choose a branch: the results stay exact expressions, built for the case the figure
// is in at present.
double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }

SymScalar Half() { return SymScalar(1) / SymScalar(2); }

// Puts the flag back however the scope is left, exceptions included.
class NegatedRestorer {
public:
    // Saves the flag on construction, so it has to be made before the flag is changed; it holds a
    // reference, so the flag must outlive it.
    NegatedRestorer(bool& flag) : m_flag(flag), m_saved(flag) {}
    ~NegatedRestorer() { m_flag = m_saved; }
    NegatedRestorer(NegatedRestorer const&) = delete;
    NegatedRestorer& operator=(NegatedRestorer const&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

// By copies: the handles share their nodes.
void Exchange(SymScalar& a, SymScalar& b) {
    SymScalar kept(a);
    a = b;
    b = kept;
}

} // namespace

// Maps a curve in standard position onto this conic: the unit circle, x^2 - y^2 = 1 or y = x^2.
// The rightmost factor acts first, so the curve is sized about the coordinate origin, then turned,
// and moved last; in another order the offset would be turned or scaled too.
SymTransform SymEllipse::get_SymTransform() const {
    if (type == parabola_type) {
        SymScalar d = distance(origin, axis_point);
        SymVector u = axis_point - origin;
        u.representation()->normalise();
        // y = x^2 has its focus 1/4 above the vertex, so a focal length d needs the factor 4d:
        // with d = 2 the factor is 8 and the focus lands at (0, 2).
        SymTransform S = dilate(d * SymScalar(4));
        CanonicalComparison canonical;
        // An axis that already points straight up needs no turn, so the rotation is left out of
        // the expressions.
        if (axis_point.x().Compare(origin.x(), canonical) == 0 && Value(u.y()) >= 0) return translate(origin) * S;
        SymVector up(SymScalar(0), SymScalar(1), false);
        return translate(origin) * (aligndirections(u, up) * S);
    }
    SymScalar a = distance(origin, axis_point);
    // size_parameter is the second semi-axis squared, with a minus sign on a hyperbola; 9 and -9
    // both give b = 3.
    SymScalar b = Value(size_parameter) >= 0 ? sqrt(size_parameter) : sqrt(-size_parameter);
    SymVector u = axis_point - origin;
    u.representation()->normalise();
    SymVector along(SymScalar(1), SymScalar(0), false);
    return translate(origin) * (aligndirections(u, along) * scalexy(a, b));
}

void SymEllipse::ComputeSymQuadraticForm(SymQuadraticForm& q) const {
    switch (type) {
    case ellipse_type:
        q = SymQuadraticForm(constructor, SymScalar(1), SymScalar(1), SymScalar(0), SymScalar(0), SymScalar(0),
                             SymScalar(-1));
        break;
    case hyperbola_type:
        q = SymQuadraticForm(constructor, SymScalar(1), SymScalar(-1), SymScalar(0), SymScalar(0), SymScalar(0),
                             SymScalar(-1));
        break;
    case parabola_type:
        // The form holds 2E y, so E = -1/2 gives x^2 - y = 0, the parabola that get_SymTransform
        // starts from.
        q = SymQuadraticForm(constructor, SymScalar(1), SymScalar(0), SymScalar(0), SymScalar(0),
                             SymScalar(-1) / SymScalar(2), SymScalar(0));
        break;
    case line_pair_type: q = SymQuadraticForm(constructor, A, B, C, D, E, F); break;
    default: break;
    }
    q.apply_transform(get_SymTransform());
}

// Na and Nb matter only when the conic is held by its equation, where they tell which exact focus
// is P. A parabola gives its vertex as P and its focus as Q.
void SymEllipse::get_foci(SymPoint& P, SymPoint& Q, s_point Na, s_point Nb) {
    if (!defined_by_points) {
        get_foci_from_equation(P, Q, Na, Nb);
        return;
    }
    SymVector w = origin - axis_point;
    SymScalar a2 = CreateIntermediateParameter(w * w);
    SymScalar s = size_parameter;
    SymVector u = axis_point - origin;
    u.representation()->normalise();
    SymScalar c(0);
    switch (type) {
    // s is negative on a hyperbola, so a2 - s adds the squared semi-axes: a2 = 9 and s = -16 give
    // c = 5.
    case hyperbola_type: c = CreateIntermediateParameter(sqrt(a2 - s)); break;
    case parabola_type:
        P = origin;
        Q = axis_point;
        return;
    case ellipse_type:
        // The foci lie on the longer axis. If axis_point ends the shorter one, the squares change
        // places, which keeps the root real, and u makes a quarter turn: a2 = 9 and s = 25 give c
        // = 4 across the given axis.
        if (Value(s) > Value(a2)) {
            Exchange(a2, s);
            u = SymVector(-u.y(), u.x(), false);
        }
        c = CreateIntermediateParameter(sqrt(a2 - s));
        break;
    default: break;
    }
    P = SymPoint(origin - c * u);
    Q = SymPoint(origin + c * u);
}

void SymEllipse::get_foci_from_equation(SymPoint& P, SymPoint& Q, s_point Na, s_point Nb) {
    NegatedRestorer restore(negated);
    SymScalar delta = Delta();
    // delta goes under the square roots below and must not be negative there. An equation and its
    // negative describe the same conic, so the sign flag is flipped with delta, before the
    // coefficients are read through Signed.
    if (Value(delta) < 0) {
        delta = -delta;
        negated = !negated;
    }
    delta = CreateIntermediateParameter(delta);
    SymScalar root = CreateIntermediateParameter(R());
    SymScalar a = Signed(A), b = Signed(B), c = Signed(C), d = Signed(D), e = Signed(E), f = Signed(F);
    if (type == ellipse_type || type == hyperbola_type) {
        SymScalar Dc = CreateIntermediateParameter(DD());
        SymScalar Ec = CreateIntermediateParameter(EE());
        SymScalar Fc = CreateIntermediateParameter(FF());
        SymScalar hx, hy;
        // Without an xy term the axes are parallel to the coordinate axes, so one offset is
        // exactly 0. The comparison picks the difference that is not negative under the root.
        if (c.IsZero()) {
            if (Value(a) > Value(b)) {
                hx = SymScalar(0);
                hy = CreateIntermediateParameter(sqrt(delta * (a - b)));
            } else {
                hx = CreateIntermediateParameter(sqrt(delta * (b - a)));
                hy = SymScalar(0);
            }
        } else {
            hx = CreateIntermediateParameter(sqrt((delta * ((root + b) - a)) * Half()));
            hy = CreateIntermediateParameter(sqrt((delta * ((root - b) + a)) * Half()));
        }
        // The roots hx and hy carry no sign, so the numeric foci decide it, separately for x and
        // y; this also settles which way the focal axis slopes. Fc divides the result and is
        // negative on a hyperbola, hence the factor: with Na.x - Nb.x = 6 and Fc = -1, kx is -6
        // and P takes Dc - hx, which after the division is the larger abscissa.
        SCReal kx = (Na.x - Nb.x) * Fc.RealValue();
        SCReal ky = (Na.y - Nb.y) * Fc.RealValue();
        SymScalar x1, x2, y1, y2;
        if (kx.AsDouble() > 0) {
            x1 = (Dc + hx) / Fc;
            x2 = (Dc - hx) / Fc;
        } else {
            x1 = (Dc - hx) / Fc;
            x2 = (Dc + hx) / Fc;
        }
        if (ky.AsDouble() > 0) {
            y1 = (Ec + hy) / Fc;
            y2 = (Ec - hy) / Fc;
        } else {
            y1 = (Ec - hy) / Fc;
            y2 = (Ec + hy) / Fc;
        }
        P = SymPoint(x1, y1);
        Q = SymPoint(x2, y2);
    } else if (type == parabola_type) {
        SymScalar two(2);
        // Completing the square in x gives the vertex directly: for x^2 - 4y = 0, a = 1 and e =
        // -2, so yv = 0 and yf = 0 - 4 / -4 = 1.
        if (b.IsZero() && c.IsZero()) {
            SymScalar xv = (-d) / a;
            SymScalar yv = pow(d, two) / ((two * a) * e) - f / (two * e);
            SymScalar yf = yv - pow(e, two) / ((two * a) * e);
            Q = SymPoint(xv, yf);
            P = SymPoint(xv, yv);
        } else {
            SymScalar Ac = CreateIntermediateParameter(AA());
            SymScalar Bc = CreateIntermediateParameter(BB());
            SymScalar Cc = CreateIntermediateParameter(CC());
            SymScalar Dc = CreateIntermediateParameter(DD());
            SymScalar Ec = CreateIntermediateParameter(EE());
            SymScalar n = pow(Dc, two) + pow(Ec, two);
            SymScalar xf = (Cc * Ec + ((Ac - Bc) * Dc) * Half()) / n;
            SymScalar yf = (Cc * Dc + ((Bc - Ac) * Ec) * Half()) / n;
            SymPoint focus(xf, yf);
            SymLine directrix(Dc, Ec, (-(Ac + Bc)) * Half(), false);
            // The vertex is halfway between the focus and its foot on the directrix: for y^2 = 4x,
            // (1, 0) and (-1, 0) give (0, 0).
            SymPoint foot = Solver()->projectpointonline(focus, directrix);
            Q = focus;
            P = SymPoint(Half() * (focus + foot));
        }
    }
}

// Finds the foci numerically first, then exactly, with the numeric pair as a guide to their order.
// The flip for reversed must come before the numeric foci are read, or the exact ones would keep
// the old order.
void SymEllipse::compute_foci() {
    auto read = [this](SymScalar const& x) { return negated ? -x.RealValue() : x.RealValue(); };
    s_ellipse numeric(read(A), read(B), read(C), read(D), read(E), read(F));
    if (reversed) numeric.flip_foci();
    s_point na(0, 0), nb(0, 0);
    numeric.get_foci(na, nb);
    get_foci(focus1, focus2, na, nb);
    foci_valid = true;
}

// Answers from focus1 and focus2 while foci_valid holds, so a change to the conic has to clear
// that flag to be seen here.
void SymEllipse::get_foci(SymPoint& P, SymPoint& Q) {
    if (!foci_valid) compute_foci();
    P = focus1;
    Q = focus2;
}

void SymEllipse::get_focus_vertex(SymPoint& focus, SymPoint& vertex) {
    bool computed = !foci_valid;
    if (computed) compute_foci();
    // The foci of an ellipse or hyperbola are no defining points: only a
    // parabola's vertex and focus replace its point form.
    if (type != parabola_type) {
        focus = focus1;
        vertex = focus2;
        return;
    }
    // On a parabola focus1 is the vertex and focus2 the focus, the order of origin and axis_point
    // but the reverse of this method's arguments.
    if (computed) {
        origin = focus1;
        axis_point = focus2;
    }
    focus = axis_point;
    vertex = origin;
}

// ---- points of the curve ----

SymPoint SymEllipse::evaluate(SymScalar t, int& status) const {
    status = 0;
    SymScalar one(1), two(2);
    SymScalar u(0), v(0);
    switch (type) {
    case ellipse_type:
        // t is the tangent of half the angle: t = 1 gives (0, 1), and no finite t reaches (-1, 0).
        // ParametricEquations takes the angle itself.
        u = (one - pow(t, two)) / (one + pow(t, two));
        v = (two * t) / (one + pow(t, two));
        break;
    case hyperbola_type:
        u = one / cos(t);
        v = sin(t) / cos(t);
        break;
    case parabola_type:
        u = t;
        v = t * t;
        break;
    default: break;
    }
    return get_SymTransform() * SymPoint(u, v);
}

void SymEllipse::ParametricEquations(SymScalar t, SymScalar& x, SymScalar& y) const {
    SymScalar u(0), v(0);
    switch (type) {
    case ellipse_type:
        u = cos(t);
        v = sin(t);
        break;
    case hyperbola_type:
        u = SymScalar(1) / cos(t);
        v = sin(t) / cos(t);
        break;
    case parabola_type:
        // t is twice the abscissa: t = 1 gives (1/2, 1/4), where evaluate gives (1, 1).
        u = t / SymScalar(2);
        v = (t * t) / SymScalar(4);
        break;
    default: break;
    }
    SymPoint p = get_SymTransform() * SymPoint(u, v);
    x = p.x();
    y = p.y();
}

// Moves q along the ray from the centre through q, not to the nearest point of the curve. For x^2
// + 4y^2 - 4 = 0 and q = (5, 0), k = 1 and f0 = -4, so s = 4 and the result is (2, 0).
SymPoint SymEllipse::project_point_on_curve(SymPoint q) const {
    SymVector w = q - origin;
    w.representation()->normalise();
    SymScalar wx = w.x(), wy = w.y();
    SymQuadraticForm form(constructor);
    get_SymQuadraticForm(form);
    SymScalar const& a = form.entry(0, 0);
    SymScalar const& b = form.entry(1, 1);
    SymScalar const& c = form.entry(0, 1);
    SymScalar const& d = form.entry(0, 2);
    SymScalar const& e = form.entry(1, 2);
    SymScalar const& f = form.entry(2, 2);
    SymScalar k = (a * wx) * wx;
    k += (b * wy) * wy;
    k += ((SymScalar(2) * c) * wx) * wy;
    if (istiny(k)) return q;
    SymScalar f0 = f;
    // At the centre the equation's value reduces to F + D x0 + E y0 and the terms linear in the
    // distance cancel, which leaves k s + f0 = 0 for the squared distance s.
    f0 += (d * origin.x()) + (e * origin.y());
    SymScalar s = (-f0) / k;
    // With no positive s the ray misses the curve, as it can on a hyperbola, and q comes back
    // unchanged; a caller can't take the result to lie on the conic.
    if (Value(s) > 0) return SymPoint(origin + w * sqrt(s));
    return q;
}
