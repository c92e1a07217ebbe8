// The construction primitives against the numeric kernel: seeded random
// configurations whose givens are model variables. The symbolic result's
// values must equal the numeric construction of the same problem with the
// same side; then every variable moves by up to 1e-3 relative, the result is
// evaluated afresh and must equal the numeric construction at the moved values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

using Numbers = std::vector<double>;

// R and D are the two crossings between plain doubles and the kernel's SCReal: givens go in
// through R, results come back through D, so the comparisons below are done on doubles alone.
SCReal R(double x) { return SCReal(x); }
double D(SCReal const& x) { return x.AsDouble(); }

// The one source of randomness, so a fixed seed reproduces the whole run. Problems and cases share
// a single engine: one extra or missing draw anywhere shifts all the numbers that follow it, and a
// failing case then turns up under another index or not at all.
class Draw {
public:
    explicit Draw(uint32_t seed) : m_engine(seed) {}
    double Uniform(double low, double high) {
        // The engine yields whole numbers from 0 to 2^32 - 1, so dividing by 2^32 gives a fraction
        // from 0 up to but not including 1. An output of 2147483648 lands exactly halfway between
        // low and high. The arithmetic is written out because the standard fixes the sequence of
        // mt19937 but not the algorithm of uniform_real_distribution.
        return low + (high - low) * (static_cast<double>(m_engine()) / 4294967296.0);
    }
    // Takes one number from the engine and uses its parity; 0 is not a possible result, which
    // matters where the sign is used as a side or as a factor.
    int Sign() { return m_engine() % 2 ? 1 : -1; }

private:
    std::mt19937 m_engine;
};

// The givens: numbers by index, and the model variable that carries each.
struct Givens {
    // Both members are references, so the two vectors must outlive the Givens built on them. The
    // lower-case accessors read n, the upper-case ones read v at the same index. Stable passes an
    // empty v, so a numeric function may use only the lower-case accessors and n itself.
    Numbers const& n;
    std::vector<SymScalar> const& v;
    s_point p(int i) const { return s_point(R(n[i]), R(n[i + 1])); }
    // The kernel keeps its lines with unit normals.
    s_line l(int i) const {
        // The givens may have a normal of any length, so a copy is normalised here and n is left
        // as drawn. Numeric code that reads x.n directly still sees the unnormalised normal.
        s_line line(R(n[i]), R(n[i + 1]), R(n[i + 2]));
        line.normalise();
        return line;
    }
    SCReal s(int i) const { return R(n[i]); }
    SymPoint P(int i) const { return SymPoint(v[i], v[i + 1]); }
    // The three variables are handed over as they are, with a normal that is in general not of
    // unit length. A primitive that silently assumed a unit normal would disagree with l(i), which
    // normalises.
    SymLine L(int i) const { return SymLine(v[i], v[i + 1], v[i + 2], false); }
    SymScalar S(int i) const { return v[i]; }
};

// Output values of a line: unit normal and constant; with orientation_free
// the sign makes the larger normal component positive.
void PushLine(Numbers& out, double a, double b, double c, bool orientation_free = false) {
    // The triple (3, 4, 10) has k = 5 and becomes (0.6, 0.8, 2). A zero normal would divide by
    // zero, so callers must supply a real line.
    double k = std::hypot(a, b);
    // The larger component decides because its sign is not at the mercy of rounding around zero.
    // For (3, -4, 10) that is -4, so k turns into -5 and the result is (-0.6, 0.8, -2), the same
    // as for the opposite triple (-3, 4, -10).
    if (orientation_free && (std::fabs(a) >= std::fabs(b) ? a : b) < 0) k = -k;
    out.insert(out.end(), {a / k, b / k, c / k});
}
void PushLine(Numbers& out, s_line const& l, bool orientation_free = false) {
    PushLine(out, D(l.normal.x), D(l.normal.y), D(l.c), orientation_free);
}
void PushPoint(Numbers& out, s_point const& p) { out.insert(out.end(), {D(p.x), D(p.y)}); }
// Six conic coefficients of unit length, the sign fixed by a generic direction.
void PushConic(Numbers& out, Numbers k) {
    // The sign cannot be taken from one chosen coefficient, as that one may be zero, such as C for
    // a circle. The product with a fixed direction uses all six. For (1, 1, 0, 0, 0, -1) it is 1 +
    // 0.71 - 0.07 = 1.64; the negated six give -1.64 and are turned back to the same result.
    static double const w[6] = {1, 0.71, 0.37, 0.23, 0.13, 0.07};
    double length = 0, dot = 0;
    for (int i = 0; i < 6; ++i) {
        length += k[i] * k[i];
        dot += w[i] * k[i];
    }
    // The sign goes into the divisor, so one division below both scales the coefficients to unit
    // length and picks between k and -k.
    length = std::sqrt(length) * (dot < 0 ? -1 : 1);
    for (double x : k) out.push_back(x / length);
}
void PushConic(Numbers& out, s_ellipse const& e) {
    SCReal a, b, c, d, f, g;
    // The kernel's six values are passed on in the order in which it returns them, which has to
    // match the order A to F that Outputs::Conic stores.
    e.get_coefficients(a, b, c, d, f, g);
    PushConic(out, Numbers{D(a), D(b), D(c), D(d), D(f), D(g)});
}
// Appends four numbers: centre x, centre y, radius, status. The symbolic counterpart is Circle
// followed by Status; leaving out either call would make the sizes differ in ExpectClose.
void PushCircle(Numbers& out, s_circle const& c, int status) {
    PushPoint(out, c.centre);
    out.insert(out.end(), {D(c.radius), double(status)});
}

// The symbolic outputs and how to read their values back.
struct Outputs {
    // The outputs are kept flat and unevaluated, so the same expressions can be read twice: at the
    // values they were built with and at the moved ones. The order of the calls that fill this
    // vector must equal the order of the pushes in the numeric function.
    std::vector<SymScalar> scalars;
    // Lines as (a, b, c) triples starting at these output indices.
    std::vector<int> lines;
    // Applies to all lines of this Outputs. A problem that sets it must also pass true to PushLine
    // on the numeric side, or half of the answers would differ by sign.
    bool orientation_free = false;
    void Point(SymPoint const& p) { scalars.insert(scalars.end(), {p.x(), p.y()}); }
    void Line(SymLine const& l) {
        // The index has to be recorded before the three scalars are appended, since Read looks for
        // the position of the first one.
        lines.push_back(static_cast<int>(scalars.size()));
        scalars.insert(scalars.end(), {l.normal.x(), l.normal.y(), l.constant});
    }
    void Circle(SymCircle const& c) { scalars.insert(scalars.end(), {c.center.x(), c.center.y(), c.radius}); }
    // Conics as six coefficients starting at these indices, read up to scale.
    std::vector<int> conics;
    void Conic(SymEllipse const& e) {
        conics.push_back(static_cast<int>(scalars.size()));
        scalars.insert(scalars.end(), {e.A, e.B, e.C, e.D, e.E, e.F});
    }
    // The status becomes a constant, so on re-evaluation it keeps the value from the first
    // construction, while the numeric side works its status out again. The two agree at the moved
    // values only if the move does not change the status, which is what Stable tests for
    // beforehand.
    void Status(int status) { scalars.push_back(SymScalar(status)); }
    // The caller supplies how a scalar turns into a number. Evaluation comes first and
    // normalisation second, so a line or conic is brought to its standard scale from the values of
    // the current reading, not from those of an earlier one.
    Numbers Read(std::function<double(SymScalar const&)> const& value) const {
        Numbers raw;
        for (SymScalar const& s : scalars) raw.push_back(value(s));
        Numbers out;
        // Jumping over whole blocks keeps i at the start of a block or on a single number. After
        // Point and then Line, lines holds 2: indices 0 and 1 are copied, the triple at 2 is
        // normalised, and i ends at 5. As many numbers come out as went in.
        for (size_t i = 0; i < raw.size();) {
            if (std::find(lines.begin(), lines.end(), static_cast<int>(i)) != lines.end()) {
                PushLine(out, raw[i], raw[i + 1], raw[i + 2], orientation_free);
                i += 3;
            } else if (std::find(conics.begin(), conics.end(), static_cast<int>(i)) != conics.end()) {
                PushConic(out, Numbers(raw.begin() + i, raw.begin() + i + 6));
                i += 6;
            } else {
                out.push_back(raw[i++]);
            }
        }
        return out;
    }
};

// One kind of construction, posed twice. draw fills the numbers and the side, symbolic builds
// expressions over variables holding those numbers, and numeric solves the same problem in the
// kernel. The three must agree on the index layout of the numbers, because nothing but the index
// tells what a number means.
struct Problem {
    char const* name;
    // Appends the givens' numbers, well conditioned; picks the side.
    std::function<void(Draw&, Numbers&, int&)> draw;
    std::function<Outputs(SymGeometryConstructor&, Givens const&, int)> symbolic;
    // The numeric kernel's answer for the numbers.
    std::function<Numbers(Givens const&, int)> numeric;
    // Numbers from this index on are flags and sides: they do not move.
    int fixed_from = 1 << 30;
    // Draws near a switch of branch or status are drawn again: the moved
    // values could land on the other side of it.
    bool redraw_near_switches = false;
};

// A line through a random point with a normal of random length.
void DrawLine(Draw& d, Numbers& n) {
    // Declarators are evaluated from left to right, so the angle is drawn before the length. The
    // length stays at 0.5 or more, which keeps the normal away from zero, and is rarely 1, so the
    // primitives are run with normals that are not unit vectors.
    double angle = d.Uniform(0, 2 * M_PI), length = d.Uniform(0.5, 3);
    double a = length * std::cos(angle), b = length * std::sin(angle);
    double x = d.Uniform(-5, 5), y = d.Uniform(-5, 5);
    // The constant makes a x + b y + c vanish at the drawn point: a = 1, b = 2 and the point (2,
    // 1) give c = -4. This way the line passes near the other givens, which a constant drawn on
    // its own would not ensure.
    n.insert(n.end(), {a, b, -(a * x + b * y)});
}
// The braces matter: elements of a braced list are evaluated from left to right, so x is drawn
// before y with any compiler. As plain function arguments the order of the two draws would be
// open.
void DrawPoint(Draw& d, Numbers& n) { n.insert(n.end(), {d.Uniform(-5, 5), d.Uniform(-5, 5)}); }
// Two lines meeting at an angle of at least about 17 degrees.
void DrawCrossingLines(Draw& d, Numbers& n) {
    for (;;) {
        Numbers m;
        DrawLine(d, m);
        DrawLine(d, m);
        // The lines sit at 0 to 2 and 3 to 5. Dividing by both lengths leaves the sine of the
        // angle between the normals, so the threshold does not depend on how long the normals were
        // drawn. Near parallel lines would send the crossing far away and magnify rounding errors.
        double cross = (m[0] * m[4] - m[1] * m[3]) / (std::hypot(m[0], m[1]) * std::hypot(m[3], m[4]));
        if (std::fabs(cross) > 0.3) {
            n.insert(n.end(), m.begin(), m.end());
            return;
        }
    }
}
// Positive when b lies counterclockwise of a, and twice the signed area of the triangle they span:
// (2, 0) and (0, 3) give 6. Divided by the length of a it is the signed distance of b's tip from
// the line along a.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// A conic with centre, axes and turn drawn at random: an ellipse, or a
// hyperbola when hyperbola is set; the six coefficients A..F.
void DrawCentralConic(Draw& d, Numbers& n, bool hyperbola) {
    // The result follows the convention A x^2 + B y^2 + 2 C xy + 2 D x + 2 E y + F = 0, with the
    // mixed and linear terms halved. Inside this function D names a coefficient and hides the
    // helper D().
    double x0 = d.Uniform(-3, 3), y0 = d.Uniform(-3, 3), a = d.Uniform(1, 4), b = d.Uniform(1, 4);
    double turn = d.Uniform(0, M_PI), c = std::cos(turn), s = std::sin(turn);
    // A negative q turns the ellipse into a hyperbola; nothing else differs. Both axes are at
    // least 1, so neither division comes near zero.
    double p = 1 / (a * a), q = (hyperbola ? -1 : 1) / (b * b);
    // x' = c (x - x0) + s (y - y0), y' = -s (x - x0) + c (y - y0); p x'^2 + q y'^2 = 1.
    double A = p * c * c + q * s * s, B = p * s * s + q * c * c, C = (p - q) * c * s;
    // These come from expanding the form about (x0, y0). For a unit circle around (3, 0), A = B =
    // 1 and C = 0, so D = -3, E = 0 and F = 9 - 1 = 8: x^2 + y^2 - 6x + 8 = 0, which holds at (2,
    // 0) and (4, 0).
    double D = -(A * x0 + C * y0), E = -(C * x0 + B * y0);
    double F = A * x0 * x0 + B * y0 * y0 + 2 * C * x0 * y0 - 1;
    // The same curve may be given with any nonzero factor, negative ones included. Scaling at
    // random checks that a primitive's choice between two solutions does not hang on the overall
    // sign of the coefficients by accident.
    double k = d.Uniform(0.5, 2) * d.Sign();
    for (double v : {A, B, C, D, E, F}) n.push_back(k * v);
}

// Five points, no three of them nearly collinear.
void DrawFivePoints(Draw& d, Numbers& n, int count = 5) {
    for (;;) {
        // A fresh list per attempt, so that a rejected set leaves nothing behind in n. With a
        // count of 2 there is no triple to test and the first pair is accepted; a caller that
        // needs the two points apart has to check that itself.
        Numbers m;
        for (int i = 0; i < count; ++i) DrawPoint(d, m);
        bool spread = true;
        // The loops stop as soon as spread is false. Without that condition a later good triple
        // would overwrite the failure of an earlier one. The bound of 2 on the cross product asks
        // for a triangle of area more than 1.
        for (int i = 0; i < count && spread; ++i)
            for (int j = i + 1; j < count && spread; ++j)
                for (int k = j + 1; k < count && spread; ++k)
                    spread = std::fabs(Cross(m[2 * j] - m[2 * i], m[2 * j + 1] - m[2 * i + 1], m[2 * k] - m[2 * i],
                                             m[2 * k + 1] - m[2 * i + 1])) > 2;
        if (spread) {
            n.insert(n.end(), m.begin(), m.end());
            return;
        }
    }
}

s_ellipse NumericConic(Givens const& x, int i) {
    return s_ellipse(x.s(i), x.s(i + 1), x.s(i + 2), x.s(i + 3), x.s(i + 4), x.s(i + 5));
}
SymEllipse SymbolicConic(SymGeometryConstructor& g, Givens const& x, int i) {
    // The variables themselves are passed, at the same six indices that NumericConic reads, so the
    // conic's coefficients follow when the outputs are evaluated at moved values.
    return SymEllipse(&g, x.S(i), x.S(i + 1), x.S(i + 2), x.S(i + 3), x.S(i + 4), x.S(i + 5));
}
// Reads the number, not the variable, so flags are plain integers on the symbolic side as well.
// The cast cuts off the fraction: a flag of 1 moved to 0.9995 would read as 0. That is why flags
// must lie at or beyond fixed_from.
int Flag(Givens const& x, int i) { return static_cast<int>(x.n[i]); }

// Circles at distances, conics and lines, conics through points and from foci.
std::vector<Problem> ConstructionProblems() {
    std::vector<Problem> problems;
    // Three points, three distances, three sides; the root selector is the side.
    problems.push_back({"circle_dp_dp_dp",
                        [](Draw& d, Numbers& n, int& side) {
                            // Layout: three points at 0 to 5, distances at 6 to 8, sides at 9 to
                            // 11. Only the sides are flags, hence the 9 as fixed_from below.
                            DrawFivePoints(d, n, 3);
                            for (int i = 0; i < 3; ++i) n.push_back(d.Uniform(0.1, 2));
                            for (int i = 0; i < 3; ++i) n.push_back(d.Sign());
                            side = d.Sign();
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int root) {
                            Outputs o;
                            // The status goes in as 1 here and in the numeric lambda alike. Both
                            // must start from the same value, otherwise a path on which both calls
                            // leave it alone would be reported as a difference.
                            int status = 1;
                            o.Circle(g.circle_dp_dp_dp(x.P(0), x.S(6), Flag(x, 9), x.P(2), x.S(7), Flag(x, 10), x.P(4),
                                                       x.S(8), Flag(x, 11), root, 0, status, false));
                            o.Status(status);
                            return o;
                        },
                        [](Givens const& x, int root) {
                            Numbers out;
                            int status = 1;
                            s_circle c = circle_dp_dp_dp(x.p(0), x.s(6), Flag(x, 9), x.p(2), x.s(7), Flag(x, 10),
                                                         x.p(4), x.s(8), Flag(x, 11), root, 0, status);
                            PushCircle(out, c, status);
                            return out;
                        },
                        9, true});
    // Two points, a line, three distances; point sides, radius flag, line side.
    problems.push_back({"circle_dp_dp_dl",
                        [](Draw& d, Numbers& n, int& side) {
                            // Layout: points at 0 to 3, the line at 4 to 6, distances at 7 to 9,
                            // the two point sides at 10 and 11, the radius flag at 12 and the line
                            // side at 13.
                            DrawFivePoints(d, n, 2);
                            DrawLine(d, n);
                            for (int i = 0; i < 3; ++i) n.push_back(d.Uniform(0.1, 2));
                            // The flags are stored as doubles among the numbers, so a case is
                            // described by one vector plus the side. A radius flag of 0, drawn in
                            // about three cases out of ten, covers the branch in which the
                            // distance to the line does not involve the radius.
                            n.insert(n.end(), {double(d.Sign()), double(d.Sign()), d.Uniform(0, 1) < 0.7 ? 1.0 : 0.0,
                                               double(d.Sign())});
                            side = d.Sign();
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int root) {
                            Outputs o;
                            int status = 0;
                            o.Circle(g.circle_dp_dp_dl(x.P(0), x.S(7), Flag(x, 10), x.P(2), x.S(8), Flag(x, 11), x.L(4),
                                                       x.S(9), Flag(x, 12), Flag(x, 13), root, status, false));
                            o.Status(status);
                            return o;
                        },
                        [](Givens const& x, int root) {
                            Numbers out;
                            int status = 0;
                            s_circle c = circle_dp_dp_dl(x.p(0), x.s(7), Flag(x, 10), x.p(2), x.s(8), Flag(x, 11),
                                                         x.l(4), x.s(9), Flag(x, 12), Flag(x, 13), root, status);
                            PushCircle(out, c, status);
                            return out;
                        },
                        10, true});
    // A point and two crossing lines, three distances; the point's side, then
    // a radius flag and a side per line.
    problems.push_back(
        {"circle_dp_dl_dl",
         [](Draw& d, Numbers& n, int& side) {
             // Layout: the point at 0 and 1, the lines at 2 to 4 and 5 to 7, distances at 8 to 10,
             // the point's side at 11, then flag and side for the first line at 12 and 13 and for
             // the second at 14 and 15.
             DrawPoint(d, n);
             DrawCrossingLines(d, n);
             for (int i = 0; i < 3; ++i) n.push_back(d.Uniform(0.1, 2));
             n.push_back(d.Sign());
             for (int i = 0; i < 2; ++i) n.insert(n.end(), {d.Uniform(0, 1) < 0.7 ? 1.0 : 0.0, double(d.Sign())});
             side = d.Sign();
         },
         [](SymGeometryConstructor& g, Givens const& x, int root) {
             Outputs o;
             int status = 0;
             o.Circle(g.circle_dp_dl_dl(x.P(0), x.S(8), Flag(x, 11), x.L(2), x.S(9), Flag(x, 12), Flag(x, 13), false,
                                        x.L(5), x.S(10), Flag(x, 14), Flag(x, 15), false, root, status, false));
             o.Status(status);
             return o;
         },
         [](Givens const& x, int root) {
             Numbers out;
             int status = 0;
             s_circle c = circle_dp_dl_dl(x.p(0), x.s(8), Flag(x, 11), x.l(2), x.s(9), Flag(x, 12), Flag(x, 13), x.l(5),
                                          x.s(10), Flag(x, 14), Flag(x, 15), root, status);
             PushCircle(out, c, status);
             return out;
         },
         11, true});
    // A central conic and a line.
    problems.push_back({"intersect_conic_line",
                        [](Draw& d, Numbers& n, int&) {
                            // Layout: the conic at 0 to 5, the line at 6 to 8. Nothing is a flag,
                            // so all nine numbers move. The line may miss the conic; such cases
                            // are kept, with the status telling them apart.
                            DrawCentralConic(d, n, d.Uniform(0, 1) < 0.4);
                            DrawLine(d, n);
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            SymEllipse conic = SymbolicConic(g, x, 0);
                            SymPoint P1(SymScalar(0), SymScalar(0)), P2(SymScalar(0), SymScalar(0));
                            int status = 0;
                            g.intersect_conic_line(conic, x.L(6), P1, P2, status);
                            Outputs o;
                            o.Point(P1);
                            o.Point(P2);
                            o.Status(status);
                            return o;
                        },
                        [](Givens const& x, int) {
                            quadratic_form q;
                            NumericConic(x, 0).get_quadratic_form(q);
                            s_vector first(SCReal(0), SCReal(0)), second(SCReal(0), SCReal(0));
                            int status = 0;
                            // A miss is a count of 0, its status 0.
                            if (solve_quadratic_form_linear(q, x.s(6), x.s(7), x.s(8), first, second, status) == 0)
                                status = 1;
                            // P1 is the midpoint plus h perp(normal) with h of the sign of
                            // the conic parameter t.
                            double nx = x.n[6], ny = x.n[7];
                            // The conic's quadratic part taken at the line's direction (-ny, nx).
                            // Only its sign counts below, so the raw normal may be used without
                            // scaling.
                            double t = x.n[0] * ny * ny + x.n[1] * nx * nx - 2 * x.n[2] * nx * ny;
                            s_vector along(SCReal(-ny * t), SCReal(nx * t));
                            // The kernel returns the two points in its own order, so they are
                            // sorted here to match P1 and P2. For x^2 + y^2 - 1 = 0 and the normal
                            // (0, 1), t is 1 and along is (-1, 0), so (-1, 0) comes first. With
                            // the six coefficients negated t is -1 and (1, 0) comes first.
                            if (status == 0 && first * along < second * along) std::swap(first, second);
                            Numbers out;
                            PushPoint(out, s_point(first.x, first.y));
                            PushPoint(out, s_point(second.x, second.y));
                            out.push_back(status);
                            return out;
                        },
                        1 << 30, true});
    // A central conic and a normal; the tangent on the side's side from the
    // roots of the dual conic at (nx, ny, k).
    problems.push_back({"conic_parameter, parallel_tangent",
                        [](Draw& d, Numbers& n, int& side) {
                            // Layout: the conic at 0 to 5, the normal at 6 and 7. The normal's
                            // length is left random, and PushLine and Read both remove it from the
                            // resulting line.
                            DrawCentralConic(d, n, d.Uniform(0, 1) < 0.4);
                            double angle = d.Uniform(0, 2 * M_PI), length = d.Uniform(0.5, 3);
                            n.insert(n.end(), {length * std::cos(angle), length * std::sin(angle)});
                            side = d.Sign();
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int side) {
                            SymEllipse conic = SymbolicConic(g, x, 0);
                            // The parameter for this normal and the conic's Delta are turned into
                            // intermediate parameters before parallel_tangent sees them. The
                            // re-evaluation binds only the givens, so this also checks that values
                            // reached through intermediate parameters follow the moved givens.
                            SymScalar s3 =
                                g.m_model->CreateIntermediateParameter(g.conic_parameter(conic, x.S(6), x.S(7)), 0);
                            SymScalar s4 = g.m_model->CreateIntermediateParameter(conic.Delta(), 0);
                            int status = 0;
                            Outputs o;
                            o.Line(g.parallel_tangent(conic, x.S(6), x.S(7), s3, s4, side, status));
                            o.Status(status);
                            return o;
                        },
                        [](Givens const& x, int side) {
                            quadratic_form q, dual;
                            NumericConic(x, 0).get_quadratic_form(q);
                            q.dual(dual);
                            double nx = x.n[6], ny = x.n[7];
                            // A line (nx, ny, k) touches the conic when the dual form vanishes on
                            // it, which reads a k^2 + 2 b k + c = 0. Here b is half the linear
                            // coefficient, so disc needs no factor 4. For the unit circle and the
                            // normal (0, 1) the roots are k = 1 and k = -1, the lines y = -1 and y
                            // = 1.
                            double a = D(dual.matrix[2][2]), b = D(dual.matrix[0][2]) * nx + D(dual.matrix[1][2]) * ny;
                            double c = D(dual.matrix[0][0]) * nx * nx + 2 * D(dual.matrix[0][1]) * nx * ny +
                                       D(dual.matrix[1][1]) * ny * ny;
                            double disc = b * b - a * c;
                            // With disc below zero no tangent has this normal, which the status of
                            // 1 reports. The line is compared in that case too, so the root is
                            // taken of the absolute value to get a finite number instead of a NaN.
                            double k = (-b + (side > 0 ? 1 : -1) * std::sqrt(std::fabs(disc))) / a;
                            Numbers out;
                            PushLine(out, nx, ny, k);
                            out.push_back(disc < 0 ? 1 : 0);
                            return out;
                        },
                        1 << 30, true});
    // Nothing fixes the type of conic that five random points lie on, so ellipses and hyperbolas
    // both occur. There is no side to choose either: with no three points near a line the conic is
    // unique, and only its scale has to be removed before comparing.
    problems.push_back({"conic_five_points", [](Draw& d, Numbers& n, int&) { DrawFivePoints(d, n); },
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            Outputs o;
                            o.Conic(g.conic_five_points(x.P(0), x.P(2), x.P(4), x.P(6), x.P(8)));
                            return o;
                        },
                        [](Givens const& x, int) {
                            Numbers out;
                            PushConic(out, conic_five_points(x.p(0), x.p(2), x.p(4), x.p(6), x.p(8)));
                            return out;
                        }});
    // The centre first, then three points.
    problems.push_back({"conic_center_three_points", [](Draw& d, Numbers& n, int&) { DrawFivePoints(d, n, 4); },
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            Outputs o;
                            // The call needs an s_ellipse to be passed; its contents are not
                            // looked at afterwards. Only the returned symbolic conic is compared.
                            // Drawing the centre together with the points keeps two of them from
                            // lying nearly on one line through the centre, where the conic would
                            // be badly determined.
                            s_ellipse unread;
                            o.Conic(g.conic_center_three_points(x.P(0), x.P(2), x.P(4), x.P(6), unread));
                            return o;
                        },
                        [](Givens const& x, int) {
                            Numbers out;
                            PushConic(out, conic_center_three_points(x.p(0), x.p(2), x.p(4), x.p(6), s_ellipse()));
                            return out;
                        }});
    // Two foci, a point, the conic type.
    problems.push_back({"ellipse_foci_point",
                        [](Draw& d, Numbers& n, int&) {
                            // Layout: the foci at 0 to 3, the point at 4 and 5, the type at 6. The
                            // spread test keeps the point off the line through the foci, where the
                            // ellipse or hyperbola would collapse to a part of that line.
                            DrawFivePoints(d, n, 3);
                            n.push_back(d.Uniform(0, 1) < 0.5 ? ellipse_type : hyperbola_type);
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            Outputs o;
                            SymPoint F1 = x.P(0), F2 = x.P(2), P = x.P(4);
                            // The three distances are built from the same variables as the points,
                            // so they stay consistent when the points move. Passing them as
                            // numbers would freeze them at their first values.
                            o.Conic(g.ellipse_foci_point(F1, F2, distance(F1, F2), distance(P, F1), distance(P, F2), P,
                                                         conic_type(Flag(x, 6))));
                            return o;
                        },
                        [](Givens const& x, int) {
                            Numbers out;
                            PushConic(out, ellipse_foci_point(x.p(0), x.p(2), x.p(4), conic_type(Flag(x, 6))));
                            return out;
                        },
                        6});
    // Two foci, the semi-major axis, the type.
    problems.push_back({"ellipse_foci_semi_major_axis",
                        [](Draw& d, Numbers& n, int&) {
                            DrawFivePoints(d, n, 2);
                            // Half the distance between the foci, which were appended last. An
                            // ellipse needs a semi-major axis above c and a hyperbola one below
                            // it. With c = 2 the ellipse gets a value from 2.2 to 6 and the
                            // hyperbola one from 0.4 to 1.8, so moving the givens by a thousandth
                            // cannot cross the limit.
                            double c =
                                std::hypot(n[n.size() - 2] - n[n.size() - 4], n[n.size() - 1] - n[n.size() - 3]) / 2;
                            bool ellipse = d.Uniform(0, 1) < 0.5;
                            n.push_back(ellipse ? c * d.Uniform(1.1, 3) : c * d.Uniform(0.2, 0.9));
                            n.push_back(ellipse ? ellipse_type : hyperbola_type);
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            Outputs o;
                            o.Conic(g.ellipse_foci_semi_major_axis(x.P(0), x.P(2), distance(x.P(0), x.P(2)), x.S(4),
                                                                   conic_type(Flag(x, 5))));
                            return o;
                        },
                        [](Givens const& x, int) {
                            Numbers out;
                            double c = std::hypot(x.n[2] - x.n[0], x.n[3] - x.n[1]) / 2, a = x.n[4];
                            // The kernel is asked through the other axis, so the answer comes by a
                            // different route. For an ellipse b^2 = a^2 - c^2, for a hyperbola c^2
                            // - a^2, and the absolute value serves both: a = 5, c = 3 and a = 3, c
                            // = 5 both give b = 4.
                            SCReal b(std::sqrt(std::fabs(a * a - c * c)));
                            PushConic(out, ellipse_foci_semi_minor_axis(x.p(0), x.p(2), b, conic_type(Flag(x, 5))));
                            return out;
                        },
                        5});
    return problems;
}

// Touching circles against the circles at distances: touching c from outside
// is keeping the distance r from its centre with the centre outside.
std::vector<Problem> TouchingCircleProblems() {
    std::vector<Problem> problems;
    // Centres c1, c2, radius r1 (r2 = |c1 c2| - r1), r3, the flag of all
    // three, the side of c1 c2 that c3 lies on.
    struct Three {
        s_point p[3];
        SCReal r[3];
    };
    // Builds three circles that touch each other from outside. Taking r2 as the rest of the
    // distance makes the first two touch, and the third centre lies r1 + r3 and r2 + r3 away.
    // Centres 5 apart with r1 = 2 and r3 = 1 give r2 = 3 and a third centre at distances 3 and 4.
    auto three = [](Givens const& x) {
        Three t;
        t.p[0] = x.p(0);
        t.p[1] = x.p(2);
        t.r[0] = x.s(4);
        t.r[1] = distance(t.p[0], t.p[1]) - t.r[0];
        t.r[2] = x.s(5);
        int status = 0;
        // The status is not looked at, since the two distances add up to d12 + 2 r3 and differ by
        // less than d12, so the circles around the first two centres cross.
        t.p[2] = point_dp_dp(t.p[0], t.r[0] + t.r[2], t.p[1], t.r[1] + t.r[2], Flag(x, 7), status, s_point());
        return t;
    };
    // Captures three by value, as the lambdas stored in problems do with twin: they are called
    // after this function has returned, when a reference to a local would dangle.
    auto twin = [three](Givens const& x) {
        Three t = three(x);
        // Both candidates may have a positive radius: touching from outside
        // the Descartes circle is the smaller, holding all three the larger.
        bool outside = Flag(x, 6) == 1;
        // The same side is used for all three circles, so the wanted circle either touches all
        // from outside or holds all of them; mixed cases are not posed here.
        int side = outside ? -1 : 1;
        s_circle best;
        int best_status = 1;
        for (int sign : {1, -1}) {
            int status = 0;
            s_circle c =
                circle_dp_dp_dp(t.p[0], t.r[0], side, t.p[1], t.r[1], side, t.p[2], t.r[2], side, sign, 0, status);
            // The first valid candidate is taken as it is. For a second one, the comparison picks
            // the smaller radius when outside is true and the larger when it is false: radii 0.5
            // and 2 give 0.5 and 2 respectively, in whichever order the two roots arrive.
            if (status == 0 && (best_status != 0 || (c.radius < best.radius) == outside)) {
                best = c;
                best_status = 0;
            }
        }
        Numbers out;
        PushCircle(out, best, best_status);
        return out;
    };
    problems.push_back(
        {"circle_tangent_to_three_circles",
         [](Draw& d, Numbers& n, int&) {
             // Layout: the centres at 0 to 3, r1 at 4, r3 at 5, then the outside flag at 6 and the
             // side of the third centre at 7. The second radius is not stored, as it follows from
             // the others.
             for (;;) {
                 Numbers m;
                 DrawFivePoints(d, m, 2);
                 double d12 = std::hypot(m[2] - m[0], m[3] - m[1]);
                 // A distance of at least 1.5 leaves room for r1 to stay 0.3 away from both ends,
                 // so r2 is never smaller than about 0.3 either.
                 if (d12 < 1.5 || d12 > 8) continue;
                 double r1 = d.Uniform(0.3, d12 - 0.3), r2 = d12 - r1, r3 = d.Uniform(0.3, 3);
                 bool outside = d.Uniform(0, 1) < 0.5;
                 // A circle holding all three exists when the curvature
                 // k1 + k2 + k3 - 2 sqrt(k1 k2 + k2 k3 + k3 k1) is negative.
                 double k1 = 1 / r1, k2 = 1 / r2, k3 = 1 / r3;
                 // Asking for a curvature of -0.05 or less limits the enclosing circle to a radius
                 // of 20. Three circles of radius 1 give 3 - 2 sqrt(3) = -0.46, a circle of radius
                 // about 2.15. Near zero the circle would open into a straight line.
                 if (!outside && k1 + k2 + k3 - 2 * std::sqrt(k1 * k2 + k2 * k3 + k3 * k1) > -0.05) continue;
                 m.insert(m.end(), {r1, r3, outside ? 1.0 : 0.0, double(d.Sign())});
                 n.insert(n.end(), m.begin(), m.end());
                 return;
             }
         },
         [twin](SymGeometryConstructor& g, Givens const& x, int) {
             SymScalar d12 = distance(x.P(0), x.P(2));
             // Writing r2 as an expression in the variables keeps the first two circles touching
             // at the moved values. If it were a variable of its own it would move independently
             // and the tangency would be lost.
             SymScalar r1 = x.S(4), r2 = d12 - x.S(4), r3 = x.S(5);
             int status = 0;
             SymPoint c3 = g.point_dp_dp(x.P(0), r1 + r3, x.P(2), r2 + r3, d12, Flag(x, 7), status, s_point());
             // The numeric answer at the drawn values supplies the point that is passed to the
             // primitive. It is a plain point, not an expression, so it stays where it is when the
             // outputs are evaluated at moved values.
             Numbers numeric = twin(x);
             int f = Flag(x, 6);
             Outputs o;
             o.Circle(g.circle_tangent_to_three_circles(
                 SymCircle(SymVector3D(x.S(0), x.S(1), r1)), f, SymCircle(SymVector3D(x.S(2), x.S(3), r2)), f,
                 SymCircle(SymVector3D(c3.x(), c3.y(), r3)), f, 1, s_point(R(numeric[0]), R(numeric[1])), status));
             o.Status(status);
             return o;
         },
         [twin](Givens const& x, int) { return twin(x); }, 6, true});

    // A line, the position along it and the radii of two circles standing on
    // it side by side, touching; the side of the line they stand on.
    problems.push_back(
        {"circle_tangent_to_two_circles_and_line",
         [](Draw& d, Numbers& n, int&) {
             // Layout: the line at 0 to 2, the position along it at 3, the radii at 4 and 5, the
             // side at 6. Both radii stay at 0.3 or above, which keeps the root of their product
             // away from zero.
             DrawLine(d, n);
             n.insert(n.end(), {d.Uniform(-3, 3), d.Uniform(0.3, 3), d.Uniform(0.3, 3), double(d.Sign())});
         },
         [](SymGeometryConstructor& g, Givens const& x, int) {
             // Feet t and t + 2 sqrt(r1 r2) along the line's direction, the
             // centres r1 and r2 from the line on the side s.
             SymLine L = x.L(0);
             // The line's variables carry a normal of any length, so the length is built as an
             // expression and divided out. Otherwise s r1 and s r2 would not be distances from the
             // line once the normal moves.
             SymScalar length = distance(SymPoint(SymScalar(0), SymScalar(0)), SymPoint(L.normal.x(), L.normal.y()));
             SymVector n = L.normal / length;
             SymVector u(-n.y(), n.x(), false);
             // The line's point nearest the origin. For (3, 4, 10) the length is 5, n is (0.6,
             // 0.8) and the foot is (-1.2, -1.6), where 3 x + 4 y + 10 is zero.
             SymPoint foot(n * (-L.constant / length));
             SymScalar s(Flag(x, 6)), r1 = x.S(4), r2 = x.S(5);
             SymPoint c1(foot + x.S(3) * u + (s * r1) * n);
             // Two circles on one side of a line touch when their feet are 2 sqrt(r1 r2) apart.
             // With radii 1 and 4 the feet are 4 apart and the centres differ by 3 in height, so
             // their distance is 5 = 1 + 4.
             SymPoint c2(foot + (x.S(3) + SymScalar(2) * sqrt(r1 * r2)) * u + (s * r2) * n);
             int status = 0;
             Outputs o;
             o.Circle(g.circle_tangent_to_two_circles_and_line(SymCircle(SymVector3D(c1.x(), c1.y(), r1)), 1,
                                                               SymCircle(SymVector3D(c2.x(), c2.y(), r2)), 1, L,
                                                               status));
             o.Status(status);
             return o;
         },
         [](Givens const& x, int) {
             s_line L = x.l(0);
             s_vector n = L.normal, u(-n.y, n.x);
             s_point foot(-L.c * n.x, -L.c * n.y);
             SCReal s(Flag(x, 6)), r1 = x.s(4), r2 = x.s(5), t = x.s(3);
             s_point c1 = foot + t * u + (s * r1) * n;
             s_point c2 = foot + (t + SCReal(2) * sqrt(r1 * r2)) * u + (s * r2) * n;
             // Of the two circles touching both from outside and the line,
             // the one in the gap is the smaller.
             s_circle best;
             int best_status = 1;
             for (int sign : {1, -1}) {
                 int status = 0;
                 s_circle c = circle_dp_dp_dl(c1, r1, 1, c2, r2, 1, L, SCReal(0), 1, Flag(x, 6), sign, status);
                 // For radii 1 and 4 the two circles have radii 4/9, in the gap, and 4, out beyond
                 // the smaller circle. Both touch the two circles and the line, so a valid status
                 // alone does not decide.
                 if (status == 0 && (best_status != 0 || c.radius < best.radius)) {
                     best = c;
                     best_status = 0;
                 }
             }
             Numbers out;
             PushCircle(out, best, best_status);
             return out;
         },
         6, true});
    // Two crossing lines, the radius of a circle in one of their angles (at
    // signed distances e1 r, e2 r from them), e1, e2, and the way k along
    // line1 in which the neighbour lies.
    problems.push_back(
        {"circle_tangent_to_circle_and_two_lines",
         [](Draw& d, Numbers& n, int&) {
             // Layout: the lines at 0 to 5, the radius at 6, the two signs e1 and e2 at 7 and 8,
             // the direction k at 9.
             DrawCrossingLines(d, n);
             n.insert(n.end(), {d.Uniform(0.3, 2), double(d.Sign()), double(d.Sign()), double(d.Sign())});
         },
         [](SymGeometryConstructor& g, Givens const& x, int) {
             SymScalar r = x.S(6), e1(Flag(x, 7)), e2(Flag(x, 8));
             int status = 0;
             // The centre is built from the lines and the radius, so the circle still touches both
             // lines after a move. The signs e1 and e2 are not passed on to the tangent-circle
             // primitive; there, the position of the centre alone tells which angle is meant.
             SymPoint centre = g.point_dl_dl(x.L(0), e1 * r, x.L(3), e2 * r, status, SymPoint(r, r));
             Outputs o;
             o.Circle(g.circle_tangent_to_circle_and_two_lines(SymCircle(SymVector3D(centre.x(), centre.y(), r)),
                                                               x.L(0), Flag(x, 9), x.L(3), status));
             o.Status(status);
             return o;
         },
         [](Givens const& x, int) {
             s_line l1 = x.l(0), l2 = x.l(3);
             SCReal r = x.s(6);
             int status = 0;
             s_point centre = point_dl_dl(l1, SCReal(Flag(x, 7)) * r, l2, SCReal(Flag(x, 8)) * r, status, s_point());
             // The neighbour touches the circle from outside and both lines
             // on the circle's sides; of the two, the one lying the way k u
             // from the centre, u along line1.
             s_vector ku(SCReal(-Flag(x, 9)) * l1.normal.y, SCReal(Flag(x, 9)) * l1.normal.x);
             s_circle best;
             int best_status = 1;
             for (int sign : {1, -1}) {
                 s_circle c = circle_dp_dl_dl(centre, r, 1, l1, SCReal(0), 1, Flag(x, 7), l2, SCReal(0), 1, Flag(x, 8),
                                              sign, status);
                 if (status == 0 && (c.centre - centre) * ku > SCReal(0)) {
                     best = c;
                     best_status = 0;
                 }
             }
             Numbers out;
             PushCircle(out, best, best_status);
             return out;
         },
         7, true});
    return problems;
}

// Collects the problems in the order in which the test runs them. Since the cases draw from one
// engine, inserting a problem or reordering them changes the numbers of those that come after.
std::vector<Problem> Problems() {
    std::vector<Problem> problems;
    problems.push_back({"point_tl_tl", [](Draw& d, Numbers& n, int&) { DrawCrossingLines(d, n); },
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            Outputs o;
                            o.Point(g.point_tl_tl(x.L(0), x.L(3)));
                            return o;
                        },
                        [](Givens const& x, int) {
                            Numbers out;
                            int status = 0;
                            PushPoint(out, point_tl_tl(x.l(0), x.l(3), status, s_point()));
                            return out;
                        }});
    // The cast drops the fraction, so the side comes out as -1, 0 or 1 with equal chance: 2.7
    // becomes 2 and then 1. The points are kept more than 1 apart because the line's direction is
    // taken from their difference.
    auto two_points = [](Draw& d, Numbers& n, int& side) {
        for (;;) {
            Numbers m;
            DrawPoint(d, m);
            DrawPoint(d, m);
            if (std::hypot(m[2] - m[0], m[3] - m[1]) > 1) {
                n.insert(n.end(), m.begin(), m.end());
                break;
            }
        }
        side = static_cast<int>(d.Uniform(0, 3)) - 1;
    };
    // Three forms of the same line: without a side, with a side and the known distance of the
    // points, and with a side alone. The numeric function pushes the sided line twice to match the
    // last two.
    problems.push_back({"line_tp_tp", two_points,
                        [](SymGeometryConstructor& g, Givens const& x, int side) {
                            Outputs o;
                            o.Line(g.line_tp_tp(x.P(0), x.P(2), SymLine()));
                            SymScalar no(0);
                            o.Line(g.line_tp_tp(x.P(0), x.P(2), side, distance(x.P(0), x.P(2)), true, no, false));
                            o.Line(g.line_tp_tp(x.P(0), x.P(2), side, no, false, no, false));
                            return o;
                        },
                        [](Givens const& x, int side) {
                            Numbers out;
                            PushLine(out, line_tp_tp(x.p(0), x.p(2), s_line()));
                            PushLine(out, line_tp_tp(x.p(0), x.p(2), side, s_line()));
                            PushLine(out, line_tp_tp(x.p(0), x.p(2), side, s_line()));
                            return out;
                        }});
    // Layout: the point at 0 and 1, the angle at 2. The symbolic call gets one point twice, so the
    // direction can come only from the angle; the numeric call gets a second point one unit away
    // at that angle.
    problems.push_back({"line_tp_tp with an angle",
                        [](Draw& d, Numbers& n, int& side) {
                            DrawPoint(d, n);
                            n.push_back(d.Uniform(0, 2 * M_PI));
                            side = d.Sign();
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int side) {
                            Outputs o;
                            SymScalar no(0);
                            o.Line(g.line_tp_tp(x.P(0), x.P(0), side, no, false, x.S(2), true));
                            return o;
                        },
                        [](Givens const& x, int side) {
                            s_point p = x.p(0);
                            s_point q(p.x + cos(x.s(2)), p.y + sin(x.s(2)));
                            Numbers out;
                            PushLine(out, line_tp_tp(p, q, side, s_line()));
                            return out;
                        }});
    // Layout: the point at 0 and 1, the line at 2 to 4, an offset of either sign at 5, an angle at
    // 6.
    auto point_and_line = [](Draw& d, Numbers& n, int& side) {
        DrawPoint(d, n);
        DrawLine(d, n);
        n.push_back(d.Uniform(-3, 3));
        n.push_back(d.Uniform(0, 2 * M_PI));
        side = d.Sign();
    };
    // Several primitives share one set of givens, and the order of the outputs is all that ties
    // them to the numeric values. The projection appears twice, once with the distance left to the
    // primitive and once with it handed in, and both must land on the same point.
    problems.push_back({"projectpointonline, reflect_point_in_line, line_offset, line_al_tp", point_and_line,
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            Outputs o;
                            o.Point(g.projectpointonline(x.P(0), x.L(2)));
                            o.Point(g.projectpointonline(x.P(0), x.L(2), distance(x.P(0), x.L(2))));
                            o.Point(g.reflect_point_in_line(x.P(0), x.L(2)));
                            o.Line(g.line_offset(x.L(2), x.S(5)));
                            o.Line(g.line_al_tp(x.L(2), x.S(6), x.P(0)));
                            return o;
                        },
                        [](Givens const& x, int) {
                            Numbers out;
                            PushPoint(out, projectpointonline(x.p(0), x.l(2)));
                            PushPoint(out, projectpointonline(x.p(0), x.l(2)));
                            PushPoint(out, reflect_point_in_line(x.p(0), x.l(2)));
                            PushLine(out, line_offset(x.l(2), x.s(5)));
                            PushLine(out, line_al_tp(x.l(2), x.s(6), x.p(0)));
                            return out;
                        }});
    problems.push_back({"perpendicular_bisector, circle_tp_tp_tp",
                        [](Draw& d, Numbers& n, int&) {
                            for (;;) {
                                Numbers m;
                                for (int i = 0; i < 3; ++i) DrawPoint(d, m);
                                // Asks for a triangle of area more than 4. In a flat triangle the
                                // bisectors are nearly parallel and the circumcentre runs far off,
                                // so small errors in the points would grow beyond the tolerance.
                                if (std::fabs(Cross(m[2] - m[0], m[3] - m[1], m[4] - m[0], m[5] - m[1])) > 8) {
                                    n.insert(n.end(), m.begin(), m.end());
                                    return;
                                }
                            }
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            Outputs o;
                            o.Line(g.perpendicular_bisector(x.P(0), x.P(2)));
                            o.Circle(g.circle_tp_tp_tp(x.P(0), x.P(2), x.P(4)));
                            return o;
                        },
                        [](Givens const& x, int) {
                            Numbers out;
                            PushLine(out, perpendicular_bisector(x.p(0), x.p(2), s_line()));
                            int status = 0;
                            // The centre is found by crossing the bisectors of the third point
                            // with the first and with the second. The bisector pushed above is
                            // that of the first and second, so the centre does not depend on it.
                            s_point c =
                                point_tl_tl(perpendicular_bisector(x.p(0), x.p(4), s_line()),
                                            perpendicular_bisector(x.p(2), x.p(4), s_line()), status, s_point());
                            PushPoint(out, c);
                            out.push_back(D(distance(c, x.p(0))));
                            return out;
                        }});
    // A bisector is compared as a set of points, without regard to which way its normal points, so
    // both sides are told to ignore the orientation. The sign for the second line is kept as a
    // number at index 6 and does not move.
    problems.push_back({"angle_bisector",
                        [](Draw& d, Numbers& n, int& side) {
                            DrawCrossingLines(d, n);
                            side = d.Sign();
                            n.push_back(d.Sign());
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int side) {
                            Outputs o;
                            o.orientation_free = true;
                            o.Line(g.angle_bisector(x.L(0), side, x.L(3), x.n[6] > 0 ? 1 : -1));
                            return o;
                        },
                        [](Givens const& x, int side) {
                            Numbers out;
                            PushLine(out, angle_bisector(x.l(0), side, x.l(3), x.n[6] > 0 ? 1 : -1), true);
                            return out;
                        },
                        6});
    // Two circles meeting at a point well away from the line of centres.
    problems.push_back(
        {"point_dp_dp",
         [](Draw& d, Numbers& n, int& side) {
             for (;;) {
                 Numbers m;
                 DrawPoint(d, m);
                 DrawPoint(d, m);
                 // The meeting point is drawn first and the two distances are measured from it, so
                 // the circles are certain to meet. With centres (0, 0) and (4, 0) and the point
                 // (1, 2), height is 8 / 4 = 2. A height near zero would mean circles that barely
                 // touch, where the point reacts strongly to small changes.
                 double x = d.Uniform(-5, 5), y = d.Uniform(-5, 5);
                 double dc = std::hypot(m[2] - m[0], m[3] - m[1]);
                 double height = Cross(m[2] - m[0], m[3] - m[1], x - m[0], y - m[1]) / dc;
                 if (dc > 1 && std::fabs(height) > 1) {
                     n.insert(n.end(), m.begin(), m.end());
                     n.push_back(std::hypot(x - m[0], y - m[1]));
                     n.push_back(std::hypot(x - m[2], y - m[3]));
                     break;
                 }
             }
             side = d.Sign();
         },
         [](SymGeometryConstructor& g, Givens const& x, int side) {
             Outputs o;
             int status = 0;
             o.Point(g.point_dp_dp(x.P(0), x.S(4), x.P(2), x.S(5), distance(x.P(0), x.P(2)), side, status, s_point()));
             return o;
         },
         [](Givens const& x, int side) {
             Numbers out;
             int status = 0;
             PushPoint(out, point_dp_dp(x.p(0), x.s(4), x.p(2), x.s(5), side, status, s_point()));
             return out;
         }});
    // A point, a line with a crossing at a good angle, and a second distance.
    problems.push_back({"point_dp_tl, point_dp_dl",
                        [](Draw& d, Numbers& n, int& side) {
                            for (;;) {
                                Numbers m;
                                DrawPoint(d, m);
                                DrawLine(d, m);
                                double k = std::hypot(m[2], m[3]);
                                // Layout: the point at 0 and 1, the line at 2 to 4, the radius at
                                // 5, the second distance at 6. This h is the point's signed
                                // distance from the line.
                                double h = (m[2] * m[0] + m[3] * m[1] + m[4]) / k;
                                double e = d.Uniform(-2, 2);
                                // The radius exceeds |h| + |e| by at least 1, so the circle cuts
                                // both the line and its parallel at the signed distance e. With h
                                // = 2, e = -1 and a draw of 1 the radius is 4, while the parallel
                                // is 3 away from the point.
                                double r = std::fabs(h) + d.Uniform(1, 4) + std::fabs(e);
                                if (std::fabs(h - e) < r - 0.5) {
                                    n.insert(n.end(), m.begin(), m.end());
                                    n.push_back(r);
                                    n.push_back(e);
                                    break;
                                }
                            }
                            side = d.Sign();
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int side) {
                            Outputs o;
                            int status = 0;
                            SymScalar h = distance(x.P(0), x.L(2));
                            o.Point(g.point_dp_tl(x.P(0), x.S(5), x.L(2), h, side, status));
                            o.Point(g.point_dp_dl(x.P(0), x.S(5), x.L(2), x.S(6), h, side, status));
                            return o;
                        },
                        [](Givens const& x, int side) {
                            Numbers out;
                            int status = 0;
                            PushPoint(out, point_dp_tl(x.p(0), x.s(5), x.l(2), side, status));
                            PushPoint(out, point_dp_dl(x.p(0), x.s(5), x.l(2), x.s(6), side, status));
                            return out;
                        }});
    // Layout: the lines at 0 to 5, the distances at 6 and 7. The distances take either sign, so
    // the point falls into any of the four angles between the lines. A relative move keeps their
    // signs and with them the angle.
    problems.push_back({"point_dl_dl",
                        [](Draw& d, Numbers& n, int&) {
                            DrawCrossingLines(d, n);
                            n.push_back(d.Uniform(-3, 3));
                            n.push_back(d.Uniform(-3, 3));
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            Outputs o;
                            int status = 0;
                            o.Point(g.point_dl_dl(x.L(0), x.S(6), x.L(3), x.S(7), status, SymPoint(x.S(6), x.S(7))));
                            return o;
                        },
                        [](Givens const& x, int) {
                            Numbers out;
                            int status = 0;
                            PushPoint(out, point_dl_dl(x.l(0), x.s(6), x.l(3), x.s(7), status, s_point()));
                            return out;
                        }});
    // Circles apart, radii of either sign: outer and inner tangents.
    problems.push_back({"line_dp_dp",
                        [](Draw& d, Numbers& n, int& side) {
                            for (;;) {
                                Numbers m;
                                DrawPoint(d, m);
                                DrawPoint(d, m);
                                double r1 = d.Sign() * d.Uniform(0.2, 2), r2 = d.Sign() * d.Uniform(0.2, 2);
                                // Circles lying more than 1 apart have both outer and inner common
                                // tangents, so any combination of signs has a solution.
                                if (std::hypot(m[2] - m[0], m[3] - m[1]) > std::fabs(r1) + std::fabs(r2) + 1) {
                                    n.insert(n.end(), m.begin(), m.end());
                                    n.push_back(r1);
                                    n.push_back(r2);
                                    break;
                                }
                            }
                            side = d.Sign();
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int side) {
                            Outputs o;
                            int status = 0;
                            // The two calls number the solutions differently: the symbolic one
                            // takes 1 or 2, the numeric one 1 or -1. This maps a side of 1 to 1
                            // and a side of -1 to 2.
                            o.Line(g.line_dp_dp(x.P(0), x.S(4), x.P(2), x.S(5), side > 0 ? 1 : 2, status));
                            return o;
                        },
                        [](Givens const& x, int side) {
                            Numbers out;
                            int status = 0;
                            PushLine(out, line_dp_dp(x.p(0), x.s(4), x.p(2), x.s(5), side, status, s_line()));
                            return out;
                        }});
    // Three lines of a triangle, three distances, then a radius flag and a
    // side per line, not all flags 0.
    auto flag = [](Givens const& x, int i) { return static_cast<int>(x.n[12 + 2 * i]); };
    // Layout: three lines at 0 to 8, distances at 9 to 11, then a pair of flag and side per line
    // from 12 on. For the third line, i = 2, the flag is at 16 and the side at 17.
    auto line_side = [](Givens const& x, int i) { return static_cast<int>(x.n[13 + 2 * i]); };
    problems.push_back(
        {"circle_dl_dl_dl",
         [](Draw& d, Numbers& n, int&) {
             for (;;) {
                 Numbers m;
                 DrawCrossingLines(d, m);
                 DrawLine(d, m);
                 for (int i = 0; i < 3; ++i) m.push_back(d.Uniform(-2, 2));
                 for (int i = 0; i < 3; ++i) m.insert(m.end(), {d.Uniform(0, 1) < 0.8 ? 1.0 : 0.0, double(d.Sign())});
                 double M[3][3];
                 for (int i = 0; i < 3; ++i) {
                     M[i][0] = m[3 * i];
                     M[i][1] = m[3 * i + 1];
                     // Centre and radius solve three linear equations, one per line; this is the
                     // coefficient of the radius. A line with normal (0, 2), flag 1 and side 1
                     // gives -2, and one with flag 0 gives 0, since its distance does not depend
                     // on the radius.
                     M[i][2] = m[12 + 2 * i] != 0 ? -m[13 + 2 * i] * std::hypot(M[i][0], M[i][1]) : 0;
                 }
                 double det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
                              M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
                              M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
                 // A small determinant means that the three equations hardly determine the circle.
                 // This also throws out the case of three zero flags: the last column is then zero
                 // and so is the determinant.
                 if (std::fabs(det) > 0.5) {
                     n.insert(n.end(), m.begin(), m.end());
                     return;
                 }
             }
         },
         [flag, line_side](SymGeometryConstructor& g, Givens const& x, int) {
             Outputs o;
             int status = 0;
             o.Circle(g.circle_dl_dl_dl(x.L(0), x.S(9), flag(x, 0), line_side(x, 0), x.L(3), x.S(10), flag(x, 1),
                                        line_side(x, 1), x.L(6), x.S(11), flag(x, 2), line_side(x, 2), status));
             return o;
         },
         [flag, line_side](Givens const& x, int) {
             Numbers out;
             int status = 0;
             s_circle c = circle_dl_dl_dl(x.l(0), x.s(9), flag(x, 0), line_side(x, 0), x.l(3), x.s(10), flag(x, 1),
                                          line_side(x, 1), x.l(6), x.s(11), flag(x, 2), line_side(x, 2), status);
             PushPoint(out, c.centre);
             out.push_back(D(c.radius));
             return out;
         },
         12});
    // P, the normal of line1 through P, line2; then the two tangency flags
    // and the side of line2. The numeric answer from the kernel's bisectors:
    // touching line1 at P, the centre is on the normal to line1 at P; centred
    // on line1 and through P, it is as far from that normal as from line2.
    auto tangencies = [](Givens const& x) { return std::pair<bool, bool>(x.n[7] > 0, x.n[8] > 0); };
    problems.push_back(
        {"circles_tpl_tl",
         [](Draw& d, Numbers& n, int& side) {
             for (;;) {
                 Numbers m;
                 DrawPoint(d, m);
                 double angle = d.Uniform(0, 2 * M_PI), length = d.Uniform(0.5, 3);
                 m.insert(m.end(), {length * std::cos(angle), length * std::sin(angle)});
                 DrawLine(d, m);
                 // The sine of the angle between the normals of line1 and line2. The lower bound
                 // of 0.3 keeps the lines from being parallel; the upper bound of 0.95 keeps line2
                 // from being parallel to the normal at P, with which the numeric answer crosses
                 // it. The bound on h keeps P off line2.
                 double sine = Cross(m[2], m[3], m[4], m[5]) / (length * std::hypot(m[4], m[5]));
                 double h = (m[4] * m[0] + m[5] * m[1] + m[6]) / std::hypot(m[4], m[5]);
                 if (std::fabs(sine) > 0.3 && std::fabs(sine) < 0.95 && std::fabs(h) > 0.5) {
                     n.insert(n.end(), m.begin(), m.end());
                     n.insert(n.end(), {double(d.Sign()), double(d.Sign())});
                     break;
                 }
             }
             side = d.Sign();
         },
         [tangencies](SymGeometryConstructor& g, Givens const& x, int side) {
             auto [t1, t2] = tangencies(x);
             // The line is built from its normal and P, so it goes on passing through P when the
             // variables move. A separate constant among the givens would move on its own and
             // break that.
             SymLine line1(SymVector(x.S(2), x.S(3), false), x.P(0));
             SymCircle c1, c2;
             int status = 0;
             g.circles_tpl_tl(x.P(0), line1, side, t1, x.L(4), 1, t2, c1, c2, status);
             Outputs o;
             o.Circle(c1);
             o.Circle(c2);
             return o;
         },
         [tangencies](Givens const& x, int side) {
             auto [t1, t2] = tangencies(x);
             s_point p = x.p(0);
             // The constant puts P on line1. Normalising comes before normal_at_p is formed, so
             // that line has a unit normal too and can go into angle_bisector and the distances as
             // it is.
             s_line line1(x.s(2), x.s(3), -(x.s(2) * p.x + x.s(3) * p.y));
             line1.normalise();
             s_line line2 = x.l(4);
             // line1's normal turned by a quarter, with the constant that makes it vanish at P.
             // For line1 y = 0 with normal (0, 1) and P = (2, 0) this is (-1, 0, 2), the line x =
             // 2.
             s_line normal_at_p(-line1.normal.y, line1.normal.x, line1.normal.y * p.x - line1.normal.x * p.y);
             Numbers out;
             int status = 0;
             // The absolute value drops the sign that a distance from a line may carry, so what is
             // compared is a true radius. The status of the crossings is not among the outputs.
             auto push = [&out](s_point c, SCReal r) {
                 PushPoint(out, c);
                 out.push_back(std::fabs(D(r)));
             };
             if (t1) {
                 s_point c1 = t2 ? point_tl_tl(angle_bisector(line1, side, line2, 1), normal_at_p, status, p)
                                 : point_tl_tl(line2, normal_at_p, status, p);
                 // The two sides pick the two bisectors and so two circles. When line2 is to pass
                 // through the centre there is a single crossing, and the same circle is pushed
                 // twice to keep the count of outputs.
                 s_point c2 = t2 ? point_tl_tl(angle_bisector(line1, -side, line2, 1), normal_at_p, status, p) : c1;
                 push(c1, distance(c1, line1));
                 push(c2, distance(c2, line1));
             } else {
                 s_point a = point_tl_tl(angle_bisector(normal_at_p, 1, line2, 1), line1, status, p);
                 s_point b = point_tl_tl(angle_bisector(normal_at_p, -1, line2, 1), line1, status, p);
                 // In this branch the order goes by size, the larger circle first, and the side
                 // plays no part.
                 if (distance(a, p) < distance(b, p)) std::swap(a, b);
                 push(a, distance(a, p));
                 push(b, distance(b, p));
             }
             return out;
         },
         7});
    // The lists are temporaries that live until their loop ends, so the problems can be moved out
    // of them instead of copying four std::function objects apiece.
    for (Problem& p : ConstructionProblems()) problems.push_back(std::move(p));
    for (Problem& p : TouchingCircleProblems()) problems.push_back(std::move(p));
    return problems;
}

// Up to 1e-3 relative.
Numbers Moved(Draw& d, Numbers const& n) {
    Numbers m = n;
    // Multiplying keeps signs and leaves a zero at zero. One number is drawn for each entry,
    // including the flags, whose old values the test puts back afterwards.
    for (double& x : m) x *= 1 + d.Uniform(-1e-3, 1e-3);
    return m;
}

bool Close(Numbers const& a, Numbers const& b, double tolerance) {
    for (size_t i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= tolerance * std::max(1.0, std::fabs(b[i])))) return false;
    return a.size() == b.size();
}

// The numeric answer moves smoothly and keeps its status under a few moves
// three times as large as the test's.
bool Stable(Draw& d, Problem const& problem, Numbers const& n, int side) {
    // The numeric functions read only the numbers, so an empty list of variables will do here and
    // no model is needed.
    std::vector<SymScalar> none;
    Numbers here = problem.numeric(Givens{n, none}, side);
    for (int i = 0; i < 8; ++i) {
        Numbers m = n;
        // The flags from fixed_from on stay put, as in the test. A larger move than the test's
        // leaves a margin: if the answer survives these samples, a switch of branch within the
        // smaller range is unlikely, though sampling does not rule it out.
        for (size_t k = 0; k < std::min<size_t>(m.size(), problem.fixed_from); ++k) m[k] *= 1 + d.Uniform(-3e-3, 3e-3);
        // With the loose tolerance of 0.1 ordinary movement passes and jumps do not. A status
        // going from 0 to 1 differs by 1, well over the limit, so a case near a switch is turned
        // down here.
        if (!Close(problem.numeric(Givens{m, none}, side), here, 0.1)) return false;
    }
    return true;
}

void ExpectClose(Numbers const& got, Numbers const& want, std::string const& where) {
    // A failed assertion leaves this function only, not the test; the test notices through
    // HasFailure. Checking the sizes first is needed because the loop indexes both vectors by the
    // length of got.
    ASSERT_EQ(got.size(), want.size()) << where;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_LE(std::fabs(got[i] - want[i]), 1e-9 * std::max(1.0, std::fabs(want[i])))
            << where << ", output " << i << ": " << got[i] << " against " << want[i];
}

// For each case the outputs are checked twice. The first reading tests that the construction is
// right for the numbers it was built with; the second that the expressions depend on the variables
// in the right way and have not frozen a number that should move. The model refers to names and g
// to the model, so they are declared in that order and destroyed in reverse.
TEST(SymGeometryConstructorOracle, PrimitivesAgreeWithNumericKernel) {
    std::unique_ptr<NameSpaceArray> names(new NameSpaceArray(1));
    SymGeomModel model(names.get(), nullptr);
    SymGeometryConstructor g(&model);
    Draw draw(20261214);
    constexpr int kCases = 500;
    for (Problem const& problem : Problems()) {
        for (int i = 0; i < kCases; ++i) {
            model.SetChanged(true);
            // Each case starts from an emptied model. The variables and outputs of the previous
            // case are local to the loop body and are gone by now, so no expression outlives the
            // parameters it was built on.
            model.Clear();
            Numbers n;
            int side = 1;
            do {
                // The draw functions append, so the numbers of a rejected attempt must go first or
                // the indices would be off. For a problem without the redraw flag the condition
                // stops early and Stable takes nothing from the engine.
                n.clear();
                problem.draw(draw, n, side);
            } while (problem.redraw_near_switches && !Stable(draw, problem, n, side));
            std::vector<SymScalar> variables;
            // One variable per number, flags included, so that index i means the same in n and in
            // the variables. Skipping the flags would shift the indices for Givens.
            for (double x : n) variables.push_back(model.CreateParameter(R(x)));
            Givens given{n, variables};
            Outputs outputs = problem.symbolic(g, given, side);
            std::string where = std::string(problem.name) + " case " + std::to_string(i);
            ExpectClose(outputs.Read([](SymScalar const& s) { return s.RealValue().AsDouble(); }),
                        problem.numeric(given, side), where);

            Numbers moved = Moved(draw, n);
            // Puts the flags and sides back to their exact values, since even a small move would
            // change what the cast in Flag yields.
            for (size_t k = problem.fixed_from; k < n.size(); ++k) moved[k] = n[k];
            std::vector<SCReal> values;
            for (double x : moved) values.push_back(R(x));
            auto afresh = [&](SymScalar const& s) {
                // EvaluateAtReals is called on a copy because the scalar arrives as a const
                // reference. The two arrays are matched by position: values[k] takes the place of
                // variables[k], so they must have equal length and order.
                SymScalar copy = s;
                return copy.EvaluateAtReals(variables.data(), values.data(), static_cast<int>(variables.size()))
                    .AsDouble();
            };
            Givens moved_given{moved, variables};
            // The numeric side solves the problem from scratch at the moved numbers with the same
            // side, while the symbolic side only evaluates the expressions it already has. Nothing
            // is constructed again.
            ExpectClose(outputs.Read(afresh), problem.numeric(moved_given, side), where + " moved");
            // Stops after the first bad case, whose name and index are in the message. With one
            // engine for all cases, the later ones would mostly repeat the same failure.
            if (HasFailure()) return;
        }
    }
}

} // namespace
