// The conic matcher: each row of the degree tables, asked once without and
// once with creation, answers alike and creates the right step.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/conobjConic.h"
#include "geometry/coregeom.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcurve.h"
#include "symgeometry/SymConstructCentralConic.h"
#include "symgeometry/SymConstructEllipse.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGEllipse.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Builds one small conic configuration per table row and checks which construction step the
// matcher picks for it. Every row gets a fresh Scene, whose helpers register points, conics and
// edges with a constraint engine, and the row's builder returns the conic to ask. The test resets
// the engine's members, calls match_construction first without creation and then with it, and
// compares the answers and the name of the created step. Names come from the exact dynamic type,
// so the plain and symbolic families cannot be confused.
SCReal R(double x) { return SCReal(x); }
s_point Pt(double x, double y) { return s_point(R(x), R(y)); }

// A conic held only by its value, matched as a symbolic conic.
class ValueConic : public gellipse, public SymGBasicEllipse {
public:
    // The value is written through the reference that ellipse() returns, over whatever the default
    // constructed base holds.
    explicit ValueConic(s_ellipse const& value) { ellipse() = value; }
    // Hands the question straight to sym_match_construction. No symbolic constructor is passed in,
    // and the rows on this class expect plain steps such as "oncurve" where the symbolic rows
    // expect "sym_oncurve".
    bool match_construction(construction*& step, bool make) override {
        return sym_match_construction(this, step, make) != 0;
    }
    // A constant zero fills in the override; the rows compare step types, never parameters.
    SymScalar SymParameter(SymPoint const&) override { return SymScalar(0); }
};

// The order of the members matters: model takes the address of engine, and k takes the address of
// model. Destruction runs in reverse, so held goes first, while the constructor, model and engine
// are still there.
struct Scene {
    constraint_engine engine;
    SymGeomModel model{nullptr, &engine};
    SymGeometryConstructor k{&model};
    std::vector<SCGObject> held;

    // The body runs before any member is destroyed, so the engine is emptied while the entries of
    // held still exist.
    ~Scene() { engine.clear(); }
    template <class T>
    T* add(T* g) {
        held.emplace_back(g);
        engine.add(g, false);
        // Cleared after the add, so that the object is matched as not temporarily fixed, whatever
        // adding it did to this bit.
        g->set_state_bit(gobject::kBitTemporarilyFixed, false);
        return g;
    }
    SymGPoint* point(double x, double y) { return add(new SymGPoint(&k, Pt(x, y))); }
    ValueConic* conic() { return add(new ValueConic(s_ellipse(Pt(0, 0), Pt(2, 0), Pt(0, 1), ellipse_type))); }
    // The same value on a conic with a symbolic part and constructor.
    SymGEllipse* symconic() { return add(new SymGEllipse(&k, s_ellipse(Pt(0, 0), Pt(2, 0), Pt(0, 1), ellipse_type))); }
    // A conic with n points on it.
    template <class C = ValueConic>
    C* through(int n) {
        // The type of c depends on C: conic() returns a ValueConic and symconic() a SymGEllipse.
        // The constexpr condition discards the branch that would not compile for the chosen type.
        C* c;
        if constexpr (std::is_same_v<C, ValueConic>) c = conic();
        else c = symconic();
        // The points (0, 0), (1, 1), (2, 4), (3, 9) and so on lie on y = x * x, so they are
        // distinct and no three are collinear. They need not lie on the conic's present value: the
        // rows depend on the edges, not on a fit.
        for (int i = 0; i < n; ++i) add(new gon_curve(point(i, i * i), c));
        return c;
    }
};

// The builder returns a conic that belongs to the scene it was given, so the pointer is good only
// while that scene lives.
struct Row {
    char const* what;
    std::function<gellipse*(Scene&)> build;
    char const* expected; // "" for no match
};

template <class T>
bool Is(construction* step) {
    // Comparing typeid exactly keeps a derived step from passing as its base. The null test must
    // come first, because typeid of a dereferenced null pointer throws.
    return step && typeid(*step) == typeid(T);
}

std::string NameOf(construction* step) {
    // A missing step gives the same empty string that the table uses for no match.
    if (!step) return "";
    if (Is<null_construction>(step)) return "null";
    if (Is<SymNullConicConstruction>(step)) return "free";
    if (Is<SymConstructCentralConicOncurve>(step)) return "sym_oncurve";
    if (Is<SymConstructCentralConicOncurve2>(step)) return "sym_oncurve2";
    if (Is<SymConstructCentralConicOncurve3>(step)) return "sym_oncurve3";
    if (Is<SymConstructCentralConicOncurve4>(step)) return "sym_oncurve4";
    if (Is<SymConstructCentralConicOncurve5>(step)) return "sym_oncurve5";
    if (Is<SymConstructCentralConicFocus>(step)) return "sym_focus";
    if (Is<SymConstructCentralConicFocusFocus>(step)) return "sym_focus_focus";
    if (Is<SymConstructCentralConicOncurveFocus>(step)) return "sym_oncurve_focus";
    if (Is<SymConstructCentralConicOncurveFocusFocus>(step)) return "sym_oncurve_focus_focus";
    if (Is<SymConstructConicEquation>(step)) return "sym_equation";
    if (Is<construct_central_conic_oncurve>(step)) return "oncurve";
    if (Is<construct_central_conic_oncurve2>(step)) return "oncurve2";
    if (Is<construct_central_conic_oncurve3>(step)) return "oncurve3";
    if (Is<construct_central_conic_oncurve4>(step)) return "oncurve4";
    if (Is<construct_central_conic_oncurve5>(step)) return "oncurve5";
    if (Is<construct_central_conic_focus>(step)) return "focus";
    if (Is<construct_central_conic_focus_focus>(step)) return "focus_focus";
    if (Is<construct_central_conic_oncurve_focus>(step)) return "oncurve_focus";
    if (Is<construct_central_conic_oncurve_focus_focus>(step)) return "oncurve_focus_focus";
    if (Is<construct_ellipse_equation>(step)) return "equation";
    // An unlisted step shows up under its type name, so a failed comparison tells what was created
    // and cannot pass for no match.
    return typeid(*step).name();
}

TEST(SymConicMatcher, RowsAnswerAlikeWithAndWithoutCreation) {
    std::vector<Row> rows = {
        {"free conic without a constructor", [](Scene& s) { return s.conic(); }, "null"},
        {"pinned conic",
         [](Scene& s) {
             auto* c = s.conic();
             c->set_state_bit(gobject::kBitPinned, true);
             return c;
         },
         "null"},
        {"pinned conic with a point on it (degree 3)",
         [](Scene& s) {
             auto* c = s.through(1);
             // The pin raises the degree to 3, where one point alone gives 1, and no step is
             // expected for that combination.
             c->set_state_bit(gobject::kBitPinned, true);
             return c;
         },
         ""},
        {"one point", [](Scene& s) { return s.through(1); }, "oncurve"},
        {"two points", [](Scene& s) { return s.through(2); }, "oncurve2"},
        {"three points", [](Scene& s) { return s.through(3); }, "oncurve3"},
        {"four points", [](Scene& s) { return s.through(4); }, "oncurve4"},
        {"five points", [](Scene& s) { return s.through(5); }, "oncurve5"},
        {"six points (degree 6)", [](Scene& s) { return s.through(6); }, ""},
        {"a focus first at degree 2",
         [](Scene& s) {
             auto* c = s.conic();
             // One focus counts as much as two points, degree 2, so the kind of edge has to decide
             // between "focus" here and "oncurve2" above.
             s.add(new gconic_focus(s.point(1, 0), c, 0));
             return c;
         },
         "focus"},
        {"a point and a focus",
         [](Scene& s) {
             auto* c = s.conic();
             s.add(new gon_curve(s.point(0, 1), c));
             s.add(new gconic_focus(s.point(1, 0), c, 0));
             return c;
         },
         "oncurve_focus"},
        {"a point that is the focus",
         [](Scene& s) {
             auto* c = s.conic();
             // Both edges start from the same point. The row before has the same two kinds of edge
             // on two different points and does match.
             auto* p = s.point(1, 0);
             s.add(new gon_curve(p, c));
             s.add(new gconic_focus(p, c, 0));
             return c;
         },
         ""},
        {"an equation",
         [](Scene& s) {
             auto* c = s.conic();
             s.add(new gellipse_equation(c, c->ellipse()));
             return c;
         },
         "equation"},
        {"ellipse from two foci and a point",
         [](Scene& s) {
             // The constructor receives the defining points itself, so the row adds no edges. The
             // ellipse is a real one: the distances from (2, 3) to the foci add up to about 7.21,
             // more than the 4 between the foci.
             return s.add(new SymGCentralConic(&s.k, s.point(0, 0), s.point(4, 0), s.point(2, 3), ellipse_type));
         },
         "sym_oncurve_focus_focus"},
        {"hyperbola whose point is a focus",
         [](Scene& s) {
             // The point f serves as first focus and as the point on the curve, which must be
             // refused.
             auto* f = s.point(0, 0);
             return s.add(new SymGCentralConic(&s.k, f, s.point(4, 0), f, hyperbola_type));
         },
         ""},
        {"parabola from focus and vertex",
         [](Scene& s) { return s.add(new SymGCentralConic(&s.k, s.point(0, 1), s.point(0, 0))); }, "sym_focus_focus"},
        {"symbolic: one point", [](Scene& s) { return s.through<SymGEllipse>(1); }, "sym_oncurve"},
        {"symbolic: two points", [](Scene& s) { return s.through<SymGEllipse>(2); }, "sym_oncurve2"},
        {"symbolic: three points", [](Scene& s) { return s.through<SymGEllipse>(3); }, "sym_oncurve3"},
        {"symbolic: four points", [](Scene& s) { return s.through<SymGEllipse>(4); }, "sym_oncurve4"},
        {"symbolic: five points", [](Scene& s) { return s.through<SymGEllipse>(5); }, "sym_oncurve5"},
        {"symbolic: six points", [](Scene& s) { return s.through<SymGEllipse>(6); }, ""},
        {"symbolic: a focus then a point on it at degree 2",
         [](Scene& s) {
             auto* c = s.symconic();
             // This uses focus index 1, where the plain row used 0; both must lead to a focus
             // step.
             s.add(new gconic_focus(s.point(1, 0), c, 1));
             return c;
         },
         "sym_focus"},
        {"symbolic: a point and a focus",
         [](Scene& s) {
             auto* c = s.symconic();
             s.add(new gon_curve(s.point(0, 1), c));
             s.add(new gconic_focus(s.point(1, 0), c, 0));
             return c;
         },
         "sym_oncurve_focus"},
        {"symbolic: two foci",
         [](Scene& s) {
             auto* c = s.symconic();
             s.add(new gconic_focus(s.point(1, 0), c, 0));
             s.add(new gconic_focus(s.point(-1, 0), c, 1));
             return c;
         },
         "sym_focus_focus"},
        {"symbolic: an equation",
         [](Scene& s) {
             auto* c = s.symconic();
             s.add(new gellipse_equation(c, c->ellipse()));
             return c;
         },
         "sym_equation"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        Scene s;
        gellipse* object = row.build(s);
        gob_list_iterator it(s.engine.members());
        while (gobject* g = it.next()) g->reset_for_constraint_solution();
        bool const expected = *row.expected != 0;
        construction* step = nullptr;
        // The question without creation comes first, while step is still null, so the next check
        // can show that nothing was created.
        EXPECT_EQ(object->match_construction(step, false), expected);
        EXPECT_EQ(step, nullptr);
        EXPECT_EQ(object->match_construction(step, true), expected);
        // Takes over the created step, or null when there was no match. It is declared after the
        // scene, so the step is deleted before the objects it was built on.
        std::unique_ptr<construction> owned(step);
        EXPECT_EQ(NameOf(step), row.expected);
    }
}

} // namespace
