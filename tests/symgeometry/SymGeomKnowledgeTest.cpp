// The symbolic model's store of derived knowledge: the search by constraint
// class and ends, the intersection registry and the normal helper.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// Exercises what the model remembers and finds again: stored constraints, intersection points
// registered for pairs of objects, and the perpendicular that faces a given object. The lookups
// are checked by comparing object pointers, so it matters which record is returned and not merely
// that its values agree. Where several records match, the tests pin down that the earliest one
// wins, whichever order its ends were given in. The graph test alone uses a constraint_engine,
// since its search follows edges attached to the points and not the model's store.
SCReal R(double x) { return SCReal(x); }
double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }

// Edges and the registry are handed raw pointers, so points keeps a holder for each object made
// here. names stands before model because the model is constructed from its pointer.
struct Store {
    Store() : names(new NameSpaceArray(2)), model(names.get(), nullptr) {}
    SCGObject Point(double x, double y) {
        SCGObject p(new SymGPoint(nullptr, s_point(R(x), R(y))));
        points.push_back(p);
        return p;
    }
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
    std::vector<SCGObject> points;
};

TEST(SymGeomKnowledge, StoreSearchByClassAndEitherOrder) {
    Store s;
    SCGObject a = s.Point(0, 0), b = s.Point(1, 0), c = s.Point(0, 1);
    SCGObject first(new gdistance(a.get(), b.get(), R(1)));
    SCGObject second(new gdistance(b.get(), a.get(), R(2)));
    SCGObject incidence(new gincidence(a.get(), c.get()));
    s.model.AddConstraint(As<edge>(first.get()));
    EXPECT_TRUE(s.model.Changed());
    s.model.AddConstraint(As<edge>(second.get()));
    s.model.AddConstraint(As<edge>(incidence.get()));

    // The probes carry the value 0 although the records hold 1 and 2: only class and ends are
    // compared. ca is a distance probe, yet it must find the incidence of a and c, so both kinds
    // count as one class in this search.
    gdistance ab(a.get(), b.get(), R(0)), ba(b.get(), a.get(), R(0)), ca(c.get(), a.get(), R(0)),
        bc(b.get(), c.get(), R(0));
    gdirection on_a(a.get(), s_vector(R(1), R(0)), false);
    struct Row {
        edge* probe;
        gobject* expected;
    };
    for (Row row : {Row{&ab, first.get()}, Row{&ba, first.get()}, Row{&ca, incidence.get()}, Row{&bc, nullptr},
                    Row{&on_a, nullptr}, Row{nullptr, nullptr}}) {
        EXPECT_EQ(s.model.HaveConstraint(row.probe), row.expected);
    }

    // Records added around the model are seen too; the first still wins.
    SCGObject late(new gdistance(b.get(), c.get(), R(3)));
    SCGObject later(new gdistance(c.get(), b.get(), R(4)));
    // Put straight into the store, bypassing AddConstraint. The lookup must still notice it and
    // rank it before the record added next.
    s.model.StoredValues().add(late.get());
    s.model.AddConstraint(As<edge>(later.get()));
    EXPECT_EQ(s.model.HaveConstraint(&bc), late.get());
    EXPECT_EQ(s.model.HaveConstraint(&ab), first.get());

    // A cleared store finds nothing, and fills again from its start.
    s.model.ClearStoredValues();
    EXPECT_EQ(s.model.HaveConstraint(&ab), nullptr);
    // second runs from b to a and was hidden by first until now; with the store emptied it becomes
    // the earliest match.
    s.model.AddConstraint(As<edge>(second.get()));
    EXPECT_EQ(s.model.HaveConstraint(&ab), second.get());
}

TEST(SymGeomKnowledge, ConstraintBetweenWalksTheGraph) {
    Store s;
    constraint_engine engine;
    SCGObject a = s.Point(0, 0), b = s.Point(3, 4), c = s.Point(1, 1);
    for (SCGObject const& p : {a, b, c}) ASSERT_TRUE(engine.add(p.get(), false));
    SCGObject distance(new gdistance(b.get(), a.get(), R(5)));
    ASSERT_TRUE(engine.add(distance.get(), false));
    EXPECT_EQ(s.model.FindConstraintBetween(a.get(), b.get(), kTypeDistance), distance.get());
    EXPECT_EQ(s.model.FindConstraintBetween(b.get(), a.get(), kTypeDistance), distance.get());
    // The type asked for is matched here: a distance does not answer a question about incidence,
    // unlike in HaveConstraint.
    EXPECT_EQ(s.model.FindConstraintBetween(a.get(), b.get(), kTypeIncidence), nullptr);
    EXPECT_EQ(s.model.FindConstraintBetween(a.get(), c.get(), kTypeDistance), nullptr);
    EXPECT_EQ(s.model.FindConstraintBetween(nullptr, a.get(), kTypeDistance), nullptr);
    // Emptied while the local holders still exist, since the engine is declared before them and is
    // destroyed after them.
    engine.clear();
}

TEST(SymGeomKnowledge, IntersectionRegistry) {
    Store s;
    SCGObject a = s.Point(0, 0), b = s.Point(1, 0), p = s.Point(2, 0), q = s.Point(3, 0), r = s.Point(4, 0);
    // FindIntersectionPoint hands out a symbolic position, so r needs one set explicitly.
    As<SymGPoint>(r.get())->SetPoint(SymPoint(SymScalar(R(4)), SymScalar(R(0))));
    SymPoint found(SymScalar(0), SymScalar(0));
    EXPECT_FALSE(s.model.FindIntersectionPoint(a.get(), b.get(), found));
    s.model.AddIntersection(a.get(), b.get(), r.get());
    // The same pair in reverse order with another point: the first registration stands, and r is
    // still returned below.
    s.model.AddIntersection(b.get(), a.get(), q.get());
    s.model.AddIntersection(p.get(), b.get(), r.get());
    EXPECT_EQ(s.model.FindIntersection(b.get(), a.get()), r.get());
    ASSERT_TRUE(s.model.FindIntersectionPoint(a.get(), b.get(), found));
    EXPECT_EQ(Value(found.x()), 4);
    EXPECT_EQ(s.model.FindIntersection(a.get(), nullptr), nullptr);

    // Replacement applies to the pair, turning (p, b) into (q, b), and likewise to the registered
    // point, as the swap of r for p shows afterwards.
    s.model.ReplaceObjectInIntersections(p.get(), q.get());
    EXPECT_EQ(s.model.FindIntersection(q.get(), b.get()), r.get());
    EXPECT_EQ(s.model.FindIntersection(p.get(), b.get()), nullptr);
    s.model.ReplaceObjectInIntersections(r.get(), p.get());
    EXPECT_EQ(s.model.FindIntersection(a.get(), b.get()), p.get());
}

TEST(SymGeomKnowledge, CorrectNormalPointsTowardsTheSecondObject) {
    struct Row {
        double theta, ax, ay, bx, by, expected;
    };
    Store s;
    // The result is theta plus or minus a quarter turn, whichever faces b, brought into [0, 2π).
    // In the second row -π/2 becomes 3π/2; in the third 6 + π/2, about 7.57, loses a full turn and
    // becomes about 1.29.
    for (Row row : {Row{0, 0, 0, 0, 1, M_PI / 2}, Row{0, 0, 0, 0, -1, 3 * M_PI / 2},
                    Row{6, 0, 0, std::cos(6 + M_PI / 2), std::sin(6 + M_PI / 2), 6 - 3 * M_PI / 2},
                    Row{2, 1, 1, 1 + std::cos(2 - M_PI / 2), 1 + std::sin(2 - M_PI / 2), 2 - M_PI / 2}}) {
        SCGObject a = s.Point(row.ax, row.ay), b = s.Point(row.bx, row.by);
        SymScalar theta(R(row.theta));
        SymScalar normal = s.model.GetCorrectNormal(a.get(), b.get(), theta);
        EXPECT_NEAR(Value(normal), row.expected, 1e-12) << row.theta << " " << row.bx << " " << row.by;
        EXPECT_GE(Value(normal), 0);
        EXPECT_LT(Value(normal), 2 * M_PI);
    }
    SymScalar theta(R(1));
    // With an object absent there is no side to choose, and theta comes back unturned.
    EXPECT_EQ(Value(s.model.GetCorrectNormal(nullptr, s.points[0].get(), theta)), 1);
}

} // namespace
