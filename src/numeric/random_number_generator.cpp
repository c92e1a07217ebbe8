/*
 * Provides two independent sources of random numbers: one Mersenne Twister shared by the whole
 * program, and a small generator whose state lives in each object. Seeding, saving or restoring
 * the shared one leaves the objects untouched. In the class, the other draws are all built on
 * rand, so the number of calls to it determines the later sequence.
 */
#include "numeric/random_number_generator.h"

#include <random>
#include <utility>

namespace {

std::mt19937& rng() {
    static std::mt19937 generator; // default seed 5489 until seedRand
    return generator;
}

} // namespace

void seedRand(unsigned int seed) { rng().seed(seed); }

int randEquivalent() { return static_cast<int>(rng()() & 0x7fffu); }

ProgramRandomState SaveProgramRandomState() { return rng(); }

void RestoreProgramRandomState(ProgramRandomState const& state) { rng() = state; }

int random_number_generator::rand() {
    // Arithmetic modulo 2^64 on the unsigned representation.
    const std::uint64_t next = static_cast<std::uint64_t>(state) * 214013u + 2531011u;
    state = static_cast<std::int64_t>(next);
    return static_cast<int>((next >> 16) & 0x7fffffffu);
}

// The largest draw is 2^31 - 1, so the result lies in [0, 1) and never reaches 1.
double random_number_generator::random_double() { return rand() * (1.0 / 2147483648.0); }

int random_number_generator::random(int a, int b) {
    if (b <= a) return a;
    const std::int64_t n = static_cast<std::int64_t>(b) - a + 1;
    // Callers keep b - a + 1 within a positive 32-bit int; a wider span still terminates.
    const std::int64_t bucket = n > 0x7fffffff ? 1 : 0x7fffffff / n;
    // Draws beyond the last full bucket are repeated so that the values stay equally likely. For 0
    // to 99 the bucket is 21474836, and draws from 2147483600 up give 100 and are rejected.
    while (true) {
        const std::int64_t v = a + rand() / bucket;
        if (v <= b) return static_cast<int>(v);
    }
}

bool random_number_generator::throw_dice(int percent) { return random(0, 99) < percent; }

int random_number_generator::random_forbidden_number(int a, int b, int forbidden) {
    if (b <= a && a == forbidden) return a; // no other value exists; refuse to loop forever
    int v;
    do {
        v = random(a, b);
    } while (v == forbidden);
    return v;
}

std::vector<int> random_number_generator::random_distinct(int count, int first, int last) {
    std::vector<int> values;
    if (last >= first) {
        values.reserve(static_cast<std::size_t>(static_cast<std::int64_t>(last) - first + 1));
        // A 64-bit counter lets the loop end even when last is the largest int.
        for (std::int64_t v = first; v <= last; ++v) values.push_back(static_cast<int>(v));
    }
    if (count <= 0) return {};
    const int size = static_cast<int>(values.size());
    if (count > size) count = size;
    for (int i = 0; i < count; ++i) {
        // Partial shuffle: positions before i are settled, so j is taken from i onwards and no
        // entry is picked twice.
        const int j = random(i, last - first);
        std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(j)]);
    }
    values.resize(static_cast<std::size_t>(count));
    return values;
}
