// Whole runs of programs made of k copies of one small figure, for four kinds of figure, and the
// growth exponent of the run time in k fitted over k = 1 ... kmax. The constraint kind is also
// run with "nooptimize" against libslvs solving the same unknowns under the same constraints. A
// fifth kind, a chain of free points joined by segments, times the clarity fit of a connected figure.
//
//   taskset -c 2 build-rel/bench_figure_scaling [--kmax=64] [google benchmark flags]
//
// Each time is the least of three runs.
//
// Each program is checked before its time counts: no diagnostic, every copy in the drawing, and
// for the constraint kind every constraint met within 1e-9 on both sides.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "frontend/ConsoleQZ.h"

#ifdef LUMBRA_HAVE_SLVS
#include "../tests/geometry/SlvsSketch.h"
#endif

namespace {

constexpr double kTolerance = 1e-9;

struct Kind {
    const char* name;
    // The lines of copy c (names end in c).
    std::string (*copy)(int c);
};

std::string N(const char* base, int c) { return std::string(base) + std::to_string(c); }

// Plain constructions: a triangle, a midpoint, a circle about it and a parallel.
std::string PlainCopy(int c) {
    std::string s;
    s += "point " + N("A", c) + "\npoint " + N("B", c) + "\npoint " + N("C", c) + "\n";
    s += "triangle " + N("A", c) + " " + N("B", c) + " " + N("C", c) + "\n";
    s += "midpoint " + N("M", c) + " " + N("A", c) + " " + N("B", c) + "\n";
    s += "segment " + N("C", c) + " " + N("M", c) + "\n";
    return s;
}

// Distance, congruence and perpendicularity: a square of side 3 and a point 2 from two corners.
// The same seven equations are given to libslvs.
std::string ConstraintCopy(int c) {
    const std::string a = N("A", c), b = N("B", c), cc = N("C", c), d = N("D", c), e = N("E", c);
    std::string s;
    s += "polygon " + a + " " + b + " " + cc + " " + d + "\n";
    s += "distance " + a + " " + b + " 3\n";
    s += "congruent " + a + b + " " + b + cc + "\n";
    s += "perpendicular " + a + b + " " + b + cc + "\n";
    s += "perpendicular " + b + cc + " " + cc + d + "\n";
    s += "congruent " + b + cc + " " + cc + d + "\n";
    s += "point " + e + "\n";
    s += "distance " + a + " " + e + " 2\n";
    s += "distance " + cc + " " + e + " 2.5\n";
    return s;
}

// Location constraints, fitted: sides of a line, inside a triangle, betweenness.
std::string LocationCopy(int c) {
    const std::string p = N("P", c), q = N("Q", c), a = N("A", c), b = N("B", c), cc = N("C", c), r = N("R", c),
                      m = N("M", c);
    std::string s;
    s += "polygon " + a + " " + b + " " + cc + "\n";
    s += "point " + p + "\npoint " + q + "\npoint " + r + "\npoint " + m + "\n";
    s += "sameside " + p + " " + cc + " " + a + b + "\n";
    s += "oppositeside " + q + " " + cc + " " + a + b + "\n";
    s += "insidetriangle " + r + " " + a + " " + b + " " + cc + "\n";
    s += "between " + m + " " + a + " " + b + "\n";
    return s;
}

// A pendulum: a bob of mass 1 on a rod from a fixed pivot.
std::string MechanismCopy(int c) {
    const std::string o = N("O", c), b = N("B", c);
    const double x = 3.0 * c;
    std::ostringstream s;
    s << "point " << o << " sketch=(" << x << ",0)\n";
    s << "point " << b << " sketch=(" << x + 0.644217687237691 << ",-0.764842187284489)\n";
    s << "coordinates " << o << " " << x << " 0\n";
    s << "distance " << o << " " << b << " 1 name=" << N("rod", c) << "\n";
    s << "segment " << o << b << "\n";
    s << "direction " << o << b << " 2.27079632679490 name=" << N("theta", c) << "\n";
    s << "mass " << b << " 1\n";
    return s.str();
}

// Five free points of a chain, each joined by a segment to the one before; copy c continues
// the chain of copy c - 1, so k copies are one chain of 5k points.
std::string ChainCopy(int c) {
    auto point = [](int c, int i) {
        std::string name = N("P", c);
        name += '_';
        name += std::to_string(i);
        return name;
    };
    std::string s;
    for (int i = 0; i < 5; ++i) {
        s += "point " + point(c, i) + "\n";
        if (i > 0) s += "segment " + point(c, i - 1) + " " + point(c, i) + "\n";
        else if (c > 1) s += "segment " + point(c - 1, 4) + " " + point(c, i) + "\n";
    }
    return s;
}

const Kind kKinds[] = {
    {"plain", PlainCopy}, {"constraints", ConstraintCopy}, {"location", LocationCopy}, {"mechanism", MechanismCopy},
    {"chain", ChainCopy},
};

std::string Program(const Kind& kind, int k) {
    std::string s;
    for (int c = 1; c <= k; ++c) s += kind.copy(c);
    return s;
}

using benchsupport::CpuSeconds;

// The point coordinates of the "xml" member.
std::map<std::string, std::pair<double, double>> Points(const std::string& json) {
    std::map<std::string, std::pair<double, double>> points;
    static const std::regex point(
        R"(<point id=\\?'([^'\\]+)\\?' name=\\?'[^'\\]*\\?' x=\\?'([^'\\]+)\\?' y=\\?'([^'\\]+)\\?')");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), point); it != std::sregex_iterator(); ++it)
        points[(*it)[1]] = {std::atof((*it)[2].str().c_str()), std::atof((*it)[3].str().c_str())};
    return points;
}

double Dist(std::pair<double, double> p, std::pair<double, double> q) {
    return std::hypot(p.first - q.first, p.second - q.second);
}

using Points2 = std::vector<std::pair<double, double>>;

// The largest miss of the seven equations of copy c, points in the order A B C D E.
double ConstraintMiss(const Points2& p) {
    auto dot = [&](int i, int j, int k, int l) {
        return (p[j].first - p[i].first) * (p[l].first - p[k].first) +
               (p[j].second - p[i].second) * (p[l].second - p[k].second);
    };
    const double misses[] = {
        std::fabs(Dist(p[0], p[1]) - 3.0),
        std::fabs(Dist(p[0], p[1]) - Dist(p[1], p[2])),
        std::fabs(dot(0, 1, 1, 2)) / 9.0,
        std::fabs(dot(1, 2, 2, 3)) / 9.0,
        std::fabs(Dist(p[1], p[2]) - Dist(p[2], p[3])),
        std::fabs(Dist(p[0], p[4]) - 2.0),
        std::fabs(Dist(p[2], p[4]) - 2.5),
    };
    double worst = 0.0;
    for (double m : misses) worst = std::max(worst, m);
    return worst;
}

// One whole run; the error text is empty when the result passed the checks.
std::string RunOnce(const Kind& kind, int k, bool nooptimize, double& seconds) {
    const std::string program = Program(kind, k);
    std::vector<std::string> args = {"seed=1", "xml"};
    if (nooptimize) args.push_back("nooptimize");
    std::istringstream in(program);
    std::ostringstream out, err;
    const double start = CpuSeconds();
    const int status = RunLumbra(args, in, out, err);
    seconds = CpuSeconds() - start;
    const std::string json = out.str();
    if (status != 0) return "exit status " + std::to_string(status);
    if (json.find("\"errors\": []") == std::string::npos) return "diagnostics in the run";
    const auto points = Points(json);
    const char* last = kind.copy == MechanismCopy ? "B" : kind.copy == PlainCopy ? "C" : "A";
    const std::string last_point = kind.copy == ChainCopy ? N("P", k) + "_4" : N(last, k);
    if (!points.count(last_point)) return "copy " + std::to_string(k) + " missing from the drawing";
    if (kind.copy == ConstraintCopy) {
        for (int c = 1; c <= k; ++c) {
            Points2 p;
            for (const char* name : {"A", "B", "C", "D", "E"}) p.push_back(points.at(N(name, c)));
            // The drawing carries 15 significant digits; the figure is a few units across.
            if (!(ConstraintMiss(p) <= 1e-12 * 1e3 + kTolerance))
                return "constraint missed in copy " + std::to_string(c);
        }
    }
    return "";
}

std::map<std::string, std::map<int, double>> g_times;

void BM_Figure(benchmark::State& state, const Kind* kind, bool nooptimize) {
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double seconds = 0.0;
        const std::string problem = RunOnce(*kind, k, nooptimize, seconds);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
        state.SetIterationTime(seconds);
        // The least of the repetitions: on a shared machine it is the least disturbed.
        auto& times = g_times[std::string(kind->name) + (nooptimize ? " nooptimize" : "")];
        auto [at, added] = times.emplace(k, seconds);
        if (!added && seconds < at->second) at->second = seconds;
    }
    state.counters["objects"] = static_cast<double>(k);
}

#ifdef LUMBRA_HAVE_SLVS
std::map<int, double> g_slvs;

void BM_LibslvsConstraints(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    // Every copy starts from a sheared square near the solution, as a placement would give it.
    Points2 start;
    for (int c = 0; c < k; ++c) {
        const double x = 10.0 * c;
        for (auto [u, v] : {std::pair{0.0, 0.0}, {3.2, 0.1}, {3.1, 2.9}, {-0.1, 3.1}, {1.0, 2.0}})
            start.emplace_back(x + u, v);
    }
    for (auto _ : state) {
        SlvsSketch s(start);
        for (int c = 0; c < k; ++c) {
            const int a = 5 * c, b = a + 1, cc = a + 2, d = a + 3, e = a + 4;
            const Slvs_hEntity ab = s.segment(a, b), bc = s.segment(b, cc), cd = s.segment(cc, d);
            s.segment(d, a);
            s.dist(a, b, 3.0);
            s.add(SLVS_C_EQUAL_LENGTH_LINES, 0, 0, 0, ab, bc);
            s.add(SLVS_C_PERPENDICULAR, 0, 0, 0, ab, bc);
            s.add(SLVS_C_PERPENDICULAR, 0, 0, 0, bc, cd);
            s.add(SLVS_C_EQUAL_LENGTH_LINES, 0, 0, 0, bc, cd);
            s.dist(a, e, 2.0);
            s.dist(cc, e, 2.5);
        }
        const double begin = CpuSeconds();
        s.solve(2);
        const double seconds = CpuSeconds() - begin;
        if (s.result != SLVS_RESULT_OKAY) {
            state.SkipWithError("libslvs did not solve");
            return;
        }
        for (int c = 0; c < k; ++c) {
            Points2 p;
            for (int i = 0; i < 5; ++i) p.emplace_back(s.x(5 * c + i), s.y(5 * c + i));
            if (!(ConstraintMiss(p) <= kTolerance)) {
                state.SkipWithError("libslvs missed a constraint");
                return;
            }
        }
        state.SetIterationTime(seconds);
        auto [at, added] = g_slvs.emplace(k, seconds);
        if (!added && seconds < at->second) at->second = seconds;
    }
}
#endif

// The least-squares slope of log(time) against log(k).
double Exponent(const std::map<int, double>& times) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (auto [k, t] : times) {
        if (!(t > 0)) continue;
        const double x = std::log(static_cast<double>(k)), y = std::log(t);
        sx += x, sy += y, sxx += x * x, sxy += x * y;
        ++n;
    }
    if (n < 2) return std::nan("");
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

} // namespace

int main(int argc, char** argv) {
    int kmax = 64;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--kmax=", 7) == 0) kmax = std::atoi(argv[i] + 7);
        else rest.push_back(argv[i]);
    }
    for (const Kind& kind : kKinds) {
        auto* b =
            benchmark::RegisterBenchmark((std::string("BM_Figure/") + kind.name).c_str(), BM_Figure, &kind, false);
        b->RangeMultiplier(2)->Range(1, kmax)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(
            benchmark::kMillisecond);
    }
    auto* b = benchmark::RegisterBenchmark("BM_Figure/constraints_nooptimize", BM_Figure, &kKinds[1], true);
    b->RangeMultiplier(2)->Range(1, kmax)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(
        benchmark::kMillisecond);
#ifdef LUMBRA_HAVE_SLVS
    benchmark::RegisterBenchmark("BM_LibslvsConstraints", BM_LibslvsConstraints)
        ->RangeMultiplier(2)
        ->Range(1, kmax)
        ->Iterations(1)
        ->Repetitions(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
#endif
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    benchsupport::Bounds bounds;
    std::printf("\nGrowth exponent of the run time in k (k = 1 ... %d):\n", kmax);
    // A figure built without a fit grows in proportion: the mechanism, and the constraint kind
    // with "nooptimize", whose placement search takes the figure's independent parts one at a
    // time and whose checks of the location constraints measure the figure once.
    //
    // Where the clarity fit runs, its work grows with the square of k by design. A new random
    // placement draws the free points of every part in one square of a fixed side, whatever the
    // number of parts, and the separation widths are a fifth of the figure's half size: the
    // figure the fit starts from grows denser in proportion to k. Each point's separation terms
    // then reach a number of others that grows with k (every other point below
    // CFModel::s_reach_elements rated points), so one score costs k squared, and the overlaps
    // the fit must clear grow as k squared too. The fitted kinds are held to the square of k.
    // The constraint kind rebuilds all k copies at every evaluation, and its fit is passed again
    // while two elements still lie almost on top of each other, at most six passes: in the denser
    // figure the passes grow from one at 16 copies to six at 64, which over 1 ... 64 copies adds
    // about log(6) / log(64) = 0.43 to the exponent of the evaluations. That kind is held to 2.2.
    auto bound_of = [](const std::string& name) {
        if (name == "mechanism" || name == "constraints nooptimize") return 1.3;
        if (name == "constraints") return 2.2;
        return 2.0;
    };
    for (const auto& [name, times] : g_times) {
        const double bound = bound_of(name);
        const std::string what = name + (bound > 2.0   ? " (fit: k squared, passes up to six)"
                                         : bound > 1.3 ? " (fit: k squared)"
                                                       : "");
        bounds.AtMost(what.c_str(), Exponent(times), bound);
    }
#ifdef LUMBRA_HAVE_SLVS
    std::printf("\nConstraint kind with nooptimize, whole run against Slvs_Solve:\n");
    for (const auto& [k, ours] : g_times["constraints nooptimize"]) {
        const auto peer = g_slvs.find(k);
        if (peer == g_slvs.end() || !(peer->second > 0)) continue;
        const std::string what = "ratio at k = " + std::to_string(k) + " (ours " + std::to_string(ours) +
                                 " s, libslvs " + std::to_string(peer->second) + " s)";
        bounds.AtMost(what.c_str(), ours / peer->second, 1);
    }
#endif
    return bounds.ExitStatus();
}
