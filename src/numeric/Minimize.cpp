/*
 * Searches a function for its extremum by walking a triple of points over the defined part of the
 * domain, refining triples whose middle value stands out and keeping the best. MinFinder drives
 * the walk and leaves the refinement to a virtual method, here a golden-section search. In the
 * brackets the sign turns both directions into one comparison: values are multiplied by it and the
 * larger product wins. A separate scan samples middle values for a rough range.
 */
#include "numeric/Minimize.h"

#include "mathlayout/SWInterval.h"
#include "numeric/SCFunction.h"
#include "numeric/SCFunctionSearch.h"

int MinFinder::FindMin(SCReal& x, SCReal& value) {
    if (!SCFunctionFiniteInterval(m_domain_low, m_domain_high) || !SCFunctionFiniteInterval(m_tolerance, m_tolerance) ||
        !(m_tolerance.AsDouble() > 0)) {
        x = value = SCReal(nt_indeterminate);
        return numeric_not_found;
    }
    SWInterval v = m_function->ValidDomainSubset(SWInterval(m_domain_low, m_domain_high), m_tolerance);
    SCReal h = (v.High() - v.Low()) * SCReal(0.01);
    SCReal const s(m_sign);
    // The curvature limits scale with the step: a defined width of 10 gives step 0.1, doubling
    // below 0.01 and halving above 0.7.
    MinBracketFinder walker(m_function, v, m_sign, h, h * SCReal(0.1), h * SCReal(7), m_tolerance);
    int result = numeric_not_found;
    for (int i = 0; i < kFunctionWalkerMaxSteps && walker.Advance(); ++i) {
        if (walker.BracketMin() != numeric_found) continue;
        SCReal c, cv;
        SCReal const* p = walker.m_points;
        // A bracket whose refinement fails is dropped and the walk goes on.
        if (FindBracketedMin(p[0], p[1], p[2], c, cv) != numeric_found) continue;
        // For a minimum s is -1, so 2 replaces 3 because -2 > -3.
        if (result == numeric_not_found || cv * s > value * s) {
            x = c;
            value = cv;
            result = numeric_found;
        }
    }
    SCReal fa = (*m_function)(v.Low());
    SCReal fb = (*m_function)(v.High());
    // The ends compete by plain value whatever the sign.
    if (result == numeric_not_found) {
        x = v.High();
        value = fb;
        if (fa < fb) {
            x = v.Low();
            value = fa;
        }
    } else {
        if (fa < value) {
            x = v.Low();
            value = fa;
        }
        if (fb < value) {
            x = v.High();
            value = fb;
        }
    }
    // Once the domain was accepted, a result of not found still leaves the better end in x and
    // value.
    return result;
}

int GoldenSectionMinFinder::FindBracketedMin(SCReal a, SCReal b, SCReal c, SCReal& x, SCReal& value) {
    OptimumEvaluator evaluator;
    evaluator.m_tolerance = m_tolerance;
    evaluator.m_sign = SCReal(m_sign);
    GoldenSectionSearcher searcher(a, b, c, m_function, &evaluator);
    int r = searcher.Search();
    if (r == numeric_found) {
        // The searcher's middle point is the refined one; on failure the outputs stay as they
        // were.
        x = searcher.m_x[1];
        value = searcher.m_f[1];
    }
    return r;
}

MinBracketFinder::MinBracketFinder(SCFunction* f, SWInterval const& interval, int sign, SCReal step,
                                   SCReal doubling_ratio, SCReal halving_ratio, SCReal tolerance)
    : FunctionWalker(f, interval, step, false),
      m_tolerance(tolerance),
      m_doubling_ratio(doubling_ratio),
      m_halving_ratio(halving_ratio),
      m_sign(sign) {}

int MinBracketFinder::ScaleChangeDirection() {
    return FunctionWalkerCurvatureDirection(*this, m_doubling_ratio, m_halving_ratio);
}

int MinBracketFinder::BracketMin() {
    SCReal const s(m_sign);
    SCReal const* y = m_values;
    // Strict on both sides, so equal neighbours on a plateau give no bracket.
    return y[1] * s > y[0] * s && y[1] * s > y[2] * s ? numeric_found : numeric_not_found;
}

ApproximateMaxMinFinder::ApproximateMaxMinFinder(SCFunction* f, SWInterval const& interval, SCReal step,
                                                 SCReal doubling_ratio, SCReal halving_ratio, SCReal tolerance)
    : FunctionWalker(f, interval, step, false),
      m_tolerance(tolerance),
      m_doubling_ratio(doubling_ratio),
      m_halving_ratio(halving_ratio) {}

int ApproximateMaxMinFinder::ScaleChangeDirection() {
    return FunctionWalkerCurvatureDirection(*this, m_doubling_ratio, m_halving_ratio);
}

bool ApproximateMaxMinFinder::AcceptableSlope() {
    SCReal dx = m_points[1] - m_points[0];
    if (fabs(dx) < SCReal(1e-8)) return false;
    // A rise of 2 over 0.01 is a slope of 200 and is refused, which keeps samples on very steep
    // stretches out of the range.
    return !(fabs((m_values[1] - m_values[0]) * dx.inverse()) > SCReal(100));
}

void ApproximateMaxMinFinder::FindMaxMin(SCReal& smallest, SCReal& largest) {
    if (fabs(m_tolerance) < SCReal(1e-8)) return;
    if (!SCFunctionFiniteInterval(m_low, m_high)) return;
    bool any = false;
    // The walk is not rewound, so one object serves one scan.
    for (int i = 0; i < kFunctionWalkerMaxSteps && Advance(); ++i) {
        if (!AcceptableSlope() || !m_values[1].IsFinite()) continue;
        SCReal const& y = m_values[1];
        if (!any) {
            smallest = largest = y;
            any = true;
        } else if (y > largest) {
            largest = y;
        } else if (y < smallest) {
            smallest = y;
        }
    }
}
