// Measurement constraints by name: value texts, degree mode, suggested
// ranges, refusals and later changes of a constraint's value.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

CEString S(char const* text) { return CEString(text); }

// Points A(0,0), B(3,4), C(1,0), D(1,1) with segments AB and CD, interface
// destroyed before the engine.
struct Figure {
    std::unique_ptr<GeometryEngine> engine = std::make_unique<GeometryEngine>();
    std::unique_ptr<GeometryEngineNameBasedInterface> nbi =
        std::make_unique<GeometryEngineNameBasedInterface>(engine.get());
    // The engine names points A, B, C, D in the order they are made, and the segments after their
    // end points. The tests use these names directly, so adding or reordering objects here would
    // make them refer to something else.
    Figure() {
        nbi->AddPoint(0, 0);
        nbi->AddPoint(3, 4);
        nbi->AddPoint(1, 0);
        nbi->AddPoint(1, 1);
        nbi->AddSegment(S("A"), S("B"));
        nbi->AddSegment(S("C"), S("D"));
    }
    ~Figure() {
        nbi.reset();
        engine.reset();
    }
    // The constraint's symbolic value; an empty handle when there is none.
    SymScalar Value(CEString const& name) const {
        // An unknown name gives an empty handle. The casts then yield null and the function
        // returns an empty value instead of failing.
        SCGObject object = engine->LookupObject(name);
        // Animations are looked for first because their value is read through SymT, while other
        // constraints give theirs through SymValue.
        if (auto* animation = dynamic_cast<SymAnimation*>(object.get())) return animation->SymT();
        auto* edge = object ? dynamic_cast<SymEdge*>(object.get()) : nullptr;
        return edge ? edge->SymValue() : SymScalar();
    }
    // The suggested range of the constraint's value, false when none.
    bool Range(CEString const& name, double& low, double& high) const {
        SCReal l, h;
        SymScalar const value = Value(name);
        // The value is tested for being empty before its range is asked for. On false, low and
        // high keep what the caller put in.
        if (!value.GetRValue() || !value.SuggestedRealRange(l, h)) return false;
        low = l.AsDouble();
        high = h.AsDouble();
        return true;
    }
};

} // namespace

TEST(NameBasedMeasures, DistanceSuggestsAFiniteRangeByTheValuesSign) {
    struct Case {
        char const* value;
        double low, high;
    } const cases[] = {
        {"0.2", 0, 1}, {"3", 0, 6},     {"-3", -6, 0},
        {"0", -1, 1},  {"-0.2", -1, 0}, {"exp(709.7)", 0, 1.7976931348623157e308},
    };
    // The range runs from 0 to twice the value, but reaches at least 1 from 0: 3 gives [0, 6],
    // while 0.2 gives [0, 1] and not [0, 0.4]. Negative values mirror this, and 0 gets both sides.
    // exp(709.7) is about 1.65e308, so doubling it would overflow and the end stays at the largest
    // double.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case needs a fresh figure, because a second, different distance between A and B
        // would contradict the first.
        Figure f;
        bool added = false;
        CEString const name = f.nbi->AddDistance(S("A"), S("B"), S(c.value), added);
        ASSERT_FALSE(name.empty());
        double low = 0, high = 0;
        ASSERT_TRUE(f.Range(name, low, high));
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
        EXPECT_TRUE(std::isfinite(high));
    }
}

TEST(NameBasedMeasures, DegreeModeConvertsAnglesButNotPlainSlopes) {
    for (bool degrees : {false, true}) {
        SCOPED_TRACE(degrees);
        Figure f;
        f.nbi->SetDegreeMode(degrees);
        bool added = false;
        CEString const angle = f.nbi->AddAngle(S("AB"), S("CD"), S("90"), added, 1, 1, false);
        ASSERT_FALSE(angle.empty());
        // The value is stored in radians: 90 becomes pi/2 in degree mode and stays 90 otherwise.
        EXPECT_NEAR(f.Value(angle).RealValue().AsDouble(), degrees ? M_PI / 2 : 90.0, 1e-12);
        double low = -1, high = -1;
        ASSERT_TRUE(f.Range(angle, low, high));
        // The suggested range is a full turn in radians in both modes, whatever unit the text was
        // read in.
        EXPECT_EQ(low, 0.0);
        EXPECT_NEAR(high, 2 * M_PI, 1e-12);

        // A new figure keeps the angle constraint on AB from interfering with the slope of the
        // same segment.
        Figure g;
        g.nbi->SetDegreeMode(degrees);
        CEString const slope = g.nbi->AddSlope(S("AB"), S("1"), added);
        ASSERT_FALSE(slope.empty());
        EXPECT_TRUE(added);
        EXPECT_NEAR(g.Value(slope).RealValue().AsDouble(), 1.0, 1e-12);
    }
}

TEST(NameBasedMeasures, SetScalarValueReadsDegreesOnlyForAngles) {
    Figure f;
    f.nbi->SetDegreeMode(true);
    bool added = false;
    CEString const angle = f.nbi->AddAngle(S("AB"), S("CD"), S("30"), added, 1, 1, false);
    CEString const distance = f.nbi->AddDistance(S("A"), S("C"), S("1"), added);
    // The same text goes to both constraints: the angle reads it as 180 degrees and stores pi, the
    // distance keeps 180.
    f.nbi->SetScalarConstraintValue(angle, S("180"));
    f.nbi->SetScalarConstraintValue(distance, S("180"));
    EXPECT_NEAR(f.Value(angle).RealValue().AsDouble(), M_PI, 1e-12);
    EXPECT_NEAR(f.Value(distance).RealValue().AsDouble(), 180.0, 1e-12);
    // An unparsable text or an unknown name changes nothing.
    f.nbi->SetScalarConstraintValue(distance, S("1+"));
    f.nbi->SetScalarConstraintValue(S("nothing"), S("2"));
    EXPECT_NEAR(f.Value(distance).RealValue().AsDouble(), 180.0, 1e-12);
}

TEST(NameBasedMeasures, RefusalsLeaveTheAnswerAsEachAdderSays) {
    Figure f;
    // Preset to true, so that a refusal which leaves it alone can be told from one that clears it.
    bool answer = true;
    // An unknown name: distance and angle leave the caller's answer alone.
    EXPECT_TRUE(f.nbi->AddDistance(S("A"), S("Q"), S("1"), answer).empty());
    EXPECT_TRUE(answer);
    EXPECT_TRUE(f.nbi->AddAngle(S("AB"), S("Q"), S("1"), answer, 1, 1, false).empty());
    EXPECT_TRUE(answer);
    // A distance the graph refuses is still named; a refused slope is not.
    EXPECT_FALSE(f.nbi->AddDistance(S("A"), S("B"), S("5"), answer).empty());
    EXPECT_TRUE(answer);
    // A and B are already held at distance 5, so 3 cannot be met as well. The constraint is
    // registered under its name all the same, which means callers must look at the answer and not
    // at the name to learn of the refusal.
    CEString const refused = f.nbi->AddDistance(S("A"), S("B"), S("3"), answer);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(refused.empty());
    EXPECT_TRUE(f.engine->LookupObject(refused));
    EXPECT_FALSE(f.nbi->AddSlope(S("AB"), S("1"), answer).empty());
    // The slope of AB is fixed at 1 by now, so 2 contradicts it, and here no name is returned.
    EXPECT_TRUE(f.nbi->AddSlope(S("AB"), S("2"), answer).empty());
    EXPECT_FALSE(answer);
    // The others set it false.
    answer = true;
    EXPECT_TRUE(f.nbi->AddSlope(S("Q"), S("1"), answer).empty());
    EXPECT_FALSE(answer);
    answer = true;
    // Both points exist, but the value is a single number where a vector such as (1,1) is needed.
    EXPECT_TRUE(f.nbi->AddVectorDifference(S("A"), S("B"), S("3"), answer).empty());
    EXPECT_FALSE(answer);
    answer = true;
    // The point to be placed is A itself, an end of the segment, so it cannot lie halfway along
    // it.
    EXPECT_TRUE(f.nbi->AddPointProportionAlongSegment(S("A"), S("A"), S("B"), S("0.5"), answer).empty());
    EXPECT_FALSE(answer);
    // A value that is no finite number is refused, even by the distance.
    for (char const* text : {"1/0", "0/0", "10^400", "-10^400", "exp(1000)"}) {
        // The powers and exp(1000) are proper expressions, but their values lie beyond the largest
        // double, about 1.8e308.
        SCOPED_TRACE(text);
        answer = true;
        EXPECT_TRUE(f.nbi->AddDistance(S("A"), S("C"), S(text), answer).empty());
        EXPECT_FALSE(answer);
        answer = true;
        // Only the second coordinate is bad, for example (1,1/0), so one component that is not
        // finite is enough for a refusal.
        EXPECT_TRUE(f.nbi->AddCoordinates(S("D"), S("(1,") + S(text) + S(")"), answer).empty());
        EXPECT_FALSE(answer);
    }
}

TEST(NameBasedMeasures, PointsAlongSegmentsAndCurvesTakeTheirParameterRanges) {
    Figure f;
    bool added = false;
    CEString const along_segment = f.nbi->AddPointProportionAlongSegment(S("D"), S("A"), S("B"), S("0.25"), added);
    ASSERT_FALSE(along_segment.empty());
    EXPECT_TRUE(added);
    double low = -1, high = -1;
    ASSERT_TRUE(f.Range(along_segment, low, high));
    // A proportion along a segment runs from one end at 0 to the other at 1, independent of the
    // segment's length.
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 1.0);
    EXPECT_NEAR(f.Value(along_segment).RealValue().AsDouble(), 0.25, 1e-12);

    Figure g;
    // Centre A and the point C give a circle of radius 1 around the origin.
    CEString const circle = g.nbi->AddCircle(S("A"), S("C"));
    ASSERT_FALSE(circle.empty());
    // The point starts off the circle, and its name is taken from the return value instead of
    // being assumed.
    CEString const point = g.nbi->AddPoint(0.5, 0.5);
    CEString const on_circle = g.nbi->AddPointProportionAlongCurve(point, circle, S("1"), added);
    ASSERT_FALSE(on_circle.empty());
    EXPECT_TRUE(added);
    ASSERT_TRUE(g.Range(on_circle, low, high));
    EXPECT_EQ(low, 0.0);
    // On a circle the value is an angle, so its range is one full turn and not [0, 1] as on a
    // segment.
    EXPECT_NEAR(high, 2 * M_PI, 1e-12);

    // A segment as the curve: the value is the proportion along it.
    CEString const on_segment = g.nbi->AddPointProportionAlongCurve(S("D"), S("AB"), S("0.5"), added);
    ASSERT_FALSE(on_segment.empty());
    EXPECT_NEAR(g.Value(on_segment).RealValue().AsDouble(), 0.5, 1e-12);
    // An end point of the segment cannot move along it.
    EXPECT_TRUE(g.nbi->AddPointProportionAlongCurve(S("A"), S("AB"), S("0.5"), added).empty());
    EXPECT_FALSE(added);
}

TEST(NameBasedMeasures, CoordinatesAndVectorDifferencesTakeVectorTexts) {
    Figure f;
    bool added = false;
    CEString const fixed = f.nbi->AddCoordinates(S("D"), S("(2,5)"), added);
    ASSERT_FALSE(fixed.empty());
    EXPECT_TRUE(added);
    // Adding the constraint does not have to move D; its position is read only after the solver
    // has run and returned 0. The same holds after each later change in this test.
    ASSERT_EQ(f.engine->ResolveConstraints(false), 0);
    SCGObject d = f.engine->LookupObject(S("D"));
    EXPECT_NEAR(d->as_point().x.AsDouble(), 2.0, 1e-9);
    EXPECT_NEAR(d->as_point().y.AsDouble(), 5.0, 1e-9);
    // Replaces both coordinates of the existing constraint under the same name, each as its own
    // text, so no second constraint competes with the first.
    f.nbi->SetVectorConstraintValue(fixed, S("-1"), S("4"));
    ASSERT_EQ(f.engine->ResolveConstraints(false), 0);
    EXPECT_NEAR(d->as_point().x.AsDouble(), -1.0, 1e-9);
    EXPECT_NEAR(d->as_point().y.AsDouble(), 4.0, 1e-9);

    // The vector leads from the first point to the second. D is held at (-1,4), so C has to move
    // to (-1+1, 4+1) = (0,5).
    CEString const difference = f.nbi->AddVectorDifference(S("D"), S("C"), S("(1,1)"), added);
    ASSERT_FALSE(difference.empty());
    EXPECT_TRUE(added);
    ASSERT_EQ(f.engine->ResolveConstraints(false), 0);
    SCGObject c = f.engine->LookupObject(S("C"));
    EXPECT_NEAR(c->as_point().x.AsDouble(), 0.0, 1e-9);
    EXPECT_NEAR(c->as_point().y.AsDouble(), 5.0, 1e-9);
}

namespace {
// RecordT is a plain function without state of its own, so what it sees is handed to the test
// through these globals.
double g_low = 0, g_high = 0, g_value = 0;
void RecordT(wchar_t const* name, double value, double low, double high, bool) {
    // Other variables may be reported too, and without this test they would overwrite the values
    // of t.
    if (std::wstring(name) != L"t") return;
    g_value = value;
    g_low = low;
    g_high = high;
}
} // namespace

TEST(NameBasedMeasures, ASingleVariableTakesTheSuggestedRange) {
    Figure f;
    bool added = false;
    ASSERT_FALSE(f.nbi->AddDistance(S("A"), S("B"), S("t"), added).empty());
    // No expected value is -7, so the checks below fail if t is never reported.
    g_low = g_high = g_value = -7;
    f.nbi->NotifyVariables(RecordT);
    // The variable starts at the measured distance 5 and may range over [0, 10].
    EXPECT_NEAR(g_value, 5.0, 1e-9);
    EXPECT_EQ(g_low, 0.0);
    EXPECT_NEAR(g_high, 10.0, 1e-9);
}

TEST(NameBasedMeasures, AcceptedCoordinatesRemoveTheAxisIncidence) {
    Figure f;
    bool added = false;
    // C is tied to an axis and to an ordinary line, so that the two ties can be compared once
    // coordinates are set.
    CEString const axis = f.nbi->AddAxis(0);
    CEString const on_axis = f.nbi->AddIncidence(S("C"), axis, added);
    ASSERT_TRUE(added);
    ASSERT_TRUE(f.engine->LookupObject(on_axis));
    // A tie to a free line stays.
    CEString const line = f.nbi->AddLine(1, 0, -1);
    CEString const on_line = f.nbi->AddIncidence(S("C"), line, added);
    ASSERT_TRUE(added);

    CEString const fixed = f.nbi->AddCoordinates(S("C"), S("(3,1)"), added);
    ASSERT_FALSE(fixed.empty());
    // The tie to the axis is gone from the engine, so its old name no longer finds anything; code
    // that stored the name must expect this.
    EXPECT_FALSE(f.engine->LookupObject(on_axis));
    EXPECT_TRUE(f.engine->LookupObject(on_line));
    ASSERT_EQ(f.engine->ResolveConstraints(false), 0);
    SCGObject c = f.engine->LookupObject(S("C"));
    // C reaches (3,1) although its tie to the line still exists, so the free line has to give way
    // and not the point.
    EXPECT_NEAR(c->as_point().x.AsDouble(), 3.0, 1e-9);
    EXPECT_NEAR(c->as_point().y.AsDouble(), 1.0, 1e-9);
}
