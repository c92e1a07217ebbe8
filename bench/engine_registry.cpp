// The engine's name registry and its objects from equations.
//
// BM_Lookup: one LookupObject among N registered names (hits and misses),
// probing all of them or a hot few; the time per lookup grows at most with
// log N, beyond what the caches add when the probes spread.
// BM_MakeEllipse: the conic of each of 200 random quadratic equations with
// products to multiply out, through the engine's solver (coefficients and
// point form); BM_QuadraticCoefficients: the coefficient reading alone;
// BM_GinacExpandCoeff: GiNaC expanding the same equations and reading the
// same six coefficients with coeff.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "algebra/SymExpression.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryFactory.h"
#include "geometry/vertex.h"
#include "parser/MathParser.h"
#include "symgeometry/SymEllipse.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

// Probes over all names (spread: the table and the objects leave the caches
// as N grows) or over 64 of them (hot: only the lookup's own work grows).
void Lookup(benchmark::State& state, bool spread) {
    int n = static_cast<int>(state.range(0));
    GeometryEngine engine;
    std::mt19937 rng(17);
    std::vector<CEString> names;
    for (int i = 0; i < n; ++i) {
        std::string name = "P";
        name += std::to_string(rng());
        names.push_back(CEString(name.c_str()));
        SCGObject p(new gpoint(s_point(SCReal(i), SCReal(0))));
        p->name(SCName(names.back()));
        engine.LookupMap().Register(p);
    }
    // Registered names and, one in four, names that are not.
    std::vector<CEString> probes;
    for (int i = 0; i < 4096; ++i) {
        std::string missing = "Q";
        missing += std::to_string(rng());
        int pick = static_cast<int>(rng() % (spread ? n : 64));
        probes.push_back(i % 4 == 3 ? CEString(missing.c_str()) : names[pick]);
    }
    size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        found += static_cast<bool>(engine.LookupObject(probes[next]));
        next = (next + 1) & 4095;
    }
    benchmark::DoNotOptimize(found);
    state.SetComplexityN(n);
}

void BM_Lookup(benchmark::State& state) { Lookup(state, true); }
BENCHMARK(BM_Lookup)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oLogN);

void BM_LookupHot(benchmark::State& state) { Lookup(state, false); }
BENCHMARK(BM_LookupHot)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oLogN);

// Left and right sides in both languages' shared syntax (explicit products).
struct Equations {
    Equations() {
        std::mt19937 rng(64);
        // Built by appending: GCC 12 warns falsely on a literal + a string.
        auto c = [&rng] {
            std::string text(1, '(');
            text += std::to_string(static_cast<int>(rng() % 19) - 9);
            return text += ')';
        };
        auto linear = [&] {
            std::string text(1, '(');
            text += c() + "*X+";
            text += c() + "*Y+";
            text += c();
            return text += ')';
        };
        for (int i = 0; i < kCount; ++i) {
            left.push_back(linear() + "*" + linear() + "+" + c() + "*X^2+" + c() + "*X*Y");
            right.push_back(c() + "*(Y-" + c() + ")^2+" + c() + "*X");
        }
    }
    static constexpr int kCount = 200;
    std::vector<std::string> left;
    std::vector<std::string> right;
};

std::vector<SymScalar> OurEquations(Equations const& equations) {
    std::vector<SymScalar> out;
    MathParser parser(true, false, false);
    for (int i = 0; i < Equations::kCount; ++i) {
        std::string text = equations.left[i] + "=" + equations.right[i];
        out.push_back(parser.Parse(CEString(text.c_str()), true).GetObject()->AsScalar());
    }
    return out;
}

void BM_MakeEllipse(benchmark::State& state) {
    Equations equations;
    std::vector<SymScalar> parsed = OurEquations(equations);
    GeometryEngine engine;
    GeometryFactory factory(engine.SymbolicConstructor());
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.SymbolicModel().SetChanged(true);
        engine.SymbolicModel().Clear();
        state.ResumeTiming();
        for (SymScalar const& e : parsed) {
            SymEllipse conic(engine.SymbolicConstructor());
            made += factory.MakeEllipse(e, conic);
        }
    }
    benchmark::DoNotOptimize(made);
    state.SetItemsProcessed(state.iterations() * Equations::kCount);
}
BENCHMARK(BM_MakeEllipse);

void BM_QuadraticCoefficients(benchmark::State& state) {
    Equations equations;
    std::vector<SymScalar> parsed = OurEquations(equations);
    GeometryFactory factory(nullptr);
    int read = 0;
    for (auto _ : state) {
        for (SymScalar const& e : parsed) {
            SymScalar q[6];
            read +=
                factory.GetQuadraticCoefficients(GeometryFactory::RemoveEquals(e), q[0], q[1], q[2], q[3], q[4], q[5]);
        }
    }
    benchmark::DoNotOptimize(read);
    state.SetItemsProcessed(state.iterations() * Equations::kCount);
}
BENCHMARK(BM_QuadraticCoefficients);

#ifdef LUMBRA_HAVE_GINAC
void BM_GinacExpandCoeff(benchmark::State& state) {
    using GiNaC::ex;
    Equations equations;
    GiNaC::symbol X("X"), Y("Y");
    GiNaC::symtab table;
    table["X"] = X;
    table["Y"] = Y;
    GiNaC::parser reader(table);
    std::vector<ex> left, right;
    for (int i = 0; i < Equations::kCount; ++i) {
        left.push_back(reader(equations.left[i]));
        right.push_back(reader(equations.right[i]));
    }
    int read = 0;
    for (auto _ : state) {
        for (int i = 0; i < Equations::kCount; ++i) {
            ex e = (left[i] - right[i]).expand();
            if (e.degree(X) > 2) continue;
            ex linear = e.coeff(X, 1), constant = e.coeff(X, 0);
            ex q[6] = {e.coeff(X, 2),      constant.coeff(Y, 2), linear.coeff(Y, 1),
                       linear.coeff(Y, 0), constant.coeff(Y, 1), constant.coeff(Y, 0)};
            read += !q[0].is_zero() + !q[5].is_zero();
        }
    }
    benchmark::DoNotOptimize(read);
    state.SetItemsProcessed(state.iterations() * Equations::kCount);
}
BENCHMARK(BM_GinacExpandCoeff);
#endif

} // namespace
BENCHMARK_MAIN();
