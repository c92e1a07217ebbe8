#pragma once

// The symbolic construction solver: closed forms of the elementary
// construction problems on symbolic values.
//
// Conventions shared by every primitive:
// - a line is normal . p + constant = 0; the normal need not have length 1,
//   and the signed distance of p is (normal . p + constant) / |normal|,
//   positive on the side the normal points to;
// - perp(v) is the quarter turn anticlockwise (-y, x), not normalised;
// - an int side picks one of two solutions: negative takes the other sign,
//   zero acts like +1 unless a primitive says otherwise;
// - an int& status is 0 for success and 1 for no solution; primitives that
//   never write it leave the caller's value;
// - numeric arguments are the numeric solution of the same construction:
//   they seed new free variables or choose among solutions by the cached
//   values, and the symbolic result is built from symbolic values only;
// - subexpressions handed to the model become intermediate variables except
//   the constants 0 and 1. Without a model nothing is named: an intermediate
//   is its own expression and a free variable a number.
// Nothing throws; non-finite input travels inside the numbers.

#include "symgeometry/SymQuadraticSolver.h"

class SCReal;
enum conic_type : int;
class SymCircle;
class SymEllipse;
class SymGeomModel;
class SymLine;
class SymPoint;
class SymQuadraticForm;
class SymScalar;
class SymVector;
class SymVector3D;
struct ConicCoefficients;
class gline;
class quadratic_form;
class gpoint;
class s_circle;
class s_ellipse;
class s_line;
class s_point;

// Below unit size the number type's zero stays where it is while the figure shrinks: a product
// of two of its lengths (a triangle's doubled area, a squared distance) is under it for a figure
// a millionth of the size, and a divisor there reads as none. Both sides of such a quotient are
// taken times this, the square of the unit's inverse there, so that they are as large as their
// copies' at unit size; 1 at unit size and above.
double InverseUnitSquared();

class SymGeometryConstructor {
public:
    explicit SymGeometryConstructor(SymGeomModel* model) : m_model(model), m_quadratic_solver(model) {}

    // The solver without a model, for values made without a constructor:
    // it names nothing and keeps no state.
    static SymGeometryConstructor& Unmodelled();

    // ---- points and lines by incidence, angle and direction ----
    // By Cramer's rule; the determinant is named once for both coordinates.
    SymPoint point_tl_tl(SymLine L1, SymLine L2);
    // Normal perp(P2 - P1), not normalised, through P1; the line is not read.
    SymLine line_tp_tp(SymPoint P1, SymPoint P2, SymLine unused);
    // Written with the known length between the points or the known
    // direction angle: with an angle the direction is the unit polar vector,
    // negated for side < 0; else P2 - P1 for side > 0 and P1 - P2 otherwise,
    // the normal divided by the length and flagged unit when one is given.
    SymLine line_tp_tp(SymPoint P1, SymPoint P2, int side, SymScalar length, bool have_length, SymScalar angle,
                       bool have_angle);
    // The foot of the perpendicular from P.
    SymPoint projectpointonline(SymPoint P, SymLine L);
    // The same foot written with h, the signed distance of P from L.
    SymPoint projectpointonline(SymPoint P, SymLine L, SymScalar h);
    SymPoint reflect_point_in_line(SymPoint P, SymLine L);
    // Normal P2 - P1 through the midpoint.
    SymLine perpendicular_bisector(SymPoint P1, SymPoint P2);
    // Two polar vectors give the unit polar vector at the mean angle (turned
    // by pi when the angles lie more than pi apart); otherwise the sum of the
    // two normalised vectors.
    SymVector bisector_vector(SymVector u, SymVector v);
    // A side of -1 flips that line's normal; the result runs along the
    // bisecting direction, through P when use_point is set, else through the
    // intersection of the lines.
    SymLine angle_bisector(SymLine L1, int s1, SymLine L2, int s2, SymPoint P, bool use_point);
    SymLine angle_bisector(SymLine L1, int s1, SymLine L2, int s2);
    // Through P, the normal of L turned anticlockwise by the angle.
    SymLine line_al_tp(SymLine L, SymScalar angle, SymPoint P);
    // The turned normal with a new free constant |n| * value.
    SymLine line_al(SymLine L, SymScalar angle, SCReal value);
    // Direction v, normal perp(v), a new free constant |n| * value.
    SymLine line_direction(SymVector v, SCReal value);
    // The points at signed distance d from L.
    SymLine line_offset(SymLine L, SymScalar d);
    // A free point on L at the position of q along it, a new distance
    // variable; both numeric objects given, the notifier hears of it.
    SymPoint point_tl(SymLine L, s_point q, gline* numeric_line, gpoint* numeric_point);
    // The same point measured along L from the foot of base, a point the line is made through: the
    // new distance variable is the point's place relative to base, so that a page which moves base
    // carries the point with it. The notifier hears of a distance along the line from base.
    SymPoint point_tl_from(SymLine L, SymPoint base, s_point q, gline* numeric_line, gpoint* numeric_base,
                           gpoint* numeric_point);
    // The numeric position of such a point: the foot of q on the line.
    s_point numeric_point_tl(s_line line, s_point q);

    // ---- points and lines by distance ----
    // None of these tests solvability: missing solutions give non-finite
    // values. The status arguments are set to 0 and never to anything else.

    // At distance r1 from P1 and r2 from P2, d the known |P2 - P1|; side +1 is
    // left of the direction from P1 to P2. Coincident centres with equal radii
    // give a point of the circle in a new free direction seeded from q.
    // With toward, the side is not fixed: the point is the meeting on toward's side of the
    // centres' line wherever the values put the centres, the one nearer toward.
    SymPoint point_dp_dp(SymPoint P1, SymScalar r1, SymPoint P2, SymScalar r2, SymScalar d, int side, int& status,
                         s_point q, s_point const* toward = nullptr);
    // On L at distance r from P, h the known signed distance of P from L;
    // side +1 moves along perp(normal) from the foot. With toward, the point is
    // the meeting on toward's side of the foot along L, the one nearer toward.
    SymPoint point_dp_tl(SymPoint P, SymScalar r, SymLine L, SymScalar h, int side, int& status,
                         s_point const* toward = nullptr);
    // At distance r from P and signed distance e from L.
    SymPoint point_dp_dl(SymPoint P, SymScalar r, SymLine L, SymScalar e, SymScalar h, int side, int& status,
                         s_point const* toward = nullptr);
    // At signed distances e1 from L1 and e2 from L2; status and point not read.
    SymPoint point_dl_dl(SymLine L1, SymScalar e1, SymLine L2, SymScalar e2, int& status, SymPoint unused);
    // At distance r from P in a new free direction theta seeded from q.
    SymPoint point_dp(SymPoint P, SymScalar r, s_point q, SymScalar& theta);
    // Free at signed distance e from L, seeded from q; nobody is notified.
    SymPoint point_dl(SymLine L, SymScalar e, s_point q);
    // At the larger radius from the larger circle's centre towards the other.
    SymPoint point_at_circle_tangency(SymCircle C1, SymCircle C2);
    // The line with n . P1 + c = r1 and n . P2 + c = r2 and a unit normal;
    // which = 1 and any other value give the two mirror-image tangents.
    SymLine line_dp_dp(SymPoint P1, SymScalar r1, SymPoint P2, SymScalar r2, int which, int& status);
    // Through P with a unit polar normal at a new angle seeded from l.
    SymLine line_tp(SymPoint P, SymScalar unused, s_line l, gline* unused_line);
    // P at signed distance e, the normal's direction free as in line_tp.
    SymLine line_dp(SymPoint P, SymScalar e, s_line l, gline* numeric_line);
    SymLine line_al_dp(SymLine L, SymScalar angle, SymPoint P, SymScalar e);
    SymLine line_direction_dp(SymVector v, SymPoint P, SymScalar e);

    // ---- circles tangent to lines and through points ----
    // The condition a x + b y + k r = right that the circle (x, y, r) lies at
    // distance d from the line on the side's side: with a nonzero radius flag
    // the circle keeps the distance, with 0 only its centre.
    void linear_coefficients_circle_dl(SymLine line, SymScalar d, int radius_flag, int side, SymVector3D& coefficients,
                                       SymScalar& right);
    // Cramer's rule over one named determinant. A determinant whose value is
    // below 1e-12 in magnitude sets the status to 1 and gives (0, 0, 0);
    // otherwise the status is not written.
    SymVector3D solvelinears(SymVector3D A1, SymScalar h1, SymVector3D A2, SymScalar h2, SymVector3D A3, SymScalar h3,
                             int& status);
    // The circle at distances from three lines, each with its radius flag
    // and side; the radius as solved, unsigned. A singular system sets the
    // status to 1 and gives the unit circle at the origin.
    SymCircle circle_dl_dl_dl(SymLine line1, SymScalar d1, int radius_flag1, int side1, SymLine line2, SymScalar d2,
                              int radius_flag2, int side2, SymLine line3, SymScalar d3, int radius_flag3, int side3,
                              int& status);
    // Circles through P, a point of line1, touching line1 at P (tangent1) or
    // centred on it, and touching line2 (tangent2) or centred on it. Parallel
    // normals (cross below 1e-6), or perpendicular lines for a centre on
    // line1 (|1 - S| below 1e-12), set the status to 1 and write neither
    // circle; otherwise the status is not written. Centred on line1, circle1
    // is the larger circle.
    void circles_tpl_tl(SymPoint P, SymLine line1, int side1, bool tangent1, SymLine line2, int side2, bool tangent2,
                        SymCircle& circle1, SymCircle& circle2, int& status);
    // Twice the triangle's area, negated where its value is negative.
    SymScalar AreaTimes2(SymPoint P1, SymPoint P2, SymPoint P3);
    // Centre from two perpendicular bisectors, radius abc / (2 AreaTimes2).
    SymCircle circle_tp_tp_tp(SymPoint P1, SymPoint P2, SymPoint P3);
    // Radius |d / (2 sin alpha)| from a side d and the opposite angle alpha.
    SymCircle circle_tp_tp_tp(SymPoint P1, SymPoint P2, SymPoint P3, SymScalar d, SymScalar alpha);
    // Through P1 and P2, touching the line at P1; the status is set to 0.
    SymCircle special_circle_tp_tp_tl(SymPoint P1, SymPoint P2, SymLine line, int& status);

    // ---- circles touching mutually touching circles ----
    // Descartes' theorem in curvatures; each root and radius is named. The
    // external and all-inside radii return 1 and leave R2 alone; the radius
    // inside the first returns 2 when R2's value is at least 0.
    int ttc_radius_external(SymScalar r1, SymScalar r2, SymScalar r3, SymScalar& R, SymScalar& R2);
    int ttc_radius_inside_first(SymScalar r1, SymScalar r2, SymScalar r3, SymScalar& R, SymScalar& R2);
    int ttc_all_inside_me(SymScalar r1, SymScalar r2, SymScalar r3, SymScalar& R, SymScalar& R2);
    // The circle touching three pairwise touching circles, each from outside
    // where its flag is 1 and from inside otherwise; root picks the second
    // radius inside the first when it is 1, and N is the numeric centre.
    // Exactly one flag of 1 sets the status to 1 and gives the unit circle.
    // The circle holding all three has its centre on the side of c1 c2 whose
    // point touches c3, by the cached values.
    SymCircle circle_tangent_to_three_circles(SymCircle c1, int flag1, SymCircle c2, int flag2, SymCircle c3, int flag3,
                                              int root, s_point N, int& status);

    // The circle touching two circles from outside and a line both of them
    // touch. A flag other than 1, or centres not strictly on one side of the
    // line, set the status to 1 and give the unit circle.
    SymCircle circle_tangent_to_two_circles_and_line(SymCircle c1, int flag1, SymCircle c2, int flag2, SymLine line,
                                                     int& status);
    // The neighbour of c in the chain of circles inscribed between two lines,
    // towards k times the quarter turn of line1's normal. Parallel lines
    // move the centre by 2k r times that quarter turn as stored. The status
    // is set to 0.
    SymCircle circle_tangent_to_circle_and_two_lines(SymCircle c, SymLine line1, int k, SymLine line2, int& status);

    // ---- chords in circle space: (x, y, r) of a circle ----
    // The line X0 + t D common to the planes N1 . X = h1 and N2 . X = h2; X0
    // is its point nearest the origin. Parallel planes are not tested. The
    // status is not used.
    void s_parametric_line(SymVector3D N1, SymScalar h1, SymVector3D N2, SymScalar h2, SymVector3D& X0, SymVector3D& D,
                           int& status);
    // Where that line meets (x - cx)^2 + (y - cy)^2 = R^2. A nonzero status
    // on entry returns 0 and writes nothing; the status is never written.
    // single passes to SymSolvequad.
    int s_cylinderchord(SymVector3D N1, SymScalar h1, SymVector3D N2, SymScalar h2, SymVector c, SymScalar R,
                        SymVector3D& X1, SymVector3D& X2, int& status, bool single);
    // The same with (x - qx)^2 + (y - qy)^2 - (r - qr)^2 = k^2.
    int s_hyperboloidchord(SymVector3D N1, SymScalar h1, SymVector3D N2, SymScalar h2, SymVector3D Q, SymScalar k,
                           SymVector3D& X1, SymVector3D& X2, int& status, bool single);
    // b nonzero: the cone (x - qx)^2 + (y - qy)^2 = (r - b qr)^2, k unused;
    // b zero: the cylinder about (qx, qy) of radius sqrt(qr^2 + k^2).
    int gspecialhchord(SymVector3D N1, SymScalar h1, SymVector3D N2, SymScalar h2, SymVector3D Q, SymScalar k, int b,
                       SymVector3D& X1, SymVector3D& X2, int& status, bool single);

    // ---- circles at distances from points and lines ----
    // The circle with |C - Pi| = r - si di for each point (si = +1: Pi
    // inside at distance di): two planes and P2's cone meet as a chord. Of two
    // candidates with positive radius the numeric branch sign times root
    // picks; none sets the status to 1 and gives the unit circle. The status
    // is reset before the chord; the spare int is not read.
    // With a guide, of two candidates whose branch signs agree (the sign
    // cannot tell them apart) the one whose numeric value is nearer it.
    SymCircle circle_dp_dp_dp(SymPoint P1, SymScalar d1, int s1, SymPoint P2, SymScalar d2, int s2, SymPoint P3,
                              SymScalar d3, int s3, int root, int spare, int& status, bool single,
                              s_circle const* guide = nullptr);
    // +1 when (C - B or A - B) ^ (D - B) is positive, C - B when k is
    // nonzero; a negative k first becomes 1 when |BC| > |AB|, else 0.
    int disc_c_dp_dp_dp(SymPoint A, SymPoint B, SymPoint C, SymPoint D, int& k);
    // Here the point sides enter unnegated: |C - Pi| = r + si di. A nonzero
    // status on entry gives status 1.
    SymCircle circle_dp_dp_dl(SymPoint P1, SymScalar d1, int s1, SymPoint P2, SymScalar d2, int s2, SymLine L,
                              SymScalar dL, int radius_flag, int line_side, int root, int& status, bool single,
                              s_circle const* guide = nullptr);
    // With all three distances the constant 0 and P on a line, the circles
    // through P of circles_tpl_tl, the status untouched; otherwise (or when
    // that fails) the chord of the two line planes and P's cone.
    SymCircle circle_dp_dl_dl(SymPoint P, SymScalar dP, int sP, SymLine L1, SymScalar d1, int radius_flag1, int side1,
                              bool on_line1, SymLine L2, SymScalar d2, int radius_flag2, int side2, bool on_line2,
                              int root, int& status, bool single, s_circle const* guide = nullptr);
    // The side of the line from A towards B on which C lies, +1 left or on it.
    int disc_c_dp_dp_dl(SymPoint A, SymPoint B, SymPoint C);
    // +1 when C lies on the side of P facing the lines' corner, or across.
    int disc_c_dp_dl_dl(SymPoint P, SymLine L1, SymLine L2, SymPoint C);

    // ---- conics through points ----
    // The line pair L1 L2 = 0 as six coefficients; nothing is named.
    void line_product(SymLine L1, SymLine L2, SymScalar& A, SymScalar& B, SymScalar& C, SymScalar& D, SymScalar& E,
                      SymScalar& F);
    // The member L1 L3 + lambda L2 L4 of the pencil through the four corners
    // nearest the numeric conic; lambda is a new free parameter.
    SymEllipse conic_four_points(SymLine L1, SymLine L2, SymLine L3, SymLine L4, quadratic_form& numeric);
    // The same with the lines P1P2, P2P3, P3P4, P4P1.
    SymEllipse conic_four_points(SymPoint P1, SymPoint P2, SymPoint P3, SymPoint P4, quadratic_form& numeric);
    // Through the four corners and P: s2 s4 L1 L3 - s1 s3 L2 L4, si the
    // value of Li at P; every coefficient named.
    SymEllipse conic_five_points(SymLine L1, SymLine L2, SymLine L3, SymLine L4, SymPoint P);
    SymEllipse conic_five_points(SymPoint P1, SymPoint P2, SymPoint P3, SymPoint P4, SymPoint P5);
    // Centre M: P1 and P2 reflected in M join the given points. The numeric
    // conic is not read with three points and picks the member with two.
    SymEllipse conic_center_three_points(SymPoint M, SymPoint P1, SymPoint P2, SymPoint P3, s_ellipse& numeric);
    SymEllipse conic_center_two_points(SymPoint M, SymPoint P1, SymPoint P2, s_ellipse& numeric);

    // ---- conics and lines ----
    // The conic's quadratic part at the direction (-v, u): A v^2 + B u^2 -
    // 2 u v C, the last term only for a C that is not the constant 0. It is
    // zero for a line parallel to an asymptote or to a parabola's axis.
    SymScalar conic_parameter(SymEllipse& conic, SymScalar u, SymScalar v);
    // The midpoint of the chord the line cuts from the conic, t the conic
    // parameter of its normal. |t| below 1e-12 sets the status to 1 and gives
    // the origin; otherwise the status is not written.
    SymPoint chord_center(SymEllipse& conic, SymLine line, SymScalar t, int& status);
    // h with the chord's ends at the midpoint +- h perp(normal). The status is
    // set to 0; |t| below 1e-12 or a negative discriminant set it to 1 and
    // give 0.
    SymScalar half_chord_length(SymEllipse& conic, SymLine line, SymScalar t, int& status);
    // The two points where the line meets the conic: midpoint +- h
    // perp(normal), P1 with +, h of the sign of t. No real point, or |t|
    // below 1e-12, sets the status to 1 and writes neither; otherwise it is
    // set to 0.
    void intersect_conic_line(SymEllipse& conic, SymLine line, SymPoint& P1, SymPoint& P2, int& status);
    // The tangent nx x + ny y + k = 0; s3 is the conic parameter of the
    // normal and s4 the conic's Delta. Side > 0 takes the root with + in the
    // central case; a parabola has one tangent per direction. Without a real
    // tangent the status is 1 and a line is still returned.
    SymLine parallel_tangent(SymEllipse& conic, SymScalar nx, SymScalar ny, SymScalar s3, SymScalar s4, int side,
                             int& status);
    // Numeric: of the kernel's two points P1, P2 on the conic and the line,
    // P2 when side > 0 agrees with (P2 - P1) ^ normal > 0, else P1. A miss
    // is the kernel's: the origin, and its status.
    s_point point_tell_tl(s_ellipse& conic, s_line line, int side, int& status);
    // The form met by a x + b y + c = 0 through the quadratic solver; its
    // status passes through. With status 0 a count of 2 writes P2 then P1, a
    // count of 1 only P1; otherwise neither is written.
    int solve_quadratic_form_linear(SymQuadraticForm& form, SymScalar a, SymScalar b, SymScalar c, SymVector& P1,
                                    SymVector& P2, int& status);
    // The same in (x, y, z) with a x + b y + c z = d and z fixed at 1.
    int solve_quadratic_form_linear(SymQuadraticForm& form, SymScalar a, SymScalar b, SymScalar c, SymScalar d,
                                    SymVector3D& P1, SymVector3D& P2, int& status);

    // ---- conics from foci ----
    // Centre (F1 + F2) / 2, vertex at a / d along F2 - F1 from it, s = a^2 -
    // (d / 2)^2; a and s named as sticky distances. Nothing checks a against
    // the foci; foci closer than 1e-12 make an ellipse the circle of radius a
    // with its vertex along (1, 0), and leave a hyperbola to the division.
    SymEllipse ellipse_foci_semi_major_axis(SymPoint F1, SymPoint F2, SymScalar d, SymScalar a, conic_type type);
    // a is (r1 + r2) / 2 for an ellipse and |r1 - r2| / 2 otherwise; the
    // point itself is not read.
    SymEllipse ellipse_foci_point(SymPoint F1, SymPoint F2, SymScalar d, SymScalar r1, SymScalar r2, SymPoint P,
                                  conic_type type);
    SymEllipse parabola_focus_vertex(SymPoint focus, SymPoint vertex);

    // Not owned; may be null.
    SymGeomModel* m_model;
    SymQuadraticSolver m_quadratic_solver;

private:
    // conic_parameter, chord_center and half_chord_length on the coefficients as given; the contact
    // tolerance of the half chord reads lengths against `length_unit`.
    SymScalar ConicParameter(ConicCoefficients const& k, SymScalar const& u, SymScalar const& v);
    SymPoint ChordCenter(ConicCoefficients const& k, SymLine const& line, SymScalar const& t, int& status);
    SymScalar HalfChord(ConicCoefficients const& k, SymLine const& line, SymScalar const& t, double length_unit,
                        int& status);
    // The quarter turn anticlockwise, keeping the length.
    static SymVector Perp(SymVector const& v);
    // The cached value; infinite and indeterminate values as the doubles
    // that compare alike.
    static double Numeric(SymScalar const& x);
    // What the model names for e, or e itself without a model.
    SymScalar IntermediateParameter(SymScalar const& e, int stickiness);
    SymScalar IntermediateDistance(SymScalar const& e, int stickiness);
    // New free variables of the model, or plain numbers without one.
    SymScalar FreeDistance(SCReal const& value);
    SymScalar FreeAngle(SCReal const& value);
    SymScalar FreeParameter(SCReal const& value);
};
