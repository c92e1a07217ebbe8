// The symbolic object classes: one visibility part per object, visitor
// dispatch, value copying, the matching contract, and release in any order.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/Downcast.h"
#include "base/namegen.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "symgeometry/SymConobj.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGCurve.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

SCReal R(double x) { return SCReal(x); }
s_point Pt(double x, double y) { return s_point(R(x), R(y)); }
SymScalar Num(double x) { return SymScalar(R(x)); }
// Returns the stored value without a fresh evaluation from the variables.
double Val(SymScalar const& s) { return s.RealValue().AsDouble(); }

// The model has no engine here, so the tests call the objects directly and nothing is planned or
// solved.
struct Objects {
    Objects() : names(new NameSpaceArray(2)), model(names.get(), nullptr), k(&model) {}
    SymGPoint* Point(double x, double y) {
        auto* p = new SymGPoint(&k, Pt(x, y));
        // The constructor is given the numeric position, and this call sets the symbolic one to
        // the same constants so that the two agree.
        p->SetPoint(SymPoint(Num(x), Num(y)));
        keep.emplace_back(p);
        return p;
    }
    template <class T>
    T* Keep(T* object) {
        keep.emplace_back(object);
        return object;
    }
    // Members are destroyed in reverse order. The handles in keep go first, while the constructor,
    // the model and the name space that the objects were made with still exist.
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
    SymGeometryConstructor k;
    std::vector<SCGObject> keep;
};

// Records which operation each object reached.
struct Recorder : gobjectVisitor {
    // The words are appended in the order of the visits, so one string shows which operation was
    // reached, how often and in what order.
    std::string seen;
    // Receives the objects that have no operation of their own, such as the arc in the test below.
    void VisitOtherObject(gobject*) override { seen += "other "; }
    void VisitSymGPoint(gobject&) override { seen += "point "; }
    void VisitSymGLine(gobject&) override { seen += "line "; }
    void VisitSymGCircle(gobject&) override { seen += "circle "; }
    void VisitSymGBasicCircle(gobject&) override { seen += "basic "; }
    void VisitSymGSegment(gobject&) override { seen += "segment "; }
    void VisitSymGVector(gobject&) override { seen += "vector "; }
};

// Overrides a single operation. Visits to other kinds must pass through the base class defaults
// and leave the list unchanged.
struct PointsOnly : gobjectVisitor {
    std::vector<gobject*> seen;
    void VisitSymGPoint(gobject& g) override { seen.push_back(&g); }
};

TEST(SymObjectModel, KindsCodesAndVisitorDispatch) {
    Objects o;
    SymGPoint* a = o.Point(0, 0);
    SymGPoint* b = o.Point(3, 4);
    SymCircle value;
    value.center = SymPoint(Num(1), Num(1));
    value.radius = Num(2);
    // The order matters: the expected rows, the recorded words and the indices used further down
    // all follow it.
    std::vector<gobject*> all = {
        a,
        o.Keep(new SymGLine(&o.k, s_line(R(0), R(1), R(-2)))),
        o.Keep(new SymGCircle(&o.k, a, b)),
        o.Keep(new SymGBasicCircle(&o.k, value)),
        o.Keep(new SymGSegment(&o.k, a, b)),
        o.Keep(new SymGVector(&o.k, a, b)),
        o.Keep(new SymGArc(&o.k, b, o.Point(-3, 4), a)),
    };
    struct Row {
        int type, ce_type, ce_basic;
    };
    // One row per object in the order of the list. The point is the one kind here whose two engine
    // codes differ, 14 and 12.
    Row rows[] = {{7, 14, 12}, {8, 11, 11}, {6, 12, 12}, {5, 12, 12}, {12, 11, 11}, {15, 11, 11}, {2, 12, 12}};
    Recorder recorder;
    PointsOnly points;
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i]->type(), rows[i].type);
        EXPECT_EQ(all[i]->ce_type(), rows[i].ce_type);
        EXPECT_EQ(all[i]->ce_basic_type(), rows[i].ce_basic);
        all[i]->Accept(recorder);
        all[i]->Accept(points);
    }
    EXPECT_EQ(recorder.seen, "point line circle basic segment vector other ");
    // The circle, segment, vector and arc also refer to points, yet only the point visited itself
    // is recorded, so accepting a visitor does not pass it on to an object's points.
    EXPECT_EQ(points.seen, std::vector<gobject*>{a});

    // The symbolic parts by kind: a basic circle has none, a circle a curve part.
    EXPECT_EQ(SymGeomModel::AsSymBasicGeomObj(all[3]), nullptr);
    EXPECT_NE(SymGeomModel::AsSymBasicGeomObj(all[4]), nullptr);
    EXPECT_NE(SymGeomModel::AsSymGCurve(all[2]), nullptr);
    EXPECT_EQ(SymGeomModel::AsSymGCurve(all[0]), nullptr);
    EXPECT_EQ(SymGeomModel::AsSymGCurve(all[6]), nullptr);
    auto* curve = SymGeomModel::AsSymGCurve(all[2]);
    EXPECT_EQ(curve->SymType(), 22);
    // The circle gives its parametric equations; the mixin alone gives none.
    SymScalar x = Num(7), y = Num(8);
    // The qualified name bypasses virtual dispatch and calls the mixin's own version. It has to
    // return false and leave its arguments unwritten, so x keeps the 7 it started with.
    EXPECT_FALSE(curve->SymGCurve::ParametricEquations(x, y, true));
    EXPECT_EQ(Val(x), 7);
    // The same call without the qualifier reaches the circle's override, which replaces x and y.
    EXPECT_TRUE(curve->ParametricEquations(x, y, true));
    EXPECT_NEAR(Val(x), Val(As<SymGCircle>(all[2])->SymEvaluate(Num(1)).x()), 1e-12);
    // Both symbolic parts of the circle hold the run's constructor.
    EXPECT_EQ(As<SymGCircle>(all[2])->Constructor(), &o.k);
    EXPECT_EQ(curve->m_constructor, &o.k);
}

TEST(SymObjectModel, OneVisibilityPerObject) {
    Objects o;
    SymGPoint* p = o.Point(1, 2);
    SymGCircle* c = o.Keep(new SymGCircle(&o.k, p, o.Point(4, 6)));
    SymCircle value;
    value.center = SymPoint(Num(0), Num(0));
    value.radius = Num(1);
    SymGBasicCircle* basic = o.Keep(new SymGBasicCircle(&o.k, value));

    // An object whose visibility expression has the value 0 is hidden.
    SymScalar zero = Num(0);
    p->SetVisibility(zero);
    EXPECT_FALSE(p->IsVisible());
    // Clearing ends the control by the expression, so the point shows again although the stored
    // value is still 0.
    p->ClearVisibility();
    EXPECT_TRUE(p->IsVisible());
    EXPECT_EQ(Val(p->Visibility()), 0); // the expression stays stored

    // A circle reached through its point part and its curve part shares one visibility.
    c->SetVisibility(zero);
    EXPECT_FALSE(c->IsVisible());
    // The circle converts to both of its symbolic bases, and a visibility set through one of them
    // has to be seen through the other.
    SymGCurve* curve = c;
    EXPECT_TRUE(curve->VisibilityControlled());
    SymGCirc* part = c;
    // The addresses are compared, not the values: two separate copies holding 0 would pass a
    // comparison of values and drift apart later.
    EXPECT_EQ(&part->Visibility(), &curve->Visibility());

    // The basic circle keeps the graph object's defaults.
    basic->SetVisibility(zero);
    // Setting a visibility of 0 has no effect on this kind of object, so it stays visible.
    EXPECT_TRUE(basic->IsVisible());
    EXPECT_FALSE(basic->HaveVariable());
}

TEST(SymObjectModel, CopyDataCopiesBothValues) {
    Objects o;
    SymGPoint* p = o.Point(1, 2);
    SymGPoint* q = o.Point(5, -3);
    // The x-coordinate of q is a variable with the value 5, so a copy that carried over just the
    // number would be noticed.
    q->SetPoint(SymPoint(SymScalar(CEString("x"), R(5), false), Num(-3)));
    p->copy_data(q);
    EXPECT_EQ(p->as_point().x.AsDouble(), 5);
    // The old position (1, 2) is saved as the previous value before the new one overwrites it.
    EXPECT_EQ(p->previous_value().as_point().x.AsDouble(), 1);
    // Comparing the texts shows that the expression itself was copied. Two equal numbers would not
    // prove that.
    EXPECT_EQ(p->AsPoint().x().AsString(15), q->AsPoint().x().AsString(15));
    EXPECT_EQ(Val(p->AsPoint().y()), -3);

    SymGLine* l = o.Keep(new SymGLine(&o.k, s_line(R(1), R(0), R(-1))));
    SymGLine* m = o.Keep(new SymGLine(&o.k, s_line(R(0), R(1), R(-4))));
    l->copy_data(m);
    // The lines are x = 1 and y = 4, so the constant changes from -1 to -4.
    EXPECT_NEAR(Val(l->AsLine().constant), -4, 1e-15);
    // A null object copies nothing symbolic.
    l->copy_data(nullptr);
    EXPECT_NEAR(Val(l->AsLine().constant), -4, 1e-15);
}

// A step placing an object with make clear is never written; a false answer
// leaves the reference as it was.
TEST(SymObjectModel, MatchingWritesTheStepOnlyWhenCreating) {
    // The objects are used as they were created, without an engine, so the first answers are for
    // the degree they have from the start.
    Objects o;
    SymGPoint* free_point = o.Point(1, 1);
    SymGLine* free_line = o.Keep(new SymGLine(&o.k, s_line(R(0), R(1), R(0))));
    // An address that cannot be a real step. It is compared and never dereferenced, and unlike
    // null it also reveals a call that writes null.
    construction* sentinel = reinterpret_cast<construction*>(&o);
    for (gobject* g : std::vector<gobject*>{free_point, free_line}) {
        construction* step = sentinel;
        EXPECT_TRUE(g->match_construction(step, false));
        EXPECT_EQ(step, sentinel);
        EXPECT_TRUE(g->match_construction(step, true));
        // The step was created for the caller, so the test takes ownership of it.
        std::unique_ptr<construction> owned(step);
        EXPECT_NE(step, sentinel);
        EXPECT_EQ(owned->output().get(), g);
    }
    construction* created = nullptr;
    free_point->match_construction(created, true);
    std::unique_ptr<construction> point_step(created);
    EXPECT_NE(dynamic_cast<SymNullPointConstruction*>(created), nullptr);
    // The variable can be reused because point_step already owns the first step; overwriting the
    // pointer loses nothing.
    free_line->match_construction(created, true);
    std::unique_ptr<construction> line_step(created);
    EXPECT_NE(dynamic_cast<SymNullLineConstruction*>(created), nullptr);
    // At a degree no row covers the answer is false and nothing is written.
    free_point->set_graph_degree_value(7);
    construction* step = sentinel;
    // Creation is requested here, and the refusal still has to leave the pointer as it was.
    EXPECT_FALSE(free_point->match_construction(step, true));
    EXPECT_EQ(step, sentinel);
}

TEST(SymObjectModel, PointFollowsDragsAndCopies) {
    Objects o;
    SymGPoint* p = o.Point(1, 2);
    SymScalar x(CEString("x"), R(1), false);
    // The coordinate is an expression containing the variable, not the variable alone, so the move
    // has to work through the expression.
    p->SetPoint(SymPoint(x + Num(0), Num(2)));
    // The argument is an offset, not a target: (1, 2) moved by (1, 2) ends at (2, 4), numerically
    // and symbolically.
    p->move(Pt(1, 2));
    EXPECT_EQ(p->as_point().x.AsDouble(), 2);
    EXPECT_EQ(Val(p->AsPoint().x()), 2);
    EXPECT_EQ(Val(p->AsPoint().y()), 4);
    s_point at;
    // Evaluates the point with x set to 10. The result is 10 and not 11, so the move changed the
    // value of the variable and did not add an offset to the expression.
    EXPECT_TRUE(p->EvaluatePointAt(x, R(10), at));
    EXPECT_NEAR(at.x.AsDouble(), 10, 1e-12);

    p->set_state_bit(gobject::kBitPinned, true);
    // Being pinned is not enough: the point counts as numerically fixed only if its coordinates
    // are free of variables as well.
    EXPECT_FALSE(p->is_numerically_fixed_point()); // x is a variable
    // The handle owns the copy, and q is a plain pointer that is valid as long as the handle
    // exists.
    SCGObject copy = p->create_same_type();
    auto* q = As<SymGPoint>(copy.get());
    EXPECT_EQ(q->AsPoint().x().AsString(15), p->AsPoint().x().AsString(15));
    EXPECT_EQ(q->m_constructor, &o.k);
    EXPECT_FALSE(q->VisibilityControlled());
    q->set_state_bit(gobject::kBitPinned, true);
    // With constants in place of the variable, the pinned copy now meets both conditions.
    q->SetPoint(SymPoint(Num(1), Num(3)));
    EXPECT_TRUE(q->is_numerically_fixed_point());
}

// Objects that hold each other (a circle its points, a segment its ends) are
// released through their handles in every order; the sanitizers watch.
TEST(SymObjectModel, ReleasedInAnyOrder) {
    // The fixed seed makes a failing order repeatable, and 40 rounds try many different orders.
    std::mt19937 random(17);
    for (int round = 0; round < 40; ++round) {
        Objects o;
        // Declared after the fixture, so the handles are gone before the model and the constructor
        // are destroyed.
        std::vector<SCGObject> handles;
        {
            auto* a = new SymGPoint(&o.k, Pt(0, 0));
            auto* b = new SymGPoint(&o.k, Pt(2, 0));
            auto* c = new SymGPoint(&o.k, Pt(0, 2));
            // The points get their handles before the circle, arc, segment and vector are built on
            // them.
            handles = {SCGObject(a), SCGObject(b), SCGObject(c)};
            handles.emplace_back(new SymGCircle(&o.k, a, b));
            handles.emplace_back(new SymGArc(&o.k, b, c, a));
            handles.emplace_back(new SymGSegment(&o.k, a, c));
            handles.emplace_back(new SymGVector(&o.k, b, c));
            handles.emplace_back(new SymGLine(&o.k, s_line(R(1), R(1), R(-1))));
            SymScalar v(CEString("t"), R(1), false);
            // Index 3 is the circle. Its visibility holds a variable, so the release also covers
            // an object with a symbolic expression attached.
            handles[3]->SetVisibility(v);
            // The step refers to the first point and is destroyed at the end of this block, while
            // the handle taken from its output stays in the list. That point is therefore held by
            // two entries and has to survive the release of whichever goes first.
            std::unique_ptr<construction> step(new SymNullPointConstruction(&o.k, handles[0].get()));
            handles.push_back(step->output());
        }
        std::shuffle(handles.begin(), handles.end(), random);
        // Dropping a handle destroys the object only if nothing else holds it, so a point may live
        // on until the last circle, arc, segment or vector that uses it is released.
        for (SCGObject& h : handles) h.reset();
        EXPECT_TRUE(std::all_of(handles.begin(), handles.end(), [](SCGObject const& h) { return !h; }));
    }
}

} // namespace
