// Graph rewriting at scale: planning n rectangles and n congruent pairs that
// stall without the rewrite rules, and the cost of one rule attempt in a
// graph of n rectangles, beside Boost.Graph's VF2 subgraph isomorphism
// finding the same rectangle pattern where Boost is installed.
#include <benchmark/benchmark.h>

// Before our headers: the graph concepts call edge(u, v, g) unqualified, and
// the constraint graph's class edge must not be visible to them.
#if defined(LUMBRA_HAVE_BOOST_GEOMETRY) && __has_include(<boost/graph/vf2_sub_graph_iso.hpp>)
#define LUMBRA_BENCH_BOOST_VF2 1
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/vf2_sub_graph_iso.hpp>
#endif

#include <cmath>
#include <memory>
#include <vector>

#include "algebra/SymScalarAngle.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcongruence.h"
#include "geometry/vertex.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymbolicEdgeReplacer.h"

namespace {

struct Figure {
    std::unique_ptr<constraint_engine> engine = std::make_unique<constraint_engine>();
    std::vector<SCGObject> held;
    std::vector<edge*> probes;

    template <class T>
    T* add(T* g) {
        held.push_back(SCGObject(g));
        if (g->is_edge()) engine->add_no_display(g, false, false);
        else engine->add(g, false);
        return g;
    }
    gpoint* point(double x, double y) { return add(new gpoint(s_point(SCReal(x), SCReal(y)))); }
    gline* line(double a, double b, double c) { return add(new gline(s_line(SCReal(a), SCReal(b), SCReal(c)))); }
    SymDistance* dist(gobject* a, gobject* b, double v) {
        return add(new SymDistance(a, b, SymScalar(SCReal(v)), true));
    }
};

SymScalar RightAngle() { return SymPi() / SymScalar(2); }

// Rectangle k sits at x = 10 k; right_angles of its corners are constrained.
void AddRectangle(Figure& f, int k, int right_angles) {
    double x = 10.0 * k;
    gpoint* v[4] = {f.point(x, 0.1), f.point(x + 4.1, 0), f.point(x + 4, 3.1), f.point(x - 0.1, 3)};
    gline* s[4] = {f.line(0, 1, 0), f.line(1, 0, -(x + 4)), f.line(0, 1, -3), f.line(1, 0, -x)};
    for (int i = 0; i < 4; ++i) {
        f.add(new SymIncidence(v[i], s[(i + 3) % 4]));
        f.add(new SymIncidence(v[i], s[i]));
    }
    for (int i = 0; i < right_angles; ++i) f.add(new SymAngle(s[i], s[i + 1], SymScalarAngle(RightAngle(), false)));
    f.probes.push_back(f.dist(v[0], v[1], 4));
    f.dist(v[1], v[2], 3);
}

// Segments AB and CD congruent, AB known, C and D placed from A and B.
void AddCongruentPair(Figure& f, int k) {
    double x = 10.0 * k;
    gpoint* a = f.point(x, 0);
    gpoint* b = f.point(x + 5, 0.1);
    gpoint* c = f.point(x + 1, 3);
    gpoint* d = f.point(x + 4, 7);
    auto* ab = f.add(new gsegment(a, b));
    auto* cd = f.add(new gsegment(c, d));
    f.add(new gcongruence4(ab, cd));
    f.probes.push_back(f.dist(a, b, 5));
    f.dist(a, c, std::hypot(1.0, 3.0));
    f.dist(b, c, std::hypot(4.0, 3.0));
    f.dist(b, d, std::hypot(1.0, 7.0));
}

void Plan(benchmark::State& state, void (*build)(Figure&, int)) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Figure f;
        for (int k = 0; k < n; ++k) build(f, k);
        f.engine->set_edge_replacer(new SymbolicEdgeReplacer());
        state.ResumeTiming();
        int result = f.engine->create_construction_sequence(false);
        state.PauseTiming();
        if (result != 0) state.SkipWithError("the figure did not plan");
        f.engine.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_PlanRectangles(benchmark::State& state) {
    Plan(state, [](Figure& f, int k) { AddRectangle(f, k, 3); });
}

void BM_PlanCongruentPairs(benchmark::State& state) { Plan(state, AddCongruentPair); }

// One full match of the rectangle rule in a graph of n rectangles: every
// rectangle has only two right angles, so the check refuses after the match
// and the graph stays as it was.
void BM_RectangleRuleAttempt(benchmark::State& state) {
    const int n = int(state.range(0));
    Figure f;
    for (int k = 0; k < n; ++k) AddRectangle(f, k, 2);
    f.engine->reset_for_constraint_solution(0);
    SymbolicEdgeReplacer replacer;
    edge_replacement_rule* rule = replacer.rule(4);
    edge* probe = f.probes[std::size_t(n / 2)];
    for (auto _ : state) benchmark::DoNotOptimize(rule->ApplyRule(f.engine.get(), probe));
    state.SetComplexityN(n);
}

// The match alone: V2 and V3 of every rectangle already share an edge, so
// the base check refuses before any value is looked at.
void BM_RectangleRuleMatch(benchmark::State& state) {
    const int n = int(state.range(0));
    Figure f;
    for (int k = 0; k < n; ++k) AddRectangle(f, k, 3);
    gob_list_iterator it(f.engine->members());
    std::vector<gpoint*> points;
    while (gobject* g = it.next())
        if (g->type() == kTypePoint) points.push_back(static_cast<gpoint*>(g));
    for (std::size_t k = 0; k + 3 < points.size(); k += 4) f.dist(points[k + 2], points[k + 3], 4);
    f.engine->reset_for_constraint_solution(0);
    SymbolicEdgeReplacer replacer;
    edge_replacement_rule* rule = replacer.rule(4);
    edge* probe = f.probes[std::size_t(n / 2)];
    for (auto _ : state) benchmark::DoNotOptimize(rule->ApplyRule(f.engine.get(), probe));
    state.SetComplexityN(n);
}

BENCHMARK(BM_PlanRectangles)->RangeMultiplier(2)->Range(10, 500)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PlanCongruentPairs)->RangeMultiplier(2)->Range(10, 500)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RectangleRuleAttempt)->RangeMultiplier(2)->Range(10, 500)->Complexity();
BENCHMARK(BM_RectangleRuleMatch)->RangeMultiplier(2)->Range(10, 500)->Complexity();

#ifdef LUMBRA_BENCH_BOOST_VF2
// The same figures as labelled undirected graphs: 0 point, 1 line; edges
// labelled 0 incidence, 1 distance, 2 angle.
using LabelledGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::property<boost::vertex_name_t, int>,
                          boost::property<boost::edge_name_t, int>>;

int AddLabelledVertex(LabelledGraph& g, int label) {
    auto v = boost::add_vertex(g);
    boost::put(boost::vertex_name, g, v, label);
    return int(v);
}

LabelledGraph RectangleGraphs(int n, int right_angles) {
    LabelledGraph g;
    for (int k = 0; k < n; ++k) {
        int v[4], s[4];
        for (int& x : v) x = AddLabelledVertex(g, 0);
        for (int& x : s) x = AddLabelledVertex(g, 1);
        for (int i = 0; i < 4; ++i) {
            boost::add_edge(v[i], s[(i + 3) % 4], 0, g);
            boost::add_edge(v[i], s[i], 0, g);
        }
        for (int i = 0; i < right_angles; ++i) boost::add_edge(s[i], s[i + 1], 2, g);
        boost::add_edge(v[0], v[1], 1, g);
        boost::add_edge(v[1], v[2], 1, g);
    }
    return g;
}

// The rule's pattern: four points on four sides and the distance V1 V2.
LabelledGraph RectanglePattern() {
    LabelledGraph g = RectangleGraphs(1, 0);
    boost::remove_edge(1, 2, g);
    return g;
}

struct StopAtFirst {
    template <class A, class B>
    bool operator()(A const&, B const&) const {
        return false;
    }
};

void BM_BoostVf2RectanglePattern(benchmark::State& state) {
    const int n = int(state.range(0));
    LabelledGraph big = RectangleGraphs(n, 2);
    LabelledGraph small = RectanglePattern();
    auto vertex_eq =
        boost::make_property_map_equivalent(boost::get(boost::vertex_name, small), boost::get(boost::vertex_name, big));
    auto edge_eq =
        boost::make_property_map_equivalent(boost::get(boost::edge_name, small), boost::get(boost::edge_name, big));
    for (auto _ : state) {
        bool found = boost::vf2_subgraph_mono(small, big, StopAtFirst(), boost::vertex_order_by_mult(small),
                                              boost::edges_equivalent(edge_eq).vertices_equivalent(vertex_eq));
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(n);
}

BENCHMARK(BM_BoostVf2RectanglePattern)->RangeMultiplier(2)->Range(10, 500)->Complexity();
#endif

} // namespace

BENCHMARK_MAIN();
