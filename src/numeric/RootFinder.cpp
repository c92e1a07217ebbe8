/*
 * Finds a root in two stages: a walk over the defined part of the domain looks for an interval
 * where the function changes sign, then bisection narrows it. RootFinder joins the stages, and
 * RootBracketFinder judges the triples of the walk. When the domain is not known, an outer loop
 * repeats the whole search on a domain scaled by a factor, with the tolerances scaled alike, until
 * it finds a root or uses up its attempts.
 */
#include "numeric/RootFinder.h"

#include "mathlayout/SWInterval.h"
#include "numeric/SCFunction.h"
#include "numeric/SCFunctionSearch.h"

namespace {
bool RootFinderUsableTolerance(SCReal const& tolerance) {
    return SCFunctionFiniteInterval(tolerance, tolerance) && tolerance.AsDouble() > 0;
}
} // namespace

int RootFinder::FindRoot(SCReal& root) {
    // The initial 0 to 1 is not searched: a successful BracketRoot has replaced it.
    SWInterval bracket(SCReal(0), SCReal(1));
    if (BracketRoot(bracket) != numeric_found) return numeric_not_found;
    return FindBracketedRoot(bracket, root);
}

int RootFinder::BracketRoot(SWInterval& bracket) {
    // Each of these would keep the walk or the searches from ending.
    if (!SCFunctionFiniteInterval(m_domain_low, m_domain_high) || !RootFinderUsableTolerance(m_x_tolerance))
        return numeric_not_found;
    SWInterval v = m_function->ValidDomainSubset(SWInterval(m_domain_low, m_domain_high), m_x_tolerance);
    // A width of 10 starts with a step of 0.2, so a triple covers 0.4, and the next one begins
    // where it ended.
    SCReal step = (v.High() - v.Low()) * SCReal(0.02);
    RootBracketFinder walker(m_function, v, step, SCReal(0.01), SCReal(0.1), m_x_tolerance);
    // The walk goes upward and stops at the first bracket, so roots further up are not looked for.
    for (int i = 0; i < kFunctionWalkerMaxSteps && walker.Advance(); ++i)
        if (walker.BracketRoot(bracket) == numeric_found) return numeric_found;
    return numeric_not_found;
}

int BisectionRootFinder::FindBracketedRoot(SWInterval bracket, SCReal& root) {
    RootEvaluator evaluator;
    evaluator.m_x_tolerance = m_x_tolerance;
    evaluator.m_value_tolerance = m_value_tolerance;
    BisectionSearcher searcher(bracket.Low(), bracket.High(), m_function, &evaluator);
    int r = searcher.Search();
    if (r == numeric_found) root = searcher.m_middle;
    return r;
}

RootBracketFinder::RootBracketFinder(SCFunction* f, SWInterval const& domain, SCReal step, SCReal doubling_ratio,
                                     SCReal halving_ratio, SCReal tolerance)
    : FunctionWalker(f, domain, step, true),
      m_tolerance(tolerance),
      m_doubling_ratio(doubling_ratio),
      m_halving_ratio(halving_ratio) {}

int RootBracketFinder::ScaleChangeDirection() {
    return FunctionWalkerCurvatureDirection(*this, m_doubling_ratio, m_halving_ratio);
}

int RootBracketFinder::BracketRoot(SWInterval& bracket) {
    SCReal const* x = m_points;
    SCReal const* y = m_values;
    SCReal const zero(0);
    int sign = 0;
    if (y[0] > zero) {
        if (y[1] < zero) {
            bracket = SWInterval(x[0], x[1]);
            return numeric_found;
        }
        // The first half showed no change, so the second is tried; a zero exactly at x[1] becomes
        // the low end of this bracket.
        if (y[2] < zero) {
            bracket = SWInterval(x[1], x[2]);
            return numeric_found;
        }
        // No sample is below zero here. Values 4, 1, 4 may hide a crossing between the samples and
        // go on to the search; a flat 1, 1, 1 does not.
        if (!(y[1] < y[0] - SCReal(1e-12) && y[1] < y[2] - SCReal(1e-12))) return numeric_not_found;
        sign = -1;
    } else {
        // A y[0] of exactly zero comes to this branch and brackets a root as soon as a later value
        // is positive.
        if (y[1] > zero) {
            bracket = SWInterval(x[0], x[1]);
            return numeric_found;
        }
        if (y[2] > zero) {
            bracket = SWInterval(x[1], x[2]);
            return numeric_found;
        }
        // A hump of values not above zero; the margin is wider than the dip's.
        if (!(y[1] > y[0] - SCReal(1e-8) && y[1] > y[2] - SCReal(1e-8))) return numeric_not_found;
        sign = 1;
    }
    SignChangeEvaluator evaluator;
    evaluator.m_tolerance = m_tolerance;
    evaluator.m_sign = SCReal(sign);
    GoldenSectionSearcher searcher(x[0], x[2], m_function, &evaluator);
    if (searcher.Search() != numeric_found) return numeric_not_found;
    // x[0] stays the low end because its value is known to lie on the starting side; the search
    // supplies the other end.
    bracket = SWInterval(x[0], searcher.m_x[1]);
    return numeric_found;
}

UnknownDomainRootFinder::UnknownDomainRootFinder(SCFunction* f, SWInterval const& domain, SCReal x_tolerance,
                                                 SCReal value_tolerance, int attempts, SCReal factor, int sign_type)
    : m_function(f),
      m_x_tolerance(x_tolerance),
      m_value_tolerance(value_tolerance),
      m_domain_low(domain.Low()),
      m_domain_high(domain.High()),
      m_attempts(attempts),
      m_factor(factor),
      m_sign_type(sign_type) {}

int UnknownDomainRootFinder::FindRoot(SCReal& root) {
    // Type 3 makes a single attempt on the range from 0 to pi, whatever domain and number of
    // attempts were given.
    if (m_sign_type == 3) {
        m_domain_low = SCReal(0);
        m_domain_high = SCReal(3.141592653589793);
        return FindRootFixedDomain(SWInterval(m_domain_low, m_domain_high), m_x_tolerance, m_value_tolerance, root);
    }
    if (m_attempts <= 0) return numeric_not_found;
    int m = numeric_not_found;
    for (int attempt = 0; attempt < m_attempts; ++attempt) {
        AdjustDomainToSignType();
        SWInterval domain(m_domain_low, m_domain_high);
        m = FindRootFixedDomain(domain, m_x_tolerance, m_value_tolerance, root);
        // Scaling comes before the test for success, so the members end up holding the next
        // attempt's values, and another call continues from there. With factor 2 a tolerance of
        // 0.001 becomes 0.002, then 0.004.
        SWInterval wider = domain * m_factor;
        m_domain_low = wider.Low();
        m_domain_high = wider.High();
        m_x_tolerance = m_x_tolerance * m_factor;
        m_value_tolerance = m_value_tolerance * m_factor;
        if (m == numeric_found) break;
    }
    return m;
}

void UnknownDomainRootFinder::AdjustDomainToSignType() {
    // Taken before either end moves. Type 1 turns -4 to 2, with half width 3, into 0 to 3, and -1
    // to 5 into 0 to 5; type 2 mirrors this, so -2 to 4 becomes -3 to 0.
    SCReal half_width = SCReal(0.5) * (m_domain_high - m_domain_low);
    SCReal const zero(0);
    if (m_sign_type == 1) {
        if (m_domain_low < zero) {
            m_domain_low = zero;
            if (m_domain_high < half_width) m_domain_high = half_width;
        }
    } else if (m_sign_type == 2) {
        if (m_domain_high > zero) {
            m_domain_high = zero;
            if (m_domain_low > -half_width) m_domain_low = -half_width;
        }
    }
}

UnknownDomainBisectionRootFinder::UnknownDomainBisectionRootFinder(SCFunction* f, SWInterval const& domain,
                                                                   SCReal x_tolerance, SCReal value_tolerance,
                                                                   int attempts, SCReal factor, int sign_type)
    : UnknownDomainRootFinder(f, domain, x_tolerance, value_tolerance, attempts, factor, sign_type) {
    // The function reaches m_finder only here, while the domain and tolerances are set again for
    // each attempt.
    m_finder.m_function = f;
    m_finder.m_domain_low = domain.Low();
    m_finder.m_domain_high = domain.High();
    m_finder.m_x_tolerance = x_tolerance;
    m_finder.m_value_tolerance = value_tolerance;
}

int UnknownDomainBisectionRootFinder::FindRootFixedDomain(SWInterval domain, SCReal x_tolerance, SCReal value_tolerance,
                                                          SCReal& root) {
    m_finder.m_domain_low = domain.Low();
    m_finder.m_domain_high = domain.High();
    m_finder.m_x_tolerance = x_tolerance;
    m_finder.m_value_tolerance = value_tolerance;
    return m_finder.FindRoot(root);
}
