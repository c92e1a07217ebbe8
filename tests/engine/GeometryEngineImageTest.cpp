// Transformations made by the engine and the images of objects under them;
// congruences of segments and classes of congruent members.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcongruence.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGCongruence.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

constexpr double kPi = std::numbers::pi;

SCGObject Point(GeometryEngine& engine, double x, double y) {
    SymScalar sx{SCReal(x)}, sy{SCReal(y)};
    return engine.AddPoint(sx, sy, true);
}

SCGObject Line(GeometryEngine& engine, double a, double b, double c) {
    SymScalar sa{SCReal(a)}, sb{SCReal(b)}, sc{SCReal(c)};
    return engine.AddLine(sa, sb, sc, true);
}

// A named variable with a starting value, as opposed to a plain number; the engine treats the two
// differently as the quantity of a transformation.
SymScalar Variable(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

// Meant for rotations and dilatations only. The cast result is used directly, and reflections and
// translations have no such quantity.
double Quantity(SCGObject const& t) {
    return dynamic_cast<SymGCentralTransform*>(t.get())->m_quantity.RealValue().AsDouble();
}

// The definition edges of t as (object, weight) pairs, in adjacency order.
std::vector<std::pair<gobject*, int>> Definitions(gobject* t) {
    // Walks the adjacency list until next() returns null and keeps just the definition edges, each
    // with the vertex at its far end as seen from t.
    std::vector<std::pair<gobject*, int>> out;
    gob_list_iterator it(*t->adjacent_list());
    while (gobject* x = it.next())
        if (x->type() == kTypeTransformDefinition) out.push_back({As<edge>(x)->other_vertex(t), x->dof_weight()});
    return out;
}

// Records what the engine reports for each image. The images are kept as plain pointers, so they
// are good only while the engine still holds the objects.
struct Names : TransformedObjectCreationHandler {
    void Notify(SCGObject, SCGObject image, bool) override {
        images.push_back(image.get());
        engine_seen = Engine() != nullptr;
    }
    std::vector<gobject*> images;
    bool engine_seen = false;
};

} // namespace

TEST(GeometryEngineImage, BadTransformRequestsChangeNothing) {
    GeometryEngine engine;
    SCGObject mirror_line = Line(engine, 1, 0, -1);
    SCGObject reflection = engine.AddReflection(mirror_line);
    ASSERT_TRUE(reflection);
    // Taken after the reflection exists, so a later difference could only come from the refused
    // requests.
    int count = engine.ConstraintEngine().count();
    GeometryEngine::transformation_error error = GeometryEngine::te_none;
    // The mirror line defines this reflection, so asking for its image is refused with an error of
    // its own.
    EXPECT_FALSE(engine.CreateTransformedObject(reflection, mirror_line, error));
    EXPECT_EQ(error, GeometryEngine::te_defines_transformation);
    EXPECT_EQ(engine.ConstraintEngine().count(), count);
    // Arguments of the wrong kind give null handles and add nothing.
    SCGObject a = Point(engine, 0, 0);
    // Counted again because the point a has just been added.
    count = engine.ConstraintEngine().count();
    EXPECT_FALSE(engine.AddReflection(a));
    EXPECT_FALSE(engine.AddTranslation(a));
    EXPECT_FALSE(engine.AddRotation(mirror_line, SymScalar(1)));
    // A point is no transformation, and this gives the general error and not the one about
    // defining objects.
    EXPECT_FALSE(engine.CreateTransformedObject(a, mirror_line, error));
    EXPECT_EQ(error, GeometryEngine::te_no_image);
    EXPECT_EQ(engine.ConstraintEngine().count(), count);

    // A reflection or translation has no quantity to set.
    SCGObject b = Point(engine, 2, 1);
    SCGObject translation = engine.AddTranslation(engine.AddVector(a, b, true));
    ASSERT_TRUE(translation);
    count = engine.ConstraintEngine().count();
    // The setter reports nothing here, so the test compares all six matrix entries before and
    // after. They must be exactly equal, as an ignored call computes nothing anew.
    for (SCGObject const& t : {reflection, translation}) {
        transform before = As<gtransform>(t.get())->get_transform();
        engine.SetCentralTransformValue(t, SymScalar(3));
        transform after = As<gtransform>(t.get())->get_transform();
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(before.matrix[i][j].AsDouble(), after.matrix[i][j].AsDouble());
    }
    EXPECT_EQ(engine.ConstraintEngine().count(), count);
}

TEST(GeometryEngineImage, TransformationsTieToTheirDefiningObjects) {
    GeometryEngine engine;
    SCGObject a = Point(engine, 1, 1);
    SCGObject b = Point(engine, 4, 5);
    SCGObject vector = engine.AddVector(a, b, true);
    SCGObject translation = engine.AddTranslation(vector);
    ASSERT_TRUE(translation);
    auto defs = Definitions(translation.get());
    // A translation by a vector has three definition edges of weight 1, while the dilatation
    // further down has a single edge of weight 2 to its centre.
    ASSERT_EQ(defs.size(), 3u);
    for (auto const& d : defs) EXPECT_EQ(d.second, 1);
    // The vector from (1, 1) to (4, 5) is (3, 4), so the origin must land there.
    EXPECT_EQ(As<gtransform>(translation.get())->get_transform() * s_point(SCReal(0), SCReal(0)),
              s_point(SCReal(3), SCReal(4)));

    // A plain number is kept; a fresh variable starts at pi/2 or 2.
    SCGObject fixed = engine.AddRotation(a, SymScalar(SCReal(0.5)));
    // The variable's own value 0.1 is not taken over: the rotation starts at pi/2 and the
    // dilatation at 2, as the checks below show.
    SCGObject turned = engine.AddRotation(a, Variable("t", 0.1));
    SCGObject scaled = engine.AddDilatation(a, Variable("k", 0.1));
    ASSERT_TRUE(fixed && turned && scaled);
    EXPECT_DOUBLE_EQ(Quantity(fixed), 0.5);
    EXPECT_NEAR(Quantity(turned), kPi / 2, 1e-12);
    EXPECT_NEAR(Quantity(scaled), 2, 1e-12);
    auto central = Definitions(scaled.get());
    ASSERT_EQ(central.size(), 1u);
    EXPECT_EQ(central[0].first, a.get());
    EXPECT_EQ(central[0].second, 2);

    // A new quantity for a variable rotation keeps its number.
    engine.SetCentralTransformValue(turned, Variable("t", 0) * SymScalar(2));
    EXPECT_NEAR(Quantity(turned), kPi / 2, 1e-9);

    // The two-scalar translation is free, outside the display.
    SCGObject shift = engine.AddTranslation(SymScalar(2), SymScalar(-1));
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->type(), kTypeTransform);
    // The shift (2, -1) takes (1, 1) to (3, 0).
    EXPECT_EQ(As<gtransform>(shift.get())->get_transform() * s_point(SCReal(1), SCReal(1)),
              s_point(SCReal(3), SCReal(0)));
}

TEST(GeometryEngineImage, ImagesAreMadeOnceAndFollowTheTransformation) {
    GeometryEngine engine;
    SCGObject a = Point(engine, 1, 0);
    SCGObject b = Point(engine, 3, 2);
    SCGObject segment = engine.AddSegment(a, b, true);
    SCGObject centre = Point(engine, 0, 0);
    SCGObject rotation = engine.AddRotation(centre, SymScalar(SymPi() / SymScalar(2)));
    // Starts with an error value, so the check for te_none proves that success resets it.
    GeometryEngine::transformation_error error = GeometryEngine::te_no_image;
    SCGObject image = engine.CreateTransformedObject(rotation, segment, error);
    ASSERT_TRUE(image);
    EXPECT_EQ(error, GeometryEngine::te_none);
    int count = engine.ConstraintEngine().count();
    // The second request must find the first image and return the same object; the unchanged count
    // shows that no helper objects were added either.
    EXPECT_EQ(engine.CreateTransformedObject(rotation, segment, error), image);
    EXPECT_EQ(engine.ConstraintEngine().count(), count);
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    // Parameter 1 is the segment's second end. A quarter turn about the origin takes (x, y) to
    // (-y, x), so b at (3, 2) goes to (-2, 3).
    SymPoint end = SymGeomModel::AsSymBasicGeomObj(image.get())->SymEvaluate(SymScalar(1));
    EXPECT_NEAR(end.x().RealValue().AsDouble(), -2, 1e-9);
    EXPECT_NEAR(end.y().RealValue().AsDouble(), 3, 1e-9);

    // Selected objects reach the handler, which sees the engine only meanwhile.
    Names names;
    SCGObject c = Point(engine, 5, 5);
    c->set_state_bit(gobject::kBitSelected, true);
    engine.TransformSelectedObjects(rotation, names);
    // Only c is selected, so exactly one image is reported. It lies at (-5, 5), the quarter turn
    // of (5, 5).
    ASSERT_EQ(names.images.size(), 1u);
    EXPECT_TRUE(names.engine_seen);
    // The handler must not keep the engine pointer after the call, or it could be used once the
    // engine is gone.
    EXPECT_EQ(names.Engine(), nullptr);
    EXPECT_NEAR(names.images[0]->as_point().x.AsDouble(), -5, 1e-9);

    // A declared image pair is found as the image.
    SCGObject p = Point(engine, 7, 0);
    SCGObject q = Point(engine, 0, 7);
    engine.AddTransformationImage(rotation, p, q);
    EXPECT_EQ(engine.CreateTransformedObject(rotation, p, error), q);
}

TEST(GeometryEngineImage, CongruencesOfThreeOrFourPoints) {
    GeometryEngine engine;
    SCGObject a = Point(engine, 0, 0);
    SCGObject b = Point(engine, 3, 0);
    SCGObject c = Point(engine, 3, 4);
    SCGObject d = Point(engine, 9, 9);
    SCGObject ab = engine.AddSegment(a, b, true);
    SCGObject bc = engine.AddSegment(b, c, true);
    SCGObject cd = engine.AddSegment(c, d, true);
    int count = engine.ConstraintEngine().count();
    EXPECT_TRUE(engine.OkToAddCongruence(ab, bc, false));
    // Asking must leave the constraint graph as it was. The lengths 3 and 4 differ, so the answer
    // does not depend on the segments being equal already.
    EXPECT_EQ(engine.ConstraintEngine().count(), count);
    // ab and bc share the point b, which leaves three different points; ab and cd share none and
    // need the form for four.
    SCGObject three = engine.AddCongruence(ab, bc);
    ASSERT_TRUE(three);
    ASSERT_NE(dynamic_cast<SymGCongruence3*>(three.get()), nullptr);
    SCGObject four = engine.AddCongruence(ab, cd);
    ASSERT_TRUE(four);
    EXPECT_NE(dynamic_cast<SymGCongruence4*>(four.get()), nullptr);
    // A congruence takes two segments, so a point gives a null handle.
    EXPECT_FALSE(engine.AddCongruence(ab, a));

    // A class member is tied to the class and to both ends by zero distances.
    SCGObject length_class = engine.AddCongruenceClass(1);
    ASSERT_TRUE(length_class);
    SCGObject member = engine.AddCongruenceClassMember(length_class, cd);
    ASSERT_TRUE(member);
    int dependencies = 0, distances = 0;
    // Counts the member's edges by type: one dependency for the class, and a distance of 0 for
    // each end of cd.
    gob_list_iterator it(*member->adjacent_list());
    while (gobject* x = it.next()) {
        if (x->type() == kTypeDependency) ++dependencies;
        if (x->type() == kTypeDistance) {
            ++distances;
            EXPECT_EQ(As<edge>(x)->value().AsDouble(), 0.0);
        }
    }
    EXPECT_EQ(dependencies, 1);
    EXPECT_EQ(distances, 2);
}

TEST(GeometryEngineImage, TrialCongruenceOfAFixedTriangleIsRefused) {
    GeometryEngine engine;
    SCGObject a = Point(engine, 0, 0);
    SCGObject b = Point(engine, 3, 0);
    SCGObject c = Point(engine, 0, 4);
    SCGObject ab = engine.AddSegment(a, b, true);
    SCGObject bc = engine.AddSegment(b, c, true);
    SCGObject ca = engine.AddSegment(c, a, true);
    // Solved first, so that both trials start from a settled figure.
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    // With free corners the sides 3 and 5 could still be made equal, so the trial succeeds.
    EXPECT_TRUE(engine.OkToAddCongruence(ab, bc, true));
    // Three fixed lengths leave nothing for a congruence to decide.
    struct Side {
        SCGObject p, q;
        double length;
    };
    // The lengths match the drawn 3-4-5 triangle, so they contradict nothing and only use up its
    // freedom.
    for (Side const& side : {Side{a, b, 3}, Side{b, c, 5}, Side{c, a, 4}}) {
        SCGObject e(new SymDistance(side.p.get(), side.q.get(), SymScalar(SCReal(side.length)), false));
        // Put straight into the constraint engine, so the congruence checks of the outer engine
        // are not involved yet.
        engine.ConstraintEngine().add(e.get(), true);
    }
    // The question is the same as before the loop and only the three lengths are new. With ab held
    // at 3 and bc at 5, they can no longer be made equal.
    EXPECT_FALSE(engine.OkToAddCongruence(ab, bc, true));
}
