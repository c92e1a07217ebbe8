// Planning and running the constraint engine beside libslvs on the figures a
// user would try, from 10 to 5000 objects, both solvers started from the same
// disturbed placement:
//   chain:   a strip of distance triangles;
//   grid:    a triangulated lattice, every later point on two of the row below;
//   polyline: the chain with a segment joining each point to the next (ours only);
//   angles:  a chain of links of fixed lengths turning by 40 to 80 degrees;
//   ring:    a closed ring of circles of fixed radii, each tangent to the next.
// Every solve is checked, ours and the peer's: a planning failure, a missing
// output, a refused solve (libslvs refuses systems of more than about 2048
// unknowns) or a residual above kTolerance is reported as an error, not timed.
// After the runs the growth exponent of every series is fitted by least
// squares on log CPU time against log N over N = 100 to 5000 and printed
// (CPU time: on a shared machine wall time also counts the other processes).
//
// Fitted exponents, 100 to 5000 (Release, one pinned core of a loaded shared
// machine; about +-0.05 from run to run), angle chain, plan + run / run:
//   1.29 / 1.16 (wall-time fit) with remedy 1's pending candidates in std::set nodes and the
//   allocator returning memory at every plan; 1.12-1.20 / 1.14-1.21 with bit
//   sets, the program's allocator setting and one member pass less per run.
// Instructions grow linearly (callgrind: 85 M at 1000 links, 405 M at 5000);
// what is left is the working set (some 30,000 objects at 5000 links)
// outgrowing the caches. The passes over every member then cost three
// dependent cache misses a member (link, handle, object): walking a plain
// array of the members, reading ahead, and a plan holding its steps side by
// side cut the misses of a run (simulated 1 MB last level, 5000 links) by 17 %
// (angles) to 21 % (chain), and the run's time at 5000 by 8-10 %. The least of
// three interleaved runs on a core whose neighbours were idle, run: angles
// 1.04 -> 1.03, chain 1.02 -> 1.01, grid 1.02 -> 1.01, polyline 1.03 -> 1.02,
// ring 1.03 -> 1.04; plan + run 1.07 -> 1.05, 1.03 -> 1.04, 1.05 -> 1.05,
// 1.06 -> 1.05, 1.01 -> 1.02 (load 6-10). The same binaries on a core sharing
// its cache with busy neighbours fit 1.10-1.17: the exponent mostly measures
// how much of the last-level cache the other processes leave; run with
// --benchmark_repetitions=3 for a steadier fit.
//
// The ring leaves its closing circle unplaced at some sizes (100 and 2000 with
// seed 7): the plan keeps the N - 3 free directions of the disturbed start and
// places the circles one after the other, so the last one, tangent to both of
// its neighbours, exists only when the drift gathered around the ring stays
// within the closing slack (about d * t^2 / 8 for chords d turning by t, below
// the start's 0.05 noise from N = 100 on). That is a limit of placing a closed
// loop by construction, reported as such, not a fault of the figure: every
// step of a plan places one object from objects placed before it (a circle
// tangent to two placed circles at best), none places several at once or
// iterates, so nothing spreads the closing error over the ring. Closing it
// would take a numeric solve of the whole cycle, which the solver does not
// have, and which would change the result of every figure with a closed loop.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../tests/geometry/DistanceFigures.h"
#include "base/Downcast.h"

using namespace distance_figures;

namespace {

constexpr double kTolerance = 1e-6;
constexpr double kDegree = 3.14159265358979323846 / 180;

// A figure for both solvers: distance pairs as in Figure, with angle triples
// (i, j, k): the unsigned angle between i->j and j->k is the value.
struct Sketch : Figure {
    enum Kind { kChain, kGrid, kAngles, kRing } kind = kChain;
    std::vector<std::array<int, 3>> turns;
    std::vector<double> turn_values;
    std::vector<double> radii;
    // The exact placement the start disturbs (angle chains only).
    std::vector<std::pair<double, double>> placed;
};

double unsigned_turn(double ax, double ay, double bx, double by) {
    return std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by);
}

// Largest miss over every distance and angle of the sketch, measured alike for both solvers.
template <class X, class Y>
double residual(Sketch const& s, X x, Y y) {
    double worst = worst_miss(s, x, y);
    for (std::size_t k = 0; k < s.turns.size(); ++k) {
        auto [i, j, l] = s.turns[k];
        double a = unsigned_turn(x(j) - x(i), y(j) - y(i), x(l) - x(j), y(l) - y(j));
        worst = std::max(worst, std::fabs(a - s.turn_values[k]));
    }
    if (!std::isfinite(worst)) return INFINITY;
    return worst;
}

Sketch angle_chain(int links, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> length(0.8, 1.2), turn(40, 80);
    std::bernoulli_distribution left(0.5);
    Sketch s;
    s.kind = Sketch::kAngles;
    std::vector<std::pair<double, double>> placed{{0.0, 0.0}};
    double heading = 0;
    for (int i = 0; i < links; ++i) {
        if (i > 0) {
            double t = turn(rng) * kDegree;
            heading += left(rng) ? t : -t;
            s.turns.push_back({i - 1, i, i + 1});
            s.turn_values.push_back(t);
        }
        double l = length(rng);
        placed.emplace_back(placed.back().first + l * std::cos(heading), placed.back().second + l * std::sin(heading));
        s.pairs.emplace_back(i, i + 1);
    }
    finish(s, placed, seed + 1);
    s.placed = placed;
    return s;
}

// Circles around a closed curve, consecutive ones touching from outside; the
// distance pairs join the centres at the sum of the radii.
Sketch ring(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> radius(0.5, 1.0);
    Sketch s;
    s.kind = Sketch::kRing;
    for (int i = 0; i < n; ++i) s.radii.push_back(radius(rng));
    // Centres on a circle whose chords are the sums of the radii: found by bisection on its radius.
    std::vector<double> sums;
    for (int i = 0; i < n; ++i) sums.push_back(s.radii[std::size_t(i)] + s.radii[std::size_t((i + 1) % n)]);
    double lo = 0, hi = 0;
    for (double d : sums) hi += d;
    double longest = 0;
    for (double d : sums) longest = std::max(longest, d);
    lo = longest / 2;
    auto swept = [&](double r) {
        double a = 0;
        for (double d : sums) a += 2 * std::asin(std::min(1.0, d / (2 * r)));
        return a;
    };
    for (int it = 0; it < 200; ++it) {
        double mid = (lo + hi) / 2;
        (swept(mid) > 2 * 3.14159265358979323846 ? lo : hi) = mid;
    }
    double big = (lo + hi) / 2, heading = 0;
    std::vector<std::pair<double, double>> placed;
    for (int i = 0; i < n; ++i) {
        placed.emplace_back(big * std::cos(heading), big * std::sin(heading));
        heading += 2 * std::asin(std::min(1.0, sums[std::size_t(i)] / (2 * big)));
        s.pairs.emplace_back(i, (i + 1) % n);
    }
    finish(s, placed, seed + 1);
    // Exact sums, so that both solvers aim at tangency itself.
    for (std::size_t k = 0; k < s.lengths.size(); ++k) s.lengths[k] = sums[k];
    return s;
}

Sketch sketch_of(int n, int kind) {
    Sketch s;
    switch (kind) {
    case Sketch::kChain: static_cast<Figure&>(s) = chain(n, 7); break;
    case Sketch::kGrid: {
        int cols = std::max(2, int(std::lround(std::sqrt(double(n)))));
        static_cast<Figure&>(s) = grid(std::max(2, n / cols), cols, 7);
        break;
    }
    case Sketch::kAngles: return angle_chain(n, 7);
    default: return ring(n, 7);
    }
    s.kind = Sketch::Kind(kind);
    return s;
}

// The sketch in our engine: points joined by distances; links as segments with
// angles between consecutive ones; circles of fixed radii with tangencies.
struct Ours {
    constraint_engine engine;
    std::vector<SCGObject> points;
    std::vector<SCGObject> held;

    explicit Ours(Sketch const& s) {
        if (s.kind == Sketch::kRing) {
            for (std::size_t i = 0; i < s.start.size(); ++i) {
                SCGObject c(new gbasic_circle(
                    s_circle(s_point(SCReal(s.start[i].first), SCReal(s.start[i].second)), SCReal(s.radii[i]))));
                c->set_state_bit(gobject::kBitRadiusFixed, true);
                points.push_back(c);
                engine.add_no_display(c.get(), false, true);
            }
            for (auto const& [i, j] : s.pairs) {
                held.push_back(SCGObject(new gtangency(points[std::size_t(i)].get(), points[std::size_t(j)].get())));
                engine.add_no_display(held.back().get(), false, false);
            }
            return;
        }
        // Angles are measured on the exact placement; the points then move to the disturbed start.
        auto const& at = s.kind == Sketch::kAngles ? s.placed : s.start;
        for (auto const& [x, y] : at) {
            points.push_back(SCGObject(new gpoint(s_point(SCReal(x), SCReal(y)))));
            engine.add_no_display(points.back().get(), false, true);
        }
        for (std::size_t k = 0; k < s.pairs.size(); ++k) {
            held.push_back(
                SCGObject(new gdistance(points[std::size_t(s.pairs[k].first)].get(),
                                        points[std::size_t(s.pairs[k].second)].get(), SCReal(s.lengths[k]))));
            engine.add_no_display(held.back().get(), false, false);
        }
        if (s.kind != Sketch::kAngles) return;
        std::vector<gsegment*> links;
        for (auto const& [i, j] : s.pairs) {
            auto* seg = new gsegment(point(i), point(j));
            held.push_back(SCGObject(seg));
            engine.add(seg, false);
            links.push_back(seg);
        }
        for (std::size_t k = 0; k < s.turns.size(); ++k) {
            auto* a = new gangle(links[k], links[k + 1], SCReal(0), false, true);
            held.push_back(SCGObject(a));
            a->set_scalar(a->measured_angle());
            engine.add_no_display(a, false, false);
        }
        for (std::size_t i = 0; i < s.start.size(); ++i)
            point(int(i))->value().set_point(s_point(SCReal(s.start[i].first), SCReal(s.start[i].second)));
        for (gsegment* seg : links) seg->refresh_line_equation();
    }
    gpoint* point(int i) { return As<gpoint>(points[std::size_t(i)].get()); }
    double x(int i) const { return points[std::size_t(i)]->as_point().x.AsDouble(); }
    double y(int i) const { return points[std::size_t(i)]->as_point().y.AsDouble(); }
    // Empty when the last resolve placed everything within the tolerance.
    std::string check(Sketch const& s, int result) {
        if (result != 0) return "planning failed";
        // A ring placed one circle after another leaves its closing circle out when the drift
        // round the ring passes the closing slack (the note at the top of this file).
        if (engine.missing_outputs() != 0)
            return s.kind == Sketch::kRing
                       ? std::string(
                             "the closing circle is unplaced: the drift round the ring "
                             "passed its slack, a limit of placing by construction")
                       : std::to_string(engine.missing_outputs()) + " outputs missing after the resolve";
        double miss = residual(
            s, [&](int i) { return x(i); }, [&](int i) { return y(i); });
        if (!(miss <= kTolerance)) return "residual " + std::to_string(miss);
        return "";
    }
};

void BM_LumbraPlan(benchmark::State& state) {
    Sketch s = sketch_of(int(state.range(0)), int(state.range(1)));
    Ours ours(s);
    std::string problem = ours.check(s, ours.engine.resolve_constraints());
    if (!problem.empty()) return state.SkipWithError(problem.c_str());
    for (auto _ : state) {
        ours.engine.reset_temporary_fixed_points(1);
        benchmark::DoNotOptimize(ours.engine.create_construction_sequence(false));
    }
    state.SetComplexityN(state.range(0));
}

void BM_LumbraRun(benchmark::State& state) {
    Sketch s = sketch_of(int(state.range(0)), int(state.range(1)));
    Ours ours(s);
    std::string problem = ours.check(s, ours.engine.resolve_constraints());
    if (!problem.empty()) return state.SkipWithError(problem.c_str());
    int result = 0;
    for (auto _ : state) benchmark::DoNotOptimize(result = ours.engine.resolve_constraints());
    problem = ours.check(s, result);
    if (!problem.empty()) state.SkipWithError(problem.c_str());
    state.SetComplexityN(state.range(0));
}

// The chain of range(0) points with its n - 1 segments joined end to end.
struct Polyline : EngineFigure {
    std::vector<SCGObject> segments;
    explicit Polyline(Figure const& f) : EngineFigure(f) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            segments.push_back(SCGObject(new gsegment(As<gpoint>(points[i].get()), As<gpoint>(points[i + 1].get()))));
            engine.add(segments.back().get(), false);
        }
    }
};

void BM_LumbraPolylinePlan(benchmark::State& state) {
    Polyline ours(chain(int(state.range(0)), 7));
    for (auto _ : state) {
        ours.engine.reset_temporary_fixed_points(1);
        benchmark::DoNotOptimize(ours.engine.create_construction_sequence(false));
    }
    state.SetComplexityN(state.range(0));
}

void BM_LumbraPolylineRun(benchmark::State& state) {
    Figure f = chain(int(state.range(0)), 7);
    Polyline ours(f);
    if (ours.engine.resolve_constraints() != 0) return state.SkipWithError("planning failed");
    for (auto _ : state) benchmark::DoNotOptimize(ours.engine.resolve_constraints());
    double miss = worst_miss(
        f, [&](int i) { return ours.x(i); }, [&](int i) { return ours.y(i); });
    if (!(miss <= kTolerance)) state.SkipWithError(("residual " + std::to_string(miss)).c_str());
    state.SetComplexityN(state.range(0));
}

#ifdef LUMBRA_HAVE_SLVS
// The same sketch for libslvs: links as line segments with angle constraints
// between them; for the ring, the centres at the sums of the radii (the radii
// are fixed numbers, so the circles add nothing for libslvs to solve).
struct Peer : SlvsSketch {
    explicit Peer(Sketch const& s) : SlvsSketch(s.start) {
        for (std::size_t k = 0; k < s.pairs.size(); ++k) dist(s.pairs[k].first, s.pairs[k].second, s.lengths[k]);
        if (s.kind != Sketch::kAngles) return;
        std::vector<Slvs_hEntity> links;
        for (auto const& [i, j] : s.pairs) links.push_back(segment(i, j));
        for (std::size_t k = 0; k < s.turns.size(); ++k)
            add(SLVS_C_ANGLE, s.turn_values[k] / kDegree, 0, 0, links[k], links[k + 1]);
    }
    std::string check(Sketch const& s) const {
        if (result != SLVS_RESULT_OKAY) {
            static char const* const kNames[] = {"okay", "inconsistent", "did not converge", "too many unknowns"};
            return std::string("libslvs: ") + (result >= 0 && result < 4 ? kNames[result] : "failed");
        }
        double miss = residual(
            s, [&](int i) { return x(i); }, [&](int i) { return y(i); });
        if (!(miss <= kTolerance)) return "libslvs residual " + std::to_string(miss);
        return "";
    }
};

void BM_LibslvsSolve(benchmark::State& state) {
    Sketch s = sketch_of(int(state.range(0)), int(state.range(1)));
    {
        Peer trial(s);
        trial.solve(1, true);
        std::string problem = trial.check(s);
        if (!problem.empty()) return state.SkipWithError(problem.c_str());
    }
    for (auto _ : state) {
        state.PauseTiming();
        Peer peer(s);
        state.ResumeTiming();
        peer.solve(1, true);
        benchmark::DoNotOptimize(peer.result);
        state.PauseTiming();
        std::string problem = peer.check(s);
        state.ResumeTiming();
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}
#endif

template <int kKind>
void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10, 100, 500, 1000, 2000, 5000}) b->Args({n, kKind});
}

void chains(benchmark::internal::Benchmark* b) {
    for (int n : {10, 100, 500, 1000, 2000, 5000}) b->Args({n, 0});
}

// Collects the time of every series by N (the least of its repetitions with
// --benchmark_repetitions) and prints each series' fitted exponent, and that
// of plan + run, once all have run.
class FittingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (Run const& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration || r.complexity_n < 100 || r.complexity_n > 5000)
                continue;
            // The least over repetitions: what other processes add only ever lengthens a run.
            std::string name = r.run_name.function_name;
            auto [at, fresh] = m_series[name].emplace(r.complexity_n, r.GetAdjustedCPUTime());
            if (!fresh) at->second = std::min(at->second, r.GetAdjustedCPUTime());
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nGrowth exponents, N = 100..5000 (least squares on log CPU time against log N):\n");
        for (auto const& [name, points] : m_series) print_fit(name, points);
        for (auto const& [name, points] : m_series) {
            if (name.rfind("LumbraPlan/", 0) != 0) continue;
            std::string run = "LumbraRun/" + name.substr(11);
            auto found = m_series.find(run);
            if (found == m_series.end()) continue;
            std::map<std::int64_t, double> sum;
            for (auto const& [n, t] : points)
                if (found->second.count(n)) sum[n] = t + found->second.at(n);
            print_fit("LumbraPlan+Run/" + name.substr(11), sum);
        }
    }

private:
    static void print_fit(std::string const& name, std::map<std::int64_t, double> const& points) {
        if (points.size() < 2) return;
        double slope = benchsupport::GrowthExponent(points);
        std::printf("  %-28s %5.2f  (%d sizes)\n", name.c_str(), slope, int(points.size()));
    }
    std::map<std::string, std::map<std::int64_t, double>> m_series;
};

} // namespace

BENCHMARK(BM_LumbraPlan)->Name("LumbraPlan/chain")->Apply(sizes<Sketch::kChain>);
BENCHMARK(BM_LumbraPlan)->Name("LumbraPlan/grid")->Apply(sizes<Sketch::kGrid>);
BENCHMARK(BM_LumbraPlan)->Name("LumbraPlan/angles")->Apply(sizes<Sketch::kAngles>);
BENCHMARK(BM_LumbraPlan)->Name("LumbraPlan/ring")->Apply(sizes<Sketch::kRing>);
BENCHMARK(BM_LumbraRun)->Name("LumbraRun/chain")->Apply(sizes<Sketch::kChain>);
BENCHMARK(BM_LumbraRun)->Name("LumbraRun/grid")->Apply(sizes<Sketch::kGrid>);
BENCHMARK(BM_LumbraRun)->Name("LumbraRun/angles")->Apply(sizes<Sketch::kAngles>);
BENCHMARK(BM_LumbraRun)->Name("LumbraRun/ring")->Apply(sizes<Sketch::kRing>);
BENCHMARK(BM_LumbraPolylinePlan)->Name("LumbraPlan/polyline")->Apply(chains);
BENCHMARK(BM_LumbraPolylineRun)->Name("LumbraRun/polyline")->Apply(chains);
#ifdef LUMBRA_HAVE_SLVS
BENCHMARK(BM_LibslvsSolve)->Name("LibslvsSolve/chain")->Apply(sizes<Sketch::kChain>);
BENCHMARK(BM_LibslvsSolve)->Name("LibslvsSolve/grid")->Apply(sizes<Sketch::kGrid>);
BENCHMARK(BM_LibslvsSolve)->Name("LibslvsSolve/angles")->Apply(sizes<Sketch::kAngles>);
BENCHMARK(BM_LibslvsSolve)->Name("LibslvsSolve/ring")->Apply(sizes<Sketch::kRing>);
#endif

// From base/Utility.h, whose geometry_type clashes with the geometry headers'.
void KeepLargeAllocations();

// The allocator set up as the program sets it up.
int main(int argc, char** argv) {
    KeepLargeAllocations();
    FittingReporter reporter;
    return benchsupport::RunChecked(true, argc, argv, &reporter);
}
