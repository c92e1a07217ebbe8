// Conics and lines: a quadratic form met by a linear equation.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "base/figure_unit.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeometryConstructor.h"

// The six coefficients as the conic means them: negated when its flag is set. Given a unit other
// than 1 they are the conic's in coordinates measured in that unit, x = unit x': a quadratic one
// times the unit's square, a linear one times the unit, the constant as it is. A large figure's
// coefficients are tiny (a quadratic one goes as the inverse square of its size), and so is what
// is made of them, which the tests and the zero tolerance of every root and quotient, set for
// lengths at unit size, would read as nought; in the figure's unit they are as large as at unit
// size.
struct ConicCoefficients {
    explicit ConicCoefficients(SymEllipse const& conic, double unit = 1.0) {
        conic.get_coefficients(A, B, C, D, E, F);
        if (conic.negated) {
            for (SymScalar* x : {&A, &B, &C, &D, &E, &F}) *x = -*x;
        }
        if (unit == 1.0) return;
        SymScalar const linear{SCReal(unit)}, quadratic{SCReal(unit * unit)};
        A = A * quadratic;
        B = B * quadratic;
        C = C * quadratic;
        D = D * linear;
        E = E * linear;
    }
    SymScalar A, B, C, D, E, F;
};

namespace {

using Coefficients = ConicCoefficients;

SymScalar I(int k) { return SymScalar(k); }

// The unit the conic and its lines are worked in: the figure's where it is another than 1 and a
// length at all, else 1.
double WorkingUnit() {
    double const unit = figure_unit();
    return unit != 1.0 && std::isfinite(unit) && unit > 0 ? unit : 1.0;
}

SymScalar Times(SymScalar const& x, double factor) { return factor == 1.0 ? x : x * SymScalar(SCReal(factor)); }

// A line parallel to an asymptote or to a parabola's axis: the chord
// formulas would divide by this conic parameter.
constexpr double kParallelTolerance = 1e-12;
constexpr double kTangentTolerance = 1e-8;
// A line within this much of the figure's lengths of touching a conic touches it.
constexpr double kContactTolerance = 1e-12;

// The form's matrix in rows and columns 1..3 of a quadric over n unknowns;
// everything else 0.
void FormQuadric(SymQuadraticForm const& form, int n, SymScalar (*Q)[6]) {
    for (int i = 1; i <= n + 1; ++i)
        for (int j = 1; j <= n + 1; ++j) Q[i][j] = SymScalar(0);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) Q[i][j] = form.entry(i - 1, j - 1);
}

// Whether t, the conic's quadratic part on the line's unit normal, vanishes: it is read against
// that part's own size, which goes as the inverse square of the figure's.
bool ParallelToAsymptote(Coefficients const& k, SymScalar const& t) {
    auto magnitude = [](SymScalar const& x) { return std::fabs(x.RealValue().AsDouble()); };
    double const size = magnitude(k.A) + magnitude(k.B) + 2 * magnitude(k.C);
    return !(magnitude(t) >= kParallelTolerance * size);
}

// How the line stands to the tangent of its direction nearest it. With the line's normal of unit
// length, the conic's dual d on the line (n, c) vanishes where the line touches, and d over its
// derivative in c is, to first order, the step to that tangent: `offset`, positive where the line
// misses the conic and negative where it crosses. The squared half chord is -d / t^2, so that
// `chord_rate` = d' / t^2 is what a unit of offset takes from it. `reach` is the largest length
// the reading involves: the line's distance from the origin and the chord's middle. All three
// are lengths, or go with them, whatever the size of the coefficients; false where they cannot be
// read.
struct TangentReading {
    double offset = 0, chord_rate = 0, reach = 0;
};

bool ReadTangent(Coefficients const& k, SymLine const& line, TangentReading& out) {
    auto value = [](SymScalar const& x) { return x.RealValue().AsDouble(); };
    double const A = value(k.A), B = value(k.B), C = value(k.C), D = value(k.D), E = value(k.E), F = value(k.F);
    double nx = value(line.normal.x()), ny = value(line.normal.y()), c = value(line.constant);
    double const length = std::hypot(nx, ny);
    nx /= length;
    ny /= length;
    c /= length;
    double const dA = B * F - E * E, dB = A * F - D * D, dC = D * E - C * F;
    double const dD = C * E - B * D, dE = C * D - A * E, dF = A * B - C * C;
    double const d = (dF * c + 2 * (dD * nx + dE * ny)) * c + dA * nx * nx + 2 * dC * nx * ny + dB * ny * ny;
    double const slope = 2 * std::fabs(dF * c + dD * nx + dE * ny);
    double const t = A * ny * ny + B * nx * nx - 2 * C * nx * ny;
    double const mx = (-B * c * nx + C * c * ny - D * ny * ny + E * nx * ny) / t;
    double const my = (-A * c * ny + C * c * nx + D * nx * ny - E * nx * nx) / t;
    out.offset = d / slope;
    out.chord_rate = slope / (t * t);
    out.reach = std::max({std::fabs(c), std::fabs(mx), std::fabs(my)});
    return std::isfinite(out.offset) && std::isfinite(out.chord_rate) && out.chord_rate > 0 && std::isfinite(out.reach);
}

} // namespace

int SymGeometryConstructor::solve_quadratic_form_linear(SymQuadraticForm& form, SymScalar a, SymScalar b, SymScalar c,
                                                        SymVector& P1, SymVector& P2, int& status) {
    SymScalar A[5][5], rhs[5], x1[5], x2[5], Q[6][6], w[5];
    A[1][1] = a;
    A[1][2] = b;
    rhs[1] = -c;
    for (SymScalar& v : w) v = SymScalar(0);
    FormQuadric(form, 2, Q);
    int count = m_quadratic_solver.SymLinearquad(2, A, rhs, x1, x2, &status, Q, 0, w);
    if (status != 0) return count;
    if (count == 2) P2 = SymVector(x2[1], x2[2], false);
    if (count == 1 || count == 2) P1 = SymVector(x1[1], x1[2], false);
    return count;
}

int SymGeometryConstructor::solve_quadratic_form_linear(SymQuadraticForm& form, SymScalar a, SymScalar b, SymScalar c,
                                                        SymScalar d, SymVector3D& P1, SymVector3D& P2, int& status) {
    SymScalar A[5][5], rhs[5], x1[5], x2[5], Q[6][6], w[5];
    A[1][1] = a;
    A[1][2] = b;
    A[1][3] = c;
    rhs[1] = d;
    w[0] = SymScalar(0);
    for (int i = 1; i <= 3; ++i) w[i] = SymScalar(1);
    w[4] = SymScalar(0);
    FormQuadric(form, 3, Q);
    int count = m_quadratic_solver.SymLinearquad(3, A, rhs, x1, x2, &status, Q, 1, w);
    if (status != 0) return count;
    if (count == 2) P2 = SymVector3D(x2[1], x2[2], x2[3]);
    if (count == 1 || count == 2) P1 = SymVector3D(x1[1], x1[2], x1[3]);
    return count;
}

SymScalar SymGeometryConstructor::conic_parameter(SymEllipse& conic, SymScalar u, SymScalar v) {
    return ConicParameter(Coefficients(conic), u, v);
}

SymScalar SymGeometryConstructor::ConicParameter(ConicCoefficients const& k, SymScalar const& u, SymScalar const& v) {
    SymScalar t = k.A * pow(v, I(2));
    t = t + k.B * pow(u, I(2));
    if (!k.C.IsZero()) t = t - ((I(2) * u) * v) * k.C;
    return t;
}

SymPoint SymGeometryConstructor::chord_center(SymEllipse& conic, SymLine line, SymScalar t, int& status) {
    return ChordCenter(Coefficients(conic), line, t, status);
}

SymPoint SymGeometryConstructor::ChordCenter(ConicCoefficients const& k, SymLine const& line, SymScalar const& t,
                                             int& status) {
    if (ParallelToAsymptote(k, t)) {
        status = 1;
        return SymPoint(I(0), I(0));
    }
    SymScalar nx = line.normal.x(), ny = line.normal.y(), c = line.constant;
    SymScalar p1 = IntermediateParameter(c * nx, 0);
    SymScalar p2 = IntermediateParameter(c * ny, 0);
    SymScalar p3 = IntermediateParameter(ny * nx, 0);
    SymScalar p4 = IntermediateParameter(ny * ny, 0);
    SymScalar p5 = IntermediateParameter(nx * nx, 0);
    SymScalar X = (((-k.B) * p1 + k.C * p2) - k.D * p4) + k.E * p3;
    SymScalar Y = (((-k.A) * p2 + k.C * p1) + k.D * p3) - k.E * p5;
    X = IntermediateParameter(X, 0);
    Y = IntermediateParameter(Y, 0);
    return SymPoint(X / t, Y / t);
}

SymScalar SymGeometryConstructor::half_chord_length(SymEllipse& conic, SymLine line, SymScalar t, int& status) {
    return HalfChord(Coefficients(conic), line, t, figure_unit(), status);
}

SymScalar SymGeometryConstructor::HalfChord(ConicCoefficients const& k, SymLine const& line, SymScalar const& t,
                                            double length_unit, int& status) {
    status = 0;
    SymScalar h(0);
    if (ParallelToAsymptote(k, t)) {
        status = 1;
        return h;
    }
    SymScalar nx = line.normal.x(), ny = line.normal.y(), c = line.constant;
    SymScalar delta = (((-k.A) * k.B) * c) * c;
    delta = delta + ((k.C * k.C) * c) * c;
    delta = delta + (((I(2) * k.B) * k.D) * c) * nx;
    delta = delta - (((I(2) * k.C) * k.D) * c) * ny;
    delta = delta + ((k.D * k.D) * ny) * ny;
    delta = delta + (((I(2) * k.A) * k.E) * c) * ny;
    delta = delta - (((I(2) * k.C) * k.E) * c) * nx;
    delta = delta - (((I(2) * k.D) * k.E) * nx) * ny;
    delta = delta + ((k.E * k.E) * nx) * nx;
    delta = delta - t * k.F;
    // A line that touches the conic has delta nought, which rounding leaves a hair to either side:
    // the line touches where it is within the contact tolerance of the figure's lengths of a
    // tangent, and misses only beyond it.
    TangentReading reading;
    bool const read = ReadTangent(k, line, reading);
    double const contact = kContactTolerance * std::max(length_unit, reading.reach);
    bool const touches = read && std::fabs(reading.offset) <= contact;
    if (Numeric(delta) < 0 && !touches) {
        status = 1;
        return h;
    }
    delta = IntermediateParameter(delta, 0);
    // The coefficients of a large figure are small (a quadratic one as the inverse square of its
    // size), and so is delta: its root would read as zero. Divided by t twice first, it is the
    // squared half chord, of the figure's own size; the sign of t is kept.
    bool const small = std::fabs(Numeric(delta)) < kTangentTolerance;
    SymScalar const squared = small || touches ? IntermediateParameter((delta / t) / t, 0) : SymScalar(0);
    SymScalar const root = !small ? sqrt(delta) / t : Numeric(t) < 0 ? -sqrt(squared) : sqrt(squared);
    if (!touches) return root;
    // Touching, the half chord is nought, not the root of the rounding. A moved figure reads the
    // squared half chord against the same tolerance, as the chord has it, and beyond it takes the
    // root: no number where the moved line misses. The chord runs along the line's normal turned,
    // which need not be of unit length.
    double const normal_squared = std::pow(Numeric(nx), 2) + std::pow(Numeric(ny), 2);
    double const band = contact * reading.chord_rate / normal_squared;
    return SymScalar(new IfZeroRValue(squared, SymScalar(0), root, true, band / 1e-8));
}

void SymGeometryConstructor::intersect_conic_line(SymEllipse& conic, SymLine line, SymPoint& P1, SymPoint& P2,
                                                  int& status) {
    // In another unit the chord is cut in the figure's unit. With x = unit x' the line n.x + c = 0
    // is (unit n).x' + c = 0, here taken times the power of the unit that brings its normal nearest
    // unit length, as the lines of a figure at unit size have it: a polar's normal goes as the
    // coefficients, a line's through two points as their distance. The chord's middle found there
    // is taken times the unit; its half chord, a multiple of the normal there, times the unit and
    // the factor the normal was taken by.
    double const unit = WorkingUnit();
    Coefficients const k(conic, unit);
    SymLine chord = line;
    double middle_back = 1.0, half_back = 1.0;
    if (unit != 1.0) {
        double const length = std::hypot(Numeric(line.normal.x()), Numeric(line.normal.y()));
        double const steps = std::log(length) / std::log(unit);
        int const power = std::isfinite(steps) ? -static_cast<int>(std::lround(std::clamp(steps, -4.0, 4.0))) : 1;
        double const normal_factor = std::pow(unit, power);
        chord = SymLine(Times(line.normal.x(), normal_factor), Times(line.normal.y(), normal_factor),
                        Times(line.constant, normal_factor / unit), false);
        middle_back = unit;
        half_back = normal_factor * unit;
    }
    SymScalar t = IntermediateParameter(ConicParameter(k, chord.normal.x(), chord.normal.y()), 0);
    status = 0;
    SymPoint M = ChordCenter(k, chord, t, status);
    if (status != 0) return;
    SymScalar h = HalfChord(k, chord, t, unit != 1.0 ? 1.0 : figure_unit(), status);
    if (status != 0) return;
    if (unit != 1.0) {
        M = SymPoint(Times(M.x(), middle_back), Times(M.y(), middle_back));
        h = Times(h, half_back);
    }
    h = IntermediateParameter(h, 0);
    SymVector w = Perp(line.normal) * h;
    P1 = SymPoint(M + w);
    P2 = SymPoint(M - w);
}

SymLine SymGeometryConstructor::parallel_tangent(SymEllipse& conic, SymScalar nx, SymScalar ny, SymScalar s3,
                                                 SymScalar s4, int side, int& status) {
    // In another unit the tangent is found in coordinates measured in the figure's unit, the
    // normal as given (the line taken over the unit), and its offset taken back to the figure's
    // lengths: the conic parameter goes as a quadratic coefficient and Delta as its square.
    double const unit = WorkingUnit();
    bool const rescaled = unit != 1.0;
    Coefficients k(conic, unit);
    status = 0;
    if (rescaled) {
        SymScalar const quadratic{SCReal(unit * unit)};
        s3 = s3 * quadratic;
        s4 = s4 * (quadratic * quadratic);
    }
    SymScalar delta = k.B * k.A - k.C * k.C;
    SymScalar offset(0);
    if (conic.type != parabola_type && std::fabs(Numeric(delta)) >= kTangentTolerance) {
        SymScalar N = ((((k.A * k.E) * ny + (k.B * k.D) * nx) - (k.C * k.E) * nx) - (k.C * k.D) * ny);
        SymScalar q = s3 * s4;
        if (Numeric(q) < 0) {
            status = 1;
            q = -q;
        }
        q = sqrt(q);
        N = IntermediateParameter(N, 0);
        q = IntermediateParameter(q, 0);
        delta = IntermediateParameter(delta, 0);
        offset = side > 0 ? (N + q) / delta : (N - q) / delta;
    } else {
        SymScalar b = IntermediateParameter(k.A * ny - k.C * nx, 0);
        SymScalar g = IntermediateParameter(k.A * k.E - k.C * k.D, 0);
        if (!(std::fabs(Numeric(b)) >= kTangentTolerance) || !(std::fabs(Numeric(g)) >= kTangentTolerance)) {
            status = 1;
        } else {
            SymScalar n = (((-k.A) * (k.D * k.D)) * ny) * ny;
            n = n + ((((I(2) * k.A) * k.D) * k.E) * nx) * ny;
            n = n - ((k.A * (k.E * k.E)) * nx) * nx;
            n = n + (((k.A * k.A) * k.F) * ny) * ny;
            n = n + (((k.C * k.C) * k.F) * nx) * nx;
            n = n - ((((I(2) * k.A) * k.C) * k.F) * nx) * ny;
            offset = n / ((b * g) * I(2));
        }
    }
    if (rescaled) offset = offset * SymScalar(SCReal(unit));
    return SymLine(nx, ny, offset, false);
}

s_point SymGeometryConstructor::point_tell_tl(s_ellipse& conic, s_line line, int side, int& status) {
    s_point result(SCReal(0), SCReal(0));
    status = 0;
    quadratic_form q;
    conic.get_quadratic_form(q);
    s_vector P1(SCReal(0), SCReal(0)), P2(SCReal(0), SCReal(0));
    int count = q.solve_linear(line.normal.x, line.normal.y, line.c, P1, P2, status);
    // The solver reports a line missing the conic as no solutions, not as a
    // failure: the origin must not pass for a point of both.
    if (count < 1) {
        if (status == 0) status = 1;
        return result;
    }
    SCReal x = (P2 - P1) ^ line.normal;
    bool second = x > SCReal(0) ? side > 0 : side <= 0;
    s_vector const& chosen = second ? P2 : P1;
    return s_point(chosen.x, chosen.y);
}
