// The exact free accelerations of a chain of n pendulums (n free directions),
// and the symbolic determinant of its n x n acceleration matrix beside GiNaC's
// determinant of the same matrix, m_k L_i L_j cos(q_i - q_j) summed over the
// links below both. Both sides expand the same matrix by cofactors (GiNaC reads
// cos(q_i - q_i) as 1, so our diagonal is written as the number it is), and
// both determinants must agree at the chain's angles and at shifted angles, and
// differ between the two, before a ratio is printed: a constant on either side
// would be other work than the other's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsObject.h"
#include "numeric/SymMatrix.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

double Length(int i) { return 1.0 + 0.25 * i; }
double Mass(int i) { return 1.0 + 0.5 * (i % 3); }
double Angle(int i) { return -1.2 + 0.3 * i; }

struct Chain {
    GeometryEngine geometry;
    MechanicsEngine mechanics{&geometry};

    explicit Chain(int n) {
        geometry.SetMechanicsEngine(&mechanics);
        bool ok = false;
        SymScalar zero(0);
        SCGObject previous = geometry.AddPoint(zero, zero, true);
        geometry.AddCoordinates(previous, SymScalar(0), SymScalar(0), ok);
        double x = 0, y = 0;
        std::vector<SCGObject> directions;
        for (int i = 0; i < n; ++i) {
            x += Length(i) * std::cos(Angle(i));
            y += Length(i) * std::sin(Angle(i));
            SymScalar px{SCReal(x)}, py{SCReal(y)};
            SCGObject p = geometry.AddPoint(px, py, true);
            geometry.AddDistance(previous, p, SymScalar(SCReal(Length(i))), ok);
            SCGObject rod = geometry.AddSegment(previous, p, true);
            directions.push_back(geometry.AddDirection(rod, SymScalar(SCReal(Angle(i))), ok, false));
            mechanics.AddForceObject(new MassObject(p, SymScalar(SCReal(Mass(i)))));
            previous = p;
        }
        geometry.ResolveConstraints(false);
        for (SCGObject const& d : directions) mechanics.AddMechanicsObject(new FreeConstraint(d, &mechanics));
    }
};

void BM_FreeAccelerations(benchmark::State& state) {
    int const n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto chain = std::make_unique<Chain>(n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(chain->mechanics.ComputeFreeAccelerations());
        state.PauseTiming();
        chain.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FreeAccelerations)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

#ifdef LUMBRA_HAVE_GINAC
// The chain's acceleration matrix written out for GiNaC.
GiNaC::matrix GinacMatrix(int n, std::vector<GiNaC::symbol>& q) {
    for (int i = 0; i < n; ++i) {
        std::string name(1, 'q');
        name += std::to_string(i);
        q.emplace_back(name);
    }
    GiNaC::matrix j{unsigned(n), unsigned(n)};
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            double below = 0;
            for (int k = std::max(a, b); k < n; ++k) below += Mass(k);
            j(unsigned(a), unsigned(b)) =
                -below * Length(a) * Length(b) * GiNaC::cos(q[std::size_t(a)] - q[std::size_t(b)]);
        }
    return j;
}

// Mean microseconds of one call, over repetitions that fill at least 50 ms.
template <class F>
double MicrosecondsPerCall(F f) {
    using Clock = std::chrono::steady_clock;
    long reps = 0;
    auto const start = Clock::now();
    auto now = start;
    do {
        f();
        ++reps;
        now = Clock::now();
    } while (now - start < std::chrono::milliseconds(50));
    return std::chrono::duration<double, std::micro>(now - start).count() / double(reps);
}
#endif

// The chain's acceleration matrix on our side: symbolic entries in variables q_i whose values are
// the chain's angles.
DenseMatrix OurMatrix(int n, std::vector<SymScalar>* variables = nullptr) {
    std::vector<SymScalar> q;
    for (int i = 0; i < n; ++i) {
        std::string name(1, 'q');
        name += std::to_string(i);
        q.emplace_back(new RVVariable(SCName(CEString(name.c_str())), SCReal(Angle(i))));
    }
    DenseMatrix j(n, n);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            double below = 0;
            for (int k = std::max(a, b); k < n; ++k) below += Mass(k);
            SymScalar const c(SCReal(-below * Length(a) * Length(b)));
            j(a, b) = a == b ? c : c * cos(q[std::size_t(a)] - q[std::size_t(b)]);
        }
    if (variables) *variables = q;
    return j;
}

void BM_Determinant(benchmark::State& state) {
    int const n = int(state.range(0));
    std::vector<SymScalar> variables;
    DenseMatrix const matrix = OurMatrix(n, &variables);
    for (auto _ : state) benchmark::DoNotOptimize(matrix.Determinant());
#ifdef LUMBRA_HAVE_GINAC
    std::vector<GiNaC::symbol> q;
    GiNaC::matrix const j = GinacMatrix(n, q);
    GiNaC::ex const determinant = j.determinant(GiNaC::determinant_algo::laplace);
    SymScalar ours_determinant = matrix.Determinant();
    // The same function of the angles on both sides, at the chain's angles and shifted ones.
    std::vector<double> values;
    for (double shift : {0.0, 0.4}) {
        GiNaC::lst angles;
        std::vector<SCReal> at;
        for (int i = 0; i < n; ++i) {
            double const angle = Angle(i) + shift * (i + 1);
            angles.append(q[std::size_t(i)] == angle);
            at.emplace_back(angle);
        }
        double const theirs = GiNaC::ex_to<GiNaC::numeric>(determinant.subs(angles).evalf()).to_double();
        double const value = ours_determinant.EvaluateAtReals(variables.data(), at.data(), n).AsDouble();
        if (!(std::fabs(value - theirs) <= 1e-9 * std::max(1.0, std::fabs(theirs)))) {
            state.SkipWithError(
                ("determinants differ: " + std::to_string(value) + " against " + std::to_string(theirs)).c_str());
            return;
        }
        values.push_back(value);
    }
    if (n > 1 && !(std::fabs(values[0] - values[1]) > 1e-9 * std::fabs(values[0]))) {
        state.SkipWithError("the determinant does not depend on the angles");
        return;
    }
    // Ours over GiNaC's on the same matrix by the same expansion, timed one after the other.
    double const ours = MicrosecondsPerCall([&] { benchmark::DoNotOptimize(matrix.Determinant()); });
    double const ginac =
        MicrosecondsPerCall([&] { benchmark::DoNotOptimize(j.determinant(GiNaC::determinant_algo::laplace)); });
    state.counters["ginac_us"] = ginac;
    state.counters["ratio_to_ginac"] = ours / ginac;
#endif
}
BENCHMARK(BM_Determinant)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

#ifdef LUMBRA_HAVE_GINAC
void BM_GinacDeterminant(benchmark::State& state) {
    int const n = int(state.range(0));
    std::vector<GiNaC::symbol> q;
    GiNaC::matrix const j = GinacMatrix(n, q);
    for (auto _ : state) benchmark::DoNotOptimize(j.determinant(GiNaC::determinant_algo::laplace));
}
BENCHMARK(BM_GinacDeterminant)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

BENCHMARK_MAIN();
