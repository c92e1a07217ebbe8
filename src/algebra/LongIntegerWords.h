#pragma once

// Kernels on magnitudes held as 64-bit words, least significant first; the
// inside of LongInteger. Sizes are word counts. Unless a function says so, a
// result may not overlap an operand.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

using Word = uint64_t;

// A buffer on the stack for the sizes geometry produces, on the heap beyond.
template <class T, unsigned N>
class WordScratch {
public:
    explicit WordScratch(size_t n) {
        if (n > N) {
            m_heap.reset(new T[n]);
            m_data = m_heap.get();
        } else {
            m_data = m_local;
        }
    }
    WordScratch(WordScratch const&) = delete;
    WordScratch& operator=(WordScratch const&) = delete;
    T* data() { return m_data; }
    T& operator[](size_t i) { return m_data[i]; }

private:
    T m_local[N];
    std::unique_ptr<T[]> m_heap;
    T* m_data;
};

// The count without leading zero words, at least 1.
inline unsigned TrimWords(Word const* w, unsigned n) {
    while (n > 1 && w[n - 1] == 0) --n;
    return n;
}
// -1, 0 or 1 for trimmed operands.
int CompareWords(Word const* a, unsigned na, Word const* b, unsigned nb);
inline unsigned BitLength(Word const* a, unsigned n) { return n * 64 - unsigned(std::countl_zero(a[n - 1])); }

// r := a + b with na >= nb; r may be a. r has na words; returns the carry.
Word AddWords(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb);
// r := a - b with a >= b, na >= nb; r may be a. Returns the borrow.
Word SubtractWords(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb);
// a := a * m + carry_in over n words; returns the carry out.
Word MultiplyWordInPlace(Word* a, unsigned n, Word m, Word carry_in);
// r := a * m over n words; r may be a. Returns the carry out.
Word MultiplyByWord(Word* r, Word const* a, unsigned n, Word m);
// r := a * b with na >= nb >= 1; r has na + nb words.
void MultiplyWords(Word* r, Word const* a, unsigned na, Word const* b, unsigned nb);
// u mod d; when q is given it receives the m quotient words (q may be u).
Word DivideByWord(Word const* u, unsigned m, Word d, Word* q);
// q := u / d where d divides u exactly (Hensel division: multiplications by
// the inverse of d's odd part, from the low end); q may be u.
void DivideExactByWord(Word* q, Word const* u, unsigned n, Word d);
// u = q v + r for m >= n >= 2 and v[n-1] != 0; q (m - n + 1 words) may be
// null, r has n words.
void DivideWords(Word const* u, unsigned m, Word const* v, unsigned n, Word* q, Word* r);
// The gcd of trimmed nonzero a >= b, both overwritten; it is left in a and
// its word count returned.
unsigned GcdWords(Word* a, unsigned na, Word* b, unsigned nb);
// Binary gcd of two words.
Word GcdOfWords(Word a, Word b);
// gcd(u, d) of a nonzero u of n words and a nonzero word d.
Word GcdWithWord(Word const* u, unsigned n, Word d);

// The sum p/q + r/s of fractions with a one-word denominator s and a one-word
// numerator r, for g = gcd(q, s) and n = max(np, nq), in one pass: with
// q' = q / g, t := p (s / g) + r q' (n + 2 words) and d := q' s (n + 1
// words). Returns a residue of at most the odd part of g whose gcd with it is
// that of t (0 when the odd part is 1).
Word AddFractionOverWord(Word* t, Word* d, Word const* p, unsigned np, Word const* q, unsigned nq, Word s, Word r,
                         Word g);

// Whether multiplication runs on the mulx/adcx/adox kernels. They are used
// where the processor has them; tests switch them off to check the portable
// kernels, which give the same words.
bool WordKernelsUseAdx();
void SetWordKernelsUseAdx(bool use);

// Operand sizes from which the fast algorithms take over; tests pass sizes on
// both sides of them.
constexpr unsigned kKaratsubaThreshold = 32;
constexpr unsigned kToom3Threshold = 192;
constexpr unsigned kRecursiveDivisionThreshold = 40;
// From this size a word divisor's residue is taken by folding when the divisor
// is below the bound (at fewer words the setup costs more than it saves).
constexpr unsigned kFoldedModuloWords = 16;
constexpr Word kFoldedModuloBound = Word(1) << 61;
