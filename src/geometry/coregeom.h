#pragma once

// Numeric plane geometry values: vectors, points, lines, circles, affine
// transforms, axis-aligned boxes and segments, quadratic forms and conics. Every coordinate is an SCReal,
// so each result carries the first and second time derivatives of its inputs.
// Nothing here throws or reports an error: degenerate input has a defined
// result, and threshold tests compare values only.

#include "algebra/SCPrimitiveReal.h"

class CEString;
class SWInterval;
class s_ellipse;

class s_geometry {
public:
    virtual ~s_geometry() = default;

    // Appends one signed term of a sum ("-x", "+2*y", "+3") to text; a
    // coefficient that prints as "0" adds nothing and leaves first as it is.
    static void add_term_to_string(CEString& text, SCReal coefficient, CEString const& variable, bool& first,
                                   int precision);
};

class s_vector : public s_geometry {
public:
    s_vector() = default;
    s_vector(SCReal const& x_value, SCReal const& y_value) : x(x_value), y(y_value) {}

    // x for 0, y for 1, 0 for any other index.
    SCReal component(int index) const;
    // The Euclidean length; exactly 0 when the squared length is at most 1e-12.
    SCReal length() const;
    // Unit length in place; a vector of length 0 becomes (1, 0).
    void normalise();
    s_vector normalvector() const;
    // The unit vector a quarter turn anticlockwise; (1, 0) for the zero vector.
    s_vector perpendicular() const;
    // The angle is a constant: only the components' derivatives are carried.
    s_vector rotated(double angle) const;
    SCReal infinitynorm() const;
    int mincomponent() const;
    int maxcomponent() const;
    CEString as_string(int precision) const;
    void print(char** buffer) const;

    SCReal x;
    SCReal y;
};

class s_point : public s_vector {
public:
    s_point() = default;
    s_point(SCReal const& x_value, SCReal const& y_value) : s_vector(x_value, y_value) {}
    s_point(s_vector const& v) : s_vector(v.x, v.y) {}

    // Both coordinates finite and within 1e-8 above an integer.
    bool IsIntegerPoint() const;
};

inline s_vector operator-(s_vector const& a) { return s_vector(-a.x, -a.y); }
inline s_vector operator+(s_vector const& a, s_vector const& b) { return s_vector(a.x + b.x, a.y + b.y); }
inline s_vector operator-(s_vector const& a, s_vector const& b) { return s_vector(a.x - b.x, a.y - b.y); }
inline s_vector& operator+=(s_vector& a, s_vector const& b) {
    a.x += b.x;
    a.y += b.y;
    return a;
}
inline s_vector& operator-=(s_vector& a, s_vector const& b) {
    a.x -= b.x;
    a.y -= b.y;
    return a;
}
inline s_vector& operator*=(s_vector& a, SCReal const& k) {
    a.x = a.x * k;
    a.y = a.y * k;
    return a;
}
// Dot product.
inline SCReal operator*(s_vector const& a, s_vector const& b) { return a.x * b.x + a.y * b.y; }
inline s_vector operator*(SCReal const& k, s_vector const& a) { return s_vector(k * a.x, k * a.y); }
inline s_vector operator*(s_vector const& a, SCReal const& k) { return s_vector(k * a.x, k * a.y); }
// Plane cross product; positive when b lies anticlockwise of a.
inline SCReal operator^(s_vector const& a, s_vector const& b) { return a.x * b.y - a.y * b.x; }
// Values only; derivatives do not take part.
inline bool operator==(s_vector const& a, s_vector const& b) { return !(a.x != b.x) && !(a.y != b.y); }

class s_vector3D : public s_geometry {
public:
    s_vector3D() = default;
    s_vector3D(SCReal const& x_value, SCReal const& y_value, SCReal const& z_value)
        : x(x_value), y(y_value), z(z_value) {}

    SCReal component(int index) const;
    SCReal length() const;
    // Unit length in place; a vector of length 0 is left unchanged.
    void normalise();
    int mincomponent() const;
    int maxcomponent() const;
    SCReal infinitynorm() const;
    s_vector3D perpendicular() const;

    SCReal x;
    SCReal y;
    SCReal z;
};

s_vector3D operator-(s_vector3D const& a);
s_vector3D operator+(s_vector3D const& a, s_vector3D const& b);
s_vector3D operator-(s_vector3D const& a, s_vector3D const& b);
s_vector3D& operator+=(s_vector3D& a, s_vector3D const& b);
s_vector3D& operator-=(s_vector3D& a, s_vector3D const& b);
s_vector3D& operator*=(s_vector3D& a, SCReal const& k);
SCReal operator*(s_vector3D const& a, s_vector3D const& b);
s_vector3D operator*(SCReal const& k, s_vector3D const& a);
s_vector3D operator*(s_vector3D const& a, SCReal const& k);
s_vector3D operator^(s_vector3D const& a, s_vector3D const& b);

// ---- lines and circles ------------------------------------------------------------

// 0 selects the homogeneous form, anything else the slope-intercept form.
using LineEquationStyle = int;
// Circles have one form; the style is ignored.
using CircleEquationStyle = int;

// The product sign between a coefficient and its variable in equation texts.
extern char const* const TimesString;

// The line a*x + b*y + c = 0 as its normal (a, b) and constant c. The normal's
// orientation is part of the value; for a unit normal a*x + b*y + c is the
// signed distance, positive on the side the normal points to.
class s_line : public s_geometry {
public:
    s_line() : normal(SCReal(1), SCReal(0)) {}
    s_line(SCReal const& a, SCReal const& b, SCReal const& c_value) : normal(a, b), c(c_value) {}

    // Scales to a unit normal; a normal shorter than 1e-8 is left as it is.
    void normalise();
    CEString homogeneous_equation(int precision) const;
    CEString slope_intercept_equation(int precision) const;
    CEString equation_as_string(LineEquationStyle style, int precision) const;
    void print(char** buffer) const;

    s_vector normal;
    SCReal c;
};

inline s_line operator-(s_line const& line) { return s_line(-line.normal.x, -line.normal.y, -line.c); }

class s_circle : public s_geometry {
public:
    s_circle() : radius(1) {}
    s_circle(s_point const& centre_value, SCReal const& radius_value) : centre(centre_value), radius(radius_value) {}
    // From the triple (x, y, r).
    explicit s_circle(s_vector3D const& v) : centre(v.x, v.y), radius(v.z) {}

    // (cx, cy, cx^2 + cy^2 - r^2): the power of the origin in the third place.
    s_vector3D as_vector3D() const;
    // The conic (1, 1, 0, -cx, -cy, cx^2 + cy^2 - r^2), built from coefficients.
    s_ellipse as_ellipse() const;
    CEString equation_as_string(CircleEquationStyle style, int precision) const;
    void print(char** buffer) const;

    s_point centre;
    SCReal radius;
};

SCReal distance(s_point p, s_point q);
// a*p.x + b*p.y + c, signed and unscaled.
SCReal distance(s_point p, s_line line);
SCReal distance(s_point p, s_circle circle);
// From p to the segment from a to b.
SCReal distance(s_point p, s_point a, s_point b);
// Negative when the line cuts the circle.
SCReal distance(s_line line, s_circle circle);
// Clearance between circles apart or nested; negative or zero when they cross.
SCReal distance(s_circle c1, s_circle c2);
bool between(s_point p, s_point a, s_point b);
// Direction angles in [0, 2pi).
SCReal angle(s_vector v);
SCReal angle(s_vector u, s_vector v);
SCReal angle(s_line line);
SCReal angle(s_line l1, s_line l2);
// The unsigned angle at q in [0, pi].
SCReal angle(s_point p, s_point q, s_point r);
s_point interpolate(s_point const& p, s_point const& q, double t);
// The points where the segment from p1 to p2 meets the circle, in order along
// the segment; returns how many (0, 1 or 2).
int intersects(s_point p1, s_point p2, s_circle circle, s_point& first, s_point& second);

// Finite kind and a finite stored double.
bool is_finite_value(SCReal const& value);
// Every coordinate a finite value.
bool is_finite_vector(s_vector const& v);
bool is_finite_vector(s_vector3D const& v);
// Both coordinates' stored doubles finite, whatever their kinds say.
bool has_finite_doubles(s_vector const& v);

// ---- affine transforms ---------------------------------------------------------------

// The plane affine map with the matrix of its inverse kept beside it. Both
// matrices are row-major 3x3 with bottom row (0, 0, 1).
class transform : public s_geometry {
public:
    transform();
    transform(s_vector const& r1, s_vector const& r2, s_vector const& t, s_vector const& ir1, s_vector const& ir2,
              s_vector const& it);

    void setdetandscale();
    // Exchanges the forward and the inverse matrix.
    void invert();
    transform inverse() const;
    SCReal determinant() const { return det; }
    SCReal scale() const { return scalefactor; }
    void getarray(SCReal* out) const;
    void getinversearray(SCReal* out) const;
    // Whether the image of the unit circle is a circle (to 1e-8 in its coefficients).
    bool is_similarity() const;

    SCReal matrix[3][3];
    SCReal inverse_matrix[3][3];
    SCReal det;
    // sqrt(|det|), or 0 when |det| is at most 1e-12.
    SCReal scalefactor;
};

transform rotate(SCReal c, SCReal s);
transform rotate(SCReal angle);
transform rotate(SCReal angle, s_point centre);
transform scalexy(SCReal sx, SCReal sy);
transform dilate(SCReal k);
transform dilate(SCReal k, s_point centre);
transform translate(s_vector v);
transform reflect_in_y_axis();
transform reflect_in_x_axis();
// For unit vectors, the rotation turning the direction of v onto that of u.
transform aligndirections(s_vector u, s_vector v);
// singular is 1 when |det| < 1e-8; the inverse is then the unscaled adjugate.
transform createtransform(s_vector const& r1, s_vector const& r2, s_vector const& t, int& singular);
transform alignpointpairs(s_point p1, s_point p2, s_point q1, s_point q2);
transform alignpointandline(s_point p, s_line l, s_point q, s_line m);
transform align_with_y_axis(s_line line);
// The reflection in a normalised line.
transform reflect(s_line line);
// failed is 1 (and the identity returned) when either pair coincides.
transform similarity(s_point p1, s_point p2, s_point q1, s_point q2, int& failed);
// failed is written only on failure: 1, with the identity returned.
transform affine(s_point p1, s_point p2, s_point q1, s_point q2, int& failed);

// Takes l1 onto l2, normal direction included: a rotation about their crossing,
// or for parallel lines a translation (same normals) or a reflection (opposite).
transform align(s_line l1, s_line l2);
// Takes the crossing of l1 and l2 to that of m1 and m2 and l1 onto m1; align(l1, m1)
// when either pair does not cross.
transform alignlinepairs(s_line l1, s_line l2, s_line m1, s_line m2);

// B first, then A.
transform operator*(transform const& a, transform const& b);
// The linear part only: vectors do not translate.
s_vector operator*(transform const& t, s_vector v);
s_point operator*(transform const& t, s_point p);
// The image line, normalised.
s_line operator*(transform const& t, s_line line);
// Always a circle: the radius scales by sqrt(|det|).
s_circle operator*(transform const& t, s_circle circle);

// ---- boxes and segments ------------------------------------------------------------------

class s_line_segment;

// An axis-aligned box, y growing upward. Nothing keeps the bounds ordered
// except the constructor from two corners and augment.
class s_region : public s_geometry {
public:
    s_region() = default;
    s_region(s_point a, s_point b);
    s_region(SWInterval const& x, SWInterval const& y);
    s_region(SCReal xmin_value, SCReal ymin_value, SCReal xmax_value, SCReal ymax_value);

    void augment(s_point p);
    void augment(s_region r);
    // Borders included, without tolerance.
    bool contains(s_point const& p) const;
    bool IsInside(s_point p) const;
    SWInterval XInterval() const;
    SWInterval YInterval() const;
    // Widens a side shorter than 1e-8 to 0.1.
    void MakeNonZero();
    // Whether the segment from p to q meets the box.
    bool intersects(s_point p, s_point q) const;
    // Boxes apart by at most 1e-12 intersect.
    bool intersects(s_region const& r) const;
    bool intersects(s_line const& line) const;
    bool intersects(s_circle const& circle) const;
    bool intersects(s_ellipse const& conic) const;
    // The common box; a copy of this one when they do not intersect.
    s_region intersect(s_region const& r) const;
    // The visible part of the line; meaningful only when visible is set.
    s_line_segment Clip(s_line const& line, bool& visible) const;

    SCReal xmin;
    SCReal xmax;
    SCReal ymax;
    SCReal ymin;
    // 0 until the box has received a point.
    int defined = 0;
};

class s_line_segment {
public:
    s_line_segment() = default;
    s_line_segment(SCReal x1, SCReal y1, SCReal x2, SCReal y2) : start(x1, y1), end(x2, y2) {}
    s_line_segment(s_point start_value, s_point end_value) : start(start_value), end(end_value) {}

    // Bits 8 left, 4 right, 2 below, 1 above; within 1e-12 outside counts as inside.
    static int setoutcode(SCReal const& x, SCReal const& y, s_region const& region);
    // The part inside the region; meaningful only when visible is set.
    // Non-finite coordinates are never visible.
    s_line_segment Clip(s_region const& region, bool& visible) const;

    s_point start;
    s_point end;
};

// The box bounding the images of the four corners; always defined.
s_region operator*(transform const& t, s_region const& region);

// 0 when the segments p1p2 and p3p4 do not meet; 2 when they meet at an end
// of the second segment (or, parallel, when an end of one lies on the other
// as tested first), 1 otherwise.
unsigned line_intersects_line(s_point p1, s_point p2, s_point p3, s_point p4);

// ---- quadratic forms -------------------------------------------------------------------
//
// Conic coefficients always come in the order A, B, C, D, E, F of
// A*x^2 + B*y^2 + 2C*x*y + 2D*x + 2E*y + F = 0: C, D and E are half the
// coefficients of x*y, x and y.

// A conic as the symmetric matrix of its homogeneous equation,
// [[A, C, D], [C, B, E], [D, E, F]]. Every writer keeps it symmetric; the
// scale is never normalised. The default is the unit circle.
class quadratic_form : public s_geometry {
public:
    quadratic_form();
    quadratic_form(SCReal A, SCReal B, SCReal C, SCReal D, SCReal E, SCReal F);

    void set_coefficients(SCReal A, SCReal B, SCReal C, SCReal D, SCReal E, SCReal F);
    // Every entry within tol (inclusive) of q's.
    bool is_close_to(quadratic_form const& q, SCReal tol) const;
    SCReal evaluate(s_point p) const;
    // The homogeneous value at (x, y, z).
    SCReal evaluate(s_vector3D v) const;

    // The form of the image of the conic under t.
    void apply_transform(transform const& t);
    // The adjugate (the dual conic up to a factor); this form is unchanged.
    void dual(quadratic_form& out) const;
    // 0 with out untouched when |det| < 1e-8; 1 with the inverse otherwise.
    int find_inverse(quadratic_form& out) const;
    SCReal Delta() const;
    // The trace of adj(this) * q: det(l*M + N) = Delta(M) l^3 + Theta(M, N) l^2 + Theta(N, M) l + Delta(N).
    SCReal Theta(quadratic_form const& q) const;

    bool can_split_into_lines() const;
    // The two normalised lines whose product is the conic. A negative radicand
    // (no real line pair) gives indeterminate lines.
    void split_into_lines(s_line& l1, s_line& l2) const;

    int solve_linear(SCReal a, SCReal b, SCReal c, s_vector& r1, s_vector& r2, int& flag) const;
    int solve_linear(SCReal a, SCReal b, SCReal c, s_vector3D& r1, s_vector3D& r2, int& flag) const;
    int solve_linears(SCReal a1, SCReal b1, SCReal c1, SCReal e1, SCReal a2, SCReal b2, SCReal c2, SCReal e2,
                      s_vector3D& r1, s_vector3D& r2, int& flag) const;

    SCReal matrix[3][3];
};

// The points where the line a*x + b*y + c = 0 meets the conic: the count, and
// first (and second) only when status stays 0.
int solve_quadratic_form_linear(quadratic_form const& Q, SCReal a, SCReal b, SCReal c, s_vector& first,
                                s_vector& second, int& status);
// The same in homogeneous coordinates, for the line a*x + b*y + c*z = 0 through
// the origin of homogeneous space; one coordinate of each solution is 1.
int solve_quadratic_form_linear(quadratic_form const& Q, SCReal a, SCReal b, SCReal c, s_vector3D& first,
                                s_vector3D& second, int& status);
// The cone of the form in (x, y, z) cut with a_i*x + b_i*y + c_i*z = e_i.
int solve_quadratic_form_linears(quadratic_form const& Q, SCReal a1, SCReal b1, SCReal c1, SCReal e1, SCReal a2,
                                 SCReal b2, SCReal c2, SCReal e2, s_vector3D& first, s_vector3D& second, int& status);
// The coefficients of the product of the two (unnormalised) line equations.
void line_product(s_line const& l1, s_line const& l2, SCReal& A, SCReal& B, SCReal& C, SCReal& D, SCReal& E, SCReal& F);
// Where the segment from p to q meets the conic: 0, 1 (the point in r1) or 2.
int intersects(s_point p, s_point q, quadratic_form const& Q, s_point& r1, s_point& r2);

// ---- general conics ----------------------------------------------------------------------

enum conic_type : int {
    ellipse_type = 0,
    hyperbola_type = 1,
    parabola_type = 2,
    line_pair_type = 3,
    undefined_type = 4,
};

// A conic held both as its six coefficients and as defining points:
//   ellipse, hyperbola: p1 the centre, p2 the end of the first (from
//     coefficients: major or transverse) semi-axis, p3 the end of the second;
//   parabola: p1 the vertex, p2 the focus;
//   line pair: line1 and line2, p1 their crossing when derived from coefficients.
// defined_by_points says which side was given; the other is derived from it,
// and every change keeps both sides describing the same conic.
class s_ellipse : public s_geometry {
public:
    s_ellipse();
    s_ellipse(SCReal A, SCReal B, SCReal C, SCReal D, SCReal E, SCReal F);
    explicit s_ellipse(quadratic_form const& q);
    // A parabola; note the order: focus first.
    s_ellipse(s_point const& focus, s_point const& vertex);
    s_ellipse(s_point q1, s_point q2, s_point q3, conic_type t);
    // A line pair.
    s_ellipse(s_line const& l1, s_line const& l2);

    // Points and type from coefficients (not stored); false when none follow.
    bool set_points(SCReal const& A, SCReal const& B, SCReal const& C, SCReal const& D, SCReal const& E,
                    SCReal const& F);
    bool set_parabola_points(SCReal const& A, SCReal const& B, SCReal const& C, SCReal const& D, SCReal const& E,
                             SCReal const& F);
    // Coefficients from points and type.
    void set_coefficients();
    // The map from the standard conic of the type (unit circle, x^2 - y^2 = 1,
    // y = x^2) onto this one.
    transform get_transform() const;

    // A to F for 0 to 5; 0 otherwise.
    SCReal coefficient(int i) const;
    void get_coefficients(SCReal& a, SCReal& b, SCReal& c, SCReal& d, SCReal& e, SCReal& f) const;
    // The first of A to E at least 1e-8 in magnitude, else F.
    SCReal leading_coefficient() const;
    void get_coefficients_positive_lc(SCReal& a, SCReal& b, SCReal& c, SCReal& d, SCReal& e, SCReal& f) const;
    void get_quadratic_form(quadratic_form& q) const;
    // k with this conic's coefficients close to k times other's.
    SCReal scale_factor(s_ellipse const& other) const;
    void apply_scale_factor_to_coefficients(SCReal k);

    // The three defining points only.
    bool operator==(s_ellipse const& e) const;
    bool is_close_to(s_ellipse const& e, SCReal tol) const;

    void principal_axes(s_vector& u, s_vector& v) const;
    // b is negative for a hyperbola.
    void semi_principal_axes(SCReal& a, SCReal& b) const;
    void get_focus_vertex(s_point& focus, s_point& vertex) const;
    void get_foci(s_point& f1, s_point& f2) const;

    // Translates the conic by v, points and coefficients alike.
    void move(s_point v);
    // Maps the conic through t in place; afterwards it is defined by its coefficients.
    void apply_transform(transform const& t);
    // Chooses the other mirror placement of the derived points; only for a
    // conic given by coefficients.
    void flip_foci();

    SCReal semi_major_axis() const;
    SCReal semi_minor_axis() const;
    SCReal area() const;
    SCReal trace() const;
    SCReal evaluate_equation_at(s_point const& p) const;
    // 2 on the curve (|value| < 1e-8), 1 positive side, 0 negative side.
    int classify_point(s_point const& p) const;
    s_line join_point_to_center(s_point const& p) const;
    // err is always 0.
    s_point evaluate(SCReal const& t, int& err) const;
    // An ordering parameter along the curve, not evaluate's argument.
    SCReal get_parameter(s_point const& p) const;
    s_point project_point_on_curve(s_point p) const;
    CEString equation_as_string(int precision) const;

    s_point p1;
    s_point p2;
    s_point p3;
    s_line line1;
    s_line line2;
    SCReal A;
    SCReal B;
    SCReal C;
    SCReal D;
    SCReal E;
    SCReal F;
    bool defined_by_points = true;
    conic_type type = ellipse_type;
    bool foci_flipped = false;
};

// The image conic, built from the mapped coefficients.
s_ellipse operator*(transform const& t, s_ellipse const& e);
