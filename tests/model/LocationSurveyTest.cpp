#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/edge.h"
#include "geometry/figure_unit.h"
#include "geometry/geometry_type.h"
#include "model/LocationEngine.h"
#include "model/LocationRule.h"
#include "numeric/random_number_generator.h"

namespace {

// The surveys sweep the objects in sorted order; these tests hold them to the answers of a test
// of every pair, on placements that make the sweeps' corner cases: coincident and nearly
// coincident points, ties in the sweep order, values that are not finite, and fixed objects.

basic_geomobj Point(double x, double y) {
    basic_geomobj v;
    v.set_point(s_point(SCReal(x), SCReal(y)));
    return v;
}

struct Placement {
    const char* name;
    int count;
    // Coordinates of object i from the generator.
    double (*coordinate)(std::mt19937& random, int i, int axis);
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<Placement> Placements() {
    return {
        {"spread", 300, [](std::mt19937& r, int, int) { return std::uniform_real_distribution<double>(-1.0, 1.0)(r); }},
        {"clustered_near_min_distance", 300,
         [](std::mt19937& r, int, int) {
             // A lattice of step 4e-6 with jitter: many pairs straddle 1e-5 and 1e-8.
             return 4e-6 * std::uniform_int_distribution<int>(0, 6)(r) +
                    std::uniform_real_distribution<double>(-6e-9, 6e-9)(r);
         }},
        {"coincident_and_tied", 200,
         [](std::mt19937& r, int i, int axis) {
             return axis == 0 ? 0.25 * (i % 3) : std::uniform_int_distribution<int>(0, 3)(r) * 1e-9;
         }},
        {"not_finite", 120,
         [](std::mt19937& r, int i, int) {
             const double pick[] = {kInf, -kInf, kNaN, 0.0, 1e-9, 3e-6, 1e308, -1e308};
             return i % 5 == 0 ? pick[std::uniform_int_distribution<int>(0, 7)(r)]
                               : 1e-6 * std::uniform_int_distribution<int>(0, 3)(r);
         }},
    };
}

LocationObjects MakePoints(Placement const& placement, unsigned seed) {
    std::mt19937 random(seed);
    LocationObjects objects;
    for (int i = 0; i < placement.count; ++i) {
        const double x = placement.coordinate(random, i, 0);
        objects.push_back(Point(x, placement.coordinate(random, i, 1)));
    }
    return objects;
}

std::vector<bool> SomeFixed(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<bool> fixed(n);
    for (int i = 0; i < n; ++i) fixed[i] = std::uniform_int_distribution<int>(0, 3)(random) == 0;
    return fixed;
}

std::vector<int> AllIndexes(int n) {
    std::vector<int> indexes(n);
    for (int i = 0; i < n; ++i) indexes[i] = i;
    return indexes;
}

TEST(LocationSurvey, DistinctPointsFindsThePairsOfEveryPairTest) {
    for (Placement const& placement : Placements()) {
        // One rule surveys every case in turn, each from the order of the one before: a placement
        // with three points moved onto others, and placements changed throughout. After each,
        // a few points move onto, next to and away from others, fixed flags kept, and the rule
        // tests those points again.
        const int n = placement.count;
        DistinctPoints rule(AllIndexes(n));
        for (unsigned seed : {1u, 101u, 2u, 3u}) {
            SCOPED_TRACE(std::string(placement.name) + " seed " + std::to_string(seed));
            LocationObjects objects = MakePoints(placement, seed % 100);
            if (seed > 100) {
                for (int k = 0; k < 3; ++k) objects[(17 * k + 5) % n] = objects[(31 * k + 2) % n];
            }
            const std::vector<bool> fixed = SomeFixed(n, seed);
            rule.SetFixedFlags(fixed);
            rule.OnGeometryChanged();
            auto check = [&]() {
                std::vector<std::pair<int, int>> expected;
                for (int i = 0; i < n; ++i) {
                    for (int j = i + 1; j < n; ++j) {
                        if (fixed[i] && fixed[j]) continue;
                        const double dx = std::fabs(objects[j].slot(1).AsDouble() - objects[i].slot(1).AsDouble());
                        const double dy = std::fabs(objects[j].slot(2).AsDouble() - objects[i].slot(2).AsDouble());
                        if (std::max(dx, dy) < rule.min_distance) expected.emplace_back(i, j);
                    }
                }
                ASSERT_EQ(rule.CountAtomicRules(objects), static_cast<int>(expected.size()));
                EXPECT_EQ(rule.Holds(objects), expected.empty());
                // The k-th atomic rule is the k-th pair in the order of the every-pair test.
                for (std::size_t k = 0; k < expected.size(); k += 1 + expected.size() / 17) {
                    const auto flips = rule.Flips(objects, static_cast<int>(k), 0.0);
                    ASSERT_EQ(flips.size(), 2u);
                    EXPECT_EQ(flips[0].moves[0].first, expected[k].first);
                    EXPECT_EQ(flips[0].moves[1].first, expected[k].second);
                }
            };
            check();
            std::mt19937 random(seed);
            for (int round = 0; round < 6; ++round) {
                SCOPED_TRACE(round);
                const int moved = 1 + round % 3;
                for (int k = 0; k < moved; ++k) {
                    const int i = std::uniform_int_distribution<int>(0, n - 1)(random);
                    const int j = std::uniform_int_distribution<int>(0, n - 1)(random);
                    const double x = objects[j].slot(1).AsDouble(), y = objects[j].slot(2).AsDouble();
                    // Onto j, a hair from it across a cell's side, or far away.
                    const double offsets[] = {0.0, 0.6 * rule.min_distance, 1.4 * rule.min_distance, 5.0};
                    const double d = offsets[(round + k) % 4];
                    objects[i] = Point(x + d, y - 0.5 * d);
                }
                rule.OnGeometryChanged();
                check();
            }
        }
    }
}

// Figures a thousandth across, at unit size and a thousand across: the closeness follows the
// figure's unit, every other slot of the values with it.
TEST(LocationSurvey, IdenticalGeometryCountsTheClosePairsOfEveryKind) {
    for (double unit : {1e-3, 1.0, 1e3}) {
        set_figure_unit(unit);
        for (Placement const& placement : Placements()) {
            SCOPED_TRACE(std::string(placement.name) + " at unit " + std::to_string(unit));
            const LocationObjects points = MakePoints(placement, 5);
            LocationEngine engine;
            // Points, and lines, circles and vectors from the same numbers, so that values of
            // different kinds coincide; a segment value is never close to anything.
            for (std::size_t i = 0; i < points.size(); ++i) {
                const basic_geomobj place =
                    Point(unit * points[i].slot(1).AsDouble(), unit * points[i].slot(2).AsDouble());
                basic_geomobj value = place;
                const int kinds[] = {kTypePoint, kTypeLine, kTypeCircle, kTypeVector, kTypeSegment};
                value.set_kind(kinds[i % 5]);
                value.set_slot(3, SCReal(i % 7 == 0 ? 0.0 : 1e-9 * unit * static_cast<double>(i % 3)));
                engine.AddObject(value, false);
                engine.AddObject(place, false);
            }
            auto expected = [&engine] {
                double pairs = 0.0;
                for (std::size_t i = 0; i < engine.objects.size(); ++i) {
                    for (std::size_t j = i + 1; j < engine.objects.size(); ++j)
                        pairs +=
                            engine.objects[i].is_close(engine.objects[j], LocationEngine::CloseLength()) ? 1.0 : 0.0;
                }
                return pairs;
            };
            EXPECT_EQ(engine.IdenticalGeometryEnergy(), expected());
            // Counted again from the order of the count before: a few objects moved onto others,
            // then every object moved.
            const std::size_t n = engine.objects.size();
            for (std::size_t k = 0; k < 4; ++k) engine.objects[(37 * k + 3) % n] = engine.objects[(53 * k + 11) % n];
            EXPECT_EQ(engine.IdenticalGeometryEnergy(), expected());
            std::rotate(engine.objects.begin(), engine.objects.begin() + n / 3, engine.objects.end());
            EXPECT_EQ(engine.IdenticalGeometryEnergy(), expected());
        }
        // Two places half the closeness apart are one; twice it, two. A line's normal is a
        // direction, at every size within 1e-8.
        LocationEngine pair;
        pair.AddObject(Point(unit, unit), false);
        pair.AddObject(Point(unit + 0.5e-8 * unit, unit), false);
        pair.AddObject(Point(-unit, unit), false);
        pair.AddObject(Point(-unit + 2e-8 * unit, unit), false);
        EXPECT_EQ(pair.IdenticalGeometryEnergy(), 1.0) << unit;
        basic_geomobj l1, l2;
        l1.set_line(s_line(SCReal(1.0), SCReal(0.0), SCReal(unit)));
        l2.set_line(s_line(SCReal(std::cos(2e-8)), SCReal(std::sin(2e-8)), SCReal(unit)));
        EXPECT_FALSE(l1.is_close(l2, LocationEngine::CloseLength())) << unit;
        EXPECT_TRUE(l1.is_close(l1, LocationEngine::CloseLength())) << unit;
    }
    set_figure_unit(1.0);
}

TEST(LocationSurvey, SimplePolygonFindsTheCrossingsOfEveryPairTest) {
    for (Placement const& placement : Placements()) {
        for (int n : {4, 5, 40, 120}) {
            SCOPED_TRACE(std::string(placement.name) + " n " + std::to_string(n));
            Placement sized = placement;
            sized.count = n;
            const LocationObjects objects = MakePoints(sized, static_cast<unsigned>(n));
            const std::vector<bool> fixed = SomeFixed(n, 7);
            SimplePolygonLocationRule rule(AllIndexes(n));
            rule.SetFixedFlags(fixed);
            std::vector<std::pair<int, int>> expected;
            for (int a = 0; a + 2 <= n - 1; ++a) {
                for (int j = a + 2; j <= n - 1; ++j) {
                    if (a == 0 && j == n - 1) continue;
                    if (fixed[a] && fixed[a + 1] && fixed[j] && fixed[(j + 1) % n]) continue;
                    s_point crossing;
                    if (segments_intersect(objects[a].as_point(), objects[a + 1].as_point(), objects[j].as_point(),
                                           objects[(j + 1) % n].as_point(), crossing))
                        expected.emplace_back(a, j);
                }
            }
            EXPECT_EQ(rule.Crossings(objects), expected);
            EXPECT_EQ(rule.Energy(objects), static_cast<double>(expected.size()));
            EXPECT_EQ(rule.Holds(objects), expected.empty());
        }
    }
}

TEST(LocationSurvey, ASpentBudgetEndsTheSearchWithTheRulesUnmet) {
    // A star polygon of many vertices: every side crosses many others.
    const int n = 401;
    LocationEngine engine;
    for (int i = 0; i < n; ++i) {
        const double angle = 2.0 * M_PI * (200.0 * i) / n;
        engine.AddObject(Point(std::cos(angle), std::sin(angle)), false);
    }
    engine.AddRule(new SimplePolygonLocationRule(AllIndexes(n)));
    engine.phase = 1;
    LayoutBudget spent;
    spent.Start(0);
    engine.budget = &spent;
    const LocationObjects before = engine.objects;
    engine.OnChangedGeometry();
    // The survey stops at once: the rule neither holds nor reports an energy of zero.
    EXPECT_TRUE(engine.HasViolatedRule());
    EXPECT_GE(engine.Energy(), 1.0);
    EXPECT_FALSE(engine.FindValidGeometry(false));
    // Out of time, the search leaves the placement as it found it.
    for (int i = 0; i < n; ++i) EXPECT_TRUE(engine.objects[i] == before[i]) << i;

    EXPECT_TRUE(spent.CountedRanOut());
    EXPECT_FALSE(spent.ClockRanOut());

    // With work left, the survey counts every crossing of the star.
    LayoutBudget open;
    engine.budget = &open;
    engine.phase = 1;
    engine.OnChangedGeometry();
    EXPECT_GT(engine.Energy(), 1000.0);
}

// The engine's energy by an evaluation of every active rule afresh.
double FreshEnergy(LocationEngine& engine) {
    double e = engine.IdenticalGeometryEnergy();
    for (const auto& rule : engine.Rules())
        if (rule->Active(engine.phase)) e += rule->Energy(engine.objects);
    return e;
}

// The draw's atomic rule and the move a walk of every violated rule makes of it, with the trial
// energies taken afresh.
std::pair<int, LocationTransform> WalkedMove(LocationEngine& engine, random_number_generator draws, double T) {
    const std::vector<LocationRule*> violated = engine.ViolatedRules();
    int total = 0;
    for (LocationRule* rule : violated) total += rule->CountAtomicRules(engine.objects);
    const int k = total > 0 ? draws.random(0, total - 1) : 0;
    std::vector<LocationTransform> candidates;
    // A move that leaves every point where it stands is no candidate.
    for (const LocationTransform& c : engine.GetAtomicTransform(violated, k, T)) {
        LocationTransform kept = engine.RemoveFixedObjects(c);
        if (!kept.empty() && !engine.MovesNothing(kept)) candidates.push_back(kept);
    }
    LocationTransform best;
    double best_energy = 0.0;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        const LocationObjects before = engine.objects;
        candidates[c].Apply(engine.objects);
        const double e = FreshEnergy(engine);
        engine.objects = before;
        if (c == 0 || e < best_energy) best = candidates[c], best_energy = e;
    }
    return {k, best};
}

} // namespace

// The engine keeps the energies of rules that read only their own objects between changes:
// through trial moves, accepted and rejected steps of both kinds, every energy and list of
// violated rules equals an evaluation of every rule afresh, also across changes of phase, which
// make other rules active.
TEST(LocationSurvey, KeptRuleEnergiesAnswerAsAFreshEvaluation) {
    const LocationObjects points = MakePoints(Placements()[0], 11);
    LocationEngine engine;
    random_number_generator generator;
    generator.state = 4321;
    engine.generator = &generator;
    for (const basic_geomobj& p : points) engine.AddObject(p, false);
    const int n = static_cast<int>(points.size());
    for (int i = 0; i + 4 < n; i += 5) {
        engine.AddRule(new SidednessPoints({i, i + 1, i + 2, i + 3}, i % 2 == 0));
        engine.AddRule(new BetweenPoints({i + 4, i + 2, i + 3}));
        engine.AddRule(new InsideTriangle({i + 1, i + 2, i + 3, i + 4}));
        engine.AddRule(new NondegeneratePolygon({i, i + 2, i + 3}, 0.2));
    }
    engine.AddDistinctPointsRule();
    engine.phase = 3;
    auto fresh_violated = [&]() {
        std::vector<LocationRule*> violated;
        for (const auto& rule : engine.Rules())
            if (rule->Active(engine.phase) && !rule->Holds(engine.objects)) violated.push_back(rule.get());
        return violated;
    };
    LocationEngineAnnealStep plain(&engine);
    AnnealStepWithConstraintReolution resolving(&engine, nullptr, nullptr, nullptr, 3);
    std::mt19937 random(8);
    int rejected = 0, changed = 0;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        if (step % 40 == 20) engine.phase = 1 + (step / 40) % 4;
        LocationEngineAnnealStep& anneal = step % 3 == 0 ? static_cast<LocationEngineAnnealStep&>(resolving) : plain;
        const double before = engine.Energy();
        const double energy = anneal.attempt_rearrangement(0.7);
        ASSERT_EQ(energy, FreshEnergy(engine));
        changed += energy != before ? 1 : 0;
        if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
            anneal.reject_rearrangement();
            ++rejected;
        }
        ASSERT_EQ(engine.Energy(), FreshEnergy(engine));
        ASSERT_EQ(engine.ViolatedRules(), fresh_violated());
    }
    EXPECT_GT(rejected, 100);
    EXPECT_GT(changed, 50);
}

// The engine keeps the count of identical pairs, the violated rules' atomic rules and the distinct
// points' survey between steps. On a placement with many coincident points and lines, some of
// them fixed, every step draws the move a walk of every rule draws (the same random draw, the
// same candidates, the same trial energies taken afresh) and ends with the energy, the identical
// pairs and the too-close pairs of a fresh evaluation, across changes of phase.
TEST(LocationSurvey, KeptCountsAndDrawsAnswerAsAFreshEvaluation) {
    const LocationObjects points = MakePoints(Placements()[2], 3);
    LocationEngine engine;
    random_number_generator generator;
    generator.state = 977;
    engine.generator = &generator;
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) engine.AddObject(points[i], i % 23 == 0);
    for (int i = 0; i < 12; ++i) {
        basic_geomobj line;
        line.set_line(s_line(SCReal(0.6), SCReal(0.8), SCReal(i % 3 == 0 ? 0.0 : 1e-9 * i)));
        engine.AddObject(line, false);
    }
    for (int i = 0; i + 4 < n; i += 5) {
        engine.AddRule(new SidednessPoints({i, i + 1, i + 2, i + 3}, i % 2 == 0));
        engine.AddRule(new BetweenPoints({i + 4, i + 2, i + 3}));
        engine.AddRule(new InsideTriangle({i + 1, i + 2, i + 3, i + 4}));
    }
    engine.AddDistinctPointsRule();
    const DistinctPoints& distinct = static_cast<const DistinctPoints&>(*engine.Rules().back());
    engine.phase = 1;

    LocationEngineAnnealStep anneal(&engine);
    std::mt19937 random(5);
    int moved = 0, identical = 0;
    for (int step = 0; step < 500; ++step) {
        SCOPED_TRACE(step);
        if (step % 50 == 25) engine.phase = 1 + (step / 50) % 3;
        const LocationTransform expected = WalkedMove(engine, generator, 0.7).second;
        LocationObjects wanted = engine.objects;
        expected.Apply(wanted);
        const double energy = anneal.attempt_rearrangement(0.7);
        for (int i = 0; i < static_cast<int>(wanted.size()); ++i) ASSERT_TRUE(engine.objects[i] == wanted[i]) << i;
        moved += expected.empty() ? 0 : 1;
        ASSERT_EQ(energy, FreshEnergy(engine));
        // The tracked survey of the distinct points against a rule that sees the points afresh.
        DistinctPoints fresh(distinct.Indexes());
        fresh.SetFixedFlags(engine.fixed);
        ASSERT_EQ(engine.Rules().back()->Energy(engine.objects), fresh.Energy(engine.objects));
        identical += engine.IdenticalGeometryEnergy() > 0.0 ? 1 : 0;
        if (std::uniform_int_distribution<int>(0, 2)(random) == 0) anneal.reject_rearrangement();
        ASSERT_EQ(engine.Energy(), FreshEnergy(engine));
    }
    EXPECT_GT(moved, 200);
    EXPECT_GT(identical, 100);
}

// A rejected step undoes its move, and the next step draws at the placement it left: the engine
// then takes a move it drew there before at the same phase and temperature. On a figure whose
// last violation the rules cannot mend, where most steps are rejected and the same atomic rule
// is drawn again and again at one placement, every step makes the move of a walk of every rule
// with trial energies taken afresh and ends with the energy of a fresh evaluation, through
// changes of temperature and phase and re-solving steps between the plain ones.
TEST(LocationSurvey, MovesDrawnAgainAtAPlacementAnswerAsAFreshEvaluation) {
    for (unsigned seed : {3u, 17u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto coordinate = [&]() { return std::uniform_real_distribution<double>(-1.0, 1.0)(random); };
        LocationEngine engine;
        random_number_generator generator;
        generator.state = 1000 + seed;
        engine.generator = &generator;
        // Copies of a triangle with points on either side, inside it, between two corners and
        // outside a circle, one corner of every third copy fixed.
        const int copies = 6;
        for (int c = 0; c < copies; ++c) {
            for (int i = 0; i < 7; ++i) engine.AddObject(Point(coordinate(), coordinate()), c % 3 == 0 && i == 0);
        }
        for (int c = 0; c < copies; ++c) {
            const int a = 7 * c, b = a + 1, cc = a + 2, p = a + 3, q = a + 4, r = a + 5, m = a + 6;
            engine.AddRule(new SidednessPoints({p, cc, a, b}, true));
            engine.AddRule(new SidednessPoints({q, cc, a, b}, false));
            engine.AddRule(new InsideTriangle({r, a, b, cc}));
            engine.AddRule(new BetweenPoints({m, a, b}));
            engine.AddRule(new InsideCircleLocationRule({p, r, m}, false));
        }
        // Three collinear points no reflection can turn: their rule stays violated.
        const int stuck = engine.AddObject(Point(0.0, 0.0), true);
        engine.AddObject(Point(1.0, 0.0), true);
        engine.AddObject(Point(2.0, 0.0), false);
        engine.AddRule(new ClockwiseLocationRule({stuck, stuck + 1, stuck + 2}, true));
        // A point asked to lie both inside and outside a fixed circle: one of the two is always
        // violated, and its move depends on the temperature.
        const int centre = engine.AddObject(Point(-1.0, -1.0), true);
        engine.AddObject(Point(-0.5, -1.0), true);
        engine.AddObject(Point(0.5, 0.5), false);
        engine.AddRule(new InsideCircleLocationRule({centre + 2, centre, centre + 1}, true));
        engine.AddRule(new InsideCircleLocationRule({centre + 2, centre, centre + 1}, false));
        engine.AddDistinctPointsRule();
        engine.phase = 3;

        auto same_objects = [](const LocationObjects& a, const LocationObjects& b) {
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!(a[i] == b[i])) return false;
            }
            return a.size() == b.size();
        };
        LocationEngineAnnealStep plain(&engine);
        AnnealStepWithConstraintReolution resolving(&engine, nullptr, nullptr, nullptr, 3);
        // The placements a step drew at, with the draw, to count the draws made again.
        std::vector<std::pair<LocationObjects, int>> drawn_at;
        int again = 0, rejected = 0;
        double T = 0.7;
        for (int step = 0; step < 1500; ++step) {
            SCOPED_TRACE(step);
            if (step % 100 == 50) T = T == 0.7 ? 0.35 : 0.7;
            if (step % 300 == 150) engine.phase = engine.phase == 3 ? 4 : 3;
            LocationEngineAnnealStep& anneal =
                step % 97 == 13 ? static_cast<LocationEngineAnnealStep&>(resolving) : plain;
            const auto [k, expected] = WalkedMove(engine, generator, T);
            bool seen = false;
            for (const auto& [objects, draw] : drawn_at)
                seen = seen || (draw == k && same_objects(objects, engine.objects));
            if (seen) ++again;
            else if (drawn_at.size() < 400) drawn_at.emplace_back(engine.objects, k);
            LocationObjects wanted = engine.objects;
            expected.Apply(wanted);
            const double energy = anneal.attempt_rearrangement(T);
            ASSERT_TRUE(same_objects(engine.objects, wanted));
            ASSERT_EQ(energy, FreshEnergy(engine));
            if (step % 89 == 40) {
                // A change told between a move and its undoing: the undone move leaves another placement.
                engine.objects[centre + 2] = Point(coordinate(), coordinate());
                engine.OnChangedGeometry();
            }
            if (std::uniform_int_distribution<int>(0, 9)(random) < 8) {
                anneal.reject_rearrangement();
                ++rejected;
            }
            ASSERT_EQ(engine.Energy(), FreshEnergy(engine));
            std::vector<LocationRule*> violated;
            for (const auto& rule : engine.Rules())
                if (rule->Active(engine.phase) && !rule->Holds(engine.objects)) violated.push_back(rule.get());
            ASSERT_EQ(engine.ViolatedRules(), violated);
        }
        EXPECT_GT(rejected, 1000);
        EXPECT_GT(again, 300);
    }
}

// The turn and the side tests of the relation rules take plain doubles when every coordinate is a
// finite number of moderate size. On points that make their corner cases (coincident and
// collinear points, sides at the 1e-12 threshold, turns at the edge of the dead zone, sizes past
// the plain range, values that are not finite, values with time derivatives) they answer as
// the geometry helpers on SCReal values.
TEST(LocationSurvey, TurnsAndSidesOnPlainNumbersAnswerAsTheGeometryHelpers) {
    auto slow_cw = [](s_point a, s_point b, s_point c) {
        s_vector u = b - a, v = c - b;
        u.normalise();
        v.normalise();
        const double s = (u ^ v).AsDouble();
        return s > radian_clearance ? 1 : s < -radian_clearance ? -1 : 0;
    };
    auto positive = [](s_point p, s_line l) { return distance(p, l) > SCReal(0); };
    const s_line fallback(SCReal(1), SCReal(0), SCReal(0));
    std::mt19937 random(11);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const double edge = std::asin(radian_clearance);
    // Each case gives five points: P, Q (or the triangle's point) and the corners A, B, C.
    std::vector<std::vector<basic_geomobj>> cases;
    for (int n = 0; n < 4000; ++n) {
        std::vector<basic_geomobj> points;
        const int kind = n % 8;
        for (int i = 0; i < 5; ++i) {
            double x = uniform(-1.0, 1.0), y = uniform(-1.0, 1.0);
            if (kind == 1) x = std::round(2.0 * x), y = std::round(2.0 * y); // coincident and collinear
            if (kind == 2) x *= 1e-6, y *= 1e-6;                             // sides near the 1e-12 threshold
            if (kind == 3) x *= 1e-13, y *= 1e-13;                           // sides below it
            if (kind == 4) x *= i == 0 ? 1e120 : 1e50, y *= 1e99;            // past the plain range
            if (kind == 5 && i == n % 5) x = n % 3 == 0 ? kInf : n % 3 == 1 ? kNaN : -kInf;
            points.push_back(Point(x, y));
        }
        if (kind == 0) {
            // P a few units in the last place off the side AB, or off the perpendicular to AB at A or B.
            const s_point a = points[2].as_point(), b = points[3].as_point();
            const double t = uniform(-0.5, 1.5), off = std::uniform_int_distribution<int>(-4, 4)(random) * 1e-17;
            const double dx = (b.x - a.x).AsDouble(), dy = (b.y - a.y).AsDouble();
            if (n % 16 == 0) {
                points[0] = Point(a.x.AsDouble() + t * dx - off * dy, a.y.AsDouble() + t * dy + off * dx);
            } else {
                const s_point foot = n % 32 == 8 ? a : b;
                points[0] = Point(foot.x.AsDouble() + off * dx - t * dy, foot.y.AsDouble() + off * dy + t * dx);
            }
        }
        if (kind == 6) {
            // Turns at A on the dead zone's edge, a few units in the last place inside and outside
            // it, either way, with arms of any length.
            const double sign = n % 16 < 8 ? 1.0 : -1.0;
            const double angle = sign * (edge + std::uniform_int_distribution<int>(-30, 30)(random) * 1e-17);
            const double r = uniform(0.01, 10.0), s = uniform(0.01, 10.0), x = uniform(-3.0, 3.0);
            points[0] = Point(x - r * std::cos(angle), -r * std::sin(angle));
            points[1] = Point(x - r * std::cos(-angle), -r * std::sin(-angle));
            points[2] = Point(x, 0.0);
            points[3] = Point(x + s, 0.0);
        }
        if (kind == 7) {
            // Moving points: coordinates with time derivatives.
            for (auto& p : points) {
                const s_point q = p.as_point();
                p.set_point(s_point(SCReal(q.x.Value(), SCPrimitiveReal(uniform(-1, 1)), SCPrimitiveReal(0.0)),
                                    SCReal(q.y.Value(), SCPrimitiveReal(-0.0), SCPrimitiveReal(uniform(-1, 1)))));
            }
        }
        cases.push_back(points);
    }
    SidednessPoints same({0, 1, 2, 3}, true), opposite({0, 1, 2, 3}, false);
    InsideTriangle inside({0, 2, 3, 4});
    BetweenPoints between({0, 2, 3});
    int held = 0, turns[3] = {0, 0, 0}, inside_strip = 0;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(n);
        const LocationObjects& objects = cases[n];
        const s_point p = objects[0].as_point(), q = objects[1].as_point(), a = objects[2].as_point(),
                      b = objects[3].as_point(), c = objects[4].as_point();
        const int sides = slow_cw(p, a, b) * slow_cw(q, a, b);
        EXPECT_EQ(same.Holds(objects), sides == 1);
        EXPECT_EQ(opposite.Holds(objects), sides == -1);
        for (const auto& [u, v, w] : {std::tuple{p, a, b}, std::tuple{a, b, c}, std::tuple{q, c, a}}) {
            EXPECT_EQ(LocationRule::CW(u, v, w), slow_cw(u, v, w));
            ++turns[slow_cw(u, v, w) + 1];
        }
        const s_line l1 = line_tp_tp(b, c, fallback), l2 = line_tp_tp(c, a, fallback), l3 = line_tp_tp(a, b, fallback);
        const bool g1 = positive(p, l1), g2 = positive(p, l2), g3 = positive(p, l3);
        const bool expected = (g1 && g2 && g3) || (!g1 && !g2 && !g3);
        EXPECT_EQ(inside.Holds(objects), expected);
        held += expected ? 1 : 0;
        const s_line n1 = line_al_tp(l3, SCReal(M_PI / 2), a), n2 = line_al_tp(n1, SCReal(0.0), b);
        // Strictly inside the strip: a point within a hair (1e-8 of the unit) of either cross line
        // is at that end, whichever side its rounding puts it.
        const double d1 = distance(p, n1).AsDouble(), d2 = distance(p, n2).AsDouble();
        const bool strip = d1 * d2 < 0.0 && std::fabs(d1) > 1e-8 && std::fabs(d2) > 1e-8;
        EXPECT_EQ(between.Holds(objects), strip);
        inside_strip += strip ? 1 : 0;
    }
    // Every answer occurs.
    EXPECT_GT(held, 400);
    EXPECT_GT(inside_strip, 400);
    EXPECT_GT(turns[0], 100);
    EXPECT_GT(turns[1], 50);
    EXPECT_GT(turns[2], 100);
}

// The kept count of identical pairs places values in cells of their first slot: pairs that
// straddle the border of two cells, moved one object at a time onto, next to and away from
// others, count as the sweep of IdenticalGeometryEnergy counts them.
TEST(LocationSurvey, KeptIdenticalPairsAcrossCellBordersAnswerAsTheSweep) {
    for (double unit : {1e-3, 1.0, 1e3}) {
        set_figure_unit(unit);
        SCOPED_TRACE(unit);
        std::mt19937 random(29);
        const double width = 4 * LocationEngine::CloseSweep(), hair = 1e-9 * unit;
        auto near_border = [&]() {
            const int cell = std::uniform_int_distribution<int>(-3, 3)(random);
            return cell * width + std::uniform_int_distribution<int>(-6, 6)(random) * hair;
        };
        LocationEngine engine;
        for (int i = 0; i < 40; ++i) engine.AddObject(Point(near_border(), hair * (i % 2)), false);
        engine.OnChangedGeometry();
        int counted = 0;
        for (int step = 0; step < 600; ++step) {
            SCOPED_TRACE(step);
            LocationTransform move;
            const int i = std::uniform_int_distribution<int>(0, 39)(random);
            move.Add(i, Point(near_border(), hair * (step % 2)));
            if (step % 3 == 0) move.Add((i + 7) % 40, Point(near_border(), 0.0));
            const LocationTransform undo = [&]() {
                LocationTransform saved;
                for (const auto& [index, value] : move.moves) saved.Add(index, engine.objects[index]);
                return saved;
            }();
            move.Apply(engine.objects);
            engine.OnChangedGeometry(move);
            ASSERT_EQ(engine.Energy(), engine.IdenticalGeometryEnergy());
            counted += engine.Energy() > 0.0 ? 1 : 0;
            if (step % 4 == 0) {
                engine.UndoMove(undo);
                ASSERT_EQ(engine.Energy(), engine.IdenticalGeometryEnergy());
            }
        }
        EXPECT_GT(counted, 300);
    }
    set_figure_unit(1.0);
}
