// The circle at distances from three points (a chord of circle space), the
// conic through five points and that conic meeting a line, over model
// variables, n figures per iteration, beside GiNaC building the same closed
// forms over symbols (construction beside construction) and on a
// numbers-only tree (GiNaC's fastest evaluation; our scalars carry their
// values as they are built). Every value is checked against both GiNaC trees
// before timing. Measured (CPU time, one pinned core of a loaded machine):
// ours stood at 0.04x of GiNaC building and evaluating through subs; it is
// 0.15x of GiNaC's symbolic construction and 1.9x of its numbers-only tree.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

// Per figure: five points; the circle keeps 1/2 from the first three, which
// lie outside it; the line runs through P1 and the midpoint of P2 P3.
constexpr int kPerFigure = 10;
constexpr double kDistance = 0.5;

struct Seeds {
    explicit Seeds(int n) {
        std::mt19937 engine(42);
        std::uniform_real_distribution<double> coordinate(-10, 10);
        for (int i = 0; i < kPerFigure * n; ++i) values.push_back(coordinate(engine));
    }
    std::vector<double> values;
};

// The circle's radius, the conic's constant term and the second meeting
// point's x of figure v, by our constructions.
struct LumbraFigure {
    double values[3];
    LumbraFigure(SymGeomModel& model, SymGeometryConstructor& solver, double const* v) {
        SymPoint P[5] = {model.CreatePoint(s_point(SCReal(v[0]), SCReal(v[1]))),
                         model.CreatePoint(s_point(SCReal(v[2]), SCReal(v[3]))),
                         model.CreatePoint(s_point(SCReal(v[4]), SCReal(v[5]))),
                         model.CreatePoint(s_point(SCReal(v[6]), SCReal(v[7]))),
                         model.CreatePoint(s_point(SCReal(v[8]), SCReal(v[9])))};
        SymScalar d = model.CreateDistance(SCReal(kDistance));
        int status = 0;
        SymCircle circle = solver.circle_dp_dp_dp(P[0], d, -1, P[1], d, -1, P[2], d, -1, 1, 0, status, false);
        SymEllipse conic = solver.conic_five_points(P[0], P[1], P[2], P[3], P[4]);
        SymPoint mid((P[1] + P[2]) / SymScalar(2));
        SymLine line = solver.line_tp_tp(P[0], mid, SymLine());
        SymPoint Q1(SymScalar(0), SymScalar(0)), Q2(SymScalar(0), SymScalar(0));
        solver.intersect_conic_line(conic, line, Q1, Q2, status);
        values[0] = circle.radius.RealValue().AsDouble();
        values[1] = conic.F.RealValue().AsDouble();
        values[2] = Q2.x().RealValue().AsDouble();
    }
};

// Construction, ours: the exact expressions, each carrying its value, which
// is read (evaluation costs nothing more).
void BM_LumbraCircleSpace(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    NameSpaceArray names(1);
    SymGeomModel model(&names, nullptr);
    SymGeometryConstructor solver(&model);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            LumbraFigure f(model, solver, &seeds.values[kPerFigure * i]);
            sum += f.values[0] + f.values[1] + f.values[2];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LumbraCircleSpace)->Arg(200);

#ifdef LUMBRA_HAVE_GINAC
using GiNaC::ex;

struct Pt {
    ex x, y;
};
Pt operator-(Pt const& a, Pt const& b) { return {a.x - b.x, a.y - b.y}; }
Pt operator+(Pt const& a, Pt const& b) { return {a.x + b.x, a.y + b.y}; }
ex Dot(Pt const& a, Pt const& b) { return a.x * b.x + a.y * b.y; }

// a x + b y + c of the line through p and q.
struct Line {
    ex a, b, c;
};
Line Through(Pt const& p, Pt const& q) {
    Pt d = q - p;
    return {-d.y, d.x, d.y * p.x - d.x * p.y};
}

// A B C D E F of the line pair.
std::vector<ex> Product(Line const& l, Line const& m) {
    return {l.a * m.a, l.b * m.b, (l.a * m.b + l.b * m.a) / 2, (l.a * m.c + l.c * m.a) / 2, (l.b * m.c + l.c * m.b) / 2,
            l.c * m.c};
}

// The same closed forms in GiNaC over the points P and the distance d,
// symbols or numbers: both radii, the conic's constant term, the second
// meeting point's x.
struct GinacFigure {
    ex radius1, radius2, F, Q2x;
    GinacFigure(Pt const* P, ex const& d) {
        // Two planes of circle space (points outside: |C - Pi| = r + d)
        // and their line X0 + t D meeting the cone of P2.
        Pt D12 = P[1] - P[0], D23 = P[2] - P[1];
        ex N1[3] = {2 * D12.x, 2 * D12.y, 0}, N2[3] = {2 * D23.x, 2 * D23.y, 0};
        ex h1 = Dot(D12, P[1] + P[0]), h2 = Dot(D23, P[2] + P[1]);
        ex Dir[3] = {N1[1] * N2[2] - N1[2] * N2[1], N1[2] * N2[0] - N1[0] * N2[2], N1[0] * N2[1] - N1[1] * N2[0]};
        ex a11 = N1[0] * N1[0] + N1[1] * N1[1] + N1[2] * N1[2], a22 = N2[0] * N2[0] + N2[1] * N2[1] + N2[2] * N2[2];
        ex a12 = N1[0] * N2[0] + N1[1] * N2[1] + N1[2] * N2[2], det = a11 * a22 - a12 * a12;
        ex c1 = (a22 * h1 - a12 * h2) / det, c2 = (a11 * h2 - a12 * h1) / det;
        ex X0[3] = {c1 * N1[0] + c2 * N2[0], c1 * N1[1] + c2 * N2[1], c1 * N1[2] + c2 * N2[2]};
        ex ux = X0[0] - P[1].x, uy = X0[1] - P[1].y, uz = X0[2] + d;
        ex A = Dir[0] * Dir[0] + Dir[1] * Dir[1] - Dir[2] * Dir[2];
        ex B = 2 * (ux * Dir[0] + uy * Dir[1] - uz * Dir[2]);
        ex C = ux * ux + uy * uy - uz * uz;
        ex root = GiNaC::sqrt(B * B - 4 * A * C);
        radius1 = X0[2] + (-B + root) / (2 * A) * Dir[2];
        radius2 = X0[2] + (-B - root) / (2 * A) * Dir[2];

        // The conic through five points: s2 s4 (P1P2)(P3P4) - s1 s3 (P2P3)(P4P1).
        Line L[4] = {Through(P[0], P[1]), Through(P[1], P[2]), Through(P[2], P[3]), Through(P[3], P[0])};
        ex s[4];
        for (int k = 0; k < 4; ++k) s[k] = L[k].a * P[4].x + L[k].b * P[4].y + L[k].c;
        std::vector<ex> K1 = Product(L[0], L[2]), K2 = Product(L[1], L[3]), K(6);
        for (int k = 0; k < 6; ++k) K[k] = s[1] * s[3] * K1[k] - s[0] * s[2] * K2[k];

        // That conic meeting the line through P1 and the midpoint of P2 P3.
        Line l = Through(P[0], Pt{(P[1].x + P[2].x) / 2, (P[1].y + P[2].y) / 2});
        ex t = K[0] * l.b * l.b + K[1] * l.a * l.a - 2 * K[2] * l.a * l.b;
        ex Mx = (-K[1] * l.c * l.a + K[2] * l.c * l.b - K[3] * l.b * l.b + K[4] * l.b * l.a) / t;
        ex delta = -K[0] * K[1] * l.c * l.c + K[2] * K[2] * l.c * l.c + 2 * K[1] * K[3] * l.c * l.a -
                   2 * K[2] * K[3] * l.c * l.b + K[3] * K[3] * l.b * l.b + 2 * K[0] * K[4] * l.c * l.b -
                   2 * K[2] * K[4] * l.c * l.a - 2 * K[3] * K[4] * l.a * l.b + K[4] * K[4] * l.a * l.a - t * K[5];
        Q2x = Mx + GiNaC::sqrt(delta) / t * l.b;

        F = K[5];
    }
};

// The radius of the circle outside the points: the positive one.
double Radius(double r1, double r2) { return r1 > 0 ? r1 : r2; }

// Construction, GiNaC: the same expressions over symbols, not evaluated.
void BM_GinacCircleSpace(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            Pt P[5];
            for (int k = 0; k < 5; ++k) P[k] = {GiNaC::symbol("x"), GiNaC::symbol("y")};
            GinacFigure f(P, GiNaC::symbol("d"));
            benchmark::DoNotOptimize(f.Q2x);
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GinacCircleSpace)->Arg(200);

// Evaluation, GiNaC's fastest: the same closed forms on a numbers-only tree.
void BM_GinacNumericCircleSpace(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            double const* v = &seeds.values[kPerFigure * i];
            Pt P[5];
            for (int k = 0; k < 5; ++k) P[k] = {GiNaC::numeric(v[2 * k]), GiNaC::numeric(v[2 * k + 1])};
            GinacFigure f(P, GiNaC::numeric(kDistance));
            sum += Radius(benchsupport::GinacValue(f.radius1), benchsupport::GinacValue(f.radius2)) +
                   benchsupport::GinacValue(f.F) + benchsupport::GinacValue(f.Q2x);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GinacNumericCircleSpace)->Arg(200);
#endif

// Every value of the first figures agrees: ours, GiNaC's symbolic tree at the
// numbers, and GiNaC's numbers-only tree.
bool CheckFigures() {
    int const n = 50;
    Seeds seeds(n);
    NameSpaceArray names(1);
    SymGeomModel model(&names, nullptr);
    SymGeometryConstructor solver(&model);
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        double const* v = &seeds.values[kPerFigure * i];
        LumbraFigure ours(model, solver, v);
#ifdef LUMBRA_HAVE_GINAC
        GiNaC::exmap at;
        Pt symbols[5], numbers[5];
        for (int k = 0; k < 5; ++k) {
            GiNaC::symbol x("x"), y("y");
            symbols[k] = {x, y};
            numbers[k] = {GiNaC::numeric(v[2 * k]), GiNaC::numeric(v[2 * k + 1])};
            at[x] = v[2 * k];
            at[y] = v[2 * k + 1];
        }
        GiNaC::symbol d("d");
        at[d] = kDistance;
        GinacFigure symbolic(symbols, d), numeric(numbers, GiNaC::numeric(kDistance));
        double theirs[2][3] = {
            {Radius(benchsupport::GinacValue(symbolic.radius1.subs(at)),
                    benchsupport::GinacValue(symbolic.radius2.subs(at))),
             benchsupport::GinacValue(symbolic.F.subs(at)), benchsupport::GinacValue(symbolic.Q2x.subs(at))},
            {Radius(benchsupport::GinacValue(numeric.radius1), benchsupport::GinacValue(numeric.radius2)),
             benchsupport::GinacValue(numeric.F), benchsupport::GinacValue(numeric.Q2x)}};
        for (int m = 0; m < 3; ++m) {
            double a = ours.values[m];
            ok = benchsupport::Agree(i, m, a, theirs[0][m], theirs[1][m], 1e-7) && ok;
        }
#else
        for (double a : ours.values) ok = ok && std::isfinite(a);
#endif
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) { return benchsupport::RunChecked(CheckFigures(), argc, argv); }
