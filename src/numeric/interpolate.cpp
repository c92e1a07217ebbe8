/*
 * Evaluates functions known at sample points, and builds approximate derivatives by interpolating
 * slope estimates taken at the same abscissas. The linear class looks up one interval and blends
 * its two ends. The polynomial class starts from the nearest sample and adds one correction per
 * stage from two work tables. The rational class inherits that walk and replaces just the two
 * virtual steps that fill and update the tables, so a change to the walk affects both.
 */
#include "numeric/interpolate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace {

// Samples closer than this to an end of a linear interpolant take the end value.
constexpr double kEndMargin = 1e-8;

SCReal Square(SCReal const& v) { return pow(v, SCReal(2)); }

// Work tables of Neville's scheme; small tables stay on the stack.
class NevilleTables {
public:
    // C and D are two halves of one block, each with room for n entries. The pointers refer to
    // storage inside this object, so an instance has to be used where it was built and not copied.
    explicit NevilleTables(int n) {
        if (n > kInline) {
            m_heap.resize(2 * static_cast<size_t>(n));
            m_c = m_heap.data();
            m_d = m_heap.data() + n;
        } else {
            m_c = m_inline.data();
            m_d = m_inline.data() + kInline;
        }
    }
    SCReal* C() { return m_c; }
    SCReal* D() { return m_d; }

private:
    static constexpr int kInline = 16;
    std::array<SCReal, 2 * kInline> m_inline;
    std::vector<SCReal> m_heap;
    SCReal* m_c;
    SCReal* m_d;
};

} // namespace

SCReal LinInterp(SCReal x0, SCReal y0, SCReal x1, SCReal y1, SCReal x) {
    return y0 + ((y1 - y0) * (x1 - x0).inverse()) * (x - x0);
}

// ---- samples ----

SCInterpolatingFunction::SCInterpolatingFunction(SCReal const* x, SCReal const* y, int n) {
    // The check comes before the pointer arithmetic below, which needs a non-negative n.
    if (n < 0) throw std::bad_array_new_length();
    m_x.assign(x, x + n);
    m_y.assign(y, y + n);
    m_n = n;
}

SCInterpolatingFunction::SCInterpolatingFunction(SCReal const* y, int n) {
    if (n < 0) throw std::bad_array_new_length();
    m_x.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) m_x.push_back(SCReal(i));
    m_y.assign(y, y + n);
    m_n = n;
}

SCInterpolatingFunction::SCInterpolatingFunction(std::vector<SCReal> x, std::vector<SCReal> y)
    : m_x(std::move(x)), m_y(std::move(y)) {
    // Five abscissas with three ordinates leave three samples, so m_n is valid for both tables.
    size_t n = std::min(m_x.size(), m_y.size());
    m_x.resize(n);
    m_y.resize(n);
    m_n = static_cast<int>(n);
}

// Tables of more than 20 samples start from a proportional guess and walk to the interval; shorter
// ones are scanned from the left. With 101 samples at 0, 1, ..., 100 and x = 42.5 the guess is 42,
// the upward walk stops at 43 and the result is 42. When the upward walk stops on a sample equal
// to x, the result is the interval ending there, or 0 at the first sample.
int SCInterpolatingFunction::IntervalContainingX(SCReal x) const {
    int const last_interval = std::max(m_n - 2, 0);
    auto clamp = [last_interval](int j) { return std::clamp(j, 0, last_interval); };
    int j = 0;
    if (m_n > 20) {
        double span = m_x[m_n - 1].AsDouble() - m_x[0].AsDouble();
        double guess = (x.AsDouble() - m_x[0].AsDouble()) / span * (m_n - 1);
        // Unordered data, a zero span or a non-finite x put the guess anywhere:
        // keep it on the table before truncating.
        if (!(guess > 0)) {
            // The negated comparison is also true for NaN, which must not reach the integer cast.
            j = 0;
        } else if (guess >= m_n - 1) {
            j = m_n - 1;
        } else {
            j = static_cast<int>(guess);
        }
        if (m_x[j] > x) {
            while (j >= 0 && m_x[j] > x) --j;
            return clamp(j);
        }
    }
    while (j < m_n && m_x[j] < x) ++j;
    return clamp(j - 1);
}

int SCInterpolatingFunction::closest_index(SCReal x) const {
    if (m_n < 2) return 0;
    int best = 0;
    SCReal best_distance = fabs(x - m_x[0]);
    for (int i = 1; i < m_n; ++i) {
        SCReal distance = fabs(x - m_x[i]);
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

void SCInterpolatingFunction::CloneData(std::vector<SCReal>& x, std::vector<SCReal>& y) const {
    x = m_x;
    y = m_y;
}

SCReal SCInterpolatingFunction::Slope(SCReal x0, SCReal y0, SCReal x1, SCReal y1) {
    return (y1 - y0) * (x1 - x0).inverse();
}

// Estimates the slope at the middle of three samples; the shorter chord weighs more.
SCReal SCInterpolatingFunction::Slope(SCReal x0, SCReal y0, SCReal x1, SCReal y1, SCReal x2, SCReal y2) {
    // The direction of the sum of the two chord vectors, each divided by its
    // squared length: (b L2^2 + d L1^2) / (a L2^2 + c L1^2).
    SCReal a = x1 - x0, b = y1 - y0, c = x2 - x1, d = y2 - y1;
    // For (0,0), (1,1), (2,4) the chords are (1,1) and (1,3), with squared lengths 2 and 10. The
    // numerator is 1*10 + 3*2 = 16 and the denominator 1*10 + 1*2 = 12, so the slope is 4/3. Both
    // carry a minus sign here, which cancels in the quotient.
    SCReal const minus_one(-1);
    SCReal minus_n = minus_one * (b * Square(c)) + minus_one * (d * Square(a)) + minus_one * (d * Square(b)) +
                     minus_one * (Square(d) * b);
    SCReal minus_q = minus_one * (c * Square(a)) + minus_one * (Square(c) * a) + minus_one * (Square(b) * c) +
                     minus_one * (Square(d) * a);
    return minus_n * pow(minus_q, minus_one);
}

void SCInterpolatingFunction::CreateDerivativeArrays(std::vector<SCReal>& x, std::vector<SCReal>& slopes) const {
    x = m_x;
    slopes.assign(static_cast<size_t>(m_n), SCReal(nt_indeterminate));
    if (m_n < 2) return;
    slopes[0] = Slope(m_x[0], m_y[0], m_x[1], m_y[1]);
    // With two samples this loop does not run, and both ends get the same chord slope.
    for (int i = 1; i + 1 < m_n; ++i) slopes[i] = Slope(m_x[i - 1], m_y[i - 1], m_x[i], m_y[i], m_x[i + 1], m_y[i + 1]);
    slopes[m_n - 1] = Slope(m_x[m_n - 2], m_y[m_n - 2], m_x[m_n - 1], m_y[m_n - 1]);
}

// ---- piecewise linear ----

SCReal SCLinearInterpolation::operator()(SCReal x) {
    if (m_n == 0) return SCReal(0);
    if (m_n == 1) return m_y[0];
    SCReal const margin(kEndMargin);
    // The margin reaches both ways: with a first abscissa of 0, x = 5e-9 and x = -5e-9 both give
    // y_0, while x = -1 is indeterminate.
    if (x < m_x[0] + margin) return x > m_x[0] - margin ? m_y[0] : SCReal(nt_indeterminate);
    SCReal const& last = m_x[m_n - 1];
    if (x > last - margin) return x < last + margin ? m_y[m_n - 1] : SCReal(nt_indeterminate);
    // At least two samples exist here, so j + 1 stays inside the table.
    int j = IntervalContainingX(x);
    return LinInterp(m_x[j], m_y[j], m_x[j + 1], m_y[j + 1], x);
}

std::unique_ptr<SCFunction> SCLinearInterpolation::clone() const {
    return std::make_unique<SCLinearInterpolation>(m_x, m_y);
}

std::unique_ptr<SCInterpolatingFunction> SCLinearInterpolation::CreateDerivativeFunction() const {
    std::vector<SCReal> x, slopes;
    CreateDerivativeArrays(x, slopes);
    return std::make_unique<SCLinearInterpolation>(std::move(x), std::move(slopes));
}

// ---- Neville ----

SCReal SCLagrange::operator()(SCReal x) {
    if (m_n == 0) return SCReal(nt_indeterminate);
    NevilleTables tables(m_n);
    SCReal* c = tables.C();
    SCReal* d = tables.D();
    int s = closest_index(x);
    InitializeCD(c, d, m_n);
    SCReal y = m_y[s];
    int k = s - 1;
    for (int m = 1; m < m_n; ++m) {
        // The tables are updated in place, so i must ascend: entry i needs c[i + 1] from the
        // previous stage, before it is overwritten.
        for (int i = 0; i < m_n - m; ++i) UpdateCD(c, d, x, i, m);
        SCReal correction;
        // Picks the correction that keeps the path near the middle of the shrinking table. The
        // other branch implies k >= 0, because m_n - m is at least 1. For samples (0,0), (1,1),
        // (2,4) and x = 1.5 the start is y = 1 with k = 0; stage 1 adds d[0] = 0.5, stage 2 adds
        // c[0] = 0.75, and the result is 2.25.
        if (2 * (k + 1) < m_n - m) {
            correction = c[k + 1];
        } else {
            correction = d[k];
            --k;
        }
        // Overwritten at each stage, so the last correction remains; with one sample the loop does
        // not run and m_error keeps its value.
        m_error = correction;
        y = y + correction;
    }
    return y;
}

std::unique_ptr<SCFunction> SCLagrange::clone() const { return std::make_unique<SCLagrange>(m_x, m_y); }

std::unique_ptr<SCInterpolatingFunction> SCLagrange::CreateDerivativeFunction() const {
    std::vector<SCReal> x, slopes;
    CreateDerivativeArrays(x, slopes);
    return std::make_unique<SCLagrange>(std::move(x), std::move(slopes));
}

void SCLagrange::InitializeCD(SCReal* c, SCReal* d, int n) {
    for (int i = 0; i < n; ++i) c[i] = d[i] = m_y[i];
}

// Turns the difference between neighbouring entries into the next pair of corrections. ho - hp
// equals x_i - x_(i+m), so x cancels from the divisor.
void SCLagrange::UpdateCD(SCReal* c, SCReal* d, SCReal x, int i, int m) {
    SCReal ho = m_x[i] - x;
    SCReal hp = m_x[i + m] - x;
    SCReal w = c[i + 1] - d[i];
    SCReal q = w * (ho - hp).inverse();
    d[i] = hp * q;
    c[i] = ho * q;
}

// ---- diagonal rational ----

std::unique_ptr<SCFunction> SCRationalInterpolant::clone() const {
    return std::make_unique<SCRationalInterpolant>(m_x, m_y);
}

std::unique_ptr<SCInterpolatingFunction> SCRationalInterpolant::CreateDerivativeFunction() const {
    std::vector<SCReal> x, slopes;
    CreateDerivativeArrays(x, slopes);
    return std::make_unique<SCRationalInterpolant>(std::move(x), std::move(slopes));
}

void SCRationalInterpolant::InitializeCD(SCReal* c, SCReal* d, int n) {
    // The small offset keeps the first denominators away from zero.
    for (int i = 0; i < n; ++i) {
        c[i] = m_y[i];
        d[i] = m_y[i] + SCReal(1e-8);
    }
}

void SCRationalInterpolant::UpdateCD(SCReal* c, SCReal* d, SCReal x, int i, int m) {
    SCReal w = c[i + 1] - d[i];
    SCReal h = m_x[i + m] - x;
    // t and w use the old d[i], so both are computed before the assignments below replace it.
    SCReal t = ((m_x[i] - x) * d[i]) * h.inverse();
    SCReal q = w * (t - c[i + 1]).inverse();
    d[i] = c[i + 1] * q;
    c[i] = t * q;
}
