// Distance, gap and equation expressions of n figures (two points, a line and
// two circles over model variables), beside GiNaC: construction beside
// GiNaC building the same closed forms over symbols, and, since ours carries
// each value as it builds, beside GiNaC's fastest evaluation too, the same
// forms on a numbers-only tree. Before timing, every measure of ours is
// checked against both GiNaC trees (the earlier GiNaC side, timed through
// subs and evalf, wrote the gap of overlapping circles in one form only and
// disagreed with ours on 4 of 50 figures). And n intermediate parameters
// drawn from one model.
//
// Measured (CPU time, one pinned core of a loaded machine, N = 1000 / 10000):
// ours 0.51x / 0.54x of GiNaC's symbolic construction, and 1.7x / 1.8x of
// its numbers-only evaluation.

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

// The five measures of figure i (the distances p-q, r-line, line-circle a,
// circle a-circle b, and a's constant term), by our constructions; the
// line's equation is built too.
struct LumbraFigure {
    SymScalar measures[5];
    SymScalar equation;
    LumbraFigure(SymGeomModel& model, double const* v) {
        SymPoint p = model.CreatePoint(s_point(SCReal(v[0]), SCReal(v[1])));
        SymPoint q = model.CreatePoint(s_point(SCReal(v[2]), SCReal(v[3])));
        SymLine line((q - p).perpendicular(), p);
        SymCircle a(SymVector3D(p.x(), q.y(), model.CreateRadius(SCReal(std::abs(v[4]) + 1))));
        SymCircle b(SymVector3D(q.x(), p.y(), model.CreateRadius(SCReal(std::abs(v[5]) + 1))));
        SymPoint r = model.CreatePoint(s_point(SCReal(v[6]), SCReal(v[7])));
        measures[0] = distance(p, q);
        measures[1] = distance(r, line);
        measures[2] = distance(line, a);
        measures[3] = distance(a, b);
        measures[4] = a.F;
        equation = line.homogeneous_equation_as_symscalar();
    }
};

// Construction, ours: the exact expressions, each carrying its value, which
// is read (evaluation costs nothing more).
void BM_LumbraFigures(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    for (auto _ : state) {
        NameSpaceArray names(1);
        SymGeomModel model(&names, nullptr);
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            LumbraFigure f(model, &seeds.values[8 * i]);
            for (SymScalar const& m : f.measures) sum += m.RealValue().AsDouble();
            benchmark::DoNotOptimize(f.equation.GetRValue());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_LumbraFigures)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

#ifdef LUMBRA_HAVE_GINAC
// The same closed forms over GiNaC symbols or numbers, from p, q, the two
// radii and r (c); where a gap has several forms, the values v choose the
// one ours chooses.
struct GinacFigure {
    GiNaC::ex measures[5];
    GiNaC::ex equation;
    GinacFigure(GiNaC::ex const* c, double const* v, GiNaC::symbol const& X, GiNaC::symbol const& Y) {
        GiNaC::ex const &px = c[0], &py = c[1], &qx = c[2], &qy = c[3], &ra = c[4], &rb = c[5], &rx = c[6], &ry = c[7];
        GiNaC::ex dx = qx - px, dy = qy - py;
        GiNaC::ex len = GiNaC::sqrt(dx * dx + dy * dy);
        GiNaC::ex na = -dy / len, nb = dx / len;
        GiNaC::ex k = -(na * px + nb * py);
        measures[0] = len;
        measures[1] = (na * rx + nb * ry + k) / GiNaC::sqrt(na * na + nb * nb);
        measures[2] = GiNaC::abs(na * px + nb * qy + k) - ra;
        GiNaC::ex centres = GiNaC::sqrt((qx - px) * (qx - px) + (py - qy) * (py - qy));
        double d = std::hypot(v[2] - v[0], v[1] - v[3]);
        if (d > v[4] + v[5]) measures[3] = centres - (ra + rb);
        else if (v[4] > d + v[5]) measures[3] = ra - (centres + rb);
        else if (v[5] > d + v[4]) measures[3] = rb - (centres + ra);
        else measures[3] = centres - (ra + rb);
        measures[4] = px * px + qy * qy - ra * ra;
        equation = na * X + nb * Y + k;
    }
};

void Coordinates(double const* v, double out[8]) {
    for (int k = 0; k < 8; ++k) out[k] = v[k];
    out[4] = std::abs(v[4]) + 1;
    out[5] = std::abs(v[5]) + 1;
}

// Construction, GiNaC: the same expressions over symbols, not evaluated.
void BM_GinacFigures(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    for (auto _ : state) {
        GiNaC::symbol X("X"), Y("Y");
        for (int i = 0; i < n; ++i) {
            double v[8];
            Coordinates(&seeds.values[8 * i], v);
            GiNaC::ex c[8] = {GiNaC::symbol("px"), GiNaC::symbol("py"), GiNaC::symbol("qx"), GiNaC::symbol("qy"),
                              GiNaC::symbol("ra"), GiNaC::symbol("rb"), GiNaC::symbol("rx"), GiNaC::symbol("ry")};
            GinacFigure f(c, v, X, Y);
            benchmark::DoNotOptimize(f.measures[0]);
        }
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_GinacFigures)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

// Evaluation, GiNaC's fastest: the same closed forms on a numbers-only tree.
void BM_GinacNumericFigures(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    for (auto _ : state) {
        GiNaC::symbol X("X"), Y("Y");
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            double v[8];
            Coordinates(&seeds.values[8 * i], v);
            GiNaC::ex c[8];
            for (int k = 0; k < 8; ++k) c[k] = GiNaC::numeric(v[k]);
            GinacFigure f(c, v, X, Y);
            for (GiNaC::ex const& m : f.measures) sum += benchsupport::GinacValue(m);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_GinacNumericFigures)->RangeMultiplier(10)->Range(10, 10000)->Complexity();
#endif

// Every measure of the first figures agrees: ours, GiNaC's symbolic tree at
// the values, and GiNaC's numbers-only tree.
bool CheckFigures() {
    int const n = 50;
    Seeds seeds(n);
    NameSpaceArray names(1);
    SymGeomModel model(&names, nullptr);
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        LumbraFigure ours(model, &seeds.values[8 * i]);
#ifdef LUMBRA_HAVE_GINAC
        double v[8];
        Coordinates(&seeds.values[8 * i], v);
        GiNaC::symbol X("X"), Y("Y");
        GiNaC::symbol s[8] = {GiNaC::symbol("px"), GiNaC::symbol("py"), GiNaC::symbol("qx"), GiNaC::symbol("qy"),
                              GiNaC::symbol("ra"), GiNaC::symbol("rb"), GiNaC::symbol("rx"), GiNaC::symbol("ry")};
        GiNaC::ex symbols[8], numbers[8];
        GiNaC::exmap at;
        for (int k = 0; k < 8; ++k) {
            symbols[k] = s[k];
            numbers[k] = GiNaC::numeric(v[k]);
            at[s[k]] = v[k];
        }
        GinacFigure symbolic(symbols, v, X, Y), numeric(numbers, v, X, Y);
        for (int m = 0; m < 5; ++m) {
            double a = ours.measures[m].RealValue().AsDouble();
            double b = benchsupport::GinacValue(symbolic.measures[m].subs(at));
            double c = benchsupport::GinacValue(numeric.measures[m]);
            ok = benchsupport::Agree(i, m, a, b, c, 1e-9) && ok;
        }
#else
        for (SymScalar const& m : ours.measures) ok = ok && std::isfinite(m.RealValue().AsDouble());
#endif
    }
    return ok;
}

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

int main(int argc, char** argv) { return benchsupport::RunChecked(CheckFigures(), argc, argv); }
