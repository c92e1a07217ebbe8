// Images of n symbolic objects (segments, circles and lines in turn, each
// with its own points) under one rotation, n from 10 to 10^4: each image is
// looked up, built from the images of its points and added to the graph, so
// the time should grow linearly in n.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "algebra/SymScalar.h"
#include "geometry/conengn.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

struct Figure {
    explicit Figure(int n) : model(nullptr, &engine), solver(&model) {
        std::mt19937 random(76);
        std::uniform_real_distribution<double> unit(-10, 10);
        auto point = [&] {
            double x = unit(random), y = unit(random);
            auto* p = new SymGPoint(&solver, s_point(SCReal(x), SCReal(y)));
            p->SetPoint(SymPoint(model.CreateParameter(SCReal(x)), model.CreateParameter(SCReal(y))));
            return add(p);
        };
        for (int i = 0; i < n; ++i) {
            switch (i % 3) {
            case 0: sources.push_back(add(new SymGSegment(&solver, point(), point()))); break;
            case 1: sources.push_back(add(new SymGCircle(&solver, point(), point()))); break;
            default: {
                auto* line = new SymGLine(&solver, s_line(SCReal(unit(random)), SCReal(1), SCReal(unit(random))));
                sources.push_back(add(line));
                break;
            }
            }
        }
        auto* centre = point();
        rotation = add(new SymGRotation(&solver, centre->AsPoint(), SymScalar(SCReal(0.7))));
        // Tied to its centre, as the engine ties every rotation.
        SCGObject definition(new gtransform_definition(rotation, centre));
        definition->set_dof_weight(2);
        engine.add_no_display(definition.get(), true, true);
    }
    ~Figure() { engine.clear(); }

    template <class T>
    T* add(T* g) {
        held.push_back(SCGObject(g));
        engine.add(g, true);
        return g;
    }

    std::vector<SCGObject> held;
    constraint_engine engine;
    SymGeomModel model;
    SymGeometryConstructor solver;
    std::vector<gobject*> sources;
    gtransform* rotation = nullptr;
};

int ImageAll(Figure& figure) {
    int made = 0;
    for (gobject* g : figure.sources)
        made += g->add_transformed_object(&figure.engine, figure.rotation, nullptr) != nullptr;
    return made;
}

void BM_LumbraImages(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    // Once untimed, so that every size is timed in memory the process already
    // holds: at 10^4 a single iteration passes the minimum time, and fresh
    // pages would otherwise be counted there alone.
    benchmark::DoNotOptimize(ImageAll(*std::make_unique<Figure>(n)));
    for (auto _ : state) {
        state.PauseTiming();
        auto figure = std::make_unique<Figure>(n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ImageAll(*figure));
        state.PauseTiming();
        figure.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LumbraImages)->RangeMultiplier(10)->Range(10, 10000)->MinTime(1)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
