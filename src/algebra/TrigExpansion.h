#pragma once

// Expansion of sines and cosines of sums and integer multiples of angles.
//
// The nodes know the shape of an angle and call one of the three operations
// of an expander (RValue::TrigExpand): a sum splits into (rest, last term) and
// asks for the angle-sum rule, a product whose numeric multiplier is a 16-bit
// integer n asks for the multiple-angle rule with n made non-negative, any
// other node asks for the plain function. The expanders know the formulas of
// one function; they hold no state and are made on the stack.

class SymScalar;

class TrigExpander {
public:
    virtual ~TrigExpander() = default;
    // The function of n times x. Only 1 <= n <= 6 is expanded (into sines and
    // cosines of x itself, not expanded further); any other n gives the
    // function of x * n.
    virtual SymScalar ApplyToAngleMultiple(SymScalar const& x, int n) = 0;
    // The function of a + b by the angle-sum rule, a and b expanded again
    // through their own TrigExpand.
    virtual SymScalar ApplyToAngleSum(SymScalar const& a, SymScalar const& b) = 0;
    // The function of x, not expanded (radians).
    virtual SymScalar ApplyToAngle(SymScalar const& x) = 0;

protected:
    TrigExpander() = default;
    TrigExpander(TrigExpander const&) = default;
    TrigExpander& operator=(TrigExpander const&) = default;
};

class SinTrigExpander final : public TrigExpander {
public:
    SymScalar ApplyToAngleMultiple(SymScalar const& x, int n) override;
    SymScalar ApplyToAngleSum(SymScalar const& a, SymScalar const& b) override;
    SymScalar ApplyToAngle(SymScalar const& x) override;
};

class CosTrigExpander final : public TrigExpander {
public:
    SymScalar ApplyToAngleMultiple(SymScalar const& x, int n) override;
    SymScalar ApplyToAngleSum(SymScalar const& a, SymScalar const& b) override;
    SymScalar ApplyToAngle(SymScalar const& x) override;
};

// An angle that is a sum of more terms than this (nested sums counted
// through, an integer multiple n of an angle counting |n|) is not expanded.
// The expansion of n terms has 2^(n-1) products of n sines and cosines, and
// the trigonometric simplification combines each product back into 2^(n-1)
// terms: 4^(n-1) terms in all, which past six terms takes seconds and past
// eight nears the expansion limit.
inline constexpr int kMaxTrigExpansionAngleTerms = 6;
