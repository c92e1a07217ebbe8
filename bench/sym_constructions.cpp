// The closed forms of point_dp_dp, point_tl_tl and circle_tp_tp_tp over model
// variables, n of each per iteration, beside GiNaC building the same closed
// forms and evaluating them at the same numbers (our scalars carry their
// values as they are built). The second argument is how many intermediate
// variables the model already holds: the time per call must not grow with it.

#include <benchmark/benchmark.h>

#include <cmath>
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
            double const* v = &seeds.values[8 * i];
            SymPoint p1 = model.CreatePoint(s_point(SCReal(v[0]), SCReal(v[1])));
            SymPoint p2 = model.CreatePoint(s_point(SCReal(v[2]), SCReal(v[3])));
            SymPoint p3 = model.CreatePoint(s_point(SCReal(v[4]), SCReal(v[5])));
            double r1 = std::hypot(v[6] - v[0], v[7] - v[1]), r2 = std::hypot(v[6] - v[2], v[7] - v[3]);
            int status = 0;
            SymPoint meet =
                solver.point_dp_dp(p1, model.CreateDistance(SCReal(r1)), p2, model.CreateDistance(SCReal(r2)),
                                   distance(p1, p2), 1, status, s_point());
            SymPoint cross = solver.point_tl_tl(SymLine(p2 - p1, p3), SymLine(p3 - p2, p1));
            SymCircle circle = solver.circle_tp_tp_tp(p1, p2, p3);
            sum += meet.x().RealValue().AsDouble() + cross.y().RealValue().AsDouble() +
                   circle.radius.RealValue().AsDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LumbraConstructions)->Args({1000, 0})->Args({1000, 10000});

#ifdef LUMBRA_HAVE_GINAC
void BM_GinacConstructions(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            GiNaC::symbol x1("x1"), y1("y1"), x2("x2"), y2("y2"), x3("x3"), y3("y3"), r1("r1"), r2("r2");
            double const* v = &seeds.values[8 * i];
            GiNaC::exmap at;
            at[x1] = v[0];
            at[y1] = v[1];
            at[x2] = v[2];
            at[y2] = v[3];
            at[x3] = v[4];
            at[y3] = v[5];
            at[r1] = std::hypot(v[6] - v[0], v[7] - v[1]);
            at[r2] = std::hypot(v[6] - v[2], v[7] - v[3]);
            // Two circles meeting.
            GiNaC::ex vx = x2 - x1, vy = y2 - y1;
            GiNaC::ex d = GiNaC::sqrt(vx * vx + vy * vy);
            GiNaC::ex a = (d * d + r1 * r1 - r2 * r2) / (2 * d * d);
            GiNaC::ex H = GiNaC::sqrt(d + r1 + r2) * GiNaC::sqrt(d + r1 - r2) * GiNaC::sqrt(d - r1 + r2) *
                          GiNaC::sqrt(r1 + r2 - d);
            GiNaC::ex h = H / (2 * d * d);
            GiNaC::ex meet_x = x1 + a * vx - h * vy;
            // Two lines meeting by Cramer's rule.
            GiNaC::ex n1x = vx, n1y = vy, c1 = -(vx * x3 + vy * y3);
            GiNaC::ex n2x = x3 - x2, n2y = y3 - y2, c2 = -((x3 - x2) * x1 + (y3 - y2) * y1);
            GiNaC::ex D = n1x * n2y - n1y * n2x;
            GiNaC::ex cross_y = (n2x * c1 - n1x * c2) / D;
            // The circumradius abc / (4 area).
            GiNaC::ex area2 = y1 * x2 - y1 * x3 - y2 * x1 + y2 * x3 + y3 * x1 - y3 * x2;
            GiNaC::ex b = GiNaC::sqrt((x3 - x2) * (x3 - x2) + (y3 - y2) * (y3 - y2));
            GiNaC::ex c = GiNaC::sqrt((x3 - x1) * (x3 - x1) + (y3 - y1) * (y3 - y1));
            GiNaC::ex radius = GiNaC::abs(d * b * c / (2 * area2));
            for (GiNaC::ex const& e : {meet_x, cross_y, radius})
                sum += GiNaC::ex_to<GiNaC::numeric>(GiNaC::evalf(e.subs(at))).to_double();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GinacConstructions)->Arg(1000);
#endif

} // namespace
BENCHMARK_MAIN();
