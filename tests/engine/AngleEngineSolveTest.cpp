// Harvesting a solved figure into directions and measuring exact angles.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/Utility.h"
#include "engine/AngleEngine.h"
#include "engine/GeometryEngine.h"

namespace {

constexpr double kPi = M_PI;

struct Figure {
    GeometryEngine engine;

    SCGObject Point(double x, double y) {
        SymScalar sx{SCReal(x)}, sy{SCReal(y)};
        return engine.AddPoint(sx, sy, false);
    }
    SCGObject Line(double a, double b, double c) {
        SymScalar sa{SCReal(a)}, sb{SCReal(b)}, sc{SCReal(c)};
        return engine.AddLine(sa, sb, sc, false);
    }
    SCGObject Segment(SCGObject const& p, SCGObject const& q) { return engine.AddSegment(p, q, false); }
    void Incidence(SCGObject const& a, SCGObject const& b) {
        bool ok = false;
        engine.AddIncidence(a, b, ok);
        ASSERT_TRUE(ok);
    }
    void Angle(SCGObject const& a, SCGObject const& b, SymScalar const& value) {
        bool ok = false;
        engine.AddAngle(a, b, value, ok, 1, 1, false, false);
        ASSERT_TRUE(ok);
    }
    void Solve() { ASSERT_EQ(engine.ResolveConstraints(false), 0); }

    // Counts of the direction graph's objects by type code.
    std::map<int, int> Harvest() {
        AngleEngine angles(engine.SymbolicConstructor(), &engine.SymbolicModel());
        angles.CreateModel(engine.ConstraintEngine());
        std::map<int, int> counts;
        for_each_live(angles.graph().members(), [&counts](gobject* g) { ++counts[g->type()]; });
        return counts;
    }
};

// The angle between the two lines' normals, in [0, pi].
double NumericAngle(SCGObject const& p, SCGObject const& q) {
    s_vector a = p->as_line().normal, b = q->as_line().normal;
    double cross = a.x.AsDouble() * b.y.AsDouble() - a.y.AsDouble() * b.x.AsDouble();
    double dot = a.x.AsDouble() * b.x.AsDouble() + a.y.AsDouble() * b.y.AsDouble();
    return std::fabs(std::atan2(cross, dot));
}

// Whether the exact value agrees with the numeric angle n or its supplement, modulo pi.
bool AgreesModuloPi(double v, double n) {
    auto close = [](double x, double y) {
        double d = std::fmod(std::fabs(x - y), kPi);
        return std::min(d, kPi - d) < 1e-9;
    };
    return close(v, n) || close(v, kPi - n);
}

SymScalar Symbol(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

// Whether e, once evaluated, is free of x and a whole multiple of pi.
bool ExactMultipleOfPi(SymScalar e, SymScalar const& x) {
    e.OwnContents();
    e = e->Evaluate().ExpandTop();
    e.RefreshRealValue();
    double k = e.RealValue().AsDouble() / kPi;
    return !e.Contains(x) && std::fabs(k - std::round(k)) < 1e-12;
}

// The engine's angle from p to q agrees with the figure and is +-x/2 up to a whole multiple of pi.
SymScalar ExpectHalfOfAngle(Figure& f, SCGObject const& p, SCGObject const& q, SymScalar const& x) {
    SymScalar r;
    double n = NumericAngle(p, q);
    EXPECT_TRUE(AngleEngineMeasureAngle(f.engine, p.get(), q.get(), SCReal(n), r));
    EXPECT_TRUE(r.Contains(x));
    EXPECT_TRUE(AgreesModuloPi(r.RealValue().AsDouble(), n));
    EXPECT_TRUE(ExactMultipleOfPi(SymScalar(2) * r + x, x) || ExactMultipleOfPi(SymScalar(2) * r - x, x))
        << toUTF8(r.AsMaple());
    return r;
}

} // namespace

TEST(AngleEngineHarvest, IncidencesGiveOneRelationPerPair) {
    for (int n = 2; n <= 5; ++n) {
        Figure f;
        SCGObject line = f.Line(0, 1, 0);
        for (int i = 0; i < n; ++i) f.Incidence(f.Point(i, 0), line);
        f.Solve();
        auto counts = f.Harvest();
        EXPECT_EQ(counts[kTypeAESegment], n * (n - 1) / 2) << n;
        EXPECT_EQ(counts[kTypeAESameDirection], n * (n - 1) / 2) << n;
        EXPECT_EQ(counts[kTypeAELine], 1);
    }
    // A point repeated on a circle pairs with every other point once, never with itself.
    Figure f;
    SCGObject centre = f.Point(0, 0);
    SCGObject circle = f.engine.AddCircle(centre, f.Point(1, 0), false);
    f.Incidence(f.Point(0, 1), circle);
    f.Incidence(f.Point(-1, 0), circle);
    f.Solve();
    auto counts = f.Harvest();
    EXPECT_EQ(counts[kTypeAEIsosceles], 3);
    EXPECT_EQ(counts[kTypeAESegment], 6); // three radii and three chords
}

TEST(AngleEngineHarvest, EqualDistancesOnlyWhenExactlyEqual) {
    struct Case {
        SymScalar second;
        int isosceles;
    } const cases[] = {{SymScalar(2), 1}, {Symbol("r", 2.0), 0}};
    for (Case const& c : cases) {
        Figure f;
        SCGObject a = f.Point(0, 0), b = f.Point(2, 0), d = f.Point(0, 2);
        bool ok = false;
        f.engine.AddDistance(a, b, SymScalar(2), ok);
        ASSERT_TRUE(ok);
        f.engine.AddDistance(a, d, c.second, ok);
        ASSERT_TRUE(ok);
        f.Solve();
        EXPECT_EQ(f.Harvest()[kTypeAEIsosceles], c.isosceles);
    }
}

TEST(AngleEngineSolve, PlainCases) {
    // A line with itself: 0, exact.
    {
        Figure f;
        SCGObject l = f.Line(1, 2, 3);
        f.Solve();
        AngleEngine angles(f.engine.SymbolicConstructor(), &f.engine.SymbolicModel());
        angles.CreateModel(f.engine.ConstraintEngine());
        SymScalar r;
        EXPECT_TRUE(angles.MeasureAngle(l.get(), l.get(), r));
        EXPECT_TRUE(r.IsZero());
    }
    // Unconnected lines: each keeps a fresh symbol.
    {
        Figure f;
        SCGObject l = f.Line(1, 0, 0), m = f.Line(1, 1, 0);
        f.Solve();
        AngleEngine angles(f.engine.SymbolicConstructor(), &f.engine.SymbolicModel());
        angles.CreateModel(f.engine.ConstraintEngine());
        SymScalar r;
        EXPECT_FALSE(angles.MeasureAngle(l.get(), m.get(), r));
        EXPECT_FALSE(angles.unknowns().Count() == 0);
    }
    // A line and its parallel: a whole multiple of pi.
    {
        Figure f;
        SCGObject l = f.Line(1, 1, 0), m = f.Line(1, 2, 5);
        bool ok = false;
        f.engine.AddParallelConstraint(l, m, ok);
        ASSERT_TRUE(ok);
        f.Solve();
        SymScalar r;
        ASSERT_TRUE(AngleEngineMeasureAngle(f.engine, l.get(), m.get(), SCReal(NumericAngle(l, m)), r));
        double v = r.RealValue().AsDouble() / kPi;
        EXPECT_NEAR(v, std::round(v), 1e-12);
    }
}

TEST(AngleEngineSolve, ExactAnglesFromTheFigure) {
    // Base angles of an isosceles triangle with apex alpha: (pi - alpha)/2.
    {
        Figure f;
        SCGObject a = f.Point(0, 3), b = f.Point(-1, 0), c = f.Point(1.5, 0.2);
        SCGObject ab = f.Segment(a, b), ac = f.Segment(a, c), bc = f.Segment(b, c);
        ASSERT_TRUE(f.engine.AddCongruence(ab, ac));
        SymScalar alpha = Symbol("alpha", 0.7);
        f.Angle(ab, ac, alpha);
        f.Solve();
        SymScalar r = ExpectHalfOfAngle(f, ab, bc, alpha);
        // The apex angle between the sides' lines is alpha or its supplement.
        EXPECT_TRUE(AgreesModuloPi(r.RealValue().AsDouble(), (kPi - NumericAngle(ab, ac)) / 2));
    }
    // An inscribed angle over a chord whose central angle is theta: theta/2.
    {
        Figure f;
        SCGObject o = f.Point(0, 0);
        SCGObject a = f.Point(1, 0);
        SCGObject circle = f.engine.AddCircle(o, a, false);
        SCGObject b = f.Point(0.6, 0.8), c = f.Point(-0.8, -0.6);
        f.Incidence(b, circle);
        f.Incidence(c, circle);
        SCGObject oa = f.Segment(o, a), ob = f.Segment(o, b), ca = f.Segment(c, a), cb = f.Segment(c, b);
        SymScalar theta = Symbol("theta", 0.9);
        f.Angle(oa, ob, theta);
        f.Solve();
        ExpectHalfOfAngle(f, ca, cb, theta);
    }
}

TEST(AngleEngineSolve, ContradictionsAndRepeatsAreJudgedByTheFigure) {
    struct Case {
        AEDirection first, second;
        bool agrees;
    } const cases[] = {
        {AESame, AESame, true},           // a repeated fact: one equal row is dropped
        {AESame, AEPerpendicular, false}, // contradictory: a confident wrong value without the check
    };
    for (Case const& c : cases) {
        Figure f;
        SCGObject l = f.Line(0, 1, 0), m = f.Line(0, 1, 2);
        f.Solve();
        AngleEngine angles(f.engine.SymbolicConstructor(), &f.engine.SymbolicModel());
        angles.CreateModel(f.engine.ConstraintEngine());
        angles.AddSameDirectionConstraint(angles.CorrespondingVertex(l.get()), angles.CorrespondingVertex(m.get()),
                                          c.first);
        angles.AddSameDirectionConstraint(angles.CorrespondingVertex(l.get()), angles.CorrespondingVertex(m.get()),
                                          c.second);
        SymScalar r;
        EXPECT_TRUE(angles.MeasureAngle(l.get(), m.get(), r));
        SymScalar checked;
        EXPECT_EQ(angles.MeasureAngleChecked(l.get(), m.get(), SCReal(NumericAngle(l, m)), checked), c.agrees);
        if (c.agrees) {
            EXPECT_TRUE(AgreesModuloPi(checked.RealValue().AsDouble(), 0));
        }
    }
}

TEST(AngleEngineSolve, LongBisectorChainsStayWithinTheIntegers) {
    // Each direction halves the angle between its predecessor and one common line,
    // so the elimination's coefficients double along the chain. A short chain is
    // exact; a long one leaves the int range and is not settled.
    struct Case {
        int lines;
        bool settled;
    } const cases[] = {{10, true}, {80, false}};
    for (Case const& c : cases) {
        Figure f;
        std::vector<SCGObject> lines;
        for (int i = 0; i < c.lines; ++i) lines.push_back(f.Line(std::cos(0.01 * i), std::sin(0.01 * i), 0));
        f.Solve();
        AngleEngine angles(f.engine.SymbolicConstructor(), &f.engine.SymbolicModel());
        angles.CreateModel(f.engine.ConstraintEngine());
        AEVertex* common = angles.CorrespondingVertex(lines[0].get());
        angles.AddSameDirectionConstraint(common, angles.CorrespondingVertex(lines[1].get()), AEPerpendicular);
        for (int i = 2; i < c.lines; ++i)
            angles.AddBisectorConstraint(angles.CorrespondingVertex(lines[i - 1].get()), common,
                                         angles.CorrespondingVertex(lines[i].get()));
        SymScalar r;
        EXPECT_EQ(angles.MeasureAngle(lines[0].get(), lines.back().get(), r), c.settled) << c.lines;
        EXPECT_EQ(angles.ResolveModel() == 0, c.settled) << c.lines;
        if (c.settled) {
            // A right angle halved eight times, up to the half turns of the orientation corrections.
            double k = (r.RealValue().AsDouble() - kPi / 512) / (kPi / 2);
            EXPECT_NEAR(k, std::round(k), 1e-12) << toUTF8(r.AsMaple());
            EXPECT_TRUE(r.Contains(SymPi()) || r.IsZero());
        }
    }
}

TEST(AngleEngineHarvest, RotationsAndReflectionsRelateImages) {
    Figure f;
    SCGObject c = f.Point(0, 0), p = f.Point(2, 0), q = f.Point(1, 2);
    SCGObject line = f.Line(1, 2, -3);
    SymScalar theta = Symbol("theta", 0.6);
    SCGObject rotation = f.engine.AddRotation(c, theta);
    ASSERT_TRUE(rotation);
    GeometryEngine::transformation_error error{};
    SCGObject p2 = f.engine.CreateTransformedObject(rotation, p, error);
    SCGObject q2 = f.engine.CreateTransformedObject(rotation, q, error);
    SCGObject line2 = f.engine.CreateTransformedObject(rotation, line, error);
    ASSERT_TRUE(p2 && q2 && line2);
    f.Solve();
    // Centre to each point and its image, the image segment against its source, and the line.
    EXPECT_EQ(f.Harvest()[kTypeAngle], 4);
    SymScalar r;
    double n = NumericAngle(line, line2);
    ASSERT_TRUE(AngleEngineMeasureAngle(f.engine, line.get(), line2.get(), SCReal(n), r));
    EXPECT_TRUE(ExactMultipleOfPi(r - theta, theta) || ExactMultipleOfPi(r + theta, theta)) << toUTF8(r.AsMaple());

    // A reflected point gives a segment parallel to the mirror's normal; a point on the
    // mirror pairs with the other mapped points once each.
    Figure g;
    SCGObject mirror = g.Line(0, 1, 0);
    SCGObject on = g.Point(1, 0);
    g.Incidence(on, mirror);
    SCGObject a = g.Point(0, 1), b = g.Point(2, 3);
    SCGObject reflection = g.engine.AddReflection(mirror);
    ASSERT_TRUE(reflection);
    ASSERT_TRUE(g.engine.CreateTransformedObject(reflection, a, error));
    ASSERT_TRUE(g.engine.CreateTransformedObject(reflection, b, error));
    g.Solve();
    auto counts = g.Harvest();
    EXPECT_EQ(counts[kTypeAESameDirection], 2); // the two point-image segments
    EXPECT_EQ(counts[kTypeAEBisector], 3);      // pairs (a, b), (a, on), (b, on)
}

TEST(AngleEngineSolve, SeededFiguresAgreeWithTheirCoordinates) {
    // Every angle the engine settles, unchecked, equals the solved figure's angle modulo pi.
    int settled = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(-1, 1);
        Figure f;
        std::vector<SCGObject> lines;
        int count = 3 + static_cast<int>(seed % 4);
        for (int i = 0; i < count; ++i) {
            double t = 3 * unit(random);
            lines.push_back(f.Line(std::cos(t), std::sin(t), unit(random)));
            if (i == 0) continue;
            bool ok = false;
            switch (random() % 3) {
            case 0: f.engine.AddParallelConstraint(lines[i - 1], lines[i], ok); break;
            case 1: f.engine.AddPerpendicularConstraint(lines[i - 1], lines[i], ok); break;
            default: f.engine.AddAngle(lines[i - 1], lines[i], Symbol("phi", 0.5), ok, 1, 1, false, false); break;
            }
        }
        // An isosceles triangle with a given apex angle.
        SCGObject a = f.Point(unit(random), 2 + unit(random)), b = f.Point(-1, unit(random)),
                  c = f.Point(1 + unit(random), unit(random));
        SCGObject ab = f.Segment(a, b), ac = f.Segment(a, c), bc = f.Segment(b, c);
        f.engine.AddCongruence(ab, ac);
        bool ok = false;
        f.engine.AddAngle(ab, ac, Symbol("alpha", 0.8), ok, 1, 1, false, false);
        lines.insert(lines.end(), {ab, ac, bc});
        // Points on a circle with their chords, and a rotated chord.
        SCGObject o = f.Point(5, 5);
        SCGObject circle = f.engine.AddCircle(o, f.Point(6, 5), false);
        SCGObject p = f.Point(5 + 0.6, 5 + 0.8), q = f.Point(5 - 0.8, 5 - 0.6);
        f.Incidence(p, circle);
        f.Incidence(q, circle);
        SCGObject op = f.Segment(o, p), oq = f.Segment(o, q), pq = f.Segment(p, q);
        f.engine.AddAngle(op, oq, Symbol("theta", 1.1), ok, 1, 1, false, false);
        lines.insert(lines.end(), {op, oq, pq});
        SCGObject rotation = f.engine.AddRotation(o, Symbol("rho", 0.4));
        GeometryEngine::transformation_error error{};
        if (SCGObject turned = f.engine.CreateTransformedObject(rotation, pq, error)) lines.push_back(turned);
        if (f.engine.ResolveConstraints(false) != 0) continue;
        AngleEngine angles(f.engine.SymbolicConstructor(), &f.engine.SymbolicModel());
        angles.CreateModel(f.engine.ConstraintEngine());
        for (size_t i = 0; i < lines.size(); ++i)
            for (size_t j = i + 1; j < lines.size(); ++j) {
                SymScalar r;
                if (!angles.MeasureAngle(lines[i].get(), lines[j].get(), r)) continue;
                ++settled;
                double n = NumericAngle(lines[i], lines[j]);
                EXPECT_TRUE(AgreesModuloPi(r.RealValue().AsDouble(), n))
                    << "seed " << seed << " pair " << i << "," << j << ": " << toUTF8(r.AsMaple()) << " vs " << n;
            }
    }
    EXPECT_GT(settled, 0);
}

TEST(AngleEngineHarvest, TangentsQuadrilateralsAndDirections) {
    // A tangent with its point of contact on both line and circle: parallel to the radius.
    for (bool contact : {true, false}) {
        Figure f;
        SCGObject o = f.Point(0, 0);
        SCGObject circle = f.engine.AddCircle(o, f.Point(1, 0), false);
        SCGObject tangent = f.Line(1, 0, -1);
        bool ok = false;
        f.engine.AddTangency(tangent, circle, ok);
        ASSERT_TRUE(ok);
        if (contact) {
            SCGObject t = f.Point(1, 0.01);
            f.Incidence(t, tangent);
            f.Incidence(t, circle);
        }
        f.Solve();
        auto counts = f.Harvest();
        EXPECT_EQ(counts[kTypeAESameDirection], contact ? 1 : 0);
    }
    // Opposite sides congruent: a parallelogram gives both pairs parallel, a crossed one neither.
    struct Quad {
        double cx, cy, dx, dy;
        int parallel;
    } const quads[] = {{3, 2, 1, 2, 2}, {1, 2, 3, 2.5, 0}};
    for (Quad const& k : quads) {
        Figure f;
        SCGObject a = f.Point(0, 0), b = f.Point(2, 0), c = f.Point(k.cx, k.cy), d = f.Point(k.dx, k.dy);
        SCGObject ab = f.Segment(a, b), cd = f.Segment(c, d), bc = f.Segment(b, c), da = f.Segment(d, a);
        ASSERT_TRUE(f.engine.AddCongruence(ab, cd));
        ASSERT_TRUE(f.engine.AddCongruence(bc, da));
        f.Solve();
        auto counts = f.Harvest();
        // Incidences make one perpendicular per figure segment; each parallel pair adds one.
        EXPECT_EQ(counts[kTypeAESameDirection], 4 + k.parallel) << k.cx;
    }
    // A direction given as an angle settles the line alone; one given as a slope is not read.
    for (bool slope : {false, true}) {
        Figure f;
        SCGObject l = f.Line(1, 1, 0);
        bool ok = false;
        if (slope) f.engine.AddSlope(l, SymScalar(-1), ok);
        else f.engine.AddDirection(l, SymPi() * SymScalar(3) / SymScalar(4), ok, false);
        ASSERT_TRUE(ok);
        f.Solve();
        AngleEngine angles(f.engine.SymbolicConstructor(), &f.engine.SymbolicModel());
        angles.CreateModel(f.engine.ConstraintEngine());
        ASSERT_EQ(angles.ResolveModel(), 0);
        SymScalar d;
        EXPECT_EQ(angles.MeasureDirection(l.get(), d), !slope);
        if (!slope) {
            EXPECT_TRUE(AgreesModuloPi(d.RealValue().AsDouble(), kPi / 4)) << toUTF8(d.AsMaple());
        }
    }
}

TEST(AngleEngineSolve, HugeAndNonFiniteGivenAnglesReturnAtOnce) {
    double const inf = std::numeric_limits<double>::infinity();
    for (double given : {1e300, 1e12, -inf, std::nan("")}) {
        Figure f;
        SCGObject l = f.Line(0, 1, 0), m = f.Line(1, 1, 0);
        f.Solve();
        AngleEngine angles(f.engine.SymbolicConstructor(), &f.engine.SymbolicModel());
        angles.CreateModel(f.engine.ConstraintEngine());
        angles.AddAngleConstraint(angles.CorrespondingVertex(l.get()), angles.CorrespondingVertex(m.get()),
                                  SymScalar(SCReal(given)), 0, 1);
        SymScalar r;
        // Such a value never matches the figure's angle of pi/4.
        EXPECT_FALSE(angles.MeasureAngleChecked(l.get(), m.get(), SCReal(NumericAngle(l, m)), r)) << given;
    }
}
