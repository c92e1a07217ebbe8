// LongInteger against GMP: multiplication, division and gcd at 64, 256 and
// 4096 bits and at 10,000 and 20,000 decimal digits (33,220 and 66,439 bits). Division divides a
// 2n-bit dividend by an n-bit divisor.
#include "algebra/LongInteger.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#ifdef LUMBRA_HAVE_GMP
#include <gmp.h>
#endif

namespace {

// Random words, most significant first, with the top bit set so the operand
// has exactly the requested size.
std::vector<uint64_t> RandomWords(unsigned bits, uint64_t seed) {
    std::mt19937_64 engine(seed);
    // Rounds up to whole words: 33220 bits need 520, of which the first holds only the top 4 bits,
    // so it is masked with 15 and then gets bit 3 set.
    std::vector<uint64_t> words((bits + 63) / 64);
    for (uint64_t& w : words) w = engine();
    const unsigned top_bits = bits - (unsigned(words.size()) - 1) * 64;
    // Skipped for a full top word, where a shift by 64 would be undefined.
    if (top_bits < 64) words[0] &= (uint64_t(1) << top_bits) - 1;
    words[0] |= uint64_t(1) << (top_bits - 1);
    // Makes the operand odd, so a gcd of two of them never has a factor of 2.
    words.back() |= 1;
    return words;
}

// Horner's scheme from the most significant word down: each step multiplies by 2^64 and adds the
// next word, handed over as its high and low 32-bit halves. The words 1, 5 give 2^64 + 5.
LongInteger ToLongInteger(const std::vector<uint64_t>& words) {
    const LongInteger shift = LongInteger(1UL, 0UL, false) * LongInteger(1UL, 0UL, false); // 2^64
    LongInteger x;
    for (uint64_t w : words) {
        x *= shift;
        x += LongInteger(static_cast<unsigned long>(w >> 32), static_cast<unsigned long>(w & 0xFFFFFFFFu), false);
    }
    return x;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int bits : {64, 256, 4096, 33220, 66439}) b->Arg(bits);
}

void BM_LongInteger_Multiply(benchmark::State& state) {
    const unsigned bits = unsigned(state.range(0));
    const LongInteger a = ToLongInteger(RandomWords(bits, 1)), b = ToLongInteger(RandomWords(bits, 2));
    for (auto _ : state) {
        LongInteger p = a * b;
        benchmark::DoNotOptimize(p);
    }
}

// The same product into a result that keeps its digit array between rounds,
// as GMP's does: the kernel without the allocation of a fresh value.
void BM_LongInteger_MultiplyReused(benchmark::State& state) {
    const unsigned bits = unsigned(state.range(0));
    const LongInteger a = ToLongInteger(RandomWords(bits, 1)), b = ToLongInteger(RandomWords(bits, 2));
    LongInteger p;
    for (auto _ : state) {
        // Restores the first factor; without it p would gain another factor b each round and keep
        // growing. The copy is part of the measured time.
        p = a;
        p *= b;
        benchmark::DoNotOptimize(p);
    }
}

void BM_LongInteger_Divide(benchmark::State& state) {
    const unsigned bits = unsigned(state.range(0));
    // With the top bits set, the quotient has n or n + 1 bits and the divisor cannot be zero.
    const LongInteger a = ToLongInteger(RandomWords(2 * bits, 3)), b = ToLongInteger(RandomWords(bits, 4));
    LongInteger r;
    for (auto _ : state) {
        LongInteger q = a.QuotientRemainder(b, r);
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(r);
    }
}

void BM_LongInteger_GCD(benchmark::State& state) {
    const unsigned bits = unsigned(state.range(0));
    const LongInteger a = ToLongInteger(RandomWords(bits, 5)), b = ToLongInteger(RandomWords(bits, 6));
    for (auto _ : state) {
        LongInteger g = GCD(a, b);
        benchmark::DoNotOptimize(g);
    }
}

BENCHMARK(BM_LongInteger_Multiply)->Apply(Sizes);
BENCHMARK(BM_LongInteger_MultiplyReused)->Apply(Sizes);
BENCHMARK(BM_LongInteger_Divide)->Apply(Sizes);
BENCHMARK(BM_LongInteger_GCD)->Apply(Sizes);

#ifdef LUMBRA_HAVE_GMP
// Owns one mpz_t, initialised in both constructors and cleared in the destructor. Copying is
// deleted because a memberwise copy would share the limb array and clear it twice.
class GmpInteger {
public:
    GmpInteger() { mpz_init(m_value); }
    explicit GmpInteger(const std::vector<uint64_t>& words) {
        mpz_init(m_value);
        // The order argument 1 means most significant word first, as RandomWords delivers them;
        // the zeros mean native byte order and no unused bits per word.
        mpz_import(m_value, words.size(), 1, sizeof(uint64_t), 0, 0, words.data());
    }
    GmpInteger(const GmpInteger&) = delete;
    GmpInteger& operator=(const GmpInteger&) = delete;
    ~GmpInteger() { mpz_clear(m_value); }
    mpz_ptr get() { return m_value; }

private:
    mpz_t m_value;
};

void BM_Gmp_Multiply(benchmark::State& state) {
    const unsigned bits = unsigned(state.range(0));
    // The same seeds as in the LongInteger benchmarks give both libraries identical operands. The
    // result p lives across rounds, so the fair counterpart is the variant that reuses its digit
    // array.
    GmpInteger a(RandomWords(bits, 1)), b(RandomWords(bits, 2)), p;
    for (auto _ : state) {
        mpz_mul(p.get(), a.get(), b.get());
        // The digits lie in heap memory behind p, so the compiler is told that memory may be read
        // here and must treat the writes as needed.
        benchmark::ClobberMemory();
    }
}

void BM_Gmp_Divide(benchmark::State& state) {
    const unsigned bits = unsigned(state.range(0));
    // Seeds 3 and 4 repeat the operands of the LongInteger division; q and r keep their storage
    // between rounds.
    GmpInteger a(RandomWords(2 * bits, 3)), b(RandomWords(bits, 4)), q, r;
    for (auto _ : state) {
        mpz_tdiv_qr(q.get(), r.get(), a.get(), b.get());
        benchmark::ClobberMemory();
    }
}

void BM_Gmp_GCD(benchmark::State& state) {
    const unsigned bits = unsigned(state.range(0));
    GmpInteger a(RandomWords(bits, 5)), b(RandomWords(bits, 6)), g;
    for (auto _ : state) {
        mpz_gcd(g.get(), a.get(), b.get());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Gmp_Multiply)->Apply(Sizes);
BENCHMARK(BM_Gmp_Divide)->Apply(Sizes);
BENCHMARK(BM_Gmp_GCD)->Apply(Sizes);
#endif

} // namespace

BENCHMARK_MAIN();
