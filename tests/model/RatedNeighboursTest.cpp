#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"
#include "model/CFModelScoreParts.h"
#include "model/CFRatedNeighbours.h"
#include "numeric/SCMatrix.h"
#include "numeric/random_number_generator.h"

// The look-up of the pairs whose separation term can differ from 0 leaves out only pairs whose
// term is exactly 0: held to the terms of every pair on layouts full of the look-up's corner
// cases, and, through the model, to scores taken by a walk of every pair, to the last bit.

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

CFRatedValue Point(double x, double y) {
    CFRatedValue v;
    v.type = kPointGeometryType;
    v.x = x;
    v.y = y;
    return v;
}

CFRatedValue Circle(double x, double y, double r) {
    CFRatedValue v = Point(x, y);
    v.type = kCircleGeometryType;
    v.r = r;
    return v;
}

CFRatedValue Line(double a, double b, double c) {
    CFRatedValue v;
    v.type = kLineGeometryType;
    v.a = a;
    v.b = b;
    v.c = c;
    return v;
}

// A segment's value as the score takes it from the engine.
CFRatedValue Segment(double x1, double y1, double x2, double y2) {
    CFRatedValue v;
    v.type = kSegmentGeometryType;
    v.ends = true;
    v.SetEnds(x1, y1, x2, y2);
    return v;
}

// The pair's term by its definition, without incidence or tangency (which only make terms 0),
// and whether it can make the placement infeasible; a point's terms end at `reach`.
double Term(const CFRatedValue& a, const CFRatedValue& b, double separation, double half, bool& infeasible,
            double reach = kInf) {
    const CFRatedValue& s = b.type < a.type ? b : a;
    const CFRatedValue& l = b.type < a.type ? a : b;
    if (s.type == kPointGeometryType && l.type == kPointGeometryType) {
        const double d = std::hypot(s.x - l.x, s.y - l.y);
        infeasible = d < 1e-6;
        return CFModel::reachedPenalty(separation, d, reach);
    }
    if (s.type == kPointGeometryType && l.type == kSegmentGeometryType) {
        if (!l.ends || !l.apart) return 0.0;
        const double dist = (s.x - l.x1) * l.nx + (s.y - l.y1) * l.ny;
        const double fx = s.x - dist * l.nx, fy = s.y - dist * l.ny;
        if (!((fx - l.x1) * (fx - l.x2) + (fy - l.y1) * (fy - l.y2) < 0.0)) return 0.0;
        return CFModel::reachedPenalty(0.5 * separation, dist, reach);
    }
    if (s.type == kPointGeometryType && l.type == kLineGeometryType)
        return CFModel::reachedPenalty(separation, l.a * s.x + l.b * s.y + l.c, reach);
    if (s.type == kCircleGeometryType && l.type == kPointGeometryType)
        return CFModel::reachedPenalty(half, std::hypot(l.x - s.x, l.y - s.y) - s.r, reach);
    if (s.type == kCircleGeometryType && l.type == kCircleGeometryType) {
        const double d = std::hypot(s.x - l.x, s.y - l.y), w = 0.4 * std::min(s.r, l.r);
        return CFModel::separationPenalty(w, s.r + l.r - d) + CFModel::separationPenalty(w, d - std::fabs(s.r - l.r));
    }
    return 0.0;
}

// Points, segments, lines and circles spread over a field many cutoffs wide, with pairs placed
// at the cutoff and a hair either side of it, coincident and nearly coincident points, long and
// degenerate segments, large circles, and values that are not finite.
std::vector<CFRatedValue> Layout(unsigned seed, double separation, bool odd) {
    std::mt19937_64 generator(seed);
    const double cutoff = CFRatedNeighbours::kZeroWidths * separation;
    std::uniform_real_distribution<double> field(-6.0 * cutoff, 6.0 * cutoff), unit(0.0, 1.0);
    std::vector<CFRatedValue> values;
    for (int i = 0; i < 60; ++i) values.push_back(Point(field(generator), field(generator)));
    for (const double f : {1.0 - 1e-15, 1.0, 1.0 + 1e-15, 0.953, 0.954, 1.0 / 0.999}) {
        const double x = field(generator), y = field(generator);
        values.push_back(Point(x, y));
        values.push_back(Point(x + f * cutoff, y));
        values.push_back(Point(x, y - f * cutoff));
        // A segment whose line passes the point at the cutoff of its terms, the foot inside.
        values.push_back(Segment(x - cutoff, y + 0.5 * f * cutoff, x + cutoff, y + 0.5 * f * cutoff));
        values.push_back(Circle(x + 2.0 * cutoff, y, 2.0 * cutoff - 0.5 * f * cutoff));
    }
    const CFRatedValue twin = values[3];
    values.push_back(twin);
    values.push_back(Point(twin.x + 4e-7, twin.y));
    values.push_back(Point(twin.x + 1e-300, twin.y));
    for (int i = 0; i < 30; ++i) {
        const double x = field(generator), y = field(generator), angle = 6.283185307179586 * unit(generator);
        const double length = (i % 5 == 0 ? 8.0 : 0.6) * cutoff * unit(generator);
        values.push_back(Segment(x, y, x + length * std::cos(angle), y + length * std::sin(angle)));
    }
    values.push_back(Segment(1.0, 1.0, 1.0 + 1e-9, 1.0));
    for (int i = 0; i < 8; ++i) {
        const double r = (i % 3 == 0 ? 7.0 : 0.3) * cutoff * unit(generator);
        values.push_back(Circle(field(generator), field(generator), i == 5 ? -r : r));
    }
    values.push_back(Line(0.6, 0.8, -1.0));
    values.push_back(CFRatedValue()); // a name the engine does not hold
    if (odd) {
        values.push_back(Point(kNan, 1.0));
        values.push_back(Point(kInf, 0.0));
        values.push_back(Segment(0.0, 0.0, kInf, 1.0));
        values.push_back(Circle(0.0, 0.0, kNan));
        values.push_back(Line(kNan, 0.0, 1.0));
    }
    std::shuffle(values.begin(), values.end(), generator);
    return values;
}

} // namespace

// tanh rounds to 1 well before the look-up's reach: the terms beyond it are exactly 0 for widths
// over the whole range a figure gives, while the terms just inside the threshold are not.
TEST(RatedNeighbours, SeparationTermIsExactlyZeroBeyondTheReach) {
    std::mt19937_64 generator(7);
    std::uniform_real_distribution<double> exponent(-12.0, 12.0), unit(0.0, 1.0);
    for (int k = 0; k < 2000; ++k) {
        const double w = std::pow(10.0, exponent(generator));
        const double reach = CFRatedNeighbours::kZeroWidths * w;
        // Just short of the reach, by far more than the rounding of any distance.
        EXPECT_EQ(CFModel::separationPenalty(w, reach * (1.0 - 1e-3)), 0.0) << w;
        EXPECT_EQ(CFModel::separationPenalty(w, -reach * (1.0 + unit(generator))), 0.0) << w;
        EXPECT_GT(CFModel::separationPenalty(w, 0.5 * 18.9 * w), 0.0) << w;
    }
    // Every 2|x|/w from 19.5 on, finely sampled, gives tanh 1.
    for (double t = 19.5; t < 40.0; t += 1e-4) EXPECT_EQ(1.0 - std::tanh(t), 0.0) << t;
}

// Every pair whose term is not 0 (not a number included) or that is close enough to make the
// placement infeasible is found from either element; the answer lists each position once, in
// ascending order when asked. So too where a point's terms end at a reach short of the widths'.
TEST(RatedNeighbours, NearFindsEveryPairWhoseTermIsNotZero) {
    int found = 0, left_out = 0;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        for (const bool odd : {false, true}) {
            for (const double separation : {2e-8, 0.01, 1.0, 3e4}) {
                for (const double reach : {kInf, 2.5 * separation}) {
                    SCOPED_TRACE(std::to_string(seed) + " " + std::to_string(odd) + " " + std::to_string(separation) +
                                 " reach " + std::to_string(reach));
                    const std::vector<CFRatedValue> values = Layout(seed, separation, odd);
                    const double half = 0.5 * separation;
                    CFRatedNeighbours near;
                    near.Build(values, separation, half, reach);
                    ASSERT_TRUE(near.Usable());
                    std::vector<std::size_t> columns;
                    for (std::size_t i = 0; i < values.size(); ++i) {
                        const bool sorted = i % 2 == 0;
                        if (!near.Near(values[i], columns, sorted)) {
                            // Only a line or a value that is not finite takes every pair.
                            const CFRatedValue& v = values[i];
                            EXPECT_TRUE(v.type == kLineGeometryType ||
                                        !std::isfinite(v.x + v.y + v.r + v.x1 + v.x2 + v.y1 + v.y2));
                            continue;
                        }
                        std::vector<char> in(values.size(), 0);
                        for (std::size_t j : columns) {
                            ASSERT_LT(j, values.size());
                            EXPECT_FALSE(in[j]) << "twice: " << i << " " << j;
                            in[j] = 1;
                        }
                        if (sorted) {
                            EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end()));
                        }
                        for (std::size_t j = 0; j < values.size(); ++j) {
                            bool infeasible = false;
                            const double term = Term(values[i], values[j], separation, half, infeasible, reach);
                            if (term != 0.0 || infeasible) {
                                EXPECT_TRUE(in[j]) << i << " " << j << " term " << term;
                            }
                            (in[j] ? found : left_out) += 1;
                        }
                    }
                }
            }
        }
    }
    // The layouts do leave pairs out, and find others.
    EXPECT_GT(left_out, found);
    EXPECT_GT(found, 1000);
}

// Widths or scales that leave no pair provably 0 turn the look-up off, and every pair is taken.
TEST(RatedNeighbours, UnusableWidthsTakeEveryPair) {
    const std::vector<CFRatedValue> values = {Point(0.0, 0.0), Point(1e8, 0.0), Segment(0.0, 1.0, 2.0, 1.0)};
    std::vector<std::size_t> columns;
    for (const double separation : {kNan, kInf, 0.0, -1.0, 1e-9}) {
        CFRatedNeighbours near;
        near.Build(values, separation, 0.5 * separation);
        EXPECT_FALSE(near.Usable()) << separation;
        EXPECT_FALSE(near.Near(values[0], columns, true)) << separation;
    }
    CFRatedNeighbours near;
    near.Build(values, 1.0, 0.5);
    ASSERT_TRUE(near.Usable());
    // A query far beyond the indexed figure's scale takes every pair too.
    EXPECT_FALSE(near.Near(Point(1e12, 0.0), columns, true));
    EXPECT_TRUE(near.Near(Point(0.5, 0.0), columns, true));
}

namespace {

CEString S(const std::wstring& text) { return CEString(text); }
CEString P(int i) { return S(L"P" + std::to_wstring(i)); }

struct Figure {
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
};

// The look-up and the exact sum from the given numbers of rated elements while it lives.
struct Thresholds {
    Thresholds(std::size_t near, std::size_t exact)
        : m_near(CFRatedNeighbours::s_near_elements), m_exact(CFModelScoreParts::s_exact_sum_elements) {
        CFRatedNeighbours::s_near_elements = near;
        CFModelScoreParts::s_exact_sum_elements = exact;
    }
    ~Thresholds() {
        CFRatedNeighbours::s_near_elements = m_near;
        CFModelScoreParts::s_exact_sum_elements = m_exact;
    }
    Thresholds(const Thresholds&) = delete;
    Thresholds& operator=(const Thresholds&) = delete;
    std::size_t m_near, m_exact;
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What the score gives for one figure: the whole score and its feasibility, the rows, and the
// scores by parts after moves of a few elements.
struct Scores {
    std::vector<double> values;
    std::vector<char> flags;
};

void Fill(unsigned seed, Figure& f, int points) {
    seedRand(seed);
    for (int i = 0; i < points; ++i) {
        // Every ninth point is sketched; two share a place with their neighbour.
        if (i % 9 == 4) {
            f.model.AddPointWithCoordinates(P(i), 0.1 * i, -0.05 * i);
        } else {
            f.model.AddPoint(P(i));
        }
    }
    for (int i = 0; i + 1 < points; i += 2) f.model.AddSegment(P(i), P(i + 1));
    for (int i = 0; i + 7 < points; i += 7) f.model.AddCircle(S(L"c" + std::to_wstring(i)), P(i), P(i + 3));
    f.model.AddLine(S(L"l"));
    f.model.AddMidpoint(S(L"M"), P(0), P(1));
    f.model.CreateNameBasedModel(f.nbi);
    f.nbi.NumericalResolveConstraints();
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> field(-40.0, 40.0);
    for (int i = 0; i < points; ++i) {
        if (i % 9 == 4) continue;
        const double x = i % 11 == 3 ? 0.1 * (i - 1) : field(generator);
        const double y = i % 11 == 3 ? -0.05 * (i - 1) + 3e-7 : field(generator);
        CFModel::SetCoordinates(f.nbi, P(i), x, y);
    }
    f.engine.ResolveConstraints(false);
    f.model.CreateWeights(0.85, 1.15);
    SCReal radius(0.0);
    f.model.m_model_centre = f.model.ModelCenter(f.nbi, radius);
    f.model.m_model_size = 2.0 * radius.AsDouble();
    // Narrow enough for most pairs to lie beyond the terms' reach.
    f.model.m_preferred_separation = 0.4;
    f.model.m_half_separation = 0.2;
}

Scores Score(unsigned seed, int points, std::size_t near_from, std::size_t exact_from, double reach) {
    const Thresholds thresholds(near_from, exact_from);
    Figure f;
    Fill(seed, f, points);
    f.model.m_pair_reach = reach;
    Scores scores;
    bool feasible = true;
    scores.values.push_back(f.model.ScoreModel(f.nbi, false, feasible));
    scores.flags.push_back(feasible ? 1 : 0);
    const SCMatrix rows = f.model.ScoreModelAsMatrix(f.nbi);
    for (int i = 0; i < rows->NRows(); ++i) scores.values.push_back(rows->Element(i, 0).AsDouble());

    CFModelScoreParts parts(f.model);
    parts.TakeBase(f.nbi);
    std::vector<std::size_t> terms(parts.m_constructions.size());
    for (std::size_t e = 0; e < terms.size(); ++e) terms[e] = e;
    std::mt19937_64 generator(seed + 100);
    std::uniform_real_distribution<double> step(-3.0, 3.0);
    for (int move = 0; move < 9; ++move) {
        // One point moved near or far, or two moved far from where they were and close to each
        // other; the elements whose values changed are the part.
        const std::vector<int> moved = move % 3 == 0 ? std::vector<int>{(move * 5 + 2) % points, move % points}
                                                     : std::vector<int>{(move * 7 + 1) % points};
        std::vector<s_point> kept;
        double x = 0.0, y = 0.0;
        for (int i : moved) {
            kept.push_back(CFModel::GetCoordinates(f.nbi, P(i)));
            if (kept.size() == 1) {
                x = kept.back().x.AsDouble() + step(generator) + (move % 4 == 0 ? 50.0 : 0.0);
                y = kept.back().y.AsDouble() + step(generator);
            } else {
                x += 0.3, y += 0.1;
            }
            CFModel::SetCoordinates(f.nbi, P(i), x, y);
        }
        f.engine.ResolveConstraints(false);
        std::vector<std::size_t> rated;
        for (std::size_t i = 0; i < parts.m_names.size(); ++i) {
            if (!CFRatedValue::Of(f.engine.LookupObject(parts.m_names[i])).SameValue(parts.m_base[i]))
                rated.push_back(i);
        }
        scores.values.push_back(parts.ScoreWithPart(f.nbi, rated, terms));
        // Back at the base; the next move's solve carries what follows from the points.
        for (std::size_t k = 0; k < moved.size(); ++k)
            CFModel::SetCoordinates(f.nbi, P(moved[k]), kept[k].x.AsDouble(), kept[k].y.AsDouble());
    }
    return scores;
}

} // namespace

// The scores through the look-up equal the scores of every pair to the last bit: the whole
// score with its feasibility flag, the rows, and the scores by parts, in row order and summed
// exactly, with sketched, coincident and nearly coincident points, segments, circles and a line;
// with a point's terms reaching as far as the widths give, and ending short of that.
TEST(RatedNeighbours, ScoresEqualTheWalkOfEveryPair) {
    const std::size_t never = std::numeric_limits<std::size_t>::max();
    for (unsigned seed : {1u, 2u, 3u}) {
        for (const std::size_t exact_from : {never, std::size_t{1}}) {
            std::vector<double> wholes;
            for (const double reach : {kInf, 3.0}) {
                SCOPED_TRACE(std::to_string(seed) + (exact_from == 1 ? " exact" : " in row order") + " reach " +
                             std::to_string(reach));
                const Scores every = Score(seed, 60, never, exact_from, reach);
                const Scores near = Score(seed, 60, 1, exact_from, reach);
                ASSERT_EQ(every.values.size(), near.values.size());
                for (std::size_t k = 0; k < every.values.size(); ++k)
                    EXPECT_TRUE(SameBits(every.values[k], near.values[k]))
                        << k << ": " << every.values[k] << " " << near.values[k];
                EXPECT_EQ(every.flags, near.flags);
                wholes.push_back(every.values[0]);
            }
            // The shorter reach leaves out terms that were not 0.
            EXPECT_LT(wholes[1], wholes[0]);
        }
    }
}

// A point's separation term is itself, to the bit, within half the reach and where the reach is
// infinite; beyond half the reach it fades smoothly to exactly 0 at the reach.
TEST(RatedNeighbours, ATermFadesToZeroAtTheReach) {
    const double w = 0.7, reach = 4.0;
    for (const double x : {0.0, 0.3, -1.1, 2.0, -2.0, 2.5, 9.0, kNan}) {
        SCOPED_TRACE(x);
        const double term = CFModel::separationPenalty(w, x);
        EXPECT_TRUE(SameBits(CFModel::reachedPenalty(w, x, kInf), term));
        const double reached = CFModel::reachedPenalty(w, x, reach);
        if (std::isnan(x) || std::fabs(x) <= 0.5 * reach) {
            EXPECT_TRUE(SameBits(reached, term) || (std::isnan(reached) && std::isnan(term)));
        } else if (std::fabs(x) >= reach) {
            EXPECT_EQ(reached, 0.0);
        } else {
            EXPECT_GT(reached, 0.0);
            EXPECT_LT(reached, term);
        }
    }
    // No step where a pair enters the reach or where the fading starts.
    EXPECT_LT(CFModel::reachedPenalty(w, reach * (1.0 - 1e-6), reach), 1e-10);
    EXPECT_NEAR(CFModel::reachedPenalty(w, 0.5 * reach * (1.0 + 1e-9), reach), CFModel::separationPenalty(w, 2.0),
                1e-12);
}

namespace {

// The reach of a figure of points at the given places, with the given preferred separation.
double ReachOf(const std::vector<std::pair<double, double>>& places, double separation) {
    Figure f;
    for (std::size_t i = 0; i < places.size(); ++i)
        f.model.AddPointWithCoordinates(P(static_cast<int>(i)), places[i].first, places[i].second);
    f.model.CreateNameBasedModel(f.nbi);
    f.nbi.NumericalResolveConstraints();
    f.model.m_preferred_separation = separation;
    return f.model.NeighbourhoodReach(f.nbi);
}

} // namespace

// In a figure of many rated points a point's terms reach eight mean spacings of the points, over
// their bounding box or along a row; a figure of fewer points, or one whose widths end the terms
// sooner, keeps every term.
TEST(RatedNeighbours, TheReachIsANeighbourhoodOfManyPoints) {
    const std::size_t kept = CFModel::s_reach_elements;
    CFModel::s_reach_elements = 30;
    std::vector<std::pair<double, double>> row, grid;
    for (int i = 0; i < 40; ++i) row.emplace_back(i, 0.0);
    for (int i = 0; i < 400; ++i) grid.emplace_back(i % 20, i / 20);
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> places;
        double separation;
        double reach;
    } cases[] = {
        {"a row", row, 3.9, CFModel::kReachSpacings * 39.0 / 40.0},
        {"a grid", grid, 1.9, CFModel::kReachSpacings * 19.0 / 20.0},
        {"a row whose widths end the terms sooner", row, 0.5, kInf},
        {"too few points", std::vector<std::pair<double, double>>(row.begin(), row.begin() + 29), 3.9, kInf},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReachOf(c.places, c.separation), c.reach) << c.what;
    CFModel::s_reach_elements = kept;
}
