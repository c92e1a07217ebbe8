// Transformation vertices with exact transforms: the transform of each kind,
// the numeric parameter kept with the symbolic one, the parameter as a
// quantity of the variable engine, matching, the steps that place the
// vertices, and visiting.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../geometry/GraphTestSupport.h"
#include "SymObjectTestSupport.h"
#include "geometry/VariableEngine.h"
#include "geometry/conengn.h"
#include "geometry/vertexRay.h"
#include "symgeometry/SymConstructTransform.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

using namespace sym_object_test;

namespace {

constexpr double kPi = std::numbers::pi;

// Tests here change parameters after the transforms are built, so the stored value is brought up
// to date before it is read.
double Fresh(SymScalar x) {
    x.RefreshRealValue();
    return Val(x);
}

// Coordinates are plain numbers, not variables; tests that need a named parameter build the point
// themselves with Var.
SymPoint P(double x, double y) { return SymPoint(Num(x), Num(y)); }

::testing::AssertionResult At(SymPoint const& p, double x, double y) {
    // The tolerance is absolute, which suits the small coordinates used here. A NaN makes both
    // comparisons false and so counts as a failure.
    double px = Fresh(p.x()), py = Fresh(p.y());
    if (std::fabs(px - x) <= 1e-12 && std::fabs(py - y) <= 1e-12) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << px << ", " << py << ") instead of (" << x << ", " << y << ")";
}

// The numeric vertex's transform is the cached value of the exact one.
void ExpectNumericTwin(SymTransform const& t, transform const& numeric) {
    // Compares the first two rows, where an affine map keeps its data. The symbolic matrix is
    // flat, so row i, column j is entry 3 * i + j: the y translation at (1, 2) is entry 5.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(Fresh(t.forward_matrix[3 * i + j]), numeric.matrix[i][j].AsDouble(), 1e-12) << i << j;
            EXPECT_NEAR(Fresh(t.inverse_matrix[3 * i + j]), numeric.inverse_matrix[i][j].AsDouble(), 1e-12) << i << j;
        }
}

// The member order matters: the model points to the engine and the constructor to the model, so
// each is built after what it refers to and destroyed before it. The holder comes first and so
// outlives them all.
struct Scene {
    graph_test::Holder h;
    constraint_engine engine;
    SymGeomModel model{nullptr, &engine};
    SymGeometryConstructor k{&model};

    // Hands the object to the holder before the engine sees it, and returns the pointer with its
    // own type so that calls can be chained. Tests must not delete what they pass in.
    template <class T>
    T* add(T* g) {
        h.keep(g);
        engine.add(g, false);
        return g;
    }
    // The point has a numeric and a symbolic position, set in two steps from the same numbers. A
    // test that later replaces the symbolic one has to keep the values equal itself.
    TestSymPoint* point(double x, double y) {
        auto* p = add(new TestSymPoint(SymBasicGeomObj::kTypePoint, graph_test::pt(x, y)));
        p->SetPoint(P(x, y));
        return p;
    }
    // The unit flag is false, so a normal of any nonzero length may be given.
    TestSymLine* line(double a, double b, double c) {
        auto* l = add(new TestSymLine(SymBasicGeomObj::kTypeLine, s_line(SCReal(a), SCReal(b), SCReal(c))));
        l->SetLine(SymLine(Num(a), Num(b), Num(c), false));
        return l;
    }
    // Ties a definer to the transform with a chosen weight. The weights on a vertex add up to the
    // degree named in the matching rows: one centre of weight 2, or three definers of weight 1 for
    // a translation.
    void definition(gtransform* t, gobject* definer, int weight) {
        auto* e = add(new gtransform_definition(t, definer));
        e->set_dof_weight(weight);
    }
    // Goes through the engine, which gets the source and the image in one call and so knows them
    // as a pair; a gimage added by hand ties just a single object to the transform.
    void image_pair(gtransform* t, gobject* source, gobject* image) {
        engine.add_transformation_image(t, source, image, 2);
    }
    SymGRotation* rotation(double cx, double cy, SymScalar angle) {
        return add(new SymGRotation(&k, P(cx, cy), angle));
    }
    SymGDilatation* dilatation(double cx, double cy, SymScalar factor) {
        return add(new SymGDilatation(&k, P(cx, cy), factor));
    }
    // Called once the figure is complete and before match_construction or eliminate_object, since
    // matching is asked about the figure as the engine then plans it.
    void plan_from_scratch() { engine.reset_for_constraint_solution(0); }
};

TEST(SymGTransform, TransformOfEachKind) {
    struct Case {
        char const* name;
        // A factory and not a vertex, because the table is built before the scene that will own
        // the vertex exists.
        std::function<SymGTransform*(Scene&)> make;
        double px, py, qx, qy; // p maps to q
        // The determinant carries the sign and the squared size, the scale just the size: a
        // dilatation by 2 has 4 and 2, a mirror -1 and 1.
        double det, scale;
    };
    // Each row can be checked by hand. For the quarter turn about (1, 0), the point (2, 0) lies at
    // (1, 0) from the centre, turns to (0, 1) and lands on (1, 1). For the mirror x = 1, the x
    // value 3 goes to 2 * 1 - 3 = -1.
    Case const cases[] = {
        {"quarter turn about (1, 0)", [](Scene& s) { return s.rotation(1, 0, SymPi() / SymScalar(2)); }, 2, 0, 1, 1, 1,
         1},
        {"turn about the exact origin", [](Scene& s) { return s.rotation(0, 0, Var("t", 0.3)); }, 1, 0, std::cos(0.3),
         std::sin(0.3), 1, 1},
        {"dilatation by 2 about (1, 1)", [](Scene& s) { return s.dilatation(1, 1, Num(2)); }, 2, 2, 3, 3, 4, 2},
        {"mirror x = 1 with a unit normal",
         [](Scene& s) { return s.add(new SymGReflection(&s.k, SymLine(Num(1), Num(0), Num(-1), true))); }, 3, 0, -1, 0,
         -1, 1},
        {"mirror x = 1 with normal (2, 0)",
         [](Scene& s) { return s.add(new SymGReflection(&s.k, SymLine(Num(2), Num(0), Num(-2), false))); }, 3, 0, -1, 0,
         -1, 1},
        {"translation by (u, v)",
         [](Scene& s) {
             // With u = 2 and v = -5, the point (1, 1) goes to (3, -4).
             SymVector v(Var("u", 2), Var("v", -5), false);
             return s.add(new SymGTranslation(&s.k, v));
         },
         1, 1, 3, -4, 1, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        SymGTransform* t = c.make(s);
        SymTransform const& m = t->m_transform;
        EXPECT_TRUE(At(m * P(c.px, c.py), c.qx, c.qy));
        // Runs the row backwards from q to p, so the inverse is tested against the table and not
        // against the forward matrix.
        EXPECT_TRUE(At(m.inverse() * P(c.qx, c.qy), c.px, c.py));
        EXPECT_NEAR(Fresh(m.determinant()), c.det, 1e-12);
        EXPECT_NEAR(Fresh(m.scale()), c.scale, 1e-12);
        // The symbolic part and the numeric vertex are two bases of one object, and the
        // dynamic_cast crosses from one to the other.
        ExpectNumericTwin(m, dynamic_cast<gtransform*>(t)->get_transform());
        // The model finds the symbolic part inside the vertex by its kind.
        EXPECT_EQ(SymGeomModel::AsSymGTransform(dynamic_cast<gtransform*>(t)), t);
    }
    // A numeric vertex has no symbolic part.
    graph_test::Holder h;
    // Stays out of any scene; the local holder keeps it alive for the lookup.
    auto* plain = new grotation(graph_test::pt(0, 0), SCReal(1));
    h.keep(plain);
    EXPECT_EQ(SymGeomModel::AsSymGTransform(plain), nullptr);
    EXPECT_EQ(SymGeomModel::AsSymGTransform(nullptr), nullptr);
}

TEST(SymGTransform, OriginCaseAndReflectionForms) {
    Scene s;
    // Only a centre that is exactly the origin drops the translation part.
    SymGRotation* at_origin = s.rotation(0, 0, Var("t", 1));
    // Entries 2 and 5 are the x and y translation. They have to be exact zeros, not expressions
    // that merely evaluate to 0.
    EXPECT_TRUE(at_origin->m_transform.forward_matrix[2].IsZero());
    EXPECT_TRUE(at_origin->m_transform.forward_matrix[5].IsZero());
    // The centre (0, y) with y = 1e-30 is nearly the origin but not exactly. Its x translation is
    // y * sin(t), about 8e-31, and must survive as an expression.
    auto* off_axis = s.add(new SymGRotation(&s.k, SymPoint(Num(0), Var("y", 1e-30)), Var("t", 1)));
    EXPECT_FALSE(off_axis->m_transform.forward_matrix[2].IsZero());

    // A unit normal gives entries without a division; the same mirror with
    // normal (2, 0) divides by N = 4, and both are their own inverses.
    auto* unit = s.add(new SymGReflection(&s.k, SymLine(Var("a", 0.6), Var("b", 0.8), Num(-1), true)));
    auto* scaled = s.add(new SymGReflection(&s.k, SymLine(Num(2), Num(0), Num(-2), false)));
    for (SymGReflection* r : {unit, scaled}) {
        // Compared for exact equality, without a tolerance: a mirror undoes itself, so the stored
        // inverse has to give the very same numbers as the forward matrix.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Fresh(r->m_transform.forward_matrix[i]), Fresh(r->m_transform.inverse_matrix[i])) << i;
        EXPECT_NEAR(Fresh(r->m_transform.determinant()), -1, 1e-15);
        EXPECT_TRUE(r->IsReflection());
        EXPECT_FALSE(r->IsTranslation() || r->IsDilatation());
    }
    // The first entry is 1 - 2 * a * a, here 1 - 0.72 = 0.28.
    EXPECT_NEAR(Fresh(unit->m_transform.forward_matrix[0]), 1 - 2 * 0.36, 1e-15);
    // The flag alone chooses the form: a normal (2, 0) flagged unit is not divided by N.
    auto* flagged = s.add(new SymGReflection(&s.k, SymLine(Var("a", 2), Num(0), Num(-2), true)));
    // Gives 1 - 8 = -7, where the unflagged mirror with the same normal gives 1 - 8 / 4 = -1.
    // Whoever passes true therefore has to supply a normal of length 1.
    EXPECT_NEAR(Fresh(flagged->m_transform.forward_matrix[0]), 1 - 2 * 4, 1e-15);
    EXPECT_NEAR(Fresh(scaled->m_transform.forward_matrix[0]), -1, 1e-15);
    // The numeric mirror has a unit normal.
    EXPECT_NEAR(scaled->mirror().normal.x.AsDouble(), 1, 1e-15);
    // The constant is scaled along with the normal: (2, 0, -2) becomes (1, 0, -1), still the line
    // x = 1.
    EXPECT_NEAR(scaled->mirror().c.AsDouble(), -1, 1e-15);
}

TEST(SymGTransform, NumericParameterFollowsTheSymbolicOne) {
    Scene s;
    SymScalar theta = Var("t", 0.5);
    SymGRotation* r = s.rotation(1, 2, theta);
    EXPECT_EQ(r->scalar().AsDouble(), 0.5);
    // Replaces the expression itself. The recompute that follows carries its value 1.25 into the
    // numeric scalar and rebuilds the matrices of both sides.
    r->m_quantity = Var("t", 1.25);
    r->RecomputeSymTransform();
    EXPECT_EQ(r->scalar().AsDouble(), 1.25);
    ExpectNumericTwin(r->m_transform, r->get_transform());

    // Setting the value reaches both sides and rebuilds nothing.
    SymGDilatation* k = s.dilatation(0, 0, Var("k", 3));
    // Val is used below without a refresh, so this checks the value stored by the call itself.
    k->SetQuantityRealValue(SCReal(5));
    EXPECT_EQ(Val(k->m_quantity), 5);
    EXPECT_EQ(k->scalar().AsDouble(), 5);
    // The matrix still holds the old factor 3 although the parameter is already 5. Code that sets
    // the value has to recompute the transform before mapping anything with it.
    EXPECT_NEAR(k->get_transform().matrix[0][0].AsDouble(), 3, 1e-15);
}

TEST(SymGTransform, SetAndMeasureQuantityRoundTrip) {
    Scene s;
    // Without image pairs the measure is the value just set.
    SymGRotation* r = s.rotation(1, 1, Var("t", 0.2));
    SymGDilatation* k = s.dilatation(1, 1, Var("k", 2));
    // Both set values differ from the initial 0.2 and 2, so a measure that returned the original
    // parameter would be noticed.
    r->SetQuantityRealValue(SCReal(0.9));
    k->SetQuantityRealValue(SCReal(4));
    EXPECT_NEAR(r->MeasureQuantityRealValue().AsDouble(), 0.9, 1e-15);
    EXPECT_NEAR(k->MeasureQuantityRealValue().AsDouble(), 4, 1e-15);

    // With pairs: the measured mean; a dilatation measured as 0 keeps its parameter.
    s.image_pair(r, s.point(2, 1), s.point(1, 2));
    // Seen from the centre (1, 1), the pair goes from (1, 0) to (0, 1), a quarter turn. The figure
    // wins over the 0.9 set before.
    EXPECT_NEAR(r->MeasureQuantityRealValue().AsDouble(), kPi / 2, 1e-12);
    // The image is the centre itself, so the measured factor is 0 / 2 = 0. That value is rejected
    // and the 4 set above comes back.
    s.image_pair(k, s.point(3, 1), s.point(1, 1));
    EXPECT_NEAR(k->MeasureQuantityRealValue().AsDouble(), 4, 1e-15);
    // A new vertex, because k already has the pair that measures 0. Here the distance from the
    // centre goes from 1 to 3, so the factor is 3 and not the initial 2.
    SymGDilatation* k3 = s.dilatation(1, 1, Var("k", 2));
    s.image_pair(k3, s.point(2, 1), s.point(4, 1));
    EXPECT_NEAR(k3->MeasureQuantityRealValue().AsDouble(), 3, 1e-12);
}

TEST(SymGTransform, ParameterJoinsTheVariableEngineWhileTheVertexExists) {
    for (bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "existing" : "missing");
        Scene s;
        SymGRotation* r = s.rotation(0, 0, Var("t", 0.4));
        // The existence bits are forced by hand, so that the two runs differ in existence alone
        // and not in the geometry.
        r->set_exists_bits(exists);
        EXPECT_EQ(r->Exists(), exists);
        // Collects variables and is separate from the scene's constraint engine. The vertex goes
        // through pass 0 first and is then added, and HaveVariable is asked after both.
        VariableEngine engine;
        r->AddToVariableEnginePass0(engine);
        r->AddToVariableEngine(engine);
        EXPECT_EQ(r->HaveVariable(), exists);
        // Reflections, translations and general transforms register nothing.
        auto* m = s.add(new SymGReflection(&s.k, SymLine(Num(1), Num(0), Var("c", 1), false)));
        m->AddToVariableEngine(engine);
        EXPECT_FALSE(m->HaveVariable());
    }
}

// Rows of the matching tables; each is asked with the make flag false and true.
struct MatchRow {
    char const* name;
    // Builds the figure and returns the vertex, its edges already eliminated as the row needs.
    std::function<gobject*(Scene&)> build;
    // The expected answer of match_construction, the same whether a step is requested or not.
    bool matches;
    // Tests the type of the step that was made. It is null in rows that do not match, which is
    // fine because the test moves on before calling it there.
    std::function<bool(construction*)> made;
};

template <class T>
std::function<bool(construction*)> Is() {
    // Accepts T and classes derived from it. The check for a plain null construction compares the
    // exact type instead, so a symbolic subclass does not pass there.
    return [](construction* c) { return dynamic_cast<T*>(c) != nullptr; };
}

// A plain null construction: no symbolic subclass.
bool IsNull(construction* c) { return c && typeid(*c) == typeid(null_construction); }

// The row functions capture the local helpers by value, because they are called after this
// function has returned; capturing by reference would leave them dangling.
std::vector<MatchRow> MatchRows() {
    auto rotation = [](Scene& s) { return s.rotation(0, 0, Var("t", 1)); };
    auto reflection = [](Scene& s) { return s.add(new SymGReflection(&s.k, SymLine(Num(1), Num(0), Num(0), true))); };
    // Of the free kinds in the table, this is the one with a symbolic step of its own,
    // SymNullTranslationConstruction, so its row checks for that class and not for a plain null
    // construction.
    auto translation = [](Scene& s) {
        SymVector v(Num(1), Num(2), false);
        return s.add(new SymGTranslation(&s.k, v));
    };
    return {
        {"free rotation", [=](Scene& s) { return rotation(s); }, true, IsNull},
        {"free dilatation", [](Scene& s) { return s.dilatation(0, 0, Num(2)); }, true, IsNull},
        {"rotation by its centre",
         [=](Scene& s) {
             auto* r = rotation(s);
             // One definition edge of weight 2 from a point settles the centre, and the step for
             // it is shared by rotations and dilatations.
             s.definition(r, s.point(1, 1), 2);
             return r;
         },
         true, Is<SymConstructCentralTransformP>()},
        {"dilatation by its centre",
         [](Scene& s) {
             auto* k = s.dilatation(0, 0, Num(2));
             s.definition(k, s.point(1, 1), 2);
             return k;
         },
         true, Is<SymConstructCentralTransformP>()},
        {"rotation with an image edge first",
         [=](Scene& s) {
             auto* r = rotation(s);
             // The edge has the weight a centre would have, but it is an image edge and not a
             // definition, so no centre can be read from it.
             auto* e = s.add(new gimage(r, s.point(1, 1), 1, 2));
             (void)e;
             return r;
         },
         false, nullptr},
        {"rotation of degree 4",
         [=](Scene& s) {
             auto* r = rotation(s);
             // Two centres of weight 2 give degree 4, more than the single defining point that the
             // step can use.
             s.definition(r, s.point(1, 1), 2);
             s.definition(r, s.point(2, 1), 2);
             return r;
         },
         false, nullptr},
        {"free reflection", [=](Scene& s) { return reflection(s); }, true, IsNull},
        {"reflection by its mirror",
         [=](Scene& s) {
             auto* r = reflection(s);
             // The definer is a line, the mirror itself, which selects a different step from the
             // pair of points further down.
             s.definition(r, s.line(1, 0, -1), 2);
             return r;
         },
         true, Is<SymConstructReflectionL>()},
        {"reflection by a point and its image",
         [=](Scene& s) {
             auto* r = reflection(s);
             // A point and its image fix the mirror as their perpendicular bisector, here x = 1.
             s.image_pair(r, s.point(0, 0), s.point(2, 0));
             return r;
         },
         true, Is<SymConstructReflectionPP>()},
        {"reflection by a point and a line",
         [=](Scene& s) {
             auto* r = reflection(s);
             // Same shape as the row above, but the partner is a line, so there is no pair of
             // points to bisect and the match is refused.
             s.image_pair(r, s.point(0, 0), s.line(1, 0, -2));
             return r;
         },
         false, nullptr},
        {"reflection of degree 3",
         [=](Scene& s) {
             auto* r = reflection(s);
             s.definition(r, s.line(1, 0, -1), 2);
             // The mirror alone would match; the extra weight of 1 brings the degree to 3 and
             // rules it out.
             s.definition(r, s.point(0, 0), 1);
             return r;
         },
         false, nullptr},
        {"free translation", [=](Scene& s) { return translation(s); }, true, Is<SymNullTranslationConstruction>()},
        {"translation by a vector",
         [=](Scene& s) {
             auto* t = translation(s);
             // Declared as gpoint because the gvector between them needs points. The three
             // definers of weight 1 are both ends and the vector.
             gpoint* a = s.point(0, 0);
             gpoint* b = s.point(1, 2);
             s.definition(t, a, 1);
             s.definition(t, s.add(new gvector(a, b)), 1);
             s.definition(t, b, 1);
             return t;
         },
         true, Is<SymConstructTranslationV>()},
        {"translation of degree 2",
         [=](Scene& s) {
             auto* t = translation(s);
             // The single point has weight 2, so the degree is not the 3 that a translation's
             // vector step needs.
             s.definition(t, s.point(0, 0), 2);
             return t;
         },
         false, nullptr},
        {"translation with an image edge among three",
         [=](Scene& s) {
             auto* t = translation(s);
             s.definition(t, s.point(0, 0), 1);
             // The degree is 3 as in the matching row, but the middle edge is an image edge.
             // Counting weights is therefore not enough; the kinds of the edges matter too.
             s.add(new gimage(t, s.point(1, 1), 1, 1));
             s.definition(t, s.point(1, 2), 1);
             return t;
         },
         false, nullptr},
        {"free general transform", [](Scene& s) { return s.add(new SymGGeneralTransform(&s.k)); }, true, IsNull},
        {"general transform with an edge",
         [](Scene& s) {
             auto* t = s.add(new SymGGeneralTransform(&s.k));
             // The same edge that would settle a rotation's centre gives no step here: a general
             // transform matches in its free state and not with this definition.
             s.definition(t, s.point(0, 0), 2);
             return t;
         },
         false, nullptr},
    };
}

TEST(SymGTransform, MatchingTables) {
    for (MatchRow const& row : MatchRows()) {
        for (bool make : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (make ? ", made" : ", asked"));
            // A new scene for each row and each mode, so that neither edges nor planning state
            // carry over from the previous question.
            Scene s;
            gobject* v = row.build(s);
            s.plan_from_scratch();
            construction* step = nullptr;
            EXPECT_EQ(v->match_construction(step, make), row.matches);
            // Takes ownership before any assertion can leave the test, so the step is freed on
            // each path. Being declared after the scene, it is also destroyed before the objects
            // it refers to.
            std::unique_ptr<construction> owned(step);
            // Asking without the make flag must not create a step even when the answer is yes, and
            // a refusal must not leave one behind even when the flag is set.
            if (!make || !row.matches) {
                EXPECT_EQ(step, nullptr);
                continue;
            }
            ASSERT_NE(step, nullptr);
            EXPECT_TRUE(row.made(step));
            // The step has to output the vertex that was asked, not one of its definers.
            EXPECT_EQ(step->output().get(), v);
        }
    }
}

TEST(SymGTransform, EliminatedEdgesLeaveTheFreeCase) {
    Scene s;
    SymGRotation* r = s.rotation(0, 0, Var("t", 1));
    s.definition(r, s.point(1, 1), 2);
    s.plan_from_scratch();
    // Before this call the figure is the one that matches by its centre in the table. With the
    // defining object eliminated, its edge no longer counts and the rotation has to match as free.
    s.engine.eliminate_object(r->get_adjacent_object(kCeTransformDefinition), 0);
    construction* step = nullptr;
    ASSERT_TRUE(r->match_construction(step, true));
    std::unique_ptr<construction> owned(step);
    EXPECT_TRUE(IsNull(step));
}

TEST(SymGTransform, TranslationPicksTheVectorWhereverItStands) {
    for (int at = 0; at < 3; ++at) {
        SCOPED_TRACE(at);
        Scene s;
        SymVector v0(Num(0), Num(0), false);
        auto* t = s.add(new SymGTranslation(&s.k, v0));
        gpoint* a = s.point(1, 1);
        gpoint* b = s.point(4, -1);
        gobject* vector = s.add(new gvector(a, b));
        // The vector replaces one of the three entries, and (9, 9) is a decoy. At 0 the definers
        // are the vector, b and the decoy, so a step that subtracted the two points it found would
        // give a wrong displacement; at 2 they are a, b and the vector.
        gobject* order[3] = {a, b, s.point(9, 9)};
        order[at] = vector;
        for (gobject* g : order) s.definition(t, g, 1);
        s.plan_from_scratch();
        construction* step = nullptr;
        ASSERT_TRUE(t->match_construction(step, true));
        std::unique_ptr<construction> owned(step);
        step->do_construction();
        // The displacement of the vector object, whatever the translation held before.
        EXPECT_TRUE(At(t->m_transform * P(0, 0), 3, -2));
        EXPECT_TRUE(At(t->m_transform.inverse() * P(3, -2), 0, 0));
        EXPECT_NEAR(t->as_vector().x.AsDouble(), 3, 1e-15);
    }
}

TEST(SymGTransform, StepsPlaceTheDefiningData) {
    Scene s;
    // The centre from a point; entries other than 0 and 1 become named.
    SymGRotation* r = s.rotation(0, 0, SymPi() / SymScalar(2));
    TestSymPoint* centre = s.point(1, 0);
    // Keeps the numeric position (1, 0) but makes x a variable, so the rebuilt matrix has an entry
    // that is not a plain number.
    centre->SetPoint(SymPoint(Var("a", 1), Num(0)));
    // The step is built directly, without matching, so this test depends on do_construction alone.
    SymConstructCentralTransformP central(&s.k, centre, r);
    central.do_construction();
    EXPECT_TRUE(At(r->m_center, 1, 0));
    EXPECT_TRUE(At(r->m_transform * P(2, 0), 1, 1));
    EXPECT_TRUE(At(r->m_transform.inverse() * P(1, 1), 2, 0));
    // The step updates the numeric vertex together with the symbolic centre.
    EXPECT_EQ(r->centre().x.AsDouble(), 1);
    // One named entry is enough, because a quarter turn also leaves entries with the plain values
    // 0 and 1.
    bool named = false;
    for (SymScalar const& e : r->m_transform.forward_matrix) named = named || e->IsVariable();
    EXPECT_TRUE(named);

    // A point (a, b) and its image (c, d): the mirror has normal (c - a, d - b)
    // through the midpoint.
    auto* m = s.add(new SymGReflection(&s.k, SymLine(Num(1), Num(0), Num(0), true)));
    // From (1, 1) to (3, 5) the normal is (2, 4) and the midpoint (2, 3), so the constant has to
    // be -(2 * 2 + 4 * 3) = -16. The normal is not of unit length, and the transform has to be
    // built accordingly.
    SymConstructReflectionPP pp(&s.k, s.point(1, 1), s.point(3, 5), m);
    pp.do_construction();
    EXPECT_NEAR(Fresh(m->m_line.normal.x()), 2, 1e-15);
    EXPECT_NEAR(Fresh(m->m_line.normal.y()), 4, 1e-15);
    EXPECT_NEAR(Fresh(m->m_line.normal * SymPoint(Num(2), Num(3)) + m->m_line.constant), 0, 1e-12);
    EXPECT_TRUE(At(m->m_transform * P(1, 1), 3, 5));
    ExpectNumericTwin(m->m_transform, m->get_transform());

    // The mirror from a line object.
    SymConstructReflectionL by_line(&s.k, s.line(0, 1, -2), m);
    by_line.do_construction();
    EXPECT_TRUE(At(m->m_transform * P(7, 0), 7, 4));
    ExpectNumericTwin(m->m_transform, m->get_transform());
}

TEST(SymGTransform, FreeTranslationRebuildsItsTransform) {
    Scene s;
    SymVector v(Num(0), Num(0), false);
    auto* t = s.add(new SymGTranslation(&s.k, v));
    t->set_vector(s_vector(SCReal(2), SCReal(-3)));
    // The qualified name runs the numeric class's own version, whatever a derived class overrides.
    // The symbolic transform is left to the step under test.
    t->gtranslation::recompute_transform();
    SymNullTranslationConstruction step(&s.k, t);
    // Preparation runs before the construction, in the order the step expects to be used here.
    step.prepare_construction();
    step.do_construction();
    // New variables holding the numeric vector, and a transform that uses them.
    EXPECT_TRUE(t->m_vector.x()->IsVariable());
    EXPECT_TRUE(At(SymPoint(t->m_vector), 2, -3));
    EXPECT_TRUE(At(t->m_transform * P(1, 1), 3, -2));
    // The vertex was created with an exact zero vector, so a nonzero entry shows that the matrix
    // was rebuilt from the new variables and not kept.
    EXPECT_FALSE(t->m_transform.forward_matrix[2].IsZero());
}

TEST(SymGTransform, StepsWithoutSymbolicInputsLeaveTheDataAlone) {
    Scene s;
    SymGRotation* r = s.rotation(2, 3, Var("t", 1));
    // A purely numeric point, with no exact coordinates for the step to take over.
    gpoint* plain = s.add(new gpoint(graph_test::pt(5, 5)));
    SymConstructCentralTransformP central(&s.k, plain, r);
    central.do_construction();
    // The exact centre stays at (2, 3) while the numeric one moves to the point at (5, 5). After
    // such a step the two sides no longer agree, so comparing them as twins would fail here.
    EXPECT_TRUE(At(r->m_center, 2, 3));
    EXPECT_EQ(r->centre().x.AsDouble(), 5);
}

// Appends one word per visit, so the final string shows both which method was reached and in what
// order. Each word ends in a space, and the expected text does too.
class KindRecorder : public gobjectVisitor {
public:
    void VisitSymGRotation(gobject&) override { seen += "rotation "; }
    void VisitSymGDilatation(gobject&) override { seen += "dilatation "; }
    void VisitSymGReflection(gobject&) override { seen += "reflection "; }
    void VisitSymGTranslation(gobject&) override { seen += "translation "; }
    // The general transform ends up here, as it is not dispatched to any of the four methods
    // above.
    void VisitOtherObject(gobject*) override { seen += "other "; }
    std::string seen;
};

TEST(SymGTransform, AcceptVisitsByKind) {
    Scene s;
    SymVector v(Num(1), Num(0), false);
    // Just the kind of each object matters, so a default line will do for the mirror. The order of
    // this array is the order of the words expected below.
    gobject* objects[] = {s.rotation(0, 0, Num(1)), s.dilatation(0, 0, Num(2)),
                          s.add(new SymGReflection(&s.k, SymLine())), s.add(new SymGTranslation(&s.k, v)),
                          s.add(new SymGGeneralTransform(&s.k))};
    KindRecorder recorder;
    for (gobject* g : objects) g->Accept(recorder);
    EXPECT_EQ(recorder.seen, "rotation dilatation reflection translation other ");
}

} // namespace

namespace {

TEST(SymGTransform, DilatationByZeroLetsTheNumericVertexDecide) {
    Scene s;
    // The factor is the exact number 0, so the matrix collapses the plane to the centre and 1/k
    // has no finite value.
    SymGDilatation* k = s.dilatation(1, 1, Num(0));
    // Everything maps to the centre; the inverse keeps the entry 1/k.
    EXPECT_TRUE(At(k->m_transform * P(5, -2), 1, 1));
    // The tolerance is so small that in effect the determinant has to be 0.
    EXPECT_NEAR(Fresh(k->m_transform.determinant()), 0, 1e-300);
    // Asks about the form of the entry and does not evaluate it: it has to remain an expression,
    // not be replaced by 0.
    EXPECT_FALSE(k->m_transform.inverse_matrix[0].IsZero());
    // Existence is the numeric vertex's, made apart from the same numbers.
    SCGObject twin(new gdilatation(graph_test::pt(1, 1), SCReal(0)));
    // Compares with the twin instead of stating true or false, so the test follows whatever the
    // numeric class decides about a zero factor.
    EXPECT_EQ(k->exists(), twin->exists());
    EXPECT_EQ(k->value_exists(), twin->value_exists());
    EXPECT_EQ(k->Exists(), k->exists());
    // A measured factor of 0 never replaces the parameter.
    k->SetQuantityRealValue(SCReal(0.5));
    s.image_pair(k, s.point(3, 1), s.point(1, 1));
    EXPECT_EQ(k->MeasureQuantityRealValue().AsDouble(), 0.5);
}

} // namespace
