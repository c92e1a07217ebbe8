// The direction graph's vertices: directions, orientation and range.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/AngleEngine.h"

namespace {

constexpr double kPi = M_PI;

// Owns the two end points of a figure; keep it alive beside its segments, since the tests compare
// its points with the segment's ends by pointer.
struct Points {
    SCGObject a, b;
    Points(double ax, double ay, double bx, double by)
        : a(new gpoint(s_point(SCReal(ax), SCReal(ay)))), b(new gpoint(s_point(SCReal(bx), SCReal(by)))) {}
    // Each call makes a new segment over the same two points, so a direction set on one result
    // does not carry over to the next.
    SCGObject Segment() const {
        return SCGObject(new AESegment(nullptr, nullptr, As<gpoint>(a.get()), As<gpoint>(b.get())));
    }
};

AESegment* Seg(SCGObject const& s) { return As<AESegment>(s.get()); }

double Value(SymScalar const& s) { return s.RealValue().AsDouble(); }

} // namespace

TEST(AngleEngineModel, DirectionsAreThoseOfNormalsAndSegments) {
    // A line's direction is the angle of its normal (a, b) taken into [0, 2 pi): (0, -1) gives 3
    // pi/2, not -pi/2. The constant c has no influence, but negating a and b turns the direction
    // by pi.
    struct Case {
        double a, b, c, direction;
    } const lines[] = {{0, 1, -3, kPi / 2}, {1, 0, 2, 0}, {0, -1, 1, 3 * kPi / 2}, {-1, -1, 0, 5 * kPi / 4}};
    for (Case const& c : lines) {
        SCGObject line(new gline(s_line(SCReal(c.a), SCReal(c.b), SCReal(c.c))));
        SCGObject v(new AELine(nullptr, nullptr, line.get()));
        EXPECT_NEAR(Value(As<AELine>(v.get())->direction()), c.direction, 1e-12) << c.a << "," << c.b;
    }
    Points flat(0, 0, 1, 0);
    EXPECT_EQ(Value(Seg(flat.Segment())->direction()), 0.0);
    Points down(0, 0, 0, -2);
    EXPECT_NEAR(Value(Seg(down.Segment())->direction()), 3 * kPi / 2, 1e-12);
}

TEST(AngleEngineModel, SegmentDirectionSeenFromEitherEnd) {
    Points p(0, 0, 0, 1);
    SCGObject s = p.Segment();
    gpoint* first = As<gpoint>(p.a.get());
    gpoint* second = As<gpoint>(p.b.get());
    // Seen from the second point the direction turns by pi and stays within 2 pi: 3 pi/2 drops to
    // pi/2, while pi rises to 2 pi rather than wrapping to 0.
    struct Case {
        double stored, from_second;
    } const cases[] = {{3 * kPi / 2, kPi / 2}, {kPi / 2, 3 * kPi / 2}, {kPi, 2 * kPi}};
    for (Case const& c : cases) {
        // SetDirection keeps the value as given, even pi for a segment that points at pi/2, so the
        // first point reads it back exactly.
        Seg(s)->SetDirection(SymScalar(SCReal(c.stored)));
        EXPECT_NEAR(Value(Seg(s)->SegmentDirection(second)), c.from_second, 1e-12) << c.stored;
        EXPECT_EQ(Value(Seg(s)->SegmentDirection(first)), c.stored);
    }
    EXPECT_EQ(Seg(s)->SegmentDirectionSign(first), 1);
    EXPECT_EQ(Seg(s)->SegmentDirectionSign(second), -1);
    // The ends match in either order, but one end given twice does not.
    EXPECT_TRUE(Seg(s)->CorrespondsTo(second, first));
    EXPECT_FALSE(Seg(s)->CorrespondsTo(first, first));
}

TEST(AngleEngineModel, NormalisationTurnsAndReducesOnce) {
    Points up(0, 0, 0, 1);    // points at pi/2
    Points right(0, 0, 1, 0); // points at 0
    double const inf = std::numeric_limits<double>::infinity();
    // The range is closed at both ends: 4 pi reduces to 2 pi, yet -2 pi becomes 0. A value
    // opposite to the segment is turned by pi: -pi/2 reduces to 3 pi/2, then becomes pi/2 for the
    // upward one.
    struct Case {
        Points const* object;
        double given, stored;
    } const cases[] = {
        {&up, 5 * kPi / 2, kPi / 2},      {&up, -kPi / 2, kPi / 2},     {&up, 3 * kPi / 2, kPi / 2},
        {&right, 2 * kPi, 2 * kPi},       {&right, -2 * kPi, 0},        {&right, 4 * kPi, 2 * kPi},
        {&right, 1e6 * 2 * kPi, 2 * kPi}, {&up, -7 * kPi / 2, kPi / 2},
    };
    for (Case const& c : cases) {
        SCGObject s = c.object->Segment();
        Seg(s)->SetAndNormaliseDirection(SymScalar(SCReal(c.given)));
        EXPECT_NEAR(Value(Seg(s)->direction()), c.stored, 1e-6) << c.given;
    }
    // Huge values reduce in one step and land in range; non-finite ones are kept as they are.
    for (double huge : {1e12, -1e12, 1e300, -1e300}) {
        SCGObject s = right.Segment();
        Seg(s)->SetAndNormaliseDirection(SymScalar(SCReal(huge)));
        double v = Value(Seg(s)->direction());
        EXPECT_TRUE(std::isfinite(v)) << huge;
        // Near 1e300 neighbouring doubles lie much further apart than 2 pi, so only finiteness is
        // checked there.
        if (std::fabs(huge) < 1e15) {
            EXPECT_GE(v, 0) << huge;
            EXPECT_LE(v, 2 * kPi) << huge;
        }
    }
    for (double odd : {inf, -inf}) {
        SCGObject s = right.Segment();
        Seg(s)->SetAndNormaliseDirection(SymScalar(SCReal(odd)));
        EXPECT_EQ(Value(Seg(s)->direction()), odd);
    }
    // NaN compares unequal to itself, so it needs isnan instead of a place in the loop above.
    SCGObject s = right.Segment();
    Seg(s)->SetAndNormaliseDirection(SymScalar(SCReal(std::nan(""))));
    EXPECT_TRUE(std::isnan(Value(Seg(s)->direction())));
}

TEST(AngleEngineModel, IsoscelesParityKeepsTheFiguresStep) {
    // The result d is the integer nearest to t with the parity of k: 3.1 gives 3 for k = 1 but 4
    // for k = 2. Beyond int it stops at the last value of that parity, so 1e20 with k = 2 gives
    // INT_MAX - 1, as INT_MAX is odd.
    struct Case {
        double t;
        int k, d;
    } const cases[] = {
        {3.1, 1, 3},
        {3.1, 2, 4},
        {-2.5, 1, -3},
        {-2.5, 2, -2},
        {2.5, 1, 3},
        {0.2, 2, 0},
        {0.9, 2, 0},
        {1e20, 1, INT_MAX},
        {1e20, 2, INT_MAX - 1},
        {-1e20, 2, INT_MIN},
        {-1e20, 1, INT_MIN + 1},
        {0.5, 3, 1},
    };
    for (Case const& c : cases) EXPECT_EQ(AEIsoscelesParity(c.t, c.k), c.d) << c.t << " k=" << c.k;
}
