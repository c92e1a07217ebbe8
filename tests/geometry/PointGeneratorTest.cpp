/*
 * Replays the program-wide random stream from fixed seeds and checks what the point generator
 * makes of it: points, parameters, lines and the distance kept between points. Many tests first
 * copy the coming draws, which itself reseeds, and then seed again with the same value so that the
 * generator consumes exactly the copied numbers. Expected values come from those integers divided
 * by 32767. Because the random state is global, the second seeding has to follow the copying and
 * precede the first generating call. The separation, rule and list tests need no seed, and the
 * last test checks against a plain search over all earlier points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "geometry/PointGenerator.h"
#include "numeric/random_number_generator.h"

namespace {

// The next count values of the program-wide generator after seedRand(seed).
std::vector<int> Draws(unsigned seed, int count) {
    // The shared generator is left count values past the seed, so a caller must seed again before
    // the code under test draws.
    seedRand(seed);
    std::vector<int> draws;
    for (int k = 0; k < count; ++k) draws.push_back(randEquivalent());
    return draws;
}

double Distance(s_point const& a, s_point const& b) {
    return std::hypot(a.x.AsDouble() - b.x.AsDouble(), a.y.AsDouble() - b.y.AsDouble());
}

TEST(PointGenerator, FirstPointDrawsYBeforeX) {
    seedRand(5489);
    CFPointGenerator generator;
    const s_point p = generator.GeneratePoint();
    // The first draw, 15196, becomes y and the second, 7926, becomes x. Exact equality holds only
    // if the generator divides by 32767.0 in one step too.
    EXPECT_EQ(p.x.AsDouble(), 7926 / 32767.0);
    EXPECT_EQ(p.y.AsDouble(), 15196 / 32767.0);
    EXPECT_EQ(p.x.FirstDerivative().Value(), 0.0);
    EXPECT_EQ(generator.m_pointList.Count(), 1);
}

// Each point is the first candidate (y, x drawn in that order) whose distance to every
// earlier point reaches 0.25 / sqrt(count + 1).
TEST(PointGenerator, PointsAreFirstCandidatesKeepingTheSeparation) {
    for (unsigned seed : {5489u, 1u, 20240601u}) {
        const std::vector<int> draws = Draws(seed, 4000);
        seedRand(seed);
        CFPointGenerator generator;
        std::vector<s_point> points;
        // Index of the first unused draw. Rejected candidates also use up two draws, so it carries
        // over from point to point to stay in step with the generator.
        std::size_t next = 0;
        for (int count = 0; count < 12; ++count) {
            const s_point p = generator.GeneratePoint();
            // The distance asked for shrinks as points accumulate: 0.25 for the first point, 0.125
            // when three exist. The first point has nothing to be compared with, so its first
            // candidate is accepted.
            const double wanted = 0.25 / std::sqrt(count + 1.0);
            s_point expected;
            while (true) {
                // 4000 draws make 2000 candidates; running out fails the test instead of reading
                // past the vector.
                ASSERT_LT(next + 1, draws.size());
                expected = s_point(draws[next + 1] / 32767.0, draws[next] / 32767.0);
                next += 2;
                bool apart = true;
                for (s_point const& q : points) apart = apart && Distance(expected, q) >= wanted;
                if (apart) break;
            }
            EXPECT_EQ(p.x.AsDouble(), expected.x.AsDouble()) << "seed " << seed << " point " << count;
            EXPECT_EQ(p.y.AsDouble(), expected.y.AsDouble()) << "seed " << seed << " point " << count;
            for (s_point const& q : points) EXPECT_GE(Distance(p, q), wanted);
            points.push_back(p);
            EXPECT_EQ(generator.m_pointList.Count(), count + 1);
        }
        // The list holds the points in order of generation.
        std::size_t k = 0;
        // The cursor is part of the list: head() sets it to the start and next() moves it, so two
        // walks over one list cannot be interleaved.
        for (s_point* q = generator.m_pointList.head(); q; q = generator.m_pointList.next(), ++k) {
            ASSERT_LT(k, points.size());
            EXPECT_EQ(q->x.AsDouble(), points[k].x.AsDouble());
            EXPECT_EQ(q->y.AsDouble(), points[k].y.AsDouble());
        }
        // The assertion in the loop catches a list that is too long, this one a list that is too
        // short.
        EXPECT_EQ(k, points.size());
    }
}

TEST(PointGenerator, SeparationIsCappedAtOne) {
    CFPointGenerator generator;
    // With no points to measure against, the result is the cap itself.
    EXPECT_EQ(generator.Separation(s_point(0.5, 0.5)).AsDouble(), 1.0);
    generator.m_pointList.add(new s_point(0.0, 0.0));
    generator.m_pointList.add(new s_point(3.0, 4.0));
    // The nearest point is (3, 4), about 8.06 away, which the cap reduces to 1. The two probes
    // below lie within 1 of a point and return the true distance to the nearest one.
    EXPECT_EQ(generator.Separation(s_point(10.0, 0.0)).AsDouble(), 1.0);
    EXPECT_DOUBLE_EQ(generator.Separation(s_point(0.3, 0.4)).AsDouble(), 0.5);
    EXPECT_DOUBLE_EQ(generator.Separation(s_point(3.0, 3.6)).AsDouble(), 0.4);
}

// A separation that cannot be met ends after the bounded number of attempts with the last
// candidate, and leaves the list as it was.
TEST(PointGenerator, UnreachableSeparationEndsWithTheLastCandidate) {
    const int pairs = CFPointGenerator::kMaxSeparationAttempts;
    // Separation is at most 1, so each of these values is out of reach even while the list is
    // empty.
    for (double separation : {1.5, 2.0, 1e300, double(INFINITY)}) {
        // One draw more than the attempts consume: the value at index 2 * pairs must be the next
        // one the global generator yields, which fixes the number of draws used.
        const std::vector<int> draws = Draws(77, 2 * pairs + 1);
        seedRand(77);
        CFPointGenerator generator;
        const s_point p = generator.GeneratePointWithSeparation(separation);
        EXPECT_EQ(p.y.AsDouble(), draws[2 * pairs - 2] / 32767.0) << separation;
        EXPECT_EQ(p.x.AsDouble(), draws[2 * pairs - 1] / 32767.0) << separation;
        EXPECT_EQ(randEquivalent(), draws[2 * pairs]) << "draws consumed for " << separation;
        EXPECT_EQ(generator.m_pointList.Count(), 0);
    }
    // Not-a-number asks for nothing: the first candidate is taken.
    const std::vector<int> draws = Draws(78, 2);
    seedRand(78);
    CFPointGenerator generator;
    // A less-than comparison with NaN is false, so a search that rejects on "separation < wanted"
    // accepts at once.
    const s_point p = generator.GeneratePointWithSeparation(NAN);
    EXPECT_EQ(p.y.AsDouble(), draws[0] / 32767.0);
    EXPECT_EQ(p.x.AsDouble(), draws[1] / 32767.0);
}

TEST(PointGenerator, ParameterReachesBothBoundsExactly) {
    // The first draw after these seeds is 0 and 32767.
    struct Seed {
        unsigned seed;
        int draw;
    };
    const Seed seeds[] = {{7314, 0}, {39888, 32767}};
    struct Bounds {
        double lo, hi;
    };
    const Bounds bounds[] = {{0, 2 * std::numbers::pi}, {-0.5, 0.5}, {0.05, 0.95}, {0.85, 1.15}, {-3, 7}, {4, 4}};
    for (Seed const& s : seeds) {
        // Checks the premise first, so a changed random sequence shows up here and not as a wrong
        // bound.
        ASSERT_EQ(Draws(s.seed, 1)[0], s.draw);
        for (Bounds const& b : bounds) {
            seedRand(s.seed);
            CFPointGenerator generator;
            const SCReal v = generator.GenerateParameter(b.lo, b.hi);
            // Exact equality is deliberate in the check: in floating point lo + (hi - lo) * r need
            // not give exactly hi at r = 1. The pair {4, 4} covers a range without width.
            EXPECT_EQ(v.AsDouble(), s.draw == 0 ? b.lo : b.hi) << b.lo << " " << b.hi;
        }
    }
    // A bound that moves carries its motion into the value: d/dt = lo' (1 - r) + hi' r.
    const int draw = Draws(5, 1)[0];
    seedRand(5);
    CFPointGenerator generator;
    // The arguments are value, first and second derivative. The second derivative blends the same
    // way as the first: -1 * (1 - r) + 4 * r = -1 + 5r.
    const SCReal v = generator.GenerateParameter(SCReal(1.0, 2.0, -1.0), SCReal(3.0, 0.0, 4.0));
    const double r = draw / 32767.0;
    EXPECT_DOUBLE_EQ(v.AsDouble(), 1 + 2 * r);
    EXPECT_DOUBLE_EQ(v.FirstDerivative().Value(), 2 * (1 - r));
    EXPECT_DOUBLE_EQ(v.SecondDerivative().Value(), -1 + 5 * r);
}

TEST(PointGenerator, LineDrawsABThenC) {
    const std::vector<int> draws = Draws(99, 3);
    seedRand(99);
    CFPointGenerator generator;
    SCReal a, b, c;
    generator.GenerateLine(a, b, c);
    EXPECT_DOUBLE_EQ(a.AsDouble(), 2 * std::numbers::pi * draws[0] / 32767.0);
    EXPECT_DOUBLE_EQ(b.AsDouble(), 2 * std::numbers::pi * draws[1] / 32767.0);
    EXPECT_DOUBLE_EQ(c.AsDouble(), -0.5 + draws[2] / 32767.0);
    EXPECT_EQ(generator.m_pointList.Count(), 0);
}

TEST(PointGenerator, InsideCircleRuleIsStrict) {
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {{1, 0, false}, {0.5, 0, true}, {0, -0.999, true},
                          {0, 1, false}, {-2, 0, false}, {0, 0, true}};
    // Points at distance exactly 1, such as (1, 0), count as outside; (0, -0.999) is just inside.
    InsideCircleRule rule(s_point(0, 0), SCReal(1.0));
    for (Case const& c : cases) EXPECT_EQ(rule.IsSatisfied(s_point(c.x, c.y)), c.inside) << c.x << " " << c.y;
    InsideCircleRule shifted(s_point(2, 3), SCReal(0.5));
    EXPECT_TRUE(shifted.IsSatisfied(s_point(2.3, 3.3)));
    EXPECT_FALSE(shifted.IsSatisfied(s_point(2.5, 3)));
}

// The lists own their items: clear and destruction delete them (the leak checker watches),
// and the cursor restarts with head().
TEST(PointGenerator, ListsOwnTheirItems) {
    // Static because a local class cannot use automatic variables of the function around it.
    static int alive = 0;
    struct CountedRule : PGRule {
        CountedRule() { ++alive; }
        ~CountedRule() override { --alive; }
        bool IsSatisfied(s_point const&) override { return true; }
    };
    {
        // The inner scope destroys the generator before the final count, so both rules still in
        // its list must be deleted by its destructor.
        CFPointGenerator generator;
        generator.m_ruleList.add(new CountedRule);
        generator.m_ruleList.add_to_head(new CountedRule);
        EXPECT_EQ(alive, 2);
        generator.m_pointList.add(new s_point(1, 1));
        generator.m_pointList.add_to_head(new s_point(2, 2));
        generator.m_pointList.add(new s_point(3, 3));
        std::vector<double> xs;
        for (s_point* p = generator.m_pointList.head(); p; p = generator.m_pointList.next())
            xs.push_back(p->x.AsDouble());
        EXPECT_EQ(xs, (std::vector<double>{2, 1, 3}));
        EXPECT_EQ(generator.m_pointList.next(), nullptr);
        EXPECT_EQ(generator.m_pointList.head()->x.AsDouble(), 2.0);
        generator.m_pointList.clear();
        EXPECT_EQ(generator.m_pointList.Count(), 0);
        // After clear the cursor must not refer to a deleted item.
        EXPECT_EQ(generator.m_pointList.next(), nullptr);
        EXPECT_EQ(generator.m_pointList.head(), nullptr);
    }
    EXPECT_EQ(alive, 0);
}

TEST(PointGenerator, SameSeedSameBytes) {
    // Each run reseeds and starts with an empty point list, since both the random state and the
    // earlier points affect the result.
    auto run = [](unsigned seed) {
        seedRand(seed);
        CFPointGenerator generator;
        std::vector<double> out;
        for (int k = 0; k < 30; ++k) {
            const s_point p = generator.GeneratePoint();
            out.push_back(p.x.AsDouble());
            out.push_back(p.y.AsDouble());
        }
        SCReal a, b, c;
        generator.GenerateLine(a, b, c);
        out.insert(out.end(),
                   {a.AsDouble(), b.AsDouble(), c.AsDouble(), generator.GenerateParameter(0.05, 0.95).AsDouble()});
        return out;
    };
    const std::vector<double> first = run(4242);
    const std::vector<double> second = run(4242);
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than ==, which treats 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(double)), 0);
    EXPECT_NE(run(4243), first);
}

} // namespace

// Many points: the generator's answers are those of comparing each candidate with every
// earlier point, including after points were added to the list from outside.
TEST(PointGenerator, ManyPointsMatchTheExhaustiveComparison) {
    seedRand(424242);
    CFPointGenerator generator;
    std::vector<s_point> fast;
    for (int k = 0; k < 1500; ++k) {
        fast.push_back(generator.GeneratePoint());
        // The outside point counts like a generated one: at k = 701 the list holds 702 points, so
        // the distance wanted is 0.25 / sqrt(703).
        if (k == 700) generator.m_pointList.add(new s_point(0.5, 0.5));
    }

    // The first run must be complete before this, since both generators draw from the same global
    // stream.
    seedRand(424242);
    CFPointGenerator reference;
    for (int k = 0; k < 1500; ++k) {
        const SCReal wanted(0.25 / std::sqrt(reference.m_pointList.Count() + 1.0));
        s_point p;
        for (int attempt = 0; attempt < CFPointGenerator::kMaxSeparationAttempts; ++attempt) {
            // Two statements fix the order y, then x; as arguments of one call the two draws could
            // happen in either order.
            const double y = reference.generateRandomNumber();
            const double x = reference.generateRandomNumber();
            p = s_point(x, y);
            // If no attempt succeeds, p keeps the last candidate and is still added below.
            if (!(reference.Separation(p) < wanted)) break;
        }
        reference.m_pointList.add(new s_point(p));
        ASSERT_EQ(p.x.AsDouble(), fast[k].x.AsDouble()) << "point " << k;
        ASSERT_EQ(p.y.AsDouble(), fast[k].y.AsDouble()) << "point " << k;
        if (k == 700) reference.m_pointList.add(new s_point(0.5, 0.5));
    }
}
