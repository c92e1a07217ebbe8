// Integrals beside their peers: the numeric value of definite integrals (our
// 40-panel Simpson rule) beside GSL's non-adaptive Gauss-Kronrod rule qng,
// and the symbolic integration of the random integrand corpus beside sympy's
// integrate on the same corpus, timed once (one process run, start-up of
// python and sympy not counted).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/algebra/IntegrandCorpus.h"
#include "algebra/RValueIntegral.h"
#include "base/CEString.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_integration.h>
#endif

namespace {

// Compares numeric and symbolic integration with GSL and sympy. The numeric benchmarks take an
// index into kDefinite, whose rows hold one integrand twice, as a builder of a symbolic expression
// for IntegralRValue and as a plain function for GSL, with shared bounds. The symbolic ones get
// their integrands from CorpusOf, which starts from the same seed on each call. The sympy
// benchmark writes those integrands and our antiderivatives to a file, then runs a generated
// script on it and reads the time and the tallies back through a pipe.
struct Definite {
    SymScalar (*integrand)(SymScalar const& x);
    double (*f)(double, void*);
    double lower;
    double upper;
};

// Both forms in a row must stay the same function, or the two timings measure different problems.
// The lambdas capture nothing, which lets them convert to the plain pointers in Definite. The two
// DenseRange(0, 2) registrations cover exactly these three rows.
const Definite kDefinite[] = {
    {[](SymScalar const& x) { return sin(x * x); }, [](double t, void*) { return std::sin(t * t); }, 0, 1},
    {[](SymScalar const& x) { return pow(x * x + SymScalar(1), SymScalar(-1)); },
     [](double t, void*) { return 1 / (t * t + 1); }, 0, 5},
    {[](SymScalar const& x) { return log(x + SymScalar(2)) * sinh(x); },
     [](double t, void*) { return std::log(t + 2) * std::sinh(t); }, -1, 1.5},
};

void BM_SimpsonDefiniteIntegral(benchmark::State& state) {
    Definite const& d = kDefinite[state.range(0)];
    SymScalar x(CEString("x"), SCReal(0.5), false);
    SymScalar node(
        new IntegralRValue(d.integrand(x)->Evaluate(), x, SymScalar(SCReal(d.lower)), SymScalar(SCReal(d.upper))));
    for (auto _ : state) {
        // The counter is shared by the whole RValue class and moves on before each Refresh, so
        // every iteration refreshes under a new evaluation number.
        RValue::m_current_evaluation++;
        node->Refresh();
        benchmark::DoNotOptimize(node->CachedValue());
    }
}
BENCHMARK(BM_SimpsonDefiniteIntegral)->DenseRange(0, 2);

#ifdef LUMBRA_HAVE_GSL
void BM_GslQngDefiniteIntegral(benchmark::State& state) {
    Definite const& d = kDefinite[state.range(0)];
    gsl_function function{d.f, nullptr};
    for (auto _ : state) {
        double value = 0, error = 0;
        size_t evaluations = 0;
        // Either tolerance, absolute or relative, is enough for qng to stop adding points, so the
        // work depends on how smooth the integrand is.
        gsl_integration_qng(&function, d.lower, d.upper, 1e-8, 1e-8, &value, &error, &evaluations);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_GslQngDefiniteIntegral)->DenseRange(0, 2);
#endif

constexpr int kCorpusSize = 100;

std::vector<SymScalar> CorpusOf(SymScalar const& x) {
    integrand_corpus::Corpus corpus(x, 2718);
    std::vector<SymScalar> integrands;
    for (int i = 0; i < kCorpusSize; ++i) integrands.push_back(corpus.Next());
    return integrands;
}

void BM_SymbolicIntegrationOfCorpus(benchmark::State& state) {
    SymScalar x(CEString("x"), SCReal(0.3), false);
    std::vector<SymScalar> integrands = CorpusOf(x);
    // One iteration integrates the whole corpus, so the reported time is for kCorpusSize
    // integrals, not for one.
    for (auto _ : state)
        for (SymScalar const& f : integrands)
            benchmark::DoNotOptimize(IndefiniteIntegralRValue::IntegralOf(f, x, 0)->Evaluate());
}
BENCHMARK(BM_SymbolicIntegrationOfCorpus)->Unit(benchmark::kMillisecond);

// Each wide character is cast to a single char, so only ASCII text comes through unchanged.
std::string Narrow(SymScalar const& e) {
    std::string text;
    for (wchar_t c : e.AsString(15)) text += static_cast<char>(c);
    return text;
}

// sympy's integrate over the same texts; the script reports its own time.
// Before timing, each of its antiderivatives is checked against ours: their
// difference must have a zero derivative at three points. An antiderivative
// either side leaves unevaluated, or ours in a form sympy cannot read, is
// counted as unchecked; any disagreement is reported as an error.
void BM_SympyIntegrateCorpusOnce(benchmark::State& state) {
    if (access("/usr/bin/python3", X_OK) != 0) {
        state.SkipWithError("python3 not installed");
        return;
    }
    SymScalar x(CEString("x"), SCReal(0.3), false);
    // The input alternates integrand and antiderivative, hence the slices 0::2 and 1::2. Two
    // correct antiderivatives may differ by a constant, as sin(x)^2/2 and -cos(x)^2/2 do, so the
    // script tests the derivative of their difference. The tolerance scales with the integrand:
    // where |f| is 3, up to 4e-7 passes. The comparison is negated so that a NaN counts as a
    // disagreement.
    std::string script =
        "import sys, time\nfrom sympy import *\nfrom sympy.parsing.sympy_parser import *\n"
        "T = standard_transformations + (convert_xor,)\nx = Symbol('x')\n"
        "names = {'x': x, 'ln': log, 'arcsin': asin, 'arccos': acos, 'arctan': atan, 'arcsinh': asinh,\n"
        "         'arccosh': acosh, 'arctanh': atanh, 'sqr': lambda a: a**2}\n"
        "lines = sys.stdin.read().split()\n"
        "fs = [parse_expr(l, transformations=T, local_dict={'x': x}) for l in lines[0::2]]\n"
        "agree = bad = unchecked = 0\n"
        "for f, mine in zip(fs, lines[1::2]):\n"
        "    F = integrate(f, x)\n"
        "    try:\n"
        "        G = parse_expr(mine, transformations=T, local_dict=names)\n"
        "    except Exception:\n"
        "        G = None\n"
        "    if G is None or F.has(Integral) or G.has(Integral) or G.free_symbols - {x}:\n"
        "        unchecked += 1\n"
        "        continue\n"
        "    d = diff(F - G, x)\n"
        "    ok = True\n"
        "    for p in (0.37, 0.71, 1.13):\n"
        "        v = complex(N(d.subs(x, p)))\n"
        "        s = abs(complex(N(f.subs(x, p)))) + 1\n"
        "        if not abs(v) <= 1e-7 * s: ok = False\n"
        "    if ok: agree += 1\n"
        "    else: bad += 1\n"
        "t = time.perf_counter()\nfor f in fs: integrate(f, x)\n"
        "print(time.perf_counter() - t, agree, bad, unchecked)\n";
    std::string input;
    for (SymScalar const& f : CorpusOf(x)) {
        SymScalar ours = IndefiniteIntegralRValue::IntegralOf(f, x, 0)->Evaluate();
        std::string mine = Narrow(ours);
        // The script splits its input on whitespace, so an empty text or one with a blank would
        // shift every later pair. The substitute is a single token that sympy parses as an unknown
        // symbol, and the free_symbols test then leaves that pair unchecked.
        if (mine.empty() || mine.find_first_of(" \t\n") != std::string::npos) mine = "unreadable";
        input += Narrow(f) + "\n" + mine + "\n";
    }
    std::string path = "/tmp/lumbra_bench_integral_corpus.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        state.SkipWithError("cannot write the corpus");
        return;
    }
    std::fputs(input.c_str(), file);
    std::fclose(file);
    double seconds = 0;
    int agree = 0, bad = 0, unchecked = 0;
    for (auto _ : state) {
        std::string script_path = "/tmp/lumbra_bench_integral_sympy.py";
        FILE* s = std::fopen(script_path.c_str(), "w");
        if (!s) break;
        std::fputs(script.c_str(), s);
        std::fclose(s);
        std::string run = "/usr/bin/python3 " + script_path + " < " + path;
        FILE* pipe = popen(run.c_str(), "r");
        if (!pipe) break;
        // The script prints only at its very end, so an exception in it leaves nothing to read.
        // NAN carries that failure past the loop to the error report below.
        if (std::fscanf(pipe, "%lf %d %d %d", &seconds, &agree, &bad, &unchecked) != 4) seconds = NAN;
        pclose(pipe);
        // With UseManualTime this value is the reported time, so process start, imports and the
        // checks stay out of it.
        state.SetIterationTime(std::isnan(seconds) ? 0 : seconds);
    }
    state.counters["sympy_seconds"] = seconds;
    state.counters["agree"] = agree;
    state.counters["unchecked"] = unchecked;
    if (std::isnan(seconds)) state.SkipWithError("the sympy script failed");
    else if (bad != 0) state.SkipWithError((std::to_string(bad) + " antiderivatives differ from sympy's").c_str());
}
BENCHMARK(BM_SympyIntegrateCorpusOnce)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
