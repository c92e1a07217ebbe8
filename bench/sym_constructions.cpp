// The closed forms of point_dp_dp, point_tl_tl and circle_tp_tp_tp over model
// variables, n of each per iteration, beside GiNaC building the same closed
// forms over symbols (construction beside construction) and on a numbers-only
// tree (GiNaC's fastest evaluation; our scalars carry their values as they
// are built), every value checked against both first. Measured (CPU time,
// one pinned core of a loaded machine): ours stood at 0.18x of GiNaC building
// and evaluating through subs; it is 0.34x of GiNaC's symbolic construction
// and 1.3x of its numbers-only tree. The second argument is how many intermediate
// variables the model already holds: the time per call must not grow with it.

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
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

// Per figure: P1, P2, P3 and a point X on both circles about P1 and P2.
struct Seeds {
    explicit Seeds(int n) {
        std::mt19937 engine(42);
        std::uniform_real_distribution<double> coordinate(-10, 10);
        for (int i = 0; i < 8 * n; ++i) values.push_back(coordinate(engine));
    }
    std::vector<double> values;
};

// The meeting point's x, the crossing's y and the circumradius of figure v,
// by our constructions.
void LumbraFigure(SymGeomModel& model, SymGeometryConstructor& solver, double const* v, double out[3]) {
    SymPoint p1 = model.CreatePoint(s_point(SCReal(v[0]), SCReal(v[1])));
    SymPoint p2 = model.CreatePoint(s_point(SCReal(v[2]), SCReal(v[3])));
    SymPoint p3 = model.CreatePoint(s_point(SCReal(v[4]), SCReal(v[5])));
    double r1 = std::hypot(v[6] - v[0], v[7] - v[1]), r2 = std::hypot(v[6] - v[2], v[7] - v[3]);
    int status = 0;
    SymPoint meet = solver.point_dp_dp(p1, model.CreateDistance(SCReal(r1)), p2, model.CreateDistance(SCReal(r2)),
                                       distance(p1, p2), 1, status, s_point());
    SymPoint cross = solver.point_tl_tl(SymLine(p2 - p1, p3), SymLine(p3 - p2, p1));
    SymCircle circle = solver.circle_tp_tp_tp(p1, p2, p3);
    out[0] = meet.x().RealValue().AsDouble();
    out[1] = cross.y().RealValue().AsDouble();
    out[2] = circle.radius.RealValue().AsDouble();
}

void BM_LumbraConstructions(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    int held = static_cast<int>(state.range(1));
    Seeds seeds(n);
    NameSpaceArray names(1);
    SymGeomModel model(&names, nullptr);
    SymGeometryConstructor solver(&model);
    SymScalar w = model.CreateParameter(SCReal(0.5));
    for (int i = 0; i < held; ++i) model.CreateIntermediateParameter(w * SymScalar(i + 2), 0);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            double values[3];
            LumbraFigure(model, solver, &seeds.values[8 * i], values);
            sum += values[0] + values[1] + values[2];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LumbraConstructions)->Args({1000, 0})->Args({1000, 10000});

#ifdef LUMBRA_HAVE_GINAC
// The same closed forms in GiNaC over the three points and two radii,
// symbols or numbers.
struct GinacFigure {
    GiNaC::ex meet_x, cross_y, radius;
    GinacFigure(GiNaC::ex const& x1, GiNaC::ex const& y1, GiNaC::ex const& x2, GiNaC::ex const& y2, GiNaC::ex const& x3,
                GiNaC::ex const& y3, GiNaC::ex const& r1, GiNaC::ex const& r2) {
        // Two circles meeting.
        GiNaC::ex vx = x2 - x1, vy = y2 - y1;
        GiNaC::ex d = GiNaC::sqrt(vx * vx + vy * vy);
        GiNaC::ex a = (d * d + r1 * r1 - r2 * r2) / (2 * d * d);
        GiNaC::ex H =
            GiNaC::sqrt(d + r1 + r2) * GiNaC::sqrt(d + r1 - r2) * GiNaC::sqrt(d - r1 + r2) * GiNaC::sqrt(r1 + r2 - d);
        GiNaC::ex h = H / (2 * d * d);
        meet_x = x1 + a * vx - h * vy;
        // Two lines meeting by Cramer's rule.
        GiNaC::ex n1x = vx, n1y = vy, c1 = -(vx * x3 + vy * y3);
        GiNaC::ex n2x = x3 - x2, n2y = y3 - y2, c2 = -((x3 - x2) * x1 + (y3 - y2) * y1);
        GiNaC::ex D = n1x * n2y - n1y * n2x;
        cross_y = (n2x * c1 - n1x * c2) / D;
        // The circumradius abc / (4 area).
        GiNaC::ex area2 = y1 * x2 - y1 * x3 - y2 * x1 + y2 * x3 + y3 * x1 - y3 * x2;
        GiNaC::ex b = GiNaC::sqrt((x3 - x2) * (x3 - x2) + (y3 - y2) * (y3 - y2));
        GiNaC::ex c = GiNaC::sqrt((x3 - x1) * (x3 - x1) + (y3 - y1) * (y3 - y1));
        radius = GiNaC::abs(d * b * c / (2 * area2));
    }
};

// The figure's eight numbers: three points and the two radii.
void Numbers(double const* v, double out[8]) {
    for (int k = 0; k < 6; ++k) out[k] = v[k];
    out[6] = std::hypot(v[6] - v[0], v[7] - v[1]);
    out[7] = std::hypot(v[6] - v[2], v[7] - v[3]);
}

// Construction, GiNaC: the same expressions over symbols, not evaluated.
void BM_GinacConstructions(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            GiNaC::symbol x1("x1"), y1("y1"), x2("x2"), y2("y2"), x3("x3"), y3("y3"), r1("r1"), r2("r2");
            GinacFigure f(x1, y1, x2, y2, x3, y3, r1, r2);
            benchmark::DoNotOptimize(f.radius);
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GinacConstructions)->Arg(1000);

// Evaluation, GiNaC's fastest: the same closed forms on a numbers-only tree.
void BM_GinacNumericConstructions(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            double u[8];
            Numbers(&seeds.values[8 * i], u);
            GiNaC::numeric c[8] = {u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7]};
            GinacFigure f(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
            sum += benchsupport::GinacValue(f.meet_x) + benchsupport::GinacValue(f.cross_y) +
                   benchsupport::GinacValue(f.radius);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GinacNumericConstructions)->Arg(1000);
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
        double ours[3];
        LumbraFigure(model, solver, &seeds.values[8 * i], ours);
#ifdef LUMBRA_HAVE_GINAC
        double u[8];
        Numbers(&seeds.values[8 * i], u);
        GiNaC::symbol s[8] = {GiNaC::symbol("x1"), GiNaC::symbol("y1"), GiNaC::symbol("x2"), GiNaC::symbol("y2"),
                              GiNaC::symbol("x3"), GiNaC::symbol("y3"), GiNaC::symbol("r1"), GiNaC::symbol("r2")};
        GiNaC::exmap at;
        for (int k = 0; k < 8; ++k) at[s[k]] = u[k];
        GinacFigure symbolic(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
        GiNaC::numeric c[8] = {u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7]};
        GinacFigure numeric(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        GiNaC::ex const* forms[2][3] = {{&symbolic.meet_x, &symbolic.cross_y, &symbolic.radius},
                                        {&numeric.meet_x, &numeric.cross_y, &numeric.radius}};
        for (int m = 0; m < 3; ++m) {
            double b = benchsupport::GinacValue(forms[0][m]->subs(at)), c = benchsupport::GinacValue(*forms[1][m]);
            ok = benchsupport::Agree(i, m, ours[m], b, c, 1e-7) && ok;
        }
#else
        for (double a : ours) ok = ok && std::isfinite(a);
#endif
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) { return benchsupport::RunChecked(CheckFigures(), argc, argv); }
