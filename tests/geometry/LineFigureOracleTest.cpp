#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DistanceFigures.h"
#include "base/Downcast.h"
#include "geometry/gbisector.h"
#include "geometry/gmidpoint.h"

using namespace distance_figures;

namespace {

// A point the plan places: not held in place while planning.
SCGObject computed_point() {
    SCGObject p(new gpoint());
    p->set_state_bit(gobject::kBitTemporarilyFixed, false);
    return p;
}

// A rigid chain of distance triangles with, on top, the segments of the chain,
// their midpoints, the perpendicular bisectors of every other pair and the
// angle bisectors of consecutive segments.
struct LineFigure : EngineFigure {
    std::vector<SCGObject> held;
    std::vector<gdistance*> distances;
    std::vector<gsegment*> segments;
    std::vector<gmidpoint*> midpoints;
    std::vector<gperpendicular_bisector*> perpendiculars;
    std::vector<gangle_bisector*> bisectors;

    explicit LineFigure(Figure const& f) : EngineFigure(f) {
        gob_list_iterator it(engine.members());
        while (gobject* g = it.next())
            if (g->type() == kTypeDistance) distances.push_back(As<gdistance>(g));
        int n = int(points.size());
        for (int i = 0; i + 1 < n; ++i) {
            auto* s = keep(new gsegment(point(i), point(i + 1)));
            engine.add(s, false);
            segments.push_back(s);
            SCGObject m = computed_point();
            held.push_back(m);
            engine.add(m.get(), false);
            auto* v = keep(new gmidpoint(point(i), point(i + 1), As<gpoint>(m.get())));
            engine.add(v, false);
            midpoints.push_back(v);
            if (i % 2 == 0) {
                auto* b = keep(new gperpendicular_bisector(point(i), point(i + 1), nullptr));
                engine.add(b, false);
                perpendiculars.push_back(b);
            }
        }
        for (std::size_t i = 0; i + 1 < segments.size(); i += 2) {
            auto* b = keep(new gangle_bisector(segments[i], segments[i + 1], i % 4 == 0 ? 1 : -1));
            engine.add(b, false);
            bisectors.push_back(b);
        }
    }
    template <class T>
    T* keep(T* g) {
        held.push_back(SCGObject(g));
        return g;
    }
    gpoint* point(int i) { return As<gpoint>(points[std::size_t(i)].get()); }

    // Every member's own test, and the relations measured directly.
    std::string check(double tolerance) {
        gob_list_iterator it(engine.members());
        while (gobject* g = it.next()) {
            if (!g->exists()) return "member of type " + std::to_string(g->type()) + " missing";
            if (!g->is_numerically_satisfied(SCReal(tolerance)))
                return "member of type " + std::to_string(g->type()) + " not satisfied";
        }
        for (gmidpoint* m : midpoints) {
            s_vector miss = m->midpoint()->as_point() -
                            (m->first_point()->as_point() + m->second_point()->as_point()) * SCReal(0.5);
            if (miss.infinitynorm().AsDouble() > tolerance) return "midpoint off";
        }
        for (gperpendicular_bisector* b : perpendiculars) {
            s_line l = b->bisector()->as_line();
            double d1 = distance(b->first_point()->as_point(), l).AsDouble();
            double d2 = distance(b->second_point()->as_point(), l).AsDouble();
            if (std::fabs(d1 + d2) > tolerance || d2 <= 0) return "perpendicular bisector off";
        }
        for (gangle_bisector* b : bisectors) {
            s_point on = b->bisector()->seed_point();
            double d1 = distance(on, b->first_line()->as_line()).AsDouble() * b->first_sign();
            double d2 = distance(on, b->second_line()->as_line()).AsDouble() * b->second_sign();
            if (std::fabs(d1 - d2) > tolerance) return "angle bisector off";
        }
        return "";
    }
};

TEST(LineFigureOracle, RandomFiguresSatisfyEveryConstraintAfterEveryResolve) {
    for (unsigned seed : {3u, 11u, 29u}) {
        for (int n : {4, 9, 16}) {
            LineFigure fig(chain(n, seed));
            std::mt19937 rng(seed * 7 + unsigned(n));
            std::uniform_real_distribution<double> stretch(0.97, 1.03);
            for (int round = 0; round < 4; ++round) {
                ASSERT_EQ(fig.engine.resolve_constraints(), 0) << seed << " " << n;
                std::string problem = fig.check(1e-9);
                EXPECT_EQ(problem, "") << "seed " << seed << ", " << n << " points, round " << round;
                // Lengths change a little, as a drag of a value would.
                for (gdistance* d : fig.distances) d->set_scalar(d->value() * SCReal(stretch(rng)));
            }
        }
    }
}

} // namespace
