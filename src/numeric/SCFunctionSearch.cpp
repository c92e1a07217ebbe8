/*
 * Narrows an interval around a point of interest by sampling a function, and builds the range and
 * domain queries of SCFunction on that. A searcher owns the positions and values, while its
 * evaluator looks at them in each Refine and decides whether to stop and which part to keep.
 * Refine shrinks the bracket only after the answer 0, so on success or failure the searcher still
 * holds the bracket that was judged. Some evaluators also remember a measure from the previous
 * step, which has to be set before a search begins.
 */
#include "numeric/SCFunctionSearch.h"

#include <cmath>

#include "mathlayout/SWInterval.h"
#include "numeric/SCFunction.h"

namespace {
// The two factors add up to 1, so they form weighted means of two positions. On [0, 1] the inner
// points fall at 0.382 and 0.618.
constexpr double kGoldenShort = 0.38197;
constexpr double kGoldenLong = 0.61803;

bool UsableTolerance(SCReal const& tolerance) {
    return tolerance.IsFinite() && std::isfinite(tolerance.AsDouble()) && tolerance.AsDouble() > 0;
}

// An infinite value counts as defined here, because only the indeterminate state is compared.
bool BothIndeterminateOrNot(SCReal const& a, SCReal const& b) { return a.IsIndeterminate() == b.IsIndeterminate(); }
} // namespace

bool SCFunctionFiniteInterval(SCReal const& low, SCReal const& high) {
    return low.IsFinite() && high.IsFinite() && std::isfinite(low.AsDouble()) && std::isfinite(high.AsDouble());
}

BisectionSearcher::BisectionSearcher(SCReal low, SCReal high, SCFunction* f, BisectionEvaluator* e)
    : m_low(low), m_high(high), m_function(f), m_evaluator(e) {
    m_low_value = (*f)(low);
    m_high_value = (*f)(high);
}

// Saves two evaluations when the end values are known; they must come from the same function at
// low and high.
BisectionSearcher::BisectionSearcher(SCReal low, SCReal high, SCReal low_value, SCReal high_value, SCFunction* f,
                                     BisectionEvaluator* e)
    : m_low(low), m_high(high), m_low_value(low_value), m_high_value(high_value), m_function(f), m_evaluator(e) {}

int BisectionSearcher::Refine() {
    m_middle = SCReal(0.5) * (m_low + m_high);
    m_middle_value = (*m_function)(m_middle);
    // An evaluator that continues without setting side keeps the lower part.
    int side = 0;
    int r = m_evaluator->Evaluate(this, side);
    if (r != 0) return r;
    if (side == 1) {
        m_low = m_middle;
        m_low_value = m_middle_value;
    } else {
        m_high = m_middle;
        m_high_value = m_middle_value;
    }
    return 0;
}

int BisectionSearcher::Search() {
    if (!SCFunctionFiniteInterval(m_low, m_high)) return numeric_not_found;
    for (int i = 0; i < kSCFunctionSearchMaxSteps; ++i) {
        int r = Refine();
        if (r != 0) return r;
    }
    return numeric_not_found;
}

GoldenSectionSearcher::GoldenSectionSearcher(SCReal a, SCReal b, SCFunction* f, GoldenSectionEvaluator* e)
    : m_function(f), m_evaluator(e) {
    m_x[0] = a;
    m_x[3] = b;
    m_x[1] = SCReal(kGoldenLong) * a + SCReal(kGoldenShort) * b;
    m_x[2] = SCReal(kGoldenLong) * m_x[1] + SCReal(kGoldenShort) * b;
    for (int i = 0; i < 4; ++i) m_f[i] = (*f)(m_x[i]);
}

GoldenSectionSearcher::GoldenSectionSearcher(SCReal a, SCReal m, SCReal b, SCFunction* f, GoldenSectionEvaluator* e)
    : m_function(f), m_evaluator(e) {
    m_x[0] = a;
    m_x[1] = m;
    m_x[3] = b;
    // The second inner point depends on m and b alone, wherever m lies. For a = 0, m = 5 and b =
    // 10 it is 6.91.
    m_x[2] = SCReal(kGoldenLong) * m + SCReal(kGoldenShort) * b;
    for (int i = 0; i < 4; ++i) m_f[i] = (*f)(m_x[i]);
}

GoldenSectionSearcher::GoldenSectionSearcher(SCReal a, SCReal m, SCReal b, SCReal fa, SCReal fm, SCReal fb,
                                             SCFunction* f, GoldenSectionEvaluator* e)
    : m_function(f), m_evaluator(e) {
    m_x[0] = a;
    m_x[1] = m;
    m_x[3] = b;
    m_x[2] = SCReal(kGoldenLong) * m + SCReal(kGoldenShort) * b;
    m_f[0] = fa;
    m_f[1] = fm;
    m_f[3] = fb;
    m_f[2] = (*f)(m_x[2]);
}

int GoldenSectionSearcher::Refine() {
    int side = 0;
    int r = m_evaluator->Evaluate(this, side);
    if (r != 0) return r;
    if (side == 1) {
        // The shift runs from the left so that no value is overwritten before it is copied, and
        // one new evaluation is enough. Positions 0, 0.382, 0.618, 1 become 0.382, 0.618, 0.764,
        // 1.
        m_x[0] = m_x[1];
        m_f[0] = m_f[1];
        m_x[1] = m_x[2];
        m_f[1] = m_f[2];
        m_x[2] = SCReal(kGoldenLong) * m_x[1] + SCReal(kGoldenShort) * m_x[3];
        m_f[2] = (*m_function)(m_x[2]);
    } else {
        // Not the mirror image: the new point lies 0.38197 of the way from x0
        // to the new x2.
        m_x[3] = m_x[2];
        m_f[3] = m_f[2];
        m_x[2] = m_x[1];
        m_f[2] = m_f[1];
        // From 0, 0.382, 0.618, 1 the positions become 0, 0.146, 0.382, 0.618. x2 must already
        // hold its new value here.
        m_x[1] = SCReal(kGoldenLong) * m_x[0] + SCReal(kGoldenShort) * m_x[2];
        m_f[1] = (*m_function)(m_x[1]);
    }
    return 0;
}

int GoldenSectionSearcher::Search() {
    if (!SCFunctionFiniteInterval(m_x[0], m_x[3])) return numeric_not_found;
    for (int i = 0; i < kSCFunctionSearchMaxSteps; ++i) {
        int r = Refine();
        if (r != 0) return r;
    }
    return numeric_not_found;
}

int DomainBoundaryEvaluator::Evaluate(BisectionSearcher* s, int& side) {
    if (!UsableTolerance(m_tolerance)) return numeric_not_found;
    // A middle of the same state as the low end has the boundary above it. If the function is
    // defined up to 3 on [0, 8], the middle 4 keeps [0, 4] and then the middle 2 keeps [2, 4].
    side = BothIndeterminateOrNot(s->m_middle_value, s->m_low_value) ? 1 : 0;
    return s->m_middle - s->m_low < m_tolerance ? numeric_found : 0;
}

int RootEvaluator::Evaluate(BisectionSearcher* s, int& side) {
    if (!UsableTolerance(m_x_tolerance)) return numeric_not_found;
    if (!s->m_middle_value.IsFinite()) return numeric_not_found;
    if (fabs(s->m_middle_value) < m_value_tolerance) return numeric_found;
    // Values -2 and 3 give a product of -6, so the sign change lies in the lower half. A low value
    // of exactly zero also keeps the lower half, which closes in on that end.
    side = s->m_low_value * s->m_middle_value <= SCReal(0) ? 0 : 1;
    // Width alone is enough here, so a finite jump across zero is reported as found as well.
    return s->m_middle - s->m_low < m_x_tolerance ? numeric_found : 0;
}

int TwoSidedAsymptoteEvaluator::Evaluate(BisectionSearcher* s, int& side) {
    if (!UsableTolerance(m_tolerance)) return numeric_not_found;
    if (s->m_middle_value.IsInfinite()) return numeric_found;
    if (s->m_middle_value.IsIndeterminate()) return numeric_not_found;
    SCReal d1 = s->m_middle_value - s->m_low_value;
    SCReal d2 = s->m_high_value - s->m_middle_value;
    SCReal slope;
    // At a jump in direction sign one half moves with sign and the other against it; if both move
    // with it, the function is merely monotonic. For 1/x on [-1, 2] with sign 1 the middle value 2
    // gives d1 = 3 and d2 = -1.5, so the lower half is kept.
    if (d1 * m_sign > SCReal(0)) {
        if (d2 * m_sign > SCReal(0)) return numeric_not_found;
        slope = d1;
        side = 0;
    } else {
        slope = d2;
        side = 1;
    }
    // The difference is not divided by the width, so it has to hold or grow while the bracket
    // halves. In the 1/x example it goes from 3 to 6. The first comparison uses what m_last_slope
    // held before the search.
    if (slope * m_sign < m_last_slope * m_sign) return numeric_not_found;
    m_last_slope = slope;
    return s->m_middle - s->m_low < m_tolerance ? numeric_found : 0;
}

namespace {
// The side, infinite-value and width decisions shared by the optimum and
// the one-sided asymptote.
int GoldenSectionOptimumStep(GoldenSectionSearcher const& s, SCReal const& sign, SCReal const& tolerance, int& side) {
    SCReal const* x = s.m_x;
    SCReal const* f = s.m_f;
    // The comparison is strict, so equal values keep the upper part. The width tested is that of
    // the part about to be kept, not of the whole bracket.
    if (f[1] * sign > f[2] * sign) {
        side = 0;
        if (f[1].IsInfinite()) return numeric_found;
        return x[2] - x[0] < tolerance ? numeric_found : 0;
    }
    side = 1;
    if (f[2].IsInfinite()) return numeric_found;
    return x[3] - x[1] < tolerance ? numeric_found : 0;
}
} // namespace

int OptimumEvaluator::Evaluate(GoldenSectionSearcher* s, int& side) {
    if (!UsableTolerance(m_tolerance)) return numeric_not_found;
    return GoldenSectionOptimumStep(*s, m_sign, m_tolerance, side);
}

int SignChangeEvaluator::Evaluate(GoldenSectionSearcher* s, int& side) {
    if (!UsableTolerance(m_tolerance)) return numeric_not_found;
    if (!PossibleSignChange(s)) return numeric_not_found;
    SCReal const* x = s->m_x;
    SCReal const* f = s->m_f;
    // sign * f is expected to climb towards zero from below, and rounding may stop it just short.
    // For (x - 1)^2 with sign -1 this accepts an x within about 1e-4 of 1.
    SCReal const reached(-1e-8);
    if (f[1] * m_sign > f[2] * m_sign) {
        side = 0;
        if (f[1] * m_sign > reached) return numeric_found;
        // Unlike the optimum search, a narrow bracket means failure here: the extreme was located
        // but does not reach zero, as with (x - 1)^2 + 1.
        return x[2] - x[0] < m_tolerance ? numeric_not_found : 0;
    }
    side = 1;
    if (f[2] * m_sign > reached) return numeric_found;
    return x[3] - x[1] < m_tolerance ? numeric_not_found : 0;
}

int OneSidedAsymptoteEvaluator::Evaluate(GoldenSectionSearcher* s, int& side) {
    if (!UsableTolerance(m_tolerance)) return numeric_not_found;
    SCReal const* x = s->m_x;
    SCReal const* f = s->m_f;
    int w = GoldenSectionOptimumStep(*s, m_sign, m_tolerance, side);
    // Leaves before the slopes are formed, since an infinite value would make them meaningless.
    if (w == numeric_found && f[side == 0 ? 1 : 2].IsInfinite()) return numeric_found;
    SCReal p, q;
    if (side == 0) {
        p = (f[1] - f[0]) * (x[1] - x[0]).inverse();
        q = (f[3] - f[1]) * (x[3] - x[1]).inverse();
    } else {
        p = (f[2] - f[0]) * (x[2] - x[0]).inverse();
        q = (f[3] - f[2]) * (x[3] - x[2]).inverse();
    }
    // p and q are the slopes left and right of the better inner point, and their difference over
    // the width measures how sharp the peak is. Slopes 3 and -2 over a width of 2 with sign 1 give
    // 1.25.
    SCReal c = (SCReal(0.5) * (p - q)) * m_sign * (x[3] - x[0]).inverse();
    if (c < m_last_curvature) return numeric_not_found;
    m_last_curvature = c;
    // The width decision counts only after the curvature test, so a narrow bracket whose peak has
    // flattened still fails.
    return w;
}

SWInterval SCFunction::ApproximateRange(SWInterval const& interval, SCReal step) {
    SCReal low = interval.Low();
    SCReal high = interval.High();
    if (fabs(step) < SCReal(1e-8)) step = SCReal(0.025) * (high - low);
    SCReal smallest(0), largest(0);
    // A step that does not move forward, or an interval that is not finite,
    // would sample for ever.
    if (!SCFunctionFiniteInterval(low, high) || !UsableTolerance(step)) return SWInterval(smallest, largest);
    bool any = false;
    SCReal x = low;
    // The small margin lets the sample at high take part even when the repeated additions
    // overshoot it slightly.
    SCReal end = high + SCReal(1e-8);
    // At most 1,000,000 samples are taken. On [0, 10] with a step of 1e-6 the range therefore
    // covers only about [0, 1].
    for (int i = 0; x <= end && i < kSCFunctionSearchMaxSteps * 100; ++i) {
        SCReal v = (*this)(x);
        if (v.IsFinite()) {
            if (!any) {
                // The first finite sample replaces both zeros, so values between 3 and 5 give [3,
                // 5] and not [0, 5].
                smallest = largest = v;
                any = true;
            } else {
                if (v > largest) largest = v;
                if (v < smallest) smallest = v;
            }
        }
        x = x + step;
    }
    return SWInterval(smallest, largest);
}

SCReal SCFunction::FindValidPoint(SWInterval const& interval, int n, numeric_result& result) {
    result = numeric_not_found;
    SCReal x = interval.Low();
    if (n <= 0) return x;
    // The ends are not probed: three points on [0, 4] are 1, 2 and 3.
    SCReal step = (interval.High() - interval.Low()) * SCReal(n + 1).inverse();
    for (int i = 0; i < n; ++i) {
        x = x + step;
        if (!(*this)(x).IsIndeterminate()) {
            result = numeric_found;
            return x;
        }
    }
    return x;
}

SWInterval SCFunction::ValidDomainSubset(SWInterval const& interval, SCReal tolerance) {
    SCReal low = interval.Low();
    SCReal high = interval.High();
    if (!SCFunctionFiniteInterval(low, high)) return interval;
    SCReal a = (*this)(low);
    SCReal b = (*this)(high);
    // A defined inner point splits the interval into two with one undefined end each, so the
    // recursive calls go straight to the bisection. If the 50 probes find none, the interval is
    // returned as it came.
    if (a.IsIndeterminate() && b.IsIndeterminate()) {
        numeric_result found = numeric_not_found;
        SCReal p = FindValidPoint(interval, 50, found);
        if (found == numeric_found)
            return SWInterval(ValidDomainSubset(SWInterval(low, p), tolerance).Low(),
                              ValidDomainSubset(SWInterval(p, high), tolerance).High());
    }
    // With both ends defined the whole interval is returned; a gap inside it is not looked for.
    if (BothIndeterminateOrNot(a, b)) return interval;
    DomainBoundaryEvaluator boundary;
    boundary.m_tolerance = tolerance;
    BisectionSearcher searcher(low, high, a, b, this, &boundary);
    // The result can be ignored: the ends are finite, so at least one Refine has run and m_middle
    // is set.
    searcher.Search();
    SCReal m = searcher.m_middle;
    bool defined = !(*this)(m).IsIndeterminate();
    // The last middle may lie on the undefined side, and then the bracket end on the defined side
    // is taken. If the function is defined from 3 on [0, 8] and the tolerance is 1, the search
    // stops at 2.5 in the bracket [2, 3], and the result is [3, 8].
    if (a.IsIndeterminate()) return defined ? SWInterval(m, high) : SWInterval(searcher.m_high, high);
    return defined ? SWInterval(low, m) : SWInterval(low, searcher.m_low);
}
