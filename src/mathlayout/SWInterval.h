#pragma once

#include "algebra/SCPrimitiveReal.h"

// A closed interval [low, high] of SCReal ends. Nothing keeps low <= high:
// operations neither sort nor reject swapped ends. Comparisons look at values
// only; arithmetic carries the time derivatives along.
class SWInterval {
public:
    SWInterval(const SCReal& low, const SCReal& high) : m_low(low), m_high(high) {}

    const SCReal& Low() const { return m_low; }
    const SCReal& High() const { return m_high; }

    // Scaled about the centre; a negative factor swaps the ends.
    SWInterval operator*(const SCReal& factor) const;
    // The middle multiple of step in (low, high]; false and member untouched
    // when there is none.
    bool FindMember(SCReal step, SCReal& member) const;
    // The middle multiple of the coarsest candidate step inside the interval,
    // or the centre when none fits.
    SCReal CleanestMember() const;

private:
    SCReal m_low;
    SCReal m_high;
};

// The smallest interval covering both, gap included.
SWInterval Union(const SWInterval& a, const SWInterval& b);
// The common part; disjoint intervals give the point at the larger low end.
SWInterval Intersection(const SWInterval& a, const SWInterval& b);
