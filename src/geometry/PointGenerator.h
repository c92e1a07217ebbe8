#pragma once

// Random first positions for free objects: points in the unit square that keep a distance
// from the points generated before, random lines and random values between two bounds.
// Every draw comes from the program-wide generator, so positions repeat with the seed.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "algebra/SCPrimitiveReal.h"
#include "base/SCList.h"
#include "geometry/coregeom.h"

// An SCList of owned T pointers with an iteration cursor of its own.
template <class T>
class SCOwningPointerList : public SCList {
public:
    SCOwningPointerList() = default;
    ~SCOwningPointerList() override { clear(); }

    // Starts a new iteration and returns the first item, or null for an empty list.
    T* head() {
        m_cursor = SCListIterator(*this);
        return next();
    }
    // The item after the one last returned, or null after the last item.
    T* next() { return static_cast<T*>(m_cursor.Next()); }
    void add(T* item) { Append(item); }
    void add_to_head(T* item) { Insert(item); }
    void clear() {
        m_cursor = SCListIterator(static_cast<const SCList*>(nullptr));
        while (void* item = Get()) delete static_cast<T*>(item);
    }

private:
    SCListIterator m_cursor{static_cast<const SCList*>(nullptr)};
};

class s_pointList : public SCOwningPointerList<s_point> {};

class PGRule {
public:
    virtual ~PGRule() = default;
    virtual bool IsSatisfied(s_point const& p) = 0;
};

class PGRuleList : public SCOwningPointerList<PGRule> {};

// Satisfied strictly inside the circle.
class InsideCircleRule : public PGRule {
public:
    InsideCircleRule(s_point const& centre, SCReal const& radius) : m_centre(centre), m_radius(radius) {}
    bool IsSatisfied(s_point const& p) override;

    s_point m_centre;
    SCReal m_radius;
};

class CFPointGenerator {
public:
    CFPointGenerator() = default;
    CFPointGenerator(const CFPointGenerator&) = delete;
    CFPointGenerator& operator=(const CFPointGenerator&) = delete;
    virtual ~CFPointGenerator() = default;

    // Seeding is program-wide; kept for the callers that ask for it.
    void seedRandomNumber(bool) {}
    // randEquivalent() / 32767: a value on a grid of step 1/32767, 0 and 1 included.
    double generateRandomNumber();
    // The smallest distance from p to a generated point, at most 1.
    SCReal Separation(s_point const& p);
    // A point at least minSeparation from every generated point, y drawn before x; the
    // point is not recorded. After kMaxSeparationAttempts refusals the last candidate is
    // taken, so a separation that cannot be met (above 1) still ends.
    s_point GeneratePointWithSeparation(double minSeparation);
    // A point at least 0.25 / sqrt(count + 1) from the count points before it; recorded.
    s_point GeneratePoint();
    // lo + (hi - lo) * generateRandomNumber().
    SCReal GenerateParameter(SCReal lo, SCReal hi);
    // The coefficients of a random line a x + b y + c = 0, drawn in the order a, b, c:
    // a and b in [0, 2 pi], c in [-0.5, 0.5]; not normalised.
    void GenerateLine(SCReal& a, SCReal& b, SCReal& c);

    static constexpr int kMaxSeparationAttempts = 1000;

    s_pointList m_pointList;
    PGRuleList m_ruleList;

private:
    // Whether Separation(p) < minSeparation, answered from a grid of the generated points so
    // that a point costs about the same however many came before; the answer is the same.
    bool TooClose(s_point const& p, double minSeparation);
    void IndexPoint(s_point const& p);
    void RebuildIndex();

    double m_cell = 0;      // cell side of the grid, chosen at the last rebuild
    int m_indexedCount = 0; // points of m_pointList held by the grid
    int m_rebuildAt = 0;    // count at which the grid is laid out afresh
    std::unordered_map<std::uint64_t, std::vector<s_point>> m_grid;
    std::vector<s_point> m_outsideGrid; // points too far out or not finite, always compared
};
