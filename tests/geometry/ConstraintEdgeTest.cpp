/*
 * Checks the constraint edges between points, lines and plain vertices without running an engine.
 * An edge is built on its ends with a stored value; the measuring methods read the geometry of
 * those ends, and is_numerically_satisfied() compares the two. Existence depends both on the
 * stored value and on the ends. Copying and linking keep their progress in the objects themselves,
 * through index and link pointers, so the order of calls within those tests matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "GraphTestSupport.h"

using namespace graph_test;

namespace {

constexpr double kPi = 3.141592653589793;

TEST(ConstraintEdge, ValueExistenceRules) {
    struct Case {
        std::string name;
        // A factory instead of a finished edge, so each case gets its own edge in its own Holder
        // and no existence bit carries over from an earlier case.
        std::function<edge*(Holder&)> make;
        SCReal value;
        bool exists;
    };
    auto pp = [](Holder& h) { return h.keep(new gdistance(h.point(0, 0), h.point(1, 0), SCReal(1))); };
    auto pl = [](Holder& h) { return h.keep(new gdistance(h.point(0, 0), h.line(0, 1, 0), SCReal(1))); };
    auto ang = [](Holder& h) { return h.keep(new gangle(h.line(0, 1, 0), h.line(1, 0, 0), SCReal(1), false, false)); };
    auto rad = [](Holder& h) { return h.keep(new gradius(h.point(0, 0), SCReal(1))); };
    // A distance between two points and a radius must not be negative, though zero is allowed. A
    // distance to a line is signed, so -1 is valid. An angle may have any finite size, but
    // infinite, indeterminate and NaN values do not exist.
    const Case cases[] = {
        {"distance between points, negative", pp, SCReal(-1), false},
        {"distance between points, positive", pp, SCReal(2), true},
        {"distance between points, zero", pp, SCReal(0), true},
        {"signed distance to a line", pl, SCReal(-1), true},
        {"angle, finite", ang, SCReal(-7), true},
        {"angle, infinite", ang, SCReal(nt_plus_infinity), false},
        {"angle, indeterminate", ang, SCReal(nt_indeterminate), false},
        {"angle, NaN", ang, SCReal(std::numeric_limits<double>::quiet_NaN()), false},
        {"radius, negative", rad, SCReal(-0.5), false},
        {"radius, zero", rad, SCReal(0), true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Holder h;
        edge* e = c.make(h);
        e->set_scalar(c.value);
        EXPECT_EQ(e->value_exists(), c.exists);
        // A valid value restores the bit.
        e->set_scalar(SCReal(1));
        EXPECT_TRUE(e->value_exists());
    }
    Holder h;
    // The constructor must apply the same rule as set_scalar(), so a negative distance is invalid
    // from the start.
    EXPECT_FALSE(h.keep(new gdistance(h.point(0, 0), h.point(1, 0), SCReal(-3)))->value_exists());
}

TEST(ConstraintEdge, FixedDistancesScalarsAndExistence) {
    Holder h;
    gpoint* p = h.point(0, 0);
    gpoint* q = h.point(3, 4);
    auto* d = h.keep(new gdistance(p, q, SCReal(5)));
    // A positive but tiny distance must not count as fixed: 5e-9 is treated like zero here, while
    // 5 passes.
    auto* tiny = h.keep(new gdistance(p, q, SCReal(5e-9)));
    auto* r = h.keep(new gradius(p, SCReal(2)));
    EXPECT_TRUE(d->numerically_fixed_distance());
    EXPECT_FALSE(tiny->numerically_fixed_distance());
    EXPECT_TRUE(r->numerically_fixed_distance());
    EXPECT_DOUBLE_EQ(r->as_scalar().AsDouble(), 2);
    EXPECT_TRUE(d->is_scalar() && r->is_scalar());
    EXPECT_FALSE(h.keep(new gincidence(p, q))->is_scalar());
    EXPECT_TRUE(d->has_two_points());

    // An edge exists only as long as its ends do. Losing q disables the distance but not the
    // radius, which hangs on p alone and goes with it below.
    q->set_state_bit(gobject::kBitExists, false);
    EXPECT_FALSE(d->exists());
    EXPECT_TRUE(r->exists());
    p->set_state_bit(gobject::kBitExists, false);
    EXPECT_FALSE(r->exists());
}

TEST(ConstraintEdge, Measurements) {
    Holder h;
    gpoint* p = h.point(0, 0);
    gpoint* q = h.point(3, 4);
    gline* x_axis = h.line(0, 1, 0);
    gline* y2 = h.line(0, 1, -2);
    struct Case {
        std::string name;
        gdistance* d;
        double expected;
    };
    // The line with coefficients (0, 1, -2) is y = 2, hence the distance 2 from the x axis. An end
    // with no measurable geometry gives 0.
    const Case cases[] = {
        {"points", h.keep(new gdistance(p, q, SCReal(5))), 5},
        {"point and line", h.keep(new gdistance(q, x_axis, SCReal(4))), 4},
        {"line and point", h.keep(new gdistance(x_axis, q, SCReal(4))), 4},
        {"two lines", h.keep(new gdistance(x_axis, y2, SCReal(2))), 2},
        {"circle-ish object", h.keep(new gdistance(p, h.keep(new gnull_gobject()), SCReal(2))), 0},
    };
    for (Case const& c : cases) {
        EXPECT_NEAR(c.d->measured_distance().AsDouble(), c.expected, 1e-12) << c.name;
        // The stored value equals the expected measurement in the first four rows. The last stores
        // 2 but measures 0, so there the edge must be unsatisfied.
        EXPECT_TRUE(c.d->is_numerically_satisfied(SCReal(1e-9)) == (c.expected == c.d->value().AsDouble())) << c.name;
    }
    EXPECT_TRUE(h.keep(new gincidence(p, x_axis))->is_numerically_satisfied(SCReal(1e-9)));
    EXPECT_FALSE(h.keep(new gincidence(q, x_axis))->is_numerically_satisfied(SCReal(1e-9)));
    EXPECT_TRUE(h.keep(new gconcentric(p, h.point(1e-10, 0)))->is_numerically_satisfied(SCReal(1e-9)));

    // Direction along (b, -a): the x axis with normal (0, 1) runs along (1, 0).
    auto* dir = h.keep(new gdirection(x_axis, s_vector(SCReal(1), SCReal(0)), false));
    EXPECT_NEAR(dir->measured_angle().AsDouble(), 0, 1e-12);
    EXPECT_NEAR(dir->measured_slope().AsDouble(), 0, 1e-12);
    // The normal (1, 0) gives the direction (b, -a) = (0, -1), an angle of 1.5 pi, although the
    // edge was given (0, 1). The measurement follows the line, not the stored vector, and the
    // slope becomes plus infinity.
    auto* vertical = h.keep(new gdirection(h.line(1, 0, 0), s_vector(SCReal(0), SCReal(1)), false));
    EXPECT_EQ(vertical->measured_slope().Kind(), nt_plus_infinity);
    EXPECT_NEAR(vertical->measured_angle().AsDouble(), 1.5 * kPi, 1e-12);
}

TEST(ConstraintEdge, AngleFlagsChooseTheMeasuredAngle) {
    Holder h;
    gline* l1 = h.line(0, 1, 0);  // normal (0, 1)
    gline* l2 = h.line(-1, 1, 0); // normal at 3pi/4 after normalising
    // The normals point at 3 pi/4 and pi/2, so the plain angle is pi/4.
    double plain = std::atan2(1.0, -1.0) - std::atan2(1.0, 0.0);
    struct Case {
        unsigned flags;
        double expected;
    };
    // Without the turning sense the angle is taken from 2 pi, giving 7 pi/4. The same-direction
    // flag shifts by pi and the result is brought back into range: pi/4 becomes 5 pi/4, and 7 pi/4
    // becomes 3 pi/4.
    const Case cases[] = {
        {gangle::kTurningSense, plain},
        {0, 2 * kPi - plain},
        {gangle::kTurningSense | gangle::kSameDirection, plain - kPi + 2 * kPi},
        {gangle::kSameDirection, 2 * kPi - plain - kPi},
    };
    auto* a = h.keep(new gangle(l1, l2, SCReal(0), false, false));
    EXPECT_EQ(a->flags(), gangle::kTurningSense);
    for (Case const& c : cases) {
        a->set_flag_bits(c.flags);
        double m = a->measured_angle().AsDouble();
        EXPECT_NEAR(m, c.expected, 1e-12) << c.flags;
        EXPECT_GE(m, 0);
        EXPECT_LE(m, 2 * kPi);
        // Stores one full turn more than the measured angle; the comparison has to work modulo 2
        // pi.
        a->set_scalar(SCReal(c.expected + 2 * kPi));
        EXPECT_TRUE(a->is_numerically_satisfied(SCReal(1e-9)));
    }

    // Explicit side signs: same direction when the signs agree.
    auto* signed_angle = h.keep(new gangle(l1, l2, SCReal(0), 1, 1, false));
    EXPECT_EQ(signed_angle->flags() & gangle::kSameDirection, gangle::kSameDirection);
    auto* reversed = h.keep(new gangle(l1, l2, SCReal(0), 1, -1, true));
    auto* forward = h.keep(new gangle(l1, l2, SCReal(0), 1, -1, false));
    EXPECT_NE(reversed->flags() & gangle::kTurningSense, forward->flags() & gangle::kTurningSense);
}

TEST(ConstraintEdge, CopiesTakeStateAndRecomputeAngleFlags) {
    Holder h;
    gline* l1 = h.line(0, 1, 0);
    gline* l2 = h.line(1, 0, 0);
    auto* a = h.keep(new gangle(l1, l2, SCReal(0.5), false, true));
    unsigned computed = a->flags();
    // Flips the two lowest flag bits so the stored flags no longer match the lines. A copy on the
    // same lines must return to the computed flags, which shows they are derived again and not
    // carried over.
    a->set_flag_bits(computed ^ 3u);
    SCGObject copy = a->copy_edge(l2, l1);
    ASSERT_TRUE(copy);
    auto* b = As<gangle>(copy.get());
    EXPECT_DOUBLE_EQ(b->value().AsDouble(), 0.5);
    SCGObject same_lines = a->copy_edge(l1, l2);
    EXPECT_EQ(As<gangle>(same_lines.get())->flags(), computed);

    gpoint* p = h.point(0, 0);
    gpoint* q = h.point(1, 1);
    struct Case {
        std::string name;
        edge* e;
        bool copied;
    };
    const Case cases[] = {
        {"distance", h.keep(new gdistance(p, q, SCReal(2))), true},
        {"incidence", h.keep(new gincidence(p, l1)), true},
        {"tangency", h.keep(new gtangency(l1, l2)), true},
        {"concentric", h.keep(new gconcentric(p, q)), true},
        {"direction", h.keep(new gdirection(l1, s_vector(SCReal(1), SCReal(0)), true)), true},
        {"radius", h.keep(new gradius(p, SCReal(1))), false},
        {"distance along line", h.keep(new gdistance_along_line(p, q, l1, SCReal(1))), false},
    };
    for (Case const& c : cases) {
        // A kind that does not support copying answers an empty handle, so the type is compared
        // only when something was made.
        SCGObject made = c.e->copy_edge(c.e->first(), c.e->second());
        EXPECT_EQ(bool(made), c.copied) << c.name;
        if (made) {
            EXPECT_EQ(made->type(), c.e->type()) << c.name;
        }
    }
}

// A vertex that copies itself into another graph.
class CopyableVertex : public vertex {
public:
    // The index pointer remembers the copy, so two edges sharing this vertex end up on the same
    // new one. It is not reset here; a later copy into another list would still answer the first
    // copy.
    gobject* copy_to_list(gob_list* list) override {
        if (index_pointer()) return index_pointer();
        auto* copy = new CopyableVertex();
        list->add(copy);
        set_index_pointer(copy);
        return copy;
    }
};

TEST(ConstraintEdge, CopyingAGraphLeavesOutUncopiedKinds) {
    Holder h;
    gobject* a = h.keep(new CopyableVertex());
    gobject* b = h.keep(new CopyableVertex());
    std::vector<edge*> edges = {h.keep(new gdistance(a, b, SCReal(2))), h.keep(new gradius(a, SCReal(1))),
                                h.keep(new gdistance_along_line(a, b, a, SCReal(1))), h.keep(new gincidence(a, b))};
    edges[0]->set_state_bit(gobject::kBitSelected, true);
    gob_list target;
    // Copying an edge also brings its ends into the list. The radius and the distance along a line
    // add nothing, which leaves two edges and two shared vertices.
    for (edge* e : edges) e->copy_to_list(&target);
    EXPECT_EQ(target.count(), 4); // two vertices, the distance and the incidence
    gob_list_iterator it(target);
    int distances = 0;
    while (gobject* g = it.next()) {
        if (g->type() == kTypeDistance) {
            ++distances;
            EXPECT_TRUE(g->selected());
            // The copied edge must refer to the copy of a, not to a itself, or the new graph would
            // point back into the old one.
            EXPECT_EQ(As<edge>(g)->first(), a->index_pointer());
        }
        EXPECT_NE(g->type(), kTypeRadius);
        EXPECT_NE(g->type(), kTypeDistanceAlongLine);
    }
    EXPECT_EQ(distances, 1);
    // A second copy request answers the copy already made.
    EXPECT_EQ(edges[0]->copy_to_list(&target), edges[0]->index_pointer());
}

TEST(ConstraintEdge, SimilarityAndLinking) {
    Holder h;
    gpoint* a = h.point(0, 0);
    gpoint* b = h.point(1, 0);
    gpoint* x = h.point(0, 0);
    gpoint* y = h.point(1, 0);
    auto* pattern = h.keep(new gdistance(a, b, SCReal(0)));
    auto* host = h.keep(new gdistance(x, y, SCReal(1)));
    // Similarity depends on the kind and the links of the ends, not on the value: the pattern
    // stores 0 and the host 1.
    EXPECT_TRUE(pattern->similar(host));
    EXPECT_FALSE(pattern->similar(h.keep(new gincidence(x, y))));

    // Both host ends free, one pattern end already linked: not similar.
    a->set_link(h.point(9, 9));
    EXPECT_FALSE(pattern->similar(host));
    a->set_link(nullptr);

    gob_list linked;
    // Links are set in both directions between the matching ends, and the edge is linked to its
    // host. The same list is handed to unlink_to_similar(), which takes the links off again.
    EXPECT_TRUE(pattern->link_to_similar(host, linked));
    EXPECT_EQ(a->link(), x);
    EXPECT_EQ(x->link(), a);
    EXPECT_EQ(pattern->link(), host);
    EXPECT_EQ(pattern->number_of_linked_vertices(), 2);
    EXPECT_TRUE(pattern->similar(host));
    EXPECT_TRUE(pattern->unlink_to_similar(host, linked));
    EXPECT_EQ(a->link(), nullptr);
    EXPECT_EQ(y->link(), nullptr);

    // A host edge in the deleted state must not be matched, even though its ends are free again,
    // and the failed attempt must leave the pattern unlinked.
    host->set_edit_state(gobject::kDeleted);
    gob_list none;
    EXPECT_FALSE(pattern->link_to_similar(host, none));
    EXPECT_EQ(pattern->link(), nullptr);
}

} // namespace
