// Distance, gap and equation expressions of n figures (two points, a line and
// two circles over model variables), beside GiNaC building the same closed
// forms; and n intermediate parameters drawn from one model.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

struct Seeds {
    explicit Seeds(int n) {
        std::mt19937 engine(41);
        std::uniform_real_distribution<double> coordinate(-10, 10);
        for (int i = 0; i < 8 * n; ++i) values.push_back(coordinate(engine));
    }
    std::vector<double> values;
};

void BM_LumbraFigures(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    for (auto _ : state) {
        NameSpaceArray names(1);
        SymGeomModel model(&names, nullptr);
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            double const* v = &seeds.values[8 * i];
            SymPoint p = model.CreatePoint(s_point(SCReal(v[0]), SCReal(v[1])));
            SymPoint q = model.CreatePoint(s_point(SCReal(v[2]), SCReal(v[3])));
            SymLine line((q - p).perpendicular(), p);
            SymCircle a(SymVector3D(p.x(), q.y(), model.CreateRadius(SCReal(std::abs(v[4]) + 1))));
            SymCircle b(SymVector3D(q.x(), p.y(), model.CreateRadius(SCReal(std::abs(v[5]) + 1))));
            SymPoint r = model.CreatePoint(s_point(SCReal(v[6]), SCReal(v[7])));
            SymScalar measures[] = {distance(p, q),
                                    distance(r, line),
                                    distance(line, a),
                                    distance(a, b),
                                    line.homogeneous_equation_as_symscalar(),
                                    a.F};
            for (SymScalar const& m : measures) sum += m.RealValue().AsDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_LumbraFigures)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

#ifdef LUMBRA_HAVE_GINAC
void BM_GinacFigures(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    for (auto _ : state) {
        double sum = 0;
        GiNaC::symbol X("X"), Y("Y");
        for (int i = 0; i < n; ++i) {
            GiNaC::symbol px("px"), py("py"), qx("qx"), qy("qy"), ra("ra"), rb("rb"), rx("rx"), ry("ry");
            GiNaC::exmap at;
            double const* v = &seeds.values[8 * i];
            at[px] = v[0];
            at[py] = v[1];
            at[qx] = v[2];
            at[qy] = v[3];
            at[ra] = std::abs(v[4]) + 1;
            at[rb] = std::abs(v[5]) + 1;
            at[rx] = v[6];
            at[ry] = v[7];
            GiNaC::ex dx = qx - px, dy = qy - py;
            GiNaC::ex len = GiNaC::sqrt(dx * dx + dy * dy);
            GiNaC::ex na = -dy / len, nb = dx / len;
            GiNaC::ex c = -(na * px + nb * py);
            GiNaC::ex pl = (na * rx + nb * ry + c) / GiNaC::sqrt(na * na + nb * nb);
            GiNaC::ex lc = GiNaC::abs(na * px + nb * qy + c) - ra;
            GiNaC::ex ab = GiNaC::sqrt((qx - px) * (qx - px) + (py - qy) * (py - qy)) - (ra + rb);
            GiNaC::ex equation = na * X + nb * Y + c;
            GiNaC::ex f = px * px + qy * qy - ra * ra;
            for (GiNaC::ex const& m : {len, pl, lc, ab, f})
                sum += GiNaC::ex_to<GiNaC::numeric>(GiNaC::evalf(m.subs(at))).to_double();
            benchmark::DoNotOptimize(equation);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_GinacFigures)->RangeMultiplier(10)->Range(10, 10000)->Complexity();
#endif

void BM_IntermediateParameters(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        NameSpaceArray names(1);
        SymGeomModel model(&names, nullptr);
        SymScalar x = model.CreateParameter(SCReal(0.5));
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(model.CreateIntermediateParameter(x * SymScalar(i + 2), 0));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_IntermediateParameters)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

} // namespace
BENCHMARK_MAIN();
