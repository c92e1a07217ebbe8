/*
 * Builds random rigid chains of points, hangs segments, midpoints, bisectors and mirror images on
 * them, and lets the engine resolve the whole figure repeatedly while the lengths change. After
 * each resolve every member is asked whether it is satisfied, and the relations are then measured
 * again from the coordinates. An error shared by a solving step and the test of its own edge can
 * therefore still show up. The constructor adds objects before the edges that refer to them, and
 * the typed vectors remember what check has to measure.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DistanceFigures.h"
#include "base/Downcast.h"
#include "geometry/edge.h"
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
    // Holds the references that keep the objects made here alive. The vectors below store plain
    // pointers, so nothing may be dropped from held while the figure is in use.
    std::vector<SCGObject> held;
    std::vector<gdistance*> distances;
    std::vector<gsegment*> segments;
    std::vector<gmidpoint*> midpoints;
    std::vector<gperpendicular_bisector*> perpendiculars;
    std::vector<gangle_bisector*> bisectors;
    // Kept apart from perpendiculars because here the line is given and the second point is
    // computed, so check compares points rather than distances.
    std::vector<gperpendicular_bisector*> point_mirrors;
    std::vector<gangle_bisector*> line_mirrors;

    explicit LineFigure(Figure const& f) : EngineFigure(f) {
        // This runs before anything is added below, so it sees just the members from the base
        // class. The distances found are the lengths the test later stretches.
        gob_list_iterator it(engine.members());
        while (gobject* g = it.next())
            if (g->type() == kTypeDistance) distances.push_back(As<gdistance>(g));
        int n = int(points.size());
        for (int i = 0; i + 1 < n; ++i) {
            auto* s = keep(new gsegment(point(i), point(i + 1)));
            engine.add(s, false);
            segments.push_back(s);
            // The midpoint's position comes from the plan; the point enters the engine first, then
            // the edge that refers to it.
            SCGObject m = computed_point();
            held.push_back(m);
            engine.add(m.get(), false);
            auto* v = keep(new gmidpoint(point(i), point(i + 1), As<gpoint>(m.get())));
            engine.add(v, false);
            midpoints.push_back(v);
            if (i % 2 == 0) {
                // No line is passed in, so the edge supplies its own, which check later fetches
                // through bisector().
                auto* b = keep(new gperpendicular_bisector(point(i), point(i + 1), nullptr));
                engine.add(b, false);
                perpendiculars.push_back(b);
            }
        }
        // Pairs do not overlap: segments 0 and 1, then 2 and 3. The sign is 1 for i = 0 and -1 for
        // i = 2, so both of the bisectors that two crossing lines have get used.
        for (std::size_t i = 0; i + 1 < segments.size(); i += 2) {
            auto* b = keep(new gangle_bisector(segments[i], segments[i + 1], i % 4 == 0 ? 1 : -1));
            engine.add(b, false);
            bisectors.push_back(b);
        }
        // Mirror images in fixed lines, placed through the bisectors' reflection rows: a new
        // point mirrors a figure point, a new line mirrors a segment.
        for (int i = 1; i < n; i += 3) {
            s_point p = point(i)->as_point();
            // Putting p into this equation gives -2, so the mirror starts about 1.79 away from the
            // point. The image is then clearly distinct from its source.
            auto* mirror = keep(new gline(s_line(SCReal(1), SCReal(0.5), -(p.x + SCReal(0.5) * p.y + SCReal(2)))));
            engine.add(mirror, false);
            engine.set_draggable(mirror, 1);
            SCGObject image = computed_point();
            held.push_back(image);
            engine.add(image.get(), false);
            auto* b = keep(new gperpendicular_bisector(point(i), As<gpoint>(image.get()), mirror));
            engine.add(b, false);
            point_mirrors.push_back(b);
        }
        for (std::size_t i = 1; i < segments.size(); i += 3) {
            s_point p = segments[i]->seed_point();
            // The same idea for a segment: its seed point gives -1 in this equation, so the mirror
            // does not pass through it.
            auto* mirror = keep(new gline(s_line(SCReal(0.3), SCReal(1), -(SCReal(0.3) * p.x + p.y + SCReal(1)))));
            engine.add(mirror, false);
            engine.set_draggable(mirror, 1);
            // Starting normals of either sense: the plan, not the start, fixes the orientation.
            double sense = (i / 3) % 2 ? 1 : -1;
            auto* image = keep(new gline(s_line(SCReal(sense), SCReal(-sense), SCReal(0))));
            engine.add(image, false);
            // The second sign varies along with the starting sense: i = 1 combines sense -1 with
            // sign 1, and i = 4 combines sense 1 with sign -1.
            auto* b = keep(new gangle_bisector(segments[i], image, mirror, 1, i % 2 ? 1 : -1, false));
            engine.add(b, false);
            line_mirrors.push_back(b);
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
        // Existence is asked first, so a missing member is reported as missing and not as
        // unsatisfied. The first problem ends the check, and an empty string means that none was
        // found.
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
            // Equal distances on opposite sides cancel in the sum. The test on d2 also demands
            // that the normal points towards the second point, and it rejects a line through both
            // points, where the sum would be 0 as well.
            if (std::fabs(d1 + d2) > tolerance || d2 <= 0) return "perpendicular bisector off";
        }
        for (gangle_bisector* b : bisectors)
            if (!weighted_distances_equal(b, tolerance)) return "angle bisector off";
        for (gperpendicular_bisector* b : point_mirrors) {
            // The expected image is worked out from the resolved point and mirror, not from their
            // starting positions.
            s_vector miss = b->second_point()->as_point() -
                            reflect_point_in_line(b->first_point()->as_point(), b->bisector()->as_line());
            if (miss.infinitynorm().AsDouble() > tolerance) return "mirrored point off";
        }
        for (gangle_bisector* b : line_mirrors)
            if (!weighted_distances_equal(b, tolerance)) return "mirrored line off";
        return "";
    }
    // Two points of the bisector, each at equal signed distances from both lines times their signs.
    static bool weighted_distances_equal(gangle_bisector* b, double tolerance) {
        gline* line = b->bisector();
        s_point seed = line->seed_point();
        // Signed distance changes linearly along a line, and so does the difference of two of
        // them. If it is zero at two separate points it is zero along the whole bisector, so two
        // samples are enough.
        for (s_point on : {seed, s_point(seed + line->vector_along_line() * SCReal(3))}) {
            double d1 = distance(on, b->first_line()->as_line()).AsDouble() * b->first_sign();
            double d2 = distance(on, b->second_line()->as_line()).AsDouble() * b->second_sign();
            if (std::fabs(d1 - d2) > tolerance) return false;
        }
        return true;
    }
};

TEST(LineFigureOracle, RandomFiguresSatisfyEveryConstraintAfterEveryResolve) {
    for (unsigned seed : {3u, 11u, 29u}) {
        for (int n : {4, 9, 16}) {
            LineFigure fig(chain(n, seed));
            // Both the figure and the length changes follow from seed and n, so a failure can be
            // repeated from the printed values. Seed 3 with 4 points uses 3*7 + 4 = 25 here.
            std::mt19937 rng(seed * 7 + unsigned(n));
            std::uniform_real_distribution<double> stretch(0.97, 1.03);
            for (int round = 0; round < 4; ++round) {
                // A failed resolve ends the test, because later rounds start from the positions
                // this one leaves behind.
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
