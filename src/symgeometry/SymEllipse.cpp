/*
 * Builds exact conics and converts between their point form, their six coefficients and plain
 * numeric ellipses. Constructors from points derive the coefficients through a quadratic form,
 * while constructors from coefficients derive the points; defined_by_points records which side is
 * primary, and RealEllipse and the reevaluation follow it. A focal definition can be attached as a
 * third description, used for a shorter equation, and is dropped as soon as the coefficients are
 * replaced or the conic moves. The invariants further down are polynomials in the coefficients,
 * read through the negated flag. Several methods choose a branch by the current numeric value, so
 * the expression they return belongs to that value's sign.
 */
#include "symgeometry/SymEllipse.h"

#include <cmath>

#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymTransform.h"

namespace {

// The present number behind an expression, for choosing branches and testing magnitudes; the exact
// expression is left as it is.
double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }

} // namespace

SymEllipse::SymEllipse(SymGeometryConstructor* owner)
    : SymEllipse(owner, SymPoint(SymScalar(0), SymScalar(0)), SymPoint(SymScalar(1), SymScalar(0)), SymScalar(1),
                 ellipse_type) {}

SymEllipse::SymEllipse(SymGeometryConstructor* owner, SymPoint o, SymPoint p, SymScalar s, conic_type t)
    : origin(o),
      axis_point(p),
      size_parameter(s),
      focus1(SymScalar(0), SymScalar(0)),
      focus2(SymScalar(0), SymScalar(0)),
      A(0),
      B(0),
      C(0),
      D(0),
      E(0),
      F(0),
      focal_first(SymScalar(0), SymScalar(0)),
      focal_second(SymScalar(0), SymScalar(0)) {
    constructor = owner;
    type = t;
    defined_by_points = true;
    // The point form and the type have to be in place by now, since the coefficients are derived
    // from them.
    compute_coefficients();
}

// The parabola with this focus and vertex.
SymEllipse::SymEllipse(SymGeometryConstructor* owner, SymPoint focus, SymPoint vertex)
    : SymEllipse(owner, vertex, focus, SymScalar(0), parabola_type) {}

SymEllipse::SymEllipse(SymGeometryConstructor* owner, SymScalar a, SymScalar b, SymScalar c, SymScalar d, SymScalar e,
                       SymScalar f)
    : origin(SymScalar(0), SymScalar(0)),
      axis_point(SymScalar(0), SymScalar(0)),
      size_parameter(0),
      focus1(SymScalar(0), SymScalar(0)),
      focus2(SymScalar(0), SymScalar(0)),
      focal_first(SymScalar(0), SymScalar(0)),
      focal_second(SymScalar(0), SymScalar(0)) {
    constructor = owner;
    defined_by_points = false;
    set_coefficients(a, b, c, d, e, f);
    set_points(a, b, c, d, e, f);
}

// The off-diagonal entries already are the halved coefficients: x^2 + y^2 - 2x = 0 has -1 in entry
// (0, 2), which is passed on as D without a further factor.
SymEllipse::SymEllipse(SymQuadraticForm& q)
    : SymEllipse(q.constructor, q.entry(0, 0), q.entry(1, 1), q.entry(0, 1), q.entry(0, 2), q.entry(1, 2),
                 q.entry(2, 2)) {}

// The members are copied by hand, here and in operator=, so a new field has to be added to both.
// The constructor pointer is shared with the source, not duplicated.
SymEllipse::SymEllipse(SymEllipse const& other)
    : SymGeometry(),
      origin(other.origin),
      axis_point(other.axis_point),
      size_parameter(other.size_parameter),
      focus1(other.focus1),
      focus2(other.focus2),
      A(other.A),
      B(other.B),
      C(other.C),
      D(other.D),
      E(other.E),
      F(other.F),
      defined_by_points(other.defined_by_points),
      type(other.type),
      foci_valid(other.foci_valid),
      negated(other.negated),
      reversed(other.reversed),
      focal_first(other.focal_first),
      focal_second(other.focal_second),
      focal_sum(other.focal_sum),
      focal_distance(other.focal_distance),
      focal_known(other.focal_known) {
    constructor = other.constructor;
}

SymEllipse& SymEllipse::operator=(SymEllipse const& other) {
    if (this == &other) return *this;
    constructor = other.constructor;
    origin = other.origin;
    axis_point = other.axis_point;
    size_parameter = other.size_parameter;
    focus1 = other.focus1;
    focus2 = other.focus2;
    A = other.A;
    B = other.B;
    C = other.C;
    D = other.D;
    E = other.E;
    F = other.F;
    defined_by_points = other.defined_by_points;
    type = other.type;
    foci_valid = other.foci_valid;
    negated = other.negated;
    reversed = other.reversed;
    focal_first = other.focal_first;
    focal_second = other.focal_second;
    focal_sum = other.focal_sum;
    focal_distance = other.focal_distance;
    focal_known = other.focal_known;
    return *this;
}

void SymEllipse::set_coefficients(SymScalar a, SymScalar b, SymScalar c, SymScalar d, SymScalar e, SymScalar f) {
    A = a;
    B = b;
    C = c;
    D = d;
    E = e;
    F = f;
    // A focal definition describes the conic that had the old coefficients, so it must not outlive
    // them.
    focal_known = false;
}

void SymEllipse::get_coefficients(SymScalar& a, SymScalar& b, SymScalar& c, SymScalar& d, SymScalar& e,
                                  SymScalar& f) const {
    a = A;
    b = B;
    c = C;
    d = D;
    e = E;
    f = F;
}

SymScalar SymEllipse::Signed(SymScalar const& x) const { return negated ? -x : x; }

void SymEllipse::compute_coefficients() {
    // The same conic again: a focal definition still holds.
    bool const focal = focal_known;
    SymQuadraticForm q(constructor);
    ComputeSymQuadraticForm(q);
    set_coefficients(q.entry(0, 0), q.entry(1, 1), q.entry(0, 1), q.entry(0, 2), q.entry(1, 2), q.entry(2, 2));
    focal_known = focal;
}

void SymEllipse::set_focal_definition(SymPoint const& first, SymPoint const& second, SymScalar const& s,
                                      SymScalar const& d) {
    focal_first = first;
    focal_second = second;
    focal_sum = s;
    focal_distance = d;
    focal_known = true;
}

namespace {

// No parameter of the figure reaches x, also through the definitions of intermediate values.
bool FixedByNumbers(SymScalar const& x, int depth) {
    // The depth bounds a long chain of intermediate definitions. Giving up counts as depending on
    // a parameter, which at worst selects the focal equation, still an equation of the same conic.
    if (depth > 64) return false;
    OrderedSymScalarSet leaves;
    SymScalar copy = x;
    copy.VarList(&leaves);
    for (int i = 0; i < leaves.Count(); ++i) {
        SymScalar const leaf = leaves.Element(i);
        if (leaf.type() == rv_intermediate_variable) {
            // An intermediate variable is a leaf to VarList, so its definition has to be searched
            // separately for parameters.
            if (!FixedByNumbers(As<RVIntermediateVariable>(leaf.GetRValue())->Definition(), depth + 1)) return false;
        } else if (!IsLockedNumber(leaf)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool SymEllipse::focal_equation_is_shorter() const {
    // After apply_transform the coefficients are primary and defined_by_points is false, so the
    // focal form is ruled out there as well.
    if (!defined_by_points || !focal_known || (type != ellipse_type && type != hyperbola_type)) return false;
    // The sum has no geometric meaning; it joins the six values into one expression so that a
    // single search covers them.
    SymScalar const data =
        focal_first.x() + focal_first.y() + focal_second.x() + focal_second.y() + focal_sum + focal_distance;
    return !FixedByNumbers(data, 0);
}

SymScalar SymEllipse::equation_as_symscalar() const {
    SymScalar X(CEString("X"), SCReal(1), false);
    SymScalar Y(CEString("Y"), SCReal(1), false);
    if (focal_equation_is_shorter()) {
        // |Z| + |Z - v| = s (or the difference), Z = P - F1 and v = F2 - F1, squared twice:
        // 4 s^2 |Z|^2 = (s^2 - |v|^2 + 2 Z.v)^2.
        SymPoint const& F1 = focal_first;
        SymScalar const vx = focal_second.x() - F1.x(), vy = focal_second.y() - F1.y();
        SymScalar const zx = X - F1.x(), zy = Y - F1.y();
        SymScalar const s2 = focal_sum * focal_sum;
        // With foci (-3, 0) and (3, 0), s = 10 and d = 6, the point (5, 0) has Z = (8, 0) and v =
        // (6, 0): k = 100 - 36 + 96 = 160, and 160^2 = 25600 equals 4 * 100 * 64 on the left. The
        // stored distance stands in for |v|, so it must be the distance of these two foci.
        SymScalar const k = (s2 - focal_distance * focal_distance) + SymScalar(2) * (zx * vx + zy * vy);
        SymScalar const left = (SymScalar(4) * s2) * (zx * zx + zy * zy);
        return SymScalar(new EqualRValue(left, k * k, true, true), SCReal(0));
    }
    // The raw coefficients will do, whatever the negated flag says: changing the sign of all six
    // leaves the solutions of the equation the same.
    SymScalar a, b, c, d, e, f;
    get_coefficients(a, b, c, d, e, f);
    SymScalar two(2);
    // C, D and E are stored as half the factors of XY, X and Y, so the local copies are doubled; a
    // stored D of -1 becomes the term -2X.
    c = two * c;
    d = two * d;
    e = two * e;
    SymScalar lhs = (a * X) * X;
    lhs += (b * Y) * Y;
    lhs += (c * X) * Y;
    lhs += d * X;
    lhs += e * Y;
    lhs += f;
    return SymScalar(new EqualRValue(lhs, SymScalar(0), true, true), SCReal(0));
}

// Compares the point form alone: the size parameter by its current number, the coefficients, type
// and flags not at all.
bool SymEllipse::operator==(SymEllipse const& other) const {
    if (!(origin == other.origin)) return false;
    if (!(axis_point == other.axis_point)) return false;
    return !(size_parameter.RealValue().Value() != other.size_parameter.RealValue().Value());
}

void SymEllipse::move(SymPoint v) {
    origin += v;
    axis_point += v;
    // The coefficients stay where they were, and the equation with them.
    focal_known = false;
}

void SymEllipse::apply_transform(SymTransform const& t) {
    SymQuadraticForm q(constructor);
    get_SymQuadraticForm(q);
    q.apply_transform(t);
    set_points(q.entry(0, 0), q.entry(1, 1), q.entry(0, 1), q.entry(0, 2), q.entry(1, 2), q.entry(2, 2));
    set_coefficients(q.entry(0, 0), q.entry(1, 1), q.entry(0, 1), q.entry(0, 2), q.entry(1, 2), q.entry(2, 2));
    foci_valid = false;
    // From here on the transformed coefficients are the primary form, and the points are what
    // set_points derived from them.
    defined_by_points = false;
}

// The image is built afresh from its matrix, so e stays unchanged and its flags and focal
// definition are not carried over.
SymEllipse operator*(SymTransform const& t, SymEllipse const& e) {
    SymQuadraticForm q(e.constructor);
    e.get_SymQuadraticForm(q);
    q.apply_transform(t);
    return SymEllipse(q);
}

// Takes over numbers from a numeric conic while the exact expressions keep their structure.
void SymEllipse::SetRealEllipse(s_ellipse& e, bool rescale) {
    SCReal a, b;
    e.semi_principal_axes(a, b);
    origin.setrealxy(e.p1.x, e.p1.y);
    axis_point.setrealxy(e.p2.x, e.p2.y);
    SCReal size = b * b;
    // Squaring loses the sign of b, and a negative size parameter is how the point form marks a
    // hyperbola.
    if (type == hyperbola_type) size = -size;
    size_parameter.SetRealValue(size);
    SCReal incoming[6];
    e.get_coefficients(incoming[0], incoming[1], incoming[2], incoming[3], incoming[4], incoming[5]);
    SymScalar* mine[6] = {&A, &B, &C, &D, &E, &F};
    // Coefficients are fixed only up to a common factor, so the incoming ones are brought to the
    // scale of the present values. The first pair in which neither number is tiny sets the factor:
    // a present A of 2 against an incoming 1 gives k = 2, and an incoming F of -4 is stored as -8.
    if (rescale) {
        for (int i = 0; i < 6; ++i) {
            double now = incoming[i].AsDouble();
            double old = Value(*mine[i]);
            if (std::fabs(now) < 1e-8 || std::fabs(old) < 1e-8) continue;
            // k is computed before the loop below changes incoming[i], and one factor serves all
            // six, as different ones would give another conic. When no pair qualifies, the numbers
            // are stored unscaled.
            SCReal k = mine[i]->RealValue() * (SCReal(1) / incoming[i]);
            for (auto& value : incoming) value = value * k;
            break;
        }
    }
    for (int i = 0; i < 6; ++i) mine[i]->SetRealValue(incoming[i]);
}

s_ellipse SymEllipse::RealEllipse() const {
    // The third point is p1, the end of the second axis. This branch needs neither negated nor
    // reversed, which qualify the coefficient form.
    if (defined_by_points) return s_ellipse(origin.RealPoint(), axis_point.RealPoint(), p1().RealPoint(), type);
    auto read = [this](SymScalar const& x) { return negated ? -x.RealValue() : x.RealValue(); };
    s_ellipse e(read(A), read(B), read(C), read(D), read(E), read(F));
    if (reversed) e.flip_foci();
    return e;
}

void SymEllipse::ReevaluateRealValuesOfCoefficients() {
    SCRealReevaluateFunctional reevaluate;
    reevaluate.ApplyRecursive(A);
    reevaluate.ApplyRecursive(B);
    reevaluate.ApplyRecursive(C);
    reevaluate.ApplyRecursive(D);
    reevaluate.ApplyRecursive(E);
    reevaluate.ApplyRecursive(F);
    // Must follow the six updates, since the points are derived from the coefficients; a conic
    // defined by points keeps its point form.
    if (!defined_by_points) set_points();
}

// ---- invariants and axes ----

void SymEllipse::get_SymQuadraticForm(SymQuadraticForm& q) const {
    // Hands over the stored coefficients without applying the negated flag.
    q = SymQuadraticForm(constructor, A, B, C, D, E, F);
}

bool SymEllipse::is_close_to(SymEllipse const& other, SymScalar tol) const {
    SymQuadraticForm mine(constructor);
    SymQuadraticForm theirs(other.constructor);
    get_SymQuadraticForm(mine);
    other.get_SymQuadraticForm(theirs);
    // Entries are compared as they stand, not up to a factor: x^2 + y^2 - 1 and 2x^2 + 2y^2 - 2
    // are the same circle but differ by 1 in each diagonal entry.
    return mine.is_close_to(theirs, tol);
}

SymScalar SymEllipse::Delta() const {
    SymScalar a = Signed(A), b = Signed(B), c = Signed(C), d = Signed(D), e = Signed(E), f = Signed(F);
    SymScalar two(2);
    // Minus the determinant of the conic's matrix: the unit circle, with a = b = 1 and f = -1,
    // gives 1. Being cubic, it changes sign when all coefficients are negated, unlike the
    // quadratic cofactors below.
    return ((((a * e) * e - (a * f) * b) - ((two * e) * d) * c) + (b * d) * d) + (c * c) * f;
}

SymScalar SymEllipse::R() const {
    SymScalar a = Signed(A), b = Signed(B), c = Signed(C);
    // R is the difference of the two eigenvalues of [[a, c], [c, b]]. Without a mixed term it is
    // |a - b|, written without a root: a = 1 and b = 4 give 3.
    if (c.IsZero()) return Value(a) > Value(b) ? a - b : b - a;
    return sqrt(SymScalar(4) * pow(c, SymScalar(2)) + pow(a - b, SymScalar(2)));
}

// AA to FF are the cofactors of the matrix, named after the entry they belong to. Where both
// products contain a zero factor, the guards return a plain 0 at once, which keeps the expressions
// small.
SymScalar SymEllipse::AA() const {
    SymScalar b = Signed(B), e = Signed(E), f = Signed(F);
    if (f.IsZero() && e.IsZero()) return SymScalar(0);
    return b * f - pow(e, SymScalar(2));
}

SymScalar SymEllipse::BB() const {
    SymScalar a = Signed(A), d = Signed(D), f = Signed(F);
    if (f.IsZero() && d.IsZero()) return SymScalar(0);
    return f * a - pow(d, SymScalar(2));
}

SymScalar SymEllipse::CC() const {
    SymScalar c = Signed(C), d = Signed(D), e = Signed(E), f = Signed(F);
    if ((d.IsZero() || e.IsZero()) && (c.IsZero() || f.IsZero())) return SymScalar(0);
    return d * e - c * f;
}

SymScalar SymEllipse::DD() const {
    SymScalar b = Signed(B), c = Signed(C), d = Signed(D), e = Signed(E);
    if ((c.IsZero() || e.IsZero()) && (b.IsZero() || d.IsZero())) return SymScalar(0);
    return c * e - b * d;
}

SymScalar SymEllipse::EE() const {
    SymScalar a = Signed(A), c = Signed(C), d = Signed(D), e = Signed(E);
    if ((c.IsZero() || d.IsZero()) && (a.IsZero() || e.IsZero())) return SymScalar(0);
    return c * d - a * e;
}

SymScalar SymEllipse::FF() const {
    SymScalar a = Signed(A), b = Signed(B), c = Signed(C);
    // Positive for an ellipse, negative for a hyperbola and 0 for a parabola.
    return a * b - pow(c, SymScalar(2));
}

void SymEllipse::semi_principal_axes(SymScalar& a, SymScalar& b) const {
    a = distance(axis_point, origin);
    // The root is taken of a non-negative number, and the sign moves to b: a size of 9 gives b =
    // 3, a size of -9 gives b = -3.
    if (Value(size_parameter) >= 0) b = sqrt(size_parameter);
    else b = -sqrt(-size_parameter);
}

void SymEllipse::principal_axes(SymVector& first, SymVector& second) const {
    first = axis_point - origin;
    second = p1() - origin;
}

void SymEllipse::GetPrincipalAxisData(SymScalar& a, SymScalar& b, SymScalar& c, SymScalar& s) const {
    a = distance(origin, axis_point);
    // Goes by type rather than by sign, and b comes out positive for a hyperbola too, unlike in
    // semi_principal_axes.
    b = type == hyperbola_type ? sqrt(-size_parameter) : sqrt(size_parameter);
    SymVector w = axis_point - origin;
    // Cosine and sine of the axis direction: origin (0, 0) and axis point (3, 4) give a = 5, c =
    // 0.6 and s = 0.8. The axis point must differ from the origin, or a is 0.
    c = w.x() / a;
    s = w.y() / a;
}

SymScalar SymEllipse::area() const {
    SymScalar a, b;
    semi_principal_axes(a, b);
    // An ellipse with its axis point at distance 5 and size parameter 9 has b = 3 and area 15 pi.
    return (SymPi() * a) * b;
}

SymPoint SymEllipse::p1() const {
    SymVector w = axis_point - origin;
    SymVector n = w.perpendicular();
    // The size parameter is negative for a hyperbola, so its sign is removed before the root is
    // taken.
    SymScalar r = Value(size_parameter) >= 0 ? sqrt(size_parameter) : sqrt(-size_parameter);
    return SymPoint(origin + r * n);
}

SymEllipse SymCircle::aSymEllipse(SymGeometryConstructor* constructor) const {
    SymScalar two(2);
    // The circle's D and E are the whole factors of x and y, whereas a conic stores half of them:
    // x^2 + y^2 - 6x + 5 = 0 passes -3 as D.
    return SymEllipse(constructor, SymScalar(1), SymScalar(1), SymScalar(0), D / two, E / two, F);
}
