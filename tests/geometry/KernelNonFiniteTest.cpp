// Infinite and indeterminate givens travel through the kernel as values and
// do not turn into a plausible finite answer; a box clip of them shows nothing.
// (A threshold test such as length() > 1e-12 sees an indeterminate value as 0,
// so a vector made of one takes the zero vector's fallback; no row relies on
// that.)
// Run under UndefinedBehaviorSanitizer, this also shows that no such value
// reaches a conversion to an integer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "geometry/edge.h"

using namespace kerneltest;

namespace {

// The name is there only for failure messages: several of these values look alike or cannot be
// told apart once printed, so the label says which one was fed in.
struct Bad {
    char const* name;
    SCReal value;
};

// Covers both ways a value can enter the kernel: its own nt_ constants, and a double NaN or
// infinity converted to SCReal. The two routes are listed separately because a conversion could
// behave differently from the constant. Both tables below run against this list, so a row added
// here reaches all three tests.
std::vector<Bad> BadValues() {
    return {
        {"+infinity", SCReal(nt_plus_infinity)},
        {"-infinity", SCReal(nt_minus_infinity)},
        {"indeterminate", SCReal(nt_indeterminate)},
        {"NaN double", SCReal(std::numeric_limits<double>::quiet_NaN())},
        {"inf double", SCReal(std::numeric_limits<double>::infinity())},
        {"-inf double", SCReal(-std::numeric_limits<double>::infinity())},
    };
}

// The overloads build on this one: a vector is finite only when both coordinates are, and a line
// only when its normal and its constant are. One bad component is therefore enough to make the
// whole result count as non-finite.
bool Finite(SCReal const& r) { return is_finite_value(r); }
bool Finite(s_vector const& v) { return Finite(v.x) && Finite(v.y); }
bool Finite(s_line const& l) { return Finite(l.normal) && Finite(l.c); }

// One use of a bad value; true when the result gives the bad input away: a
// failure status or a non-finite output.
struct Use {
    // Printed with Bad::name on failure, so a message names the solver and input as well as the
    // value.
    std::string name;
    // Takes the bad value, puts it in one input of one solver and keeps the other inputs finite,
    // so a true result can only be due to that input.
    std::function<bool(SCReal)> reports;
};

// Runs the full cross product, 10 uses by 6 bad values. Solvers with a status may report through
// it or through their output; those without one can report only through a non-finite result.
TEST(KernelNonFinite, SolversNeverAnswerWithAPlausibleValue) {
    std::vector<Use> const uses = {
        {"point_dp_dp d1",
         [](SCReal b) {
             int status = 0;
             // With a finite d1 of 5 this would be an ordinary configuration: centres 8 apart and
             // radii 5 and 5 cross at (4, 3) and (4, -3). Nothing but b can therefore cause a
             // failure.
             s_point p = point_dp_dp(s_point(0, 0), b, s_point(8, 0), SCReal(5), 1, status, s_point());
             return status != 0 || !Finite(p);
         }},
        {"point_dp_tl d",
         [](SCReal b) {
             int status = 0;
             s_point p = point_dp_tl(s_point(0, 2), b, s_line(0, 1, 0), 1, status);
             return status != 0 || !Finite(p);
         }},
        {"point_dp_dl line",
         [](SCReal b) {
             int status = 0;
             // Only the line's constant is bad. Its normal stays a proper unit vector, so a check
             // of the normal alone would not notice.
             s_point p = point_dp_dl(s_point(0, 2), SCReal(3), s_line(SCReal(0), SCReal(1), b), SCReal(1), 1, status);
             return status != 0 || !Finite(p);
         }},
        {"point_tl_tl c",
         [](SCReal b) {
             int status = 0;
             // The first line is x = 0 and the second is y = -b. A finite x beside a bad y still
             // counts as reported, since Finite needs both coordinates.
             s_point p = point_tl_tl(s_line(1, 0, 0), s_line(SCReal(0), SCReal(1), b), status, s_point());
             return status != 0 || !Finite(p);
         }},
        {"line_dp_dp d2",
         [](SCReal b) {
             int status = 0;
             s_line l = line_dp_dp(s_point(0, 0), SCReal(1), s_point(4, 0), b, 1, status, s_line());
             return status != 0 || !Finite(l);
         }},
        {"angle_bisector c",
         [](SCReal b) { return !Finite(angle_bisector(s_line(1, 0, 0), 1, s_line(SCReal(0), SCReal(1), b), 1)); }},
        {"projectpointonline",
         [](SCReal b) { return !Finite(projectpointonline(s_point(b, SCReal(1)), s_line(0, 1, 0))); }},
        {"similarity",
         [](SCReal b) {
             int flag = 0;
             // Maps (0, 0) to (b, 0) and (1, 0) to (2, 2). The transform is judged by applying it
             // to (1, 1), whose coordinates are both nonzero, so that its linear part as well as
             // its translation takes part in the result.
             transform t = similarity(s_point(0, 0), s_point(1, 0), s_point(b, SCReal(0)), s_point(2, 2), flag);
             return flag != 0 || !Finite(t * s_point(1, 1));
         }},
        {"distance to a segment",
         [](SCReal b) { return !Finite(distance(s_point(b, SCReal(0)), s_point(0, 0), s_point(1, 0))); }},
        {"circle distance", [](SCReal b) { return !Finite(distance(s_circle(), s_circle(s_point(3, 0), b))); }},
    };
    // EXPECT rather than ASSERT lets the loops go on after a failure, so one run lists every
    // failing pair.
    for (Bad const& bad : BadValues())
        for (Use const& use : uses) EXPECT_TRUE(use.reports(bad.value)) << use.name << " with " << bad.name;
}

// These functions answer yes or no, so a bad value cannot show itself in the result. The only
// acceptable answer is no: not an integer point, not visible.
TEST(KernelNonFinite, PredicatesAndClipsRejectThem) {
    for (Bad const& bad : BadValues()) {
        SCReal b = bad.value;
        // The other coordinate is the integer 2, here and in the swapped check below, so false can
        // come only from the bad coordinate. Testing both positions catches a predicate that looks
        // at x alone.
        EXPECT_FALSE(s_point(b, SCReal(2)).IsIntegerPoint()) << bad.name;
        EXPECT_FALSE(s_point(SCReal(2), b).IsIntegerPoint()) << bad.name;
        s_region const unit(SCReal(0), SCReal(0), SCReal(1), SCReal(1));
        // Bad x at the first end, bad y at the second, both ends wholly bad, and a start left of
        // the box with a bad x at the far end. In the first two the other end is inside the box,
        // and for +infinity the last would run from (-1, 0.5) straight through it. All must still
        // be invisible, so a test of the finite end alone is not enough.
        s_point const ends[4][2] = {{s_point(b, SCReal(0.5)), s_point(0.5, 0.5)},
                                    {s_point(0.5, 0.5), s_point(SCReal(0.5), b)},
                                    {s_point(b, b), s_point(b, b)},
                                    {s_point(-1, 0.5), s_point(b, SCReal(0.5))}};
        for (auto const& e : ends) {
            // Starts as true so that a Clip that returns without writing the flag fails the check
            // instead of passing by accident.
            bool visible = true;
            // The segment is a temporary: its clipped ends are dropped, and only the flag is
            // examined.
            s_line_segment(e[0], e[1]).Clip(unit, visible);
            EXPECT_FALSE(visible) << bad.name << " seg " << V(e[0].x) << " " << V(e[0].y) << " " << V(e[1].x) << " "
                                  << V(e[1].y);
        }
        // These lines have no finite ends to show.
        for (s_line const& l : {s_line(SCReal(0), SCReal(1), b), s_line(b, b, SCReal(1))}) {
            // Reset for both lines, for the same reason as above. The first line has a good normal
            // and a bad constant, the second a bad normal and a good constant.
            bool visible = true;
            unit.Clip(l, visible);
            EXPECT_FALSE(visible) << bad.name << " " << V(l.normal.x) << " " << V(l.normal.y) << " " << V(l.c);
        }
    }
}

// ---- every solver, every input slot -------------------------------------------------------------

// The real inputs of one call, read in order.
struct Inputs {
    // A reference, not a copy: the vector must outlive this object. The callers pass a named local
    // that lives through the call.
    std::vector<SCReal> const& v;
    // The read position belongs to the object, and Call::run takes Inputs by value, so each run
    // starts again at slot 0.
    std::size_t i = 0;
    // Has no bounds check. A row whose lambda reads more reals than its base holds would index
    // past the end of the vector, so the two must be kept in step.
    SCReal real() { return v[i++]; }
    // x is read in its own statement because C++ leaves the evaluation order of function arguments
    // open: s_point(real(), real()) could swap the coordinates and shift which slot the test
    // believes it has spoiled.
    s_point point() {
        SCReal x = real();
        return s_point(x, real());
    }
    // Declarators in one declaration are evaluated left to right, so a takes the first slot and b
    // the second; only the last read is left inside the constructor call.
    s_line line() {
        SCReal a = real(), b = real();
        return s_line(a, b, real());
    }
    // Keeps the order x, y, z in the same way, with a single read left among the arguments.
    s_vector3D vec3() {
        SCReal x = real(), y = real();
        return s_vector3D(x, y, real());
    }
};

// Flattens any solver's answer to a success flag and a list of reals, so that points, lines,
// circles, 3D vectors and scalars can be judged and compared by the same code.
struct Outcome {
    bool success = true;
    std::vector<SCReal> values;
    void add(SCReal const& r) { values.push_back(r); }
    // Also serves s_point answers. The components are appended in a fixed order, which lets two
    // outcomes of one row be compared index by index.
    void add(s_vector const& p) { values.insert(values.end(), {p.x, p.y}); }
    void add(s_line const& l) { values.insert(values.end(), {l.normal.x, l.normal.y, l.c}); }
    void add(s_vector3D const& p) { values.insert(values.end(), {p.x, p.y, p.z}); }
    void add(s_circle const& c) { values.insert(values.end(), {c.centre.x, c.centre.y, c.radius}); }
    // A finite answer with a success status: what a bad input must never give.
    bool plausible() const {
        // After a reported failure the values do not matter, so a finite leftover in the output is
        // no fault.
        if (!success) return false;
        for (SCReal const& r : values)
            if (!is_finite_value(r)) return false;
        // An empty list would also end up here and count as plausible; the helpers below avoid
        // that by adding at least one value.
        return true;
    }
};

// Status 0 is success. The type of value picks the add overload at compile time, so a result type
// without one does not compile. A second result can be added to the returned Outcome, as the
// s_parametric_line row does.
Outcome with_status(int status, auto const& value) {
    Outcome o;
    o.success = status == 0;
    o.add(value);
    return o;
}

// For functions that return no status. Success is then fixed at true, and a bad input can be
// noticed only through a non-finite value.
Outcome plain(auto const& value) { return with_status(0, value); }

// One configuration of one solver: the real inputs, of which those from
// guess_from on are a guess or a fallback, used only in degenerate
// configurations, and those listed unread are never read (the constant of a
// line whose normal alone is taken); a bad one of these may leave the answer
// exactly as it was.
struct Call {
    std::string name;
    // Listed in the order the lambda reads them; the index in this list is the slot number in
    // failure messages. The finite configuration must itself succeed, or the test stops.
    std::vector<double> base;
    // Equal to base.size() when no slot may be ignored on this ground. In "point_dp_dp, crossing"
    // it is 6 of 8: slots 0 to 5 are the two centres and distances, 6 and 7 the guess.
    std::size_t guess_from;
    // The lambda should make at most one read from Inputs inside a solver's argument list and
    // store the others in locals first, or the slot order becomes unspecified.
    std::function<Outcome(Inputs)> run;
    // The default lets rows without such inputs leave the field out.
    std::vector<std::size_t> unread = {};
    // Permission only: the caller still demands that the answer equals the finite one. With
    // guess_from 7 and unread {6}, as in "line_tp_tp, coincident", slot 6 alone may be ignored.
    bool may_ignore(std::size_t slot) const {
        return slot >= guess_from || std::find(unread.begin(), unread.end(), slot) != unread.end();
    }
};

// Many solvers appear twice, once in a regular and once in a degenerate configuration. In the
// regular row the fallback may be ignored; in the degenerate one it decides the answer, so
// guess_from moves to the end and a bad fallback has to show.
std::vector<Call> SolverCalls() {
    // About 0.7071, the component size of a unit normal at 45 degrees; the circle_dl_dl_dl row
    // uses it for the line x + y = 4.
    double const r2 = std::sqrt(0.5);
    // Shared by the rows that return a count of points. No points is treated as a failure even
    // with status 0, since there is then no answer to judge.
    auto chord = [](int n, s_vector3D const& a, s_vector3D const& b, int status) {
        Outcome o;
        o.success = status == 0 && n > 0;
        o.add(a);
        // The second point is judged only when the count says it exists; otherwise its content
        // means nothing.
        if (n > 1) o.add(b);
        return o;
    };
    return {
        {"line_tp_tp, distinct",
         {0, 0, 3, 4, 1, 0, 0},
         4,
         [](Inputs in) {
             s_point p1 = in.point(), p2 = in.point();
             return plain(line_tp_tp(p1, p2, in.line()));
         }},
        {"line_tp_tp, coincident",
         {1, 1, 1, 1, 0, 1, -2},
         7,
         [](Inputs in) {
             // Both points are (1, 1), so they give no direction and the fallback line's normal
             // has to supply it. The fallback's constant, slot 6, is the one input listed as
             // unread.
             s_point p1 = in.point(), p2 = in.point();
             return plain(line_tp_tp(p1, p2, in.line()));
         },
         {6}},
        {"line_tp_tp with side, distinct",
         {0, 0, 3, 4, 1, 0, 0},
         4,
         [](Inputs in) {
             s_point p1 = in.point(), p2 = in.point();
             return plain(line_tp_tp(p1, p2, -1, in.line()));
         }},
        {"line_tp_tp with side, coincident",
         {1, 1, 1, 1, 0, 1, -2},
         7,
         [](Inputs in) {
             s_point p1 = in.point(), p2 = in.point();
             return plain(line_tp_tp(p1, p2, 1, in.line()));
         },
         {6}},
        {"perpendicular_bisector, distinct",
         {0, 0, 3, 4, 1, 0, 0},
         4,
         [](Inputs in) {
             s_point p1 = in.point(), p2 = in.point();
             return plain(perpendicular_bisector(p1, p2, in.line()));
         }},
        {"perpendicular_bisector, coincident",
         {1, 1, 1, 1, 0, 1, -2},
         7,
         [](Inputs in) {
             s_point p1 = in.point(), p2 = in.point();
             return plain(perpendicular_bisector(p1, p2, in.line()));
         },
         {6}},
        {"projectpointonline",
         {2, 3, 0, 1, -1},
         5,
         [](Inputs in) {
             s_point p = in.point();
             return plain(projectpointonline(p, in.line()));
         }},
        {"reflect_point_in_line",
         {2, 3, 0, 1, -1},
         5,
         [](Inputs in) {
             // Mirrors (2, 3) in y = 1, which gives (2, -1).
             s_point p = in.point();
             return plain(reflect_point_in_line(p, in.line()));
         }},
        {"point_tl_tl, crossing",
         {1, 0, -1, 0, 1, -2, 5, 5},
         6,
         [](Inputs in) {
             s_line l1 = in.line(), l2 = in.line();
             int status = 0;
             // The lines x = 1 and y = 2 cross at (1, 2), so the guess (5, 5) is not needed and
             // may be bad without effect.
             s_point p = point_tl_tl(l1, l2, status, in.point());
             return with_status(status, p);
         }},
        {"point_tl_tl, one line",
         {0, 1, -1, 0, 1, -1, 3, 7},
         8,
         [](Inputs in) {
             s_line l1 = in.line(), l2 = in.line();
             int status = 0;
             // Both lines are y = 1, so every point of it is a solution and the guess (3, 7) is
             // what singles one out. Neither guess coordinate may be ignored here.
             s_point p = point_tl_tl(l1, l2, status, in.point());
             return with_status(status, p);
         }},
        {"segments_intersect, crossing",
         {0, 0, 2, 2, 0, 2, 2, 0},
         8,
         [](Inputs in) {
             s_point a1 = in.point(), a2 = in.point(), b1 = in.point(), b2 = in.point();
             s_point crossing;
             int found = segments_intersect(a1, a2, b1, b2, crossing);
             // The return value is a finding, not a status, so 1 is turned into status 0 and
             // anything else into a failure. Here the diagonals meet at (1, 1).
             return with_status(found == 1 ? 0 : 1, crossing);
         }},
        {"segments_intersect, overlapping",
         {0, 0, 2, 0, 1, 0, 3, 0},
         8,
         [](Inputs in) {
             s_point a1 = in.point(), a2 = in.point(), b1 = in.point(), b2 = in.point();
             s_point crossing;
             int found = segments_intersect(a1, a2, b1, b2, crossing);
             // The segments share the stretch from (1, 0) to (2, 0) instead of one point, and the
             // finite run must still return 1 with a finite point.
             return with_status(found == 1 ? 0 : 1, crossing);
         }},
        {"distance of lines, parallel",
         {0, 1, -1, 0, 1, 1},
         6,
         [](Inputs in) {
             s_line l1 = in.line();
             return plain(distance(l1, in.line()));
         }},
        {"distance of lines, crossing",
         {1, 0, 0, 0, 1, 0},
         6,
         [](Inputs in) {
             s_line l1 = in.line();
             return plain(distance(l1, in.line()));
         }},
        {"line_offset",
         {0, 1, -1, 2},
         4,
         [](Inputs in) {
             s_line l = in.line();
             return plain(line_offset(l, in.real()));
         }},
        {"line_dp",
         {1, 1, 2, 0, 1, 0},
         6,
         [](Inputs in) {
             s_point p = in.point();
             SCReal d = in.real();
             return plain(line_dp(p, d, in.line()));
         },
         {5}},
        {"line_direction_dp",
         {1, 0, 1, 1, 2},
         5,
         [](Inputs in) {
             // The direction comes first, then the point; swapping these two reads would still
             // compile, since both are read as s_point.
             s_point v = in.point(), p = in.point();
             return plain(line_direction_dp(v, p, in.real()));
         }},
        {"line_al_tp",
         {0, 1, 0, 0.5, 1, 1},
         6,
         [](Inputs in) {
             s_line l = in.line();
             SCReal a = in.real();
             return plain(line_al_tp(l, a, in.point()));
         },
         {2}},
        {"line_al_dp",
         {0, 1, 0, 0.5, 1, 1, 2},
         7,
         [](Inputs in) {
             s_line l = in.line();
             SCReal a = in.real();
             s_point p = in.point();
             return plain(line_al_dp(l, a, p, in.real()));
         },
         {2}},
        {"point_dp",
         {1, 1, 2, 4, 5},
         5,
         [](Inputs in) {
             s_point p = in.point();
             SCReal d = in.real();
             return plain(point_dp(p, d, in.point()));
         }},
        {"point_dp, towards itself",
         {1, 1, 2, 1, 1},
         5,
         [](Inputs in) {
             s_point p = in.point();
             // The last point equals the first, so there is no direction between them, yet the
             // finite configuration must still succeed.
             SCReal d = in.real();
             return plain(point_dp(p, d, in.point()));
         }},
        {"point_dl",
         {0, 1, 0, 2, 3, 7},
         6,
         [](Inputs in) {
             s_line l = in.line();
             SCReal d = in.real();
             return plain(point_dl(l, d, in.point()));
         }},
        {"point_dp_dp, crossing",
         {0, 0, 5, 8, 0, 5, 0, 9},
         6,
         [](Inputs in) {
             s_point p1 = in.point();
             SCReal d1 = in.real();
             s_point p2 = in.point();
             SCReal d2 = in.real();
             int status = 0;
             s_point p = point_dp_dp(p1, d1, p2, d2, 1, status, in.point());
             return with_status(status, p);
         }},
        {"point_dp_dp, touching",
         {0, 0, 5, 10, 0, 5, 0, 9},
         6,
         [](Inputs in) {
             s_point p1 = in.point();
             SCReal d1 = in.real();
             s_point p2 = in.point();
             SCReal d2 = in.real();
             int status = 0;
             // The centres are 10 apart and the distances add up to 5 + 5, so the circles touch at
             // (5, 0). This is the limit case where the two crossings merge, and rounding could
             // push it either way.
             s_point p = point_dp_dp(p1, d1, p2, d2, 1, status, in.point());
             return with_status(status, p);
         }},
        {"point_dp_dp, one centre",
         {0, 0, 5, 0, 0, 5, 0, 9},
         8,
         [](Inputs in) {
             s_point p1 = in.point();
             SCReal d1 = in.real();
             s_point p2 = in.point();
             SCReal d2 = in.real();
             int status = 0;
             // Same centre and same distance make the two circles one, so the guess (0, 9) has to
             // choose a point on it; that is why guess_from is 8 here and 6 in the rows above.
             s_point p = point_dp_dp(p1, d1, p2, d2, 1, status, in.point());
             return with_status(status, p);
         }},
        {"point_dp_tl",
         {0, 2, 3, 0, 1, 0},
         6,
         [](Inputs in) {
             s_point p = in.point();
             SCReal d = in.real();
             int status = 0;
             s_point q = point_dp_tl(p, d, in.line(), 1, status);
             return with_status(status, q);
         }},
        {"point_dp_dl",
         {0, 2, 3, 0, 1, 0, 1},
         7,
         [](Inputs in) {
             s_point p = in.point();
             SCReal d = in.real();
             s_line l = in.line();
             int status = 0;
             // The target line is y = 1, one unit from the centre (0, 2), so the solutions are at
             // x = plus or minus sqrt(9 - 1), about 2.83.
             s_point q = point_dp_dl(p, d, l, in.real(), -1, status);
             return with_status(status, q);
         }},
        {"point_dl_dl, crossing",
         {1, 0, 0, 1, 0, 1, 0, 2, 9, 9},
         8,
         [](Inputs in) {
             s_line l1 = in.line();
             SCReal d1 = in.real();
             s_line l2 = in.line();
             SCReal d2 = in.real();
             int status = 0;
             s_point p = point_dl_dl(l1, d1, l2, d2, status, in.point());
             return with_status(status, p);
         }},
        {"point_dl_dl, one line",
         {0, 1, 0, 1, 0, 1, 0, 1, 3, 7},
         10,
         [](Inputs in) {
             s_line l1 = in.line();
             SCReal d1 = in.real();
             s_line l2 = in.line();
             SCReal d2 = in.real();
             int status = 0;
             s_point p = point_dl_dl(l1, d1, l2, d2, status, in.point());
             return with_status(status, p);
         }},
        {"line_dp_dp, tangent",
         {0, 0, 1, 4, 0, 1, 1, 0, 0},
         6,
         [](Inputs in) {
             s_point p1 = in.point();
             SCReal d1 = in.real();
             s_point p2 = in.point();
             SCReal d2 = in.real();
             int status = 0;
             s_line l = line_dp_dp(p1, d1, p2, d2, 1, status, in.line());
             return with_status(status, l);
         }},
        {"line_dp_dp, through both",
         {0, 0, 0, 4, 0, 0, 1, 0, 0},
         6,
         [](Inputs in) {
             s_point p1 = in.point();
             SCReal d1 = in.real();
             s_point p2 = in.point();
             SCReal d2 = in.real();
             int status = 0;
             // Zero distances ask for the line through both centres, here y = 0, instead of a
             // tangent to two circles.
             s_line l = line_dp_dp(p1, d1, p2, d2, 1, status, in.line());
             return with_status(status, l);
         }},
        {"line_dp_dp, one point",
         {1, 1, 1, 1, 1, 1, 0, 1, 0},
         9,
         [](Inputs in) {
             s_point p1 = in.point();
             SCReal d1 = in.real();
             s_point p2 = in.point();
             SCReal d2 = in.real();
             int status = 0;
             // Two equal circles about (1, 1) have endless common tangents. The fallback's normal
             // picks one; its constant, slot 8, is not read.
             s_line l = line_dp_dp(p1, d1, p2, d2, 1, status, in.line());
             return with_status(status, l);
         },
         {8}},
        {"bisector_vector",
         {1, 0, 0, 1},
         4,
         [](Inputs in) {
             s_point u = in.point();
             return plain(bisector_vector(u, in.point()));
         }},
        {"bisector_vector, opposite",
         {1, 0, -1, 0},
         4,
         [](Inputs in) {
             s_point u = in.point();
             // The two vectors add up to (0, 0), so their sum gives no direction to normalise.
             return plain(bisector_vector(u, in.point()));
         }},
        {"angle_bisector, crossing",
         {1, 0, 0, 0, 1, 0},
         6,
         [](Inputs in) {
             s_line l1 = in.line();
             return plain(angle_bisector(l1, 1, in.line(), -1));
         }},
        {"angle_bisector, parallel",
         {0, 1, 0, 0, 1, -2},
         6,
         [](Inputs in) {
             s_line l1 = in.line();
             // The lines y = 0 and y = 2 with equal normals do not cross; the line halfway between
             // them is y = 1.
             return plain(angle_bisector(l1, 1, in.line(), 1));
         }},
        {"solvelinears",
         {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3},
         12,
         [](Inputs in) {
             s_vector3D n1 = in.vec3();
             SCReal e1 = in.real();
             s_vector3D n2 = in.vec3();
             SCReal e2 = in.real();
             s_vector3D n3 = in.vec3();
             int status = 0;
             s_vector3D x = solvelinears(n1, e1, n2, e2, n3, in.real(), status);
             return with_status(status, x);
         }},
        {"s_parametric_line",
         {1, 0, 0, 1, 0, 1, 0, 2},
         8,
         [](Inputs in) {
             s_vector3D n1 = in.vec3();
             SCReal e1 = in.real();
             s_vector3D n2 = in.vec3();
             s_vector3D point, direction;
             int status = 0;
             s_parametric_line(n1, e1, n2, in.real(), point, direction, status);
             Outcome o = with_status(status, point);
             // Both outputs are judged. The direction depends on the two normals alone, so a bad
             // e1 or e2 can show only in the point or the status.
             o.add(direction);
             return o;
         }},
        {"s_cylinderchord",
         {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2},
         11,
         [chord](Inputs in) {
             s_vector3D n1 = in.vec3();
             SCReal e1 = in.real();
             s_vector3D n2 = in.vec3();
             SCReal e2 = in.real();
             s_point c = in.point();
             s_vector3D first, second;
             int status = 0;
             // The planes x = 0 and z = 0 meet in the y axis, which a radius of 2 about the origin
             // cuts at y = 2 and y = -2.
             int n = s_cylinderchord(n1, e1, n2, e2, c, in.real(), first, second, status);
             return chord(n, first, second, status);
         }},
        {"s_hyperboloidchord",
         {1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0},
         12,
         [chord](Inputs in) {
             s_vector3D n1 = in.vec3();
             SCReal e1 = in.real();
             s_vector3D n2 = in.vec3();
             SCReal e2 = in.real();
             s_vector3D apex = in.vec3();
             s_vector3D first, second;
             int status = 0;
             int n = s_hyperboloidchord(n1, e1, n2, e2, apex, in.real(), first, second, status);
             return chord(n, first, second, status);
         }},
        {"gspecialhchord, cone",
         {1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0},
         12,
         [chord](Inputs in) {
             s_vector3D n1 = in.vec3();
             SCReal e1 = in.real();
             s_vector3D n2 = in.vec3();
             SCReal e2 = in.real();
             s_vector3D q = in.vec3();
             s_vector3D first, second;
             int status = 0;
             // Takes the same twelve numbers as the s_hyperboloidchord row. With the flag at 1 the
             // last real, slot 11, is listed as unread.
             int n = gspecialhchord(n1, e1, n2, e2, q, in.real(), 1, first, second, status);
             return chord(n, first, second, status);
         },
         {11}},
        {"gspecialhchord, cylinder",
         {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0},
         12,
         [chord](Inputs in) {
             s_vector3D n1 = in.vec3();
             SCReal e1 = in.real();
             s_vector3D n2 = in.vec3();
             SCReal e2 = in.real();
             s_vector3D q = in.vec3();
             s_vector3D first, second;
             int status = 0;
             // With the flag at 0 the last real is no longer exempt. The first eleven numbers are
             // those of the s_cylinderchord row.
             int n = gspecialhchord(n1, e1, n2, e2, q, in.real(), 0, first, second, status);
             return chord(n, first, second, status);
         }},
        {"circle_inner_prod",
         {0, 0, 1, 1, 0, 1},
         6,
         [](Inputs in) {
             s_vector3D u = in.vec3();
             return plain(circle_inner_prod(u, in.vec3()));
         }},
        {"circle_dp_dp_dp",
         {0, 0, 0, 4, 0, 0, 0, 4, 0},
         9,
         [](Inputs in) {
             s_point p1 = in.point();
             SCReal d1 = in.real();
             s_point p2 = in.point();
             SCReal d2 = in.real();
             s_point p3 = in.point();
             int status = 0;
             // Zero distances ask for the circle through (0, 0), (4, 0) and (0, 4): centre (2, 2),
             // radius sqrt(8).
             s_circle c = circle_dp_dp_dp(p1, d1, -1, p2, d2, -1, p3, in.real(), -1, 1, 0, status);
             return with_status(status, c);
         }},
        {"circle_dp_dp_dl",
         {0, 0, 0, 4, 0, 0, 0, 1, -4, 0},
         10,
         [](Inputs in) {
             s_point p1 = in.point();
             SCReal d1 = in.real();
             s_point p2 = in.point();
             SCReal d2 = in.real();
             s_line l = in.line();
             int status = 0;
             // Through (0, 0) and (4, 0) and touching y = 4: the centre is (2, 1.5) and the radius
             // 2.5, since 2 * 2 + 1.5 * 1.5 = 2.5 * 2.5.
             s_circle c = circle_dp_dp_dl(p1, d1, 1, p2, d2, 1, l, in.real(), 1, -1, 1, status);
             return with_status(status, c);
         }},
        {"circle_dp_dl_dl",
         {0, 0, 0, 1, 0, -4, 0, 0, 1, -4, 0},
         11,
         [](Inputs in) {
             s_point p = in.point();
             SCReal d = in.real();
             s_line l1 = in.line();
             SCReal dl1 = in.real();
             s_line l2 = in.line();
             int status = 0;
             s_circle c = circle_dp_dl_dl(p, d, 1, l1, dl1, 1, -1, l2, in.real(), 1, -1, 1, status);
             return with_status(status, c);
         }},
        {"circle_dl_dl_dl",
         {1, 0, 0, 0, 0, 1, 0, 0, -r2, -r2, 4 * r2, 0},
         12,
         [](Inputs in) {
             s_line l1 = in.line();
             SCReal d1 = in.real();
             s_line l2 = in.line();
             SCReal d2 = in.real();
             s_line l3 = in.line();
             int status = 0;
             // The lines x = 0, y = 0 and x + y = 4 bound a triangle, and all three normals point
             // into it. Its inscribed circle has a radius of about 1.17.
             s_circle c = circle_dl_dl_dl(l1, d1, 1, 1, l2, d2, 1, 1, l3, in.real(), 1, 1, status);
             return with_status(status, c);
         }},
    };
}

// The branch discriminants answer a sign, not a value, and are asked only
// about candidates that a solver already accepted; they are not in the table.
TEST(KernelNonFinite, NoSolverAnswersABadInputWithAFiniteSuccess) {
    // Spoils one slot at a time in each row, with each bad value in turn, and compares the outcome
    // with that of the finite run.
    for (Call const& call : SolverCalls()) {
        std::vector<SCReal> base;
        for (double x : call.base) base.push_back(SCReal(x));
        Outcome const good = call.run(Inputs{base});
        // ASSERT ends the whole test here: without a sound finite answer, a later failure status
        // would prove nothing about the bad input.
        ASSERT_TRUE(good.plausible()) << call.name << ": the finite configuration must succeed";
        for (std::size_t slot = 0; slot < base.size(); ++slot)
            for (Bad const& bad : BadValues()) {
                // A fresh copy for each trial, so that one bad value at most is present and the
                // previous one does not linger.
                std::vector<SCReal> inputs = base;
                inputs[slot] = bad.value;
                Outcome const got = call.run(Inputs{inputs});
                // A failure status or a non-finite value is the wanted outcome, whichever slot was
                // spoiled, including those that may be ignored.
                if (!got.plausible()) continue;
                // A finite success is left. It is acceptable only for an ignorable slot, and only
                // with the same number of values, which also keeps the index below in range when a
                // chord changes from two points to one.
                bool unchanged = call.may_ignore(slot) && got.values.size() == good.values.size();
                // Compares exactly, without a tolerance: an input that takes no part in the result
                // cannot change even its last digit. The loop ends at the first difference.
                for (std::size_t k = 0; unchanged && k < got.values.size(); ++k)
                    unchanged = V(got.values[k]) == V(good.values[k]);
                EXPECT_TRUE(unchanged) << call.name << ", input " << slot << " " << bad.name
                                       << ": a finite answer with success";
            }
    }
}

} // namespace
