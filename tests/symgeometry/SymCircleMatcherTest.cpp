/*
 * Feeds small hand-built figures to match_construction and compares the class of the step it
 * creates with a name written in a table. A row's build function fills a fresh Scene with objects
 * and edges and returns the one object to be placed. The loop at the end resets the engine's
 * members, asks that object twice, and turns the created step into text with NameOf. No step is
 * run here, so coordinates matter only as far as the matcher looks at them. The fixing bits and
 * the edges set up by a row decide which answer it expects.
 */
#include "geometry/conobjEquation.h"
// The point and circle matcher: each row of the degree tables, asked once
#include "geometry/conobjEquation.h"
// without and once with creation, answers alike and creates the right step.
#include "geometry/conobjEquation.h"

#include <gtest/gtest.h>
#include "geometry/conobjEquation.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>
#include "geometry/conobjEquation.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/conobjEquation.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/vertex.h"
#include "symgeometry/SymConobj.h"
#include "symgeometry/SymConobjCircle.h"
#include "symgeometry/SymConstructCurve.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

SCReal R(double x) { return SCReal(x); }

struct Scene {
    // The order of these members matters: the model takes the engine's address and the constructor
    // takes the model's, and destruction runs in reverse.
    constraint_engine engine;
    SymGeomModel model{nullptr, &engine};
    SymGeometryConstructor k{&model};
    std::vector<SCGObject> held;

    // This body runs before any member is destroyed, so the engine is emptied while held still has
    // its handles to the objects.
    ~Scene() { engine.clear(); }
    template <class T>
    T* add(T* g) {
        held.emplace_back(g);
        engine.add(g, false);
        // The rows set the fixing bits themselves.
        g->set_state_bit(gobject::kBitTemporarilyFixed, false);
        return g;
    }
    SymGPoint* point(double x, double y) { return add(new SymGPoint(&k, s_point(R(x), R(y)))); }
    SymGLine* line(double a, double b, double c) { return add(new SymGLine(&k, s_line(R(a), R(b), R(c)))); }
    // Built straight from an exact circle, so no centre or through point joins the engine beside
    // it. The radius counts as fixed unless a row passes false, and for some edge sets that bit
    // alone turns a match into none.
    SymGBasicCircle* circle(double x, double y, double r, bool fixed_radius = true) {
        SymCircle c(SymVector3D(SymScalar(R(x)), SymScalar(R(y)), SymScalar(R(r))));
        auto* g = add(new SymGBasicCircle(&k, c));
        g->set_state_bit(gobject::kBitRadiusFixed, fixed_radius);
        return g;
    }
};

// "" for no match; otherwise the class name of the created step.
struct Row {
    char const* what;
    // The returned object belongs to the Scene passed in and must not be used after that Scene
    // ends.
    std::function<gcirc*(Scene&)> build;
    // Must not be null, since the loop reads its first character.
    char const* expected;
};

// Compares the exact dynamic type. A dynamic_cast would also accept a derived step and report it
// under its base's name. The null test comes first because typeid of a dereferenced null pointer
// throws.
template <class T>
bool Is(construction* step) {
    return step && typeid(*step) == typeid(T);
}

// A null step gives the empty string, the same text a row uses for no match. The tests exclude one
// another, so their order has no effect.
std::string NameOf(construction* step) {
    if (!step) return "";
    if (Is<SymNullPointConstruction>(step)) return "SymNullPointConstruction";
    if (Is<null_construction>(step)) return "null_construction";
    if (Is<SymConstructCRadius>(step)) return "SymConstructCRadius";
    if (Is<SymConstructCD>(step)) return "SymConstructCD";
    if (Is<SymConstructCDRadius>(step)) return "SymConstructCDRadius";
    if (Is<SymConstructCDD>(step)) return "SymConstructCDD";
    if (Is<SymConstructCDDRadius>(step)) return "SymConstructCDDRadius";
    if (Is<SymConstructCDDFreeRadius>(step)) return "SymConstructCDDFreeRadius";
    if (Is<SymConstructCDDD>(step)) return "SymConstructCDDD";
    if (Is<SymConstructCConcentric>(step)) return "SymConstructCConcentric";
    if (Is<SymConstructCConcentricRadius>(step)) return "SymConstructCConcentricRadius";
    if (Is<SymConstructCConcentricD>(step)) return "SymConstructCConcentricD";
    if (Is<SymConstructCCoordinates>(step)) return "SymConstructCCoordinates";
    if (Is<SymConstructCEquation>(step)) return "SymConstructCEquation";
    // The rows expect these two exact steps, so a numeric counterpart named further down fails its
    // row with a readable name.
    if (Is<SymConstructPAnimation>(step)) return "SymConstructPAnimation";
    if (Is<SymConstructPOnCurve>(step)) return "SymConstructPOnCurve";
    // Numeric steps that stand in until their exact step exists.
    if (Is<construct_p_animation>(step)) return "construct_p_animation";
    if (Is<construct_p_on_curve>(step)) return "construct_p_on_curve";
    // The text of name() depends on the compiler; it serves to show an unlisted class in the
    // failure message.
    return typeid(*step).name();
}

TEST(SymCircleMatcher, RowsAnswerAlikeWithAndWithoutCreation) {
    std::vector<Row> rows = {
        {"free point", [](Scene& s) { return s.point(1, 2); }, "SymNullPointConstruction"},
        {"pinned point",
         [](Scene& s) {
             auto* p = s.point(1, 2);
             p->set_state_bit(gobject::kBitPinned, true);
             return p;
         },
         "null_construction"},
        {"temporarily fixed point",
         [](Scene& s) {
             auto* p = s.point(1, 2);
             p->set_state_bit(gobject::kBitTemporarilyFixed, true);
             return p;
         },
         "SymNullPointConstruction"},
        {"pinned and temporarily fixed point",
         [](Scene& s) {
             // With both bits set the answer is that of the temporary bit alone, so it takes
             // precedence over the pin.
             auto* p = s.point(1, 2);
             p->set_state_bit(gobject::kBitPinned, true);
             p->set_state_bit(gobject::kBitTemporarilyFixed, true);
             return p;
         },
         "SymNullPointConstruction"},
        {"pinned point with a distance edge (degree 3)",
         [](Scene& s) {
             auto* p = s.point(1, 2);
             p->set_state_bit(gobject::kBitPinned, true);
             // The distance already holds, as (1, 2) to (4, 6) is sqrt(9 + 16) = 5. The row still
             // expects no step, because the pin has used up both coordinates.
             s.add(new gdistance(p, s.point(4, 6), R(5)));
             return p;
         },
         ""},
        {"point at a distance from a point",
         [](Scene& s) {
             auto* p = s.point(1, 2);
             s.add(new gdistance(p, s.point(4, 6), R(5)));
             return p;
         },
         "SymConstructCD"},
        {"circle with a lone radius edge",
         [](Scene& s) {
             auto* c = s.circle(1, 2, 3);
             s.add(new gradius(c, R(3)));
             return c;
         },
         "SymConstructCRadius"},
        {"point on-curve joined to a point",
         [](Scene& s) {
             auto* p = s.point(1, 2);
             s.add(new gon_curve(p, s.point(1, 2)));
             return p;
         },
         "SymConstructCD"},
        {"point on-curve joined to a line",
         [](Scene& s) {
             auto* p = s.point(1, 2);
             s.add(new gon_curve(p, s.line(0, 1, -2)));
             return p;
         },
         "SymConstructPOnCurve"},
        {"point with two distance edges",
         [](Scene& s) {
             auto* p = s.point(1, 2);
             s.add(new gdistance(p, s.point(4, 6), R(5)));
             // An incidence counts as a distance edge in this table. The line is x = 1, which
             // passes through (1, 2).
             s.add(new gincidence(p, s.line(1, 0, -1)));
             return p;
         },
         "SymConstructCDD"},
        {"free-radius circle with two distance edges",
         [](Scene& s) {
             // The same two edges as for the point above, but the free radius leaves one more
             // unknown, hence a different step.
             auto* c = s.circle(1, 2, 3, false);
             s.add(new gdistance(c, s.point(4, 6), R(5)));
             s.add(new gincidence(c, s.line(1, 0, -1)));
             return c;
         },
         "SymConstructCDDFreeRadius"},
        {"distances to two parallel lines",
         [](Scene& s) {
             auto* p = s.point(1, 2);
             auto* l1 = s.line(1, 0, -1);
             auto* l2 = s.line(1, 0, -5);
             // The zero angle edge tells the engine that the lines are parallel. They are x = 1
             // and x = 5, so distance 1 allows x = 0 or 2 from the first and 4 or 6 from the
             // second, with no common place.
             s.add(new SymAngle(l1, l2, SymScalarAngle(SymScalar(0), false)));
             s.add(new gdistance(p, l1, R(1)));
             s.add(new gdistance(p, l2, R(1)));
             return p;
         },
         ""},
        {"distance and radius edges",
         [](Scene& s) {
             auto* c = s.circle(1, 2, 3);
             // The line is y = -1, at distance 3 from the centre (1, 2), which agrees with the
             // radius edge.
             s.add(new gtangency(c, s.line(0, 1, 1)));
             s.add(new gradius(c, R(3)));
             return c;
         },
         "SymConstructCDRadius"},
        {"lone concentric edge",
         [](Scene& s) {
             auto* c = s.circle(1, 2, 3);
             s.add(new gconcentric(c, s.point(1, 2)));
             return c;
         },
         "SymConstructCConcentric"},
        {"animation edge of a point",
         [](Scene& s) {
             auto* p = s.point(1, 2);
             s.add(new ganimation(p, s.circle(0, 0, 1), R(0), R(0), R(1)));
             return p;
         },
         "SymConstructPAnimation"},
        {"animation edge of a circle",
         [](Scene& s) {
             auto* c = s.circle(3, 3, 1);
             // The same kind of edge that places a point gives no step for a circle.
             s.add(new ganimation(c, s.circle(0, 0, 1), R(0), R(0), R(1)));
             return c;
         },
         ""},
        {"concentric and distance edges to one circle (degree 3)",
         [](Scene& s) {
             auto* c = s.circle(1, 2, 3, false);
             auto* other = s.circle(1, 2, 5);
             s.add(new gconcentric(c, other));
             // Both edges lead to the same circle. The next row has the same two kinds of edge
             // leading to two objects and does match.
             s.add(new gdistance(c, other, R(1)));
             return c;
         },
         ""},
        {"concentric and distance edges to two objects",
         [](Scene& s) {
             auto* c = s.circle(1, 2, 3, false);
             s.add(new gconcentric(c, s.point(1, 2)));
             s.add(new gtangency(c, s.line(0, 1, 1)));
             return c;
         },
         "SymConstructCConcentricD"},
        {"concentric and radius edges",
         [](Scene& s) {
             auto* c = s.circle(1, 2, 3, false);
             s.add(new gconcentric(c, s.point(1, 2)));
             s.add(new gradius(c, R(3)));
             return c;
         },
         "SymConstructCConcentricRadius"},
        {"three distance edges",
         [](Scene& s) {
             auto* c = s.circle(0, 0, 5, false);
             // The circle is the second end of these edges, while most rows put the placed object
             // first, so the matcher has to find it at either end.
             s.add(new gincidence(s.point(5, 0), c));
             s.add(new gincidence(s.point(0, 5), c));
             s.add(new gincidence(s.point(-5, 0), c));
             return c;
         },
         "SymConstructCDDD"},
        {"three distance edges, radius fixed",
         [](Scene& s) {
             // Three points already settle centre and radius, so a fixed radius is one condition
             // too many.
             auto* c = s.circle(0, 0, 5, true);
             s.add(new gincidence(s.point(5, 0), c));
             s.add(new gincidence(s.point(0, 5), c));
             s.add(new gincidence(s.point(-5, 0), c));
             return c;
         },
         ""},
        {"two distance edges and a radius edge",
         [](Scene& s) {
             auto* c = s.circle(0, 0, 5, false);
             s.add(new gincidence(s.point(5, 0), c));
             s.add(new gincidence(s.point(0, 5), c));
             // The radius edge takes the place of the third point, so the bit is left free here
             // too.
             s.add(new gradius(c, R(5)));
             return c;
         },
         "SymConstructCDDRadius"},
        {"lone circle equation edge",
         [](Scene& s) {
             auto* c = s.circle(0, 0, 5, false);
             s.add(new gcircle_equation(c, s_circle(s_point(R(0), R(0)), R(5))));
             return c;
         },
         "SymConstructCEquation"},
        {"lone circle equation edge, radius fixed",
         [](Scene& s) {
             // The equation gives the radius as well as the centre, so it matches only while the
             // radius is free.
             auto* c = s.circle(0, 0, 5, true);
             s.add(new gcircle_equation(c, s_circle(s_point(R(0), R(0)), R(5))));
             return c;
         },
         ""},
        {"lone coordinates edge",
         [](Scene& s) {
             auto* p = s.point(1, 2);
             s.add(new gcoordinates(p, s_vector(R(1), R(2))));
             return p;
         },
         "SymConstructCCoordinates"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        // A new Scene for each row keeps edges and bits from leaking into the next. It is declared
        // before the owned step, so the step is deleted while the engine and model still live.
        Scene s;
        gcirc* object = row.build(s);
        gob_list_iterator it(s.engine.members());
        while (gobject* g = it.next()) g->reset_for_constraint_solution();
        bool expected = *row.expected != 0;
        construction* step = nullptr;
        EXPECT_EQ(object->match_construction(step, false), expected);
        // The call without creation must leave the pointer null; the next call reuses the same
        // variable, so a step made here would be lost.
        EXPECT_EQ(step, nullptr);
        EXPECT_EQ(object->match_construction(step, true), expected);
        // Takes ownership even when an expectation has failed, since EXPECT lets the loop go on. A
        // null step is fine.
        std::unique_ptr<construction> owned(step);
        EXPECT_EQ(NameOf(step), row.expected);
    }
}

} // namespace
