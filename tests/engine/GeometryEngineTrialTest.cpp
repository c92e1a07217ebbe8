// Trial checks: existing constraints of the kind, planning with a probe, and
// a graph left as it was.

#include <gtest/gtest.h>

#include "EngineTestFigure.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"

namespace {

using Figure = EngineTestFigure;

} // namespace

// Puts a constraint of several kinds into the graph, then asks about the same objects with the
// trial flag off and on. The refusals must come in both passes, so they rest on finding the
// existing constraint and not on planning.
TEST(GeometryEngineTrial, ExistingConstraintsOfTheKindAnswerFalseWhateverTrialIs) {
    Figure figure;
    bool ok = false;
    figure.engine.AddDistance(figure.p, figure.r, Number(4), ok);
    figure.engine.AddAngle(figure.line, figure.other_line, Number(1), ok, 1, 1, false, false);
    figure.engine.AddDirection(figure.line, Number(0), ok, false);
    figure.engine.AddRadius(figure.circle, Number(3), ok);
    figure.engine.AddCoordinates(figure.q, Number(3), Number(0), ok);
    // The values agree with each other: from q at (3, 0), a difference of (-3, 4) leads to (0, 4),
    // which is 4 from the origin.
    figure.engine.AddVectorDifference(figure.q, figure.r, Number(-3), Number(4), ok);
    // Counted after the additions, so the comparison at the end measures only what the checks
    // themselves leave behind.
    int const members = figure.Members();
    for (bool trial : {false, true}) {
        SCOPED_TRACE(trial);
        // Distance, incidence and tangency share one code.
        EXPECT_FALSE(figure.engine.OkToAddIncidenceOrTangency(figure.p, figure.r, trial));
        // The same pair the other way round: the match must not depend on argument order.
        EXPECT_FALSE(figure.engine.OkToAddIncidenceOrTangency(figure.r, figure.p, trial));
        EXPECT_FALSE(figure.engine.OkToAddAngle(figure.line, figure.other_line, trial));
        // The angle added between these two lines also rules out a parallel, here with the lines
        // swapped.
        EXPECT_FALSE(figure.engine.OkToAddParallel(figure.other_line, figure.line, trial));
        EXPECT_FALSE(figure.engine.OkToAddDirectionOrSlope(figure.line, trial));
        EXPECT_FALSE(figure.engine.OkToAddRadius(figure.circle, trial));
        EXPECT_FALSE(figure.engine.OkToAddCoordinates(figure.q, trial));
        EXPECT_FALSE(figure.engine.OkToAddVectorDifference(figure.q, figure.r, trial));
        // The same distance twice is the graph's duplicate.
        EXPECT_FALSE(figure.engine.OkToAddDistance(figure.p, figure.r, trial));
    }
    EXPECT_EQ(figure.Members(), members);
}

// The checks run one after another on the same figure, so a probe left in the graph by one trial
// could change a later answer as well as the final member count.
TEST(GeometryEngineTrial, FreeObjectsMayTakeEachKind) {
    Figure figure;
    // Created before the count, so whatever it adds to the graph belongs to the baseline.
    SCGObject m = figure.Point(1, 1);
    int const members = figure.Members();
    for (bool trial : {false, true}) {
        SCOPED_TRACE(trial);
        EXPECT_TRUE(figure.engine.OkToAddIncidenceOrTangency(figure.r, figure.line, trial));
        EXPECT_TRUE(figure.engine.OkToAddDistance(figure.q, figure.r, trial));
        EXPECT_TRUE(figure.engine.OkToAddAngle(figure.line, figure.other_line, trial));
        EXPECT_TRUE(figure.engine.OkToAddParallel(figure.line, figure.other_line, trial));
        EXPECT_TRUE(figure.engine.OkToAddDirectionOrSlope(figure.other_line, trial));
        EXPECT_TRUE(figure.engine.OkToAddRadius(figure.circle, trial));
        EXPECT_TRUE(figure.engine.OkToAddCoordinates(figure.r, trial));
        EXPECT_TRUE(figure.engine.OkToAddVectorDifference(figure.p, figure.r, trial));
        EXPECT_TRUE(figure.engine.OkToAddPointProportionalAlongSegment(m, figure.p, figure.q, trial));
        EXPECT_TRUE(figure.engine.OkToAddPointProportionalAlongCurve(m, figure.circle, trial));
    }
    // Each check has to close the trial it opens; OkToFixTogether, for one, answers false while a
    // trial is open.
    EXPECT_FALSE(figure.engine.ConstraintEngine().trial_open());
    // A point cannot be placed proportionally along a segment it is an end of; one end is asked
    // with the trial off, the other with it on.
    EXPECT_FALSE(figure.engine.OkToAddPointProportionalAlongSegment(figure.q, figure.p, figure.q, false));
    EXPECT_FALSE(figure.engine.OkToAddPointProportionalAlongSegment(figure.p, figure.p, figure.q, true));
    // An empty handle gets a plain refusal, even when a trial is asked for.
    EXPECT_FALSE(figure.engine.OkToAddIncidenceOrTangency(figure.p, SCGObject(), true));
    EXPECT_EQ(figure.Members(), members);
}

// Each question is asked twice: without a trial no constraint of that kind is found and the answer
// is true, with one the probe is planned and refused.
TEST(GeometryEngineTrial, TrialPlansWithTheProbeOnlyWhenAsked) {
    // p and q both fixed: a distance between them over-constrains the figure,
    // which only planning finds.
    Figure figure;
    bool ok = false;
    figure.engine.AddCoordinates(figure.p, Number(0), Number(0), ok);
    figure.engine.AddCoordinates(figure.q, Number(3), Number(0), ok);
    // The figure has to solve before the checks, so that the refusals below come from the probe
    // and not from a figure that already fails.
    ASSERT_EQ(figure.engine.ResolveConstraints(false), 0);
    int const members = figure.Members();
    EXPECT_TRUE(figure.engine.OkToAddDistance(figure.p, figure.q, false));
    EXPECT_FALSE(figure.engine.OkToAddDistance(figure.p, figure.q, true));
    // The fixed coordinates hold the points 3 apart, so neither incidence nor a further distance
    // has any freedom left to use.
    EXPECT_TRUE(figure.engine.OkToAddIncidenceOrTangency(figure.q, figure.p, false));
    EXPECT_FALSE(figure.engine.OkToAddIncidenceOrTangency(figure.q, figure.p, true));
    EXPECT_TRUE(figure.engine.OkToAddVectorDifference(figure.p, figure.q, false));
    EXPECT_FALSE(figure.engine.OkToAddVectorDifference(figure.p, figure.q, true));
    // r is free: fixing it plans.
    EXPECT_TRUE(figure.engine.OkToAddCoordinates(figure.r, true));
    EXPECT_EQ(figure.Members(), members);
    // The graph is unchanged: it still solves.
    EXPECT_EQ(figure.engine.ResolveConstraints(false), 0);
}

TEST(GeometryEngineTrial, AnIncidenceOnceAddedIsNoLongerAllowed) {
    // The construction model's order: ask, then add; the second time the
    // check already answers false.
    Figure figure;
    // This trial must leave nothing behind, or the real addition below would meet its own probe.
    ASSERT_TRUE(figure.engine.OkToAddIncidenceOrTangency(figure.r, figure.line, true));
    bool ok = false;
    ASSERT_TRUE(figure.engine.AddIncidence(figure.r, figure.line, ok));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(figure.engine.OkToAddIncidenceOrTangency(figure.r, figure.line, true));
    // Swapped arguments and no trial: the recorded incidence alone is enough for the refusal.
    EXPECT_FALSE(figure.engine.OkToAddIncidenceOrTangency(figure.line, figure.r, false));
}

// Points pinned together plan as one figure: two points a distance apart may each be fixed, not
// both; a point held already, or a trial left open, answers false; the graph stays as it was.
TEST(GeometryEngineTrial, PointsFixedTogetherPlanAsOneFigure) {
    Figure figure;
    bool ok = false;
    figure.engine.AddDistance(figure.p, figure.r, Number(4), ok);
    ASSERT_EQ(figure.engine.ResolveConstraints(false), 0);
    int const members = figure.Members();
    EXPECT_TRUE(figure.engine.OkToFixTogether({figure.q, figure.r}));
    EXPECT_TRUE(figure.engine.OkToAddCoordinates(figure.p, true));
    EXPECT_TRUE(figure.engine.OkToAddCoordinates(figure.r, true));
    // Fixing two points takes four coordinates, but the distance of 4 leaves p and r only three
    // freedoms together. Either point alone needs two, which is why the single checks above pass.
    EXPECT_FALSE(figure.engine.OkToFixTogether({figure.p, figure.r}));
    EXPECT_FALSE(figure.engine.OkToFixTogether({}));
    EXPECT_FALSE(figure.engine.OkToFixTogether({figure.q, SCGObject()}));
    // Saving the member list opens a trial by hand, so the pair accepted above is now refused;
    // restoring closes it again.
    ASSERT_TRUE(figure.engine.ConstraintEngine().SaveMemberList());
    EXPECT_FALSE(figure.engine.OkToFixTogether({figure.q, figure.r}));
    ASSERT_TRUE(figure.engine.ConstraintEngine().RestoreMemberList());
    EXPECT_FALSE(figure.engine.ConstraintEngine().trial_open());
    EXPECT_EQ(figure.Members(), members);
    // The points are pinned only for the check, so no pin may remain on them afterwards, whether
    // the answer was true or false.
    for (SCGObject const& point : {figure.p, figure.q, figure.r}) EXPECT_FALSE(point->pinned());
    // With q held by its own coordinates, the pair that was accepted at the start is refused.
    figure.engine.AddCoordinates(figure.q, Number(3), Number(0), ok);
    EXPECT_FALSE(figure.engine.OkToFixTogether({figure.q, figure.r}));
}
