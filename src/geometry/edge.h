#pragma once

// Closed-form solvers of the elementary point and line constructions. A name
// gives the result, then per given a relation (t through or touching, d at a
// distance, a at an angle) and a kind (p point, l line). Solvers that can fail
// set an int& status on entry and still return a defined fallback value.
// Branch selectors: side +1 and -1 pick the two solutions of point_dp_dp,
// point_dp_tl and point_dp_dl (0 the point midway).

#include <vector>

#include "geometry/coregeom.h"

// The line through p1 and p2 with unit normal rot(p2 - p1), positive to the
// left of the direction from p1 to p2; coincident points take the fallback's normal.
s_line line_tp_tp(s_point p1, s_point p2, s_line fallback);
// As above from p1 towards p2 when side > 0, else from p2 towards p1; always through p1.
s_line line_tp_tp(s_point p1, s_point p2, int side, s_line fallback);
// Positive on the side of p2.
s_line perpendicular_bisector(s_point p1, s_point p2, s_line fallback);
s_point projectpointonline(s_point p, s_line line);
s_point reflect_point_in_line(s_point p, s_line line);
// status 1 for distinct parallel lines; parallel lines give the guess projected onto l1.
s_point point_tl_tl(s_line l1, s_line l2, int& status, s_point guess);
// How far apart two segments whose coordinates reach this size may lie and still meet: the
// rounding of such numbers, never less than that of the figure's unit.
double meeting_slack(double largest_coordinate);
// 1 and the crossing point when the segments a1a2 and b1b2 meet, ends included, to the
// meeting slack of their coordinates; crossing is written only then. Collinear segments meet
// where they overlap, at the point of the overlap nearest a1.
int segments_intersect(s_point a1, s_point a2, s_point b1, s_point b2, s_point& crossing);
// 0 for lines that meet, else the signed distance of l1 from l2.
SCReal distance(s_line l1, s_line l2);
// The points at signed distance d from the line.
s_line line_offset(s_line line, SCReal d);
// Parallel to the line, with p at signed distance d.
s_line line_dp(s_point p, SCReal d, s_line line);
// With direction v, with p at signed distance d.
s_line line_direction_dp(s_vector v, s_point p, SCReal d);
// Through p, its normal that of the line turned anticlockwise by angle.
s_line line_al_tp(s_line line, SCReal angle, s_point p);
s_line line_al_dp(s_line line, SCReal angle, s_point p, SCReal d);
// At distance d from p towards toward; p + (d, 0) when they coincide.
s_point point_dp(s_point p, SCReal d, s_point toward);
// The foot of p on the line at signed distance d from the given one.
s_point point_dl(s_line line, SCReal d, s_point p);
// A crossing of the circles about p1 and p2 with radii d1 and d2; side +1 is
// left of the direction from p1 to p2. status -1 when there is none.
s_point point_dp_dp(s_point p1, SCReal d1, s_point p2, SCReal d2, int side, int& status, s_point guess);
// On the line at distance d from p; side +1 moves a quarter turn anticlockwise
// from the normal. status -1, with the foot of p, when the line is too far.
s_point point_dp_tl(s_point p, SCReal d, s_line line, int side, int& status);
// At distance d from p and signed distance dl from the line.
s_point point_dp_dl(s_point p, SCReal d, s_line line, SCReal dl, int side, int& status);
// At signed distances d1 and d2 from the lines; status 1 for parallel offsets.
s_point point_dl_dl(s_line l1, SCReal d1, s_line l2, SCReal d2, int& status, s_point guess);
// The line with signed distances d1 from p1 and d2 from p2: a common tangent of
// the circles about them. status 1, with the guess, when there is none.
s_line line_dp_dp(s_point p1, SCReal d1, s_point p2, SCReal d2, int side, int& status, s_line guess);
// unit(u + v); u itself when the sum vanishes.
s_vector bisector_vector(s_vector u, s_vector v);
// The unit normal of the bisector whose direction is unit(n1 + n2), read from n1 - n2 where
// the normals are nearly opposite.
s_vector bisector_normal(s_vector n1, s_vector n2);
// A sign of -1 flips that line's normal; the result is where the signed
// distances from both (flipped) lines agree.
s_line angle_bisector(s_line l1, int s1, s_line l2, int s2);

// ---- circles in (x, y, r) space -------------------------------------------------------
//
// A circle is the triple (x, y, r) of its centre and radius. A distance
// condition on a point is a cone of that space and one on a line a plane
// N . v = e. Per-given ints: for a point with distance d and coefficient k,
// |C - p|^2 = r^2 + 2 k d r + d^2; for a line with distance dl, side t and
// radius flag s, n . C + c = t (r + dl) (s != 0) or t dl (s = 0).
// The quadric solvers set status 1 when no solution has an acceptable radius
// and then return the circle about (0, 0) of radius 1.

// The meeting point of three planes; (0, 0, 0) with status 1 when singular.
s_vector3D solvelinears(s_vector3D N1, SCReal e1, s_vector3D N2, SCReal e2, s_vector3D N3, SCReal e3, int& status);
// The line of two planes: its point nearest the origin and the direction N1 ^ N2.
void s_parametric_line(s_vector3D N1, SCReal e1, s_vector3D N2, SCReal e2, s_vector3D& point, s_vector3D& direction,
                       int& status);
// The line of two planes cut with the cylinder |(x, y) - centre| = R; nothing
// is written for parallel planes.
int s_cylinderchord(s_vector3D N1, SCReal e1, s_vector3D N2, SCReal e2, s_vector centre, SCReal R, s_vector3D& first,
                    s_vector3D& second, int& status);
// The line cut with |(x, y) - (Q.x, Q.y)|^2 - (r - Q.z)^2 = K^2.
int s_hyperboloidchord(s_vector3D N1, SCReal e1, s_vector3D N2, SCReal e2, s_vector3D apex, SCReal K, s_vector3D& first,
                       s_vector3D& second, int& status);
// The cone with apex (Q.x, Q.y, a Q.z) for a != 0; for a = 0 the cylinder of
// radius sqrt(Q.z^2 + K^2) about (Q.x, Q.y).
int gspecialhchord(s_vector3D N1, SCReal e1, s_vector3D N2, SCReal e2, s_vector3D Q, SCReal K, int a, s_vector3D& first,
                   s_vector3D& second, int& status);
// Of two power triples: (r1^2 + r2^2 - |c1 - c2|^2) / 2, zero for orthogonal circles.
SCReal circle_inner_prod(s_vector3D u, s_vector3D v);
// Of two candidates that the branch sign cannot tell apart, whether the second
// lies nearer the guide (centres and radii); false when the first's distance is
// not finite.
bool second_nearer(s_circle const& first, s_circle const& second, s_circle const& guide);

// The point coefficients are -s1, -s2, -s3; spare is not read. Of two
// solutions whose discriminants have the same sign, the one nearer the guide
// when there is one (else the order of the roots decides).
s_circle circle_dp_dp_dp(s_point p1, SCReal d1, int s1, s_point p2, SCReal d2, int s2, s_point p3, SCReal d3, int s3,
                         int sign, int spare, int& status, s_circle const* guide = nullptr);
s_circle circle_dp_dp_dl(s_point p1, SCReal d1, int k1, s_point p2, SCReal d2, int k2, s_line L, SCReal dl, int s,
                         int t, int sign, int& status, s_circle const* guide = nullptr);
s_circle circle_dp_dl_dl(s_point p, SCReal d, int k, s_line L1, SCReal dl1, int s1, int t1, s_line L2, SCReal dl2,
                         int s2, int t2, int sign, int& status, s_circle const* guide = nullptr);
// Three planes; the radius is not tested.
s_circle circle_dl_dl_dl(s_line L1, SCReal dl1, int s1, int t1, s_line L2, SCReal dl2, int s2, int t2, s_line L3,
                         SCReal dl3, int s3, int t3, int& status);

// Branch discriminants, +1 or -1 for a candidate circle; a construction keeps
// the solution whose discriminant has the sign it recorded.
int disc_c_dp_dp_dp(s_point p1, SCReal d1, s_point p2, SCReal d2, s_point p3, SCReal d3, s_point centre, SCReal r);
int disc_c_dp_dp_dl(s_point p1, s_point p2, s_point centre);
int disc_c_dp_dl_dl(s_point p, s_line L1, s_line L2, s_point centre);

// ---- conics from givens -------------------------------------------------------------------
//
// Closed-form; where a one-parameter family remains, the member nearest a
// reference conic is taken. Degenerate givens give degenerate conics.

s_ellipse ellipse_foci_semi_minor_axis(s_point f1, s_point f2, SCReal b, conic_type t);
s_ellipse ellipse_foci_point(s_point const& f1, s_point const& f2, s_point const& p, conic_type t);
// flag non-zero, with the unit circle, when no point of tangency exists.
s_ellipse ellipse_foci_tangent(s_point const& f1, s_point const& f2, s_line const& L, conic_type t, int& flag);
s_ellipse parabola_focus_vertex(s_point const& focus, s_point const& vertex);
// Through the corners L1L2, L2L3, L3L4, L4L1 and p.
s_ellipse conic_five_points(s_line const& L1, s_line const& L2, s_line const& L3, s_line const& L4, s_point const& p);
s_ellipse conic_five_points(s_point const& p1, s_point const& p2, s_point const& p3, s_point const& p4,
                            s_point const& p5);
// The parabolas through four points, at most two, into out; how many there are.
int parabolas_four_points(s_point const& p1, s_point const& p2, s_point const& p3, s_point const& p4, s_ellipse out[2]);
// The conics through the points and touching the lines (a, b, c) of a x + b y + c = 0, (0, 0, 1)
// the line at infinity, on five conditions: four points and a line, at most two conics, or three
// points and two lines, at most four; into out, how many. Further points and lines are left out.
int conics_points_touching(std::vector<s_point> const& on, std::vector<s_vector3D> const& touching, s_ellipse out[4]);
// t with Q1 + t Q2 nearest Q3 up to scale; 1 when that is undetermined.
SCReal best_fit_pencil_member(quadratic_form const& Q1, quadratic_form const& Q2, quadratic_form const& Q3);
s_ellipse conic_four_points(s_line const& L1, s_line const& L2, s_line const& L3, s_line const& L4,
                            quadratic_form const& Q);
s_ellipse conic_four_points(s_point const& p1, s_point const& p2, s_point const& p3, s_point const& p4,
                            quadratic_form const& Q);
// The conic through four points of the pencil member nearest Q, or where that one is of another kind,
// of an ellipse or hyperbola asked, the member of that kind nearest a circle or a rectangular
// hyperbola; non-zero when the pencil has no member of the kind.
int conic_four_points_of_kind(s_point const& p1, s_point const& p2, s_point const& p3, s_point const& p4,
                              quadratic_form const& Q, conic_type kind, s_ellipse& out);
s_ellipse conic_center_three_points(s_point const& c, s_point const& p1, s_point const& p2, s_point const& p3,
                                    s_ellipse const& E);
s_ellipse conic_center_two_points(s_point const& c, s_point const& p1, s_point const& p2, s_ellipse const& E);
