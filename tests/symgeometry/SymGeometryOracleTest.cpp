// Seeded random figures built from model variables, measured symbolically and
// by the numeric kernel; then the variables take fresh values and the
// branch-free measures, evaluated afresh, must agree again.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// Value reads the real number stored with an expression and does not recompute it, so code that
// has just substituted values refreshes the expression first.
double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }
double D(SCReal const& x) { return x.AsDouble(); }

void ExpectClose(double symbolic, double numeric, char const* what, int figure) {
    double scale = std::max(1.0, std::fabs(numeric));
    EXPECT_LE(std::fabs(symbolic - numeric), 1e-9 * scale) << what << " in figure " << figure;
}

// Brings the difference into the range from -pi to pi, so angles a whole turn apart count as
// equal. For a = 3.1 and b = -3.1 the remainder 6.2 lies above pi and becomes about -0.083. Since
// fmod keeps the sign of its first argument, both ends need a correction.
double AngleDifference(double a, double b) {
    double d = std::fmod(a - b, 2 * std::numbers::pi);
    if (d > std::numbers::pi) d -= 2 * std::numbers::pi;
    if (d < -std::numbers::pi) d += 2 * std::numbers::pi;
    return d;
}

// A numeric line with a unit normal.
s_line Unit(s_line l) {
    // The parameter is a copy, so the caller's line keeps its drawn length.
    l.normalise();
    return l;
}

// The figure's free numbers; the model's variables carry them.
struct Numbers {
    s_point p, q, r;
    // Held as drawn, with a normal of any length. Kernel and Values pass it through Unit before
    // they read the normal or the constant.
    s_line l;
    s_circle a, b;
    double parallel_offset;
};

// The symbolic side of one figure. The constructor creates the model's variables and builds every
// shape from them, so giving the variables new values moves all the shapes together.
class Figure {
public:
    Figure(SymGeomModel& model, Numbers const& n) {
        p = model.CreatePoint(n.p);
        q = model.CreatePoint(n.q);
        r = model.CreatePoint(n.r);
        s_line copy = n.l;
        SymScalar constant, direction;
        // The call takes constant before direction, while the variable list below puts direction
        // first; swapping them there would feed an angle into the constant.
        line = model.CreateLine(copy, constant, direction);
        offset = model.CreateDistance(SCReal(n.parallel_offset));
        // Both lines share one normal expression and differ just by offset in the constant, so
        // they stay parallel whatever values the variables take.
        parallel = SymLine(line.normal, line.constant - offset);
        // Built wholly from p and q, so it brings no variable of its own and has no entry in the
        // list below.
        through = SymLine((q - p).perpendicular(), p);
        SymPoint a_centre = model.CreatePoint(n.a.centre);
        a = SymCircle(SymVector3D(a_centre.x(), a_centre.y(), model.CreateRadius(n.a.radius)));
        SymPoint b_centre = model.CreatePoint(n.b.centre);
        b = SymCircle(SymVector3D(b_centre.x(), b_centre.y(), model.CreateRadius(n.b.radius)));
        // Position is the only link between this list and Values: entry i here receives entry i
        // there, fifteen in all. A variable added, dropped or moved in one list needs the same
        // change in the other.
        variables = {p.x(),  p.y(),        q.x(),        q.y(),    r.x(),        r.y(),        direction, constant,
                     offset, a.center.x(), a.center.y(), a.radius, b.center.x(), b.center.y(), b.radius};
    }

    SymPoint p{SymScalar(0), SymScalar(0)}, q{SymScalar(0), SymScalar(0)}, r{SymScalar(0), SymScalar(0)};
    SymLine line, parallel, through;
    SymScalar offset;
    SymCircle a, b;
    std::vector<SymScalar> variables;
};

// The numbers in variable order.
std::vector<SCReal> Values(Numbers const& n) {
    // The constant has meaning only beside the normal it was scaled with, so the line is
    // normalised before its angle and its constant are read.
    s_line l = Unit(n.l);
    return {n.p.x,           n.p.y,        n.q.x,
            n.q.y,           n.r.x,        n.r.y,
            angle(l.normal), l.c,          SCReal(n.parallel_offset),
            n.a.centre.x,    n.a.centre.y, n.a.radius,
            n.b.centre.x,    n.b.centre.y, n.b.radius};
}

// One engine supplies every number of the test, so an extra or moved draw changes all the figures
// after it.
class Draw {
public:
    explicit Draw(uint32_t seed) : m_engine(seed) {}
    double Uniform(double low, double high) {
        // The engine yields 0 to 2^32 - 1, so the quotient lies in [0, 1): low can occur and high
        // cannot, rounding aside. An output of 2147483648 gives 0.5, which Uniform(-10, 10) turns
        // into 0.
        return low + (high - low) * (static_cast<double>(m_engine()) / 4294967296.0);
    }
    SCReal Coordinate() { return SCReal(Uniform(-10, 10)); }
    Numbers Next() {
        Numbers n;
        n.p = s_point(Coordinate(), Coordinate());
        n.q = s_point(Coordinate(), Coordinate());
        // Every fourth figure puts r on the segment from p to q.
        if (m_count++ % 4 == 0) {
            // The point lies at the fraction t of the way: with p = (0, 0), q = (8, 4) and t =
            // 0.25, r is (2, 1). Independent draws would almost never give a point on the segment,
            // and between would go untested for its true answer.
            double t = Uniform(0, 1);
            n.r = s_point(n.p.x + SCReal(t) * (n.q.x - n.p.x), n.p.y + SCReal(t) * (n.q.y - n.p.y));
        } else {
            n.r = s_point(Coordinate(), Coordinate());
        }
        n.l = s_line(Coordinate(), Coordinate(), Coordinate());
        // The radius starts at 0.5, so no circle shrinks to a point.
        n.a = s_circle(s_point(Coordinate(), Coordinate()), SCReal(Uniform(0.5, 8)));
        n.b = s_circle(s_point(Coordinate(), Coordinate()), SCReal(Uniform(0.5, 8)));
        n.parallel_offset = Uniform(-5, 5);
        return n;
    }

private:
    std::mt19937 m_engine;
    int m_count = 0;
};

// Evaluates e at the values of the figure's variables, X and Y left alone.
double Afresh(SymScalar e, std::vector<SymScalar>& variables, std::vector<SCReal>& values) {
    // The length comes from variables alone, so values must hold at least as many entries, in the
    // same order.
    return e.EvaluateAtReals(variables.data(), values.data(), static_cast<int>(variables.size())).AsDouble();
}

// The value of an equation side at X, Y; the variables of the figure as cached.
double AtXY(SymScalar e, double x, double y) {
    SymScalar X(CEString("X"), SCReal(0), false), Y(CEString("Y"), SCReal(0), false);
    SymScalar vx{SCReal(x)}, vy{SCReal(y)};
    // X and Y become constants one after the other; the figure's own variables stay in the
    // expression and contribute the values they already carry.
    SymScalar at = e.EvaluateAt(X, vx, false).EvaluateAt(Y, vy, false);
    at.RefreshRealValue();
    return Value(at);
}

struct Measures {
    double pp, pl, ll, lc, pc, cc, vertex, lines, direction, x_at, y_at, hom, slope;
    double cd, ce, cf;
    bool on;
};

// The numeric counterpart of Figure, using only the plain geometry types. The point x0, y0 matters
// to just two results, hom and slope.
Measures Kernel(Numbers const& n, double x0, double y0) {
    s_line l = Unit(n.l);
    s_line m(l.normal.x, l.normal.y, l.c - SCReal(n.parallel_offset));
    s_vector d = n.q - n.p;
    // The normal is the direction p to q turned by a quarter, and the constant is then set so that
    // p satisfies the equation. For p = (1, 2) and q = (4, 6) the line is (-4, 3, -2), and q fits
    // too: -16 + 18 - 2 = 0.
    s_line t(-d.y, d.x, SCReal(0));
    t.c = -(t.normal * n.p);
    s_vector3D av = n.a.as_vector3D();
    Measures k{};
    k.pp = D(distance(n.p, n.q));
    k.pl = D(distance(n.p, l));
    // The gap is the difference of p's distances to the two lines; where those carry a sign, p's
    // own position cancels.
    k.ll = D(distance(n.p, m)) - D(distance(n.p, l));
    k.lc = D(distance(l, n.a));
    k.pc = D(distance(n.r, n.a));
    k.cc = D(distance(n.a, n.b));
    k.vertex = D(angle(n.p, n.q, n.r));
    k.lines = D(angle(l, Unit(t)));
    k.direction = D(angle(d));
    k.on = between(n.r, n.p, n.q);
    k.hom = D(l.normal.x) * x0 + D(l.normal.y) * y0 + D(l.c);
    // Solves the line equation for Y at X = x0. The line (-4, 3, -2) at x0 = 1 gives -(-4 - 2) / 3
    // = 2, the height of p. A common factor cancels in the quotient, so t needs no unit normal,
    // but p and q must differ in x.
    k.slope = -(D(t.normal.x) * x0 + D(t.c)) / D(t.normal.y);
    // Expanding the circle equation gives the coefficients -2 times each centre coordinate. The
    // third component of this vector is compared with F, whereas the vector that builds the
    // SymCircle carries the radius there.
    k.cd = -2 * D(av.x);
    k.ce = -2 * D(av.y);
    k.cf = D(av.z);
    return k;
}

TEST(SymGeometryOracle, SeededFiguresAgreeWithTheNumericKernel) {
    NameSpaceArray names(1);
    SymGeomModel model(&names, nullptr);
    Draw draw(20261214);
    constexpr int kFigures = 1000;
    int betweens = 0;
    for (int i = 0; i < kFigures; ++i) {
        // One model serves all the figures, so it is cleared before the next set of variables is
        // created.
        model.SetChanged(true);
        model.Clear();
        Numbers n = draw.Next();
        Figure f(model, n);
        // The same x0 and y0 serve the fresh values further down, so the equations are compared at
        // one place both times.
        double x0 = draw.Uniform(-5, 5), y0 = draw.Uniform(-5, 5);
        Measures k = Kernel(n, x0, y0);

        // These five expressions are kept because they are evaluated a second time with the fresh
        // values; the other measures are compared once and dropped.
        SymScalar pp = distance(f.p, f.q);
        SymScalar pl = distance(f.p, f.line);
        SymScalar ll = distance(f.line, f.parallel);
        SymScalar hom = f.line.homogeneous_equation_as_symscalar()->First();
        SymScalar slope = f.through.slope_intercept_equation_as_symscalar();
        ExpectClose(Value(pp), k.pp, "point-point", i);
        ExpectClose(Value(pl), k.pl, "point-line", i);
        ExpectClose(Value(ll), k.ll, "line-line", i);
        ExpectClose(Value(distance(f.line, f.a)), k.lc, "line-circle", i);
        ExpectClose(Value(distance(f.r, f.a)), k.pc, "point-circle", i);
        ExpectClose(Value(distance(f.a, f.b)), k.cc, "circle-circle", i);
        ExpectClose(Value(angle(f.p, f.q, f.r)), k.vertex, "vertex angle", i);
        // Compared modulo a whole turn, since two correct results may differ by 2 pi.
        EXPECT_NEAR(AngleDifference(Value(angle(f.line, f.through)), k.lines), 0, 1e-9) << i;
        ExpectClose(Value(angle(f.q - f.p)), k.direction, "direction", i);
        EXPECT_EQ(between(f.r, f.p, f.q), k.on) << i;
        betweens += k.on;
        ExpectClose(AtXY(hom, x0, y0), k.hom, "homogeneous equation", i);
        // Second is read only after the result proves to be an equation. Its right side is a
        // function of X alone, so the Y passed to AtXY is a plain 0.
        ASSERT_EQ(slope.type(), rv_equal) << i;
        ExpectClose(AtXY(slope->Second(), x0, 0), k.slope, "slope form", i);
        ExpectClose(Value(f.a.D), k.cd, "D", i);
        ExpectClose(Value(f.a.E), k.ce, "E", i);
        ExpectClose(Value(f.a.F), k.cf, "F", i);

        // Fresh values for every variable: the branch-free measures follow.
        Numbers fresh = draw.Next();
        std::vector<SCReal> values = Values(fresh);
        Measures again = Kernel(fresh, x0, y0);
        ExpectClose(Afresh(pp, f.variables, values), again.pp, "fresh point-point", i);
        ExpectClose(Afresh(pl, f.variables, values), again.pl, "fresh point-line", i);
        ExpectClose(Afresh(ll, f.variables, values), again.ll, "fresh line-line", i);
        ExpectClose(Afresh(f.a.D, f.variables, values), again.cd, "fresh D", i);
        ExpectClose(Afresh(f.a.E, f.variables, values), again.ce, "fresh E", i);
        ExpectClose(Afresh(f.a.F, f.variables, values), again.cf, "fresh F", i);
        // The equations: the figure's variables first, then X and Y.
        std::vector<SymScalar> with_xy = f.variables;
        std::vector<SCReal> values_xy = values;
        with_xy.push_back(SymScalar(CEString("X"), SCReal(0), false));
        // X goes in before Y; the calls below find them as the last but one and the last entry.
        with_xy.push_back(SymScalar(CEString("Y"), SCReal(0), false));
        values_xy.push_back(SCReal(x0));
        values_xy.push_back(SCReal(y0));
        // The X and Y just made are separate objects from those inside the equation. The
        // expression is switched to the listed instances so that the evaluation can match them
        // with x0 and y0.
        hom.UseVariableInstance(with_xy[with_xy.size() - 2]);
        hom.UseVariableInstance(with_xy.back());
        SymScalar slope_side = slope->Second();
        slope_side.UseVariableInstance(with_xy[with_xy.size() - 2]);
        ExpectClose(Afresh(hom, with_xy, values_xy), again.hom, "fresh homogeneous equation", i);
        ExpectClose(Afresh(slope_side, with_xy, values_xy), again.slope, "fresh slope form", i);
    }
    // Each pass draws twice, for the figure and for its fresh values, so the figures have the even
    // draw numbers and every second one has r on the segment. That makes about 500 of 1000, well
    // above the 200 asked for here, which guards against a between that hardly ever holds.
    EXPECT_GE(betweens, kFigures / 5);
}

} // namespace
