// Seeded random figures of points, lines and circles tied by coordinates,
// distances, angles and incidences, built through the engine's adders and
// resolved: every constraint must hold, the figure must come back to the
// positions it was drawn from, and libslvs, given the same figure, must
// agree.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "geometry/edge.h"
#include "symgeometry/SymQuantitativeEdges.h"

#include "../geometry/SlvsSketch.h"

namespace {

struct Xy {
    double x, y;
};

double Dist(Xy a, Xy b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Distance of c from the line through a and b.
double Height(Xy a, Xy b, Xy c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / Dist(a, b);
}

class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Uniform(double low, double high) {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return low + (high - low) * double(m_state >> 11) / double(1ull << 53);
    }
    int Below(int n) { return int(Uniform(0, n)) % n; }

private:
    std::uint64_t m_state;
};

SymScalar Number(double v) { return SymScalar(SCReal(v)); }

// One constraint as libslvs needs it, in terms of point indices.
struct Tie {
    enum Kind { kDistance, kOnLine, kOnCircle, kAngle } kind;
    int a, b, c, d;
    double value;
};

struct RandomFigure {
    GeometryEngine engine;
    std::vector<Xy> truth;
    std::vector<SCGObject> points;
    // Lines and circles by the two points that define them.
    struct Pair {
        int a, b;
        SCGObject object;
    };
    std::vector<Pair> lines, circles;
    std::vector<Tie> ties;
    int objects = 0;

    SCGObject Point(Xy at, Random& random) {
        SymScalar x = Number(at.x + random.Uniform(-0.02, 0.02));
        SymScalar y = Number(at.y + random.Uniform(-0.02, 0.02));
        ++objects;
        return engine.AddPoint(x, y, false);
    }
    void Distance(int i, int j) {
        bool ok = false;
        engine.AddDistance(points[std::size_t(i)], points[std::size_t(j)],
                           Number(Dist(truth[std::size_t(i)], truth[std::size_t(j)])), ok);
        ASSERT_TRUE(ok);
        ties.push_back({Tie::kDistance, i, j, 0, 0, Dist(truth[std::size_t(i)], truth[std::size_t(j)])});
    }
    void Incident(int point, SCGObject const& curve) {
        bool ok = false;
        ASSERT_TRUE(engine.AddIncidence(points[std::size_t(point)], curve, ok));
        ASSERT_TRUE(ok);
    }
    // A line incident to points i and j, placed where they truly are; to
    // libslvs it is the segment i j.
    SCGObject Line(int i, int j) {
        Xy a = truth[std::size_t(i)], b = truth[std::size_t(j)];
        SymScalar na = Number(a.y - b.y), nb = Number(b.x - a.x), nc = Number(a.x * b.y - b.x * a.y);
        lines.push_back({i, j, engine.AddLine(na, nb, nc, false)});
        ++objects;
        Incident(i, lines.back().object);
        Incident(j, lines.back().object);
        return lines.back().object;
    }

    // Builds up to count objects; every new point is fixed by two constraints
    // whose two solutions lie well apart, so the nearest is the true one.
    void Build(std::uint64_t seed, int count) {
        Random random(seed);
        for (int i = 0; i < 2; ++i) {
            truth.push_back({random.Uniform(-10, 10), random.Uniform(-10, 10)});
            points.push_back(Point(truth.back(), random));
            bool ok = false;
            engine.AddCoordinates(points.back(), Number(truth.back().x), Number(truth.back().y), ok);
            ASSERT_TRUE(ok);
        }
        while (objects < count) {
            int const n = int(truth.size());
            Xy p{random.Uniform(-10, 10), random.Uniform(-10, 10)};
            int const i = random.Below(n);
            int j = random.Below(n);
            if (j == i) j = (i + 1) % n;
            Xy const a = truth[std::size_t(i)], b = truth[std::size_t(j)];
            if (Dist(a, b) < 1 || Dist(a, p) < 1 || Dist(b, p) < 1 || Height(a, b, p) < 1) continue;
            int const k = n;
            switch (random.Below(4)) {
            case 0: // two distances
                truth.push_back(p);
                points.push_back(Point(p, random));
                Distance(i, k);
                Distance(j, k);
                break;
            case 1: { // on the circle about i through j, at a distance from i... from a third point
                int const m = random.Below(n);
                if (m == i) break;
                Xy const c = truth[std::size_t(m)];
                // On the circle about a through b, at its true distance from c.
                double const r = Dist(a, b);
                double const angle = random.Uniform(0, 2 * std::acos(-1.0));
                Xy const q{a.x + r * std::cos(angle), a.y + r * std::sin(angle)};
                if (Dist(a, c) < 1 || Height(a, c, q) < 1 || Dist(c, q) < 1) break;
                circles.push_back({i, j, engine.AddCircle(points[std::size_t(i)], points[std::size_t(j)], false)});
                ++objects;
                truth.push_back(q);
                points.push_back(Point(q, random));
                Incident(k, circles.back().object);
                ties.push_back({Tie::kOnCircle, i, j, k, 0, 0});
                Distance(m, k);
                break;
            }
            case 2: { // on the line through i and j, at a distance from another point
                int const m = random.Below(n);
                if (m == i || m == j) break;
                Xy const c = truth[std::size_t(m)];
                double const t = random.Uniform(-1.5, 1.5);
                Xy const q{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
                // The two crossings of the line and the circle about c are far apart.
                double const h = Height(a, b, c);
                if (Dist(c, q) < 1 || Dist(c, q) * Dist(c, q) - h * h < 1) break;
                SCGObject line = Line(i, j);
                truth.push_back(q);
                points.push_back(Point(q, random));
                Incident(k, line);
                ties.push_back({Tie::kOnLine, i, j, k, 0, 0});
                Distance(m, k);
                break;
            }
            default: { // at a distance from i along a line at an angle to the line i j
                SCGObject base = Line(i, j);
                truth.push_back(p);
                points.push_back(Point(p, random));
                SCGObject arm = Line(i, k);
                bool ok = false;
                SCGObject angle = engine.AddAngle(base, arm, Number(0), ok, 1, 1, false, false);
                ASSERT_TRUE(ok);
                // The true angle in the edge's own convention, measured on the
                // lines, which stand where they truly are.
                double const measured = dynamic_cast<SymAngle*>(angle.get())->MeasureQuantityRealValue().AsDouble();
                ASSERT_TRUE(engine.SetScalarConstraintValue(angle, Number(measured)));
                double const cosine = ((b.x - a.x) * (p.x - a.x) + (b.y - a.y) * (p.y - a.y)) / Dist(a, b) / Dist(a, p);
                ties.push_back({Tie::kAngle, i, j, i, k, std::acos(cosine) * 180 / std::acos(-1.0)});
                Distance(i, k);
                break;
            }
            }
        }
    }
};

} // namespace

TEST(GeometryEngineRandomFigure, EveryConstraintHoldsAndLibslvsAgrees) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        RandomFigure figure;
        figure.Build(seed, 10 + int(seed * 7 % 41));
        if (HasFatalFailure()) return;
        ASSERT_EQ(figure.engine.ResolveConstraints(false), 0);
        int edges = 0;
        gob_list_iterator it(figure.engine.ConstraintEngine().members());
        while (gobject* g = it.next()) {
            EXPECT_TRUE(g->exists());
            if (!g->is_edge()) continue;
            ++edges;
            EXPECT_TRUE(g->is_numerically_satisfied(SCReal(1e-9))) << "edge of type " << g->type();
        }
        EXPECT_GT(edges, 0);
        for (std::size_t i = 0; i < figure.points.size(); ++i) {
            EXPECT_NEAR(figure.points[i]->as_point().x.AsDouble(), figure.truth[i].x, 1e-9) << "point " << i;
            EXPECT_NEAR(figure.points[i]->as_point().y.AsDouble(), figure.truth[i].y, 1e-9) << "point " << i;
        }
#ifdef LUMBRA_HAVE_SLVS
        // libslvs from the same perturbed start; the two fixed points held.
        std::vector<std::pair<double, double>> start;
        for (std::size_t i = 0; i < figure.points.size(); ++i)
            start.push_back(
                {figure.truth[i].x + 0.01 * std::cos(double(i)), figure.truth[i].y + 0.01 * std::sin(double(i))});
        start[0] = {figure.truth[0].x, figure.truth[0].y};
        start[1] = {figure.truth[1].x, figure.truth[1].y};
        SlvsSketch sketch(start);
        sketch.hold(0);
        sketch.hold(1);
        for (Tie const& t : figure.ties) {
            switch (t.kind) {
            case Tie::kDistance: sketch.dist(t.a, t.b, t.value); break;
            case Tie::kOnLine:
                sketch.add(SLVS_C_PT_ON_LINE, 0, SlvsSketch::pt(t.c), 0, sketch.segment(t.a, t.b), 0);
                break;
            case Tie::kOnCircle:
                sketch.add(SLVS_C_EQUAL_LENGTH_LINES, 0, 0, 0, sketch.segment(t.a, t.b), sketch.segment(t.a, t.c));
                break;
            case Tie::kAngle:
                sketch.add(SLVS_C_ANGLE, t.value, 0, 0, sketch.segment(t.a, t.b), sketch.segment(t.c, t.d));
                break;
            }
        }
        sketch.solve(3);
        ASSERT_EQ(sketch.result, SLVS_RESULT_OKAY);
        for (std::size_t i = 0; i < figure.points.size(); ++i) {
            EXPECT_NEAR(sketch.x(int(i)), figure.points[i]->as_point().x.AsDouble(), 1e-6) << "point " << i;
            EXPECT_NEAR(sketch.y(int(i)), figure.points[i]->as_point().y.AsDouble(), 1e-6) << "point " << i;
        }
#endif
    }
}
