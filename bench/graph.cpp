// The constraint graph's membership operations at scale: N points and 2N
// distance edges added to a constraint engine, looked up, then deleted, beside
// the same graph in a Boost.Graph adjacency list where Boost is installed.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

#if defined(LUMBRA_HAVE_BOOST_GEOMETRY) && __has_include(<boost/graph/adjacency_list.hpp>)
// Set only when the build enables Boost and the header is really there; the Boost half further
// down tests this one name.
#define LUMBRA_BENCH_BOOST_GRAPH 1
#include <boost/graph/adjacency_list.hpp>
#endif

namespace {

// Points first, then every point joined to the next two: 2N - 3 edges for N points.
struct Figure {
    std::vector<SCGObject> points;
    std::vector<SCGObject> edges;
};

// Points fill rows of 317 at unit spacing: i = 700 lands at (66, 2), so no two points coincide.
Figure MakeFigure(int n) {
    Figure f;
    f.points.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) f.points.push_back(SCGObject(new gpoint(s_point(SCReal(i % 317), SCReal(i / 317)))));
    // The bound on i + k drops edges past the last point: for n = 1000, i = 998 gets only k = 1,
    // giving 1997 edges. A single point gets none.
    for (int i = 0; i + 1 < n; ++i)
        for (int k = 1; k <= 2 && i + k < n; ++k)
            f.edges.push_back(SCGObject(
                new gdistance(f.points[std::size_t(i)].get(), f.points[std::size_t(i + k)].get(), SCReal(1 + k))));
    return f;
}

// Points go in first, so both ends of an edge are already members when it is added; OrderKept
// expects this same order.
void AddAll(constraint_engine& engine, Figure const& f) {
    for (SCGObject const& p : f.points) engine.add(p.get(), false);
    for (SCGObject const& e : f.edges) engine.add(e.get(), false);
}

// The member list keeps insertion order: points, then edges, as added.
bool OrderKept(constraint_engine& engine, Figure const& f) {
    // One iterator runs through both loops, so the first edge must follow the last point directly.
    // The closing null test also catches surplus members.
    gob_list_iterator it(engine.members());
    for (SCGObject const& p : f.points)
        if (it.next() != p.get()) return false;
    for (SCGObject const& e : f.edges)
        if (it.next() != e.get()) return false;
    return it.next() == nullptr;
}

// Only AddAll is timed; building the figure, checking the result and teardown all fall inside
// pauses.
void BM_GraphAdd(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Figure f = MakeFigure(n);
        auto engine = std::make_unique<constraint_engine>();
        state.ResumeTiming();
        AddAll(*engine, f);
        state.PauseTiming();
        if (engine->count() != int(f.points.size() + f.edges.size()) || !OrderKept(*engine, f))
            state.SkipWithError("members lost or reordered");
        // Teardown happens before the clock resumes, the engine going first while the figure still
        // holds its handles.
        engine.reset();
        f = Figure();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

// Lookups leave the engine unchanged, so one engine serves all iterations. An iteration makes 3n -
// 3 lookups, 2997 for n = 1000, so constant-time lookup shows up as linear growth.
void BM_GraphContains(benchmark::State& state) {
    const int n = int(state.range(0));
    Figure f = MakeFigure(n);
    constraint_engine engine;
    AddAll(engine, f);
    std::size_t found = 0;
    for (auto _ : state) {
        for (SCGObject const& p : f.points) found += engine.members().contains(p.get());
        for (SCGObject const& e : f.edges) found += engine.members().contains(e.get());
    }
    // Using the sum keeps the compiler from discarding the lookups.
    benchmark::DoNotOptimize(found);
    state.SetComplexityN(n);
}

// Deletion empties the engine, so each iteration needs a fresh one, built off the clock.
void BM_GraphDelete(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Figure f = MakeFigure(n);
        auto engine = std::make_unique<constraint_engine>();
        AddAll(*engine, f);
        // Only points are selected; the edges have to disappear along with their ends, which the
        // zero count below verifies.
        for (SCGObject const& p : f.points) p->set_state_bit(gobject::kBitSelected, true);
        state.ResumeTiming();
        engine->delete_selected_objects();
        engine->save_state_for_undo();
        state.PauseTiming();
        if (engine->members().count() != 0) state.SkipWithError("members left after deletion");
        engine.reset();
        f = Figure();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

// Sizes are 1000, 10000 and 100000; Complexity fits a growth curve to the n given to
// SetComplexityN.
BENCHMARK(BM_GraphAdd)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_GraphContains)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_GraphDelete)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

#ifdef LUMBRA_BENCH_BOOST_GRAPH
using BoostGraph = boost::adjacency_list<boost::listS, boost::listS, boost::undirectedS>;
using BoostVertex = BoostGraph::vertex_descriptor;

std::vector<BoostVertex> BoostFigure(BoostGraph& g, int n) {
    std::vector<BoostVertex> v;
    v.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) v.push_back(boost::add_vertex(g));
    // No pair repeats, so the lookup always misses and each insertion is timed together with one
    // search of a short edge list.
    for (int i = 0; i + 1 < n; ++i)
        for (int k = 1; k <= 2 && i + k < n; ++k)
            if (!boost::edge(v[std::size_t(i)], v[std::size_t(i + k)], g).second)
                boost::add_edge(v[std::size_t(i)], v[std::size_t(i + k)], g);
    return v;
}

void BM_BoostGraphAdd(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        BoostGraph g;
        benchmark::DoNotOptimize(BoostFigure(g, n).size());
        state.PauseTiming();
        // Emptied during the pause, because the destructor runs after timing resumes.
        g.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

// Searches only the n - 1 edges between neighbours, so compare with BM_GraphContains per lookup,
// not per iteration.
void BM_BoostGraphContains(benchmark::State& state) {
    const int n = int(state.range(0));
    BoostGraph g;
    std::vector<BoostVertex> v = BoostFigure(g, n);
    std::size_t found = 0;
    for (auto _ : state)
        for (int i = 0; i + 1 < n; ++i) found += boost::edge(v[std::size_t(i)], v[std::size_t(i + 1)], g).second;
    benchmark::DoNotOptimize(found);
    state.SetComplexityN(n);
}

void BM_BoostGraphDelete(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BoostGraph g;
        std::vector<BoostVertex> v = BoostFigure(g, n);
        state.ResumeTiming();
        // Edges must be cleared before remove_vertex, which expects an isolated vertex. List
        // storage keeps the remaining descriptors valid; with vecS they would shift.
        for (BoostVertex x : v) {
            boost::clear_vertex(x, g);
            boost::remove_vertex(x, g);
        }
    }
    state.SetComplexityN(n);
}

BENCHMARK(BM_BoostGraphAdd)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BoostGraphContains)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BoostGraphDelete)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
#endif

} // namespace

// Expands to main, so it must stay outside the unnamed namespace.
BENCHMARK_MAIN();
