#pragma once

// Numeric roots of an SCFunction: a walk over the defined part of a domain
// brackets a sign change (or a dip that reaches zero), which bisection then
// narrows. The finders live on their users' stacks and own no function.

#include "algebra/SCPrimitiveReal.h"
#include "numeric/FunctionWalker.h"

class SCFunction;
class SWInterval;

// The starting tolerances on x and on the function value.
constexpr double INITIAL_XTOL = 1e-4;
constexpr double INITIAL_YTOL = 1e-4;

class RootFinder {
public:
    RootFinder() = default;
    RootFinder(RootFinder const&) = default;
    RootFinder& operator=(RootFinder const&) = default;

    // 2 with root set, or 1 with root untouched. A domain that is not finite
    // or an x tolerance that is not positive gives 1 at once.
    int FindRoot(SCReal& root);
    int BracketRoot(SWInterval& bracket);
    virtual int FindBracketedRoot(SWInterval bracket, SCReal& root) = 0;

    SCFunction* m_function = nullptr;
    SCReal m_x_tolerance = SCReal(0);
    SCReal m_value_tolerance = SCReal(0);
    SCReal m_domain_low = SCReal(0);
    SCReal m_domain_high = SCReal(1);

protected:
    ~RootFinder() = default;
};

class BisectionRootFinder : public RootFinder {
public:
    int FindBracketedRoot(SWInterval bracket, SCReal& root) override;
};

// The walk that brackets a root: whole triples, its step steered by the
// curvature of the values.
class RootBracketFinder : public FunctionWalker {
public:
    RootBracketFinder(SCFunction* f, SWInterval const& domain, SCReal step, SCReal doubling_ratio, SCReal halving_ratio,
                      SCReal tolerance);

    int ScaleChangeDirection() override;
    // 2 with the bracket set when the current triple holds a sign change.
    int BracketRoot(SWInterval& bracket);

    SCReal m_tolerance;
    SCReal m_doubling_ratio;
    SCReal m_halving_ratio;
};

// Widens the domain and the tolerances by the factor after each attempt.
class UnknownDomainRootFinder {
public:
    UnknownDomainRootFinder(SCFunction* f, SWInterval const& domain, SCReal x_tolerance, SCReal value_tolerance,
                            int attempts, SCReal factor, int sign_type);
    UnknownDomainRootFinder(UnknownDomainRootFinder const&) = default;
    UnknownDomainRootFinder& operator=(UnknownDomainRootFinder const&) = default;

    // 2 with root set, or 1 with root untouched.
    int FindRoot(SCReal& root);
    void AdjustDomainToSignType();
    virtual int FindRootFixedDomain(SWInterval domain, SCReal x_tolerance, SCReal value_tolerance, SCReal& root) = 0;

    SCFunction* m_function;
    SCReal m_x_tolerance;
    SCReal m_value_tolerance;
    SCReal m_domain_low;
    SCReal m_domain_high;
    int m_attempts;
    SCReal m_factor;
    // 0 any root, 1 at or above 0, 2 at or below 0, 3 an angle in [0, pi].
    int m_sign_type;

protected:
    ~UnknownDomainRootFinder() = default;
};

class UnknownDomainBisectionRootFinder : public UnknownDomainRootFinder {
public:
    UnknownDomainBisectionRootFinder(SCFunction* f, SWInterval const& domain, SCReal x_tolerance,
                                     SCReal value_tolerance, int attempts, SCReal factor, int sign_type);

    int FindRootFixedDomain(SWInterval domain, SCReal x_tolerance, SCReal value_tolerance, SCReal& root) override;

    BisectionRootFinder m_finder;
};
