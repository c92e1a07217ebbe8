// Planning and running a chain of N line-and-point steps with their exact
// values: P_i is the midpoint of P_(i-1) and a pinned point Q_i, and the
// line L_i passes through P_(i-1) and P_i. The constraint engine takes the
// lines first and the midpoints from the last one, so every step is one
// symbolic line or point step. Each iteration plans afresh and runs the
// plan; Complexity() fits the growth in N, which should stay linear.
//
// Measured (Release, one pinned core of a shared machine at load 22-26,
// least CPU time of three repetitions), planned afresh: before, 10: 0.084
// ms, 100: 1.31 ms, 1000: 61 ms; the planner tried every symbolic point that
// had failed to relax again at every later relaxation (a plain point only
// once), so planning's instructions grew 55-fold from 100 to 1000 points.
// After, with points of every class tried once: 10: 0.093 ms, 100: 1.12 ms,
// 1000: 30-46 ms, and the instructions of a plan and a run grow 10.5-fold
// from 100 to 1000 (planning 3.9M to 39M, linear). Run only, 10: 0.069 ms,
// 100: 1.22 ms, 1000: 25 ms: its instructions grow tenfold; the rest of the
// growth in time is the caches.
//
// Planning then reset the whole graph twice per replan (the second reset
// redoes all the first did, when no member changed, no congruence class
// and no managed constraint is there), and walked the member list link by
// link to confirm that none was left; it now resets once and walks the
// member array for that check. Per step (callgrind, one plan, 1 MB
// last-level cache simulated, with the queueing walk also on the array),
// planning's instructions went from 19.8k to
// 18.0k at 100 points and from 20.1k to 18.3k at 1000, its last-level
// misses from 40 to 34 at 100 and from 219 to 146 at 1000. A run is 72.5k
// instructions per step at either length; its misses, 278 per step at 100
// and 370 at 1000, are mostly the previous run's line values, freed when a
// line takes its new value, and the midpoints' new nodes.
//
// Wall time on a machine at load 21 (one core, old and new alternated, two
// runs each, median of three repetitions): plan and run, before 100:
// 0.91-1.02 ms, 1000: 21.6-22.6 ms, exponent 1.23 and 1.24; after 100:
// 0.99-1.61 ms, 1000: 22.9-30.5 ms, exponent 1.32 (a run that shared its
// core) and 1.22. Run only, before 100: 0.74-0.79 ms, 1000: 19.2-19.5 ms,
// exponent 1.26 twice; after 100: 0.76-1.22 ms, 1000: 18.4-19.1 ms,
// exponent 1.12 and 1.25. At such a load the fits follow the contention for
// the shared caches; the run, which the plan benchmark includes, makes
// most of the time.
//
// Lines at angles to each other in a chain would instead grow one flat sum
// of angles per line, whose copying at every step is quadratic in N.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "base/namegen.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGRelation.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

SCReal R(double x) { return SCReal(x); }

class ModelHooks : public SymbolicModelHooks {
public:
    void ClearAddedVariables(SymGeomModel& model) override { model.ClearAddedVariables(); }
    void Clear(SymGeomModel& model) override { model.Clear(); }
    void ClaimDirection(SymGeomModel&) override {}
};

struct Chain {
    explicit Chain(int n) : names(new NameSpaceArray(2)), model(names.get(), &engine), k(&model) {
        SymbolicModelHooks::Install(&hooks);
        engine.set_symbolic_model(&model);
        SymGPoint* previous_point = Pinned(0, 0);
        for (int i = 1; i <= n; ++i) {
            SymGPoint* q = Pinned(2 * i, std::sin(i));
            auto* p = Keep(new SymGPoint(&k, s_point(R(i), R(0))));
            Keep(new SymGMidpoint(&k, previous_point, q, p));
            SymGLine* line = Line(0.3 + 0.1 * i);
            Keep(new gincidence(previous_point, line));
            Keep(new gincidence(p, line));
            previous_point = p;
            last = line;
        }
    }
    ~Chain() {
        engine.set_symbolic_model(nullptr);
        SymbolicModelHooks::Install(nullptr);
        engine.clear();
    }
    template <class T>
    T* Keep(T* g) {
        objects.emplace_back(g);
        engine.add(g, false);
        return g;
    }
    SymGPoint* Pinned(double x, double y) {
        auto* p = Keep(new SymGPoint(&k, s_point(R(x), R(y))));
        p->SetPoint(SymPoint(SymScalar(R(x)), SymScalar(R(y))));
        engine.set_draggable(p, 1);
        return p;
    }
    SymGLine* Line(double angle) {
        return Keep(new SymGLine(&k, s_line(R(std::cos(angle)), R(std::sin(angle)), R(0))));
    }

    ModelHooks hooks;
    constraint_engine engine;
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
    SymGeometryConstructor k;
    std::vector<SCGObject> objects;
    SymGLine* last = nullptr;
};

// replan: plan afresh at every iteration; else plan once and time the runs.
void SolveChain(benchmark::State& state, bool replan) {
    int n = static_cast<int>(state.range(0));
    Chain chain(n);
    chain.engine.set_replan(true);
    chain.engine.resolve_constraints();
    for (auto _ : state) {
        chain.engine.set_replan(replan);
        int status = chain.engine.resolve_constraints();
        if (status != 0 || !chain.last->state_bit(gobject::kBitConstructed)) {
            state.SkipWithError("the chain was not solved");
            return;
        }
        benchmark::DoNotOptimize(status);
    }
    state.SetComplexityN(n);
}

void BM_SymPlanLines(benchmark::State& state) { SolveChain(state, true); }
void BM_SymRunLines(benchmark::State& state) { SolveChain(state, false); }

} // namespace

void ChainLengths(benchmark::internal::Benchmark* b) {
    for (int n : {10, 30, 100, 300, 1000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_SymPlanLines)->Apply(ChainLengths);
BENCHMARK(BM_SymRunLines)->Apply(ChainLengths);

int main(int argc, char** argv) {
    benchsupport::FittingReporter reporter("N = 10..1000");
    return benchsupport::RunChecked(true, argc, argv, &reporter);
}
