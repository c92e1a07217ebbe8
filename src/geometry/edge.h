#pragma once

// Closed-form solvers of the elementary point and line constructions. A name
// gives the result, then per given a relation (t through or touching, d at a
// distance, a at an angle) and a kind (p point, l line). Solvers that can fail
// set an int& status on entry and still return a defined fallback value.
// Branch selectors: side +1 and -1 pick the two solutions of point_dp_dp,
// point_dp_tl and point_dp_dl (0 the point midway).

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
// 1 and the crossing point when the segments a1a2 and b1b2 meet, ends included;
// crossing is written only then. Collinear segments meet where they overlap,
// at the point of the overlap nearest a1.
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
// A sign of -1 flips that line's normal; the result is where the signed
// distances from both (flipped) lines agree.
s_line angle_bisector(s_line l1, int s1, s_line l2, int s2);
