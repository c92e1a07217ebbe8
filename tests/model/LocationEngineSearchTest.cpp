#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"
#include "model/LocationEngine.h"
#include "numeric/random_number_generator.h"

namespace {

CEString S(const wchar_t* text) { return CEString(text); }

basic_geomobj PointValue(double x, double y) {
    basic_geomobj v;
    v.set_point(s_point(SCReal(x), SCReal(y)));
    return v;
}

// A model inserted into its own engine, as the wrap-up has it before the placement.
struct Figure {
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};

    void Insert() {
        model.CreateNameBasedModel(nbi);
        nbi.NumericalResolveConstraints();
    }
    s_point At(const wchar_t* name) { return CFModel::GetCoordinates(nbi, S(name)); }
};

double Cross(s_point a, s_point b, s_point c) {
    const double ux = (b.x - a.x).AsDouble(), uy = (b.y - a.y).AsDouble();
    const double vx = (c.x - b.x).AsDouble(), vy = (c.y - b.y).AsDouble();
    return ux * vy - uy * vx;
}

double Dist(s_point a, s_point b) { return std::hypot((a.x - b.x).AsDouble(), (a.y - b.y).AsDouble()); }

// An engine with its objects and rules, past the plain phases, where moves are drawn.
void EnterDrawnMoves(LocationEngine& engine) {
    engine.plain_phases = 3;
    engine.phase = 4;
    engine.OnChangedGeometry();
}

// Fifteen lines of location requirements among free points, a line and two circles.
void BuildLocationProgram(Figure& f) {
    CFModel& m = f.model;
    for (const wchar_t* p : {L"P", L"Q", L"R", L"A", L"B", L"C", L"D", L"E", L"O", L"S", L"O2", L"T", L"F"}) {
        m.AddPoint(S(p));
    }
    m.AddLine(S(L"l"));
    m.AddLocationConstraintSameSide(S(L"P"), S(L"Q"), S(L"l"));
    m.AddLocationConstraintOppositeSide(S(L"P"), S(L"R"), S(L"l"));
    m.AddPolygon({S(L"A"), S(L"B"), S(L"C")});
    m.AddLocationConstraintInsideTrinagle(S(L"D"), S(L"A"), S(L"B"), S(L"C"));
    m.AddLocationConstraintBetweenPoints(S(L"E"), S(L"A"), S(L"B"));
    m.AddLocationConstraintClockwise(S(L"A"), S(L"B"), S(L"C"), true);
    m.AddCircle(S(L"c1"), S(L"O"), S(L"S"));
    m.AddCircle(S(L"c2"), S(L"O2"), S(L"T"));
    m.AddLocationConstraintCircleInsideCircle(S(L"c1"), S(L"c2"));
    m.AddLocationConstraintOutsideCurve(S(L"F"), S(L"c1"));
    ASSERT_FALSE(m.HasCurrentErrors());
}

// Every coordinate of the rated points, for bitwise comparison.
std::vector<double> Placement(Figure& f) {
    std::vector<double> out;
    for (const CEString& name : f.model.GetInputs()) {
        const s_point p = CFModel::GetCoordinates(f.nbi, name);
        out.push_back(p.x.AsDouble());
        out.push_back(p.y.AsDouble());
    }
    SCGObject line = f.engine.LookupObject(S(L"l"));
    if (line.get()) {
        const s_line l = line->as_line();
        out.insert(out.end(), {l.normal.x.AsDouble(), l.normal.y.AsDouble(), l.c.AsDouble()});
    }
    return out;
}

std::vector<double> PlaceWithSeed(unsigned seed) {
    seedRand(seed);
    Figure f;
    BuildLocationProgram(f);
    f.Insert();
    f.model.EstablishInitialFeasibility(f.nbi, true, false, nullptr);
    return Placement(f);
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

} // namespace

TEST(LocationEngineSearch, NothingMovableLeavesThePlacementAlone) {
    for (bool all_fixed : {false, true}) {
        SCOPED_TRACE(all_fixed ? "all fixed" : "no objects");
        Figure f;
        LocationEngine engine;
        random_number_generator generator;
        engine.generator = &generator;
        CEStringIntMap map;
        if (all_fixed) {
            engine.AddObject(PointValue(1, 2), true);
            engine.AddObject(PointValue(1, 2), true); // coincident: only movable objects are searched
            engine.AddDistinctPointsRule();
        }
        const LocationObjects before = engine.objects;
        EXPECT_TRUE(engine.FindValidGeometry(&f.model, f.nbi, map, 2, 3));
        ASSERT_EQ(engine.objects.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(engine.objects[i].is_close(before[i]));
        EXPECT_EQ(engine.phase, 0);
    }
}

TEST(LocationEngineSearch, NewGeometryFillsASquareAroundTheFixedPoints) {
    seedRand(5);
    LocationEngine engine;
    // Fixed points spanning a 4 x 1 box centred at (10, 0).
    engine.AddObject(PointValue(8, -0.5), true);
    engine.AddObject(PointValue(12, 0.5), true);
    for (int k = 0; k < 40; ++k) engine.AddObject(PointValue(0, 0), false);
    s_point centre;
    double extent = 0.0;
    ASSERT_TRUE(engine.FixedPointBounds(centre, extent));
    EXPECT_DOUBLE_EQ(centre.x.AsDouble(), 10.0);
    EXPECT_DOUBLE_EQ(extent, 4.0);
    engine.CreateNewGeometry(1.0);
    double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9;
    for (std::size_t i = 2; i < engine.objects.size(); ++i) {
        const s_point p = engine.objects[i].as_point();
        min_x = std::min(min_x, p.x.AsDouble());
        max_x = std::max(max_x, p.x.AsDouble());
        min_y = std::min(min_y, p.y.AsDouble());
        max_y = std::max(max_y, p.y.AsDouble());
    }
    EXPECT_GE(min_x, 6.0);
    EXPECT_LE(max_x, 14.0);
    EXPECT_GE(min_y, -4.0);
    EXPECT_LE(max_y, 4.0);
    // Spread over the square, not bunched at its centre.
    EXPECT_GT(max_x - min_x, 4.0);
    EXPECT_GT(max_y - min_y, 4.0);
    EXPECT_DOUBLE_EQ(engine.objects[0].as_point().x.AsDouble(), 8.0);
}

TEST(LocationEngineSearch, BridgeNumbersObjectsInConstructionOrderAndKeepsSketchesFixed) {
    Figure f;
    f.model.AddPoint(S(L"A"));
    f.model.AddPointWithCoordinates(S(L"B"), 3.0, 4.0);
    f.model.AddLine(S(L"L"));
    f.Insert();
    LocationEngine engine;
    CEStringIntMap map;
    f.model.AddGeometryToLocationEngine(f.nbi, &engine, map);
    EXPECT_EQ(map.lookup(S(L"A")), 0);
    EXPECT_EQ(map.lookup(S(L"B")), 1);
    EXPECT_EQ(map.lookup(S(L"L")), 2);
    EXPECT_EQ(map.lookup(S(L"missing")), -1);
    EXPECT_EQ(engine.fixed, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(engine.objects[2].kind(), 8);
    // Reading back leaves the sketched point where the program put it.
    engine.objects[0] = PointValue(-7, 1);
    engine.objects[1] = PointValue(9, 9);
    f.model.UpdateGeometryFromLocationEngine(f.nbi, &engine, map);
    EXPECT_DOUBLE_EQ(f.At(L"A").x.AsDouble(), -7.0);
    EXPECT_DOUBLE_EQ(f.At(L"B").x.AsDouble(), 3.0);
    EXPECT_DOUBLE_EQ(f.At(L"B").y.AsDouble(), 4.0);
}

TEST(LocationEngineSearch, AnnealingLimitsFollowTheEstimatedRules) {
    LocationEngine engine;
    for (int k = 0; k < 10; ++k) engine.AddObject(PointValue(k, 0), false);
    engine.AddDistinctPointsRule();
    engine.phase = 1;
    ASSERT_EQ(engine.EstimateAtomicRules(), 10);
    LocationEngineAnnealStep step(&engine);
    int attempts = 0, accepted = 0;
    step.get_limits(attempts, accepted);
    EXPECT_EQ(attempts, 200);
    EXPECT_EQ(accepted, 40);
    EXPECT_DOUBLE_EQ(step.start_T(), 0.7);
}

TEST(LocationEngineSearch, RestoreSketchPutsAMovedSketchBack) {
    Figure f;
    f.model.AddPointWithCoordinates(S(L"K"), 1.0, 2.0);
    f.Insert();
    CFModel::SetCoordinates(f.nbi, S(L"K"), 1.5, 2.0);
    EXPECT_TRUE(f.model.RestoreSketchedPoints(f.nbi));
    EXPECT_DOUBLE_EQ(f.At(L"K").x.AsDouble(), 1.0);
    CFModel::SetCoordinates(f.nbi, S(L"K"), 1.0 + 5e-10, 2.0);
    EXPECT_FALSE(f.model.RestoreSketchedPoints(f.nbi));
    EXPECT_EQ(f.model.SketchedObjects(), (std::set<std::wstring>{L"K"}));
}

TEST(LocationEngineSearch, EveryRequirementHoldsAfterThePlacement) {
    for (unsigned seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        seedRand(seed);
        Figure f;
        BuildLocationProgram(f);
        f.Insert();
        f.model.EstablishInitialFeasibility(f.nbi, true, false, nullptr);
        SCGObject line = f.engine.LookupObject(S(L"l"));
        ASSERT_TRUE(line.get());
        const s_line l = line->as_line();
        auto side = [&](const wchar_t* name) {
            const s_point p = f.At(name);
            return (l.normal.x * p.x + l.normal.y * p.y + l.c).AsDouble();
        };
        EXPECT_GT(side(L"P") * side(L"Q"), 0.0);
        EXPECT_LT(side(L"P") * side(L"R"), 0.0);
        const s_point a = f.At(L"A"), b = f.At(L"B"), c = f.At(L"C"), d = f.At(L"D"), e = f.At(L"E");
        const double turn = Cross(a, b, c);
        EXPECT_GT(turn, 0.0); // "clockwise" asks for the turn the rules call +1
        EXPECT_GT(Cross(a, b, d) * turn, 0.0);
        EXPECT_GT(Cross(b, c, d) * turn, 0.0);
        EXPECT_GT(Cross(c, a, d) * turn, 0.0);
        // Between: the foot of E falls strictly inside AB.
        const double t = ((e.x - a.x) * (b.x - a.x) + (e.y - a.y) * (b.y - a.y)).AsDouble() / (Dist(a, b) * Dist(a, b));
        EXPECT_GT(t, 0.0);
        EXPECT_LT(t, 1.0);
        const double r1 = Dist(f.At(L"O"), f.At(L"S")), r2 = Dist(f.At(L"O2"), f.At(L"T"));
        EXPECT_LE(Dist(f.At(L"O"), f.At(L"O2")) + r1, r2 + 1e-8);
        EXPECT_GT(Dist(f.At(L"F"), f.At(L"O")), r1);
    }
}

TEST(LocationEngineSearch, TheSeedDecidesThePlacement) {
    const std::vector<double> first = PlaceWithSeed(17);
    EXPECT_TRUE(SameBits(first, PlaceWithSeed(17)));
    EXPECT_FALSE(SameBits(first, PlaceWithSeed(18)));
}

TEST(LocationEngineSearch, ContradictoryRequirementsEndWithAPlacement) {
    seedRand(3);
    Figure f;
    CFModel& m = f.model;
    for (const wchar_t* p : {L"P", L"Q", L"R", L"X"}) m.AddPoint(S(p));
    m.AddCircle(S(L"c"), S(L"O"), S(L"P"));
    m.AddLocationConstraintInsideTrinagle(S(L"X"), S(L"P"), S(L"Q"), S(L"R"));
    m.AddLocationConstraintOutsideCurve(S(L"X"), S(L"c"));
    // O is the circumcentre: equal distances to P, Q and R.
    m.AddPoint(S(L"O"));
    m.AddDistanceConstraint(S(L"O"), S(L"Q"), S(L"5"), CEString());
    m.AddDistanceConstraint(S(L"O"), S(L"R"), S(L"5"), CEString());
    m.AddDistanceConstraint(S(L"O"), S(L"P"), S(L"5"), CEString());
    f.Insert();
    EXPECT_EQ(f.model.EstablishInitialFeasibility(f.nbi, true, false, nullptr) >= 0, true);
    // The run goes on: the figure is still there and readable.
    EXPECT_TRUE(f.engine.LookupObject(S(L"X")).get());

    // A point asked to be both inside and outside one circle: every attempt fails.
    LocationEngine engine;
    random_number_generator generator;
    engine.generator = &generator;
    CEStringIntMap map;
    for (int k = 0; k < 3; ++k) engine.AddObject(PointValue(k, k * k), false);
    engine.AddRule(new InsideCircleLocationRule({0, 1, 2}, true));
    engine.AddRule(new InsideCircleLocationRule({0, 1, 2}, false));
    EXPECT_FALSE(engine.FindValidGeometry(&m, f.nbi, map, 2, 3));
    EXPECT_EQ(engine.phase, 3); // every attempt failed in the plain phase 3
}

TEST(LocationEngineSearch, DegenerateIntervalsScoreNothing) {
    const s_point p(SCReal(3.0), SCReal(1.0)), a(SCReal(1.0), SCReal(1.0)), b(SCReal(1.0 + 1e-9), SCReal(1.0));
    EXPECT_EQ(CFModel::findT(3, 1, 1, 1, 1 + 1e-9, 1), 0.0);
    EXPECT_EQ(CFModel::outsideIntervalPenalty(p, a, b), 0.0);
    EXPECT_DOUBLE_EQ(CFModel::findT(3, 1, 1, 1, 3, 1), 1.0);
    // An overshoot of e side lengths costs 0.1 e^3 (3 - 2e) up to one length, then 0.1 e.
    const struct {
        double px, penalty;
    } rows[] = {{0.5, 0.0}, {1.0, 0.0}, {1.5, 0.1 * 0.125 * 2.0}, {2.0, 0.1}, {3.5, 0.25}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.px);
        const s_point q(SCReal(r.px), SCReal(7.0));
        EXPECT_NEAR(
            CFModel::outsideIntervalPenalty(q, s_point(SCReal(0.0), SCReal(0.0)), s_point(SCReal(1.0), SCReal(0.0))),
            r.penalty, 1e-12);
    }
}

TEST(LocationEngineSearch, TangentSegmentKeepsItsOtherPointsOutsideTheCircle) {
    Figure f;
    for (const wchar_t* p : {L"A", L"B", L"O", L"P"}) f.model.AddPoint(S(p));
    f.model.AddCircle(S(L"c"), S(L"O"), S(L"P"));
    f.model.AddTangent(S(L"AB"), S(L"c"));
    ASSERT_FALSE(f.model.HasCurrentErrors());
    f.Insert();
    LocationEngine engine;
    CEStringIntMap map;
    f.model.AddGeometryToLocationEngine(f.nbi, &engine, map);
    f.model.AddRulesToLocationEngine(f.nbi, &engine, map);
    std::vector<std::vector<int>> outside;
    for (const auto& rule : engine.Rules()) {
        auto* circle = dynamic_cast<InsideCircleLocationRule*>(rule.get());
        if (circle && !circle->inside) outside.push_back(circle->Indexes());
    }
    const int a = map.lookup(S(L"A")), b = map.lookup(S(L"B")), o = map.lookup(S(L"O")), p = map.lookup(S(L"P"));
    EXPECT_EQ(outside, (std::vector<std::vector<int>>{{a, o, p}, {b, o, p}}));
    // The distinct-points rule comes last.
    EXPECT_NE(dynamic_cast<DistinctPoints*>(engine.Rules().back().get()), nullptr);
}

TEST(LocationEngineSearch, AHeldPointMovesWithItsGroup) {
    LocationEngine engine;
    engine.AddObject(PointValue(0, 0), false); // P, tied to S
    engine.AddObject(PointValue(1, 0), false); // S
    engine.AddObject(PointValue(3, 3), true);  // W, fixed
    engine.group = {0, 0, -1};
    LocationTransform to_five;
    to_five.AddPoint(1, s_point(SCReal(5.0), SCReal(5.0)));
    std::vector<LocationTransform> candidates = {to_five};
    // S was never put back: its move stays its own.
    engine.AddGroupMoves(candidates);
    ASSERT_EQ(candidates.size(), 1u);

    // A re-solve that takes S back from where the move put it marks S held; one that keeps a
    // point where the move put it does not.
    const LocationObjects before = engine.objects;
    LocationTransform both = to_five;
    both.AddPoint(0, s_point(SCReal(2.0), SCReal(0.0)));
    engine.objects[0].set_point(s_point(SCReal(2.0), SCReal(0.0)));
    engine.MarkHeld(both, before);
    ASSERT_EQ(engine.held.size(), 3u);
    EXPECT_FALSE(engine.held[0]);
    EXPECT_TRUE(engine.held[1]);
    engine.objects = before;

    // Now S's move comes first as a move of the group by the same shift, then alone.
    engine.AddGroupMoves(candidates);
    ASSERT_EQ(candidates.size(), 2u);
    ASSERT_EQ(candidates[0].moves.size(), 2u);
    for (const auto& [index, value] : candidates[0].moves) {
        const s_point p = value.as_point();
        EXPECT_DOUBLE_EQ(p.x.AsDouble(), index == 0 ? 4.0 : 5.0) << index;
        EXPECT_DOUBLE_EQ(p.y.AsDouble(), 5.0) << index;
    }
    EXPECT_EQ(candidates[1].moves.size(), 1u);
}

TEST(LocationEngineSearch, APolygonRuleJudgesEachCandidateAsItWouldLeaveThePolygon) {
    // A pentagon whose wrong turn is at a fixed corner: only moves of its neighbours are left, and
    // the first of them, a reflection, leaves the polygon concave. The trials must see each
    // candidate's polygon, not the one that stands, to take the move that makes it convex.
    LocationEngine engine;
    random_number_generator generator;
    engine.generator = &generator;
    engine.AddObject(PointValue(4.38, -1.86), false);
    engine.AddObject(PointValue(2.6, 1.76), false);
    engine.AddObject(PointValue(2.24, 0.17), true);
    engine.AddObject(PointValue(1.48, 0.94), false);
    engine.AddObject(PointValue(2.5, -1.89), true);
    auto* rule = new ConvexPolygonLocationRule({0, 1, 2, 3, 4}, true);
    engine.AddRule(rule);
    engine.phase = 1;
    engine.OnChangedGeometry();
    ASSERT_EQ(engine.Energy(), 1.0);
    LocationObjects first = engine.objects;
    rule->Flips(engine.objects, 0, 0.7).at(1).Apply(first);
    EXPECT_FALSE(ConvexPolygonLocationRule({0, 1, 2, 3, 4}, true).Holds(first));
    const LocationTransform move = engine.GetRandomTransform(0.7);
    ASSERT_FALSE(move.empty());
    move.Apply(engine.objects);
    engine.OnChangedGeometry();
    EXPECT_EQ(engine.Energy(), 0.0);
}

TEST(LocationEngineSearch, TheSearchUnwindsAStar) {
    LocationEngine engine;
    random_number_generator generator;
    engine.generator = &generator;
    for (int k : {0, 2, 4, 1, 3})
        engine.AddObject(PointValue(std::cos(M_PI / 2 + 2 * M_PI * k / 5), std::sin(M_PI / 2 + 2 * M_PI * k / 5)),
                         false);
    engine.AddRule(new ConvexPolygonLocationRule({0, 1, 2, 3, 4}, true));
    EXPECT_TRUE(engine.FindValidGeometry(false));
    // Every turn the same way, or straight on, and once round.
    double total = 0.0, sign = 0.0;
    for (int i = 0; i < 5; ++i) {
        const s_point a = engine.objects[i].as_point(), b = engine.objects[(i + 1) % 5].as_point(),
                      c = engine.objects[(i + 2) % 5].as_point();
        const double ux = (b.x - a.x).AsDouble(), uy = (b.y - a.y).AsDouble();
        const double vx = (c.x - b.x).AsDouble(), vy = (c.y - b.y).AsDouble();
        const double turn = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        EXPECT_GE(turn * sign, -1e-12) << i;
        if (std::fabs(turn) > 1e-12) sign = turn;
        total += turn;
    }
    EXPECT_NEAR(std::fabs(total), 2 * M_PI, 1e-9);
}

TEST(LocationEngineSearch, RulesOverPlacedPointsAloneWaitForTheReSolves) {
    // F is placed by the construction from the free point P; G is placed from fixed points only.
    LocationEngine engine;
    engine.AddObject(PointValue(0, 0), true);  // A, fixed
    engine.AddObject(PointValue(4, 0), true);  // B, fixed
    engine.AddObject(PointValue(1, 2), false); // P
    const int f = engine.AddObject(PointValue(2, 1), true);
    engine.followed.emplace_back(CEString(L"F"), f);
    const int g = engine.AddObject(PointValue(2, -1), true);
    engine.followed.emplace_back(CEString(L"G"), g);
    engine.AddRule(new ClockwiseLocationRule({0, 1, f}, true));
    engine.AddRule(new ClockwiseLocationRule({0, 1, g}, true));
    engine.AddRule(new ClockwiseLocationRule({0, 1, 2}, true));
    engine.group = {-1, -1, 2, 2, -1};
    engine.SettleFollowedRules(0, 3);
    // F's rule waits for the phases that read F again; G's has nothing to move and goes; the
    // rule of a point the search moves stays as it was.
    ASSERT_EQ(engine.Rules().size(), 2u);
    EXPECT_EQ(engine.Rules()[0]->Indexes(), (std::vector<int>{0, 1, f}));
    EXPECT_EQ(engine.Rules()[0]->GetPhase(), engine.plain_phases + 1);
    EXPECT_EQ(engine.Rules()[1]->Indexes(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(engine.Rules()[1]->GetPhase(), 3);
    // F's move comes as a move of its group.
    LocationTransform lift;
    lift.AddPoint(f, s_point(SCReal(2.0), SCReal(-1.0)));
    std::vector<LocationTransform> candidates = {lift};
    engine.AddGroupMoves(candidates);
    ASSERT_EQ(candidates.size(), 2u);
    const LocationTransform kept = engine.RemoveFixedObjects(candidates[0]);
    ASSERT_EQ(kept.moves.size(), 1u);
    EXPECT_EQ(kept.moves[0].first, 2);
    EXPECT_DOUBLE_EQ(kept.moves[0].second.as_point().y.AsDouble(), 0.0);
}

TEST(LocationEngineSearch, AMoveTheReSolveUndidIsNotDrawnAgain) {
    // The dart's wrong turn is at object 1: its first candidate moves object 1 across the chord.
    LocationEngine engine;
    random_number_generator generator;
    engine.generator = &generator;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {2.0, 1.0}, {4.0, 0.0}, {2.0, 3.0}})
        engine.AddObject(PointValue(x, y), false);
    engine.AddRule(new ConvexPolygonLocationRule({0, 1, 2, 3}, true));
    EnterDrawnMoves(engine);
    const LocationTransform first = engine.GetRandomTransform(0.7);
    ASSERT_FALSE(first.empty());
    // A re-solve that put the moved points back: the placement as it was.
    const LocationObjects before = engine.objects;
    EXPECT_TRUE(engine.PutBack(first, before));
    LocationObjects kept_half = before;
    first.Apply(kept_half);
    engine.objects = kept_half;
    EXPECT_FALSE(engine.PutBack(first, before));
    engine.objects = before;
    engine.OnChangedGeometry();
    engine.futile.push_back(first);
    const LocationTransform second = engine.GetRandomTransform(0.7);
    ASSERT_FALSE(second.empty());
    EXPECT_FALSE(engine.IsFutile(second));
    // In the phases without re-solves nothing is left out.
    engine.phase = 1;
    engine.OnChangedGeometry();
    EXPECT_TRUE(engine.IsFutile(engine.GetRandomTransform(0.7)));
}

TEST(LocationEngineSearch, PointsOnACircleRideWithIt) {
    // A circle about object 0 through object 1 at radius 1, with objects 2 and 3 on it; object 3
    // is fixed.
    LocationEngine engine;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}})
        engine.AddObject(PointValue(x, y), false);
    engine.fixed[3] = true;
    engine.circle_riders.push_back({0, 1, {2, 3}});
    auto at = [](const LocationTransform& move, int index) -> const basic_geomobj* {
        for (const auto& [i, value] : move.moves)
            if (i == index) return &value;
        return nullptr;
    };
    auto expect_at = [&](const LocationTransform& move, int index, double x, double y) {
        const basic_geomobj* value = at(move, index);
        ASSERT_NE(value, nullptr) << index;
        EXPECT_NEAR(value->as_point().x.AsDouble(), x, 1e-12) << index;
        EXPECT_NEAR(value->as_point().y.AsDouble(), y, 1e-12) << index;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::pair<double, double>>> move;
        bool rider_moves;
        double x, y;
    };
    const std::vector<Case> cases = {
        {"the radius doubled", {{1, {2.0, 0.0}}}, true, 0.0, 2.0},
        {"the centre moved half way to the point", {{0, {0.5, 0.0}}}, true, 0.5, 0.5},
        {"the circle's point turned about the centre", {{1, {0.0, -1.0}}}, true, 0.0, 1.0},
        {"the rider moved by the move itself", {{1, {2.0, 0.0}}, {2, {5.0, 5.0}}}, true, 5.0, 5.0},
        {"the circle untouched", {{2, {0.0, 3.0}}}, true, 0.0, 3.0},
    };
    for (const Case& c : cases) {
        LocationTransform move;
        for (const auto& [index, p] : c.move) move.AddPoint(index, s_point(SCReal(p.first), SCReal(p.second)));
        engine.CarryCircleRiders(move);
        SCOPED_TRACE(c.what);
        expect_at(move, 2, c.x, c.y);
        EXPECT_EQ(at(move, 3), nullptr); // a fixed point on the circle stays
    }

    // A move of a point on the circle, the circle left, comes also as the move to the circle's
    // point nearest where it was sent; a move of the circle's own point keeps the radius.
    std::vector<LocationTransform> candidates(3);
    candidates[0].AddPoint(2, s_point(SCReal(3.0), SCReal(3.0)));
    candidates[1].AddPoint(1, s_point(SCReal(0.0), SCReal(-4.0)));
    candidates[2].AddPoint(2, s_point(SCReal(3.0), SCReal(3.0)));
    candidates[2].AddPoint(1, s_point(SCReal(2.0), SCReal(0.0)));
    engine.AddCircleTurns(candidates);
    ASSERT_EQ(candidates.size(), 5u);
    expect_at(candidates[3], 2, std::sqrt(0.5), std::sqrt(0.5));
    expect_at(candidates[4], 1, 0.0, -1.0);
    // A move that leaves every point where it stands moves nothing.
    LocationTransform still;
    still.AddPoint(2, s_point(SCReal(0.0), SCReal(1.0)));
    EXPECT_TRUE(engine.MovesNothing(still));
    still.AddPoint(1, s_point(SCReal(1.0), SCReal(1e-12)));
    EXPECT_FALSE(engine.MovesNothing(still));
    EXPECT_FALSE(engine.MovesNothing(LocationTransform()));
}

TEST(LocationEngineSearch, APointOnACircleIsMovedRoundItToWhereTheRuleHolds) {
    // A circle about object 0 through object 1 at radius 1, with objects 2 and 3 on it; P, object
    // 4, stands far below and must lie between 2 and 3 (in the strip across the chord): the chord
    // must lie near level. The rule's own moves send an end far off the circle, where the
    // re-solve does not leave it, and the circle's point nearest there is at its foot. Once those
    // moves are spent, the drawn move keeps the end on the circle and meets the rule.
    for (double start : {0.3, 1.2, 2.0, 2.9}) {
        LocationEngine engine;
        for (auto [x, y] : {std::pair{0.0, 0.0},
                            {1.0, 0.0},
                            {std::cos(start), std::sin(start)},
                            {std::cos(-2.5), std::sin(-2.5)},
                            {0.1, -8.0}})
            engine.AddObject(PointValue(x, y), false);
        engine.fixed[4] = true;
        engine.circle_riders.push_back({0, 1, {2, 3}});
        auto* rule = new BetweenPoints({4, 2, 3});
        rule->moves_groups = true; // a program's location line
        engine.AddRule(rule);
        EnterDrawnMoves(engine);
        SCOPED_TRACE(start);
        ASSERT_TRUE(engine.HasViolatedRule());
        auto on_circle = [](const LocationTransform& move) {
            return std::all_of(move.moves.begin(), move.moves.end(), [](const auto& entry) {
                return entry.second.kind() == 7 && std::fabs(entry.second.as_point().length().AsDouble() - 1.0) < 1e-12;
            });
        };
        LocationTransform move;
        for (int draw = 0; draw < 8; ++draw) {
            move = engine.GetRandomTransform(0.7);
            ASSERT_FALSE(move.empty());
            if (on_circle(move)) break;
            engine.futile.push_back(move);
        }
        ASSERT_TRUE(on_circle(move));
        move.Apply(engine.objects);
        engine.OnChangedGeometry();
        EXPECT_FALSE(engine.HasViolatedRule());
    }
}

TEST(LocationEngineSearch, APointOnACircleIsPutOnTheArcTwoSideRulesLeave) {
    // P, object 2, rides the unit circle about object 0 through object 1; the lines from the
    // centre at 87 and 99 degrees, each with P on the side of the ray at 93 degrees, leave it the
    // arc between them, which it meets with the turns clear of the dead zone only within a degree
    // of 93. The circle's sweep from each start steps over that window; the middle of the arc
    // between the lines' crossings meets both rules in one move.
    auto ray = [](double degrees, double length) {
        const double angle = degrees * M_PI / 180.0;
        return std::pair{length * std::cos(angle), length * std::sin(angle)};
    };
    for (double start : {0.0, 10.0, 68.75, 166.2}) {
        LocationEngine engine;
        for (auto [x, y] :
             {std::pair{0.0, 0.0}, {1.0, 0.0}, ray(start, 1.0), ray(87.0, 2.0), ray(93.0, 2.0), ray(99.0, 2.0)})
            engine.AddObject(PointValue(x, y), false);
        for (int k : {0, 1, 3, 4, 5}) engine.fixed[k] = true;
        engine.circle_riders.push_back({0, 1, {2}});
        for (int border : {3, 5}) {
            auto* rule = new SidednessPoints({2, 4, 0, border}, true);
            rule->moves_groups = true; // a program's location line
            engine.AddRule(rule);
        }
        EnterDrawnMoves(engine);
        SCOPED_TRACE(start);
        ASSERT_TRUE(engine.HasViolatedRule());
        const LocationTransform move = engine.GetRandomTransform(0.7);
        ASSERT_FALSE(move.empty());
        move.Apply(engine.objects);
        engine.OnChangedGeometry();
        EXPECT_FALSE(engine.HasViolatedRule());
        EXPECT_NEAR(engine.objects[2].as_point().length().AsDouble(), 1.0, 1e-12);
    }
}

TEST(LocationEngineSearch, APointOnASegmentIsSlidToTheStretchInsideACircle) {
    // P, object 2, rides the segment from object 0 to object 1, which the circle about object 3
    // through object 4 cuts in a stretch a few hundredths long, narrower than the shares the
    // point is slid to. Inside or outside, the move drawn keeps P on the segment and meets the
    // rule: the rule's own move of P alone, off the segment, only seems to.
    const struct {
        bool inside;
        double share, radius;
    } rows[] = {{true, 0.2, 0.6998}, {true, 0.9, 0.6998}, {false, 0.5, 3.0015}};
    for (const auto& row : rows) {
        LocationEngine engine;
        const double px = 6.0 * row.share, py = 0.2 * row.share;
        for (auto [x, y] : {std::pair{0.0, 0.0}, {6.0, 0.2}, {px, py}, {3.0, 0.8}, {3.0 + row.radius, 0.8}})
            engine.AddObject(PointValue(x, y), false);
        for (int k : {0, 1, 3, 4}) engine.fixed[k] = true;
        engine.segment_riders.push_back({2, 0, 1});
        auto* rule = new InsideCircleLocationRule({2, 3, 4}, row.inside);
        rule->moves_groups = true; // a program's location line
        engine.AddRule(rule);
        EnterDrawnMoves(engine);
        SCOPED_TRACE(row.share);
        ASSERT_TRUE(engine.HasViolatedRule());
        const LocationTransform move = engine.GetRandomTransform(0.7);
        ASSERT_FALSE(move.empty());
        move.Apply(engine.objects);
        engine.OnChangedGeometry();
        EXPECT_FALSE(engine.HasViolatedRule());
        const s_point p = engine.objects[2].as_point();
        EXPECT_NEAR(p.y.AsDouble() - p.x.AsDouble() / 30.0, 0.0, 1e-12);
        EXPECT_TRUE(p.x.AsDouble() > 0.0 && p.x.AsDouble() < 6.0);
    }
}

TEST(LocationEngineSearch, TheReSolveKeepsTheBranchThePlacementGives) {
    // S lies on the perpendicular bisector of A and an altitude's foot F, at distance 3 from A:
    // two places, mirror images in AB. Sent to either, the re-solve leaves it there.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        seedRand(seed);
        Figure f;
        f.model.SetNameBasedInterface(&f.nbi);
        f.model.AddPointWithCoordinates(S(L"A"), 0.0, 0.0);
        f.model.AddPointWithCoordinates(S(L"B"), 4.0, 1.0);
        f.model.AddPointWithCoordinates(S(L"Q"), 1.0, 3.0);
        f.model.AddAltitude(S(L"F"), S(L"Q"), S(L"A"), S(L"B"));
        f.model.AddPerpendicularBisector(S(L"m"), S(L"AF"));
        f.model.AddPoint(S(L"S"));
        f.model.AddIncident(S(L"S"), S(L"m"));
        f.model.AddDistanceConstraint(S(L"A"), S(L"S"), S(L"3"), S(L""));
        ASSERT_FALSE(f.model.HasCurrentErrors());
        f.Insert();
        LocationEngine engine;
        CEStringIntMap map;
        f.model.AddGeometryToLocationEngine(f.nbi, &engine, map);
        const int s = map.lookup(S(L"S"));
        ASSERT_GE(s, 0);
        // The two places: the foot H of A on m (the midpoint of AF) and 3 from A along m.
        const double fx = 4.0 * 7.0 / 17.0, fy = 7.0 / 17.0, hx = fx / 2, hy = fy / 2;
        const double along = std::sqrt(9.0 - (hx * hx + hy * hy)) / std::sqrt(17.0);
        for (int side : {1, -1, 1}) {
            const double x = hx + side * along, y = hy - side * 4.0 * along;
            engine.objects[s] = PointValue(x, y);
            f.model.ResolveForLocationEngine(f.nbi, &engine, map, 3);
            EXPECT_NEAR(f.At(L"S").x.AsDouble(), x, 1e-9) << side << " seed " << seed;
            EXPECT_NEAR(f.At(L"S").y.AsDouble(), y, 1e-9) << side << " seed " << seed;
        }
    }
}

TEST(LocationEngineSearch, APointTheReSolvePutsBackReadsItsTurnAsTheFigureWill) {
    // V and P fixed, R movable: V, P, R turn left by about 3 degrees, inside the dead zone that
    // keeps a sense the solve could undo. Once the re-solve has put R back to the last bit after
    // each of its last moves, the figure holds it there, and the turn reads as the figure's check
    // reads it, both ways round; a move that the re-solve follows, or a plain phase, reads the
    // dead zone again. At every size the same.
    for (double size : {1e-3, 1.0, 1e3}) {
        for (bool left : {true, false}) {
            SCOPED_TRACE(size);
            SCOPED_TRACE(left);
            const double r_y = left ? 3.4373262096308 : 3.0;
            LocationEngine engine;
            engine.AddObject(PointValue(-0.5 * size, 2.25 * size), true);
            engine.AddObject(PointValue(-2.13421432863739 * size, r_y * size), false);
            engine.AddObject(PointValue(2.5 * size, 2.0 / 3.0 * size), true);
            engine.AddRule(new ClockwiseLocationRule({0, 2, 1}, true));
            engine.plain_phases = 3;
            engine.phase = 4;
            engine.SetRuleExactFlags(true);
            ASSERT_TRUE(engine.HasViolatedRule());
            LocationTransform away;
            away.AddPoint(1, s_point(SCReal(size), SCReal(size)));
            for (int k = 0; k < LocationEngine::kPinnedAfter; ++k) {
                EXPECT_FALSE(engine.IsPinned(1));
                const LocationObjects before = engine.objects;
                engine.MarkPinned(away, before, 2);
            }
            EXPECT_TRUE(engine.IsPinned(1));
            EXPECT_EQ(engine.HasViolatedRule(), !left);
            // Read without the pins, as in a phase that does not re-solve.
            engine.SetRuleExactFlags(false);
            EXPECT_TRUE(engine.HasViolatedRule());
            engine.SetRuleExactFlags(true);
            EXPECT_EQ(engine.HasViolatedRule(), !left);
            // A move the re-solve follows: R is free after all.
            const LocationObjects before = engine.objects;
            engine.objects[1] = PointValue(-2.13 * size, r_y * size);
            engine.MarkPinned(away, before, 2);
            EXPECT_FALSE(engine.IsPinned(1));
            EXPECT_TRUE(engine.HasViolatedRule());
        }
    }
}

TEST(LocationEngineSearch, APointHeldToALineThroughAnotherIsTurnedHalfRoundIt) {
    // R fixed at 0, W at 1, P at 2 held by a slope to the line through W, and T at 3 the mirror
    // of W in the line RP, as the re-solve places it. R, P, T must turn counterclockwise; on the
    // other half of P's line they do once T is placed again from P, and P turned alone does not
    // meet the rule while T stands where it was.
    LocationEngine engine;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {1.2, 1.6}})
        engine.AddObject(PointValue(x, y), false);
    engine.fixed[0] = true;
    engine.held = {false, false, false, true};
    // W is no point of the rule: a slope that holds it to a line through P turns nothing here.
    engine.line_pivots = {{2, 1}, {1, 2}};
    ClockwiseLocationRule counter({0, 2, 3}, false);
    ASSERT_FALSE(counter.Holds(engine.objects));
    auto turns_p = [](const LocationTransform& move) {
        return !move.moves.empty() && move.moves.front().first == 2 &&
               std::fabs(move.moves.front().second.as_point().x.AsDouble() - 2.0) < 1e-12 &&
               std::fabs(move.moves.front().second.as_point().y.AsDouble() + 1.0) < 1e-12;
    };
    auto meets = [&](const LocationTransform& move) {
        LocationObjects moved = engine.objects;
        move.Apply(moved);
        return counter.Holds(moved);
    };
    std::vector<LocationTransform> candidates;
    engine.AddHalfTurns(counter, 0, 0.7, candidates);
    ASSERT_FALSE(candidates.empty());
    LocationTransform alone;
    alone.AddPoint(2, s_point(SCReal(2.0), SCReal(-1.0)));
    EXPECT_FALSE(meets(alone));
    // Each the turn with the rule's moves of T from there: none of R, fixed, or of P again.
    int met = 0;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        EXPECT_TRUE(turns_p(candidates[c])) << c;
        ASSERT_EQ(candidates[c].moves.size(), 2u) << c;
        EXPECT_EQ(candidates[c].moves[1].first, 3) << c;
        met += meets(candidates[c]);
    }
    EXPECT_GT(met, 0);
    // A T the search places itself is judged where it stands, and a rider it does not place is
    // not turned.
    for (int step = 0; step < 2; ++step) {
        if (step == 0) engine.held[3] = false;
        else engine.fixed[2] = true, engine.held[3] = true;
        candidates.clear();
        engine.AddHalfTurns(counter, 0, 0.7, candidates);
        EXPECT_TRUE(candidates.empty()) << step;
    }
}

TEST(LocationEngineSearch, TheFigureMissesARuleOnlyWhereItsTurnsDoWithoutTheMargin) {
    // P and Q about the line AB: P sees it at a turn far slighter than the search's margin of
    // turns, Q clearly. On opposite sides the search misses the rule and the figure does not; on
    // one side both miss it. Where the re-solve of the whole model leaves an object unmade, the
    // figure misses that too.
    struct Row {
        double qy;
        int unmade, phase, misses;
    };
    for (const Row& row : {Row{-1.0, 0, 5, 0}, Row{1.0, 0, 5, 1}, Row{-1.0, 1, 5, 1}, Row{-1.0, 1, 4, 0}}) {
        SCOPED_TRACE(row.qy);
        LocationEngine engine;
        for (auto [x, y] : {std::pair{1.0, 0.001}, {1.0, row.qy}, {0.0, 0.0}, {10.0, 0.0}})
            engine.AddObject(PointValue(x, y), false);
        engine.AddRule(new SidednessPoints({0, 1, 2, 3}, false));
        engine.phase = row.phase;
        engine.unmade = row.unmade;
        EXPECT_TRUE(engine.HasViolatedRule());
        EXPECT_EQ(engine.FigureMisses(), row.misses);
        // The search's own reading is left as it was.
        EXPECT_TRUE(engine.HasViolatedRule());
    }
}
