#include "algebra/LongIntegerWords.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LUMBRA_WORDS_X86 1
#include <cpuid.h>
#endif

namespace {

using u128 = unsigned __int128;

// Division of a two-word number by a normalised word (top bit set) through a
// precomputed reciprocal (Möller and Granlund): two multiplications in place
// of a hardware division, which on 128 bits is a slow library call.
class WordDivisor {
public:
    explicit WordDivisor(Word d) : m_d(d), m_v(Reciprocal(d)) {}
    // (u1 u0) / d for u1 < d; returns the quotient, r the remainder.
    Word Divide(Word u1, Word u0, Word& r) const {
        const u128 p = u128(m_v) * u1 + ((u128(u1) << 64) | u0);
        Word q1 = Word(p >> 64) + 1;
        const Word q0 = Word(p);
        Word rem = u0 - q1 * m_d;
        if (rem > q0) {
            --q1;
            rem += m_d;
        }
        if (rem >= m_d) {
            ++q1;
            rem -= m_d;
        }
        r = rem;
        return q1;
    }

private:
    // (β² - 1) / d - β = (~d β + β - 1) / d: the high word ~d is below the
    // normalised d, so one 128-by-64-bit division gives it.
    static Word Reciprocal(Word d) {
#if defined(__x86_64__)
        Word q, r;
        __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(~Word(0)), "d"(~d), "rm"(d));
        return q;
#else
        return Word(~u128(0) / d - (u128(1) << 64));
#endif
    }

    Word m_d;
    Word m_v;
};

// r[0..na) += a * m; returns the carry out of the top.
inline Word AddMultipleOfWord(Word* r, Word const* a, unsigned na, Word m) {
    Word carry = 0;
    for (unsigned i = 0; i < na; ++i) {
        const u128 t = u128(a[i]) * m + r[i] + carry;
        r[i] = Word(t);
        carry = Word(t >> 64);
    }
    return carry;
}

// r[0..na) -= a * m; returns the borrow out of the top.
inline Word SubtractMultipleOfWord(Word* r, Word const* a, unsigned na, Word m) {
    Word carry = 0;
    for (unsigned i = 0; i < na; ++i) {
        const u128 p = u128(a[i]) * m + carry;
        const Word low = Word(p);
        carry = Word(p >> 64);
        const Word ri = r[i];
        r[i] = ri - low;
        carry += ri < low ? 1 : 0;
    }
    return carry;
}

// r[0..na + 1) += a * (m0 + m1 β), with r[na + 1] receiving the top word;
// two rows per pass halve the loads and stores of r.
inline void AddMultipleOfTwoWords(Word* r, Word const* a, unsigned na, Word m0, Word m1) {
    Word c0 = 0, c1 = 0;
    for (unsigned i = 0; i < na; ++i) {
        const u128 p0 = u128(a[i]) * m0 + r[i] + c0;
        r[i] = Word(p0);
        const u128 p1 = u128(a[i]) * m1 + Word(p0 >> 64) + c1;
        c0 = Word(p1);
        c1 = Word(p1 >> 64);
    }
    const u128 top = u128(r[na]) + c0;
    r[na] = Word(top);
    r[na + 1] = c1 + Word(top >> 64);
}

// ---- mulx/adcx/adox rows ----------------------------------------------------------
// mulx leaves the flags alone, so a row runs two carry chains at once: CF
// adds each high word to the next low word, OF adds the row into r. The loop
// counter runs from -n up to 0 through lea and jrcxz, which keep both flags.
// Used only when the processor has BMI2 and ADX; the results are those of the
// portable kernels, word for word.

#ifdef LUMBRA_WORDS_X86
bool DetectAdx() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    constexpr unsigned kBmi2 = 1u << 8, kAdx = 1u << 19;
    return (ebx & kBmi2) != 0 && (ebx & kAdx) != 0;
}
#else
bool DetectAdx() { return false; }
#endif

// -1 until the first multiplication asks.
std::atomic<int> g_use_adx{-1};

bool UseAdx() {
    int use = g_use_adx.load(std::memory_order_relaxed);
    if (use < 0) {
        use = DetectAdx() ? 1 : 0;
        g_use_adx.store(use, std::memory_order_relaxed);
    }
    return use != 0;
}

#ifdef LUMBRA_WORDS_X86
// r[0..n) := a[0..n) * m + c for n a positive multiple of 4; returns the
// carry out. r may be a.
inline Word MultiplyRowAdx(Word* r, Word const* a, size_t n, Word m, Word c) {
    Word lo0, hi0, lo1, hi1;
    long i = -long(n);
    r += n;
    a += n;
    __asm__(
        "xorl %k[lo0], %k[lo0]\n\t"
        "1:\n\t"
        "mulxq (%[a],%[i],8), %[lo0], %[hi0]\n\t"
        "adcxq %[c], %[lo0]\n\t"
        "movq %[lo0], (%[r],%[i],8)\n\t"
        "mulxq 8(%[a],%[i],8), %[lo1], %[hi1]\n\t"
        "adcxq %[hi0], %[lo1]\n\t"
        "movq %[lo1], 8(%[r],%[i],8)\n\t"
        "mulxq 16(%[a],%[i],8), %[lo0], %[hi0]\n\t"
        "adcxq %[hi1], %[lo0]\n\t"
        "movq %[lo0], 16(%[r],%[i],8)\n\t"
        "mulxq 24(%[a],%[i],8), %[lo1], %[c]\n\t"
        "adcxq %[hi0], %[lo1]\n\t"
        "movq %[lo1], 24(%[r],%[i],8)\n\t"
        "leaq 4(%[i]), %[i]\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n"
        "2:\n\t"
        "movl $0, %k[lo0]\n\t"
        "adcxq %[lo0], %[c]"
        : [c] "+&r"(c), [i] "+&c"(i), [lo0] "=&r"(lo0), [hi0] "=&r"(hi0), [lo1] "=&r"(lo1), [hi1] "=&r"(hi1)
        : [r] "r"(r), [a] "r"(a), "d"(m)
        : "cc", "memory");
    return c;
}

// r[0..n) += a[0..n) * m + c for n a positive multiple of 4; returns the
// carry out.
inline Word AddRowAdx(Word* r, Word const* a, size_t n, Word m, Word c) {
    Word lo0, hi0, lo1, hi1;
    long i = -long(n);
    r += n;
    a += n;
    __asm__(
        "xorl %k[lo0], %k[lo0]\n\t"
        "1:\n\t"
        "mulxq (%[a],%[i],8), %[lo0], %[hi0]\n\t"
        "adcxq %[c], %[lo0]\n\t"
        "adoxq (%[r],%[i],8), %[lo0]\n\t"
        "movq %[lo0], (%[r],%[i],8)\n\t"
        "mulxq 8(%[a],%[i],8), %[lo1], %[hi1]\n\t"
        "adcxq %[hi0], %[lo1]\n\t"
        "adoxq 8(%[r],%[i],8), %[lo1]\n\t"
        "movq %[lo1], 8(%[r],%[i],8)\n\t"
        "mulxq 16(%[a],%[i],8), %[lo0], %[hi0]\n\t"
        "adcxq %[hi1], %[lo0]\n\t"
        "adoxq 16(%[r],%[i],8), %[lo0]\n\t"
        "movq %[lo0], 16(%[r],%[i],8)\n\t"
        "mulxq 24(%[a],%[i],8), %[lo1], %[c]\n\t"
        "adcxq %[hi0], %[lo1]\n\t"
        "adoxq 24(%[r],%[i],8), %[lo1]\n\t"
        "movq %[lo1], 24(%[r],%[i],8)\n\t"
        "leaq 4(%[i]), %[i]\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n"
        "2:\n\t"
        "movl $0, %k[lo0]\n\t"
        "adcxq %[lo0], %[c]\n\t"
        "adoxq %[lo0], %[c]"
        : [c] "+&r"(c), [i] "+&c"(i), [lo0] "=&r"(lo0), [hi0] "=&r"(hi0), [lo1] "=&r"(lo1), [hi1] "=&r"(hi1)
        : [r] "r"(r), [a] "r"(a), "d"(m)
        : "cc", "memory");
    return c;
}

// na >= 4: the first row is written, not added, so r needs no clearing. Each
// row takes its na mod 4 low words in portable code, the rest in the loop.
void MultiplyBasecaseAdx(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb) {
    const unsigned head = na % 4;
    const size_t body = na - head;
    Word c = 0;
    for (unsigned i = 0; i < head; ++i) {
        const u128 t = u128(a[i]) * b[0] + c;
        r[i] = Word(t);
        c = Word(t >> 64);
    }
    r[na] = MultiplyRowAdx(r + head, a + head, body, b[0], c);
    for (unsigned j = 1; j < nb; ++j) {
        Word* row = r + j;
        c = 0;
        for (unsigned i = 0; i < head; ++i) {
            const u128 t = u128(a[i]) * b[j] + row[i] + c;
            row[i] = Word(t);
            c = Word(t >> 64);
        }
        row[na] = AddRowAdx(row + head, a + head, body, b[j], c);
    }
}
// a of exactly 4 words times nb <= 4 words, the running five words of r kept
// in registers from row to row.
void MultiplyFourByAdx(Word* r, Word const* a, Word const* b, unsigned nb) {
    Word c0, c1, c2, c3, c4, lo;
    __asm__(
        "mulxq %[a0], %[c0], %[c1]\n\t"
        "mulxq %[a1], %[lo], %[c2]\n\t"
        "addq %[lo], %[c1]\n\t"
        "mulxq %[a2], %[lo], %[c3]\n\t"
        "adcq %[lo], %[c2]\n\t"
        "mulxq %[a3], %[lo], %[c4]\n\t"
        "adcq %[lo], %[c3]\n\t"
        "adcq $0, %[c4]"
        : [c0] "=&r"(c0), [c1] "=&r"(c1), [c2] "=&r"(c2), [c3] "=&r"(c3), [c4] "=&r"(c4), [lo] "=&r"(lo)
        : [a0] "m"(a[0]), [a1] "m"(a[1]), [a2] "m"(a[2]), [a3] "m"(a[3]), "d"(b[0])
        : "cc");
    r[0] = c0;
    for (unsigned j = 1; j < nb; ++j) {
        Word hi, zero;
        c0 = c1;
        c1 = c2;
        c2 = c3;
        c3 = c4;
        __asm__(
            "xorl %k[zero], %k[zero]\n\t"
            "mulxq %[a0], %[lo], %[hi]\n\t"
            "adoxq %[lo], %[c0]\n\t"
            "adcxq %[hi], %[c1]\n\t"
            "mulxq %[a1], %[lo], %[hi]\n\t"
            "adoxq %[lo], %[c1]\n\t"
            "adcxq %[hi], %[c2]\n\t"
            "mulxq %[a2], %[lo], %[hi]\n\t"
            "adoxq %[lo], %[c2]\n\t"
            "adcxq %[hi], %[c3]\n\t"
            "mulxq %[a3], %[lo], %[c4]\n\t"
            "adoxq %[lo], %[c3]\n\t"
            "adcxq %[zero], %[c4]\n\t"
            "adoxq %[zero], %[c4]"
            : [c0] "+&r"(c0), [c1] "+&r"(c1), [c2] "+&r"(c2), [c3] "+&r"(c3), [c4] "=&r"(c4), [lo] "=&r"(lo),
              [hi] "=&r"(hi), [zero] "=&r"(zero)
            : [a0] "m"(a[0]), [a1] "m"(a[1]), [a2] "m"(a[2]), [a3] "m"(a[3]), "d"(b[j])
            : "cc");
        r[j] = c0;
    }
    r[nb] = c1;
    r[nb + 1] = c2;
    r[nb + 2] = c3;
    r[nb + 3] = c4;
}
#endif

void MultiplyBasecase(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb) {
#ifdef LUMBRA_WORDS_X86
    if (na >= 4 && UseAdx()) {
        if (na == 4) {
            MultiplyFourByAdx(r, a, b, nb);
        } else {
            MultiplyBasecaseAdx(r, a, na, b, nb);
        }
        return;
    }
#endif
    std::memset(r, 0, sizeof(Word) * (size_t(na) + nb));
    unsigned j = 0;
    for (; j + 1 < nb; j += 2) AddMultipleOfTwoWords(r + j, a, na, b[j], b[j + 1]);
    if (j < nb) r[j + na] = AddMultipleOfWord(r + j, a, na, b[j]);
}

// r[0..nr) += a[0..na) with na <= nr; the carry out of r is dropped (the
// callers know the sum fits).
void AddInto(Word* r, unsigned nr, Word const* a, unsigned na) {
    assert(na <= nr);
    Word c = AddWords(r, r, na, a, na);
    for (unsigned i = na; c && i < nr; ++i) c = ++r[i] == 0 ? 1 : 0;
}

// Scratch for the fast products: each level takes its words from the front
// and hands the rest down, so one buffer serves a whole top-level product.
struct ProductScratch {
    Word* begin;
    Word* end;
    // n words for this level; the remainder for the levels below.
    Word* Take(size_t n) {
        assert(size_t(end - begin) >= n);
        Word* taken = begin;
        begin += n;
        return taken;
    }
};

// Words of scratch enough for any product whose longer operand has n words.
// A level takes at most 6 n + 36 words and hands down at most n / 3 + 2
// (Toom-3, from 192 words), or at most 2 n + 8 and n / 2 + 2 (Karatsuba and
// slices, from 32), so 9 n + 64 bit_width(n) covers every level below by
// induction.
size_t ProductScratchWords(unsigned n) { return 9 * size_t(n) + 64 * size_t(std::bit_width(n)); }

void MultiplyWordsWith(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb, ProductScratch scratch);

// Karatsuba: with h = ceil(na / 2) < nb, a = a1 B^h + a0 and b likewise,
// a b = z2 B^2h + ((a0 + a1)(b0 + b1) - z0 - z2) B^h + z0.
void MultiplyKaratsuba(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb, ProductScratch scratch) {
    const unsigned h = (na + 1) / 2;
    const unsigned ha = na - h, hb = nb - h;
    Word* sa = scratch.Take(2 * (size_t(h) + 1) + 2 * size_t(h) + 2);
    Word* sb = sa + h + 1;
    Word* middle = sb + h + 1;
    sa[h] = AddWords(sa, a, h, a + h, ha);
    sb[h] = AddWords(sb, b, h, b + h, hb);
    MultiplyWordsWith(r, a, h, b, h, scratch);
    MultiplyWordsWith(r + 2 * h, a + h, ha, b + h, hb, scratch);
    const unsigned la = TrimWords(sa, h + 1), lb = TrimWords(sb, h + 1);
    std::memset(middle, 0, sizeof(Word) * (2 * size_t(h) + 2));
    if (la >= lb) {
        MultiplyWordsWith(middle, sa, la, sb, lb, scratch);
    } else {
        MultiplyWordsWith(middle, sb, lb, sa, la, scratch);
    }
    const unsigned nm = 2 * h + 2;
    SubtractWords(middle, middle, nm, r, 2 * h);
    SubtractWords(middle, middle, nm, r + 2 * h, ha + hb);
    AddInto(r + h, na + nb - h, middle, TrimWords(middle, nm));
}

// ---- Toom-3 --------------------------------------------------------------------
// The interpolation runs on fixed-width two's-complement values, where
// subtraction needs no sign bookkeeping and halving is an arithmetic shift.

// x := -x over n words.
void NegateWords(Word* x, unsigned n) {
    Word carry = 1;
    for (unsigned i = 0; i < n; ++i) {
        const Word v = ~x[i] + carry;
        carry = carry && v == 0 ? 1 : 0;
        x[i] = v;
    }
}

// x := x / 2 over n two's-complement words.
void HalveSigned(Word* x, unsigned n) {
    for (unsigned i = 0; i + 1 < n; ++i) x[i] = (x[i] >> 1) | (x[i + 1] << 63);
    x[n - 1] = Word(int64_t(x[n - 1]) >> 1);
}

// x := x / 3 over n words where 3 divides x modulo β^n: one multiplication by
// the inverse of 3 per word, from the low end, valid for negative x too.
void DivideExactByThree(Word* x, unsigned n) {
    constexpr Word kInverseOfThree = 0xAAAAAAAAAAAAAAABu;
    Word carry = 0;
    for (unsigned i = 0; i < n; ++i) {
        const Word s = x[i];
        const Word q = (s - carry) * kInverseOfThree;
        carry = Word((u128(q) * 3) >> 64) + (s < carry ? 1 : 0);
        x[i] = q;
    }
}

// out[0..n) := x[0..nx) << bits for bits < 64, zero-filled above.
void ShiftLeftInto(Word* out, unsigned n, Word const* x, unsigned nx, unsigned bits) {
    std::memset(out, 0, sizeof(Word) * n);
    Word carry = 0;
    for (unsigned i = 0; i < nx; ++i) {
        out[i] = (x[i] << bits) | carry;
        carry = x[i] >> (64 - bits);
    }
    if (nx < n) out[nx] = carry;
}

// out := |p - m| over n words; returns whether p - m is negative.
bool AbsoluteDifference(Word* out, Word const* p, Word const* m, unsigned n) {
    if (CompareWords(p, TrimWords(p, n), m, TrimWords(m, n)) >= 0) {
        SubtractWords(out, p, n, m, n);
        return false;
    }
    SubtractWords(out, m, n, p, n);
    return true;
}

// The values of x0 + x1 t + x2 t^2 (parts of k, k and n - 2k words) at 1,
// -1 and -2, each in k + 1 words, the last two as magnitude and sign; tmp
// holds 2 (k + 1) words.
struct ToomValues {
    Word* at1;
    Word* at_minus1;
    Word* at_minus2;
    bool minus1_negative;
    bool minus2_negative;
};

void ToomEvaluate(ToomValues& v, Word const* x, unsigned n, unsigned k, Word* tmp) {
    Word const *x0 = x, *x1 = x + k, *x2 = x + 2 * k;
    const unsigned n2 = n - 2 * k, m = k + 1;
    Word* even = tmp;
    Word* odd = tmp + m;
    even[k] = AddWords(even, x0, k, x2, n2);
    std::memcpy(odd, x1, sizeof(Word) * k);
    odd[k] = 0;
    AddWords(v.at1, even, m, odd, m);
    v.minus1_negative = AbsoluteDifference(v.at_minus1, even, odd, m);
    // x0 + 4 x2 against 2 x1.
    ShiftLeftInto(even, m, x2, n2, 2);
    AddWords(even, even, m, x0, k);
    ShiftLeftInto(odd, m, x1, k, 1);
    v.minus2_negative = AbsoluteDifference(v.at_minus2, even, odd, m);
}

// With k = ceil(na / 3) and nb > 2k, a = a2 B^2k + a1 B^k + a0 and b
// likewise: five products of about a third of the size at 0, 1, -1, -2 and
// infinity, and Bodrato's interpolation.
void MultiplyToom3(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb, ProductScratch scratch) {
    const unsigned k = (na + 2) / 3, m = k + 1, w = 2 * k + 2;
    const unsigned na2 = na - 2 * k, nb2 = nb - 2 * k;
    Word* p = scratch.Take(6 * size_t(m) + 2 * size_t(m) + 5 * size_t(w));
    ToomValues va{p, p + m, p + 2 * m, false, false};
    ToomValues vb{p + 3 * m, p + 4 * m, p + 5 * m, false, false};
    Word* tmp = p + 6 * m;
    Word* v1 = tmp + 2 * m;
    Word* vm1 = v1 + w;
    Word* vm2 = vm1 + w;
    Word* v0 = vm2 + w;
    Word* vinf = v0 + w;
    ToomEvaluate(va, a, na, k, tmp);
    ToomEvaluate(vb, b, nb, k, tmp);

    MultiplyWordsWith(v1, va.at1, m, vb.at1, m, scratch);
    MultiplyWordsWith(vm1, va.at_minus1, m, vb.at_minus1, m, scratch);
    if (va.minus1_negative != vb.minus1_negative) NegateWords(vm1, w);
    MultiplyWordsWith(vm2, va.at_minus2, m, vb.at_minus2, m, scratch);
    if (va.minus2_negative != vb.minus2_negative) NegateWords(vm2, w);
    MultiplyWordsWith(r, a, k, b, k, scratch);
    std::memset(r + 2 * k, 0, sizeof(Word) * 2 * size_t(k));
    MultiplyWordsWith(r + 4 * k, a + 2 * k, na2, b + 2 * k, nb2, scratch);
    std::memset(v0, 0, sizeof(Word) * 2 * size_t(w));
    std::memcpy(v0, r, sizeof(Word) * 2 * size_t(k));
    std::memcpy(vinf, r + 4 * k, sizeof(Word) * (size_t(na2) + nb2));

    // vm2 := (v(-2) - v(1)) / 3, v1 := (v(1) - v(-1)) / 2, vm1 := v(-1) - v(0).
    SubtractWords(vm2, vm2, w, v1, w);
    DivideExactByThree(vm2, w);
    SubtractWords(v1, v1, w, vm1, w);
    HalveSigned(v1, w);
    SubtractWords(vm1, vm1, w, v0, w);
    // The coefficient of B^3k: (vm1 - vm2) / 2 + 2 v(inf), into v0.
    SubtractWords(v0, vm1, w, vm2, w);
    HalveSigned(v0, w);
    AddWords(v0, v0, w, vinf, w);
    AddWords(v0, v0, w, vinf, w);
    // B^2k: vm1 + v1 - v(inf); B^k: v1 - (coefficient of B^3k).
    AddWords(vm1, vm1, w, v1, w);
    SubtractWords(vm1, vm1, w, vinf, w);
    SubtractWords(v1, v1, w, v0, w);

    const unsigned n = na + nb;
    AddInto(r + k, n - k, v1, TrimWords(v1, w));
    AddInto(r + 2 * k, n - 2 * k, vm1, TrimWords(vm1, w));
    AddInto(r + 3 * k, n - 3 * k, v0, TrimWords(v0, w));
}

// a much longer than b: b times slices of a of b's length.
void MultiplyUnbalanced(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb, ProductScratch scratch) {
    std::memset(r, 0, sizeof(Word) * (size_t(na) + nb));
    Word* product = scratch.Take(2 * size_t(nb));
    for (unsigned i = 0; i < na; i += nb) {
        const unsigned len = std::min(nb, na - i);
        MultiplyWordsWith(product, b, nb, a + i, len, scratch);
        AddInto(r + i, na + nb - i, product, nb + len);
    }
}

void MultiplyWordsWith(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb, ProductScratch scratch) {
    assert(na >= nb && nb >= 1);
    if (nb < kKaratsubaThreshold) {
        MultiplyBasecase(r, a, na, b, nb);
    } else if (2 * nb <= na + 1) {
        MultiplyUnbalanced(r, a, na, b, nb, scratch);
    } else if (nb >= kToom3Threshold && nb > 2 * ((na + 2) / 3)) {
        MultiplyToom3(r, a, na, b, nb, scratch);
    } else {
        MultiplyKaratsuba(r, a, na, b, nb, scratch);
    }
}

// Knuth's Algorithm D, in place. v is normalised (top bit set), n >= 2; u
// has m words and its top n words are below v. q receives m - n words; the
// remainder is left in u[0..n) and the words above it are zero.
void DivideSchoolbook(Word* q, Word* u, unsigned m, Word const* v, unsigned n) {
    const Word vtop = v[n - 1], vnext = v[n - 2];
    const WordDivisor top(vtop);
    for (unsigned j = m - n; j-- > 0;) {
        Word qhat, rhat;
        bool rhat_fits = true;
        if (u[j + n] >= vtop) {
            // u[j + n] == vtop: the estimate saturates.
            const u128 num = (u128(u[j + n]) << 64) | u[j + n - 1];
            qhat = ~Word(0);
            const u128 r = num - u128(qhat) * vtop;
            rhat = Word(r);
            rhat_fits = (r >> 64) == 0;
        } else {
            qhat = top.Divide(u[j + n], u[j + n - 1], rhat);
        }
        while (rhat_fits && u128(qhat) * vnext > ((u128(rhat) << 64) | u[j + n - 2])) {
            --qhat;
            const Word before = rhat;
            rhat += vtop;
            rhat_fits = rhat >= before;
        }
        const Word borrow = SubtractMultipleOfWord(u + j, v, n, qhat);
        const Word top = u[j + n];
        u[j + n] = top - borrow;
        if (top < borrow) {
            // q-hat was one too large: add the divisor back.
            --qhat;
            u[j + n] += AddWords(u + j, u + j, n, v, n);
        }
        q[j] = qhat;
    }
}

void DivideTwoByOne(Word* q, Word* a, Word const* b, unsigned n);

// Burnikel and Ziegler's three-halves step: a = [a2 a1 a0] of k words each
// below b β^k, b = [b1 b0] normalised. q gets k words; the remainder is left
// in a[0..2k) and a[2k..3k) is zero.
void DivideThreeHalves(Word* q, Word* a, Word const* b, unsigned k) {
    Word const* b0 = b;
    Word const* b1 = b + k;
    if (CompareWords(a + 2 * k, k, b1, k) < 0) {
        DivideTwoByOne(q, a + k, b1, k);
    } else {
        // a2 = b1: the quotient estimate is β^k - 1 and [a2 a1] - q b1 = a1 + b1.
        std::fill(q, q + k, ~Word(0));
        std::fill(a + 2 * k, a + 3 * k, Word(0));
        a[2 * k] = AddWords(a + k, a + k, k, b1, k);
    }
    WordScratch<Word, 1> d(2 * size_t(k));
    MultiplyWords(d.data(), q, k, b0, k);
    // At most two corrections, since b is normalised.
    for (;;) {
        const unsigned la = TrimWords(a, 2 * k + 1), ld = TrimWords(d.data(), 2 * k);
        if (CompareWords(a, la, d.data(), ld) >= 0) break;
        for (unsigned i = 0; i < k && q[i]-- == 0; ++i) {
        }
        a[2 * k] += AddWords(a, a, 2 * k, b, 2 * k);
    }
    SubtractWords(a, a, 2 * k + 1, d.data(), 2 * k);
}

// a has 2n words and is below b β^n, b is normalised. q gets n words; the
// remainder is left in a[0..n) and a[n..2n) is zero.
void DivideTwoByOne(Word* q, Word* a, Word const* b, unsigned n) {
    if (n % 2 != 0 || n < kRecursiveDivisionThreshold) {
        DivideSchoolbook(q, a, 2 * n, b, n);
        return;
    }
    const unsigned k = n / 2;
    DivideThreeHalves(q + k, a + k, b, k);
    DivideThreeHalves(q, a, b, k);
}

// u (m words, top n words below v) by normalised v (n words) in blocks of
// the divisor's size. v is padded with low zero words to a size that halves
// evenly down to the schoolbook size; u is shifted with it, which keeps the
// quotient. A short top block is divided by the schoolbook method, a longer
// one padded to a whole block. q gets m - n words; the remainder goes to r (n
// words).
void DivideRecursive(Word* q, Word const* u, unsigned m, Word const* v, unsigned n, Word* r) {
    unsigned levels = 0;
    while ((n >> levels) >= kRecursiveDivisionThreshold) ++levels;
    const unsigned n2 = ((n + (1u << levels) - 1) >> levels) << levels;
    const unsigned pad = n2 - n;
    const unsigned quotient_words = m - n;
    unsigned top = quotient_words % n2;
    const unsigned extend = top > n2 / 2 ? n2 - top : 0;
    if (extend) top = 0;
    const size_t size = size_t(m) + pad + extend;
    WordScratch<Word, 1> un(size), vn(n2), qn(size - n2);
    std::fill(un.data(), un.data() + pad, Word(0));
    std::copy(u, u + m, un.data() + pad);
    std::fill(un.data() + pad + m, un.data() + size, Word(0));
    std::fill(vn.data(), vn.data() + pad, Word(0));
    std::copy(v, v + n, vn.data() + pad);
    const unsigned blocks = unsigned((size - n2 - top) / n2);
    if (top)
        DivideSchoolbook(qn.data() + size_t(blocks) * n2, un.data() + size_t(blocks) * n2, n2 + top, vn.data(), n2);
    for (unsigned i = blocks; i-- > 0;)
        DivideTwoByOne(qn.data() + size_t(i) * n2, un.data() + size_t(i) * n2, vn.data(), n2);
    std::copy(qn.data(), qn.data() + quotient_words, q);
    std::copy(un.data() + pad, un.data() + pad + n, r);
}

} // namespace

int CompareWords(Word const* a, unsigned na, Word const* b, unsigned nb) {
    if (na != nb) return na > nb ? 1 : -1;
    for (unsigned i = na; i-- > 0;) {
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    }
    return 0;
}

#ifdef LUMBRA_WORDS_X86
// r := a + b over whole blocks of four words (blocks >= 1); returns the
// carry. dec and lea leave the carry flag alone, so one adc chain runs
// through the loop. r may be a.
inline Word AddBlocks(Word* r, Word const* a, Word const* b, size_t blocks) {
    Word c, t0, t1, t2, t3;
    __asm__(
        "xorl %k[c], %k[c]\n\t"
        "1:\n\t"
        "movq (%[a]), %[t0]\n\t"
        "movq 8(%[a]), %[t1]\n\t"
        "movq 16(%[a]), %[t2]\n\t"
        "movq 24(%[a]), %[t3]\n\t"
        "adcq (%[b]), %[t0]\n\t"
        "adcq 8(%[b]), %[t1]\n\t"
        "adcq 16(%[b]), %[t2]\n\t"
        "adcq 24(%[b]), %[t3]\n\t"
        "movq %[t0], (%[r])\n\t"
        "movq %[t1], 8(%[r])\n\t"
        "movq %[t2], 16(%[r])\n\t"
        "movq %[t3], 24(%[r])\n\t"
        "leaq 32(%[a]), %[a]\n\t"
        "leaq 32(%[b]), %[b]\n\t"
        "leaq 32(%[r]), %[r]\n\t"
        "decq %[n]\n\t"
        "jnz 1b\n\t"
        "movl $0, %k[c]\n\t"
        "adcl $0, %k[c]"
        : [c] "=&r"(c), [a] "+&r"(a), [b] "+&r"(b), [r] "+&r"(r), [n] "+&r"(blocks), [t0] "=&r"(t0), [t1] "=&r"(t1),
          [t2] "=&r"(t2), [t3] "=&r"(t3)
        :
        : "cc", "memory");
    return c;
}

// r := a - b over whole blocks of four words; returns the borrow.
inline Word SubtractBlocks(Word* r, Word const* a, Word const* b, size_t blocks) {
    Word c, t0, t1, t2, t3;
    __asm__(
        "xorl %k[c], %k[c]\n\t"
        "1:\n\t"
        "movq (%[a]), %[t0]\n\t"
        "movq 8(%[a]), %[t1]\n\t"
        "movq 16(%[a]), %[t2]\n\t"
        "movq 24(%[a]), %[t3]\n\t"
        "sbbq (%[b]), %[t0]\n\t"
        "sbbq 8(%[b]), %[t1]\n\t"
        "sbbq 16(%[b]), %[t2]\n\t"
        "sbbq 24(%[b]), %[t3]\n\t"
        "movq %[t0], (%[r])\n\t"
        "movq %[t1], 8(%[r])\n\t"
        "movq %[t2], 16(%[r])\n\t"
        "movq %[t3], 24(%[r])\n\t"
        "leaq 32(%[a]), %[a]\n\t"
        "leaq 32(%[b]), %[b]\n\t"
        "leaq 32(%[r]), %[r]\n\t"
        "decq %[n]\n\t"
        "jnz 1b\n\t"
        "movl $0, %k[c]\n\t"
        "adcl $0, %k[c]"
        : [c] "=&r"(c), [a] "+&r"(a), [b] "+&r"(b), [r] "+&r"(r), [n] "+&r"(blocks), [t0] "=&r"(t0), [t1] "=&r"(t1),
          [t2] "=&r"(t2), [t3] "=&r"(t3)
        :
        : "cc", "memory");
    return c;
}
#endif

#if defined(__x86_64__)
// The carry chain of a sum (or the borrow chain of a difference) as add-with-carry (or
// subtract-with-borrow) instructions, four words a pass; every word is read before the word of r
// at its index is written, so r may be a.
namespace {

template <bool kSubtract>
Word CarryWords(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb) {
    const auto step = [](unsigned char c, Word x, Word y, unsigned long long* out) {
        if constexpr (kSubtract) return _subborrow_u64(c, x, y, out);
        else return _addcarry_u64(c, x, y, out);
    };
    unsigned char c = 0;
    unsigned i = 0;
    unsigned long long t0, t1, t2, t3;
#ifdef LUMBRA_WORDS_X86
    if (nb >= 4) {
        c = static_cast<unsigned char>(kSubtract ? SubtractBlocks(r, a, b, nb / 4) : AddBlocks(r, a, b, nb / 4));
        i = nb & ~3u;
    }
#endif
    for (; i + 4 <= nb; i += 4) {
        c = step(c, a[i], b[i], &t0);
        c = step(c, a[i + 1], b[i + 1], &t1);
        c = step(c, a[i + 2], b[i + 2], &t2);
        c = step(c, a[i + 3], b[i + 3], &t3);
        r[i] = t0;
        r[i + 1] = t1;
        r[i + 2] = t2;
        r[i + 3] = t3;
    }
    for (; i < nb; ++i) {
        c = step(c, a[i], b[i], &t0);
        r[i] = t0;
    }
    for (; i < na; ++i) {
        c = step(c, a[i], 0, &t0);
        r[i] = t0;
    }
    return c;
}

} // namespace

Word AddWords(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb) {
    return CarryWords<false>(r, a, na, b, nb);
}

Word SubtractWords(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb) {
    return CarryWords<true>(r, a, na, b, nb);
}
#else
Word AddWords(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb) {
    Word c = 0;
    unsigned i = 0;
    for (; i < nb; ++i) {
        const Word s = a[i] + b[i];
        const Word t = s + c;
        c = Word(s < a[i]) | Word(t < s);
        r[i] = t;
    }
    for (; i < na; ++i) {
        const Word t = a[i] + c;
        c = Word(t < c);
        r[i] = t;
    }
    return c;
}

Word SubtractWords(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb) {
    Word c = 0;
    unsigned i = 0;
    for (; i < nb; ++i) {
        const Word ai = a[i];
        const Word d = ai - b[i];
        const Word t = d - c;
        c = Word(ai < b[i]) | Word(d < c);
        r[i] = t;
    }
    for (; i < na; ++i) {
        const Word ai = a[i];
        r[i] = ai - c;
        c = Word(ai < c);
    }
    return c;
}
#endif

Word MultiplyWordInPlace(Word* a, unsigned n, Word m, Word carry) {
    for (unsigned i = 0; i < n; ++i) {
        const u128 t = u128(a[i]) * m + carry;
        a[i] = Word(t);
        carry = Word(t >> 64);
    }
    return carry;
}

Word MultiplyByWord(Word* r, Word const* a, unsigned n, Word m) {
#ifdef LUMBRA_WORDS_X86
    if (n >= 4 && UseAdx()) {
        const unsigned head = n % 4;
        Word carry = 0;
        for (unsigned i = 0; i < head; ++i) {
            const u128 t = u128(a[i]) * m + carry;
            r[i] = Word(t);
            carry = Word(t >> 64);
        }
        return MultiplyRowAdx(r + head, a + head, n - head, m, carry);
    }
#endif
    Word carry = 0;
    for (unsigned i = 0; i < n; ++i) {
        const u128 t = u128(a[i]) * m + carry;
        r[i] = Word(t);
        carry = Word(t >> 64);
    }
    return carry;
}

bool WordKernelsUseAdx() { return UseAdx(); }

void SetWordKernelsUseAdx(bool use) { g_use_adx.store(use && DetectAdx() ? 1 : 0, std::memory_order_relaxed); }

void MultiplyWords(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb) {
    assert(na >= nb && nb >= 1);
    if (nb < kKaratsubaThreshold) {
        MultiplyBasecase(r, a, na, b, nb);
        return;
    }
    const size_t words = ProductScratchWords(na);
    WordScratch<Word, 1> scratch(words);
    MultiplyWordsWith(r, a, na, b, nb, ProductScratch{scratch.data(), scratch.data() + words});
}

// The divisor and the dividend are shifted so that the divisor's top bit is
// set; the remainder is shifted back.
Word DivideByWord(Word const* u, unsigned m, Word d, Word* q) {
    const unsigned s = unsigned(std::countl_zero(d));
    const WordDivisor divisor(d << s);
    Word r = s ? u[m - 1] >> (64 - s) : 0;
    for (unsigned i = m; i-- > 0;) {
        const Word low = s ? (u[i] << s) | (i > 0 ? u[i - 1] >> (64 - s) : 0) : u[i];
        const Word qi = divisor.Divide(r, low, r);
        if (q) q[i] = qi;
    }
    return r >> s;
}

void DivideWords(Word const* u, unsigned m, Word const* v, unsigned n, Word* q, Word* r) {
    assert(m >= n && n >= 2 && v[n - 1] != 0);
    // Shift both so that the divisor's top bit is set; u gains a top word,
    // which keeps its top n words below the divisor.
    const unsigned s = unsigned(std::countl_zero(v[n - 1]));
    WordScratch<Word, 66> un(size_t(m) + 1), vn(n), qn(size_t(m) - n + 1);
    if (s) {
        for (unsigned i = n - 1; i > 0; --i) vn[i] = (v[i] << s) | (v[i - 1] >> (64 - s));
        vn[0] = v[0] << s;
        un[m] = u[m - 1] >> (64 - s);
        for (unsigned i = m - 1; i > 0; --i) un[i] = (u[i] << s) | (u[i - 1] >> (64 - s));
        un[0] = u[0] << s;
    } else {
        std::copy(v, v + n, vn.data());
        std::copy(u, u + m, un.data());
        un[m] = 0;
    }
    Word* quotient = q ? q : qn.data();
    if (n >= kRecursiveDivisionThreshold && m + 1 - n >= kRecursiveDivisionThreshold) {
        WordScratch<Word, 1> rn(n);
        DivideRecursive(quotient, un.data(), m + 1, vn.data(), n, rn.data());
        std::copy(rn.data(), rn.data() + n, un.data());
    } else {
        DivideSchoolbook(quotient, un.data(), m + 1, vn.data(), n);
    }
    if (s) {
        for (unsigned i = 0; i + 1 < n; ++i) r[i] = (un[i] >> s) | (un[i + 1] << (64 - s));
        r[n - 1] = un[n - 1] >> s;
    } else {
        std::copy(un.data(), un.data() + n, r);
    }
}

Word GcdOfWords(Word a, Word b) {
    if (a == 0) return b;
    if (b == 0) return a;
    const int k = std::countr_zero(a | b);
    a >>= std::countr_zero(a);
    do {
        b >>= std::countr_zero(b);
        if (a > b) std::swap(a, b);
        b -= a;
    } while (b);
    return a << k;
}

namespace {

// The bits of a from bit `shift` upward, as many as a word holds.
Word BitsFrom(Word const* a, unsigned n, unsigned shift) {
    const unsigned w = shift / 64, bits = shift % 64;
    if (w >= n) return 0;
    Word x = a[w] >> bits;
    if (bits && w + 1 < n) x |= a[w + 1] << (64 - bits);
    return x;
}

// Leading parts of this many bits keep every cofactor of an accepted step
// below 2^63 (they stay below the square root of the leading part).
constexpr unsigned kLeadingBits = 125;

// Euclid's steps on the leading parts x = a >> s, y = b >> s with their
// cofactors: after i steps (x_i, x_{i+1}) are the remainders, and
// x_i = (-1)^i (u_i x - v_i y) with u_i, v_i >= 0. A step is kept only when it
// is also a step of the full numbers, whatever the low bits cut off (Jebelean's
// conditions): the new remainder at least the cofactor that is subtracted, and
// the drop from the previous remainder at least the sum of the subtracted
// cofactors of both.
struct LehmerStep {
    Word u0 = 1, v0 = 0, u1 = 0, v1 = 1;
    unsigned steps = 0;

    void Run(u128 x, u128 y) {
        constexpr u128 kLargestQuotient = u128(1) << 62;
        while (y != 0) {
            u128 q = 1, r = x - y;
            for (int extra = 0; r >= y && extra < 3; ++extra) {
                r -= y;
                ++q;
            }
            if (r >= y) {
                q = x / y;
                if (q >= kLargestQuotient) return;
                r = x - q * y;
            }
            const u128 u2 = u0 + q * u1, v2 = v0 + q * v1;
            // Step steps + 1 gives remainder index steps + 2, of the parity of
            // steps: even subtracts v, odd subtracts u.
            const bool even = steps % 2 == 0;
            if (r < (even ? v2 : u2)) return;
            if (y - r < (even ? u1 + u2 : v1 + v2)) return;
            u0 = u1;
            v0 = v1;
            u1 = Word(u2);
            v1 = Word(v2);
            x = y;
            y = r;
            ++steps;
        }
    }
};

// a, b := the remainders x_i, x_{i+1} of the full numbers, in place over n
// words: for even i, a = u0 a - v0 b and b = v1 b - u1 a; for odd i the signs
// turn. Both results are non-negative and fit in n words.
template <bool kEven>
void ApplyLehmerStep(Word* a, Word* b, unsigned n, const LehmerStep& m) {
    Word ca = 0, cb = 0, cc = 0, cd = 0, borrow_a = 0, borrow_b = 0;
    for (unsigned i = 0; i < n; ++i) {
        const Word ai = a[i], bi = b[i];
        const u128 pa = u128(m.u0) * ai + ca, pb = u128(m.v0) * bi + cb;
        const u128 qa = u128(m.u1) * ai + cc, qb = u128(m.v1) * bi + cd;
        ca = Word(pa >> 64);
        cb = Word(pb >> 64);
        cc = Word(qa >> 64);
        cd = Word(qb >> 64);
        const Word plus_a = kEven ? Word(pa) : Word(pb), minus_a = kEven ? Word(pb) : Word(pa);
        const Word plus_b = kEven ? Word(qb) : Word(qa), minus_b = kEven ? Word(qa) : Word(qb);
        const Word da = plus_a - minus_a, db = plus_b - minus_b;
        a[i] = da - borrow_a;
        b[i] = db - borrow_b;
        borrow_a = Word(plus_a < minus_a) | Word(da < borrow_a);
        borrow_b = Word(plus_b < minus_b) | Word(db < borrow_b);
    }
}

} // namespace

// Lehmer's gcd with double-word steps: the cofactors of up to about 62 bits
// that Euclid's steps on 125-bit leading parts give replace those steps by one
// linear combination; a full division step when not one step is certain.
unsigned GcdWords(Word* a, unsigned na, Word* b, unsigned nb) {
    WordScratch<Word, 66> rem(na);
    while (nb > 1) {
        const unsigned bits = BitLength(a, na);
        const unsigned shift = bits > kLeadingBits ? bits - kLeadingBits : 0;
        const u128 x = (u128(BitsFrom(a, na, shift + 64)) << 64) | BitsFrom(a, na, shift);
        const u128 y = (u128(BitsFrom(b, nb, shift + 64)) << 64) | BitsFrom(b, nb, shift);
        LehmerStep step;
        step.Run(x, y);
        if (step.steps == 0) {
            // a, b := b, a mod b
            DivideWords(a, na, b, nb, nullptr, rem.data());
            std::copy(b, b + nb, a);
            na = nb;
            std::copy(rem.data(), rem.data() + nb, b);
            nb = TrimWords(b, nb);
            continue;
        }
        std::fill(b + nb, b + na, Word(0));
        if (step.steps % 2 == 0) {
            ApplyLehmerStep<true>(a, b, na, step);
        } else {
            ApplyLehmerStep<false>(a, b, na, step);
        }
        nb = TrimWords(b, na);
        na = TrimWords(a, na);
        assert(CompareWords(a, na, b, nb) > 0);
    }
    if (b[0] == 0) return na;
    a[0] = GcdWithWord(a, na, b[0]);
    return 1;
}

namespace {
// The inverse of an odd word modulo β: correct to 3 bits at the start, and
// each Newton step doubles the bits.
Word InverseOfOdd(Word d) {
    Word inverse = d;
    for (int i = 0; i < 5; ++i) inverse *= 2 - d * inverse;
    return inverse;
}
} // namespace

void DivideExactByWord(Word* q, Word const* u, unsigned n, Word d) {
    const int e = std::countr_zero(d);
    const Word odd = d >> e, inverse = InverseOfOdd(odd);
    Word carry = 0;
    for (unsigned i = 0; i < n; ++i) {
        const Word s = e ? (u[i] >> e) | (i + 1 < n ? u[i + 1] << (64 - e) : 0) : u[i];
        const Word x = s - carry;
        const Word qi = x * inverse;
        carry = Word((u128(qi) * odd) >> 64) + (s < carry ? 1 : 0);
        q[i] = qi;
    }
}

namespace {

// One step of the residue below: the word w less the carry, times d's inverse,
// gives the next carry.
inline Word HenselStep(Word w, Word carry, Word d, Word inverse) {
    const Word q = (w - carry) * inverse;
    return Word((u128(q) * d) >> 64) + (w < carry ? 1 : 0);
}

} // namespace

// For odd d, a residue r <= d with r = u β^-n (mod d): Hensel division, one word at
// a time from the low end, with two independent multiplications per word in
// place of a division. Since β is a unit mod d, gcd(r, d) = gcd(u, d).
Word ResidueModOdd(Word const* u, unsigned n, Word d) {
    const Word inverse = InverseOfOdd(d);
    Word carry = 0;
    for (unsigned i = 0; i < n; ++i) carry = HenselStep(u[i], carry, d, inverse);
    return carry;
}

namespace {

// u mod d for 1 < d < kFoldedModuloBound and n >= 2: the bound leaves room
// for six products of a word and a residue in 128 bits. The running value is kept unreduced in
// two words; each pass folds it and four more words into 128 bits through the
// residues of β^1 .. β^5, so the products of a pass are independent of each
// other and only one reduction is done, at the end.
Word ModuloByFolding(Word const* u, unsigned n, Word d) {
    const unsigned s = unsigned(std::countl_zero(d));
    const WordDivisor divisor(d << s);
    Word powers[6];
    powers[0] = 1;
    for (int j = 1; j < 6; ++j) {
        Word r;
        divisor.Divide(powers[j - 1] << s, 0, r);
        powers[j] = r >> s;
    }
    Word high = u[n - 1], low = u[n - 2];
    auto fold = [&](Word const* w, unsigned count) {
        u128 acc = u128(low) * powers[count] + u128(high) * powers[count + 1];
        for (unsigned t = 0; t < count; ++t) acc += u128(w[t]) * powers[t];
        high = Word(acc >> 64);
        low = Word(acc);
    };
    unsigned i = n - 2;
    for (; i >= 4; i -= 4) fold(u + i - 4, 4);
    if (i > 0) fold(u, i);
    // (high low) shifted by s spans three words, the top one below 2^s.
    Word r;
    divisor.Divide(s ? high >> (64 - s) : 0, (high << s) | (s ? low >> (64 - s) : 0), r);
    divisor.Divide(r, low << s, r);
    return r >> s;
}

} // namespace

// gcd(u, d) = gcd(u, 2^e) gcd(u, d / 2^e) for d = 2^e times an odd number.
Word GcdWithWord(Word const* u, unsigned n, Word d) {
    const int e = std::countr_zero(d);
    unsigned zeros = 0;
    for (unsigned i = 0; i < n && zeros < unsigned(e); ++i) {
        zeros += u[i] == 0 ? 64 : unsigned(std::countr_zero(u[i]));
        if (u[i] != 0) break;
    }
    const Word two_part = Word(1) << std::min(unsigned(e), zeros);
    const Word odd = d >> e;
    if (odd == 1) return two_part;
    const Word residue =
        n >= kFoldedModuloWords && odd < kFoldedModuloBound ? ModuloByFolding(u, n, odd) : ResidueModOdd(u, n, odd);
    return two_part * GcdOfWords(odd, residue);
}

namespace {

// a b + c as (high, low); never overflows.
inline Word MultiplyAdd(Word a, Word b, Word c, Word& high) {
    const u128 m = u128(a) * b;
    Word low = Word(m);
    high = Word(m >> 64);
    low += c;
    high += low < c ? 1 : 0;
    return low;
}

// The passes of AddFractionOverWord in one loop: the exact division, the
// products and the residue are separate carry chains, which the processor
// overlaps. kDivide is false for g = 1, kResidue false for an odd part 1,
// kUnit true for r = 1 (a unit fraction). Once q's words run out, the
// quotient's words are zero and so are its carry and d's words above nq.
template <bool kDivide, bool kResidue, bool kUnit>
Word AddFractionOverWordWith(Word* t, Word* d, Word const* p, unsigned np, Word const* q, unsigned nq, Word s, Word r,
                             Word g) {
    const unsigned e = unsigned(std::countr_zero(g));
    // s / g exactly, by the inverse: a hardware division costs more.
    const Word odd = g >> e, inverse = InverseOfOdd(odd), s_reduced = (s >> e) * inverse;
    const unsigned n = std::max(np, nq);
    Word cq = 0, cd = 0, ct = 0, cr = 0, cu = 0;
    auto step = [&](unsigned i, Word pi, Word low, Word high) __attribute__((always_inline)) {
        Word qi = low;
        if constexpr (kDivide) {
            // (x << 1) << (63 - e) is x << (64 - e), and 0 for e = 0.
            const Word w = (low >> e) | ((high << 1) << (63 - e));
            qi = (w - cq) * inverse;
            cq = Word((u128(qi) * odd) >> 64) + (w < cq ? 1 : 0);
        }
        d[i] = MultiplyAdd(qi, s, cd, cd);
        Word ti;
        if constexpr (kUnit) {
            ti = MultiplyAdd(pi, s_reduced, ct, ct);
            ti += qi;
            const Word over = ti < qi ? 1 : 0;
            ti += cu;
            cu = over + (ti < cu ? 1 : 0);
        } else {
            // Two chains, each carry below β: p s' + ct, then q' r + its low
            // word + cu.
            const Word lp = MultiplyAdd(pi, s_reduced, ct, ct);
            Word high;
            ti = MultiplyAdd(qi, r, lp, high);
            ti += cu;
            cu = high + (ti < cu ? 1 : 0);
        }
        t[i] = ti;
        if constexpr (kResidue) cr = HenselStep(ti, cr, odd, inverse);
    };
    const unsigned common = std::min(np, nq) - 1;
    unsigned i = 0;
    for (; i < common; ++i) step(i, p[i], q[i], q[i + 1]);
    for (; i < n; ++i) step(i, i < np ? p[i] : 0, i < nq ? q[i] : 0, i + 1 < nq ? q[i + 1] : 0);
    d[n] = cd;
    t[n] = ct + cu;
    t[n + 1] = t[n] < ct ? 1 : 0;
    if constexpr (kResidue) {
        cr = HenselStep(t[n], cr, odd, inverse);
        cr = HenselStep(t[n + 1], cr, odd, inverse);
    }
    return cr;
}

} // namespace

Word AddFractionOverWord(Word* t, Word* d, Word const* p, unsigned np, Word const* q, unsigned nq, Word s, Word r,
                         Word g) {
    const bool odd_part_one = (g >> std::countr_zero(g)) == 1;
    if (r == 1) {
        if (g == 1) return AddFractionOverWordWith<false, false, true>(t, d, p, np, q, nq, s, r, g);
        if (odd_part_one) return AddFractionOverWordWith<true, false, true>(t, d, p, np, q, nq, s, r, g);
        return AddFractionOverWordWith<true, true, true>(t, d, p, np, q, nq, s, r, g);
    }
    if (g == 1) return AddFractionOverWordWith<false, false, false>(t, d, p, np, q, nq, s, r, g);
    if (odd_part_one) return AddFractionOverWordWith<true, false, false>(t, d, p, np, q, nq, s, r, g);
    return AddFractionOverWordWith<true, true, false>(t, d, p, np, q, nq, s, r, g);
}
