// Constraint commands over chains of n points joined by n-1 distances, the
// first three points closed into a 3-4-5 triangle with one angle more that
// follows from it: reading and inserting the chain, and the removal of the
// redundant angle after the solve. Run with --benchmark_format=json and fit
// log(time) against log(n) for the exponent.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"

namespace {

CEString PointName(int k) { return CEString(L"P") + CEString::FromInt(k); }

struct Chain {
    std::unique_ptr<GeometryEngine> engine = std::make_unique<GeometryEngine>();
    std::unique_ptr<GeometryEngineNameBasedInterface> nbi =
        std::make_unique<GeometryEngineNameBasedInterface>(engine.get());
    std::unique_ptr<CFModel> model = std::make_unique<CFModel>(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180);

    explicit Chain(int n) {
        model->SetNameBasedInterface(nbi.get());
        int line = 0;
        auto end_line = [&] { model->UpdateNewConstructions(++line, CEString(L"line"), CEString()); };
        for (int k = 0; k < n; ++k) {
            model->AddPoint(PointName(k));
            end_line();
        }
        for (int k = 0; k + 1 < n; ++k) {
            model->AddDistanceConstraint(PointName(k), PointName(k + 1), CEString(k == 0 ? L"3" : L"4"), CEString());
            end_line();
        }
        model->AddDistanceConstraint(PointName(0), PointName(2), CEString(L"5"), CEString());
        end_line();
        model->AddAngleConstraint(PointName(0), PointName(1), PointName(2), CEString(L"pi/2"), CEString(), CEString());
        end_line();
    }
    ~Chain() {
        model->SetNameBasedInterface(nullptr);
        model.reset();
        nbi.reset();
        engine.reset();
    }
};

void BM_ReadAndInsertChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Chain chain(n);
        chain.model->CreateNameBasedModel(*chain.nbi);
        benchmark::DoNotOptimize(chain.model->GetErrors().size());
    }
    state.SetComplexityN(n);
}

void BM_RemoveRedundantConstraint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto chain = std::make_unique<Chain>(n);
        chain->model->CreateNameBasedModel(*chain->nbi);
        chain->engine->ResolveConstraints(false);
        state.ResumeTiming();
        chain->model->RemoveRedundantConstraints(*chain->nbi);
        benchmark::DoNotOptimize(chain->model->GetErrors().size());
        state.PauseTiming();
        chain.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_ReadAndInsertChain)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Complexity();
BENCHMARK(BM_RemoveRedundantConstraint)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Complexity();
BENCHMARK_MAIN();
