// The clarity fit on n free points (n = 5, 20, 80) with an iteration limit of 30: the
// whole OptimizeClarity, and our conjugate-gradient minimiser beside GSL's Polak-Ribiere
// minimiser on the same cost (the model score of the construction model fitter, with the
// same forward-difference gradient). Ours runs by its own stopping rule; GSL's is timed until
// it reaches the same score, and the ratio is printed only when it does. The growth exponent of
// OptimizeClarity is printed first.
//
// Then the same on n copies (n = 1, 2, 4, 8; least of 3 readings) of a figure whose every
// evaluation rebuilds the engine: a line through two points, a perpendicular to it through one of
// them, a parallel to it through a third point, the meeting of those two, a circle about the first
// point and a tangent to it through the third. Each minimiser line also gives the engine rebuilds
// ours made.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"
#include "model/ModelFitter.h"
#include "numeric/random_number_generator.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_multimin.h>
#endif

namespace {

// The layout fields as a pass of the driver sets them.
void PrepareFit(CFModel& model, GeometryEngineNameBasedInterface& nbi) {
    model.EstablishInitialFeasibility(nbi, true, false, nullptr);
    model.CreateWeights(0.85, 1.15);
    SCReal radius(0.0);
    model.m_model_centre = model.ModelCenter(nbi, radius);
    model.m_model_size = 2.0 * radius.AsDouble();
    model.m_preferred_separation = 0.2 * model.PointBoundsRadius(nbi);
    model.m_half_separation = 0.5 * model.m_preferred_separation;
}

struct Figure {
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};

    explicit Figure(int n) {
        seedRand(3);
        for (int k = 0; k < n; ++k) model.AddPoint(CEString(L"P") + CEString::FromInt(k));
        model.m_max_iterations = 30;
        model.CreateNameBasedModel(nbi);
        nbi.NumericalResolveConstraints();
    }
    CFModel& Model() { return model; }
    GeometryEngine& Engine() { return engine; }
    GeometryEngineNameBasedInterface& Nbi() { return nbi; }
    void PrepareFit() { ::PrepareFit(model, nbi); }
};

// Copy k of the figure of perpendicular, parallel, meeting and tangent.
std::string ConstructionsCopy(int k) {
    const std::string n = std::to_string(k);
    std::string copy;
    for (char const* line :
         {"point A#", "point B#", "line l#", "incident l# A#", "incident l# B#", "line m#", "incident m# B#",
          "perpendicular m# l#", "point C#", "line p#", "incident p# C#", "parallel p# l#", "intersection X# m# p#",
          "circle c# A#", "line t#", "tangent t# c#", "incident t# C#"}) {
        for (char const* ch = line; *ch; ++ch) copy += *ch == '#' ? n : std::string(1, *ch);
        copy += '\n';
    }
    return copy;
}

// The program's model as the driver builds it, before the layout.
struct ConstructionsFigure {
    CommandHandler handler;
    CommandParser parser;

    explicit ConstructionsFigure(int n) {
        handler.registerCommands(parser);
        seedRand(3);
        std::string program;
        for (int k = 0; k < n; ++k) program += ConstructionsCopy(k);
        int number = 1;
        std::string::size_type start = 0;
        for (auto end = program.find('\n'); end != std::string::npos; end = program.find('\n', start)) {
            const std::string line = program.substr(start, end - start);
            handler.dispatch(number++, line, parser.parseLine(line));
            start = end + 1;
        }
        handler.GetModel().m_max_iterations = 30;
        handler.CreateModel();
        handler.GetNameBasedInterface().NumericalResolveConstraints();
    }
    CFModel& Model() { return handler.GetModel(); }
    GeometryEngine& Engine() { return handler.GetEngine(); }
    GeometryEngineNameBasedInterface& Nbi() { return handler.GetNameBasedInterface(); }
    void PrepareFit() { ::PrepareFit(Model(), Nbi()); }
};

void BM_OptimizeClarity(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Figure f(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        f.model.OptimizeClarity(f.nbi);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OptimizeClarity)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond)->Iterations(1);

// Our minimiser: one FindOptimum from the feasible start, with the engine rebuilds it made.
template <class F>
double OursOnce(int n, double& cost, int& rebuilds) {
    F f(n);
    f.PrepareFit();
    CFModelFitter fitter(&f.Model(), &f.Engine(), &f.Nbi(), 30);
    DenseSCMatrix* start = new DenseSCMatrix(fitter.m_parameter_count, 1);
    SCMatrix p0(start);
    fitter.GetParameters(*start);
    ModelFitterSDOptimizer optimizer(&fitter, 1.0, 1e-4, 0.002, 30);
    const auto t0 = std::chrono::steady_clock::now();
    const SCMatrix p = optimizer.FindOptimum(p0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    rebuilds = fitter.m_rebuilds;
    cost = fitter.Cost(p, true).AsDouble();
    return seconds;
}

#ifdef LUMBRA_HAVE_GSL
struct GslCost {
    CFModelFitter* fitter;
    int n;
};

double GslF(const gsl_vector* x, void* data) {
    auto* c = static_cast<GslCost*>(data);
    auto* p = new DenseSCMatrix(c->n, 1);
    for (int i = 0; i < c->n; ++i) p->SetElement(i, 0, SCReal(gsl_vector_get(x, i)));
    return c->fitter->Cost(SCMatrix(p), false).AsDouble();
}

// The same forward difference as ours: step 1e-4 per coordinate.
void GslDf(const gsl_vector* x, void* data, gsl_vector* g) {
    auto* c = static_cast<GslCost*>(data);
    const double f0 = GslF(x, data);
    gsl_vector* y = gsl_vector_alloc(c->n);
    gsl_vector_memcpy(y, x);
    for (int i = 0; i < c->n; ++i) {
        gsl_vector_set(y, i, gsl_vector_get(x, i) + 1e-4);
        gsl_vector_set(g, i, (GslF(y, data) - f0) / 1e-4);
        gsl_vector_set(y, i, gsl_vector_get(x, i));
    }
    gsl_vector_free(y);
}

void GslFdf(const gsl_vector* x, void* data, double* f, gsl_vector* g) {
    *f = GslF(x, data);
    GslDf(x, data, g);
}

// GSL's minimiser from the same start until its score is at most target (within 1e-6 of it), or
// at most kGslIterations; reached tells which.
constexpr int kGslIterations = 1000;

template <class F>
double GslOnce(int n, double target, double& cost, bool& reached) {
    F f(n);
    f.PrepareFit();
    CFModelFitter fitter(&f.Model(), &f.Engine(), &f.Nbi(), 30);
    const int m = fitter.m_parameter_count;
    DenseSCMatrix start(m, 1);
    fitter.GetParameters(start);
    GslCost data{&fitter, m};
    gsl_multimin_function_fdf fdf{GslF, GslDf, GslFdf, static_cast<std::size_t>(m), &data};
    gsl_vector* x = gsl_vector_alloc(m);
    for (int i = 0; i < m; ++i) gsl_vector_set(x, i, start.Element(i, 0).AsDouble());
    gsl_multimin_fdfminimizer* s = gsl_multimin_fdfminimizer_alloc(gsl_multimin_fdfminimizer_conjugate_pr, m);
    const auto t0 = std::chrono::steady_clock::now();
    gsl_multimin_fdfminimizer_set(s, &fdf, x, 1.0, 0.1);
    reached = s->f <= target + 1e-6 * std::fabs(target);
    for (int k = 0; k < kGslIterations && !reached; ++k) {
        if (gsl_multimin_fdfminimizer_iterate(s) != GSL_SUCCESS) break;
        reached = s->f <= target + 1e-6 * std::fabs(target);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cost = s->f;
    gsl_multimin_fdfminimizer_free(s);
    gsl_vector_free(x);
    return seconds;
}
#endif

} // namespace

// Of several readings of a call that lasts milliseconds, the least: one reading on a shared
// machine measures the machine as much as the call.
constexpr int kReadings = 7;

// OptimizeClarity on figure F of each size (least of 3), then both minimisers (least of readings each).
template <class F>
std::map<std::int64_t, double> Series(char const* figure, std::vector<int> const& sizes, int readings) {
    std::map<std::int64_t, double> times;
    for (int n : sizes) {
        int passes = 0;
        for (int r = 0; r < 3; ++r) {
            F f(n);
            const auto t0 = std::chrono::steady_clock::now();
            f.Model().OptimizeClarity(f.Nbi());
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (r == 0 || seconds < times[n]) times[n] = seconds;
            passes = f.Model().m_clarity_passes;
        }
        std::printf("OptimizeClarity %s n=%d: %.3f s, %d passes (least of 3)\n", figure, n, times[n], passes);
        double ours_cost = 0.0, ours = 0.0;
        int rebuilds = 0;
        for (int r = 0; r < readings; ++r) {
            const double seconds = OursOnce<F>(n, ours_cost, rebuilds);
            if (r == 0 || seconds < ours) ours = seconds;
        }
#ifdef LUMBRA_HAVE_GSL
        double peer_cost = 0.0, peer = 0.0;
        bool reached = false;
        for (int r = 0; r < readings; ++r) {
            const double seconds = GslOnce<F>(n, ours_cost, peer_cost, reached);
            if (r == 0 || seconds < peer) peer = seconds;
        }
        if (reached) {
            std::printf(
                "  minimiser n=%d: ours %.4f s to score %.6g (%d rebuilds), GSL conjugate_pr %.4f s to score %.6g, "
                "ratio %.2f (least of %d readings each)\n",
                n, ours, ours_cost, rebuilds, peer, peer_cost, ours / peer, readings);
        } else {
            std::printf(
                "  minimiser n=%d: ours %.4f s to score %.6g (%d rebuilds); GSL conjugate_pr stopped at score %.6g "
                "after %.4f s without reaching it: no ratio\n",
                n, ours, ours_cost, rebuilds, peer_cost, peer);
        }
#else
        std::printf("  minimiser n=%d: ours %.4f s (score %.6g, %d rebuilds); GSL not linked\n", n, ours, ours_cost,
                    rebuilds);
#endif
    }
    return times;
}

int main(int argc, char** argv) {
    const std::map<std::int64_t, double> times = Series<Figure>("free points", {5, 20, 80}, kReadings);
    const std::map<std::int64_t, double> constructions =
        Series<ConstructionsFigure>("perpendicular, parallel, meeting, tangent", {1, 2, 4, 8}, 3);
    benchsupport::Bounds bounds;
    const bool within = bounds.AtMost("growth exponent of OptimizeClarity", benchsupport::GrowthExponent(times), 3.3);
    std::printf("  %-48s %9.3f\n", "growth exponent on the constructions", benchsupport::GrowthExponent(constructions));
    const int status = benchsupport::RunChecked(within, argc, argv);
    return status ? status : bounds.ExitStatus();
}
