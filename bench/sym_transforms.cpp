// Exact transforms of transformation vertices, n per iteration: a rotation
// about a point, a dilatation about a point and a reflection in a line, all
// in model variables, composed into one transform and applied to a point;
// beside GiNaC building the same 3x3 matrices in symbols, multiplying them
// and applying the product (construction beside construction), and doing the
// same on numbers only (GiNaC's fastest evaluation; our scalars carry their
// values as they are built); every image is checked against both first.
// Measured at 1000 (CPU time, one pinned core of a loaded machine): ours
// stood at 0.14x of GiNaC building and evaluating through subs; it is 0.41x
// of GiNaC's symbolic construction and 1.1x of its numbers-only product.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/goblist.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

// Per case: centre x, y, angle, factor, mirror a, b, c, point x, y.
constexpr int kValues = 9;

struct Seeds {
    explicit Seeds(int n) {
        std::mt19937 engine(49);
        std::uniform_real_distribution<double> unit(-1, 1);
        for (int i = 0; i < n; ++i) {
            double row[kValues] = {5 * unit(engine), 5 * unit(engine), 3 * unit(engine), 2 + unit(engine), unit(engine),
                                   unit(engine),     unit(engine),     5 * unit(engine), 5 * unit(engine)};
            values.insert(values.end(), row, row + kValues);
        }
    }
    std::vector<double> values;
};

// One case: the three vertices, their composition, and the image of the point.
double ComposeAndApply(SymGeomModel& model, SymGeometryConstructor& solver, double const* v) {
    SymScalar s[kValues];
    for (int j = 0; j < kValues; ++j) s[j] = model.CreateParameter(SCReal(v[j]));
    SymPoint centre(s[0], s[1]);
    SCGObject rotation(new SymGRotation(&solver, centre, s[2]));
    SCGObject dilatation(new SymGDilatation(&solver, centre, s[3]));
    SCGObject reflection(new SymGReflection(nullptr, SymLine(s[4], s[5], s[6], false)));
    auto exact = [](SCGObject const& g) -> SymTransform const& {
        return dynamic_cast<SymGTransform*>(g.get())->m_transform;
    };
    SymPoint image = exact(rotation) * exact(dilatation) * exact(reflection) * SymPoint(s[7], s[8]);
    return image.x().RealValue().AsDouble() + image.y().RealValue().AsDouble();
}

void BM_LumbraTransforms(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    NameSpaceArray names(1);
    SymGeomModel model(&names, nullptr);
    SymGeometryConstructor solver(&model);
    for (auto _ : state) {
        // A fresh run of the model each time, outside the timing.
        state.PauseTiming();
        model.SetChanged(true);
        model.Clear();
        state.ResumeTiming();
        double sum = 0;
        for (int i = 0; i < n; ++i) sum += ComposeAndApply(model, solver, &seeds.values[kValues * i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LumbraTransforms)->Arg(10)->Arg(100)->Arg(1000);

#ifdef LUMBRA_HAVE_GINAC
// The same three matrices in GiNaC over the nine case values s (symbols or
// numbers), multiplied and applied to the point: the image's x + y.
GiNaC::ex GinacImageSum(GiNaC::ex const* s) {
    using GiNaC::ex;
    using GiNaC::matrix;
    ex x = s[0], y = s[1], c = GiNaC::cos(s[2]), si = GiNaC::sin(s[2]), k = s[3];
    ex a = s[4], b = s[5], w = s[6], norm = a * a + b * b;
    matrix rotation = {{c, -si, x - c * x + si * y}, {si, c, y - si * x - c * y}, {0, 0, 1}};
    matrix dilatation = {{k, 0, x * (1 - k)}, {0, k, y * (1 - k)}, {0, 0, 1}};
    matrix reflection = {{1 - 2 * a * a / norm, -2 * a * b / norm, -2 * a * w / norm},
                         {-2 * a * b / norm, 1 - 2 * b * b / norm, -2 * b * w / norm},
                         {0, 0, 1}};
    matrix product = rotation.mul(dilatation).mul(reflection);
    matrix point = {{s[7]}, {s[8]}, {1}};
    matrix image = product.mul(point);
    return image(0, 0) + image(1, 0);
}

// Construction, GiNaC: the matrices over symbols, multiplied and applied, not evaluated.
void BM_GinacTransforms(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            GiNaC::ex s[kValues];
            for (int j = 0; j < kValues; ++j) s[j] = GiNaC::symbol();
            benchmark::DoNotOptimize(GinacImageSum(s));
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GinacTransforms)->Arg(10)->Arg(100)->Arg(1000);

// Evaluation, GiNaC's fastest: the same matrices on numbers only.
void BM_GinacNumericTransforms(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            GiNaC::ex s[kValues];
            for (int j = 0; j < kValues; ++j) s[j] = GiNaC::numeric(seeds.values[kValues * i + j]);
            sum += benchsupport::GinacValue(GinacImageSum(s));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GinacNumericTransforms)->Arg(10)->Arg(100)->Arg(1000);
#endif

// Every image of the first cases agrees: ours, GiNaC's symbolic product at
// the numbers, and GiNaC's numbers-only product.
bool CheckImages() {
    int const n = 50;
    Seeds seeds(n);
    NameSpaceArray names(1);
    SymGeomModel model(&names, nullptr);
    SymGeometryConstructor solver(&model);
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        double const* v = &seeds.values[kValues * i];
        double ours = ComposeAndApply(model, solver, v);
#ifdef LUMBRA_HAVE_GINAC
        GiNaC::ex symbols[kValues], numbers[kValues];
        GiNaC::lst at;
        for (int j = 0; j < kValues; ++j) {
            GiNaC::symbol x;
            symbols[j] = x;
            numbers[j] = GiNaC::numeric(v[j]);
            at.append(x == v[j]);
        }
        double b = benchsupport::GinacValue(GinacImageSum(symbols).subs(at)),
               c = benchsupport::GinacValue(GinacImageSum(numbers));
        ok = benchsupport::Agree(i, 0, ours, b, c, 1e-9) && ok;
#else
        ok = ok && std::isfinite(ours);
#endif
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) { return benchsupport::RunChecked(CheckImages(), argc, argv); }
