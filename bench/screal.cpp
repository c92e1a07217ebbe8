// The price of carrying time derivatives: the same loops over SCReal and over
// plain double.
#include "algebra/SCPrimitiveReal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSize = 1024;

template <class T>
std::vector<T> Inputs(double start) {
    std::vector<T> v;
    v.reserve(kSize);
    for (int i = 0; i < kSize; ++i) v.push_back(T(start + 0.001 * i));
    return v;
}

// Values that move: first and second time derivatives set.
template <class T>
std::vector<T> MovingInputs(double start) {
    std::vector<T> v;
    v.reserve(kSize);
    for (int i = 0; i < kSize; ++i)
        v.push_back(T(SCPrimitiveReal(start + 0.001 * i), SCPrimitiveReal(1.0 + 0.002 * i), SCPrimitiveReal(0.5)));
    return v;
}

// SCPrimitiveReal has no division; its callers multiply by the inverse.
template <class T>
T Divide(T const& a, T const& b) {
    return a / b;
}
template <>
SCPrimitiveReal Divide(SCPrimitiveReal const& a, SCPrimitiveReal const& b) {
    return a * b.inverse();
}

// Hands a result to the optimiser barrier through a copy: the barrier takes
// the address of what it is given, and an accumulator whose address is taken
// would live in memory for the whole loop.
template <class T>
void Publish(T const& acc) {
    T result = acc;
    benchmark::DoNotOptimize(result);
}

// Keeps a double out of the vectoriser at no cost: an empty asm statement that
// takes it and gives it back in a register.
inline double Opaque(double x) {
#if defined(__x86_64__)
    asm("" : "+x"(x));
#else
    benchmark::DoNotOptimize(x);
#endif
    return x;
}

// A polynomial-and-quotient kernel: sums, products and one division per element.
// The compiler runs the double loop two elements at a time in vector
// registers; SCReal, which branches on every operation, stays scalar, so the
// double loop also runs with its inputs hidden from the vectoriser (kScalar).
template <class T, bool kMoving = false, bool kScalar = false>
void Arithmetic(benchmark::State& state) {
    auto make = [](double start) {
        if constexpr (kMoving) return MovingInputs<T>(start);
        else return Inputs<T>(start);
    };
    auto xs = make(0.5);
    auto ys = make(1.5);
    for (auto _ : state) {
        T acc(0.0);
        for (int i = 0; i < kSize; ++i) {
            T x = xs[i], y = ys[i];
            if constexpr (kScalar) x = Opaque(x), y = Opaque(y);
            acc += Divide(x * x * y + T(3.0) * x - y, y * y + T(1.0));
        }
        Publish(acc);
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

// Elementary functions as a geometric evaluation uses them.
template <class T>
void Functions(benchmark::State& state) {
    using std::atan2, std::cos, std::exp, std::sin, std::sqrt;
    auto xs = Inputs<T>(0.1);
    for (auto _ : state) {
        T acc(0.0);
        for (int i = 0; i < kSize; ++i) {
            T x = xs[i];
            acc += sqrt(x * x + T(1.0)) + sin(x) * cos(x) + atan2(x, T(2.0)) + exp(-x);
        }
        Publish(acc);
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

void BM_Arithmetic_double(benchmark::State& s) { Arithmetic<double>(s); }
void BM_Arithmetic_double_scalar(benchmark::State& s) { Arithmetic<double, false, true>(s); }
void BM_Arithmetic_SCPrimitiveReal(benchmark::State& s) { Arithmetic<SCPrimitiveReal>(s); }
void BM_Arithmetic_SCReal(benchmark::State& s) { Arithmetic<SCReal>(s); }
void BM_Arithmetic_SCReal_derivatives(benchmark::State& s) { Arithmetic<SCReal, true>(s); }

void BM_Functions_double(benchmark::State& s) { Functions<double>(s); }
void BM_Functions_SCPrimitiveReal(benchmark::State& s) { Functions<SCPrimitiveReal>(s); }
void BM_Functions_SCReal(benchmark::State& s) { Functions<SCReal>(s); }

} // namespace

BENCHMARK(BM_Arithmetic_double);
BENCHMARK(BM_Arithmetic_double_scalar);
BENCHMARK(BM_Arithmetic_SCPrimitiveReal);
BENCHMARK(BM_Arithmetic_SCReal);
BENCHMARK(BM_Arithmetic_SCReal_derivatives);
BENCHMARK(BM_Functions_double);
BENCHMARK(BM_Functions_SCPrimitiveReal);
BENCHMARK(BM_Functions_SCReal);

BENCHMARK_MAIN();
