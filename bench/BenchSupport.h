#pragma once

// Shared by the benchmarks: running them once their results were checked, the
// growth exponent of a series, and the comparison of our values with a
// peer's symbolic and numbers-only trees.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace benchsupport {

// The process's CPU seconds so far.
inline double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Copy k of the spring-and-motor mechanism, 20 units to the right of copy k - 1, every name
// marked _k.
inline std::string SpringMotorMechanismCopy(int k) {
    const double x = 20.0 * (k - 1);
    std::string s(1, '_');
    s += std::to_string(k);
    std::ostringstream p;
    p << "point A" << s << " sketch=(" << x + 2 << ",0)\ncoordinates A" << s << " " << x + 2 << " 0\n";
    p << "point M" << s << " sketch=(" << x + 2 << ",-1.2)\n";
    p << "distance A" << s << " M" << s << " 1.2 name=stretch" << s << "\n";
    p << "direction A" << s << "M" << s << " -1.5707963267949 name=plumb" << s << "\n";
    p << "spring A" << s << " M" << s << " springconstant=20 naturallength=1 dampingcoefficient=0.5\n";
    p << "mass M" << s << " 0.5\nfreeconstraint stretch" << s << "\n";
    p << "point O" << s << " sketch=(" << x << ",0)\ncoordinates O" << s << " " << x << " 0\n";
    p << "point Q" << s << " sketch=(" << x - 0.5 << ",0)\n";
    p << "distance O" << s << " Q" << s << " 0.5 name=arm" << s << "\n";
    p << "direction O" << s << "Q" << s << " 0 name=crank" << s << "\nmotor crank" << s << " 2\n";
    return p.str();
}

inline std::string SpringMotorMechanisms(int n) {
    std::string program;
    for (int k = 1; k <= n; ++k) program += SpringMotorMechanismCopy(k);
    return program;
}

// Runs the benchmarks when the check before them passed; 1 otherwise.
inline int RunChecked(bool checked, int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
    if (!checked) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (reporter) benchmark::RunSpecifiedBenchmarks(reporter);
    else benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Least-squares slope of log time against log N.
inline double GrowthExponent(std::map<std::int64_t, double> const& points) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0, k = double(points.size());
    for (auto const& [n, t] : points) {
        double lx = std::log(double(n)), ly = std::log(t);
        sx += lx, sy += ly, sxx += lx * lx, sxy += lx * ly;
    }
    return (k * sxy - sx * sy) / (k * sxx - sx * sx);
}

// The console report, followed by each series' growth exponent once all have
// run; the title says over which sizes.
class FittingReporter : public benchmark::ConsoleReporter {
public:
    explicit FittingReporter(std::string title = "") : m_title(std::move(title)) {}
    void ReportRuns(std::vector<Run> const& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Of repetitions, the least time: on a shared machine it is the least
        // disturbed. When only aggregates are reported, their median.
        for (Run const& r : runs) {
            if (r.error_occurred) continue;
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            // Aggregates carry no N: it is their argument.
            std::int64_t n = r.complexity_n ? r.complexity_n : std::atoll(r.run_name.args.c_str());
            auto [it, added] = m_series[r.run_name.function_name].emplace(n, r.GetAdjustedCPUTime());
            if (!added && !median && r.GetAdjustedCPUTime() < it->second) it->second = r.GetAdjustedCPUTime();
        }
    }
    // Per series, by N, the least CPU time of its repetitions.
    std::map<std::string, std::map<std::int64_t, double>> const& Series() const { return m_series; }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nGrowth exponents%s%s (least squares on log CPU time against log N):\n",
                    m_title.empty() ? "" : ", ", m_title.c_str());
        for (auto const& [name, points] : m_series)
            if (points.size() >= 2)
                std::printf("  %-36s %5.2f  (%d sizes)\n", name.c_str(), GrowthExponent(points), int(points.size()));
    }

private:
    std::string m_title;
    std::map<std::string, std::map<std::int64_t, double>> m_series;
};

// The figures a benchmark states a bound for: each is printed beside its bound, and one past its
// bound makes the benchmark's exit status 1.
class Bounds {
public:
    // True when the figure is at most the bound; a figure that is not a number exceeds it.
    bool AtMost(char const* what, double figure, double bound) {
        const bool within = figure <= bound;
        std::printf("  %-48s %9.3f  (bound %g)%s\n", what, figure, bound, within ? "" : "  EXCEEDED");
        if (!within) ++m_exceeded;
        return within;
    }
    int ExitStatus() const {
        if (m_exceeded)
            std::printf("%d figure%s past %s bound\n", m_exceeded, m_exceeded == 1 ? "" : "s",
                        m_exceeded == 1 ? "its" : "their");
        return m_exceeded ? 1 : 0;
    }

private:
    int m_exceeded = 0;
};

// Whether ours equals both peer values within a relative tolerance; what
// differs is printed, as value m of case i.
inline bool Agree(int i, int m, double ours, double symbolic, double numeric, double relative) {
    double tolerance = relative * (1 + std::abs(ours));
    if (std::abs(ours - symbolic) <= tolerance && std::abs(ours - numeric) <= tolerance) return true;
    std::fprintf(stderr, "case %d, value %d: ours %.17g, the peer's %.17g (symbolic) and %.17g (numbers)\n", i, m, ours,
                 symbolic, numeric);
    return false;
}

#ifdef LUMBRA_HAVE_GINAC
// The value of a tree with numbers only.
inline double GinacValue(GiNaC::ex const& e) { return GiNaC::ex_to<GiNaC::numeric>(GiNaC::evalf(e)).to_double(); }
#endif

} // namespace benchsupport
